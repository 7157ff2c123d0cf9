/*
 * Builds the main window and keeps its bars, hint, menus and size in step with the program's
 * state. The constructor publishes the object through GetMainFrame before any window exists, which
 * is why many methods test a window handle before they touch a bar. OnCreate then makes the
 * command bar, tooltips, status bar, hint and picture sets in that order, and a failure of either
 * bar stops the creation. The map view's host arrives later and may be null; status texts, hot
 * keys, help and the full-screen state are passed on to it when it is there.
 */
#include "app/main_frame.h"

#include <iterator>

#include "app/startup_windows.h"
#include "core/fileutil.h"
#include "core/resstring.h"
#include "core/settings.h"
#include "dialogkit/input_panel.h"
#include "mapdata/maphost.h"
#include "platform/fw/menu.h"
#include "platform/gdi/wingdi.h"
#include "platform/os/clock.h"
#include "platform/wm/ctl_toolbar.h"
#include "platform/wm/winuser.h"
#include "render/screen_transform.h"
#include "res/command_ids.h"
#include "res/image_ids.h"
#include "res/strings_app.h"

namespace {

// Set by the constructor and cleared by the destructor.
CMainFrame* g_mainFrame = nullptr;


// The tooltips must outlive the call that hands them to the command bar.
WCHAR g_toolTips[kToolTipCount][256];
// A tip added to the list without raising kToolTipCount stops the build, since the loop in
// OnCreate runs over both arrays with one index.
static_assert(std::size(txt::kCommandBarTips) == kToolTipCount);

// Keeps at most size - 1 characters, so 255 of a longer tip with size 256, and ends the copy with
// a zero in every case. Null text gives an empty string. The size must be at least 1, because the
// terminator is written regardless.
void CopyText(WCHAR* out, int size, const WCHAR* text) {
  int i = 0;
  for (; text != nullptr && text[i] != 0 && i < size - 1; ++i) out[i] = text[i];
  out[i] = 0;
}

int ReadToolbarSetting() {
  std::unique_ptr<SettingsFile> settings = SettingsFile::OpenBesideProgram(u"setglb.txt", 768, 384);
  // Without the settings file the mode is 0, the normal toolbar.
  if (settings == nullptr) return 0;
  return settings->GetInt("ModeToolBar", 0, 1);
}

}  // namespace

CMainFrame* GetMainFrame() { return g_mainFrame; }

int EffectiveToolbarMode(int value, DWORD platformId, DWORD major, DWORD minor, DWORD build) {
  // A value other than 2 is taken as it stands, so 1 reduces the toolbar on any platform, while 2
  // on version 5.0 gives 0.
  if (value != 2) return value;
  return platformId == VER_PLATFORM_WIN32_CE && major == 4 && minor == 20 && build == 0 ? 1 : 0;
}

// The mode decides first and the size only in mode 0, where one side of 480 is enough: 320 x 480
// gives 464, 240 x 320 gives 128. An unknown size also gives 128, and mode 1 gives 459 on any
// screen.
int ChooseToolbarId(int mode, int screenWidth, int screenHeight) {
  if (mode != 0) return 459;
  if (screenWidth >= 0 && screenHeight >= 0 && (screenWidth >= 480 || screenHeight >= 480)) return 464;
  return 128;
}

const WCHAR* CMainFrame::GetToolTip(int index) {
  // An index out of range gives null; a valid one gives an empty text until OnCreate has loaded
  // the tips.
  return index >= 0 && index < kToolTipCount ? g_toolTips[index] : nullptr;
}

CMainFrame::CMainFrame() { g_mainFrame = this; }

