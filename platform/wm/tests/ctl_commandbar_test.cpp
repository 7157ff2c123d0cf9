// The command bar: where it lies, its menu button and the menu it opens,
// commands and tooltips going to and for the frame.
#include "platform/wm/ctl_commandbar.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi_surface.h"
#include "platform/text/resources.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;
using wmtest::Msg;
using wmtest::Recorder;

namespace {

// Checks the command bar by using it as a pen would. The fixture registers a menu template, puts a
// hook in place of popup tracking and makes a recorded frame window. Each test then creates a bar
// owned by that frame, adds the menu and buttons, and taps at points the bar itself reports for
// its items. The outcome is read from three places: the popup calls the hook kept, the messages
// the recorder saw, and the state of the windows. Injected input needs a Pump before its effect is
// checked.
const MENUTEMPLATEITEM kMenu[] = {
    {MF_POPUP, 0, "Меню"},
    {MF_STRING, 32856, "Открыть карту..."},
    {MF_STRING | MF_END, 57665, "Выход"},
    {MF_POPUP | MF_END, 0, "Масштаб"},
    {MF_STRING | MF_END, 32835, "1"},
};
// The template is a flat list in which MF_POPUP opens a nested level and MF_END closes one. The
// five entries therefore make two top items, the first holding 32856 and 57665, the second holding
// 32835.
const MENUTEMPLATE kMenuTemplate = {kMenu, sizeof kMenu / sizeof kMenu[0]};
const ResourceItem kResources[] = {{ResKind::Menu, 128, &kMenuTemplate, sizeof kMenuTemplate}};

struct PopupCall {
  HMENU menu;
  UINT flags;
  int x;
  int y;
  HWND owner;
};
// Global because the hook is a plain function with no context argument; SetUp empties it for each
// test.
std::vector<PopupCall> g_popups;
// What the hook returns as the chosen command. It must be set before the tap, since the hook
// answers while the tap is being handled.
UINT g_answer = 0;

UINT RecordPopup(HMENU menu, UINT flags, int x, int y, HWND owner) {
  g_popups.push_back(PopupCall{menu, flags, x, y, owner});
  return g_answer;
}

class CommandBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterResources(kResources, 1);
    g_popups.clear();
    g_answer = 0;
    wm::SetPopupMenuHook(RecordPopup);
    frame = rec.Top(0, 26, 240, 268);
    FakeDisplay::Pump();
  }
  // The hook and the resources are global to the process, so they are taken back here to keep them
  // out of later tests.
  void TearDown() override {
    wm::SetPopupMenuHook(nullptr);
    ClearResources();
  }
  // Gives screen coordinates, which is what the pointer injection takes, while TB_GETITEMRECT
  // answers in the bar's client coordinates. The index counts the menu button as item 0 when there
  // is one.
  POINT Middle(HWND bar, int index) {
    RECT r{};
    SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(bar, &p);
    return p;
  }
  // Press and release are pumped separately so that the bar handles one before the other comes.
  // The clock then moves on a second, which keeps the next tap from pairing with this one as a
  // double tap.
  void Tap(POINT p) {
    wm::InjectPointer(WM_LBUTTONDOWN, p.x, p.y);
    FakeDisplay::Pump();
    wm::InjectPointer(WM_LBUTTONUP, p.x, p.y);
    FakeDisplay::Pump();
    display.now += 1000;
  }
  std::vector<int> FrameCommands() const {
    std::vector<int> ids;
    for (const Msg& m : rec.Of(WM_COMMAND)) {
      if (m.hwnd == frame) ids.push_back(LOWORD(m.wParam));
    }
    return ids;
  }

  // Declared before the recorder, so it is built first and destroyed last.
  FakeDisplay display;
  Recorder rec;
  HWND frame = nullptr;
};

TEST_F(CommandBarTest, LiesAlongTheBottomOfTheWorkAreaOutsideTheFrame) {
  // The height follows the resolution: 26 at 96 dpi becomes 26 * 192 / 96 = 52 at 192 dpi.
  struct Case {
    int dpi;
    int height;
  } cases[] = {{96, 26}, {192, 52}};
  for (const Case& c : cases) {
    // The metrics are read, changed and written back so that the other fields stay as they were.
    // This comes before the bar is created, which then takes its size from them.
    gdi::ScreenMetrics m = gdi::GetScreenMetrics();
    m.dpiX = m.dpiY = c.dpi;
    gdi::SetScreenMetrics(m);
    HWND bar = CommandBar_Create(nullptr, frame, 59392);
    ASSERT_NE(bar, nullptr);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT r{};
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.left, work.left) << c.dpi;
    EXPECT_EQ(r.right, work.right) << c.dpi;
    EXPECT_EQ(r.bottom, work.bottom) << c.dpi;
    EXPECT_EQ(CommandBar_Height(bar), c.height) << c.dpi;
    // The frame is passed as the parent but becomes the owner: the bar is a top-level window, so
    // it can lie outside the frame's rectangle.
    EXPECT_EQ(GetWindowLongW(bar, GWL_STYLE) & WS_CHILD, 0);
    EXPECT_EQ(GetWindow(bar, GW_OWNER), frame);
    EXPECT_EQ(GetWindowLongW(bar, GWL_ID), 59392);
    EXPECT_TRUE(CommandBar_IsVisible(bar));
    CommandBar_Show(bar, FALSE);
    EXPECT_FALSE(CommandBar_IsVisible(bar));
    CommandBar_Destroy(bar);
    EXPECT_FALSE(IsWindow(bar));
  }
  // The bar goes with its frame.
  HWND bar = CommandBar_Create(nullptr, frame, 59392);
  DestroyWindow(frame);
  EXPECT_FALSE(IsWindow(bar));
}

