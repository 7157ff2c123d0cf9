// The view's scrolling base and the stylus tracker.
#include <cmath>
#include <cstdlib>

#include "app/view/quor_view.h"
#include "platform/wm/ctl_scrollbar.h"
#include "platform/wm/winuser.h"

namespace {

// |page / unit + 0.5| truncated: the bar page of a scrolling axis.
int BarPage(double page, double unit) { return static_cast<int>(std::fabs(page / unit + 0.5)); }

}  // namespace

// Sets up each axis as fixed or scrolling, then refreshes the bars. A unit is the signed map
// distance of one bar step, so x0 = 0, x1 = 1000 gives HUnit = 1000 / kBarRange, and a vertical
// axis running from 1000 down to 0 gets a negative VUnit. A fixed axis is put at its start; a
// scrolling one keeps its old X or Y until ScrollTo or a scroll message clamps it.
void ScrollXY::SetRange(double x0, double x1, double y0, double y1, double pageW, double pageH) {
  // A map lower than the window keeps its bottom edge on the window's.
  if (y0 > y1 && y0 - y1 < pageH) y0 = pageH;
  X0 = x0;
  X1 = x1;
  Y0 = y0;
  Y1 = y1;
  PageW = pageW;
  PageH = pageH;
  HLine = pageW * 0.125;
  VLine = pageH * 0.125;

  HBase = x0;
  // The distance is taken without its sign because either end may be the larger. A range of zero
  // length also counts as fixed, so its unit becomes 1 or -1 and BarPosX never divides by zero.
  if (std::fabs(x1 - x0) <= pageW) {
    HActive = 0;
    HUnit = x1 < x0 ? -1.0 : 1.0;
    X = x0;
  } else {
    HActive = 1;
    HUnit = (x1 - x0) / kBarRange;
  }

  VBase = y0;
  if (y0 >= y1) {
    // The view's axis: from the map's top down to 0.
    if (y0 - y1 <= pageH) {
      VActive = 0;
      VUnit = -1.0;
      Y = y0;
    } else {
      VActive = 1;
      VUnit = (y1 - y0) / kBarRange;
    }
  } else if (y1 - y0 <= pageH) {
    VActive = 0;
    VUnit = 1.0;
    Y = y0;
  } else {
    VActive = 1;
    VUnit = (y1 - y0) / kBarRange;
  }
  UpdateBars();
}

// X is the window edge nearest X0, so the far limit lies one page short of X1. With X0 = 0, X1 =
// 1000 and PageW = 200, x stays within 0 to 800; a negative unit mirrors this to X1 + PageW up to
// X0.
double ScrollXY::ClampX(double x) const {
  if (HActive == 0) return X0;
  double lo = X0, hi = X1 - PageW;
  if (HUnit < 0) {
    lo = X1 + PageW;
    hi = X0;
  }
  if (x > hi) x = hi;
  if (x < lo) x = lo;
  return x;
}

// For a negative unit Y is the window's top edge and needs a page below it: Y0 = 1000, Y1 = 0 and
// PageH = 200 keep y within 200 to 1000.
double ScrollXY::ClampY(double y) const {
  if (VActive == 0) return Y0;
  double lo = Y1 + PageH, hi = Y0;
  if (VUnit > 0) {
    lo = Y0;
    hi = Y1 - PageH;
  }
  if (y > hi) y = hi;
  if (y < lo) y = lo;
  return y;
}

int ScrollXY::BarPosX(double x) const { return static_cast<int>((x - HBase) / HUnit + 0.5); }
// Offset and unit have the same sign inside the range, so the quotient is not negative and adding
// 0.5 rounds it to the nearest step. With VBase = 1000 and VUnit = -2, y = 900 gives 50.
int ScrollXY::BarPosY(double y) const { return static_cast<int>((y - VBase) / VUnit + 0.5); }

// The arguments are changed in place, so the caller gets back the position really reached. The
// position is stored even without bars or a window, and repainting is left to the caller.
void ScrollXY::ScrollTo(double& x, double& y) {
  x = ClampX(x);
  y = ClampY(y);
  X = x;
  Y = y;
  if (BarsShown == 0 || m_hWnd == nullptr) return;
  if (HActive != 0) CWnd::SetScrollPos(SB_HORZ, BarPosX(X), TRUE);
  if (VActive != 0) CWnd::SetScrollPos(SB_VERT, BarPosY(Y), TRUE);
}

