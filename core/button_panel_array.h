// The engine's fixed array of up to 32 on-screen command buttons.
#pragma once

#include "core/arrays.h"
#include "ui/button_panel.h"

class ButtonPanelArray : public ArrayBase {
 public:
  static constexpr int kCapacity = 32;

  // 32 panels with their defaults; count 0.
  ButtonPanelArray() = default;
  ButtonPanelArray(const ButtonPanelArray&) = delete;
  ButtonPanelArray& operator=(const ButtonPanelArray&) = delete;

  // Copies every field of panel but its virtual-table pointer into the next
  // record; -1 when all 32 are used, else 0.
  int Add(const ButtonPanel& panel);
  // Count 0 and all 32 panels back to their defaults.
  void Clear();

  int Count() const { return count_; }
  // Panel at index, none outside 0..count-1.
  ButtonPanel* At(int index) { return index >= 0 && index < count_ ? &panels_[index] : nullptr; }
  const ButtonPanel* At(int index) const { return index >= 0 && index < count_ ? &panels_[index] : nullptr; }

 private:
  int count_ = 0;
  ButtonPanel panels_[kCapacity];
};
