// The default processing of the CWnd handlers: each passes its message on
// (Default()); owner-drawn controls get their WM_DRAWITEM reflected.
#include "platform/fw/win_app.h"
#include "platform/fw/wnd.h"
#include "platform/fw/wnd_internal.h"

using fw::detail::g_currentMessage;

// The result answers WM_CREATE: -1 makes the system destroy the window and the creation fail. The
// argument is unused because Default() takes the message from g_currentMessage, so an override
// that passes changed arguments to the base handler does not change what the default procedure
// sees. The same holds for the handlers below.
int CWnd::OnCreate(LPCREATESTRUCT cs) {
  (void)cs;
  return static_cast<int>(Default());
}

void CWnd::OnDestroy() { Default(); }

// Ends the tie between object and window at the window's last message. The steps depend on their
// order.
void CWnd::OnNcDestroy() {
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd == this) {
    // The main window is gone: the program ends.
    app->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
  // Must come before Detach(), because Default() returns 0 without doing anything once m_hWnd is
  // null.
  Default();
  // A procedure that SubclassWindow replaced is put back while the handle is still known.
  if (subclassed_ && m_hWnd != nullptr && m_pfnSuper != nullptr) {
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  }
  // Takes the handle out of the permanent map, so a later window that gets the same handle value
  // is not routed to this object.
  Detach();
  // Stays last, since an override may delete this object.
  PostNcDestroy();
}

// An override that neither calls this nor validates the update region keeps getting WM_PAINT.
void CWnd::OnPaint() { Default(); }

BOOL CWnd::OnEraseBkgnd(CDC* dc) {
  (void)dc;
  return static_cast<BOOL>(Default());
}

void CWnd::OnSize(UINT type, int cx, int cy) {
  (void)type;
  (void)cx;
  (void)cy;
  Default();
}

void CWnd::OnMove(int x, int y) {
  (void)x;
  (void)y;
  Default();
}

void CWnd::OnTimer(UINT_PTR id) {
  (void)id;
  Default();
}

// With DefWindowProcW as the default procedure this destroys the window; an override that leaves
// the call out keeps it open.
void CWnd::OnClose() { Default(); }

void CWnd::OnShowWindow(BOOL show, UINT status) {
  (void)show;
  (void)status;
  Default();
}

void CWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  (void)state;
  (void)other;
  (void)minimized;
  Default();
}

void CWnd::OnSetFocus(CWnd* old) {
  (void)old;
  Default();
}

void CWnd::OnKillFocus(CWnd* next) {
  (void)next;
  Default();
}

void CWnd::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)code;
  (void)pos;
  (void)bar;
  Default();
}

void CWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)code;
  (void)pos;
  (void)bar;
  Default();
}

void CWnd::OnLButtonDown(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  Default();
}

void CWnd::OnLButtonUp(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  Default();
}

void CWnd::OnLButtonDblClk(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  Default();
}

void CWnd::OnRButtonDown(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  Default();
}

void CWnd::OnRButtonUp(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  Default();
}

void CWnd::OnMouseMove(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  Default();
}

void CWnd::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  (void)vk;
  (void)repeat;
  (void)flags;
  Default();
}

void CWnd::OnKeyUp(UINT vk, UINT repeat, UINT flags) {
  (void)vk;
  (void)repeat;
  (void)flags;
  Default();
}

void CWnd::OnChar(UINT ch, UINT repeat, UINT flags) {
  (void)ch;
  (void)repeat;
  (void)flags;
  Default();
}

// The brush returned paints the control's background, so an override must keep its brush alive
// after returning.
HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  (void)dc;
  (void)wnd;
  (void)ctlColor;
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnSettingChange(UINT flags, LPCWSTR section) {
  (void)flags;
  (void)section;
  Default();
}

BOOL CWnd::OnHelpInfo(HELPINFO* info) {
  (void)info;
  return static_cast<BOOL>(Default());
}

void CWnd::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
  (void)popup;
  (void)index;
  (void)sysMenu;
  Default();
}

void CWnd::OnHotKey(UINT id, UINT modifiers, UINT vk) {
  (void)id;
  (void)modifiers;
  (void)vk;
  Default();
}

void CWnd::OnSysColorChange() { Default(); }

void CWnd::OnCancelMode() { Default(); }

void CWnd::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  (void)id;
  // Owner-drawn controls draw themselves (reflected to their CWnd).
  if (dis != nullptr) {
    // Only a permanent object can override OnChildNotify usefully; a temporary wrapper is a plain
    // CWnd that declines.
    if (CWnd* control = FromHandlePermanent(dis->hwndItem)) {
      LRESULT r = 0;
      // The original wParam is taken from the message record, as the handler receives just the
      // converted id. The result r is dropped, because OnWndMsg answers WM_DRAWITEM with TRUE
      // anyway.
      if (control->OnChildNotify(WM_DRAWITEM, g_currentMessage != nullptr ? g_currentMessage->wParam : 0,
                                 reinterpret_cast<LPARAM>(dis), &r)) {
        return;
      }
    }
  }
  Default();
}