TEST_F(CommandBarTest, MenuButtonComesFirstAndOpensTheMenuForTheFrame) {
  HWND bar = CommandBar_Create(nullptr, frame, 59392);
  ASSERT_TRUE(CommandBar_InsertMenubar(bar, nullptr, 128, 65535));
  // No resource has the id 999; the failed call must leave no button behind, which the count of 2
  // below confirms.
  EXPECT_FALSE(CommandBar_InsertMenubar(bar, nullptr, 999, 0));
  TBBUTTON b{};
  b.idCommand = 32772;
  b.fsState = TBSTATE_ENABLED;
  ASSERT_TRUE(CommandBar_AddButtons(bar, 1, &b));
  EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 2);
  HMENU menu = CommandBar_GetMenu(bar, 0);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(CommandBar_GetMenu(bar, 1), nullptr);
  FakeDisplay::Pump();

  // Cleared after the pump, so that messages from building the bar are not taken for results of
  // the tap.
  rec.Clear();
  g_answer = 32856;
  Tap(Middle(bar, 0));
  ASSERT_EQ(g_popups.size(), 1u);
  EXPECT_EQ(g_popups[0].menu, menu);
  EXPECT_EQ(g_popups[0].owner, frame);
  // Opened upwards from the bar's top edge.
  RECT r{};
  GetWindowRect(bar, &r);
  EXPECT_EQ(g_popups[0].y, r.top);
  EXPECT_NE(g_popups[0].flags & TPM_BOTTOMALIGN, 0u);
  EXPECT_FALSE(rec.Of(WM_INITMENUPOPUP).empty());
  EXPECT_EQ(rec.Of(WM_INITMENUPOPUP)[0].hwnd, frame);
  // The id the hook returned reaches the frame as one WM_COMMAND.
  EXPECT_EQ(FrameCommands(), std::vector<int>{32856});

  // The toolbar buttons report to the frame too.
  rec.Clear();
  Tap(Middle(bar, 1));
  EXPECT_EQ(FrameCommands(), std::vector<int>{32772});
  // The frame is not deactivated by a tap on its bar, nor by showing it.
  EXPECT_EQ(GetActiveWindow(), frame);
  ShowWindow(bar, SW_HIDE);
  ShowWindow(bar, SW_SHOW);
  FakeDisplay::Pump();
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_TRUE(IsWindowVisible(bar));
}

TEST_F(CommandBarTest, TooltipsCountTheMenuButtonFirst) {
  HWND bar = CommandBar_Create(nullptr, frame, 59392);
  CommandBar_InsertMenubar(bar, nullptr, 128, 0);
  TBBUTTON b{};
  b.idCommand = 32797;
  b.fsState = TBSTATE_ENABLED;
  CommandBar_AddButtons(bar, 1, &b);
  // One text for each item in order, so the added button at index 1 takes the second text.
  LPCWSTR tips[] = {u"Вызвать меню", u"Вырезать фрагмент"};
  ASSERT_TRUE(CommandBar_AddToolTips(bar, 2, tips));
  FakeDisplay::Pump();
  const POINT p = Middle(bar, 1);
  wm::InjectPointer(WM_LBUTTONDOWN, p.x, p.y);
  FakeDisplay::Pump();
  // The pen is still down: the clock passes the hold time and the next pump lets the bar act on
  // it.
  display.now += 600;
  FakeDisplay::Pump();
  HWND tip = ctl::GetToolbarTipWindow(bar);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(wm::GetWindowTitle(tip), u"Вырезать фрагмент");
  // Shown above the bar, on the screen.
  RECT tr{};
  RECT br{};
  GetWindowRect(tip, &tr);
  GetWindowRect(bar, &br);
  EXPECT_LE(tr.bottom, br.top);
  EXPECT_GE(tr.left, 0);
  EXPECT_LE(tr.right, 240);
  wm::InjectPointer(WM_LBUTTONUP, p.x, p.y);
  FakeDisplay::Pump();
}

}  // namespace
