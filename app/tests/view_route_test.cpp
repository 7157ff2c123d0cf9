// The view's side of the route: the net's listener, the tick's re-plan from
// the first GPS fix and its redraw for new traffic data, placing a route
// end with a GPS-bound other end, planning inside the modal guard and
// fitting the route into the view; the panels' host and their rectangles
// per orientation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/view_test_fixture.h"
#include "core/codepage.h"
#include "core/fileutil.h"
#include "core/modal_guard.h"
#include "gps/route_guide_base.h"
#include "platform/fw/dialog.h"
#include "platform/wm/wm_platform.h"
#include "res/command_ids.h"
#include "res/strings_app.h"
#include "routing/route_net_base.h"
#include "testkit/map_fixture.h"
#include "res/strings_routing.h"
#include "routing/route_files.h"
#include "search/bookmark_store_base.h"
#include "search/dialogs/bookmark_dialogs.h"
#include "ui/panel_list.h"
#include "ui/panel_list_base.h"
#include "ui/screen_panel_base.h"

using namespace viewtest;

namespace {

// What the fake net holds and was asked.
struct NetScript {
  // Zero means the graph is loaded. The cases set -1, and the view then registers no listener,
  // asks for no traffic data, places no end and shows no status.
  int loadStatus = 0;
  // An X of 0 stands for an end that is not set: GetRouteState looks at the X values alone. Cases
  // that need a placed end therefore give it a non-zero X.
  std::int32_t startX = 0, startY = 0, finishX = 0, finishY = 0;
  // Kept apart from the coordinates so that a case can set them on their own. Placing an end
  // through the fake overwrites its flag.
  int startSnapped = 0, finishSnapped = 0;
  int findsRoute = 0;  // a computation with both ends gives a route
  int routeFound = 0;
  int jams = 0;  // what RefreshJams answers
  int refreshes = 0;
  // -1 means that CalcRoute has not run since the last reset. Otherwise it holds the modal guard's
  // count seen during the computation, where 1 is expected.
  int modalAtCalc = -1;
  int extentResult = 0;
  double extent[4] = {0, 0, 0, 0};
  double length = 0.0;  // metres
  int avoidJams = 0;
  // Neither list is owned here. The recording test points both at its locals and sets them back to
  // null before those go out of scope.
  SavedRoute* current = nullptr;
  SavedRouteList* saved = nullptr;
  MapHost* listener = nullptr;
  // The trace of calls in the order the view made them. Queries are not logged, and RefreshJams is
  // counted in refreshes instead, so a whole case can be compared with one vector.
  std::vector<std::string> calls;
};
// The factory is a plain function and the engine owns the net it makes, so the tests reach the
// fake's state through this static. It outlives each test, which is why SetUp assigns a fresh
// script.
NetScript& Net() {
  static NetScript script;
  return script;
}

// Names reach the net as code-page bytes. They go through UTF-16 to UTF-8 so that the log compares
// with the literals in this source. A null name becomes "-", which tells a cleared end from one
// with an empty label.
std::string Label(const char* name) {
  if (name == nullptr) return "-";
  WCHAR wide[200] = {};
  ToWide(name, static_cast<int>(std::char_traits<char>::length(name)), wide, 200);
  return Utf16ToUtf8(wide);
}

// Used both for logging and for building expected entries, so the two cannot differ in format: x
// 100, y 200 and label "A" give "start 100,200 A".
std::string End(const char* which, std::int32_t x, std::int32_t y, const std::string& label) {
  return std::string(which) + " " + std::to_string(x) + "," + std::to_string(y) + " " + label;
}

// Holds no state of its own: it answers from Net() and records there, so a case can change the
// answers while the view is already running.
class FakeNet : public RouteNetBase {
 public:
  int LoadGraph(const WCHAR* /*path*/) override { return 0; }
  int GetLoadStatus() override { return Net().loadStatus; }
  // 2 is a computed route, 1 both ends without a route, 0 an end missing. With startX 0 and
  // finishX 500 it answers 0, and with 10 and 10 it answers 1 until CalcRoute finds a route.
  int GetRouteState() override {
    if (Net().routeFound != 0) return 2;
    return Net().startX != 0 && Net().finishX != 0 ? 1 : 0;
  }
  // Succeeds with 0 only if the script allows a route and both ends have a non-zero X. A failed
  // run also drops an earlier route, since routeFound is assigned on both outcomes.
  int CalcRoute(SavedRouteBase* /*route*/) override {
    Net().calls.push_back("calc");
    Net().modalAtCalc = ModalGuard::Count();
    Net().routeFound = Net().findsRoute != 0 && Net().startX != 0 && Net().finishX != 0 ? 1 : 0;
    return Net().routeFound != 0 ? 0 : 1;
  }
  // The view clears an end by placing it at 0,0 with a null name. That is logged as "start 0,0 -"
  // and leaves the end unsnapped; a non-zero x or y marks it as snapped.
  int InsertStartPoint(std::int32_t x, std::int32_t y, const char* name, const char* /*text*/) override {
    Net().calls.push_back(End("start", x, y, Label(name)));
    Net().startX = x;
    Net().startY = y;
    Net().startSnapped = x != 0 || y != 0 ? 1 : 0;
    return 0;
  }
  int AppendFinishPoint(std::int32_t x, std::int32_t y, const char* name, const char* /*text*/) override {
    Net().calls.push_back(End("finish", x, y, Label(name)));
    Net().finishX = x;
    Net().finishY = y;
    Net().finishSnapped = x != 0 || y != 0 ? 1 : 0;
    return 0;
  }
  std::int32_t GetStartX() override { return Net().startX; }
  std::int32_t GetStartY() override { return Net().startY; }
  std::int32_t GetFinishX() override { return Net().finishX; }
  std::int32_t GetFinishY() override { return Net().finishY; }
  int IsStartNodeValid() override { return Net().startSnapped; }
  int IsFinishNodeValid() override { return Net().finishSnapped; }
  // The box is written even when the result is a failure, so a caller that ignored the result
  // would still find plausible numbers. FitToRoute's last check relies on this.
  int GetNodeExtent(double* x1, double* y1, double* x2, double* y2) override {
    *x1 = Net().extent[0];
    *y1 = Net().extent[1];
    *x2 = Net().extent[2];
    *y2 = Net().extent[3];
    return Net().extentResult;
  }
  // Serves as the trace of showing the whole route: "box 0" appears in the log when the view fits
  // a route and is missing when it leaves the map alone.
  void SetNodeBoxMode(int mode) override { Net().calls.push_back("box " + std::to_string(mode)); }
  void SelectRouteStreet(int street, int run) override {
    Net().calls.push_back("select " + std::to_string(street) + "," + std::to_string(run));
  }
  int RefreshJams() override {
    ++Net().refreshes;
    return Net().jams;
  }
  void SetListener(MapHost* listener) override { Net().listener = listener; }
  double GetRouteLength() override { return Net().length; }
  // Swaps only the coordinates. The found state stays as it was, so the computation that follows
  // has to come from the view.
  int ReverseRoute() override {
    Net().calls.push_back("reverse");
    std::swap(Net().startX, Net().finishX);
    std::swap(Net().startY, Net().finishY);
    return 0;
  }
  // Logs the two base members as they stand at the call, which proves that the view stores the new
  // criterion or vehicle before it asks for the computation.
  int Recalc() override {
    Net().calls.push_back("recalc cost " + std::to_string(CostMode) + " vehicle " + std::to_string(VehicleKind));
    return 0;
  }
  // Forgets the route but keeps both ends. Deleting a route therefore needs the view to clear the
  // ends as well, which shows up as two more entries in the log.
  int ClearRoute() override {
    Net().calls.push_back("clear");
    Net().routeFound = 0;
    return 0;
  }
  int GetAvoidJamFlag() override { return Net().avoidJams; }
  void SetAvoidJamFlag(int avoid) override { Net().avoidJams = avoid; }
  SavedRouteBase* GetCurrentRoute() override { return Net().current; }
  SavedRouteListBase* GetSavedRoutes() override { return Net().saved; }
};
std::unique_ptr<RouteNetBase> MakeFakeNet(MapEngine* /*engine*/) { return std::make_unique<FakeNet>(); }

struct GuideScript {
  // With this on, the view takes the GPS position as the start even if the start is not bound to
  // the GPS.
  int replan = 0;
  int fullWindow = 0;
};
GuideScript& Guide() {
  static GuideScript script;
  return script;
}
class FakeGuide : public RouteGuideBase {
 public:
  int GetFullWindow() override { return Guide().fullWindow; }
  void SetFullWindow(int on) override { Guide().fullWindow = on; }
  int GetReplanSwitch() override { return Guide().replan; }
};
std::unique_ptr<RouteGuideBase> MakeFakeGuide(MapEngine* /*engine*/) { return std::make_unique<FakeGuide>(); }

// The receiver switched on, as the framing scan sees it.
class SwitchedOnReceiver : public GpsTickAccess {
 public:
  SwitchedOnReceiver() {
    port.SetDefaults();
    // Set after SetDefaults, which could otherwise overwrite it.
    port.switchedOn = 1;
  }
  int IsOpen() override { return 1; }
  ComPortSettings* GetPortSettings() override { return &port; }
  ComPortSettings port{};
};
// The provider is a plain function without access to the fixture, so it hands out this pointer.
// SetUp aims it at the fixture's member, and TearDown clears it before that member is destroyed.
SwitchedOnReceiver* g_receiver = nullptr;
GpsTickAccess* ProvideReceiver(MapEngine* /*engine*/) { return g_receiver; }
GpsTickAccessProvider g_provider{&ProvideReceiver};

// A panel that keeps the host it was given.
class HostPanel : public ScreenPanelBase {
 public:
  void SetHost(MapHost* host) override { Host = host; }
  MapHost* Host = nullptr;
};
// Records the type asked for, because the engine's panel list is later searched by it.
std::unique_ptr<ScreenPanelBase> MakeHostPanel(MapEngine* /*engine*/, int type) {
  auto panel = std::make_unique<HostPanel>();
  panel->Type = type;
  return panel;
}

class ViewRoute : public ViewTestBase<PlainFrame> {
 protected:
  // The scripts are reset here and not in Begin, so that a test can change them before the view
  // starts, as the one without a loaded graph does. The factories must be in place before Begin,
  // since Start creates the engine's parts through them.
  void SetUp() override {
    Net() = NetScript{};
    Guide() = GuideScript{};
    EngineFactories& f = GetService<EngineFactories>();
    f.routeNet = &MakeFakeNet;
    f.gpsReceiver = &MakeFakeGps;
    f.routeGuide = &MakeFakeGuide;
    f.panel = &MakeHostPanel;
    g_receiver = &receiver;
    InstallService<GpsTickAccessProvider>(&g_provider);
  }
  // The view is closed while the receiver can still be provided, and the pointer is cleared after
  // that. Resetting the guard keeps a count left by a failed test from blocking the ticks of the
  // next one.
  void TearDown() override {
    Close();
    g_receiver = nullptr;
    ModalGuard::Reset();
  }
  // Starts on the town with the clock on the tick.
  void Begin() {
    Start();
    // Puts the clock on a tick boundary, so that Ticks(n) afterwards stands for exactly n ticks.
    AlignToTick();
    // Starting may already have called the net, so the log and the counter begin empty from here.
    Net().calls.clear();
    Net().refreshes = 0;
  }
  // The fix at (x, y) metres (the town's map unit is one metre).
  void FixAt(double x, double y) {
    // With a scale of 1 the metres of the fix are also map units, and the expected coordinates are
    // simply the truncated ones. A failed assertion leaves only this helper, not the test that
    // called it.
    ASSERT_EQ(Engine()->Config.ScaleFactor, 1.0f);
    Gps().hasFix = 1;
    Gps().fix.Reset();
    Gps().fix.x = x;
    Gps().fix.y = y;
    Gps().fix.time = 3600;
  }

