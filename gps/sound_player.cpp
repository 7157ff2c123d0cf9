#include "gps/sound_player.h"

#include <new>

#include "platform/audio/mmsystem.h"
#include "platform/audio/wave_image.h"

namespace {

std::uint32_t U32(const BYTE* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

bool WaveImageFits(const void* image, std::int32_t length) {
  if (image == nullptr || length < 12) return false;
  const BYTE* p = static_cast<const BYTE*>(image);
  // The platform plays as far as the RIFF size says: it must lie inside the
  // length, and so must the whole "data" chunk.
  const std::uint64_t riff = 8 + static_cast<std::uint64_t>(U32(p + 4));
  if (riff > static_cast<std::uint64_t>(length)) return false;
  audio::WaveImage wave;
  if (!audio::ReadWaveImage(p, static_cast<std::size_t>(riff), &wave)) return false;
  const std::size_t left = static_cast<std::size_t>(riff) - static_cast<std::size_t>(wave.samples - p);
  return U32(wave.samples - 4) <= left;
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
