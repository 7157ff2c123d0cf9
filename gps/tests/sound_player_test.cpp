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

TEST_F(SoundPlayerTest, ASoundWhileAnotherPlaysReplacesIt) {
  // No prompt is lost to a busy player: the new sound cuts the old one.
  std::unique_ptr<SoundPlayerBase> player = CreateSoundPlayer();
  mapset::SoundDesc a;
  a.milliseconds = 1000;
  mapset::SoundDesc b;
  b.milliseconds = 400;
  const std::vector<BYTE> first = mapset::WaveFileBytes(a);
  const std::vector<BYTE> second = mapset::WaveFileBytes(b);
  EXPECT_NE(player->Play(first.data(), static_cast<std::int32_t>(first.size())), 0);
  driver_.AdvanceTime(100);
  EXPECT_NE(player->Play(second.data(), static_cast<std::int32_t>(second.size())), 0);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound memory 1000 ms", "sound memory 400 ms"}));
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

TEST_F(SoundPlayerTest, ImagesThatRunPastTheirLengthPlayNothing) {
  // Each case sits in a buffer of exactly its length (for the address
  // sanitizer); the platform is never handed one of them.
  mapset::SoundDesc note;
  note.milliseconds = 100;
  const std::vector<BYTE> whole = mapset::WaveFileBytes(note);
  auto with32 = [&](std::size_t at, std::uint32_t v) {
    std::vector<BYTE> b = whole;
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
    return b;
  };
  std::vector<BYTE> notPcm = whole;
  notPcm[20] = 0x11;  // IMA ADPCM
  struct Case {
    const char* name;
    std::vector<BYTE> image;
  };
  const Case cases[] = {
      {"cut inside the samples", std::vector<BYTE>(whole.begin(), whole.end() - 10)},
      {"cut inside the header", std::vector<BYTE>(whole.begin(), whole.begin() + 30)},
      {"RIFF size beyond the file", with32(4, 0x7FFFFFF0u)},
      {"data chunk beyond the RIFF size", with32(42, static_cast<std::uint32_t>(whole.size()))},
      {"format chunk beyond the file", with32(16, 0xFFFFFFF8u)},
      {"not PCM", notPcm},
      {"too short for a header", std::vector<BYTE>(whole.begin(), whole.begin() + 11)},
  };
  std::unique_ptr<SoundPlayerBase> player = CreateSoundPlayer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(player->Play(c.image.data(), static_cast<std::int32_t>(c.image.size())), 0);
  }
  EXPECT_TRUE(Sounds().empty());
  // An odd count of samples without its pad byte is whole.
  note.milliseconds = 3;  // 33 samples
  const std::vector<BYTE> odd = mapset::WaveFileBytes(note);
  ASSERT_EQ(odd.size() % 2, 1u);
  EXPECT_TRUE(WaveImageFits(odd.data(), static_cast<std::int32_t>(odd.size())));
  EXPECT_NE(player->Play(odd.data(), static_cast<std::int32_t>(odd.size())), 0);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound memory 2 ms"}));
}

}  // namespace
