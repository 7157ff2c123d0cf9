/*
 * Checks the projection code against fixed worked examples, against geometric identities and by
 * projecting points forth and back. Four groups follow one another: Gauss-Krüger on Krasovsky with
 * its datum, rotation and offset chain, transverse Mercator on WGS-84, the state-standard
 * Gauss-Krüger, and the Lambert cone. Angles go in as radians, while expected angles are compared
 * in degrees. Several tolerances pin known differences between the forward and inverse series, so
 * a more exact formula can fail a test just as a worse one can.
 */
#include "mapdata/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <limits>

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
// Turns small angle differences into ground metres. The error of using one radius is under one
// percent, which does not matter for residuals of a few centimetres.
constexpr double kR = 6378137.0;  // metres per radian, near enough

constexpr double kDefaultOffsetX = 7124534.2877208;
constexpr double kDefaultOffsetY = 6134074.678106589;

// Theta is in radians. Zone 0 leaves the zone to be derived: from the longitude going forward,
// from the millions of the easting coming back.
ChainParams Chain(double offX, double offY, double theta, int zone) {
  ChainParams p;
  p.GaussOffsetX = offX;
  p.GaussOffsetY = offY;
  p.BesselAngle = theta;
  p.GaussZoneNumber = zone;
  return p;
}

// --- Gauss-Krüger on Krasovsky ------------------------------------------------

TEST(GaussKrugerTest, WorkedExampleCarriesZoneSevenPrefix) {
  double x, y, h;
  GaussKrugerForward(55.75 * kDeg, 37.62 * kDeg, 12.5, 0, x, y, h);
  // Here x is the northing and y the easting. Longitude 37.62 lies in zone 7 with meridian 39, so
  // y is 7,000,000 + 500,000 less about 86,655 m for the 1.38 degrees west of the meridian.
  EXPECT_NEAR(x, 6181699.0425, 1e-4);
  EXPECT_NEAR(y, 7413344.6199, 1e-4);
  EXPECT_EQ(std::trunc(y * 1e-6), 7.0);
  // The plain projection passes the height through, hence the exact comparison.
  EXPECT_EQ(h, 12.5);
}

struct ZoneCase {
  const char* name;
  double lonDeg;
  int zoneArg;
  double prefix;  // millions of the easting
  // The side of the meridian shows which one was used: 36 E lies west of zone 7's 39 E but east of
  // zone 6's 33 E.
  bool eastOfMeridian;
};

TEST(GaussKrugerTest, ZoneIsDerivedOrTakenAsGiven) {
  const ZoneCase cases[] = {
      {"36 E derives the zone east of the edge", 36.0, 0, 7, false},
      {"36 E in zone 6 as given", 36.0, 6, 6, true},
      {"negative zone derives", 36.0, -3, 7, false},
      {"near the west edge of zone 1", 0.5, 0, 1, false},
      {"zone 13", 77.0, 0, 13, true},
  };
  for (const ZoneCase& c : cases) {
    // Exactly 36 degrees is 0.6283185307179586 radians.
    const double L = c.lonDeg == 36.0 ? 0.6283185307179586 : c.lonDeg * kDeg;
    double x, y, h;
    GaussKrugerForward(55.0 * kDeg, L, 0.0, c.zoneArg, x, y, h);
    EXPECT_EQ(std::trunc(y * 1e-6), c.prefix) << c.name;
    // Removes the zone prefix and the 500 km false easting, leaving the signed distance from the
    // meridian.
    const double offset = y - (c.prefix * 1e6 + 500000.0);
    EXPECT_EQ(offset > 0, c.eastOfMeridian) << c.name;
  }
}