void ScrollXY::UpdateBars() {
  if (BarsShown == 0 || m_hWnd == nullptr) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = kBarRange;
  info.nPage = HActive != 0 ? static_cast<UINT>(BarPage(PageW, HUnit)) : kBarRange;
  info.nPos = HActive != 0 ? BarPosX(X) : 0;
  CWnd::SetScrollInfo(SB_HORZ, &info, TRUE);
  info.nPage = VActive != 0 ? static_cast<UINT>(BarPage(PageH, VUnit)) : kBarRange;
  info.nPos = VActive != 0 ? BarPosY(Y) : 0;
  CWnd::SetScrollInfo(SB_VERT, &info, TRUE);
}

BOOL ScrollXY::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CView::PreCreateWindow(cs)) return FALSE;
  if (BarsShown != 0) {
    cs.style |= WS_HSCROLL | WS_VSCROLL;
  } else {
    cs.style &= ~(WS_HSCROLL | WS_VSCROLL);
  }
  return TRUE;
}

void ScrollXY::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  // Towards larger x for a positive unit.
  const double sign = HUnit < 0 ? -1.0 : 1.0;
  double x = X;
  switch (code) {
    case SB_LINELEFT: x -= sign * HLine; break;
    case SB_LINERIGHT: x += sign * HLine; break;
    case SB_PAGELEFT: x -= sign * PageW * 0.85; break;
    case SB_PAGERIGHT: x += sign * PageW * 0.85; break;
    case SB_THUMBPOSITION:
    // The inverse of BarPosX: the step count times the unit, measured from HBase.
    case SB_THUMBTRACK: x = HUnit * static_cast<int>(pos) + HBase; break;
    case SB_LEFT: x = X0; break;
    // X1 is past the last valid position; ClampX below brings it back by one page.
    case SB_RIGHT: x = X1; break;
    default: CView::OnHScroll(code, pos, bar); return;
  }
  X = ClampX(x);
  CView::OnHScroll(code, pos, bar);
  if (BarsShown != 0 && HActive != 0) CWnd::SetScrollPos(SB_HORZ, BarPosX(X), TRUE);
  CWnd::Invalidate(TRUE);
}

void ScrollXY::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  // Line up goes towards the map's top: larger y for the view's negative unit.
  const double sign = VUnit < 0 ? 1.0 : -1.0;
  double y = Y;
  switch (code) {
    case SB_LINEUP: y += sign * VLine; break;
    // Paging moves 85 percent of the window, so 15 percent of the old view stays visible for
    // orientation: 170 for a PageH of 200.
    case SB_LINEDOWN: y -= sign * VLine; break;
    case SB_PAGEUP: y += sign * PageH * 0.85; break;
    case SB_PAGEDOWN: y -= sign * PageH * 0.85; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: y = VUnit * static_cast<int>(pos) + VBase; break;
    case SB_TOP: y = Y0; break;
    case SB_BOTTOM: y = Y1; break;
    default: CView::OnVScroll(code, pos, bar); return;
  }
  Y = ClampY(y);
  CView::OnVScroll(code, pos, bar);
  if (BarsShown != 0 && VActive != 0) CWnd::SetScrollPos(SB_VERT, BarPosY(Y), TRUE);
  CWnd::Invalidate(TRUE);
}

// ---------------------------------------------------------------------------

void PointerTracker::Press(int x, int y, DWORD tick) {
  PressX = PrevX = CurX = x;
  PressY = PrevY = CurY = y;
  PressTick = LastTick = tick;
  Pressed = 1;
  Moved = 0;
  FrameDrawn = 0;
  // Capture keeps the moves coming when the stylus leaves the window. Captured records that it was
  // taken here, so EndPress releases only what Press took.
  if (Captured == 0 && Owner != nullptr && Owner->GetSafeHwnd() != nullptr) {
    Owner->SetCapture();
    Captured = 1;
  }
}

void PointerTracker::Move(int x, int y, DWORD tick) {
  LastTick = tick;
  PrevX = CurX;
  PrevY = CurY;
  CurX = x;
  CurY = y;
  // Measured from the press point, not the previous one, so a slow drag counts too. With a
  // MaxMouseDelta of 4, a shift of 4 is still a tap and 5 is a move; returning to the start does
  // not clear Moved.
  if (std::abs(x - PressX) > MaxMouseDelta || std::abs(y - PressY) > MaxMouseDelta) Moved = 1;
}

void PointerTracker::EndPress(DWORD tick) {
  LastTick = tick;
  // No coordinates come with the release, so the last point given to Press or Move stands for it.
  ReleaseX = CurX;
  ReleaseY = CurY;
  if (Captured != 0) {
    ReleaseCapture();
    Captured = 0;
  }
  Pressed = 0;
}
