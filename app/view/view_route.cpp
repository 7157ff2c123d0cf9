// The view's side of route planning: placing a route end, moving a
// GPS-bound other end to the fix, computing the route and fitting it into
// the view.
#include <cmath>
#include <string>

#include "app/view/quor_view.h"
#include "app/view/view_tick.h"
#include "core/modal_guard.h"
#include "core/resstring.h"
#include "gps/gps_receiver_base.h"
#include "gps/route_guide_base.h"
#include "mapdata/map_engine.h"
#include "platform/audio/mmsystem.h"
#include "res/strings_app.h"
#include "routing/route_net_base.h"

namespace {

constexpr double kRouteMargin = 50.0;  // metres around the route's box
constexpr double kFitZoomMax = 256.0;

}  // namespace

int CQuorView::IsTrackingGps() {
  MapEngine* engine = GetEngine();
  if (engine == nullptr || IsGpsActive() == 0) return 0;
  GpsTickAccess* receiver = GetGpsTickAccess(engine);
  const ComPortSettings* port = receiver != nullptr ? receiver->GetPortSettings() : nullptr;
  if (port == nullptr || port->switchedOn == 0) return 0;
  return GetTrackingMode() != 0 ? 1 : 0;
}

bool CQuorView::StartFollowsGps() {
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return false;
  if (engine->Gps != nullptr && engine->Gps->GetFlagStartGPS() != 0) return true;
  return engine->Guide != nullptr && engine->Guide->GetReplanSwitch() != 0;
}

int CQuorView::SetRouteEnd(int which, std::int32_t x, std::int32_t y, const char* label, int given) {
  RouteNetBase* net = GetRouteNet();
  if (net == nullptr) return -1;
  MapEngine* engine = GetEngine();
  if (given != 0) {
    if (which != 0) {
      net->InsertStartPoint(x, y, label, nullptr);
    } else {
      net->AppendFinishPoint(x, y, label, nullptr);
    }
  }
  bool planned = false;
  GpsReceiverBase* gps = engine->Gps.get();
  const GpsFix* fix = gps != nullptr && gps->HasFix() != 0 ? gps->GetFix() : nullptr;
  if (fix != nullptr) {
    const double inverse = engine->InverseScale();
    const auto gx = static_cast<std::int32_t>(std::trunc(fix->x * inverse));
    const auto gy = static_cast<std::int32_t>(std::trunc(fix->y * inverse));
    ResString text;
    if (which != 0) {
      // The start was placed: a GPS-bound finish moves to the fix.
      if (gps->GetFlagFinishGPS() != 0) {
        text.Load(txt::kFinishAtGps);
        net->AppendFinishPoint(gx, gy, text.GetAnsi(), nullptr);
        PlanRoute(1, nullptr);
        planned = true;
      }
    } else {
      // The finish was placed, or nothing: the start may follow the GPS.
      text.Load(txt::kStartAtGps);
      const bool replan = net->IsFinishNodeValid() != 0 && net->IsStartNodeValid() == 0 && engine->Guide != nullptr &&
                          engine->Guide->GetReplanSwitch() != 0;
      if (gps->GetFlagStartGPS() != 0 || replan) {
        net->InsertStartPoint(gx, gy, text.GetAnsi(), nullptr);
        PlanRoute(1, nullptr);
        planned = true;
      }
    }
  }
  if (!planned && net->IsStartNodeValid() != 0 && net->IsFinishNodeValid() != 0) {
    PlanRoute(1, nullptr);
    planned = true;
  }
  if (planned && net->GetRouteState() == 2) GpsReplanArmed = -1;
  RedrawNow();
  return 0;
}

void CQuorView::PlanRoute(int fit, SavedRouteBase* route) {
  ModalGuard::Enter();
  if (RouteNetBase* net = GetRouteNet()) {
    net->CalcRoute(route);
    const int state = net->GetRouteState();
    if (state == 1) {
      // Both ends and no route: "noway.wav" of the map folder's sound
      // folder, played without waiting; a missing file plays nothing.
      MapEngine* engine = GetEngine();
      if (engine != nullptr && engine->MapFolder[0] != 0) {
        const std::u16string sound = std::u16string(engine->MapFolder) + u"sound\\noway.wav";
        sndPlaySoundW(sound.c_str(), SND_ASYNC | SND_NOWAIT);
      }
      Invalidate();
    } else if (state == 2 && fit != 0 && IsTrackingGps() == 0) {
      ShowWholeRoute();
    }
  }
  ModalGuard::Leave();
}

void CQuorView::ShowWholeRoute() {
  RouteNetBase* net = GetRouteNet();
  if (net == nullptr) return;
  net->SelectRouteStreet(-1, -1);
  net->SetNodeBoxMode(0);
  FitToRoute();
}

void CQuorView::FitToRoute() {
  RouteNetBase* net = GetRouteNet();
  if (net == nullptr) return;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (net->GetNodeExtent(&x1, &y1, &x2, &y2) != 0) return;
  SetZoom(1.0);
  double zoom = GetZoom();
  const double w = PageW;
  const double h = PageH;
  const double dw = (x2 - x1) + kRouteMargin;
  const double dh = (y2 - y1) + kRouteMargin;
  if (dw <= w && dh <= h) {
    // Fits at zoom 1: closer in once when it fits half the view.
    double f = 0.5;
    while (zoom > 0.5) {
      if (!(dw <= f * w && dh <= f * h)) break;
      zoom *= 0.5;
      f *= 0.5;
    }
  } else {
    zoom = ZoomToTake(dw, dh, w, h, zoom, kFitZoomMax);
  }
  SetZoom(zoom);
  ScrollTo((x1 + x2) * 0.5, (y1 + y2) * 0.5);
}
