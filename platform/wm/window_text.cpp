// Window text.
#include <string>

#include "platform/os/error.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

// Text is read and written by sending messages to the window, so its procedure decides the result;
// the calls check the handle first and answer zero when it names no window.
std::u16string ToU16(LPCWSTR text) {
  if (text == nullptr) return std::u16string();
  return std::u16string(text);
}

}  // namespace wm::detail

using namespace wm::detail;

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  HWND h = StripForm(hwnd);
  if (Get(h) == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Null text goes out as an empty string, so WM_SETTEXT carries a readable pointer.
  static const WCHAR kEmpty[1] = {0};
  return static_cast<BOOL>(SendMessageW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : kEmpty)));
}

int GetWindowTextW(HWND hwnd, LPWSTR buf, int max) {
  HWND h = StripForm(hwnd);
  if (buf == nullptr || max <= 0) return 0;
  // Cleared before the handle check, so a failed lookup still leaves a terminated buffer.
  buf[0] = 0;
  if (Get(h) == nullptr) return 0;
  return static_cast<int>(SendMessageW(h, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLengthW(HWND hwnd) {
  HWND h = StripForm(hwnd);
  if (Get(h) == nullptr) return 0;
  return static_cast<int>(SendMessageW(h, WM_GETTEXTLENGTH, 0, 0));
}
