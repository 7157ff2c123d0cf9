// Following a fix along a route: the segment match with its direction
// test, the next manoeuvre, lengths, and whole updates with their prompts,
// arrival, off-route count and re-plan decision, on small routes made in
// code.
#include "gps/route_follow.h"

#include <gtest/gtest.h>

#include <vector>

#include "gps/tests/guide_fakes.h"
#include "gps/voice_prompts.h"
#include "platform/display/driver.h"

namespace {

using guide_test::NotingPlayer;
using guide_test::PromptFolder;
using Names = std::vector<std::string>;

// A route of points, each with the count of edges at its node (3 makes a
// junction).
struct TestRoute {
  TestRoute(std::vector<IntPoint> pts, std::vector<int> edges) : points(std::move(pts)) {
    for (int e : edges) nodes.push_back(RouteNodeEntry{0, 0, static_cast<std::int16_t>(e), 0});
  }
  RouteShape Shape() const { return RouteShape{points.data(), nodes.data(), static_cast<int>(points.size())}; }
  std::vector<IntPoint> points;
  std::vector<RouteNodeEntry> nodes;
};

TEST(RouteMatch, PointAgainstASegment) {
  struct Case {
    const char* name;
    IntPoint p, a, b;
    double distance;
    std::int32_t toFoot, fromFoot, footX, footY;
  };
  const Case cases[] = {
      {"foot inside", {30, 40}, {0, 0}, {100, 0}, 40, 30, 70, 30, 0},
      {"foot truncated", {33, -5}, {0, 0}, {100, 100}, 26.870057685088806, 19, 121, 14, 14},
      {"before the start", {-30, 40}, {0, 0}, {100, 0}, 50, 0, 100, 0, 0},
      {"on the start", {0, 7}, {0, 0}, {100, 0}, 7, 0, 100, 0, 0},
      {"beyond the end", {130, -40}, {0, 0}, {100, 0}, 50, 100, 0, 100, 0},
      {"segment without length", {3, 4}, {0, 0}, {0, 0}, 5, 0, 0, 0, 0},
      {"a long part truncated", {0, 0}, {-1, -1}, {2, 2}, 0, 1, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SegmentMatch m;
    PointSegmentDistance(c.p, c.a, c.b, &m);
    EXPECT_DOUBLE_EQ(m.distance, c.distance);
    EXPECT_EQ(m.toFoot, c.toFoot);
    EXPECT_EQ(m.fromFoot, c.fromFoot);
    EXPECT_EQ(m.footX, c.footX);
    EXPECT_EQ(m.footY, c.footY);
  }
}

TEST(RouteMatch, NearestSegmentAlongTheDirectionOfTravel) {
  // East 0..100, north to (100, 100), back west to (0, 100).
  const std::vector<IntPoint> u = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  SegmentMatch m;
  FindNearestSegment(u.data(), 4, {50, 90}, 0, &m);
  // Heading east: the westward segment, nearest, points against it.
  EXPECT_EQ(m.segment, 1);
  EXPECT_DOUBLE_EQ(m.distance, 50);
  FindNearestSegment(u.data(), 4, {50, 90}, 180, &m);
  EXPECT_EQ(m.segment, 2);
  EXPECT_DOUBLE_EQ(m.distance, 10);
  EXPECT_EQ(m.toFoot, 50);
  // Heading 160 from a westward segment still counts, 161 does not.
  const std::vector<IntPoint> west = {{100, 0}, {0, 0}};
  FindNearestSegment(west.data(), 2, {50, 5}, 20, &m);
  EXPECT_EQ(m.segment, 0);
  FindNearestSegment(west.data(), 2, {50, 5}, 19, &m);
  EXPECT_EQ(m.segment, -1);
  FindNearestSegment(west.data(), 2, {50, 5}, 340, &m);
  EXPECT_EQ(m.segment, 0);
  // No segments, or one point.
  FindNearestSegment(west.data(), 1, {50, 5}, 0, &m);
  EXPECT_EQ(m.segment, -1);
  // Of two segments equally near, the first.
  FindNearestSegment(u.data(), 3, {50, 50}, 45, &m);
  EXPECT_EQ(m.segment, 0);
  EXPECT_DOUBLE_EQ(m.distance, 50);
}

TEST(RouteMatch, NextManoeuvreAndLengths) {
  // East, a junction turning 10 degrees, a junction turning left, a node
  // without a junction, the finish.
  const TestRoute r({{0, 0}, {300, 0}, {600, 53}, {600, 400}, {600, 800}}, {2, 3, 3, 2, 1});
  std::int32_t angle = 99;
  EXPECT_EQ(FindNextManeuver(0, r.Shape(), 18, &angle), 2);
  EXPECT_EQ(angle, 80);
  EXPECT_EQ(FindNextManeuver(0, r.Shape(), -1, &angle), 1);
  EXPECT_EQ(angle, 10);
  EXPECT_EQ(FindNextManeuver(2, r.Shape(), -1, &angle), -1);
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(FindNextManeuver(1, r.Shape(), 80, &angle), -1);
  EXPECT_EQ(FindNextManeuver(1, r.Shape(), 79, &angle), 2);
  // A junction at the last point is none.
  const TestRoute end({{0, 0}, {100, 0}, {100, 100}}, {3, 3, 3});
  EXPECT_EQ(FindNextManeuver(0, end.Shape(), -1, &angle), 1);
  EXPECT_EQ(FindNextManeuver(1, end.Shape(), -1, &angle), -1);

  EXPECT_EQ(PolylineLength(0, r.points.data(), 5), 300 + 305 + 347 + 400);  // 304.6 + 347 rounded as a sum
  EXPECT_EQ(PolylineLength(3, r.points.data(), 5), 400);
  EXPECT_EQ(PolylineLength(4, r.points.data(), 5), 0);
  const std::vector<IntPoint> half = {{0, 0}, {1, 1}, {2, 2}};  // 2.828
  EXPECT_EQ(PolylineLength(0, half.data(), 3), 3);
  const std::vector<IntPoint> below = {{0, 0}, {1, 1}};  // 1.414
  EXPECT_EQ(PolylineLength(0, below.data(), 2), 1);
}

// Whole updates, with the prompts of a real sound folder on a 1 m map.
class FollowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(prompts_.Load(folder_.Folder().c_str(), &player_, &folder_.settings), 0);
    params_.DeltaRoute = 50;
    params_.DeltaFinish = 50;
    params_.DeltaCalc = 100;
    params_.CounterFilter = 5;
  }
  FollowResult Update(const TestRoute& r, IntPoint p, int heading = 0, int voice = 1, int replan = 1,
                      double factor = 1.0) {
    ClearMeasures(&state_, &flags_);
    return FollowRoute(r.Shape(), p, heading, factor, params_, voice, replan, &prompts_, &state_, &flags_);
  }

