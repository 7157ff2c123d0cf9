// Toolbars: button layout, clicks and check states, the state messages,
// tooltips and transparent images.
#include "platform/wm/ctl_toolbar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi_surface.h"
#include "platform/text/resources.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/ctl_statusbar.h"
#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;
using wmtest::Msg;

namespace {

// A strip of three 16 x 16 images: red, green, blue, each with a 4 x 4
// corner in the transparent grey.
std::vector<std::uint8_t> StripPng() {
  // Each pixel is a 32-bit 0xRRGGBB value. Dividing x by 16 picks the image and the remainder is
  // the column inside it: x = 17, y = 2 gives image 1, column 1, so the grey corner, while x = 20
  // on the same row is past the corner and green.
  std::vector<std::uint32_t> px(48 * 16);
  const std::uint32_t colours[] = {0xFF0000u, 0x00FF00u, 0x0000FFu};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 48; ++x) {
      px[static_cast<std::size_t>(y * 48 + x)] = (x % 16 < 4 && y < 4) ? 0xC0C0C0u : colours[x / 16];
    }
  }
  gdi::Surface s{px.data(), 48, 16, 48};
  std::vector<std::uint8_t> png;
  EXPECT_TRUE(gdi::EncodePng(s, &png));
  return png;
}

// Every test starts with an empty bar whose image list already holds the three strip images,
// numbers 0 to 2. Tests add their own buttons, act through the pen or messages, and read the
// parent's side from the recorder.
class ToolbarTest : public wmtest::ControlTest {
 protected:
  void SetUp() override {
    png = StripPng();
    // The entry points into png's own buffer, so png is a member and must not be resized or
    // reassigned while the resource is registered. A local vector would be gone once SetUp
    // returns.
    items[0] = ResourceItem{ResKind::Bitmap, 300, png.data(), png.size()};
    RegisterResources(items, 1);
    ControlTest::SetUp();
    bar = MakeControl(TOOLBARCLASSNAMEW, u"", CCS_TOP, 0, 0, 240, 26, 59392);
    ASSERT_NE(bar, nullptr);
    // The size goes in before the bitmap, so that the 48-pixel strip is cut into 16-pixel images.
    SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 16));
    TBADDBITMAP add{GetModuleHandleW(nullptr), 300};
    // wParam is the number of images in the strip, and the result is the index of the first one
    // added: 0, because the list was empty.
    ASSERT_EQ(SendMessageW(bar, TB_ADDBITMAP, 3, reinterpret_cast<LPARAM>(&add)), 0);
    FakeDisplay::Pump();
  }
  void TearDown() override { ClearResources(); }

  void AddButtons(const std::vector<TBBUTTON>& buttons) {
    // The message reads wParam structures in a row from lParam, which a vector's contiguous
    // storage provides.
    SendMessageW(bar, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessageW(bar, TB_AUTOSIZE, 0, 0);
    FakeDisplay::Pump();
  }
  // With the default state the button is enabled; a state of 0 makes a disabled one, as several
  // tests do. Fields not set here stay zero.
  static TBBUTTON Button(int image, int id, BYTE style = TBSTYLE_BUTTON, BYTE state = TBSTATE_ENABLED) {
    TBBUTTON b{};
    b.iBitmap = image;
    b.idCommand = id;
    b.fsState = state;
    b.fsStyle = style;
    return b;
  }
  // The zero image field leaves the width to the toolbar, which uses 6 pixels in the layout test.
  static TBBUTTON Separator() { return Button(0, 0, TBSTYLE_SEP, 0); }

  RECT Item(int index) {
    // Starts empty, so a refused request fails the expectation and does not hand back stray
    // coordinates as well.
    RECT r{};
    EXPECT_TRUE(SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
    return r;
  }
  // A pen tap (or press) at the middle of button index, screen coordinates.
  POINT Middle(int index) {
    RECT r = Item(index);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(bar, &p);
    return p;
  }
  void Tap(int index) {
    // The position is asked for again at each step, so a tap follows the current layout even after
    // buttons were hidden or resized.
    Pen(WM_LBUTTONDOWN, Middle(index));
    Pen(WM_LBUTTONUP, Middle(index));
    display.now += 1000;  // no double tap
  }
  std::vector<int> Commands() const {
    std::vector<int> ids;
    // Keeps the order of arrival, and takes only messages that went to the parent with this bar as
    // their sender. The command id is the low word of wParam.
    for (const Msg& m : rec.Of(WM_COMMAND)) {
      if (m.hwnd == top && reinterpret_cast<HWND>(m.lParam) == bar) ids.push_back(LOWORD(m.wParam));
    }
    return ids;
  }
  // For the query messages that take a command id, not a button index.
  BOOL Is(UINT msg, int id) { return static_cast<BOOL>(SendMessageW(bar, msg, static_cast<WPARAM>(id), 0)); }

  std::vector<std::uint8_t> png;
  ResourceItem items[1];
  HWND bar = nullptr;
};

TEST_F(ToolbarTest, ButtonsLieLeftToRightWithSeparatorsBetween) {
  AddButtons({Button(0, 32797), Separator(), Button(1, 32809), Button(2, 32814)});
  EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 4);
  // One result carries both measures, width in the low word and height in the high word.
  const LRESULT size = SendMessageW(bar, TB_GETBUTTONSIZE, 0, 0);
  const int bw = LOWORD(static_cast<std::uintptr_t>(size));
  const int bh = HIWORD(static_cast<std::uintptr_t>(size));
  // A 16 x 16 image makes a 23 x 22 button: 7 pixels more across and 6 more down.
  EXPECT_EQ(bw, 23);
  EXPECT_EQ(bh, 22);
  // With bw = 23 the left edges are 0, 23, 29 and 52, and the last button ends at 75. The
  // separator adds 6 pixels between the first two buttons.
  const int lefts[] = {0, bw, bw + 6, 2 * bw + 6};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Item(i).left, lefts[i]) << i;
  EXPECT_EQ(Item(3).right, 3 * bw + 6);
  // The bar's height fits the buttons.
  RECT wr{};
  GetWindowRect(bar, &wr);
  EXPECT_EQ(wr.bottom - wr.top, bh + 4);
  // All buttons take a new size.
  EXPECT_TRUE(SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(30, 28)));
  // Only the buttons widen. The separator keeps its 6 pixels, so the button after it starts at 30
  // + 6 = 36.
  EXPECT_EQ(Item(2).left, 36);
  EXPECT_EQ(Item(2).bottom - Item(2).top, 28);
  RECT r{};
  // Indexes run from 0 to 3 here, so 4 is the first one refused.
  EXPECT_FALSE(SendMessageW(bar, TB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&r)));
}

