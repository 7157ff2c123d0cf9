// The view's navigation and screen modes: the road graph's keys, the
// speed-to-scale lookup, following the GPS position and the automatic scale,
// the tracking and scroll-bar commands, the three screen modes with their
// panel layouts, and turning the device.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/view_test_fixture.h"
#include "app/taskbar.h"
#include "gps/gps_receiver_base.h"
#include "gps/route_guide_base.h"
#include "platform/fw/cmd_target.h"
#include "platform/fw/dialog.h"
#include "platform/os/tests/pty_port.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_combobox.h"
#include "platform/wm/wm_platform.h"
#include "res/command_ids.h"
#include "routing/route_net_base.h"
#include "tools/mapset/demo_town.h"
#include "ui/button_panel_base.h"
#include "ui/dialogs/interface_dialog.h"
#include "ui/dialogs/soft_buttons_dialog.h"
#include "ui/panel_list_base.h"
#include "ui/screen_modes.h"
#include "ui/screen_panel_base.h"

using namespace viewtest;

namespace {

// ---------------------------------------------------------------------------
// The speed-to-scale lookup

void Fill(SpeedScaleTable* table, std::initializer_list<std::pair<int, double>> entries) {
  // The entry's middle field stays 0, as the lookup cases vary only the speed and the scale.
  // Entries are appended in the order given, which matters for the tables whose scales do not
  // rise.
  for (const auto& e : entries) table->Append(SpeedScaleEntry{e.first, 0, e.second});
}

// An entry's speed is the upper end of its band and belongs to it: with the rising table 30 gives
// the first entry and 31 the second. The lower bound is the scale of an earlier, smaller entry, or
// 0 when there is none.
TEST(SpeedScaleLookup, FindsTheBandOfTheSpeed) {
  SpeedScaleTable rising, dipping, climbing;
  Fill(&rising, {{30, 1.0}, {60, 2.0}, {90, 3.0}, {120, 4.0}});
  Fill(&dipping, {{30, 2.0}, {60, 1.0}, {90, 3.0}});
  Fill(&climbing, {{30, 1.0}, {60, 3.0}, {90, 2.0}});
  struct Case {
    const SpeedScaleTable* table;
    int speed;
    int result;
    double lower, scale;  // -1: untouched
  } cases[] = {
      {&rising, 45, 1, 1.0, 2.0},   {&rising, 20, 1, 0.0, 1.0},   {&rising, 30, 1, 0.0, 1.0},
      {&rising, 31, 1, 1.0, 2.0},   {&rising, 120, 1, 3.0, 4.0},  {&rising, 130, 0, -1, -1},
      {&rising, 0, 0, -1, -1},      {&rising, -5, 0, -1, -1},
      {&dipping, 50, 1, 0.0, 1.0},  // no earlier entry has a smaller scale
      {&climbing, 80, 1, 1.0, 2.0},  // the entry before is larger: the first smaller one
  };
  for (const Case& c : cases) {
    // No table holds the scale -1, so finding it after the call proves that a failed lookup left
    // the outputs alone.
    double lower = -1, scale = -1;
    EXPECT_EQ(SpeedScaleLookup(c.table, c.speed, &lower, &scale), c.result) << c.speed;
    EXPECT_DOUBLE_EQ(lower, c.lower) << c.speed;
    EXPECT_DOUBLE_EQ(scale, c.scale) << c.speed;
  }
  SpeedScaleTable empty;
  double lower = -1, scale = -1;
  // An empty table and a null one both count as having no band.
  EXPECT_EQ(SpeedScaleLookup(&empty, 10, &lower, &scale), 0);
  EXPECT_EQ(SpeedScaleLookup(nullptr, 10, &lower, &scale), 0);
}

// ---------------------------------------------------------------------------
// Fakes: a receiver with a speed table and a status, a guide with its
// full-window flag, a usable road graph, panels of each type.

struct ModesGpsScript {
  // The script outlives the single test, so the fixture calls this before each one. The default
  // table puts a speed of 45 in the band ending at 2.0 and 100 in the one ending at 4.0; 130 lies
  // above its last entry.
  void Reset() {
    table.SetDefaults();
    status = GpsStatus{};
    onOff = 1;
    saves = 0;
    withTable = 1;
  }
  SpeedScaleTable table;
  GpsStatus status{};
  int onOff = 1;
  // Counts the calls of SaveSettings, so a test can tell that a command stored the settings once
  // or not at all.
  int saves = 0;
  // At 0 the receiver returns null for its speed table, which is how the case without a table is
  // made.
  int withTable = 1;
};
// The engine creates the receiver through a factory, so a test cannot hand it any data. Both meet
// in this static, which also outlasts a close and reopen.
ModesGpsScript& ModesGps() {
  static ModesGpsScript script;
  return script;
}

// Reads and writes the shared script and keeps no state of its own. What it does not override,
// such as the fix, stays with FakeGps.
class ModesGpsReceiver : public FakeGps {
 public:
  SpeedScaleTable* GetSpeedScale() override { return ModesGps().withTable != 0 ? &ModesGps().table : nullptr; }
  const GpsStatus* GetStatus() override { return &ModesGps().status; }
  int GetOnOff() override { return ModesGps().onOff; }
  void SetOnOff(int on) override { ModesGps().onOff = on; }
  int SaveSettings() override {
    ++ModesGps().saves;
    return 0;
  }
};
std::unique_ptr<GpsReceiverBase> MakeModesGps(MapEngine* /*engine*/) { return std::make_unique<ModesGpsReceiver>(); }

// Just remembers the full-window flag, so setting and reading it work without a real guide.
class WindowGuide : public RouteGuideBase {
 public:
  int GetFullWindow() override { return fullWindow; }
  void SetFullWindow(int on) override { fullWindow = on; }
  int fullWindow = 0;
};
std::unique_ptr<RouteGuideBase> MakeWindowGuide(MapEngine* /*engine*/) { return std::make_unique<WindowGuide>(); }

// Reports 0 for loading and for the load status without opening a file, so the engine treats the
// road graph as present. The settings that the tests check live in the base class, apart from the
// jam flag kept here.
class UsableNet : public RouteNetBase {
 public:
  int LoadGraph(const WCHAR* /*path*/) override { return 0; }
  int GetLoadStatus() override { return 0; }
  int GetAvoidJamFlag() override { return avoid; }
  void SetAvoidJamFlag(int on) override { avoid = on; }
  // Applies nothing. The count shows whether the view asked for the jams.
  int ApplyJams() override {
    ++applied;
    return 0;
  }
  int avoid = 0;
  int applied = 0;
};
std::unique_ptr<RouteNetBase> MakeUsableNet(MapEngine* /*engine*/) { return std::make_unique<UsableNet>(); }

// The type is set here because the panel list is searched by it. The caller becomes the owner of
// the panel.
std::unique_ptr<ScreenPanelBase> MakeTypedPanel(MapEngine* /*engine*/, int type) {
  auto panel = std::make_unique<ScreenPanelBase>();
  panel->Type = type;
  return panel;
}

template <class Frame>
class ModesBase : public ViewTestBase<Frame> {
 protected:
  // The factories are replaced but the program is not started: a test may first write the settings
  // files that Start is to read.
  void SetUp() override {
    ModesGps().Reset();
    EngineFactories& f = GetService<EngineFactories>();
    f.routeNet = &MakeUsableNet;
    f.gpsReceiver = &MakeModesGps;
    f.routeGuide = &MakeWindowGuide;
    f.panel = &MakeTypedPanel;
  }
  // Several tests close the program themselves, so this may be the second Close in a row.
  void TearDown() override { this->Close(); }
  // Reads the file on disk. The program writes its settings when it closes, so tests read this
  // after Close to see their changes.
  std::string Global() const { return this->folder.ReadText("setglb.txt"); }
  std::string Local() const { return this->folder.ReadText("town/set.txt"); }
  // The cast holds because MakeUsableNet is the installed factory. The engine owns the object, so
  // after Reopen a test has to ask again and not use an old pointer.
  UsableNet* Net() { return static_cast<UsableNet*>(this->Engine()->Routes.get()); }
  // Callers that go on to use the pointer check it first where the panel might not be in the list.
  ScreenPanelBase* Panel(int type) { return this->Engine()->Panels->Find(type, 0); }
};

class ViewModes : public ModesBase<PlainFrame> {};

// ---------------------------------------------------------------------------
// The road graph's keys

TEST_F(ViewModes, TheRoadGraphKeysGetTheirDefaultsInTheirFiles) {
  // Nothing was stored beforehand, so what the close leaves in the two files are the defaults.
  Start();
  Close();
  const std::string global = Global();
  const std::string local = Local();
  struct Case {
    const char* key;
    bool global;
    const char* value;
  } cases[] = {
      {"Graf_Prbka", true, "0"},         {"Graf_RPShow", true, "3"},       {"Graf_RPUse", true, "1"},
      {"Graf_SetXS", false, "-1"},       {"Graf_SetYS", false, "-1"},      {"Graf_SetXF", false, "-1"},
      {"Graf_SetYF", false, "-1"},       {"Graf_CritMarsh", false, "0"},   {"Graf_TypeTransp", false, "0"},
      {"Graf_Width", false, "2"},        {"Graf_WidthProb", false, "2"},   {"Graf_WidthSel", false, "2"},
      {"Graf_WidthMarsh", false, "2"},   {"Graf_Color", false, "FF0000"},  {"Graf_ColorMarsh", false, "C80000"},
      {"ShowZaklGraf", false, "1"},      {"ShowTextZaklGraf", false, "0"}, {"ShowStrelkaGraf", false, "1"},
      {"Graf_RPWidth", false, "3"},      {"Graf_RPC", false, "0000C8"},    {"Graf_RPC3", false, "FF0000"},
      {"Graf_RPortTime", false, "10800"},
  };
  for (const Case& c : cases) {
    const std::string& in = c.global ? global : local;
    const std::string& other = c.global ? local : global;
    EXPECT_EQ(SettingValue(in, c.key), c.value) << c.key;
    // A missing key reads as empty text. This catches a key that was written to both files, which
    // the check above would let pass.
    EXPECT_TRUE(SettingValue(other, c.key).empty()) << c.key << " is in the wrong file";
  }
}

TEST_F(ViewModes, StoredRoadGraphValuesAreTakenOrRefused) {
  folder.WriteText("setglb.txt", "Graf_Prbka = 5\r\nGraf_RPShow = 0\r\nGraf_RPUse = 0\r\n");
  // The map's folder has to be there before the program starts, since its set.txt is written
  // first.
  std::filesystem::create_directories(folder.Native("town"));
  folder.WriteText("town/set.txt",
                   "Graf_CritMarsh = 7\r\nGraf_TypeTransp = 2\r\nGraf_Width = 5\r\nGraf_Color = 00FF00\r\n"
                   "Graf_RPortTime = 600\r\nGraf_RPC = 123456\r\n");
  Start();
  UsableNet* net = Net();
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(net->avoid, 1) << "any non-zero value avoids the jams";
  EXPECT_EQ(net->CostMode, 0) << "a cost mode outside 0..2 is refused";
  EXPECT_EQ(net->VehicleKind, 2);
  EXPECT_EQ(net->GetNetStyle()->EdgeWidth, 5);
  EXPECT_EQ(net->GetNetStyle()->EdgeColour, RGB(0, 0xFF, 0));
  // The stored digits are red, green, blue in this order: 123456 gives red 0x12, green 0x34 and
  // blue 0x56.
  EXPECT_EQ(net->GetNetStyle()->TrafficColour1, RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(net->GetJamLimit(), 600);
  EXPECT_EQ(net->applied, 0) << "neither traffic switch is on";
  // Changed in memory only. The close has to store it, in place of the refused 7, and the reopened
  // program must read it back.
  net->CostMode = 1;
  Close();
  // The stored 5 comes back as 1: the file gets the flag, not the number it was read from.
  EXPECT_EQ(SettingValue(Global(), "Graf_Prbka"), "1");
  EXPECT_EQ(SettingValue(Local(), "Graf_CritMarsh"), "1");
  EXPECT_EQ(SettingValue(Local(), "Graf_Width"), "5");
  EXPECT_EQ(SettingValue(Local(), "Graf_RPC"), "123456");
  EXPECT_EQ(SettingValue(Local(), "Graf_RPortTime"), "600");
  Reopen();
  EXPECT_EQ(Net()->CostMode, 1);
}

TEST_F(ViewModes, EdgeEditingShowsTheGraphAndTrafficSwitchesApplyTheJams) {
  // No traffic keys are stored here, so their defaults apply, unlike in the test before, where
  // both were 0 and no jams were applied.
  folder.WriteText("setglb.txt", "CQuorView_Mode = 6\r\n");
  Start();
  EXPECT_EQ(Net()->GraphShown, 1);
  EXPECT_EQ(Net()->applied, 1) << "the traffic display is on by default";
}

// ---------------------------------------------------------------------------
// Following the GPS position

// The receiver switched on, as the tick sees it.
class SwitchedOnReceiver : public GpsTickAccess {
 public:
  // The order matters: SetDefaults after the assignment could switch the port off again.
  SwitchedOnReceiver() {
    port.SetDefaults();
    port.switchedOn = 1;
  }
  int IsOpen() override { return 1; }
  ComPortSettings* GetPortSettings() override { return &port; }
  ComPortSettings port{};
};
// The receiver and its provider are globals because the installed service is a pointer to the
// provider, which has to remain valid as long as the program may ask it.
SwitchedOnReceiver g_receiver;
GpsTickAccess* ProvideReceiver(MapEngine* /*engine*/) { return &g_receiver; }
GpsTickAccessProvider g_provider{&ProvideReceiver};

class ViewFollow : public ViewModes {
 protected:
  // Called by the tests and not by SetUp. The provider must be installed before Start; afterwards
  // zoom and place are fixed, and the page is measured at that place.
  void Begin() {
    InstallService<GpsTickAccessProvider>(&g_provider);
    Start();
    view->SetZoom(1.0);
    view->ScrollTo(2000, 2000);
    // An axis may run either way on the screen, so the near corner is not sure to be the smaller
    // one. Taking the minimum and the absolute width works for both directions.
    left = std::min(view->X, view->GetFarX());
    bottom = std::min(view->Y, view->GetFarY());
    w = std::fabs(view->GetFarX() - view->X);
    h = std::fabs(view->GetFarY() - view->Y);
    ASSERT_GT(w, 50);
    ASSERT_GT(h, 50);
  }
  double left = 0, bottom = 0, w = 0, h = 0;
};

// North up the threshold is 5 metres on either axis, times the factor: a move of 6 redraws with
// factor 1 but not with factor 2, where 10 would be needed. Heading up it is longer, so 10 does
// nothing and 16 centres the map.
TEST_F(ViewFollow, TheDecisionTable) {
  Begin();
  struct Case {
    const char* name;
    int mode;        // tracking mode set before
    int follow, headingUp, factor;
    double fx, fy;   // the position as fractions of the page from its bottom left
    double dx, dy;   // metres moved since the mark was last drawn
    // Non-zero tells the caller that the mark now stands at the new position. It is not the same
    // as a redraw: heading up, the map is centred and redrawn while the result stays 0.
    int result;
    // The two are separate: within the inner part of the page a move redraws the mark and leaves
    // the page where it is.
    bool redraw, centred;
  } cases[] = {
      {"north, following, small move", 1, 1, 0, 1, 0.5, 0.5, 3, 3, 0, false, false},
      {"north, following, move over 5", 1, 1, 0, 1, 0.5, 0.5, 6, 0, 1, true, false},
      {"north, following, move over 5 in y", 1, 1, 0, 1, 0.5, 0.5, 0, 5.5, 1, true, false},
      {"north, following, factor 2", 1, 1, 0, 2, 0.5, 0.5, 6, 6, 0, false, false},
      {"north, following, in the outer band", 1, 1, 0, 1, 0.5, 0.1, 0, 0, 1, true, true},
      {"north, following, outside", 1, 1, 0, 1, 1.3, 0.5, 0, 0, 1, true, true},
      {"north, not following, inside, moved", 0, 0, 0, 1, 0.9, 0.9, 6, 0, 1, true, false},
      {"north, not following, inside, still", 0, 0, 0, 1, 0.5, 0.5, 1, 1, 0, false, false},
      {"north, not following, just outside", 0, 0, 0, 1, 1.02, 0.5, 6, 0, 1, true, false},
      {"north, not following, far outside", 0, 0, 0, 1, 1.1 + 0.07, 0.5, 50, 50, 0, false, false},
      {"heading up, following, move of 10", 2, 1, 1, 1, 0.5, 0.5, 10, 0, 0, false, false},
      {"heading up, following, move of 16", 2, 1, 1, 1, 0.6, 0.6, 16, 0, 0, true, true},
      {"heading up, not following", 2, 0, 1, 1, 0.6, 0.6, 16, 16, 0, false, false},
      {"guidance, moved", 3, 0, 0, 1, 3.0, 3.0, 6, 0, 1, true, false},
      {"guidance, still, then north not following", 3, 0, 0, 1, 0.5, 0.5, 2, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    view->SetTrackingMode(c.mode);
    // A centring case moves the page, while left and bottom were measured at this place. Going
    // back before each case keeps the fractions true.
    view->ScrollTo(2000, 2000);
    const double x0 = view->X, y0 = view->Y;
    // On a page 200 wide, fx of 0.5 lies 100 from the left edge, and 1.3 lies 60 beyond the right
    // one.
    const double x = left + c.fx * w, y = bottom + c.fy * h;
    // Cleared after the set-up calls, which may redraw too, so that only FollowPosition is
    // counted.
    view->redraws = 0;
    EXPECT_EQ(view->FollowPosition(x, y, x - c.dx, y - c.dy, c.follow, 0.0, c.headingUp, c.factor), c.result)
        << c.name;
    EXPECT_EQ(view->redraws > 0, c.redraw) << c.name;
    if (c.centred) {
      EXPECT_NEAR(view->GetCentreX(), x, 1.0) << c.name;
      EXPECT_NEAR(view->GetCentreY(), y, 1.0) << c.name;
    } else {
      // Exact equality is meant: without centring the origin must not be touched at all.
      EXPECT_DOUBLE_EQ(view->X, x0) << c.name;
      EXPECT_DOUBLE_EQ(view->Y, y0) << c.name;
    }
  }
}

// A drive across the page north up: the mark is redrawn only every five
// metres, and the map jumps to the vehicle when it nears the edge.
TEST_F(ViewFollow, ADriveNorthUpRedrawsByTheThresholdAndRecentresAtTheEdge) {
  Begin();
  view->SetTrackingMode(1);
  const double y = bottom + 0.5 * h;
  // The drive starts at the centre of the page, with the mark drawn there.
  double lastX = left + 0.5 * w;
  int redrawn = 0, recentred = 0;
  for (int step = 1; step <= 60; ++step) {
    const double x = left + 0.5 * w + 3.0 * step;
    const double before = view->X;
    view->redraws = 0;
    const int r = view->FollowPosition(x, y, lastX, y, 1, 0.0, 0, 1);
    if (r != 0) {
      ++redrawn;
      // Steps of 3 metres against the last drawn mark give 3, then 6, which is over 5: every
      // second step redraws, and 60 steps make 30.
      lastX = x;  // the receiver keeps the drawn mark
    }
    // The zoom does not change in this test, so a different origin means that the page was moved.
    if (view->X != before) ++recentred;
    EXPECT_EQ(r != 0, view->redraws > 0) << step;
  }
  // 180 metres at 3 a fix: one redraw each second fix, and the map moved
  // once the vehicle passed 30 % of the page from the centre.
  EXPECT_EQ(redrawn, 30);
  // After a jump the car is at the centre again and has the same way to go. On a page 240 wide
  // that is 72 metres, so 180 metres hold two jumps.
  EXPECT_EQ(recentred, static_cast<int>(std::floor(180.0 / (0.3 * w))));
}

// ---------------------------------------------------------------------------
// The automatic scale

TEST_F(ViewFollow, TheScaleFollowsTheSpeedWhileTracking) {
  Begin();
  Gps().active = 1;
  Gps().hasFix = 1;
  struct Case {
    const char* name;
    int use, mode, fix, speed;
    double zoom, expected;
  } cases[] = {
      {"in the band", 1, 1, 1, 45, 2.0, 2.0},
      {"below the band", 1, 1, 1, 45, 1.0, 2.0},
      {"above the band", 1, 2, 1, 45, 4.0, 2.0},
      {"the first band starts at 0", 1, 1, 1, 20, 0.5, 0.5},
      {"no band for the speed", 1, 1, 1, 130, 1.5, 1.5},
      {"standing", 1, 1, 1, 0, 3.0, 3.0},
      {"not used", 0, 1, 1, 45, 1.0, 1.0},
      {"not tracking", 1, 0, 1, 45, 1.0, 1.0},
      {"no fix", 1, 1, 0, 45, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    ModesGps().table.Use = c.use;
    ModesGps().status.Speed = c.speed;
    // Set for each case anew, because the last one takes the fix away.
    Gps().hasFix = c.fix;
    view->SetTrackingMode(c.mode);
    view->SetZoom(c.zoom);
    // SetZoom may redraw as well, so the count starts after it.
    view->redraws = 0;
    // The result is 0 whether or not the scale changed; the change shows in the zoom and the
    // redraw.
    EXPECT_EQ(view->AutoScaleStep(), 0) << c.name;
    EXPECT_DOUBLE_EQ(view->Zoom, c.expected) << c.name;
    EXPECT_EQ(view->redraws > 0, c.expected != c.zoom) << c.name;
  }
}

TEST_F(ViewFollow, TheReceiversPollReachesBothSteps) {
  Begin();
  Gps().active = 1;
  Gps().hasFix = 1;
  ModesGps().table.Use = 1;
  ModesGps().status.Speed = 100;
  view->SetTrackingMode(1);
  view->SetZoom(1.0);
  const double cx = view->GetCentreX(), cy = view->GetCentreY();
  GpsFix fix{}, last{};
  // Ten metres is over the north-up threshold of five, so the following step has a reason to
  // redraw.
  fix.x = cx + 10;
  fix.y = cy;
  last.x = cx;
  last.y = cy;
  // The call goes through the MapHost interface, not through the view's own methods.
  MapHost* host = view;
  // The 1 comes from the following step, as the scale step returns 0 even when it changes the
  // zoom. That the scale step ran as well is seen from the zoom of 4.0 for speed 100.
  EXPECT_EQ(host->AutoScale(&fix, &last, 1, 0.0, 0, 1.0), 1);
  EXPECT_DOUBLE_EQ(view->Zoom, 4.0);
  // Without a current fix there is nothing to follow, and the call returns 0.
  EXPECT_EQ(host->AutoScale(nullptr, &last, 1, 0.0, 0, 1.0), 0);
}

TEST_F(ViewFollow, TheAutomaticScaleSwitch) {
  Begin();
  Gps().active = 1;
  Gps().hasFix = 1;
  ModesGps().status.Speed = 45;
  view->SetTrackingMode(1);
  view->SetZoom(1.0);
  // The result is the new state of the switch. Use is off after the reset, so the first call turns
  // it on.
  EXPECT_EQ(view->ToggleAutoScale(), 1);
  EXPECT_EQ(ModesGps().saves, 1);
  // At speed 45 the zoom 1.0 is just outside the band, whose lower end does not belong to it.
  EXPECT_DOUBLE_EQ(view->Zoom, 2.0) << "one step at once";
  EXPECT_EQ(view->ToggleAutoScale(), 0);
  EXPECT_EQ(ModesGps().saves, 2);
  ModesGps().withTable = 0;
  // Without a speed table there is nothing to switch: the result is -1, and the count of saves
  // stays at 2.
  EXPECT_EQ(view->ToggleAutoScale(), -1);
  EXPECT_EQ(ModesGps().saves, 2);
}

// The automatic scale's dialog (32897): after OK the receiver saves its
// settings and the scale takes the speed's band at once; Cancel neither.
int g_autoScaleReply = IDCANCEL;
// The reply goes to the dialog with the id 456. Another dialog opened on the way is cancelled and
// cannot take the OK meant for this one.
int AnswerAutoScale(CDialog* /*dialog*/, UINT id) { return id == 456 ? g_autoScaleReply : IDCANCEL; }

TEST_F(ViewFollow, TheAutomaticScaleDialogsOkSavesAndTakesOneStep) {
  Begin();
  const ModalDialogHook previous = SetModalDialogHook(&AnswerAutoScale);
  Gps().active = 1;
  Gps().hasFix = 1;
  ModesGps().status.Speed = 45;
  ModesGps().table.Use = 1;
  view->SetTrackingMode(1);
  // The count of saves runs through both rounds. With Cancel first it is still 0 after the first
  // round and 1 after the second.
  for (int reply : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(reply);
    g_autoScaleReply = reply;
    // Set to 4.0 in each round, above the band for speed 45, so that a scale step would be seen as
    // a change to 2.0.
    view->SetZoom(4.0);
    // Sent to the frame and not to the view, so the test also covers the command's way from the
    // frame to the view.
    frame->SendMessage(WM_COMMAND, cmd::kAutoScale, 0);
    EXPECT_EQ(ModesGps().saves, reply == IDOK ? 1 : 0);
    EXPECT_DOUBLE_EQ(view->Zoom, reply == IDOK ? 2.0 : 4.0);
  }
  // The fixture knows nothing of this hook, so the test puts the previous one back itself.
  SetModalDialogHook(previous);
}

// ---------------------------------------------------------------------------
// The commands

TEST_F(ViewModes, AStoredTrackingModeOutOfRangeIsOff) {
  bool first = true;
  for (const char* stored : {"7", "-1"}) {
    // The previous mode is stored with a valid value, which shows that refusing the one key leaves
    // the other alone. The file is written while the program is closed, as closing writes it too.
    folder.WriteText("setglb.txt", std::string("ModeMap = ") + stored + "\r\nModeMapBak = 2\r\n");
    if (first) {
      Start();
    } else {
      Reopen();
    }
    first = false;
    EXPECT_EQ(view->GetTrackingMode(), 0) << stored;
    EXPECT_EQ(view->PrevTrackingMode, 2) << stored;
    Close();
    // The close replaces the refused number, so the file is valid from then on.
    EXPECT_EQ(SettingValue(Global(), "ModeMap"), "0") << stored;
  }
}

TEST_F(ViewModes, TrackingCommandsSetTheirModeAndAreCheckedInIt) {
  Start();
  const struct {
    unsigned id;
    int mode;
  } cases[] = {{cmd::kTrackingHeadingUp, 2}, {cmd::kTrackingGuidance, 3}, {cmd::kTrackingCentred, 1},
               {cmd::kTrackingOff, 0}};
  for (const auto& c : cases) {
    view->SendMessage(WM_COMMAND, c.id, 0);
    EXPECT_EQ(view->GetTrackingMode(), c.mode) << c.id;
    // The four commands act like radio buttons: after each one, the whole set is asked, and just
    // the chosen one may be checked.
    for (const auto& other : cases) {
      BOOL enabled = FALSE;
      // Starts at -1, which is neither checked nor unchecked, so the comparison fails if the view
      // did not set the state.
      int checked = -1;
      ASSERT_TRUE(QueryCommandState(view, other.id, &enabled, &checked)) << other.id;
      EXPECT_TRUE(enabled) << other.id;
      EXPECT_EQ(checked, other.id == c.id ? 1 : 0) << c.id << " " << other.id;
    }
  }
  // Starts as TRUE here, the opposite of the loop above, so that FALSE has to come from the view.
  BOOL enabled = TRUE;
  int checked = 0;
  ASSERT_TRUE(QueryCommandState(view, cmd::kToggleFullScreen, &enabled, &checked));
  EXPECT_FALSE(enabled) << "full screen by command stays disabled";
}

// ---------------------------------------------------------------------------
// Screen modes, in the program's frame

class ViewScreenModes : public ModesBase<CMainFrame> {
 protected:
  void SetUp() override {
    ModesBase<CMainFrame>::SetUp();
    ForgetTaskBar();
  }
  // HHTaskBar is the window class of the task bar on Windows CE. A missing window counts as not
  // shown.
  static bool TaskBarShown() {
    HWND bar = ::FindWindowW(u"HHTaskBar", nullptr);
    return bar != nullptr && ::IsWindowVisible(bar);
  }
  // Writes the panel's live fields and leaves its stored layouts alone. These take the values over
  // when the mode or the orientation changes.
  static void Place(ScreenPanelBase* panel, int x, int y, int show) {
    panel->X1 = x;
    panel->Y1 = y;
    panel->DX = 30;
    panel->DY = 20;
    panel->Show = show;
  }
};

TEST_F(ViewScreenModes, TheScrollBarSwitches) {
  Start();
  ASSERT_EQ(view->ShowScrollBar, 1);
  view->SendMessage(WM_COMMAND, cmd::kScrollBars, 0);
  EXPECT_EQ(view->ShowScrollBar, 0);
  EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
  BOOL enabled = FALSE;
  int checked = -1;
  QueryCommandState(view, cmd::kScrollBars, &enabled, &checked);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(checked, 0);
  view->SendMessage(WM_COMMAND, cmd::kScrollBars, 0);
  EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL));

  // The full-screen switch only records the wish outside full screen...
  view->SendMessage(WM_COMMAND, cmd::kScrollBarsFullScreen, 0);
  EXPECT_EQ(view->ShowScrollBarFullScreen, 1);
  EXPECT_EQ(view->ShowScrollBar, 1);
  view->SendMessage(WM_COMMAND, cmd::kScrollBarsFullScreen, 0);
  EXPECT_EQ(view->ShowScrollBarFullScreen, 0);
  // ...and applies it in full screen, where the normal switch is disabled.
  view->FullScreen = 1;
  // Full screen is entered directly, without cycling the screen modes, so that no mode's own
  // scroll-bar rule takes part.
  view->SetFullScreen(1);
  // The wish for full screen was last switched back to 0, so the bars vanish although they were
  // shown before.
  EXPECT_EQ(view->ShowScrollBar, 0);
  view->SendMessage(WM_COMMAND, cmd::kScrollBarsFullScreen, 0);
  // In full screen the same command changes the wish and applies it at once.
  EXPECT_EQ(view->ShowScrollBar, 1);
  EXPECT_NE(view->GetStyle() & WS_VSCROLL, 0u);
  QueryCommandState(view, cmd::kScrollBars, &enabled, &checked);
  EXPECT_FALSE(enabled);
  view->SendMessage(WM_COMMAND, cmd::kScrollBars, 0);
  EXPECT_EQ(view->ShowScrollBar, 1) << "a disabled command does nothing";
}

TEST_F(ViewScreenModes, CyclingPassesTheThreeModesWithTheirOwnPanels) {
  Start();
  ASSERT_EQ(view->ScreenModes.Current, 0);
  ASSERT_EQ(view->FullScreen, 0);
  ScreenPanelBase* slider = Panel(kPanelZoomSlider);
  ASSERT_NE(slider, nullptr);
  ASSERT_EQ(view->ScreenModes.Orientation, 0);
  // Each mode's portrait rectangle, and the live one of mode 0.
  slider->Layouts[2] = PanelLayout{40, 41, 30, 20, 1};
  // A layout's index is twice the mode plus the orientation: portrait is 2 for mode 1 and 4 for
  // mode 2, and landscape in mode 0 is 1. The values are x, y, width, height and the show flag.
  slider->Layouts[4] = PanelLayout{50, 51, 30, 20, 0};
  // Set through the live fields. Layouts[0] is meant to be filled by the view itself when it
  // leaves mode 0, which the check for 10 below confirms.
  Place(slider, 10, 11, 1);

  view->SendMessage(WM_COMMAND, cmd::kCycleScreenMode, 0);
  EXPECT_EQ(view->ScreenModes.Current, 1);
  EXPECT_EQ(view->FullScreen, 1);
  EXPECT_FALSE(TaskBarShown());
  EXPECT_EQ(Engine()->Panels->ShowButPanel, 1);
  EXPECT_EQ(slider->X1, 40);
  EXPECT_EQ(slider->Layouts[0].X1, 10) << "mode 0 kept its rectangle";
  slider->Show = 0;  // hidden in mode 1

  view->CycleScreenMode();
  EXPECT_EQ(view->ScreenModes.Current, 2);
  EXPECT_EQ(view->FullScreen, 1);
  EXPECT_EQ(Engine()->Panels->ShowButPanel, 0);
  EXPECT_EQ(slider->X1, 50);
  // The flag cleared on the live panel was stored in mode 1's layout on leaving that mode.
  EXPECT_EQ(slider->Layouts[2].Show, 0);

  view->CycleScreenMode();
  EXPECT_EQ(view->ScreenModes.Current, 0);
  EXPECT_EQ(view->FullScreen, 0);
  EXPECT_TRUE(TaskBarShown());
  EXPECT_EQ(Engine()->Panels->ShowButPanel, 0);
  EXPECT_EQ(slider->X1, 10);
  EXPECT_EQ(slider->Show, 1);
  EXPECT_EQ(view->ShowScrollBar, 1) << "mode 0 shows the scroll bars";

  // Back in mode 1 after a full round, to see that the panel's place and its hidden state were
  // both kept.
  view->CycleScreenMode();
  EXPECT_EQ(slider->X1, 40);
  EXPECT_EQ(slider->Show, 0) << "mode 1 shows it as it was left";
}

TEST_F(ViewScreenModes, TheModesAndTheirLayoutsSurviveCloseAndReopen) {
  Start();
  ScreenPanelBase* gauge = Panel(kPanelGpsGauge);
  ASSERT_NE(gauge, nullptr);
  view->CycleScreenMode();
  Place(gauge, 17, 19, 1);
  // Both scroll-bar states are set by hand against what full screen would show, to see which of
  // them the close stores for the mode.
  view->ShowScrollBar = 1;
  view->ShowScrollBarFullScreen = 1;  // the mode's rule takes it back
  Close();
  const std::string global = Global();
  EXPECT_EQ(SettingValue(global, "ModeViewMap"), "1");
  EXPECT_EQ(SettingValue(global, "ViewscrollBar001"), "1");
  EXPECT_EQ(SettingValue(global, "ViewscrollBarFull001"), "0");
  EXPECT_EQ(SettingValue(global, "ViewcBut001"), "1");
  EXPECT_EQ(SettingValue(global, "ViewFullScreen001"), "1");
  EXPECT_EQ(SettingValue(global, "FullScreen"), "1");
  EXPECT_EQ(SettingValue(global, "ViewFullScreen000"), "0") << "the modes not shown keep their defaults";

  Reopen();
  EXPECT_EQ(view->ScreenModes.Current, 1);
  EXPECT_EQ(view->FullScreen, 1);
  EXPECT_FALSE(TaskBarShown());
  EXPECT_EQ(view->ScreenModes.Modes[1].ScrollBar, 1);
  EXPECT_EQ(view->ShowScrollBar, 0) << "full screen shows its own scroll-bar state";
  EXPECT_EQ(view->ShowScrollBarFullScreen, 0);
}

// Every "key = value" line of a settings file's text.
std::map<std::string, std::string> Keys(const std::string& text) {
  // Keys are cut at the first " = ", so a value may hold that text itself. Lines without it are
  // skipped, and of a repeated key the last value stays.
  std::map<std::string, std::string> keys;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // The lines end in CR and LF, and getline removes just the LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t eq = line.find(" = ");
    if (eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 3);
  }
  return keys;
}

// A close writes back every key it read with the value it had, so a second
// run changes nothing: neither key nor value is lost or drifts.
TEST_F(ViewScreenModes, ASecondRunWritesBackWhatTheFirstStored) {
  Start();
  view->CycleScreenMode();
  view->SetTrackingMode(2);
  view->SetZoom(3.0);
  // Fractions are used on purpose: a value rounded when it is written or read would differ after
  // the second run.
  view->ScrollTo(1234.5, 2345.5);
  Place(Panel(kPanelScaleBar), 33, 44, 0);
  Net()->CostMode = 2;
  Close();
  const auto global = Keys(Global());
  const auto local = Keys(Local());
  // Two empty maps would be equal too, so a file that was not written or not understood must fail
  // here.
  ASSERT_GT(global.size(), 40u);
  ASSERT_GT(local.size(), 20u);
  EXPECT_EQ(global.at("ModeMap"), "2");
  EXPECT_EQ(global.at("ModeViewMap"), "1");
  EXPECT_EQ(local.at("Graf_CritMarsh"), "2");

  Reopen();
  EXPECT_EQ(view->GetTrackingMode(), 2);
  EXPECT_EQ(view->ScreenModes.Current, 1);
  EXPECT_EQ(view->FullScreen, 1);
  Close();
  EXPECT_EQ(Keys(Global()), global);
  EXPECT_EQ(Keys(Local()), local);
}

TEST_F(ViewScreenModes, AStoredModeOutOfRange) {
  struct Case {
    const char* stored;
    int current;
  } cases[] = {{"5", 0}, {"3", 0}, {"-1", -1}, {"2", 2}};
  for (const Case& c : cases) {
    // The program is still running from the round before. It is closed before the file is written,
    // since its close would write over the text.
    const bool first = view == nullptr;
    if (!first) Close();
    folder.WriteText("setglb.txt", std::string("ModeViewMap = ") + c.stored + "\r\nFullScreen = 0\r\n");
    if (first) {
      Start();
    } else {
      Reopen();
    }
    EXPECT_EQ(view->ScreenModes.Current, c.current) << c.stored;
    if (c.current < 0) {
      // Numbers above the last mode fall back to 0, but -1 is kept and stands for no mode at all.
      // Cycling from there gives -1 + 1 = 0.
      EXPECT_EQ(view->FullScreen, 0) << "no mode is applied";
      view->CycleScreenMode();
      EXPECT_EQ(view->ScreenModes.Current, 0) << "the next cycle selects the first mode";
    }
  }
}

// Turning the device: every panel keeps one rectangle per orientation, so
// turning back restores the portrait one, however often.
TEST_F(ViewScreenModes, TurningTheDeviceSwapsThePanelsRectanglesWithoutDrift) {
  Start();
  ScreenPanelBase* text = Panel(kPanelTextLine);
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
  // The landscape place is stored beforehand and the portrait one is live, so the first turn has
  // to save the one and load the other.
  text->Layouts[1] = PanelLayout{200, 5, 60, 20, 1};  // mode 0, landscape
  Place(text, 7, 9, 1);
  RECT portraitClient{};
  view->GetClientRect(&portraitClient);

  for (int turn = 0; turn < 3; ++turn) {
    wm::TurnScreen();
    // The turn reaches the windows as messages, so the queue is emptied before their sizes are
    // read.
    driver.PumpUntilIdle();
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 320) << turn;
    EXPECT_EQ(view->ScreenModes.Orientation, 1) << turn;
    EXPECT_EQ(text->X1, 200) << turn;
    RECT client{};
    view->GetClientRect(&client);
    EXPECT_GT(client.right, client.bottom) << "the view follows the frame to the new work area";
    // Changes the live panel. The turn back must store this in the landscape layout, and the
    // portrait place must not pick it up.
    text->X1 = 210;  // dragged in landscape

    wm::TurnScreen();
    driver.PumpUntilIdle();
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 240) << turn;
    EXPECT_EQ(view->ScreenModes.Orientation, 0) << turn;
    EXPECT_EQ(text->X1, 7) << turn;
    EXPECT_EQ(text->Y1, 9) << turn;
    EXPECT_EQ(text->Layouts[1].X1, 210) << turn;
    // Put back so that the next round finds 200 again after its first turn; otherwise it would
    // find the dragged 210.
    text->Layouts[1].X1 = 200;
    view->GetClientRect(&client);
    EXPECT_EQ(client.right, portraitClient.right) << turn;
    EXPECT_EQ(client.bottom, portraitClient.bottom) << turn;
  }
}

