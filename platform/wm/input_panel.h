// The input panel: a stand-in for the shell's on-screen keyboard, a
// keyboard-like strip docked at the bottom of the screen, just above the
// command bar strip (80 pixels high at 96 dpi). It shows no letters and
// types nothing. The shell's SHSipInfo and SHSipPreference stand on it.
#pragma once

#include "platform/wm/winuser.h"

namespace wm {

// Shows or hides the panel. A change sends WM_SETTINGCHANGE with
// SPI_SETSIPINFO to every other top-level window, as the shell does, once the
// panel is in its new state. Returns whether the state changed. Window
// thread only.
bool ShowInputPanel(bool show);
bool IsInputPanelShown();
// The panel's place on the screen, shown or not (it follows the screen size).
RECT GetInputPanelRect();

}  // namespace wm
