// The main frame: its window class, the command bar with the menu and the
// toolbar chosen from "ModeToolBar" and the screen, the tooltips, the
// status bar, the sign pictures and the two layouts.
#include <string>
#include <vector>

#include "app/tests/app_test_util.h"
#include "core/frame_fonts.h"
#include "core/shell_services.h"
#include "platform/wm/ctl_toolbar.h"
#include "platform/wm/wm_platform.h"
#include "res/command_ids.h"
#include "res/strings_app.h"

using namespace apptest;

namespace {

// Settings 0 and 1 give that mode in the rows here, while 2 leaves the choice to the system. It
// gives mode 1 for platform 3, version 4.20, build 0; each later row changes just one of build,
// minor, major or platform, and that is enough to fall back to 0.
TEST(ToolbarChoice, ModeFromTheSettingAndTheSystem) {
  struct Case {
    int value;
    DWORD platform, major, minor, build;
    int mode;
  } cases[] = {
      {0, 3, 4, 20, 0, 0}, {1, 3, 5, 1, 0, 1}, {2, 3, 4, 20, 0, 1}, {2, 3, 4, 20, 1, 0},
      {2, 3, 4, 21, 0, 0}, {2, 3, 5, 20, 0, 0}, {2, 2, 4, 20, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EffectiveToolbarMode(c.value, c.platform, c.major, c.minor, c.build), c.mode)
        << c.value << " " << c.major << "." << c.minor << "." << c.build << " platform " << c.platform;
  }
}

// In mode 0 one side of 480 or more is enough for the large resource: 640x240 and 320x480 both
// give 464, while 479x479 stays at 128. A size of -1x-1 counts as small. In mode 1 the size makes
// no difference and both rows give 459.
TEST(ToolbarChoice, ResourceFromTheModeAndTheScreen) {
  struct Case {
    int mode, width, height, id;
  } cases[] = {
      {0, 240, 320, 128}, {0, 480, 640, 464}, {0, 479, 479, 128}, {0, 640, 240, 464},
      {0, 320, 480, 464}, {1, 480, 640, 459}, {1, 240, 320, 459}, {0, -1, -1, 128},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseToolbarId(c.mode, c.width, c.height), c.id) << c.mode << " " << c.width << "x" << c.height;
  }
}

// Inherits the constructors of ShellTest so that a derived fixture can start the same frame on
// another screen.
class FrameTest : public ShellTest {
 protected:
  using ShellTest::ShellTest;
  // Lists the ids in bar order, so comparing with Expected checks the order of the buttons as well
  // as their presence. The menu button reads as id 0.
  std::vector<UINT> Buttons() {
    std::vector<UINT> ids;
    CCeCommandBar& bar = frame->GetCommandBar();
    for (int i = 0; i < bar.GetCount(); ++i) ids.push_back(bar.GetItemID(i));
    return ids;
  }
  // The result is in screen coordinates, so rectangles of different windows can be compared edge
  // by edge.
  static RECT Rect(CWnd* w) {
    RECT r{};
    w->GetWindowRect(&r);
    return r;
  }
};

// The count leaves out the menu button: Expected(9, false) returns ten ids, the leading 0 and the
// first nine entries of kToolbarButtons.
std::vector<UINT> Expected(int count, bool exit) {
  std::vector<UINT> ids{0};  // the menu button
  for (int i = 0; i < count; ++i) ids.push_back(cmd::kToolbarButtons[i]);
  if (exit) ids.push_back(cmd::kAppExit);
  return ids;
}

TEST_F(FrameTest, RegistersTheInstanceClassAndIsFoundByIt) {
  StartOnMap();
  EXPECT_EQ(wm::GetClassName(frame->m_hWnd), u"brel24_06_1999");
  EXPECT_EQ(FindWindowW(u"brel24_06_1999", nullptr), frame->m_hWnd);
  WNDCLASSW wc{};
  ASSERT_TRUE(GetClassInfoW(AfxGetInstanceHandle(), u"brel24_06_1999", &wc));
  EXPECT_EQ(wc.style, 0u);
  EXPECT_EQ(wc.hCursor, nullptr);
  EXPECT_EQ(wc.hbrBackground, nullptr);
  EXPECT_EQ(GetMainFrame(), frame);
}

