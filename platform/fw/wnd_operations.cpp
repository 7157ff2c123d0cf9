// The operations of a CWnd: thin calls of the window layer on its window.
#include <algorithm>
#include <cstdint>

#include "platform/fw/frame_wnd.h"
#include "platform/fw/wnd.h"

// Null clears the text.
void CWnd::SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text != nullptr ? text : u""); }

// The limit max includes the terminating null, so at most max - 1 characters are copied.
int CWnd::GetWindowText(LPWSTR buf, int max) const { return ::GetWindowTextW(m_hWnd, buf, max); }

void CWnd::GetWindowText(CString& text) const {
  // The length can be larger than the text that is then read, so the string is cut to the real
  // count below.
  const int n = ::GetWindowTextLengthW(m_hWnd);
  LPWSTR buf = text.GetBufferSetLength(n);
  // The extra one is for the terminating null: a text of 5 characters is read with a limit of 6.
  const int got = ::GetWindowTextW(m_hWnd, buf, n + 1);
  text.ReleaseBuffer(got > 0 ? got : 0);
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }

// Null brings back the system font. The control does not take over the font, so it must outlive
// its use there.
void CWnd::SetFont(CFont* font, BOOL redraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font != nullptr ? static_cast<HFONT>(*font) : nullptr),
              MAKELPARAM(static_cast<WORD>(redraw ? 1 : 0), 0));
}

// Null means that the control uses the system font.
CFont* CWnd::GetFont() const {
  HFONT f = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  return f != nullptr ? CFont::FromHandle(f) : nullptr;
}

void CWnd::SetDlgItemText(int id, LPCWSTR text) { ::SetDlgItemTextW(m_hWnd, id, text); }

// The result may be a temporary wrapper from FromHandle; the same goes for the other methods here
// that return a CWnd.
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

// The result tells whether the window was visible before, not whether the call worked.
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

// The result tells whether the window was disabled before.
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT* rect, BOOL repaint) {
  // Turns edges into sizes: {10, 20, 110, 70} becomes position 10, 20 with width 100 and height
  // 50.
  if (rect != nullptr) MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // A null insertAfter means the top of the Z order, so pass SWP_NOZORDER to keep the order.
  return ::SetWindowPos(m_hWnd, insertAfter != nullptr ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }

void CWnd::GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }

void CWnd::ClientToScreen(POINT* point) const { ::ClientToScreen(m_hWnd, point); }

