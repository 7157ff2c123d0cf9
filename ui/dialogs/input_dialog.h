// The one-line input (dialog 163): one text asked for under the caller's
// caption and prompt, edited in place in the caller's buffer.
#pragma once

#include "dialogkit/system_dialog.h"
#include "dialogkit/keyboard_edit.h"
#include "platform/text/wintypes.h"

class DlgInput : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 163;
  static constexpr int kEdit = 1140;
  static constexpr int kPrompt = 1141;

  // text: the caller's buffer of size characters, shown at the opening and
  // written by OK only.
  DlgInput(const WCHAR* caption, const WCHAR* prompt, WCHAR* text, int size, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  KeyboardEdit Edit;

 private:
  const WCHAR* caption_;
  const WCHAR* prompt_;
  WCHAR* text_;
  int size_;
};

// Runs the dialog without a parent: true after OK (the buffer then holds
// the edited text, zero-terminated within size), false otherwise (the
// buffer unchanged).
bool RunInputDialogBox(const WCHAR* caption, const WCHAR* prompt, WCHAR* text, int size);
