/*
 * Fills the list from the opener's entries and turns the choice back into an index into them.
 */
#include "app/map_set_dialog.h"

#include "platform/wm/winuser.h"

DlgMapOpen::DlgMapOpen(CWnd* parent) : SystemDialog(kTemplateId, parent) {}

BOOL DlgMapOpen::OnInitDialog() {
  SystemDialog::OnInitDialog();
  if (List.m_hWnd == nullptr) List.SubclassDlgItem(kListId, this);
  if (List.m_hWnd != nullptr && Entries != nullptr) {
    for (std::size_t i = 0; i < Entries->size(); ++i) {
      const int index = List.AddString((*Entries)[i]);
      // The entry's index travels as item data, from which OnOK reads it back.
      if (index >= 0) List.SetItemData(index, static_cast<LPARAM>(i));
    }
    if (Selected >= 0 && Selected < static_cast<int>(Entries->size())) List.SetCurSel(Selected);
  }
  if (List.m_hWnd != nullptr) List.SetHorizontalExtent(2048);
  return TRUE;
}

void DlgMapOpen::OnOK() {
  // Cleared first, so OK without a selection does not return the preselected entry.
  Selected = -1;
  if (List.m_hWnd != nullptr && Entries != nullptr) {
    const int sel = List.GetCurSel();
    if (sel >= 0 && sel < static_cast<int>(Entries->size())) Selected = static_cast<int>(List.GetItemData(sel));
  }
  EndDialog(IDOK);
}
