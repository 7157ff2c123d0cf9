/*
 * Converts between latitude, longitude and height on an ellipsoid and earth-centred X, Y, Z, and
 * shifts X, Y, Z from one datum to another. A full datum change goes to X, Y, Z on the source
 * ellipsoid, through the shift, and back to angles on the target ellipsoid. DatumParams records
 * are shifted in one step by ShiftDatum, while Datum objects go through a common frame with
 * ToPivot and FromPivot. The DatumParams functions and ShiftDatum return 0 when done but the Datum
 * methods return 1, so a caller must not test both alike.
 */
#include "mapdata/datum.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Stop of the latitude iteration: 0.0001 arc second.
constexpr double kLatitudeEpsilon = kPi * 1.54320987654321e-10;
// A finite input converges in a handful of passes; NaN never would.
constexpr int kMaxLatitudePasses = 20;

}  // namespace

// Expands a / sqrt(1 - e2 sin^2 B) and sums it by Horner's rule. At the pole with Pulkovo42Params
// the terms are 6378245 + 21346.14 + 107.16 + 0.60, about 6399698.9 m.
double DatumParams::PrimeVerticalRadius(double B) const {
  const double sB = std::sin(B);
  const double s = sB * sB;
  const double k1 = a * e2 / 2.0;
  const double k2 = k1 * e2 * 3.0 / 4.0;
  const double k3 = k2 * e2 * 5.0 / 6.0;
  return a + s * (k1 + s * (k2 + s * k3));
}

int DatumParams::GeodeticToGeocentric(double B, double L, double H, double& X, double& Y, double& Z) const {
  const double N = PrimeVerticalRadius(B);
  const double x = (H + N) * std::cos(L) * std::cos(B);
  const double y = (H + N) * std::sin(L) * std::cos(B);
  const double z = ((1.0 - e2) * N + H) * std::sin(B);
  X = x;
  Y = y;
  Z = z;
  return 0;
}

int DatumParams::GeocentricToGeodetic(double X, double Y, double Z, double& B, double& L, double& H) const {
  const double lon = std::atan2(Y, X);
  const double p = std::sqrt(X * X + Y * Y);
  const double r = std::sqrt(Z * Z / (1.0 - e2) + p * p);
  // For a point on the ellipsoid r equals a, and this becomes the exact tan B = Z / (p (1 - e2)).
  // Longitude from atan2 lies in -pi .. pi, unlike the 0 .. 2 pi of Datum.
  const double lat = std::atan2(Z, p * (1.0 - e2 * a / r));
  const double N = PrimeVerticalRadius(lat);
  double h;
  // The split at 45 degrees divides by the larger of cosine and sine, so neither the poles nor the
  // equator divide by zero.
  if (std::fabs(lat) <= 0.7853981633974483) {
    h = p / std::cos(lat) - N;
  } else {
    h = Z / std::sin(lat) - (1.0 - e2) * N;
  }
  B = lat;
  L = lon;
  H = h;
  return 0;
}

int ShiftDatum(double X, double Y, double Z, const DatumParams& source, const DatumParams& target, double& Xo,
               double& Yo, double& Zo) {
  // Position-vector sign, ~23 m off the published Pulkovo 1942 -> WGS 84 sets; map offsets are calibrated on it.
  const double ddX = source.dX - target.dX;
  // From Pulkovo42Params to Wgs84Params the offsets are 25, -141 and -78.5 m.
  const double ddY = source.dY - target.dY;
  const double ddZ = source.dZ - target.dZ;
  const double dwx = source.wx - target.wx;
  const double dwy = source.wy - target.wy;
  const double dwz = source.wz - target.wz;
  const double dm = source.m - target.m;
  const double x = X - dwz * Y + dwy * Z + dm * X + ddX;
  const double y = Y - dwx * Z + dm * Y + dwz * X + ddY;
  const double z = Z - dwy * X + dwx * Y + dm * Z + ddZ;
  Xo = x;
  Yo = y;
  Zo = z;
  return 0;
}

Datum::Datum(double a_, double f_, double dX_, double dY_, double dZ_, double rXSec, double rYSec, double rZSec,
             double m_)
    : a(a_),
      f(f_),
      dX(dX_),
      dY(dY_),
      dZ(dZ_),
      rX(rXSec * (kPi / 648000.0)),
      rY(rYSec * (kPi / 648000.0)),
      rZ(rZSec * (kPi / 648000.0)),
      m(m_) {}

int Datum::GeodeticToGeocentric(double B, double L, double H, double& X, double& Y, double& Z) const {
  // With f = 1 / 298.3 this gives about 0.0066934216, the e2 stored in Pulkovo42Params.
  const double e2 = 2.0 * f - f * f;
  const double sB = std::sin(B);
  const double N = a / std::sqrt(1.0 - e2 * sB * sB);
  const double x = (N + H) * std::cos(B) * std::cos(L);
  const double y = (N + H) * std::cos(B) * std::sin(L);
  const double z = ((1.0 - e2) * N + H) * sB;
  X = x;
  Y = y;
  Z = z;
  return 1;
}

