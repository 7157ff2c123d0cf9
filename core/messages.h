// The program's standard message boxes: no owner, OK only, information icon,
// top-most. Each counts as an open modal dialog while it is shown. Formats
// follow the platform's wide printf rules ("%s" takes a wide string, "%S" an
// 8-bit one, "%d" an int, "%ld" a 32-bit LONG). Texts are cut to the
// message buffer (1024 characters).
#pragma once

#include "platform/text/wintypes.h"
#include "res/text_entry.h"

inline constexpr int kMessageBufferSize = 1024;

// String id's text (fallbackFormat when the table lacks it) formatted with
// the arguments; caption txt::kError. Returns the box's result.
int ShowError(int id, const WCHAR* fallbackFormat, ...);
// The same for a named text and its built-in text.
template <typename... Args>
int ShowError(const TextEntry& text, Args... args) {
  return ShowError(text.id, text.fallback, args...);
}
// The format formatted with the arguments; caption txt::kError.
int ShowErrorFmt(const WCHAR* format, ...);
// The format formatted with the arguments under the given caption.
int ShowMessageFmt(const WCHAR* caption, const WCHAR* format, ...);
// The system's text for the thread's last error code; caption "Error".
int ShowLastError();

// Appends 8-bit text formatted with the arguments to "\deb.txt".
void DebugLog(const char* format, ...);
