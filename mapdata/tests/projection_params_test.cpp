/*
 * Checks the conversion between geographic and map coordinates, the storage of its parameters in
 * settings files, and the split of angles into degrees, minutes and seconds. The projection tests
 * mostly run forward and feed the result to the inverse, which has to lead back to the start. The
 * settings tests open a pair of files in a temporary folder: Load fills the record from the pair,
 * Save puts the record into the pair, and SaveSettingsPair writes the files.
 */
#include "mapdata/projection_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/settings.h"
#include "platform/text/utf.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
// Metres per radian, used to judge angle errors as distances on the ground.
constexpr double kR = 6378137.0;

// Sets the projection, the rotation and the zone; the offsets and the meridian keep their
// defaults.
ProjectionParams Params(int projection, double theta, int zone = 0) {
  ProjectionParams p;
  p.MapProjection = projection;
  p.BesselAngle = theta;
  p.GaussZoneNumber = zone;
  return p;
}

// --- ProjectForward / ProjectInverse ----------------------------------------

TEST(ProjectTest, GaussKrugerChainWithPulkovoHeight) {
  const ProjectionParams p = Params(1, 0.01);
  double X, Y, H;
  ProjectForward(p, 55.75 * kDeg, 37.62 * kDeg, 150.0, &X, &Y, &H);
  EXPECT_NEAR(X, 226757.8408, 1e-4);
  EXPECT_NEAR(Y, 121424.4863, 1e-4);
  // The height changes by about 7.7 m on the way because the result refers to another ellipsoid.
  // The inverse therefore gets this H and not the original 150.
  EXPECT_NEAR(H, 142.3104, 1e-4);

  double B, L, H2;
  ProjectInverse(p, X, Y, H, &B, &L, &H2);
  // The latitude closes to 6 cm and the longitude to 5 mm. The cosine is needed because a degree
  // of longitude gets shorter away from the equator.
  EXPECT_NEAR((B / kDeg - 55.75) * kDeg * kR, 0.0, 0.06);
  EXPECT_NEAR((L / kDeg - 37.62) * kDeg * kR * std::cos(B), 0.0, 5e-3);
  EXPECT_NEAR(H2, 150.0, 5e-3);
}

TEST(ProjectTest, TransverseMercatorMeridianFromSettingOrZone) {
  struct Case {
    const char* name;
    int zone;
    double utmLongitude0;
    double meridian;
  } cases[] = {
      {"default meridian", 0, 24.0, 24.0},
      {"meridian setting", -1, 21.0, 21.0},
      {"zone 35", 35, 24.0, 27.0},
  };
  for (const Case& c : cases) {
    ProjectionParams p = Params(2, 0.0, c.zone);
    p.UTMLongitude0 = c.utmLongitude0;
    double X, Y, H = -1.0;
    ProjectForward(p, 57.0 * kDeg, c.meridian * kDeg, 150.0, &X, &Y, &H);
    // On the central meridian the easting is exactly the false easting of 500000, less the map's
    // offset, because the rotation is 0.
    EXPECT_NEAR(X, 500000.0 - p.GaussOffsetX, 1e-6) << c.name;
    // This projection carries no height: 150 goes in and 0 comes out, replacing the -1 set before.
    EXPECT_EQ(H, 0.0) << c.name;

    double B, L, H2 = -1.0;
    ProjectInverse(p, X, Y, 0.0, &B, &L, &H2);
    // The meridian-distance and footpoint series close to 5e-9 degree here.
    EXPECT_NEAR(B / kDeg, 57.0, 1e-8) << c.name;
    EXPECT_NEAR(L / kDeg, c.meridian, 1e-9) << c.name;
    EXPECT_EQ(H2, 0.0) << c.name;
  }
}

