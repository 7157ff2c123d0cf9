// Opening the device's display: the SDL window or the headless screen.
//
// FWR_DISPLAY chooses: "sdl" (a window on the desktop showing the device
// screen, the mouse as the stylus, F1-F4 as the application buttons, the
// arrow keys and Enter as the cursor buttons, Ctrl+R to turn the device a
// quarter) or "headless" (FWR_SCRIPT
// gives the events, FWR_LOG receives the log). Without it, "sdl" when
// DISPLAY or WAYLAND_DISPLAY is set, else "headless". The screen's size and
// resolution come from FWR_SCREEN and FWR_DPI. With neither a desktop nor
// FWR_DISPLAY there is no display, and the program says so and ends.
#pragma once

#include <string>

namespace display {

enum class Kind { None, Sdl, Headless };

// The kind FWR_DISPLAY and the desktop's variables ask for; None for an
// unknown name, and without FWR_DISPLAY and a desktop.
Kind RequestedKind();

// Opens the display and makes it the window layer's: the backend, the
// stand-in taskbar and the modal message box (the headless display answers
// boxes itself). 0, or -1 with the reason on stderr.
int Open();
// Closes it again (the windows are the program's to destroy first).
void Close();
Kind Current();

}  // namespace display
