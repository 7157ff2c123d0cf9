// Status bars: panes and their texts, placement at the parent's bottom.
#include "platform/wm/ctl_statusbar.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/wm/ctl_common.h"
#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

namespace {

// Runs status bars as children of the top window, through the messages a program would send. Panes
// are set up and read back by message, placement is read from window rectangles, and drawing from
// the top window's pixels. A bar made with style 0 places itself, while the CCS_ styles leave its
// placement to the caller.
class StatusBarTest : public wmtest::ControlTest {
 protected:
  HWND Make(DWORD style) {
    return MakeControl(STATUSCLASSNAMEW, u"", style, 0, 0, 10, 10, 59393);
  }
  // The reply packs the length in its low word and the drawing type in its high word. The length
  // is checked against the text on each call, so callers test only the text and type. Texts must
  // fit in 128 characters with the terminator.
  static std::u16string Text(HWND s, int pane, WORD* type = nullptr) {
    WCHAR buf[128] = {};
    const LRESULT r = SendMessageW(s, SB_GETTEXTW, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(buf));
    if (type != nullptr) *type = HIWORD(static_cast<std::uintptr_t>(r));
    EXPECT_EQ(static_cast<std::size_t>(LOWORD(static_cast<std::uintptr_t>(r))), std::u16string(buf).size());
    return buf;
  }
};

TEST_F(StatusBarTest, PanesKeepTheirTextsAndOnlyExistingOnesTakeText) {
  HWND s = Make(CCS_NORESIZE);
  EXPECT_TRUE(SendMessageW(s, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(u"GPS  byte(s):12")));
  EXPECT_EQ(Text(s, 0), u"GPS  byte(s):12");
  // A new bar has a single pane, so index 1 is refused until SB_SETPARTS adds it.
  EXPECT_FALSE(SendMessageW(s, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(u"x")));
  // Right edges of the panes; -1 stretches the last one to the end of the bar.
  const int rights[] = {80, -1};
  EXPECT_TRUE(SendMessageW(s, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(rights)));
  // The low byte of wParam is the pane and the bits above it the drawing type, so one value
  // carries both.
  EXPECT_TRUE(SendMessageW(s, SB_SETTEXTW, 1 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(u"Готово")));
  WORD type = 0;
  EXPECT_EQ(Text(s, 1, &type), u"Готово");
  EXPECT_EQ(type, SBT_NOBORDERS);
  EXPECT_EQ(Text(s, 0), u"GPS  byte(s):12");
  // A null text empties the pane.
  SendMessageW(s, SB_SETTEXTW, 0, 0);
  EXPECT_EQ(Text(s, 0), u"");
  int got[4] = {};
  // The reply is the number of panes, not the room offered, and -1 comes back as it was set, not
  // as a pixel position.
  EXPECT_EQ(SendMessageW(s, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(got)), 2);
  EXPECT_EQ(got[0], 80);
  EXPECT_EQ(got[1], -1);
  RECT r{};
  EXPECT_TRUE(SendMessageW(s, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&r)));
  EXPECT_EQ(r.left, 80);
  EXPECT_FALSE(SendMessageW(s, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&r)));
}

TEST_F(StatusBarTest, AlignedBarSitsAtTheParentsBottomAndFollowsItsSize) {
  HWND s = Make(0);
  const int h = ctl::StatusBarHeight(nullptr);
  RECT r{};
  GetWindowRect(s, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 240);
  EXPECT_EQ(r.bottom, 26 + 268);
  EXPECT_EQ(r.bottom - r.top, h);
  // This also moves the parent from y 26 to 0, so its bottom is now at 200 on the screen. The bar
  // then takes its place from the parent's new size, as the WM_SIZE sent to it carries only zeros.
  MoveWindow(top, 0, 0, 320, 200, TRUE);
  SendMessageW(s, WM_SIZE, 0, 0);
  GetWindowRect(s, &r);
  EXPECT_EQ(r.right, 320);
  EXPECT_EQ(r.bottom, 200);
  // A bar that is placed by its owner stays put.
  HWND placed = Make(CCS_NORESIZE | CCS_NOPARENTALIGN);
  MoveWindow(placed, 5, 6, 70, 20, TRUE);
  // The same message that moved the aligned bar must leave this one at 5, 6.
  SendMessageW(placed, WM_SIZE, 0, 0);
  GetWindowRect(placed, &r);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 6);
}

TEST_F(StatusBarTest, TextIsDrawnInThePane) {
  HWND s = Make(0);
  SendMessageW(s, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(u"Режим GPS приемника"));
  UpdateWindow(s);
  gdi::Surface screen{};
  ASSERT_TRUE(wm::GetWindowSurface(top, &screen));
  RECT r{};
  GetWindowRect(s, &r);
  int dark = 0;
  // GetWindowRect answers in screen coordinates; taking off the parent's top of 26 gives rows of
  // its surface.
  for (int y = r.top - 26; y < r.bottom - 26; ++y) {
    for (int x = 2; x < 120; ++x) {
      const std::uint32_t p = wmtest::PixelAt(screen, x, y);
      dark += ((p >> 16) & 0xFF) < 90 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90 ? 1 : 0;
    }
  }
  EXPECT_GT(dark, 20);
}

}  // namespace
