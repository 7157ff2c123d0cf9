// The class library's combo box: CComboBox over the window layer's
// "COMBOBOX".
#pragma once

#include <cstdint>

#include "platform/fw/cstring.h"
#include "platform/fw/wnd.h"
#include "platform/text/wintypes.h"
#include "platform/wm/ctl_combobox.h"

// An item's data value (the same alias may be declared elsewhere).
using DWORD_PTR = std::uintptr_t;

class CComboBox : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Items. Indexes are list positions; CB_ERR for a bad one.
  int AddString(LPCWSTR text);
  int InsertString(int index, LPCWSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  // -1 leaves no item chosen.
  int SetCurSel(int index);
  int GetLBText(int index, LPWSTR buf) const;
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const;
  // Searches begin after start (-1: from the top) and wrap round; case is
  // ignored. FindString and SelectString match the beginning of the text.
  int FindString(int start, LPCWSTR text) const;
  int FindStringExact(int start, LPCWSTR text) const;
  int SelectString(int start, LPCWSTR text);
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  int GetTopIndex() const;
  int SetTopIndex(int index);
  UINT GetHorizontalExtent() const;
  void SetHorizontalExtent(UINT extent);

  // The dropped list.
  void ShowDropDown(BOOL show = TRUE);
  BOOL GetDroppedState() const;
  void GetDroppedControlRect(RECT* rect) const;
  int GetDroppedWidth() const;
  int SetDroppedWidth(UINT width);
  // index -1: the selection field.
  int SetItemHeight(int index, UINT height);
  int GetItemHeight(int index) const;

  // The edit of a drop-down box (FALSE / CB_ERR for a drop-down list).
  BOOL LimitText(int max);
  BOOL SetEditSel(int start, int end);
  DWORD GetEditSel() const;
  void Clear();
  void Copy();
  void Cut();
  void Paste();
};
