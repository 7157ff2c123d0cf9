/*
 * Paints a button as a swatch of one stored colour. Create forces the owner-draw type, so painting
 * arrives at DrawItem, which uses the colour last given to SetColour.
 */
#include "dialogkit/colour_button.h"

#include "platform/gdi/afxgdi.h"
#include "platform/wm/ctl_button.h"

namespace {

constexpr COLORREF kLight = RGB(255, 255, 255);
constexpr COLORREF kDark = RGB(0, 0, 0);

}  // namespace

BOOL ColourButton::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The type bits hold one value, not separate flags, so the old type is cleared first.
  return CButton::Create(text, (style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW, rect, parent, id);
}

int ColourButton::SetColour(COLORREF colour, int redraw) {
  colour_ = colour;
  if (redraw != 0 && m_hWnd != nullptr) Invalidate(TRUE);
  return 0;
}

void ColourButton::DrawItem(DRAWITEMSTRUCT* dis) {
  if (dis == nullptr || dis->hDC == nullptr) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  const RECT& r = dis->rcItem;
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  // One-pixel lines: top and left light, bottom and right dark.
  dc->FillSolidRect(r.left, r.top, w - 1, 1, kLight);
  // The light lines stop one pixel short, leaving the shared corners to the dark ones.
  dc->FillSolidRect(r.left, r.top, 1, h - 1, kLight);
  dc->FillSolidRect(r.right - 1, r.top, 1, h, kDark);
  dc->FillSolidRect(r.left, r.bottom - 1, w, 1, kDark);
  // A 10 by 8 item gets an 8 by 6 fill.
  if (w > 2 && h > 2) dc->FillSolidRect(r.left + 1, r.top + 1, w - 2, h - 2, colour_);
}
