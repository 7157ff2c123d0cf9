// Rectangles.
#include <algorithm>

#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

// Does rectangle arithmetic on half-open rectangles: left and top belong to the area, right and
// bottom do not, and a rectangle without positive width and height is empty. Intersect, Union and
// Empty work on values; the BOOL functions wrap them or change a rectangle in place, and answer
// FALSE for null pointers, except IsRectEmpty, which counts null as empty.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right <= r.left || r.bottom <= r.top) return RECT{0, 0, 0, 0};
  return r;
}

// An empty side is ignored, or its coordinates would stretch the result: {0,0,0,0} with
// {50,50,60,60} gives the latter, not {0,0,60,60}.
RECT Union(const RECT& a, const RECT& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace wm::detail

using namespace wm::detail;

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
  if (r == nullptr) return FALSE;
  *r = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }

BOOL CopyRect(RECT* dst, const RECT* src) {
  if (dst == nullptr || src == nullptr) return FALSE;
  *dst = *src;
  return TRUE;
}

BOOL IsRectEmpty(const RECT* r) { return (r == nullptr || Empty(*r)) ? TRUE : FALSE; }

BOOL EqualRect(const RECT* a, const RECT* b) {
  if (a == nullptr || b == nullptr) return FALSE;
  return (a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom) ? TRUE : FALSE;
}

BOOL PtInRect(const RECT* r, POINT p) {
  if (r == nullptr) return FALSE;
  return (p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom) ? TRUE : FALSE;
}

BOOL OffsetRect(RECT* r, int dx, int dy) {
  if (r == nullptr) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}

// Each side moves, so the width changes by twice dx. Negative values shrink and may cross the
// sides: 0 to 10 with dx -6 becomes 6 to 4, which counts as empty.
BOOL InflateRect(RECT* r, int dx, int dy) {
  if (r == nullptr) return FALSE;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
  *dst = Intersect(*a, *b);
  return Empty(*dst) ? FALSE : TRUE;
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
  *dst = Union(*a, *b);
  if (Empty(*dst)) {
    *dst = RECT{0, 0, 0, 0};
    return FALSE;
  }
  return TRUE;
}
