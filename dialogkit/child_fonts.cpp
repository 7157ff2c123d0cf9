/*
 * Walks a dialog's direct children and sends the numbered ones the first of the frame's fonts.
 */
#include "dialogkit/child_fonts.h"

#include "core/codepage.h"
#include "core/frame_fonts.h"
#include "core/shell_services.h"
#include "platform/fw/wnd.h"
#include "platform/wm/winuser.h"

namespace {

constexpr int kUnnumbered = 0xFFFF;

}  // namespace

void SetChildFonts(CWnd* dialog) {
  if (GetLangSet() == 1 || dialog == nullptr || dialog->m_hWnd == nullptr) return;
  FrameFonts* fonts = GetFrameFonts();
  HFONT font = fonts != nullptr ? fonts->fonts[0].Get() : nullptr;
  if (font == nullptr) return;
  for (HWND child = ::GetWindow(dialog->m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    // The mask keeps the low 16 bits, so an id of -1 also compares as 65535 and is skipped.
    if ((::GetDlgCtrlID(child) & 0xFFFF) == kUnnumbered) continue;
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
}