  SwitchedOnReceiver receiver;
};

// ---------------------------------------------------------------------------
// The net's listener

TEST_F(ViewRoute, TheViewHearsOfRoutesOnceTheGraphIsLoaded) {
  Begin();
  EXPECT_EQ(Net().listener, static_cast<MapHost*>(view));
}

TEST_F(ViewRoute, NoListenerWithoutALoadedGraph) {
  // Has to come before Begin, because the view decides about the listener while it starts.
  Net().loadStatus = -1;
  Begin();
  EXPECT_EQ(Net().listener, nullptr);
}

// ---------------------------------------------------------------------------
// The tick: re-plan from the first fix, traffic redraw

TEST_F(ViewRoute, TickPlansTheStartFromTheFirstFix) {
  Begin();
  FixAt(1234.7, 2345.2);
  // The x of 1234.7 is chosen to tell truncation from rounding, which would give 1235.
  const std::string atFix = End("start", 1234, 2345, Utf16ToUtf8(txt::kStartAtGps.fallback));  // truncated
  // A found route is then shown whole.
  const std::string select = "select -1,-1", box = "box 0";
  struct Case {
    const char* name;
    // armed and armedAfter use 1 for waiting and -1 for done. loaded is the net's load status, so
    // 0 is the good case and -1 the missing graph.
    int armed, hasFix, flagStart, replan, finishSnapped, findsRoute, loaded;
    std::int32_t startX, finishX;
    std::vector<std::string> calls;  // over two ticks
    int armedAfter;
  } cases[] = {
      {"a route from the first fix disarms", 1, 1, 1, 0, 1, 1, 0, 0, 500, {atFix, "calc", select, box}, -1},
      {"no route: the start is cleared and planning repeats", 1, 1, 1, 0, 1, 0, 0, 0, 500,
       {atFix, "calc", "start 0,0 -", atFix, "calc", "start 0,0 -"}, 1},
      {"the guide's re-planning with a snapped finish", 1, 1, 0, 1, 1, 1, 0, 0, 500, {atFix, "calc", select, box},
       -1},
      {"not armed", -1, 1, 1, 0, 1, 1, 0, 0, 500, {}, -1},
      {"no fix", 1, 0, 1, 0, 1, 1, 0, 0, 500, {}, 1},
      {"the start does not follow the GPS", 1, 1, 0, 0, 1, 1, 0, 0, 500, {}, 1},
      {"no finish", 1, 1, 1, 0, 0, 1, 0, 0, 0, {}, 1},
      {"a start already placed", 1, 1, 1, 0, 1, 1, 0, 700, 500, {}, 1},
      {"graph not loaded", 1, 1, 1, 0, 1, 1, -1, 0, 500, {}, 1},
  };
  // Each round sets every input again, because the previous case's ticks have moved the start,
  // found a route or disarmed the view.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Net().calls.clear();
    Net().routeFound = 0;
    Net().loadStatus = c.loaded;
    Net().startX = c.startX;
    Net().startY = c.startX;
    Net().startSnapped = c.startX != 0 ? 1 : 0;
    Net().finishX = c.finishX;
    Net().finishY = c.finishX;
    Net().finishSnapped = c.finishSnapped;
    Net().findsRoute = c.findsRoute;
    Gps().hasFix = c.hasFix;
    Gps().flagStart = c.flagStart;
    Guide().replan = c.replan;
    view->GpsReplanArmed = c.armed;
    // Two ticks tell a single plan from a repeated one. A found route disarms on the first tick,
    // so the second adds nothing. Without a route the start goes back to 0,0, and the second tick
    // plans from the fix again, giving six entries.
    Ticks(2);
    EXPECT_EQ(Net().calls, c.calls);
    EXPECT_EQ(view->GpsReplanArmed, c.armedAfter);
    // A case with calls must have computed inside exactly one guard level; a case without calls
    // must leave the marker at -1.
    EXPECT_EQ(Net().modalAtCalc, c.calls.empty() ? -1 : 1);
    // Put back by hand, since a following case without a computation expects -1.
    Net().modalAtCalc = -1;
  }
}

