// Files and folders of the system, over POSIX.
//
// Paths are in the system's form (see platform/os/path.h). Attributes: a file
// or folder without the owner's write bit is read-only; the archive, hidden,
// system and temporary attributes are accepted and not stored, so reading
// gives back FILE_ATTRIBUTE_NORMAL for a plain writable file. Read-only is
// enforced for this process even when it runs as root: opening a read-only
// file for writing and deleting it are refused with ERROR_ACCESS_DENIED.
//
// Sharing is checked between the handles of this process: an open is
// refused with ERROR_SHARING_VIOLATION when its access is not allowed by the
// sharing of a handle already open on the same file, or when an open handle's
// access is not allowed by the new sharing. A truncating open of a file that
// this process has mapped into memory is refused with ERROR_USER_MAPPED_FILE
// (truncating it would take the pages away under the view).
//
// Where the parts live: files.cpp the handle functions (CreateFileW to
// FlushFileBuffers), files_object.cpp the open file object with its opening
// and sharing checks, files_move.cpp deleting, moving and copying,
// files_folders.cpp folders and attributes, files_find.cpp FindFirstFileW and
// its companions; files_internal.h holds the helpers they share.
#pragma once

#include <cstddef>

#include "platform/text/wintypes.h"

// Access.
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u

// Sharing.
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

// Creation disposition.
#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

// Attributes.
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

// Flags of CreateFileW (accepted; writes always go straight to the system).
#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u

// File pointer.
#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

// MoveFileExW.
#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Overlapped operations are not supported: pass null.
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

// 100-nanosecond intervals since 1 January 1601 (UTC).
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwOID;
  WCHAR cFileName[MAX_PATH];
};

// Opens or creates a file ("COM<n>:" and "COM<n>" open serial ports, see
// platform/os/serial.h). INVALID_HANDLE_VALUE on failure. CREATE_ALWAYS and
// OPEN_ALWAYS set ERROR_ALREADY_EXISTS when the file was there.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flags, HANDLE templateFile);

// Reads up to n bytes; *read 0 at the end of the file. overlapped must be null.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD n, DWORD* read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD n, DWORD* written, LPOVERLAPPED overlapped);

// Moves the file pointer; the new position's low 32 bits, or
// INVALID_SET_FILE_POINTER with the last error set (a position before the
// start gives ERROR_NEGATIVE_SEEK). With distanceHigh null the distance is a
// signed 32-bit value and positions must stay below 4 GiB.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);

// The size's low 32 bits (high ones into *high when given);
// INVALID_FILE_SIZE with the last error set on failure.
DWORD GetFileSize(HANDLE file, DWORD* high);

// Cuts or extends the file at the current position.
BOOL SetEndOfFile(HANDLE file);

// Writes the file's data to its storage.
BOOL FlushFileBuffers(HANDLE file);

BOOL DeleteFileW(LPCWSTR name);

// Renames a file or folder; fails with ERROR_ALREADY_EXISTS when the target
// exists (also when it differs from the source only in case).
BOOL MoveFileW(LPCWSTR from, LPCWSTR to);

// As MoveFileW; with MOVEFILE_REPLACE_EXISTING an existing target file is
// replaced in one atomic rename (a read-only target is refused, as on the
// platform). The target keeps the spelling it has on disk, so names that
// differ only in case never end up side by side. MOVEFILE_WRITE_THROUGH
// writes the moved file's data and the folder entry to storage first.
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);

// Copies a file's content; the new file is writable.
BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists);

BOOL CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectoryW(LPCWSTR name);

DWORD GetFileAttributesW(LPCWSTR name);
BOOL SetFileAttributesW(LPCWSTR name, DWORD attributes);

// Finds the entries of one folder whose names match the last component of
// pattern ("*" and "?", case ignored; "*.*" matches every name). Entries come
// in byte-wise order of their names; "." and ".." are not reported.
HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data);
BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data);
BOOL FindClose(HANDLE find);
