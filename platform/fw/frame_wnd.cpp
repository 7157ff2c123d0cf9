/*
 * Runs a top-level frame window: it creates the view, lays out the control bars around it, routes
 * commands and keys, and closes the document with the window. LoadFrame starts window creation,
 * during which OnCreate makes the view from the context; InitialUpdateFrame then picks the active
 * view, updates the views and shows the frame. The bar list and m_pViewActive are shared by
 * layout, command routing and focus handling, and OnDestroy empties both. The frame deletes itself
 * once its window is gone, so it must be made with new.
 */
#include "platform/fw/frame_wnd.h"

#include <algorithm>

#include "platform/fw/accel.h"
#include "platform/fw/control_bars.h"
#include "platform/fw/doc_template.h"
#include "platform/fw/document.h"
#include "platform/fw/menu.h"
#include "platform/fw/view.h"
#include "platform/fw/win_app.h"

CFrameWnd::~CFrameWnd() {
  // Bars that outlive the frame object forget it.
  for (CControlBar* bar : m_listControlBars) bar->m_pDockSite = nullptr;
  m_listControlBars.clear();
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) {
    // LoadFrame passes no class name, so a frame made that way gets its window class here, unless
    // a derived class has set one.
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr, GetSysColorBrush(COLOR_WINDOW));
  }
  return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCWSTR name) {
  // The first table stays; a later call changes nothing and answers FALSE.
  if (m_hAccelTable != nullptr) return FALSE;
  m_hAccelTable = LoadAcceleratorsW(AfxGetResourceHandle(), name);
  return m_hAccelTable != nullptr;
}

BOOL CFrameWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context) {
  m_nIDHelp = id;
  CString resourceText;
  if (resourceText.LoadString(id)) {
    const int end = resourceText.Find(u'\n');
    // The title is the text before the first line break, so Editor\nText gives Editor. Without a
    // break the whole string is used, and without the string m_strTitle keeps its value.
    m_strTitle = end >= 0 ? resourceText.Left(end) : resourceText;
  }
  // The result is ignored, so a frame with no accelerator table still opens.
  LoadAccelTable(MAKEINTRESOURCEW(id));
  // Frames fill the work area.
  if (!CreateEx(0, nullptr, m_strTitle, style & ~WS_CHILD, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                parent != nullptr ? parent->m_hWnd : nullptr, nullptr, context)) {
    return FALSE;
  }
  // The frame ends where a command bar below it begins.
  RECT frame{};
  GetWindowRect(&frame);
  // Only visible bars outside the frame layout count here; RecalcLayout places the others inside
  // the client area. A frame from 0 to 320 with such a bar starting at 294 gets a bottom of 294,
  // and the highest such bar wins.
  for (CControlBar* bar : m_listControlBars) {
    if (bar->IsInFrameLayout() || (bar->GetStyle() & WS_VISIBLE) == 0) continue;
    RECT br{};
    bar->GetWindowRect(&br);
    if (br.top < frame.bottom && br.top > frame.top) frame.bottom = br.top;
  }
  ::SetWindowPos(m_hWnd, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  // OnCreate has already laid out the frame once, but its height may have changed since.
  RecalcLayout();
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // These are the creation parameters LoadFrame passed to CreateEx. They are null when it was
  // called without a context.
  auto* context = cs != nullptr ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
  // Answering -1 makes window creation fail, and LoadFrame then returns FALSE.
  if (!OnCreateClient(cs, context)) return -1;
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) {
  (void)cs;
  // A frame without a view class is valid and simply has no view.
  if (context == nullptr || context->m_pNewViewClass == nullptr) return TRUE;
  return CreateView(context) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  if (context == nullptr || context->m_pNewViewClass == nullptr) return nullptr;
  CObject* object = context->m_pNewViewClass->CreateObject();
  auto* view = dynamic_cast<CWnd*>(object);
  if (view == nullptr) {
    delete object;
    return nullptr;
  }
  // The view starts empty; the RecalcLayout call in OnCreate gives it its place.
  RECT r{0, 0, 0, 0};
  // A view that fails deletes itself.
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, r, this, id, context)) return nullptr;
  return view;
}

