// The layer list (dialog 131 "Список слоев"): the open map set's layers in
// their display order, moved up and down, a layer's style edited, and on OK
// the new order applied and the layer files saved.
#pragma once

#include "dialogkit/data_list_box.h"
#include "dialogkit/system_dialog.h"

class EngineHolder;
class LayerRecord;
class MapEngine;

class DlgLayerList : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 131;
  static constexpr int kList = 1026;
  static constexpr int kUp = 1004;
  static constexpr int kDown = 1006;
  static constexpr int kProperties = 1003;
  static constexpr int kAdd = 1000;     // hidden, does nothing
  static constexpr int kRemove = 1001;  // hidden, does nothing

  // The engine is taken from the holder at each action.
  explicit DlgLayerList(EngineHolder* holder, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Applies the order shown (MoveLayer of entry i to i), saves the display
  // settings and ends with 1.
  void OnOK() override;
  void OnUp() { List.MoveSelection(-1); }
  void OnDown() { List.MoveSelection(1); }
  // The style of the selected layer (the first without a selection).
  void OnProperties();
  void OnNothing() {}

  // The record of line i, none outside the list.
  LayerRecord* RecordAt(int i) const;

  DataListBox List;

 protected:
  const CommandTable* GetCommandTable() const override;

 private:
  MapEngine* Engine() const;
  EngineHolder* holder_;
};
