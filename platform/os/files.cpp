// Files by handle: opening, reading and writing, the file pointer, the size
// and flushing.
#include "platform/os/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

#include "platform/os/error.h"
#include "platform/os/file_objects.h"
#include "platform/os/files_internal.h"
#include "platform/os/handle_table.h"
#include "platform/os/handles.h"

using files_detail::Fail;

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD, HANDLE) {
  int port = 0;
  if (ParseComPortName(name, &port)) return OpenComPortHandle(port, access, share);
  std::shared_ptr<FileObject> file = OpenFileObject(name, access, share, disposition);
  if (!file) return INVALID_HANDLE_VALUE;
  // A successful open may leave a code that belongs to the result, such as ERROR_ALREADY_EXISTS
  // for CREATE_ALWAYS. It is kept here and put back below, so that InsertHandle cannot disturb it.
  DWORD code = GetLastError();
  HANDLE h = InsertHandle(file);
  // InsertHandle reports failure with null, but callers of CreateFileW test for
  // INVALID_HANDLE_VALUE, so the one is turned into the other.
  if (h == nullptr) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return INVALID_HANDLE_VALUE;
  }
  SetLastError(code);
  return h;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD n, DWORD* read, LPOVERLAPPED overlapped) {
  // Cleared before the checks, so a refused call reports 0 bytes instead of leaving the caller's
  // old value.
  if (read) *read = 0;
  if (overlapped != nullptr) return Fail(ERROR_NOT_SUPPORTED);
  // Looking up the base class StreamObject lets one function serve every kind of stream. The
  // shared pointer keeps the object alive until the read returns, even if the handle is closed
  // meanwhile.
  std::shared_ptr<StreamObject> s = LookupHandleAs<StreamObject>(file);
  if (!s) return Fail(ERROR_INVALID_HANDLE);
  if (buffer == nullptr && n > 0) return Fail(ERROR_INVALID_PARAMETER);
  DWORD done = 0;
  BOOL ok = s->Read(buffer, n, &done);
  // The count is passed on even when the read failed, so bytes moved before the error are not
  // hidden.
  if (read) *read = done;
  return ok;
}

// Follows the same order as ReadFile. On failure *written can still be above 0, when part of the
// data went out first.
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

// Works out the absolute target first and seeks once at the end, so a refused move leaves the file
// pointer where it was.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  std::shared_ptr<FileObject> f = LookupHandleAs<FileObject>(file);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_SET_FILE_POINTER;
  }
  std::int64_t move = distance;
  if (distanceHigh != nullptr) {
    // The two halves are joined as raw bits, and the low one passes through DWORD so that its sign
    // does not spread into the high half. High -1 with low -16 gives -16; high 0 with low -16
    // gives 4294967280.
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
  // Without a high word the result must fit in 32 bits and differ from INVALID_SET_FILE_POINTER,
  // so the last position allowed is 0xFFFFFFFE.
  if (distanceHigh == nullptr && target >= 0xFFFFFFFFLL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (::lseek(f->fd(), static_cast<off_t>(target), SEEK_SET) < 0) {
    SetLastErrorFromErrno();
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(target) >> 32);
  // With a high word, a valid low half can equal INVALID_SET_FILE_POINTER: position 0x1FFFFFFFF
  // returns 0xFFFFFFFF with high 1. The cleared last error is how the caller tells this from a
  // failure.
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
  // Cleared for the same reason as in SetFilePointer: a size whose low half is 0xFFFFFFFF looks
  // like INVALID_FILE_SIZE.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL SetEndOfFile(HANDLE file) {
  std::shared_ptr<FileObject> f = LookupHandleAs<FileObject>(file);
  if (!f) return Fail(ERROR_INVALID_HANDLE);
  if (!(f->access() & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED);
  // The current position becomes the new length. For a file of 100 bytes, position 40 cuts it to
  // 40, and position 150 extends it to 150 with zero bytes.
  off_t cur = ::lseek(f->fd(), 0, SEEK_CUR);
  struct stat st;
  if (cur < 0 || ::fstat(f->fd(), &st) != 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  // Shrinking alone is refused while a view is mapped, because it would take pages away under the
  // view. Keeping the length or growing the file goes ahead.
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
  if (files_detail::SyncToDisk(f->fd()) != 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}
