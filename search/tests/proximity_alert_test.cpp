// The proximity alert on a list of points: the circle's edge in world units
// for unit factors 1 and 2, one play per entry into the circle, and points
// whose alert is off.
#include <gtest/gtest.h>

#include <climits>

#include "search/mapped_file_cache.h"
#include "search/proximity_alert.h"
#include "search/tests/search_fixture.h"

namespace {

using search_test::Plays;
using search_test::Point;

class ProximityAlertTest : public search_test::MapFolderTest {
 protected:
  void SetUp() override {
    MapFolderTest::SetUp();
    WriteNote("n.wav");
    ASSERT_EQ(cache_.SetFolder(SoundFolder().c_str()), 0);
    note_ = cache_.HandleOf(cache_.Get(u"n.wav"));
    ASSERT_NE(note_, 0u);
  }
  // One point at the origin with the radius and the note; (x, y) checked.
  void Check(std::int32_t x, std::int32_t y, double scale) { RunProximityAlert(&points_, x, y, scale, &cache_); }
  void OnePoint(std::int32_t radius) {
    points_.Free();
    PointRecord p = Point(0, 0, "p", radius);
    p.soundHandle = note_;
    ASSERT_EQ(points_.Add(p), 0);
  }

  MappedFileCache cache_{&search_test::MakeRecordingPlayer};
  PointRecordArray points_;
  std::uint32_t note_ = 0;
};

TEST_F(ProximityAlertTest, TheRadiusInMetresBecomesWorldUnitsByTheFactor) {
  struct Case {
    double scale;
    std::int32_t x, y;
    bool inside;
  };
  const Case cases[] = {
      {1.0, 100, 0, true},  {1.0, 101, 0, false}, {1.0, 60, 80, true},   {1.0, 61, 80, false},
      {2.0, 50, 0, true},   {2.0, 51, 0, false},  {2.0, 0, -50, true},   {0.5, 200, 0, true},
      {0.5, 201, 0, false}, {0.0, 100, 0, true},  {-1.0, 101, 0, false},
  };
  for (const Case& c : cases) {
    OnePoint(100);
    Plays().clear();
    Check(c.x, c.y, c.scale);
    EXPECT_EQ(points_.At(0)->inside, c.inside ? 1 : 0) << c.scale << " at " << c.x << "," << c.y;
    EXPECT_EQ(Plays().size(), c.inside ? 1u : 0u) << c.scale << " at " << c.x << "," << c.y;
  }
}

TEST_F(ProximityAlertTest, PlaysOncePerEntryIntoTheCircle) {
  OnePoint(100);
  const struct {
    std::int32_t x;
    std::size_t plays;
  } drive[] = {{300, 0}, {100, 1}, {0, 1}, {-100, 1}, {-101, 1}, {-99, 2}, {50, 2}, {INT_MAX, 2}, {0, 3}};
  for (const auto& step : drive) {
    Check(step.x, 0, 1.0);
    EXPECT_EQ(Plays().size(), step.plays) << "at " << step.x;
  }
}

TEST_F(ProximityAlertTest, PointsWithoutAlertOrNoteStaySilent) {
  // A negative radius is never inside and loses a flag it had.
  OnePoint(-1);
  points_.At(0)->inside = 1;
  Check(0, 0, 1.0);
  EXPECT_EQ(points_.At(0)->inside, 0);
  // Without a note the flag follows the position all the same.
  PointRecord quiet = Point(1000, 1000, "quiet", 10);
  ASSERT_EQ(points_.Add(quiet), 0);
  Check(1000, 1005, 1.0);
  EXPECT_EQ(points_.At(1)->inside, 1);
  // A handle of no entry plays nothing.
  points_.At(1)->inside = 0;
  points_.At(1)->soundHandle = 99;
  Check(1000, 1005, 1.0);
  EXPECT_EQ(points_.At(1)->inside, 1);
  EXPECT_TRUE(Plays().empty());
  // Far corners of the map: differences wider than 32 bits stay outside.
  PointRecord corner = Point(INT_MIN, INT_MIN, "corner", INT_MAX);
  ASSERT_EQ(points_.Add(corner), 0);
  Check(INT_MAX, INT_MAX, 1.0);
  EXPECT_EQ(points_.At(2)->inside, 0);
}

}  // namespace
