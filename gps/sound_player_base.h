// Playback of a WAV file image in memory, as the subsystems below the GPS
// reach it: an interface whose defaults behave as a player that plays
// nothing, and the type of the factory that makes the working player.
#pragma once

#include <cstdint>
#include <memory>

class SoundPlayerBase {
 public:
  virtual ~SoundPlayerBase() = default;

  // Nothing to do for a player of images in memory.
  virtual void Prepare() {}
  // 0 when the player can play; -1 here.
  virtual int Check() { return -1; }
  // Starts the RIFF WAVE image at image and returns at once; non-zero when
  // the sound started. The length is not needed: the image carries its own.
  // -1 here.
  virtual int Play(const void* /*image*/, std::int32_t /*length*/) { return -1; }
};

// Makes a working player; none when memory is short.
using SoundPlayerFactory = std::unique_ptr<SoundPlayerBase> (*)();
