// The commands of the view's screen and navigation modes (sent by no menu
// or toolbar, so only scripts and the actions reach them), the scroll-bar
// switches, the speed-to-scale lookup and the automatic scale's switch.
#include <iterator>

#include "app/view/quor_view.h"
#include "gps/gps_receiver_base.h"
#include "mapdata/map_engine.h"
#include "platform/fw/cmd_target.h"
#include "res/command_ids.h"

namespace {

// The tracking mode each command sets.
struct TrackingCommand {
  UINT id;
  int mode;
};
// Commands are matched by id, so their ids need not be consecutive or follow the order of the
// modes.
constexpr TrackingCommand kTrackingCommands[] = {
    {cmd::kTrackingOff, 0},
    {cmd::kTrackingCentred, 1},
    {cmd::kTrackingHeadingUp, 2},
    {cmd::kTrackingGuidance, 3},
};

int TrackingModeOf(UINT id) {
  for (const TrackingCommand& c : kTrackingCommands) {
    if (c.id == id) return c.mode;
  }
  // Zero is a real mode, tracking off, so an unknown id needs a value of its own.
  return -1;
}

}  // namespace

const CommandTable* CQuorView::ModeCommandTable() const {
  // Built on the first call and shared by all views. It must be static because the table below
  // keeps a pointer to it. Each tracking command is registered as a range of one id, since
  // OnTrackingCommand needs the id to pick the mode.
  static const CommandEntry entries[] = {
      Command<CQuorView>(cmd::kToggleFullScreen, &CQuorView::ToggleFullScreen, &CQuorView::OnUpdateToggleFullScreen),
      CommandRange<CQuorView>(cmd::kTrackingOff, cmd::kTrackingOff, &CQuorView::OnTrackingCommand,
                              &CQuorView::OnUpdateTrackingCommand),
      CommandRange<CQuorView>(cmd::kTrackingCentred, cmd::kTrackingCentred, &CQuorView::OnTrackingCommand,
                              &CQuorView::OnUpdateTrackingCommand),
      CommandRange<CQuorView>(cmd::kTrackingHeadingUp, cmd::kTrackingHeadingUp, &CQuorView::OnTrackingCommand,
                              &CQuorView::OnUpdateTrackingCommand),
      CommandRange<CQuorView>(cmd::kTrackingGuidance, cmd::kTrackingGuidance, &CQuorView::OnTrackingCommand,
                              &CQuorView::OnUpdateTrackingCommand),
      Command<CQuorView>(cmd::kScrollBars, &CQuorView::OnScrollBars, &CQuorView::OnUpdateScrollBars),
      Command<CQuorView>(cmd::kScrollBarsFullScreen, &CQuorView::OnScrollBarsFullScreen,
                         &CQuorView::OnUpdateScrollBarsFullScreen),
      Command<CQuorView>(cmd::kCycleScreenMode, &CQuorView::CycleScreenMode, &CQuorView::OnUpdateCycleScreenMode),
      Command<CQuorView>(cmd::kViewDialog, &CQuorView::OnViewDialog, &CQuorView::OnUpdateViewDialog),
      Command<CQuorView>(cmd::kSoftButtons, &CQuorView::OnSoftButtons, &CQuorView::OnUpdateSoftButtons),
  };
  // The last field links the table of the base class, ScrollXY.
  static const CommandTable table{entries, std::size(entries), ScrollXY::GetCommandTable()};
  return &table;
}

// ---------------------------------------------------------------------------
// Tracking modes

void CQuorView::OnTrackingCommand(UINT id) {
  const int mode = TrackingModeOf(id);
  if (mode < 0) return;
  SetTrackingMode(mode);
  // Turning tracking off leaves the renderer's window valid; any other mode invalidates it before
  // the redraw.
  if (mode != 0) {
    if (MapEngine* engine = GetEngine()) engine->InvalidateRendererWindow();
  }
  RedrawNow();
}