TEST_F(ViewRoute, NewTrafficDataRedrawsTheView) {
  Begin();
  struct Case {
    const char* name;
    int jams;
    int loaded;
    int refreshes;
    int invalidates;
  } cases[] = {
      {"new data", 1, 0, 1, 1},
      {"nothing due", 0, 0, 1, 0},
      {"a failure", -1, 0, 1, 0},
      {"graph not loaded: not asked", 1, -1, 0, 0},
  };
  // The tick asks the net once. Only the answer 1 invalidates the view; 0 and the failure -1 leave
  // it alone, and without a graph the net is not asked at all.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Net().jams = c.jams;
    Net().loadStatus = c.loaded;
    Net().refreshes = 0;
    // Invalidations add up over the life of the view, so only the difference over this tick is
    // compared.
    const int before = view->invalidates;
    Ticks(1);
    EXPECT_EQ(Net().refreshes, c.refreshes);
    EXPECT_EQ(view->invalidates - before, c.invalidates);
  }
}

TEST_F(ViewRoute, NoRouteWorkWhileADialogIsOpen) {
  Begin();
  FixAt(1000, 1000);
  Gps().flagStart = 1;
  Net().finishX = Net().finishY = 500;
  Net().jams = 1;
  view->GpsReplanArmed = 1;
  // Raises the guard's count as an open dialog does. While it is above zero the ticks neither plan
  // nor ask for traffic data, although the fix, the finish and the armed flag are all there.
  ModalGuard::Enter();
  Ticks(2);
  ModalGuard::Leave();
  EXPECT_TRUE(Net().calls.empty());
  EXPECT_EQ(Net().refreshes, 0);
}

// ---------------------------------------------------------------------------
// Placing an end

