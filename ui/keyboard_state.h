// The virtual keyboard's layout and case flag, kept for the whole program
// (settings keys "indLangVKB" and "flCaps"), and the engine's view of them.
// The keyboard dialog (DlgKeyboard, ui/dialogs/keyboard_dialog.h) shows and
// changes this one state.
#pragma once

#include "ui/keyboard_state_base.h"

class VirtualKeyboardState {
 public:
  // Layout 0..2; values outside are clamped.
  static void SetLayout(int n) { layout_ = n < 0 ? 0 : (n > 2 ? 2 : n); }
  static int GetLayout() { return layout_; }
  // Case flag 0..1; values outside are clamped.
  static void SetCaps(int n) { caps_ = n < 0 ? 0 : (n > 1 ? 1 : n); }
  static int GetCaps() { return caps_; }

 private:
  static inline int layout_ = 0;
  static inline int caps_ = 0;
};

// The program's keyboard state as an engine holds it: every engine reads
// and writes the one state.
class KeyboardState : public KeyboardStateBase {
 public:
  void SetLayout(int n) override { VirtualKeyboardState::SetLayout(n); }
  int GetLayout() override { return VirtualKeyboardState::GetLayout(); }
  void SetCaps(int n) override { VirtualKeyboardState::SetCaps(n); }
  int GetCaps() override { return VirtualKeyboardState::GetCaps(); }
};
