// The engine's panel list: the panel under the stylus and the order of the
// panels, the layout exchange, the display switches and every panel's keys,
// and their drawing over the map.
#pragma once

#include "ui/panel_list_base.h"

class PanelList : public PanelListBase {
 public:
  ScreenPanelBase* HitTest(int x, int y) override;
  void BringToFront(ScreenPanelBase* panel) override;
  // "ShowButPanel", "ShowAllPanel" and "AutoMovePanel" in "setglb.txt" (read
  // with their present values as defaults, added when missing), then each
  // panel's keys in list order (PanelSettings, ui/panel_settings.h).
  int Settings(SettingsPair* settings, int load) override;
  void RenumberZ() override;
  // A panel moves before a neighbour only when the neighbour's IndZ is
  // greater, so panels of equal IndZ keep their order.
  void SortByZ() override;
  void ClampAll(int left, int top, int right, int bottom) override;
  void SetMoveAll(int value) override;
  void SetButtonsMove(int value) override;
  int ButtonsMovable() override;
  // An index mode * 2 + orientation outside the six layouts selects nothing.
  void LoadLayout(int mode, int orientation, int filter) override;
  void StoreLayout(int mode, int orientation, int filter) override;
  // Every shown panel from the last entry to the first (so the first lies on
  // top), buttons only while ShowButPanel is set, nothing while ShowAllPanel
  // is 0. While a zoom slider's knob is dragged every panel is drawn with
  // the zoom the slider would set.
  int Draw(CDC* dc, MapRendererBase* renderer, int a, int b, int c, int d, double zoom,
           const RotatedTransform* transform) override;

 private:
  void ExchangeLayout(int mode, int orientation, int filter, bool load);
};

// Moves the panel inside the rectangle: first right and bottom, then left
// and top, so a panel larger than the rectangle ends at its left or top
// edge. 1 when it moved, else 0.
int ClampPanelInto(ScreenPanelBase* panel, int left, int top, int right, int bottom);
