/*
 * Swallows the combo box's double-click notification by answering TRUE; everything else goes on to
 * CComboBox.
 */
#include "dialogkit/file_name_combo.h"

#include "platform/wm/ctl_combobox.h"

BOOL FileNameCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_DBLCLK) {
    if (result != nullptr) *result = 0;
    return TRUE;
  }
  return CComboBox::OnChildNotify(message, wParam, lParam, result);
}
