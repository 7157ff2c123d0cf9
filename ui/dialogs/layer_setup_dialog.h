// The layer style dialogs. DlgLayerSetup (154 "Настройка слоя") edits one
// layer's working record: fill, outline, label colour and font, sign,
// visibility, transparency and the switch-on and switch-off levels, with a
// preview of the sign in the current style. DlgLayerObjects (153
// "Отображение объектов") edits the fill and outline of the highlighted
// objects' style and saves the display settings on OK.
//
// Fill and outline lists, the same in both: fill 0..5 = codes -2, -1, -3,
// -4, -5, -6; outline 0, 1, 2 = styles 0 (solid), 1 (dashed), 5 (none). A
// stored fill code outside the table selects nothing and is kept unless
// the user picks a fill.
#pragma once

#include <cstdint>
#include <memory>

#include "dialogkit/colour_button.h"
#include "dialogkit/system_dialog.h"
#include "platform/fw/combo_box.h"
#include "platform/fw/spin_button_ctrl.h"
#include "ui/layer_setup_dialog_base.h"

class CComboBox;
class EngineHolder;
class LayerRecord;
class MapEngine;

// The list index of a fill code (-1 for a code not in the table) and the
// code of an index (keep for an index outside it).
int FillIndexOf(std::int16_t code);
std::int16_t FillCodeOf(int index, std::int16_t keep);
// The list index of an outline style (5 -> 2, 1 -> 1, any other -> 0) and
// the style of an index (keep outside 0..2).
int OutlineIndexOf(std::int16_t style);
std::int16_t OutlineStyleOf(int index, std::int16_t keep);
// The six fill and the three outline texts into the combos.
void FillStyleCombos(CComboBox* fill, CComboBox* outline);

class DlgLayerSetup : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 154;
  static constexpr int kFillColour = 1008;
  static constexpr int kFill = 1018;
  static constexpr int kOutlineColour = 1009;
  static constexpr int kOutline = 1020;
  static constexpr int kWidth = 1019;
  static constexpr int kLabelColour = 1017;
  static constexpr int kFont = 1007;
  static constexpr int kSign = 1022;
  static constexpr int kPreview = 1003;
  static constexpr int kShown = 1027;
  static constexpr int kTransparent = 1021;
  // Switch-on and switch-off edits of the label, layer and sign rows.
  static constexpr int kLevelEdits[3][2] = {{1026, 1023}, {1028, 1024}, {1029, 1025}};
  static constexpr int kLevelSpins[3][2] = {{1134, 1129}, {1133, 1130}, {1132, 1131}};
  static constexpr int kMaxLevel = 257;

  // Edits record (the working copy); the owner's renderer draws the
  // preview.
  DlgLayerSetup(MapEngine* owner, LayerRecord* record, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // The exchange both ways; saving stores the values into the record, the
  // levels in 0..257 and the width in 1..255 (else the range message, the
  // dialog stays open).
  void DoDataExchange(CDataExchange* dx) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* dis) override;

  void OnFillColour() { PickColour(kFillColour); }
  void OnOutlineColour() { PickColour(kOutlineColour); }
  void OnLabelColour() { PickColour(kLabelColour); }
  void OnFont();
  void OnSignChange() { ApplySignRule(); }
  void OnStyleChange() { RepaintPreview(); }
  // A bitmap sign disables and hides the two colour buttons and disables
  // the fill and outline lists and the width; other signs show and enable
  // them. The preview is repainted.
  void ApplySignRule();

  // The sign code of the selected entry; the record's without one.
  std::int16_t SelectedSign() const;

  ColourButton FillColour, OutlineColour, LabelColour;
  CComboBox Fill, Outline, Sign;
  CSpinButtonCtrl Spins[7];

  // The exchanged values.
  int Levels[3][2] = {};  // label, layer, sign; on, off
  int Shown = 0;
  int FillIndex = -1;
  int OutlineIndex = 0;
  int Width = 1;
  int Transparent = 0;

 protected:
  const CommandTable* GetCommandTable() const override;

 private:
  void PickColour(int id);
  void RepaintPreview();
  // The lists' choices and a valid width into the record, without messages
  // (the preview's exchange).
  void TakeQuietly();
  MapEngine* owner_;
  LayerRecord* record_;
};

// The layer setup as the map data runs it (mapdata/dialog_factories.h).
std::unique_ptr<DlgLayerSetupBase> MakeLayerSetupDialog(MapEngine* owner, LayerRecord* record, CWnd* parent);

class DlgLayerObjects : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 153;
  static constexpr int kFillColour = 1010;
  static constexpr int kFill = 1022;
  static constexpr int kOutlineColour = 1011;
  static constexpr int kOutline = 1024;
  static constexpr int kWidth = 1023;
  static constexpr int kSpin = 1132;

  // Works on a copy of the engine's highlight style (taken now).
  explicit DlgLayerObjects(EngineHolder* holder, CWnd* parent = nullptr);
  ~DlgLayerObjects() override;

  BOOL OnInitDialog() override;
  // Saving stores the width (1..255, else the range message) and the
  // styles into the working record.
  void DoDataExchange(CDataExchange* dx) override;
  // The exchange; the working record over the engine's style; the display
  // settings saved; ends with 1.
  void OnOK() override;
  void OnFillColour() { PickColour(kFillColour); }
  void OnOutlineColour() { PickColour(kOutlineColour); }

  LayerRecord* Working() const { return working_.get(); }

  ColourButton FillColour, OutlineColour;
  CComboBox Fill, Outline;
  CSpinButtonCtrl Spin;
  int FillIndex = 0;
  int OutlineIndex = 0;
  int Width = 1;

 protected:
  const CommandTable* GetCommandTable() const override;

 private:
  void PickColour(int id);
  EngineHolder* holder_;
  LayerRecord* style_ = nullptr;  // the engine's
  std::unique_ptr<LayerRecord> working_;
};