  display::HeadlessDriver driver_;
  PromptFolder folder_;
  NotingPlayer player_;
  PromptList prompts_;
  GuideParams params_;
  GuideState state_{};
  GuideFlags flags_;
};

TEST_F(FollowTest, MeasuresAlongTheRoute) {
  // East 1000 m, a left turn at a junction, north 500 m.
  const TestRoute r({{0, 0}, {1000, 0}, {1000, 500}}, {2, 3, 1});
  EXPECT_EQ(Update(r, {250, 20}), FollowResult::kOnRoute);
  EXPECT_EQ(state_.RouteLength, 1500);
  EXPECT_EQ(state_.Covered, 250);
  EXPECT_EQ(state_.PreviousCovered, 0);
  EXPECT_EQ(state_.ToManoeuvre, 750);
  EXPECT_EQ(state_.TurnAngle, 90);
  EXPECT_EQ(StateOfFlags(flags_), 0);
  EXPECT_TRUE(player_.played.empty());  // 750 m: between the intervals
  // On the second leg: the finish ahead, no turn.
  EXPECT_EQ(Update(r, {990, 300}, 90), FollowResult::kOnRoute);
  EXPECT_EQ(state_.Covered, 1300);
  EXPECT_EQ(state_.ToManoeuvre, 200);
  EXPECT_EQ(state_.TurnAngle, 0);
  // On a map of 2 m units the same points measure twice as long.
  EXPECT_EQ(Update(r, {250, 20}, 0, 1, 1, 2.0), FollowResult::kOnRoute);
  EXPECT_EQ(state_.RouteLength, 3000);
  EXPECT_EQ(state_.Covered, 500);
  EXPECT_EQ(state_.ToManoeuvre, 1500);
}

