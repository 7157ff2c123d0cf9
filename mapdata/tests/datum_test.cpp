/*
 * Checks conversion between geodetic and geocentric coordinates and the shift between datums,
 * first through the DatumParams records with the free function ShiftDatum, then through the Datum
 * classes. Many tests run a closed path, from latitude, longitude and height to X, Y, Z, in some
 * cases through a second datum, and back, then compare the ends. The worked examples pin fixed
 * numbers instead, because an error mirrored in both directions would cancel in a round trip.
 * Angles pass through the conversions in radians, so kDeg multiplies on the way in and divides on
 * the way out.
 */
#include "mapdata/datum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <initializer_list>
#include <limits>

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// The closed formula, kept apart from the code under test so that the series has an independent
// reference. At the equator s is 0 and the result is a itself.
double ExactPrimeVertical(const DatumParams& p, double B) {
  const double s = std::sin(B);
  return p.a / std::sqrt(1.0 - p.e2 * s * s);
}

// --- The conversion chain records -------------------------------------------

TEST(DatumParamsTest, SeriesRadiusFollowsTheExactOneToTheSixthPower) {
  // Equal at the equator; the truncated series falls short by at most the
  // e^8 term (about 3.5 mm at the pole).
  for (const DatumParams* p : {&Wgs84Params, &Pulkovo42Params}) {
    EXPECT_EQ(p->PrimeVerticalRadius(0.0), p->a);
    // The step of 7.5 is exact in binary, so the loop does reach 90, where the truncation error is
    // largest.
    for (double lat = -90.0; lat <= 90.0; lat += 7.5) {
      const double d = ExactPrimeVertical(*p, lat * kDeg) - p->PrimeVerticalRadius(lat * kDeg);
      // The dropped terms are all positive, so the series can only fall short. The small negative
      // allowance is about one unit in the last place of a double near 6.4e6.
      EXPECT_GE(d, -1e-9) << lat;
      EXPECT_LE(d, 4e-3) << lat;
    }
  }
}

TEST(DatumParamsTest, PointOnTheEllipsoidRoundTripsInBothHeightBranches) {
  // Latitudes below and above 45 degrees take different height formulas.
  const double lats[] = {-89.9, -60.0, -45.0, -44.9, -10.0, 0.0, 20.0, 44.99, 45.01, 55.75, 72.0, 89.99};
  for (const DatumParams* p : {&Wgs84Params, &Pulkovo42Params}) {
    for (double lat : lats) {
      for (double lon : {-170.0, 0.0, 37.62, 120.0}) {
        double X, Y, Z, B, L, H;
        p->GeodeticToGeocentric(lat * kDeg, lon * kDeg, 0.0, X, Y, Z);
        p->GeocentricToGeodetic(X, Y, Z, B, L, H);
        // A billionth of a degree is about 0.1 mm on the ground.
        EXPECT_NEAR(B / kDeg, lat, 1e-9) << lat << " " << lon;
        // The records return a signed longitude: -170 comes back as -170, whereas the Datum
        // classes below would give 190.
        EXPECT_NEAR(L / kDeg, lon, 1e-9) << lat << " " << lon;
        EXPECT_NEAR(H, 0.0, 1e-3) << lat << " " << lon;
      }
    }
  }
}

