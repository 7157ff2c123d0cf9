// The frame window: the top-level window that holds a view, control bars
// and accelerators, and routes commands view -> document -> frame ->
// application.
#pragma once

#include <vector>

#include "platform/fw/afx_ids.h"
#include "platform/fw/cmd_target.h"
#include "platform/fw/cstring.h"
#include "platform/fw/wnd.h"
#include "platform/wm/winuser.h"

class CControlBar;
class CDocTemplate;
class CDocument;
class CView;

// What a frame needs to make its view.
struct CCreateContext {
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

class CFrameWnd : public CWnd {
 public:
  CFrameWnd() = default;
  ~CFrameWnd() override;

  // Menu items without a handler are disabled (below 0xF000).
  BOOL m_bAutoMenuEnable = TRUE;
  HACCEL m_hAccelTable = nullptr;

  // Makes the frame with the resources of id: the title (the first part of
  // string id), the accelerator table id. Frames own themselves: a frame
  // that fails or is destroyed deletes its object.
  virtual BOOL LoadFrame(UINT id, DWORD style = WS_CLIPCHILDREN, CWnd* parent = nullptr,
                         CCreateContext* context = nullptr);
  BOOL LoadAccelTable(LPCWSTR name);
  // Makes the view of the context as the child AFX_IDW_PANE_FIRST.
  virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
  CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);

  // Places the child control bars (bottom ones upwards from the bottom, top
  // ones downwards from the top) and gives the view the rest.
  virtual void RecalcLayout(BOOL notify = TRUE);
  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* view, BOOL notify = TRUE);
  virtual CDocument* GetActiveDocument();
  // Shows the frame (-1: as it needs) and makes it active.
  virtual void ActivateFrame(int cmdShow = -1);
  // Sets the active view, runs every view's initial update and, when
  // visible, shows the frame.
  void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);

  // The frame's title: kept, not shown by the library (the program sets
  // the window text itself).
  void SetTitle(LPCWSTR title) { m_strTitle = title; }
  CString GetTitle() const { return m_strTitle; }

  void AddControlBar(CControlBar* bar);
  void RemoveControlBar(CControlBar* bar);
  const std::vector<CControlBar*>& GetControlBars() const { return m_listControlBars; }
  // The buttons and panes of the visible bars from the command handlers.
  virtual void OnIdleUpdateCmdUI();

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void PostNcDestroy() override;
  void OnClose() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnSetFocus(CWnd* old) override;
  void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
  // The items of the popup (one level) from the command handlers.
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) override;
  // Help reaches the frame and ends here.
  BOOL OnHelpInfo(HELPINFO* info) override;

  CView* m_pViewActive = nullptr;
  CString m_strTitle;
  UINT m_nIDHelp = 0;
  std::vector<CControlBar*> m_listControlBars;

 private:
  bool inLayout_ = false;
};
