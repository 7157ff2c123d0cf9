// The program's own path.
//
// The program's folder is FWR_HOME when it is set (a POSIX path, made
// absolute), else the folder of the running executable. The program's file
// name is always the executable's own (on an installed system
// "fellwayrover"), so GetModuleFileNameW gives, for example,
// "\home\u\fwr\fellwayrover": files "beside the program" go into the
// program's folder. The environment is read at the first call.
#pragma once

#include <string>

#include "platform/text/wintypes.h"

// Copies the program's path in the system's form into buf (at most size - 1
// characters, always terminated when size > 0); returns the characters
// copied, size when the path was cut (ERROR_INSUFFICIENT_BUFFER), 0 on
// failure. The module must be null or the program's own handle.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buf, DWORD size);

// The program's folder as a POSIX path ending with "/"; empty when it cannot
// be had.
std::string ProgramFolderNative();

// Forgets what was read from the environment, so the next call reads it again
// (for tests that change FWR_HOME).
void ResetProgramPath();
