// The engine's list of every on-screen panel (not owned; the first entry is
// on top) with its three display switches, as the engine, the drawing pass
// and the map view reach it: the list and the switches are data; the
// defaults of the operations lay nothing out and draw nothing. PanelList
// (ui/panel_list.h) is the working one.
#pragma once

#include <cstdint>

#include "core/arrays.h"
#include "ui/screen_panel_base.h"

class CDC;
class MapRendererBase;
struct RotatedTransform;

class PanelListBase : public PtrArray<ScreenPanelBase> {
 public:
  // Panel filters of the layout exchange.
  static constexpr int kAllPanels = 0;
  static constexpr int kButtonPanels = 1;
  static constexpr int kOtherPanels = 2;

  // The first panel of that type and index, or none.
  ScreenPanelBase* Find(std::int32_t type, std::int32_t index) const {
    for (ScreenPanelBase* panel : *this) {
      if (panel != nullptr && panel->Type == type && panel->Index == index) return panel;
    }
    return nullptr;
  }

  // Each panel that passes the filter (kAllPanels, kButtonPanels, any other
  // value: all but the buttons) takes its rectangle and Show from layout
  // mode * 2 + orientation, or gives them to it.
  virtual void LoadLayout(int /*mode*/, int /*orientation*/, int /*filter*/) {}
  virtual void StoreLayout(int /*mode*/, int /*orientation*/, int /*filter*/) {}
  // Draws the shown panels through the renderer; the four integers come from
  // the drawing pass, transform is the heading-up rotation or none. 0.
  virtual int Draw(CDC* /*dc*/, MapRendererBase* /*renderer*/, int /*a*/, int /*b*/, int /*c*/, int /*d*/,
                   double /*zoom*/, const RotatedTransform* /*transform*/) {
    return 0;
  }

  std::int32_t ShowButPanel = 1;   // button panels are drawn and hit
  std::int32_t ShowAllPanel = 1;   // any panel is drawn
  std::int32_t AutoMovePanel = 1;
};
