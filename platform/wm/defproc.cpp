// The default answers of a window procedure.
#include <algorithm>
#include <cstring>

#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

using namespace wm::detail;

namespace {

// Works in window coordinates, so the window's screen origin is subtracted first. The tests run
// from the inside out: client area, scroll bars, caption, and what is left inside the window
// counts as border. Right and bottom edges are exclusive, so a window 100 wide covers x from 0 to
// 99.
int HitTest(Window* w, POINT screen) {
  POINT o = WindowOriginOnScreen(w);
  POINT p{screen.x - o.x, screen.y - o.y};
  int width = w->rect.right - w->rect.left;
  int height = w->rect.bottom - w->rect.top;
  if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return HTNOWHERE;
  RECT c = ClientRectIn(w);
  if (p.x >= c.left && p.x < c.right && p.y >= c.top && p.y < c.bottom) return HTCLIENT;
  RECT bar;
  if (wm::GetNonClientScrollBarRect(w->handle, SB_VERT, &bar) && PtInRect(&bar, p)) return HTVSCROLL;
  if (wm::GetNonClientScrollBarRect(w->handle, SB_HORZ, &bar) && PtInRect(&bar, p)) return HTHSCROLL;
  // WS_CAPTION covers more than one bit and WS_BORDER is one of them, so the whole mask is
  // compared; a plain border is no caption.
  if ((w->style & WS_CAPTION) == WS_CAPTION && p.y < c.top) return HTCAPTION;
  return HTBORDER;
}

// A class may give a system colour index plus one in place of a brush handle: 6 becomes the brush
// of colour 5. Zero stays null, which means no background.
HBRUSH ClassBrush(Window* w) {
  HBRUSH b = w->cls->wc.hbrBackground;
  std::uintptr_t v = reinterpret_cast<std::uintptr_t>(b);
  if (v != 0 && v <= 64) return GetSysColorBrush(static_cast<int>(v) - 1);
  return b;
}

}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  hwnd = StripForm(hwnd);
  Window* w = Get(hwnd);
  if (w == nullptr) return 0;
  State& s = St();
  switch (msg) {
    case WM_NCCREATE: {
      const CREATESTRUCTW* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      // A name that is a resource number is no string pointer and must not be read as text.
      if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      // The empty BeginPaint and EndPaint pair marks the window as painted; without it WM_PAINT
      // would keep coming.
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH b = ClassBrush(w);
      // Zero tells the sender that the background was not erased.
      if (b == nullptr) return 0;
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, b);
      return 1;
    }
    case WM_NCPAINT:
      PaintNonClient(hwnd);
      return 0;
    case WM_NCHITTEST:
      return HitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCLBUTTONDOWN: {
      // Hits other than the two scroll bars give -1, and the press is then ignored.
      int bar = wParam == HTVSCROLL ? SB_VERT : wParam == HTHSCROLL ? SB_HORZ : -1;
      RECT r;
      if (bar >= 0 && s.ncScroll != nullptr && s.ncScroll->press != nullptr &&
          wm::GetNonClientScrollBarRect(hwnd, bar, &r)) {
        // The message carries screen coordinates, while the bar's rectangle is relative to the
        // window, so the point is converted to match it.
        POINT o = WindowOriginOnScreen(w);
        s.ncScroll->press(hwnd, bar, r, POINT{GET_X_LPARAM(lParam) - o.x, GET_Y_LPARAM(lParam) - o.y});
      }
      return 0;
    }
    case WM_SETTEXT: {
      LPCWSTR text = reinterpret_cast<LPCWSTR>(lParam);
      w->text = ToU16(text);
      if ((w->style & WS_CHILD) == 0) {
        RepublishTitle(w);
        NotifyTitle(hwnd);
      }
      return TRUE;
    }
    case WM_GETTEXT: {
      LPWSTR buf = reinterpret_cast<LPWSTR>(lParam);
      int max = static_cast<int>(wParam);
      if (buf == nullptr || max <= 0) return 0;
      // One place is kept for the terminator: with room for 4 characters, "Hello" is copied as
      // "Hel" and 3 is returned.
      int n = std::min<int>(static_cast<int>(w->text.size()), max - 1);
      std::memcpy(buf, w->text.data(), static_cast<std::size_t>(n) * sizeof(WCHAR));
      buf[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
      w->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(static_cast<std::uintptr_t>(lParam)) != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(w->font);
    case WM_ACTIVATE:
      // The high word is set for a minimized window, which gets no focus when activated.
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
        HWND target = w->lastFocus;
        // The remembered window may since have been destroyed, moved to another parent, hidden or
        // disabled; the focus then goes to the activated window itself.
        if (target == nullptr || Get(target) == nullptr || !IsDescendant(hwnd, target) ||
            !ReallyVisible(Get(target)) || (Get(target)->style & WS_DISABLED))
          target = hwnd;
        SetFocus(target);
      }
      return 0;
    case WM_CANCELMODE:
      if (s.capture == hwnd) ReleaseCapture();
      return 0;
    case WM_MOUSEACTIVATE:
      return 1;  // activate
    case WM_HELP:
    case WM_CONTEXTMENU:
      // Each child that leaves the message to this procedure hands it to its parent, so it climbs
      // until a window handles it or a non-child window is reached.
      if ((w->style & WS_CHILD) && w->parent != nullptr) return Send(w->parent, msg, wParam, lParam);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_F1) {
        // The structure lives on this stack frame, so a WM_HELP handler may use the pointer only
        // during the call.
        HELPINFO info{};
        info.cbSize = sizeof info;
        info.iContextType = 1;
        info.iCtrlId = w->id;
        info.hItemHandle = hwnd;
        info.MousePos = s.pointerPos;
        Send(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
      }
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // The text background and the returned brush use the same colour, so that text blends with
      // the area the control fills with the brush.
      int back = (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) ? COLOR_WINDOW
                 : (msg == WM_CTLCOLORBTN || msg == WM_CTLCOLORSCROLLBAR)  ? COLOR_BTNFACE
                                                                           : COLOR_STATIC;
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(back));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
    }
    default:
      return 0;
  }
}
