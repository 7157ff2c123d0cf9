// Thread-local last-error code of the system calls and the texts of the codes.
#pragma once

#include "platform/text/wintypes.h"

#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_HANDLE_EOF 38L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_DEV_NOT_EXIST 55L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BROKEN_PIPE 109L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_BUSY 170L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_MORE_DATA 234L
#define ERROR_DIRECTORY 267L
#define ERROR_OPERATION_ABORTED 995L
#define ERROR_BADDB 1009L
#define ERROR_BADKEY 1010L
#define ERROR_FILE_INVALID 1006L
#define ERROR_CANTOPEN 1011L
#define ERROR_CANTWRITE 1013L
#define ERROR_USER_MAPPED_FILE 1224L
#define ERROR_TIMEOUT 1460L

DWORD GetLastError();
void SetLastError(DWORD code);

// The code of the system for a POSIX errno value (ERROR_GEN_FAILURE for the
// ones without a closer match).
DWORD ErrorFromErrno(int err);

// Sets the last error from errno and returns the code.
DWORD SetLastErrorFromErrno();

// Writes the text of an error code into buf (at most size - 1 characters and
// a terminator); returns the characters written, 0 for an unknown code or a
// buffer too small for the text (buf is then empty when size > 0).
DWORD FormatSystemMessage(DWORD code, LPWSTR buf, DWORD size);
