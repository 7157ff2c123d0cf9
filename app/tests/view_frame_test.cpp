// The map view inside the program's main frame: the host handed to the
// frame, status and hint texts, full screen and the taskbar, the focus
// coming back after a dialog, and the popup's window commands.
#include <gtest/gtest.h>

#include <string>

#include "app/main_frame.h"
#include "app/startup_windows.h"
#include "app/taskbar.h"
#include "app/tests/view_test_fixture.h"
#include "platform/fw/control_bars.h"
#include "platform/wm/winuser.h"

using namespace viewtest;

namespace {

// Drives the map view inside the program's real main frame and checks the result on the windows
// themselves as well as in the view's fields. SetUp starts the program, the tests act through the
// view, frame and driver, and TearDown closes it again. The taskbar is shared state: full screen
// hides it, while a dialog, minimising or leaving full screen brings it back. The view's focus
// state and SIP call count tell a first focus from a regained one.
class ViewInFrame : public ViewTestBase<CMainFrame> {
 protected:
  void SetUp() override {
    ForgetTaskBar();
    Start();
  }
  void TearDown() override { Close(); }

  // The window is looked up on each call, and a missing bar also counts as not shown. An
  // expectation of false therefore means more when the same test has seen the bar visible.
  static bool TaskBarShown() {
    HWND bar = ::FindWindowW(u"HHTaskBar", nullptr);
    return bar != nullptr && ::IsWindowVisible(bar);
  }
  // The focus goes to another window and comes back to the view, as around
  // a dialog.
  void FocusAwayAndBack() {
    CWnd other;
    // A failed ASSERT here returns from this helper only; the calling test runs on.
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr));
    other.SetFocus();
    // Pumping lets the focus messages arrive, so that the -1 is in place before the focus returns.
    driver.PumpUntilIdle();
    EXPECT_EQ(view->FocusState, -1);
    other.DestroyWindow();
    view->SetFocus();
    driver.PumpUntilIdle();
  }
};

TEST_F(ViewInFrame, TheInitialUpdateMakesTheViewTheFramesHost) {
  EXPECT_EQ(frame->GetViewHost(), static_cast<MapHost*>(view));
  EXPECT_EQ(GetMainFrame(), frame);
}

TEST_F(ViewInFrame, StatusTextAndHintGoToTheFrame) {
  view->ShowStatusText(u"Готово", 0, 0);
  EXPECT_EQ(Utf16ToUtf8(std::u16string(frame->GetStatusBar().GetPaneText(0))), "Готово");
  ASSERT_NE(frame->GetHint(), nullptr);
  view->ShowHint(u"Увеличить масштаб", 60, 150);
  EXPECT_TRUE(frame->GetHint()->IsWindowVisible());
  // A null text hides the hint; the position is then irrelevant.
  view->ShowHint(nullptr, 0, 0);
  EXPECT_FALSE(frame->GetHint()->IsWindowVisible());
}

TEST_F(ViewInFrame, TheFirstFocusLeavesTheScreenAsItIs) {
  // The first focus sets the state to 1 without a SIP call; only a focus that had been lost adds
  // to the count.
  EXPECT_EQ(view->FocusState, 1);
  EXPECT_EQ(view->sipCalls, 0);
}

TEST_F(ViewInFrame, RegainingTheFocusInFullScreenHidesTheTaskbarAgain) {
  view->FullScreen = 1;
  view->SetFullScreen(1);
  ASSERT_FALSE(TaskBarShown());
  // The bar has to be visible again here, or its absence after the focus returns would prove
  // nothing.
  ShowTaskBar(1);  // a dialog showed it
  ASSERT_TRUE(TaskBarShown());
  FocusAwayAndBack();
  EXPECT_EQ(view->sipCalls, 1);
  EXPECT_EQ(view->FocusState, 1);
  EXPECT_FALSE(TaskBarShown());
  // Not while a command of the popup runs.
  view->RestoreFullScreenOnFocus = 0;
  ShowTaskBar(1);
  FocusAwayAndBack();
  // The count is still the 1 from the first round trip, so this second one added nothing.
  EXPECT_EQ(view->sipCalls, 1);
  EXPECT_TRUE(TaskBarShown());
}

TEST_F(ViewInFrame, RegainingTheFocusOutsideFullScreenShowsTheTaskbar) {
  ASSERT_TRUE(TaskBarShown());
  FocusAwayAndBack();
  EXPECT_EQ(view->sipCalls, 1);
  EXPECT_TRUE(TaskBarShown());
}

