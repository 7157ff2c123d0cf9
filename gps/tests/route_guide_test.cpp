// The route guide on an engine of fakes: made with its prompts and
// parameters, a drive along a small route heard in the headless sound log,
// the start put at the fix when there is no route, re-planning after leaving
// the route (again at every update while it fails), the indicator's state
// and the turn panel's two boxes.
#include "gps/route_guide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gps/gps_receiver_base.h"
#include "gps/tests/guide_fakes.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/display/driver.h"
#include "render/map_renderer_base.h"
#include "routing/route_net_base.h"

namespace {

using guide_test::CountingHost;
using guide_test::GuideNet;
using guide_test::PromptFolder;
using Names = std::vector<std::string>;

class GuideGps : public GpsReceiverBase {
 public:
  GuideGps() { fix.Reset(); }
  int IsActive() override { return active; }
  int HasFix() override { return fix.time != -1 ? 1 : 0; }
  const GpsFix* GetFix() override { return &fix; }
  int GetFlagStartGPS() override { return flagStart; }
  // At (x, y) metres, heading degrees counter-clockwise from east.
  void At(double x, double y, double headingDeg, double speed = 40.0) {
    fix.x = x;
    fix.y = y;
    fix.heading = headingDeg * std::numbers::pi / 180.0;
    fix.speed = speed;
    fix.time = 36000;
  }
  GpsFix fix;
  int active = 1;
  int flagStart = 0;
};

struct DrawCall {
  std::string what;
  std::int32_t l, t, r, b;
  COLORREF background, arrow, text;
  int bound, cross;
  std::int32_t turnClass;
};

class RecordingRenderer : public MapRendererBase {
 public:
  int DrawGuidanceScreen(CDC*, const GuideState* s, int l, int t, int r, int b) override {
    calls.push_back({"screen", l, t, r, b, 0, 0, 0, 0, 0, s->TurnClass});
    return 0;
  }
  int DrawGuidanceBox(CDC*, const GuideState* s, int l, int t, int r, int b, COLORREF background, COLORREF arrow,
                      COLORREF text, int bound, int cross) override {
    calls.push_back({"small", l, t, r, b, background, arrow, text, bound, cross, s->TurnClass});
    return 0;
  }
  int DrawManoeuvreBox(CDC*, const GuideState* s, int l, int t, int r, int b) override {
    calls.push_back({"large", l, t, r, b, 0, 0, 0, 0, 0, s->TurnClass});
    return 0;
  }
  std::vector<DrawCall> calls;
};

EngineFactories GuideFactories() {
  EngineFactories f;
  f.routeNet = [](MapEngine*) -> std::unique_ptr<RouteNetBase> { return std::make_unique<GuideNet>(); };
  f.gpsReceiver = [](MapEngine*) -> std::unique_ptr<GpsReceiverBase> { return std::make_unique<GuideGps>(); };
  return f;
}

class RouteGuideTest : public testing::Test {
 protected:
  void SetUp() override {
    net().SetEngine(&engine_, 1.0);
    engine_.Config.ScaleFactor = 1.0f;
    const std::u16string folder = folder_.Folder();
    std::copy(folder.begin(), folder.end(), engine_.MapFolder);
    SetFolderList(&engine_.Folders, engine_.MapFolder, nullptr);
    OpenSettingsFile(engine_.GetSettings(), 0, (folder + u"set.txt").c_str());
    OpenSettingsFile(engine_.GetSettings(), 1, (folder + u"setglb.txt").c_str());
  }
  void MakeGuide() {
    engine_.Guide = CreateRouteGuide(&engine_);
    ASSERT_NE(engine_.Guide, nullptr);
    guide().SetVoiceSwitch(1);
    guide().SetReplanSwitch(1);
  }
  GuideNet& net() { return static_cast<GuideNet&>(*engine_.Routes); }
  GuideGps& gps() { return static_cast<GuideGps&>(*engine_.Gps); }
  RouteGuide& guide() { return static_cast<RouteGuide&>(*engine_.Guide); }
  int Update(double x, double y, double heading, double speed = 40.0) {
    gps().At(x, y, heading, speed);
    return guide().OnGpsUpdate(&host_);
  }
  Names Sounds() const {
    Names out;
    for (const std::string& line : driver_.Log()) {
      if (line.rfind("sound ", 0) == 0) out.push_back(line.substr(6, line.find(' ', 6) - 6));
    }
    return out;
  }

