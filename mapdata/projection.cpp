/*
 * Converts between geodetic coordinates, map projections and the world coordinates of a map set.
 * The forward chains project latitude and longitude, after a datum shift in the Gauss-Krüger case,
 * and then apply the rotation and offsets of ChainParams; the inverse chains undo these steps in
 * reverse order. The Lambert and state-standard Gauss-Krüger functions stand apart from the chains
 * and are called directly. Angles are in radians and lengths in metres, apart from the
 * utmLongitude0 argument, which is in degrees. No state is kept between calls, so a forward and an
 * inverse call agree only if they get the same zone and parameters.
 */
#include "mapdata/projection.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

constexpr double kSixDegrees = 0.10471975511965977;    // pi / 30
constexpr double kThreeDegrees = 0.05235987755982988;  // pi / 60
constexpr double kDegree = kPi / 180.0;

// Transverse Mercator of a datum.
constexpr double kTmScale = 0.9998;
constexpr double kTmFalseEasting = 500000.0;

// Stop of the Lambert latitude iteration, and its cap for inputs that never
// settle (NaN).
constexpr double kLambertEpsilon = 1e-8;
constexpr int kMaxLambertPasses = 50;

// Zones are kept as whole doubles: trunc of any input is defined, where a
// conversion of a huge or NaN value to an integer is not.
double ForwardZone(double L, int32_t zone) {
  if (zone >= 1) return zone;
  // The factor is 30 / pi, that is one over six degrees in radians. Longitude 37 degrees gives
  // trunc(6.17) + 1 = 7, the zone from 36 to 42 degrees with its central meridian at 39.
  return std::trunc(L * 9.549296585513721) + 1.0;
}

double InverseZone(double y, int32_t zone) {
  if (zone >= 1) return zone;
  // The millions of the easting are the zone prefix: 7412345 gives 7. The easting must therefore
  // still carry its prefix when it arrives here.
  return std::trunc(y * 1e-6);
}

double GostForwardZone(double L, int32_t zone) {
  if (zone != 0) return zone;
  // Same numbering as ForwardZone, reached by another route: 37 degrees gives trunc(43 / 6) = 7.
  // Here only zone 0 asks for derivation, while a negative zone is used as it stands.
  return std::trunc((L / kDegree + 6.0) / 6.0);
}

double GostInverseZone(double y, int32_t zone) {
  if (zone != 0) return zone;
  return std::trunc(y * 1e-6);
}

// Easting and northing to world X, Y: rotate by theta, then subtract offsets.
void ToWorld(double E, double N, const ChainParams& p, double& X, double& Y) {
  const double t = p.BesselAngle;
  // With a zero angle the rotation would change nothing, so the sines and cosines are skipped.
  // With 90 degrees, E = 1 and N = 0 become X = 0 and Y = 1 before the offsets are taken off.
  if (t != 0.0) {
    const double ct = std::cos(t);
    const double st = std::sin(t);
    X = E * ct - N * st - p.GaussOffsetX;
    Y = E * st + N * ct - p.GaussOffsetY;
  } else {
    X = E - p.GaussOffsetX;
    Y = N - p.GaussOffsetY;
  }
}

void FromWorld(double X, double Y, const ChainParams& p, double& E, double& N) {
  // The offsets were subtracted after the rotation, so they must be added back before it is
  // undone. The rotation below is the transpose of the one in ToWorld: X1 = 0, Y1 = 1 at 90
  // degrees returns E = 1, N = 0.
  const double X1 = X + p.GaussOffsetX;
  const double Y1 = Y + p.GaussOffsetY;
  const double t = p.BesselAngle;
  if (t != 0.0) {
    const double ct = std::cos(t);
    const double st = std::sin(t);
    E = X1 * ct + Y1 * st;
    N = Y1 * ct - X1 * st;
  } else {
    E = X1;
    N = Y1;
  }
}

double CentralMeridian(int32_t zone, double lambda0) {
  // Zones are counted here from 180 degrees west, unlike in the Gauss-Krüger functions: the
  // meridian at 39 degrees belongs to zone 37 (222 - 183) here and to zone 7 there. The same
  // GaussZoneNumber thus means different meridians in the two chains. Below zone 1 the caller's
  // lambda0 is used, already in radians.
  if (zone >= 1) return (6.0 * zone - 183.0) * kDegree;
  return lambda0;
}

