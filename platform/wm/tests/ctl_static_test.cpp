// Statics: the colours the parent gives, pictures and their size, clicks.
#include "platform/wm/ctl_static.h"

#include <gtest/gtest.h>

#include "platform/gdi/gdi_surface.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;
using wmtest::Msg;

namespace {

// Runs static controls as children of the top window, whose messages are recorded in rec and can
// be answered by a handler. Each test makes its control with Make, drives it by messages, a
// repaint or an injected tap, then checks replies, rectangles, pixels or recorded messages. Pixel
// checks call UpdateWindow first, so that the paint is done before Screen is read.
class StaticTest : public wmtest::ControlTest {
 protected:
  // The tests own the GDI objects: a static does not delete the image it is given, nor the brush
  // its parent answers with. Both stay null in tests that make none.
  void TearDown() override {
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (brush != nullptr) DeleteObject(brush);
  }

  HWND Make(DWORD style, const char16_t* text, int x, int y, int w, int h) {
    return MakeControl(WC_STATICW, text, style, x, y, w, h, 1150);
  }

  // Pixels count from the top window's own corner, so a child at 10, 10 starts at pixel 10, 10
  // with no screen offset.
  gdi::Surface Screen() {
    gdi::Surface s{};
    EXPECT_TRUE(wm::GetWindowSurface(top, &s));
    return s;
  }

  HBITMAP bitmap = nullptr;
  HBRUSH brush = nullptr;
};

TEST_F(StaticTest, PaintsWithTheBrushAndTextColourTheParentAnswers) {
  brush = CreateSolidBrush(RGB(0xBD, 0xBE, 0xD6));
  int asked = 0;
  // wParam is the DC the static paints with, so the colour and mode set here apply to its text.
  // TRANSPARENT keeps the text from filling its cells with the DC's background colour over the
  // brush.
  rec.handlers[top] = [this, &asked](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT* r) {
    if (msg != WM_CTLCOLORSTATIC) return false;
    ++asked;
    SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
    SetTextColor(reinterpret_cast<HDC>(wp), RGB(255, 0, 0));
    *r = reinterpret_cast<LRESULT>(brush);
    return true;
  };
  HWND s = Make(SS_LEFT, u"Версия v 1.0", 10, 10, 200, 30);
  UpdateWindow(s);
  EXPECT_GE(asked, 1);
  const gdi::Surface screen = Screen();
  // Background where there is no text; some red text at the left.
  EXPECT_EQ(wmtest::PixelAt(screen, 10 + 195, 10 + 25), 0xBDBED6u);
  int red = 0;
  for (int y = 10; y < 25; ++y) {
    for (int x = 10; x < 60; ++x) {
      // Text is smoothed: reddish is enough.
      const std::uint32_t p = wmtest::PixelAt(screen, x, y);
      // The brush colour cannot count as red: its red is 0xBD, or 189, below the 200 needed, and
      // its green of 190 is above 120.
      red += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 120 && (p & 0xFF) < 120 ? 1 : 0;
    }
  }
  EXPECT_GT(red, 10);
}

TEST_F(StaticTest, BitmapStaticTakesItsPictureSizeUnlessCentred) {
  bitmap = CreateBitmap(37, 21, 1, 32, nullptr);
  struct Case {
    DWORD style;
    int w;
    int h;
  } cases[] = {{SS_BITMAP, 37, 21}, {SS_BITMAP | SS_CENTERIMAGE, 100, 50}, {SS_LEFT, 100, 50}};
  for (const Case& c : cases) {
    HWND s = Make(c.style, u"", 5, 5, 100, 50);
    // Zero means there was no image before. All three styles store the bitmap, but only plain
    // SS_BITMAP shrinks the control from 100 x 50 to 37 x 21.
    EXPECT_EQ(SendMessageW(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
    RECT r{};
    GetWindowRect(s, &r);
    EXPECT_EQ(r.right - r.left, c.w) << c.style;
    EXPECT_EQ(r.bottom - r.top, c.h) << c.style;
    // The previous image comes back; the static does not own it.
    EXPECT_EQ(SendMessageW(s, STM_SETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
    DestroyWindow(s);
  }
  // The handle must still be valid after three statics have held it and been destroyed.
  BITMAP bm{};
  EXPECT_NE(GetObjectW(bitmap, sizeof bm, &bm), 0);
}

TEST_F(StaticTest, BitmapIsDrawnAtTheTopLeft) {
  bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
  gdi::Surface px{};
  ASSERT_TRUE(gdi::GetBitmapSurface(bitmap, &px));
  for (int y = 0; y < 8; ++y) {
    // Rows are stride pixels apart, which need not equal the width of 8.
    for (int x = 0; x < 8; ++x) px.pixels[y * px.stride + x] = 0x00FF00u;
  }
  HWND s = Make(SS_BITMAP, u"", 20, 20, 50, 50);
  SendMessageW(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  UpdateWindow(s);
  const gdi::Surface screen = Screen();
  EXPECT_EQ(wmtest::PixelAt(screen, 20, 20), 0x00FF00u);
  // The bitmap's last pixel: 20 + 8 - 1 = 27 both ways.
  EXPECT_EQ(wmtest::PixelAt(screen, 27, 27), 0x00FF00u);
}

TEST_F(StaticTest, NotifyStyleReportsTaps) {
  HWND s = Make(SS_NOTIFY, u"x", 10, 10, 50, 20);
  (void)s;
  rec.Clear();
  // Pointer positions are on the screen, where the top window starts at y 26, so this lands at 20,
  // 15 in its client area, inside the control.
  wm::InjectPointer(WM_LBUTTONDOWN, 20, 26 + 15);
  wm::InjectPointer(WM_LBUTTONUP, 20, 26 + 15);
  FakeDisplay::Pump();
  auto c = rec.Of(WM_COMMAND);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(LOWORD(c[0].wParam), 1150);
  EXPECT_EQ(HIWORD(c[0].wParam), STN_CLICKED);
}

}  // namespace
