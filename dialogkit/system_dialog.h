// The base of the system's modal dialogs. It does what every one of them
// does: it counts as an open modal dialog (ModalGuard) from its construction
// to its destruction, whether or not its window ever opens; it gives its
// controls the interface font right after the framework's opening; and it
// swallows the setting change that reports a changed input panel, after
// letting its DlgHelper, when it has one, keep the dialog in its place.
//
// Modeless windows (the splash picture, the popup hint) do not derive from
// it: they never hold the guard.
#pragma once

#include <memory>

#include "dialogkit/input_panel.h"
#include "platform/fw/dialog.h"
#include "platform/text/wintypes.h"

class SystemDialog : public CDialog {
 public:
  // What the dialog does with its controls' fonts when it opens: the
  // interface font (SetChildFonts) or the template's own.
  enum class Fonts { Interface, Own };

  // Enters the modal guard; the destructor leaves it.
  explicit SystemDialog(UINT templateId, CWnd* parent = nullptr, Fonts fonts = Fonts::Interface);
  // Destroys the helper (forcing the input panel down) and leaves the guard.
  ~SystemDialog() override;

  // The framework's opening, then SetChildFonts unless the dialog keeps its
  // own fonts. Derived dialogs call it first in their own.
  BOOL OnInitDialog() override;

  // The dialog's input-panel helper, made the first time it is asked for;
  // from then on the dialog keeps its place on the panel's changes. Dialogs
  // with a text field call GetDlgHelper().Init(this, 1) at the end of their
  // opening.
  DlgHelper& GetDlgHelper();
  // The helper, none when it was never asked for.
  DlgHelper* FindDlgHelper() const { return helper_.get(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::unique_ptr<DlgHelper> helper_;
  Fonts fonts_;
};
