// Painting: update areas, the paint DC and its clip, erasing, persistent
// window surfaces, children and the composed screen.
#include <gtest/gtest.h>

#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;
using wmtest::PixelAt;
using wmtest::Recorder;

namespace {

// Follows painting from an invalidated area to pixels. A test creates windows, pumps until the
// first paint is done, then invalidates or draws and pumps again; it checks the recorded paint
// rectangles and reads pixels from the window's surface or the composed screen. FillOnPaint ties
// these together: its handler fills with a brush the test can swap and adds to the shared painted
// list and erase count, so tests either clear these or count on from the first paint.
class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    red = CreateSolidBrush(RGB(255, 0, 0));
    blue = CreateSolidBrush(RGB(0, 0, 255));
  }
  void TearDown() override {
    DeleteObject(red);
    DeleteObject(blue);
  }
  // A window whose WM_PAINT fills everything it is given with the brush and
  // records the paint rectangle and the erase flag.
  void FillOnPaint(HWND h, HBRUSH* brush) {
    // The handler keeps the pointer, not the brush, so a test can change the colour between
    // paints. The variable pointed to has to live as long as the window may paint.
    rec.handlers[h] = [this, brush](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
      if (msg == WM_ERASEBKGND) {
        ++erases;
        // Counts the request but leaves the erasing itself to the usual handling.
        return false;
      }
      if (msg != WM_PAINT) return false;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT all;
      GetClientRect(hwnd, &all);
      FillRect(dc, &all, *brush);  // the DC clips to the paint rectangle
      painted.push_back(ps.rcPaint);
      EndPaint(hwnd, &ps);
      *r = 0;
      return true;
    };
  }

  FakeDisplay display;
  Recorder rec;
  HBRUSH red = nullptr, blue = nullptr;
  std::vector<RECT> painted;
  int erases = 0;
};

TEST_F(PaintTest, InvalidRectanglesUniteAndPaintIsClippedToThem) {
  HWND h = rec.Top(0, 0, 100, 100);
  HBRUSH brush = red;
  FillOnPaint(h, &brush);
  FakeDisplay::Pump();
  ASSERT_EQ(painted.size(), 1u);
  // The first paint made everything red; from here on blue marks what the second paint touched.
  brush = blue;
  RECT a{10, 10, 20, 20}, b{30, 15, 40, 25};
  InvalidateRect(h, &a, FALSE);
  InvalidateRect(h, &b, FALSE);
  RECT u;
  // The update area is the bounding rectangle of both: (10,10)-(20,20) with (30,15)-(40,25) gives
  // (10,10)-(40,25).
  ASSERT_TRUE(GetUpdateRect(h, &u, FALSE));
  EXPECT_EQ(u.left, 10);
  EXPECT_EQ(u.right, 40);
  EXPECT_EQ(u.bottom, 25);
  FakeDisplay::Pump();
  ASSERT_EQ(painted.size(), 2u);
  EXPECT_EQ(painted[1].left, 10);
  EXPECT_EQ(painted[1].bottom, 25);
  gdi::Surface s;
  ASSERT_TRUE(wm::GetWindowSurface(h, &s));
  // Surface pixels read as 0xRRGGBB, the reverse of a COLORREF: RGB(0, 0, 255) is 0xFF0000 as a
  // COLORREF but 0x0000FF here.
  EXPECT_EQ(PixelAt(s, 15, 15), 0x0000FFu);  // inside the update area
  EXPECT_EQ(PixelAt(s, 5, 5), 0xFF0000u);    // outside: still the first paint
  EXPECT_EQ(PixelAt(s, 50, 50), 0xFF0000u);
  EXPECT_FALSE(GetUpdateRect(h, &u, FALSE));
}

