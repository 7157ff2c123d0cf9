/*
 * Implements a frame's bars and the link between bar and frame. Creation makes or adopts the
 * window first and registers the bar with the frame last; destruction undoes the link. For
 * updates, OnUpdateCmdUI builds a short-lived update object per pane or button, and that object
 * writes the handler's answer back through the bar. Button state lives in the toolbar control,
 * while the status bar keeps its pane ids itself and works out the pane edges again when the ids
 * or its size change.
 */
#include "platform/fw/control_bars.h"

#include <algorithm>
#include <vector>

#include "platform/fw/frame_wnd.h"
#include "platform/fw/menu.h"
#include "platform/fw/templates.h"
#include "platform/wm/ctl_common.h"

// ---------------------------------------------------------------------------
// Control bars

CControlBar::~CControlBar() { DetachFromFrame(); }

CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  (void)stretch;
  (void)horizontal;
  // Zeroed so that a bar without a window reports a size of 0 by 0.
  RECT r{};
  if (m_hWnd != nullptr) GetWindowRect(&r);
  return CSize(r.right - r.left, r.bottom - r.top);
}

// WS_CHILD is read from the window itself, as m_dwStyle holds only CBRS_ bits.
bool CControlBar::IsInFrameLayout() const { return m_hWnd != nullptr && (GetStyle() & WS_CHILD) != 0; }

void CControlBar::AttachToFrame(CWnd* parent) {
  // A parent that is not a CFrameWnd gives null here; the bar then exists without being registered
  // anywhere.
  m_pDockSite = dynamic_cast<CFrameWnd*>(parent);
  if (m_pDockSite != nullptr) m_pDockSite->AddControlBar(this);
}

// Runs from OnDestroy and again from the destructor; the cleared pointer makes the second call do
// nothing. In the destructor the derived part is already gone, so the frame must not call the
// bar's pure virtual OnUpdateCmdUI from RemoveControlBar.
void CControlBar::DetachFromFrame() {
  // The frame may have gone before the bar, so IsLive is asked before the pointer is used.
  if (m_pDockSite != nullptr && CWnd::IsLive(m_pDockSite)) m_pDockSite->RemoveControlBar(this);
  m_pDockSite = nullptr;
}

void CControlBar::OnDestroy() {
  DetachFromFrame();
  CWnd::OnDestroy();
}

// ---------------------------------------------------------------------------
// Update interfaces of bars

void CToolCmdUI::ApplyEnable(BOOL on) {
  // The button is addressed by command id, not by its position.
  if (m_pOther != nullptr) m_pOther->SendMessage(TB_ENABLEBUTTON, m_nID, MAKELPARAM(static_cast<WORD>(on ? 1 : 0), 0));
}

void CToolCmdUI::ApplyCheck(int check) {
  if (m_pOther != nullptr) {
    // A toolbar button is either pressed or not, so an indeterminate check of 2 is sent as 1.
    m_pOther->SendMessage(TB_CHECKBUTTON, m_nID, MAKELPARAM(static_cast<WORD>(check != 0 ? 1 : 0), 0));
  }
}

// Text set by an update handler has no effect on a toolbar button.
void CToolCmdUI::ApplyText(LPCWSTR text) { (void)text; }

void CStatusCmdUI::ApplyEnable(BOOL on) { (void)on; }

void CStatusCmdUI::ApplyCheck(int check) { (void)check; }

void CStatusCmdUI::ApplyText(LPCWSTR text) {
  // The cast also covers a null m_pOther. Panes are addressed by position, so m_nIndex must be set
  // before the update runs.
  if (auto* bar = dynamic_cast<CStatusBar*>(m_pOther)) bar->SetPaneText(static_cast<int>(m_nIndex), text);
}

