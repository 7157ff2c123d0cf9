// Following the GPS position after each new fix: redrawing only when the
// mark moved far enough, centring the map when the vehicle nears the
// window's edge, and the zoom that follows the speed.
#include <algorithm>
#include <cmath>

#include "app/view/quor_view.h"
#include "gps/gps_receiver_base.h"
#include "mapdata/map_engine.h"

namespace {

// The inner part of a north-up window that the position may move in while
// the map follows it, and the band around the window in which a mark that
// is not followed still asks for a redraw, as fractions of the window.
constexpr double kFollowMargin = 0.2;
constexpr double kNearMargin = 0.07;

}  // namespace

int CQuorView::AutoScale(const GpsFix* fix, const GpsFix* lastDrawn, int follow, double heading, int headingUp,
                         double factor) {
  if (fix == nullptr || lastDrawn == nullptr) return 0;
  const int result = FollowPosition(fix->x, fix->y, lastDrawn->x, lastDrawn->y, follow, heading, headingUp, factor);
  AutoScaleStep();
  return result;
}

int CQuorView::FollowPosition(double x, double y, double lastX, double lastY, int follow, double heading,
                              int headingUp, double factor) {
  (void)heading;
  if (ShowStatusGPS == 1) ShowPlaceAtGps();
  GpsReceiverBase* gps = GetGpsReceiver();
  const double d1 = factor * (gps != nullptr ? gps->GetMaxOffRedraw() : 5);
  const double d2 = factor * (gps != nullptr ? gps->GetMaxOffRedrawOrto() : 15);
  const double left = std::min(X, GetFarX());
  const double right = std::max(X, GetFarX());
  const double bottom = std::min(Y, GetFarY());
  const double top = std::max(Y, GetFarY());
  const double w = right - left;
  const double h = top - bottom;
  const double dx = std::fabs(x - lastX);
  const double dy = std::fabs(y - lastY);
  const bool moved = dx > d1 || dy > d1;

  if (GetTrackingMode() == 3 && moved) {
    RedrawNow();
    return 1;
  }
  if (headingUp == 0) {
    const double m = std::min(w, h) * (follow != 0 ? kFollowMargin : kNearMargin);
    // Following: the inner part; not following: the window and a band
    // around it.
    const double inset = follow != 0 ? m : -m;
    const bool inside = left + inset <= x && x <= right - inset && bottom + inset <= y && y <= top - inset;
    if (inside) {
      if (!moved) return 0;
      RedrawNow();
      return 1;
    }
    if (follow == 0) return 0;
    MoveMapStep(x, y);
    RedrawNow();
    return 1;
  }
  // Heading up the map turns round the vehicle: only a longer move centres
  // it again, and that redraw is not reported.
  if (follow != 0 && (dx > d2 || dy > d2)) {
    MoveMapStep(x, y);
    RedrawNow();
  }
  return 0;
}

int CQuorView::AutoScaleStep() {
  GpsReceiverBase* gps = GetGpsReceiver();
  if (gps == nullptr || gps->HasFix() == 0 || IsTrackingGps() == 0) return 0;
  const SpeedScaleTable* table = gps->GetSpeedScale();
  const GpsStatus* status = gps->GetStatus();
  if (table == nullptr || status == nullptr || table->Use == 0) return 0;
  double lower = 0.0, scale = 0.0;
  if (SpeedScaleLookup(table, status->Speed, &lower, &scale) == 0) return 0;
  const double z = Zoom;
  const bool inBand = lower < scale ? lower < z && z <= scale : z <= scale;
  if (inBand) return 0;
  SetZoom(scale);
  RedrawNow();
  return 0;
}
