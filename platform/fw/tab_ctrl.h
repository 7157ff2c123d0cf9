// The class-library wrapper of the tab control (platform/wm/ctl_tab.h).
#pragma once

#include "platform/fw/wnd.h"
#include "platform/text/wintypes.h"
#include "platform/wm/ctl_tab.h"

class CTabCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Answers the new tab's index, -1 when it failed.
  LONG InsertItem(int index, TCITEMW* item);
  LONG InsertItem(int index, LPCWSTR text);
  LONG InsertItem(int index, LPCWSTR text, LPARAM data);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  BOOL GetItem(int index, TCITEMW* item) const;
  BOOL SetItem(int index, TCITEMW* item);
  // -1 when none is selected.
  int GetCurSel() const;
  // Selects without notifying; answers the previous selection, -1 when the
  // tab does not exist.
  int SetCurSel(int index);
  // larger FALSE: the window rectangle becomes its display area; TRUE: the
  // reverse.
  void AdjustRect(BOOL larger, RECT* rect);
  BOOL GetItemRect(int index, RECT* rect) const;
  int HitTest(TCHITTESTINFO* info) const;
};
