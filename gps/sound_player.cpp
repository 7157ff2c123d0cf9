#include "gps/sound_player.h"

#include <new>

#include "platform/audio/mmsystem.h"

int SoundPlayer::Check() { return 0; }

int SoundPlayer::Play(const void* image, std::int32_t /*length*/) {
  // A null image would stop the sound playing: it is no sound to start.
  if (image == nullptr) return 0;
  return sndPlaySoundW(static_cast<LPCWSTR>(image), SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_NOWAIT) ? 1 : 0;
}

std::unique_ptr<SoundPlayerBase> CreateSoundPlayer() {
  return std::unique_ptr<SoundPlayerBase>(new (std::nothrow) SoundPlayer);
}