  display::HeadlessDriver driver_;
  PromptFolder folder_;
  MapEngine engine_{GuideFactories()};
  CountingHost host_;
};

TEST_F(RouteGuideTest, MadeWithItsPromptsParametersAndPanel) {
  SetSettingDouble(engine_.GetSettings(), "DeltaRoute", 30.0, kSettingsByKey);
  engine_.Config.ScaleFactor = 0.5f;
  MakeGuide();
  EXPECT_EQ(guide().GetPromptList()->Count(), 39);
  const GuideParams* p = guide().GetParams();
  EXPECT_EQ(p->DeltaRoute, 60);
  EXPECT_EQ(p->DeltaFinish, 100);
  EXPECT_EQ(p->DeltaCalc, 200);
  EXPECT_EQ(p->CounterFilter, 5);
  EXPECT_TRUE(driver_.MessageBoxes().empty());

  ScreenPanelBase* panel = guide().GetPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Type, kPanelGuide);
  EXPECT_EQ(panel->GetGuideBox(), panel);
  EXPECT_EQ(panel->X1, 3);
  EXPECT_EQ(panel->Y1, 2);
  EXPECT_EQ(panel->DX, 80);
  EXPECT_EQ(panel->DY, 100);
  EXPECT_EQ(panel->Cross, 0);
  EXPECT_EQ(guide().IsPanelShown(), 1);
  guide().ShowPanel(0);
  EXPECT_EQ(panel->Show, 0);

  // Saved in metres, into "setglb.txt".
  guide().GetParams()->DeltaCalc = 50;
  EXPECT_EQ(guide().LoadSaveParams(0), 0);
  EXPECT_DOUBLE_EQ(GetSettingDouble(engine_.GetSettings(), "DeltaCalc", 0, kSettingsGlobal), 25.0);
}

TEST_F(RouteGuideTest, WithoutSoundFoldersItSaysSoAndIsMadeAllTheSame) {
  SetFolderList(&engine_.Folders, nullptr, nullptr);
  MakeGuide();
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(guide().GetPromptList()->Count(), 0);
  EXPECT_EQ(CreateRouteGuide(nullptr), nullptr);
}

TEST_F(RouteGuideTest, ADriveAlongTheRouteIsHeardInOrder) {
  MakeGuide();
  // East 1000 m, left at a junction, north 500 m to the finish.
  net().SetRoute({{0, 0}, {1000, 0}, {1000, 500}}, {2, 3, 1});
  for (int x = 0; x < 1000; x += 20) EXPECT_EQ(Update(x, 2, 0), 0) << x;
  EXPECT_EQ(guide().GetState()->TurnAngle, 90);
  EXPECT_EQ(guide().GetState()->State, 0);
  for (int y = 0; y <= 480; y += 20) EXPECT_EQ(Update(1000, y, 90), 0) << y;
  EXPECT_EQ(Sounds(), (Names{"1000l.wav", "500l.wav", "200l.wav", "100l.wav", "50l.wav", "end.wav"}));
  EXPECT_EQ(guide().GetState()->State, 2);
  EXPECT_EQ(guide().GetState()->Covered, 1480);
  // A new route forgets the arrival and the prompts.
  EXPECT_EQ(guide().ResetPrompts(), 0);
  EXPECT_EQ(Update(1000, 480, 90), 0);
  EXPECT_EQ(Sounds().back(), "end.wav");
  EXPECT_EQ(Sounds().size(), 7u);
  EXPECT_EQ(host_.redraws, 0);

  // Voice off: silent, measured all the same.
  guide().SetVoiceSwitch(0);
  guide().ResetPrompts();
  EXPECT_EQ(Update(880, 0, 0), 0);
  EXPECT_EQ(guide().GetState()->ToManoeuvre, 120);
  EXPECT_EQ(Sounds().size(), 7u);
}