// Meridian distance as a series up to e^6.
double MeridianDistance(double a, double e2, double phi) {
  // Gives the arc from the equator to phi, negative to the south. TransverseMercatorInverse
  // divides by the same coefficient of phi, so the two must be changed together.
  const double e4 = e2 * e2;
  const double e6 = e4 * e2;
  return a *
         ((1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0) * phi -
          (3.0 * e2 / 8.0 + 3.0 * e4 / 32.0 + 45.0 * e6 / 1024.0) * std::sin(2.0 * phi) +
          (15.0 * e4 / 256.0 + 45.0 * e6 / 1024.0) * std::sin(4.0 * phi) - (35.0 * e6 / 3072.0) * std::sin(6.0 * phi));
}

// Lambert helpers on eccentricity e.
double LambertM(double e, double phi) {
  // The radius of the parallel at phi, divided by the semi-major axis.
  const double s = std::sin(phi);
  return std::cos(phi) / std::sqrt(1.0 - e * e * s * s);
}

double LambertT(double e, double phi) {
  const double es = e * std::sin(phi);
  // Falls from 1 at the equator towards 0 at the north pole. The power corrects for the ellipsoid;
  // with e = 0 it is 1 and the plain tangent of the sphere remains.
  return std::tan(kPi / 4.0 - phi / 2.0) / std::pow((1.0 - es) / (1.0 + es), e / 2.0);
}

// The constants of one cone: n scales a longitude difference to an angle on the cone, F scales the
// radii, and rho0 is the radius of the parallel phi0. For a cone opening to the south n and F are
// both negative, and so are the radii.
struct LambertCone {
  double n, F, rho0;
};

LambertCone MakeCone(double a, double e, double phi1, double phi2, double phi0) {
  const double m1 = LambertM(e, phi1);
  const double t1 = LambertT(e, phi1);
  double n;
  // With equal parallels the quotient below would be 0 / 0, so its limit, the sine of the
  // parallel, is used. The parallels must not lie symmetrically about the equator or both on it: n
  // would be 0, and F divides by n.
  if (phi1 == phi2) {
    n = std::sin(phi1);
  } else {
    const double m2 = LambertM(e, phi2);
    const double t2 = LambertT(e, phi2);
    n = (std::log(m1) - std::log(m2)) / (std::log(t1) - std::log(t2));
  }
  const double F = m1 / (n * std::pow(t1, n));
  const double rho0 = a * F * std::pow(LambertT(e, phi0), n);
  return {n, F, rho0};
}

}  // namespace

void GaussKrugerForward(double B, double L, double H, int32_t zone, double& x, double& y, double& h) {
  const double n = ForwardZone(L, zone);
  // l is the longitude from the central meridian, (n - 0.5) * 6 degrees, so 39 degrees for zone 7.
  // The series below are expansions in l and lose accuracy as it grows, which is why the zones are
  // narrow.
  const double l = L - (n - 0.5) * kSixDegrees;
  const double s = std::sin(B);
  const double c = std::cos(B);
  const double s2 = s * s;
  const double c2 = c * c;
  const double e2 = Pulkovo42Params.e2;
  const double ep2 = e2 / (1.0 - e2);
  const double l2 = l * l;

  // The radius of curvature in the prime vertical as a series in the squared sine. Its numbers
  // belong to the Krasovsky ellipsoid, as does the e2 taken from Pulkovo42Params, so neither can
  // be exchanged alone.
  const double N = 6378245.0 + s2 * (21346.1415 + s2 * (107.159 + 0.5977 * s2));

  const double a4 = (1.0 - c2 * (6.0 + ep2 * c2 * (9.0 + 4.0 * c2))) / 24.0;
  const double d = 1.0 - c2 * (2.0 - ep2 * (5.5 - 10.0 * c2));
  const double a6 = (1.0 - 60.0 * c2 * d) / 720.0;
  const double A = 0.5 - l2 * (a4 - l2 * a6);
  const double xn =
      6367558.464806 * B + s * c * (c2 * (135.330282 + c2 * (0.0041 * c2 - 0.7092)) - 32140.43698) + A * N * l2 * c * s;

  const double b3 = (1.0 - c2 * (2.0 + ep2 * c2)) / 6.0;
  const double g = 1.0 - c2 * (20.0 - c2 * (24.0 + ep2 * (c2 * (72.0 + 128.0 * ep2) - 64.0 * ep2 - 58.0)));
  const double G = b3 - l2 * g / 120.0;
  // On the central meridian l is 0 and the easting is just the prefix: 7500000 for zone 7. The
  // 500000 keeps points west of the meridian from running into the millions that hold the zone.
  const double ye = (1.0 - G * l2) * N * l * c + 1000000.0 * n + 500000.0;

  x = xn;
  y = ye;
  h = H;
}