TEST(GaussKrugerTest, InverseTakesZoneFromEastingMillions) {
  double B, L, h;
  GaussKrugerInverse(6181699.0425, 7413344.6199, 3.0, 0, B, L, h);
  // About 5 cm south of the start: the two directions use slightly different
  // meridian constants.
  EXPECT_NEAR(L / kDeg, 37.62, 1e-7);
  // The window is two-sided, -0.056 to -0.036 m, so making both directions share their constants
  // would fail here as well.
  EXPECT_NEAR((B / kDeg - 55.75) * kDeg * kR, -0.046, 0.01);
  EXPECT_EQ(h, 3.0);

  // Zone 8's meridian is 45 E: the same offset from it, found by prefix or
  // given, lands 6 degrees east.
  GaussKrugerInverse(6181699.0425, 8413344.6199, 0.0, 0, B, L, h);
  EXPECT_NEAR(L / kDeg, 37.62 + 6.0, 1e-7);
  GaussKrugerInverse(6181699.0425, 8413344.6199, 0.0, 8, B, L, h);
  EXPECT_NEAR(L / kDeg, 37.62 + 6.0, 1e-7);
  // A given zone wins over the prefix: prefix 7 read in zone 8 is a million
  // metres west of 45 E.
  GaussKrugerInverse(6181699.0425, 7413344.6199, 0.0, 8, B, L, h);
  EXPECT_LT(L / kDeg, 37.62 - 6.0);
}

// Zones of NaN or huge inputs: a value comes out, no trap (UBSan checks the
// conversions).
TEST(GaussKrugerTest, NanAndHugeInputsDeriveNoZoneByConversion) {
  const double nan = std::nan("");
  double x, y, h, B, L;
  GaussKrugerForward(55.0 * kDeg, nan, 0.0, 0, x, y, h);
  EXPECT_TRUE(std::isnan(y));
  GaussKrugerInverse(6181699.0, 1e300, 0.0, 0, B, L, h);
  // An infinite or NaN longitude passes, and so does a finite one of 10 radians or more. Only a
  // plausible-looking longitude from such an easting is refused.
  EXPECT_FALSE(std::isfinite(L) && std::fabs(L) < 10.0);
  GaussKrugerInverse(6181699.0, nan, 0.0, 0, B, L, h);
  EXPECT_TRUE(std::isnan(L));
}

TEST(GaussKrugerTest, ChainWorkedExample) {
  double X, Y, H;
  // The chain returns the easting first, the reverse of GaussKrugerForward. Its datum step
  // accounts for the differences from the plain example at the same angles: about 134 m in
  // easting, -24 m in northing and -7.7 m in height.
  Wgs84ToGaussKruger(55.75 * kDeg, 37.62 * kDeg, 150.0, Chain(0, 0, 0, 0), X, Y, H);
  EXPECT_NEAR(X, 7413478.5160, 1e-4);
  EXPECT_NEAR(Y, 6181674.6960, 1e-4);
  EXPECT_NEAR(H, 142.3104, 1e-4);

  Wgs84ToGaussKruger(55.75 * kDeg, 37.62 * kDeg, 150.0,
                     Chain(kDefaultOffsetX, kDefaultOffsetY, 0.01, 0), X, Y, H);
  // The rotation comes before the offsets: X = E cos 0.01 - N sin 0.01 - offset = 7413107.845 -
  // 61815.717 - 7124534.288 = 226757.84.
  EXPECT_NEAR(X, 226757.8408, 1e-4);
  EXPECT_NEAR(Y, 121424.4863, 1e-4);
}

// Takes the unrotated, unshifted result as the reference. The quarter turn fixes the sign of the
// angle, since X becomes -N and Y becomes E, and shows that the offsets are subtracted along the
// turned axes.
TEST(GaussKrugerTest, RotationAndOffsetsPlaceEastingAndNorthing) {
  double E, N, h;
  Wgs84ToGaussKruger(55.75 * kDeg, 37.62 * kDeg, 150.0, Chain(0, 0, 0, 0), E, N, h);
  struct Case {
    double offX, offY, theta;
    double X, Y;
  } cases[] = {
      {0, 0, 0, E, N},
      {1000.0, -250.0, 0, E - 1000.0, N + 250.0},
      {1000.0, -250.0, std::numbers::pi / 2.0, -N - 1000.0, E + 250.0},
      {0, 0, std::numbers::pi, -E, -N},
  };
  for (const Case& c : cases) {
    double X, Y, H;
    Wgs84ToGaussKruger(55.75 * kDeg, 37.62 * kDeg, 150.0, Chain(c.offX, c.offY, c.theta, 0), X, Y, H);
    EXPECT_NEAR(X, c.X, 1e-6) << c.theta;
    EXPECT_NEAR(Y, c.Y, 1e-6) << c.theta;
    EXPECT_EQ(H, h);
  }
}

