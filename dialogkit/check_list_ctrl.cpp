/*
 * Equips a list view with two check pictures, exchanges items in place and toggles an item tapped
 * on its state image. Create makes the window and then runs InitCheckImages; a list bound to an
 * existing control needs that call made separately. The control works with the states_ member
 * itself, so the pictures live as long as this object keeps them.
 */
#include "dialogkit/check_list_ctrl.h"

#include <vector>

#include "platform/fw/cstring.h"
#include "platform/gdi/afxgdi.h"
#include "platform/wm/ctl_listview.h"
#include "res/image_ids.h"

BOOL CheckListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CListCtrl::Create(style, rect, parent, id)) return FALSE;
  return InitCheckImages();
}

BOOL CheckListCtrl::InitCheckImages() {
  if (m_hWnd == nullptr) return FALSE;
  // A repeated call finds states_ already attached and changes nothing.
  if (states_.GetSafeHandle() != nullptr && GetImageList(LVSIL_STATE) == &states_) return TRUE;
  // The list a window destroyed with itself is gone; the object lets go.
  states_.DeleteImageList();
  CBitmap ticked;
  if (!ticked.LoadBitmap(rid::kCheckTicked)) return FALSE;
  if (!states_.Create(rid::kCheckClear, 0, 1, CLR_NONE)) return FALSE;
  // State images count from 1 and pictures from 0, so the ticked bitmap has to land at index 1 to
  // serve as state image 2.
  if (states_.Add(&ticked, static_cast<CBitmap*>(nullptr)) != 1) {
    states_.DeleteImageList();
    return FALSE;
  }
  SetImageList(&states_, LVSIL_STATE);
  return TRUE;
}

BOOL CheckListCtrl::SwapItems(int first, int second) {
  const int count = GetItemCount();
  if (first < 0 || second < 0 || first >= count || second >= count) return FALSE;
  if (first == second) return TRUE;
  int columns = 0;
  LVCOLUMNW column{};
  column.mask = LVCF_FMT;
  while (GetColumn(columns, &column)) ++columns;
  if (columns == 0) columns = 1;
  struct Carried {
    std::vector<CString> texts;
    int image = -1;
    LPARAM data = 0;
    UINT stateImage = 0;
  } items[2];
  const int index[2] = {first, second};
  // Both items are read before either is written, so a failed read leaves the list untouched.
  for (int k = 0; k < 2; ++k) {
    for (int c = 0; c < columns; ++c) items[k].texts.push_back(GetItemText(index[k], c));
    LVITEMW item{};
    item.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    item.iItem = index[k];
    item.stateMask = LVIS_STATEIMAGEMASK;
    if (!GetItem(&item)) return FALSE;
    items[k].image = item.iImage;
    items[k].data = item.lParam;
    items[k].stateImage = item.state & LVIS_STATEIMAGEMASK;
  }
  for (int k = 0; k < 2; ++k) {
    const Carried& from = items[1 - k];
    LVITEMW item{};
    item.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    item.iItem = index[k];
    item.iImage = from.image;
    item.lParam = from.data;
    item.state = from.stateImage;
    item.stateMask = LVIS_STATEIMAGEMASK;
    if (!SetItem(&item)) return FALSE;
    for (int c = 0; c < columns; ++c) SetItemText(index[k], c, from.texts[static_cast<std::size_t>(c)]);
  }
  return TRUE;
}

void CheckListCtrl::OnLButtonDown(UINT flags, CPoint point) {
  UINT where = 0;
  const int i = HitTest(point, &where);
  // With LVS_EX_CHECKBOXES the control toggles the box itself, and a second toggle here would
  // cancel it.
  if (i >= 0 && (where & LVHT_ONITEMSTATEICON) != 0 && (GetExtendedStyle() & LVS_EX_CHECKBOXES) == 0) {
    SetCheck(i, !GetCheck(i));
  }
  CListCtrl::OnLButtonDown(flags, point);
}
