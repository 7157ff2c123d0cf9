// The map view's geometry: the scroll range and its clamping, the metre
// and pixel model, zoom limits that keep the centre, the zoom commands'
// states, and the centring and showing operations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/tests/view_test_fixture.h"
#include "platform/fw/cmd_target.h"
#include "platform/wm/ctl_toolbar.h"
#include "res/strings_app.h"
#include "res/strings_core.h"
#include "search/bookmark_store_base.h"

using namespace viewtest;

namespace {

// ---------------------------------------------------------------------------
// The scroll range without a window

struct RangeCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  double mapW, mapH, pageW, pageH;
  // An axis is active only when the map is larger than the page; equal sizes give 0, as the "page"
  // row shows.
  int hActive, vActive;
  double startX, startY;  // origin right after SetRange (from 0, 0)
  double farX, farY;      // after ScrollTo far beyond the right and the bottom
  double nearX, nearY;    // after ScrollTo far beyond the left and the top
};

class ScrollRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ScrollRange, ClampsThePageOntoTheMap) {
  const RangeCase& c = GetParam();
  RecordingView view;
  // The range is given as left, right, top, bottom. The top is the larger number because metres
  // grow upwards while the page runs down from its origin.
  view.SetRange(0.0, c.mapW, c.mapH, 0.0, c.pageW, c.pageH);
  EXPECT_EQ(view.HActive, c.hActive);
  EXPECT_EQ(view.VActive, c.vActive);
  EXPECT_DOUBLE_EQ(view.X, c.startX);
  // SetRange clamps the origin at once. A Y of 0 would put the whole page below the map, so in the
  // "larger" row it rises to 320, one page height.
  EXPECT_DOUBLE_EQ(view.Y, c.startY);
  // A line step is an eighth of the page: 30 for a width of 240, 40 for a height of 320.
  EXPECT_DOUBLE_EQ(view.HLine, c.pageW * 0.125);
  EXPECT_DOUBLE_EQ(view.VLine, c.pageH * 0.125);
  EXPECT_LT(view.VUnit, 0.0) << "the vertical axis runs down from the map's top";

  double x = 1e9, y = -1e9;
  // The qualified call picks the base version, which takes an origin and writes the clamped values
  // back into its arguments. The view's own ScrollTo takes a point to centre on.
  view.ScrollXY::ScrollTo(x, y);
  // In the "larger" row the farthest X is 1000 - 240 = 760, and the lowest Y is 320, where the
  // page's bottom edge lies on 0.
  EXPECT_DOUBLE_EQ(x, c.farX);
  EXPECT_DOUBLE_EQ(y, c.farY);
  EXPECT_DOUBLE_EQ(view.X, c.farX);
  EXPECT_DOUBLE_EQ(view.Y, c.farY);

