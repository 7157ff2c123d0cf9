// Answers the modal dialogs a test opens with its own function, through the
// modal-dialog hook (platform/fw/dialog.h): the function may work the
// dialog's controls and returns the button to press (negative: the
// dialog's own loop). Without a function every dialog is cancelled.
#pragma once

#include <functional>

#include "platform/fw/dialog.h"

namespace testkit {

class ModalAnswer {
 public:
  using Answer = std::function<int(CDialog* dialog, UINT templateId)>;

  explicit ModalAnswer(Answer answer = nullptr) {
    Current() = std::move(answer);
    previous_ = SetModalDialogHook(&Hook);
  }
  ~ModalAnswer() {
    SetModalDialogHook(previous_);
    Current() = nullptr;
  }
  ModalAnswer(const ModalAnswer&) = delete;
  ModalAnswer& operator=(const ModalAnswer&) = delete;

  void Set(Answer answer) { Current() = std::move(answer); }

 private:
  static Answer& Current() {
    static Answer answer;
    return answer;
  }
  static int Hook(CDialog* dialog, UINT templateId) {
    return Current() ? Current()(dialog, templateId) : IDCANCEL;
  }
  ModalDialogHook previous_ = nullptr;
};

}  // namespace testkit
