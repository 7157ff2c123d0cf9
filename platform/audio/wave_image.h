// RIFF WAVE images: reading the PCM samples out of one, every read inside
// its given length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/wintypes.h"

namespace audio {

struct PcmFormat {
  DWORD rate = 0;  // samples a second
  WORD channels = 0;
  WORD bits = 0;  // 8 (unsigned) or 16 (signed, little-endian)
  WORD BlockAlign() const { return static_cast<WORD>(channels * (bits / 8)); }
  bool operator==(const PcmFormat&) const = default;
};

struct WaveImage {
  PcmFormat format;
  const BYTE* samples = nullptr;
  std::size_t bytes = 0;  // whole frames
};

// Reads the image of length bytes: "RIFF", a size, "WAVE", then chunks of
// id, size and body (padded to an even length), among them a PCM "fmt "
// chunk (8 or 16 bits, 1 to 8 channels, a rate of 1000 to 384000, the
// block align of PCM) and after it a "data" chunk; other chunks are skipped. A
// data chunk longer than the image gives the whole frames that are there.
// False for anything else; nothing outside [image, image + length) is read.
bool ReadWaveImage(const void* image, std::size_t length, WaveImage* out);

// The length of an image in memory that has no length beside it: 8 + its
// RIFF size, or less when the image lies in a mapped view that ends sooner.
// Reads the magic byte by byte, so that a short buffer that is not "RIFF" is
// not read past its first differing byte; 0 for such a buffer.
std::size_t MemoryImageLength(const void* image);

// The playing time in milliseconds (rounded down).
DWORD DurationMs(const WaveImage& wave);

// Reads a regular file of at most 64 MiB whole (larger sound files are
// refused); false when it cannot.
bool ReadSoundFile(const std::string& nativePath, std::vector<BYTE>* bytes);

}  // namespace audio
