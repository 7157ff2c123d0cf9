// sndPlaySoundW on the null sink of the headless display: each sound is
// logged with its name and length and plays for that length on the virtual
// clock; what is not a WAV sound plays nothing and logs nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/mmsystem.h"
#include "platform/audio/sound_host.h"
#include "platform/audio/tests/audio_fixtures.h"
#include "platform/display/driver.h"
#include "platform/os/handles.h"
#include "platform/os/mapping.h"
#include "platform/os/path.h"

namespace {

using namespace audiotest;

const audio::PcmFormat kMono8 = Format(11025, 1, 8);

class PlaySoundTest : public ::testing::Test {
 protected:
  void SetUp() override { ::unsetenv("FWR_AUDIO"); }
  void TearDown() override {
    sndPlaySoundW(nullptr, 0);
    ::unsetenv("FWR_AUDIO");
  }

  // The log lines about sounds written since the driver started.
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (const std::string& l : driver_.Log()) {
      if (l.rfind("sound ", 0) == 0) out.push_back(l);
    }
    return out;
  }
  // True while a sound plays: SND_NOSTOP refuses to replace it.
  bool Playing(const Bytes& probe) {
    BOOL started = sndPlaySoundW(reinterpret_cast<LPCWSTR>(probe.data()), SND_ASYNC | SND_MEMORY | SND_NOSTOP);
    if (started) sndPlaySoundW(nullptr, 0);
    return !started;
  }
  static LPCWSTR Image(const Bytes& b) { return reinterpret_cast<LPCWSTR>(b.data()); }

  display::HeadlessDriver driver_;
  const Bytes second_ = Wav(kMono8, 11025);
  const Bytes quarter_ = Wav(Format(8000, 1, 8), 2000);
};

TEST_F(PlaySoundTest, AnImageInMemoryIsLoggedAndPlaysForItsLength) {
  const UINT flags = SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_NOWAIT;
  EXPECT_TRUE(sndPlaySoundW(Image(second_), flags));
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound memory 1000 ms"}));
  EXPECT_EQ(audio::PlaybackDevice(), "");
  driver_.AdvanceTime(990);
  EXPECT_TRUE(Playing(quarter_));
  driver_.AdvanceTime(10);
  EXPECT_FALSE(Playing(quarter_));
  // The probes that were refused logged nothing; the one that started did.
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound memory 1000 ms", "sound memory 250 ms"}));
}

TEST_F(PlaySoundTest, AFileByItsSystemPath) {
  TempDir dir;
  std::u16string path = SystemPathFromNative(dir.Write("noway.wav", quarter_));
  EXPECT_TRUE(sndPlaySoundW(path.c_str(), SND_ASYNC | SND_NOWAIT));
  std::u16string missing = SystemPathFromNative(dir.Native("missing.wav"));
  EXPECT_FALSE(sndPlaySoundW(missing.c_str(), SND_ASYNC | SND_NOWAIT));
  std::u16string text = SystemPathFromNative(dir.Write("text.wav", Bytes(100, 'a')));
  EXPECT_FALSE(sndPlaySoundW(text.c_str(), SND_ASYNC | SND_NOWAIT));
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound noway.wav 250 ms"}));
}

TEST_F(PlaySoundTest, SynchronousSoundsReturnWhenTheyHaveEnded) {
  DWORD before = driver_.Now();
  EXPECT_TRUE(sndPlaySoundW(Image(second_), SND_SYNC | SND_MEMORY));
  EXPECT_EQ(driver_.Now() - before, 1000u);
  EXPECT_FALSE(Playing(quarter_));
  // A loop cannot be waited for.
  EXPECT_FALSE(sndPlaySoundW(Image(second_), SND_SYNC | SND_MEMORY | SND_LOOP));
}

TEST_F(PlaySoundTest, ANewSoundReplacesTheOnePlayingAndANullSoundStops) {
  EXPECT_TRUE(sndPlaySoundW(Image(second_), SND_ASYNC | SND_MEMORY));
  EXPECT_TRUE(sndPlaySoundW(Image(quarter_), SND_ASYNC | SND_MEMORY));
  driver_.AdvanceTime(250);
  EXPECT_FALSE(Playing(quarter_));

  EXPECT_TRUE(sndPlaySoundW(Image(quarter_), SND_ASYNC | SND_MEMORY | SND_LOOP));
  driver_.AdvanceTime(5000);
  EXPECT_TRUE(Playing(quarter_));
  EXPECT_TRUE(sndPlaySoundW(nullptr, 0));
  EXPECT_FALSE(Playing(quarter_));
  // The probes that found nothing playing were logged too.
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound memory 1000 ms", "sound memory 250 ms", "sound memory 250 ms",
                                                "sound memory 250 ms loop", "sound memory 250 ms"}));
}

TEST_F(PlaySoundTest, WhatIsNotAWavSoundFailsAndLogsNothing) {
  Bytes text(200, 'a');
  Bytes notPcm = Wav(kMono8, 100);
  notPcm[20] = 2;
  // A header whose RIFF size ends it inside the format chunk: the reads stop
  // there (the buffer is no longer than the size says).
  Bytes cut = Wav(kMono8, 0);
  cut.resize(30);
  cut[4] = 22;
  for (const Bytes* b : {&text, &notPcm, &cut}) {
    EXPECT_FALSE(sndPlaySoundW(Image(*b), SND_ASYNC | SND_NODEFAULT | SND_MEMORY));
    EXPECT_FALSE(sndPlaySoundW(Image(*b), SND_ASYNC | SND_MEMORY));  // no default sound either
  }
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(PlaySoundTest, AMappedImageIsReadOnlyWithinItsView) {
  // The header claims about 2 GB; the file holds 100 ms.
  TempDir dir;
  Bytes lying = Riff({{"fmt ", FmtBody(kMono8)}, {"data", Bytes(1102, 0x80)}}, 0x7FFFFFF0);
  lying[40] = lying[41] = lying[42] = 0xFF;
  std::u16string path = SystemPathFromNative(dir.Write("long.wav", lying));
  HANDLE file = CreateFileForMappingW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  LPVOID view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(sndPlaySoundW(static_cast<LPCWSTR>(view), SND_ASYNC | SND_MEMORY));
  // The samples were copied: the view may go at once.
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  CloseHandle(file);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound long.wav 99 ms"}));
}

TEST_F(PlaySoundTest, FwrAudioNullKeepsSoundsOffTheDevice) {
  // A host that would let sounds reach a device, overruled.
  static const audio::SoundHost host = {nullptr, false};
  const audio::SoundHost* previous = audio::SetSoundHost(&host);
  ::setenv("FWR_AUDIO", "null", 1);
  EXPECT_TRUE(sndPlaySoundW(Image(quarter_), SND_ASYNC | SND_MEMORY));
  EXPECT_EQ(audio::PlaybackDevice(), "");
  audio::SetSoundHost(previous);
}

TEST(PlaySoundWithoutDisplay, SoundsStillPlay) {
  const Bytes quarter = Wav(Format(8000, 1, 8), 2000);
  EXPECT_TRUE(sndPlaySoundW(reinterpret_cast<LPCWSTR>(quarter.data()), SND_ASYNC | SND_MEMORY));
  EXPECT_EQ(audio::PlaybackDevice(), "");
  EXPECT_TRUE(sndPlaySoundW(nullptr, 0));
  EXPECT_EQ(waveOutGetNumDevs(), 1u);
}

}  // namespace
