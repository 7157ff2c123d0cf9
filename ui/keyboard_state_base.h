// The virtual keyboard's layout and case flag as the map engine keeps them
// in the map set's settings ("indLangVKB", "flCaps"): an interface whose
// defaults behave as a keyboard that keeps nothing, on the first layout in
// small letters. KeyboardState (ui/keyboard_state.h) is the working one.
#pragma once

class KeyboardStateBase {
 public:
  virtual ~KeyboardStateBase() = default;
  // Layout 0..2.
  virtual void SetLayout(int /*n*/) {}
  virtual int GetLayout() { return 0; }
  // Case flag 0..1.
  virtual void SetCaps(int /*n*/) {}
  virtual int GetCaps() { return 0; }
};
