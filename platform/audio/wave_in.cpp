// The wave-input calls. A device fills the queued buffers as the clock runs:
// from the samples of the FWR_MIC file (converted to the opened format, then
// silence), from silence, or from an SDL capture device. Filling happens on
// a thread timer of the window thread and in every call that looks at the
// buffers, so that a caller sees what the clock says has been recorded.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_internal.h"
#include "platform/audio/mmsystem.h"
#include "platform/audio/sdl_audio.h"
#include "platform/audio/wave_image.h"
#include "platform/os/clock.h"
#include "platform/text/utf.h"
#include "platform/wm/winuser.h"

namespace audio {

namespace {

enum class Source { File, Silence, Capture };

// The key is what waveInOpen compares to tell whether a device is already open; the label is only
// for show in the device's capabilities.
struct InputDevice {
  Source source;
  std::string key;  // the FWR_MIC path, or SDL's device name
  std::string label;
};

// The devices as things stand now: the FWR_MIC file; else SDL's capture
// devices when a device may be used and SDL knows any; else silence.
std::vector<InputDevice> InputDevices() {
  const char* mic = std::getenv("FWR_MIC");
  if (mic != nullptr && mic[0] != 0) {
    std::string path = mic;
    std::size_t slash = path.find_last_of('/');
    return {InputDevice{Source::File, path, slash == std::string::npos ? path : path.substr(slash + 1)}};
  }
  if (detail::DeviceWanted()) {
    std::vector<std::string> names;
    if (SdlCaptureDeviceCount(&names) > 0) {
      std::vector<InputDevice> devices;
      for (const std::string& n : names) devices.push_back(InputDevice{Source::Capture, n, n.empty() ? "Capture" : n});
      return devices;
    }
  }
  return {InputDevice{Source::Silence, "", "Silence"}};
}

constexpr DWORD kAllFormats = 0xFFFu;
// The timer's period in milliseconds. For the file and silence a late tick costs no frames,
// because Pump works from the time elapsed since the start.
constexpr UINT kPumpMs = 50;

// Fills the output before checking, because the check uses its BlockAlign; it is therefore written
// even when the result is false. For 22050 Hz, stereo, 16 bits the caller must give a block align
// of 4 and 88200 bytes a second.
bool PcmFormatOf(const WAVEFORMATEX& f, PcmFormat* out) {
  out->rate = f.nSamplesPerSec;
  out->channels = f.nChannels;
  out->bits = f.wBitsPerSample;
  return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
         (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= 1000 && f.nSamplesPerSec <= 192000 &&
         f.nBlockAlign == out->BlockAlign() && f.nAvgBytesPerSec == f.nSamplesPerSec * f.nBlockAlign;
}

// One open device. Its address is its handle, so it lives behind a unique_ptr and stays put when
// the list of open devices grows.
struct WaveIn {
  Source source = Source::Silence;
  std::string key;
  PcmFormat format;
  HWND window = nullptr;
  std::vector<BYTE> samples;  // the file's, in the opened format
  std::unique_ptr<SdlCapture> capture;
  // The headers belong to the caller and must stay valid until returned. The front one is being
  // filled; the others wait in the order they were added.
  std::deque<WAVEHDR*> queue;
  bool running = false;
  DWORD runStart = 0;          // the tick of the last start
  std::uint64_t runBase = 0;   // frames produced before it
  std::uint64_t produced = 0;  // frames since the open or the last reset

  HWAVEIN Handle() { return reinterpret_cast<HWAVEIN>(this); }
};

struct Recorders {
  // Guards the list, the devices in it and the timer. It is not recursive: the exported calls and
  // PumpAll take it, and the helpers they call expect it to be held already.
  std::mutex lock;
  std::vector<std::unique_ptr<WaveIn>> open;
  UINT_PTR timer = 0;
};

Recorders& R() {
  // Never deleted, so it is still there for calls made while the program's static objects are
  // being destroyed.
  static Recorders* r = new Recorders;
  return *r;
}

// Compares the handle with the addresses of open devices and never reads through it, so a null or
// closed handle simply finds nothing.
WaveIn* Find(Recorders& r, HWAVEIN handle) {
  for (const auto& w : r.open) {
    if (w->Handle() == handle) return w.get();
  }
  return nullptr;
}

// Posts instead of sending because the lock is held: a window procedure run from here that made a
// waveIn call would wait for that lock on its own thread.
void Notify(WaveIn& w, UINT msg, LPARAM lParam) {
  if (w.window != nullptr) PostMessageW(w.window, msg, reinterpret_cast<WPARAM>(w.Handle()), lParam);
}

// Hands the first queued buffer back to the caller.
void ReturnFirst(WaveIn& w) {
  WAVEHDR* h = w.queue.front();
  w.queue.pop_front();
  h->dwFlags = (h->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
  Notify(w, MM_WIM_DATA, reinterpret_cast<LPARAM>(h));
}

// Writes frames of the file from the frame position, silence past its end.
void Produce(const WaveIn& w, std::uint64_t from, std::uint64_t frames, BYTE* out) {
  const std::uint64_t align = w.format.BlockAlign();
  std::uint64_t bytes = frames * align;
  std::uint64_t at = from * align;
  std::uint64_t have = 0;
  if (w.source == Source::File && at < w.samples.size()) have = std::min<std::uint64_t>(bytes, w.samples.size() - at);
  if (have > 0) std::memcpy(out, w.samples.data() + at, static_cast<std::size_t>(have));
  // Unsigned 8-bit samples rest at 0x80, signed 16-bit ones at 0. If 100 mono 8-bit frames are
  // asked for 50 before the end of the file, 50 are copied and 50 set to 0x80.
  std::memset(out + have, w.format.bits == 8 ? 0x80 : 0, static_cast<std::size_t>(bytes - have));
}

// Fills the queued buffers with what has been recorded up to now; a buffer
// with no room for another frame is returned. What comes while no buffer is
// queued is lost.
void Pump(WaveIn& w, DWORD now) {
  if (!w.running) return;
  const DWORD align = w.format.BlockAlign();
  if (w.source == Source::Capture) {
    while (!w.queue.empty()) {
      WAVEHDR* h = w.queue.front();
      // Whole frames only: 10 bytes left with a block align of 4 give room for 8.
      DWORD room = (h->dwBufferLength - h->dwBytesRecorded) / align * align;
      std::size_t got = room > 0 ? w.capture->Take(reinterpret_cast<BYTE*>(h->lpData) + h->dwBytesRecorded, room) : 0;
      h->dwBytesRecorded += static_cast<DWORD>(got);
      // Room left: the capture has nothing more for now.
      if (h->dwBufferLength - h->dwBytesRecorded >= align) return;
      ReturnFirst(w);
    }
    // With no buffer queued the captured sound is dropped, so that the next buffer does not begin
    // with old sound.
    w.capture->Discard();
    return;
  }
  // Worked out from the whole run each time, so rounding does not add up: 50 ms at 11025 Hz is
  // 551.25 frames, yet after 1000 ms exactly 11025 are due. The DWORD subtraction also holds when
  // the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
  std::uint64_t due =
      w.runBase + static_cast<std::uint64_t>(static_cast<DWORD>(now - w.runStart)) * w.format.rate / 1000;
  while (w.produced < due) {
    if (w.queue.empty()) {
      // The lost frames count as produced, so the position in the file keeps moving with the
      // clock.
      w.produced = due;
      return;
    }
    WAVEHDR* h = w.queue.front();
    std::uint64_t room = (h->dwBufferLength - h->dwBytesRecorded) / align;
    std::uint64_t n = std::min<std::uint64_t>(room, due - w.produced);
    if (n > 0) {
      Produce(w, w.produced, n, reinterpret_cast<BYTE*>(h->lpData) + h->dwBytesRecorded);
      h->dwBytesRecorded += static_cast<DWORD>(n * align);
      w.produced += n;
    }
    // Also returns a buffer too small for a single frame, which would otherwise keep the loop from
    // advancing.
    if (h->dwBufferLength - h->dwBytesRecorded < align) ReturnFirst(w);
  }
}

void PumpAll(HWND, UINT, UINT_PTR, DWORD) {
  Recorders& r = R();
  std::lock_guard<std::mutex> guard(r.lock);
  // Read with the lock held. A tick taken before waiting for it could be older than the runStart
  // of a start made meanwhile, and the subtraction in Pump would wrap to a huge span.
  DWORD now = GetTickCount();
  for (const auto& w : r.open) Pump(*w, now);
}

// The pump's timer runs while any device records.
void UpdateTimer(Recorders& r) {
  bool running = std::any_of(r.open.begin(), r.open.end(), [](const auto& w) { return w->running; });
  if (running && r.timer == 0) {
    // Without a window the timer belongs to the calling thread and fires as that thread dispatches
    // its messages.
    r.timer = SetTimer(nullptr, 0, kPumpMs, &PumpAll);
  } else if (!running && r.timer != 0) {
    KillTimer(nullptr, r.timer);
    r.timer = 0;
  }
}

bool HeaderOk(LPWAVEHDR header, UINT size) {
  return header != nullptr && size >= sizeof(WAVEHDR) && header->lpData != nullptr;
}

// Pumps before clearing running, because Pump ignores a stopped device and the frames since the
// last tick would be lost.
void Halt(WaveIn& w) {
  Pump(w, GetTickCount());
  w.running = false;
  if (w.capture != nullptr) w.capture->Run(false);
}

}  // namespace

}  // namespace audio

using namespace audio;

UINT waveInGetNumDevs() { return static_cast<UINT>(InputDevices().size()); }

MMRESULT waveInGetDevCapsW(UINT device, LPWAVEINCAPSW caps, UINT size) {
  if (caps == nullptr) return MMSYSERR_INVALPARAM;
  std::vector<InputDevice> devices = InputDevices();
  UINT index = device == WAVE_MAPPER ? 0 : device;
  if (index >= devices.size()) return MMSYSERR_BADDEVICEID;
  WAVEINCAPSW c{};
  c.vDriverVersion = 0x0100;
  Utf8ToUtf16(devices[index].label.data(), devices[index].label.size(), c.szPname, MAXPNAMELEN);
  c.dwFormats = kAllFormats;
  c.wChannels = 2;
  // Copies no more than the caller's size, so a short record gets the leading fields and nothing
  // past its end is written.
  std::memcpy(caps, &c, std::min<std::size_t>(size, sizeof c));
  return MMSYSERR_NOERROR;
}

MMRESULT waveInOpen(LPHWAVEIN handle, UINT device, LPCWAVEFORMATEX format, DWORD_PTR callback, DWORD_PTR instance,
                    DWORD flags) {
  (void)instance;
  if (format == nullptr) return MMSYSERR_INVALPARAM;
  UINT kind = flags & CALLBACK_TYPEMASK;
  if (kind != CALLBACK_NULL && kind != CALLBACK_WINDOW) return MMSYSERR_INVALFLAG;
  std::vector<InputDevice> devices = InputDevices();
  UINT index = device == WAVE_MAPPER ? 0 : device;
  if (index >= devices.size()) return MMSYSERR_BADDEVICEID;
  PcmFormat pcm;
  if (!PcmFormatOf(*format, &pcm)) return WAVERR_BADFORMAT;
  // A query ends here, before the handle and window checks and without opening anything.
  if (flags & WAVE_FORMAT_QUERY) return MMSYSERR_NOERROR;
  if (handle == nullptr) return MMSYSERR_INVALPARAM;
  HWND window = kind == CALLBACK_WINDOW ? reinterpret_cast<HWND>(callback) : nullptr;
  if (kind == CALLBACK_WINDOW && !IsWindow(window)) return MMSYSERR_INVALPARAM;

  const InputDevice& d = devices[index];
  Recorders& r = R();
  std::lock_guard<std::mutex> guard(r.lock);
  for (const auto& w : r.open) {
    // The format plays no part: a second open of the same device is refused even with a different
    // one.
    if (w->source == d.source && w->key == d.key) return MMSYSERR_ALLOCATED;
  }
  auto w = std::make_unique<WaveIn>();
  w->source = d.source;
  w->key = d.key;
  w->format = pcm;
  w->window = window;
  if (d.source == Source::File) {
    // The samples found by ReadWaveImage point into these bytes, so they must last until
    // ConvertPcm has filled the device's own vector.
    std::vector<BYTE> file;
    WaveImage wave;
    if (!ReadSoundFile(d.key, &file) || !ReadWaveImage(file.data(), file.size(), &wave) ||
        !ConvertPcm(wave.format, wave.samples, wave.bytes, pcm, &w->samples)) {
      return MMSYSERR_ERROR;
    }
  } else if (d.source == Source::Capture) {
    w->capture = SdlCapture::Open(d.key, pcm);
    if (w->capture == nullptr) return MMSYSERR_ERROR;
  }
  *handle = w->Handle();
  // Comes before the move, which leaves w null. The handle stays good, as the object itself does
  // not move.
  Notify(*w, MM_WIM_OPEN, 0);
  r.open.push_back(std::move(w));
  return MMSYSERR_NOERROR;
}

MMRESULT waveInPrepareHeader(HWAVEIN handle, LPWAVEHDR header, UINT size) {
  Recorders& r = R();
  std::lock_guard<std::mutex> guard(r.lock);
  if (Find(r, handle) == nullptr) return MMSYSERR_INVALHANDLE;
  if (!HeaderOk(header, size)) return MMSYSERR_INVALPARAM;
  header->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveInUnprepareHeader(HWAVEIN handle, LPWAVEHDR header, UINT size) {
  Recorders& r = R();
  std::lock_guard<std::mutex> guard(r.lock);
  if (Find(r, handle) == nullptr) return MMSYSERR_INVALHANDLE;
  if (!HeaderOk(header, size)) return MMSYSERR_INVALPARAM;
  // A header carries WHDR_INQUEUE from waveInAddBuffer until ReturnFirst, and Pump may write to
  // its buffer all that time.
  if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  header->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveInAddBuffer(HWAVEIN handle, LPWAVEHDR header, UINT size) {
  Recorders& r = R();
  std::lock_guard<std::mutex> guard(r.lock);
  WaveIn* w = Find(r, handle);
  if (w == nullptr) return MMSYSERR_INVALHANDLE;
  if (!HeaderOk(header, size) || header->dwBufferLength == 0) return MMSYSERR_INVALPARAM;
  if (!(header->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
  if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  // What came before the buffer is not its.
  Pump(*w, GetTickCount());
  // Clearing the done flag and the count lets a returned header be queued again without being
  // prepared anew.
  header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  header->dwBytesRecorded = 0;
  w->queue.push_back(header);
  return MMSYSERR_NOERROR;
}

MMRESULT waveInStart(HWAVEIN handle) {
  Recorders& r = R();
  std::lock_guard<std::mutex> guard(r.lock);
  WaveIn* w = Find(r, handle);
  if (w == nullptr) return MMSYSERR_INVALHANDLE;
  // Taking a new start tick in the middle of a run would lose the frames not yet pumped.
  if (w->running) return MMSYSERR_NOERROR;
  w->running = true;
  w->runStart = GetTickCount();
  // Continues the frame count over a stop: with 2205 frames produced, 100 ms at 11025 Hz makes
  // 3307 due.
  w->runBase = w->produced;
  if (w->capture != nullptr) w->capture->Run(true);
  UpdateTimer(r);
  return MMSYSERR_NOERROR;
}

MMRESULT waveInStop(HWAVEIN handle) {
  Recorders& r = R();
  std::lock_guard<std::mutex> guard(r.lock);
  WaveIn* w = Find(r, handle);
  if (w == nullptr) return MMSYSERR_INVALHANDLE;
  if (w->running) {
    Halt(*w);
    // Only a front buffer that holds data goes back; empty ones stay queued for the next start.
    if (!w->queue.empty() && w->queue.front()->dwBytesRecorded > 0) ReturnFirst(*w);
  }
  UpdateTimer(r);
  return MMSYSERR_NOERROR;
}

MMRESULT waveInReset(HWAVEIN handle) {
  Recorders& r = R();
  std::lock_guard<std::mutex> guard(r.lock);
  WaveIn* w = Find(r, handle);
  if (w == nullptr) return MMSYSERR_INVALHANDLE;
  // Halting first gives the front buffer its last frames before the loop below returns it.
  if (w->running) Halt(*w);
  if (w->capture != nullptr) w->capture->Discard();
  while (!w->queue.empty()) ReturnFirst(*w);
  // The next start takes its base from this, so the file plays from its first frame again.
  w->produced = 0;
  UpdateTimer(r);
  return MMSYSERR_NOERROR;
}

MMRESULT waveInClose(HWAVEIN handle) {
  Recorders& r = R();
  std::lock_guard<std::mutex> guard(r.lock);
  WaveIn* w = Find(r, handle);
  if (w == nullptr) return MMSYSERR_INVALHANDLE;
  // The caller gets its buffers back with a reset first; a running device with an empty queue may
  // be closed.
  if (!w->queue.empty()) return WAVERR_STILLPLAYING;
  // Must come before the erase, which destroys the device w points to.
  Notify(*w, MM_WIM_CLOSE, 0);
  r.open.erase(std::find_if(r.open.begin(), r.open.end(), [w](const auto& o) { return o.get() == w; }));
  // After the erase, so that a device closed while running no longer keeps the timer alive.
  UpdateTimer(r);
  return MMSYSERR_NOERROR;
}
