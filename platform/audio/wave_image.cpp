/*
 * Finds the PCM samples inside RIFF WAVE bytes, and obtains or measures such bytes. A caller can
 * get bytes from ReadSoundFile, or a length for an image in memory from MemoryImageLength, and
 * pass both to ReadWaveImage; DurationMs then times the result. ReadWaveImage copies no samples:
 * its result points into the given image, which must outlive it.
 */
#include "platform/audio/wave_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/os/mapping.h"

namespace audio {

namespace {

DWORD U32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
         static_cast<DWORD>(p[3]) << 24;
}

WORD U16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }

bool Is(const BYTE* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

constexpr DWORD kMinRate = 1000;
constexpr DWORD kMaxRate = 384000;
constexpr off_t kMaxSoundFile = 64 << 20;

}  // namespace

bool ReadWaveImage(const void* image, std::size_t length, WaveImage* out) {
  const BYTE* p = static_cast<const BYTE*>(image);
  if (p == nullptr || length < 12 || !Is(p, "RIFF") || !Is(p + 8, "WAVE")) return false;
  PcmFormat format;
  bool haveFormat = false;
  std::size_t at = 12;
  // Each chunk header must fit before its id and size are read; a body's
  // size is compared with what is left, never added to a position first.
  while (length - at >= 8) {
    const BYTE* chunk = p + at;
    DWORD size = U32(chunk + 4);
    std::size_t body = at + 8;
    std::size_t left = length - body;
    if (Is(chunk, "fmt ")) {
      if (size < 16 || size > left) return false;
      const BYTE* f = p + body;
      format.channels = U16(f + 2);
      format.rate = U32(f + 4);
      WORD align = U16(f + 12);
      format.bits = U16(f + 14);
      if (U16(f) != 1 || format.channels < 1 || format.channels > 8 || (format.bits != 8 && format.bits != 16) ||
          format.rate < kMinRate || format.rate > kMaxRate || align != format.BlockAlign()) {
        return false;
      }
      haveFormat = true;
    } else if (Is(chunk, "data")) {
      // The block align is needed to cut the data to whole frames, so the format must come first.
      if (!haveFormat) return false;
      std::size_t bytes = size < left ? size : left;
      out->format = format;
      out->samples = p + body;
      // With frames of 4 bytes, 10 bytes present count as 8.
      out->bytes = bytes - bytes % format.BlockAlign();
      return true;
    }
    // An odd body is followed by a pad byte its size leaves out: a size of 5 moves on by 6.
    std::size_t padded = static_cast<std::size_t>(size) + (size & 1u);
    // Keeps the position within the length; past it, the unsigned length - at in the loop
    // condition would wrap.
    if (padded > left) return false;
    at = body + padded;
  }
  return false;
}

std::size_t MemoryImageLength(const void* image) {
  const BYTE* p = static_cast<const BYTE*>(image);
  if (p == nullptr) return 0;
  std::size_t view = MappedBytesAt(p);
  static const char kMagic[] = "RIFF";
  for (std::size_t i = 0; i < 4; ++i) {
    // A view of 2 bytes ends the test before p[2] is read; a view of 0 sets no limit here.
    if (view != 0 && i >= view) return 0;
    if (p[i] != static_cast<BYTE>(kMagic[i])) return 0;
  }
  if (view != 0 && view < 8) return 0;
  // Summed in 64 bits, since a RIFF size near the 32-bit maximum would wrap when 8 is added.
  std::uint64_t length = 8 + static_cast<std::uint64_t>(U32(p + 4));
  if (view != 0 && length > view) length = view;
  return static_cast<std::size_t>(length);
}

DWORD DurationMs(const WaveImage& wave) {
  WORD align = wave.format.BlockAlign();
  if (align == 0 || wave.format.rate == 0) return 0;
  std::uint64_t frames = wave.bytes / align;
  return static_cast<DWORD>(frames * 1000 / wave.format.rate);
}

bool ReadSoundFile(const std::string& nativePath, std::vector<BYTE>* bytes) {
  bytes->clear();
  if (nativePath.empty()) return false;
  int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // Only regular files pass, so a directory or a pipe is refused before any read.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxSoundFile;
  if (ok) {
    bytes->resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes->size()) {
      ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    // Drops the tail that was not read if the file turned out shorter than its stated size.
    bytes->resize(got);
  }
  ::close(fd);
  return ok;
}

}  // namespace audio
