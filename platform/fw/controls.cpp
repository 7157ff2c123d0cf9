/*
 * Wraps the static, button, list box and scroll bar controls. Create in each class goes through
 * one helper that registers the window classes before making the window. After that the static,
 * button and list box methods mostly send a single message, while the scroll bar calls the scroll
 * functions with SB_CTL. The objects keep no copy of the control's state. Drawing runs the other
 * way: a button's OnChildNotify receives WM_DRAWITEM and hands it to the virtual DrawItem.
 */
#include "platform/fw/controls.h"

#include <vector>

namespace {

BOOL MakeControl(CWnd* wnd, LPCWSTR cls, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Registering on every creation spares callers a set-up step; if it fails, wnd is left
  // untouched.
  if (!RegisterControlClasses()) return FALSE;
  return wnd->Create(cls, text, style, rect, parent, id);
}

}  // namespace

BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return MakeControl(this, WC_STATICW, text, style, rect, parent, id);
}

// Returns the bitmap shown before. Neither handle is deleted here, so the caller still has to look
// after both.
HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CStatic::GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0)); }

HICON CStatic::SetIcon(HICON icon) {
  // STM_SETICON takes the handle in wParam, where STM_SETIMAGE expects the image type.
  return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon), 0));
}

BOOL CButton::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return MakeControl(this, WC_BUTTONW, text, style, rect, parent, id);
}

int CButton::GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }

void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }

// The result is a set of bits, not just the check: 5 means checked (1) and pushed (4), so mask it
// before comparing.
UINT CButton::GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }

void CButton::SetState(BOOL pushed) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(pushed)); }

void CButton::SetButtonStyle(UINT style, BOOL redraw) {
  // The flag is reduced to 1 or 0 before it is cut to a word; otherwise a nonzero value such as
  // 0x10000 would arrive as 0.
  SendMessage(BM_SETSTYLE, style, MAKELPARAM(static_cast<WORD>(redraw ? 1 : 0), 0));
}

// Draws nothing by default; an owner-drawn button has to override it to be seen.
void CButton::DrawItem(DRAWITEMSTRUCT* dis) { (void)dis; }

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  (void)wParam;
  // FALSE tells the caller that the message was not handled here.
  if (message != WM_DRAWITEM) return FALSE;
  DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
  // The caller may pass null when it has no use for the message result.
  if (result != nullptr) *result = TRUE;
  return TRUE;
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return MakeControl(this, WC_LISTBOXW, u"", style, rect, parent, id);
}

int CListBox::AddString(LPCWSTR text) {
  // In a sorted list the item goes to its sorted place, so use the returned index and don't assume
  // the end.
  return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

// The index is widened with its sign, so -1 arrives as -1 and appends the item.
int CListBox::InsertString(int index, LPCWSTR text) {
  return static_cast<int>(
      SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(index)), reinterpret_cast<LPARAM>(text)));
}

int CListBox::DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }

void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }

int CListBox::GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }

int CListBox::GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }

int CListBox::SetCurSel(int index) {
  return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(static_cast<INT_PTR>(index))));
}

// No buffer size is passed on: buf needs room for GetTextLen(index) characters and a terminator.
int CListBox::GetText(int index, LPWSTR buf) const {
  return static_cast<int>(
      SendMessage(LB_GETTEXT, static_cast<WPARAM>(static_cast<INT_PTR>(index)), reinterpret_cast<LPARAM>(buf)));
}

void CListBox::GetText(int index, CString& text) const {
  // A negative length means a bad index; text is then emptied so that no old value remains.
  const int n = GetTextLen(index);
  if (n < 0) {
    text.Empty();
    return;
  }
  // One element more than the length, for the terminator; an empty item still gets a buffer of
  // one.
  std::vector<WCHAR> buf(static_cast<std::size_t>(n) + 1);
  const int got = GetText(index, buf.data());
  // The count from the copy itself decides the length, and a failed copy gives an empty string.
  text = got >= 0 ? CString(buf.data(), got) : CString();
}

