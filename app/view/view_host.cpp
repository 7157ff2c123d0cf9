// The view's answers to the engine and the panels: redrawing, the hint,
// full screen and the scroll bars, and the tracking mode read from the
// navigation flags.
#include "app/main_frame.h"
#include "app/taskbar.h"
#include "app/view/quor_view.h"
#include "gps/gps_receiver_base.h"
#include "gps/route_guide_base.h"
#include "mapdata/map_engine.h"
#include "platform/shell/shell.h"
#include "platform/wm/ctl_scrollbar.h"
#include "platform/wm/winuser.h"

namespace {

constexpr DWORD kShellShow = SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON;  // 0x15
constexpr DWORD kShellHide = SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON;  // 0x2A

// A non-null result also proves that the frame exists, so callers that test it may use their frame
// pointer without a second check.
HWND MainWindow() {
  CMainFrame* frame = ::GetMainFrame();
  return frame != nullptr ? frame->GetSafeHwnd() : nullptr;
}

}  // namespace

// UpdateWindow makes the paint happen before this returns, whereas Invalidate below only marks the
// window for a later paint.
void CQuorView::RedrawNow() {
  if (m_hWnd == nullptr) return;
  CWnd::InvalidateRect(nullptr, TRUE);
  UpdateWindow();
}

void CQuorView::Invalidate() {
  if (m_hWnd != nullptr) CWnd::Invalidate(TRUE);
}

void CQuorView::ShowHint(const WCHAR* text, int x, int y) {
  CMainFrame* frame = ::GetMainFrame();
  if (frame != nullptr) frame->ShowHint(text, x, y);
}

// ---------------------------------------------------------------------------
// Full screen and scroll bars

void CQuorView::ApplyScrollBars() {
  // The state is recorded even without a window. The Win32 call below needs its leading colons, as
  // the view has a member of the same name.
  BarsShown = ShowScrollBar != 0 ? 1 : 0;
  if (m_hWnd == nullptr) return;
  ::ShowScrollBar(m_hWnd, SB_BOTH, BarsShown != 0);
  UpdateBars();
}

// Only 1 enters full screen; any other value leaves it. The frame's own SetFullScreen takes the
// opposite sense, 0 on entering and 1 on leaving. The FullScreen flag is not written here, so
// ToggleFullScreen does that itself.
int CQuorView::SetFullScreen(int on) {
  CMainFrame* frame = ::GetMainFrame();
  HWND main = MainWindow();
  if (main == nullptr) return -1;
  if (on != 1) {
    ShowTaskBar(1);
    SHFullScreen(main, kShellShow);
    frame->SetFullScreen(1);
    ApplyScrollBars();
    SetZoom(Zoom);
  } else {
    // The window setting is saved before the full-screen one replaces it, and both steps precede
    // ApplyScrollBars, which reads ShowScrollBar.
    ShowScrollBarBak = ShowScrollBar;
    ShowScrollBar = ShowScrollBarFullScreen;
    ApplyScrollBars();
    SetZoom(Zoom);
    ShowTaskBar(0);
    SHFullScreen(main, kShellHide);
    frame->SetFullScreen(0);
    SHFullScreen(main, kShellHide);
  }
  return 0;
}

int CQuorView::SetFullScreenSip() {
  CMainFrame* frame = ::GetMainFrame();
  HWND main = MainWindow();
  if (main == nullptr) return -1;
  // Outside full screen nothing is touched and the result is still 0.
  if (FullScreen == 1) {
    ShowTaskBar(0);
    SHFullScreen(main, kShellHide);
    frame->SetFullScreen(0);
  }
  return 0;
}

void CQuorView::ApplyFullScreen() {
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return;
  if (engine->Panels != nullptr) engine->Panels->ShowAllPanel = 1;
  if (FullScreen == 1) {
    // Full screen forces the button panel on, while the windowed case leaves its flag as it was.
    if (engine->Panels != nullptr) engine->Panels->ShowButPanel = 1;
    SetFullScreen(1);
  } else {
    SetFullScreen(0);
  }
}

void CQuorView::ToggleFullScreen() {
  if (FullScreen != 0) {
    SetFullScreen(0);
    FullScreen = 0;
  } else {
    SetFullScreen(1);
    FullScreen = 1;
  }
}

void CQuorView::Minimise() {
  CMainFrame* frame = ::GetMainFrame();
  HWND main = MainWindow();
  if (main == nullptr) return;
  // The shell's parts are given back before the window goes away. FullScreen stays 1, so
  // SetFullScreenSip can hide them again later.
  if (FullScreen == 1) {
    ShowTaskBar(1);
    SHFullScreen(main, kShellShow);
    frame->SetFullScreen(1);
  }
  UnregisterHotKeys();
  ::ShowWindow(main, SW_MINIMIZE);
}

void CQuorView::OnUpdateMinimise(CCmdUI* ui) { ui->Enable(TRUE); }

void CQuorView::Exit() {
  HWND main = MainWindow();
  // The message is posted, not sent, so the action that asked for the exit returns before the
  // window starts to close.
  if (main != nullptr) ::PostMessageW(main, WM_CLOSE, 0, 0);
}

// ---------------------------------------------------------------------------
// Tracking mode, kept in the flags of the receiver and the guide

int CQuorView::GetTrackingMode() {
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return 0;
  // The guide's full window wins over the receiver's flags. Without follow the heading-up flag
  // counts for nothing and the mode is 0.
  if (engine->Guide != nullptr && engine->Guide->GetFullWindow() != 0) return 3;
  GpsReceiverBase* gps = engine->Gps.get();
  if (gps == nullptr || gps->GetFollow() == 0) return 0;
  return gps->GetHeadingUp() != 0 ? 2 : 1;
}

void CQuorView::SetTrackingMode(int mode) {
  // The old mode has to be read before the flags below change, since it is derived from them.
  PrevTrackingMode = GetTrackingMode();
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return;
  // Mode 2 sets both follow and heading up, mode 1 only follow, mode 3 only the guide's full
  // window; any other number clears all three.
  const int follow = mode == 1 || mode == 2 ? 1 : 0;
  const int headingUp = mode == 2 ? 1 : 0;
  const int full = mode == 3 ? 1 : 0;
  if (engine->Guide != nullptr) engine->Guide->SetFullWindow(full);
  if (engine->Gps != nullptr) {
    engine->Gps->SetFollow(follow);
    engine->Gps->SetHeadingUp(headingUp);
  }
  engine->InvalidateRendererWindow();
  ShowStatusText(nullptr, 0, 0);
}

int CQuorView::IsGpsActive() {
  GpsReceiverBase* gps = GetGpsReceiver();
  return gps != nullptr && gps->IsActive() != 0 ? 1 : 0;
}

// The mode flags can stay set while the receiver is closed, so both tests ask for an active
// receiver as well.
int CQuorView::IsHeadingUpActive() { return IsGpsActive() != 0 && GetTrackingMode() == 2 ? 1 : 0; }
int CQuorView::IsGuidanceActive() { return IsGpsActive() != 0 && GetTrackingMode() == 3 ? 1 : 0; }
