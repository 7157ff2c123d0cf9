// The view's own settings keys: the defaults added to empty files, the file
// each key lives in, corrected values, the tap modes' order, and the round
// trip of the position and zoom through a close and a reopen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/tests/view_test_fixture.h"

using namespace viewtest;

namespace {

class ViewSettings : public ViewTestBase<PlainFrame> {
 protected:
  void TearDown() override { Close(); }
  std::string Global() const { return folder.ReadText("setglb.txt"); }
  std::string Local() const { return folder.ReadText("town/set.txt"); }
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
      {"ModeMap", true, "0"},  // no receiver: the tracking mode reads 0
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

}  // namespace
