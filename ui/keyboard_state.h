// The virtual keyboard's layout and case flag, kept for the whole program
// (settings keys "indLangVKB" and "flCaps").
#pragma once

class DlgKeyboard {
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
