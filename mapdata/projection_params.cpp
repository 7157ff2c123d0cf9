/*
 * Loads and stores a map's projection settings and uses them to convert coordinates both ways.
 * MapProjection selects the projection at each conversion, and Chain() hands it the current
 * offsets, rotation and zone, so a Load or ShiftOffset takes effect at the next conversion.
 * Results are gathered in locals and reach the caller through Put, which skips null outputs. The
 * degree and radian helpers use no settings.
 */
#include "mapdata/projection_params.h"

#include <cmath>

#include "core/settings.h"

int ProjectionParams::Load(SettingsPair* pair) {
  if (!pair) return 0;
  const double offX = GetSettingDouble(pair, "GaussOffsetX", GaussOffsetX, kSettingsByKey);
  const double offY = GetSettingDouble(pair, "GaussOffsetY", GaussOffsetY, kSettingsByKey);
  const double angle = GetSettingDouble(pair, "BesselAngle", BesselAngle, kSettingsByKey);
  double smoothing = GetSettingDouble(pair, "SmoothingAngle", SmoothingAngle, kSettingsByKey);
  const int zone = GetSettingInt(pair, "GaussZoneNumber", GaussZoneNumber, 1, kSettingsByKey);
  const int projection = GetSettingInt(pair, "MapProjection", MapProjection, 1, kSettingsByKey);
  const double lon0 = GetSettingDouble(pair, "UTMLongitude0", UTMLongitude0, kSettingsByKey);
  // A stored 1.7 becomes 1 and -0.2 becomes 0 before the value reaches the member.
  if (smoothing < 0.0) smoothing = 0.0;
  if (smoothing > 1.0) smoothing = 1.0;
  GaussOffsetX = offX;
  GaussOffsetY = offY;
  BesselAngle = angle;
  SmoothingAngle = smoothing;
  GaussZoneNumber = zone;
  MapProjection = projection;
  UTMLongitude0 = lon0;
  return 0;
}

int ProjectionParams::Save(SettingsPair* pair) const {
  SetSettingDouble(pair, "GaussOffsetX", GaussOffsetX, kSettingsByKey);
  SetSettingDouble(pair, "GaussOffsetY", GaussOffsetY, kSettingsByKey);
  SetSettingDouble(pair, "BesselAngle", BesselAngle, kSettingsByKey);
  SetSettingDouble(pair, "SmoothingAngle", SmoothingAngle, kSettingsByKey);
  SetSettingInt(pair, "GaussZoneNumber", GaussZoneNumber, kSettingsByKey);
  SetSettingInt(pair, "MapProjection", MapProjection, kSettingsByKey);
  SetSettingDouble(pair, "UTMLongitude0", UTMLongitude0, kSettingsByKey);
  return 0;
}

void ProjectionParams::ShiftOffset(double ax, double ay, double bx, double by) {
  // The shift adds to the offsets already there: ax = 500 and bx = 480 raise GaussOffsetX by 20,
  // and a second such call raises it by another 20.
  GaussOffsetX += ax - bx;
  GaussOffsetY += ay - by;
}

ChainParams ProjectionParams::Chain() const {
  ChainParams p;
  p.GaussOffsetX = GaussOffsetX;
  p.GaussOffsetY = GaussOffsetY;
  p.BesselAngle = BesselAngle;
  p.GaussZoneNumber = GaussZoneNumber;
  return p;
}

namespace {

void Put(double* out, double value) {
  if (out) *out = value;
}

}  // namespace

void ProjectForward(const ProjectionParams& params, double B, double L, double H,
                    double* X, double* Y, double* Hout) {
  double x = 0.0, y = 0.0, h = 0.0;
  switch (params.MapProjection) {
    case 1:
      Wgs84ToGaussKruger(B, L, H, params.Chain(), x, y, h);
      break;
    case 2:
      if (Wgs84ToTransverseMercator(B, L, H, params.Chain(), params.UTMLongitude0, x, y, h) == 0) {
        // A result of 0 leaves the caller's outputs as they were, whereas an unknown projection
        // goes on to the Put calls and writes zeros.
        return;
      }
      break;
    default:
      break;
  }
  Put(X, x);
  Put(Y, y);
  Put(Hout, h);
}

void ProjectInverse(const ProjectionParams& params, double X, double Y, double H,
                    double* B, double* L, double* Hout) {
  double b = 0.0, l = 0.0, h = 0.0;
  switch (params.MapProjection) {
    case 1:
      GaussKrugerToWgs84(X, Y, H, params.Chain(), b, l, h);
      break;
    case 2:
      if (TransverseMercatorToWgs84(X, Y, H, params.Chain(), params.UTMLongitude0, b, l, h) == 0) {
        return;
      }
      break;
    default:
      break;
  }
  Put(B, b);
  Put(L, l);
  Put(Hout, h);
}

int RadiansToDms(double angle, double* degrees, double* minutes, double* seconds) {
  // The last factor is 1 / pi. An angle of -0.5 gives d = -28.648, then deg = -28, min = -38 and
  // sec about -52.4; truncation keeps the sign in the parts, where rounding down would give -29.
  const double d = angle * 180.0 * 0.3183098861837907;
  const double deg = std::trunc(d);
  const double r = (d - deg) * 60.0;
  const double min = std::trunc(r);
  const double sec = (r - min) * 60.0;
  Put(degrees, deg);
  Put(minutes, min);
  Put(seconds, sec);
  return 0;
}

int DmsToRadians(double degrees, double minutes, double seconds, double* angle) {
  // The parts are simply added, so a negative angle needs its sign on each non-zero part, which is
  // how RadiansToDms returns them.
  if (!angle) return 0;
  *angle = (seconds * (1.0 / 3600.0) + minutes * (1.0 / 60.0) + degrees) * 3.141592653589793 *
           (1.0 / 180.0);
  return 0;
}
