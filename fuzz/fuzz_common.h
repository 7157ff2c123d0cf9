// Shared by the fuzz targets: a private scratch folder, whole-file writes
// and silent message boxes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/os/message_box.h"
#include "platform/os/path.h"

namespace fuzz {

inline int Silent(HWND, LPCWSTR, LPCWSTR, UINT) { return IDOK; }

// The scratch folder of this process (POSIX path, no trailing slash), in
// memory (/dev/shm) where the system has it. Removed when the process ends.
inline const std::string& Scratch() {
  struct Folder {
    Folder() {
      for (const char* base : {"/dev/shm", "/tmp"}) {
        std::string pattern = std::string(base) + "/fwr_fuzz_XXXXXX";
        if (const char* made = ::mkdtemp(pattern.data())) {
          path = made;
          break;
        }
      }
      SetMessageBoxHook(&Silent);
    }
    ~Folder() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
  };
  static const Folder folder;
  return folder.path;
}

inline std::u16string SystemPath(const std::string& name) { return SystemPathFromNative(Scratch() + "/" + name); }
inline std::u16string SystemFolder() { return SystemPathFromNative(Scratch()) + u"\\"; }

inline void WriteFile(const std::string& name, const unsigned char* data, std::size_t size) {
  std::string path = Scratch() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace fuzz