// In full screen the frame takes the whole turned screen.
TEST_F(ViewScreenModes, TurningInFullScreenKeepsTheWholeScreen) {
  Start();
  view->CycleScreenMode();
  ASSERT_EQ(view->FullScreen, 1);
  // One turn to landscape and one back, so both directions are checked against the screen size
  // that holds after the turn.
  for (int turn = 0; turn < 2; ++turn) {
    wm::TurnScreen();
    driver.PumpUntilIdle();
    RECT r{};
    frame->GetWindowRect(&r);
    EXPECT_EQ(r.left, 0) << turn;
    EXPECT_EQ(r.top, 0) << turn;
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN)) << turn;
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN)) << turn;
    EXPECT_FALSE(TaskBarShown()) << turn;
    EXPECT_EQ(view->ScreenModes.Orientation, turn == 0 ? 1 : 0);
  }
}

// ---------------------------------------------------------------------------
// The interface view and the soft buttons, through the dialogs

std::function<int(CDialog*, UINT)>& DialogAnswer() {
  static std::function<int(CDialog*, UINT)> answer;
  return answer;
}
// With no answer set the dialog is cancelled, as calling an empty std::function would throw.
int AnswerDialog(CDialog* dialog, UINT id) { return DialogAnswer() ? DialogAnswer()(dialog, id) : IDCANCEL; }

