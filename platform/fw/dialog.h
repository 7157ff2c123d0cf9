// Dialogs made from the resources' dialog templates: modal (DoModal runs a
// message loop of its own until EndDialog, timers keep firing) or modeless
// (Create). OK and Cancel buttons (IDOK, IDCANCEL), Enter and Escape end a
// dialog through OnOK and OnCancel.
#pragma once

#include "platform/fw/templates.h"
#include "platform/fw/wnd.h"
#include "platform/text/wintypes.h"
#include "platform/wm/winuser.h"

// Dialog styles.
#define DS_3DLOOK 0x0004u
#define DS_SETFONT 0x0040u
#define DS_MODALFRAME 0x0080u
#define DS_SETFOREGROUND 0x0200u
#define DS_CONTROL 0x0400u
#define DS_CENTER 0x0800u

// A child window whose own children are controls of the dialog it is in (a
// property page, the tab control that holds the pages): the dialog's keys
// and its tab order go through them.
#define WS_EX_CONTROLPARENT 0x00010000u

class CDialog;

// Modal runs can be answered by a hook instead of a user (headless runs
// and tests): after OnInitDialog, DoModal asks it; an answer of 0 or more
// is the button to press (its WM_COMMAND goes to the dialog, so OnOK and
// OnCancel run) unless the hook already ended the dialog; a negative
// answer runs the dialog's own loop. The hook may work the dialog's
// controls and handlers.
using ModalDialogHook = int (*)(CDialog* dialog, UINT templateId);
ModalDialogHook SetModalDialogHook(ModalDialogHook hook);

// The class of the library's dialog windows, and its registration (TRUE
// also when it already was registered).
#define WC_DIALOGW u"FwDialog"
BOOL RegisterDialogClass();

class CDialog : public CWnd {
 public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Runs the dialog and answers the EndDialog result; -1 when it could not
  // be made (CreateModalWindow failed).
  virtual INT_PTR DoModal();
  // Makes the modeless dialog; FALSE when it could not be made.
  BOOL Create(UINT templateId, CWnd* parent = nullptr);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  // Modal: ends the loop with the result; modeless: hides the dialog.
  void EndDialog(int result);

  UINT GetTemplateId() const { return m_nIDTemplate; }
  // While DoModal runs: whether EndDialog was called, and with what.
  bool IsEnded() const { return ended_; }
  int GetResult() const { return result_; }

  // Presses a button of the dialog as the user would (WM_COMMAND with
  // BN_CLICKED from the control, or from nowhere when it has none).
  void PressButton(int id);
  // Moves the focus to the next (or previous) control that takes it.
  void NextDlgCtrl();
  void PrevDlgCtrl();
  void GotoDlgCtrl(CWnd* control);

  // Enter, Escape and Tab of the dialog's controls.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnClose() override;

  // How a template is made: a dialog of its own, modal or modeless (owner
  // may be null), or a page: a hidden child of owner at its top-left without
  // caption or frame, whose controls belong to the dialog it is in.
  enum class TemplateUse { Modal, Modeless, Page };
  BOOL CreateFromTemplate(HWND owner, TemplateUse use);
  // The window DoModal runs, made hidden or shown and with its controls
  // initialised (WM_INITDIALOG); owner may be null. The template's window
  // unless overridden.
  virtual BOOL CreateModalWindow(HWND owner);
  // Gives the focus to the first control that takes it, else the dialog.
  void FocusFirst();

  UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;

 private:
  // Clicks a button of the dialog or of one of its pages.
  void PressControl(HWND button);

  bool modal_ = false;
  bool ended_ = false;
  int result_ = IDCANCEL;
  HFONT font_ = nullptr;  // made for the template's font; deleted with the dialog
};
