// Helpers of the tests that work on map folders: a temporary folder removed
// afterwards, the system form of its paths, whole-file reads and writes, and
// a recorder of message boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/os/message_box.h"
#include "platform/os/path.h"
#include "platform/text/utf.h"

namespace map_fixture {

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/fwr_mapdata_XXXXXX";
    const char* made = ::mkdtemp(pattern);
    native_ = made != nullptr ? made : "";
  }
  ~TempFolder() {
    std::error_code ec;
    if (!native_.empty()) std::filesystem::remove_all(native_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // POSIX path of a file inside (no name: the folder).
  std::string Native(const std::string& name = "") const { return name.empty() ? native_ : native_ + "/" + name; }
  // System path ending with "\".
  std::u16string Folder() const { return SystemPathFromNative(native_) + u"\\"; }
  // System path of a file inside.
  std::u16string Path(const std::string& name) const { return SystemPathFromNative(Native(name)); }

 private:
  std::string native_;
};

inline std::vector<unsigned char> ReadFile(const std::string& native) {
  std::ifstream in(native, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& native, const std::vector<unsigned char>& bytes) {
  std::ofstream out(native, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::string& native, const std::string& text) {
  WriteFile(native, std::vector<unsigned char>(text.begin(), text.end()));
}

// Records every message box shown while it lives; answers IDOK.
class MessageRecorder {
 public:
  MessageRecorder() {
    Texts().clear();
    previous_ = SetMessageBoxHook(&Hook);
  }
  ~MessageRecorder() { SetMessageBoxHook(previous_); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  static std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
  }

 private:
  static int Hook(HWND, LPCWSTR text, LPCWSTR, UINT) {
    Texts().push_back(Utf16ToUtf8(text));
    return IDOK;
  }
  MessageBoxHook previous_;
};

}  // namespace map_fixture
