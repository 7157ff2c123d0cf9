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
struct SettingsPair;

class PanelListBase : public PtrArray<ScreenPanelBase> {
 public:
  // Panel filters of the layout exchange.
  static constexpr int kAllPanels = 0;
  static constexpr int kButtonPanels = 1;
  static constexpr int kOtherPanels = 2;

  // The first panel of that type and index, or none.
  ScreenPanelBase* Find(std::int32_t type, std::int32_t index) const { return FindPanel(type, index, nullptr); }
  // The first panel of that type and index at or after *position (from the
  // first without a position; a negative one counts as 0); its position is
  // written back, the count when there is none.
  ScreenPanelBase* FindPanel(std::int32_t type, std::int32_t index, int* position) const {
    int i = position != nullptr && *position > 0 ? *position : 0;
    for (; i < Count(); ++i) {
      ScreenPanelBase* panel = At(i);
      if (panel != nullptr && panel->Type == type && panel->Index == index) break;
    }
    if (i > Count()) i = Count();
    if (position != nullptr) *position = i;
    return i < Count() ? At(i) : nullptr;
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

  // The first shown panel under the point (edges included), buttons only
  // while ShowButPanel is set; none while ShowAllPanel is 0.
  virtual ScreenPanelBase* HitTest(int /*x*/, int /*y*/) { return nullptr; }
  // Moves the panel to the top of the list when it is in it.
  virtual void BringToFront(ScreenPanelBase* /*panel*/) {}
  // Loads (load non-zero) or stores the three switches and every panel's
  // keys; -1 without settings.
  virtual int Settings(SettingsPair* settings, int /*load*/) { return settings == nullptr ? -1 : 0; }
  // IndZ := position for every panel; a stable sort by IndZ.
  virtual void RenumberZ() {}
  virtual void SortByZ() {}
  // Every panel moved inside the rectangle (a panel larger than it ends at
  // its left or top edge); Move := value for every panel.
  virtual void ClampAll(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) {}
  virtual void SetMoveAll(int /*value*/) {}
  // Move := value for every button panel; 1 when every button panel has
  // Move set (also when there is none), else 0.
  virtual void SetButtonsMove(int /*value*/) {}
  virtual int ButtonsMovable() { return 1; }

  std::int32_t ShowButPanel = 1;   // button panels are drawn and hit
  std::int32_t ShowAllPanel = 1;   // any panel is drawn
  std::int32_t AutoMovePanel = 1;
};
