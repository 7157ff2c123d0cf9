// The messages of a CWnd: the library's window procedure, dispatch to the
// handlers, commands, notifications and the pre-translation walk.
#include <cstdint>

#include "platform/fw/controls.h"
#include "platform/fw/menu.h"
#include "platform/fw/wnd.h"
#include "platform/fw/wnd_internal.h"
#include "platform/wm/ctl_common.h"

using fw::detail::CurrentMessage;
using fw::detail::g_createHook;
using fw::detail::g_currentMessage;
using fw::detail::SuperProcOf;

// Finds the object for the handle, records the message for Default() and passes it to WindowProc,
// which tries OnWndMsg and then the default procedure.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  // The window being made announces itself with its first message.
  if (wnd == nullptr && message == WM_NCCREATE && g_createHook != nullptr && !g_createHook->fired &&
      g_createHook->wnd->m_hWnd == nullptr) {
    // Marked as used at once, so that another window created meanwhile cannot claim the same
    // object. CreateEx also reads the flag to tell whether the object's clean-up has run.
    g_createHook->fired = true;
    wnd = g_createHook->wnd;
    // Attached before dispatch, so WM_NCCREATE itself already reaches the object.
    wnd->Attach(hwnd);
    wnd->m_pfnSuper = SuperProcOf(hwnd);
  }
  // Windows without a permanent object get plain default processing, including a window whose
  // object is just being destroyed.
  if (wnd == nullptr) return CallWindowProcW(SuperProcOf(hwnd), hwnd, message, wParam, lParam);
  // Records form a stack through previous. If a WM_SIZE handler sends another message, that one is
  // on top while it runs, and WM_SIZE is current again when the send returns.
  CurrentMessage current{hwnd, message, wParam, lParam, g_currentMessage};
  g_currentMessage = &current;
  // The object may delete itself while it handles the message.
  const LRESULT r = wnd->WindowProc(message, wParam, lParam);
  // Restored from the local record and not through wnd, which may be gone.
  g_currentMessage = current.previous;
  return r;
}

// An override returns TRUE to consume the message; that ends the walk in WalkPreTranslateTree.
BOOL CWnd::PreTranslateMessage(MSG* msg) {
  (void)msg;
  return FALSE;
}

// Offers a queued message to the objects from its target window upwards until one consumes it.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
  if (msg == nullptr) return FALSE;
  for (HWND h = msg->hwnd; h != nullptr; h = ::GetParent(h)) {
    if (CWnd* w = FromHandlePermanent(h)) {
      if (w->PreTranslateMessage(msg)) return TRUE;
    }
    // Tested after the offer, so the stop window is asked too. The walk also ends at the first
    // window that is not a child, because GetParent would go on from there to its owner.
    if (h == stop || (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD) == 0) break;
  }
  return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The handle is null once Detach has run, for instance late in WM_NCDESTROY.
  if (m_hWnd == nullptr) return 0;
  return CallWindowProcW(m_pfnSuper != nullptr ? m_pfnSuper : ::DefWindowProcW, m_hWnd, message, wParam, lParam);
}

// Works inside a handler that AfxWndProc called; outside of any message it returns 0.
LRESULT CWnd::Default() {
  // Only for this window's own message (a handler called directly for
  // another window has nothing to pass on).
  if (g_currentMessage == nullptr || m_hWnd == nullptr || g_currentMessage->hwnd != m_hWnd) return 0;
  return DefWindowProc(g_currentMessage->message, g_currentMessage->wParam, g_currentMessage->lParam);
}

namespace {

// The coordinates are signed 16-bit halves, as points can lie left of or above the client area:
// 0x0014FFF6 gives x = -10, y = 20.
CPoint PointOf(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

// WM_CTLCOLORSTATIC has no case of its own and falls to the default.
UINT CtlColorKind(UINT message) {
  switch (message) {
    case WM_CTLCOLORMSGBOX:
      return CTLCOLOR_MSGBOX;
    case WM_CTLCOLOREDIT:
      return CTLCOLOR_EDIT;
    case WM_CTLCOLORLISTBOX:
      return CTLCOLOR_LISTBOX;
    case WM_CTLCOLORBTN:
      return CTLCOLOR_BTN;
    case WM_CTLCOLORDLG:
      return CTLCOLOR_DLG;
    case WM_CTLCOLORSCROLLBAR:
      return CTLCOLOR_SCROLLBAR;
    default:
      return CTLCOLOR_STATIC;
  }
}

// Null for the window's own scroll bars, where lParam is 0, and for a control whose permanent
// object is missing or not a CScrollBar.
CScrollBar* ScrollBarOf(LPARAM lParam) {
  return dynamic_cast<CScrollBar*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)));
}

}  // namespace