TEST_F(ViewInFrame, FullScreenSwapsTheScrollBarsAndHidesTheBars) {
  ASSERT_EQ(view->ShowScrollBar, 1);
  // The full-screen setting differs from the normal one, which makes the swap visible: 1 goes to
  // the backup and 0 takes its place.
  view->ShowScrollBarFullScreen = 0;
  EXPECT_EQ(view->SetFullScreen(1), 0);
  EXPECT_EQ(view->ShowScrollBarBak, 1);
  EXPECT_EQ(view->ShowScrollBar, 0);
  EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
  EXPECT_FALSE(TaskBarShown());
  EXPECT_FALSE(frame->GetCommandBar().IsWindowVisible());
  EXPECT_FALSE(frame->GetStatusBar().IsWindowVisible());
  RECT r{};
  frame->GetWindowRect(&r);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
  // The page follows the larger window.
  RECT client{};
  view->GetClientRect(&client);
  // For example, 320 pixels at zoom 2 and 0.25 metres per pixel make a page 160 metres high.
  EXPECT_NEAR(view->PageH, client.bottom * view->Zoom * view->MetresPerPixelY, 1e-6);

  EXPECT_EQ(view->SetFullScreen(0), 0);
  EXPECT_TRUE(TaskBarShown());
  EXPECT_TRUE(frame->GetCommandBar().IsWindowVisible());
  EXPECT_EQ(view->ShowScrollBar, 0) << "leaving keeps the full-screen bars";
  EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
}

TEST_F(ViewInFrame, ToggleAndApplyFollowTheStoredState) {
  view->ToggleFullScreen();
  EXPECT_EQ(view->FullScreen, 1);
  EXPECT_FALSE(TaskBarShown());
  view->ToggleFullScreen();
  EXPECT_EQ(view->FullScreen, 0);
  EXPECT_TRUE(TaskBarShown());
  view->FullScreen = 1;
  // Both panel flags are cleared so that the ones found below must come from ApplyFullScreen.
  Engine()->Panels->ShowButPanel = 0;
  Engine()->Panels->ShowAllPanel = 0;
  view->ApplyFullScreen();
  EXPECT_FALSE(TaskBarShown());
  EXPECT_EQ(Engine()->Panels->ShowButPanel, 1);
  EXPECT_EQ(Engine()->Panels->ShowAllPanel, 1);
}

TEST_F(ViewInFrame, MinimiseInFullScreenGivesTheTaskbarBackFirst) {
  view->FullScreen = 1;
  view->SetFullScreen(1);
  ASSERT_FALSE(TaskBarShown());
  // The bar was hidden for this window's sake, so it must be back once the window is only an icon.
  driver.Command(kCmdMinimise);
  EXPECT_TRUE(TaskBarShown());
  EXPECT_TRUE(frame->IsIconic());
}

TEST_F(ViewInFrame, ExitFromTheTapMenuClosesTheProgram) {
  // The answer is queued first because the popup opens while the time advances.
  driver.QueuePopupAnswer(kCmdExit);
  view->Tracker.Press(40, 40, driver.Now());
  driver.AdvanceTime(2 * CQuorView::kTickMs);
  ASSERT_EQ(driver.Popups().size(), 1u);
  EXPECT_EQ(GetMainFrame(), nullptr) << "the frame closed";
  EXPECT_TRUE(wm::QuitPosted());
  EXPECT_FALSE(SettingValue(folder.ReadText("town/set.txt"), "MapScale").empty()) << "the view was stored";
  // The windows are gone but TearDown still calls Close, so the stale pointers are cleared.
  frame = nullptr;
  view = nullptr;
}

TEST_F(ViewInFrame, LoadingFullScreenEntersItBeforeThePositionIsRestored) {
  // Closing stores the view's settings, so the files are written only afterwards; otherwise the
  // close could overwrite them.
  Close();
  folder.WriteText("setglb.txt", "FullScreen = 1\r\nShowScrollBar = 0\r\n");
  folder.WriteText("town/set.txt", "MapX = 1000.000000\r\nMapY = 3000.000000\r\nMapScale = 2.000000\r\n");
  Reopen();
  EXPECT_EQ(view->FullScreen, 1);
  EXPECT_FALSE(TaskBarShown());
  EXPECT_FALSE(frame->GetStatusBar().IsWindowVisible());
  // The position is that of the full-screen page.
  EXPECT_DOUBLE_EQ(view->Zoom, 2.0);
  // The origin must come back exactly as stored; a change of page size after restoring it could
  // move it.
  EXPECT_NEAR(view->X, 1000.0, 1e-6);
  EXPECT_NEAR(view->Y, 3000.0, 1e-6);
}

}  // namespace
