// The on-screen command buttons as the lower subsystems see them: a button
// is a panel of type 6 with the defaults of its type, which actions a button
// may run, and the engine's array of buttons, an interface whose defaults
// behave as an array that holds none and takes none. ButtonPanel and
// ButtonPanelArray (ui/button_panel.h) are the working ones.
#pragma once

#include <cstdint>

#include "res/action_table.h"
#include "ui/screen_panel_base.h"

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
// button array (copies take every field but the virtual-table pointer). Val
// is the action it runs; Stat is 1 while that action is off or unavailable.
class ButtonPanelBase : public ScreenPanelBase {
 public:
  static constexpr std::int32_t kType = kPanelButton;
  static constexpr std::int32_t kDefaultSize = 32;

  ButtonPanelBase() { SetDefaults(); }
  ButtonPanelBase(const ButtonPanelBase&) = default;
  ButtonPanelBase& operator=(const ButtonPanelBase&) = default;
  ~ButtonPanelBase() override = default;

  // Every field back to the defaults of a button (the screen percentages
  // stay).
  void SetDefaults() {
    const std::int32_t px = PercentX;
    const std::int32_t py = PercentY;
    static_cast<ScreenPanelBase&>(*this) = ScreenPanelBase();
    PercentX = px;
    PercentY = py;
    Type = kType;
    DX = kDefaultSize;
    DY = kDefaultSize;
    Alpha = 128;
    Color1 = 0xC4C4C4;
    Color2 = 0x0000FF;
    Host = nullptr;
    ImageIndex = -1;
  }

  void SetHost(MapHost* host) override { Host = host; }

  MapHost* Host = nullptr;       // the map view that runs the action; set when the view paints
  std::int32_t ImageIndex = -1;  // the button's picture in the soft-button dialog, -1 none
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