int Datum::GeocentricToGeodetic(double X, double Y, double Z, double& B, double& L, double& H) const {
  const double e2 = 2.0 * f - f * f;
  const double D = std::sqrt(X * X + Y * Y);
  // On the axis longitude has no meaning and is set to 0; latitude takes the sign of Z, and the
  // height is measured from the polar radius.
  if (D == 0.0) {
    if (Z == 0.0) {
      // The earth's centre: the equatorial rule, as for any Z = 0.
      B = 0.0;
      L = 0.0;
      H = D - a;
      return 1;
    }
    const double lat = (kPi / 2.0) * Z / std::fabs(Z);
    const double sB = std::sin(lat);
    const double h = Z * sB - a * std::sqrt(1.0 - e2 * sB * sB);
    B = lat;
    L = 0.0;
    H = h;
    return 1;
  }

  double lon;
  if (Y == 0.0) {
    lon = X > 0.0 ? 0.0 : kPi;
  } else if (X == 0.0) {
    lon = Y > 0.0 ? kPi / 2.0 : 3.0 * kPi / 2.0;
  } else {
    // The angle to the X axis is placed by quadrant: X = -1, Y = 1 gives 180 - 45 = 135 degrees,
    // and X = 1, Y = -1 gives 315.
    const double La = std::fabs(std::asin(Y / D));
    if (Y < 0.0 && X > 0.0) {
      lon = 2.0 * kPi - La;
    } else if (Y < 0.0 && X < 0.0) {
      lon = kPi + La;
    } else if (Y > 0.0 && X < 0.0) {
      lon = kPi - La;
    } else {
      lon = La;
    }
  }

  if (Z == 0.0) {
    B = 0.0;
    L = lon;
    H = D - a;
    return 1;
  }

  const double r = std::sqrt(D * D + Z * Z);
  // Starts from the geocentric latitude c and iterates on s1, the difference between geodetic and
  // geocentric latitude.
  const double c = std::asin(Z / r);
  const double p = e2 * a / (2.0 * r);
  double s1 = 0.0;
  double b = c;
  for (int pass = 0; pass < kMaxLatitudePasses; ++pass) {
    b = c + s1;
    const double sb = std::sin(b);
    const double s2 = std::asin(p * std::sin(2.0 * b) / std::sqrt(1.0 - e2 * sb * sb));
    if (std::fabs(s2 - s1) < kLatitudeEpsilon) break;
    s1 = s2;
  }
  const double sB = std::sin(b);
  // This form has no division by sine or cosine, so it holds at every latitude.
  const double h = D * std::cos(b) + Z * sB - a * std::sqrt(1.0 - e2 * sB * sB);
  B = b;
  L = lon;
  H = h;
  return 1;
}

// Small-angle rotation and scale come first, the offset last. A scale of 1.2e-7 alone moves
// 6378137 m by about 0.77 m.
int Datum::ToPivot(double X, double Y, double Z, double& Xo, double& Yo, double& Zo) const {
  const double x = (1.0 + m) * (X + rZ * Y - rY * Z) + dX;
  const double y = (1.0 + m) * (-rZ * X + Y + rX * Z) + dY;
  const double z = (1.0 + m) * (rY * X - rX * Y + Z) + dZ;
  Xo = x;
  Yo = y;
  Zo = z;
  return 1;
}

// Reverses the signs of ToPivot's parameters, so it undoes that shift to first order; products of
// the small terms remain.
int Datum::FromPivot(double X, double Y, double Z, double& Xo, double& Yo, double& Zo) const {
  const double x = (1.0 - m) * (X - rZ * Y + rY * Z) - dX;
  const double y = (1.0 - m) * (rZ * X + Y - rX * Z) - dY;
  const double z = (1.0 - m) * (-rY * X + rX * Y + Z) - dZ;
  Xo = x;
  Yo = y;
  Zo = z;
  return 1;
}

// From KrasovskyDatum to Wgs84Datum the X offsets combine to 25 - 1.08 = 23.92 m, before rotation
// and scale.
int Datum::ConvertTo(const Datum& other, double X, double Y, double Z, double& Xo, double& Yo, double& Zo) const {
  double px, py, pz;
  if (ToPivot(X, Y, Z, px, py, pz) == 0) return 0;
  return other.FromPivot(px, py, pz, Xo, Yo, Zo);
}

int Datum::ConvertFrom(const Datum& other, double X, double Y, double Z, double& Xo, double& Yo, double& Zo) const {
  double px, py, pz;
  if (other.ToPivot(X, Y, Z, px, py, pz) == 0) return 0;
  return FromPivot(px, py, pz, Xo, Yo, Zo);
}

KrasovskyDatum::KrasovskyDatum() : Datum(6378245.0, 1.0 / 298.3, 25.0, -141.0, -80.0, 0.0, -0.35, -0.66, 0.0) {}

Wgs84Datum::Wgs84Datum() : Datum(6378137.0, 1.0 / 298.257223563, 1.08, 0.27, 0.9, 0.0, 0.0, 0.166, 1.2e-7) {}

// With no shift parameters, ToPivot and FromPivot return the coordinates unchanged.
Clarke1866Datum::Clarke1866Datum() : Datum(6378206.4, 1.0 / 294.98, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0) {}
