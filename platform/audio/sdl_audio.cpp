/*
 * Converts PCM, plays one sound at a time and records, with SDL calling back on its own threads
 * for the samples. For playback, Start converts a whole sound, swaps it in under the device's lock
 * and unpauses the device, and Fill then copies it out piece by piece. Recording runs the other
 * way: State::Take appends to a queue under a mutex, and SdlCapture::Take removes whole frames
 * from its front. Both State objects are reached through raw pointers held by SDL, so they must
 * outlive their devices.
 */
#include "platform/audio/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace audio {

namespace {

constexpr std::uint64_t kMaxConverted = std::uint64_t{256} << 20;

// Any width other than 8 is taken as 16 bits; 8-bit samples are unsigned, 16-bit ones signed and
// little-endian.
SDL_AudioFormat SdlFormat(const PcmFormat& f) { return f.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB; }

// SDL's audio subsystem, counted by SDL: every user starts and ends it.
bool StartSdlAudio() { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }
void EndSdlAudio() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

}  // namespace

// Every false return leaves out empty. It is cleared before the samples are read, so samples must
// not point into it.
bool ConvertPcm(const PcmFormat& from, const BYTE* samples, std::size_t bytes, const PcmFormat& to,
                std::vector<BYTE>* out) {
  out->clear();
  if (from.BlockAlign() == 0 || to.BlockAlign() == 0) return false;
  // A partial frame at the end is dropped: 103 bytes of 16-bit stereo, 4 bytes a frame, become
  // 100.
  bytes -= bytes % from.BlockAlign();
  if (from == to) {
    out->assign(samples, samples + bytes);
    return true;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, SdlFormat(from), static_cast<Uint8>(from.channels), static_cast<int>(from.rate),
                        SdlFormat(to), static_cast<Uint8>(to.channels), static_cast<int>(to.rate)) < 0) {
    return false;
  }
  // At most 256 MiB of converted samples (over 25 minutes at 44100 Hz in
  // stereo).
  std::uint64_t frames = bytes / from.BlockAlign();
  // Multiplying before dividing keeps the precision: 11025 frames at 11025 Hz become 44100 at
  // 44100 Hz, or 176400 bytes in 16-bit stereo.
  if (frames * to.rate / from.rate * to.BlockAlign() > kMaxConverted) return false;
  // SDL converts in place in a buffer of int length, len_mult times the
  // input: long sounds go in pieces of whole frames whose buffer stays under
  // 64 MiB (a piece's edge may round a sample or two).
  const std::size_t mult = static_cast<std::size_t>(std::max(cvt.len_mult, 1));
  // The 4 MiB cap decides up to a mult of 16; at 32 the piece shrinks to 2 MiB.
  std::size_t piece = std::min<std::size_t>(std::size_t{1} << 22, (std::size_t{64} << 20) / mult);
  // A frame split between two pieces would shift the channels of all that follows. With 12-byte
  // frames the 4194304 bytes become 4194300.
  piece -= piece % from.BlockAlign();
  // A piece of 0 would keep the loop below from ever advancing.
  if (piece == 0) return false;
  std::vector<BYTE> work;
  for (std::size_t at = 0; at < bytes; at += piece) {
    std::size_t n = bytes - at < piece ? bytes - at : piece;
    work.assign(n * mult, 0);
    std::memcpy(work.data(), samples + at, n);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(n);
    if (SDL_ConvertAudio(&cvt) != 0) {
      out->clear();
      return false;
    }
    // len_cvt is the length SDL produced; cutting it to whole frames keeps the next piece aligned
    // in out.
    std::size_t made = std::min(static_cast<std::size_t>(cvt.len_cvt < 0 ? 0 : cvt.len_cvt), work.size());
    out->insert(out->end(), work.begin(), work.begin() + static_cast<std::ptrdiff_t>(made - made % to.BlockAlign()));
  }
  return true;
}

// ---------------------------------------------------------------------------
// Playback

struct SdlOutput::State {
  SDL_AudioDeviceID device = 0;
  // What SDL granted, not what was asked for: Start converts to its rate and channels.
  SDL_AudioSpec spec{};
  // Under the device's lock: the sound's samples in the device's format.
  std::vector<BYTE> samples;
  // Offset in bytes of the next sample to hand out; equal to samples.size() when nothing is left.
  std::size_t at = 0;
  bool loop = false;

  // SDL holds the device's lock during this call. The buffer is silenced first, so whatever the
  // sound does not cover stays quiet. A loop of 100 bytes fills a request of 250 with 100, 100 and
  // 50, leaving at at 50.
  static void Fill(void* user, Uint8* out, int len) {
    State* s = static_cast<State*>(user);
    std::memset(out, s->spec.silence, static_cast<std::size_t>(len));
    std::size_t want = static_cast<std::size_t>(len);
    while (want > 0 && s->at < s->samples.size()) {
      std::size_t n = s->samples.size() - s->at;
      if (n > want) n = want;
      std::memcpy(out, s->samples.data() + s->at, n);
      s->at += n;
      out += n;
      want -= n;
      // Rewinding at once means that Playing, which takes the same lock, never finds a loop at its
      // end.
      if (s->at == s->samples.size() && s->loop) s->at = 0;
    }
  }
};

