// The SDL side of the sound layer: format conversion, the playback device
// and the capture devices. The only place here that knows SDL.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/wave_image.h"

namespace audio {

// Converts whole frames of PCM samples from one format to another with SDL's
// converter (rate, channels, 8 or 16 bits); needs no audio device. False
// when SDL cannot.
bool ConvertPcm(const PcmFormat& from, const BYTE* samples, std::size_t bytes, const PcmFormat& to,
                std::vector<BYTE>* out);

// The playback device in the format SDL gives it. One sound at a time; the
// samples are converted and copied at the start.
class SdlOutput {
 public:
  // Null when SDL's audio cannot start or no device opens.
  static std::unique_ptr<SdlOutput> Open();
  ~SdlOutput();
  SdlOutput(const SdlOutput&) = delete;
  SdlOutput& operator=(const SdlOutput&) = delete;

  // Replaces the sound playing; false when the samples cannot be converted.
  bool Start(const WaveImage& wave, bool loop);
  // True until the device has taken the last sample (never, for a loop).
  bool Playing();
  void Stop();
  // The name of SDL's audio driver ("dummy", "pulseaudio", ...).
  std::string Driver() const;

  struct State;

 private:
  SdlOutput() = default;
  std::unique_ptr<State> s_;
};

// The capture devices SDL knows: their count (at least one when SDL only
// knows that a default exists) and names; 0 when SDL's audio cannot start.
int SdlCaptureDeviceCount(std::vector<std::string>* names);

// One capture device recording in the given format (SDL converts to it);
// what it records waits in a queue of at most a few seconds until taken.
class SdlCapture {
 public:
  // A name from SdlCaptureDeviceCount (empty: SDL's default device); null
  // when the device does not open.
  static std::unique_ptr<SdlCapture> Open(const std::string& name, const PcmFormat& format);
  ~SdlCapture();
  SdlCapture(const SdlCapture&) = delete;
  SdlCapture& operator=(const SdlCapture&) = delete;

  void Run(bool on);
  // Moves up to max bytes (whole frames) of what was recorded into out;
  // returns how many.
  std::size_t Take(BYTE* out, std::size_t max);
  void Discard();

  struct State;

 private:
  SdlCapture() = default;
  std::unique_ptr<State> s_;
};

}  // namespace audio
