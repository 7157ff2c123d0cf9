// The program's standard message boxes: no owner, OK only, information icon,
// top-most. Each counts as an open modal dialog while it is shown. Formats
// follow the platform's wide printf rules ("%s" takes a wide string, "%S" an
// 8-bit one, "%d" an int, "%ld" a 32-bit LONG). Texts are cut to the
// message buffer (1024 characters).
#pragma once

#include "platform/text/wintypes.h"

inline constexpr int kMessageBufferSize = 1024;

// String id's text (fallbackFormat when the table lacks it) formatted with
// the arguments; caption string 41253 "Ошибка". Returns the box's result.
int ShowError(int id, const WCHAR* fallbackFormat, ...);
// The format formatted with the arguments; caption string 41253.
int ShowErrorFmt(const WCHAR* format, ...);
// The format formatted with the arguments under the given caption.
int ShowMessageFmt(const WCHAR* caption, const WCHAR* format, ...);
// The system's text for the thread's last error code; caption "Error".
int ShowLastError();

// Appends 8-bit text formatted with the arguments to "\deb.txt".
void DebugLog(const char* format, ...);