std::unique_ptr<SdlOutput> SdlOutput::Open() {
  if (!StartSdlAudio()) return nullptr;
  std::unique_ptr<SdlOutput> o(new SdlOutput);
  o->s_ = std::make_unique<State>();
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16LSB;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &State::Fill;
  want.userdata = o->s_.get();
  // Only rate and channels may differ from the request. The sample format may not, which lets
  // Start convert to 16 bits without looking. The device opens paused.
  o->s_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &o->s_->spec,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (o->s_->device == 0) {
    EndSdlAudio();
    return nullptr;
  }
  return o;
}

SdlOutput::~SdlOutput() {
  // Closing ends the callbacks before s_ is freed, which happens after this body.
  SDL_CloseAudioDevice(s_->device);
  EndSdlAudio();
}

bool SdlOutput::Start(const WaveImage& wave, bool loop) {
  PcmFormat to;
  to.rate = static_cast<DWORD>(s_->spec.freq);
  to.channels = s_->spec.channels;
  to.bits = 16;
  std::vector<BYTE> converted;
  // Converting before the lock keeps the callback from waiting, and on failure the sound already
  // playing goes on.
  if (!ConvertPcm(wave.format, wave.samples, wave.bytes, to, &converted)) return false;
  SDL_LockAudioDevice(s_->device);
  // The old samples end up in converted and are freed after the lock is released.
  s_->samples.swap(converted);
  s_->at = 0;
  s_->loop = loop;
  SDL_UnlockAudioDevice(s_->device);
  SDL_PauseAudioDevice(s_->device, 0);
  return true;
}

bool SdlOutput::Playing() {
  SDL_LockAudioDevice(s_->device);
  bool playing = s_->at < s_->samples.size();
  SDL_UnlockAudioDevice(s_->device);
  return playing;
}

void SdlOutput::Stop() {
  SDL_LockAudioDevice(s_->device);
  s_->samples.clear();
  s_->at = 0;
  s_->loop = false;
  SDL_UnlockAudioDevice(s_->device);
  SDL_PauseAudioDevice(s_->device, 1);
}

std::string SdlOutput::Driver() const {
  const char* d = SDL_GetCurrentAudioDriver();
  return d != nullptr ? d : "";
}

// ---------------------------------------------------------------------------
// Capture

int SdlCaptureDeviceCount(std::vector<std::string>* names) {
  names->clear();
  if (!StartSdlAudio()) return 0;
  int n = SDL_GetNumAudioDevices(1);
  if (n < 0) {
    // SDL cannot list them but a default device may open.
    names->push_back("");
  } else {
    for (int i = 0; i < n; ++i) {
      const char* name = SDL_GetAudioDeviceName(i, 1);
      // A device without a name still gets an entry, so positions in names match SDL's indexes.
      names->push_back(name != nullptr ? name : "");
    }
  }
  EndSdlAudio();
  return static_cast<int>(names->size());
}

struct SdlCapture::State {
  SDL_AudioDeviceID device = 0;
  WORD align = 1;
  // Four seconds of sound in bytes: 44100 for 11025 Hz mono in 8 bits.
  std::size_t limit = 0;
  std::mutex lock;
  std::vector<BYTE> queue;

  static void Take(void* user, Uint8* in, int len) {
    State* s = static_cast<State*>(user);
    std::lock_guard<std::mutex> guard(s->lock);
    std::size_t n = static_cast<std::size_t>(len);
    // A block goes in whole or not at all, so the queue never exceeds limit.
    if (s->queue.size() + n > s->limit) return;  // nobody takes them: the newest samples are lost
    s->queue.insert(s->queue.end(), in, in + n);
  }
};

std::unique_ptr<SdlCapture> SdlCapture::Open(const std::string& name, const PcmFormat& format) {
  // The format is tested first so that a bad one does not start SDL; Take also divides by this
  // block size.
  if (format.BlockAlign() == 0 || !StartSdlAudio()) return nullptr;
  std::unique_ptr<SdlCapture> c(new SdlCapture);
  c->s_ = std::make_unique<State>();
  c->s_->align = format.BlockAlign();
  c->s_->limit = static_cast<std::size_t>(format.rate) * format.BlockAlign() * 4;
  SDL_AudioSpec want{}, have{};
  want.freq = static_cast<int>(format.rate);
  want.format = SdlFormat(format);
  want.channels = static_cast<Uint8>(format.channels);
  want.samples = 512;
  want.callback = &State::Take;
  want.userdata = c->s_.get();
  // With no changes allowed SDL delivers exactly the format asked for, so have need not be read.
  c->s_->device = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 1, &want, &have, 0);
  if (c->s_->device == 0) {
    EndSdlAudio();
    return nullptr;
  }
  return c;
}

SdlCapture::~SdlCapture() {
  SDL_CloseAudioDevice(s_->device);
  EndSdlAudio();
}

void SdlCapture::Run(bool on) { SDL_PauseAudioDevice(s_->device, on ? 0 : 1); }

std::size_t SdlCapture::Take(BYTE* out, std::size_t max) {
  std::lock_guard<std::mutex> guard(s_->lock);
  std::size_t n = s_->queue.size() < max ? s_->queue.size() : max;
  // With 4-byte frames and a max of 10, 8 bytes are taken and the rest stays queued. A max below
  // one frame gives 0.
  n -= n % s_->align;
  if (n == 0) return 0;
  std::memcpy(out, s_->queue.data(), n);
  s_->queue.erase(s_->queue.begin(), s_->queue.begin() + static_cast<std::ptrdiff_t>(n));
  return n;
}

void SdlCapture::Discard() {
  std::lock_guard<std::mutex> guard(s_->lock);
  s_->queue.clear();
}

}  // namespace audio
