// The view's routing and traffic dialog commands: what the traffic display
// hands over and does with the result (the limit in seconds, planning again
// and applying the jams, redrawing only on a visible change), the traffic
// port's marks of the GPS port and the port opened or closed, their update
// rule, and the edge dialog behind the map host's edge editing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/tests/view_test_fixture.h"
#include "core/modal_guard.h"
#include "core/serial.h"
#include "platform/fw/cmd_target.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_combobox.h"
#include "res/command_ids.h"
#include "core/resstring.h"
#include "platform/text/wformat.h"
#include "res/strings_app.h"
#include "routing/dialogs/my_routes_dialogs.h"
#include "routing/dialogs/route_display_dialogs.h"
#include "routing/my_routes_base.h"
#include "routing/dialogs/route_streets_dialog.h"
#include "routing/route_net_base.h"
#include "routing/traffic_receiver_base.h"

using namespace viewtest;

namespace {

// Shared log of the fakes. Tests compare net and traffic as whole vectors, so an extra call fails
// a test just as a missing or misplaced one does. routeState is an input: JamNet hands it back
// from GetRouteState.
struct Calls {
  std::vector<std::string> net, traffic;
  int routeState = 2;
};
// The fakes are built by plain factory functions that get no pointer to the fixture, so they
// record through this static. It outlives each test, which is why SetUp assigns a new Calls.
Calls& Seen() {
  static Calls calls;
  return calls;
}

// The two setters log and then forward to the base, so GetUseJams and the dialog see real values.
// CalcRoute and ApplyJams only log and return 0. SetJamLimit is not overridden, so a changed limit
// leaves no entry in the log.
class JamNet : public RouteNetBase {
 public:
  int GetLoadStatus() override { return 0; }
  int GetRouteState() override { return Seen().routeState; }
  int CalcRoute(SavedRouteBase*) override {
    Seen().net.push_back("CalcRoute");
    return 0;
  }
  void SetUseJams(int use) override {
    Seen().net.push_back("SetUseJams " + std::to_string(use));
    RouteNetBase::SetUseJams(use);
  }
  void SetJamKind(int kind) override {
    Seen().net.push_back("SetJamKind " + std::to_string(kind));
    RouteNetBase::SetJamKind(kind);
  }
  int ApplyJams() override {
    Seen().net.push_back("ApplyJams");
    return 0;
  }
};
std::unique_ptr<RouteNetBase> MakeJamNet(MapEngine*) { return std::make_unique<JamNet>(); }

// Starts on port 1 so that a test can tell a newly chosen port from the initial one. OpenPort logs
// the port number held in settings at the moment of the call, which shows that the choice was
// stored before the port was opened.
class PortReceiver : public UpiReceiverBase {
 public:
  PortReceiver() {
    settings.SetDefaults();
    settings.portNumber = 1;
  }
  ComPortSettings* GetPortSettings() override { return &settings; }
  int OpenPort() override {
    Seen().traffic.push_back("OpenPort " + std::to_string(settings.portNumber));
    return -1;
  }
  int ClosePort() override {
    Seen().traffic.push_back("ClosePort");
    return 0;
  }
  ComPortSettings settings;
};
std::unique_ptr<UpiReceiverBase> MakeReceiver(const WCHAR*, SettingsPair*) { return std::make_unique<PortReceiver>(); }

// A GPS receiver on a port, switched on or off.
struct GpsPort {
  int onOff = 0;
  int port = 0;
};
// PortGps copies the port in its constructor but reads onOff on each call. The port must therefore
// be set before Start or Reopen builds the receiver; a later change would not reach it.
GpsPort& GpsAt() {
  static GpsPort g;
  return g;
}
class PortGps : public FakeGps {
 public:
  PortGps() {
    std::memset(&settings, 0, sizeof settings);
    settings.Port.portNumber = GpsAt().port;
  }
  int GetOnOff() override { return GpsAt().onOff; }
  GpsPortSettings* GetPortSettings() override { return &settings; }
  GpsPortSettings settings;
};
std::unique_ptr<GpsReceiverBase> MakePortGps(MapEngine*) { return std::make_unique<PortGps>(); }

// The modal hook is an ordinary function, so a lambda with captures is kept here and called
// through AnswerHook. The lambdas refer to locals of the test by reference, so TearDown empties it
// once the view is closed.
std::function<int(CDialog*, UINT)>& Answer() {
  static std::function<int(CDialog*, UINT)> answer;
  return answer;
}
// A dialog that opens while no answer is set is cancelled.
int AnswerHook(CDialog* dialog, UINT id) { return Answer() ? Answer()(dialog, id) : IDCANCEL; }

class ViewRoutingDialogs : public ViewTestBase<PlainFrame> {
 protected:
  // The factories and the hook are installed here, but Start is left to each test, so that a test
  // can first prepare what the fakes read while they are built.
  void SetUp() override {
    Seen() = Calls{};
    GpsAt() = GpsPort{};
    Answer() = nullptr;
    EngineFactories& f = GetService<EngineFactories>();
    f.routeNet = &MakeJamNet;
    f.trafficReceiver = &MakeReceiver;
    f.gpsReceiver = &MakePortGps;
    previous_ = SetModalDialogHook(&AnswerHook);
  }
  // The view is closed while the hook is still installed; only then are the previous hook and the
  // modal guard restored for the next test.
  void TearDown() override {
    Close();
    SetModalDialogHook(previous_);
    Answer() = nullptr;
    ModalGuard::Reset();
  }
  // The flag starts as FALSE, so a command whose state query leaves it untouched counts as
  // disabled.
  bool Enabled(UINT id) {
    BOOL enabled = FALSE;
    QueryCommandState(view, id, &enabled, nullptr);
    return enabled != FALSE;
  }
  RouteNetBase* Net() { return Engine()->Routes.get(); }
  // The downcast relies on SetUp having installed MakeReceiver. It yields null once the receiver
  // is reset.
  PortReceiver* Receiver() { return static_cast<PortReceiver*>(Engine()->TrafficReceiver.get()); }

