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
#include "routing/dialogs/route_display_dialogs.h"
#include "routing/dialogs/route_streets_dialog.h"
#include "routing/route_net_base.h"
#include "routing/traffic_receiver_base.h"

using namespace viewtest;

namespace {

struct Calls {
  std::vector<std::string> net, traffic;
  int routeState = 2;
};
Calls& Seen() {
  static Calls calls;
  return calls;
}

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

std::function<int(CDialog*, UINT)>& Answer() {
  static std::function<int(CDialog*, UINT)> answer;
  return answer;
}
int AnswerHook(CDialog* dialog, UINT id) { return Answer() ? Answer()(dialog, id) : IDCANCEL; }

class ViewRoutingDialogs : public ViewTestBase<PlainFrame> {
 protected:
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
  void TearDown() override {
    Close();
    SetModalDialogHook(previous_);
    Answer() = nullptr;
    ModalGuard::Reset();
  }
  bool Enabled(UINT id) {
    BOOL enabled = FALSE;
    QueryCommandState(view, id, &enabled, nullptr);
    return enabled != FALSE;
  }
  RouteNetBase* Net() { return Engine()->Routes.get(); }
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
  Seen().net.clear();
  std::vector<UINT> seen;
  Answer() = [&](CDialog* d, UINT id) {
    seen.push_back(id);
    auto* jam = static_cast<DlgJamDisplay*>(d);
    EXPECT_EQ(jam->Minutes, 180);
    EXPECT_EQ(jam->Kind, 1);
    EXPECT_EQ(jam->Width, Net()->GetNetStyle()->TrafficWidth);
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
  EXPECT_EQ(Seen().net, (std::vector<std::string>{"SetUseJams 1", "CalcRoute", "SetJamKind 2", "ApplyJams"}));
  EXPECT_GT(view->redraws, redraws);
  // Cancel changes nothing.
  Seen().net.clear();
  Answer() = [&](CDialog* d, UINT) {
    SendDlgItemMessageW(d->m_hWnd, DlgJamDisplay::kUseId, BM_CLICK, 0, 0);
    return IDCANCEL;
  };
  view->SendMessage(WM_COMMAND, cmd::kJamDisplay);
  EXPECT_TRUE(Seen().net.empty());
  EXPECT_EQ(Net()->GetUseJams(), 1);
}

TEST_F(ViewRoutingDialogs, TrafficPortMarksTheGpsPort) {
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
      marks.assign(std::begin(port->PortMarks), std::end(port->PortMarks));
      return IDCANCEL;
    };
    view->SendMessage(WM_COMMAND, cmd::kTrafficPort);
    std::vector<std::uint8_t> expected(10, 0);
    if (c.markedPort >= 0) expected[static_cast<std::size_t>(c.markedPort)] = c.mark;
    EXPECT_EQ(marks, expected);
    EXPECT_TRUE(Seen().traffic.empty());
  }
}

TEST_F(ViewRoutingDialogs, TrafficPortOpensOrClosesThePort) {
  Start();
  Answer() = [&](CDialog* d, UINT) {
    SendMessageW(GetDlgItem(d->m_hWnd, DlgDevicePort::kPortId), CB_SETCURSEL, 4, 0);
    SendDlgItemMessageW(d->m_hWnd, DlgDevicePort::kOnId, BM_SETCHECK, 1, 0);
    return IDOK;
  };
  view->statuses.clear();
  view->SendMessage(WM_COMMAND, cmd::kTrafficPort);
  EXPECT_EQ(Receiver()->settings.portNumber, 4);
  EXPECT_EQ(Receiver()->settings.switchedOn, 1);
  ASSERT_FALSE(view->statuses.empty());
  EXPECT_EQ(view->statuses.back().text, " ");
  Answer() = [&](CDialog* d, UINT) {
    SendDlgItemMessageW(d->m_hWnd, DlgDevicePort::kOnId, BM_SETCHECK, 0, 0);
    return IDOK;
  };
  view->SendMessage(WM_COMMAND, cmd::kTrafficPort);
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
  Answer() = [&](CDialog*, UINT) { return IDOK; };
  EXPECT_EQ(static_cast<MapHost*>(view)->EditEdge(&forward, &backward), -1);
}

}  // namespace
