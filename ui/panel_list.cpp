#include "ui/panel_list.h"

void PanelList::LoadLayout(int mode, int orientation, int filter) { ExchangeLayout(mode, orientation, filter, true); }

void PanelList::StoreLayout(int mode, int orientation, int filter) {
  ExchangeLayout(mode, orientation, filter, false);
}

void PanelList::ExchangeLayout(int mode, int orientation, int filter, bool load) {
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

int PanelList::Draw(CDC* dc, MapRendererBase* renderer, int a, int b, int c, int d, double zoom,
                    const RotatedTransform* transform) {
  if (ShowAllPanel == 0) return 0;
  for (int i = Count() - 1; i >= 0; --i) {
    ScreenPanelBase* panel = At(i);
    if (panel == nullptr) continue;
    if (panel->Type == kPanelButton && ShowButPanel == 0) continue;
    if (panel->Show != 0) panel->Draw(dc, renderer, a, b, c, d, zoom, transform);
  }
  return 0;
}
