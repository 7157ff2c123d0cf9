// Named mutexes between processes, and the per-user folder that holds them.
//
// A named mutex is a lock file in the runtime folder: the first handle of a
// name takes an exclusive lock on it and holds it until it is closed (or the
// process ends); a later CreateMutexW of the same name, from this process or
// another, gives a handle that does not hold the lock, with
// ERROR_ALREADY_EXISTS as the last error.
#pragma once

#include <string>

#include "platform/text/wintypes.h"

// Security attributes are accepted and ignored.
struct SECURITY_ATTRIBUTES;

// A mutex; name may be null (a mutex of this process only). Returns null on
// failure (the folder cannot be made or the lock file cannot be opened).
// The handle is closed with CloseHandle.
HANDLE CreateMutexW(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, LPCWSTR name);
#define CreateMutex CreateMutexW

// The per-user runtime folder (POSIX path, no trailing "/"):
// FWR_RUNTIME_DIR when set, else XDG_RUNTIME_DIR/fellwayrover, else
// /tmp/fellwayrover-<uid>. It is made with mode 0700 when missing; a folder
// that is a symbolic link or belongs to another user is refused (empty
// result). The environment is read on every call.
std::string RuntimeFolderNative();

// The file name a mutex name maps to in that folder: characters other than
// letters, digits, "_", "-" and "." are written as "%XX" bytes of their UTF-8
// form, so a name can never leave the folder.
std::string MutexFileName(LPCWSTR name);
