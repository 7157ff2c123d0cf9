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
  // An image that is not a WAV sound plays nothing.
  int Play(const void* image, std::int32_t length) override;
};

// A new player, none when memory is short.
std::unique_ptr<SoundPlayerBase> CreateSoundPlayer();