CMainFrame::~CMainFrame() {
  delete Hint;
  Hint = nullptr;
  // If a newer frame has taken the pointer over, it stays with that one.
  if (g_mainFrame == this) g_mainFrame = nullptr;
  Manoeuvres.RemoveAll();
  Signs.RemoveAll();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  WNDCLASSW wc{};
  wc.style = 0;
  wc.lpfnWndProc = nullptr;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = nullptr;
  wc.hbrBackground = nullptr;
  wc.hIcon = nullptr;
  wc.lpszClassName = kFrameClassName;
  // The class must be registered before the window is created under its name, so a failure here
  // ends the creation.
  if (!AfxRegisterClass(&wc)) return FALSE;
  cs.lpszClass = kFrameClassName;
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  SetWindowText(u"");
  // A bar window already attached to the member is destroyed first, because CreateEx below
  // attaches a new one.
  if (CommandBar.m_hWnd != nullptr) CommandBar.DestroyWindow();

  // Toolbar mode and resource.
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  // An unreadable version becomes all zeros, which matches no special platform, so the automatic
  // mode turns into 0.
  if (!GetVersionExW(&version)) version = OSVERSIONINFOW{};
  ToolbarMode = EffectiveToolbarMode(ReadToolbarSetting(), version.dwPlatformId, version.dwMajorVersion,
                                     version.dwMinorVersion, version.dwBuildNumber);
  int screenW = -1;
  int screenH = -1;
  // Both sides go back to -1 together, so a half-filled size never reaches the choice of toolbar.
  if (GetScreenSize(&screenW, &screenH) != 0) screenW = screenH = -1;
  toolbarId_ = ChooseToolbarId(ToolbarMode, screenW, screenH);

  // The command bar: the menu button, then the toolbar.
  if (!CommandBar.CreateEx(this, 0x810, 0x50008014, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR)) return -1;
  if (!CommandBar.InsertMenuBar(128, 65535)) return -1;
  if (!CommandBar.LoadToolBar(static_cast<UINT>(toolbarId_))) return -1;
  if (ToolbarMode != 0) {
    int count = static_cast<int>(CommandBar.SendMessage(TB_BUTTONCOUNT));
    // The reduced bar loses buttons from its end until ten are left: 13 buttons take three rounds.
    // The count is asked for again each time, and a deletion that does not lower it ends the loop,
    // which would otherwise run forever.
    while (count > 10) {
      CommandBar.SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(count - 1));
      const int now = static_cast<int>(CommandBar.SendMessage(TB_BUTTONCOUNT));
      if (now >= count) break;
      count = now;
    }
  }
  const LRESULT style = CommandBar.SendMessage(TB_GETSTYLE);
  // The old style is read first, so that adding one bit leaves the others as they were.
  CommandBar.SendMessage(TB_SETSTYLE, 0, style | 0x10);
  CommandBar.InvalidateRect(nullptr, TRUE);
  CommandBar.SendMessage(TB_AUTOSIZE);
  RECT first{};
  CommandBar.SendMessage(TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  // The first button is measured after the autosize, and its width and height become the size for
  // the buttons of the bar.
  CommandBar.SendMessage(TB_SETBUTTONSIZE, 0,
                         MAKELPARAM(static_cast<WORD>(first.right - first.left),
                                    static_cast<WORD>(first.bottom - first.top)));

  // Static like the texts, since the bar is handed the address of this array.
  static const WCHAR* tips[kToolTipCount];
  for (int i = 0; i < kToolTipCount; ++i) {
    ResString text;
    text.Load(txt::kCommandBarTips[i]);
    CopyText(g_toolTips[i], 256, text.GetText());
    tips[i] = g_toolTips[i];
  }
  CommandBar.SendMessage(TB_SETTOOLTIPS, kToolTipCount, reinterpret_cast<LPARAM>(tips));

  // The status bar with one stretching pane.
  if (!StatusBar.Create(this, 0x50008200, AFX_IDW_STATUS_BAR)) return -1;
  const UINT indicator = ID_SEPARATOR;
  if (!StatusBar.SetIndicators(&indicator, 1)) return -1;

  // The hint window.
  Hint = new PopupHint;
  // A hint window that cannot be created does not stop the frame.
  if (Hint->CreateHint(nullptr)) Hint->ShowWindow(SW_HIDE);
  Hint->DisplayTime = 60;

  // The sign pictures, then the manoeuvre pictures.
  if (LoadSignBitmapSet(&Signs, rid::kFirstSignBitmap, rid::kSignBitmapCount, 0) == 0) {
    LoadSignBitmapSet(&Manoeuvres, rid::kFirstManoeuvreBitmap, rid::kManoeuvreCount, 1);
  }
  return 0;
}

void CMainFrame::ShowStatusText(const WCHAR* text, int step, unsigned interval) {
  const DWORD now = GetTickCount();
  // Only a rising step can be held back; the first text and one of an equal or lower step pass at
  // once. With interval 200 and step 3 shown at 1000, step 4 is dropped at 1100 and shown at 1200.
  // A dropped text leaves time and step alone, so the wait counts from the last text shown.
  if (LastStatusStep >= 0 && step > LastStatusStep && interval != 0) {
    DWORD elapsed = now - LastStatusTime;
    if (now <= LastStatusTime) elapsed -= 1;
    if (elapsed < interval) return;
  }
  LastStatusTime = now;
  LastStatusStep = step;
  // The host gets a null text as it is, while the pane needs an empty string in its place.
  if (ViewHost != nullptr) ViewHost->SetPanelText(text);
  if (StatusBar.m_hWnd != nullptr) StatusBar.SetPaneText(0, text != nullptr ? text : u"");
}