TEST_F(ViewRoute, PlacingAnEndMovesAGpsBoundOtherEndAndPlans) {
  Begin();
  FixAt(1500.4, 1700.9);
  const std::int32_t gx = 1500, gy = 1700;
  struct Case {
    const char* name;
    // 1 places the start and 0 the finish, the same meaning as in the other SetRouteEnd calls.
    int which;
    int hasFix, flagStart, flagFinish, replan;
    // The state before the call. The fake snaps the end being placed, so what matters is the other
    // end: it must be snapped already, or be moved to the GPS fix, before a computation follows.
    int startSnapped, finishSnapped;  // before
    std::vector<std::string> calls;
  } cases[] = {
      {"finish placed while the start follows the GPS", 0, 1, 1, 0, 0, 1, 1,
       {"finish 100,200 Финиш: X", End("start", gx, gy, Utf16ToUtf8(txt::kStartAtGps.fallback)), "calc"}},
      {"start placed, both snapped, the finish not bound", 1, 1, 0, 0, 0, 1, 1, {"start 100,200 Финиш: X", "calc"}},
      {"start placed while the finish follows the GPS", 1, 1, 0, 1, 0, 0, 0,
       {"start 100,200 Финиш: X", End("finish", gx, gy, Utf16ToUtf8(txt::kFinishAtGps.fallback)), "calc"}},
      {"finish placed, no start, the guide re-plans", 0, 1, 0, 0, 1, 0, 0,
       {"finish 100,200 Финиш: X", End("start", gx, gy, Utf16ToUtf8(txt::kStartAtGps.fallback)), "calc"}},
      {"the same without the guide's re-planning: nothing planned", 0, 1, 0, 0, 0, 0, 0,
       {"finish 100,200 Финиш: X"}},
      {"no fix: the bound start stays where it is", 0, 0, 1, 0, 0, 0, 0, {"finish 100,200 Финиш: X"}},
  };
  // SetRouteEnd takes the label in the code page, not in UTF-8, so the literal is converted first.
  // Label turns it back for the log.
  char label[64] = {};
  const std::u16string wide = u"Финиш: X";
  FromWide(wide.c_str(), static_cast<int>(wide.size()), label, sizeof label);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Net().calls.clear();
    // Only the coordinates are emptied. The snapped flags come from the case, so an end can count
    // as snapped here although its X is 0.
    Net().startX = Net().startY = Net().finishX = Net().finishY = 0;
    Net().startSnapped = c.startSnapped;
    Net().finishSnapped = c.finishSnapped;
    Gps().hasFix = c.hasFix;
    Gps().flagStart = c.flagStart;
    Gps().flagFinish = c.flagFinish;
    Guide().replan = c.replan;
    const int redraws = view->redraws;
    EXPECT_EQ(view->SetRouteEnd(c.which, 100, 200, label, 1), 0);
    EXPECT_EQ(Net().calls, c.calls);
    // At least one redraw is required, not exactly one, since planning may add its own.
    EXPECT_GE(view->redraws, redraws + 1);
  }
  // Without a usable net nothing is placed.
  Net().calls.clear();
  // The refusal must come before the net is touched: the result is -1 and the log stays empty.
  Net().loadStatus = -1;
  EXPECT_EQ(view->SetRouteEnd(1, 100, 200, label, 1), -1);
  EXPECT_TRUE(Net().calls.empty());
}

// ---------------------------------------------------------------------------
// Planning and fitting