void GaussKrugerInverse(double x, double y, double h, int32_t zone, double& B, double& L, double& hOut) {
  const double n = InverseZone(y, zone);
  // Starts from the angle that the northing would span on a meridian of mean radius; the series
  // then corrects it to Bf, the latitude at which the central meridian has this northing.
  const double beta = x * 1.5704606412125508e-7;
  const double cb = std::cos(beta);
  const double cb2 = cb * cb;
  const double Bf = beta + std::sin(beta) * cb * (50221746.0 + cb2 * (293622.0 + cb2 * (2350.0 + 22.0 * cb2))) * 1e-10;

  const double s = std::sin(Bf);
  const double c = std::cos(Bf);
  const double s2 = s * s;
  const double c2 = c * c;
  const double e2 = Pulkovo42Params.e2;
  const double ep2 = e2 / (1.0 - e2);
  const double eta2 = ep2 * c2;

  // z is the distance from the central meridian, with prefix and false easting removed, over the
  // radius of the parallel at Bf. At z = 0 the corrections below vanish, leaving latitude Bf and
  // the central meridian. The cosine in the divisor rules out the poles.
  const double z =
      (y - 1000000.0 * n - 500000.0) / ((6378245.0 + s2 * (21346.1415 + s2 * (107.159 + 0.5977 * s2))) * c);
  const double z2 = z * z;

  const double q = c2 * (30.0 - 135.0 * ep2 - c2 * (8.0 * z2 - 150.0 * ep2)) / 45.0;
  const double k = 0.5 - z2 * (1.0 - z2 / 2.0 + q) / 8.0;
  const double lat = Bf - k * (1.0 + eta2) * z2 * c * s;

  const double u = z2 * (0.2 - c2 * (60.0 - c2 * (1.0 + 8.0 * ep2 * (1.0 - c2 / 4.0))) / 360.0);
  const double l = z * (1.0 + z2 * (u - (1.0 - c2 * (1.0 - eta2) / 2.0) / 3.0));
  // Adds the central meridian back: for zone 7, 13 * 3 = 39 degrees.
  const double lon = l + (2.0 * n - 1.0) * kThreeDegrees;

  B = lat;
  L = lon;
  hOut = h;
}

void Wgs84ToGaussKruger(double B, double L, double H, ChainParams params, double& X, double& Y, double& Hout) {
  double gx, gy, gz;
  Wgs84Params.GeodeticToGeocentric(B, L, H, gx, gy, gz);
  // The datums are related in geocentric coordinates, so the point goes through them before it is
  // projected with the Krasovsky series.
  ShiftDatum(gx, gy, gz, Wgs84Params, Pulkovo42Params, gx, gy, gz);
  double B42, L42, H42;
  Pulkovo42Params.GeocentricToGeodetic(gx, gy, gz, B42, L42, H42);
  double x, y, h;
  // A zone below 1 is derived from the shifted longitude, point by point. Neighbours at 41.9 and
  // 42.1 degrees then fall into zones 7 and 8 with eastings about a million apart, so a map that
  // crosses a zone border needs a fixed zone number.
  GaussKrugerForward(B42, L42, H42, params.GaussZoneNumber, x, y, h);
  double wx, wy;
  // The arguments swap on purpose: Gauss-Krüger x is the northing and y the easting, while ToWorld
  // takes the easting first.
  ToWorld(y, x, params, wx, wy);
  X = wx;
  Y = wy;
  Hout = h;
}

void GaussKrugerToWgs84(double X, double Y, double H, ChainParams params, double& B, double& L, double& Hout) {
  double e, n;
  FromWorld(X, Y, params, e, n);
  double B42, L42, H42;
  // The call needs northing before easting again. FromWorld must run first, as a derived zone is
  // read from the easting with its offsets restored.
  GaussKrugerInverse(n, e, H, params.GaussZoneNumber, B42, L42, H42);
  double gx, gy, gz;
  Pulkovo42Params.GeodeticToGeocentric(B42, L42, H42, gx, gy, gz);
  ShiftDatum(gx, gy, gz, Pulkovo42Params, Wgs84Params, gx, gy, gz);
  double lat, lon, h;
  Wgs84Params.GeocentricToGeodetic(gx, gy, gz, lat, lon, h);
  B = lat;
  L = lon;
  Hout = h;
}

