// Reference points computed by PROJ (tests/data/proj/reference.csv) and the
// same conversions done by the geodesy code, compared in metres.
#pragma once

#include <cmath>
#include <numbers>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mapdata/datum.h"
#include "mapdata/projection.h"

namespace projref {

// One line of the table. What a1 to a4 hold depends on kind: a1 is a zone number or a datum tag,
// and the others are angles in degrees where the kind needs them. Angles in in and out are in
// degrees too, plane coordinates and heights in metres.
struct Row {
  std::string kind;
  std::string a1;
  double a2 = 0, a3 = 0, a4 = 0;
  double in[3] = {0, 0, 0};
  double out[3] = {0, 0, 0};
};

// Expects kind, a1 to a4, three inputs and three results, 11 fields in all. Any other count
// returns false and leaves row untouched. An empty number reads as 0, but a comma at the very end
// yields no field, so such a line counts one short.
inline bool ParseRow(const std::string& line, Row& row) {
  std::vector<std::string> f;
  std::stringstream ss(line);
  std::string item;
  while (std::getline(ss, item, ',')) f.push_back(item);
  if (f.size() != 11) return false;
  row.kind = f[0];
  row.a1 = f[1];
  row.a2 = std::strtod(f[2].c_str(), nullptr);
  row.a3 = std::strtod(f[3].c_str(), nullptr);
  row.a4 = std::strtod(f[4].c_str(), nullptr);
  for (int i = 0; i < 3; ++i) {
    row.in[i] = std::strtod(f[5 + i].c_str(), nullptr);
    row.out[i] = std::strtod(f[8 + i].c_str(), nullptr);
  }
  return true;
}

// Drops the first line as the header and passes over lines that do not parse. A file that cannot
// be opened gives an empty table, just like one without usable rows.
inline std::vector<Row> LoadTable(const std::string& path) {
  std::vector<Row> rows;
  std::ifstream in(path);
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (header) {
      header = false;
      continue;
    }
    Row r;
    if (ParseRow(line, r)) rows.push_back(r);
  }
  return rows;
}

inline constexpr double kDeg = std::numbers::pi / 180.0;
// Metres per radian of latitude, near enough to turn angle errors into metres.
inline constexpr double kEarthRadius = 6378137.0;

// Differences of our result from the row's, in metres: [0] easting or
// latitude, [1] northing or longitude (scaled by cos latitude), [2] height.
struct Diff {
  double d[3] = {0, 0, 0};
  // False when Evaluate does not know the row's kind. The differences are then all 0 and look like
  // a perfect match, so this has to be checked first.
  bool known = true;
};

// Brings the difference into -180 to 180, so that longitudes on both sides of the date line
// compare as neighbours: 179.9 and -179.9 differ by 359.8, which becomes -0.2.
inline double LonDiffDeg(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return d;
}

// Turns angle errors into metres on the ground. An error of 0.001 degree is about 111 m in
// latitude, and in longitude at 60 degrees north half of that. Without a known height d[2] stays
// 0.
inline Diff GeodeticDiff(const Row& r, double latRad, double lonRad, double h,
                         bool heightKnown) {
  Diff d;
  d.d[0] = (latRad / kDeg - r.out[0]) * kDeg * kEarthRadius;
  d.d[1] = LonDiffDeg(lonRad / kDeg, r.out[1]) * kDeg * kEarthRadius *
           std::cos(r.out[0] * kDeg);
  d.d[2] = heightKnown ? h - r.out[2] : 0.0;
  return d;
}

inline Diff PlaneDiff(const Row& r, double e, double n, double h,
                      bool heightKnown) {
  Diff d;
  d.d[0] = e - r.out[0];
  d.d[1] = n - r.out[1];
  d.d[2] = heightKnown ? h - r.out[2] : 0.0;
  return d;
}

// The datums are built once and live to the end of the program, so the reference stays valid. A
// tag other than "k" or "w" selects the Clarke datum, misspelt ones included.
inline const Datum& DatumByTag(const std::string& tag) {
  static const KrasovskyDatum krasovsky;
  static const Wgs84Datum wgs84;
  static const Clarke1866Datum clarke;
  if (tag == "k") return krasovsky;
  if (tag == "w") return wgs84;
  return clarke;
}

inline ChainParams ZoneOnly(int zone) {
  ChainParams p;
  p.GaussZoneNumber = zone;
  return p;
}