  ModalDialogHook previous_ = nullptr;
};

TEST_F(ViewRoutingDialogs, TrafficCommandsNeedTheReceiverAndTheSetting) {
  Start();
  ASSERT_NE(Receiver(), nullptr);
  EXPECT_TRUE(Enabled(cmd::kJamDisplay));
  EXPECT_TRUE(Enabled(cmd::kTrafficPort));
  view->EnableDlgRadioProb = 0;
  EXPECT_FALSE(Enabled(cmd::kJamDisplay));
  EXPECT_FALSE(Enabled(cmd::kTrafficPort));
  // The setting is switched back on first, so that the missing receiver alone accounts for the
  // disabled commands below.
  view->EnableDlgRadioProb = 1;
  Engine()->TrafficReceiver.reset();
  EXPECT_FALSE(Enabled(cmd::kJamDisplay));
  EXPECT_FALSE(Enabled(cmd::kTrafficPort));
}

TEST_F(ViewRoutingDialogs, JamDisplayOnlyTheLimitChanged) {
  Start();
  Net()->SetJamLimit(180 * 60);
  Net()->SetJamKind(1);
  Net()->SetUseJams(1);
  // The setters above were logged too; clearing leaves only what the command itself does.
  Seen().net.clear();
  std::vector<UINT> seen;
  Answer() = [&](CDialog* d, UINT id) {
    seen.push_back(id);
    auto* jam = static_cast<DlgJamDisplay*>(d);
    EXPECT_EQ(jam->Minutes, 180);
    EXPECT_EQ(jam->Kind, 1);
    EXPECT_EQ(jam->Width, Net()->GetNetStyle()->TrafficWidth);
    // The text goes into the control and not into Minutes, so it has to pass through the dialog's
    // own reading of its fields. 30 minutes come back as 30 * 60 = 1800 seconds.
    SetDlgItemTextW(d->m_hWnd, DlgJamDisplay::kMinutesId, u"30");
    return IDOK;
  };
  const int redraws = view->redraws;
  view->SendMessage(WM_COMMAND, cmd::kJamDisplay);
  EXPECT_EQ(seen, std::vector<UINT>{DlgJamDisplay::kTemplateId});
  EXPECT_EQ(Net()->GetJamLimit(), 1800);
  // The kind and the use are on: the jams are applied; nothing visible
  // changed, so no redraw.
  EXPECT_EQ(Seen().net, std::vector<std::string>{"ApplyJams"});
  EXPECT_EQ(view->redraws, redraws);
}

TEST_F(ViewRoutingDialogs, JamDisplayUseAndKindChanged) {
  Start();
  Net()->SetJamKind(3);
  Net()->SetUseJams(0);
  Seen().routeState = 1;
  Seen().net.clear();
  Answer() = [&](CDialog* d, UINT) {
    SendDlgItemMessageW(d->m_hWnd, DlgJamDisplay::kInboundId, BM_CLICK, 0, 0);
    SendDlgItemMessageW(d->m_hWnd, DlgJamDisplay::kUseId, BM_CLICK, 0, 0);
    return IDOK;
  };
  const int redraws = view->redraws;
  view->SendMessage(WM_COMMAND, cmd::kJamDisplay);
  // The order is part of the check: the use is set before the route is calculated, and the jams
  // are applied last, after the kind has gone from 3 to 2.
  EXPECT_EQ(Seen().net, (std::vector<std::string>{"SetUseJams 1", "CalcRoute", "SetJamKind 2", "ApplyJams"}));
  EXPECT_GT(view->redraws, redraws);
  // Cancel changes nothing.
  Seen().net.clear();
  // The use is now 1, so this click unticks the box. GetUseJams still giving 1 afterwards shows
  // that the cancelled edit was dropped.
  Answer() = [&](CDialog* d, UINT) {
    SendDlgItemMessageW(d->m_hWnd, DlgJamDisplay::kUseId, BM_CLICK, 0, 0);
    return IDCANCEL;
  };
  view->SendMessage(WM_COMMAND, cmd::kJamDisplay);
  EXPECT_TRUE(Seen().net.empty());
  EXPECT_EQ(Net()->GetUseJams(), 1);
}

TEST_F(ViewRoutingDialogs, TrafficPortMarksTheGpsPort) {
  // markedPort is the index expected to carry mark, or -1 when all ten entries must stay 0. The
  // third case has active set with the receiver off, so being off has to win over being active.
  struct Case {
    const char* name;
    int onOff, port, active;
    int markedPort;
    std::uint8_t mark;
  };
  const Case cases[] = {
      {"GPS on and active", 1, 3, 1, 3, DlgDevicePort::kUsedByGps},
      {"GPS on, not active", 1, 3, 0, 3, DlgDevicePort::kChosenByGps},
      {"GPS off", 0, 3, 1, -1, 0},
      {"GPS port beyond 9", 1, 12, 1, -1, 0},
  };
  bool started = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GpsAt() = GpsPort{c.onOff, c.port};
    Gps().active = c.active;
    // Each case on a new document: the receiver reads its port when made.
    if (started) {
      Close();
      Reopen();
    } else {
      Start();
      started = true;
    }
    std::vector<std::uint8_t> marks;
    Answer() = [&](CDialog* d, UINT) {
      auto* port = static_cast<DlgDevicePort*>(d);
      // The marks are copied out inside the hook, because the dialog belongs to the command and is
      // not available to the test once the command returns.
      marks.assign(std::begin(port->PortMarks), std::end(port->PortMarks));
      return IDCANCEL;
    };
    view->SendMessage(WM_COMMAND, cmd::kTrafficPort);
    std::vector<std::uint8_t> expected(10, 0);
    // The index is the port number itself: port 3 marks entry 3, while port 12 has no entry among
    // 0 to 9.
    if (c.markedPort >= 0) expected[static_cast<std::size_t>(c.markedPort)] = c.mark;
    EXPECT_EQ(marks, expected);
    EXPECT_TRUE(Seen().traffic.empty());
  }
}