TEST_F(ToolbarTest, TapsSendTheCommandToTheParentAndCheckButtonsToggle) {
  // The button at index i has command i + 1, so Tap(1) concerns command 2. The two check group
  // buttons are neighbours, which makes them one group.
  AddButtons({Button(0, 1), Button(1, 2, TBSTYLE_CHECK), Button(2, 3, TBSTYLE_BUTTON, 0),
              Button(0, 4, TBSTYLE_CHECKGROUP), Button(1, 5, TBSTYLE_CHECKGROUP)});
  rec.Clear();
  Tap(0);
  Tap(1);
  Tap(2);  // disabled
  // Command 3 is missing because its button was made with state 0. The check button sends its
  // command as well as changing its state.
  EXPECT_EQ(Commands(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(Is(TB_ISBUTTONCHECKED, 2));
  Tap(1);
  EXPECT_FALSE(Is(TB_ISBUTTONCHECKED, 2));
  // A check group holds one checked button; tapping it again keeps it.
  Tap(3);
  EXPECT_TRUE(Is(TB_ISBUTTONCHECKED, 4));
  Tap(4);
  EXPECT_FALSE(Is(TB_ISBUTTONCHECKED, 4));
  EXPECT_TRUE(Is(TB_ISBUTTONCHECKED, 5));
  Tap(4);
  EXPECT_TRUE(Is(TB_ISBUTTONCHECKED, 5));
  // Sliding off before letting go sends nothing.
  rec.Clear();
  Pen(WM_LBUTTONDOWN, Middle(0));
  Pen(WM_MOUSEMOVE, POINT{200, 200});
  // The press captured the pen, so the bar still gets this release far outside its window. It has
  // to give the capture up even though no command goes out.
  Pen(WM_LBUTTONUP, POINT{200, 200});
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ToolbarTest, StateMessagesWorkByCommandId) {
  AddButtons({Button(0, 32772), Separator(), Button(1, 32771)});
  struct Case {
    UINT set;
    UINT query;
    BYTE bit;
  } cases[] = {{TB_ENABLEBUTTON, TB_ISBUTTONENABLED, TBSTATE_ENABLED},
               {TB_CHECKBUTTON, TB_ISBUTTONCHECKED, TBSTATE_CHECKED},
               {TB_PRESSBUTTON, TB_ISBUTTONPRESSED, TBSTATE_PRESSED},
               {TB_HIDEBUTTON, TB_ISBUTTONHIDDEN, TBSTATE_HIDDEN}};
  // Setting and then clearing each bit leaves the button visible again after the last row, which
  // the position check at the end needs.
  for (const Case& c : cases) {
    for (bool on : {true, false}) {
      // The new value travels in the low word of lParam. The result says whether the button was
      // found, so it is true when switching off too.
      EXPECT_TRUE(SendMessageW(bar, c.set, 32771, MAKELPARAM(on ? 1 : 0, 0))) << c.set;
      EXPECT_EQ(Is(c.query, 32771) != 0, on) << c.set;
      EXPECT_EQ((SendMessageW(bar, TB_GETSTATE, 32771, 0) & c.bit) != 0, on) << c.set;
    }
    EXPECT_FALSE(SendMessageW(bar, c.set, 999, MAKELPARAM(1, 0)));
    EXPECT_FALSE(Is(c.query, 999));
  }
  // An unknown id gives -1, since 0 is a valid state with no bits set.
  EXPECT_EQ(SendMessageW(bar, TB_GETSTATE, 999, 0), -1);
  // Separators count as indexes: the button is the third item, although it is only the second
  // button.
  EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 32771, 0), 2);
  // A hidden button takes no room.
  SendMessageW(bar, TB_HIDEBUTTON, 32772, MAKELPARAM(1, 0));
  // The hidden first button contributes 0 and the separator 6, so the last button starts at 6. Its
  // index is still 2, as hiding removes nothing.
  EXPECT_EQ(Item(2).left, 6);
}