void CFrameWnd::RecalcLayout(BOOL notify) {
  (void)notify;
  // Moving a bar or the view can lead back here, for example through OnSize; inLayout_ makes such
  // a nested call return at once.
  if (m_hWnd == nullptr || inLayout_) return;
  inLayout_ = true;
  RECT rc{};
  GetClientRect(&rc);
  // The loop walks a copy because moving windows can change the list, and IsLive skips bars that
  // have gone meanwhile.
  for (CControlBar* bar : std::vector<CControlBar*>(m_listControlBars)) {
    // Shown bars take their room, also while the frame itself is hidden.
    if (!CWnd::IsLive(bar) || !bar->IsInFrameLayout() || (bar->GetStyle() & WS_VISIBLE) == 0) continue;
    // Each bar takes its height from what the earlier ones left, so list order decides which lies
    // further out. In a client area of 800 by 600, a top bar of 30 and a bottom bar of 20 leave
    // the view 800 by 550, starting at y 30. A bar aligned to neither edge takes no room.
    const CSize size = bar->CalcFixedLayout(FALSE, TRUE);
    const int w = rc.right - rc.left;
    const int h = std::min<int>(size.cy, rc.bottom - rc.top);
    if ((bar->m_dwStyle & CBRS_ALIGN_BOTTOM) != 0) {
      bar->MoveWindow(rc.left, rc.bottom - h, w, h);
      rc.bottom -= h;
    } else if ((bar->m_dwStyle & CBRS_ALIGN_TOP) != 0) {
      bar->MoveWindow(rc.left, rc.top, w, h);
      rc.top += h;
    }
  }
  if (CWnd* view = GetDlgItem(AFX_IDW_PANE_FIRST)) {
    view->MoveWindow(rc.left, rc.top, std::max<int>(0, rc.right - rc.left), std::max<int>(0, rc.bottom - rc.top));
  }
  inLayout_ = false;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
  m_pViewActive = view;
  // The focus moves only while this frame is the active window, so a background frame does not
  // take it from another.
  if (notify && view != nullptr && view->m_hWnd != nullptr && ::GetActiveWindow() == m_hWnd) view->SetFocus();
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr; }

void CFrameWnd::ActivateFrame(int cmdShow) {
  // With -1 a hidden frame is shown normally and a minimized one restored. Otherwise cmdShow stays
  // -1 and the show state is left alone.
  if (cmdShow == -1) {
    if (!IsWindowVisible()) {
      cmdShow = SW_SHOWNORMAL;
    } else if (IsIconic()) {
      cmdShow = SW_RESTORE;
    }
  }
  if (cmdShow != -1) ShowWindow(cmdShow);
  BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
  if (m_pViewActive == nullptr) {
    if (auto* view = dynamic_cast<CView*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST)))) {
      SetActiveView(view, FALSE);
    }
  }
  // Every view of this frame that shows the document.
  std::vector<CView*> views;
  if (doc != nullptr) {
    POSITION pos = doc->GetFirstViewPosition();
    while (pos != nullptr) {
      CView* v = doc->GetNextView(pos);
      if (v != nullptr && v->GetParentFrame() == this) views.push_back(v);
    }
  } else if (m_pViewActive != nullptr) {
    views.push_back(m_pViewActive);
  }
  // The views were collected first because OnInitialUpdate may change the document's list; one
  // destroyed by an earlier update is skipped.
  for (CView* v : views) {
    if (CWnd::IsLive(v)) v->OnInitialUpdate();
  }
  if (makeVisible && m_hWnd != nullptr) {
    ActivateFrame();
    if (m_pViewActive != nullptr && m_pViewActive->m_hWnd != nullptr) m_pViewActive->SetFocus();
  }
}