class ViewInterface : public ViewScreenModes {
 protected:
  void SetUp() override {
    ViewScreenModes::SetUp();
    previous_ = SetModalDialogHook(&AnswerDialog);
  }
  void TearDown() override {
    // The program closes while the dialogs are still answered by the hook; the previous hook comes
    // back afterwards.
    ViewScreenModes::TearDown();
    SetModalDialogHook(previous_);
    DialogAnswer() = nullptr;
  }
  // Setting the selection from code does not notify the parent, so the message that a user's
  // choice would cause is sent by hand. Without it the dialog would not switch to the mode.
  static void Choose(DlgInterface* d, int mode) {
    d->Mode.SetCurSel(mode);
    d->SendMessage(WM_COMMAND, MAKEWPARAM(DlgInterface::kMode, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(d->Mode.m_hWnd));
  }
  // BM_SETCHECK changes the mark but reports no click, so the click is sent as well for the dialog
  // to take the new state in.
  static void Untick(CDialog* d, int id) {
    d->GetDlgItem(id)->SendMessage(BM_SETCHECK, BST_UNCHECKED, 0);
    d->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  }
  static void Tick(CDialog* d, int id) {
    d->GetDlgItem(id)->SendMessage(BM_SETCHECK, BST_CHECKED, 0);
    d->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  }
  ButtonPanelBase* Button(int i) { return Engine()->Buttons->At(i); }
  std::vector<UINT> seen;

 private:
  ModalDialogHook previous_ = nullptr;
};

TEST_F(ViewInterface, OkMakesTheChosenModeLiveWithThePanelsAsTicked) {
  Start();
  ScreenPanelBase* slider = Panel(kPanelZoomSlider);
  ASSERT_NE(slider, nullptr);
  ASSERT_GT(Engine()->Buttons->Count(), 0);
  ASSERT_EQ(view->ScreenModes.Current, 0);
  slider->Layouts[2] = PanelLayout{40, 41, 30, 20, 1};  // mode 1, portrait
  ButtonPanelBase* button = Button(0);
  const int buttonX = button->X1;
  // A different place is stored for mode 1 than the one in use. If the buttons took the mode's
  // layouts as the panels do, the check at the end would find them 50 to the right.
  button->Layouts[2].X1 = buttonX + 50;
  bool sliderTicked = false;
  DialogAnswer() = [&](CDialog* d, UINT id) {
    seen.push_back(id);
    auto* dialog = static_cast<DlgInterface*>(d);
    Choose(dialog, 1);
    // Read after the mode was chosen and before the tick is removed, so it shows what the dialog
    // took from the layout of mode 1.
    sliderTicked = dialog->GetDlgItem(1251)->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
    Untick(d, 1251);
    return IDOK;
  };
  view->SendMessage(WM_COMMAND, cmd::kViewDialog, 0);
  EXPECT_EQ(seen, std::vector<UINT>{DlgInterface::kTemplateId});
  EXPECT_TRUE(sliderTicked) << "the dialog shows the panels' layout flags";
  EXPECT_EQ(view->ScreenModes.Current, 1);
  EXPECT_EQ(view->FullScreen, 1);
  EXPECT_EQ(Engine()->Panels->ShowButPanel, 1);
  // OK must reach both the stored layout of the mode and the live panel.
  EXPECT_EQ(slider->Layouts[2].Show, 0);
  EXPECT_EQ(slider->Show, 0);
  EXPECT_EQ(slider->X1, 40) << "the panels take mode 1's rectangles";
  EXPECT_EQ(button->X1, buttonX) << "the buttons keep their places";
}

TEST_F(ViewInterface, CancelLeavesModesAndPanelsAsTheyWere) {
  Start();
  ScreenPanelBase* slider = Panel(kPanelZoomSlider);
  ASSERT_NE(slider, nullptr);
  // Moves the live panel without touching Layouts[0]. Opening the dialog records the shown state
  // there, and this makes the recording visible even though the dialog is cancelled.
  slider->X1 = 12;
  slider->Layouts[2].Show = 1;
  const int invalidates = view->invalidates;
  DialogAnswer() = [&](CDialog* d, UINT) {
    Choose(static_cast<DlgInterface*>(d), 1);
    Untick(d, 1251);
    return IDCANCEL;
  };
  view->SendMessage(WM_COMMAND, cmd::kViewDialog, 0);
  EXPECT_EQ(view->ScreenModes.Current, 0);
  EXPECT_EQ(view->FullScreen, 0);
  EXPECT_EQ(view->ScreenModes.Modes[1].ZoomSlider, 1);
  EXPECT_EQ(slider->Layouts[2].Show, 1);
  EXPECT_EQ(slider->X1, 12);
  EXPECT_EQ(slider->Layouts[0].X1, 12) << "the capture only recorded what is shown";
  // The view is repainted after Cancel too.
  EXPECT_GT(view->invalidates, invalidates);
}

TEST_F(ViewInterface, TheSoftButtonsChangedFromTheInterfaceViewStayWhenItIsCancelled) {
  Start();
  ButtonPanelBase* first = nullptr;
  HWND outer = nullptr, owner = nullptr;
  DialogAnswer() = [&](CDialog* d, UINT id) {
    seen.push_back(id);
    // One answer serves both dialogs. The soft buttons open inside the SendMessage below, so this
    // function is entered a second time before the outer dialog gets its Cancel.
    if (id == DlgInterface::kTemplateId) {
      outer = d->m_hWnd;
      Choose(static_cast<DlgInterface*>(d), 1);
      d->SendMessage(WM_COMMAND, MAKEWPARAM(DlgInterface::kSoftButtons, BN_CLICKED), 0);
      return IDCANCEL;
    }
    auto* soft = static_cast<DlgSoftButtons*>(d);
    owner = ::GetWindow(d->m_hWnd, GW_OWNER);
    // Points into the dialog's own set of buttons. It is compared by address later and not read.
    first = soft->FocusedButton();
    Untick(d, DlgSoftButtons::kShow);
    Tick(d, DlgSoftButtons::kMove);
    return IDOK;
  };
  auto hiddenButtons = [&] {
    int hidden = 0;
    for (int i = 0; i < Engine()->Buttons->Count(); ++i) hidden += Button(i)->Show == 0 ? 1 : 0;
    return hidden;
  };
  // With all buttons shown the count starts at 0, and the one hidden in the dialog is sure to
  // raise it.
  for (int i = 0; i < Engine()->Buttons->Count(); ++i) Button(i)->Show = 1;
  const int hiddenBefore = hiddenButtons();
  const int redraws = view->redraws;
  // Action 45 opens the interface view, as the recorded ids show.
  view->RunAction(45, nullptr);
  EXPECT_EQ(seen, (std::vector<UINT>{DlgInterface::kTemplateId, DlgSoftButtons::kTemplateId}));
  EXPECT_EQ(owner, outer) << "the soft buttons belong to the interface view open under them";
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < Engine()->Buttons->Count(); ++i) {
    // The move flag goes to all buttons, while the show flag changes just the one that was
    // selected, hence one more hidden button below.
    EXPECT_EQ(Button(i)->Move, 1) << i;
    EXPECT_NE(Button(i), first) << "the dialog worked on a copy";
  }
  EXPECT_EQ(hiddenButtons(), hiddenBefore + 1);
  EXPECT_EQ(view->ScreenModes.Current, 0);
  EXPECT_EQ(view->redraws, redraws) << "from the interface view the soft buttons do not redraw";
}

