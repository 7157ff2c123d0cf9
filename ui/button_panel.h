// The on-screen command button as the lower subsystems see it: the fields the
// engine reads and writes, its defaults, and which actions a button may run.
#pragma once

#include <cstdint>

#include "core/button_panel_array.h"
#include "res/action_table.h"

class MapEngine;
class MapHost;

// Action codes 0..59 of the hardware and on-screen buttons.
inline constexpr int kActionCodeCount = res::kActionCount;

// True for the action codes that may be put on a button: 0..59 except 7, 32
// and 37.
inline bool IsBindableAction(int action) {
  return action >= 0 && action < kActionCodeCount && action != 7 && action != 32 && action != 37;
}

// A panel of type 6, 32 x 32 by default, kept by value in the engine's
// ButtonPanelArray (copies take every field but the virtual-table pointer).
class ButtonPanel {
 public:
  static constexpr std::int32_t kType = 6;
  static constexpr std::int32_t kDefaultSize = 32;

  ButtonPanel() { SetDefaults(); }
  ButtonPanel(const ButtonPanel&) = default;
  ButtonPanel& operator=(const ButtonPanel&) = default;
  virtual ~ButtonPanel() = default;

  // Every field back to its default.
  void SetDefaults() {
    Type = kType;
    Index = 0;
    Show = 1;
    Val = 0;
    X1 = 0;
    Y1 = 0;
    DX = kDefaultSize;
    DY = kDefaultSize;
    Engine = nullptr;
    Host = nullptr;
  }

  std::int32_t Type;   // panel type, 6
  std::int32_t Index;  // button number; part of the settings prefix
  std::int32_t Show;   // shown flag
  std::int32_t Val;    // action code run on a tap
  std::int32_t X1;     // top-left corner, screen pixels
  std::int32_t Y1;
  std::int32_t DX;     // width
  std::int32_t DY;     // height
  MapEngine* Engine;   // owner engine; nothing is drawn while null
  MapHost* Host;       // the map view that runs the action; set when the view paints
};

// The engine's command buttons: up to 32 panels held by value.
using ButtonPanelArray = FixedValueArray<ButtonPanel, 32>;
