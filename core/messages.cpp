/*
 * Shows the program's message boxes and appends debug text to a file. Each box function enters the
 * modal guard before its box opens and leaves it once the box has closed, with no return in
 * between, so the count stays balanced. Those taking a format pass their arguments on to
 * ShowFormatted as a va_list. DebugLog shows no box and leaves the guard alone.
 */
#include "core/messages.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/modal_guard.h"
#include "core/resstring.h"
#include "platform/os/error.h"
#include "platform/os/message_box.h"
#include "platform/os/path.h"
#include "platform/text/wformat.h"
#include "res/strings_core.h"

namespace {

constexpr UINT kBoxStyle = MB_OK | MB_ICONINFORMATION | MB_TOPMOST;
constexpr DWORD kSystemTextSize = 256;  // at most 255 characters

// The callers hold the modal guard while the box is shown.
int ShowBox(const WCHAR* text, const WCHAR* caption) { return MessageBoxW(nullptr, text, caption, kBoxStyle); }

// Formats into a bounded buffer (cut when too long) and shows the box.
int ShowFormatted(const WCHAR* caption, const WCHAR* format, std::va_list ap) {
  WCHAR text[kMessageBufferSize];
  vswprintf(text, kMessageBufferSize, format != nullptr ? format : u"", ap);
  return ShowBox(text, caption);
}

}  // namespace

int ShowError(int id, const WCHAR* fallbackFormat, ...) {
  ModalGuard::Enter();
  ResString format;
  format.Load(static_cast<UINT>(id), fallbackFormat);
  ResString caption;
  caption.Load(txt::kError);
  std::va_list ap;
  // va_start must name the last fixed parameter, and va_end must run in this same function, after
  // ShowFormatted has used the list.
  va_start(ap, fallbackFormat);
  int result = ShowFormatted(caption.GetText(), format.GetText(), ap);
  va_end(ap);
  format.Free();
  caption.Free();
  ModalGuard::Leave();
  return result;
}

int ShowErrorFmt(const WCHAR* format, ...) {
  ModalGuard::Enter();
  ResString caption;
  caption.Load(txt::kError);
  std::va_list ap;
  va_start(ap, format);
  int result = ShowFormatted(caption.GetText(), format, ap);
  va_end(ap);
  ModalGuard::Leave();
  return result;
}

int ShowMessageFmt(const WCHAR* caption, const WCHAR* format, ...) {
  ModalGuard::Enter();
  std::va_list ap;
  va_start(ap, format);
  int result = ShowFormatted(caption, format, ap);
  va_end(ap);
  ModalGuard::Leave();
  return result;
}

int ShowLastError() {
  // The code is fetched before anything else, since later system calls may overwrite the thread's
  // last error.
  DWORD code = GetLastError();
  WCHAR text[kSystemTextSize];
  if (FormatSystemMessage(code, text, kSystemTextSize) == 0) {
    // No text for the code: show its number rather than an empty box.
    swprintf(text, kSystemTextSize, u"%lu", code);
  }
  ModalGuard::Enter();
  int result = ShowBox(text, u"Error");
  ModalGuard::Leave();
  return result;
}

void DebugLog(const char* format, ...) {
  char text[kMessageBufferSize];
  std::va_list ap;
  va_start(ap, format);
  VFormatText8(text, sizeof text, format != nullptr ? format : "", ap);
  va_end(ap);
  std::string path = NativePath(u"\\deb.txt");
  if (path.empty()) return;
  // Append mode creates a missing file and keeps earlier text; when the open fails, the new text
  // is dropped silently.
  std::FILE* file = std::fopen(path.c_str(), "a+");
  if (file == nullptr) return;
  std::fputs(text, file);
  std::fclose(file);
}
