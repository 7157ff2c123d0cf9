// The engine's panel list: the layout exchange of its panels and their
// drawing over the map.
#pragma once

#include "ui/panel_list_base.h"

class PanelList : public PanelListBase {
 public:
  // An index mode * 2 + orientation outside the six layouts selects nothing.
  void LoadLayout(int mode, int orientation, int filter) override;
  void StoreLayout(int mode, int orientation, int filter) override;
  // Every shown panel from the last entry to the first (so the first lies on
  // top), buttons only while ShowButPanel is set, nothing while ShowAllPanel
  // is 0.
  int Draw(CDC* dc, MapRendererBase* renderer, int a, int b, int c, int d, double zoom,
           const RotatedTransform* transform) override;

 private:
  void ExchangeLayout(int mode, int orientation, int filter, bool load);
};