TEST_F(ViewRoutingDialogs, TrafficPortOpensOrClosesThePort) {
  Start();
  Answer() = [&](CDialog* d, UINT) {
    // The list index equals the port number: selecting 4 stores port 4 and not 5.
    SendMessageW(GetDlgItem(d->m_hWnd, DlgDevicePort::kPortId), CB_SETCURSEL, 4, 0);
    SendDlgItemMessageW(d->m_hWnd, DlgDevicePort::kOnId, BM_SETCHECK, 1, 0);
    return IDOK;
  };
  view->statuses.clear();
  view->SendMessage(WM_COMMAND, cmd::kTrafficPort);
  EXPECT_EQ(Receiver()->settings.portNumber, 4);
  // The fake's OpenPort returns -1, yet the setting remains switched on after the attempt.
  EXPECT_EQ(Receiver()->settings.switchedOn, 1);
  ASSERT_FALSE(view->statuses.empty());
  EXPECT_EQ(view->statuses.back().text, " ");
  Answer() = [&](CDialog* d, UINT) {
    SendDlgItemMessageW(d->m_hWnd, DlgDevicePort::kOnId, BM_SETCHECK, 0, 0);
    return IDOK;
  };
  view->SendMessage(WM_COMMAND, cmd::kTrafficPort);
  // The log spans both commands: the first only opens, the second only closes.
  EXPECT_EQ(Seen().traffic, (std::vector<std::string>{"OpenPort 4", "ClosePort"}));
}

