/*
 * Keeps a list box and an array of values in step by changing the list first and then the array at
 * the same position. Move is built on DeleteString and InsertString, and MoveSelection on Move.
 */
#include "dialogkit/data_list_box.h"

#include <algorithm>

#include "platform/wm/ctl_listbox.h"

BOOL DataListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CListBox::Create(style & ~static_cast<DWORD>(LBS_SORT), rect, parent, id);
}

BOOL DataListBox::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!CListBox::SubclassDlgItem(id, parent)) return FALSE;
  ModifyStyle(LBS_SORT, 0);
  return TRUE;
}

int DataListBox::InsertString(int i, LPCWSTR text, Value value) {
  const int at = CListBox::InsertString(i, text);
  if (at < 0) return -1;
  // Uses the position the list answered, since i may be -1; if the array cannot grow, the new line
  // is taken out again.
  if (data_.InsertAt(at, value) != 0) {
    CListBox::DeleteString(static_cast<UINT>(at));
    return -1;
  }
  return at;
}

int DataListBox::DeleteString(int i) {
  if (i < 0 || i >= GetCount() || i >= data_.GetCount()) return -1;
  if (CListBox::DeleteString(static_cast<UINT>(i)) < 0) return -1;
  data_.RemoveAt(i);
  return 0;
}

void DataListBox::ResetContent() {
  CListBox::ResetContent();
  data_.Free();
}

int DataListBox::Move(int from, int to) {
  const int count = GetCount();
  if (from < 0 || from >= count) return -1;
  to = std::clamp(to, 0, count - 1);
  // Selection, text and value are all read before the delete, which would lose them.
  const int sel = GetCurSel();
  CString text;
  GetText(from, text);
  const Value value = GetItemData(from);
  if (DeleteString(from) != 0) return -1;
  if (InsertString(to, text, value) < 0) {
    // The line goes back where it was (there is room: it was just freed).
    InsertString(from, text, value);
    if (sel == from) SetCurSel(from);
    return -1;
  }
  if (sel == from) {
    SetCurSel(to);
  } else if (sel == to && from != to) {
    SetCurSel(from);
  }
  return 0;
}

int DataListBox::MoveSelection(int delta) {
  const int sel = GetCurSel();
  if (sel < 0) return -1;
  // Move clamps the target; a huge delta must not overflow on the way.
  const long long to = std::clamp<long long>(static_cast<long long>(sel) + delta, 0, GetCount());
  return Move(sel, static_cast<int>(to));
}
