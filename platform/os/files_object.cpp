// The open file (FileObject): its reads and writes, its opening, and the
// open files of this process for the sharing checks.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/error.h"
#include "platform/os/file_objects.h"
#include "platform/os/files.h"
#include "platform/os/files_internal.h"
#include "platform/os/path.h"

using files_detail::ErrorForErrno;
using files_detail::Fail;
using files_detail::IsReadOnlyMode;
using files_detail::MissingError;
using files_detail::WriteAll;

namespace {

// Open files of this process, for the sharing checks. A file enters the list
// under the lock that its sharing check held, and leaves it when it is gone.
struct OpenFiles {
  std::mutex lock;
  // Plain pointers that own nothing: the list doesn't keep a file open, and the destructor of
  // FileObject must take its entry out.
  std::vector<const FileObject*> files;
};

OpenFiles& TheOpenFiles() {
  // Never freed, so a file destroyed during program exit still finds the lock and the list.
  static OpenFiles* open = new OpenFiles;
  return *open;
}

// The sharing of the open handles allows the new open, and the new sharing
// allows their access.
bool SharingAllows(const std::vector<const FileObject*>& files, dev_t dev, ino_t ino, DWORD access, DWORD share) {
  // Files are matched by device and inode, so two paths to one file count together. Example: a
  // handle open for writing refuses a new open that shares FILE_SHARE_READ alone, by the last
  // test, even if that open wants just to read.
  for (const FileObject* f : files) {
    if (f->dev() != dev || f->ino() != ino) continue;
    if ((access & GENERIC_READ) && !(f->share() & FILE_SHARE_READ)) return false;
    if ((access & GENERIC_WRITE) && !(f->share() & FILE_SHARE_WRITE)) return false;
    if ((f->access() & GENERIC_READ) && !(share & FILE_SHARE_READ)) return false;
    if ((f->access() & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)) return false;
  }
  return true;
}

}  // namespace

FileObject::FileObject(int fd, DWORD access, DWORD share, dev_t dev, ino_t ino, std::string native)
    : fd_(fd), access_(access), share_(share), dev_(dev), ino_(ino), native_(std::move(native)) {}

// The entry goes before the descriptor is closed. While the descriptor is open the inode number
// can't be given to a new file, so the list never holds a number that has passed to another file.
// The close runs outside the lock and doesn't hold up other opens.
FileObject::~FileObject() {
  {
    OpenFiles& open = TheOpenFiles();
    std::lock_guard<std::mutex> guard(open.lock);
    open.files.erase(std::remove(open.files.begin(), open.files.end(), this), open.files.end());
  }
  if (fd_ >= 0) ::close(fd_);
}

// Loops over short reads until n bytes are there or the file ends. Reaching the end is a success:
// asking for 16 bytes with 10 left returns TRUE with 10 in done, and the next call returns TRUE
// with 0.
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

// done is filled in on failure too, with the count WriteAll reports for the part written before
// the error.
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

// Translates access and disposition into open flags, makes the checks that the system call doesn't
// make, then opens and registers the file. A null result leaves the cause in the last error.
std::shared_ptr<FileObject> OpenFileObject(LPCWSTR name, DWORD access, DWORD share, DWORD disposition) {
  if (name == nullptr || name[0] == 0) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  std::string native = NativePath(name);
  // A trailing slash names a folder, which can't be opened as a file.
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
    // An access with neither bit lands here as well, since open needs some mode. Read still
    // refuses such a file because it tests access_.
    flags |= O_RDONLY;
  }
  bool truncates = false;
  switch (disposition) {
    case CREATE_NEW:
      // O_EXCL joins the existence check and the creation, so a file made by another process after
      // the stat below is refused too.
      flags |= O_CREAT | O_EXCL | O_NOFOLLOW;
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
  // TRUNCATE_EXISTING without write access has already returned above, so this catches
  // CREATE_ALWAYS, with a different error code.
  if (truncates && !wantsWrite) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }

  OpenFiles& open = TheOpenFiles();
  // Held from the stat until the file is listed. Otherwise two threads could both pass the sharing
  // check before either of them was in the list.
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
    // Tested here because open ignores the mode bits for a privileged user.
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

  // O_TRUNC takes effect inside this call, so every refusal that should spare the content has to
  // come before it.
  int fd = ::open(native.c_str(), flags, 0666);
  // A call that may have added a name to the folder reports it. After a successful open the entry
  // is known to exist; after a failed one no state is passed.
  if (!existed && (flags & O_CREAT) != 0) {
    if (fd >= 0) {
      NoteFolderEntry(native, true);
    } else {
      NoteFolderEntry(native);
    }
  }
  if (fd < 0) {
    SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorForErrno(errno, native));
    return nullptr;
  }
  // The identity comes from the descriptor: the path may not have existed at the earlier stat, or
  // may lead to another file since.
  struct stat opened;
  if (::fstat(fd, &opened) != 0 || S_ISDIR(opened.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  auto object = std::make_shared<FileObject>(fd, access, share, opened.st_dev, opened.st_ino, native);
  open.files.push_back(object.get());
  guard.unlock();
  // ERROR_ALREADY_EXISTS accompanies a valid object here. It tells a caller of CREATE_ALWAYS or
  // OPEN_ALWAYS that the file was there before.
  SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                       : ERROR_SUCCESS);
  return object;
}
