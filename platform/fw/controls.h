// Class-library wrappers of the controls.
#pragma once

#include "platform/fw/cstring.h"
#include "platform/fw/wnd.h"
#include "platform/text/wintypes.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/ctl_listbox.h"
#include "platform/wm/ctl_scrollbar.h"
#include "platform/wm/ctl_static.h"

// The wrappers here declare no data members of their own, so they add no state to what CWnd
// already keeps.
class CStatic : public CWnd {
 public:
  // Statics left at the default id share it, and GetDlgItem answers the first match, so a static
  // that is looked up by id needs its own.
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
  // The control does not own the bitmap; answers the previous one.
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
  HICON SetIcon(HICON icon);
};

class CButton : public CWnd {
 public:
  // The id has no default because it travels in WM_COMMAND: in a CDialog a click on a button with
  // IDOK reaches OnOK, and one with IDCANCEL reaches OnCancel.
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetCheck() const;
  void SetCheck(int check);
  UINT GetState() const;
  void SetState(BOOL pushed);
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  // Owner-drawn buttons (BS_OWNERDRAW) draw themselves here.
  virtual void DrawItem(DRAWITEMSTRUCT* dis);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CListBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(LPCWSTR text);
  int InsertString(int index, LPCWSTR text);
  // Later items move down by one, so a loop that deletes several should run from the highest index
  // to the lowest.
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  // No size is passed: buf must hold GetTextLen(index) characters plus the terminator. The CString
  // overload spares the caller that sizing.
  int GetText(int index, LPWSTR buf) const;
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const;
  LPARAM GetItemData(int index) const;
  int SetItemData(int index, LPARAM data);
  int GetTopIndex() const;
  int SetTopIndex(int index);
  int GetHorizontalExtent() const;
  void SetHorizontalExtent(int extent);
  int FindString(int start, LPCWSTR text) const;
  int FindStringExact(int start, LPCWSTR text) const;
  int SelectString(int start, LPCWSTR text);
  int GetItemRect(int index, RECT* rect) const;
  int GetItemHeight(int index = 0) const;
  int SetItemHeight(int index, UINT height);
  // Room for items more lines (bytes: their texts' size, a hint); the
  // lines the list has room for, or LB_ERRSPACE.
  int InitStorage(int items, UINT bytes);
};

class CScrollBar : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // By the usual scroll bar rule the page shortens the reachable range: with 0..99 and a page of
  // 10, the position stops at 90.
  BOOL SetScrollInfo(SCROLLINFO* info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(SCROLLINFO* info, UINT mask = SIF_ALL);
  int SetScrollPos(int pos, BOOL redraw = TRUE);
  int GetScrollPos() const;
  void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE);
  void GetScrollRange(int* minPos, int* maxPos) const;
  void ShowScrollBar(BOOL show = TRUE);
  BOOL EnableScrollBar(UINT arrows = ESB_ENABLE_BOTH);
};
