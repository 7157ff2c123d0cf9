// The class library's list view control ("SysListView32"): thin calls of the
// control's messages. Its notifications reach the parent as WM_NOTIFY.
#pragma once

#include <cstdint>

#include "platform/fw/cstring.h"
#include "platform/fw/image_list.h"
#include "platform/fw/wnd.h"
#include "platform/gdi/afxtypes.h"
#include "platform/text/wintypes.h"
#include "platform/wm/ctl_listview.h"

using DWORD_PTR = std::uintptr_t;

class CListCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Columns. width -1 leaves the control's (0); subItem -1 gives none.
  int InsertColumn(int column, const LVCOLUMNW* info);
  int InsertColumn(int column, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int column);
  BOOL GetColumn(int column, LVCOLUMNW* info) const;
  BOOL SetColumn(int column, const LVCOLUMNW* info);
  int GetColumnWidth(int column) const;
  // Also LVSCW_AUTOSIZE and LVSCW_AUTOSIZE_USEHEADER.
  BOOL SetColumnWidth(int column, int width);

  // Items. Inserting answers the new index, -1 on failure.
  int InsertItem(const LVITEMW* item);
  int InsertItem(int index, LPCWSTR text);
  int InsertItem(int index, LPCWSTR text, int image);
  int InsertItem(UINT mask, int index, LPCWSTR text, UINT state, UINT stateMask, int image, LPARAM data);
  BOOL GetItem(LVITEMW* item) const;
  BOOL SetItem(const LVITEMW* item);
  BOOL SetItem(int index, int subItem, UINT mask, LPCWSTR text, int image, UINT state, UINT stateMask, LPARAM data);
  BOOL SetItemText(int index, int subItem, LPCWSTR text);
  CString GetItemText(int index, int subItem) const;
  // Copies at most length - 1 characters; answers how many.
  int GetItemText(int index, int subItem, LPWSTR buf, int length) const;
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  void SetItemCount(int count);
  BOOL SetItemData(int index, DWORD_PTR data);
  // 0 for a missing item.
  DWORD_PTR GetItemData(int index) const;
  BOOL SetItemState(int index, UINT state, UINT mask);
  UINT GetItemState(int index, UINT mask) const;
  // The next item after start (-1: from the first) with the LVNI_* flags.
  int GetNextItem(int start, int flags) const;
  UINT GetSelectedCount() const;
  // The check box state (state image 2 checked, 1 clear) of LVS_EX_CHECKBOXES.
  BOOL GetCheck(int index) const;
  BOOL SetCheck(int index, BOOL check = TRUE);
  int FindItem(LVFINDINFOW* find, int start = -1) const;
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR sortParam);

  // The control holds the list (and destroys it with itself unless made with
  // LVS_SHAREIMAGELISTS); answers the previous one.
  CImageList* SetImageList(CImageList* list, int which);
  CImageList* GetImageList(int which) const;

  DWORD SetExtendedStyle(DWORD style);
  DWORD GetExtendedStyle() const;
  BOOL SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  BOOL SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  BOOL SetTextBkColor(COLORREF color);
  COLORREF GetTextBkColor() const;

  BOOL EnsureVisible(int index, BOOL partialOK);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  BOOL Scroll(CSize by);
  BOOL GetItemRect(int index, RECT* rect, UINT code) const;
  BOOL GetSubItemRect(int index, int subItem, int code, RECT* rect) const;
  int HitTest(LVHITTESTINFO* info) const;
  int HitTest(CPoint point, UINT* flags = nullptr) const;
  int SubItemHitTest(LVHITTESTINFO* info);
  BOOL RedrawItems(int first, int last);
  BOOL Update(int index);
  int GetStringWidth(LPCWSTR text) const;
};