int Wgs84ToTransverseMercator(double B, double L, double /*H*/, ChainParams params, double utmLongitude0, double& X,
                              double& Y, double& Hout) {
  const Wgs84Datum datum;
  // The parameter is in degrees, but CentralMeridian returns lambda0 unchanged and expects
  // radians.
  const double lambda0 = utmLongitude0 * kPi / 180.0;
  double E, N;
  // Leaving before the assignments keeps the caller's outputs untouched on failure.
  if (datum.TransverseMercatorForward(B, L, params.GaussZoneNumber, lambda0, E, N) == 0) {
    return 0;
  }
  double wx, wy;
  ToWorld(E, N, params, wx, wy);
  X = wx;
  Y = wy;
  Hout = 0.0;
  return 1;
}

int TransverseMercatorToWgs84(double X, double Y, double /*H*/, ChainParams params, double utmLongitude0, double& B,
                              double& L, double& Hout) {
  const Wgs84Datum datum;
  const double lambda0 = utmLongitude0 * kPi / 180.0;
  double E, N;
  FromWorld(X, Y, params, E, N);
  double lat, lon;
  if (datum.TransverseMercatorInverse(E, N, params.GaussZoneNumber, lambda0, lat, lon) == 0) {
    return 0;
  }
  B = lat;
  L = lon;
  Hout = 0.0;
  return 1;
}

int Datum::TransverseMercatorForward(double B, double L, int32_t zone, double lambda0, double& E, double& N) const {
  // The squared eccentricity from the flattening f of this datum, so the series serve any
  // ellipsoid.
  const double e2 = 2.0 * f - f * f;
  const double ep2 = e2 / (1.0 - e2);
  const double lam0 = CentralMeridian(zone, lambda0);

  const double sB = std::sin(B);
  const double cB = std::cos(B);
  const double tB = std::tan(B);
  const double Nu = a / std::sqrt(1.0 - e2 * sB * sB);
  const double T = tB * tB;
  const double C = ep2 * cB * cB;
  // The longitude difference scaled by the cosine of the latitude is the variable of both series.
  // On the central meridian it is 0, giving E = 500000 and N = 0.9998 times the meridian distance.
  const double A = (L - lam0) * cB;
  const double A2 = A * A;
  const double A3 = A2 * A;
  const double A4 = A3 * A;
  const double A5 = A4 * A;
  const double A6 = A5 * A;
  const double M = MeridianDistance(a, e2, B);

  const double x =
      kTmScale * Nu * (A + (1.0 - T + C) * A3 / 6.0 + (5.0 - 18.0 * T + T * T + 72.0 * C - 58.0 * ep2) * A5 / 120.0);
  const double y = kTmScale * (M + Nu * tB *
                                       (A2 / 2.0 + (5.0 - T + 9.0 * C + 4.0 * C * C) * A4 / 24.0 +
                                        (61.0 - 58.0 * T + T * T + 600.0 * C - 330.0 * ep2) * A6 / 720.0));
  E = x + kTmFalseEasting;
  // No false northing is added, so points south of the equator have a negative N.
  N = y;
  return 1;
}

