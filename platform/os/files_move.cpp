// Deleting, moving and copying files.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/os/error.h"
#include "platform/os/file_objects.h"
#include "platform/os/files.h"
#include "platform/os/files_internal.h"
#include "platform/os/path.h"
#include "platform/text/utf.h"

using files_detail::ErrorForErrno;
using files_detail::Fail;
using files_detail::FolderChange;
using files_detail::IsReadOnlyMode;
using files_detail::SyncToDisk;
using files_detail::WriteAll;

namespace {

// A rename changes the folder that holds the name, so the folder itself is what must reach the
// disk. The folder is cut from the path as text: "/a/b" gives "/a", "/a" gives "/", and a bare "b"
// gives ".".
bool SyncFolderOf(const std::string& native) {
  std::string::size_type slash = native.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : native.substr(0, slash));
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int r = SyncToDisk(fd);
  ::close(fd);
  return r == 0;
}

bool SyncFile(const std::string& native) {
  int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int r = SyncToDisk(fd);
  ::close(fd);
  return r == 0;
}

// The target's path for a rename: its existing on-disk spelling when some
// spelling exists, else the folder resolved and the name as written.
std::string TargetPath(LPCWSTR to) { return NativePath(to); }

// Keeps the folder part with its slash and swaps the rest: "/a/Old.txt" with "old.TXT" gives
// "/a/old.TXT".
std::string WithBaseName(const std::string& native, const std::string& name) {
  std::string::size_type slash = native.find_last_of('/');
  if (slash == std::string::npos) return name;
  return native.substr(0, slash + 1) + name;
}

// The last component of a system path as written.
std::string LastComponentAsWritten(LPCWSTR path) {
  std::string utf8 = Utf16ToUtf8(path);
  while (!utf8.empty() && (utf8.back() == '\\' || utf8.back() == '/')) utf8.pop_back();
  // Trailing separators are gone by now; with them, "dir\" would yield an empty name here.
  std::string::size_type sep = utf8.find_last_of("\\/");
  return sep == std::string::npos ? utf8 : utf8.substr(sep + 1);
}

// Copies until read reports the end of the file. On failure the cause is left in errno, which
// CopyNative saves before its own closes can change it.
bool CopyContent(int from, int to) {
  char buf[65536];
  for (;;) {
    ssize_t r = ::read(from, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) return true;
    std::size_t done;
    if (!WriteAll(to, buf, static_cast<std::size_t>(r), &done)) return false;
  }
}

