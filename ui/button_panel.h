// The on-screen command buttons: a button draws its action's icon, darkened
// while the view reports the action off, and runs the action when tapped;
// the engine keeps up to 32 of them by value in a fixed array.
#pragma once

#include "core/fixed_value_array.h"
#include "ui/button_panel_base.h"

class ButtonPanel : public ButtonPanelBase {
 public:
  // The defaults of a button and the screen's percentages.
  ButtonPanel();
  ButtonPanel(const ButtonPanel&) = default;
  ButtonPanel& operator=(const ButtonPanel&) = default;

  // Asks the host whether the action is on (Stat 0) or off (Stat 1; a host
  // that does not answer leaves Stat), then the action's icon on a white
  // ring, under a grey ellipse while Stat is 1. Nothing without the engine,
  // the renderer or dc.
  int Draw(CDC* dc, MapRendererBase* renderer, int a, int b, int c, int d, double zoom,
           const RotatedTransform* transform) override;
  // The host's RunAction with Val and this button; nothing without engine,
  // host or dc.
  int OnTap(CDC* dc, int x, int y) override;
  int PanelSettings(SettingsPair* settings, int read) override;
};

// The engine's command buttons: up to 32 buttons held by value in a fixed
// array.
class ButtonPanelArray : public ButtonPanelArrayBase {
 public:
  // 32 buttons with their defaults; count 0.
  ButtonPanelArray() = default;
  ButtonPanelArray(const ButtonPanelArray&) = delete;
  ButtonPanelArray& operator=(const ButtonPanelArray&) = delete;

  // The entry keeps its kind and the screen's percentages; every other
  // field is the button's.
  int Add(const ButtonPanelBase& button) override;
  void Clear() override { buttons_.Clear(); }
  int Count() const override { return buttons_.Count(); }
  ButtonPanelBase* At(int index) override { return buttons_.At(index); }

  // The destination's count becomes 0, then the source's buttons are added
  // in order until an add fails. The entries are copied in place, so
  // pointers to the destination's entries stay valid. Nothing when either
  // is missing or both are the same array.
  static void CopyFrom(ButtonPanelArrayBase* destination, ButtonPanelArrayBase* source);

 private:
  FixedValueArray<ButtonPanel, kCapacity> buttons_;
};
