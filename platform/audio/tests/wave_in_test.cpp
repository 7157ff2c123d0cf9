// The wave-input device under the headless display: silence or the FWR_MIC
// file converted to the opened format, delivered into the queued buffers as
// the virtual clock runs, with the window told of each buffer returned.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/audio/mmsystem.h"
#include "platform/audio/tests/audio_fixtures.h"
#include "platform/display/driver.h"
#include "platform/text/utf.h"
#include "platform/wm/winuser.h"

namespace {

using namespace audiotest;

// The header pointer is kept together with a copy of its count, because queuing the same header
// again sets dwBytesRecorded back to 0.
struct Note {
  UINT msg;
  HWAVEIN handle;
  WAVEHDR* header;
  DWORD bytes;  // the header's count when the window got it
};
std::vector<Note> g_notes;

// MM_WIM_OPEN and MM_WIM_CLOSE carry an lParam of 0, hence the null test before the count is read.
// The messages are posted, so a note appears once the queue has been pumped, not when the waveIn
// call returns.
LRESULT NoteProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == MM_WIM_OPEN || msg == MM_WIM_DATA || msg == MM_WIM_CLOSE) {
    WAVEHDR* h = reinterpret_cast<WAVEHDR*>(lParam);
    g_notes.push_back(Note{msg, reinterpret_cast<HWAVEIN>(wParam), h, h != nullptr ? h->dwBytesRecorded : 0});
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Derives the two dependent fields that waveInOpen compares: Pcm(22050, 2, 16) has a block align
// of 4 and 88200 bytes a second.
WAVEFORMATEX Pcm(DWORD rate, WORD channels, WORD bits) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  f.nAvgBytesPerSec = rate * f.nBlockAlign;
  f.wBitsPerSample = bits;
  return f;
}

// One buffer and its header.
struct Buffer {
  // The fill of 0x55 is neither 8-bit silence (0x80) nor 16-bit silence (0), so a byte the device
  // wrote can be told from one it left alone.
  explicit Buffer(std::size_t bytes) : data(bytes, 0x55) {
    header.lpData = reinterpret_cast<LPSTR>(data.data());
    header.dwBufferLength = static_cast<DWORD>(bytes);
  }
  // The header points into this object's own data; a copied header would still point into the
  // source's.
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  std::vector<BYTE> data;
  WAVEHDR header{};
};

class WaveInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("FWR_MIC");
    ::unsetenv("FWR_AUDIO");
    // The notes are global and would otherwise carry over from the test before.
    g_notes.clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = NoteProc;
    wc.lpszClassName = u"WaveInNotes";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, u"WaveInNotes", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { ::unsetenv("FWR_MIC"); }

  MMRESULT Open(HWAVEIN* h, const WAVEFORMATEX& f) {
    return waveInOpen(h, 0, &f, reinterpret_cast<DWORD_PTR>(window_), 0, CALLBACK_WINDOW);
  }
  // Preparing comes first, since waveInAddBuffer refuses a header without WHDR_PREPARED. A failed
  // ASSERT here leaves only this function; the test itself goes on.
  static void Queue(HWAVEIN h, Buffer* b) {
    ASSERT_EQ(waveInPrepareHeader(h, &b->header, sizeof b->header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(h, &b->header, sizeof b->header), MMSYSERR_NOERROR);
  }
  std::vector<UINT> Messages() const {
    std::vector<UINT> m;
    for (const Note& n : g_notes) m.push_back(n.msg);
    return m;
  }

  // Constructed with the fixture, so the headless display exists before SetUp creates the window.
  display::HeadlessDriver driver_;
  HWND window_ = nullptr;
};

