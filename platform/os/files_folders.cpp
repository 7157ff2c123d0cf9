// Folders and attributes.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/os/error.h"
#include "platform/os/files.h"
#include "platform/os/files_internal.h"
#include "platform/os/path.h"

using files_detail::AttributesOf;
using files_detail::ErrorForErrno;
using files_detail::Fail;
using files_detail::FolderChange;

BOOL CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES) {
  if (name == nullptr || name[0] == 0) return Fail(ERROR_INVALID_NAME);
  std::string native = NativePath(name);
  // Declared before mkdir so that its destructor updates the kept listing on every return below.
  // While left is empty, the update goes by what is on disk.
  FolderChange change{{native}, {}};
  if (::mkdir(native.c_str(), 0777) != 0) {
    if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
    // For mkdir, ENOENT means the parent folder is missing, not the folder being created.
    return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
  }
  change.left = {true};
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR name) {
  if (name == nullptr || name[0] == 0) return Fail(ERROR_INVALID_NAME);
  std::string native = NativePath(name);
  FolderChange change{{native}, {}};
  struct stat st;
  // lstat does not follow links, so a link to a folder is refused with ERROR_DIRECTORY below and
  // its target stays untouched.
  if (::lstat(native.c_str(), &st) != 0) {
    // The entry is known to be absent, so a kept listing that still shows it is corrected even
    // though the call fails.
    if (errno == ENOENT) change.left = {false};
    return Fail(ErrorForErrno(errno, native));
  }
  if (!S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY);
  if (::rmdir(native.c_str()) != 0) return Fail(ErrorForErrno(errno, native));
  change.left = {false};
  return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR name) {
  if (name == nullptr || name[0] == 0) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string native = NativePath(name);
  struct stat st;
  // stat follows links, so the attributes are those of the target, and a broken link fails as
  // missing.
  if (::stat(native.c_str(), &st) != 0) {
    SetLastError(ErrorForErrno(errno, native));
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(st);
}

BOOL SetFileAttributesW(LPCWSTR name, DWORD attributes) {
  if (name == nullptr || name[0] == 0) return Fail(ERROR_INVALID_NAME);
  std::string native = NativePath(name);
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0) return Fail(ErrorForErrno(errno, native));
  // A link has no attributes of its own; what it points to is left alone.
  if (S_ISLNK(st.st_mode)) return TRUE;
  mode_t mode = st.st_mode & 07777;
  // Setting read-only removes all three write bits, but clearing it restores the owner's alone:
  // 0666 becomes 0444 and then 0644. Other attributes have no effect on the mode.
  mode_t wanted = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  // chmod is skipped when nothing changes, so a request that is already met succeeds even where
  // the process may not change the mode.
  if (wanted != mode && ::chmod(native.c_str(), wanted) != 0) return Fail(ErrorForErrno(errno, native));
  return TRUE;
}
