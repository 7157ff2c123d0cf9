#include "dialogkit/system_dialog.h"

#include "core/modal_guard.h"
#include "dialogkit/child_fonts.h"

SystemDialog::SystemDialog(UINT templateId, CWnd* parent, Fonts fonts) : CDialog(templateId, parent), fonts_(fonts) {
  ModalGuard::Enter();
}

SystemDialog::~SystemDialog() {
  // The helper is let go of before it is deleted: the panel's change that
  // its deletion causes finds the dialog without one.
  helper_.reset();
  ModalGuard::Leave();
}

BOOL SystemDialog::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  if (fonts_ == Fonts::Interface) SetChildFonts(this);
  return result;
}

DlgHelper& SystemDialog::GetDlgHelper() {
  if (helper_ == nullptr) helper_ = std::make_unique<DlgHelper>();
  return *helper_;
}

LRESULT SystemDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsInputPanelChange(message, wParam)) {
    if (helper_ != nullptr) helper_->KeepPosition(this);
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