TEST_F(PaintTest, EraseRunsOnlyWhenAskedAndNothingOutsideTheClientIsInvalidated) {
  HWND h = rec.Top(0, 0, 100, 100);
  HBRUSH brush = red;
  FillOnPaint(h, &brush);
  FakeDisplay::Pump();
  // The first paint may erase as well; it is not what is measured.
  erases = 0;
  InvalidateRect(h, nullptr, FALSE);
  FakeDisplay::Pump();
  EXPECT_EQ(erases, 0);
  InvalidateRect(h, nullptr, TRUE);
  FakeDisplay::Pump();
  EXPECT_EQ(erases, 1);
  // Lies wholly outside the 100 by 100 client area, so nothing of it remains to be painted and the
  // queue stays idle.
  RECT outside{200, 200, 300, 300};
  InvalidateRect(h, &outside, TRUE);
  EXPECT_TRUE(wm::IsIdle());
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndPostedPaintPaints) {
  HWND h = rec.Top(0, 0, 100, 100);
  HBRUSH brush = red;
  FillOnPaint(h, &brush);
  FakeDisplay::Pump();
  painted.clear();
  InvalidateRect(h, nullptr, TRUE);
  UpdateWindow(h);
  EXPECT_EQ(painted.size(), 1u);
  UpdateWindow(h);  // nothing left to paint
  EXPECT_EQ(painted.size(), 1u);
  InvalidateRect(h, nullptr, TRUE);
  // The window is now both invalid and has a paint message posted. Dispatching one message has to
  // satisfy both: a second paint would show in the idle check below.
  PostMessageW(h, WM_PAINT, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  DispatchMessageW(&m);
  EXPECT_EQ(painted.size(), 2u);
  EXPECT_TRUE(wm::IsIdle());
}

TEST_F(PaintTest, APaintHandlerWithoutBeginPaintDoesNotLoop) {
  HWND h = rec.Top(0, 0, 100, 100);
  int paints = 0;
  // Without BeginPaint nothing in the handler validates the update area. The window layer has to
  // drop the request itself, or the same WM_PAINT would come back for good.
  rec.handlers[h] = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (msg != WM_PAINT) return false;
    ++paints;
    *r = 0;
    return true;
  };
  FakeDisplay::Pump();
  EXPECT_EQ(paints, 1);
  EXPECT_TRUE(wm::IsIdle());
}

TEST_F(PaintTest, WindowDcDrawingOutsidePaintStaysAndInvertingTwiceRestores) {
  HWND h = rec.Top(0, 0, 100, 100);
  HBRUSH brush = red;
  FillOnPaint(h, &brush);
  FakeDisplay::Pump();
  HDC dc = GetDC(h);
  RECT r{10, 10, 30, 30};
  FillRect(dc, &r, blue);
  ReleaseDC(h, dc);
  // Drawing through a window DC leaves no update area, so this pump must not paint red over the
  // blue square.
  FakeDisplay::Pump();
  gdi::Surface s;
  ASSERT_TRUE(wm::GetWindowSurface(h, &s));
  EXPECT_EQ(PixelAt(s, 20, 20), 0x0000FFu);
  // Copies whole rows, stride included; stride counts pixels, not bytes. The surface is a view of
  // the live window, so the same s shows later drawing.
  std::vector<std::uint32_t> before(s.pixels, s.pixels + s.stride * s.height);
  dc = GetDC(h);
  // Inverting turns 0x0000FF into 0xFFFF00, and a second pass over the same rectangle brings back
  // the old bits.
  PatBlt(dc, 5, 5, 60, 40, DSTINVERT);
  ReleaseDC(h, dc);
  EXPECT_NE(PixelAt(s, 20, 20), 0x0000FFu);
  dc = GetDC(h);
  PatBlt(dc, 5, 5, 60, 40, DSTINVERT);
  ReleaseDC(h, dc);
  std::vector<std::uint32_t> after(s.pixels, s.pixels + s.stride * s.height);
  EXPECT_EQ(before, after);
}

TEST_F(PaintTest, ChildDcsAreOffsetAndClippedToTheParent) {
  HWND top = rec.Top(0, 0, 100, 100);
  HWND child = rec.Child(top, 1, 60, 60, 80, 80);  // sticks out of the parent
  rec.handlers[top] = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (msg != WM_ERASEBKGND) return false;
    *r = 1;
    return true;
  };
  FakeDisplay::Pump();
  HDC dc = GetDC(child);
  // Larger than the child and given in its own coordinates: (0,0) is (60,60) in the parent, and
  // the child would reach 140, so the parent's edge cuts the fill after pixel 99.
  RECT all{0, 0, 200, 200};
  FillRect(dc, &all, blue);
  ReleaseDC(child, dc);
  gdi::Surface s;
  ASSERT_TRUE(wm::GetWindowSurface(top, &s));
  EXPECT_EQ(PixelAt(s, 60, 60), 0x0000FFu);
  EXPECT_EQ(PixelAt(s, 99, 99), 0x0000FFu);
  EXPECT_NE(PixelAt(s, 59, 59), 0x0000FFu);
  EXPECT_EQ(s.width, 100);
}

