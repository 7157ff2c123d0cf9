/*
 * Turns a double tap on an edit into a modal run of the installed keyboard, checking slot and
 * windows before the call.
 */
#include "dialogkit/keyboard_edit.h"

#include "core/service_slot.h"
#include "platform/fw/wnd.h"

int RunVirtualKeyboard(CWnd* target, CWnd* parent) {
  auto run = GetService<VirtualKeyboard>().run;
  if (run == nullptr || target == nullptr || target->m_hWnd == nullptr) return 2;
  return run(target, parent);
}

void KeyboardEdit::OnLButtonDblClk(UINT flags, CPoint point) {
  CEdit::OnLButtonDblClk(flags, point);
  // The default handling can end with the window gone, so the handle is tested again.
  if (m_hWnd != nullptr) RunVirtualKeyboard(this, GetParent());
}
