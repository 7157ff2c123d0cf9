// The engine's list of every on-screen panel (not owned; the first entry is
// on top) with its three display switches, and the drawing of the list.
#pragma once

#include <cstdint>

#include "core/arrays.h"
#include "ui/screen_panel.h"

class PanelList : public PtrArray<ScreenPanel> {
 public:
  // The first panel of that type and index, or none.
  ScreenPanel* Find(std::int32_t type, std::int32_t index) const {
    for (ScreenPanel* panel : *this) {
      if (panel != nullptr && panel->Type == type && panel->Index == index) return panel;
    }
    return nullptr;
  }

  std::int32_t ShowButPanel = 1;   // button panels are drawn and hit
  std::int32_t ShowAllPanel = 1;   // any panel is drawn
  std::int32_t AutoMovePanel = 1;
};

// Draws every shown panel from the last entry to the first (so the first
// lies on top), buttons only while ShowButPanel is set, nothing while
// ShowAllPanel is 0. 0.
inline int DrawPanels(PanelList* list, CDC* dc, MapRendererBase* renderer, int a, int b, int c, int d, double zoom,
                      const RotatedTransform* transform) {
  if (list == nullptr || list->ShowAllPanel == 0) return 0;
  for (int i = list->Count() - 1; i >= 0; --i) {
    ScreenPanel* panel = list->At(i);
    if (panel == nullptr) continue;
    if (panel->Type == kPanelButton && list->ShowButPanel == 0) continue;
    if (panel->Show != 0) panel->Draw(dc, renderer, a, b, c, d, zoom, transform);
  }
  return 0;
}