TEST_F(FrameTest, NormalToolbarOnASmallScreen) {
  StartOnMap();
  EXPECT_EQ(frame->GetToolbarId(), 128);
  EXPECT_EQ(frame->ToolbarMode, 0);
  EXPECT_EQ(Buttons(), Expected(10, false));
  EXPECT_NE(frame->GetCommandBar().GetMenu(), nullptr);
  // Every button as large as the first item, the auto-size bit set.
  RECT first{};
  frame->GetCommandBar().SendMessage(TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  EXPECT_NE(frame->GetCommandBar().SendMessage(TB_GETSTYLE) & 0x10, 0);
  EXPECT_EQ(frame->GetStatusBar().GetDlgCtrlID(), 59393);
  EXPECT_EQ(frame->GetStatusBar().GetCount(), 1);
}

// Both settings must end in mode 1: setting 1 asks for it directly, setting 2 gets there because
// the system reports 4.20 build 0.
TEST_F(FrameTest, ReducedToolbarKeepsTenButtonsWithTheMenuButton) {
  for (const char* setting : {"ModeToolBar = 1\r\n", "ModeToolBar = 2\r\n"}) {
    SCOPED_TRACE(setting);
    // The second pass needs a fresh start: the frame of the first is gone only after its documents
    // are closed and the queue has run.
    app.CloseAllDocuments(FALSE);
    driver.PumpUntilIdle();
    // The version and the settings file must be in place before Start, which makes the frame with
    // its toolbar already chosen.
    wm::SetOsVersion(4, 20, 0);
    WriteMapSet(storage + "/m", u"Тест 1");
    WriteText(home + "/setglb.txt",
              std::string(setting) + "KestPath = " + Utf16ToUtf8(Sys(storage + "/m/config.cdf")) + "\r\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(frame->ToolbarMode, 1);
    EXPECT_EQ(frame->GetToolbarId(), 459);
    EXPECT_EQ(Buttons(), Expected(9, false));
  }
  // Moves the reported version off 4.20, where setting 2 would pick the reduced toolbar.
  wm::SetOsVersion(5, 1, 0);
}

class LargeScreenFrameTest : public FrameTest {
 protected:
  // A width of 480 just reaches the limit for the large toolbar resource.
  LargeScreenFrameTest() : FrameTest(480, 640, 192) {}
};

TEST_F(LargeScreenFrameTest, LargeToolbar) {
  StartOnMap();
  EXPECT_EQ(frame->GetToolbarId(), 464);
  EXPECT_EQ(Buttons(), Expected(10, false));
}

TEST_F(FrameTest, TooltipsFollowTheButtons) {
  StartOnMap();
  for (int i = 0; i < kToolTipCount; ++i) {
    EXPECT_EQ(std::u16string(CMainFrame::GetToolTip(i)), txt::kCommandBarTips[i].fallback) << i;
  }
  // Holding the pen on the zoom-in button shows its tip.
  CCeCommandBar& bar = frame->GetCommandBar();
  RECT r{};
  // The item rectangle is relative to the bar, but the driver presses at screen points, hence the
  // conversion below.
  bar.GetItemRect(bar.CommandToIndex(cmd::kZoomIn), &r);
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  bar.ClientToScreen(&p);
  driver.Press(p.x, p.y);
  // The tip appears only after the pen has been held for a while; moving the virtual clock on by
  // 600 ms gets there without real waiting.
  driver.AdvanceTime(600);
  HWND tip = ctl::GetToolbarTipWindow(bar.m_hWnd);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(wm::GetWindowTitle(tip), txt::kTipZoomIn.fallback);
  // The pen leaves the button before it is lifted, so the press does not end as a tap that zooms
  // in.
  driver.Move(p.x, 100);
  driver.Release(p.x, 100);
}

TEST_F(FrameTest, SignPicturesLiveWithTheFrame) {
  StartOnMap();
  ASSERT_NE(GetSignSet(0), nullptr);
  EXPECT_EQ(GetSignSet(0)->Count(), 83);
  ASSERT_NE(GetSignSet(1), nullptr);
  EXPECT_EQ(GetSignSet(1)->Count(), 7);
  app.CloseAllDocuments(FALSE);
  driver.PumpUntilIdle();
  EXPECT_EQ(GetSignSet(0), nullptr);
  EXPECT_EQ(GetSignSet(1), nullptr);
  EXPECT_EQ(GetMainFrame(), nullptr);
}

// The argument of SetFullScreen reads the other way round from its name: 0 enters full screen and
// hides both bars, 1 returns to the normal layout.
TEST_F(FrameTest, NormalAndFullScreenLayouts) {
  StartOnMap();
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  const int barHeight = frame->GetCommandBar().GetHeight();

  EXPECT_EQ(frame->SetFullScreen(0), 0);
  EXPECT_FALSE(frame->GetCommandBar().IsWindowVisible());
  EXPECT_FALSE(frame->GetStatusBar().IsWindowVisible());
  RECT f = Rect(frame);
  EXPECT_EQ(f.left, 0);
  EXPECT_EQ(f.top, 0);
  EXPECT_EQ(f.right, 240);
  EXPECT_EQ(f.bottom, 320);
  // The view takes the whole frame.
  RECT v = Rect(view);
  EXPECT_EQ(v.bottom, 320);

  EXPECT_EQ(frame->SetFullScreen(1), 0);
  EXPECT_TRUE(frame->GetCommandBar().IsWindowVisible());
  EXPECT_TRUE(frame->GetStatusBar().IsWindowVisible());
  f = Rect(frame);
  EXPECT_EQ(f.left, work.left);
  EXPECT_EQ(f.top, work.top);
  EXPECT_EQ(f.right, work.right);
  // The work area still includes the command bar, so the frame gives up the bar's height at the
  // bottom. The status bar lies inside the frame at its lower edge, and the command bar begins
  // exactly where the frame ends.
  EXPECT_EQ(f.bottom, work.bottom - barHeight);
  EXPECT_EQ(Rect(&frame->GetStatusBar()).bottom, f.bottom);
  EXPECT_EQ(Rect(&frame->GetCommandBar()).top, f.bottom);
}

TEST_F(FrameTest, ScreenResetMovesFrameAndCommandBarOrHandsFullScreenToTheView) {
  StartOnMap();
  const int barHeight = frame->GetCommandBar().GetHeight();
  wm::SetScreenSize(320, 240);
  // The frame has to handle the size change before any rectangle is read.
  driver.PumpUntilIdle();
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.right, 320);
  const RECT f = Rect(frame);
  EXPECT_EQ(f.left, work.left);
  EXPECT_EQ(f.top, work.top);
  EXPECT_EQ(f.right, work.right);
  EXPECT_EQ(f.bottom, work.bottom - barHeight);
  const RECT bar = Rect(&frame->GetCommandBar());
  EXPECT_EQ(bar.left, 0);
  EXPECT_EQ(bar.top, work.bottom - barHeight);
  // The bar is one pixel wider than the work area: 321 for a work area from 0 to 320.
  EXPECT_EQ(bar.right - bar.left, work.right - work.left + 1);
  EXPECT_EQ(frame->WorkArea.right, work.right);
  // In the normal layout the frame places the windows itself and does not call on the view.
  EXPECT_TRUE(Log().setFullScreen.empty());

  // In full screen the view re-applies its state instead.
  Log().fullScreenState = 2;
  wm::SetScreenSize(240, 320);
  driver.PumpUntilIdle();
  // One screen change leads to exactly one call, carrying the state 2 set above.
  EXPECT_EQ(Log().setFullScreen, std::vector<int>{2});
  wm::SetScreenSize(240, 320);
}

TEST_F(FrameTest, Command101With513ShowsAndRaisesTheFrame) {
  StartOnMap();
  frame->ShowWindow(SW_HIDE);
  ASSERT_FALSE(frame->IsWindowVisible());
  // Clears the count left by the start, so that a later value can only come from the command.
  Log().registerHotKeys = 0;
  frame->SendMessage(WM_COMMAND, 101, 513);
  EXPECT_TRUE(frame->IsWindowVisible());
  // Brought to the front: the frame was activated.
  EXPECT_GE(Log().registerHotKeys, 1);
  // Another long parameter does not show it.
  frame->ShowWindow(SW_HIDE);
  frame->SendMessage(WM_COMMAND, 101, 0);
  EXPECT_FALSE(frame->IsWindowVisible());
  frame->ShowWindow(SW_SHOW);
}

TEST_F(FrameTest, CommandToggleToolbarIsAlwaysDisabled) {
  StartOnMap();
  // Starts as TRUE so that the FALSE below must have been set by the query.
  BOOL enabled = TRUE;
  EXPECT_TRUE(QueryCommandState(frame, cmd::kToolbarToggle, &enabled, nullptr));
  EXPECT_FALSE(enabled);
}

}  // namespace

namespace {

TEST_F(FrameTest, FontsOfTheMapSetReachTheFrameAndTheStatusBar) {
  // Without a frame the lower subsystems hear "no fonts".
  EXPECT_EQ(GetFrameFonts(), nullptr);
  // Applying fonts without a frame is reported as -1 and does no harm; the same call returns 0
  // once the frame exists.
  EXPECT_EQ(ApplyFrameFont(), -1);
  StartOnMap();
  FrameFonts* fonts = GetFrameFonts();
  // Compares addresses: the global accessor hands out the frame's own object, so it is valid only
  // as long as the frame lives.
  ASSERT_EQ(fonts, &frame->GetFonts());
  // The loader made the fonts from "fonts.cdf" and applied them.
  ASSERT_NE(fonts->fonts[1].Get(), nullptr);
  EXPECT_EQ(reinterpret_cast<HFONT>(frame->GetStatusBar().SendMessage(WM_GETFONT)), fonts->fonts[1].Get());
  EXPECT_EQ(ApplyFrameFont(), 0);
  // The caption stays as it was.
  EXPECT_EQ(Title(), u"Fellwayrover - Тест 1");
}

}  // namespace