TEST_F(RouteGuideTest, TheSpeedWarningPlaysOnceAboveTheLevel) {
  MakeGuide();
  net().SetRoute({{0, 0}, {5000, 0}}, {2, 1});
  Update(100, 0, 0, 61.0);
  Update(120, 0, 0, 70.0);
  Update(140, 0, 0, 60.0);
  Update(160, 0, 0, 62.0);
  EXPECT_EQ(Sounds(), (Names{"speed.wav", "speed.wav"}));
  // Also without a route, but not with the voice off.
  net().SetRoute({}, {});
  guide().SetVoiceSwitch(0);
  Update(180, 0, 0, 50.0);
  Update(200, 0, 0, 90.0);
  EXPECT_EQ(Sounds().size(), 2u);
}

TEST_F(RouteGuideTest, WithoutARouteTheStartGoesToTheFixWhenAFinishIsSet) {
  MakeGuide();
  gps().fix.Reset();
  EXPECT_EQ(guide().OnGpsUpdate(&host_), -1);  // no fix
  // Neither re-planning nor FlagStartGPS: nothing.
  guide().SetReplanSwitch(0);
  net().FinishX = 900;
  net().FinishY = 400;
  EXPECT_EQ(Update(100.7, 50.2, 0), -1);
  EXPECT_TRUE(net().inserts.empty());
  // FlagStartGPS: the start at the fix in map units, a route found.
  gps().flagStart = 1;
  net().planned = {{100, 50}, {900, 50}, {900, 400}};
  net().plannedEdges = {2, 3, 1};
  EXPECT_EQ(Update(100.7, 50.2, 0), 0);
  ASSERT_EQ(net().inserts.size(), 1u);
  EXPECT_EQ(net().inserts[0].x, 100);
  EXPECT_EQ(net().inserts[0].y, 50);
  EXPECT_EQ(net().inserts[0].name, "\xD1\xF2\xE0\xF0\xF2: GPS");  // "Старт: GPS" in the 8-bit code page
  EXPECT_EQ(net().calcs, 1);
  EXPECT_EQ(host_.redraws, 1);
  // With a start set nothing more happens there; the route is followed.
  EXPECT_EQ(Update(300, 50, 0), 0);
  EXPECT_EQ(net().calcs, 1);
  // An inactive receiver measures nothing.
  gps().active = 0;
  EXPECT_EQ(Update(320, 50, 0), -1);
  EXPECT_EQ(guide().GetState()->RouteLength, 0);
}

TEST_F(RouteGuideTest, LeavingTheRoutePlansAgainFromTheFix) {
  MakeGuide();
  net().SetRoute({{0, 0}, {1000, 0}}, {2, 1});
  net().FinishX = 1000;
  Update(400, 0, 0);
  // Five updates 120 m away count; the sixth plans from the fix.
  net().planned = {{500, 120}, {1000, 120}, {1000, 0}};
  net().plannedEdges = {2, 3, 1};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Update(500, 120, 0), -1) << i;
    EXPECT_EQ(guide().GetState()->State, 0);
  }
  EXPECT_EQ(Update(500, 120, 0), 0);
  ASSERT_EQ(net().inserts.size(), 1u);
  EXPECT_EQ(net().inserts[0].x, 500);
  EXPECT_EQ(net().inserts[0].y, 120);
  EXPECT_EQ(net().calcs, 1);
  EXPECT_EQ(guide().Flags().OffCount, 0);
  EXPECT_EQ(guide().GetState()->State, 1);
  // On the new route.
  EXPECT_EQ(Update(600, 120, 0), 0);
  EXPECT_EQ(guide().GetState()->State, 0);
  EXPECT_EQ(guide().GetState()->ToManoeuvre, 400);
}

