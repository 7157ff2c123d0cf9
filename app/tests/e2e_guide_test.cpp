// Route guidance in the program on the demo town, headless on the virtual
// clock: the town's route planned at opening, drives replayed through the
// real receiver at the view's ticks, the prompts heard in the sound log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/view_test_fixture.h"
#include "core/codepage.h"
#include "core/settings.h"
#include "gps/dialogs/guidance_dialogs.h"
#include "gps/gps_receiver.h"
#include "gps/route_guide_base.h"
#include "gps/voice_prompts.h"
#include "platform/audio/sound_host.h"
#include "platform/text/utf.h"
#include "res/command_ids.h"
#include "res/strings_gps.h"
#include "res/strings_mapdata.h"
#include "routing/route_net_base.h"
#include "testkit/modal_answer.h"
#include "tools/mapset/demo_drive.h"
#include "tools/mapset/demo_town.h"
#include "tools/mapset/mapset_writer.h"

using namespace viewtest;

namespace {

using Names = std::vector<std::string>;

class E2eGuide : public ViewTestBase<PlainFrame> {
 protected:
  // The demo town open in the view with its route planned.
  void OpenTown() {
    town_ = folder.Path("demo") + u"\\";
    std::filesystem::create_directories(folder.Native("demo"));
    ASSERT_EQ(mapset::WriteDemoTown(town_.c_str()), 0);
    MapToOpen() = town_ + u"config.cdf";
    app.AddDocTemplate(
        new CSingleDocTemplate(128, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(PlainFrame), RUNTIME_CLASS(RecordingView)));
    CCommandLineInfo info;
    ASSERT_TRUE(app.ProcessShellCommand(info));
    Found();
    ASSERT_NE(Engine(), nullptr);
    ASSERT_NE(Engine()->Guide, nullptr);
    net_ = Engine()->Routes.get();
    ASSERT_NE(net_, nullptr);
    ASSERT_EQ(net_->GetRouteState(), 2);
  }
  // Replays the log (written as "drive.log") through the receiver at the
  // view's ticks, to its end.
  void Drive(const std::string& log) {
    ASSERT_EQ(mapset::WriteFileBytes((town_ + u"drive.log").c_str(), std::vector<BYTE>(log.begin(), log.end())), 0);
    auto* gps = static_cast<GpsReceiver*>(Engine()->Gps.get());
    GpsPortSettings* port = gps->GetPortSettings();
    const std::u16string name = u"drive.log";
    std::copy(name.begin(), name.end() + 1, port->ReplayFile);
    port->ReplayOn = 1;
    port->ReplayLoop = 0;
    ASSERT_EQ(gps->Open(), 0);
    AlignToTick();
    // The view takes the receiver back from the replay at its end.
    int fixes = 0;
    for (std::size_t at = log.find("$GPGGA"); at != std::string::npos; at = log.find("$GPGGA", at + 1)) ++fixes;
    for (int i = 0; i < 4 * fixes && port->ReplayOn != 0; ++i) {
      Ticks(1);
      driver.PumpUntilIdle();
    }
    EXPECT_EQ(port->ReplayOn, 0) << "the replay did not end";
  }
  // The sounds of the log, in order, the bookmark's note left out.
  Names Prompts() const {
    Names out;
    for (const std::string& line : driver.Log()) {
      if (line.rfind("sound ", 0) != 0) continue;
      const std::string name = line.substr(6, line.find(' ', 6) - 6);
      if (name != "ksnd0001.wav") out.push_back(name);
    }
    return out;
  }
  std::string StartName() {
    const char* name = net_->GetStartName();
    return name != nullptr ? Utf8FromCp1251(name) : std::string();
  }
  static std::string Utf8FromCp1251(const char* s) {
    WCHAR wide[128] = {};
    ToWide(s, static_cast<int>(std::strlen(s)), wide, 128);
    return Utf16ToUtf8(std::u16string(wide));
  }