TEST(GaussKrugerTest, ChainRoundTripLandsAFewCentimetresSouth) {
  // With zone 0 the inverse must undo the offsets and rotation before the easting shows its zone
  // prefix again. The last set names zone 7, which holds all the longitudes used, 36.1 to 40.7.
  const ChainParams params[] = {
      Chain(0, 0, 0, 0),
      Chain(kDefaultOffsetX, kDefaultOffsetY, 0.01, 0),
      Chain(-3.5e6, 2.0e5, -1.2, 0),
      Chain(kDefaultOffsetX, kDefaultOffsetY, 2.5, 7),
  };
  for (const ChainParams& p : params) {
    for (double lat : {42.0, 55.75, 68.0}) {
      for (double dl : {-2.9, 0.0, 1.7}) {
        const double lon = 39.0 + dl;
        double X, Y, H, B, L, H2;
        Wgs84ToGaussKruger(lat * kDeg, lon * kDeg, 150.0, p, X, Y, H);
        GaussKrugerToWgs84(X, Y, H, p, B, L, H2);
        const double dN = (B / kDeg - lat) * kDeg * kR;
        // A degree of longitude shrinks with the cosine of the latitude.
        const double dE = (L / kDeg - lon) * kDeg * kR * std::cos(lat * kDeg);
        EXPECT_LT(dN, -0.02) << lat << " " << dl << " " << p.BesselAngle;
        EXPECT_GT(dN, -0.06) << lat << " " << dl << " " << p.BesselAngle;
        EXPECT_NEAR(dE, 0.0, 5e-3) << lat << " " << dl << " " << p.BesselAngle;
        EXPECT_NEAR(H2, 150.0, 5e-3);
      }
    }
  }
}

// --- Transverse Mercator on WGS-84 ------------------------------------------

TEST(TransverseMercatorTest, WorkedExample) {
  const Wgs84Datum w;
  double E, N;
  // The meridian is in radians here, but the chain functions below take it in degrees. The easting
  // comes out first, unlike in GaussKrugerForward.
  EXPECT_EQ(w.TransverseMercatorForward(56.95 * kDeg, 24.1 * kDeg, 0, 24.0 * kDeg, E, N), 1);
  EXPECT_NEAR(E, 506084.1480, 1e-4);
  EXPECT_NEAR(N, 6313087.4967, 1e-4);
}

TEST(TransverseMercatorTest, ChainOnMeridianEquatorAndSouth) {
  const ChainParams p = Chain(1234.5, -678.0, 0, 0);
  // The -1 shows that the call itself writes the zero height; the 150 passed in is dropped.
  double X, Y, H = -1.0;
  EXPECT_EQ(Wgs84ToTransverseMercator(56.0 * kDeg, 24.0 * kDeg, 150.0, p, 24.0, X, Y, H), 1);
  EXPECT_NEAR(X, 500000.0 - 1234.5, 1e-9);
  EXPECT_EQ(H, 0.0);

  EXPECT_EQ(Wgs84ToTransverseMercator(0.0, 25.0 * kDeg, 0.0, p, 24.0, X, Y, H), 1);
  EXPECT_NEAR(Y, 678.0, 1e-9);  // northing 0

  EXPECT_EQ(Wgs84ToTransverseMercator(-33.0 * kDeg, 25.0 * kDeg, 0.0, p, 24.0, X, Y, H), 1);
  EXPECT_LT(Y + 678.0, -3.6e6);  // negative northing, no false northing

  double B, L;
  H = -1.0;
  EXPECT_EQ(TransverseMercatorToWgs84(X, Y, 99.0, p, 24.0, B, L, H), 1);
  EXPECT_NEAR(B / kDeg, -33.0, 1e-8);
  EXPECT_NEAR(L / kDeg, 25.0, 1e-8);
  EXPECT_EQ(H, 0.0);
}