// ---------------------------------------------------------------------------
// Status bar

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (parent == nullptr || !RegisterControlClasses()) return FALSE;
  // The CBRS_ bits are kept for the frame's use and masked out of the style given to the window.
  m_dwStyle = style & CBRS_ALL;
  // The frame places the bar: the control keeps where it is put.
  const DWORD windowStyle =
      (style & ~CBRS_ALL) | WS_CHILD | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
  RECT r{0, 0, 0, ctl::StatusBarHeight(nullptr)};
  if (!CWnd::Create(STATUSCLASSNAMEW, u"", windowStyle, r, parent, id)) return FALSE;
  // Registered only once the window exists, so a failed Create leaves nothing behind in the frame.
  AttachToFrame(parent);
  LayoutPanes();
  return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  if (count < 1 || ids == nullptr) return FALSE;
  // May be set before Create: LayoutPanes then returns at once, and Create runs it again when
  // there is a window.
  ids_.assign(ids, ids + count);
  LayoutPanes();
  return TRUE;
}

// Measures the text panes, then gives the remaining width to the separators and sends running
// right edges. With a client width of 300 and ids separator, A, B, where A and B measure 60 and
// 40, the room is 200 and the edges are 200, 260 and 300, the last sent as -1.
void CStatusBar::LayoutPanes() {
  if (m_hWnd == nullptr) return;
  RECT rc{};
  GetClientRect(&rc);
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  std::vector<int> widths(ids_.size(), 0);
  int fixed = 0;
  int stretchy = 0;
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    if (ids_[i] == ID_SEPARATOR) {
      ++stretchy;
      continue;
    }
    CString text;
    text.LoadString(ids_[i]);
    widths[i] = ctl::TextWidth(font, text, text.GetLength()) + ctl::ScaleX(8);
    fixed += widths[i];
  }
  // When the text panes alone are wider than the bar, the separators shrink to nothing instead of
  // getting a negative width.
  const int room = std::max<int>(0, rc.right - rc.left - fixed);
  std::vector<int> rights(ids_.size());
  int x = 0;
  int shared = 0;
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    if (ids_[i] == ID_SEPARATOR) {
      // With a room of 100 and three separators the widths are 33, 33 and 34, so rounding loses no
      // pixel. The first pass counted this pane, so stretchy is at least 1 in the division.
      ++shared;
      // The stretching panes share the room; the last one takes the rest.
      const int w = shared == stretchy ? room - (room / stretchy) * (stretchy - 1) : room / stretchy;
      x += w;
    } else {
      x += widths[i];
    }
    rights[i] = x;
  }
  // An edge of -1 makes the last pane reach the right border, whatever the sum came to.
  if (!rights.empty()) rights.back() = -1;
  SendMessage(SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
}

BOOL CStatusBar::SetPaneText(int index, LPCWSTR text, BOOL update) {
  if (m_hWnd == nullptr || index < 0 || index >= GetCount()) return FALSE;
  // The pane is repainted with the next paint (update or not).
  (void)update;
  return static_cast<BOOL>(
      SendMessage(SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text != nullptr ? text : u"")));
}

CString CStatusBar::GetPaneText(int index) const {
  CString text;
  GetPaneText(index, text);
  return text;
}

void CStatusBar::GetPaneText(int index, CString& text) const {
  text.Empty();
  if (m_hWnd == nullptr || index < 0 || index >= GetCount()) return;
  // Only the low word is the length; the high word carries the pane's drawing type.
  const int n = LOWORD(static_cast<std::uintptr_t>(SendMessage(SB_GETTEXTLENGTHW, static_cast<WPARAM>(index))));
  LPWSTR buf = text.GetBufferSetLength(n);
  SendMessage(SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf));
  text.ReleaseBuffer(n);
}

// An index out of range gives 0, the same value as ID_SEPARATOR, so the two can't be told apart.
UINT CStatusBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? ids_[static_cast<std::size_t>(index)] : 0;
}

// The first match wins; ID_SEPARATOR finds the first stretching pane.
int CStatusBar::CommandToIndex(UINT id) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (ids_[static_cast<std::size_t>(i)] == id) return i;
  }
  return -1;
}

