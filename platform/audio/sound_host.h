// What the display tells the sound layer: where sounds are written down and
// whether they may reach a device. The display installs it when it opens
// (the headless display asks for the null sink); without it, sounds go to
// the null sink and are written nowhere.
//
// FWR_AUDIO overrides the choice: "null" never opens a device, "sdl" tries
// the SDL device even under the headless display.
#pragma once

#include <string>

namespace audio {

struct SoundHost {
  // Receives one line per sound started: "sound <name> <length> ms", the
  // name being the file's name (also for an image in a view of a mapped
  // file) or "memory", with " loop" for a loop.
  void (*log)(const std::string& line);
  // True: every sound goes to the null sink and recording never opens a
  // capture device.
  bool nullSink;
};

// Installs the host (null: none); the record must stay valid while
// installed. Returns the previous one.
const SoundHost* SetSoundHost(const SoundHost* host);

// Stops the sound playing and closes the playback device; the next sound
// opens it again (a device that failed to open is tried again too).
void CloseSoundDevices();

// Where the last sound started went: SDL's audio driver name ("pulseaudio",
// "dummy", ...), or "" for the null sink.
std::string PlaybackDevice();

}  // namespace audio