TEST(ProjectTest, ShiftOffsetMovesTheFixToTheChosenPointForAnyRotation) {
  for (int projection : {1, 2}) {
    // A mistake in how the offset allows for the rotation stays hidden at angle 0, so a positive
    // and a negative angle are tried as well.
    for (double theta : {0.0, 0.3, -2.0}) {
      ProjectionParams p = Params(projection, theta);
      const double B = 56.9 * kDeg, L = 24.3 * kDeg;
      double ax, ay;
      ProjectForward(p, B, L, 20.0, &ax, &ay, nullptr);
      // Unequal moves with opposite signs bring out swapped axes or a wrong sign.
      const double bx = ax + 37.25, by = ay - 81.5;
      p.ShiftOffset(ax, ay, bx, by);
      double x, y;
      ProjectForward(p, B, L, 20.0, &x, &y, nullptr);
      EXPECT_NEAR(x, bx, 1e-6) << projection << " " << theta;
      EXPECT_NEAR(y, by, 1e-6) << projection << " " << theta;
    }
  }
}

TEST(ProjectTest, OnlyRequestedOutputsAreWritten) {
  const double sentinel = -12345.0;
  // Projection 7 does not exist, so the branch that answers zeros has to cope with null outputs
  // too.
  for (int projection : {1, 2, 7}) {
    const ProjectionParams p = Params(projection, 0.1);
    ProjectForward(p, 0.97, 0.65, 10.0, nullptr, nullptr, nullptr);
    ProjectInverse(p, 1000.0, 2000.0, 0.0, nullptr, nullptr, nullptr);

    double full[3];
    ProjectForward(p, 0.97, 0.65, 10.0, &full[0], &full[1], &full[2]);
    double x = sentinel, y = sentinel, h = sentinel;
    ProjectForward(p, 0.97, 0.65, 10.0, nullptr, &y, nullptr);
    EXPECT_EQ(x, sentinel);
    // Leaving out other outputs must not change the value, so it is compared exactly with the full
    // call.
    EXPECT_EQ(y, full[1]);
    EXPECT_EQ(h, sentinel);

    double inv[3];
    ProjectInverse(p, full[0], full[1], 0.0, &inv[0], &inv[1], &inv[2]);
    double b = sentinel, l = sentinel;
    h = sentinel;
    ProjectInverse(p, full[0], full[1], 0.0, &b, nullptr, nullptr);
    EXPECT_EQ(b, inv[0]);
    EXPECT_EQ(l, sentinel);
    EXPECT_EQ(h, sentinel);
  }
}

TEST(ProjectTest, UnknownProjectionGivesZeros) {
  for (int projection : {0, 3, -1}) {
    const ProjectionParams p = Params(projection, 0.0);
    // The outputs start at 5 so that the zeros must really be written.
    double X = 5, Y = 5, H = 5;
    ProjectForward(p, 0.97, 0.65, 10.0, &X, &Y, &H);
    EXPECT_EQ(X, 0.0);
    EXPECT_EQ(Y, 0.0);
    EXPECT_EQ(H, 0.0);
    double B = 5, L = 5;
    H = 5;
    ProjectInverse(p, 100.0, 200.0, 10.0, &B, &L, &H);
    EXPECT_EQ(B, 0.0);
    EXPECT_EQ(L, 0.0);
    EXPECT_EQ(H, 0.0);
  }
}

// --- Settings --------------------------------------------------------------

// A map folder's "set.txt" and a program folder's "setglb.txt" in a fresh
// temporary folder, opened as the engine's pair.
class ProjectionSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/fwr_projparams_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string MapFile() const { return dir_ + "/set.txt"; }
  std::string GlobalFile() const { return dir_ + "/setglb.txt"; }

  // The settings code is given a UTF-16 path with backslashes, while the test's own streams use
  // the native one: "/tmp/a/set.txt" becomes "\tmp\a\set.txt".
  static std::u16string SystemPath(const std::string& path) {
    std::string s = path;
    for (char& c : s) {
      if (c == '/') c = '\\';
    }
    return Utf8ToUtf16(s);
  }

  static void Write(const std::string& path, const std::string& text) {
    // Binary mode keeps "\r\n" as given. The unnamed stream closes at the end of the statement, so
    // the file is complete before it is opened again.
    std::ofstream(path, std::ios::binary) << text;
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Slot 0 is the map's file and slot 1 the global one. The order matters because SmoothingAngle
  // is looked up in slot 1 and the other keys in slot 0.
  void Open(SettingsPair& pair) {
    OpenSettingsFile(&pair, 0, SystemPath(MapFile()).c_str());
    OpenSettingsFile(&pair, 1, SystemPath(GlobalFile()).c_str());
  }

  std::string dir_;
};

