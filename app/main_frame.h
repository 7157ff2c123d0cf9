// The main frame: the command bar with menu 128 and the toolbar, the
// one-pane status bar, the popup hint, the interface fonts, the sign
// bitmap sets, the throttled status text and the normal and full-screen
// layouts.
#pragma once

#include "core/frame_fonts.h"
#include "platform/fw/control_bars.h"
#include "platform/fw/frame_wnd.h"
#include "platform/text/wintypes.h"
#include "render/point_signs.h"

class CMenu;

class MapHost;
class PopupHint;

// The frame's window class; a second start looks for it.
inline constexpr const WCHAR* kFrameClassName = u"brel24_06_1999";

// Tooltips of the command bar: the menu button and the ten buttons.
inline constexpr int kToolTipCount = 11;

class CMainFrame : public CFrameWnd {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // A status text (null: empty) of a step; a text of a higher step than the
  // last one shown is dropped when it comes sooner than interval ms (0: no
  // limit) after it.
  void ShowStatusText(const WCHAR* text, int step, unsigned interval);
  // A hint near the screen point (x, y); null text hides it.
  void ShowHint(const WCHAR* text, int x, int y);
  // 1 the normal layout, anything else full screen. 0.
  int SetFullScreen(int mode);

  // The map view's host, set by its initial update.
  void SetViewHost(MapHost* host) { ViewHost = host; }
  MapHost* GetViewHost() const { return ViewHost; }
  FrameFonts& GetFonts() { return Fonts; }
  CCeCommandBar& GetCommandBar() { return CommandBar; }
  CStatusBar& GetStatusBar() { return StatusBar; }
  PopupHint* GetHint() const { return Hint; }
  // The toolbar resource loaded (128, 459 or 464).
  int GetToolbarId() const { return toolbarId_; }
  // The tooltip texts handed to the command bar.
  static const WCHAR* GetToolTip(int index);

  // Command 32818: always disabled.
  void OnToolbarToggle();
  void OnUpdateToolbarToggle(CCmdUI* ui);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  const CommandTable* GetCommandTable() const override;

  // The effective "ModeToolBar": 0 normal, 1 reduced.
  int ToolbarMode = 0;
  MapHost* ViewHost = nullptr;
  PopupHint* Hint = nullptr;
  CStatusBar StatusBar;
  CCeCommandBar CommandBar;
  FrameFonts Fonts;
  SignSet Signs;       // point signs, published as set 0
  SignSet Manoeuvres;  // manoeuvre pictures, published as set 1
  RECT WorkArea{0, 0, 0, 0};
  DWORD LastStatusTime = 0;
  int LastStatusStep = -1;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
  BOOL OnHelpInfo(HELPINFO* info) override;
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) override;

 private:
  // Every item of the popup and of its submenus from the command handlers.
  void UpdateMenu(CMenu* popup);
  int toolbarId_ = 0;
};

// The one main frame, or none.
CMainFrame* GetMainFrame();

// Toolbar mode from the "ModeToolBar" value: 2 (automatic) is 1 exactly on
// platform 3 version 4.20 build 0.
int EffectiveToolbarMode(int value, DWORD platformId, DWORD major, DWORD minor, DWORD build);
// The toolbar resource for the mode and the screen size (width or height
// below 0: unknown).
int ChooseToolbarId(int mode, int screenWidth, int screenHeight);