CSize CStatusBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  (void)stretch;
  (void)horizontal;
  HFONT font = m_hWnd != nullptr ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : nullptr;
  // The width only means as wide as the frame allows; the height follows the current font.
  return CSize(32767, ctl::StatusBarHeight(font));
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  (void)disableIfNoHandler;
  for (int i = 0; i < GetCount(); ++i) {
    const UINT id = ids_[static_cast<std::size_t>(i)];
    // Separator panes have no command to ask about, so text put there with SetPaneText is left
    // alone.
    if (id == ID_SEPARATOR) continue;
    CStatusCmdUI ui;
    ui.m_pOther = this;
    ui.m_nIndex = static_cast<UINT>(i);
    ui.m_nIndexMax = static_cast<UINT>(GetCount());
    ui.m_nID = id;
    // Panes are not disabled for want of a handler.
    ui.DoUpdate(target, FALSE);
  }
}

void CStatusBar::OnSize(UINT type, int cx, int cy) {
  // The pane edges depend on the client width, so they are computed again after each resize.
  CControlBar::OnSize(type, cx, cy);
  LayoutPanes();
}

// ---------------------------------------------------------------------------
// Toolbars

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect borders, UINT id) {
  (void)borders;
  if (parent == nullptr || !RegisterControlClasses()) return FALSE;
  m_dwStyle = style & CBRS_ALL;
  // Only the low word of ctrlStyle is taken, where a control's own style bits lie, so it can't
  // alter the WS_ bits from style.
  const DWORD windowStyle =
      (style & ~CBRS_ALL) | WS_CHILD | (ctrlStyle & 0xFFFFu) | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
  RECT r{0, 0, 0, 0};
  if (!CWnd::Create(TOOLBARCLASSNAMEW, u"", windowStyle, r, parent, id)) return FALSE;
  AttachToFrame(parent);
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id) {
  if (m_hWnd == nullptr) return FALSE;
  const ToolbarTemplate* t = FindToolbarTemplate(static_cast<int>(id));
  // A null command list is accepted only for a template with no buttons.
  if (t == nullptr || (t->commands == nullptr && t->count != 0) || t->imageWidth <= 0 || t->imageHeight <= 0) {
    return FALSE;
  }
  // Separators have no picture in the bitmap: commands A, separator, B need two images, not three.
  int images = 0;
  for (std::size_t i = 0; i < t->count; ++i) {
    if (t->commands[i] != ID_SEPARATOR) ++images;
  }
  // The size must be set before the bitmap is added, because the control cuts the strip into
  // images by it.
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(static_cast<WORD>(t->imageWidth), static_cast<WORD>(t->imageHeight)));
  int first = 0;
  if (images > 0) {
    TBADDBITMAP add{AfxGetResourceHandle(), static_cast<UINT_PTR>(t->bitmapId)};
    first = static_cast<int>(SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&add)));
    if (first < 0) return FALSE;
  }
  std::vector<TBBUTTON> buttons;
  // Numbering starts at the first image just added: if the control already held 4, the new buttons
  // use 4, 5 and so on.
  int image = first;
  for (std::size_t i = 0; i < t->count; ++i) {
    TBBUTTON b{};
    if (t->commands[i] == ID_SEPARATOR) {
      // idCommand stays 0, and OnUpdateCmdUI passes over such entries.
      b.fsStyle = TBSTYLE_SEP;
    } else {
      b.iBitmap = image++;
      b.idCommand = static_cast<int>(t->commands[i]);
      b.fsState = TBSTATE_ENABLED;
      b.fsStyle = TBSTYLE_BUTTON;
    }
    buttons.push_back(b);
  }
  SendMessage(TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  return TRUE;
}

int CToolBar::GetCount() const { return m_hWnd != nullptr ? static_cast<int>(SendMessage(TB_BUTTONCOUNT)) : 0; }

