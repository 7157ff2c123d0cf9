// Closing handles of kernel objects (files, mappings, serial ports, finds).
#pragma once

#include "platform/text/wintypes.h"

// FALSE with ERROR_INVALID_HANDLE for a handle that is not open.
BOOL CloseHandle(HANDLE handle);
