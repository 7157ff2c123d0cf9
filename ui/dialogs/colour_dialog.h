// The colour choice (dialog 143 "Выбор цвета"): one COLORREF edited with a
// slider and an edit per byte (red, green, blue) and sixteen preset
// swatches, the current colour shown in a swatch of its own.
//
// The sliders, the edits and the current colour always agree: a number typed
// outside 0..255 is clamped, and the edit then shows the clamped number.
#pragma once

#include "dialogkit/colour_button.h"
#include "dialogkit/system_dialog.h"
#include "platform/fw/edit_ctrl.h"
#include "platform/fw/slider_ctrl.h"
#include "platform/gdi/gdi_types.h"

class DlgColour : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 143;
  static constexpr int kFirstSlider = 1010;  // red, green, blue
  static constexpr int kFirstEdit = 1013;
  static constexpr int kCurrent = 1016;
  static constexpr int kFirstPreset = 1017;
  static constexpr int kPresetCount = 16;

  // The preset colours of swatches 1017 to 1032.
  static const COLORREF kPresets[kPresetCount];

  // Edits a copy of *colour, written back by OK.
  DlgColour(COLORREF* colour, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The colour shown now.
  COLORREF GetColour() const { return colour_; }
  // The current colour becomes colour: edits, sliders and swatch.
  void SetColour(COLORREF colour);

  CSliderCtrl Sliders[3];
  CEdit Edits[3];
  ColourButton Current;
  ColourButton Presets[kPresetCount];

 protected:
  const CommandTable* GetCommandTable() const override;
  // A slider moved: the colour from the three positions.
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;

 private:
  void OnPreset(UINT id);
  // The text of edit i changed: its number, clamped into 0..255, becomes
  // byte i of the colour and the slider's position.
  void OnEditChange(int i);
  void OnRedChange() { OnEditChange(0); }
  void OnGreenChange() { OnEditChange(1); }
  void OnBlueChange() { OnEditChange(2); }
  // Shows byte i of the colour in its edit (without reading it back).
  void ShowByte(int i, int value);

  COLORREF* target_;
  COLORREF colour_;
  bool updating_ = false;  // the dialog is writing the edits itself
};

// Runs the dialog over parent: 0 after OK (the colour written back), -1
// otherwise.
int RunColourDialog(COLORREF* colour, CWnd* parent);
