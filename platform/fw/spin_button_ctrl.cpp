/*
 * Passes calls on as UDM_ messages to the up-down window, which holds the range, position, base
 * and buddy. The older messages pack two 16-bit values into one 32-bit number, while the variants
 * ending in 32 carry full integers.
 */
#include "platform/fw/spin_button_ctrl.h"

#include "platform/wm/ctl_common.h"

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!RegisterControlClasses()) return FALSE;
  return CWnd::Create(UPDOWN_CLASSW, u"", style, rect, parent, id);
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  const LRESULT old = SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy != nullptr ? buddy->m_hWnd : nullptr));
  return CWnd::FromHandle(reinterpret_cast<HWND>(old));
}

CWnd* CSpinButtonCtrl::GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }

void CSpinButtonCtrl::SetRange(short lower, short upper) {
  // The upper limit is the low word: 0 to 100 is sent as 0x00000064.
  SendMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(upper), static_cast<WORD>(lower)));
}

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(static_cast<INT_PTR>(lower)), upper);
}

DWORD CSpinButtonCtrl::GetRange() const { return static_cast<DWORD>(SendMessage(UDM_GETRANGE)); }

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  const DWORD r = GetRange();
  // The cast to SHORT restores the sign: a lower limit of -5 travels as 0xFFFB and would otherwise
  // read as 65531.
  lower = static_cast<SHORT>(HIWORD(r));
  upper = static_cast<SHORT>(LOWORD(r));
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  // Both limits come back through the pointers, not through the message's result.
  SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}

int CSpinButtonCtrl::SetPos(int pos) {
  // Only the low 16 bits of pos are sent, so 40000 would arrive as -25536; SetPos32 takes such
  // values.
  return static_cast<SHORT>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(pos), 0)));
}

int CSpinButtonCtrl::GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }

int CSpinButtonCtrl::SetPos32(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos)); }

int CSpinButtonCtrl::GetPos32(BOOL* error) const {
  return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
}

int CSpinButtonCtrl::SetBase(int base) {
  return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(static_cast<INT_PTR>(base))));
}

UINT CSpinButtonCtrl::GetBase() const { return static_cast<UINT>(SendMessage(UDM_GETBASE)); }
