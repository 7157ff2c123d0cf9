/*
 * Builds and runs a modal window of tabbed pages, whose own windows are made on first activation.
 * CreateModalWindow sizes the sheet from the page templates, adds the tab control and the buttons,
 * and activates the starting page. From then on a tab click and SetActivePage take the same two
 * steps: LeaveActive, which may refuse, then Activate. active_ is the index both work from, and it
 * is reset to -1 at each creation. The sheet keeps plain pointers, so the pages must stay alive
 * while it uses them.
 */
#include "platform/fw/property_sheet.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/fw/templates.h"
#include "platform/text/utf.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_common.h"

namespace {

constexpr UINT kTabId = 0x3020;

// Layout of the sheet at 96 dpi: the space around the tab control and the
// buttons, and the buttons' size.
constexpr int kMargin = 2;
constexpr int kGap = 4;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 24;

HWND MakeButton(HWND parent, int id, LPCWSTR text, DWORD style, const RECT& r) {
  // For a child window the HMENU parameter carries the control id.
  HWND b = ::CreateWindowExW(0, WC_BUTTONW, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, parent,
                             reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(static_cast<UINT>(id))),
                             AfxGetInstanceHandle(), nullptr);
  if (b != nullptr) ::SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(ctl::InterfaceFont()), 0);
  return b;
}

}  // namespace

// ---------------------------------------------------------------------------
// Pages

CPropertyPage::CPropertyPage(UINT templateId) : CDialog(templateId) {}

BOOL CPropertyPage::OnSetActive() { return TRUE; }

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

// OnOK has no result, so this default accepts whatever it did; a page that can refuse overrides
// OnApply.
BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

BOOL CPropertyPage::PreTranslateMessage(MSG* msg) {
  (void)msg;
  return FALSE;
}

BOOL CPropertyPage::CreatePage(HWND tab, const RECT& area) {
  // The area given replaces the template's position and size, so a page smaller than the largest
  // one still fills the tab control's display area.
  if (!CreateFromTemplate(tab, TemplateUse::Page)) return FALSE;
  ::SetWindowPos(m_hWnd, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

// ---------------------------------------------------------------------------
// The sheet

CPropertySheet::CPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage)
    : CDialog(0, parent), m_strCaption(caption != nullptr ? caption : u""), start_(static_cast<int>(selectPage)) {}

void CPropertySheet::AddPage(CPropertyPage* page) {
  // Once the window exists a page would get no tab, since tabs are inserted only in
  // CreateModalWindow.
  if (page == nullptr || m_hWnd != nullptr || GetPageIndex(page) >= 0) return;
  pages_.push_back(page);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i] == page) return static_cast<int>(i);
  }
  return -1;
}

// active_ can keep its last index after the sheet has closed, so it counts only while there is a
// window.
int CPropertySheet::GetActiveIndex() const { return m_hWnd != nullptr && active_ >= 0 ? active_ : start_; }

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

BOOL CPropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= GetPageCount()) return FALSE;
  if (m_hWnd == nullptr) {
    start_ = index;
    return TRUE;
  }
  // Choosing the page already shown does not run its OnKillActive.
  if (index == active_) return TRUE;
  if (!LeaveActive()) return FALSE;
  return Activate(index) ? TRUE : FALSE;
}

// A page that was not added has index -1, which the range check refuses.
BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

void CPropertySheet::SetTitle(LPCWSTR caption) {
  m_strCaption = caption != nullptr ? caption : u"";
  if (m_hWnd != nullptr) SetWindowText(m_strCaption);
}

bool CPropertySheet::LeaveActive() {
  CPropertyPage* page = GetPage(active_);
  // A page without a window has no controls to read, so nothing can hold the sheet on it.
  return page == nullptr || page->m_hWnd == nullptr || page->OnKillActive();
}

bool CPropertySheet::Activate(int index) {
  CPropertyPage* page = GetPage(index);
  if (page == nullptr || m_tab.m_hWnd == nullptr) return false;
  // The window is made before active_ changes, so a failure here leaves the old page active and
  // visible.
  if (page->m_hWnd == nullptr) {
    RECT area{};
    m_tab.GetClientRect(&area);
    m_tab.AdjustRect(FALSE, &area);
    if (!page->CreatePage(m_tab.m_hWnd, area)) return false;
  }
  // Read before active_ is overwritten; null on the first activation, when active_ is -1.
  CPropertyPage* old = GetPage(active_);
  active_ = index;
  // After a click the tab control has already moved its selection; a call from SetActivePage, OnOK
  // or CreateModalWindow has to move it here.
  if (m_tab.GetCurSel() != index) m_tab.SetCurSel(index);
  page->ShowWindow(SW_SHOW);
  if (old != nullptr && old != page && old->m_hWnd != nullptr) {
    // The focus does not stay in a hidden page.
    HWND focus = ::GetFocus();
    if (focus != nullptr && (focus == old->m_hWnd || ::IsChild(old->m_hWnd, focus))) m_tab.SetFocus();
    old->ShowWindow(SW_HIDE);
  }
  page->OnSetActive();
  return true;
}

