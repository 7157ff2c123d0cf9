// The edit control of the system's text fields: a double tap on it opens
// the virtual keyboard, which types into it. The keyboard is a dialog of
// the interface (ui/dialogs/keyboard_dialog.h) that the dialogs reach
// through the VirtualKeyboard service slot the application fills.
#pragma once

#include "platform/fw/edit_ctrl.h"
#include "platform/gdi/afxtypes.h"
#include "platform/text/wintypes.h"

class CWnd;

// The virtual keyboard: runs it modally over parent, typing into target;
// its result, 1 after OK. Empty: no keyboard.
struct VirtualKeyboard {
  int (*run)(CWnd* target, CWnd* parent) = nullptr;
};

// The installed keyboard's result; 2 (the dialog could not be made) without
// one or without a target window.
int RunVirtualKeyboard(CWnd* target, CWnd* parent);

class KeyboardEdit : public CEdit {
 public:
  // The default handling, then the keyboard for this edit over its parent.
  void OnLButtonDblClk(UINT flags, CPoint point) override;
};
