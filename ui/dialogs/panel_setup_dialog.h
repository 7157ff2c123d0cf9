// The settings of one on-screen panel, edited in place: opacity, size, frame
// and cross, the two colours, shown and movable, and for the bookmark
// pointer the bookmark it points to. One class over six templates, one per
// panel type, whose controls have the same ids; each template hides what
// its type does not use (the turn panel 344 and the pointer 437 hide
// nothing, the GPS gauge 376 and the zoom slider 373 the cross, the scale
// bar 374 the size and the cross, the text line 375 the opacity and the
// cross).
//
// Typed numbers are read as decimal; those below their up-down's lower end
// are raised to it and the opacity is kept at most 255, while a larger size
// is kept (the up-down range limits only its arrows).
#pragma once

#include <cstdint>

#include "dialogkit/colour_button.h"
#include "dialogkit/system_dialog.h"
#include "platform/fw/edit_ctrl.h"
#include "platform/fw/spin_button_ctrl.h"
#include "platform/gdi/gdi_types.h"
#include "ui/screen_panel_base.h"

class MapHost;

class DlgPanelSetup : public SystemDialog {
 public:
  static constexpr int kShow = 1240;
  static constexpr int kMove = 1242;
  static constexpr int kBound = 1236;
  static constexpr int kCross = 1237;
  static constexpr int kAlpha = 1231;
  static constexpr int kAlphaSpin = 1230;
  static constexpr int kWidth = 1235;
  static constexpr int kWidthSpin = 1234;
  static constexpr int kHeight = 1232;
  static constexpr int kHeightSpin = 1233;
  static constexpr int kColour1 = 1238;
  static constexpr int kColour2 = 1239;
  static constexpr int kTargetName = 1262;  // only in 437
  static constexpr int kBookmark = 1000;    // only in 437
  static constexpr int kMinAlpha = 0, kMaxAlpha = 255;
  static constexpr int kMinSize = 15, kMaxSize = 1000;

  // The template of a panel type (344, 376, 373, 374, 375, 437 for types 1,
  // 2, 3, 4, 5, 7); 0 for another type.
  static UINT TemplateOf(int type);

  // Edits panel (the live one) with the template; a panel of type 7 also
  // needs Host and Target set before the run, and Target copied into the
  // panel by the opener after OK.
  DlgPanelSetup(UINT templateId, ScreenPanelBase* panel, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Ends with 1, then the values go into the panel (the turn panel's small
  // size too).
  void OnOK() override;
  // The colour dialog on working colour 1 or 2; the swatch shows a chosen
  // one.
  void OnColour1() { PickColour(0); }
  void OnColour2() { PickColour(1); }
  // "Закладка": the bookmark list for choosing; a chosen bookmark becomes
  // the working target.
  void OnBookmark();

  MapHost* Host = nullptr;
  PanelTarget Target;
  COLORREF Colours[2] = {};
  ColourButton Swatches[2];
  CEdit Alpha, Width, Height;
  CSpinButtonCtrl AlphaSpin, WidthSpin, HeightSpin;

 protected:
  const CommandTable* GetCommandTable() const override;

 private:
  void PickColour(int which);
  void ShowTargetName();
  ScreenPanelBase* panel_;
};

// The settings dialog of a live panel with the template of its type, for the
// dialog factories: 1 after OK, 0 after Cancel or for a type without one.
int RunPanelSetup(ScreenPanelBase* panel, CWnd* parent);