// Unpacks the parameters and calls the matching handler. TRUE means the message is done and
// *result is set, to 0 for handlers that return nothing; FALSE leaves *result alone and makes
// WindowProc run the default procedure.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT r = 0;
  switch (message) {
    case WM_CREATE:
      r = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
      break;
    case WM_DESTROY:
      OnDestroy();
      break;
    case WM_NCDESTROY:
      OnNcDestroy();
      break;
    case WM_PAINT:
      OnPaint();
      break;
    case WM_ERASEBKGND:
      r = OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
      break;
    case WM_SIZE:
      // Sizes are unsigned halves: 0x01E00280 gives cx = 640 and cy = 480.
      OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
             HIWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    case WM_MOVE:
      // Positions are signed, unlike sizes: a low word of 0xFFF8 must become -8 and not 65528.
      OnMove(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
             static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam))));
      break;
    case WM_TIMER:
      OnTimer(wParam);
      break;
    case WM_CLOSE:
      OnClose();
      break;
    case WM_SHOWWINDOW:
      OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
      break;
    case WM_ACTIVATE:
      // The low word is the activation state, the high word tells whether the window is minimized.
      // The other window may be null.
      OnActivate(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam) != 0);
      break;
    case WM_SETFOCUS:
      OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
      break;
    case WM_KILLFOCUS:
      OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
      break;
    case WM_HSCROLL:
      // The position has just 16 bits here, so 70000 arrives as 4464; a handler with a larger
      // range has to ask GetScrollInfo.
      OnHScroll(LOWORD(wParam), HIWORD(wParam), ScrollBarOf(lParam));
      break;
    case WM_VSCROLL:
      OnVScroll(LOWORD(wParam), HIWORD(wParam), ScrollBarOf(lParam));
      break;
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_LBUTTONUP:
      OnLButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_RBUTTONDOWN:
      OnRButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_RBUTTONUP:
      OnRButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_KEYDOWN:
      // The low word is the repeat count, the high word the scan code and key state bits:
      // 0x001E0001 gives repeat 1 and flags 0x1E.
      OnKeyDown(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
                HIWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    case WM_KEYUP:
      OnKeyUp(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
              HIWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    case WM_CHAR:
      OnChar(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
             HIWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // The seven messages share one handler, which tells them apart by the kind.
      r = reinterpret_cast<LRESULT>(OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                               CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
                                               CtlColorKind(message)));
      break;
    case WM_SETTINGCHANGE:
      OnSettingChange(static_cast<UINT>(wParam), reinterpret_cast<LPCWSTR>(lParam));
      break;
    case WM_HELP:
      r = OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));
      break;
    case WM_INITMENUPOPUP:
      OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(static_cast<std::uintptr_t>(lParam)),
                      HIWORD(static_cast<std::uintptr_t>(lParam)) != 0);
      break;
    case WM_HOTKEY:
      // Modifiers are in the low word and the key in the high word: 0x00700002 is Ctrl with F1.
      OnHotKey(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
               HIWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    case WM_SYSCOLORCHANGE:
      OnSysColorChange();
      break;
    case WM_CANCELMODE:
      OnCancelMode();
      break;
    case WM_DRAWITEM:
      OnDrawItem(static_cast<int>(wParam), reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      // Reported as handled whether the control drew itself or Default() ran.
      r = TRUE;
      break;
    case WM_COMMAND:
      // A command nobody took goes on to the default procedure.
      if (!OnCommand(wParam, lParam)) return FALSE;
      break;
    case WM_NOTIFY:
      if (!OnNotify(wParam, lParam, &r)) return FALSE;
      break;
    default:
      return FALSE;
  }
  *result = r;
  return TRUE;
}

// Handles menu and accelerator commands, which have no control handle, and notifications from
// controls.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // For a control the high word is the notification code: 0x03000065 is id 101 with EN_CHANGE
  // (0x0300).
  const UINT id = LOWORD(wParam);
  int code = HIWORD(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
  if (control == nullptr) {
    if (id == 0) return FALSE;
    // A command that has become disabled is not run.
    CCmdUI state;
    // The update handlers are asked at the moment of the command, since an accelerator can arrive
    // without its menu having been opened and updated.
    state.m_nID = id;
    OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
    // TRUE swallows the command, so the default procedure does not see it either.
    if (!state.m_bEnabled) return TRUE;
    // Replaces the high word, which differs between menu (0) and accelerator (1), so both reach
    // the same handler.
    code = CN_COMMAND;
  } else if (CWnd* object = FromHandlePermanent(control); object != nullptr && object != this) {
    // A control's notification is offered to its own object first.
    LRESULT result = 0;
    if (object->OnChildNotify(WM_COMMAND, wParam, lParam, &result)) return TRUE;
  }
  return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  (void)wParam;
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header == nullptr || result == nullptr) return FALSE;
  *result = 0;
  if (CWnd* control = FromHandlePermanent(header->hwndFrom)) {
    // The control's object comes first; the parent's handlers get the notification if it declines.
    if (control != this && control->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) return TRUE;
  }
  // Carries the result pointer along, so that a handler can set the answer to the message.
  NotifyInfo info{header, result};
  return OnCmdMsg(static_cast<UINT>(header->idFrom), NotifyCode(header->code), &info, nullptr);
}

// Declines by default, so the parent goes on with the message. An override runs while the parent's
// message is current, so Default() called in it returns 0 because the window differs.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  (void)message;
  (void)wParam;
  (void)lParam;
  (void)result;
  return FALSE;
}

// Returns after the receiver has handled the message, so pointers to locals may be passed.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

// Returns before the message is handled, so whatever the parameters point to must live until then.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageW(m_hWnd, message, wParam, lParam);
}