TEST_F(FollowTest, PromptsBeforeTheTurnAndOnArrival) {
  const TestRoute r({{0, 0}, {1000, 0}, {1000, 500}}, {2, 3, 1});
  Update(r, {500, 0});  // 500 m
  Update(r, {600, 0});  // 400 m, the same prompt
  Update(r, {880, 0});  // 120 m
  Update(r, {940, 0});  // 60 m
  Update(r, {1000, 30}, 90);
  Update(r, {1000, 460}, 90);  // inside DeltaFinish
  EXPECT_EQ(flags_.Arrived, 1);
  EXPECT_EQ(StateOfFlags(flags_), 2);
  Update(r, {1000, 480}, 90);
  EXPECT_EQ(player_.played, (Names{"500l.wav", "100l.wav", "50l.wav", "end.wav"}));
  // Arrival plays once per route: forgotten with the route, it plays again.
  flags_.Arrived = 0;
  prompts_.ForgetLast();
  Update(r, {1000, 480}, 90);
  EXPECT_EQ(player_.played.back(), "end.wav");
  EXPECT_EQ(player_.played.size(), 5u);
  // Voice off: arrival is noted, nothing plays.
  flags_.Arrived = 0;
  Update(r, {1000, 480}, 90, 0);
  EXPECT_EQ(flags_.Arrived, 1);
  EXPECT_EQ(player_.played.size(), 5u);
}

TEST_F(FollowTest, TheTurnAheadComesBeforeASlightJunction) {
  // A junction turning 10 degrees at 300 m, the left turn at 600 m.
  const TestRoute r({{0, 0}, {300, 0}, {600, 53}, {600, 800}}, {2, 3, 3, 1});
  // 500 m to the turn: its prompt; the slight junction is not tried.
  Update(r, {100, 0});
  EXPECT_EQ(player_.played, (Names{"500l.wav"}));
  EXPECT_EQ(state_.ToManoeuvre, 505);
  EXPECT_EQ(state_.TurnAngle, 80);
  // 350 m to the turn: no prompt there, so the junction 50 m ahead says
  // straight on (it turns by less than 19 degrees); the indicator still
  // shows the turn.
  driver_.AdvanceTime(30000);
  Update(r, {250, 0});
  EXPECT_EQ(player_.played, (Names{"500l.wav", "pryamo.wav"}));
  EXPECT_EQ(state_.ToManoeuvre, 355);
  EXPECT_EQ(state_.TurnAngle, 80);
}