TEST(TransverseMercatorTest, NumberedZoneOverridesTheMeridianPassed) {
  const Wgs84Datum w;
  double E, N;
  // Zone 35 has its meridian at 27 E, so the point gets exactly the false easting. Using the 24 E
  // passed would put it some 215 km further east.
  w.TransverseMercatorForward(50.0 * kDeg, 27.0 * kDeg, 35, 24.0 * kDeg, E, N);
  EXPECT_NEAR(E, 500000.0, 1e-6);
  double B, L;
  w.TransverseMercatorInverse(500000.0, N, 35, 24.0 * kDeg, B, L);
  EXPECT_NEAR(L / kDeg, 27.0, 1e-12);

  // Zone 0 or below: the meridian passed.
  w.TransverseMercatorForward(50.0 * kDeg, 24.0 * kDeg, -2, 24.0 * kDeg, E, N);
  EXPECT_NEAR(E, 500000.0, 1e-6);
}

TEST(TransverseMercatorTest, RoundTripWithinThreeDegreesOfTheMeridian) {
  // The forward and inverse series are truncated differently; they close
  // to about 1e-8 degree (1 mm) at high latitudes, much better near the equator.
  const ChainParams p = Chain(kDefaultOffsetX, kDefaultOffsetY, 0.2, 0);
  for (double lat = -80.0; lat <= 84.0; lat += 8.2) {
    for (double dl : {-3.0, -1.1, 0.0, 2.4, 3.0}) {
      double X, Y, H, B, L;
      Wgs84ToTransverseMercator(lat * kDeg, (24.0 + dl) * kDeg, 0.0, p, 24.0, X, Y, H);
      TransverseMercatorToWgs84(X, Y, 0.0, p, 24.0, B, L, H);
      EXPECT_NEAR(B / kDeg, lat, 1.2e-8) << lat << " " << dl;
      EXPECT_NEAR(L / kDeg, 24.0 + dl, 1.2e-8) << lat << " " << dl;
    }
  }
}

// --- State-standard Gauss-Krüger ------------------------------------------

TEST(GostGaussKrugerTest, ZoneRulesAndPrefix) {
  double x, y;
  EXPECT_EQ(GostGaussKrugerForward(55.75 * kDeg, 37.62 * kDeg, 0, x, y), 1);
  // About 4.6 cm more northing than GaussKrugerForward gives for the same angles, with the same
  // easting. That is the size of the southward shift seen in the other inverse.
  EXPECT_NEAR(x, 6181699.0886, 1e-3);
  EXPECT_NEAR(y, 7413344.6199, 1e-3);

  // A given zone: prefix 6.5e6 and the point east of the meridian 33 E.
  double x6, y6;
  GostGaussKrugerForward(55.75 * kDeg, 37.62 * kDeg, 6, x6, y6);
  EXPECT_EQ(std::trunc(y6 * 1e-6), 6.0);
  // The point is 4.62 degrees east of 33 E, roughly 290 km.
  EXPECT_GT(y6, 6.5e6 + 2.5e5);
  // Negative zone numbers are used as given, not derived.
  double xn, yn;
  // GaussKrugerForward differs here: it derives the zone for negative numbers too.
  GostGaussKrugerForward(55.75 * kDeg, 37.62 * kDeg, -1, xn, yn);
  EXPECT_NE(yn, y);

  double B, L;
  EXPECT_EQ(GostGaussKrugerInverse(x, y, 0, B, L), 1);
  EXPECT_NEAR(B / kDeg, 55.75, 3e-9);
  EXPECT_NEAR(L / kDeg, 37.62, 3e-9);
  // Same point, zone given.
  GostGaussKrugerInverse(x, y, 7, B, L);
  EXPECT_NEAR(L / kDeg, 37.62, 3e-9);
}

TEST(GostGaussKrugerTest, RoundTripAcrossTheZone) {
  for (double lat = -80.0; lat <= 84.0; lat += 8.2) {
    // Stops just short of 3 degrees so that both ends still derive zone 7, whose edges are 36 and
    // 42 E.
    for (double dl : {-2.99, -1.2, 0.0, 0.7, 2.99}) {
      double x, y, B, L;
      GostGaussKrugerForward(lat * kDeg, (39.0 + dl) * kDeg, 0, x, y);
      GostGaussKrugerInverse(x, y, 0, B, L);
      EXPECT_NEAR(B / kDeg, lat, 3e-9) << lat << " " << dl;
      EXPECT_NEAR(L / kDeg, 39.0 + dl, 3e-9) << lat << " " << dl;
    }
  }
}

