/*
 * Turns method calls into list view messages: arguments are packed into WPARAM, LPARAM or a zeroed
 * structure, sent to the control's window, and the result is cast to the method's return type. The
 * object keeps no copy of items, columns or colours, so getters ask the control anew. Convenience
 * overloads fill an LVITEMW, LVCOLUMNW or LVHITTESTINFO and end in the overload that takes a
 * pointer to it. The window must exist before the other methods are of use.
 */
#include "platform/fw/list_ctrl.h"

#include <vector>

namespace {

// Widens with the sign, so that a start index of -1 is still -1 when the control casts it back to
// int.
WPARAM Index(int index) { return static_cast<WPARAM>(static_cast<INT_PTR>(index)); }

LPARAM Ptr(const void* p) { return reinterpret_cast<LPARAM>(p); }

}  // namespace

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The window class has to be registered before a window of it can be made.
  if (!RegisterControlClasses()) return FALSE;
  return CWnd::Create(WC_LISTVIEWW, u"", style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, const LVCOLUMNW* info) {
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, Index(column), Ptr(info)));
}

int CListCtrl::InsertColumn(int column, LPCWSTR heading, int format, int width, int subItem) {
  LVCOLUMNW info{};
  info.mask = LVCF_TEXT | LVCF_FMT;
  // LVCF_TEXT is set in any case, so a null heading is sent as an empty string.
  info.pszText = const_cast<LPWSTR>(heading != nullptr ? heading : u"");
  info.fmt = format;
  // -1 means not given: the mask bit stays clear and cx is not read. A width of 0 is a real value
  // and is sent.
  if (width != -1) {
    info.mask |= LVCF_WIDTH;
    info.cx = width;
  }
  if (subItem != -1) {
    info.mask |= LVCF_SUBITEM;
    info.iSubItem = subItem;
  }
  return InsertColumn(column, &info);
}

BOOL CListCtrl::DeleteColumn(int column) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, Index(column))); }

BOOL CListCtrl::GetColumn(int column, LVCOLUMNW* info) const {
  return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNW, Index(column), Ptr(info)));
}

BOOL CListCtrl::SetColumn(int column, const LVCOLUMNW* info) {
  return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNW, Index(column), Ptr(info)));
}

int CListCtrl::GetColumnWidth(int column) const {
  return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, Index(column)));
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
  // The width travels in the low word, so LVSCW_AUTOSIZE (-1) leaves as 0xFFFF and
  // LVSCW_AUTOSIZE_USEHEADER (-2) as 0xFFFE.
  return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, Index(column), MAKELPARAM(static_cast<WORD>(width), 0)));
}

int CListCtrl::InsertItem(const LVITEMW* item) { return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, Ptr(item))); }

// The mask names the text alone, so the zeros for state, image and data are fillers that leave
// those fields unset.
int CListCtrl::InsertItem(int index, LPCWSTR text) { return InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int index, LPCWSTR text, int image) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, index, text, 0, 0, image, 0);
}

int CListCtrl::InsertItem(UINT mask, int index, LPCWSTR text, UINT state, UINT stateMask, int image, LPARAM data) {
  LVITEMW item{};
  item.mask = mask;
  item.iItem = index;
  // LVITEMW has a non-const text pointer because it also serves for reading; on insertion the text
  // is input.
  item.pszText = const_cast<LPWSTR>(text);
  item.state = state;
  item.stateMask = stateMask;
  item.iImage = image;
  item.lParam = data;
  return InsertItem(&item);
}

BOOL CListCtrl::GetItem(LVITEMW* item) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMW, 0, Ptr(item))); }

BOOL CListCtrl::SetItem(const LVITEMW* item) { return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, Ptr(item))); }

BOOL CListCtrl::SetItem(int index, int subItem, UINT mask, LPCWSTR text, int image, UINT state, UINT stateMask,
                        LPARAM data) {
  LVITEMW item{};
  item.mask = mask;
  item.iItem = index;
  item.iSubItem = subItem;
  item.pszText = const_cast<LPWSTR>(text);
  item.iImage = image;
  item.state = state;
  item.stateMask = stateMask;
  item.lParam = data;
  return SetItem(&item);
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCWSTR text) {
  LVITEMW item{};
  item.iSubItem = subItem;
  item.pszText = const_cast<LPWSTR>(text);
  // This message takes the item index in WPARAM and implies the text, so neither iItem nor mask is
  // filled in.
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, Index(index), Ptr(&item)));
}

CString CListCtrl::GetItemText(int index, int subItem) const {
  // Grows the buffer until the text fits.
  for (int size = 256;; size *= 4) {
    std::vector<WCHAR> buf(static_cast<std::size_t>(size));
    const int n = GetItemText(index, subItem, buf.data(), size);
    // A result of size - 1 may mean the text was cut, so it counts as not fitting. A text of 255
    // characters fills the first buffer (256 - 1 = 255) and is read again with 1024, where 255 <
    // 1023 ends the loop. Sizes run 256, 1024, 4096 and so on up to 1 << 20, where the text is
    // returned even if cut. A result of 0 gives an empty string on the first pass.
    if (n < size - 1 || size >= (1 << 20)) return CString(buf.data(), n);
  }
}

int CListCtrl::GetItemText(int index, int subItem, LPWSTR buf, int length) const {
  if (buf == nullptr || length <= 0) return 0;
  // Leaves the caller a terminated, empty string even if the control writes nothing. The check
  // above guarantees room for this character.
  buf[0] = 0;
  LVITEMW item{};
  item.iSubItem = subItem;
  item.pszText = buf;
  item.cchTextMax = length;
  return static_cast<int>(SendMessage(LVM_GETITEMTEXTW, Index(index), Ptr(&item)));
}