TEST_F(ProjectionSettingsTest, MissingKeysGiveDefaultsAndAreStoredInTheirFiles) {
  SettingsPair pair;
  Open(pair);
  ProjectionParams p;
  EXPECT_EQ(p.Load(&pair), 0);
  const ProjectionParams defaults;
  EXPECT_EQ(p.GaussOffsetX, defaults.GaussOffsetX);
  EXPECT_EQ(p.GaussOffsetY, defaults.GaussOffsetY);
  EXPECT_EQ(p.SmoothingAngle, 0.4);
  EXPECT_EQ(p.MapProjection, 1);
  EXPECT_EQ(p.UTMLongitude0, 24.0);

  // Load has already put the defaults of the missing keys into the pair, so saving it without a
  // call to Save writes them out. The texts below also fix the key order, the six decimals and the
  // line ends.
  ASSERT_EQ(SaveSettingsPair(&pair), 0);
  EXPECT_EQ(Read(MapFile()),
            "GaussOffsetX = 7124534.287721\r\n"
            "GaussOffsetY = 6134074.678107\r\n"
            "BesselAngle = 0.000000\r\n"
            "GaussZoneNumber = 0\r\n"
            "MapProjection = 1\r\n"
            "UTMLongitude0 = 24.000000\r\n");
  EXPECT_EQ(Read(GlobalFile()), "SmoothingAngle = 0.400000\r\n");
}

TEST_F(ProjectionSettingsTest, StoredValuesAreReadAndSmoothingIsClampedInTheRecordOnly) {
  struct Case {
    const char* text;
    // The value expected in the record, held between 0 and 1: -0.5 becomes 0 and 3 becomes 1.
    double smoothing;
  } cases[] = {{"-0.5", 0.0}, {"3", 1.0}, {"0.25", 0.25}};
  for (const Case& c : cases) {
    Write(MapFile(),
          "GaussOffsetX = 100.5\r\nGaussOffsetY = -200.25\r\nBesselAngle = 0.0123\r\n"
          "GaussZoneNumber = 35\r\nMapProjection = 2\r\nUTMLongitude0 = 21.5\r\n");
    Write(GlobalFile(), std::string("SmoothingAngle = ") + c.text + "\r\n");
    SettingsPair pair;
    Open(pair);
    ProjectionParams p;
    p.Load(&pair);
    EXPECT_EQ(p.GaussOffsetX, 100.5);
    EXPECT_EQ(p.GaussOffsetY, -200.25);
    EXPECT_EQ(p.BesselAngle, 0.0123);
    EXPECT_EQ(p.GaussZoneNumber, 35);
    EXPECT_EQ(p.MapProjection, 2);
    EXPECT_EQ(p.UTMLongitude0, 21.5);
    EXPECT_EQ(p.SmoothingAngle, c.smoothing) << c.text;
    // The limit applies to the record alone; the pair still holds the text as it was written in
    // the file.
    const char* kept = GetSettingsFile(&pair, 1)->Find("SmoothingAngle");
    ASSERT_NE(kept, nullptr);
    EXPECT_STREQ(kept, c.text);
  }
}

TEST_F(ProjectionSettingsTest, SaveAndLoadKeepOffsetsToTheMicrometre) {
  ProjectionParams p;
  // Has more digits than the six decimals stored. It is written as 7124534.287721, about 2e-7 away
  // and within the tolerance below.
  p.GaussOffsetX = 7124534.28772081234;
  p.GaussOffsetY = -6134074.6781065;
  p.BesselAngle = 0.012345678;
  p.SmoothingAngle = 0.75;
  p.GaussZoneNumber = -3;
  p.MapProjection = 2;
  p.UTMLongitude0 = 27.125;
  {
    // This pair ends with the block, and the second one is opened afresh, so the values read below
    // come from the files.
    SettingsPair pair;
    Open(pair);
    EXPECT_EQ(p.Save(&pair), 0);
    ASSERT_EQ(SaveSettingsPair(&pair), 0);
  }
  SettingsPair pair;
  Open(pair);
  ProjectionParams q;
  q.Load(&pair);
  EXPECT_NEAR(q.GaussOffsetX, p.GaussOffsetX, 1e-6);
  EXPECT_NEAR(q.GaussOffsetY, p.GaussOffsetY, 1e-6);
  EXPECT_NEAR(q.BesselAngle, p.BesselAngle, 1e-6);
  // 0.75 and 27.125 are exact both in six decimals and in binary, so they can be compared without
  // a tolerance.
  EXPECT_EQ(q.SmoothingAngle, 0.75);
  EXPECT_EQ(q.GaussZoneNumber, -3);
  EXPECT_EQ(q.MapProjection, 2);
  EXPECT_EQ(q.UTMLongitude0, 27.125);
  // The smoothing belongs to the global file and must not turn up in the map's file.
  EXPECT_EQ(GetSettingsFile(&pair, 0)->Find("SmoothingAngle"), nullptr);
}