void CQuorView::OnUpdateTrackingCommand(CCmdUI* ui) {
  const bool engine = GetEngine() != nullptr;
  ui->Enable(engine);
  ui->SetCheck(engine && GetTrackingMode() == TrackingModeOf(ui->m_nID) ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Full screen and the scroll bars

void CQuorView::OnUpdateToggleFullScreen(CCmdUI* ui) { ui->Enable(FALSE); }

void CQuorView::OnScrollBars() {
  // Ignored in full screen, where the bars follow ShowScrollBarFullScreen instead.
  if (GetEngine() == nullptr || FullScreen != 0) return;
  ShowScrollBar = ShowScrollBar != 0 ? 0 : 1;
  ApplyScrollBars();
  // The zoom value doesn't change. The call comes after ApplyScrollBars, when the bars have
  // already taken or freed their part of the client area.
  SetZoom(Zoom);
  RedrawNow();
}

void CQuorView::OnUpdateScrollBars(CCmdUI* ui) {
  ui->Enable(GetEngine() != nullptr && FullScreen == 0);
  ui->SetCheck(FullScreen == 0 && ShowScrollBar != 0 ? 1 : 0);
}

void CQuorView::OnScrollBarsFullScreen() {
  if (GetEngine() == nullptr) return;
  // The setting flips in either screen mode, but outside full screen nothing visible changes and
  // the handler stops at the next line.
  ShowScrollBarFullScreen = ShowScrollBarFullScreen != 0 ? 0 : 1;
  if (FullScreen == 0) return;
  ShowScrollBar = ShowScrollBarFullScreen;
  ApplyScrollBars();
  SetZoom(Zoom);
  RedrawNow();
}

void CQuorView::OnUpdateScrollBarsFullScreen(CCmdUI* ui) {
  ui->Enable(GetEngine() != nullptr);
  ui->SetCheck(ShowScrollBarFullScreen != 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------
// The automatic scale

int SpeedScaleLookup(const SpeedScaleTable* table, int speed, double* lowerScale, double* scale) {
  if (table == nullptr) return 0;
  const int count = table->Count();
  const SpeedScaleEntry* entries = table->Data();
  // The lower bound is exclusive, so a speed of 0 or less matches no entry and the lookup returns
  // 0, as it does above the last entry's speed.
  std::int32_t lower = 0;
  for (int i = 0; i < count; ++i) {
    const SpeedScaleEntry& entry = entries[i];
    // Each entry covers the speeds above the previous entry's up to and including its own. With
    // entries at 20 and 60, speed 20 takes the first and 21 the second.
    if (lower < speed && speed <= entry.Speed) {
      const double chosen = entry.Scale;
      double below = i > 0 ? entries[i - 1].Scale : 0.0;
      // With scales 1.0, 5.0, 3.0 and a speed in the third band, the previous 5.0 exceeds 3.0, so
      // the search goes back to 1.0. If no earlier scale is smaller, the bound is 0. An equal
      // previous scale is kept as it is.
      if (below > chosen) {
        // The nearest earlier entry with a smaller scale bounds the band.
        below = 0.0;
        for (int j = i - 1; j >= 0; --j) {
          if (entries[j].Scale < chosen) {
            below = entries[j].Scale;
            break;
          }
        }
      }
      // Either output may be null. Both are written only on a match, so after a return of 0 the
      // caller's values are unchanged.
      if (scale != nullptr) *scale = chosen;
      if (lowerScale != nullptr) *lowerScale = below;
      return 1;
    }
    // The next band starts here. An entry whose speed isn't above this one's has an empty band and
    // is never chosen.
    lower = entry.Speed;
  }
  return 0;
}

int CQuorView::ToggleAutoScale() {
  GpsReceiverBase* gps = GetGpsReceiver();
  SpeedScaleTable* table = gps != nullptr ? gps->GetSpeedScale() : nullptr;
  // A table implies a receiver, so gps needs no check of its own below. The result is -1 without a
  // table, otherwise the switch's state.
  if (table == nullptr) return -1;
  table->Use = table->Use != 0 ? 0 : 1;
  // The switch is saved before the scale step runs, so the setting is stored whatever the step
  // does to the view.
  gps->SaveSettings();
  AutoScaleStep();
  return table->Use;
}