int Datum::TransverseMercatorInverse(double E, double N, int32_t zone, double lambda0, double& B, double& L) const {
  const double e2 = 2.0 * f - f * f;
  const double e4 = e2 * e2;
  const double e6 = e4 * e2;
  const double ep2 = e2 / (1.0 - e2);
  const double lam0 = CentralMeridian(zone, lambda0);

  const double x = E - kTmFalseEasting;
  const double M = N / kTmScale;
  // mu is the latitude on a sphere with the same meridian length; the sine series in e1 turns it
  // into phi1, the latitude where the central meridian has this northing.
  const double mu = M / (a * (1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0));
  const double r = std::sqrt(1.0 - e2);
  const double e1 = (1.0 - r) / (1.0 + r);
  const double e1_2 = e1 * e1;
  const double e1_3 = e1_2 * e1;
  const double e1_4 = e1_3 * e1;
  const double phi1 = mu + (3.0 * e1 / 2.0 - 27.0 * e1_3 / 32.0) * std::sin(2.0 * mu) +
                      (21.0 * e1_2 / 16.0 - 55.0 * e1_4 / 32.0) * std::sin(4.0 * mu) +
                      (151.0 * e1_3 / 96.0) * std::sin(6.0 * mu) + (1097.0 * e1_4 / 512.0) * std::sin(8.0 * mu);

  const double s1 = std::sin(phi1);
  const double c1 = std::cos(phi1);
  const double t1 = std::tan(phi1);
  const double C1 = ep2 * c1 * c1;
  const double T1 = t1 * t1;
  const double w = 1.0 - e2 * s1 * s1;
  const double N1 = a / std::sqrt(w);
  const double R1 = a * (1.0 - e2) / (w * std::sqrt(w));
  // Undoes the scale and the false easting of the forward call. E = 500000 gives D = 0, so that
  // the results are phi1 and lam0 themselves.
  const double D = x / (N1 * kTmScale);
  const double D2 = D * D;
  const double D3 = D2 * D;
  const double D4 = D3 * D;
  const double D5 = D4 * D;
  const double D6 = D5 * D;

  const double lat =
      phi1 -
      (N1 * t1 / R1) * (D2 / 2.0 - (5.0 + 3.0 * T1 + 10.0 * C1 - 4.0 * C1 * C1 - 9.0 * ep2) * D4 / 24.0 +
                        (61.0 + 90.0 * T1 + 298.0 * C1 + 45.0 * T1 * T1 - 252.0 * ep2 - 3.0 * C1 * C1) * D6 / 720.0);
  const double lon = lam0 + (D - (1.0 + 2.0 * T1 + C1) * D3 / 6.0 +
                             (5.0 - 2.0 * C1 + 28.0 * T1 - 3.0 * C1 * C1 + 8.0 * ep2 + 24.0 * T1 * T1) * D5 / 120.0) /
                                c1;
  B = lat;
  L = lon;
  return 1;
}

int Datum::LambertForward(double B, double L, double phi1, double phi2, double phi0, double lambda0, double& x,
                          double& y) const {
  const double e = std::sqrt(2.0 * f - f * f);
  const LambertCone cone = MakeCone(a, e, phi1, phi2, phi0);
  const double rho = a * cone.F * std::pow(LambertT(e, B), cone.n);
  // The longitude difference is not wrapped to half a turn. Because n is not a whole number in
  // general, L and lambda0 must be given in the same turn: 359 degrees and -1 degree land at
  // different places.
  const double theta = cone.n * (L - lambda0);
  const double px = rho * std::sin(theta);
  // Measured from the crossing of phi0 and lambda0: there rho equals rho0 and theta is 0, so x and
  // y are both 0. No false easting or northing is added.
  const double py = cone.rho0 - rho * std::cos(theta);
  x = px;
  y = py;
  return 1;
}

int Datum::LambertInverse(double x, double y, double phi1, double phi2, double phi0, double lambda0, double& B,
                          double& L) const {
  const double e = std::sqrt(2.0 * f - f * f);
  const LambertCone cone = MakeCone(a, e, phi1, phi2, phi0);
  const double dy = cone.rho0 - y;
  double rho = std::sqrt(x * x + dy * dy);
  double theta;
  // For a southern cone the forward radii are negative, but the square root gives a positive one.
  // Reversing rho and both arguments of atan2 restores the angle and keeps rho / (a * F) positive,
  // as the fractional power below requires.
  if (cone.n < 0.0) {
    rho = -rho;
    theta = std::atan2(-x, -dy);
  } else {
    theta = std::atan2(x, dy);
  }
  const double lon = theta / cone.n + lambda0;
  const double t = std::pow(rho / (a * cone.F), 1.0 / cone.n);
  // First guess: the latitude on a sphere. At the apex of a northern cone rho is 0, so t is 0 and
  // the latitude comes out as 90 degrees.
  double lat = kPi / 2.0 - 2.0 * std::atan(t);
  for (int pass = 0; pass < kMaxLambertPasses; ++pass) {
    const double es = e * std::sin(lat);
    // Each pass puts the last latitude into the ellipsoid correction. The correction is small, so
    // the steps shrink quickly; a last step under 1e-8 radians is about 6 cm on the ground, and
    // the error left is smaller still.
    const double next = kPi / 2.0 - 2.0 * std::atan(t * std::pow((1.0 - es) / (1.0 + es), e / 2.0));
    const double diff = std::fabs(next - lat);
    lat = next;
    if (diff < kLambertEpsilon) break;
  }
  B = lat;
  L = lon;
  return 1;
}