int CListBox::GetTextLen(int index) const {
  return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(static_cast<INT_PTR>(index))));
}

// LB_ERR is -1, so an item that stores -1 as its data looks the same as a failure.
LPARAM CListBox::GetItemData(int index) const {
  return SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(static_cast<INT_PTR>(index)));
}

int CListBox::SetItemData(int index, LPARAM data) {
  return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(static_cast<INT_PTR>(index)), data));
}

int CListBox::GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }

int CListBox::SetTopIndex(int index) {
  return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(static_cast<INT_PTR>(index))));
}

int CListBox::GetHorizontalExtent() const { return static_cast<int>(SendMessage(LB_GETHORIZONTALEXTENT)); }

void CListBox::SetHorizontalExtent(int extent) {
  // A negative extent would become a huge WPARAM, so it is sent as 0.
  SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent > 0 ? extent : 0));
}

// Matches the beginning of an item, so "ab" finds "abc". The search begins after start and wraps
// round; -1 begins at the top.
int CListBox::FindString(int start, LPCWSTR text) const {
  return static_cast<int>(
      SendMessage(LB_FINDSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(start)), reinterpret_cast<LPARAM>(text)));
}

// Differs from FindString in that the whole item must match: "ab" does not find "abc".
int CListBox::FindStringExact(int start, LPCWSTR text) const {
  return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(static_cast<INT_PTR>(start)),
                                      reinterpret_cast<LPARAM>(text)));
}

// Searches as FindString does and also selects the item it finds.
int CListBox::SelectString(int start, LPCWSTR text) {
  return static_cast<int>(
      SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(start)), reinterpret_cast<LPARAM>(text)));
}

int CListBox::GetItemRect(int index, RECT* rect) const {
  return static_cast<int>(
      SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(static_cast<INT_PTR>(index)), reinterpret_cast<LPARAM>(rect)));
}

int CListBox::GetItemHeight(int index) const {
  return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(static_cast<INT_PTR>(index))));
}

int CListBox::SetItemHeight(int index, UINT height) {
  // The height travels in the low word, so only its lower 16 bits arrive.
  return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(static_cast<INT_PTR>(index)),
                                      MAKELPARAM(static_cast<WORD>(height), 0)));
}

// Only reserves memory ahead of a large fill; no items are added. A negative count is sent as 0.
int CListBox::InitStorage(int items, UINT bytes) {
  return static_cast<int>(SendMessage(LB_INITSTORAGE, static_cast<WPARAM>(items < 0 ? 0 : items), bytes));
}

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return MakeControl(this, WC_SCROLLBARW, u"", style, rect, parent, id);
}

BOOL CScrollBar::SetScrollInfo(SCROLLINFO* info, BOOL redraw) {
  if (info == nullptr) return FALSE;
  // Filled in here so callers needn't; this writes to the caller's structure.
  info->cbSize = sizeof(SCROLLINFO);
  ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
  return TRUE;
}

BOOL CScrollBar::GetScrollInfo(SCROLLINFO* info, UINT mask) {
  if (info == nullptr) return FALSE;
  info->cbSize = sizeof(SCROLLINFO);
  // The mask replaces whatever fMask held and selects the fields to be filled in.
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, info);
}

// Returns the position before the change, not the new one.
int CScrollBar::SetScrollPos(int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }

int CScrollBar::GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }

void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL redraw) {
  ::SetScrollRange(m_hWnd, SB_CTL, minPos, maxPos, redraw);
}

void CScrollBar::GetScrollRange(int* minPos, int* maxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, minPos, maxPos); }

void CScrollBar::ShowScrollBar(BOOL show) { ::ShowScrollBar(m_hWnd, SB_CTL, show); }

BOOL CScrollBar::EnableScrollBar(UINT arrows) { return ::EnableScrollBar(m_hWnd, SB_CTL, arrows); }
