// Painting of the map view: white until the settings are loaded, the map
// afterwards, partial repaints that match the full one, immediate and
// queued repaints, and the scroll messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/tests/view_test_fixture.h"
#include "platform/wm/ctl_scrollbar.h"

using namespace viewtest;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Counts the pixels that differ from the colour. 0 proves a uniform picture; a positive count
// proves only that something was drawn, not what.
int CountNot(const std::vector<COLORREF>& pixels, COLORREF colour) {
  return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [&](COLORREF c) { return c != colour; }));
}

class ViewPaintWithoutMap : public ViewTestBase<PlainFrame> {
 protected:
  void SetUp() override { Start(false); }
  void TearDown() override { Close(); }
};

TEST_F(ViewPaintWithoutMap, PaintsWhiteAndStaysInTheFirstPaintState) {
  view->RedrawNow();
  // These two values are the state before the settings are loaded; a paint in it must not advance
  // either of them.
  EXPECT_EQ(view->DrawState, 0);
  EXPECT_EQ(view->PaintState, 1);
  EXPECT_EQ(CountNot(ViewPixels(), kWhite), 0);
}

class ViewPaint : public ViewTestBase<PlainFrame> {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override { Close(); }
};

TEST_F(ViewPaint, BeforeTheSettingsAreLoadedTheViewIsWhite) {
  // Puts a loaded view back by hand into the state a view without a map has, so the white comes
  // from the state and not from a lack of data.
  view->DrawState = 0;
  view->PaintState = 1;
  view->RedrawNow();
  EXPECT_EQ(CountNot(ViewPixels(), kWhite), 0);
  EXPECT_EQ(view->PaintState, 1);
}

TEST_F(ViewPaint, TheMapIsPaintedOnceTheSettingsAreLoaded) {
  // Nothing is painted in this test before the check, so Start() has to have brought both states
  // to 2 already.
  EXPECT_EQ(view->DrawState, 2) << "the first paint restored the display cache";
  EXPECT_EQ(view->PaintState, 2);
  view->SetZoom(1.0);
  view->ScrollTo(1300, 1300);  // the park, streets and houses
  const std::vector<COLORREF> pixels = ViewPixels();
  // The bound is a twentieth of the window: of 240 by 300 pixels, 72000 in all, more than 3600
  // must not be white.
  EXPECT_GT(CountNot(pixels, kWhite), static_cast<int>(pixels.size() / 20)) << "something of the map is drawn";
}

TEST_F(ViewPaint, PartialRepaintMatchesTheWholeOne) {
  view->SetZoom(1.0);
  view->ScrollTo(1300, 1300);
  const std::vector<COLORREF> whole = ViewPixels();
  // Without this, a view that stayed white would match itself below and the test would prove
  // nothing.
  ASSERT_GT(CountNot(whole, kWhite), 0);
  // Parts of the view repainted on their own, as after a hint or a menu.
  const RECT parts[] = {{100, 120, 180, 200}, {0, 0, 40, 300}, {30, 250, 240, 290}};
  // The rectangles are left, top, right, bottom: an 80 by 80 square, a strip 40 wide at the left
  // edge and one 210 by 40 lower down. The whole view is compared after each, so a shift inside
  // the part and a stray mark outside it both show.
  for (const RECT& part : parts) {
    view->InvalidateRect(&part, TRUE);
    // UpdateWindow sends WM_PAINT directly for the invalid part, so the queue need not be pumped.
    view->UpdateWindow();
    EXPECT_EQ(ViewPixels(), whole) << part.left << "," << part.top;
  }
}

TEST_F(ViewPaint, RedrawNowPaintsBeforeItReturnsInvalidateWaits) {
  // A paint stamps LastPaintTime with the virtual clock, so giving each request its own time tells
  // which of them has painted.
  driver.SetNow(100000);
  view->RedrawNow();
  EXPECT_EQ(view->LastPaintTime, 100000u);
  driver.SetNow(200000);
  // Invalidate only marks the area; WM_PAINT comes when the queue is pumped, and so the old stamp
  // must still stand on the next line.
  view->Invalidate();
  EXPECT_EQ(view->LastPaintTime, 100000u) << "only scheduled";
  driver.PumpUntilIdle();
  EXPECT_EQ(view->LastPaintTime, 200000u);
}

TEST_F(ViewPaint, ZoomingRepaintsTheMap) {
  view->SetZoom(1.0);
  view->ScrollTo(1300, 1300);
  const std::vector<COLORREF> before = ViewPixels();
  driver.Command(kCmdZoomIn);
  // Zoom is a factor on metres per pixel, so zooming in makes it smaller: one step halves 1.0 to
  // 0.5.
  EXPECT_DOUBLE_EQ(view->Zoom, 0.5);
  EXPECT_NE(ViewPixels(), before);
}

// ---------------------------------------------------------------------------
// Scroll messages and bars

struct ScrollCase {
  const char* name;
  UINT message;
  UINT code;
  // Read only by the kThumb cases. It travels in the high word of wParam, so it must fit into 16
  // bits.
  int pos;
  // Expected origin relative to the start: dx, dy in lines or pages, or the
  // edge.
  enum Kind { kLine, kPage, kThumb, kStart, kEnd } kind;
  double steps;  // lines or pages (signed, metres grow right and up)
};

