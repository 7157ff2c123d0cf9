// Accelerator tables: keys that stand for commands. TranslateAcceleratorW
// turns a matching key message into WM_COMMAND (id, 1, 0) sent to the
// window.
#pragma once

#include "platform/fw/templates.h"
#include "platform/text/wintypes.h"
#include "platform/wm/winuser.h"

// The table of accelerator resource name (MAKEINTRESOURCEW(id)); the same
// handle for every load of one resource. Null when it is missing.
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count);
// Frees a created table (a loaded one stays).
BOOL DestroyAcceleratorTable(HACCEL table);
// TRUE when the message matched an entry and the command was sent.
int TranslateAcceleratorW(HWND hwnd, HACCEL table, const MSG* msg);
#define LoadAccelerators LoadAcceleratorsW
#define TranslateAccelerator TranslateAcceleratorW