// --- Lambert conformal conic ------------------------------------------------

TEST(LambertTest, ClarkeConeExample) {
  const Clarke1866Datum c;
  double x, y;
  // After the point come the two standard parallels, then the origin's latitude and longitude. The
  // point is north and east of the origin, so both results are positive.
  EXPECT_EQ(c.LambertForward(35.0 * kDeg, -75.0 * kDeg, 33.0 * kDeg, 45.0 * kDeg, 23.0 * kDeg,
                             -96.0 * kDeg, x, y),
            1);
  EXPECT_NEAR(x, 1894410.9, 0.05);
  EXPECT_NEAR(y, 1564649.5, 0.05);
}

TEST(LambertTest, TangentConeUsesSinePhi1) {
  // With phi1 = phi2 the cone constant is sin phi1 and the parallel phi1 has
  // radius a m1 / n about the apex; a point dl east of the central meridian
  // on it lies at the angle n dl.
  const Wgs84Datum w;
  const double phi = 60.0 * kDeg;
  const double e2 = 2.0 * w.f - w.f * w.f;
  const double m1 = std::cos(phi) / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
  const double rho0 = w.a * m1 / std::sin(phi);
  double x, y;
  // The origin latitude is phi too, which puts the cone's apex at (0, rho0).
  w.LambertForward(phi, 10.0 * kDeg, phi, phi, phi, 0.0, x, y);
  EXPECT_NEAR(std::hypot(x, rho0 - y), rho0, 1e-6);
  // The cone constant is sin 60 = 0.866, so 10 degrees of longitude open to 8.66 degrees on the
  // map.
  EXPECT_NEAR(std::atan2(x, rho0 - y), std::sin(phi) * 10.0 * kDeg, 1e-12);
}

// Angles in degrees; lat0 to lat1 is the range of latitudes swept.
struct Cone {
  const char* name;
  double phi1, phi2, phi0, lambda0;
  double lat0, lat1;
};

TEST(LambertTest, RoundTripNorthAndSouthCones) {
  const KrasovskyDatum k;
  // Equal parallels make the two-parallel cone constant 0/0, so tangent cones need their own case.
  // Southern cones have a negative constant, which tests the signs in the inverse. No longitude
  // here crosses 180 degrees, so the results compare without wrapping.
  const Cone cones[] = {
      {"north secant", 52, 64, 58, 40, 40, 75},
      {"north tangent", 60, 60, 55, 30, 45, 75},
      {"south secant", -30, -45, -38, 145, -60, -15},
      {"south tangent", -50, -50, -50, -60, -70, -30},
  };
  for (const Cone& c : cones) {
    for (double lat = c.lat0; lat <= c.lat1; lat += 5.0) {
      for (double dl : {-20.0, 0.0, 12.0}) {
        const double lon = c.lambda0 + dl;
        double x, y, B, L;
        k.LambertForward(lat * kDeg, lon * kDeg, c.phi1 * kDeg, c.phi2 * kDeg, c.phi0 * kDeg,
                         c.lambda0 * kDeg, x, y);
        EXPECT_EQ(k.LambertInverse(x, y, c.phi1 * kDeg, c.phi2 * kDeg, c.phi0 * kDeg,
                                   c.lambda0 * kDeg, B, L),
                  1);
        EXPECT_NEAR(B / kDeg, lat, 1e-9) << c.name << " " << lat << " " << dl;
        EXPECT_NEAR(L / kDeg, lon, 1e-9) << c.name << " " << lat << " " << dl;
      }
    }
  }
}

TEST(LambertTest, NanInputEnds) {
  const Wgs84Datum w;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  double B, L;
  // Returning at all is part of the check: a loop that waits for its change to become small would
  // never see that with NaN.
  w.LambertInverse(nan, 0.0, 52 * kDeg, 64 * kDeg, 58 * kDeg, 40 * kDeg, B, L);
  EXPECT_TRUE(std::isnan(B));
}

}  // namespace