// Takes SetUp and TearDown from ViewPaint, which has no parameter of its own, and adds the
// parameter through the interface class.
class ViewScroll : public ViewPaint, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ViewScroll, MovesTheOriginAndRepaints) {
  const ScrollCase& c = GetParam();
  view->SetZoom(1.0);
  // The expected values below are not clamped, so the start needs room for a full page in every
  // direction.
  view->MoveMapStep(2000, 2000);
  const double x = view->X, y = view->Y;
  const bool horizontal = c.message == WM_HSCROLL;
  double expected = horizontal ? x : y;
  switch (c.kind) {
    case ScrollCase::kLine: expected += c.steps * (horizontal ? view->HLine : view->VLine); break;
    // A page step is 0.85 of the visible extent, so 15 percent of the old picture stays in sight.
    // With a PageW of 400, pageRight adds 340.
    case ScrollCase::kPage: expected += c.steps * 0.85 * (horizontal ? view->PageW : view->PageH); break;
    case ScrollCase::kThumb:
      // A thumb position is absolute: the origin before the message plays no part in the result.
      expected = horizontal ? view->HUnit * c.pos + view->HBase : view->VUnit * c.pos + view->VBase;
      break;
    case ScrollCase::kStart: expected = horizontal ? view->X0 : view->Y0; break;
    // The origin is the left and upper edge of the window. The last x is therefore a page left of
    // X1, but the last y is a page above Y1, because y grows upwards.
    case ScrollCase::kEnd: expected = horizontal ? view->X1 - view->PageW : view->Y1 + view->PageH; break;
  }
  // A time of its own for this message, so that the stamp checked below can't come from an earlier
  // paint.
  driver.SetNow(300000);
  view->SendMessage(c.message, MAKEWPARAM(static_cast<WORD>(c.code), static_cast<WORD>(c.pos)), 0);
  EXPECT_NEAR(horizontal ? view->X : view->Y, expected, 1e-6);
  EXPECT_DOUBLE_EQ(horizontal ? view->Y : view->X, horizontal ? y : x) << "the other axis stays";
  driver.PumpUntilIdle();
  EXPECT_EQ(view->LastPaintTime, 300000u) << "the view was invalidated";
  // The bar's position is compared only while bars are shown. The view's own conversion gives the
  // expected value, so this checks that the bar followed the new origin.
  if (view->BarsShown != 0) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    view->GetScrollInfo(horizontal ? SB_HORZ : SB_VERT, &info);
    EXPECT_EQ(info.nPos, horizontal ? view->BarPosX(view->X) : view->BarPosY(view->Y));
  }
}

// Each name becomes part of a test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Codes, ViewScroll,
    ::testing::Values(ScrollCase{"lineLeft", WM_HSCROLL, SB_LINELEFT, 0, ScrollCase::kLine, -1},
                      ScrollCase{"lineRight", WM_HSCROLL, SB_LINERIGHT, 0, ScrollCase::kLine, 1},
                      ScrollCase{"pageLeft", WM_HSCROLL, SB_PAGELEFT, 0, ScrollCase::kPage, -1},
                      ScrollCase{"pageRight", WM_HSCROLL, SB_PAGERIGHT, 0, ScrollCase::kPage, 1},
                      ScrollCase{"thumbX", WM_HSCROLL, SB_THUMBPOSITION, 12000, ScrollCase::kThumb, 0},
                      ScrollCase{"trackX", WM_HSCROLL, SB_THUMBTRACK, 9000, ScrollCase::kThumb, 0},
                      ScrollCase{"left", WM_HSCROLL, SB_LEFT, 0, ScrollCase::kStart, 0},
                      ScrollCase{"right", WM_HSCROLL, SB_RIGHT, 0, ScrollCase::kEnd, 0},
                      // Up goes towards the map's top: larger y.
                      ScrollCase{"lineUp", WM_VSCROLL, SB_LINEUP, 0, ScrollCase::kLine, 1},
                      ScrollCase{"lineDown", WM_VSCROLL, SB_LINEDOWN, 0, ScrollCase::kLine, -1},
                      ScrollCase{"pageUp", WM_VSCROLL, SB_PAGEUP, 0, ScrollCase::kPage, 1},
                      ScrollCase{"pageDown", WM_VSCROLL, SB_PAGEDOWN, 0, ScrollCase::kPage, -1},
                      ScrollCase{"thumbY", WM_VSCROLL, SB_THUMBPOSITION, 15000, ScrollCase::kThumb, 0},
                      ScrollCase{"top", WM_VSCROLL, SB_TOP, 0, ScrollCase::kStart, 0},
                      ScrollCase{"bottom", WM_VSCROLL, SB_BOTTOM, 0, ScrollCase::kEnd, 0}),
    [](const ::testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

TEST_F(ViewPaint, ScrollBarsShowTheRangePageAndPosition) {
  ASSERT_EQ(view->ShowScrollBar, 1) << "the default of the settings";
  ASSERT_EQ(view->BarsShown, 1);
  EXPECT_NE(view->GetStyle() & WS_HSCROLL, 0u);
  EXPECT_NE(view->GetStyle() & WS_VSCROLL, 0u);
  view->SetZoom(1.0);
  view->MoveMapStep(2000, 2000);
  for (int bar : {SB_HORZ, SB_VERT}) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(view->GetScrollInfo(bar, &info));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 30000);
    // The visible extent in bar positions. The 0.5 is added before the sign is dropped, so a
    // quotient of 812.6 gives 813, but one of -812.6 gives 812.
    const double page = bar == SB_HORZ ? view->PageW / view->HUnit : view->PageH / view->VUnit;
    EXPECT_EQ(info.nPage, static_cast<UINT>(std::fabs(page + 0.5))) << bar;
    EXPECT_EQ(info.nPos, bar == SB_HORZ ? view->BarPosX(view->X) : view->BarPosY(view->Y)) << bar;
  }
  // Hidden with the setting.
  view->ShowScrollBar = 0;
  // Setting the field alone changes nothing on the window; this call carries it over to the
  // window's styles.
  view->ApplyScrollBars();
  EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
}

}  // namespace
