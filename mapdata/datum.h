// Ellipsoids, geodetic/geocentric conversions and seven-parameter datum shifts.
//
// Two sets of machinery live here:
//  - DatumParams records with the series radius of curvature, closed-form
//    conversions and the linearised ShiftDatum used by the Gauss-Krüger chain;
//  - the Datum family with exact conversions and the shift to and from the
//    common frame (PZ-90), plus the projections of a datum (projection.cpp).
//
// Angles are radians (latitude B north, longitude L east), heights metres above
// the ellipsoid, geocentric X, Y, Z metres. Nothing here allocates or fails.
#pragma once

#include <cstdint>

// One arc second in radians, from the double pi / 180.
inline constexpr double ArcSecond = 0.017453292519943295 / 3600.0;

// Ellipsoid and shift to a common frame; only differences between two records
// are ever applied.
struct DatumParams {
  double a;           // semi-major axis, metres
  double e2;          // squared first eccentricity, stored as such
  double dX, dY, dZ;  // metres
  double wx, wy, wz;  // radians
  double m;           // scale difference as a plain factor

  // Radius of curvature in the prime vertical, binomial series up to sin^6 B.
  double PrimeVerticalRadius(double B) const;
  int GeodeticToGeocentric(double B, double L, double H, double& X, double& Y, double& Z) const;
  // Closed form, no iteration.
  int GeocentricToGeodetic(double X, double Y, double Z, double& B, double& L, double& H) const;
};

inline constexpr DatumParams Pz90Params = {6378136.0,       0.006694384999,    -1.0,   -2.0, 4.0, -0.03 * ArcSecond,
                                           0.0 * ArcSecond, -0.04 * ArcSecond, -3.1e-7};
inline constexpr DatumParams Wgs84Params = {6378137.0,       0.006694381317,    0.0, 0.0, -1.5, 0.0 * ArcSecond,
                                            0.0 * ArcSecond, 0.076 * ArcSecond, 0.0};
inline constexpr DatumParams Pulkovo42Params = {
    6378245.0, 0.006693421623, 25.0, -141.0, -80.0, 0.0 * ArcSecond, -0.35 * ArcSecond, -0.66 * ArcSecond, 0.0};

// Linearised shift by the parameter differences source - target.
int ShiftDatum(double X, double Y, double Z, const DatumParams& source, const DatumParams& target, double& Xo,
               double& Yo, double& Zo);

// An ellipsoid with its seven-parameter shift into the common frame.
class Datum {
 public:
  // Rotations in arc seconds; m as a plain factor.
  Datum(double a, double f, double dX, double dY, double dZ, double rXSec, double rYSec, double rZSec, double m);
  virtual ~Datum() = default;

  int GeodeticToGeocentric(double B, double L, double H, double& X, double& Y, double& Z) const;
  // Iterative; longitudes in 0 .. 2 pi.
  int GeocentricToGeodetic(double X, double Y, double Z, double& B, double& L, double& H) const;
  int ToPivot(double X, double Y, double Z, double& Xo, double& Yo, double& Zo) const;
  int FromPivot(double X, double Y, double Z, double& Xo, double& Yo, double& Zo) const;
  // This datum's frame to the other's.
  int ConvertTo(const Datum& other, double X, double Y, double Z, double& Xo, double& Yo, double& Zo) const;
  // The other datum's frame to this one's.
  int ConvertFrom(const Datum& other, double X, double Y, double Z, double& Xo, double& Yo, double& Zo) const;

  // Transverse Mercator, k0 0.9998, false easting 500000, no false northing;
  // central meridian 6 * zone - 183 degrees for zone >= 1, else lambda0.
  int TransverseMercatorForward(double B, double L, int32_t zone, double lambda0, double& E, double& N) const;
  int TransverseMercatorInverse(double E, double N, int32_t zone, double lambda0, double& B, double& L) const;
  // Lambert conformal conic on two standard parallels, no false origin.
  int LambertForward(double B, double L, double phi1, double phi2, double phi0, double lambda0, double& x,
                     double& y) const;
  int LambertInverse(double x, double y, double phi1, double phi2, double phi0, double lambda0, double& B,
                     double& L) const;

  double a;
  double f;  // the flattening itself
  double dX, dY, dZ;
  double rX, rY, rZ;  // radians
  double m;
};

class KrasovskyDatum : public Datum {
 public:
  KrasovskyDatum();
};

class Wgs84Datum : public Datum {
 public:
  Wgs84Datum();
};

class Clarke1866Datum : public Datum {
 public:
  Clarke1866Datum();
};
