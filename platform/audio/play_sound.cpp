// sndPlaySoundW: one sound at a time, on the SDL device or the null sink.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_internal.h"
#include "platform/audio/mmsystem.h"
#include "platform/audio/sdl_audio.h"
#include "platform/audio/sound_host.h"
#include "platform/audio/wave_image.h"
#include "platform/os/clock.h"
#include "platform/os/mapping.h"
#include "platform/os/path.h"
#include "platform/text/utf.h"

namespace audio {

namespace {

struct Player {
  std::mutex lock;
  std::unique_ptr<SdlOutput> sdl;
  bool sdlFailed = false;  // the device did not open: the null sink until CloseSoundDevices
  bool onSdl = false;      // the sound playing went to the device
  std::string lastDevice;  // SDL's driver for the last sound started, "" for the null sink
  // The null sink's sound: it plays from start for ms on the clock.
  bool nullOn = false;
  bool nullLoop = false;
  DWORD nullStart = 0;
  DWORD nullMs = 0;
  // Counts starts and stops, so that a waiting SND_SYNC call sees its sound
  // replaced.
  std::uint64_t generation = 0;
};

Player& P() {
  static Player* p = new Player;
  return *p;
}

bool PlayingLocked(Player& p) {
  if (p.onSdl) return p.sdl != nullptr && p.sdl->Playing();
  if (!p.nullOn) return false;
  return p.nullLoop || GetTickCount() - p.nullStart < p.nullMs;
}

void StopLocked(Player& p) {
  if (p.sdl != nullptr) p.sdl->Stop();
  p.onSdl = false;
  p.nullOn = false;
  ++p.generation;
}

std::string FileName(LPCWSTR path) {
  std::u16string p = path;
  std::size_t slash = p.find_last_of(u"\\/");
  return Utf16ToUtf8(slash == std::u16string::npos ? p : p.substr(slash + 1));
}

// Returns when the sound of that generation has ended or was replaced.
void WaitForEnd(std::uint64_t generation) {
  Player& p = P();
  for (;;) {
    bool onSdl = false;
    DWORD left = 0;
    {
      std::lock_guard<std::mutex> guard(p.lock);
      if (p.generation != generation || !PlayingLocked(p)) return;
      onSdl = p.onSdl;
      if (!onSdl) left = p.nullMs - (GetTickCount() - p.nullStart);
    }
    // The device plays in real time; the null sink on the clock, which is
    // the headless display's virtual one when it is installed.
    if (onSdl) {
      SystemSleep(5);
    } else {
      Sleep(left < 20 ? left : 20);
    }
  }
}

}  // namespace

void CloseSoundDevices() {
  Player& p = P();
  std::lock_guard<std::mutex> guard(p.lock);
  StopLocked(p);
  p.sdl.reset();
  p.sdlFailed = false;
  p.lastDevice.clear();
}

std::string PlaybackDevice() {
  Player& p = P();
  std::lock_guard<std::mutex> guard(p.lock);
  return p.lastDevice;
}

}  // namespace audio

using namespace audio;

BOOL sndPlaySoundW(LPCWSTR sound, UINT flags) {
  Player& p = P();
  if (sound == nullptr) {
    std::lock_guard<std::mutex> guard(p.lock);
    StopLocked(p);
    return TRUE;
  }
  bool async = (flags & SND_ASYNC) != 0;
  bool loop = (flags & SND_LOOP) != 0;
  if (loop && !async) return FALSE;
  std::vector<BYTE> file;
  const void* image = sound;
  std::size_t length = 0;
  std::string name = "memory";
  if (flags & SND_MEMORY) {
    length = MemoryImageLength(image);
    // An image in a mapped file is logged by the file's name.
    std::string mapped = MappedFileAt(image);
    if (!mapped.empty()) name = mapped.substr(mapped.find_last_of('/') + 1);
  } else {
    if (!ReadSoundFile(NativePath(sound), &file)) return FALSE;
    image = file.data();
    length = file.size();
    name = FileName(sound);
  }
  WaveImage wave;
  if (!ReadWaveImage(image, length, &wave)) return FALSE;

  std::uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> guard(p.lock);
    if ((flags & SND_NOSTOP) && PlayingLocked(p)) return FALSE;
    StopLocked(p);
    if (detail::DeviceWanted() && p.sdl == nullptr && !p.sdlFailed) {
      p.sdl = SdlOutput::Open();
      p.sdlFailed = p.sdl == nullptr;
    }
    // Whatever the device does, the sound is played: on the null sink when
    // the device is missing or cannot take it.
    p.onSdl = p.sdl != nullptr && detail::DeviceWanted() && p.sdl->Start(wave, loop);
    p.nullOn = !p.onSdl;
    p.lastDevice = p.onSdl ? p.sdl->Driver() : std::string();
    p.nullLoop = loop;
    p.nullStart = GetTickCount();
    p.nullMs = DurationMs(wave);
    generation = p.generation;
    detail::LogSound("sound " + name + " " + std::to_string(p.nullMs) + " ms" + (loop ? " loop" : ""));
  }
  if (!async) WaitForEnd(generation);
  return TRUE;
}

UINT waveOutGetNumDevs() { return 1; }