  x = -1e9;
  y = 1e9;
  view.ScrollXY::ScrollTo(x, y);
  EXPECT_DOUBLE_EQ(view.X, c.nearX);
  // Far above the map, a scrolling axis stops with the origin on the map's top, 2000; a map too
  // low to scroll stays at the page height.
  EXPECT_DOUBLE_EQ(view.Y, c.nearY);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollRange,
    ::testing::Values(
        // The page's right edge lands on the map's right edge, its bottom on
        // the map's bottom.
        RangeCase{"larger", 1000, 2000, 240, 320, 1, 1, 0, 0, 760, 320, 0, 2000},
        // A narrow map does not scroll across and keeps its left edge left.
        RangeCase{"narrow", 100, 2000, 240, 320, 0, 1, 0, 0, 0, 320, 0, 2000},
        // A low map does not scroll up or down; its bottom stays on the
        // window's bottom edge (the origin sits one page above 0).
        RangeCase{"low", 1000, 100, 240, 320, 1, 0, 0, 320, 760, 320, 0, 320},
        // Exactly one page: neither axis scrolls.
        RangeCase{"page", 240, 320, 240, 320, 0, 0, 0, 320, 0, 320, 0, 320}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(ScrollUnits, ScrollingAxisSpreadsTheRangeOverTheBar) {
  RecordingView view;
  view.SetRange(0.0, 3000.0, 6000.0, 0.0, 300.0, 600.0);
  // The bar has 30000 positions: 3000 / 30000 = 0.1 metres each across, and 6000 / 30000 = 0.2
  // down, negative because Y falls as the thumb moves down.
  EXPECT_DOUBLE_EQ(view.HUnit, 0.1);
  EXPECT_DOUBLE_EQ(view.VUnit, -0.2);
  EXPECT_DOUBLE_EQ(view.HBase, 0.0);
  EXPECT_DOUBLE_EQ(view.VBase, 6000.0);
  // Thumb positions count from the map's left and top.
  EXPECT_EQ(view.BarPosX(1500.0), 15000);
  EXPECT_EQ(view.BarPosY(6000.0), 0);
  // (3000 - 6000) / -0.2 = 15000, the middle of the bar.
  EXPECT_EQ(view.BarPosY(3000.0), 15000);
}

// ---------------------------------------------------------------------------
// Metres and pixels

struct CentreCase {
  double unit;
  double centre, far;
};

TEST(ViewGeometry, CentreAndFarCornerFollowTheStepSign) {
  // The page extends from the origin in the direction of the unit's sign: 5000 + 500 and 5000 +
  // 1000 for a positive unit, 5000 - 500 and 5000 - 1000 for a negative one.
  const CentreCase cases[] = {{1.0, 5500, 6000}, {-1.0, 4500, 4000}};
  for (const CentreCase& c : cases) {
    RecordingView view;
    view.X = 5000;
    view.Y = 5000;
    view.PageW = 1000;
    view.PageH = 1000;
    view.HUnit = c.unit;
    view.VUnit = c.unit;
    EXPECT_DOUBLE_EQ(view.GetCentreX(), c.centre) << c.unit;
    EXPECT_DOUBLE_EQ(view.GetFarX(), c.far) << c.unit;
    EXPECT_DOUBLE_EQ(view.GetCentreY(), c.centre) << c.unit;
    EXPECT_DOUBLE_EQ(view.GetFarY(), c.far) << c.unit;
  }
}

TEST(ViewGeometry, PixelSpanCountsBothEdgePixels) {
  RecordingView view;
  view.Zoom = 2.0;
  view.MetresPerPixelX = 1.0;
  view.MetresPerPixelY = 1.0;
  double w = 0, h = 0;
  view.PixelSpanToWorld(0, 0, 239, 319, &w, &h);
  // Pixels 0 to 239 are 240 pixels, not 239; at zoom 2 and one metre per pixel they cover 480
  // metres.
  EXPECT_DOUBLE_EQ(w, 480.0);
  EXPECT_DOUBLE_EQ(h, 640.0);
  // A null output is skipped. The height is 10 pixels * 2 = 20 metres.
  view.PixelSpanToWorld(0, 0, 9, 9, nullptr, &h);  // one output only
  EXPECT_DOUBLE_EQ(h, 20.0);
}

TEST(ViewGeometry, PixelPointGrowsUpwardsInMetres) {
  RecordingView view;
  view.X = 100;
  view.Y = 900;
  view.Zoom = 2.0;
  view.MetresPerPixelX = 0.5;
  view.MetresPerPixelY = 0.25;
  double x = 0, y = 0;
  view.PixelToWorld(10, 40, &x, &y);
  // X adds 10 * 2 * 0.5 = 10 metres to the origin; Y subtracts 40 * 2 * 0.25 = 20, since pixels
  // count downwards and metres upwards.
  EXPECT_DOUBLE_EQ(x, 110.0);
  EXPECT_DOUBLE_EQ(y, 880.0);
}

// ---------------------------------------------------------------------------
// The view on the town

class ViewZoom : public ViewTestBase<PlainFrame> {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override { Close(); }

  // Puts the view's centre on the map's centre at zoom 1.
  void Centre() {
    // Setting the zoom first gives the move a page of known size, and it undoes whatever zoom an
    // earlier loop round left behind.
    view->SetZoom(1.0);
    view->MoveMapStep(view->GetMapWidth() / 2, view->GetMapHeight() / 2);
  }
};

TEST_F(ViewZoom, TheTownIsAttached) {
  ASSERT_NE(Engine(), nullptr);
  EXPECT_EQ(view->GetEngine(), Engine());
  EXPECT_GT(view->GetMapWidth(), 0.0);
  EXPECT_GT(view->GetMapHeight(), 0.0);
  EXPECT_GT(view->MetresPerPixelX, 0.0);
  EXPECT_EQ(doc->GetViewHost(), static_cast<MapHost*>(view));
}

TEST_F(ViewZoom, FitZoomShowsTheWholeMapWithAMargin) {
  double pw = 0, ph = 0;
  RECT rc{};
  view->GetClientRect(&rc);
  // The last pixel is the size minus one because PixelSpanToWorld counts both ends.
  view->PixelSpanToWorld(0, 0, rc.right - 1, rc.bottom - 1, &pw, &ph);
  // The axis that needs more room decides. A map 3000 metres wide on a 300 metre page at zoom 1
  // needs 10, and half as much again for the margin gives 15; 128 is the ceiling.
  const double expected =
      std::min(128.0, std::max(view->GetMapWidth() / pw, view->GetMapHeight() / ph) * view->Zoom * 1.5);
  EXPECT_DOUBLE_EQ(view->GetFitZoom(), expected);
  // The same at any zoom: the page grows with it.
  view->SetZoom(2.0);
  // At zoom 2 the page is twice as large, so the map-to-page ratio halves and its product with the
  // zoom stays the same, apart from rounding.
  EXPECT_NEAR(view->GetFitZoom(), expected, 1e-9);
}

struct ZoomCase {
  double request;
  // The fit zoom depends on the map and window, so a row names the outcome instead of giving a
  // number.
  enum { kFit, kMin, kSame } expect;
};

TEST_F(ViewZoom, SetZoomClampsToFitAndMinimum) {
  const ZoomCase cases[] = {{1000.0, ZoomCase::kFit}, {0.01, ZoomCase::kMin}, {1.5, ZoomCase::kSame},
                            {0.5, ZoomCase::kSame}};
  for (const ZoomCase& c : cases) {
    Centre();
    const double fit = view->GetFitZoom();
    // The return value is the zoom actually in force, which differs from the request when it was
    // clamped: 0.01 gives 0.5.
    const double result = view->SetZoom(c.request);
    const double expected = c.expect == ZoomCase::kFit ? fit : c.expect == ZoomCase::kMin ? 0.5 : c.request;
    EXPECT_DOUBLE_EQ(result, expected) << c.request;
    EXPECT_DOUBLE_EQ(view->GetZoom(), expected) << c.request;
  }
}

TEST_F(ViewZoom, ZoomChangeKeepsTheCentre) {
  Centre();
  const double cx = view->GetCentreX();
  const double cy = view->GetCentreY();
  // The zooms follow one another without recentring, so any drift would add up. Starting in the
  // map's middle keeps the page clear of the edges, where clamping would shift the centre.
  for (double z : {0.5, 2.0, 1.25}) {
    view->SetZoom(z);
    EXPECT_NEAR(view->GetCentreX(), cx, 1e-6) << z;
    EXPECT_NEAR(view->GetCentreY(), cy, 1e-6) << z;
    // The page follows the zoom.
    RECT rc{};
    view->GetClientRect(&rc);
    EXPECT_NEAR(view->PageW, rc.right * z * view->MetresPerPixelX, 1e-6);
  }
}

TEST_F(ViewZoom, ZoomInAndOutHalveAndDoubleAndRepaint) {
  Centre();
  view->SetZoom(2.0);
  // With the clock set to a known value, the paint time shows that the repaint ran inside the
  // command; no messages are pumped in between.
  driver.SetNow(50000);
  view->ZoomIn();
  // A smaller zoom means fewer metres per pixel, so zooming in halves the number.
  EXPECT_DOUBLE_EQ(view->Zoom, 1.0);
  EXPECT_EQ(view->LastPaintTime, 50000u) << "painted before the command returned";
  view->ZoomOut();
  EXPECT_DOUBLE_EQ(view->Zoom, 2.0);
}

// Stands in for a toolbar: it notes the check and enable messages, then passes every message on to
// CWnd. Other messages are not recorded, which lets the tests expect an exact count.
class BarRecorder : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == TB_CHECKBUTTON || message == TB_ENABLEBUTTON) seen.push_back({message, wParam, lParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
  struct Msg {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Msg> seen;
};

struct StateCase {
  const char* name;
  double zoom;  // < 0: the fit zoom
  BOOL zoomIn, zoomOut;
};

TEST_F(ViewZoom, ZoomCommandStatesFollowTheLimits) {
  const StateCase cases[] = {
      {"minimum", 0.5, FALSE, TRUE},
      {"between", 1.0, TRUE, TRUE},
      {"fit", -1.0, TRUE, FALSE},
  };
  for (const StateCase& c : cases) {
    Centre();
    // The fit zoom is known only once the town and window exist, so it is asked for here.
    view->SetZoom(c.zoom < 0 ? view->GetFitZoom() : c.zoom);
    BOOL enabled = TRUE;
    // Starts at 1 so that the 0 expected from the first query must have been written by the
    // handler.
    int checked = 1;
    ASSERT_TRUE(QueryCommandState(view, kCmdZoomIn, &enabled, &checked));
    EXPECT_EQ(enabled, c.zoomIn) << c.name;
    EXPECT_EQ(checked, 0) << c.name;
    ASSERT_TRUE(QueryCommandState(view, kCmdZoomOut, &enabled, &checked));
    EXPECT_EQ(enabled, c.zoomOut) << c.name;
    EXPECT_EQ(checked, 0) << c.name;
  }
}

TEST_F(ViewZoom, ToolbarUpdateSetsTheButtonDirectly) {
  BarRecorder bar;
  ASSERT_TRUE(bar.CreateEx(0, AfxRegisterWndClass(0), u"", WS_CHILD, 0, 0, 10, 10, frame->GetSafeHwnd(), nullptr));
  Centre();
  view->SetZoom(0.5);
  ToolbarUI ui;
  ui.m_nID = kCmdZoomIn;
  // The handler sends its messages to this window, so it needs a real handle and not just an
  // object.
  ui.m_pOther = &bar;
  view->OnUpdateZoomIn(&ui);
  // One update sends two messages in a fixed order, check before enable; in each, wParam is the
  // command and lParam the new state.
  ASSERT_EQ(bar.seen.size(), 2u);
  EXPECT_EQ(bar.seen[0].message, static_cast<UINT>(TB_CHECKBUTTON));
  EXPECT_EQ(bar.seen[0].wParam, kCmdZoomIn);
  EXPECT_EQ(bar.seen[0].lParam, 0);
  EXPECT_EQ(bar.seen[1].message, static_cast<UINT>(TB_ENABLEBUTTON));
  EXPECT_EQ(bar.seen[1].lParam, 0) << "zoom in at the minimum is disabled on the button too";
  EXPECT_FALSE(ui.m_bEnabled);

  // Cleared so that the count and indexes below cover only the second handler's messages.
  bar.seen.clear();
  ui.m_nID = kCmdZoomOut;
  view->OnUpdateZoomOut(&ui);
  ASSERT_EQ(bar.seen.size(), 2u);
  EXPECT_EQ(bar.seen[1].lParam, 1);
  bar.DestroyWindow();
}

TEST_F(ViewZoom, ScrollToCentresAndRedraws) {
  Centre();
  driver.SetNow(70000);
  EXPECT_EQ(view->ScrollTo(700.0, 900.0), 0);
  EXPECT_NEAR(view->GetCentreX(), 700.0, 1e-6);
  EXPECT_NEAR(view->GetCentreY(), 900.0, 1e-6);
  // The paint carries the time set above, so ScrollTo redrew before it returned.
  EXPECT_EQ(view->LastPaintTime, 70000u);
}

TEST_F(ViewZoom, ShowPointRecordZoomsToAtMostTwoAndCentres) {
  struct Case {
    double zoom, expected;
  };
  // The rows lie above, below and exactly on the limit: 8 is cut to 2, while 1 and 2 stay.
  for (const Case& c : {Case{8.0, 2.0}, Case{1.0, 1.0}, Case{2.0, 2.0}}) {
    Centre();
    // If the fit zoom were under the row's value, SetZoom would clamp it and the row would not
    // test the limit of two.
    ASSERT_LE(c.zoom, view->GetFitZoom());
    view->SetZoom(c.zoom);
    PointRecord record;
    PointRecord::Init(&record);
    record.x = 1500;
    record.y = 1600;
    EXPECT_EQ(view->ShowPointRecord(&record), 0);
    EXPECT_DOUBLE_EQ(view->Zoom, c.expected) << c.zoom;
    // Records hold map units, and this factor turns them into the metres the view works in.
    const double u = doc->GetHolder().GetScaleFactor();
    EXPECT_NEAR(view->GetCentreX(), 1500 * u, 1e-6);
    EXPECT_NEAR(view->GetCentreY(), 1600 * u, 1e-6);
    // The host slot that moves the map does the same.
    record.x = 1400;
    EXPECT_EQ(view->MoveMap(&record), 0);
    EXPECT_NEAR(view->GetCentreX(), 1400 * u, 1e-6);
  }
  EXPECT_EQ(view->ShowPointRecord(nullptr), -1);
}

TEST_F(ViewZoom, ShowObjectInfoReportsAMissingObject) {
  const ObjectId none = 0x00FFFFFEu;
  const double zoom = view->Zoom;
  // The count is taken before the call so that only the box it raises is checked.
  const std::size_t boxes = driver.MessageBoxes().size();  // the loader's, for the missing parts
  EXPECT_EQ(view->ShowObjectInfo(none), -1);
  ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1);
  EXPECT_EQ(driver.MessageBoxes().back().text, txt::kObjectNotFound.fallback);
  EXPECT_EQ(driver.MessageBoxes().back().caption, txt::kError.fallback);
  EXPECT_DOUBLE_EQ(view->Zoom, zoom);
}

TEST_F(ViewZoom, ShowObjectInfoMarksZoomsAndCentresOnTheObject) {
  const mapset::MapSetDesc town = ProgramFolder::Town();
  const ObjectId street = mapset::ObjectIdOf(town, 0, 0);  // 3600 m long
  const ObjectId house = mapset::ObjectIdOf(town, 1, 0);   // 60 x 40 m
  // The street ends at zoom 16, which a smaller fit zoom would cut short.
  ASSERT_GT(view->GetFitZoom(), 16.0);
  Centre();
  view->SetZoom(0.5);
  const double page = view->PageW;
  ASSERT_EQ(view->ShowObjectInfo(street), 0);
  // Doubled until 3600 m fit into k pages of zoom 0.5: k = 32.
  ASSERT_LT(3600, page * 32);
  ASSERT_GE(3600, page * 16);
  EXPECT_DOUBLE_EQ(view->Zoom, 16.0);
  EXPECT_NE(Engine()->GetObjectMark(street), 0);

  // A small object at or above its layer's level: half the level.
  const double scale = view->GetObjectLayerScale(house);
  ASSERT_DOUBLE_EQ(scale, 4.0);
  // 5 is above the layer's level of 4, so the zoom goes to 4 / 2 = 2.
  view->SetZoom(5.0);
  ASSERT_EQ(view->ShowObjectInfo(house), 0);
  EXPECT_DOUBLE_EQ(view->Zoom, 2.0);
  EXPECT_NEAR(view->GetCentreX(), 330, 1e-6);
  EXPECT_NEAR(view->GetCentreY(), 1050, 1e-6);
  EXPECT_NE(Engine()->GetObjectMark(house), 0);
  // Below the level the zoom stays.
  view->SetZoom(3.0);
  // Read back from the view, so the comparison holds whatever SetZoom made of the request.
  const double below = view->Zoom;
  ASSERT_EQ(view->ShowObjectInfo(house), 0);
  EXPECT_DOUBLE_EQ(view->Zoom, below);

  // One call removes the marks of both objects shown above.
  view->ClearMarks();
  EXPECT_EQ(Engine()->GetObjectMark(house), 0);
  EXPECT_EQ(Engine()->GetObjectMark(street), 0);
}

TEST_F(ViewZoom, ZoomToRectShowsTheBoxWhicheverWayItIsGiven) {
  Centre();
  ASSERT_EQ(view->ZoomToRect(1000, 1000, 1600, 1300), 0);
  const double zoom = view->Zoom;
  const double cx = view->GetCentreX(), cy = view->GetCentreY();
  EXPECT_NEAR(cx, 1300, 1e-6);
  EXPECT_NEAR(cy, 1150, 1e-6);
  // The whole box is visible and touches one pair of sides.
  EXPECT_GE(view->PageW + 1e-9, 600);
  EXPECT_GE(view->PageH + 1e-9, 300);
  // The zoom is the smallest at which both sides fit, so one side matches exactly. If the page
  // were 240 by 320 metres at zoom 1, 600 / 240 = 2.5 would win over 300 / 320, giving 600 by 800.
  EXPECT_TRUE(std::fabs(view->PageW - 600) < 1e-6 || std::fabs(view->PageH - 300) < 1e-6);

  Centre();
  // The corners are swapped on both axes, and the result must be the same.
  ASSERT_EQ(view->ZoomToRect(1600, 1300, 1000, 1000), 0);
  EXPECT_DOUBLE_EQ(view->Zoom, zoom);
  EXPECT_NEAR(view->GetCentreX(), cx, 1e-9);
  EXPECT_NEAR(view->GetCentreY(), cy, 1e-9);
}

TEST_F(ViewZoom, ZoomToRectRefusesABoxBelowATenthOfAMetre) {
  Centre();
  const double zoom = view->Zoom, x = view->X, y = view->Y;
  EXPECT_EQ(view->ZoomToRect(1000, 1000, 1000.05, 1100), -1);
  EXPECT_EQ(view->ZoomToRect(1000, 1000, 1100, 1000.05), -1);
  // Comparisons with NaN are false, so a plain "smaller than a tenth" test would let this box
  // through; it must be refused as well.
  EXPECT_EQ(view->ZoomToRect(1000, 1000, NAN, 1100), -1);
  // A refused box leaves the zoom and the origin untouched.
  EXPECT_DOUBLE_EQ(view->Zoom, zoom);
  EXPECT_DOUBLE_EQ(view->X, x);
  EXPECT_DOUBLE_EQ(view->Y, y);
}

TEST_F(ViewZoom, ViewWindowIsThePageAroundTheCentre) {
  Centre();
  double x1, y1, x2, y2;
  ASSERT_EQ(view->GetViewWindow(&x1, &y1, &x2, &y2), 0);
  EXPECT_LT(x1, x2);
  EXPECT_LT(y1, y2);
  EXPECT_NEAR(x2 - x1, view->PageW, 1e-9);
  EXPECT_NEAR(y2 - y1, view->PageH, 1e-9);
  EXPECT_NEAR((x1 + x2) / 2, view->GetCentreX(), 1e-9);
  // Its top-left corner is the origin.
  EXPECT_NEAR(x1, view->X, 1e-9);
  // y2 is the larger Y and thus the top edge, so it equals the origin's Y, while y1 lies one page
  // height below.
  EXPECT_NEAR(y2, view->Y, 1e-9);
}

// ---------------------------------------------------------------------------
// Without a map set

class ViewWithoutMap : public ViewTestBase<PlainFrame> {
 protected:
  // The false argument starts the view without a map set, so there is no engine behind it.
  void SetUp() override { Start(false); }
  void TearDown() override { Close(); }
};

// Without an engine, actions return -1, lookups return null and state queries return 0; none of
// them may reach through the null engine.
TEST_F(ViewWithoutMap, OperationsNeedingTheEngineFail) {
  EXPECT_EQ(view->GetEngine(), nullptr);
  PointRecord record;
  PointRecord::Init(&record);
  EXPECT_EQ(view->ShowPointRecord(&record), -1);
  EXPECT_EQ(view->ShowObjectInfo(1), -1);
  EXPECT_EQ(view->MarkObject(1), -1);
  EXPECT_EQ(view->ClearMarks(), -1);
  EXPECT_EQ(view->GetRouteNet(), nullptr);
  EXPECT_EQ(view->GetAttrDatabase(), nullptr);
  EXPECT_EQ(view->GetBookmarkStore(), nullptr);
  EXPECT_EQ(view->GetMyRoutesStore(), nullptr);
  EXPECT_EQ(view->GetGpsReceiver(), nullptr);
  EXPECT_EQ(view->GetTrackingMode(), 0);
  EXPECT_EQ(view->IsHeadingUpActive(), 0);
  EXPECT_EQ(view->IsGuidanceActive(), 0);
  // Starts as TRUE so that the first FALSE must come from the query.
  BOOL enabled = TRUE;
  int checked = 0;
  QueryCommandState(view, kCmdZoomIn, &enabled, &checked);
  EXPECT_FALSE(enabled);
  QueryCommandState(view, kCmdZoomOut, &enabled, &checked);
  EXPECT_FALSE(enabled);
  // Loading settings without an engine changes nothing.
  view->LoadSettings(1);
  EXPECT_EQ(view->DrawState, 0);
}

TEST_F(ViewWithoutMap, ZeroSizedWindowKeepsTheZoom) {
  view->MoveWindow(0, 0, 0, 0, TRUE);
  // Written directly, past SetZoom and its clamping, to give the fallback a recognisable value.
  view->Zoom = 3.0;
  // A window of no size has an empty page, and dividing the map by it would give no usable number;
  // the current zoom is returned instead.
  EXPECT_DOUBLE_EQ(view->GetFitZoom(), 3.0);
  EXPECT_TRUE(std::isfinite(view->SetZoom(10.0)));
}

}  // namespace
