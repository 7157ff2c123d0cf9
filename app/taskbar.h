// The platform's taskbar window ("HHTaskBar"), hidden in full screen and
// given back at exit.
#pragma once

#include "platform/text/wintypes.h"

// Shows (non-zero) or hides (0) the taskbar. Until the taskbar has been
// found, every call looks for it and waits 500 ms; without one it does
// nothing else.
void ShowTaskBar(int show);
// The taskbar once found, or none.
HWND GetTaskBarHandle();
// Forgets the taskbar found (tests that make a new screen).
void ForgetTaskBar();
