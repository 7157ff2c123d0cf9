// The view's commands that open the GPS and guidance dialogs.
#include "app/view/quor_view.h"
#include "app/view/view_tick.h"
#include "core/modal_guard.h"
#include "gps/dialogs/gps_dialogs.h"
#include "gps/dialogs/guidance_dialogs.h"
#include "gps/gps_port_settings.h"
#include "gps/gps_receiver_base.h"
#include "gps/route_guide_base.h"
#include "mapdata/map_engine.h"
#include "platform/fw/cmd_target.h"
#include "platform/text/wstr.h"
#include "routing/traffic_receiver_base.h"
#include "search/bookmark_store_base.h"

namespace {

// The traffic receiver's port for the GPS settings: 1 chosen, 2 while open.
void MarkTrafficPort(MapEngine* engine, std::uint8_t marks[10]) {
  // All ten marks are cleared first, so the early returns below leave a valid table that marks
  // nothing.
  for (int i = 0; i < 10; ++i) marks[i] = 0;
  UpiReceiverBase* traffic = engine->TrafficReceiver.get();
  if (traffic == nullptr || traffic->IsEnabled() == 0) return;
  const ComPortSettings* port = traffic->GetPortSettings();
  // The port number is used as an index into the ten marks, so anything outside 0 to 9 must stop
  // here. An open receiver on port 3 sets marks[3] to 2.
  if (port == nullptr || port->portNumber < 0 || port->portNumber > 9) return;
  marks[port->portNumber] = traffic->IsOpen() != 0 ? 2 : 1;
}

}  // namespace

void CQuorView::OnGpsSetup() {
  // The guard covers the dialog and the reopening of the receiver; each path has to reach the
  // Leave at the end.
  ModalGuard::Enter();
  MapEngine* engine = GetEngine();
  GpsReceiverBase* gps = engine != nullptr ? engine->Gps.get() : nullptr;
  GpsPortSettings* settings = gps != nullptr ? gps->GetPortSettings() : nullptr;
  if (settings != nullptr) {
    std::uint8_t marks[10];
    MarkTrafficPort(engine, marks);
    DlgGpsSetup dialog(*settings, marks, engine->MapFolder, this);
    if (dialog.DoModal() == IDOK) {
      // The choices are validated in a copy, so the receiver's own settings stay as they were
      // until the comparison below is done.
      GpsPortSettings copy = dialog.Settings;
      ValidatePortSettings(&copy);
      bool reopen = true;
      if (copy.Port.switchedOn == 0) {
        gps->Close();
        // This compares the old settings with the new ones and therefore has to come before the
        // assignment that overwrites the old. The replay goes on only if both use the same file,
        // ignoring case, and the receiver is active.
        reopen = false;
      } else if (settings->ReplayOn != 0 && copy.ReplayOn != 0 &&
                 _wcsicmp(settings->ReplayFile, copy.ReplayFile) == 0 && gps->IsActive() != 0) {
        // The replay that runs goes on.
        reopen = false;
      }
      *settings = copy;
      gps->SaveSettings();
      // GpsOn comes after the new settings are stored, so the receiver is started with them in
      // place.
      if (reopen) GpsOn(GetGpsTickAccess(engine));
    }
  }
  Invalidate();
  ModalGuard::Leave();
}

void CQuorView::OnUpdateGpsSetup(CCmdUI* ui) {
  ui->Enable(GetEngine() != nullptr);
  ui->SetCheck(0);
}

void CQuorView::OnGpsInfo() {
  if (GetEngine() == nullptr) return;
  DlgGpsInfo dialog(ShowStatusGPS, this);
  if (dialog.DoModal() != IDOK) return;
  // The old status text is cleared only when the choice changed, so confirming the same mode
  // leaves it standing.
  if (dialog.Mode != ShowStatusGPS) ShowStatusText(u"", 0, 0);
  // FollowPosition reads this after a new fix and shows the place at the position when it is 1.
  ShowStatusGPS = dialog.Mode;
}

void CQuorView::OnUpdateGpsInfo(CCmdUI* ui) {
  ui->Enable(GetEngine() != nullptr);
  ui->SetCheck(0);
}

void CQuorView::OnGpsMarker() {
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return;
  DlgGpsMarker dialog(engine->CarMark);
  if (dialog.DoModal() != IDOK) return;
  engine->CarMark = dialog.Style;
  RedrawNow();
}

void CQuorView::OnUpdateGpsMarker(CCmdUI* ui) {
  ui->Enable(GetGpsReceiver() != nullptr);
  ui->SetCheck(0);
}

void CQuorView::OnObjectsGps() {
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return;
  {
    // The inner block destroys the dialog before the objects are saved; the save runs however the
    // dialog was closed.
    DlgObjectsGps dialog(engine, this);
    dialog.DoModal();
  }
  engine->BaseObjects.Save();
}

void CQuorView::OnUpdateObjectsGps(CCmdUI* ui) {
  ui->Enable(GetEngine() != nullptr);
  ui->SetCheck(0);
}

void CQuorView::OnGuidanceSettings() {
  MapEngine* engine = GetEngine();
  RouteGuideBase* guide = engine != nullptr ? engine->Guide.get() : nullptr;
  BookmarkStoreBase* bookmarks = GetBookmarkStore();
  if (guide == nullptr || GetGpsReceiver() == nullptr || bookmarks == nullptr) return;
  DlgGuidance dialog(engine, this, this);
  // The dialog gathers values from the guide, the bookmark store and the tracking flags. They are
  // written back only after IDOK, so cancelling leaves all of them untouched.
  dialog.SpeakTurns = guide->GetVoiceSwitch();
  dialog.Replan = guide->GetReplanSwitch();
  dialog.SpeakBookmarks = bookmarks->AlertOn;
  dialog.TrackingMode = GetTrackingMode();
  dialog.TurnPanel = guide->IsPanelShown();
  GuideParams* params = guide->GetParams();
  if (params != nullptr) dialog.Params = *params;
  if (dialog.DoModal() == IDOK) {
    guide->SetVoiceSwitch(dialog.SpeakTurns);
    guide->SetReplanSwitch(dialog.Replan);
    bookmarks->AlertOn = dialog.SpeakBookmarks;
    // SetTrackingMode also records the present mode as the previous one, even when the choice is
    // unchanged; ToggleHeadingUp allows for a stored 2 for that reason.
    SetTrackingMode(dialog.TrackingMode);
    guide->ShowPanel(dialog.TurnPanel);
    if (params != nullptr) *params = dialog.Params;
  }
  Invalidate();
  RedrawNow();
}

void CQuorView::OnUpdateGuidanceSettings(CCmdUI* ui) {
  MapEngine* engine = GetEngine();
  ui->Enable(engine != nullptr && engine->Guide != nullptr && engine->Gps != nullptr);
  ui->SetCheck(0);
}