TEST_F(ViewRoute, PlanningRunsInsideTheModalGuardAndFitsAFoundRoute) {
  Begin();
  // The town's "noway.wav", played when no route is found.
  mapset::MapSetDesc voices;
  // The prompt has to exist in the town's folder for the driver to log it. Its length of 400 ms
  // comes back in the log line checked at the end.
  voices.voicePrompts = {{"noway.wav", 400, 11025, 220}};
  ASSERT_EQ(mapset::WriteVoicePrompts(voices, (folder.Path("town") + u"\\").c_str()), 0);
  // Picks the lines that begin with "sound " out of the driver's log; rfind with position 0 is a
  // test for the prefix.
  auto sounds = [this] {
    std::vector<std::string> out;
    for (const std::string& line : driver.Log()) {
      if (line.rfind("sound ", 0) == 0) out.push_back(line);
    }
    return out;
  };
  const double cx = view->GetMapWidth() / 2, cy = view->GetMapHeight() / 2;
  // A box of 200 by 200 units around the middle of the map, so a fit shows up as a new zoom and as
  // the centre lying exactly at cx, cy.
  Net().extent[0] = cx - 100;
  Net().extent[1] = cy - 100;
  Net().extent[2] = cx + 100;
  Net().extent[3] = cy + 100;
  struct Case {
    const char* name;
    int findsRoute;
    bool tracking;
    std::vector<std::string> calls;
    int invalidates;
  } cases[] = {
      {"found: the whole route is shown", 1, false, {"calc", "select -1,-1", "box 0"}, 0},
      {"found while the map follows the GPS: left as it is", 1, true, {"calc"}, 0},
      {"both ends and no route: the view is repainted", 0, false, {"calc"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Net().calls.clear();
    Net().startX = Net().finishX = 10;
    Net().routeFound = 0;
    Net().findsRoute = c.findsRoute;
    // Following the GPS takes both an active receiver and the view's tracking mode, so the two are
    // switched together.
    Gps().active = c.tracking ? 1 : 0;
    view->SetTrackingMode(c.tracking ? 1 : 0);
    // A marker value set before each case: if it is still 4 afterwards, the view was not fitted.
    view->SetZoom(4.0);
    const int invalidates = view->invalidates;
    view->PlanRoute();
    EXPECT_EQ(Net().calls, c.calls);
    EXPECT_EQ(Net().modalAtCalc, 1);
    // The guard must be released again on both outcomes; a count left above zero would stop the
    // work of the later ticks.
    EXPECT_EQ(ModalGuard::Count(), 0);
    EXPECT_EQ(view->invalidates - invalidates, c.invalidates);
    // The driver's log is not cleared between cases, so this is a running total: 0, 0, then 1. It
    // holds because the case without a route comes last.
    EXPECT_EQ(sounds().size(), c.invalidates == 1 ? 1u : 0u);
    if (c.calls.size() > 1) {
      EXPECT_NE(view->Zoom, 4.0);
      EXPECT_NEAR(view->GetCentreX(), cx, 1e-6);
      EXPECT_NEAR(view->GetCentreY(), cy, 1e-6);
    } else {
      EXPECT_EQ(view->Zoom, 4.0);
    }
  }
  EXPECT_EQ(sounds(), (std::vector<std::string>{"sound noway.wav 400 ms"}));
}

TEST_F(ViewRoute, EndsFromPointRecordsAndTheGpsWithTheirLabels) {
  Begin();
  PointRecord record;
  PointRecord::Init(&record);
  record.x = 300;
  record.y = 400;
  FromWide(u"Дом", 3, record.name, sizeof record.name);
  EXPECT_EQ(view->SetStartAtPoint(&record), 0);
  EXPECT_EQ(view->SetFinishAtPoint(&record), 0);
  EXPECT_EQ(view->SetStartAtPoint(nullptr), -1);
  FixAt(10.6, 20.2);
  // 0 means the finish here too. The fix at 10.6, 20.2 is placed as 10,20, truncated like the
  // start in the tick.
  EXPECT_EQ(view->SetRouteEndAtGps(0), 0);
  const std::vector<std::string> expected = {"start 300,400 Старт: Дом", "finish 300,400 Финиш: Дом",
                                             "finish 10,20 Финиш: GPS"};
  std::vector<std::string> ends;
  for (const std::string& call : Net().calls) {
    // Placing a second end also plans, so the computation and the fit are mixed into the log. Only
    // the entries that place an end are kept.
    if (call.rfind("start", 0) == 0 || call.rfind("finish", 0) == 0) ends.push_back(call);
  }
  EXPECT_EQ(ends, expected);
  Gps().hasFix = 0;
  EXPECT_EQ(view->SetRouteEndAtGps(1), -1) << "no fix";
  // Objects that are no object place nothing.
  EXPECT_EQ(view->SetStartByObject(0), -1);
  EXPECT_EQ(view->SetStartByObject(0x05FFFFFFu), -1);
}

TEST_F(ViewRoute, StartAndFinishCommands) {
  Begin();
  BOOL enabled = TRUE;
  int checked = 1;
  // The GPS switches toggle when there is a fix, and show their state.
  Gps().hasFix = 1;
  // The variables start with the opposite of the expected answers, so a query that wrote nothing
  // would be noticed.
  view->QueryCommand(32824, &enabled, &checked);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(checked, 0);
  view->OnStartAtGps();
  EXPECT_EQ(Gps().flagStart, 1);
  view->QueryCommand(32824, &enabled, &checked);
  EXPECT_EQ(checked, 1);
  view->OnFinishAtGps();
  // The second call undoes the first: the flag goes from 0 to 1 and back to 0.
  view->OnFinishAtGps();
  EXPECT_EQ(Gps().flagFinish, 0);
  EXPECT_TRUE(Net().calls.empty()) << "toggling plans nothing";
  Gps().hasFix = 0;
  view->QueryCommand(32827, &enabled, &checked);
  EXPECT_FALSE(enabled);
  // Every end command has its dialog now: the ends by an address, by an
  // object of the database search and by a bookmark.
  for (UINT id : {32799u, 32801u, 32800u, 32802u, 32816u, 32817u}) {
    view->QueryCommand(id, &enabled, &checked);
    EXPECT_TRUE(enabled) << id;
  }
  // The map-tap modes are open with the road graph, unchecked until chosen.
  for (UINT id : {32825u, 32826u}) {
    view->QueryCommand(id, &enabled, &checked);
    EXPECT_TRUE(enabled) << id;
    EXPECT_EQ(checked, 0) << id;
  }
  // The map-tap modes toggle back to moving the map.
  view->OnStartAtMap();
  EXPECT_EQ(view->Mode, kTapStartAtTap);
  view->OnStartAtMap();
  EXPECT_EQ(view->Mode, kTapMoveMap);
  // The mode just left is remembered, although the map is back to being moved.
  EXPECT_EQ(view->ModeBak, kTapStartAtTap);
}

// The coordinate search answered by OK on what it opened with (the view's
// centre) or by Cancel.
int g_coordAnswer = IDOK;
// Stands in for the user and returns the dialog's result directly. A dialog with another template
// is cancelled, so an unexpected one cannot place anything.
int AnswerCoordSearch(CDialog* /*dialog*/, UINT templateId) { return templateId == 202 ? g_coordAnswer : IDCANCEL; }

TEST_F(ViewRoute, EndsFromTypedCoordinatesAndTheirMarkTakenAway) {
  Begin();
  BOOL enabled = FALSE;
  int checked = 1;
  for (UINT id : {32891u, 32892u, 32864u}) {
    view->QueryCommand(id, &enabled, &checked);
    EXPECT_TRUE(enabled) << id;
    EXPECT_EQ(checked, 0) << id;
  }
  const ModalDialogHook previous = SetModalDialogHook(&AnswerCoordSearch);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The window is read before the dialog opens, because its middle is what the search starts with
  // and what the label must show later.
  ASSERT_EQ(view->GetViewWindow(&x1, &y1, &x2, &y2), 0);
  // The town keeps the default offsets, whose point lies west of its zone:
  // the zone is given, so that both ways take the same one.
  Engine()->Projection.GaussZoneNumber = 7;
  g_coordAnswer = IDOK;
  EXPECT_EQ(view->SetRouteEndByCoords(1), 0);
  EXPECT_EQ(Engine()->OverlayItems2.Count(), 0) << "the preview mark goes with the dialog";
  g_coordAnswer = IDCANCEL;
  // Compared by count and not by clearing the log, since the start placed above is still examined
  // at the end.
  const std::size_t placed = Net().calls.size();
  EXPECT_EQ(view->SetRouteEndByCoords(0), -1);
  EXPECT_EQ(Net().calls.size(), placed) << "a cancelled search places nothing";
  // The search of its own leaves its mark on the map.
  g_coordAnswer = IDOK;
  view->OnCoordSearch();
  EXPECT_EQ(Engine()->OverlayItems2.Count(), 1);
  // The hook is global, so the earlier one is put back before the assertions that can leave the
  // test early.
  SetModalDialogHook(previous);

  std::vector<std::string> starts;
  for (const std::string& call : Net().calls) {
    if (call.rfind("start", 0) == 0) starts.push_back(call);
  }
  ASSERT_EQ(starts.size(), 1u);
  double lx = 0, ly = 0;
  int sx = 0, sy = 0;
  char prefix[64] = {};
  // The entry reads "start X,Y Старт: x y". The %63s stops at the blank after the colon and leaves
  // room for the terminator in the 64 bytes; all five fields must be read.
  ASSERT_EQ(std::sscanf(starts[0].c_str(), "start %d,%d %63s %lf %lf", &sx, &sy, prefix, &lx, &ly), 5) << starts[0];
  EXPECT_EQ(std::string(prefix), "Старт:");
  // Half a unit is allowed for the way through the projection and back. The placed integers are
  // then compared with the label's own numbers, not with the window.
  EXPECT_NEAR(lx, (x1 + x2) / 2, 0.5);
  EXPECT_NEAR(ly, (y1 + y2) / 2, 0.5);
  EXPECT_EQ(sx, static_cast<int>(std::trunc(lx))) << "the town's unit is a metre";
  EXPECT_EQ(sy, static_cast<int>(std::trunc(ly)));
}

// "Редактирование": the road graph shown while edges are edited; leaving
// after an edit shows the whole route again, leaving without one keeps the
// map where it was.
TEST_F(ViewRoute, EdgeEditingShowsTheGraphAndAnEditShowsTheRouteAgain) {
  Begin();
  RouteNetBase* net = Engine()->Routes.get();
  BOOL enabled = FALSE;
  int checked = -1;
  view->QueryCommand(cmd::kEditEdge, &enabled, &checked);
  EXPECT_TRUE(enabled);
  for (int edited : {0, 1}) {
    SCOPED_TRACE(edited);
    view->Mode = kTapMoveMap;
    view->OnEdgeEditMode();
    EXPECT_EQ(view->Mode, kTapEdgeEdit);
    EXPECT_EQ(net->GraphShown, 1);
    view->QueryCommand(cmd::kEditEdge, &enabled, &checked);
    EXPECT_EQ(checked, 1);
    // A non-zero value tells the view that an edge was edited, without running an edit. It decides
    // whether leaving the mode shows the whole route.
    net->SelectedEdgeShown = static_cast<std::int16_t>(edited);
    // Cleared after the mode is entered, so that the search for "box 0" sees only what leaving it
    // does.
    Net().calls.clear();
    view->OnEdgeEditMode();
    EXPECT_EQ(view->Mode, kTapMoveMap);
    EXPECT_EQ(view->ModeBak, kTapEdgeEdit);
    EXPECT_EQ(net->GraphShown, 0);
    const bool shownWhole = std::find(Net().calls.begin(), Net().calls.end(), "box 0") != Net().calls.end();
    EXPECT_EQ(shownWhole, edited == 1);
  }
  // Other tap modes hide the graph.
  view->OnEdgeEditMode();
  view->OnCentreMode();
  EXPECT_EQ(net->GraphShown, 0);
  EXPECT_EQ(view->Mode, kTapCentre);
}

// The bookmark list answered by choosing the line of "Дача", after deleting
// the line of "Дом".
int AnswerBookmarkList(CDialog* dialog, UINT templateId) {
  // Other dialogs that open meanwhile are cancelled. It also makes the cast below valid, since
  // only this template belongs to DlgBookmarks.
  if (templateId != DlgBookmarks::kTemplateId) return IDCANCEL;
  auto* list = static_cast<DlgBookmarks*>(dialog);
  list->List.SetCurSel(1);  // "Дом" after "Дача"
  list->PressButton(DlgBookmarks::kDelete);
  // After the deletion one line is left, and it is selected explicitly because OK takes the
  // current line.
  list->List.SetCurSel(0);
  return IDOK;
}

TEST_F(ViewRoute, EndsFromTheBookmarkList) {
  Begin();
  BookmarkStoreBase* store = view->GetBookmarkStore();
  ASSERT_NE(store, nullptr);
  PointRecord home, cottage;
  PointRecord::Init(&home);
  PointRecord::Init(&cottage);
  home.x = 100;
  std::strcpy(home.name, "Dom");
  cottage.x = 700;
  cottage.y = 800;
  std::strcpy(cottage.name, "Dacha");
  // The records go in with "Dom" first while the list shows "Dacha" first. Taking the store's
  // index for the list's line would delete the wrong bookmark and place the start at 100,0.
  store->Points().Append(home);
  store->Points().Append(cottage);
  const ModalDialogHook previous = SetModalDialogHook(&AnswerBookmarkList);
  EXPECT_EQ(view->SetRouteEndByBookmark(1), 0);
  SetModalDialogHook(previous);
  // The deletion acts on the store itself and stays in force after the dialog has closed.
  EXPECT_EQ(store->Points().Count(), 1);
  EXPECT_EQ(store->Modified, 0) << "the changed list is saved";
  std::vector<std::string> starts;
  for (const std::string& call : Net().calls) {
    if (call.rfind("start", 0) == 0) starts.push_back(call);
  }
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].rfind("start 700,800", 0), 0u) << starts[0];
  EXPECT_NE(starts[0].find("Dacha"), std::string::npos) << starts[0];
}

