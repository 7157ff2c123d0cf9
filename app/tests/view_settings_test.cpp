// The view's own settings keys: the defaults added to empty files, the file
// each key lives in, corrected values, the tap modes' order, and the round
// trip of the position and zoom through a close and a reopen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/tests/view_test_fixture.h"
#include "gps/gps_receiver_base.h"
#include "routing/traffic_receiver_base.h"
#include "platform/os/tests/pty_port.h"
#include "platform/text/utf.h"

using namespace viewtest;

namespace {

class ViewSettings : public ViewTestBase<PlainFrame> {
 protected:
  void TearDown() override { Close(); }
  std::string Global() const { return folder.ReadText("setglb.txt"); }
  std::string Local() const { return folder.ReadText("town/set.txt"); }
  // How often the message was shown.
  int Shown(const std::string& text) {
    int n = 0;
    for (const auto& box : driver.MessageBoxes()) n += Utf16ToUtf8(box.text) == text ? 1 : 0;
    return n;
  }
  int PortMessages() { return Shown("Невозможно открыть GPS порт  COM1"); }
  void WriteLocal(const std::string& lines) const {
    std::filesystem::create_directories(folder.Native("town"));
    folder.WriteText("town/set.txt", lines);
  }
};

struct KeyCase {
  const char* key;
  bool global;  // "setglb.txt" beside the program, else "set.txt" of the map
  const char* value;
};

TEST_F(ViewSettings, EmptyFilesGetTheDefaultsInTheirFiles) {
  Start();
  Close();
  const std::string global = Global();
  const std::string local = Local();
  const KeyCase cases[] = {
      {"ShowStatusGPS", true, "1"},
      {"TickShowStatusGPS", true, "4000"},
      {"MaxMouseDelta", true, "10"},
      {"SleepOff", true, "1"},
      {"CQuorView_Mode", true, "7"},
      {"CQuorView_ModeBak", true, "7"},
      {"FullScreen", true, "0"},
      {"ShowScrollBar", true, "1"},
      {"ShowScrollBarBak", true, "0"},
      {"ShowScrollBarFullScreen", true, "0"},
      {"CarMode", true, "0"},
      {"ModeMap", true, "1"},  // the receiver follows, north up
      {"FlagOnOffGPS", true, "1"},
      {"FlagStartGPS", true, "0"},
      {"FlagFinishGPS", true, "0"},
      {"NumberPortGPS", true, "1"},  // and the receiver's own keys
      {"NamePlayFileGPS", false, "playgps.log"},
      {"EnableDlgStreet", false, "1"},
      {"EnableDlgRadioProb", false, "1"},
      {"MapScale", false, nullptr},
      {"MapX", false, nullptr},
      {"MapY", false, nullptr},
  };
  for (const KeyCase& c : cases) {
    const std::string& in = c.global ? global : local;
    const std::string& other = c.global ? local : global;
    const std::string value = SettingValue(in, c.key);
    EXPECT_FALSE(value.empty()) << c.key;
    if (c.value != nullptr) {
      EXPECT_EQ(value, c.value) << c.key;
    }
    EXPECT_TRUE(SettingValue(other, c.key).empty()) << c.key << " is in the wrong file";
  }
  // Doubles as "%f".
  EXPECT_EQ(SettingValue(local, "MapScale"), "1.000000");
}

TEST_F(ViewSettings, AStoredThresholdOfZeroLoadsAsOne) {
  folder.WriteText("setglb.txt", "MaxMouseDelta = 0\r\n");
  Start();
  EXPECT_EQ(view->Tracker.MaxMouseDelta, 1);
  Close();
  EXPECT_EQ(SettingValue(Global(), "MaxMouseDelta"), "1") << "the store writes the corrected value";
}

TEST_F(ViewSettings, TapModesLoadInOrder) {
  folder.WriteText("setglb.txt", "CQuorView_ModeBak = 3\r\nCQuorView_Mode = 6\r\n");
  Start();
  EXPECT_EQ(view->Mode, 6);
  EXPECT_EQ(view->ModeBak, 3);
  view->ModeBak = 6;
  view->Mode = 1;
  Close();
  EXPECT_EQ(SettingValue(Global(), "CQuorView_Mode"), "1");
  EXPECT_EQ(SettingValue(Global(), "CQuorView_ModeBak"), "6");
}

TEST_F(ViewSettings, StoredSwitchesAreRead) {
  folder.WriteText("setglb.txt",
                   "ShowStatusGPS = 2\r\nTickShowStatusGPS = 2500\r\nSleepOff = 0\r\nShowScrollBar = 0\r\n"
                   "ShowScrollBarBak = 1\r\nShowScrollBarFullScreen = 1\r\n");
  WriteLocal("EnableDlgStreet = 0\r\nEnableDlgRadioProb = 0\r\n");
  Start();
  EXPECT_EQ(view->ShowStatusGPS, 2);
  EXPECT_EQ(view->TickShowStatusGPS, 2500u);
  EXPECT_EQ(view->SleepOff, 0);
  EXPECT_EQ(view->EnableDlgStreet, 0);
  EXPECT_EQ(view->EnableDlgRadioProb, 0);
  EXPECT_EQ(view->ShowScrollBar, 0);
  EXPECT_EQ(view->ShowScrollBarBak, 1);
  EXPECT_EQ(view->ShowScrollBarFullScreen, 1);
  EXPECT_EQ(view->BarsShown, 0) << "the scroll bars follow the setting";
  EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
}

TEST_F(ViewSettings, PositionAndZoomSurviveCloseAndReopen) {
  Start();
  view->SetZoom(2.0);
  view->ScrollTo(1500, 2500);
  const double x = view->X, y = view->Y;
  Close();
  EXPECT_NEAR(std::atof(SettingValue(Local(), "MapScale").c_str()), 2.0, 1e-6);
  EXPECT_NEAR(std::atof(SettingValue(Local(), "MapX").c_str()), x, 1e-5);
  EXPECT_NEAR(std::atof(SettingValue(Local(), "MapY").c_str()), y, 1e-5);

  Reopen();
  EXPECT_DOUBLE_EQ(view->Zoom, 2.0);
  EXPECT_NEAR(view->X, x, 1e-5);
  EXPECT_NEAR(view->Y, y, 1e-5);
  EXPECT_EQ(view->DrawState, 2);
}

TEST_F(ViewSettings, AStoredPositionOutsideTheMapIsClamped) {
  WriteLocal("MapX = -500.000000\r\nMapY = 99999.000000\r\nMapScale = 1000.000000\r\n");
  Start();
  EXPECT_DOUBLE_EQ(view->Zoom, view->GetFitZoom()) << "the zoom is limited to the fit";
  Close();
  folder.WriteText("town/set.txt", "MapX = -500.000000\r\nMapY = 99999.000000\r\nMapScale = 1.000000\r\n");
  Reopen();
  EXPECT_DOUBLE_EQ(view->X, 0.0);
  EXPECT_DOUBLE_EQ(view->Y, view->GetMapHeight());
}

// The GPS switches: read into the receiver at load and stored back. A
// receiver switched on is opened at load: here its port is not there, so it
// says so (41237) and stays closed.
TEST_F(ViewSettings, TheGpsSwitchesAndTheReceiversOpenAtLoad) {
  folder.WriteText("setglb.txt", "FlagStartGPS = 1\r\nFlagFinishGPS = 1\r\nNumberPortGPS = 1\r\n");
  Start();
  GpsReceiverBase* gps = view->GetGpsReceiver();
  ASSERT_NE(gps, nullptr);
  EXPECT_EQ(gps->GetFlagStartGPS(), 1);
  EXPECT_EQ(gps->GetFlagFinishGPS(), 1);
  EXPECT_EQ(gps->GetOnOff(), 1);
  EXPECT_EQ(gps->IsActive(), 0);
  EXPECT_EQ(PortMessages(), 1);
  EXPECT_EQ(Shown("Невозможно использовать Навигацию"), 0);
  EXPECT_EQ(view->GpsReplanArmed, -1);
  gps->SetFlagFinishGPS(0);
  gps->SetOnOff(0);
  Close();
  EXPECT_EQ(SettingValue(Global(), "FlagStartGPS"), "1");
  EXPECT_EQ(SettingValue(Global(), "FlagFinishGPS"), "0");
  EXPECT_EQ(SettingValue(Global(), "FlagOnOffGPS"), "0");

  // Switched off, it is not opened and says nothing.
  Reopen();
  EXPECT_EQ(view->GetGpsReceiver()->GetOnOff(), 0);
  EXPECT_EQ(PortMessages(), 1);
}

// A receiver on its port at load: it opens, and with the route start bound
// to the GPS the first fix is awaited.
TEST_F(ViewSettings, AReceiverOnItsPortOpensAtLoad) {
  ostest::PtyPort pty(1);
  ASSERT_TRUE(pty.ok());
  folder.WriteText("setglb.txt", "FlagStartGPS = 1\r\n");
  Start();
  EXPECT_EQ(view->GetGpsReceiver()->IsActive(), 1);
  EXPECT_EQ(view->GpsReplanArmed, 1);
  Close();
}

// The traffic receiver switched on opens its port at load: a port that is
// not there says so once; one that is there is open afterwards.
TEST_F(ViewSettings, TheTrafficReceiverSwitchedOnOpensItsPortAtLoad) {
  setenv("FWR_COM3", "/nonexistent/traffic-port", 1);
  folder.WriteText("setglb.txt", "NumberPortTarvimex = 3\r\n");
  WriteLocal("flOnPortTarvimex = 1\r\n");
  Start();
  UpiReceiverBase* traffic = Engine()->TrafficReceiver.get();
  ASSERT_NE(traffic, nullptr);
  EXPECT_EQ(traffic->IsEnabled(), 1);
  EXPECT_EQ(traffic->IsOpen(), 0);
  EXPECT_EQ(Shown("Невозможно открыть УПИ порт COM3"), 1);
  Close();
  unsetenv("FWR_COM3");

  ostest::PtyPort pty(3);
  ASSERT_TRUE(pty.ok());
  Reopen();
  EXPECT_EQ(Engine()->TrafficReceiver->IsOpen(), 1);
  EXPECT_EQ(Shown("Невозможно открыть УПИ порт COM3"), 1);
  Close();

  // Switched off, the port is left alone.
  WriteLocal("flOnPortTarvimex = 0\r\n");
  Reopen();
  EXPECT_EQ(Engine()->TrafficReceiver->IsOpen(), 0);
}

}  // namespace
