#include "core/button_panel_array.h"

int ButtonPanelArray::Add(const ButtonPanel& panel) {
  if (count_ >= kCapacity) return -1;
  // Assignment copies the fields and keeps the record's own virtual table.
  panels_[count_] = panel;
  ++count_;
  return 0;
}

void ButtonPanelArray::Clear() {
  count_ = 0;
  for (ButtonPanel& panel : panels_) panel.SetDefaults();
}