// The route menu: reverse, criterion and vehicle, jams, delete.
TEST_F(ViewRoute, RouteCommandsActOnTheNetAndPlanAgain) {
  Begin();
  BOOL enabled = TRUE;
  int checked = -1;
  view->QueryCommand(cmd::kReverseRoute, &enabled, &checked);
  EXPECT_FALSE(enabled) << "no route computed";
  view->QueryCommand(cmd::kDeleteRoute, &enabled, &checked);
  EXPECT_FALSE(enabled) << "no end set";
  view->OnAvoidJams();
  EXPECT_EQ(Net().avoidJams, 1);
  EXPECT_TRUE(Net().calls.empty()) << "without an end the switch only toggles";

  Net().findsRoute = 1;
  // A null record is refused and places nothing, so both ends are still missing here.
  view->SetStartAtPoint(nullptr);
  PointRecord a;
  PointRecord::Init(&a);
  a.x = 100;
  a.y = 200;
  view->SetStartAtPoint(&a);
  a.x = 300;
  a.y = 400;
  view->SetFinishAtPoint(&a);
  // Placing the second end was enough to plan; the test does not call PlanRoute itself.
  ASSERT_EQ(Engine()->Routes->GetRouteState(), 2);
  Net().calls.clear();
  view->QueryCommand(cmd::kReverseRoute, &enabled, &checked);
  EXPECT_TRUE(enabled);
  view->OnReverseRoute();
  EXPECT_EQ(Net().startX, 300);
  EXPECT_EQ(Net().finishX, 100);
  // More entries may follow the computation, since a found route is then shown whole. Only the
  // first two and their order matter.
  ASSERT_GE(Net().calls.size(), 2u);
  EXPECT_EQ(Net().calls[0], "reverse");
  EXPECT_EQ(Net().calls[1], "calc");

  // Each criterion and vehicle sets its value and computes again, also
  // the one already set.
  struct Case {
    UINT id;
    std::string recalc;
  } cases[] = {
      {cmd::kCostDayTime, "recalc cost 1 vehicle 0"},      {cmd::kCostNightTime, "recalc cost 2 vehicle 0"},
      {cmd::kVehicleTruck, "recalc cost 2 vehicle 1"},     {cmd::kVehicleSpecial, "recalc cost 2 vehicle 2"},
      {cmd::kVehicleCar, "recalc cost 2 vehicle 0"},       {cmd::kCostDistance, "recalc cost 0 vehicle 0"},
      {cmd::kCostDistance, "recalc cost 0 vehicle 0"},
  };
  // The rows build on each other: a criterion leaves the vehicle alone and the other way round.
  // Night time sets cost 2, which the three vehicle rows keep until distance sets it to 0, so they
  // cannot be reordered freely.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Net().calls.clear();
    // Sent as a message to the frame and not called directly, so the way from the menu command to
    // the view is covered too.
    frame->SendMessage(WM_COMMAND, c.id, 0);
    ASSERT_FALSE(Net().calls.empty());
    EXPECT_EQ(Net().calls[0], c.recalc);
    view->QueryCommand(c.id, &enabled, &checked);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(checked, 1);
  }
  // The last row chose the distance, so the criteria exclude one another: night time, set earlier,
  // must no longer be checked.
  view->QueryCommand(cmd::kCostNightTime, &enabled, &checked);
  EXPECT_EQ(checked, 0);

  Net().calls.clear();
  view->OnAvoidJams();
  EXPECT_EQ(Net().avoidJams, 0);
  ASSERT_FALSE(Net().calls.empty());
  EXPECT_EQ(Net().calls[0], "calc") << "with both ends set it plans";
  view->QueryCommand(cmd::kAvoidJams, &enabled, &checked);
  EXPECT_EQ(checked, 0);

  Net().calls.clear();
  view->QueryCommand(cmd::kDeleteRoute, &enabled, &checked);
  EXPECT_TRUE(enabled);
  view->DeleteRoute();
  // The route goes first, then both ends are cleared at 0,0 without a name. With the X values at 0
  // the second call below finds nothing to delete.
  EXPECT_EQ(Net().calls, (std::vector<std::string>{"clear", "start 0,0 -", "finish 0,0 -"}));
  Net().calls.clear();
  view->DeleteRoute();
  EXPECT_TRUE(Net().calls.empty()) << "no end left: nothing";
}