TEST_F(ToolbarTest, DeletingAndStyleBitsAsTheFrameDoesThem) {
  std::vector<TBBUTTON> buttons;
  for (int i = 0; i < 11; ++i) buttons.push_back(Button(i % 3, 100 + i));
  AddButtons(buttons);
  while (SendMessageW(bar, TB_BUTTONCOUNT, 0, 0) > 10) {
    // The last index is worked out afresh each time round. The assertion also ends the loop: if a
    // deletion failed, the count would never fall to 10.
    ASSERT_TRUE(SendMessageW(bar, TB_DELETEBUTTON, SendMessageW(bar, TB_BUTTONCOUNT, 0, 0) - 1, 0));
  }
  // The ids were 100 to 110 at indexes 0 to 10. Only the last went, so 109 is still at index 9 and
  // index 10 no longer exists.
  EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 110, 0), -1);
  EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 109, 0), 9);
  EXPECT_FALSE(SendMessageW(bar, TB_DELETEBUTTON, 10, 0));
  const LRESULT style = SendMessageW(bar, TB_GETSTYLE, 0, 0);
  // The message replaces the style, so the old bits are sent along with the new one.
  SendMessageW(bar, TB_SETSTYLE, 0, style | 0x10);
  EXPECT_EQ(SendMessageW(bar, TB_GETSTYLE, 0, 0), style | 0x10);
  // The window style keeps its high bits.
  EXPECT_NE(GetWindowLongW(bar, GWL_STYLE) & WS_CHILD, 0);
}