// Maps the rectangle as two points, its top-left and bottom-right corners.
void CWnd::ClientToScreen(RECT* rect) const {
  if (rect == nullptr) return;
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::ScreenToClient(POINT* point) const { ::ScreenToClient(m_hWnd, point); }

void CWnd::ScreenToClient(RECT* rect) const {
  if (rect == nullptr) return;
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

// Centres a child in its parent, and another window over the given or its own owner, or else in
// the work area.
void CWnd::CenterWindow(CWnd* alternateOwner) {
  if (m_hWnd == nullptr) return;
  RECT mine{};
  GetWindowRect(&mine);
  const int w = mine.right - mine.left;
  const int h = mine.bottom - mine.top;
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  const bool child = (GetStyle() & WS_CHILD) != 0;
  HWND centre = alternateOwner != nullptr ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
  // Child positions are relative to the parent's client area, so alternateOwner and the work area
  // play no part.
  if (child) {
    HWND parent = ::GetParent(m_hWnd);
    RECT pc{};
    ::GetClientRect(parent, &pc);
    // A parent 400 wide and a child 100 wide give x = 150. A child larger than its parent gets a
    // negative position.
    const int x = (pc.right - pc.left - w) / 2;
    const int y = (pc.bottom - pc.top - h) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  RECT over = area;
  // A hidden or minimized window has no useful place on the screen, so the work area stands in for
  // it.
  if (centre != nullptr && ::IsWindowVisible(centre) && !::IsIconic(centre)) ::GetWindowRect(centre, &over);
  // An owner from 100 to 500 and a width of 200 give 100 + (400 - 200) / 2 = 200.
  int x = over.left + (over.right - over.left - w) / 2;
  int y = over.top + (over.bottom - over.top - h) / 2;
  // Kept inside the work area.
  x = std::max<int>(area.left, std::min<int>(x, area.right - w));
  // The lower bound is applied last, so a window taller than the area keeps its top edge in view:
  // with an area from 0 to 700 and h = 900 the minimum gives at most -200, and the maximum then 0.
  y = std::max<int>(area.top, std::min<int>(y, area.bottom - h));
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }

// A null rectangle means the whole client area.
void CWnd::InvalidateRect(const RECT* rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }

void CWnd::ValidateRect(const RECT* rect) { ::ValidateRect(m_hWnd, rect); }

// Paints at once, without waiting for the queue, if some part is invalid.
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
// Turning drawing on again does not repaint what changed meanwhile; invalidate the window
// afterwards.
void CWnd::SetRedraw(BOOL redraw) { ::SendMessageW(m_hWnd, WM_SETREDRAW, redraw, 0); }

// Pair with ReleaseDC: a temporary wrapper does not release the context itself.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* dc) {
  if (dc == nullptr) return 0;
  return ::ReleaseDC(m_hWnd, dc->m_hDC);
}

// For a popup window this is the owner, as GetParent returns either.
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }

// The search starts at the parent, so a frame does not find itself. Only permanent objects are
// looked up, because a temporary wrapper is a plain CWnd and would fail the cast.
CFrameWnd* CWnd::GetParentFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND h = ::GetParent(m_hWnd);
  while (h != nullptr) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(h))) return frame;
    h = ::GetParent(h);
  }
  return nullptr;
}

// Returns the window itself if it is not a child, and does not go on to owners.
CWnd* CWnd::GetTopLevelParent() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND h = m_hWnd;
  while ((::GetWindowLongW(h, GWL_STYLE) & WS_CHILD) != 0 && ::GetParent(h) != nullptr) h = ::GetParent(h);
  return FromHandle(h);
}

// Returns the window that had the focus before, or null.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }

CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }

BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }

// True for descendants at any depth, but not for the window itself.
BOOL CWnd::IsChild(const CWnd* wnd) const { return wnd != nullptr && ::IsChild(m_hWnd, wnd->m_hWnd); }

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }

DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  if (m_hWnd == nullptr) return FALSE;
  const DWORD style = GetStyle();
  // Bits are removed first, so one named in both ends up set: style 5, remove 4, add 2 gives 3.
  const DWORD next = (style & ~remove) | add;
  // FALSE also means that nothing had to change, not just that the call failed.
  if (next == style) return FALSE;
  ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(next));
  // The frame may be cached, so a style that alters it needs SWP_FRAMECHANGED in flags. The zero
  // position and size are ignored thanks to the added flags.
  if (flags != 0) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
  return TRUE;
}

// Same rules as ModifyStyle, for the extended style.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  if (m_hWnd == nullptr) return FALSE;
  const DWORD style = GetExStyle();
  const DWORD next = (style & ~remove) | add;
  if (next == style) return FALSE;
  ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(next));
  if (flags != 0) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
  return TRUE;
}

// Without a proc the timer arrives as WM_TIMER and so in OnTimer.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapseMs, proc); }

BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

BOOL CWnd::SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw) {
  if (info == nullptr) return FALSE;
  // The size is filled in here, but fMask stays the caller's task.
  info->cbSize = sizeof(SCROLLINFO);
  ::SetScrollInfo(m_hWnd, bar, info, redraw);
  return TRUE;
}

BOOL CWnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) {
  if (info == nullptr) return FALSE;
  info->cbSize = sizeof(SCROLLINFO);
  // The mask argument replaces whatever fMask the caller had set.
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, bar, info);
}

// Returns the previous position.
int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }

int CWnd::GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw) {
  ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw);
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const { ::GetScrollRange(m_hWnd, bar, minPos, maxPos); }

void CWnd::ShowScrollBar(UINT bar, BOOL show) { ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show); }
