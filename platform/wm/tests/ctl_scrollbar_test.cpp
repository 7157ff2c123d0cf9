// Scroll bars: the stored range, page and position, showing the window's
// bars as needed, and what the pen on a bar reports.
#include "platform/wm/ctl_scrollbar.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/wm/ctl_common.h"
#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;
using wmtest::Msg;

namespace {

class ScrollBarTest : public wmtest::ControlTest {
 protected:
  void SetUp() override { OpenTop(WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL); }

  void Set(HWND w, int bar, int minPos, int maxPos, UINT page, int pos, UINT extra = 0) {
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | extra, minPos, maxPos, page, pos, 0};
    SetScrollInfo(w, bar, &si, TRUE);
  }

  // WM_VSCROLL / WM_HSCROLL codes (and positions) the window got.
  std::vector<std::pair<int, int>> Requests(HWND w, UINT msg) const {
    std::vector<std::pair<int, int>> out;
    for (const Msg& m : rec.Of(msg)) {
      if (m.hwnd == w) out.emplace_back(LOWORD(m.wParam), HIWORD(m.wParam));
    }
    return out;
  }

  // A point of the window's vertical bar at fraction f of its length, in
  // screen coordinates.
  POINT OnVerticalBar(double f) {
    RECT bar{};
    EXPECT_TRUE(wm::GetNonClientScrollBarRect(top, SB_VERT, &bar));
    RECT wr{};
    GetWindowRect(top, &wr);
    return POINT{wr.left + (bar.left + bar.right) / 2, wr.top + bar.top + static_cast<int>((bar.bottom - bar.top) * f)};
  }
};

TEST_F(ScrollBarTest, PageAndPositionAreKeptInsideTheRange) {
  struct Case {
    int minPos, maxPos;
    UINT page;
    int pos;
    UINT wantPage;
    int wantPos;
  } cases[] = {
      {0, 30000, 30000, 500, 30000, 1},  // position at most max - page + 1
      {0, 30000, 1000, 29500, 1000, 29001},
      {0, 99, 0, 150, 0, 99},    // no page: up to max
      {0, 99, 500, 10, 100, 0},  // page beyond the range's size
      {10, 20, 2, 5, 2, 10},     // below min
      {5, 2, 1, 3, 1, 5},        // max below min is taken as min
  };
  for (const Case& c : cases) {
    Set(top, SB_VERT, c.minPos, c.maxPos, c.page, c.pos);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(top, SB_VERT, &si));
    EXPECT_EQ(si.nPage, c.wantPage) << c.maxPos << "/" << c.page;
    EXPECT_EQ(si.nPos, c.wantPos) << c.maxPos << "/" << c.page;
    EXPECT_EQ(GetScrollPos(top, SB_VERT), c.wantPos);
  }
  // SetScrollPos answers the position before.
  Set(top, SB_VERT, 0, 100, 10, 40);
  EXPECT_EQ(SetScrollPos(top, SB_VERT, 60, TRUE), 40);
  int lo = -1, hi = -1;
  EXPECT_TRUE(GetScrollRange(top, SB_VERT, &lo, &hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 100);
}