TEST(DatumParamsTest, Wgs84ToPulkovoWorkedExampleAndBack) {
  double X, Y, Z, B, L, H;
  Wgs84Params.GeodeticToGeocentric(55.75 * kDeg, 37.62 * kDeg, 150.0, X, Y, Z);
  // Inputs and outputs are the same variables; OutputsMayAliasInputs guards this use.
  ShiftDatum(X, Y, Z, Wgs84Params, Pulkovo42Params, X, Y, Z);
  Pulkovo42Params.GeocentricToGeodetic(X, Y, Z, B, L, H);
  // The shift moves the point by roughly 22 m south and 134 m east, far beyond the tolerance, so a
  // wrong sign in one parameter would show here.
  EXPECT_NEAR(B / kDeg, 55.749805315, 1e-9);
  EXPECT_NEAR(L / kDeg, 37.622139329, 1e-9);
  EXPECT_NEAR(H, 142.3104, 1e-4);

  double B2, L2, H2;
  Pulkovo42Params.GeodeticToGeocentric(B, L, H, X, Y, Z);
  ShiftDatum(X, Y, Z, Pulkovo42Params, Wgs84Params, X, Y, Z);
  Wgs84Params.GeocentricToGeodetic(X, Y, Z, B2, L2, H2);
  const double R = Wgs84Params.a;
  // Degrees are turned into metres along the surface, so that one 5 mm limit serves latitude,
  // longitude and height. Longitude also needs the cosine, as a degree of it shrinks towards the
  // poles.
  EXPECT_NEAR((B2 / kDeg - 55.75) * kDeg * R, 0.0, 5e-3);
  EXPECT_NEAR((L2 / kDeg - 37.62) * kDeg * R * std::cos(B2), 0.0, 5e-3);
  EXPECT_NEAR(H2, 150.0, 5e-3);
}

TEST(DatumParamsTest, ShiftBetweenOneRecordIsIdentityAndSwappedRecordsUndoIt) {
  double X, Y, Z;
  Pulkovo42Params.GeodeticToGeocentric(60.0 * kDeg, 30.0 * kDeg, 50.0, X, Y, Z);
  double x1, y1, z1;
  // Exact equality is demanded below, so with equal records the shift has to add exactly zero.
  ShiftDatum(X, Y, Z, Pz90Params, Pz90Params, x1, y1, z1);
  EXPECT_EQ(x1, X);
  EXPECT_EQ(y1, Y);
  EXPECT_EQ(z1, Z);

  // Linearised, so back and forth agrees to the square of the rotations.
  double x2, y2, z2;
  // For scale: one arc second is 4.85e-6 radians, and its square times 6.4e6 m is about 0.15 mm,
  // which is why a millimetre is enough for the way back.
  ShiftDatum(X, Y, Z, Wgs84Params, Pulkovo42Params, x1, y1, z1);
  ShiftDatum(x1, y1, z1, Pulkovo42Params, Wgs84Params, x2, y2, z2);
  EXPECT_NEAR(x2, X, 1e-3);
  EXPECT_NEAR(y2, Y, 1e-3);
  EXPECT_NEAR(z2, Z, 1e-3);
  // The shift itself is tens of metres.
  EXPECT_GT(std::fabs(x1 - X) + std::fabs(y1 - Y) + std::fabs(z1 - Z), 100.0);
}

TEST(DatumParamsTest, OutputsMayAliasInputs) {
  double X, Y, Z;
  Wgs84Params.GeodeticToGeocentric(55.75 * kDeg, 37.62 * kDeg, 150.0, X, Y, Z);
  double rx, ry, rz;
  // The separate outputs must be computed first, since the next call overwrites its own input. A
  // shift that stored X before reading it for Y or Z would make the two results differ.
  ShiftDatum(X, Y, Z, Wgs84Params, Pulkovo42Params, rx, ry, rz);
  ShiftDatum(X, Y, Z, Wgs84Params, Pulkovo42Params, X, Y, Z);
  EXPECT_EQ(X, rx);
  EXPECT_EQ(Y, ry);
  EXPECT_EQ(Z, rz);
}

// --- The Datum family -------------------------------------------------------

TEST(DatumTest, KrasovskyToWgs84WorkedExample) {
  const KrasovskyDatum k;
  const Wgs84Datum w;
  double X, Y, Z, B, L, H;
  k.GeodeticToGeocentric(55.75 * kDeg, 37.62 * kDeg, 150.0, X, Y, Z);
  // Methods of the Datum family report success with 1, not 0.
  EXPECT_EQ(k.ConvertTo(w, X, Y, Z, X, Y, Z), 1);
  EXPECT_EQ(w.GeocentricToGeodetic(X, Y, Z, B, L, H), 1);
  EXPECT_NEAR(B / kDeg, 55.750036429, 1e-9);
  EXPECT_NEAR(L / kDeg, 37.618128453, 1e-9);
  EXPECT_NEAR(H, 154.3155, 1e-4);
}