TEST_F(RouteGuideTest, AFailedPlanTakesTheStartAwayAndIsTriedAtEveryUpdate) {
  MakeGuide();
  net().SetRoute({{0, 0}, {1000, 0}}, {2, 1});
  for (int i = 0; i < 6; ++i) Update(500, 300, 0);
  EXPECT_EQ(net().calcs, 1);
  ASSERT_EQ(net().inserts.size(), 2u);
  EXPECT_EQ(net().inserts[1].x, 0);  // taken away
  EXPECT_EQ(net().inserts[1].y, 0);
  EXPECT_EQ(net().inserts[1].name, "");
  EXPECT_EQ(host_.redraws, 1);
  // No route now, finish set, no start: the next update tries again from
  // the fix, and so does every one after it.
  net().FinishX = 1000;
  net().FinishY = 10;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Update(500, 300, 0), 0);
  EXPECT_EQ(net().calcs, 4);
  // A start snapped to the finish's node is no route to plan.
  net().snappedStart = net().FinishNode;
  Update(500, 300, 0);
  EXPECT_EQ(net().calcs, 4);
  EXPECT_EQ(net().inserts.back().x, 500);
}

TEST_F(RouteGuideTest, ThePanelDrawsTheLargeOrTheSmallIndicator) {
  MakeGuide();
  net().SetRoute({{0, 0}, {1000, 0}, {1000, 500}}, {2, 3, 1});
  Update(400, 0, 0);
  RecordingRenderer renderer;
  ScreenPanelBase* panel = guide().GetPanel();
  EXPECT_EQ(panel->Draw(nullptr, &renderer, 0, 0, 0, 0, 1.0, nullptr), 0);
  GuidePanel& p = guide().Panel();
  p.SizeMode = 0;
  p.X1 = 10;
  p.Y1 = 20;
  p.Alpha = 150;
  p.Cross = 1;
  EXPECT_EQ(panel->Draw(nullptr, &renderer, 0, 0, 0, 0, 1.0, nullptr), 0);
  EXPECT_EQ(p.DX, 80);
  EXPECT_EQ(p.DY, 80);
  EXPECT_EQ(guide().DrawState(nullptr, &renderer, 1, 2, 3, 4), 0);
  ASSERT_EQ(renderer.calls.size(), 3u);
  EXPECT_EQ(renderer.calls[0].what, "large");
  EXPECT_EQ(renderer.calls[0].r, 83);
  EXPECT_EQ(renderer.calls[0].b, 102);
  EXPECT_EQ(renderer.calls[0].turnClass, 1);  // 90 degrees left
  EXPECT_EQ(renderer.calls[1].what, "small");
  EXPECT_EQ(renderer.calls[1].l, 10);
  EXPECT_EQ(renderer.calls[1].t, 20);
  EXPECT_EQ(renderer.calls[1].r, 90);
  EXPECT_EQ(renderer.calls[1].b, 100);
  EXPECT_EQ(renderer.calls[1].background, 150u);
  EXPECT_EQ(renderer.calls[1].arrow, 0x0000FFu);
  EXPECT_EQ(renderer.calls[1].text, 0x4040FFu);
  EXPECT_EQ(renderer.calls[1].bound, 1);
  EXPECT_EQ(renderer.calls[1].cross, 1);
  EXPECT_EQ(renderer.calls[2].what, "screen");
  EXPECT_EQ(guide().DrawState(nullptr, nullptr, 1, 2, 3, 4), -1);
  EXPECT_EQ(guide().DrawPanel(nullptr, nullptr, 0, 0, 0, 0, 1.0, nullptr), -1);
}

}  // namespace
