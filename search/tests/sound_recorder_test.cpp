// The voice-note recorder under the headless display: a note recorded from
// the FWR_MIC file arrives byte for byte in the RIFF file, the format table,
// a full buffer tells the window, and its failures leave nothing recording
// and no empty note behind.
#include "search/sound_recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/display/driver.h"
#include "platform/os/path.h"
#include "platform/wm/winuser.h"
#include "tools/mapset/temp_folder.h"

namespace {

using Bytes = std::vector<BYTE>;

// Records notes against a simulated wave device and compares the files with the samples fed in.
// The fixture writes a microphone file, names it in FWR_MIC and opens a window; a test starts a
// recorder on that window, moves the driver's clock and stops. Time passes only through
// AdvanceTime, so the size of each note can be worked out exactly. NotesProc reaches the recorder
// through g_recorder when the buffer is full, and the small readers here take the resulting files
// apart.
std::uint32_t U32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
// Low byte first, like U32, as RIFF files store their numbers.
unsigned U16(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

// A file that does not exist gives no bytes, and the tests below use an empty result to mean that
// no note was written.
Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A microphone file of 11025 Hz mono 8-bit samples that count up, so that
// every byte of a recording tells where it came from.
Bytes MicSamples(std::size_t n) {
  Bytes s(n);
  // Seven times the index repeats after 256 samples; the added i / 256 makes each such block
  // differ from the one before. Sample 0 is 0, for instance, and sample 256 is 1.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<BYTE>(i * 7 + i / 256);
  return s;
}

// The header takes 46 bytes: 12 for RIFF and WAVE, 8 + 18 for the format chunk, 8 for the head of
// the data chunk. It comes from the recorder's own WaveFileHeader; the first test checks the
// fields one by one.
Bytes WavOf(const Bytes& samples) {
  WAVEFORMATEX f{WAVE_FORMAT_PCM, 1, 11025, 11025, 1, 8, 0};
  BYTE head[46];
  WaveFileHeader(f, static_cast<DWORD>(samples.size()), head);
  Bytes out(head, head + 46);
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

// Set only by a test that wants a full buffer to end its note. SetUp and TearDown clear it, so
// that no message reaches the recorder of a finished test.
SoundRecorder* g_recorder = nullptr;
int g_fullBuffers = 0;

// The caller's part: a full buffer ends the note.
LRESULT NotesProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The recording is stopped from inside the message handler, so StopAndSave has to work while the
  // window is handling the device's message.
  if (msg == MM_WIM_DATA) {
    ++g_fullBuffers;
    if (g_recorder != nullptr) g_recorder->StopAndSave();
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class SoundRecorderTest : public testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("FWR_AUDIO");
    ASSERT_FALSE(folder_.Native().empty());
    // 70 seconds of sound, more than the 60 a buffer holds, so that the microphone file cannot run
    // out before the buffer is full.
    mic_ = MicSamples(11025 * 70);
    const std::string micPath = folder_.Native() + "/mic.wav";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before FWR_MIC names it.
    std::ofstream(micPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(WavOf(mic_).data()), static_cast<std::streamsize>(mic_.size() + 46));
    ::setenv("FWR_MIC", micPath.c_str(), 1);
    WNDCLASSW wc{};
    wc.lpfnWndProc = NotesProc;
    wc.lpszClassName = u"RecorderNotes";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, u"RecorderNotes", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    g_recorder = nullptr;
    g_fullBuffers = 0;
  }
  void TearDown() override {
    g_recorder = nullptr;
    ::unsetenv("FWR_MIC");
  }
  std::u16string Path(const char* name) const { return folder_.Folder() + Ascii(name); }
  std::string Native(const char* name) const { return folder_.Native() + "/" + name; }

  static std::u16string Ascii(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

  // Declared first, so the display exists before the other members and is destroyed after them.
  display::HeadlessDriver driver_;
  mapset::TempFolder folder_{"fwr-recorder-"};
  Bytes mic_;
  HWND window_ = nullptr;
};

TEST_F(SoundRecorderTest, ANoteFromTheMicrophoneArrivesByteForByte) {
  std::unique_ptr<SoundRecorderBase> base = CreateSoundRecorder();
  ASSERT_NE(base, nullptr);
  // The interface has no access to the format details, but the factory's object is a
  // SoundRecorder. It arrives initialised, with 11025 Hz mono 8-bit selected without any SetFormat
  // call.
  auto* r = static_cast<SoundRecorder*>(base.get());
  EXPECT_EQ(r->GetFormat(), WAVE_FORMAT_1M08);
  ASSERT_EQ(r->Start(window_, Path("note.wav").c_str()), 0);
  EXPECT_EQ(r->IsRecording(), 1);
  // Simulated milliseconds; the device delivers its bytes during this call.
  driver_.AdvanceTime(2500);
  ASSERT_EQ(r->StopAndSave(), 0);
  EXPECT_EQ(r->IsRecording(), 0);

  // 2.5 s at 11025 Hz: the device's count of 27562 bytes decides.
  const Bytes file = ReadAll(Native("note.wav"));
  ASSERT_EQ(file.size(), 46u + 27562u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
  // The RIFF size leaves out its own 8 leading bytes: 46 + 27562 - 8 = 27600.
  EXPECT_EQ(U32(file, 4), 27600u);
  EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
  // The format chunk has 18 bytes, as it includes the cbSize field, which is 0 below.
  EXPECT_EQ(U32(file, 16), 18u);
  EXPECT_EQ(U16(file, 20), 1u);
  EXPECT_EQ(U16(file, 22), 1u);
  EXPECT_EQ(U32(file, 24), 11025u);
  EXPECT_EQ(U32(file, 28), 11025u);
  EXPECT_EQ(U16(file, 32), 1u);
  EXPECT_EQ(U16(file, 34), 8u);
  EXPECT_EQ(U16(file, 36), 0u);
  EXPECT_EQ(std::string(file.begin() + 38, file.begin() + 42), "data");
  EXPECT_EQ(U32(file, 42), 27562u);
  EXPECT_TRUE(std::equal(file.begin() + 46, file.end(), mic_.begin()));

  // Twice: the file is written once.
  ASSERT_EQ(std::remove(Native("note.wav").c_str()), 0);
  EXPECT_EQ(r->StopAndSave(), -1);
  EXPECT_TRUE(ReadAll(Native("note.wav")).empty());

  // A second note replaces an old file and records from its own start.
  ASSERT_EQ(r->Start(window_, Path("note.wav").c_str()), 0);
  driver_.AdvanceTime(1000);
  ASSERT_EQ(r->StopAndSave(), 0);
  const Bytes second = ReadAll(Native("note.wav"));
  ASSERT_EQ(second.size(), 46u + 11025u);
  // The device reads the microphone file from its beginning at each start, so the second note also
  // begins with the first sample.
  EXPECT_TRUE(std::equal(second.begin() + 46, second.end(), mic_.begin()));
}

TEST_F(SoundRecorderTest, AFullBufferTellsTheWindowAfterSixtySeconds) {
  std::unique_ptr<SoundRecorderBase> base = CreateSoundRecorder();
  ASSERT_NE(base, nullptr);
  // From here on NotesProc stops this recorder; the test itself never calls StopAndSave.
  g_recorder = static_cast<SoundRecorder*>(base.get());
  ASSERT_EQ(base->Start(window_, Path("long.wav").c_str()), 0);
  driver_.AdvanceTime(59000);
  EXPECT_EQ(g_fullBuffers, 0);
  // The clock passes 60 seconds, where the buffer of 661500 bytes is full. The message may still
  // be queued, so the pump runs before the count is checked.
  driver_.AdvanceTime(2000);
  driver_.PumpUntilIdle();
  EXPECT_EQ(g_fullBuffers, 1);
  EXPECT_EQ(g_recorder->IsRecording(), 0);
  const Bytes file = ReadAll(Native("long.wav"));
  // 60 * 11025 = 661500. The clock went on to 61 seconds, but the note ends where its buffer did.
  ASSERT_EQ(file.size(), 46u + 661500u);
  EXPECT_TRUE(std::equal(file.begin() + 46, file.end(), mic_.begin()));
}

TEST_F(SoundRecorderTest, FormatsByTheirLowestBit) {
  SoundRecorder r;
  EXPECT_EQ(r.SetFormat(WAVE_FORMAT_1M08), -1);  // no device chosen yet
  ASSERT_EQ(r.Init(), 0);
  // One bit for each of twelve formats: the simulated device offers them all.
  EXPECT_EQ(r.GetFormats(), 0xFFFu);
  struct Case {
    DWORD bits;
    int result;
    DWORD selected;
    DWORD rate;
    WORD channels, bitsPerSample, align;
    DWORD perSecond, buffer;
  };
  // When several bits are given the lowest wins: 0x3 selects 0x1, and 0x404 selects 0x4. The
  // buffer is always 60 seconds, so 88200 bytes a second need 5292000. The order of the rows
  // matters, as the two refused ones expect the format of the row before them.
  const Case cases[] = {
      {0x80, 0, 0x80, 22050, 2, 16, 4, 88200, 5292000},
      {0x3, 0, 0x1, 11025, 1, 8, 1, 11025, 661500},
      {0x800, 0, 0x800, 44100, 2, 16, 4, 176400, 10584000},
      {0x404, 0, 0x4, 11025, 1, 16, 2, 22050, 1323000},
      {0x1000, -1, 0x4, 11025, 1, 16, 2, 22050, 1323000},  // none of the twelve: the last one stays
      {0, -1, 0x4, 11025, 1, 16, 2, 22050, 1323000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    EXPECT_EQ(r.SetFormat(c.bits), c.result);
    EXPECT_EQ(r.GetFormat(), c.selected);
    EXPECT_EQ(r.Format().wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(r.Format().nSamplesPerSec, c.rate);
    EXPECT_EQ(r.Format().nChannels, c.channels);
    EXPECT_EQ(r.Format().wBitsPerSample, c.bitsPerSample);
    EXPECT_EQ(r.Format().nBlockAlign, c.align);
    EXPECT_EQ(r.Format().nAvgBytesPerSec, c.perSecond);
    EXPECT_EQ(r.Format().cbSize, 0);
    EXPECT_EQ(r.BufferBytes(), c.buffer);
  }
  // Recording at 16 bits stereo: the file carries the format and the bytes.
  ASSERT_EQ(r.SetFormat(0x80), 0);
  ASSERT_EQ(r.Start(window_, Path("stereo.wav").c_str()), 0);
  // The open device and its buffer belong to the format chosen at the start, so a change is
  // refused until the note is stopped.
  EXPECT_EQ(r.SetFormat(0x1), -1);  // not while recording
  driver_.AdvanceTime(100);
  ASSERT_EQ(r.StopAndSave(), 0);
  const Bytes file = ReadAll(Native("stereo.wav"));
  // A tenth of a second is 2205 sample frames at 22050 Hz, each of 4 bytes: two channels of 16
  // bits.
  ASSERT_EQ(file.size(), 46u + 2205u * 4u);
  EXPECT_EQ(U16(file, 22), 2u);
  EXPECT_EQ(U32(file, 24), 22050u);
  EXPECT_EQ(U32(file, 28), 88200u);
  EXPECT_EQ(U16(file, 32), 4u);
  EXPECT_EQ(U16(file, 34), 16u);
}

TEST_F(SoundRecorderTest, ASecondStartLeavesTheRecordingRunning) {
  SoundRecorder r;
  ASSERT_EQ(r.Init(), 0);
  ASSERT_EQ(r.Start(window_, Path("first.wav").c_str()), 0);
  driver_.AdvanceTime(500);
  // The refused start must not touch the buffer, the device or the path of the note in progress;
  // the checks below look for damage to any of them.
  EXPECT_EQ(r.Start(window_, Path("second.wav").c_str()), static_cast<int>(MMSYSERR_ALLOCATED));
  EXPECT_EQ(r.IsRecording(), 1);
  driver_.AdvanceTime(500);
  ASSERT_EQ(r.StopAndSave(), 0);
  // The first note, whole, under the first path.
  const Bytes file = ReadAll(Native("first.wav"));
  // Half a second before the refused start and half a second after it make one full second, 11025
  // bytes.
  ASSERT_EQ(file.size(), 46u + 11025u);
  EXPECT_TRUE(std::equal(file.begin() + 46, file.end(), mic_.begin()));
  EXPECT_TRUE(ReadAll(Native("second.wav")).empty());
}

TEST_F(SoundRecorderTest, AFailedStartRecordsNothingAndFreesTheDevice) {
  SoundRecorder r;
  ASSERT_EQ(r.Init(), 0);
  // The device is held elsewhere.
  HWAVEIN other = nullptr;
  // Opened directly, past the recorder, to take the only place the device has. It uses the
  // recorder's format, which Init has set.
  ASSERT_EQ(waveInOpen(&other, 0, &r.Format(), 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  // The device's own error code is passed on to the caller.
  EXPECT_EQ(r.Start(window_, Path("busy.wav").c_str()), static_cast<int>(MMSYSERR_ALLOCATED));
  EXPECT_EQ(r.IsRecording(), 0);
  EXPECT_EQ(r.StopAndSave(), -1);
  EXPECT_TRUE(ReadAll(Native("busy.wav")).empty());
  ASSERT_EQ(waveInClose(other), MMSYSERR_NOERROR);

  // A window that is none: the open fails and nothing stays open.
  EXPECT_NE(r.Start(reinterpret_cast<HWND>(0x1234), Path("busy.wav").c_str()), 0);
  EXPECT_EQ(r.IsRecording(), 0);
  // This succeeds only if the failed start left no handle open; otherwise the device would still
  // be taken.
  ASSERT_EQ(r.Start(window_, Path("busy.wav").c_str()), 0);
  driver_.AdvanceTime(100);
  EXPECT_EQ(r.StopAndSave(), 0);
  // 0.1 s gives 1102.5 samples, and only whole ones are counted: 1102.
  EXPECT_EQ(ReadAll(Native("busy.wav")).size(), 46u + 1102u);

  // Stopped before the device delivered a byte: no empty note, the old
  // file kept.
  ASSERT_EQ(r.Start(window_, Path("busy.wav").c_str()), 0);
  // The clock has not moved since the start, so nothing was delivered. The old file survives,
  // which means it must not be cut to zero length before the byte count is known.
  EXPECT_EQ(r.StopAndSave(), -1);
  EXPECT_EQ(r.IsRecording(), 0);
  EXPECT_EQ(ReadAll(Native("busy.wav")).size(), 46u + 1102u);
  ASSERT_EQ(r.Start(window_, Path("empty.wav").c_str()), 0);
  EXPECT_EQ(r.StopAndSave(), -1);
  EXPECT_TRUE(ReadAll(Native("empty.wav")).empty());

  // Without a device nothing starts.
  SoundRecorder none;
  // Init was never called on this one, so it has no device to open.
  EXPECT_EQ(none.Start(window_, Path("none.wav").c_str()), static_cast<int>(MMSYSERR_BADDEVICEID));
  EXPECT_EQ(none.IsRecording(), 0);
  EXPECT_EQ(none.StopAndSave(), -1);
}

TEST_F(SoundRecorderTest, AFileThatCannotBeMadeIsReportedAndTheNoteLost) {
  SoundRecorder r;
  ASSERT_EQ(r.Init(), 0);
  // The start succeeds although the folder does not exist, because the path is not needed until
  // the note is saved.
  ASSERT_EQ(r.Start(window_, Path("missing\\note.wav").c_str()), 0);
  driver_.AdvanceTime(200);
  EXPECT_EQ(r.StopAndSave(), -1);
  EXPECT_EQ(r.IsRecording(), 0);
  // One box for the user, in addition to the -1 for the caller.
  EXPECT_EQ(driver_.MessageBoxes().size(), 1u);
  // The device was closed all the same: the next note records.
  ASSERT_EQ(r.Start(window_, Path("note.wav").c_str()), 0);
  driver_.AdvanceTime(200);
  EXPECT_EQ(r.StopAndSave(), 0);
}

TEST_F(SoundRecorderTest, TheInterfaceRecordsNothing) {
  // The base class can be created by itself. Its methods all report failure or an empty set of
  // formats, so a caller holding only the interface needs no separate check.
  SoundRecorderBase base;
  EXPECT_NE(base.Start(window_, Path("x.wav").c_str()), 0);
  EXPECT_EQ(base.StopAndSave(), -1);
  EXPECT_EQ(base.Init(), -1);
  EXPECT_EQ(base.GetFormats(), 0u);
  EXPECT_EQ(base.GetFormat(), 0u);
  EXPECT_EQ(base.SetFormat(WAVE_FORMAT_1M08), -1);
  // The recorder also comes without FWR_MIC: the silent device records.
  ::unsetenv("FWR_MIC");
  std::unique_ptr<SoundRecorderBase> silent = CreateSoundRecorder();
  ASSERT_NE(silent, nullptr);
  ASSERT_EQ(silent->Start(window_, Path("quiet.wav").c_str()), 0);
  driver_.AdvanceTime(100);
  ASSERT_EQ(silent->StopAndSave(), 0);
  const Bytes file = ReadAll(Native("quiet.wav"));
  ASSERT_EQ(file.size(), 46u + 1102u);
  // In unsigned 8-bit sound the middle value 0x80 is silence, not 0.
  EXPECT_EQ(file[46], 0x80);
}

}  // namespace