// "Запись...": a name asked for until it has a character above the blank;
// recorded without asking under the first free "Маршрут N" name.
std::vector<std::u16string> g_typedNames;
int g_inputRuns = 0;
int AnswerInput(CDialog* dialog, UINT /*templateId*/) {
  // When the prepared names are used up the dialog is cancelled. This ends the repeated asking,
  // and with an empty list it plays the user who cancels at once.
  if (g_inputRuns >= static_cast<int>(g_typedNames.size())) return IDCANCEL;
  dialog->SetDlgItemText(1140, g_typedNames[static_cast<std::size_t>(g_inputRuns++)].c_str());
  return IDOK;
}

TEST_F(ViewRoute, RecordingTheRouteUnderANameAskedForOrMadeUp) {
  Begin();
  SavedRoute current;
  SavedRouteList saved;
  Net().current = &current;
  Net().saved = &saved;
  BOOL enabled = TRUE;
  int checked = -1;
  view->QueryCommand(cmd::kRecordRoute, &enabled, &checked);
  EXPECT_FALSE(enabled) << "no ends";
  // Setting the X values is enough for the command to be enabled; no computed route is needed for
  // recording.
  Net().startX = 10;
  Net().finishX = 20;
  view->QueryCommand(cmd::kRecordRoute, &enabled, &checked);
  EXPECT_TRUE(enabled);
  RoutePoint p{};
  p.Set(10, 0, "a", nullptr);
  current.Add(&p);
  p.Set(20, 0, "b", nullptr);
  current.Add(&p);

  // Made up: the first free number.
  view->RecordRoute(0);
  // The first call takes number 1. This one finds that name in the list and moves on to 2.
  view->RecordRoute(0);
  ASSERT_EQ(saved.Routes().Count(), 2);
  auto name = [](const SavedRoute* r) {
    WCHAR wide[260] = {};
    ToWide(r->Name, static_cast<int>(std::strlen(r->Name)), wide, 260);
    return Utf16ToUtf8(wide);
  };
  EXPECT_EQ(name(saved.Routes()[0]), "Маршрут N   1");
  EXPECT_EQ(name(saved.Routes()[1]), "Маршрут N   2");
  // The current route takes the recorded name as well, not just the copy in the list.
  EXPECT_EQ(name(&current), "Маршрут N   2");

  // Asked for: blanks refused with the message, then a name with a leading
  // blank taken as it is.
  map_fixture::MessageRecorder messages;
  const ModalDialogHook previous = SetModalDialogHook(&AnswerInput);
  g_typedNames = {u"   ", u" Дача"};
  g_inputRuns = 0;
  view->RecordRoute(1);
  // Both names were used: three blanks are refused with one message, then " Дача" is accepted
  // because a single character above the blank is enough. Its leading blank is kept.
  EXPECT_EQ(g_inputRuns, 2);
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{Utf16ToUtf8(txt::kEnterRouteName.fallback)}));
  ASSERT_EQ(saved.Routes().Count(), 3);
  EXPECT_EQ(name(saved.Routes()[2]), " Дача");
  // Cancelled: nothing recorded.
  g_typedNames = {};
  g_inputRuns = 0;
  view->RecordRoute(1);
  EXPECT_EQ(saved.Routes().Count(), 3);
  SetModalDialogHook(previous);
  // The view is closed only in TearDown, after these locals are gone, so the net must stop handing
  // them out here.
  Net().current = nullptr;
  Net().saved = nullptr;
}

TEST_F(ViewRoute, TheStatusLineTellsTheRoutesLengthOrWhyThereIsNone) {
  Begin();
  struct Case {
    // With flag 0 the line says "Готово" even though a route is there. With flag 1 it depends on
    // the route being found.
    int flag, found, startX, finishX;
    // The length is cut to whole metres and split at 1000: 999 shows metres alone, 1000 gives 1 km
    // 0 m, and 12345.9 gives 12 km 345 m.
    double length;
    const char* text;
  } cases[] = {
      {0, 1, 1, 1, 500.0, "Готово"},
      {1, 1, 1, 1, 999.0, " Длина маршрута: 999 м"},
      {1, 1, 1, 1, 1000.0, " Длина маршрута: 1 км 0 м"},
      {1, 1, 1, 1, 12345.9, " Длина маршрута: 12 км 345 м"},
      {1, 0, 1, 1, 0.0, "Невозможно проложить маршрут"},  // no current route to look at
      {1, 0, 0, 1, 0.0, "Невозможно проложить маршрут"},
  };
  for (const Case& c : cases) {
    Net().routeFound = c.found;
    Net().startX = c.startX;
    Net().finishX = c.finishX;
    Net().length = c.length;
    view->statuses.clear();
    view->RouteStatus(c.flag);
    ASSERT_EQ(view->statuses.size(), 1u) << c.text;
    EXPECT_EQ(view->statuses[0].text, c.text);
  }
  // Without a usable net nothing is shown.
  Net().loadStatus = -1;
  view->statuses.clear();
  view->RouteStatus(1);
  EXPECT_TRUE(view->statuses.empty());
}

