// Where the demo town lies and the log of its drive.
#include "tools/mapset/demo_drive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>

#include "core/settings.h"
#include "tools/mapset/demo_town.h"
#include "tools/mapset/temp_folder.h"

namespace {

constexpr double kDeg = 180.0 / std::numbers::pi;

double RoundTripError(const ProjectionParams& p, double x, double y) {
  double b = 0, l = 0, h = 0, x2 = 0, y2 = 0;
  ProjectInverse(p, x, y, 0.0, &b, &l, &h);
  ProjectForward(p, b, l, h, &x2, &y2, nullptr);
  return std::hypot(x2 - x, y2 - y);
}

// The projection as the engine loads it from the written "set.txt".
TEST(DemoDrive, TheTownsProjectionAgreesBothWays) {
  const mapset::TempFolder dir("fwr_drive_");
  ASSERT_EQ(mapset::WriteDemoTown(dir.Folder().c_str()), 0);
  SettingsPair pair;
  ASSERT_EQ(OpenSettingsFile(&pair, 0, (dir.Folder() + u"set.txt").c_str()), 0);
  ProjectionParams p;
  ASSERT_EQ(p.Load(&pair), 0);
  EXPECT_EQ(p.GaussZoneNumber, 7);
  for (const auto& [x, y] : {std::pair{3200.0, 2900.0}, {0.0, 0.0}, {6399.0, 5799.0}, {0.0, 5799.0}}) {
    SCOPED_TRACE(x);
    EXPECT_LT(RoundTripError(p, x, y), 1.0);
  }
  // The centre lies where the keys say.
  double b = 0, l = 0;
  ProjectInverse(p, 3200.0, 2900.0, 0.0, &b, &l, nullptr);
  EXPECT_NEAR(b * kDeg, 56.0, 1e-6);
  EXPECT_NEAR(l * kDeg, 38.0, 1e-6);
  // Without the town's keys the two directions disagree.
  EXPECT_GT(RoundTripError(ProjectionParams(), 3200.0, 2900.0), 1000.0);
}

TEST(DemoDrive, TheLogDrivesTheRouteOnceASecond) {
  const std::string log = mapset::DemoDriveLog(mapset::DemoProjection());
  std::istringstream in(log);
  std::string line;
  int seconds = 0;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    ASSERT_GE(line.size(), 6u);
    ASSERT_EQ(line.back(), '\r');
    const std::size_t star = line.find('*');
    ASSERT_NE(star, std::string::npos);
    unsigned sum = 0;
    for (std::size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
    EXPECT_EQ(std::strtoul(line.substr(star + 1, 2).c_str(), nullptr, 16), sum) << line;
    if (line.rfind("$GPGGA", 0) == 0) ++seconds;
  }
  EXPECT_EQ(lines, 4 * seconds);
  // 5.85 km at up to 50 km/h: between seven and nine minutes.
  EXPECT_GT(seconds, 7 * 60);
  EXPECT_LT(seconds, 9 * 60);
}

}  // namespace