int GostGaussKrugerForward(double B, double L, int32_t zone, double& x, double& y) {
  const double n = GostForwardZone(L, zone);
  // Computed in degrees and then converted: for zone 7 the central meridian is 3 + 36 = 39.
  const double l = (L / kDegree - (3.0 + 6.0 * (n - 1.0))) * kDegree;
  const double l2 = l * l;
  const double s = std::sin(B);
  const double s2 = s * s;
  const double s4 = s2 * s2;
  const double s6 = s4 * s2;

  // Nested polynomials in the squared longitude difference. With l = 0 only the meridian arc up to
  // B remains.
  const double xn =
      6367558.4968 * B -
      std::sin(2.0 * B) * (16002.8900 + 66.9607 * s2 + 0.3515 * s4 -
                           l2 * (1594561.25 + 5336.535 * s2 + 26.790 * s4 + 0.149 * s6 +
                                 l2 * (672483.4 - 811219.9 * s2 + 5420.0 * s4 - 10.6 * s6 +
                                       l2 * (278194.0 - 830174.0 * s2 + 572434.0 * s4 - 16010.0 * s6 +
                                             l2 * (109500.0 - 574700.0 * s2 + 863700.0 * s4 - 398600.0 * s6)))));
  // The prefix equals that of GaussKrugerForward: zone 7 gives 75 * 1e5 = 7500000.
  const double ye =
      (5.0 + 10.0 * n) * 1e5 + l * std::cos(B) *
                                   (6378245.0 + 21346.1415 * s2 + 107.1590 * s4 + 0.5977 * s6 +
                                    l2 * (1070204.16 - 2136826.66 * s2 + 17.98 * s4 - 11.99 * s6 +
                                          l2 * (270806.0 - 1523417.0 * s2 + 1327645.0 * s4 - 21701.0 * s6 +
                                                l2 * (79690.0 - 866190.0 * s2 + 1730360.0 * s4 - 945460.0 * s6))));
  x = xn;
  y = ye;
  return 1;
}

int GostGaussKrugerInverse(double x, double y, int32_t zone, double& B, double& L) {
  const double n = GostInverseZone(y, zone);
  const double beta = x / 6367558.4968;
  const double sb = std::sin(beta);
  const double sb2 = sb * sb;
  const double B0 = beta + std::sin(2.0 * beta) * (0.00252588685 - 0.00001491860 * sb2 + 0.00000011904 * sb2 * sb2);
  const double s = std::sin(B0);
  const double s2 = s * s;
  const double s4 = s2 * s2;
  const double s6 = s4 * s2;
  // Divided by the equatorial radius alone, where GaussKrugerInverse uses the radius at the
  // latitude. The difference is made up by the leading coefficients in the series for l, so z0 and
  // those series belong together.
  const double z0 = (y - (10.0 * n + 5.0) * 1e5) / (6378245.0 * std::cos(B0));
  const double z2 = z0 * z0;

  const double dB = -z2 * std::sin(2.0 * B0) *
                    (0.251684631 - 0.003369263 * s2 + 0.000011276 * s4 -
                     z2 * (0.10500614 - 0.04559916 * s2 + 0.00228901 * s4 - 0.00002987 * s6 -
                           z2 * (0.042858 - 0.025318 * s2 + 0.014346 * s4 - 0.001264 * s6 -
                                 z2 * (0.01672 - 0.00630 * s2 + 0.01188 * s4 - 0.00328 * s6))));
  const double l = z0 * (1.0 - 0.0033467108 * s2 - 0.0000056002 * s4 - 0.0000000187 * s6 -
                         z2 * (0.16778975 + 0.16273586 * s2 - 0.00052490 * s4 - 0.00000846 * s6 -
                               z2 * (0.0420025 + 0.1487407 * s2 + 0.0059420 * s4 - 0.0000150 * s6 -
                                     z2 * (0.01225 + 0.09477 * s2 + 0.03282 * s4 - 0.00034 * s6 -
                                           z2 * (0.0038 + 0.0524 * s2 + 0.0482 * s4 + 0.0032 * s6)))));
  B = B0 + dB;
  // The central meridian of zone n plus the offset: 6.5 * 6 = 39 degrees for zone 7.
  L = (n - 0.5) * 6.0 * kDegree + l;
  return 1;
}