// The refusals come first because opening the target truncates it. change lists the paths the call
// may touch, and left says in the same order whether they exist afterwards; it stays empty on the
// failure paths, where the outcome is not settled.
bool CopyNative(const std::string& src, const std::string& dst, bool failIfExists) {
  FolderChange change{{dst}, {}};
  struct stat sst;
  if (::stat(src.c_str(), &sst) != 0) return Fail(ErrorForErrno(errno, src));
  if (S_ISDIR(sst.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  struct stat dstst;
  if (::stat(dst.c_str(), &dstst) == 0) {
    if (failIfExists) return Fail(ERROR_FILE_EXISTS);
    if (S_ISDIR(dstst.st_mode) || IsReadOnlyMode(dstst.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    // Both paths can lead to one file, through a link for instance. Opening it with O_TRUNC would
    // then empty the source before a byte was read.
    if (dstst.st_dev == sst.st_dev && dstst.st_ino == sst.st_ino) return Fail(ERROR_SHARING_VIOLATION);
    // Truncation would take the pages from under the view, and touching them afterwards raises
    // SIGBUS.
    if (IsFileMapped(dstst.st_dev, dstst.st_ino)) return Fail(ERROR_USER_MAPPED_FILE);
  }
  int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(ErrorForErrno(errno, src));
  // O_EXCL covers the time since the stat above: if another process creates the target meanwhile,
  // open fails with EEXIST instead of overwriting it.
  int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
  int out = ::open(dst.c_str(), flags, 0666);
  if (out < 0) {
    DWORD code = errno == EEXIST ? ERROR_FILE_EXISTS : ErrorForErrno(errno, dst);
    ::close(in);
    return Fail(code);
  }
  bool ok = CopyContent(in, out);
  int err = errno;
  ::close(in);
  // Closing can report a write error that was held back until then, so it counts as a failed copy.
  // An earlier error keeps precedence.
  if (::close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  // A partly written target is removed so that it can't pass for a finished copy.
  if (!ok) {
    ::unlink(dst.c_str());
    return Fail(ErrorFromErrno(err));
  }
  // The copy inherits the read-only state by losing its three write bits, 0644 becoming 0444 for
  // example. A failure here doesn't fail the copy, whose content is complete.
  if (IsReadOnlyMode(sst.st_mode)) {
    struct stat st;
    if (::stat(dst.c_str(), &st) == 0) ::chmod(dst.c_str(), st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) & 07777);
  }
  change.left = {true};
  return true;
}

}  // namespace

BOOL DeleteFileW(LPCWSTR name) {
  if (name == nullptr || name[0] == 0) return Fail(ERROR_INVALID_NAME);
  std::string native = NativePath(name);
  FolderChange change{{native}, {}};
  struct stat st;
  // lstat looks at a link itself, as unlink does, so deleting a link leaves its target alone.
  if (::lstat(native.c_str(), &st) != 0) {
    if (errno == ENOENT) change.left = {false};
    return Fail(ErrorForErrno(errno, native));
  }
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  // unlink asks for write permission on the folder and not on the file, so a read-only file has to
  // be refused explicitly. A link's own mode bits say nothing useful and are skipped.
  if (!S_ISLNK(st.st_mode) && IsReadOnlyMode(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (::unlink(native.c_str()) != 0) return Fail(ErrorForErrno(errno, native));
  change.left = {false};
  return TRUE;
}

BOOL MoveFileW(LPCWSTR from, LPCWSTR to) { return MoveFileExW(from, to, 0); }

// Sorts the move into three cases: source and target are one file, the target exists, or the name
// is free. A rename is tried for all of them; a regular file that has to cross file systems is
// copied and then unlinked.
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (from == nullptr || to == nullptr || from[0] == 0 || to[0] == 0) return Fail(ERROR_INVALID_NAME);
  std::string src = NativePath(from);
  std::string dst = TargetPath(to);
  FolderChange change{{src, dst}, {}};
  struct stat sst;
  if (::lstat(src.c_str(), &sst) != 0) {
    // This settles the first path, the source; nothing is known yet of the target.
    if (errno == ENOENT) change.left = {false};
    return Fail(ErrorForErrno(errno, src));
  }
  struct stat dstst;
  const bool targetExists = ::lstat(dst.c_str(), &dstst) == 0;
  // For "/a/Foo.txt" moved to "foo.txt", the target resolves to the existing spelling "/a/Foo.txt"
  // and so has the same inode. Without this branch a change of case would be refused as an
  // existing target.
  if (targetExists && dstst.st_dev == sst.st_dev && dstst.st_ino == sst.st_ino) {
    // The same file: at most a change of case of its name.
    std::string respelled = WithBaseName(dst, LastComponentAsWritten(to));
    if (respelled == src) return TRUE;
    // dst carries the old spelling, so the new one has to be added to the touched paths.
    change.paths.push_back(respelled);
    if (::rename(src.c_str(), respelled.c_str()) != 0) return Fail(ErrorForErrno(errno, respelled));
    return TRUE;
  }
  if (targetExists) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
    if (S_ISDIR(dstst.st_mode) || S_ISDIR(sst.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    if (!S_ISLNK(dstst.st_mode) && IsReadOnlyMode(dstst.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  }
  // The data goes to disk before the rename, so that after a crash the new name doesn't stand for
  // content that was never written.
  if ((flags & MOVEFILE_WRITE_THROUGH) && S_ISREG(sst.st_mode) && !SyncFile(src)) {
    return Fail(ErrorFromErrno(errno));
  }
  int r;
  if (targetExists) {
    r = ::rename(src.c_str(), dst.c_str());
  } else {
    // The kernel refuses if a target has appeared since the lstat; a plain rename would replace it
    // silently.
    r = ::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE);
    if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // A file system without the no-replace rename.
      struct stat again;
      // The check is repeated right before the plain rename, which replaces an existing file
      // without asking.
      if (::lstat(dst.c_str(), &again) == 0) return Fail(ERROR_ALREADY_EXISTS);
      r = ::rename(src.c_str(), dst.c_str());
    }
  }
  if (r != 0) {
    if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
    // EXDEV means the two paths lie on different file systems. The source is unlinked last, after
    // the copy has succeeded and, with write-through, has been flushed, so a failure before that
    // leaves the source in place.
    if (errno == EXDEV && S_ISREG(sst.st_mode)) {
      if (!CopyNative(src, dst, !(flags & MOVEFILE_REPLACE_EXISTING))) return FALSE;
      if ((flags & MOVEFILE_WRITE_THROUGH) && !SyncFile(dst)) return Fail(ErrorFromErrno(errno));
      if (::unlink(src.c_str()) != 0) return Fail(ErrorForErrno(errno, src));
      change.left = {false, true};
      return TRUE;
    }
    return Fail(ErrorForErrno(errno, dst));
  }
  change.left = {false, true};
  // The result is ignored because the move has already taken place and can't be reported as
  // failed.
  if (flags & MOVEFILE_WRITE_THROUGH) SyncFolderOf(dst);
  return TRUE;
}

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
  if (from == nullptr || to == nullptr || from[0] == 0 || to[0] == 0) return Fail(ERROR_INVALID_NAME);
  return CopyNative(NativePath(from), TargetPath(to), failIfExists != FALSE) ? TRUE : FALSE;
}
