// The route guide behind the real GPS receiver: a recorded drive replayed
// through the receiver's poll, the engine handing each fix to the guide, the
// prompts heard in order at their distances and the arrival; a drive that
// leaves the route is planned again from the GPS position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gps/gps_factories.h"
#include "gps/gps_receiver.h"
#include "gps/route_guide.h"
#include "gps/tests/guide_fakes.h"
#include "mapdata/map_engine.h"
#include "platform/display/driver.h"
#include "tools/mapset/demo_drive.h"

namespace {

using guide_test::CountingHost;
using guide_test::GuideNet;
using guide_test::PromptFolder;
using Names = std::vector<std::string>;

EngineFactories DriveFactories() {
  EngineFactories f;
  InstallGpsFactories(&f);
  f.routeNet = [](MapEngine*) -> std::unique_ptr<RouteNetBase> { return std::make_unique<GuideNet>(); };
  return f;
}

class GuideDriveTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::u16string f = folder_.Folder();
    std::copy(f.begin(), f.end(), engine_.MapFolder);
    SetFolderList(&engine_.Folders, engine_.MapFolder, nullptr);
    OpenSettingsFile(engine_.GetSettings(), 0, (f + u"set.txt").c_str());
    OpenSettingsFile(engine_.GetSettings(), 1, (f + u"setglb.txt").c_str());
    engine_.Projection = mapset::DemoProjection();
    engine_.Config.ScaleFactor = 1.0f;
    net().SetEngine(&engine_, 1.0);
    ASSERT_NE(engine_.Gps, nullptr);
    ASSERT_EQ(engine_.Gps->LoadSettings(&engine_), 0);
    engine_.Guide = CreateRouteGuide(&engine_);
    ASSERT_NE(engine_.Guide, nullptr);
    engine_.Guide->SetVoiceSwitch(1);
    engine_.Guide->SetReplanSwitch(1);
  }
  void TearDown() override { engine_.Gps->Close(); }

  GuideNet& net() { return static_cast<GuideNet&>(*engine_.Routes); }
  // Replays the drive through the corners, one poll a tick, to its end.
  void Drive(const std::vector<IntPoint>& corners) {
    const std::string log = mapset::DriveLog(engine_.Projection, corners);
    ASSERT_EQ(mapset::WriteFileBytes((folder_.Folder() + u"drive.log").c_str(),
                                     std::vector<BYTE>(log.begin(), log.end())),
              0);
    auto* gps = static_cast<GpsReceiver*>(engine_.Gps.get());
    GpsPortSettings* port = gps->GetPortSettings();
    const std::u16string name = u"drive.log";
    std::copy(name.begin(), name.end() + 1, port->ReplayFile);
    port->ReplayOn = 1;
    ASSERT_EQ(gps->Open(), 0);
    for (int tick = 0; tick < 5000; ++tick) {
      driver_.AdvanceTime(1100);
      if (engine_.PollGps(&host_) == MapEngine::kPollReplayEnded) return;
    }
    FAIL() << "the replay did not end";
  }
  Names Sounds() const { return guide_test::SoundsOf(driver_.Log()); }

  display::HeadlessDriver driver_;
  PromptFolder folder_;
  MapEngine engine_{DriveFactories()};
  CountingHost host_;
};

TEST_F(GuideDriveTest, PromptsInOrderAlongTheRouteAndTheArrival) {
  // North 1300 m on Мостовая, right at the junction, east 1400 m.
  const std::vector<IntPoint> route = {{2500, 2600}, {2500, 3900}, {3900, 3900}};
  net().SetRoute(route, {2, 4, 1});
  Drive(route);
  EXPECT_EQ(Sounds(), (Names{"1000r.wav", "500r.wav", "200r.wav", "100r.wav", "50r.wav", "end.wav"}));
  EXPECT_EQ(engine_.Guide->GetState()->State, 2);
  EXPECT_TRUE(net().inserts.empty());
}

TEST_F(GuideDriveTest, ADetourIsPlannedAgainFromTheGpsPosition) {
  // The route goes north on Мостовая; the car turns east after 300 m and
  // keeps going, 600 m off the route.
  net().SetRoute({{2500, 2600}, {2500, 3900}, {3900, 3900}}, {2, 4, 1});
  net().FinishX = 3900;
  net().FinishY = 3900;
  net().planned = {{3900, 2900}, {3900, 3900}};
  net().plannedEdges = {3, 1};
  net().fromStart = true;
  Drive({{2500, 2600}, {2500, 2900}, {3500, 2900}});
  ASSERT_GE(net().inserts.size(), 1u);
  const GuideNet::Insert& start = net().inserts[0];
  EXPECT_EQ(start.name, "\xD1\xF2\xE0\xF0\xF2: GPS");
  // Planned from where the car was then: on its detour, more than 100 m
  // (DeltaCalc) from the route.
  EXPECT_NEAR(start.y, 2900, 1);
  EXPECT_GT(start.x, 2600);
  EXPECT_LT(start.x, 3500);
  // Once: the car then drives along the new route.
  EXPECT_EQ(net().calcs, 1);
  EXPECT_EQ(host_.redraws, 1);
  EXPECT_EQ(engine_.Guide->GetState()->State, 0);
  EXPECT_EQ(engine_.Guide->GetState()->TurnAngle, 90);
}

}  // namespace