TEST_F(ProjectionSettingsTest, WithoutPairNothingChanges) {
  ProjectionParams p;
  p.GaussOffsetX = 1.0;
  // Lies outside 0 to 1 on purpose: without a pair Load returns early enough that not even the
  // limit is applied.
  p.SmoothingAngle = 7.0;
  EXPECT_EQ(p.Load(nullptr), 0);
  EXPECT_EQ(p.GaussOffsetX, 1.0);
  EXPECT_EQ(p.SmoothingAngle, 7.0);
  EXPECT_EQ(p.Save(nullptr), 0);
}

// --- Degrees, minutes, seconds ----------------------------------------------

TEST(DmsTest, RadiansSplitIntoTruncatedParts) {
  // The parts are cut towards zero and each carries the sign, so -37.5 degrees give -37 and -30.
  // Degrees and minutes are compared exactly: pi/4 has to give 45 0 0, not 44 59 and nearly 60
  // seconds through a rounding error.
  struct Case {
    const char* name;
    double angle;
    double d, m, s;
  } cases[] = {
      {"pi/4", std::numbers::pi / 4.0, 45, 0, 0},
      {"55.75 deg", 55.75 * kDeg, 55, 45, 0},
      {"-37.5 deg", -37.5 * kDeg, -37, -30, 0},
      {"37 37 12.5", (37.0 + 37.0 / 60.0 + 12.5 / 3600.0) * kDeg, 37, 37, 12.5},
      {"zero", 0.0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    double d = 99, m = 99, s = 99;
    EXPECT_EQ(RadiansToDms(c.angle, &d, &m, &s), 0);
    EXPECT_EQ(d, c.d) << c.name;
    EXPECT_EQ(m, c.m) << c.name;
    EXPECT_NEAR(s, c.s, 1e-8) << c.name;
  }
  double m = 99;
  // Outputs passed as null are skipped, and the minutes come out the same without them.
  EXPECT_EQ(RadiansToDms(55.75 * kDeg, nullptr, &m, nullptr), 0);
  EXPECT_EQ(m, 45.0);
}

TEST(DmsTest, DegreesMinutesSecondsToRadians) {
  double a = 0;
  EXPECT_EQ(DmsToRadians(55, 45, 0, &a), 0);
  const double expected = 55.75 * std::numbers::pi / 180.0;
  // Allows one step to the next double, as a different order of the operations may round the last
  // bit differently.
  EXPECT_LE(std::fabs(a - expected), std::nextafter(expected, 10.0) - expected);

  // The coordinate search's example: 55 45 0 and 37 37 0.
  DmsToRadians(37, 37, 0, &a);
  // The example has five decimals, so the tolerance is half a unit of the last one.
  EXPECT_NEAR(a, 0.65653, 5e-6);
  DmsToRadians(55, 45, 0, &a);
  EXPECT_NEAR(a, 0.97302, 5e-6);

  // And back through the split.
  double d, m, s;
  // A negative angle needs the minus on every part, which matches what the split returns.
  DmsToRadians(-12, -7, -30.25, &a);
  RadiansToDms(a, &d, &m, &s);
  EXPECT_EQ(d, -12.0);
  EXPECT_EQ(m, -7.0);
  EXPECT_NEAR(s, -30.25, 1e-8);

  EXPECT_EQ(DmsToRadians(1, 2, 3, nullptr), 0);
}

}  // namespace
