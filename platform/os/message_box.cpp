/*
 * Answers message boxes without drawing them. An installed hook receives the whole call and its
 * result is returned; otherwise the box becomes a line on stderr and its default button is the
 * answer. The hook pointer is the sole shared state and is atomic, so it can be swapped while
 * boxes are shown.
 */
#include "platform/os/message_box.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/text/utf.h"

namespace {

std::atomic<MessageBoxHook> g_hook{nullptr};

const char* IconWord(UINT type) {
  // The icon field is a number, not a set of flags: 0x30 is the warning, not 0x10 and 0x20
  // together.
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return "error";
    case MB_ICONQUESTION:
      return "question";
    case MB_ICONEXCLAMATION:
      return "warning";
    case MB_ICONASTERISK:
      return "information";
    default:
      return "message";
  }
}

// Keeps the box on one line: line breaks and tabs become blanks.
std::string OneLine(LPCWSTR text) {
  std::string s = Utf16ToUtf8(text);
  for (char& c : s) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  }
  return s;
}

}  // namespace

int DefaultMessageBoxResult(UINT type) {
  // Zero marks a button the box doesn't have.
  int buttons[3] = {IDOK, 0, 0};
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      buttons[1] = IDCANCEL;
      break;
    case MB_ABORTRETRYIGNORE:
      buttons[0] = IDABORT;
      buttons[1] = IDRETRY;
      buttons[2] = IDIGNORE;
      break;
    case MB_YESNOCANCEL:
      buttons[0] = IDYES;
      buttons[1] = IDNO;
      buttons[2] = IDCANCEL;
      break;
    case MB_YESNO:
      buttons[0] = IDYES;
      buttons[1] = IDNO;
      break;
    case MB_RETRYCANCEL:
      buttons[0] = IDRETRY;
      buttons[1] = IDCANCEL;
      break;
    default:
      break;
  }
  // Example: MB_YESNO with MB_DEFBUTTON2 gives index 1 and so IDNO. MB_OK with MB_DEFBUTTON2
  // points at a missing button and falls back to the first.
  unsigned index = (type & MB_DEFMASK) >> 8;
  if (index > 2 || buttons[index] == 0) index = 0;
  return buttons[index];
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  // Loaded once, so the null test and the call use the same pointer even if another thread changes
  // the hook.
  MessageBoxHook hook = g_hook.load(std::memory_order_acquire);
  if (hook != nullptr) return hook(owner, text, caption, type);
  int result = DefaultMessageBoxResult(type);
  // Appended piece by piece: GCC 12 at -O3 warns wrongly of overlapping
  // copies in "[" + std::string(...).
  std::string line = "[";
  line += IconWord(type);
  line += "] ";
  line += OneLine(caption);
  line += ": ";
  line += OneLine(text);
  line += '\n';
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  return result;
}

// A box that has already loaded the old hook may still call it after this returns.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) { return g_hook.exchange(hook, std::memory_order_acq_rel); }