BOOL CPropertySheet::CreateModalWindow(HWND owner) {
  // The constructor takes selectPage unchecked, so an index beyond the last page is refused here.
  if (pages_.empty() || start_ < 0 || start_ >= GetPageCount()) return FALSE;
  if (!RegisterControlClasses() || !RegisterDialogClass()) return FALSE;
  // The display area holds the largest page.
  int pageWidth = 0;
  int pageHeight = 0;
  // Every template is looked up before a window is made; the loop that inserts the tabs relies on
  // this and does not test for null again.
  for (const CPropertyPage* page : pages_) {
    const DialogTemplate* t = FindDialogTemplate(static_cast<int>(page->GetTemplateId()));
    if (t == nullptr) return FALSE;
    pageWidth = std::max(pageWidth, ctl::ScaleX(t->cx));
    pageHeight = std::max(pageHeight, ctl::ScaleY(t->cy));
  }
  // The size of 100 by 100 is provisional: the real one depends on the tab control, which needs
  // this window as its parent.
  if (!CreateEx(0, WC_DIALOGW, m_strCaption, WS_POPUP | WS_CAPTION, 0, 0, 100, 100, owner, nullptr, nullptr)) {
    return FALSE;
  }
  HFONT font = ctl::InterfaceFont();
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  if (!m_tab.Create(WS_VISIBLE | WS_TABSTOP | TCS_BOTTOM, CRect(0, 0, 10, 10), this, kTabId)) return FALSE;
  // Lets keyboard navigation in the dialog go through the tab control into the controls of the
  // page inside it.
  m_tab.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  m_tab.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const DialogTemplate* t = FindDialogTemplate(static_cast<int>(pages_[i]->GetTemplateId()));
    const std::u16string title = t->caption != nullptr ? Utf8ToUtf16(t->caption) : std::u16string();
    m_tab.InsertItem(static_cast<int>(i), title.c_str());
  }

  // The tab control around the display area, the buttons under it at the
  // right.
  const int margin = ctl::ScaleX(kMargin);
  // Growing the display area to the whole control can make left and top negative, and the offset
  // then moves the corner to the margin. With a left of -4 and a margin of 2 the shift is 6.
  RECT tabRect{0, 0, pageWidth, pageHeight};
  m_tab.AdjustRect(TRUE, &tabRect);
  OffsetRect(&tabRect, margin - tabRect.left, margin - tabRect.top);
  m_tab.MoveWindow(&tabRect);
  const int bw = ctl::ScaleX(kButtonWidth);
  const int bh = ctl::ScaleY(kButtonHeight);
  const int gap = ctl::ScaleX(kGap);
  const int clientWidth = tabRect.right + margin;
  const int buttonsTop = tabRect.bottom + gap;
  // Laid out from the right edge. At 96 dpi, with a client width of 300, Cancel spans 236 to 296
  // and OK 172 to 232.
  const RECT cancelRect{clientWidth - gap - bw, buttonsTop, clientWidth - gap, buttonsTop + bh};
  const RECT okRect{cancelRect.left - gap - bw, buttonsTop, cancelRect.left - gap, buttonsTop + bh};
  if (MakeButton(m_hWnd, IDOK, u"OK", BS_DEFPUSHBUTTON, okRect) == nullptr ||
      MakeButton(m_hWnd, IDCANCEL, u"Отмена", BS_PUSHBUTTON, cancelRect) == nullptr) {
    return FALSE;
  }
  const int clientHeight = buttonsTop + bh + gap;
  RECT wr{};
  RECT cr{};
  GetWindowRect(&wr);
  GetClientRect(&cr);
  // The window's size less its client area is the frame and caption, added so that the client area
  // comes out as computed: a window 100 wide with a client width of 94 adds 6.
  SetWindowPos(nullptr, 0, 0, clientWidth + (wr.right - wr.left) - (cr.right - cr.left),
               clientHeight + (wr.bottom - wr.top) - (cr.bottom - cr.top), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  CenterWindow();

  active_ = -1;
  // Comes before WM_INITDIALOG because OnInitDialog puts the focus into the active page, which
  // must have its window by then.
  if (!Activate(start_)) return FALSE;
  const LRESULT focusDefault = SendMessage(WM_INITDIALOG, 0, 0);
  // A handler of WM_INITDIALOG may have destroyed the window.
  if (m_hWnd == nullptr) return FALSE;
  ShowWindow(SW_SHOW);
  if (focusDefault != 0) FocusFirst();
  return TRUE;
}

BOOL CPropertySheet::OnInitDialog() {
  CDialog::OnInitDialog();
  CPropertyPage* page = GetPage(active_);
  if (page == nullptr || page->m_hWnd == nullptr) return TRUE;
  // Shown first, so that its controls can take the focus.
  ShowWindow(SW_SHOW);
  page->FocusFirst();
  // FALSE says the focus is already placed, so CreateModalWindow does not call FocusFirst on the
  // sheet.
  return FALSE;
}

void CPropertySheet::OnOK() {
  if (!LeaveActive()) return;
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = pages_[static_cast<std::size_t>(i)];
    // A page never visited has no controls, and its members stay as the caller set them.
    if (page->m_hWnd == nullptr) continue;
    if (!page->OnApply()) {
      // Switches straight to the refusing page: the active one has already passed LeaveActive
      // above.
      if (i != active_) Activate(i);
      return;
    }
    page->SetModified(FALSE);
  }
  EndDialog(IDOK);
}

void CPropertySheet::OnCancel() {
  // OnKillActive is not called, so what was typed into the active page since it was shown is not
  // read into its members here.
  for (CPropertyPage* page : pages_) {
    if (page->m_hWnd != nullptr) page->OnCancel();
  }
  EndDialog(IDCANCEL);
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
  if (nm != nullptr && result != nullptr && m_tab.m_hWnd != nullptr && nm->hwndFrom == m_tab.m_hWnd) {
    // A nonzero result forbids the change, so a page that refuses to be left keeps its tab
    // selected.
    if (nm->code == TCN_SELCHANGING) {
      *result = LeaveActive() ? FALSE : TRUE;
      return TRUE;
    }
    // The old page was already left during TCN_SELCHANGING, so only Activate remains to be done.
    if (nm->code == TCN_SELCHANGE) {
      // A page that cannot be made leaves the old one selected.
      if (!Activate(m_tab.GetCurSel())) m_tab.SetCurSel(active_);
      *result = 0;
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}