TEST_F(WaveInTest, OneDeviceWithEveryFormat) {
  ASSERT_EQ(waveInGetNumDevs(), 1u);
  WAVEINCAPSW caps{};
  ASSERT_EQ(waveInGetDevCapsW(0, &caps, sizeof caps), MMSYSERR_NOERROR);
  EXPECT_EQ(caps.dwFormats, 0xFFFu);
  EXPECT_EQ(caps.wChannels, 2);
  EXPECT_EQ(std::u16string(caps.szPname), u"Silence");
  // The mapper stands for the first device.
  EXPECT_EQ(waveInGetDevCapsW(WAVE_MAPPER, &caps, sizeof caps), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInGetDevCapsW(1, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
  // A short record gets what fits.
  WAVEINCAPSW part{};
  part.dwFormats = 7;
  // Only the first 8 bytes are copied; dwFormats lies past them and keeps the 7 set above.
  EXPECT_EQ(waveInGetDevCapsW(0, &part, 8), MMSYSERR_NOERROR);
  EXPECT_EQ(part.dwFormats, 7u);
}

TEST_F(WaveInTest, OpenChecksTheDeviceFormatAndCallback) {
  HWAVEIN h = nullptr;
  WAVEFORMATEX good = Pcm(11025, 1, 8);
  EXPECT_EQ(waveInOpen(&h, 1, &good, reinterpret_cast<DWORD_PTR>(window_), 0, CALLBACK_WINDOW), MMSYSERR_BADDEVICEID);
  struct Case {
    const char* name;
    WAVEFORMATEX f;
  };
  std::vector<Case> bad;
  // Every case starts from a format that would open (align 4, 88200 bytes a second) and spoils it.
  auto with = [&](const char* name, auto change) {
    WAVEFORMATEX f = Pcm(22050, 2, 16);
    change(f);
    bad.push_back(Case{name, f});
  };
  with("not PCM", [](WAVEFORMATEX& f) { f.wFormatTag = 3; });
  with("three channels", [](WAVEFORMATEX& f) { f.nChannels = 3; });
  with("12 bits", [](WAVEFORMATEX& f) { f.wBitsPerSample = 12; });
  with("block align", [](WAVEFORMATEX& f) { f.nBlockAlign = 2; });
  with("bytes a second", [](WAVEFORMATEX& f) { f.nAvgBytesPerSec = 44100; });
  // The byte rate is changed along with the sample rate (500 * 4 = 2000), so that the lower limit
  // of 1000 Hz is what refuses this format.
  with("rate too low", [](WAVEFORMATEX& f) {
    f.nSamplesPerSec = 500;
    f.nAvgBytesPerSec = 2000;
  });
  for (const Case& c : bad) {
    EXPECT_EQ(Open(&h, c.f), WAVERR_BADFORMAT) << c.name;
  }
  // A query is answered before the handle is looked at, so the handle may be null.
  EXPECT_EQ(waveInOpen(nullptr, WAVE_MAPPER, &good, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInOpen(&h, 0, &good, 0, 0, 0x00030000u), MMSYSERR_INVALFLAG);  // a function callback
  EXPECT_EQ(waveInOpen(&h, 0, &good, 12345, 0, CALLBACK_WINDOW), MMSYSERR_INVALPARAM);
  EXPECT_TRUE(g_notes.empty());

  ASSERT_EQ(Open(&h, good), MMSYSERR_NOERROR);
  HWAVEIN second = nullptr;
  // The silence device is already in the list of open devices, and a device opens once at a time.
  EXPECT_EQ(Open(&second, good), MMSYSERR_ALLOCATED);
  EXPECT_EQ(waveInClose(h), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInClose(h), MMSYSERR_INVALHANDLE);
  // The exact list below also shows that neither the refused opens nor the query posted anything:
  // such a message would be delivered by this pump.
  driver_.PumpUntilIdle();
  EXPECT_EQ(Messages(), (std::vector<UINT>{MM_WIM_OPEN, MM_WIM_CLOSE}));
  EXPECT_EQ(g_notes[0].handle, h);
}

TEST_F(WaveInTest, BuffersFillWithTheClockAndComeBackFullOrAtTheReset) {
  HWAVEIN h = nullptr;
  ASSERT_EQ(Open(&h, Pcm(11025, 1, 8)), MMSYSERR_NOERROR);
  Buffer first(11025), second(11025);
  Queue(h, &first);
  Queue(h, &second);
  ASSERT_EQ(waveInStart(h), MMSYSERR_NOERROR);
  // 1500 ms at 11025 Hz is 16537 frames, rounded down. The first buffer takes 11025 and goes back;
  // the other 5512 leave the second one partly filled and still queued.
  driver_.AdvanceTime(1500);
  ASSERT_EQ(Messages(), (std::vector<UINT>{MM_WIM_OPEN, MM_WIM_DATA}));
  EXPECT_EQ(g_notes[1].header, &first.header);
  EXPECT_EQ(first.header.dwBytesRecorded, 11025u);
  EXPECT_EQ(first.header.dwFlags, WHDR_PREPARED | WHDR_DONE);
  EXPECT_EQ(first.data, std::vector<BYTE>(11025, 0x80));  // silence

  // The reset returns the second buffer although it is not full.
  ASSERT_EQ(waveInReset(h), MMSYSERR_NOERROR);
  driver_.PumpUntilIdle();
  ASSERT_EQ(g_notes.size(), 3u);
  EXPECT_EQ(g_notes[2].msg, MM_WIM_DATA);
  EXPECT_EQ(g_notes[2].header, &second.header);
  EXPECT_EQ(g_notes[2].bytes, 5512u);  // 1.5 s of 11025 frames a second
  EXPECT_EQ(second.header.dwFlags, WHDR_PREPARED | WHDR_DONE);
  EXPECT_EQ(second.data[5511], 0x80);
  EXPECT_EQ(second.data[5512], 0x55);  // untouched past the count

  // Time without a queued buffer is lost; a 16-bit silence is zeros.
  driver_.AdvanceTime(1000);
  EXPECT_EQ(waveInUnprepareHeader(h, &first.header, sizeof first.header), MMSYSERR_NOERROR);
  // Accepted because the reset emptied the queue.
  EXPECT_EQ(waveInClose(h), MMSYSERR_NOERROR);
  ASSERT_EQ(Open(&h, Pcm(22050, 2, 16)), MMSYSERR_NOERROR);
  Buffer wide(400);
  Queue(h, &wide);
  ASSERT_EQ(waveInStart(h), MMSYSERR_NOERROR);
  // 1 * 22050 / 1000 rounds down to 22 frames. One millisecond is less than the pump timer's
  // period of 50, so it is the reset that brings the buffer up to date.
  driver_.AdvanceTime(1);
  ASSERT_EQ(waveInReset(h), MMSYSERR_NOERROR);
  EXPECT_EQ(wide.header.dwBytesRecorded, 88u);  // 22 frames of 4 bytes
  EXPECT_EQ(std::vector<BYTE>(wide.data.begin(), wide.data.begin() + 88), std::vector<BYTE>(88, 0));
  EXPECT_EQ(waveInClose(h), MMSYSERR_NOERROR);
}

TEST_F(WaveInTest, HeaderRulesAndStopReturningTheBufferBeingFilled) {
  HWAVEIN h = nullptr;
  ASSERT_EQ(Open(&h, Pcm(11025, 1, 8)), MMSYSERR_NOERROR);
  Buffer a(11025), b(11025);
  EXPECT_EQ(waveInAddBuffer(h, &a.header, sizeof a.header), WAVERR_UNPREPARED);
  EXPECT_EQ(waveInPrepareHeader(h, &a.header, sizeof a.header - 1), MMSYSERR_INVALPARAM);
  // The handle is looked up before the header is checked, and null matches no open device.
  EXPECT_EQ(waveInPrepareHeader(nullptr, &a.header, sizeof a.header), MMSYSERR_INVALHANDLE);
  Queue(h, &a);
  EXPECT_EQ(waveInPrepareHeader(h, &a.header, sizeof a.header), MMSYSERR_NOERROR);  // again: no effect
  EXPECT_EQ(waveInAddBuffer(h, &a.header, sizeof a.header), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveInUnprepareHeader(h, &a.header, sizeof a.header), WAVERR_STILLPLAYING);
  Queue(h, &b);
  // A device that still holds buffers refuses to close, and both stay queued for the steps below.
  EXPECT_EQ(waveInClose(h), WAVERR_STILLPLAYING);

  ASSERT_EQ(waveInStart(h), MMSYSERR_NOERROR);
  // 200 ms at 11025 Hz is 2205 frames of one byte.
  driver_.AdvanceTime(200);
  // Stopping returns the front buffer because it has data in it; the empty one behind it stays
  // queued.
  ASSERT_EQ(waveInStop(h), MMSYSERR_NOERROR);
  EXPECT_EQ(a.header.dwFlags, WHDR_PREPARED | WHDR_DONE);
  EXPECT_EQ(a.header.dwBytesRecorded, 2205u);
  EXPECT_EQ(b.header.dwFlags, WHDR_PREPARED | WHDR_INQUEUE);
  // Stopped, the clock records nothing; started again, the next buffer fills.
  driver_.AdvanceTime(1000);
  // On a device that is not running, a stop returns nothing.
  ASSERT_EQ(waveInStop(h), MMSYSERR_NOERROR);
  EXPECT_EQ(b.header.dwFlags, WHDR_PREPARED | WHDR_INQUEUE);
  ASSERT_EQ(waveInStart(h), MMSYSERR_NOERROR);
  // The new run counts on from frame 2205 with a fresh start tick: 100 ms adds 1102 frames, and
  // the second spent stopped adds none.
  driver_.AdvanceTime(100);
  ASSERT_EQ(waveInReset(h), MMSYSERR_NOERROR);
  EXPECT_EQ(b.header.dwBytesRecorded, 1102u);
  EXPECT_EQ(waveInClose(h), MMSYSERR_NOERROR);
  driver_.PumpUntilIdle();
  EXPECT_EQ(Messages(), (std::vector<UINT>{MM_WIM_OPEN, MM_WIM_DATA, MM_WIM_DATA, MM_WIM_CLOSE}));
}

TEST_F(WaveInTest, TheRecordersStopSequenceKeepsTheCountOfRecordedBytes) {
  // Unprepare (refused: the device holds the buffer), stop, reset, close.
  HWAVEIN h = nullptr;
  ASSERT_EQ(Open(&h, Pcm(11025, 1, 8)), MMSYSERR_NOERROR);
  // Room for 60 seconds, so the buffer comes back because of the stop and not because it is full.
  Buffer minute(11025 * 60);
  Queue(h, &minute);
  ASSERT_EQ(waveInStart(h), MMSYSERR_NOERROR);
  // 2500 * 11025 / 1000 is 27562 when rounded down.
  driver_.AdvanceTime(2500);
  EXPECT_EQ(waveInUnprepareHeader(h, &minute.header, sizeof minute.header), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveInStop(h), MMSYSERR_NOERROR);
  // The stop has already returned the buffer, so the reset finds an empty queue and posts no
  // second MM_WIM_DATA.
  EXPECT_EQ(waveInReset(h), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInClose(h), MMSYSERR_NOERROR);
  // Reset and close leave the count of a returned header alone; only queuing it again clears it.
  EXPECT_EQ(minute.header.dwBytesRecorded, 27562u);
  driver_.PumpUntilIdle();
  EXPECT_EQ(Messages(), (std::vector<UINT>{MM_WIM_OPEN, MM_WIM_DATA, MM_WIM_CLOSE}));
}

TEST_F(WaveInTest, TheMicFileIsConvertedToTheOpenedFormat) {
  // Two seconds at 22050 Hz, stereo, 16 bits: the left channel at 16000, the
  // right at 0; recorded at 11025 Hz, mono, 8 bits: the mean, 8000, is 159.
  TempDir dir;
  // 16-bit 8000 / 256 is about 31, which on top of the 8-bit midpoint of 128 gives 159.
  const audio::PcmFormat source = Format(22050, 2, 16);
  ::setenv("FWR_MIC", dir.Write("voice.wav", Wav(source, 44100, {16000, 0})).c_str(), 1);
  WAVEINCAPSW caps{};
  ASSERT_EQ(waveInGetDevCapsW(0, &caps, sizeof caps), MMSYSERR_NOERROR);
  // The label is the part of the path after the last slash.
  EXPECT_EQ(std::u16string(caps.szPname), u"voice.wav");
  EXPECT_EQ(caps.dwFormats, 0xFFFu);

  HWAVEIN h = nullptr;
  ASSERT_EQ(Open(&h, Pcm(11025, 1, 8)), MMSYSERR_NOERROR);
  Buffer b(11025 * 4);
  Queue(h, &b);
  ASSERT_EQ(waveInStart(h), MMSYSERR_NOERROR);
  // Three seconds are 33075 frames: 22050 from the file and 11025 of silence. The buffer holds
  // 44100, so it is the reset that returns it.
  driver_.AdvanceTime(3000);
  ASSERT_EQ(waveInReset(h), MMSYSERR_NOERROR);
  ASSERT_EQ(b.header.dwBytesRecorded, 33075u);
  // The resampler may round the edges of the file; in between the samples
  // are the mean, after the file's 22050 frames silence.
  for (std::size_t i = 100; i < 21950; i += 97) EXPECT_NEAR(b.data[i], 159, 2) << i;
  // Starts 100 frames past the end of the file to stay clear of the resampled edge.
  for (std::size_t i = 22150; i < 33075; i += 97) EXPECT_EQ(b.data[i], 0x80) << i;
  // A reset starts the file again.
  Queue(h, &b);
  ASSERT_EQ(waveInStart(h), MMSYSERR_NOERROR);
  driver_.AdvanceTime(100);
  ASSERT_EQ(waveInReset(h), MMSYSERR_NOERROR);
  EXPECT_EQ(b.header.dwBytesRecorded, 1102u);
  // Had the file gone on from where the first run ended, this byte would be silence, 128. Index
  // 1000 lies within the 1102 bytes recorded.
  EXPECT_NEAR(b.data[1000], 159, 2);
  EXPECT_EQ(waveInClose(h), MMSYSERR_NOERROR);

  // A file that is no WAV opens no device.
  ::setenv("FWR_MIC", dir.Write("noise.wav", Bytes(500, 7)).c_str(), 1);
  // FWR_MIC is listed as a device without a look at the file, so a bad one shows up only at the
  // open, as a general error and not as a bad format.
  EXPECT_EQ(Open(&h, Pcm(11025, 1, 8)), MMSYSERR_ERROR);
  ::setenv("FWR_MIC", dir.Native("missing.wav").c_str(), 1);
  EXPECT_EQ(Open(&h, Pcm(11025, 1, 8)), MMSYSERR_ERROR);
}

}  // namespace
