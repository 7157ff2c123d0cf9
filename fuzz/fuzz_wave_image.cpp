// A WAV image from fuzzed bytes: read with its own length and with the
// length its RIFF header gives, then converted to the formats the player and
// the recorder use.
#include <cstdint>
#include <vector>

#include "platform/audio/sdl_audio.h"
#include "platform/audio/wave_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  audio::WaveImage wave;
  if (!audio::ReadWaveImage(data, size, &wave)) return 0;
  volatile DWORD ms = audio::DurationMs(wave);
  (void)ms;
  // The header's own length, where it fits the input, bounds the same reads.
  std::size_t claimed = audio::MemoryImageLength(data);
  audio::WaveImage inClaimed;
  if (claimed <= size) audio::ReadWaveImage(data, claimed, &inClaimed);
  std::vector<BYTE> out;
  audio::PcmFormat player;
  player.rate = 44100;
  player.channels = 2;
  player.bits = 16;
  audio::ConvertPcm(wave.format, wave.samples, wave.bytes, player, &out);
  audio::PcmFormat recorder;
  recorder.rate = 11025;
  recorder.channels = 1;
  recorder.bits = 8;
  audio::ConvertPcm(wave.format, wave.samples, wave.bytes, recorder, &out);
  return 0;
}