BOOL CListCtrl::DeleteItem(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, Index(index))); }

BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }

int CListCtrl::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }

void CListCtrl::SetItemCount(int count) { SendMessage(LVM_SETITEMCOUNT, Index(count > 0 ? count : 0)); }

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  // The data belongs to the whole item, hence subitem 0; with LVIF_PARAM alone in the mask the
  // null text does not clear the label.
  return SetItem(index, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(data));
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  // A stored 0 and a failed query give the same answer; use GetItem where the difference matters.
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEMW item{};
  item.state = state;
  // Bits outside the mask keep their value. To clear a state, pass 0 as state and its bit in the
  // mask.
  item.stateMask = mask;
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, Index(index), Ptr(&item)));
}

UINT CListCtrl::GetItemState(int index, UINT mask) const {
  return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, Index(index), static_cast<LPARAM>(mask)));
}

int CListCtrl::GetNextItem(int start, int flags) const {
  // The flags fill the low word. To walk the selected items, start with -1 and LVNI_SELECTED, then
  // pass each answer as the next start until -1 comes back.
  return static_cast<int>(SendMessage(LVM_GETNEXTITEM, Index(start), MAKELPARAM(static_cast<WORD>(flags), 0)));
}

UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }

BOOL CListCtrl::GetCheck(int index) const {
  // The state image index sits in bits 12 to 15: a checked item has 0x2000, and 0x2000 >> 12 is 2.
  // An item without a state image gives 0 and so reads as unchecked.
  return (GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) == 2 ? TRUE : FALSE;
}

BOOL CListCtrl::SetCheck(int index, BOOL check) {
  // Writes image 2 (0x2000) or 1 (0x1000), the values GetCheck tells apart; the mask protects
  // selection and focus.
  return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

int CListCtrl::FindItem(LVFINDINFOW* find, int start) const {
  return static_cast<int>(SendMessage(LVM_FINDITEMW, Index(start), Ptr(find)));
}

// The control calls compare with the data values of two items and sortParam, not with their
// indexes, so the item data must be set before sorting.
BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR sortParam) {
  return static_cast<BOOL>(
      SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(sortParam), reinterpret_cast<LPARAM>(compare)));
}

// A null list removes the current one. The previous list comes back as its owning object if there
// is one, else as a temporary wrapper that will not destroy it, or as nullptr if none was set.
CImageList* CListCtrl::SetImageList(CImageList* list, int which) {
  HIMAGELIST h = list != nullptr ? list->m_hImageList : nullptr;
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which), Ptr(h))));
}

CImageList* CListCtrl::GetImageList(int which) const {
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(which))));
}

DWORD CListCtrl::SetExtendedStyle(DWORD style) {
  return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
}

DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }

BOOL CListCtrl::SetBkColor(COLORREF color) {
  return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color)));
}

COLORREF CListCtrl::GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }

BOOL CListCtrl::SetTextColor(COLORREF color) {
  return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color)));
}

COLORREF CListCtrl::GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }

BOOL CListCtrl::SetTextBkColor(COLORREF color) {
  return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(color)));
}

COLORREF CListCtrl::GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }

BOOL CListCtrl::EnsureVisible(int index, BOOL partialOK) {
  return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, Index(index), partialOK ? 1 : 0));
}

int CListCtrl::GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }

int CListCtrl::GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }

BOOL CListCtrl::Scroll(CSize by) {
  return static_cast<BOOL>(SendMessage(LVM_SCROLL, Index(by.cx), static_cast<LPARAM>(by.cy)));
}

BOOL CListCtrl::GetItemRect(int index, RECT* rect, UINT code) const {
  if (rect == nullptr) return FALSE;
  // The rectangle is input as well as output: left carries the code for the wanted part until the
  // control overwrites it.
  rect->left = static_cast<LONG>(code);
  return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, Index(index), Ptr(rect)));
}

BOOL CListCtrl::GetSubItemRect(int index, int subItem, int code, RECT* rect) const {
  if (rect == nullptr) return FALSE;
  rect->left = code;
  // Here top carries the subitem on the way in, next to the code in left; both are replaced by
  // coordinates.
  rect->top = subItem;
  return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, Index(index), Ptr(rect)));
}

int CListCtrl::HitTest(LVHITTESTINFO* info) const { return static_cast<int>(SendMessage(LVM_HITTEST, 0, Ptr(info))); }

int CListCtrl::HitTest(CPoint point, UINT* flags) const {
  LVHITTESTINFO info{};
  info.pt = point;
  const int index = HitTest(&info);
  // The flags tell where the point fell, which is useful even when the index is -1; callers that
  // don't need them pass nullptr.
  if (flags != nullptr) *flags = info.flags;
  return index;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) {
  // Besides the returned item index, the control reports the column that was hit in
  // info->iSubItem.
  return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, Ptr(info)));
}

BOOL CListCtrl::RedrawItems(int first, int last) {
  // The range includes last, so a single item is redrawn with first equal to last.
  return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, Index(first), static_cast<LPARAM>(last)));
}

BOOL CListCtrl::Update(int index) { return static_cast<BOOL>(SendMessage(LVM_UPDATE, Index(index))); }

int CListCtrl::GetStringWidth(LPCWSTR text) const {
  return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTHW, 0, Ptr(text)));
}