TEST_F(ToolbarTest, HoldingAButtonShowsItsTooltipUntilLetGo) {
  // Texts are matched to buttons with separators skipped: indexes 0, 2 and 3 take texts 0, 1 and
  // 2.
  AddButtons({Button(0, 1), Separator(), Button(1, 2), Button(2, 3)});
  // The texts are copied: the caller's buffers may change afterwards.
  WCHAR first[32] = u"Вырезать фрагмент";
  WCHAR second[32] = u"Поставить закладку";
  WCHAR third[32] = u"Увеличить масштаб";
  LPCWSTR tips[] = {first, second, third};
  EXPECT_TRUE(SendMessageW(bar, TB_SETTOOLTIPS, 3, reinterpret_cast<LPARAM>(tips)));
  // Changing the first letters after the call makes the title checks below fail if the bar kept
  // the pointers.
  first[0] = u'X';
  second[0] = u'X';
  Pen(WM_LBUTTONDOWN, Middle(2));
  EXPECT_EQ(ctl::GetToolbarTipWindow(bar), nullptr);
  // Brackets the delay: no tip 499 ms after the press, a tip at 501 ms.
  display.now += 499;
  FakeDisplay::Pump();
  EXPECT_EQ(ctl::GetToolbarTipWindow(bar), nullptr);
  display.now += 2;
  FakeDisplay::Pump();
  HWND tip = ctl::GetToolbarTipWindow(bar);
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(IsWindowVisible(tip));
  // The second button that is not a separator: the second text.
  EXPECT_EQ(wm::GetWindowTitle(tip), u"Поставить закладку");
  rec.Clear();
  // A press long enough to bring up the tip is still a click: letting go on the button destroys
  // the tip and sends its command.
  Pen(WM_LBUTTONUP, Middle(2));
  EXPECT_FALSE(IsWindow(tip));
  EXPECT_EQ(Commands(), std::vector<int>{2});
  // Sliding off hides it too.
  display.now += 1000;
  Pen(WM_LBUTTONDOWN, Middle(0));
  display.now += 600;
  FakeDisplay::Pump();
  ASSERT_NE(ctl::GetToolbarTipWindow(bar), nullptr);
  EXPECT_EQ(wm::GetWindowTitle(ctl::GetToolbarTipWindow(bar)), u"Вырезать фрагмент");
  Pen(WM_MOUSEMOVE, POINT{200, 200});
  EXPECT_EQ(ctl::GetToolbarTipWindow(bar), nullptr);
  Pen(WM_LBUTTONUP, POINT{200, 200});
  // No text for the button: no tip.
  display.now += 1000;
  // This list of one text replaces the three before it. Index 3 is the third button that is not a
  // separator, so it is now without a text.
  SendMessageW(bar, TB_SETTOOLTIPS, 1, reinterpret_cast<LPARAM>(tips));
  Pen(WM_LBUTTONDOWN, Middle(3));
  display.now += 600;
  FakeDisplay::Pump();
  EXPECT_EQ(ctl::GetToolbarTipWindow(bar), nullptr);
  Pen(WM_LBUTTONUP, Middle(3));
}

TEST_F(ToolbarTest, ImagesAreDrawnOverTheFaceWithTheirGreyLeftOut) {
  AddButtons({Button(0, 1), Button(2, 2, TBSTYLE_BUTTON, 0)});
  UpdateWindow(bar);
  gdi::Surface s{};
  // The bar sits at (0, 0) in its parent, so its item coordinates can be used on the parent's
  // surface unchanged.
  ASSERT_TRUE(wm::GetWindowSurface(top, &s));
  const RECT r0 = Item(0);
  // The image is centred in the button: with a 23-pixel width, (23 - 16) / 2 puts it 3 pixels in.
  // Offset 8 then falls on the image's solid part and offset 1 in its 4 x 4 grey corner.
  const int x0 = r0.left + (r0.right - r0.left - 16) / 2;
  const int y0 = r0.top + (r0.bottom - r0.top - 16) / 2;
  EXPECT_EQ(wmtest::PixelAt(s, x0 + 8, y0 + 8), 0xFF0000u);
  EXPECT_EQ(wmtest::PixelAt(s, x0 + 1, y0 + 1), 0xD4D0C8u);  // the bar face
  // The disabled one shows its shape in grey.
  const RECT r1 = Item(1);
  const int x1 = r1.left + (r1.right - r1.left - 16) / 2;
  const int y1 = r1.top + (r1.bottom - r1.top - 16) / 2;
  // This image is blue in the strip, so the grey comes from the disabled drawing. The corner stays
  // transparent there too.
  EXPECT_EQ(wmtest::PixelAt(s, x1 + 8, y1 + 8), 0x808080u);
  EXPECT_EQ(wmtest::PixelAt(s, x1 + 1, y1 + 1), 0xD4D0C8u);
}

TEST_F(ToolbarTest, BitmapThatIsNotThereIsRefused) {
  TBADDBITMAP missing{GetModuleHandleW(nullptr), 301};
  EXPECT_EQ(SendMessageW(bar, TB_ADDBITMAP, 2, reinterpret_cast<LPARAM>(&missing)), -1);
  // Images after the first strip count on from it.
  TBADDBITMAP again{GetModuleHandleW(nullptr), 300};
  // The result is 3, right after the fixture's images 0 to 2. The refused call asked for two
  // images and reserved no numbers for them.
  EXPECT_EQ(SendMessageW(bar, TB_ADDBITMAP, 3, reinterpret_cast<LPARAM>(&again)), 3);
}

}  // namespace