TEST_F(FollowTest, OffTheRouteCountsThenPlansAgain) {
  const TestRoute r({{0, 0}, {1000, 0}}, {2, 1});
  // 120 m from the route: five updates count, the sixth re-plans.
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(Update(r, {500, 120}), FollowResult::kOffRoute) << i;
    EXPECT_EQ(flags_.OffCount, i);
    EXPECT_EQ(flags_.OffRoute, 0);
    EXPECT_EQ(state_.RouteLength, 0);  // nothing measured
  }
  EXPECT_EQ(Update(r, {500, 120}), FollowResult::kReplan);
  EXPECT_EQ(StateOfFlags(flags_), 1);
  // Re-planning off, or 70 m away: counted, never re-planned.
  EXPECT_EQ(Update(r, {500, 120}, 0, 1, 0), FollowResult::kOffRoute);
  EXPECT_EQ(flags_.OffRoute, 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Update(r, {500, 70}), FollowResult::kOffRoute);
  EXPECT_EQ(flags_.OffCount, 17);
  // Back on the route the count starts again.
  EXPECT_EQ(Update(r, {500, 50}), FollowResult::kOnRoute);
  EXPECT_EQ(flags_.OffCount, 0);
  EXPECT_EQ(StateOfFlags(flags_), 0);
  // Driving against the route leaves no segment: re-planned however near.
  for (int i = 0; i < 5; ++i) Update(r, {500, 0}, 180);
  EXPECT_EQ(Update(r, {500, 0}, 180), FollowResult::kReplan);
}

TEST(GuideParamsTest, MetresInTheSettingsWorldUnitsInTheGuide) {
  PromptFolder folder;
  GuideParams p;
  ASSERT_EQ(LoadSaveGuideParams(&folder.settings, 0.5, 1, &p), 0);
  EXPECT_EQ(p.DeltaRoute, 100);
  EXPECT_EQ(p.DeltaFinish, 100);
  EXPECT_EQ(p.DeltaCalc, 200);
  EXPECT_EQ(p.Alpha, 15);
  EXPECT_EQ(p.CounterFilter, 5);
  // Small values keep their minimums; a factor of 0 counts as 1.
  SetSettingDouble(&folder.settings, "DeltaRoute", 1.0, kSettingsByKey);
  SetSettingDouble(&folder.settings, "DeltaFinish", 0.2, kSettingsByKey);
  SetSettingDouble(&folder.settings, "DeltaCalc", 2.9, kSettingsByKey);
  SetSettingDouble(&folder.settings, "CounterFilter", 7.9, kSettingsByKey);
  ASSERT_EQ(LoadSaveGuideParams(&folder.settings, 0.0, 1, &p), 0);
  EXPECT_EQ(p.DeltaRoute, 2);
  EXPECT_EQ(p.DeltaFinish, 1);
  EXPECT_EQ(p.DeltaCalc, 3);
  EXPECT_EQ(p.CounterFilter, 7);
  // Written back in metres.
  p.DeltaRoute = 40;
  ASSERT_EQ(LoadSaveGuideParams(&folder.settings, 2.5, 0, &p), 0);
  EXPECT_DOUBLE_EQ(GetSettingDouble(&folder.settings, "DeltaRoute", 0, kSettingsByKey), 100.0);
  EXPECT_DOUBLE_EQ(GetSettingDouble(&folder.settings, "CounterFilter", 0, kSettingsByKey), 7.0);
  EXPECT_EQ(SettingsSlotForKey(&folder.settings, "DeltaCalc", kSettingsByKey), 1);
  EXPECT_EQ(LoadSaveGuideParams(nullptr, 1.0, 1, &p), -1);
}

TEST(SpeedWarning, OnceUntilTheSpeedFallsBack) {
  std::int32_t warned = 0;
  EXPECT_FALSE(SpeedWarningDue(60.0, 60, &warned));
  EXPECT_TRUE(SpeedWarningDue(61.0, 60, &warned));
  EXPECT_FALSE(SpeedWarningDue(75.0, 60, &warned));
  EXPECT_EQ(warned, 1);
  EXPECT_FALSE(SpeedWarningDue(60.0, 60, &warned));
  EXPECT_EQ(warned, 0);
  EXPECT_TRUE(SpeedWarningDue(60.5, 60, &warned));
  // No limit: nothing changes.
  EXPECT_FALSE(SpeedWarningDue(200.0, 0, &warned));
  EXPECT_EQ(warned, 1);
}

}  // namespace