TEST(DatumTest, PredefinedDatumsKeepTheirFlatteningAndArcSecondRotations) {
  const Wgs84Datum w;
  EXPECT_EQ(w.f, 1.0 / 298.257223563);
  EXPECT_NEAR(w.rZ, 0.166 * ArcSecond, 1e-20);
  const KrasovskyDatum k;
  EXPECT_NEAR(k.rY, -0.35 * ArcSecond, 1e-20);
  EXPECT_EQ(k.dZ, -80.0);
}

struct AxisCase {
  const char* name;
  double X, Y, Z;
  double B, L;  // expected, radians
};

TEST(DatumTest, GeocentricToGeodeticOnAxesAndPlanes) {
  const Wgs84Datum w;
  const double a = w.a;
  // The polar semi-axis, so that b + 100 lies exactly 100 m above the pole.
  const double b = a * (1.0 - w.f);
  const AxisCase cases[] = {
      {"north pole", 0, 0, b + 100.0, std::numbers::pi / 2.0, 0.0},
      {"south pole", 0, 0, -(b + 100.0), -std::numbers::pi / 2.0, 0.0},
      {"equator at 0", a + 10.0, 0, 0, 0.0, 0.0},
      {"equator at 180", -(a + 10.0), 0, 0, 0.0, std::numbers::pi},
      {"equator at 90 east", 0, a + 10.0, 0, 0.0, std::numbers::pi / 2.0},
      {"equator at 90 west", 0, -(a + 10.0), 0, 0.0, 3.0 * std::numbers::pi / 2.0},
  };
  for (const AxisCase& c : cases) {
    double B, L, H;
    w.GeocentricToGeodetic(c.X, c.Y, c.Z, B, L, H);
    // Exact comparison: on the axes the angles have to be the plain constants, with no residue of
    // an iteration. West 90 is expected as three quarters of a turn, not as a negative angle.
    EXPECT_EQ(B, c.B) << c.name;
    EXPECT_EQ(L, c.L) << c.name;
    if (c.Z == 0.0) {
      EXPECT_NEAR(H, 10.0, 1e-9) << c.name;
    } else {
      EXPECT_NEAR(H, 100.0, 1e-6) << c.name;
    }
  }
}

TEST(DatumTest, EarthCentreGivesTheEquatorialRuleNotNan) {
  const KrasovskyDatum k;
  double B, L, H;
  // All three coordinates are zero, so neither angle is defined. The equatorial rule gives height
  // as distance from the axis minus a, here 0 - a.
  k.GeocentricToGeodetic(0, 0, 0, B, L, H);
  EXPECT_EQ(B, 0.0);
  EXPECT_EQ(L, 0.0);
  EXPECT_EQ(H, -k.a);
}

TEST(DatumTest, LongitudeLiesInZeroToTwoPiByQuadrant) {
  const Wgs84Datum w;
  // At least one longitude per quadrant. An arctangent with a signed range would give 190 as -170
  // and fail the lower bound.
  const double lons[] = {10.0, 100.0, 190.0, 260.0, 300.0, 359.0};
  for (double lon : lons) {
    double X, Y, Z, B, L, H;
    w.GeodeticToGeocentric(40.0 * kDeg, lon * kDeg, 0.0, X, Y, Z);
    w.GeocentricToGeodetic(X, Y, Z, B, L, H);
    EXPECT_GE(L, 0.0) << lon;
    EXPECT_LT(L, 2.0 * std::numbers::pi) << lon;
    EXPECT_NEAR(L / kDeg, lon, 1e-9) << lon;
  }
}

