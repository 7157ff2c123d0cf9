/*
 * Asks for one line of text and edits it in the caller's buffer, which must outlive the dialog
 * because only its pointer is kept. Opening copies the buffer into the edit control, and OK copies
 * the control back.
 */
#include "ui/dialogs/input_dialog.h"

#include <vector>

#include "platform/wm/winuser.h"

namespace {

// Where the dialog opens, from its template's place.
constexpr int kShiftRight = 3;
constexpr int kShiftDown = 40;

}  // namespace

DlgInput::DlgInput(const WCHAR* caption, const WCHAR* prompt, WCHAR* text, int size, CWnd* parent)
    : SystemDialog(kTemplateId, parent), caption_(caption), prompt_(prompt), text_(text), size_(size) {}

BOOL DlgInput::OnInitDialog() {
  SystemDialog::OnInitDialog();
  Edit.SubclassDlgItem(kEdit, this);
  SetWindowText(caption_ != nullptr ? caption_ : u"");
  SetDlgItemText(kPrompt, prompt_ != nullptr ? prompt_ : u"");
  if (text_ != nullptr && size_ > 0) {
    // The buffer's text up to its size, whether or not it is terminated.
    std::vector<WCHAR> shown(text_, text_ + size_);
    shown.push_back(0);
    Edit.SetWindowText(shown.data());
  }
  RECT r{};
  GetWindowRect(&r);
  // SWP_NOSIZE makes the two zero sizes ignored, so only the position changes.
  SetWindowPos(nullptr, r.left + kShiftRight, r.top + kShiftDown, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  GetDlgHelper().Init(this, 1);
  return TRUE;
}

void DlgInput::OnOK() {
  if (text_ != nullptr && size_ > 0) {
    Edit.GetWindowText(text_, size_);
    // Ends the text inside the buffer whatever was read: with size 8, index 7 is zero and at most
    // seven characters remain.
    text_[size_ - 1] = 0;
  }
  EndDialog(IDOK);
}

bool RunInputDialogBox(const WCHAR* caption, const WCHAR* prompt, WCHAR* text, int size) {
  if (text == nullptr || size < 1) return false;
  DlgInput dialog(caption, prompt, text, size);
  return dialog.DoModal() == IDOK;
}
