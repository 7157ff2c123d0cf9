// The view's GPS commands.
#include "app/view/quor_view.h"
#include "app/view/view_tick.h"
#include "gps/gps_receiver_base.h"
#include "mapdata/map_engine.h"
#include "platform/fw/cmd_target.h"

void CQuorView::OnGpsOnOff() {
  GpsReplanArmed = -1;
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return;
  GpsReceiverBase* gps = engine->Gps.get();
  if (gps != nullptr && gps->IsActive() != 0) {
    gps->Close();
  } else {
    GpsOn(GetGpsTickAccess(engine));
  }
  engine->InvalidateRendererWindow();
  RedrawNow();
}

void CQuorView::OnUpdateGpsOnOff(CCmdUI* ui) {
  MapEngine* engine = GetEngine();
  ui->Enable(engine != nullptr);
  ui->SetCheck(engine != nullptr && IsGpsActive() != 0 ? 1 : 0);
}
