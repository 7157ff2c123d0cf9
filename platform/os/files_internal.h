// Helpers shared by the parts of the file layer (platform/os/files.h).
// Not for use outside platform/os.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/os/error.h"
#include "platform/os/files.h"
#include "platform/os/path.h"
#include "platform/text/wintypes.h"

namespace files_detail {

// A file or folder without the owner's write bit is read-only.
inline bool IsReadOnlyMode(mode_t mode) { return (mode & S_IWUSR) == 0; }

// ENOENT for a path whose folder is missing is a missing path, not file.
inline DWORD MissingError(const std::string& native) {
  std::string::size_type slash = native.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return ERROR_FILE_NOT_FOUND;
  struct stat st;
  std::string parent = native.substr(0, slash);
  if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
  return ERROR_FILE_NOT_FOUND;
}

// The error code of errno for an operation on native.
inline DWORD ErrorForErrno(int err, const std::string& native) {
  if (err == ENOENT) return MissingError(native);
  return ErrorFromErrno(err);
}

// Sets the last error; false.
inline bool Fail(DWORD code) {
  SetLastError(code);
  return false;
}

// Writes all n bytes, again after an interruption; false with errno set and
// *done the bytes written.
inline bool WriteAll(int fd, const void* buffer, std::size_t n, std::size_t* done) {
  const char* p = static_cast<const char*>(buffer);
  std::size_t total = 0;
  while (total < n) {
    ssize_t w = ::write(fd, p + total, n - total);
    if (w < 0) {
      if (errno == EINTR) continue;
      *done = total;
      return false;
    }
    if (w == 0) {
      errno = ENOSPC;
      *done = total;
      return false;
    }
    total += static_cast<std::size_t>(w);
  }
  *done = total;
  return true;
}

// fsync, except in fuzz builds: their files are scratch, and flushing them
// would be most of their time.
inline int SyncToDisk(int fd) {
#ifdef FWR_FUZZING
  (void)fd;
  return 0;
#else
  return ::fsync(fd);
#endif
}

// Brings the kept listings of the folders of the paths up to date when a
// call that may change them ends, however it ends: with how the call left
// the first paths when it knows (left), else as they are on disk.
struct FolderChange {
  std::vector<std::string> paths;
  std::vector<bool> left;
  ~FolderChange() {
    for (std::size_t i = 0; i < paths.size(); ++i) {
      if (i < left.size()) {
        NoteFolderEntry(paths[i], left[i]);
      } else {
        NoteFolderEntry(paths[i]);
      }
    }
  }
};

// The attributes GetFileAttributesW and the find functions report.
inline DWORD AttributesOf(const struct stat& st) {
  DWORD a = 0;
  if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  if (IsReadOnlyMode(st.st_mode)) a |= FILE_ATTRIBUTE_READONLY;
  return a == 0 ? FILE_ATTRIBUTE_NORMAL : a;
}

}  // namespace files_detail
