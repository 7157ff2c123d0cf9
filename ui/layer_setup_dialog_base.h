// The layer setup dialog ("Настройка слоя") as the map data reaches it: an
// interface whose default behaves as a dialog the user cancelled, made
// through the dialog factories (mapdata/dialog_factories.h).
#pragma once

// Edits the working record it was created with: label font, colours, fill
// and pen styles, pen width, transparency, the shown flag, the sign and the
// on and off levels.
class DlgLayerSetupBase {
 public:
  virtual ~DlgLayerSetupBase() = default;
  // 1 (OK) after the user edited the record; anything else leaves it.
  virtual int DoModal() { return 0; }
};