void CFrameWnd::AddControlBar(CControlBar* bar) {
  if (bar == nullptr) return;
  if (std::find(m_listControlBars.begin(), m_listControlBars.end(), bar) == m_listControlBars.end()) {
    m_listControlBars.push_back(bar);
  }
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
  m_listControlBars.erase(std::remove(m_listControlBars.begin(), m_listControlBars.end(), bar),
                          m_listControlBars.end());
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  // An update handler may remove bars, hence the copy and the check of each bar.
  for (CControlBar* bar : std::vector<CControlBar*>(m_listControlBars)) {
    if (!CWnd::IsLive(bar) || bar->m_hWnd == nullptr || (bar->GetStyle() & WS_VISIBLE) == 0) continue;
    bar->OnUpdateCmdUI(this, TRUE);
    if (m_hWnd == nullptr) return;
  }
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  if (msg == nullptr || m_hWnd == nullptr) return FALSE;
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hAccelTable != nullptr) {
    // TRUE means the key became a command and needs no further handling.
    return TranslateAcceleratorW(m_hWnd, m_hAccelTable, msg);
  }
  return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // The active view first (it passes on to its document), then the frame,
  // then the application.
  CView* view = m_pViewActive;
  if (view != nullptr && CWnd::IsLive(view) && view->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(id, code, extra, handlerInfo);
}

void CFrameWnd::OnDestroy() {
  // The bars drop their link to the frame before it goes, so none of them calls back into a
  // deleted object.
  for (CControlBar* bar : m_listControlBars) bar->m_pDockSite = nullptr;
  m_listControlBars.clear();
  // Cleared early so that later commands and focus changes do not reach a view that is being
  // destroyed.
  m_pViewActive = nullptr;
  CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  // The document can refuse, and then the window stays open.
  if (doc != nullptr && !doc->CanCloseFrame(this)) return;
  if (doc != nullptr && doc->m_bAutoDelete) {
    // Closing the document destroys this frame.
    doc->OnCloseDocument();
    return;
  }
  // Reached without a document or with one that is not auto-deleted; such a document outlives the
  // frame.
  DestroyWindow();
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimized frame has no useful client area, so the bars and the view keep their last places.
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* old) {
  if (m_pViewActive != nullptr && m_pViewActive->m_hWnd != nullptr) {
    m_pViewActive->SetFocus();
  } else {
    CWnd::OnSetFocus(old);
  }
}

// The focus is passed on only if the frame is still the active window after the base handler has
// run.
void CFrameWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CWnd::OnActivate(state, other, minimized);
  // An active frame gives the focus to its view.
  if (state != WA_INACTIVE && !minimized && m_pViewActive != nullptr && m_pViewActive->m_hWnd != nullptr &&
      ::GetActiveWindow() == m_hWnd) {
    m_pViewActive->SetFocus();
  }
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
  (void)index;
  CWnd::OnInitMenuPopup(popup, index, sysMenu);
  if (sysMenu || popup == nullptr) return;
  CCmdUI state;
  state.m_pMenu = popup;
  // A failed count is -1, which max turns into 0 so that the unsigned bound does not become huge.
  state.m_nIndexMax = static_cast<UINT>(std::max(0, popup->GetMenuItemCount()));
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = popup->GetMenuItemID(static_cast<int>(state.m_nIndex));
    // Separators have the ID 0 and no command to ask about.
    if (state.m_nID == 0) continue;
    if (state.m_nID == static_cast<UINT>(-1)) {
      // A submenu takes the state of its first item's command.
      state.m_pSubMenu = popup->GetSubMenu(static_cast<int>(state.m_nIndex));
      if (state.m_pSubMenu == nullptr) continue;
      // An empty submenu answers -1 here, and a first item that is a separator or another submenu
      // has no command either; the entry then keeps its state.
      state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
      if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) continue;
      state.DoUpdate(this, FALSE);
    } else {
      state.m_pSubMenu = nullptr;
      // IDs from 0xF000 up get FALSE even when m_bAutoMenuEnable is set: 0xEFFF follows the flag,
      // 0xF000 does not.
      state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
    }
    // The handler may have added or removed items.
    const int count = popup->GetMenuItemCount();
    if (count < 0) return;
    state.m_nIndexMax = static_cast<UINT>(count);
  }
}

BOOL CFrameWnd::OnHelpInfo(HELPINFO* info) {
  (void)info;
  // TRUE reports the help request as handled without showing anything.
  return TRUE;
}