TEST_F(ViewInterface, TheSoftButtonCommandCopiesBackOnlyOnOk) {
  Start();
  const int count = Engine()->Buttons->Count();
  // Two buttons are needed: the second is made fixed, and the first shows whether the dialog's
  // flag was spread.
  ASSERT_GT(count, 1);
  for (int i = 0; i < count; ++i) Button(i)->Move = 1;
  Button(1)->Move = 0;
  for (int i = 0; i < count; ++i) Button(i)->Show = 1;
  const int hiddenBefore = 0;
  // Starts as true, so the false expected later must have been read from the dialog.
  bool moveTicked = true;
  for (int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    DialogAnswer() = [&](CDialog* d, UINT) {
      moveTicked = d->GetDlgItem(DlgSoftButtons::kMove)->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
      Untick(d, DlgSoftButtons::kShow);
      return answer;
    };
    const int redraws = view->redraws;
    view->SendMessage(WM_COMMAND, cmd::kSoftButtons, 0);
    EXPECT_FALSE(moveTicked) << "one button may not be moved";
    int hidden = 0;
    for (int i = 0; i < count; ++i) hidden += Button(i)->Show == 0 ? 1 : 0;
    EXPECT_EQ(hidden, hiddenBefore + (answer == IDOK ? 1 : 0));
    EXPECT_EQ(Button(0)->Move, answer == IDOK ? 0 : 1) << "OK gives every button the dialog's flag";
    // The view is redrawn after OK, in contrast to the soft buttons opened from within the
    // interface view.
    EXPECT_EQ(view->redraws > redraws, answer == IDOK);
  }
  EXPECT_EQ(Engine()->Buttons->Count(), count);
}