TEST_F(ViewRoutingDialogs, EditEdgeRunsTheEdgeDialog) {
  Start();
  RouteEdge forward{}, backward{};
  forward.flags = 1;
  forward.costs[1] = 50;
  Answer() = [&](CDialog* d, UINT id) {
    EXPECT_EQ(id, DlgEdge::kTemplateId);
    SetDlgItemTextW(d->m_hWnd, DlgEdge::kForwardDayId, u"70");
    return IDOK;
  };
  EXPECT_EQ(static_cast<MapHost*>(view)->EditEdge(&forward, &backward), 0);
  EXPECT_EQ(forward.costs[1], 70);
  // OK without an edit: EditEdge returns -1, as opposed to 0 when a cost was changed.
  Answer() = [&](CDialog*, UINT) { return IDOK; };
  EXPECT_EQ(static_cast<MapHost*>(view)->EditEdge(&forward, &backward), -1);
}

// ---- The user's own routes

PointRecord At(std::int32_t x, std::int32_t y) {
  // Init comes before the coordinates are set, so it cannot overwrite them and no other field is
  // left unset.
  PointRecord r;
  PointRecord::Init(&r);
  r.x = x;
  r.y = y;
  return r;
}

// Builds the expected text from the same resource strings the program has, so the test does not
// depend on their wording. 2345 gives the parts 2 and 345, 1000 gives 1 and 0, and 999 stays in
// metres.
std::string LengthText(int metres) {
  ResString format;
  WCHAR text[128];
  if (metres >= 1000) {
    format.Load(txt::kRouteLengthKm);
    swprintf(text, 128, format.GetText(), metres / 1000, metres % 1000);
  } else {
    format.Load(txt::kRouteLengthM);
    swprintf(text, 128, format.GetText(), metres);
  }
  return Utf16ToUtf8(text);
}

class ViewMyRoutes : public ViewRoutingDialogs {
 protected:
  MyRoutesStoreBase& Store() { return *Engine()->MyRoutes; }
  // The group is allocated here and its raw pointer is added to the store; the tests never delete
  // it. The first group added gets index 0.
  RouteGroup* Group(std::initializer_list<PointRecord> points) {
    auto* g = new RouteGroup;
    std::strcpy(g->Name, "G");
    for (const PointRecord& p : points) g->Points.Add(p);
    Store().Groups.Add(g);
    return g;
  }
  void ViewCentre(double* x, double* y) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view->GetViewWindow(&x1, &y1, &x2, &y2);
    *x = (x1 + x2) / 2;
    *y = (y1 + y2) / 2;
  }
};

TEST_F(ViewMyRoutes, CommandsNeedTheStore) {
  Start();
  ASSERT_NE(Engine()->MyRoutes, nullptr);
  EXPECT_TRUE(Enabled(cmd::kMyRoutes));
  EXPECT_TRUE(Enabled(cmd::kMyRoutesDisplay));
  Engine()->MyRoutes.reset();
  EXPECT_FALSE(Enabled(cmd::kMyRoutes));
  EXPECT_FALSE(Enabled(cmd::kMyRoutesDisplay));
}

TEST_F(ViewMyRoutes, FitsTheRulerWithATenthAroundAndCentresOnOnePoint) {
  Start();
  ASSERT_EQ(Engine()->Config.ScaleFactor, 1.0f);
  Store().RulerMode = 1;
  Store().Ruler.Points.Add(At(1000, 1000));
  Store().Ruler.Points.Add(At(2000, 1500));
  // Index -2 selects the ruler. Its points span 1000 by 500, so a tenth on each side asks for x
  // from 900 to 2100 and y from 950 to 1550. The bounds below are one-sided because the window's
  // proportions may show more in one direction.
  EXPECT_EQ(view->FitMyRoute(-2), 0);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  view->GetViewWindow(&x1, &y1, &x2, &y2);
  EXPECT_NEAR((x1 + x2) / 2, 1500.0, 1.0);
  EXPECT_NEAR((y1 + y2) / 2, 1250.0, 1.0);
  EXPECT_LE(x1, 900.0 + 1e-6);
  EXPECT_GE(x2, 2100.0 - 1e-6);
  EXPECT_LE(y1, 950.0 + 1e-6);
  EXPECT_GE(y2, 1550.0 - 1e-6);
  // A single point has no extent to fit, so only the centre is checked.
  Group({At(3000, 2500)});
  Store().RulerMode = 0;
  EXPECT_EQ(view->FitMyRoute(0), 0);
  double cx = 0, cy = 0;
  ViewCentre(&cx, &cy);
  EXPECT_NEAR(cx, 3000.0, 1.0);
  EXPECT_NEAR(cy, 2500.0, 1.0);
  // No group, or none current.
  EXPECT_EQ(view->FitMyRoute(5), -1);
  EXPECT_EQ(view->FitMyRoute(-1), -1);
}

