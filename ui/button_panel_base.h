// The on-screen command buttons as the lower subsystems see them: the fields
// of a button that the engine reads and writes, its defaults, which actions
// a button may run, and the engine's array of buttons, an interface whose
// defaults behave as an array that holds none and takes none.
// ButtonPanelArray (ui/button_panel.h) is the working array.
#pragma once

#include <cstdint>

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
// button array (copies take every field but the virtual-table pointer).
class ButtonPanelBase {
 public:
  static constexpr std::int32_t kType = 6;
  static constexpr std::int32_t kDefaultSize = 32;

  ButtonPanelBase() { SetDefaults(); }
  ButtonPanelBase(const ButtonPanelBase&) = default;
  ButtonPanelBase& operator=(const ButtonPanelBase&) = default;
  virtual ~ButtonPanelBase() = default;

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

// The engine's command buttons: up to 32 held by value.
class ButtonPanelArrayBase {
 public:
  static constexpr int kCapacity = 32;

  virtual ~ButtonPanelArrayBase() = default;
  // Copies every field of the button but its virtual-table pointer into the
  // next entry; -1 when all entries are used, else 0.
  virtual int Add(const ButtonPanelBase& /*button*/) { return -1; }
  // Count 0 and every entry back to its defaults.
  virtual void Clear() {}
  virtual int Count() const { return 0; }
  // The entry at index, none outside 0..count-1.
  virtual ButtonPanelBase* At(int /*index*/) { return nullptr; }
};