TEST(DatumTest, IterativeInverseStopsWithinItsTolerance) {
  // The iteration stops at 0.0001 arc second (3 mm) between passes.
  const KrasovskyDatum k;
  for (double lat = -85.0; lat <= 85.0; lat += 8.5) {
    for (double h : {0.0, 150.0, 5000.0}) {
      double X, Y, Z, B, L, H;
      k.GeodeticToGeocentric(lat * kDeg, 37.62 * kDeg, h, X, Y, Z);
      k.GeocentricToGeodetic(X, Y, Z, B, L, H);
      // The latitude error in metres: 0.0001 arc second is 4.85e-10 radians, times k.a about 3 mm.
      EXPECT_NEAR((B / kDeg - lat) * kDeg * k.a, 0.0, 3e-3) << lat << " " << h;
      EXPECT_NEAR(H, h, 1e-3) << lat << " " << h;
    }
  }
}

TEST(DatumTest, NanInputEndsWithNanRatherThanLooping) {
  const Wgs84Datum w;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  double B, L, H;
  // Comparisons with NaN are false, so a loop that runs until the change is small enough would
  // never end. NaN is tried in X and then in Z, as the two enter the calculation differently.
  w.GeocentricToGeodetic(nan, 1.0, 1.0, B, L, H);
  EXPECT_TRUE(std::isnan(B));
  w.GeocentricToGeodetic(6378137.0, 1.0, nan, B, L, H);
  EXPECT_TRUE(std::isnan(B));
}

TEST(DatumTest, FromPivotUndoesToPivotToSecondOrder) {
  const KrasovskyDatum k;
  const Wgs84Datum w;
  const Clarke1866Datum c;
  struct Case {
    // The tolerances grow with the second-order residue a datum leaves. For c, 1e-9 is about one
    // unit in the last place of these coordinates, so its inverse must be exact but for rounding.
    const Datum* d;
    double tolerance;
  } cases[] = {{&k, 5e-4}, {&w, 1e-5}, {&c, 1e-9}};
  for (const Case& cs : cases) {
    for (double lat : {-60.0, 0.0, 55.75, 80.0}) {
      double X, Y, Z, px, py, pz, bx, by, bz;
      cs.d->GeodeticToGeocentric(lat * kDeg, 37.62 * kDeg, 150.0, X, Y, Z);
      EXPECT_EQ(cs.d->ToPivot(X, Y, Z, px, py, pz), 1);
      EXPECT_EQ(cs.d->FromPivot(px, py, pz, bx, by, bz), 1);
      EXPECT_NEAR(bx, X, cs.tolerance) << lat;
      EXPECT_NEAR(by, Y, cs.tolerance) << lat;
      EXPECT_NEAR(bz, Z, cs.tolerance) << lat;
    }
  }
}

TEST(DatumTest, ConvertToThenConvertFromReturnsTheInput) {
  const KrasovskyDatum k;
  const Wgs84Datum w;
  for (double lat : {-45.0, 10.0, 55.75, 70.0}) {
    for (double lon : {-100.0, 37.62, 140.0}) {
      double X, Y, Z, x1, y1, z1, x2, y2, z2;
      k.GeodeticToGeocentric(lat * kDeg, lon * kDeg, 200.0, X, Y, Z);
      EXPECT_EQ(k.ConvertTo(w, X, Y, Z, x1, y1, z1), 1);
      // Both calls are made on k and name w as the other side: ConvertTo leaves the frame of k,
      // ConvertFrom comes back into it.
      EXPECT_EQ(k.ConvertFrom(w, x1, y1, z1, x2, y2, z2), 1);
      EXPECT_NEAR(std::hypot(x2 - X, y2 - Y, z2 - Z), 0.0, 5e-4) << lat << " " << lon;
      // And the two frames are really apart.
      EXPECT_GT(std::hypot(x1 - X, y1 - Y, z1 - Z), 100.0);
    }
  }
}

}  // namespace
