/*
 * Wraps the tab control's TCM_ messages; the tabs and the selection live in the control's window,
 * not in this object. The two InsertItem overloads that take text fill a TCITEMW and hand it to
 * the first, which sends the message.
 */
#include "platform/fw/tab_ctrl.h"

#include "platform/wm/ctl_common.h"

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!RegisterControlClasses()) return FALSE;
  return CWnd::Create(WC_TABCONTROLW, u"", style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int index, TCITEMW* item) {
  // Widened as a signed value, so that -1 arrives as -1 and not as 4294967295 in a 64-bit WPARAM.
  return static_cast<LONG>(
      SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(static_cast<INT_PTR>(index)), reinterpret_cast<LPARAM>(item)));
}

LONG CTabCtrl::InsertItem(int index, LPCWSTR text) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  // pszText is not const because TCM_GETITEM writes through the same field; inserting only reads
  // the text.
  item.pszText = const_cast<LPWSTR>(text);
  return InsertItem(index, &item);
}

LONG CTabCtrl::InsertItem(int index, LPCWSTR text, LPARAM data) {
  TCITEMW item{};
  // The control takes only the fields the mask names; without TCIF_PARAM the data would be
  // ignored.
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = const_cast<LPWSTR>(text);
  item.lParam = data;
  return InsertItem(index, &item);
}

BOOL CTabCtrl::DeleteItem(int index) {
  return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(static_cast<INT_PTR>(index))));
}

BOOL CTabCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }

int CTabCtrl::GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }

// The caller sets the mask first, and for the text also a buffer and its length.
BOOL CTabCtrl::GetItem(int index, TCITEMW* item) const {
  return static_cast<BOOL>(
      SendMessage(TCM_GETITEMW, static_cast<WPARAM>(static_cast<INT_PTR>(index)), reinterpret_cast<LPARAM>(item)));
}

BOOL CTabCtrl::SetItem(int index, TCITEMW* item) {
  return static_cast<BOOL>(
      SendMessage(TCM_SETITEMW, static_cast<WPARAM>(static_cast<INT_PTR>(index)), reinterpret_cast<LPARAM>(item)));
}

int CTabCtrl::GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }

int CTabCtrl::SetCurSel(int index) {
  return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(static_cast<INT_PTR>(index))));
}

void CTabCtrl::AdjustRect(BOOL larger, RECT* rect) {
  // The rectangle is both input and output: it is converted in place.
  SendMessage(TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(rect));
}

BOOL CTabCtrl::GetItemRect(int index, RECT* rect) const {
  return static_cast<BOOL>(
      SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(static_cast<INT_PTR>(index)), reinterpret_cast<LPARAM>(rect)));
}

// The caller fills in the point; the control writes the flags back and answers the tab's index, or
// -1.
int CTabCtrl::HitTest(TCHITTESTINFO* info) const {
  return static_cast<int>(SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
