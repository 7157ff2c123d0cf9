// The virtual keyboard (dialog 150 "Виртуальная клавиатура"): 58 buttons
// that type into one edit control of another dialog, in one of three
// layouts (0 "Рус", 1 "Lat", 2 "Lit"), each in two cases. Layout and case
// are the program's one keyboard state (ui/keyboard_state.h), which the map
// set's settings keep.
//
// It opens just below its edit, or above it when the screen (above an input
// panel that is up) has no room below; never past the screen's edges. It
// edits the edit's whole text and stops only at the edit's own text limit.
#pragma once

#include "dialogkit/system_dialog.h"
#include "platform/text/wintypes.h"
#include "ui/keyboard_state.h"

class DlgKeyboard : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 150;
  // The command keys; the character keys are 1041..1093.
  static constexpr int kFirstKey = 1041;
  static constexpr int kKeyDel = 1100;
  static constexpr int kKeyLayout = 1101;
  static constexpr int kKeyBack = 1102;
  static constexpr int kKeyOk = 1103;
  static constexpr int kKeyCaps = 1104;
  // The gap between the edit and the keyboard, pixels.
  static constexpr int kGap = 4;

  // The keyboard types into target (may be none: the keys then type
  // nothing).
  DlgKeyboard(CWnd* target, CWnd* parent);

  // The program's keyboard state; values outside are clamped.
  static void SetLayout(int n) { VirtualKeyboardState::SetLayout(n); }
  static int GetLayout() { return VirtualKeyboardState::GetLayout(); }
  static void SetCaps(int n) { VirtualKeyboardState::SetCaps(n); }
  static int GetCaps() { return VirtualKeyboardState::GetCaps(); }

  // The key table: 58 keys; the caption of a row for the present layout
  // and case ("" outside 0..57); the control id of a row (0 outside).
  static int KeyCount();
  static const WCHAR* KeyCaption(int row);
  static int KeyControl(int row);

  // Placed below (or above) the target, every key captioned.
  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void PlaceByTarget();
  void RenewCaptions();
  // A key of the control id pressed.
  void Press(int id);
  // The target's whole text, after the change; the caret at its end and the
  // focus on it.
  void SetTargetText(const WCHAR* text, int length);

  CWnd* target_;
};

// Runs the keyboard modally over parent (none: the main window) for the
// target: its result, 1 after OK, or 2 when it cannot be made.
int RunKeyboard(CWnd* target, CWnd* parent);
