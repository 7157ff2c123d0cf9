// The sound player: an image in memory goes to the platform's sound, which
// logs it on the headless display's null sink; what is no WAV sound plays
// nothing; the interface's defaults play nothing either.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gps/sound_player.h"
#include "platform/audio/mmsystem.h"
#include "platform/display/driver.h"
#include "tools/mapset/mapset_writer.h"

namespace {

class SoundPlayerTest : public testing::Test {
 protected:
  void TearDown() override { sndPlaySoundW(nullptr, 0); }
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (const std::string& line : driver_.Log()) {
      if (line.rfind("sound ", 0) == 0) out.push_back(line);
    }
    return out;
  }
  display::HeadlessDriver driver_;
};

TEST_F(SoundPlayerTest, PlaysAnImageFromMemoryWithoutWaiting) {
  std::unique_ptr<SoundPlayerBase> player = CreateSoundPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->Check(), 0);
  mapset::SoundDesc note;
  note.milliseconds = 200;
  const std::vector<BYTE> image = mapset::WaveFileBytes(note);
  const DWORD before = driver_.Now();
  EXPECT_NE(player->Play(image.data(), static_cast<std::int32_t>(image.size())), 0);
  EXPECT_EQ(driver_.Now(), before);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound memory 200 ms"}));
}

TEST_F(SoundPlayerTest, WhatIsNoSoundPlaysNothing) {
  std::unique_ptr<SoundPlayerBase> player = CreateSoundPlayer();
  const std::vector<BYTE> text = {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', 0, 0};
  EXPECT_EQ(player->Play(text.data(), static_cast<std::int32_t>(text.size())), 0);
  EXPECT_EQ(player->Play(nullptr, 0), 0);
  SoundPlayerBase silent;
  mapset::SoundDesc note;
  const std::vector<BYTE> image = mapset::WaveFileBytes(note);
  EXPECT_EQ(silent.Check(), -1);
  EXPECT_EQ(silent.Play(image.data(), static_cast<std::int32_t>(image.size())), -1);
  EXPECT_TRUE(Sounds().empty());
}

}  // namespace
