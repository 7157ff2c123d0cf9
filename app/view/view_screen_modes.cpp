// The view's screen modes: the live state captured into the selected mode
// and a mode made live, stepping to the next mode, and the modes' panel
// flags exchanged with the panels' layouts.
#include "app/view/quor_view.h"
#include "core/fileutil.h"
#include "mapdata/map_engine.h"
#include "platform/fw/cmd_target.h"
#include "ui/panel_list_base.h"

namespace {

// The six panels that follow a mode's shown flags, in the order the modes
// take them from the panels.
constexpr std::int32_t kModePanels[] = {kPanelGuide,    kPanelArrow,   kPanelGpsGauge,
                                        kPanelZoomSlider, kPanelScaleBar, kPanelTextLine};

PanelListBase* PanelsOf(MapEngine* engine) { return engine != nullptr ? engine->Panels.get() : nullptr; }

// The panel's layout of mode and orientation, none outside the six.
PanelLayout* LayoutOf(ScreenPanelBase* panel, int mode, int orientation) {
  const int k = mode * 2 + orientation;
  return k >= 0 && k < ScreenPanelBase::kLayoutCount ? &panel->Layouts[k] : nullptr;
}

}  // namespace

void CQuorView::CaptureScreenMode(int orientation) {
  PanelListBase* panels = PanelsOf(GetEngine());
  if (panels == nullptr) return;
  StorePanelLayout(ScreenModes.Current, orientation, PanelListBase::kAllPanels);
  ScreenMode* mode = ScreenModes.GetCurrent();
  if (mode == nullptr) return;
  mode->Buttons = panels->ShowButPanel;
  mode->ScrollBar = ShowScrollBar;
  mode->ScrollBarFull = ShowScrollBarFullScreen;
  mode->FullScreen = FullScreen;
  mode->ApplyModeRules();
}

void CQuorView::ApplyScreenMode(int filter) {
  PanelListBase* panels = PanelsOf(GetEngine());
  ScreenMode* mode = ScreenModes.GetCurrent();
  if (panels == nullptr || mode == nullptr) return;
  panels->ShowButPanel = mode->Buttons;
  ShowScrollBar = mode->ScrollBar;
  ShowScrollBarFullScreen = mode->ScrollBarFull;
  LoadPanelLayout(ScreenModes.Current, filter);
  SetFullScreen(mode->FullScreen);
  FullScreen = mode->FullScreen;
  RedrawNow();
}

void CQuorView::CycleScreenMode() {
  if (PanelsOf(GetEngine()) == nullptr) return;
  CaptureScreenMode(-1);
  int next = ScreenModes.Current + 1;
  // Past the last mode, and from no mode at all, to the first.
  if (next < 0 || next >= ScreenModeSet::kModeCount) next = 0;
  ScreenModes.Current = next;
  ApplyScreenMode(PanelListBase::kAllPanels);
}

void CQuorView::OnUpdateCycleScreenMode(CCmdUI* ui) { ui->Enable(PanelsOf(GetEngine()) != nullptr); }

void CQuorView::ScreenModesFromPanels(int orientation) {
  PanelListBase* panels = PanelsOf(GetEngine());
  if (panels == nullptr) return;
  for (int k = 0; k < ScreenModeSet::kModeCount; ++k) {
    ScreenMode& mode = ScreenModes.Modes[k];
    for (std::int32_t type : kModePanels) {
      std::int32_t* shown = mode.ShownFlag(type);
      std::uint8_t& available = mode.Available[ScreenMode::AvailableIndex(type)];
      *shown = 0;
      available = 0;
      ScreenPanelBase* panel = panels->Find(type, 0);
      if (panel == nullptr) continue;
      available = 1;
      if (const PanelLayout* layout = LayoutOf(panel, k, orientation)) *shown = layout->Show;
    }
  }
}

void CQuorView::PanelsFromScreenModes(int orientation) {
  PanelListBase* panels = PanelsOf(GetEngine());
  if (panels == nullptr) return;
  for (int k = 0; k < ScreenModeSet::kModeCount; ++k) {
    ScreenMode& mode = ScreenModes.Modes[k];
    for (std::int32_t type : kModePanels) {
      ScreenPanelBase* panel = panels->Find(type, 0);
      if (panel == nullptr) continue;
      if (PanelLayout* layout = LayoutOf(panel, k, orientation)) layout->Show = *mode.ShownFlag(type);
    }
  }
}

void CQuorView::SyncButtonFlags() {
  PanelListBase* panels = PanelsOf(GetEngine());
  if (panels == nullptr) return;
  for (ScreenMode& mode : ScreenModes.Modes) {
    mode.Buttons = panels->ShowButPanel;
    mode.ApplyModeRules();
  }
}
