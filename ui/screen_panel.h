// The working base of the panels of ui/: a ScreenPanelBase that takes the
// screen's percentages when it is made and keeps its keys through
// PanelSettings (ui/panel_settings.h).
#pragma once

#include "platform/gdi/gdi_types.h"
#include "ui/screen_panel_base.h"

class ScreenPanel : public ScreenPanelBase {
 public:
  // The base defaults and the screen's percentages.
  ScreenPanel();

  int PanelSettings(SettingsPair* settings, int read) override;
};

// The mask colour the drawing operations shade a panel's box with: Alpha
// (0..255, clamped) as a grey level, so that 255 leaves the map under the
// box as it is and lower values darken it.
COLORREF PanelShade(int alpha);
