#include "platform/os/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/error.h"
#include "platform/os/file_objects.h"
#include "platform/os/handles.h"
#include "platform/os/path.h"
#include "platform/text/utf.h"
#include "platform/text/wstr.h"

namespace {

// Open files of this process, for the sharing checks. A file enters the list
// under the lock that its sharing check held, and leaves it when it is gone.
struct OpenFiles {
  std::mutex lock;
  std::vector<const FileObject*> files;
};

OpenFiles& TheOpenFiles() {
  static OpenFiles* open = new OpenFiles;
  return *open;
}

bool IsReadOnlyMode(mode_t mode) { return (mode & S_IWUSR) == 0; }

// ENOENT for a path whose folder is missing is a missing path, not file.
DWORD MissingError(const std::string& native) {
  std::string::size_type slash = native.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return ERROR_FILE_NOT_FOUND;
  struct stat st;
  std::string parent = native.substr(0, slash);
  if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
  return ERROR_FILE_NOT_FOUND;
}

DWORD ErrorForErrno(int err, const std::string& native) {
  if (err == ENOENT) return MissingError(native);
  return ErrorFromErrno(err);
}

bool Fail(DWORD code) {
  SetLastError(code);
  return false;
}

// The sharing of the open handles allows the new open, and the new sharing
// allows their access.
bool SharingAllows(const std::vector<const FileObject*>& files, dev_t dev, ino_t ino, DWORD access, DWORD share) {
  for (const FileObject* f : files) {
    if (f->dev() != dev || f->ino() != ino) continue;
    if ((access & GENERIC_READ) && !(f->share() & FILE_SHARE_READ)) return false;
    if ((access & GENERIC_WRITE) && !(f->share() & FILE_SHARE_WRITE)) return false;
    if ((f->access() & GENERIC_READ) && !(share & FILE_SHARE_READ)) return false;
    if ((f->access() & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)) return false;
  }
  return true;
}

bool WriteAll(int fd, const void* buffer, std::size_t n, std::size_t* done) {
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
int SyncToDisk(int fd) {
#ifdef FWR_FUZZING
  (void)fd;
  return 0;
#else
  return ::fsync(fd);
#endif
}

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

std::string WithBaseName(const std::string& native, const std::string& name) {
  std::string::size_type slash = native.find_last_of('/');
  if (slash == std::string::npos) return name;
  return native.substr(0, slash + 1) + name;
}

// The last component of a system path as written.
std::string LastComponentAsWritten(LPCWSTR path) {
  std::string utf8 = Utf16ToUtf8(path);
  while (!utf8.empty() && (utf8.back() == '\\' || utf8.back() == '/')) utf8.pop_back();
  std::string::size_type sep = utf8.find_last_of("\\/");
  return sep == std::string::npos ? utf8 : utf8.substr(sep + 1);
}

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

// Forgets the kept listings of the folders of the paths when a call that
// may change them ends, however it ends.
struct FolderChange {
  std::vector<std::string> paths;
  ~FolderChange() {
    for (const std::string& p : paths) NoteFolderEntry(p);
  }
};

bool CopyNative(const std::string& src, const std::string& dst, bool failIfExists) {
  FolderChange change{{dst}};
  struct stat sst;
  if (::stat(src.c_str(), &sst) != 0) return Fail(ErrorForErrno(errno, src));
  if (S_ISDIR(sst.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  struct stat dstst;
  if (::stat(dst.c_str(), &dstst) == 0) {
    if (failIfExists) return Fail(ERROR_FILE_EXISTS);
    if (S_ISDIR(dstst.st_mode) || IsReadOnlyMode(dstst.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    if (dstst.st_dev == sst.st_dev && dstst.st_ino == sst.st_ino) return Fail(ERROR_SHARING_VIOLATION);
    if (IsFileMapped(dstst.st_dev, dstst.st_ino)) return Fail(ERROR_USER_MAPPED_FILE);
  }
  int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(ErrorForErrno(errno, src));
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
  if (::close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(dst.c_str());
    return Fail(ErrorFromErrno(err));
  }
  if (IsReadOnlyMode(sst.st_mode)) {
    struct stat st;
    if (::stat(dst.c_str(), &st) == 0) ::chmod(dst.c_str(), st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) & 07777);
  }
  return true;
}

// Case-insensitive match of a name against a pattern of "*" and "?".
bool MatchPattern(const char16_t* p, const char16_t* n) {
  const char16_t* star = nullptr;
  const char16_t* resume = nullptr;
  while (*n) {
    if (*p == u'*') {
      star = ++p;
      resume = n;
    } else if (*p == u'?' || (*p && towlower(*p) == towlower(*n))) {
      ++p;
      ++n;
    } else if (star) {
      p = star;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == u'*') ++p;
  return *p == 0;
}

bool NameMatches(const std::u16string& pattern, const std::u16string& name) {
  if (MatchPattern(pattern.c_str(), name.c_str())) return true;
  // "x.*" also matches a name without extension, as "*.*" matches all.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, u".*") == 0 &&
      name.find(u'.') == std::u16string::npos) {
    std::u16string dotted = name + u".";
    return MatchPattern(pattern.c_str(), dotted.c_str());
  }
  return false;
}

FILETIME ToFileTime(const struct timespec& ts) {
  constexpr std::int64_t kEpochDiff = 11644473600LL;  // 1601-01-01 to 1970-01-01, seconds
  std::int64_t t = (static_cast<std::int64_t>(ts.tv_sec) + kEpochDiff) * 10000000LL + ts.tv_nsec / 100;
  if (t < 0) t = 0;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(t) & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(t) >> 32);
  return ft;
}

DWORD AttributesOf(const struct stat& st) {
  DWORD a = 0;
  if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  if (IsReadOnlyMode(st.st_mode)) a |= FILE_ATTRIBUTE_READONLY;
  return a == 0 ? FILE_ATTRIBUTE_NORMAL : a;
}

struct FindEntry {
  std::u16string name;
  struct stat st;
};

class FindObject : public KernelObject {
 public:
  std::vector<FindEntry> entries;
  std::size_t next = 0;
};

void FillFindData(const FindEntry& e, WIN32_FIND_DATAW* data) {
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes = AttributesOf(e.st);
  data->ftCreationTime = ToFileTime(e.st.st_ctim);
  data->ftLastAccessTime = ToFileTime(e.st.st_atim);
  data->ftLastWriteTime = ToFileTime(e.st.st_mtim);
  if (!S_ISDIR(e.st.st_mode)) {
    std::uint64_t size = static_cast<std::uint64_t>(e.st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  }
  data->dwOID = static_cast<DWORD>(e.st.st_ino);
  std::size_t n = std::min<std::size_t>(e.name.size(), MAX_PATH - 1);
  std::memcpy(data->cFileName, e.name.data(), n * sizeof(WCHAR));
  data->cFileName[n] = 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// FileObject

FileObject::FileObject(int fd, DWORD access, DWORD share, dev_t dev, ino_t ino, std::string native)
    : fd_(fd), access_(access), share_(share), dev_(dev), ino_(ino), native_(std::move(native)) {}

FileObject::~FileObject() {
  {
    OpenFiles& open = TheOpenFiles();
    std::lock_guard<std::mutex> guard(open.lock);
    open.files.erase(std::remove(open.files.begin(), open.files.end(), this), open.files.end());
  }
  if (fd_ >= 0) ::close(fd_);
}

BOOL FileObject::Read(void* buffer, DWORD n, DWORD* done) {
  *done = 0;
  if (!(access_ & GENERIC_READ)) return Fail(ERROR_ACCESS_DENIED);
  char* p = static_cast<char*>(buffer);
  DWORD total = 0;
  while (total < n) {
    ssize_t r = ::read(fd_, p + total, n - total);
    if (r < 0) {
      if (errno == EINTR) continue;
      *done = total;
      SetLastErrorFromErrno();
      return FALSE;
    }
    if (r == 0) break;
    total += static_cast<DWORD>(r);
  }
  *done = total;
  return TRUE;
}

BOOL FileObject::Write(const void* buffer, DWORD n, DWORD* done) {
  *done = 0;
  if (!(access_ & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED);
  std::size_t written = 0;
  bool ok = WriteAll(fd_, buffer, n, &written);
  *done = static_cast<DWORD>(written);
  if (!ok) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

std::shared_ptr<FileObject> OpenFileObject(LPCWSTR name, DWORD access, DWORD share, DWORD disposition) {
  if (name == nullptr || name[0] == 0) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  std::string native = NativePath(name);
  if (native.empty() || native.back() == '/') {
    SetLastError(native.empty() ? ERROR_INVALID_NAME : ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const bool wantsWrite = (access & GENERIC_WRITE) != 0;
  int flags = O_CLOEXEC | O_NOCTTY;
  if ((access & GENERIC_READ) && wantsWrite) {
    flags |= O_RDWR;
  } else if (wantsWrite) {
    flags |= O_WRONLY;
  } else {
    flags |= O_RDONLY;
  }
  bool truncates = false;
  switch (disposition) {
    case CREATE_NEW:
      flags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      flags |= O_CREAT | O_TRUNC;
      truncates = true;
      break;
    case OPEN_EXISTING:
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      if (!wantsWrite) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      flags |= O_TRUNC;
      truncates = true;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
  if (truncates && !wantsWrite) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }

  OpenFiles& open = TheOpenFiles();
  std::unique_lock<std::mutex> guard(open.lock);
  struct stat st;
  const bool existed = ::stat(native.c_str(), &st) == 0;
  if (existed) {
    if (disposition == CREATE_NEW) {
      SetLastError(ERROR_FILE_EXISTS);
      return nullptr;
    }
    if (S_ISDIR(st.st_mode)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    if (wantsWrite && IsReadOnlyMode(st.st_mode)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    if (!SharingAllows(open.files, st.st_dev, st.st_ino, access, share)) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return nullptr;
    }
    if (truncates && IsFileMapped(st.st_dev, st.st_ino)) {
      SetLastError(ERROR_USER_MAPPED_FILE);
      return nullptr;
    }
  } else if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) {
    SetLastError(MissingError(native));
    return nullptr;
  }

  int fd = ::open(native.c_str(), flags, 0666);
  if (!existed && (flags & O_CREAT) != 0) NoteFolderEntry(native);
  if (fd < 0) {
    SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorForErrno(errno, native));
    return nullptr;
  }
  struct stat opened;
  if (::fstat(fd, &opened) != 0 || S_ISDIR(opened.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  auto object = std::make_shared<FileObject>(fd, access, share, opened.st_dev, opened.st_ino, native);
  open.files.push_back(object.get());
  guard.unlock();
  SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                       : ERROR_SUCCESS);
  return object;
}

// ---------------------------------------------------------------------------
// Files

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD, HANDLE) {
  int port = 0;
  if (ParseComPortName(name, &port)) return OpenComPortHandle(port, access, share);
  std::shared_ptr<FileObject> file = OpenFileObject(name, access, share, disposition);
  if (!file) return INVALID_HANDLE_VALUE;
  DWORD code = GetLastError();
  HANDLE h = InsertHandle(file);
  if (h == nullptr) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return INVALID_HANDLE_VALUE;
  }
  SetLastError(code);
  return h;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD n, DWORD* read, LPOVERLAPPED overlapped) {
  if (read) *read = 0;
  if (overlapped != nullptr) return Fail(ERROR_NOT_SUPPORTED);
  std::shared_ptr<StreamObject> s = LookupHandleAs<StreamObject>(file);
  if (!s) return Fail(ERROR_INVALID_HANDLE);
  if (buffer == nullptr && n > 0) return Fail(ERROR_INVALID_PARAMETER);
  DWORD done = 0;
  BOOL ok = s->Read(buffer, n, &done);
  if (read) *read = done;
  return ok;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD n, DWORD* written, LPOVERLAPPED overlapped) {
  if (written) *written = 0;
  if (overlapped != nullptr) return Fail(ERROR_NOT_SUPPORTED);
  std::shared_ptr<StreamObject> s = LookupHandleAs<StreamObject>(file);
  if (!s) return Fail(ERROR_INVALID_HANDLE);
  if (buffer == nullptr && n > 0) return Fail(ERROR_INVALID_PARAMETER);
  DWORD done = 0;
  BOOL ok = s->Write(buffer, n, &done);
  if (written) *written = done;
  return ok;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  std::shared_ptr<FileObject> f = LookupHandleAs<FileObject>(file);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_SET_FILE_POINTER;
  }
  std::int64_t move = distance;
  if (distanceHigh != nullptr) {
    move = static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                     static_cast<DWORD>(distance));
  }
  std::int64_t base = 0;
  if (method == FILE_CURRENT) {
    off_t cur = ::lseek(f->fd(), 0, SEEK_CUR);
    if (cur < 0) {
      SetLastErrorFromErrno();
      return INVALID_SET_FILE_POINTER;
    }
    base = cur;
  } else if (method == FILE_END) {
    struct stat st;
    if (::fstat(f->fd(), &st) != 0) {
      SetLastErrorFromErrno();
      return INVALID_SET_FILE_POINTER;
    }
    base = st.st_size;
  } else if (method != FILE_BEGIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  std::int64_t target = base + move;
  if (target < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh == nullptr && target >= 0xFFFFFFFFLL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (::lseek(f->fd(), static_cast<off_t>(target), SEEK_SET) < 0) {
    SetLastErrorFromErrno();
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(target) >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(static_cast<std::uint64_t>(target) & 0xFFFFFFFFu);
}

DWORD GetFileSize(HANDLE file, DWORD* high) {
  std::shared_ptr<FileObject> f = LookupHandleAs<FileObject>(file);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_FILE_SIZE;
  }
  struct stat st;
  if (::fstat(f->fd(), &st) != 0) {
    SetLastErrorFromErrno();
    return INVALID_FILE_SIZE;
  }
  std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  if (high) *high = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL SetEndOfFile(HANDLE file) {
  std::shared_ptr<FileObject> f = LookupHandleAs<FileObject>(file);
  if (!f) return Fail(ERROR_INVALID_HANDLE);
  if (!(f->access() & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED);
  off_t cur = ::lseek(f->fd(), 0, SEEK_CUR);
  struct stat st;
  if (cur < 0 || ::fstat(f->fd(), &st) != 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  if (cur < st.st_size && IsFileMapped(f->dev(), f->ino())) return Fail(ERROR_USER_MAPPED_FILE);
  if (::ftruncate(f->fd(), cur) != 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
  std::shared_ptr<FileObject> f = LookupHandleAs<FileObject>(file);
  if (!f) return Fail(ERROR_INVALID_HANDLE);
  if (SyncToDisk(f->fd()) != 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR name) {
  if (name == nullptr || name[0] == 0) return Fail(ERROR_INVALID_NAME);
  std::string native = NativePath(name);
  FolderChange change{{native}};
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0) return Fail(ErrorForErrno(errno, native));
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (!S_ISLNK(st.st_mode) && IsReadOnlyMode(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (::unlink(native.c_str()) != 0) return Fail(ErrorForErrno(errno, native));
  return TRUE;
}

BOOL MoveFileW(LPCWSTR from, LPCWSTR to) { return MoveFileExW(from, to, 0); }

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (from == nullptr || to == nullptr || from[0] == 0 || to[0] == 0) return Fail(ERROR_INVALID_NAME);
  std::string src = NativePath(from);
  std::string dst = TargetPath(to);
  FolderChange change{{src, dst}};
  struct stat sst;
  if (::lstat(src.c_str(), &sst) != 0) return Fail(ErrorForErrno(errno, src));
  struct stat dstst;
  const bool targetExists = ::lstat(dst.c_str(), &dstst) == 0;
  if (targetExists && dstst.st_dev == sst.st_dev && dstst.st_ino == sst.st_ino) {
    // The same file: at most a change of case of its name.
    std::string respelled = WithBaseName(dst, LastComponentAsWritten(to));
    if (respelled == src) return TRUE;
    change.paths.push_back(respelled);
    if (::rename(src.c_str(), respelled.c_str()) != 0) return Fail(ErrorForErrno(errno, respelled));
    return TRUE;
  }
  if (targetExists) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
    if (S_ISDIR(dstst.st_mode) || S_ISDIR(sst.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    if (!S_ISLNK(dstst.st_mode) && IsReadOnlyMode(dstst.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  }
  if ((flags & MOVEFILE_WRITE_THROUGH) && S_ISREG(sst.st_mode) && !SyncFile(src)) {
    return Fail(ErrorFromErrno(errno));
  }
  int r;
  if (targetExists) {
    r = ::rename(src.c_str(), dst.c_str());
  } else {
    r = ::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE);
    if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // A file system without the no-replace rename.
      struct stat again;
      if (::lstat(dst.c_str(), &again) == 0) return Fail(ERROR_ALREADY_EXISTS);
      r = ::rename(src.c_str(), dst.c_str());
    }
  }
  if (r != 0) {
    if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
    if (errno == EXDEV && S_ISREG(sst.st_mode)) {
      if (!CopyNative(src, dst, !(flags & MOVEFILE_REPLACE_EXISTING))) return FALSE;
      if ((flags & MOVEFILE_WRITE_THROUGH) && !SyncFile(dst)) return Fail(ErrorFromErrno(errno));
      if (::unlink(src.c_str()) != 0) return Fail(ErrorForErrno(errno, src));
      return TRUE;
    }
    return Fail(ErrorForErrno(errno, dst));
  }
  if (flags & MOVEFILE_WRITE_THROUGH) SyncFolderOf(dst);
  return TRUE;
}

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
  if (from == nullptr || to == nullptr || from[0] == 0 || to[0] == 0) return Fail(ERROR_INVALID_NAME);
  return CopyNative(NativePath(from), TargetPath(to), failIfExists != FALSE) ? TRUE : FALSE;
}

BOOL CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES) {
  if (name == nullptr || name[0] == 0) return Fail(ERROR_INVALID_NAME);
  std::string native = NativePath(name);
  FolderChange change{{native}};
  if (::mkdir(native.c_str(), 0777) != 0) {
    if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
    return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
  }
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR name) {
  if (name == nullptr || name[0] == 0) return Fail(ERROR_INVALID_NAME);
  std::string native = NativePath(name);
  FolderChange change{{native}};
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0) return Fail(ErrorForErrno(errno, native));
  if (!S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY);
  if (::rmdir(native.c_str()) != 0) return Fail(ErrorForErrno(errno, native));
  return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR name) {
  if (name == nullptr || name[0] == 0) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string native = NativePath(name);
  struct stat st;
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
  if (::stat(native.c_str(), &st) != 0) return Fail(ErrorForErrno(errno, native));
  mode_t mode = st.st_mode & 07777;
  mode_t wanted = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  if (wanted != mode && ::chmod(native.c_str(), wanted) != 0) return Fail(ErrorForErrno(errno, native));
  return TRUE;
}

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data) {
  if (pattern == nullptr || pattern[0] == 0 || data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::u16string full(pattern);
  std::u16string::size_type sep = full.find_last_of(u"\\/");
  std::u16string folder = sep == std::u16string::npos ? std::u16string() : full.substr(0, sep + 1);
  std::u16string namePattern = sep == std::u16string::npos ? full : full.substr(sep + 1);
  if (namePattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::string dir = folder.empty() ? std::string(".") : NativePath(folder.c_str());
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  if (dir.back() != '/') dir += '/';
  auto find = std::make_shared<FindObject>();
  std::vector<std::pair<std::string, FindEntry>> found;
  while (struct dirent* e = ::readdir(d)) {
    std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    std::u16string wide = Utf8ToUtf16(entry);
    if (wide.size() >= MAX_PATH || !NameMatches(namePattern, wide)) continue;
    FindEntry fe;
    fe.name = wide;
    std::string path = dir + entry;
    if (::stat(path.c_str(), &fe.st) != 0 && ::lstat(path.c_str(), &fe.st) != 0) continue;
    found.emplace_back(entry, std::move(fe));
  }
  ::closedir(d);
  if (found.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& f : found) find->entries.push_back(std::move(f.second));
  FillFindData(find->entries[0], data);
  find->next = 1;
  HANDLE h = InsertHandle(find);
  if (h == nullptr) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return INVALID_HANDLE_VALUE;
  }
  SetLastError(ERROR_SUCCESS);
  return h;
}

BOOL FindNextFileW(HANDLE handle, WIN32_FIND_DATAW* data) {
  std::shared_ptr<FindObject> find = LookupHandleAs<FindObject>(handle);
  if (!find) return Fail(ERROR_INVALID_HANDLE);
  if (data == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (find->next >= find->entries.size()) return Fail(ERROR_NO_MORE_FILES);
  FillFindData(find->entries[find->next++], data);
  return TRUE;
}

BOOL FindClose(HANDLE handle) {
  if (!LookupHandleAs<FindObject>(handle)) return Fail(ERROR_INVALID_HANDLE);
  return CloseHandle(handle);
}
