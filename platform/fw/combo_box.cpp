/*
 * Turns typed calls into CB_ and WM_ messages to the combo box window and narrows each result to
 * the method's return type. Nothing is cached here: items, selection and sizes live in the
 * control, so a getter shows its state at the moment of the call. Create has to succeed first,
 * since the other methods need a window to send to. Most failures come back as the control's own
 * negative codes.
 */
#include "platform/fw/combo_box.h"

#include <vector>

#include "platform/wm/ctl_common.h"
#include "platform/wm/ctl_edit.h"

namespace {

// Widening through INT_PTR keeps the sign: -1 becomes an all-ones WPARAM and reads back as -1.
// Going through UINT would give 0xFFFFFFFF, a large positive index where WPARAM has 64 bits.
WPARAM Index(int i) { return static_cast<WPARAM>(static_cast<INT_PTR>(i)); }

}  // namespace

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!RegisterControlClasses()) return FALSE;
  return CWnd::Create(WC_COMBOBOXW, u"", style, rect, parent, id);
}

int CComboBox::AddString(LPCWSTR text) {
  // The result is where the item landed, which in a sorted box need not be the end.
  return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int CComboBox::InsertString(int index, LPCWSTR text) {
  return static_cast<int>(SendMessage(CB_INSERTSTRING, Index(index), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }

void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }

int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }

int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }

int CComboBox::SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, Index(index))); }

// The message carries no buffer size, so buf must hold at least GetLBTextLen(index) + 1
// characters.
int CComboBox::GetLBText(int index, LPWSTR buf) const {
  return static_cast<int>(SendMessage(CB_GETLBTEXT, Index(index), reinterpret_cast<LPARAM>(buf)));
}

void CComboBox::GetLBText(int index, CString& text) const {
  // Asking for the length first both sizes the buffer and catches a bad index, which leaves text
  // empty.
  const int n = GetLBTextLen(index);
  if (n < 0) {
    text.Empty();
    return;
  }
  // The length leaves out the terminator: 5 characters need 6 elements, and an empty item still
  // gets one.
  std::vector<WCHAR> buf(static_cast<std::size_t>(n) + 1);
  const int got = GetLBText(index, buf.data());
  text = got >= 0 ? CString(buf.data(), got) : CString();
}

int CComboBox::GetLBTextLen(int index) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, Index(index))); }

int CComboBox::FindString(int start, LPCWSTR text) const {
  return static_cast<int>(SendMessage(CB_FINDSTRING, Index(start), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::FindStringExact(int start, LPCWSTR text) const {
  return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, Index(start), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::SelectString(int start, LPCWSTR text) {
  return static_cast<int>(SendMessage(CB_SELECTSTRING, Index(start), reinterpret_cast<LPARAM>(text)));
}

// CB_ERR comes back as all ones here, so it can't be told from an item whose stored data is that
// same value.
DWORD_PTR CComboBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, Index(index)));
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(SendMessage(CB_SETITEMDATA, Index(index), static_cast<LPARAM>(data)));
}

int CComboBox::GetTopIndex() const { return static_cast<int>(SendMessage(CB_GETTOPINDEX)); }

int CComboBox::SetTopIndex(int index) { return static_cast<int>(SendMessage(CB_SETTOPINDEX, Index(index))); }

UINT CComboBox::GetHorizontalExtent() const { return static_cast<UINT>(SendMessage(CB_GETHORIZONTALEXTENT)); }

void CComboBox::SetHorizontalExtent(UINT extent) { SendMessage(CB_SETHORIZONTALEXTENT, extent); }

void CComboBox::ShowDropDown(BOOL show) { SendMessage(CB_SHOWDROPDOWN, show ? 1 : 0); }

BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }

void CComboBox::GetDroppedControlRect(RECT* rect) const {
  SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect));
}

int CComboBox::GetDroppedWidth() const { return static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH)); }

int CComboBox::SetDroppedWidth(UINT width) { return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, width)); }

int CComboBox::SetItemHeight(int index, UINT height) {
  return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, Index(index), static_cast<LPARAM>(height)));
}

int CComboBox::GetItemHeight(int index) const { return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, Index(index))); }

BOOL CComboBox::LimitText(int max) {
  // A negative max would turn into a huge WPARAM, so it is raised to 0. Comparing with TRUE
  // matters because CB_ERR is -1, which a plain nonzero test would take for success.
  return SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(max > 0 ? max : 0)) == TRUE ? TRUE : FALSE;
}

BOOL CComboBox::SetEditSel(int start, int end) {
  // Both ends travel as 16-bit halves, start in the low one: (0, -1) is sent as 0xFFFF0000, which
  // selects all the text.
  return SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end))) == TRUE ? TRUE
                                                                                                           : FALSE;
}

// The start is in the low word and the end in the high word, so a selection from 2 to 5 reads
// 0x00050002.
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }

void CComboBox::Clear() { SendMessage(WM_CLEAR); }
void CComboBox::Copy() { SendMessage(WM_COPY); }
void CComboBox::Cut() { SendMessage(WM_CUT); }
void CComboBox::Paste() { SendMessage(WM_PASTE); }
