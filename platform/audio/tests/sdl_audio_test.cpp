// Sounds and recording through SDL's "dummy" audio driver, which takes and
// gives samples at real speed without hardware. Skipped where SDL cannot
// open it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/mmsystem.h"
#include "platform/audio/sound_host.h"
#include "platform/audio/tests/audio_fixtures.h"
#include "platform/os/clock.h"

namespace {

using namespace audiotest;

class SdlDummyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("FWR_AUDIO", "sdl", 1);
    ::unsetenv("FWR_MIC");
    audio::CloseSoundDevices();
  }
  void TearDown() override {
    audio::CloseSoundDevices();
    ::unsetenv("FWR_AUDIO");
    ::unsetenv("SDL_AUDIODRIVER");
  }
  static LPCWSTR Image(const Bytes& b) { return reinterpret_cast<LPCWSTR>(b.data()); }
  bool Playing() {
    BOOL started = sndPlaySoundW(Image(probe_), SND_ASYNC | SND_MEMORY | SND_NOSTOP);
    if (started) sndPlaySoundW(nullptr, 0);
    return !started;
  }
  // Waits (for real) up to five seconds for the sound to end.
  bool EndsWithin5s() {
    for (int i = 0; i < 500 && Playing(); ++i) SystemSleep(10);
    return !Playing();
  }

  const Bytes tenth_ = Wav(Format(22050, 1, 16), 2205, {3000});
  const Bytes probe_ = Wav(Format(8000, 1, 8), 8000);
};

TEST_F(SdlDummyTest, PlaybackStartsOnTheDeviceAndStops) {
  ASSERT_TRUE(sndPlaySoundW(Image(tenth_), SND_ASYNC | SND_MEMORY | SND_NODEFAULT | SND_NOWAIT));
  if (audio::PlaybackDevice() != "dummy") GTEST_SKIP() << "SDL's dummy audio driver does not open here";
  // The device takes the samples and the sound ends by itself.
  EXPECT_TRUE(EndsWithin5s());

  // A loop plays until it is stopped.
  ASSERT_TRUE(sndPlaySoundW(Image(tenth_), SND_ASYNC | SND_MEMORY | SND_LOOP));
  SystemSleep(300);
  EXPECT_TRUE(Playing());
  EXPECT_TRUE(sndPlaySoundW(nullptr, 0));
  EXPECT_FALSE(Playing());

  // A synchronous sound has ended when the call returns.
  EXPECT_TRUE(sndPlaySoundW(Image(tenth_), SND_SYNC | SND_MEMORY));
  EXPECT_EQ(audio::PlaybackDevice(), "dummy");
  EXPECT_FALSE(Playing());
}

TEST_F(SdlDummyTest, RecordingFromTheCaptureDevice) {
  ASSERT_GE(waveInGetNumDevs(), 1u);
  WAVEINCAPSW caps{};
  ASSERT_EQ(waveInGetDevCapsW(0, &caps, sizeof caps), MMSYSERR_NOERROR);
  if (std::u16string(caps.szPname) == u"Silence") GTEST_SKIP() << "SDL's dummy audio driver does not open here";
  EXPECT_EQ(caps.dwFormats, 0xFFFu);

  WAVEFORMATEX f{WAVE_FORMAT_PCM, 1, 11025, 11025, 1, 8, 0};
  HWAVEIN h = nullptr;
  ASSERT_EQ(waveInOpen(&h, 0, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  std::vector<BYTE> data(11025 * 10, 0x55);
  WAVEHDR hdr{};
  hdr.lpData = reinterpret_cast<LPSTR>(data.data());
  hdr.dwBufferLength = static_cast<DWORD>(data.size());
  ASSERT_EQ(waveInPrepareHeader(h, &hdr, sizeof hdr), MMSYSERR_NOERROR);
  ASSERT_EQ(waveInAddBuffer(h, &hdr, sizeof hdr), MMSYSERR_NOERROR);
  // Stopping returns the buffer once it holds something.
  for (int i = 0; i < 50 && !(hdr.dwFlags & WHDR_DONE); ++i) {
    ASSERT_EQ(waveInStart(h), MMSYSERR_NOERROR);
    SystemSleep(100);
    ASSERT_EQ(waveInStop(h), MMSYSERR_NOERROR);
  }
  ASSERT_TRUE(hdr.dwFlags & WHDR_DONE);
  ASSERT_GT(hdr.dwBytesRecorded, 0u);
  EXPECT_EQ(std::vector<BYTE>(data.begin(), data.begin() + hdr.dwBytesRecorded),
            std::vector<BYTE>(hdr.dwBytesRecorded, 0x80));  // the dummy device hears silence
  EXPECT_EQ(waveInUnprepareHeader(h, &hdr, sizeof hdr), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInClose(h), MMSYSERR_NOERROR);
}

}  // namespace