TEST_F(ViewRoute, FitToRouteZoomsUntilTheBoxWithItsMarginFits) {
  Begin();
  // Comes before PageW and PageH are read, so that the boxes below are measured in views at zoom
  // 1.
  view->SetZoom(1.0);
  const double w = view->PageW, h = view->PageH;
  const double cx = view->GetMapWidth() / 2, cy = view->GetMapHeight() / 2;
  struct Case {
    const char* name;
    // Taking off 50 here makes the box with its margin a round part of the view. A box of 0.9 w
    // fits zoom 1 but not 0.5, while 10.5 w is too wide for 8 and gets 16. The height h plus 50
    // just exceeds one view and gets 2.
    double boxW, boxH;  // the margin of 50 m comes on top
    double zoom;
  } cases[] = {
      {"fits, but not into half the view: zoom 1", w * 0.9 - 50, 0, 1.0},
      {"a single point fits half the view: 0.5", 0, 0, 0.5},
      {"ten and a half views wide: 16", w * 10.5 - 50, 0, 16.0},
      {"a little more than one view high: 2", 0, h, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Net().extent[0] = cx - c.boxW / 2;
    Net().extent[1] = cy - c.boxH / 2;
    Net().extent[2] = cx + c.boxW / 2;
    Net().extent[3] = cy + c.boxH / 2;
    // Starts from a zoom that is none of the expected results, so each result must come from the
    // fit.
    view->SetZoom(3.0);
    view->FitToRoute();
    EXPECT_DOUBLE_EQ(view->Zoom, c.zoom);
  }
  // Without a box nothing changes.
  Net().extentResult = -1;
  // The box of the last case is still in the script, so only the failure result can keep the zoom
  // at 3.
  view->SetZoom(3.0);
  view->FitToRoute();
  EXPECT_DOUBLE_EQ(view->Zoom, 3.0);
}

// ---------------------------------------------------------------------------
// Panels

TEST_F(ViewRoute, EveryPaintHandsTheViewToTheSliderAndTheButtons) {
  Begin();
  MapEngine* engine = Engine();
  auto* slider = dynamic_cast<HostPanel*>(engine->ZoomSlider.get());
  ASSERT_NE(slider, nullptr);
  ASSERT_NE(engine->Buttons, nullptr);
  // Without a button the loops below would pass without checking anything.
  ASSERT_GT(engine->Buttons->Count(), 0);
  // Starting has painted already and set the hosts. They are emptied so that what is found later
  // comes from this one repaint.
  slider->Host = nullptr;
  for (int i = 0; i < engine->Buttons->Count(); ++i) engine->Buttons->At(i)->Host = nullptr;
  auto* gauge = dynamic_cast<HostPanel*>(engine->GpsGauge.get());
  ASSERT_NE(gauge, nullptr);
  view->RedrawNow();
  EXPECT_EQ(slider->Host, static_cast<MapHost*>(view));
  for (int i = 0; i < engine->Buttons->Count(); ++i) {
    EXPECT_EQ(engine->Buttons->At(i)->Host, static_cast<MapHost*>(view)) << i;
  }
  EXPECT_EQ(gauge->Host, nullptr) << "the gauge works with the engine, not the view";
}

TEST_F(ViewRoute, ResizingKeepsOneRectangleOfThePanelsPerOrientation) {
  Begin();
  ASSERT_FALSE(IsLandscape());
  ScreenPanelBase* panel = Engine()->ZoomSlider.get();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(Engine()->Panels, nullptr);
  ASSERT_NE(Engine()->Panels->Find(kPanelZoomSlider, 0), nullptr);
  // Each screen mode has two neighbouring layouts, portrait at the even index and landscape right
  // after it: mode 1 uses 2 and 3.
  const int portrait = view->ScreenModes.Current * 2;  // layout of this mode, portrait
  panel->Layouts[portrait] = PanelLayout{11, 22, 33, 44, 1};
  panel->Layouts[portrait + 1] = PanelLayout{55, 66, 77, 88, 0};
  RECT rc{};
  view->GetWindowRect(&rc);
  const int width = rc.right - rc.left, height = rc.bottom - rc.top;
  // The callers pass 10, 20 and 30, so each call gives the window a height it did not have, and it
  // really is resized.
  auto resize = [&](int dy) { view->MoveWindow(0, 0, width, height - dy, TRUE); };

  // The first resize takes the present orientation's rectangle.
  view->ScreenModes.Orientation = -1;
  // With the orientation at -1 no earlier one is known, so the panel's own rectangle is not stored
  // first; the portrait layout is simply loaded, giving X1 11 and DY 44.
  resize(10);
  EXPECT_EQ(view->ScreenModes.Orientation, 0);
  EXPECT_EQ(panel->X1, 11);
  EXPECT_EQ(panel->DY, 44);

  // A panel moved since is kept for it.
  panel->X1 = 99;
  // The orientation is unchanged, so the moved rectangle is written to the portrait layout before
  // that layout is applied. Applying first would throw the panel back to 11.
  resize(20);
  EXPECT_EQ(panel->Layouts[portrait].X1, 99);
  EXPECT_EQ(panel->X1, 99);

  // Rectangles of the other orientation go to its layout, and those of
  // the present one come back.
  view->ScreenModes.Orientation = 1;
  // The view now believes it was in landscape, so these values belong to that layout. The resize
  // finds portrait, stores 123 and the hidden state in the landscape layout, and then loads 99 and
  // the shown state from the portrait one.
  panel->X1 = 123;
  panel->Show = 0;
  resize(30);
  EXPECT_EQ(panel->Layouts[portrait + 1].X1, 123);
  EXPECT_EQ(panel->Layouts[portrait + 1].Show, 0);
  EXPECT_EQ(panel->X1, 99);
  EXPECT_EQ(panel->Show, 1);
  EXPECT_EQ(view->ScreenModes.Orientation, 0);
}

}  // namespace