// ---------------------------------------------------------------------------
// The demo town's drive through the working receiver on its port

// The demo town with the working receiver on a pseudo-terminal as its
// first port; the drive is sent a second of sentences at a time, and the
// clock ticks until the receiver has taken them.
class ViewDrive : public ViewTestBase<PlainFrame> {
 protected:
  void TearDown() override { Close(); }
  // Does the work of Start for another map: the town is written first, then named as the map to
  // open, and the settings turn on the tracking mode and the automatic scale before the program
  // reads them.
  void Begin(int trackingMode) {
    std::filesystem::create_directories(folder.Native("town"));
    const std::u16string town = folder.Path("town") + u"\\";
    ASSERT_EQ(mapset::WriteDemoTown(town.c_str()), 0);
    MapToOpen() = town + u"config.cdf";
    folder.WriteText("setglb.txt", "ModeMap = " + std::to_string(trackingMode) + "\r\nSpeedScale_Use = 1\r\n");
    // Must be registered before the command line is processed, as the document, frame and view are
    // made through it.
    app.AddDocTemplate(
        new CSingleDocTemplate(128, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(PlainFrame), RUNTIME_CLASS(RecordingView)));
    CCommandLineInfo info;
    ASSERT_TRUE(app.ProcessShellCommand(info));
    Found();
    ASSERT_EQ(view->GetGpsReceiver()->IsActive(), 1);
    ASSERT_EQ(view->GetTrackingMode(), trackingMode);
    AlignToTick();
    // The drive's seconds: each begins with its GGA sentence.
    std::istringstream in(folder.ReadText("town/playgps.log"));
    std::string line;
    while (std::getline(in, line)) {
      // A GGA sentence opens a new second. The second condition gives lines before the first GGA
      // an entry too, without which back() would be called on an empty vector.
      if (line.rfind("$GPGGA", 0) == 0 || seconds.empty()) seconds.emplace_back();
      // The line end that getline removed is put back, because the receiver needs it to tell the
      // sentences apart.
      seconds.back() += line + "\n";
    }
  }
  // Sends second i and ticks until the receiver has it; false when it does
  // not come.
  bool Feed(int i) {
    pty.Send(seconds[static_cast<std::size_t>(i)]);
    // The receiver counts its bytes from the start, so the sum over all calls is compared and not
    // the length of this one second.
    sent += seconds[static_cast<std::size_t>(i)].size();
    for (int wait = 0; wait < 400; ++wait) {
      Ticks(1);
      if (view->GetGpsReceiver()->GetBytesReceived() >= sent) return true;
      // The bytes travel through a real pseudo-terminal and need real time, which the ticks alone
      // do not give. After 400 tries of 5 milliseconds, about two seconds, the wait is given up.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // The fix's distance from the centre of the view along each axis.
  double OffCentre() const {
    // The larger of the two distances, so a limit on it holds for both axes.
    const GpsFix* fix = view->GetGpsReceiver()->GetFix();
    return std::max(std::fabs(fix->x - view->GetCentreX()), std::fabs(fix->y - view->GetCentreY()));
  }

  // A member, so the port exists before Begin starts the program and the receiver opens it.
  ostest::PtyPort pty{1};
  std::vector<std::string> seconds;
  std::size_t sent = 0;
};

// North up the car stays in the inner part of the page: the map is redrawn
// only as the mark moves by five metres, and jumps to the car at the edge;
// the zoom keeps to the band of the speed.
TEST_F(ViewDrive, NorthUpTheMapFollowsTheCarAndTheScaleItsSpeed) {
  ASSERT_TRUE(pty.ok());
  Begin(1);
  const int count = std::min<int>(static_cast<int>(seconds.size()), 150);
  ASSERT_GT(count, 60);
  int fixes = 0, recentred = 0, redrawnPolls = 0;
  for (int i = 0; i < count; ++i) {
    // Taken before the second is sent, so that a difference afterwards is the work of this one
    // poll.
    const double cx = view->GetCentreX(), cy = view->GetCentreY(), zoom0 = view->Zoom;
    view->redraws = 0;
    ASSERT_TRUE(Feed(i)) << i;
    GpsReceiverBase* gps = view->GetGpsReceiver();
    // Before the first fix there is neither a position nor a speed to check against.
    if (gps->HasFix() == 0) continue;
    ++fixes;
    redrawnPolls += view->redraws > 0 ? 1 : 0;
    if (std::fabs(view->GetCentreX() - cx) > 1e-6 || std::fabs(view->GetCentreY() - cy) > 1e-6) ++recentred;
    double lower = 0, scale = 0;
    if (SpeedScaleLookup(gps->GetSpeedScale(), gps->GetStatus()->Speed, &lower, &scale) != 0) {
      EXPECT_GT(view->Zoom, lower) << i;
      EXPECT_LE(view->Zoom, scale) << i;
    }
    if (view->Zoom != zoom0) continue;  // a new zoom lays the page out afresh
    const GpsFix* fix = gps->GetFix();
    const double w = std::fabs(view->GetFarX() - view->X), h = std::fabs(view->GetFarY() - view->Y);
    // The margin is a fifth of the shorter side, for both axes. On a page of 200 by 100 it is 20,
    // so the car may be 80 from the centre across and 30 up or down. The small term allows for
    // rounding.
    const double m = 0.2 * std::min(w, h) - 1e-6;
    EXPECT_LE(std::fabs(fix->x - view->GetCentreX()), w / 2 - m) << i;
    EXPECT_LE(std::fabs(fix->y - view->GetCentreY()), h / 2 - m) << i;
  }
  EXPECT_GT(fixes, 60);
  EXPECT_GT(recentred, 0) << "the car reached the edge of the inner part";
  EXPECT_LT(redrawnPolls, fixes) << "slow fixes leave the map as it is";
}

// Heading up the map is centred on the car again only after it moved by
// fifteen metres.
TEST_F(ViewDrive, HeadingUpTheMapIsCentredAgainPastTheLongerThreshold) {
  ASSERT_TRUE(pty.ok());
  Begin(2);
  const int count = std::min<int>(static_cast<int>(seconds.size()), 150);
  int recentred = 0;
  // The car's position when the map was last centred, from which the next threshold is measured.
  double lastX = 0, lastY = 0;
  bool have = false;
  for (int i = 0; i < count; ++i) {
    const double cx = view->GetCentreX(), cy = view->GetCentreY();
    ASSERT_TRUE(Feed(i)) << i;
    GpsReceiverBase* gps = view->GetGpsReceiver();
    if (gps->HasFix() == 0) continue;
    const GpsFix* fix = gps->GetFix();
    // A new zoom keeps the centre.
    const bool moved = std::fabs(view->GetCentreX() - cx) > 1e-6 || std::fabs(view->GetCentreY() - cy) > 1e-6;
    if (moved) {
      ++recentred;
      EXPECT_LT(OffCentre(), 1.0) << i;
      // The first centring has no earlier one to measure from.
      if (have) {
        // One axis past the threshold is enough, so the larger of the two differences is compared.
        EXPECT_GT(std::max(std::fabs(fix->x - lastX), std::fabs(fix->y - lastY)), 15.0) << i;
      }
      lastX = fix->x;
      lastY = fix->y;
      have = true;
    }
  }
  // The checks in the loop run just when the map was centred, so a map that stood still would pass
  // without this.
  EXPECT_GT(recentred, 2);
}

}  // namespace
