// The engine's command buttons: up to 32 button records held by value in a
// fixed array.
#pragma once

#include "core/fixed_value_array.h"
#include "ui/button_panel_base.h"

class ButtonPanelArray : public ButtonPanelArrayBase {
 public:
  // 32 buttons with their defaults; count 0.
  ButtonPanelArray() = default;
  ButtonPanelArray(const ButtonPanelArray&) = delete;
  ButtonPanelArray& operator=(const ButtonPanelArray&) = delete;

  int Add(const ButtonPanelBase& button) override { return buttons_.Add(button); }
  void Clear() override { buttons_.Clear(); }
  int Count() const override { return buttons_.Count(); }
  ButtonPanelBase* At(int index) override { return buttons_.At(index); }

 private:
  FixedValueArray<ButtonPanelBase, kCapacity> buttons_;
};
