#include "app/map_set_dialog.h"

#include "app/dialog_fonts.h"
#include "core/modal_guard.h"
#include "platform/wm/winuser.h"

DlgMapOpen::DlgMapOpen(CWnd* parent) : CDialog(kTemplateId, parent) { ModalGuard::Enter(); }

DlgMapOpen::~DlgMapOpen() { ModalGuard::Leave(); }

BOOL DlgMapOpen::OnInitDialog() {
  CDialog::OnInitDialog();
  SetChildFonts(this);
  if (List.m_hWnd == nullptr) List.SubclassDlgItem(kListId, this);
  if (List.m_hWnd != nullptr && Entries != nullptr) {
    for (std::size_t i = 0; i < Entries->size(); ++i) {
      const int index = List.AddString((*Entries)[i]);
      if (index >= 0) List.SetItemData(index, static_cast<LPARAM>(i));
    }
    if (Selected >= 0 && Selected < static_cast<int>(Entries->size())) List.SetCurSel(Selected);
  }
  if (List.m_hWnd != nullptr) List.SetHorizontalExtent(2048);
  return TRUE;
}

void DlgMapOpen::OnOK() {
  Selected = -1;
  if (List.m_hWnd != nullptr && Entries != nullptr) {
    const int sel = List.GetCurSel();
    if (sel >= 0 && sel < static_cast<int>(Entries->size())) Selected = static_cast<int>(List.GetItemData(sel));
  }
  EndDialog(IDOK);
}

LRESULT DlgMapOpen::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The input panel's change leaves the dialog where it is.
  if (message == WM_SETTINGCHANGE && wParam == 224) return 0;
  return CDialog::WindowProc(message, wParam, lParam);
}
