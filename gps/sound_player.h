// The player of voice prompts and voice notes: a WAV image in memory (a
// mapped file) handed to the platform's sound, which plays it without
// waiting for its end.
#pragma once

#include <cstdint>
#include <memory>

#include "gps/sound_player_base.h"

class SoundPlayer : public SoundPlayerBase {
 public:
  // 0.
  int Check() override;
  // sndPlaySoundW of the image, asynchronous, without a default sound and
  // without waiting for a busy device; its result (non-zero when started).
  // The sound playing stops and the new one starts. An image that is not a
  // WAV sound, or whose header or samples run past the length, plays
  // nothing (0).
  int Play(const void* image, std::int32_t length) override;
};

// True when the image of length bytes is a PCM RIFF WAVE whose RIFF size
// and chunks up to and with the "data" chunk lie inside the length; reads
// nothing outside it.
bool WaveImageFits(const void* image, std::int32_t length);

// A new player, none when memory is short.
std::unique_ptr<SoundPlayerBase> CreateSoundPlayer();
