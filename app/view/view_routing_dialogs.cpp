// The view's routing and traffic dialogs: the traffic display, the traffic
// receiver's port and the road-graph edge.
#include "app/view/quor_view.h"
#include "gps/gps_receiver_base.h"
#include "mapdata/map_engine.h"
#include "routing/dialogs/route_display_dialogs.h"
#include "routing/dialogs/route_streets_dialog.h"
#include "routing/route_net_base.h"
#include "routing/traffic_receiver_base.h"

void CQuorView::OnUpdateTrafficDialog(CCmdUI* ui) {
  MapEngine* engine = GetEngine();
  ui->Enable(engine != nullptr && engine->TrafficReceiver != nullptr && EnableDlgRadioProb == 1);
  ui->SetCheck(0);
}

void CQuorView::OnJamDisplay() {
  RouteNetBase* net = GetRouteNet();
  MapEngine* engine = GetEngine();
  if (net == nullptr || engine == nullptr || engine->TrafficReceiver == nullptr) return;
  RouteNetStyle* style = net->GetNetStyle();
  DlgJamDisplay dialog(this);
  dialog.Kind = net->GetJamKind();
  dialog.UseJams = net->GetUseJams();
  dialog.CongestionColour = style->TrafficColour1;
  dialog.JamColour = style->TrafficColour2;
  dialog.Width = style->TrafficWidth;
  dialog.Minutes = net->GetJamLimit() / 60;
  if (dialog.DoModal() != IDOK) return;
  bool changed = dialog.CongestionColour != style->TrafficColour1 || dialog.JamColour != style->TrafficColour2 ||
                 dialog.Width != style->TrafficWidth;
  style->TrafficColour1 = dialog.CongestionColour;
  style->TrafficColour2 = dialog.JamColour;
  style->TrafficWidth = dialog.Width;
  net->SetJamLimit(dialog.Minutes * 60);
  if (dialog.UseJams != net->GetUseJams()) {
    net->SetUseJams(dialog.UseJams);
    if (net->GetRouteState() > 0) {
      PlanRoute(1, nullptr);
      changed = true;
    }
  }
  if (dialog.Kind != net->GetJamKind()) {
    net->SetJamKind(dialog.Kind);
    changed = true;
  }
  if (dialog.Kind != 0 || dialog.UseJams != 0) net->ApplyJams();
  if (changed) RedrawNow();
}

void CQuorView::OnTrafficPort() {
  MapEngine* engine = GetEngine();
  UpiReceiverBase* receiver = engine != nullptr ? engine->TrafficReceiver.get() : nullptr;
  ComPortSettings* settings = receiver != nullptr ? receiver->GetPortSettings() : nullptr;
  if (settings == nullptr) return;
  DlgDevicePort dialog(this);
  dialog.Settings = *settings;
  if (GpsReceiverBase* gps = GetGpsReceiver()) {
    const GpsPortSettings* port = gps->GetPortSettings();
    if (gps->GetOnOff() != 0 && port != nullptr && port->Port.portNumber >= 0 &&
        port->Port.portNumber < DlgDevicePort::kPortCount) {
      dialog.PortMarks[port->Port.portNumber] = gps->IsActive() != 0 ? DlgDevicePort::kUsedByGps
                                                                     : DlgDevicePort::kChosenByGps;
    }
  }
  if (dialog.DoModal() == IDOK) {
    *settings = dialog.Settings;
    ShowStatusText(u" ", 0, 0);
    if (settings->switchedOn != 0) {
      receiver->OpenPort();
    } else {
      receiver->ClosePort();
    }
  }
  Invalidate();
}

int CQuorView::EditEdge(RouteEdge* edge, RouteEdge* reverse) {
  if (edge == nullptr) return -1;
  DlgEdge dialog(edge, reverse, this);
  return dialog.DoModal() == IDOK ? 0 : -1;
}
