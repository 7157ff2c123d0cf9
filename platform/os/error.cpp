/*
 * Translates between the three forms an error takes: a POSIX errno, a numeric system code and an
 * English sentence. After a failed POSIX call, SetLastErrorFromErrno reads errno, maps it through
 * ErrorFromErrno and stores the result in a per-thread variable that GetLastError reads back.
 * FormatSystemMessage does not look at that variable; it searches a fixed table for the code
 * passed to it. The stored code stays until the same thread stores another one, so a caller must
 * read it before making further calls that may set it.
 */
#include "platform/os/error.h"

#include <cerrno>
#include <cstring>

namespace {

// A thread starts at ERROR_SUCCESS and sees its own stores alone, so a failure elsewhere cannot
// replace the code it is about to read.
thread_local DWORD g_lastError = ERROR_SUCCESS;

struct ErrorText {
  DWORD code;
  const char* text;
};

// Plain ASCII, so widening is a byte-to-unit copy.
constexpr ErrorText kTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, "Incorrect function."},
    {ERROR_FILE_NOT_FOUND, "The file was not found."},
    {ERROR_PATH_NOT_FOUND, "The path was not found."},
    {ERROR_TOO_MANY_OPEN_FILES, "Too many files are open."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory for this operation."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_OUTOFMEMORY, "Out of memory."},
    {ERROR_NO_MORE_FILES, "There are no more files."},
    {ERROR_WRITE_PROTECT, "The medium is write-protected."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION, "The file is in use by another open handle."},
    {ERROR_HANDLE_EOF, "Reached the end of the file."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_DEV_NOT_EXIST, "The device does not exist."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_BROKEN_PIPE, "The pipe has been ended."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed is too small."},
    {ERROR_INVALID_NAME, "The file name or folder name is incorrect."},
    {ERROR_NEGATIVE_SEEK, "The file pointer would move before the start of the file."},
    {ERROR_DIR_NOT_EMPTY, "The folder is not empty."},
    {ERROR_BAD_PATHNAME, "The path is invalid."},
    {ERROR_BUSY, "The resource is in use."},
    {ERROR_ALREADY_EXISTS, "The file or folder already exists."},
    {ERROR_FILENAME_EXCED_RANGE, "The file name is too long."},
    {ERROR_MORE_DATA, "More data is available."},
    {ERROR_DIRECTORY, "The name is not a folder."},
    {ERROR_OPERATION_ABORTED, "The operation was aborted."},
    {ERROR_BADDB, "The registry store is damaged."},
    {ERROR_BADKEY, "The registry key is invalid."},
    {ERROR_FILE_INVALID, "The file cannot be mapped."},
    {ERROR_CANTOPEN, "The registry key could not be opened."},
    {ERROR_CANTWRITE, "The registry key could not be written."},
    {ERROR_USER_MAPPED_FILE, "The file is mapped into memory and cannot be truncated."},
    {ERROR_TIMEOUT, "The operation timed out."},
};

}  // namespace

DWORD GetLastError() { return g_lastError; }

void SetLastError(DWORD code) { g_lastError = code; }

// Several errno values share one code, so the mapping cannot be reversed. It leaves the stored
// last error untouched.
DWORD ErrorFromErrno(int err) {
  switch (err) {
    case 0:
      return ERROR_SUCCESS;
    // errno does not tell a missing file from a missing folder on the way to it. Callers that need
    // the difference test for ENOENT themselves, as files_detail::ErrorForErrno does.
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    // An exhausted quota and a file over the size limit are reported like a full disk.
    case EDQUOT:
    case EFBIG:
      return ERROR_DISK_FULL;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EBUSY:
    case ETXTBSY:
      return ERROR_BUSY;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ENODEV:
    case ENXIO:
      return ERROR_DEV_NOT_EXIST;
    case EPIPE:
      return ERROR_BROKEN_PIPE;
    case ETIMEDOUT:
      return ERROR_TIMEOUT;
    case ENOTSUP:
      return ERROR_NOT_SUPPORTED;
    case ECANCELED:
      return ERROR_OPERATION_ABORTED;
    case ELOOP:
      return ERROR_BAD_PATHNAME;
    default:
      return ERROR_GEN_FAILURE;
  }
}

DWORD SetLastErrorFromErrno() {
  // errno has to be read before any other library call, which could overwrite it.
  DWORD code = ErrorFromErrno(errno);
  g_lastError = code;
  return code;
}

DWORD FormatSystemMessage(DWORD code, LPWSTR buf, DWORD size) {
  if (buf == nullptr || size == 0) return 0;
  // Emptying the buffer before the search covers both failures below: an unknown code and a text
  // that does not fit leave an empty string.
  buf[0] = 0;
  for (const ErrorText& e : kTexts) {
    if (e.code != code) continue;
    std::size_t n = std::strlen(e.text);
    // The text is written whole or not at all. "Out of memory." has 14 characters, so a size of 15
    // is enough and 14 returns 0.
    if (n + 1 > size) return 0;
    for (std::size_t i = 0; i < n; ++i) buf[i] = static_cast<WCHAR>(static_cast<unsigned char>(e.text[i]));
    buf[n] = 0;
    return static_cast<DWORD>(n);
  }
  return 0;
}
