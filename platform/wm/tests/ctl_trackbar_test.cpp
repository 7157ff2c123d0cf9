// Track bars: the thumb dragged by the pen, pages toward a pen put down
// beside it, keys, the setters (which tell nothing), vertical bars and the
// tick marks.
#include "platform/wm/ctl_trackbar.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/wm/ctl_common.h"
#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;
using wmtest::Msg;

namespace {

constexpr int kId = 1010;
using Requests = std::vector<std::pair<int, int>>;

// Bars are made by each test, as style and size differ. The helpers read the geometry from the
// control itself, so the tests work out pen positions from the real thumb and channel, not from
// fixed pixels.
class TrackBarTest : public wmtest::ControlTest {
 protected:
  HWND Make(DWORD style, int w = 200, int h = 30) {
    // The bar's place at (20, 10) in the parent is relied on by the tick test, which adds the same
    // offsets when it reads pixels.
    HWND t = MakeControl(TRACKBAR_CLASSW, u"", style, 20, 10, w, h, kId);
    // Drops whatever was recorded during creation, so that Told starts from nothing.
    rec.Clear();
    return t;
  }
  // As the colour dialog sets its bars up.
  HWND MakeColourBar(DWORD style = 0) {
    HWND t = Make(style);
    // The range is packed in one value, minimum in the low word and maximum in the high word.
    SendMessageW(t, TBM_SETRANGE, TRUE, MAKELPARAM(0, 255));
    SendMessageW(t, TBM_SETLINESIZE, 0, 1);
    SendMessageW(t, TBM_SETPAGESIZE, 0, 5);
    return t;
  }
  static int Pos(HWND t) { return static_cast<int>(SendMessageW(t, TBM_GETPOS, 0, 0)); }
  static RECT Thumb(HWND t) {
    RECT r{};
    SendMessageW(t, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  static RECT Channel(HWND t) {
    RECT r{};
    SendMessageW(t, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // A client point of the bar on the screen.
  static POINT Screen(HWND t, int x, int y) {
    POINT p{x, y};
    ClientToScreen(t, &p);
    return p;
  }
  // What the parent was told: (code, position in the high word).
  Requests Told(HWND t, UINT msg = WM_HSCROLL) const {
    Requests out;
    for (const Msg& m : rec.Of(msg)) {
      if (m.hwnd == top && reinterpret_cast<HWND>(m.lParam) == t) {
        // The high word is read as signed, so a negative position would come back as such. Codes
        // other than the two thumb ones carry 0 there.
        out.push_back({LOWORD(m.wParam), static_cast<SHORT>(HIWORD(m.wParam))});
      }
    }
    return out;
  }
  static void Key(UINT vk) {
    // Both halves of the stroke are needed: the tests expect an end request after each key, not
    // just the step.
    wm::InjectKey(vk, true);
    wm::InjectKey(vk, false);
    FakeDisplay::Pump();
  }
};

TEST_F(TrackBarTest, DraggedThumbTracksThePenAndEndsWhereItIsLetGo) {
  HWND t = MakeColourBar();
  const RECT thumb = Thumb(t);
  const RECT ch = Channel(t);
  const int y = (thumb.top + thumb.bottom) / 2;
  const int start = (thumb.left + thumb.right) / 2;
  ASSERT_EQ(start, ch.left + 1);  // position 0 sits at the channel's start
  // The thumb's centre travels from left + 1 to right - 2. A channel from 10 to 190 would give 188
  // - 11 = 177 pixels of travel.
  const int span = (ch.right - 2) - (ch.left + 1);
  // Grabbed 2 pixels right of the thumb's centre, moved along the channel.
  Pen(WM_LBUTTONDOWN, Screen(t, start + 2, y));
  EXPECT_EQ(GetCapture(), t);
  EXPECT_EQ(GetFocus(), t);
  const int quarter = start + span / 4;
  Pen(WM_MOUSEMOVE, Screen(t, quarter + 2, y));
  Pen(WM_MOUSEMOVE, Screen(t, start + span / 2 + 2, y + 40));  // off the bar: still dragging
  Pen(WM_MOUSEMOVE, Screen(t, start + span / 2 + 2, y + 40));  // no move: nothing told
  // Pixels become a position with rounding to the nearest, by adding half the span before
  // dividing. With a span of 177, the middle is 88 pixels along: (88 * 255 + 88) / 177 = 127.
  const int half = (span / 2 * 255 + span / 2) / span;
  Pen(WM_LBUTTONUP, Screen(t, start + span / 2 + 2, y));
  const int quarterPos = ((span / 4) * 255 + span / 2) / span;
  // Two tracking requests for three moves, because the repeated point changes nothing. Letting go
  // reports the final position once more and then ends the tracking.
  EXPECT_EQ(Told(t), (Requests{{TB_THUMBTRACK, quarterPos},
                               {TB_THUMBTRACK, half},
                               {TB_THUMBPOSITION, half},
                               {TB_ENDTRACK, 0}}));
  EXPECT_EQ(Pos(t), half);
  EXPECT_EQ(GetCapture(), nullptr);
  // The thumb is drawn where the position says.
  const RECT now = Thumb(t);
  // Positions are whole numbers, so turning the position back into pixels may land one pixel away
  // from where the pen was.
  EXPECT_NEAR((now.left + now.right) / 2, start + span / 2, 1);
  // Dragged past the end it stops at the maximum.
  rec.Clear();
  Pen(WM_LBUTTONDOWN, Screen(t, (now.left + now.right) / 2, y));
  // 400 is beyond the 200-pixel bar, so the position is cut to 255 both in what is told and in
  // what is kept.
  Pen(WM_MOUSEMOVE, Screen(t, 400, y));
  Pen(WM_LBUTTONUP, Screen(t, 400, y));
  EXPECT_EQ(Pos(t), 255);
  EXPECT_EQ(Told(t), (Requests{{TB_THUMBTRACK, 255}, {TB_THUMBPOSITION, 255}, {TB_ENDTRACK, 0}}));
}

TEST_F(TrackBarTest, PenBesideTheThumbPagesTowardItWhileHeld) {
  HWND t = MakeColourBar();
  SendMessageW(t, TBM_SETPOS, TRUE, 100);
  const RECT thumb = Thumb(t);
  const int y = (thumb.top + thumb.bottom) / 2;
  const RECT ch = Channel(t);
  // Left of the thumb: one page down in value at once.
  Pen(WM_LBUTTONDOWN, Screen(t, ch.left + 3, y));
  EXPECT_EQ(Pos(t), 95);
  // Page requests carry 0 and not the new position; a parent that wants it has to ask the bar.
  EXPECT_EQ(Told(t), (Requests{{TB_PAGEUP, 0}}));
  Pen(WM_LBUTTONUP, Screen(t, ch.left + 3, y));
  EXPECT_EQ(Told(t).back(), std::make_pair(TB_ENDTRACK, 0));
  // Right of the thumb, held: pages until the thumb comes under the pen.
  rec.Clear();
  // The thumb rectangle was taken at position 100, so the pen is 20 pixels right of that place and
  // further from the thumb, which is now at 95.
  const POINT target = Screen(t, (thumb.left + thumb.right) / 2 + 20, y);
  Pen(WM_LBUTTONDOWN, target);
  EXPECT_EQ(Pos(t), 100);  // the first page at once
  // The loop goes on well past the time the thumb needs to arrive. If paging did not stop under
  // the pen, the thumb would run beyond it and the checks below would fail.
  for (int i = 0; i < 30; ++i) {
    display.now += 450;
    FakeDisplay::Pump();
  }
  Pen(WM_LBUTTONUP, target);
  const RECT after = Thumb(t);
  POINT local = target;
  ScreenToClient(t, &local);
  // The left edge belongs to the rectangle and the right edge does not, hence the two different
  // comparisons.
  EXPECT_LE(after.left, local.x);
  EXPECT_GT(after.right, local.x);
  const Requests told = Told(t);
  ASSERT_GE(told.size(), 2u);
  for (std::size_t i = 0; i + 1 < told.size(); ++i) EXPECT_EQ(told[i].first, TB_PAGEDOWN) << i;
  EXPECT_EQ(told.back().first, TB_ENDTRACK);
  // Paging started from 95 and the last request is the end, so every other one stands for 5. Five
  // requests would mean four pages and position 115.
  EXPECT_EQ(Pos(t), 95 + 5 * static_cast<int>(told.size() - 1));
}

TEST_F(TrackBarTest, KeysStepByLinePageAndToTheEnds) {
  HWND t = MakeColourBar();
  // Key strokes go to the window with the focus.
  SetFocus(t);
  rec.Clear();
  // The rows depend on their order, as each starts from the position the last one left: 1, 6, 7,
  // 255, 255, 250, 0, 0. At either end a key is still reported though the position cannot move.
  struct Case {
    UINT vk;
    int code;
    int pos;
  } cases[] = {
      {VK_RIGHT, TB_LINEDOWN, 1}, {VK_NEXT, TB_PAGEDOWN, 6},  {VK_DOWN, TB_LINEDOWN, 7}, {VK_END, TB_BOTTOM, 255},
      {VK_RIGHT, TB_LINEDOWN, 255}, {VK_PRIOR, TB_PAGEUP, 250}, {VK_HOME, TB_TOP, 0},     {VK_LEFT, TB_LINEUP, 0},
  };
  for (const Case& c : cases) {
    rec.Clear();
    Key(c.vk);
    EXPECT_EQ(Pos(t), c.pos) << c.vk;
    EXPECT_EQ(Told(t), (Requests{{c.code, 0}, {TB_ENDTRACK, 0}})) << c.vk;
  }
}

TEST_F(TrackBarTest, SettersKeepThePositionInTheRangeAndTellNothing) {
  HWND t = Make(0);
  EXPECT_EQ(SendMessageW(t, TBM_GETRANGEMIN, 0, 0), 0);
  EXPECT_EQ(SendMessageW(t, TBM_GETRANGEMAX, 0, 0), 100);
  EXPECT_EQ(SendMessageW(t, TBM_GETPAGESIZE, 0, 0), 20);
  EXPECT_EQ(SendMessageW(t, TBM_GETLINESIZE, 0, 0), 1);
  // The size setters answer with the old value: 20 and 1 are the defaults read just above.
  EXPECT_EQ(SendMessageW(t, TBM_SETPAGESIZE, 0, 5), 20);
  EXPECT_EQ(SendMessageW(t, TBM_SETLINESIZE, 0, 3), 1);
  EXPECT_EQ(SendMessageW(t, TBM_GETLINESIZE, 0, 0), 3);
  // Each step works on the range left by the one before. 300 is cut to 100, a maximum of 50 pulls
  // the position down to 50, and a minimum of 10 lifts it from 0 to 10. Widening the range leaves
  // it at 10, and the final range of -10 to 20 brings 44 down to 20.
  struct Step {
    UINT msg;
    LPARAM value;
    int pos;
  } steps[] = {
      {TBM_SETPOS, 300, 100},       {TBM_SETRANGEMAX, 50, 50},     {TBM_SETPOS, -4, 0},
      {TBM_SETRANGEMIN, 10, 10},    {TBM_SETRANGE, MAKELPARAM(0, 255), 10}, {TBM_SETPOS, 44, 44},
      {TBM_SETRANGE, MAKELPARAM(static_cast<WORD>(-10), 20), 20},
  };
  for (const Step& s : steps) {
    SendMessageW(t, s.msg, TRUE, s.value);
    EXPECT_EQ(Pos(t), s.pos) << s.msg << " " << s.value;
  }
  // The minimum was packed as a 16-bit word and must be read back with its sign, not as 65526.
  EXPECT_EQ(SendMessageW(t, TBM_GETRANGEMIN, 0, 0), -10);
  EXPECT_TRUE(Told(t).empty());
}

TEST_F(TrackBarTest, VerticalBarHasItsMinimumAtTheTopAndTellsWithVScroll) {
  HWND t = Make(TBS_VERT, 30, 200);
  const RECT thumb = Thumb(t);
  // The thumb is short along the bar and wide across it, the other way round from a horizontal
  // one.
  EXPECT_LT(thumb.bottom - thumb.top, thumb.right - thumb.left);
  const int x = (thumb.left + thumb.right) / 2;
  const int y = (thumb.top + thumb.bottom) / 2;
  Pen(WM_LBUTTONDOWN, Screen(t, x, y));
  Pen(WM_MOUSEMOVE, Screen(t, x, y + 60));
  Pen(WM_LBUTTONUP, Screen(t, x, y + 60));
  // The default range is 0 to 100 and the travel is under 200 pixels, so 60 pixels down is worth
  // at least 30. The looser bound avoids depending on the exact channel length.
  EXPECT_GT(Pos(t), 20);
  EXPECT_TRUE(Told(t, WM_HSCROLL).empty());
  const Requests told = Told(t, WM_VSCROLL);
  ASSERT_EQ(told.size(), 3u);
  // The pen is let go where it last moved, so the tracked position is already the final one.
  EXPECT_EQ(told[0], std::make_pair(TB_THUMBTRACK, Pos(t)));
  EXPECT_EQ(told[2].first, TB_ENDTRACK);
}

TEST_F(TrackBarTest, TicksFollowTheStyleAndTheFrequency) {
  // The range is the default 0 to 100. A frequency of 30 gives marks at 0, 30, 60 and 90 plus the
  // end at 100, so five. Without automatic ticks only the two ends are marked. With marks on both
  // sides each row shows three, yet the count stays 3.
  struct Case {
    DWORD style;
    int freq;
    int below;  // tick marks under the channel
    int above;
    int counted;  // TBM_GETNUMTICS
  } cases[] = {
      {TBS_AUTOTICKS, 10, 11, 0, 11}, {TBS_AUTOTICKS, 30, 5, 0, 5}, {0, 10, 2, 0, 2},
      {TBS_NOTICKS, 10, 0, 0, 0},     {TBS_TOP | TBS_AUTOTICKS, 25, 0, 5, 5},
      {TBS_BOTH | TBS_AUTOTICKS, 50, 3, 3, 3},
  };
  for (const Case& c : cases) {
    HWND t = Make(c.style, 200, 40);
    SendMessageW(t, TBM_SETTICFREQ, static_cast<WPARAM>(c.freq), 0);
    EXPECT_EQ(SendMessageW(t, TBM_GETNUMTICS, 0, 0), c.counted) << c.style << " " << c.freq;
    FakeDisplay::Pump();
    gdi::Surface s{};
    ASSERT_TRUE(wm::GetWindowSurface(top, &s));
    const RECT thumb = Thumb(t);
    // Dark runs along a row just outside the thumb's band.
    const auto marks = [&](int row) {
      // Counts the changes from light to dark, so a mark more than one pixel wide still counts
      // once.
      int n = 0;
      bool in = false;
      for (int x = 0; x < 200; ++x) {
        // 20 and 10 are the bar's place in the parent, whose surface is being read.
        const bool dark = wmtest::PixelAt(s, 20 + x, 10 + row) == 0x000000u;
        if (dark && !in) ++n;
        in = dark;
      }
      return n;
    };
    // The bottom edge lies just outside the thumb, so bottom + 3 is the fourth row below it,
    // matching top - 4, the fourth row above.
    EXPECT_EQ(marks(thumb.bottom + 3), c.below) << c.style << " " << c.freq;
    EXPECT_EQ(marks(thumb.top - 4), c.above) << c.style << " " << c.freq;
    // The next bar is made in the same place, so this one must be gone before its pixels are read.
    DestroyWindow(t);
  }
}

}  // namespace
