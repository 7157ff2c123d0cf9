// Control bars of a frame: the status bar, toolbars and the command bar.
// A bar registers with the frame it is made in; the frame updates the
// bars' buttons and panes from the command handlers at idle time
// (OnUpdateCmdUI) and lays the child bars out (RecalcLayout).
#pragma once

#include <vector>

#include "platform/fw/afx_ids.h"
#include "platform/fw/cmd_target.h"
#include "platform/fw/cstring.h"
#include "platform/fw/wnd.h"
#include "platform/gdi/afxtypes.h"
#include "platform/wm/ctl_commandbar.h"
#include "platform/wm/ctl_statusbar.h"
#include "platform/wm/ctl_toolbar.h"

class CFrameWnd;
class CMenu;

class CControlBar : public CWnd {
 public:
  ~CControlBar() override;

  DWORD m_dwStyle = 0;  // CBRS_ bits
  CFrameWnd* m_pDockSite = nullptr;

  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD style) { m_dwStyle = style & CBRS_ALL; }
  // The size the bar takes in the frame's layout.
  virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
  virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;
  // Child bars are laid out in the frame's client area; a top-level bar
  // (the command bar) lies outside the frame and stays where it is put.
  bool IsInFrameLayout() const;

 protected:
  void AttachToFrame(CWnd* parent);
  void DetachFromFrame();
  void OnDestroy() override;
};

// The update interface of a toolbar button (m_pOther is the toolbar).
class CToolCmdUI : public CCmdUI {
 public:
  Source GetSource() const override { return Source::Toolbar; }

 protected:
  void ApplyEnable(BOOL on) override;
  void ApplyCheck(int check) override;
  void ApplyText(LPCWSTR text) override;
};

// The update interface of a status bar pane (m_pOther is the status bar).
class CStatusCmdUI : public CCmdUI {
 public:
  Source GetSource() const override { return Source::StatusBar; }

 protected:
  void ApplyEnable(BOOL on) override;
  void ApplyCheck(int check) override;
  void ApplyText(LPCWSTR text) override;
};

class CStatusBar : public CControlBar {
 public:
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
  // One pane per id; ID_SEPARATOR (0) panes share the room the others
  // leave, the others are as wide as their id's string resource.
  BOOL SetIndicators(const UINT* ids, int count);
  // The pane is invalidated; it repaints with the next paint.
  BOOL SetPaneText(int index, LPCWSTR text, BOOL update = TRUE);
  CString GetPaneText(int index) const;
  void GetPaneText(int index, CString& text) const;
  int GetCount() const { return static_cast<int>(ids_.size()); }
  UINT GetItemID(int index) const;
  int CommandToIndex(UINT id) const;
  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

 protected:
  void OnSize(UINT type, int cx, int cy) override;

 private:
  void LayoutPanes();
  std::vector<UINT> ids_{ID_SEPARATOR};
};

class CToolBar : public CControlBar {
 public:
  // A toolbar control as a child of the frame; ctrlStyle are TBSTYLE_ bits.
  virtual BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                        DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect borders = CRect(0, 0, 0, 0),
                        UINT id = AFX_IDW_TOOLBAR);
  // Adds the buttons and images of toolbar resource id.
  BOOL LoadToolBar(UINT id);
  int GetCount() const;
  UINT GetItemID(int index) const;
  int CommandToIndex(UINT id) const;
  void GetItemRect(int index, RECT* rect) const;
  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  // Runs the update handler of every button that has a command.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
};

// The command bar: a menu button and the toolbar buttons along the bottom
// of the work area (platform/wm/ctl_commandbar.h).
class CCeCommandBar : public CToolBar {
 public:
  BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = 0, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM,
                CRect borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR) override;
  // Inserts menu resource menuId as the menu button at position button
  // (65535: at the end).
  BOOL InsertMenuBar(UINT menuId, int button = 0);
  // The menu of the menu button, null without one.
  CMenu* GetMenu() const;
  int GetHeight() const;
};
