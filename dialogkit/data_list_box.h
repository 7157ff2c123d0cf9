// A list box whose lines each carry a value kept in an array beside the
// list, so that list positions and array positions always agree. It is a
// standard list box (not owner-drawn) without the sort style.
//
// Lines go in and out through InsertString and DeleteString (and
// ResetContent), which change the list and the array together; the list
// box's own AddString, which would bypass the array, is not offered.
#pragma once

#include "dialogkit/item_data_array.h"
#include "platform/fw/controls.h"
#include "platform/text/wintypes.h"

class DataListBox : public CListBox {
 public:
  using Value = ItemDataArray::Value;

  DataListBox() = default;
  ~DataListBox() override = default;

  // The list box, made without LBS_SORT.
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Binds a list box of a dialog and takes its sort style away.
  BOOL SubclassDlgItem(UINT id, CWnd* parent);

  // Room for n values (the array only; see ItemDataArray::Reserve): 0, -1
  // when memory is short.
  int Reserve(int n) { return data_.Reserve(n); }
  // The value of line i, 0 outside the array.
  Value GetItemData(int i) const { return data_.Get(i); }
  // -1 outside the array, else 0.
  int SetItemData(int i, Value value) { return data_.Set(i, value); }
  // Puts the text at line i (-1: at the end) with its value; answers the
  // line's position, -1 when the list refuses it or the array cannot take
  // the value (the list is then as before).
  int InsertString(int i, LPCWSTR text, Value value);
  // -1 when i is negative or not below the list's or the array's count;
  // else removes the line and its value: 0.
  int DeleteString(int i);
  // Empties the list and the array.
  void ResetContent();
  int AddString(LPCWSTR text) = delete;
  using CListBox::GetCurSel;
  using CListBox::GetText;
  using CListBox::SetCurSel;

  // Moves line from to position to (clamped into 0..count - 1) with its
  // value. A selection on from follows the line to to; one on to (with from
  // != to) goes to from; any other stays with its line. -1 when from is
  // outside the list or the line cannot be moved, else 0.
  int Move(int from, int to);
  // Move (selection, selection + delta); -1 without a selection.
  int MoveSelection(int delta);

  const ItemDataArray& Data() const { return data_; }

 private:
  ItemDataArray data_;
};
