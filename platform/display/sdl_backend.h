// The SDL backend of the display (only this and sdl_backend.cpp know SDL).
#pragma once

#include <memory>
#include <string>

#include "platform/wm/wm_platform.h"

namespace display {

// Opens a desktop window for the device screen, scaled by a whole factor
// that fits the desktop (FWR_SCALE may ask for one). Null with the reason in
// error when SDL cannot open a window.
std::unique_ptr<wm::DisplayBackend> CreateSdlBackend(std::string* error);

// The window's scale factor and SDL window id (tests); 0 without a window.
int SdlScale(const wm::DisplayBackend* backend);
unsigned SdlWindowId(const wm::DisplayBackend* backend);

// The virtual key an SDL key code stands for, 0 for keys the device lacks.
unsigned VirtualKeyFromSdl(int sdlKeycode);
// True for the key that turns the device (Ctrl+R): the screen's sides swap
// and the window takes the new shape.
bool IsTurnKey(int sdlKeycode, unsigned modifiers);

}  // namespace display
