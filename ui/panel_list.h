// The engine's list of every on-screen panel (not owned; the first entry is
// on top) with its three display switches, and the drawing of the list.
#pragma once

#include <cstdint>

#include "core/arrays.h"
#include "ui/screen_panel_base.h"

class PanelList : public PtrArray<ScreenPanelBase> {
 public:
  // The first panel of that type and index, or none.
  ScreenPanelBase* Find(std::int32_t type, std::int32_t index) const {
    for (ScreenPanelBase* panel : *this) {
      if (panel != nullptr && panel->Type == type && panel->Index == index) return panel;
    }
    return nullptr;
  }

  // Panel filters of the layout exchange.
  static constexpr int kAllPanels = 0;
  static constexpr int kButtonPanels = 1;
  static constexpr int kOtherPanels = 2;

  // Each panel that passes the filter (kAllPanels, kButtonPanels, any other
  // value: all but the buttons) takes its rectangle and Show from layout
  // mode * 2 + orientation, or gives them to it; an index outside the six
  // layouts selects nothing.
  void LoadLayout(int mode, int orientation, int filter) { ExchangeLayout(mode, orientation, filter, true); }
  void StoreLayout(int mode, int orientation, int filter) { ExchangeLayout(mode, orientation, filter, false); }

  std::int32_t ShowButPanel = 1;   // button panels are drawn and hit
  std::int32_t ShowAllPanel = 1;   // any panel is drawn
  std::int32_t AutoMovePanel = 1;

 private:
  void ExchangeLayout(int mode, int orientation, int filter, bool load) {
    const int k = mode * 2 + orientation;
    if (k < 0 || k >= ScreenPanelBase::kLayoutCount) return;
    for (ScreenPanelBase* panel : *this) {
      if (panel == nullptr) continue;
      const bool button = panel->Type == kPanelButton;
      if (filter == kButtonPanels ? !button : filter != kAllPanels && button) continue;
      PanelLayout& layout = panel->Layouts[k];
      if (load) {
        panel->X1 = layout.X1;
        panel->Y1 = layout.Y1;
        panel->DX = layout.DX;
        panel->DY = layout.DY;
        panel->Show = layout.Show;
      } else {
        layout.X1 = panel->X1;
        layout.Y1 = panel->Y1;
        layout.DX = panel->DX;
        layout.DY = panel->DY;
        layout.Show = panel->Show;
      }
    }
  }
};

// Draws every shown panel from the last entry to the first (so the first
// lies on top), buttons only while ShowButPanel is set, nothing while
// ShowAllPanel is 0. 0.
inline int DrawPanels(PanelList* list, CDC* dc, MapRendererBase* renderer, int a, int b, int c, int d, double zoom,
                      const RotatedTransform* transform) {
  if (list == nullptr || list->ShowAllPanel == 0) return 0;
  for (int i = list->Count() - 1; i >= 0; --i) {
    ScreenPanelBase* panel = list->At(i);
    if (panel == nullptr) continue;
    if (panel->Type == kPanelButton && list->ShowButPanel == 0) continue;
    if (panel->Show != 0) panel->Draw(dc, renderer, a, b, c, d, zoom, transform);
  }
  return 0;
}