TEST_F(ViewMyRoutes, LengthForms) {
  Start();
  Store().Current = 0;
  RouteGroup* g = Group({});
  // The values lie on both sides of the change of form at 1000. The points differ only in x, so
  // the distance between them is exactly the given number.
  for (int metres : {2345, 999, 1000}) {
    // The same group serves each round; points left from the round before would lengthen the
    // route.
    g->Points.Free();
    g->Points.Reserve(2, 2);
    g->Points.Add(At(100, 100));
    g->Points.Add(At(100 + metres, 100));
    view->statuses.clear();
    EXPECT_EQ(view->ShowMyRouteLength(), 0);
    ASSERT_FALSE(view->statuses.empty());
    EXPECT_EQ(view->statuses.back().text, LengthText(metres));
  }
  Store().Current = -1;
  EXPECT_EQ(view->ShowMyRouteLength(), -1);
}

TEST_F(ViewMyRoutes, TheListDialogThenTheFitOrTheRedraw) {
  Start();
  Group({At(1000, 1000), At(1200, 1100)});
  Store().Ruler.Points.Add(At(1, 1));
  Store().RulerMode = 1;
  // Closed with the measure mode unticked: the ruler is emptied; no current
  // group, so no fit but a redraw.
  Answer() = [&](CDialog* d, UINT id) {
    EXPECT_EQ(id, DlgMyRoutes::kTemplateId);
    // The hook returns IDCANCEL, yet the unticked mode must still take effect: this dialog's
    // measure setting does not depend on OK.
    SendDlgItemMessageW(d->m_hWnd, DlgMyRoutes::kMeasureId, BM_SETCHECK, 0, 0);
    return IDCANCEL;
  };
  const int redraws = view->redraws;
  view->SendMessage(WM_COMMAND, cmd::kMyRoutes);
  EXPECT_EQ(Store().RulerMode, 0);
  EXPECT_EQ(Store().Ruler.Points.Count(), 0);
  EXPECT_GT(view->redraws, redraws);
  // Made current and shown: the map is fitted to it.
  Answer() = [&](CDialog* d, UINT) {
    d->PressButton(DlgMyRoutes::kActivateId);
    return IDOK;
  };
  view->SendMessage(WM_COMMAND, cmd::kMyRoutes);
  EXPECT_EQ(Store().Current, 0);
  double cx = 0, cy = 0;
  ViewCentre(&cx, &cy);
  // Midpoint of the group's two points: (1000 + 1200) / 2 = 1100 across and (1000 + 1100) / 2 =
  // 1050 up.
  EXPECT_NEAR(cx, 1100.0, 1.0);
  EXPECT_NEAR(cy, 1050.0, 1.0);
}

TEST_F(ViewMyRoutes, TheDisplayDialogCopiesTheStyleBackOnOk) {
  Start();
  // A copy, not a reference, so it keeps the old values while the dialog changes the store.
  const RouteDisplayStyle before = Store().Style;
  Answer() = [&](CDialog* d, UINT) {
    SetDlgItemTextW(d->m_hWnd, DlgRouteDisplay::kActiveWidthId, u"9");
    return IDCANCEL;
  };
  view->SendMessage(WM_COMMAND, cmd::kMyRoutesDisplay);
  EXPECT_EQ(Store().Style.ActiveWidth, before.ActiveWidth);
  const int redraws = view->redraws;
  Answer() = [&](CDialog* d, UINT) {
    SetDlgItemTextW(d->m_hWnd, DlgRouteDisplay::kActiveWidthId, u"9");
    return IDOK;
  };
  view->SendMessage(WM_COMMAND, cmd::kMyRoutesDisplay);
  EXPECT_EQ(Store().Style.ActiveWidth, 9);
  // The colour was not edited, so it must survive the whole style being copied out and back.
  EXPECT_EQ(Store().Style.RulerColour, before.RulerColour);
  EXPECT_GT(view->redraws, redraws);
}

}  // namespace