TEST_F(ScrollBarTest, WindowBarsComeAndGoWithTheNeedToScroll) {
  struct Case {
    int maxPos;
    UINT page;
    UINT extra;
    bool shown;
  } cases[] = {
      {30000, 30000, 0, true},   // a page short of the range: still scrolls
      {29999, 30000, 0, false},  // the page covers it
      {29999, 30000, SIF_DISABLENOSCROLL, true},
      {0, 0, 0, false},
      {100, 0, 0, true},
  };
  for (const Case& c : cases) {
    Set(top, SB_HORZ, 0, c.maxPos, c.page, 0, c.extra);
    EXPECT_EQ((GetWindowLongW(top, GWL_STYLE) & WS_HSCROLL) != 0, c.shown) << c.maxPos << " " << c.extra;
    // The client area gives up the bar's room only while it shows.
    RECT rc{};
    GetClientRect(top, &rc);
    EXPECT_EQ(rc.bottom, 268 - (c.shown ? GetSystemMetrics(SM_CYHSCROLL) : 0)) << c.maxPos;
  }
  EXPECT_TRUE(ShowScrollBar(top, SB_BOTH, FALSE));
  EXPECT_EQ(GetWindowLongW(top, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
  RECT rc{};
  GetClientRect(top, &rc);
  EXPECT_EQ(rc.right, 240);
  EXPECT_EQ(rc.bottom, 268);
}

TEST_F(ScrollBarTest, PenOnTheArrowsStepsAndRepeatsWhileHeld) {
  ShowScrollBar(top, SB_HORZ, FALSE);
  Set(top, SB_VERT, 0, 1000, 100, 500);
  rec.Clear();
  const POINT down = OnVerticalBar(0.98);
  Pen(WM_LBUTTONDOWN, down);
  EXPECT_EQ(Requests(top, WM_VSCROLL), (std::vector<std::pair<int, int>>{{SB_LINEDOWN, 0}}));
  // Held: a first delay, then steps at a faster rate.
  display.now += 300;
  FakeDisplay::Pump();
  EXPECT_EQ(Requests(top, WM_VSCROLL).size(), 1u);
  display.now += 150;
  FakeDisplay::Pump();
  EXPECT_EQ(Requests(top, WM_VSCROLL).size(), 2u);
  display.now += 100;
  FakeDisplay::Pump();
  EXPECT_EQ(Requests(top, WM_VSCROLL).size(), 3u);
  Pen(WM_LBUTTONUP, down);
  auto r = Requests(top, WM_VSCROLL);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r.back().first, SB_ENDSCROLL);
  // Nothing more once let go.
  display.now += 1000;
  FakeDisplay::Pump();
  EXPECT_EQ(Requests(top, WM_VSCROLL).size(), 4u);
  EXPECT_EQ(GetCapture(), nullptr);

  rec.Clear();
  const POINT up = OnVerticalBar(0.02);
  Pen(WM_LBUTTONDOWN, up);
  Pen(WM_LBUTTONUP, up);
  EXPECT_EQ(Requests(top, WM_VSCROLL), (std::vector<std::pair<int, int>>{{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBarTest, PenOnTheTrackPagesTowardsIt) {
  ShowScrollBar(top, SB_HORZ, FALSE);
  Set(top, SB_VERT, 0, 1000, 100, 0);
  rec.Clear();
  const POINT p = OnVerticalBar(0.8);
  Pen(WM_LBUTTONDOWN, p);
  Pen(WM_LBUTTONUP, p);
  EXPECT_EQ(Requests(top, WM_VSCROLL), (std::vector<std::pair<int, int>>{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
  // With the thumb at the end, a tap above it pages up.
  Set(top, SB_VERT, 0, 1000, 100, 901);
  rec.Clear();
  const POINT q = OnVerticalBar(0.3);
  Pen(WM_LBUTTONDOWN, q);
  Pen(WM_LBUTTONUP, q);
  EXPECT_EQ(Requests(top, WM_VSCROLL).front().first, SB_PAGEUP);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenReportsItsLastPlace) {
  ShowScrollBar(top, SB_HORZ, FALSE);
  // The window follows the thumb as a view does.
  rec.handlers[top] = [this](HWND h, UINT msg, WPARAM wp, LPARAM, LRESULT* r) {
    if (msg != WM_VSCROLL) return false;
    if (LOWORD(wp) == SB_THUMBPOSITION) SetScrollPos(h, SB_VERT, HIWORD(wp), TRUE);
    *r = 0;
    (void)this;
    return true;
  };
  Set(top, SB_VERT, 0, 30000, 3000, 0);
  rec.Clear();
  // The thumb starts just below the top arrow.
  Pen(WM_LBUTTONDOWN, OnVerticalBar(0.08));
  Pen(WM_MOUSEMOVE, OnVerticalBar(0.5));
  Pen(WM_MOUSEMOVE, OnVerticalBar(2.0));  // far below: the end
  auto r = Requests(top, WM_VSCROLL);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].first, SB_THUMBTRACK);
  EXPECT_GT(r[0].second, 10000);
  EXPECT_LT(r[0].second, 20000);
  EXPECT_EQ(r[1], std::make_pair(static_cast<int>(SB_THUMBTRACK), 27001));
  SCROLLINFO si{sizeof si, SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(top, SB_VERT, &si);
  EXPECT_EQ(si.nTrackPos, 27001);
  EXPECT_EQ(si.nPos, 0);  // the bar does not move itself
  Pen(WM_LBUTTONUP, OnVerticalBar(2.0));
  r = Requests(top, WM_VSCROLL);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[2], std::make_pair(static_cast<int>(SB_THUMBPOSITION), 27001));
  EXPECT_EQ(r[3].first, SB_ENDSCROLL);
  EXPECT_EQ(GetScrollPos(top, SB_VERT), 27001);
}

TEST_F(ScrollBarTest, BarThatCannotScrollIgnoresThePen) {
  ShowScrollBar(top, SB_HORZ, FALSE);
  Set(top, SB_VERT, 0, 100, 50, 0);
  EnableScrollBar(top, SB_VERT, ESB_DISABLE_BOTH);
  rec.Clear();
  Pen(WM_LBUTTONDOWN, OnVerticalBar(0.98));
  Pen(WM_LBUTTONUP, OnVerticalBar(0.98));
  for (const auto& r : Requests(top, WM_VSCROLL)) EXPECT_EQ(r.first, SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, ControlReportsToItsParentWithItself) {
  HWND bar = CreateWindowExW(0, WC_SCROLLBARW, u"", WS_CHILD | WS_VISIBLE | SBS_HORZ, 10, 100, 200, 16, top,
                             reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(5)), nullptr, nullptr);
  ASSERT_NE(bar, nullptr);
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 10, 2, 3, 0};
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 3);
  FakeDisplay::Pump();
  rec.Clear();
  // The right arrow: the last 16 pixels.
  wm::InjectPointer(WM_LBUTTONDOWN, 10 + 200 - 4, 26 + 108);
  wm::InjectPointer(WM_LBUTTONUP, 10 + 200 - 4, 26 + 108);
  FakeDisplay::Pump();
  auto m = rec.Of(WM_HSCROLL);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].hwnd, top);
  EXPECT_EQ(LOWORD(m[0].wParam), SB_LINERIGHT);
  EXPECT_EQ(reinterpret_cast<HWND>(m[0].lParam), bar);
  EXPECT_EQ(LOWORD(m[1].wParam), SB_ENDSCROLL);
  // SB_CTL on a window that is not a scroll bar control does nothing.
  EXPECT_EQ(SetScrollInfo(top, SB_CTL, &si, TRUE), 0);
  EXPECT_FALSE(GetScrollInfo(top, SB_CTL, &si));
}

}  // namespace
