#include "gps/sound_player.h"

#include <cstring>
#include <new>

#include "platform/audio/mmsystem.h"

namespace {

std::uint32_t U32(const BYTE* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

bool WaveImageFits(const void* image, std::int32_t length) {
  if (image == nullptr || length < 12) return false;
  const BYTE* p = static_cast<const BYTE*>(image);
  const std::size_t n = static_cast<std::size_t>(length);
  if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return false;
  // The RIFF size, then every chunk up to the samples, must lie inside the
  // length: sizes are compared with what is left, never added first.
  const std::uint64_t riff = 8 + static_cast<std::uint64_t>(U32(p + 4));
  if (riff > n) return false;
  const std::size_t end = static_cast<std::size_t>(riff);
  std::size_t at = 12;
  while (end - at >= 8) {
    const std::uint32_t size = U32(p + at + 4);
    const std::size_t left = end - at - 8;
    if (size > left) return false;
    if (std::memcmp(p + at, "data", 4) == 0) return true;
    const std::size_t padded = static_cast<std::size_t>(size) + (size & 1u);
    if (padded > left) return false;
    at += 8 + padded;
  }
  return false;
}

int SoundPlayer::Check() { return 0; }

int SoundPlayer::Play(const void* image, std::int32_t length) {
  // A null image would stop the sound playing: it is no sound to start.
  // An image whose header claims more than its length is cut short or lies:
  // it plays nothing, and the platform never reads past the length.
  if (image == nullptr || !WaveImageFits(image, length)) return 0;
  return sndPlaySoundW(static_cast<LPCWSTR>(image), SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_NOWAIT) ? 1 : 0;
}

std::unique_ptr<SoundPlayerBase> CreateSoundPlayer() {
  return std::unique_ptr<SoundPlayerBase>(new (std::nothrow) SoundPlayer);
}
