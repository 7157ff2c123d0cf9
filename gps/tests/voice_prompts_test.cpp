// The voice prompts: the list built from the "sound" folder with its keys,
// the choice of a prompt by distance and turn angle, played once per
// manoeuvre, the pause of the straight-on prompt, switched-off and missing
// files, and the switches saved back.
#include "gps/voice_prompts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gps/sound_player.h"
#include "gps/tests/guide_fakes.h"
#include "platform/display/driver.h"

namespace {

using guide_test::NotingPlayer;
using guide_test::PromptFolder;
using Names = std::vector<std::string>;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class VoicePromptsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(list_.Load(folder_.Folder().c_str(), &player_, &folder_.settings), 0); }
  display::HeadlessDriver driver_;  // the virtual clock
  PromptFolder folder_;
  NotingPlayer player_;
  PromptList list_;
};

TEST_F(VoicePromptsTest, LoadBuildsThePromptsInTheirOrder) {
  ASSERT_EQ(list_.Count(), 39);
  struct Case {
    int index;
    std::int32_t kind;
    double low, high;
    std::int32_t led;
    const char* file;
  };
  const Case cases[] = {
      {0, kPromptArrival, 0, 0, 0, "end.wav"},     {1, kPromptStraight, 1, 90, 0, "pryamo.wav"},
      {2, kPromptSpeed, 0, 0, 0, "speed.wav"},     {3, kPromptTurn, 1, 80, 12, "50le.wav"},
      {4, kPromptTurn, 85, 140, 15, "100le.wav"},  {5, kPromptTurn, 170, 240, 3, "200le.wav"},
      {6, kPromptTurn, 400, 520, 0, "500le.wav"},  {7, kPromptTurn, 800, 1020, 0, "1000le.wav"},
      {8, kPromptTurn, 1700, 2050, 0, "2000le.wav"}, {10, kPromptTurn, 85, 140, 15, "100l.wav"},
      {17, kPromptTurn, 170, 240, 3, "200ll.wav"}, {21, kPromptTurn, 1, 80, 12, "50re.wav"},
      {28, kPromptTurn, 85, 140, 15, "100r.wav"},  {38, kPromptTurn, 1700, 2050, 0, "2000rr.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    VoicePrompt* p = list_.At(c.index);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Kind, c.kind);
    EXPECT_EQ(p->Low, c.low);
    EXPECT_EQ(p->High, c.high);
    EXPECT_EQ(p->Led, c.led);
    EXPECT_EQ(p->Enabled, 1);
    EXPECT_EQ(list_.Play(c.index), 0);
    EXPECT_EQ(player_.played.back(), c.file);
    EXPECT_EQ(player_.lengths.back(), p->Sound.GetLength());
  }
  EXPECT_EQ(list_.GetSpeedLimit(), 60);
  EXPECT_EQ(list_.At(39), nullptr);
  EXPECT_EQ(list_.Play(39), -1);

  // The keys went in with their defaults, all into "setglb.txt".
  ASSERT_EQ(SaveSettingsPair(&folder_.settings), 0);
  const std::string global = ReadText(folder_.Native() + "/setglb.txt");
  for (const char* line : {"SoundEnd = 1\r\n", "SoundDirect = 1\r\n", "SoundSpeed = 1\r\n", "LevelSpeed = 60.000000\r\n",
                           "Sound50 = 1\r\n", "Led50 = 12\r\n", "Led100 = 15\r\n", "Led200 = 3\r\n", "Led2000 = 0\r\n",
                           "Sound2000 = 1\r\n"}) {
    EXPECT_NE(global.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(ReadText(folder_.Native() + "/set.txt"), "");
}

TEST_F(VoicePromptsTest, TurnClassesOfAngles) {
  const std::pair<int, int> cases[] = {{0, -1},   {18, -1},  {-18, -1}, {19, 0},    {45, 0},   {46, 1},
                                       {90, 1},   {135, 1},  {136, 2},  {180, 2},   {181, -1}, {-19, 3},
                                       {-45, 3},  {-46, 4},  {-135, 4}, {-136, 5},  {-180, 5}, {-181, -1}};
  for (const auto& [angle, turnClass] : cases) EXPECT_EQ(PromptList::GetTurnClass(angle), turnClass) << angle;
}

TEST_F(VoicePromptsTest, ATurnIsAnnouncedOncePerDistance) {
  // 90 degrees to the left: 100 m at 120, nothing more at 110, 50 m at 60.
  EXPECT_EQ(list_.Announce(120, 90, 7), 0);
  EXPECT_EQ(list_.Announce(110, 90, 7), 0);
  EXPECT_EQ(list_.Announce(60, 90, 7), 0);
  EXPECT_EQ(player_.played, (Names{"100l.wav", "50l.wav"}));
  // Between the intervals nothing applies.
  EXPECT_EQ(list_.Announce(150, 90, 8), -1);
  EXPECT_EQ(list_.Announce(84, 90, 8), -1);
  EXPECT_EQ(list_.Announce(2051, -90, 8), -1);
  EXPECT_EQ(list_.Announce(500, 181, 8), -1);
  // Both ends of an interval are in it.
  EXPECT_EQ(list_.Announce(80, -30, 9), 0);
  EXPECT_EQ(list_.Announce(85, -30, 9), 0);
  EXPECT_EQ(list_.Announce(2050, -170, 9), 0);
  EXPECT_EQ(list_.Announce(1700, 170, 9), 0);
  EXPECT_EQ(player_.played, (Names{"100l.wav", "50l.wav", "50re.wav", "100re.wav", "2000rr.wav", "2000ll.wav"}));
  // The same prompt for another manoeuvre plays again.
  EXPECT_EQ(list_.Announce(1700, 170, 10), 0);
  EXPECT_EQ(player_.played.size(), 7u);
  // Forgotten (the route changed): the last one may play again.
  list_.ForgetLast();
  EXPECT_EQ(list_.Announce(1700, 170, 10), 0);
  EXPECT_EQ(player_.played.size(), 8u);
}

TEST_F(VoicePromptsTest, StraightOnWaitsThirtySecondsAfterAnyPrompt) {
  // Before any prompt nothing holds it back.
  EXPECT_EQ(list_.Announce(50, 10, 3), 0);
  EXPECT_EQ(player_.played, (Names{"pryamo.wav"}));
  EXPECT_EQ(list_.Announce(95, 0, 4), -1);  // beyond its interval
  // A turn prompt starts the pause too.
  driver_.AdvanceTime(31000);
  EXPECT_EQ(list_.Announce(100, 90, 5), 0);
  driver_.AdvanceTime(29999);
  EXPECT_EQ(list_.Announce(40, -18, 6), 0);  // held back, yet it applies
  EXPECT_EQ(player_.played, (Names{"pryamo.wav", "100l.wav"}));
  EXPECT_EQ(list_.LastPrompt(), 10);
  EXPECT_EQ(list_.LastManoeuvre(), 5);
  driver_.AdvanceTime(1);
  EXPECT_EQ(list_.Announce(40, -18, 6), 0);
  EXPECT_EQ(player_.played, (Names{"pryamo.wav", "100l.wav", "pryamo.wav"}));
}

TEST_F(VoicePromptsTest, SwitchedOffAndMissingPromptsAreSilent) {
  // "Sound100" 0: the six 100 m prompts are chosen but stay silent.
  SetSettingInt(&folder_.settings, "Sound100", 0, kSettingsByKey);
  PromptFolder missing({"2000rr.wav", "end.wav"});
  SetSettingInt(&missing.settings, "Sound100", 0, kSettingsByKey);
  PromptList list;
  ASSERT_EQ(list.Load(missing.Folder().c_str(), &player_, &missing.settings), 0);
  EXPECT_EQ(list.Announce(100, 60, 2), 0);
  EXPECT_EQ(list.LastPrompt(), 10);
  EXPECT_EQ(list.Announce(100, 60, 2), 0);
  EXPECT_TRUE(player_.played.empty());
  // A missing file: Play fails, the manoeuvre counts as announced.
  EXPECT_EQ(list.Play(38), -1);
  EXPECT_EQ(list.Announce(1800, -150, 3), 0);
  EXPECT_EQ(list.LastPrompt(), 38);
  EXPECT_EQ(list.Play(0), -1);
  EXPECT_TRUE(player_.played.empty());

  // Without a player nothing applies; without settings there is no list.
  PromptList silent;
  ASSERT_EQ(silent.Load(missing.Folder().c_str(), nullptr, &missing.settings), 0);
  EXPECT_EQ(silent.Count(), 39);
  EXPECT_EQ(silent.Announce(100, 90, 1), -1);
  EXPECT_EQ(silent.Play(1), -1);
  EXPECT_EQ(silent.Load(missing.Folder().c_str(), &player_, nullptr), -1);
  EXPECT_EQ(silent.Count(), 0);
  EXPECT_EQ(silent.GetSpeedLimit(), -1);
  EXPECT_EQ(silent.SaveSettings(), -1);
}

TEST_F(VoicePromptsTest, FindersAndSwitchesSavedBack) {
  int at = 3;
  EXPECT_EQ(list_.FindById(kPromptTurn, &at), list_.At(3));
  at = 4;
  EXPECT_EQ(list_.FindById(kPromptTurn, &at), list_.At(4));
  EXPECT_EQ(at, 4);
  at = 1;
  EXPECT_EQ(list_.FindById(kPromptSpeed, &at), list_.At(2));
  EXPECT_EQ(at, 2);
  at = 3;
  EXPECT_EQ(list_.FindById(kPromptArrival, &at), nullptr);
  EXPECT_EQ(list_.FindByDistance(120, kPromptTurn), list_.At(4));
  EXPECT_EQ(list_.FindByDistance(150, kPromptTurn), nullptr);
  EXPECT_EQ(list_.FindByDistance(60, kPromptStraight), list_.At(1));

  list_.SetEnabledForDistance(200, kPromptTurn, 0);
  for (int c = 0; c < kTurnClasses; ++c) EXPECT_EQ(list_.At(5 + 6 * c)->Enabled, 0) << c;
  EXPECT_EQ(list_.At(4)->Enabled, 1);
  list_.At(0)->Enabled = 0;
  list_.At(2)->Level = 90.5;
  list_.At(8)->Led = 7;  // the class-0 prompt is the one saved
  list_.At(14)->Led = 99;
  ASSERT_EQ(list_.SaveSettings(), 0);

  PromptList again;
  ASSERT_EQ(again.Load(folder_.Folder().c_str(), &player_, &folder_.settings), 0);
  EXPECT_EQ(again.At(0)->Enabled, 0);
  EXPECT_EQ(again.At(1)->Enabled, 1);
  EXPECT_EQ(again.At(2)->Level, 90.5);
  EXPECT_EQ(again.GetSpeedLimit(), 90);
  EXPECT_EQ(again.At(23)->Enabled, 0);  // 200 m, class 3
  EXPECT_EQ(again.At(8)->Led, 7);
  EXPECT_EQ(again.At(14)->Led, 7);  // "Led2000" is shared
  // Switched off, the arrival prompt plays nothing but succeeds.
  EXPECT_EQ(again.Play(0), 0);
  EXPECT_TRUE(player_.played.empty());
}

TEST_F(VoicePromptsTest, TheFolderMayEndWithASeparator) {
  std::u16string bare = folder_.Folder();
  bare.pop_back();
  for (const std::u16string& f : {bare, bare + u"/"}) {
    PromptList list;
    ASSERT_EQ(list.Load(f.c_str(), &player_, &folder_.settings), 0);
    EXPECT_EQ(list.Play(1), 0);
  }
  EXPECT_EQ(player_.played, (Names{"pryamo.wav", "pryamo.wav"}));
}

// Files written on another system keep their own case: "SOUND\END.WAV" is
// "sound\end.wav".
TEST_F(VoicePromptsTest, FileNamesAreFoundWhateverTheirCase) {
  namespace fs = std::filesystem;
  const fs::path sound = fs::path(folder_.Native()) / "sound";
  fs::rename(sound / "end.wav", sound / "END.WAV");
  fs::rename(sound / "100l.wav", sound / "100L.Wav");
  fs::rename(sound, fs::path(folder_.Native()) / "Sound");
  PromptList list;
  ASSERT_EQ(list.Load(folder_.Folder().c_str(), &player_, &folder_.settings), 0);
  EXPECT_EQ(list.Play(0), 0);
  EXPECT_EQ(list.Announce(120, 90, 4), 0);
  EXPECT_EQ(player_.played, (Names{"END.WAV", "100L.Wav"}));
}

// The demo's spoken prompts: scripts/voices speaks every file the list
// loads (and "noway.wav") in the format the recorder writes, and each one
// plays. Skipped without espeak-ng.
TEST(SpokenPrompts, EveryPromptOfTheListIsSpokenAndPlays) {
  if (std::system("command -v espeak-ng >/dev/null 2>&1") != 0) GTEST_SKIP() << "espeak-ng is not installed";
  PromptFolder folder({"end.wav", "pryamo.wav"});
  const std::string tone = ReadText(folder.Native() + "/sound/100l.wav");
  const std::string script = std::string(FWR_SOURCE_DIR) + "/scripts/voices";
  ASSERT_EQ(std::system(("bash '" + script + "' '" + folder.Native() + "/sound'").c_str()), 0);
  NotingPlayer player;
  PromptList list;
  ASSERT_EQ(list.Load(folder.Folder().c_str(), &player, &folder.settings), 0);
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Play(i), 0) << i;
  ASSERT_EQ(player.played.size(), 39u);
  for (const std::string& name : player.played) {
    const std::string text = ReadText(folder.Native() + "/sound/" + name);
    ASSERT_GT(text.size(), 46u) << name;
    // 11025 Hz mono 8-bit PCM with the recorder's 46-byte header.
    EXPECT_EQ(text.substr(0, 4), "RIFF") << name;
    EXPECT_EQ(text.substr(8, 8), "WAVEfmt ") << name;
    EXPECT_EQ(text.substr(20, 4), std::string("\x01\x00\x01\x00", 4)) << name;
    EXPECT_EQ(text.substr(24, 4), std::string("\x11\x2B\x00\x00", 4)) << name;
    EXPECT_EQ(text.substr(34, 2), std::string("\x08\x00", 2)) << name;
    EXPECT_EQ(text.substr(38, 4), "data") << name;
    EXPECT_TRUE(WaveImageFits(text.data(), static_cast<std::int32_t>(text.size()))) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(folder.Native() + "/sound/noway.wav"));
  // The writer's tones are replaced.
  EXPECT_NE(ReadText(folder.Native() + "/sound/100l.wav"), tone);
}

}  // namespace