// Runs the row through our code.
inline Diff Evaluate(const Row& r) {
  // A datum tag gives 0 here, which does no harm because the Lambert rows that carry one do not
  // use the zone.
  const int zoneArg = std::atoi(r.a1.c_str());
  // For the plane projections, forward rows bring degrees that are turned into radians, and
  // inverse rows bring metres that are passed on unchanged.
  if (r.kind == "gk_fwd") {
    double X, Y, H;
    Wgs84ToGaussKruger(r.in[0] * kDeg, r.in[1] * kDeg, r.in[2], ZoneOnly(zoneArg), X, Y, H);
    return PlaneDiff(r, X, Y, H, true);
  }
  if (r.kind == "gk_inv") {
    double B, L, H;
    GaussKrugerToWgs84(r.in[0], r.in[1], r.in[2], ZoneOnly(zoneArg), B, L, H);
    return GeodeticDiff(r, B, L, H, true);
  }
  if (r.kind == "shift_fwd" || r.kind == "shift_inv") {
    const bool fwd = r.kind == "shift_fwd";
    const DatumParams& src = fwd ? Wgs84Params : Pulkovo42Params;
    const DatumParams& dst = fwd ? Pulkovo42Params : Wgs84Params;
    double X, Y, Z, B, L, H;
    src.GeodeticToGeocentric(r.in[0] * kDeg, r.in[1] * kDeg, r.in[2], X, Y, Z);
    // X, Y and Z are input and output at once, so the shift depends on the old values being read
    // before new ones are stored.
    ShiftDatum(X, Y, Z, src, dst, X, Y, Z);
    dst.GeocentricToGeodetic(X, Y, Z, B, L, H);
    return GeodeticDiff(r, B, L, H, true);
  }
  if (r.kind == "tm_fwd" || r.kind == "tm_inv") {
    // A numbered zone must win over the meridian passed, so pass a wrong one.
    const double lon0 = zoneArg >= 1 ? 0.0 : r.a2;
    if (r.kind == "tm_fwd") {
      // With -1 as the start, a height left unset would be compared as -1 and not as an undefined
      // value.
      double X, Y, H = -1;
      Wgs84ToTransverseMercator(r.in[0] * kDeg, r.in[1] * kDeg, 0.0, ZoneOnly(zoneArg), lon0, X, Y, H);
      return PlaneDiff(r, X, Y, H, true);
    }
    double B, L, H = -1;
    TransverseMercatorToWgs84(r.in[0], r.in[1], 0.0, ZoneOnly(zoneArg), lon0, B, L, H);
    return GeodeticDiff(r, B, L, H, true);
  }
  if (r.kind == "datum_to" || r.kind == "datum_from") {
    const KrasovskyDatum k;
    const Wgs84Datum w;
    double X, Y, Z, B, L, H;
    if (r.kind == "datum_to") {
      k.GeodeticToGeocentric(r.in[0] * kDeg, r.in[1] * kDeg, r.in[2], X, Y, Z);
      k.ConvertTo(w, X, Y, Z, X, Y, Z);
      w.GeocentricToGeodetic(X, Y, Z, B, L, H);
    } else {
      w.GeodeticToGeocentric(r.in[0] * kDeg, r.in[1] * kDeg, r.in[2], X, Y, Z);
      // Both directions are asked of the Krasovsky datum: ConvertFrom brings WGS84 coordinates to
      // it, ConvertTo above takes its own to WGS84.
      k.ConvertFrom(w, X, Y, Z, X, Y, Z);
      k.GeocentricToGeodetic(X, Y, Z, B, L, H);
    }
    return GeodeticDiff(r, B, L, H, true);
  }
  if (r.kind == "gost_fwd") {
    double x, y;
    GostGaussKrugerForward(r.in[0] * kDeg, r.in[1] * kDeg, zoneArg, x, y);
    return PlaneDiff(r, x, y, 0, false);
  }
  if (r.kind == "gost_inv") {
    double B, L;
    GostGaussKrugerInverse(r.in[0], r.in[1], zoneArg, B, L);
    return GeodeticDiff(r, B, L, 0, false);
  }
  if (r.kind == "lcc_fwd" || r.kind == "lcc_inv") {
    const Datum& d = DatumByTag(r.a1);
    const double p1 = r.a2 * kDeg, p2 = r.a3 * kDeg, p0 = r.a4 * kDeg;
    // In Lambert rows in[2] is not a height but the fourth angle of the projection, since a2 to a4
    // are taken by the other three.
    const double l0 = r.in[2] * kDeg;
    if (r.kind == "lcc_fwd") {
      double x, y;
      d.LambertForward(r.in[0] * kDeg, r.in[1] * kDeg, p1, p2, p0, l0, x, y);
      return PlaneDiff(r, x, y, 0, false);
    }
    double B, L;
    d.LambertInverse(r.in[0], r.in[1], p1, p2, p0, l0, B, L);
    return GeodeticDiff(r, B, L, 0, false);
  }
  Diff unknown;
  unknown.known = false;
  return unknown;
}

}  // namespace projref