void CMainFrame::ShowHint(const WCHAR* text, int x, int y) {
  if (Hint == nullptr) return;
  if (text == nullptr) {
    if (Hint->m_hWnd != nullptr) Hint->ShowWindow(SW_HIDE);
    return;
  }
  RECT frame{};
  GetWindowRect(&frame);
  int length = 0;
  while (text[length] != 0) ++length;
  // The width is estimated from the length alone: 36 characters give 240, and 3 give 20, raised to
  // 32. The limit to the frame's width applies before the scaling below, where 240 at 150 percent
  // becomes 360.
  int width = length * 240 / 36;
  if (width < 32) width = 32;
  if (width > frame.right - frame.left) width = frame.right - frame.left;
  int w = 0;
  int h = 0;
  Hint->GetSize(&w, &h);
  const int sw = width * GetScreenPercentX() / 100;
  // The hint goes 20 above the point if that stays inside the frame, else 10 below it if its
  // height fits there. Otherwise y is left for the limits below to settle.
  if (y - 20 > frame.top) {
    y -= 20;
  } else if (y + h + 10 < frame.bottom) {
    y += 10;
  }
  // The right edge is corrected before the left, so a hint wider than the frame starts at its left
  // edge. The bottom and top follow the same order. In a frame from 0 to 480, a hint 360 wide at x
  // 200 moves to 120.
  if (x + sw > frame.right) x = frame.right - sw;
  if (x < frame.left) x = frame.left;
  if (y + h > frame.bottom) y = frame.bottom - h;
  if (y < frame.top) y = frame.top;
  Hint->ShowText(text, x, y, sw);
  if (ViewHost != nullptr) ViewHost->SetFullScreenSip();
}

int CMainFrame::SetFullScreen(int mode) {
  if (mode == 1) {
    if (CommandBar.m_hWnd != nullptr) CommandBar.ShowWindow(SW_SHOW);
    if (StatusBar.m_hWnd != nullptr) StatusBar.ShowWindow(SW_SHOW);
    RECT work{};
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
      const int barHeight = CommandBar.m_hWnd != nullptr ? CommandBar.GetHeight() : 0;
      // The command bar's height is kept free at the bottom: a work area 320 high with a bar of 26
      // leaves the frame 294.
      MoveWindow(work.left, work.top, work.right - work.left, work.bottom - work.top - barHeight, TRUE);
    }
  } else {
    if (CommandBar.m_hWnd != nullptr) CommandBar.ShowWindow(SW_HIDE);
    if (StatusBar.m_hWnd != nullptr) StatusBar.ShowWindow(SW_HIDE);
    // Full screen takes its size from the screen device and not from the work area, so the frame
    // also covers what the work area leaves out.
    HDC screen = ::GetDC(nullptr);
    const int width = GetDeviceCaps(screen, HORZRES);
    const int height = GetDeviceCaps(screen, VERTRES);
    ::ReleaseDC(nullptr, screen);
    MoveWindow(0, 0, width, height, TRUE);
  }
  // The bars were shown or hidden above, so the layout inside the frame has to be worked out
  // again.
  RecalcLayout(TRUE);
  return 0;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTINGCHANGE) {
    if (wParam == SETTINGCHANGE_RESET) {
      // In full screen the host applies its state again; fitting the frame to the work area here
      // would end that layout.
      const int state = ViewHost != nullptr ? ViewHost->IsFullScreen() : 0;
      if (state != 0) {
        ViewHost->SetFullScreen(state);
      } else {
        RECT work{};
        if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
          WorkArea = work;
          const int barHeight = CommandBar.m_hWnd != nullptr ? CommandBar.GetHeight() : 0;
          MoveWindow(work.left, work.top, work.right - work.left, work.bottom - work.top - barHeight, TRUE);
          if (CommandBar.m_hWnd != nullptr) {
            // The bar is placed along the bottom of the work area, in the strip that the frame's
            // height left free.
            CommandBar.MoveWindow(0, work.bottom - barHeight, work.right - work.left + 1, barHeight, TRUE);
          }
        }
      }
    } else if (wParam == SPI_SETSIPINFO && IsSipVisible() != 0) {
      // While the input panel is visible this notice ends here, and the base class does not see
      // it.
      return 0;
    }
  }
  return CFrameWnd::WindowProc(message, wParam, lParam);
}

void CMainFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  if (ViewHost != nullptr) {
    if (state == WA_ACTIVE) {
      ViewHost->RegisterHotKeys();
    } else if (state == WA_INACTIVE && other == nullptr && !minimized) {
      ViewHost->UnregisterHotKeys();
    }
  }
  CFrameWnd::OnActivate(state, other, minimized);
}

BOOL CMainFrame::OnHelpInfo(HELPINFO* info) {
  if (ViewHost != nullptr) ViewHost->ShowHelp();
  return CFrameWnd::OnHelpInfo(info);
}

void CMainFrame::UpdateMenu(CMenu* popup) {
  if (popup == nullptr) return;
  CCmdUI state;
  state.m_pMenu = popup;
  int count = popup->GetMenuItemCount();
  for (int i = 0; count > 0 && i < count; ++i) {
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nIndexMax = static_cast<UINT>(count);
    state.m_nID = popup->GetMenuItemID(i);
    // Separators have the ID 0 and no state to update.
    if (state.m_nID == 0) continue;
    // An ID of -1 marks a submenu. Its own entry is updated through the ID of its first item, then
    // its items are walked in turn. If that first item is a separator or another submenu, the
    // entry keeps its state, but the walk still happens.
    if (state.m_nID == static_cast<UINT>(-1)) {
      CMenu* sub = popup->GetSubMenu(i);
      if (sub == nullptr) continue;
      const UINT firstId = sub->GetMenuItemID(0);
      if (firstId != 0 && firstId != static_cast<UINT>(-1)) {
        state.m_pSubMenu = sub;
        state.m_nID = firstId;
        state.DoUpdate(this, FALSE);
      }
      state.m_pSubMenu = nullptr;
      UpdateMenu(sub);
    } else {
      // The same state object serves every item, so a submenu left from an earlier one must be
      // cleared.
      state.m_pSubMenu = nullptr;
      // An item without a handler is greyed only if automatic enabling is on and its ID lies below
      // 0xF000, where the system commands begin.
      state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
    }
    // Update handlers may add or remove items, so the count is read again before the next one.
    count = popup->GetMenuItemCount();
  }
}

void CMainFrame::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
  CMenu* bar = CommandBar.m_hWnd != nullptr ? CommandBar.GetMenu() : nullptr;
  if (!sysMenu && popup != nullptr && bar != nullptr && popup->m_hMenu == bar->m_hMenu) {
    // The menu button opens the whole menu bar: its drop-downs are the bar's
    // own entries and stay enabled; everything inside them is updated.
    CWnd::OnInitMenuPopup(popup, index, sysMenu);
    const int count = popup->GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
      if (popup->GetMenuItemID(i) != static_cast<UINT>(-1)) continue;
      popup->EnableMenuItem(static_cast<UINT>(i), MF_BYPOSITION | MF_ENABLED);
      UpdateMenu(popup->GetSubMenu(i));
    }
    // Plain entries of the bar itself.
    CCmdUI state;
    state.m_pMenu = popup;
    // The second pass takes the entries the first one skipped, so drop-downs and separators are
    // passed over here.
    for (int i = 0; i < count; ++i) {
      state.m_nID = popup->GetMenuItemID(i);
      if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) continue;
      state.m_nIndex = static_cast<UINT>(i);
      state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
    }
    return;
  }
  CFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
  // The system menu is left to the base class alone.
  if (!sysMenu) UpdateMenu(popup);
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // This pair of values brings the frame to the front; the command still goes on to the base
  // class.
  if (wParam == 101 && lParam == 513) {
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
  }
  return CFrameWnd::OnCommand(wParam, lParam);
}

void CMainFrame::OnToolbarToggle() {}

void CMainFrame::OnUpdateToolbarToggle(CCmdUI* ui) { ui->Enable(FALSE); }

const CommandTable* CMainFrame::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<CMainFrame>(cmd::kToolbarToggle, &CMainFrame::OnToolbarToggle, &CMainFrame::OnUpdateToolbarToggle),
  };
  // Linking the base class's table keeps its commands reachable from this one.
  static const CommandTable table{entries, std::size(entries), CFrameWnd::GetCommandTable()};
  return &table;
}