UINT CToolBar::GetItemID(int index) const {
  TBBUTTON b{};
  if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b))) return 0;
  return (b.fsStyle & TBSTYLE_SEP) != 0 ? ID_SEPARATOR : static_cast<UINT>(b.idCommand);
}

int CToolBar::CommandToIndex(UINT id) const { return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id)); }

void CToolBar::GetItemRect(int index, RECT* rect) const {
  // The rectangle is emptied before the message, so a bad index leaves zeros and not stale values.
  if (rect == nullptr) return;
  *rect = RECT{0, 0, 0, 0};
  SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
}

CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  (void)stretch;
  (void)horizontal;
  if (m_hWnd == nullptr) return CSize(0, 0);
  const LRESULT size = SendMessage(TB_GETBUTTONSIZE);
  // The button height is in the high word. A height of 22 gives a bar of 26 where ScaleY(4) is 4.
  return CSize(32767, HIWORD(static_cast<std::uintptr_t>(size)) + ctl::ScaleY(4));
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  // The count is taken once; if a handler removes buttons, TB_GETBUTTON fails for the missing
  // positions and they are skipped.
  const int n = GetCount();
  for (int i = 0; i < n; ++i) {
    TBBUTTON b{};
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b))) continue;
    if ((b.fsStyle & TBSTYLE_SEP) != 0 || b.idCommand == 0) continue;
    CToolCmdUI ui;
    ui.m_pOther = this;
    ui.m_nIndex = static_cast<UINT>(i);
    ui.m_nIndexMax = static_cast<UINT>(n);
    ui.m_nID = static_cast<UINT>(b.idCommand);
    ui.DoUpdate(target, disableIfNoHandler);
    // The handler may have changed the bar (or closed the frame).
    if (m_hWnd == nullptr) return;
  }
}

// ---------------------------------------------------------------------------
// Command bar

BOOL CCeCommandBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect borders, UINT id) {
  (void)borders;
  // An object that already has a window is refused, as it can't adopt a second one.
  if (parent == nullptr || parent->m_hWnd == nullptr || m_hWnd != nullptr) return FALSE;
  m_dwStyle = style & CBRS_ALL;
  HWND bar = CommandBar_Create(AfxGetInstanceHandle(), parent->m_hWnd, static_cast<int>(id));
  if (bar == nullptr) return FALSE;
  // CommandBar_Create makes the window outside this object, so it has to be adopted, or destroyed
  // if that fails.
  if (!SubclassWindow(bar)) {
    ::DestroyWindow(bar);
    return FALSE;
  }
  // The bar already has styles of its own, so the new bits are added to those read back.
  const DWORD current = static_cast<DWORD>(SendMessage(TB_GETSTYLE));
  SendMessage(TB_SETSTYLE, 0, static_cast<LPARAM>(current | (ctrlStyle & 0xFFFFu)));
  // CommandBar_Create takes no style, so a bar wanted hidden is hidden afterwards.
  if ((style & WS_VISIBLE) == 0) CommandBar_Show(bar, FALSE);
  AttachToFrame(parent);
  return TRUE;
}

BOOL CCeCommandBar::InsertMenuBar(UINT menuId, int button) {
  if (m_hWnd == nullptr || button < 0) return FALSE;
  // Without the clamp 65536 would wrap to 0 and put the menu first instead of last.
  return CommandBar_InsertMenubar(m_hWnd, AfxGetResourceHandle(), static_cast<WORD>(menuId),
                                  static_cast<WORD>(std::min(button, 0xFFFF)));
}

CMenu* CCeCommandBar::GetMenu() const {
  const int n = GetCount();
  for (int i = 0; i < n; ++i) {
    // The first button that has a menu wins.
    if (HMENU menu = ctl::GetMenuButtonMenu(m_hWnd, i)) return CMenu::FromHandle(menu);
  }
  return nullptr;
}

int CCeCommandBar::GetHeight() const { return CommandBar_Height(m_hWnd); }
