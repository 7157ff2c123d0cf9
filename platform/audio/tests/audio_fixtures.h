// Helpers of the sound tests: WAV images made in code and a temporary folder.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/wave_image.h"

namespace audiotest {

using Bytes = std::vector<BYTE>;

// Low byte first, as RIFF stores numbers: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
inline void Put16(Bytes* b, unsigned v) {
  b->push_back(static_cast<BYTE>(v));
  b->push_back(static_cast<BYTE>(v >> 8));
}

inline void Put32(Bytes* b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

inline void PutId(Bytes* b, const char* id) {
  for (int i = 0; i < 4; ++i) b->push_back(static_cast<BYTE>(id[i]));
}

inline void PutChunk(Bytes* b, const char* id, const Bytes& body) {
  PutId(b, id);
  Put32(b, static_cast<std::uint32_t>(body.size()));
  b->insert(b->end(), body.begin(), body.end());
  // Chunks start at even offsets. The padding byte is not counted in the size: a body of 3 bytes
  // is written with size 3 but takes 4.
  if (body.size() & 1) b->push_back(0);
}

// Gives 16 bytes, or 18 with the extra size. For 22050 Hz in 16-bit stereo the byte rate is 22050
// * 4 = 88200.
inline Bytes FmtBody(const audio::PcmFormat& f, bool withExtraSize = false) {
  Bytes fmt;
  Put16(&fmt, 1);
  Put16(&fmt, f.channels);
  Put32(&fmt, f.rate);
  Put32(&fmt, f.rate * f.BlockAlign());
  Put16(&fmt, f.BlockAlign());
  Put16(&fmt, f.bits);
  if (withExtraSize) Put16(&fmt, 0);
  return fmt;
}

// A RIFF WAVE file of the chunks given (each id with its body); the RIFF
// size is the true one unless riffSize is given.
inline Bytes Riff(const std::vector<std::pair<const char*, Bytes>>& chunks, std::int64_t riffSize = -1) {
  Bytes body;
  PutId(&body, "WAVE");
  for (const auto& c : chunks) PutChunk(&body, c.first, c.second);
  Bytes out;
  PutId(&out, "RIFF");
  // The size counts from "WAVE" on, without the 8 bytes before it: 100 frames of 8-bit mono give
  // 136 in a file of 144 bytes.
  Put32(&out, riffSize >= 0 ? static_cast<std::uint32_t>(riffSize) : static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// frames of one value per channel: 8-bit values as given, 16-bit values as
// signed samples.
inline Bytes Samples(const audio::PcmFormat& f, std::size_t frames, const std::vector<int>& perChannel) {
  Bytes s;
  for (std::size_t i = 0; i < frames; ++i) {
    for (WORD c = 0; c < f.channels; ++c) {
      // Values repeat when there are fewer than channels: {1, 2} over three channels gives 1, 2,
      // 1. perChannel must not be empty.
      int v = perChannel[c % perChannel.size()];
      if (f.bits == 8) {
        s.push_back(static_cast<BYTE>(v));
      } else {
        Put16(&s, static_cast<unsigned>(v) & 0xFFFF);
      }
    }
  }
  return s;
}

// The samples start at byte 44. The default value is silence in 8 bits, but a constant 128 in 16
// bits.
inline Bytes Wav(const audio::PcmFormat& f, std::size_t frames, const std::vector<int>& perChannel = {0x80}) {
  return Riff({{"fmt ", FmtBody(f)}, {"data", Samples(f, frames, perChannel)}});
}

inline audio::PcmFormat Format(DWORD rate, WORD channels, WORD bits) {
  audio::PcmFormat f;
  f.rate = rate;
  f.channels = channels;
  f.bits = bits;
  return f;
}

class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the name it chose over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/fwr-audio-XXXXXX";
    char* made = ::mkdtemp(tmpl);
    path_ = made != nullptr ? made : "";
  }
  ~TempDir() {
    // An empty path means that no folder was made.
    if (path_.empty()) return;
    std::string cmd = "rm -rf '" + path_ + "'";
    (void)std::system(cmd.c_str());
  }
  // A copy would remove the folder while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string Native(const std::string& name) const { return path_ + "/" + name; }
  std::string Write(const std::string& name, const Bytes& bytes) const {
    // The stream closes when the function returns, so the caller can open the file at once.
    std::ofstream out(Native(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return Native(name);
  }

 private:
  std::string path_;
};

}  // namespace audiotest
