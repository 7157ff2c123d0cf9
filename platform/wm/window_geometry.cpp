// Where windows are: frames and client areas, coordinate conversions and
// the window under a point.
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

// Works out where windows lie and which one is under a point. A top-level rectangle is in screen
// coordinates, a child's is relative to its parent's client area, and the frame insets lead from
// the outer rectangle to the client area. Screen origins come from two functions that call each
// other up the parent chain, and the conversions build on them. Hit tests search front to back, so
// the first match wins, and right and bottom edges are exclusive.
Insets NonClientInsets(const Window* w) {
  Insets in{0, 0, 0, 0};
  if (w->style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) {
    in.left = in.top = in.right = in.bottom = 1;
  }
  if (w->exStyle & WS_EX_CLIENTEDGE) {
    in.left += 1;
    in.top += 1;
    in.right += 1;
    in.bottom += 1;
  }
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set; testing for either
  // would give a plain bordered window a caption.
  if ((w->style & WS_CAPTION) == WS_CAPTION) in.top += GetSystemMetrics(SM_CYCAPTION);
  if (w->style & WS_VSCROLL) in.right += GetSystemMetrics(SM_CXVSCROLL);
  if (w->style & WS_HSCROLL) in.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return in;
}

// The result is relative to the window's own corner: a 200 by 100 window with just a border gives
// {1, 1, 199, 99}. Insets larger than the window give an empty rectangle, not a negative size.
RECT ClientRectIn(const Window* w) {
  int width = w->rect.right - w->rect.left;
  int height = w->rect.bottom - w->rect.top;
  Insets in = NonClientInsets(w);
  RECT r{in.left, in.top, width - in.right, height - in.bottom};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// Recurses through ClientOriginOnScreen until a window without WS_CHILD ends the chain. A child at
// (10, 20) in a top-level window at (100, 50) with a 1-pixel frame starts at (111, 71).
POINT WindowOriginOnScreen(const Window* w) {
  POINT p{w->rect.left, w->rect.top};
  if (w->style & WS_CHILD) {
    const Window* parent = Get(w->parent);
    if (parent != nullptr) {
      POINT o = ClientOriginOnScreen(parent);
      p.x += o.x;
      p.y += o.y;
    }
  }
  return p;
}

POINT ClientOriginOnScreen(const Window* w) {
  POINT p = WindowOriginOnScreen(w);
  RECT c = ClientRectIn(w);
  p.x += c.left;
  p.y += c.top;
  return p;
}

// The deepest visible child under a point of w's client area (skipping
// disabled children), or w itself.
HWND DeepestChildAt(HWND hwnd, POINT clientPoint) {
  Window* w = Get(hwnd);
  if (w == nullptr) return nullptr;
  for (HWND c : w->children) {
    Window* cw = Get(c);
    if (cw == nullptr || (cw->style & WS_VISIBLE) == 0) continue;
    POINT p{clientPoint.x, clientPoint.y};
    if (p.x < cw->rect.left || p.x >= cw->rect.right || p.y < cw->rect.top || p.y >= cw->rect.bottom) continue;
    // A disabled child ends the search and its parent takes the point; siblings further down the
    // list are not tried.
    if (cw->style & WS_DISABLED) return hwnd;
    RECT cr = ClientRectIn(cw);
    POINT inner{p.x - cw->rect.left - cr.left, p.y - cw->rect.top - cr.top};
    // A point on the child's frame belongs to the child itself, as its own children are placed in
    // its client area.
    if (inner.x < 0 || inner.y < 0 || inner.x >= cr.right - cr.left || inner.y >= cr.bottom - cr.top) return c;
    return DeepestChildAt(c, inner);
  }
  return hwnd;
}

HWND TopLevelAt(POINT screenPoint) {
  for (HWND t : St().topLevels) {
    Window* w = Get(t);
    if (w == nullptr || (w->style & WS_VISIBLE) == 0 || w->minimized) continue;
    if (screenPoint.x >= w->rect.left && screenPoint.x < w->rect.right && screenPoint.y >= w->rect.top &&
        screenPoint.y < w->rect.bottom)
      return t;
  }
  return nullptr;
}

}  // namespace wm::detail

using namespace wm::detail;

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr || rect == nullptr) return FALSE;
  POINT o = WindowOriginOnScreen(w);
  *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr || rect == nullptr) return FALSE;
  RECT c = ClientRectIn(w);
  *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr || point == nullptr) return FALSE;
  POINT o = ClientOriginOnScreen(w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr || point == nullptr) return FALSE;
  POINT o = ClientOriginOnScreen(w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

// A null window stands for the screen, with origin (0, 0). The result packs dx in the low word and
// dy in the high word: from a client origin of (100, 50) to the screen it is 50 * 65536 + 100 =
// 3276900. Zero means either a bad handle or no offset.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from != nullptr) {
    Window* w = Get(StripForm(from));
    if (w == nullptr) return 0;
    a = ClientOriginOnScreen(w);
  }
  if (to != nullptr) {
    Window* w = Get(StripForm(to));
    if (w == nullptr) return 0;
    b = ClientOriginOnScreen(w);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return static_cast<int>(static_cast<WORD>(static_cast<SHORT>(dx))) |
         (static_cast<int>(static_cast<WORD>(static_cast<SHORT>(dy))) << 16);
}

HWND WindowFromPoint(POINT point) {
  HWND t = TopLevelAt(point);
  if (t == nullptr) return nullptr;
  Window* w = Get(t);
  POINT o = ClientOriginOnScreen(w);
  RECT c = ClientRectIn(w);
  POINT p{point.x - o.x, point.y - o.y};
  if (p.x < 0 || p.y < 0 || p.x >= c.right - c.left || p.y >= c.bottom - c.top) return t;
  return DeepestChildAt(t, p);
}

// Looks one level down and, unlike WindowFromPoint, also returns hidden and disabled children.
// Outside the client area the result is null; inside it with no child hit, it is the parent.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  Window* w = Get(StripForm(parent));
  if (w == nullptr) return nullptr;
  RECT c = ClientRectIn(w);
  if (clientPoint.x < 0 || clientPoint.y < 0 || clientPoint.x >= c.right - c.left || clientPoint.y >= c.bottom - c.top)
    return nullptr;
  for (HWND ch : w->children) {
    Window* cw = Get(ch);
    if (cw == nullptr) continue;
    if (clientPoint.x >= cw->rect.left && clientPoint.x < cw->rect.right && clientPoint.y >= cw->rect.top &&
        clientPoint.y < cw->rect.bottom)
      return ch;
  }
  return w->handle;
}
