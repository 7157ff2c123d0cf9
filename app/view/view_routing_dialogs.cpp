// The view's routing and traffic dialogs: the traffic display, the traffic
// receiver's port, the road-graph edge and the user's own routes with their
// fit and length.
#include <algorithm>
#include <cmath>

#include "app/view/quor_view.h"
#include "routing/dialogs/my_routes_dialogs.h"
#include "routing/my_routes_base.h"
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

// The dialog edits copies, so a cancel leaves the style and the net untouched. After OK the new
// values are stored, and planning is repeated only when the use of jams changed and the route
// state is above 0.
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
  // The net's limit is 60 times the dialog's figure: 300 is shown as 5 and stored again as 300.
  dialog.Minutes = net->GetJamLimit() / 60;
  if (dialog.DoModal() != IDOK) return;
  // The comparison has to come before the assignments below, which would make both sides equal.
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
  // Runs after the kind and the use flag are stored, and is left out when both are off.
  if (dialog.Kind != 0 || dialog.UseJams != 0) net->ApplyJams();
  if (changed) RedrawNow();
}

void CQuorView::OnTrafficPort() {
  MapEngine* engine = GetEngine();
  UpiReceiverBase* receiver = engine != nullptr ? engine->TrafficReceiver.get() : nullptr;
  ComPortSettings* settings = receiver != nullptr ? receiver->GetPortSettings() : nullptr;
  if (settings == nullptr) return;
  DlgDevicePort dialog(this);
  // The dialog works on a copy, while settings points at the receiver's own data, which changes
  // only on OK.
  dialog.Settings = *settings;
  if (GpsReceiverBase* gps = GetGpsReceiver()) {
    const GpsPortSettings* port = gps->GetPortSettings();
    // The port number becomes an index into PortMarks, so it is checked against 0 and kPortCount
    // first. A receiver that is switched on marks its port as used when active and as chosen
    // otherwise.
    if (gps->GetOnOff() != 0 && port != nullptr && port->Port.portNumber >= 0 &&
        port->Port.portNumber < DlgDevicePort::kPortCount) {
      dialog.PortMarks[port->Port.portNumber] = gps->IsActive() != 0 ? DlgDevicePort::kUsedByGps
                                                                     : DlgDevicePort::kChosenByGps;
    }
  }
  if (dialog.DoModal() == IDOK) {
    *settings = dialog.Settings;
    // The old status is blanked before the port is touched, so a message shown while opening it is
    // not wiped.
    ShowStatusText(u" ", 0, 0);
    if (settings->switchedOn != 0) {
      receiver->OpenPort();
    } else {
      receiver->ClosePort();
    }
  }
  Invalidate();
}

// Returns 0 only when the dialog ends with OK; a cancel and a missing edge both give -1.
int CQuorView::EditEdge(RouteEdge* edge, RouteEdge* reverse) {
  if (edge == nullptr) return -1;
  DlgEdge dialog(edge, reverse, this);
  return dialog.DoModal() == IDOK ? 0 : -1;
}

// ---- The user's own routes

void CQuorView::OnUpdateMyRoutes(CCmdUI* ui) {
  ui->Enable(GetMyRoutesStore() != nullptr);
  ui->SetCheck(0);
}

void CQuorView::OnMyRoutes() {
  MyRoutesStoreBase* store = GetMyRoutesStore();
  MapEngine* engine = GetEngine();
  if (store == nullptr || engine == nullptr) return;
  INT_PTR result = IDCANCEL;
  int chosen = -1;
  {
    DlgMyRoutes dialog(store, engine, this, this);
    result = dialog.DoModal();
    // Copied out while the dialog exists, because FitMyRoute needs it after the block.
    chosen = dialog.Chosen;
  }
  const bool fit = result == IDOK && store->GetCurrent() != nullptr;
  // Outside ruler mode the ruler's points are dropped whether the dialog ended with OK or not.
  // Removing from the end keeps the remaining indexes valid.
  if (store->RulerMode == 0) {
    while (store->Ruler.Points.Count() > 0) store->Ruler.Points.RemoveAt(store->Ruler.Points.Count() - 1);
  }
  if (fit) {
    // In ruler mode -2 selects the ruler itself, otherwise the dialog's choice is passed on.
    // FitMyRoute shows the length on its own, so only the other branch calls ShowMyRouteLength.
    FitMyRoute(store->RulerMode != 0 ? -2 : chosen);
  } else {
    ShowMyRouteLength();
    RedrawNow();
  }
}

void CQuorView::OnMyRoutesDisplay() {
  MyRoutesStoreBase* store = GetMyRoutesStore();
  if (store == nullptr || GetEngine() == nullptr) return;
  DlgRouteDisplay dialog(this);
  dialog.Style = store->Style;
  if (dialog.DoModal() != IDOK) return;
  store->Style = dialog.Style;
  RedrawNow();
}

// Brings a group of points into view: -2 is the ruler, -1 the current group, other values are
// positions in Groups. Returns 0 when something was shown and -1 when the store, the engine, the
// group or its points are missing; the length is shown in each case.
int CQuorView::FitMyRoute(int which) {
  MyRoutesStoreBase* store = GetMyRoutesStore();
  MapEngine* engine = GetEngine();
  int result = -1;
  if (store != nullptr && engine != nullptr) {
    const RouteGroup* group = which == -2 ? &store->Ruler : (which == -1 ? store->GetCurrent() : store->Groups.At(which));
    const PointRecordArray* points = group != nullptr ? &group->Points : nullptr;
    // A single point has no extent to fit a rectangle to, so it is shown as a point record.
    if (points != nullptr && points->Count() == 1) {
      ShowPointRecord(points->At(0));
      result = 0;
    } else if (points != nullptr && points->Count() > 1) {
      // The bounds start from the first point rather than from 0, which would otherwise be drawn
      // into the box.
      std::int32_t minX = points->At(0)->x, minY = points->At(0)->y, maxX = minX, maxY = minY;
      for (const PointRecord& p : *points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
      }
      const double u = static_cast<double>(engine->Config.ScaleFactor);
      // Map units become world units here, 500 at ScaleFactor 2 giving 1000. The factor is a
      // double, so the products cannot overflow an integer.
      const double x1 = minX * u, y1 = minY * u, x2 = maxX * u, y2 = maxY * u;
      const double dx = std::fabs(x2 - x1), dy = std::fabs(y2 - y1);
      // Adds a tenth of the extent on each side: x from 1000 to 2000 becomes 900 to 2100. Points
      // on one vertical line have dx 0 and get no margin sideways.
      ZoomToRect(x1 - 0.1 * dx, y1 - 0.1 * dy, x2 + 0.1 * dx, y2 + 0.1 * dy);
      result = 0;
    }
  }
  ShowMyRouteLength();
  return result;
}