  std::u16string town_;
  RouteNetBase* net_ = nullptr;
};

TEST_F(E2eGuide, ADriveAlongTheRouteHearsEveryPromptInOrderAndTheArrival) {
  OpenTown();
  if (HasFatalFailure()) return;
  // The drive along the route's own points: east 1750 m past two
  // junctions, left over the station's bridge, right, left to the finish.
  const std::vector<IntPoint> route(net_->GetRoutePoints(), net_->GetRoutePoints() + net_->GetRouteNodeCount());
  Drive(mapset::DriveLog(Engine()->Projection, route));
  // Each turn from its farthest interval on, straight on before each
  // junction passed, the arrival. The map follows the car, so the replay
  // gives a fix at every tick: the second junction comes 18-26 s after
  // "1000l.wav", and straight on is held back there (30 s after the last
  // prompt at least).
  EXPECT_EQ(Prompts(), (Names{"2000l.wav", "pryamo.wav", "1000l.wav", "500l.wav", "200l.wav", "100l.wav", "50l.wav",
                              "pryamo.wav", "2000r.wav", "pryamo.wav", "1000r.wav", "500r.wav", "200r.wav", "100r.wav",
                              "50r.wav", "500l.wav", "200l.wav", "100l.wav", "50l.wav", "end.wav"}));
  EXPECT_EQ(Engine()->Guide->GetState()->State, 2);
  EXPECT_EQ(StartName(), "Старт: Первая школа");
  Close();
}

// The guidance command's voice prompts switch the guide's own list: the
// 2000 m turns and straight on stay silent on the drive, and the switches
// are kept.
TEST_F(E2eGuide, PromptsSwitchedOffInTheirDialogStaySilentOnTheDrive) {
  OpenTown();
  if (HasFatalFailure()) return;
  std::vector<UINT> opened;
  {
    testkit::ModalAnswer answer([&](CDialog* d, UINT id) {
      opened.push_back(id);
      if (id == DlgVoicePrompts::kTemplateId) {
        d->GetDlgItem(DlgVoicePrompts::kFirstDistance + 5)->SendMessage(BM_SETCHECK, BST_UNCHECKED, 0);
        d->GetDlgItem(DlgVoicePrompts::kStraight)->SendMessage(BM_SETCHECK, BST_UNCHECKED, 0);
        return IDOK;
      }
      if (id == DlgGuidance::kTemplateId) d->PressButton(DlgGuidance::kPrompts);
      return IDCANCEL;
    });
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(cmd::kGuidanceSettings, 0), 0);
    driver.PumpUntilIdle();
  }
  EXPECT_EQ(opened, (std::vector<UINT>{DlgGuidance::kTemplateId, DlgVoicePrompts::kTemplateId}));
  const std::vector<IntPoint> route(net_->GetRoutePoints(), net_->GetRoutePoints() + net_->GetRouteNodeCount());
  Drive(mapset::DriveLog(Engine()->Projection, route));
  EXPECT_EQ(Prompts(), (Names{"1000l.wav", "500l.wav", "200l.wav", "100l.wav", "50l.wav", "1000r.wav", "500r.wav",
                              "200r.wav", "100r.wav", "50r.wav", "500l.wav", "200l.wav", "100l.wav", "50l.wav",
                              "end.wav"}));
  const char* stored = GetSettingsFile(Engine()->GetSettings(), 1)->Find("Sound2000");
  EXPECT_STREQ(stored, "0");
  Close();
}

TEST_F(E2eGuide, TheDemoDrivesDetourIsPlannedAgainFromTheGpsOnce) {
  OpenTown();
  if (HasFatalFailure()) return;
  Drive(mapset::DemoDriveLog(Engine()->Projection));
  // Planned again from the car on Мостовая, more than 100 m off the route,
  // and followed from there to the finish.
  EXPECT_EQ(StartName(), "Старт: GPS");
  // Мостовая runs along x 2500; the fix's position, written to 1/100000 of
  // a minute, lies within centimetres of it on either side and is truncated.
  EXPECT_GE(net_->GetStartX(), 2499);
  EXPECT_LE(net_->GetStartX(), 2500);
  EXPECT_GT(net_->GetStartY(), 1300);
  EXPECT_LT(net_->GetStartY(), 1500);
  // Before the detour the old route's first turn; after it the new route's
  // turns, right, left and right, and the arrival.
  EXPECT_EQ(Prompts(), (Names{"2000l.wav", "pryamo.wav", "pryamo.wav", "2000r.wav", "pryamo.wav", "1000r.wav",
                              "500r.wav", "200r.wav", "100r.wav", "50r.wav", "500l.wav", "200l.wav", "100l.wav",
                              "50l.wav", "500r.wav", "200r.wav", "100r.wav", "50r.wav", "pryamo.wav", "end.wav"}));
  EXPECT_EQ(Engine()->Guide->GetState()->State, 2);
  Close();
}

// A machine without a sound device: the device is asked for and cannot be
// opened, yet the town opens with its guide and the prompts go to the log.
TEST_F(E2eGuide, TheTownOpensWithItsGuideWithoutASoundDevice) {
  ::setenv("FWR_AUDIO", "sdl", 1);
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  audio::CloseSoundDevices();
  OpenTown();
  if (!HasFatalFailure()) {
    EXPECT_EQ(Engine()->Guide->GetPromptList()->Play(0), 0);
    EXPECT_EQ(audio::PlaybackDevice(), "");
    // Neither the guide nor its sounds refused (the GPS port's box is
    // another matter: there is no receiver either).
    for (const std::string& line : driver.Log()) {
      EXPECT_EQ(line.find(Utf16ToUtf8(txt::kCannotUseGuidance.fallback)), std::string::npos) << line;
      EXPECT_EQ(line.find(Utf16ToUtf8(txt::kCannotOpenSounds.fallback)), std::string::npos) << line;
    }
    EXPECT_EQ(Prompts(), Names{"end.wav"});
    Close();
  }
  audio::CloseSoundDevices();
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("FWR_AUDIO");
}

}  // namespace