TEST_F(PaintTest, ParentPaintRepaintsTheChildrenItCovered) {
  HWND top = rec.Top(0, 0, 100, 100);
  HWND child = rec.Child(top, 1, 10, 10, 20, 20);
  HWND away = rec.Child(top, 2, 70, 70, 20, 20);
  FakeDisplay::Pump();
  rec.Clear();
  // Overlaps the first child, at 10 to 30, but not the one at 70 to 90, which therefore must not
  // repaint.
  RECT r{0, 0, 40, 40};
  InvalidateRect(top, &r, TRUE);
  FakeDisplay::Pump();
  std::vector<HWND> order;
  for (const auto& m : rec.Of(WM_PAINT)) order.push_back(m.hwnd);
  // The parent has to come first, as its paint covers the child's area.
  std::vector<HWND> want = {top, child};
  EXPECT_EQ(order, want);
  (void)away;
}

TEST_F(PaintTest, HiddenWindowsAreNotPaintedUntilShown) {
  // No WS_VISIBLE, so the window starts hidden.
  HWND h = rec.Top(0, 0, 100, 100, WS_POPUP);
  FakeDisplay::Pump();
  EXPECT_TRUE(rec.Of(WM_PAINT).empty());
  ShowWindow(h, SW_SHOW);
  FakeDisplay::Pump();
  EXPECT_EQ(rec.Of(WM_PAINT).size(), 1u);
}

TEST_F(PaintTest, TheScreenIsComposedInZOrderWithoutHiddenWindows) {
  HWND low = rec.Top(0, 0, 100, 100);
  // Created later and so on top; the two overlap from 50 to 100.
  HWND high = rec.Top(50, 50, 100, 100);
  HBRUSH lowBrush = red, highBrush = blue;
  FillOnPaint(low, &lowBrush);
  FillOnPaint(high, &highBrush);
  FakeDisplay::Pump();
  const gdi::Surface& screen = wm::ComposeScreen();
  ASSERT_EQ(screen.width, 240);
  EXPECT_EQ(PixelAt(screen, 10, 10), 0xFF0000u);
  EXPECT_EQ(PixelAt(screen, 60, 60), 0x0000FFu);
  ShowWindow(high, SW_HIDE);
  const gdi::Surface& again = wm::ComposeScreen();
  // With the upper window hidden, the lower one shows through in the overlap. Pixel (120,120)
  // belonged to the upper window alone, so there the blue has to vanish.
  EXPECT_EQ(PixelAt(again, 60, 60), 0xFF0000u);
  EXPECT_NE(PixelAt(again, 120, 120), 0x0000FFu);
  // The screen DC sees the composed screen.
  EXPECT_EQ(GetPixel(GetDC(nullptr), 10, 10), RGB(255, 0, 0));
}

TEST_F(PaintTest, NonClientScrollBarsAreDrawnByTheirHandler) {
  // Static because the drawing callback captures nothing.
  static std::vector<int> bars;
  static const wm::NonClientScrollBars handler = {
      [](HWND, HDC dc, int bar, const RECT& r) {
        bars.push_back(bar);
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      },
      nullptr, nullptr};
  bars.clear();
  wm::SetNonClientScrollBars(&handler);
  HWND h = rec.Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
  FakeDisplay::Pump();
  EXPECT_EQ(bars, std::vector<int>{SB_VERT});
  gdi::Surface s;
  ASSERT_TRUE(wm::GetWindowSurface(h, &s));
  // At 96 dpi the bar is 13 wide and starts at x = 87, so x = 95 falls inside it and is black.
  EXPECT_EQ(PixelAt(s, 95, 50), 0u);
  RECT r;
  ASSERT_TRUE(wm::GetNonClientScrollBarRect(h, SB_VERT, &r));
  EXPECT_EQ(r.left, 100 - GetSystemMetrics(SM_CXVSCROLL));
  // The window has no WS_HSCROLL and so no rectangle for that bar.
  EXPECT_FALSE(wm::GetNonClientScrollBarRect(h, SB_HORZ, &r));
  // The handler table is set for the whole window layer, so it is taken out again for later tests.
  wm::SetNonClientScrollBars(nullptr);
}

}  // namespace
