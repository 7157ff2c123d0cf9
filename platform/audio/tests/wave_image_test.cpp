// Reading WAV images: what counts as one, where the samples are, and that a
// damaged header is refused without a read outside the image (each case sits
// in a buffer of exactly its length, for the address sanitizer).
#include "platform/audio/wave_image.h"

#include <gtest/gtest.h>

#include "platform/audio/tests/audio_fixtures.h"
#include "platform/os/handles.h"
#include "platform/os/mapping.h"
#include "platform/os/path.h"

namespace {

using audio::PcmFormat;
using audio::WaveImage;
using namespace audiotest;

const PcmFormat kMono8 = Format(11025, 1, 8);
const PcmFormat kStereo16 = Format(22050, 2, 16);

Bytes FmtWith(const PcmFormat& f, int offset, unsigned value) {
  Bytes fmt = FmtBody(f);
  fmt[offset] = static_cast<BYTE>(value);
  fmt[offset + 1] = static_cast<BYTE>(value >> 8);
  return fmt;
}

TEST(WaveImage, ReadsTheSamplesOfWellFormedImages) {
  struct Case {
    const char* name;
    Bytes image;
    PcmFormat format;
    std::size_t offset;  // of the samples
    std::size_t bytes;
  };
  Bytes oddChunk(3, 'x');
  Bytes data100(100, 0x80);
  const Case cases[] = {
      {"plain header", Wav(kMono8, 100), kMono8, 44, 100},
      {"stereo 16 bits", Wav(kStereo16, 25), kStereo16, 44, 100},
      {"format with its extra size, as the recorder writes it",
       Riff({{"fmt ", FmtBody(kMono8, true)}, {"data", data100}}), kMono8, 46, 100},
      {"other chunks skipped, an odd one padded",
       Riff({{"LIST", oddChunk}, {"fmt ", FmtBody(kMono8)}, {"fact", Bytes(4, 0)}, {"data", data100}}), kMono8, 68,
       100},
      {"a data chunk longer than the image gives whole frames",
       [] {
         Bytes b = Wav(kStereo16, 25);
         b.resize(b.size() - 3);
         return b;
       }(),
       kStereo16, 44, 96},
      {"no samples", Wav(kMono8, 0), kMono8, 44, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaveImage w;
    ASSERT_TRUE(audio::ReadWaveImage(c.image.data(), c.image.size(), &w));
    EXPECT_EQ(w.format, c.format);
    EXPECT_EQ(w.samples, c.image.data() + c.offset);
    EXPECT_EQ(w.bytes, c.bytes);
  }
}

TEST(WaveImage, RefusesWhatIsNotPcmWave) {
  const Bytes data(100, 0);
  Bytes notRiff = Wav(kMono8, 10);
  notRiff[3] = 'X';
  Bytes notWave = Wav(kMono8, 10);
  notWave[8] = 'A';
  struct Case {
    const char* name;
    Bytes image;
  };
  const Case cases[] = {
      {"empty", {}},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'}},
      {"not RIFF", notRiff},
      {"not WAVE", notWave},
      {"no format", Riff({{"data", data}})},
      {"data before the format", Riff({{"data", data}, {"fmt ", FmtBody(kMono8)}})},
      {"no data", Riff({{"fmt ", FmtBody(kMono8)}})},
      {"format chunk too small", Riff({{"fmt ", Bytes(14, 1)}, {"data", data}})},
      {"not PCM", Riff({{"fmt ", FmtWith(kMono8, 0, 3)}, {"data", data}})},
      {"no channels", Riff({{"fmt ", FmtWith(kMono8, 2, 0)}, {"data", data}})},
      {"nine channels", Riff({{"fmt ", FmtWith(kMono8, 2, 9)}, {"data", data}})},
      {"rate 0", Riff({{"fmt ", FmtWith(kMono8, 4, 0)}, {"data", data}})},
      {"block align not that of PCM", Riff({{"fmt ", FmtWith(kMono8, 12, 2)}, {"data", data}})},
      {"24 bits", Riff({{"fmt ", FmtWith(kMono8, 14, 24)}, {"data", data}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaveImage w;
    EXPECT_FALSE(audio::ReadWaveImage(c.image.data(), c.image.size(), &w));
  }
}

TEST(WaveImage, ATruncatedOrLyingHeaderIsRefusedWithoutReadingPastIt) {
  // Every cut inside the 44-byte header, each in a buffer of just that size.
  const Bytes whole = Wav(kMono8, 50);
  for (std::size_t n = 0; n < 44; ++n) {
    SCOPED_TRACE(n);
    Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    WaveImage w;
    EXPECT_FALSE(audio::ReadWaveImage(cut.data(), cut.size(), &w));
  }
  // Chunk sizes that run past the end, up to the largest (no wrap-around).
  for (std::uint32_t size : {0xFFFFFFFFu, 0xFFFFFFF0u, 1000u}) {
    SCOPED_TRACE(size);
    Bytes skipped = Riff({{"LIST", Bytes(4, 0)}, {"fmt ", FmtBody(kMono8)}, {"data", Bytes(8, 0x80)}});
    skipped[16] = static_cast<BYTE>(size);
    skipped[17] = static_cast<BYTE>(size >> 8);
    skipped[18] = static_cast<BYTE>(size >> 16);
    skipped[19] = static_cast<BYTE>(size >> 24);
    WaveImage w;
    EXPECT_FALSE(audio::ReadWaveImage(skipped.data(), skipped.size(), &w));
    Bytes format = Wav(kMono8, 8);
    std::copy(skipped.begin() + 16, skipped.begin() + 20, format.begin() + 16);
    EXPECT_FALSE(audio::ReadWaveImage(format.data(), format.size(), &w));
  }
}

TEST(WaveImage, DurationOfWholeFrames) {
  struct Case {
    PcmFormat format;
    std::size_t bytes;
    DWORD ms;
  };
  const Case cases[] = {
      {kMono8, 11025, 1000},
      {kMono8, 27562, 2499},  // 2.5 s less half a frame
      {kStereo16, 88200, 1000},
      {kStereo16, 3, 0},
      {Format(44100, 1, 16), 882, 10},
  };
  for (const Case& c : cases) {
    WaveImage w;
    w.format = c.format;
    w.bytes = c.bytes;
    EXPECT_EQ(audio::DurationMs(w), c.ms) << c.bytes;
  }
}

TEST(WaveImage, LengthOfAnImageInMemory) {
  // From the RIFF size; a buffer that is not RIFF is read only up to its
  // first differing byte (a one-byte buffer here).
  Bytes image = Wav(kMono8, 100);
  EXPECT_EQ(audio::MemoryImageLength(image.data()), 144u);
  Bytes one{'X'};
  EXPECT_EQ(audio::MemoryImageLength(one.data()), 0u);
  Bytes two{'R', 'x'};
  EXPECT_EQ(audio::MemoryImageLength(two.data()), 0u);
  EXPECT_EQ(audio::MemoryImageLength(nullptr), 0u);

  // In a mapped file the view bounds it, whatever the header claims.
  TempDir dir;
  Bytes lying = Riff({{"fmt ", FmtBody(kMono8)}, {"data", Bytes(1102, 0x80)}}, 0x7FFFFFF0);
  lying.insert(lying.end(), {'R', 'I', 'F', 'F', 1, 2});
  std::string path = dir.Write("lying.wav", lying);
  std::u16string sys = SystemPathFromNative(path);
  HANDLE file = CreateFileForMappingW(sys.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  const BYTE* view = static_cast<const BYTE*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(audio::MemoryImageLength(view), lying.size());
  EXPECT_EQ(audio::MemoryImageLength(view + lying.size() - 6), 0u);  // "RIFF" with no room for its size
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  CloseHandle(file);
}

}  // namespace
