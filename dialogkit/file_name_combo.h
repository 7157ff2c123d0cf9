// The combo box of the file-name fields: its double-click notification,
// passed back to it by its parent, goes no further (the parent never sees
// it); the pen's release gets the default handling as in any combo box.
#pragma once

#include "platform/fw/combo_box.h"
#include "platform/text/wintypes.h"

class FileNameCombo : public CComboBox {
 public:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
