/*
 * Finds the folder and name of the running program and reports them as a native folder or a system
 * path. Both come from the link /proc/self/exe, though FWR_HOME can replace the folder. The result
 * is cached in one structure until it is reset, and ReadProgramPath must be called with that
 * structure's lock held.
 */
#include "platform/os/module.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>

#include "platform/os/error.h"
#include "platform/os/path.h"
#include "platform/text/resources.h"

namespace {

struct ProgramPath {
  std::mutex lock;
  bool read = false;
  std::string folder;  // ends with "/"
  std::string name;
};

ProgramPath& TheProgramPath() {
  static ProgramPath* p = new ProgramPath;
  return *p;
}

std::string Executable() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink writes no terminating zero, so the string is built from the returned length.
  if (n <= 0) return std::string();
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string CurrentFolder() {
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) == nullptr) return std::string();
  return buf;
}

// Folder and name, read once.
void ReadProgramPath(ProgramPath& p) {
  if (p.read) return;
  // Set before the work, so a failed search is remembered too and isn't repeated until a reset.
  p.read = true;
  std::string exe = Executable();
  // "/opt/app/run" splits into "/opt/app/" and "run".
  std::string::size_type slash = exe.find_last_of('/');
  std::string exeFolder = slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
  p.name = slash == std::string::npos ? exe : exe.substr(slash + 1);
  if (p.name.empty()) p.name = "fellwayrover";
  const char* home = std::getenv("FWR_HOME");
  if (home != nullptr && home[0] != 0) {
    std::string folder = home;
    // A relative folder is fixed to the current folder of the first read, so a later change of
    // folder doesn't move it.
    if (folder[0] != '/') {
      std::string cwd = CurrentFolder();
      if (cwd.empty()) {
        p.folder.clear();
        return;
      }
      folder = cwd + "/" + folder;
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // "/srv/data//" ends up as "/srv/data/", while the root stays "/".
    if (folder != "/") folder += '/';
    p.folder = folder;
  } else {
    p.folder = exeFolder;
  }
}

}  // namespace

std::string ProgramFolderNative() {
  ProgramPath& p = TheProgramPath();
  std::lock_guard<std::mutex> guard(p.lock);
  ReadProgramPath(p);
  return p.folder;
}

// The next query reads the environment and the link again.
void ResetProgramPath() {
  ProgramPath& p = TheProgramPath();
  std::lock_guard<std::mutex> guard(p.lock);
  p.read = false;
  p.folder.clear();
  p.name.clear();
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buf, DWORD size) {
  if (module != nullptr && module != GetModuleHandleW(nullptr)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (buf == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::string native;
  {
    ProgramPath& p = TheProgramPath();
    std::lock_guard<std::mutex> guard(p.lock);
    ReadProgramPath(p);
    if (p.folder.empty()) {
      buf[0] = 0;
      SetLastError(ERROR_FILE_NOT_FOUND);
      return 0;
    }
    native = p.folder + p.name;
  }
  std::u16string path = SystemPathFromNative(native);
  // One more unit is needed for the closing zero. A path of 10 units in a buffer of 8 stores 7 and
  // a zero and returns 8; a complete path returns less than size, so a result equal to size means
  // it was cut.
  if (path.size() + 1 > size) {
    for (DWORD i = 0; i + 1 < size; ++i) buf[i] = path[i];
    buf[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  for (std::size_t i = 0; i < path.size(); ++i) buf[i] = path[i];
  buf[path.size()] = 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}
