/*
 * Records one note into a single memory buffer through the Windows waveIn calls and writes it out
 * as a PCM WAVE file. Init picks the device and its first format, and SetFormat may change that
 * between recordings. Start opens the device, sizes a buffer for the full note length and queues
 * it. StopAndSave closes the device and then reads the byte count from header_ and the samples
 * from buffer_, so both outlive the device. recording_ guards this shared state: while it is set,
 * the buffer cannot be freed and the format cannot change.
 */
#include "search/sound_recorder.h"

#include <cstring>
#include <new>

#include "core/stream.h"
#include "platform/os/files.h"

namespace {

// The twelve format bits: rate, channels, bits per sample.
struct FormatBit {
  DWORD bit;
  DWORD rate;
  WORD channels;
  WORD bits;
};
constexpr FormatBit kFormats[] = {
    {WAVE_FORMAT_1M08, 11025, 1, 8},  {WAVE_FORMAT_1S08, 11025, 2, 8},  {WAVE_FORMAT_1M16, 11025, 1, 16},
    {WAVE_FORMAT_1S16, 11025, 2, 16}, {WAVE_FORMAT_2M08, 22050, 1, 8},  {WAVE_FORMAT_2S08, 22050, 2, 8},
    {WAVE_FORMAT_2M16, 22050, 1, 16}, {WAVE_FORMAT_2S16, 22050, 2, 16}, {WAVE_FORMAT_4M08, 44100, 1, 8},
    {WAVE_FORMAT_4S08, 44100, 2, 8},  {WAVE_FORMAT_4M16, 44100, 1, 16}, {WAVE_FORMAT_4S16, 44100, 2, 16},
};

void Put16(BYTE* p, unsigned v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
}

void Put32(BYTE* p, DWORD v) {
  Put16(p, v & 0xFFFFu);
  Put16(p + 2, v >> 16);
}

}  // namespace

// The RIFF size counts what follows its own first 8 bytes: 46 - 8 = 38 header bytes plus the
// samples. A note of 1000 bytes thus stores 1038 at offset 4 and 1000 at offset 42. Put16 and
// Put32 write low byte first, as RIFF requires, whatever the machine's byte order.
void WaveFileHeader(const WAVEFORMATEX& format, DWORD bytes, BYTE out[46]) {
  std::memcpy(out, "RIFF", 4);
  Put32(out + 4, bytes + 38);
  std::memcpy(out + 8, "WAVEfmt ", 8);
  Put32(out + 16, 18);
  Put16(out + 20, WAVE_FORMAT_PCM);
  Put16(out + 22, format.nChannels);
  Put32(out + 24, format.nSamplesPerSec);
  Put32(out + 28, format.nAvgBytesPerSec);
  Put16(out + 32, format.nBlockAlign);
  Put16(out + 34, format.wBitsPerSample);
  Put16(out + 36, 0);
  std::memcpy(out + 38, "data", 4);
  Put32(out + 42, bytes);
}

// No device is chosen here: with found_ at 0, Start answers MMSYSERR_BADDEVICEID until Init has
// succeeded.
SoundRecorder::SoundRecorder()
    : device_(-1), found_(0), recording_(0), caps_{}, handle_(nullptr), format_{}, header_{}, formatBit_(0) {
  path_[0] = 0;
}

SoundRecorder::~SoundRecorder() {
  // A recording still running is abandoned before its buffer goes.
  if (recording_) CloseDevice();
  FreeBuffer();
}

// 11025 Hz mono 8-bit gives 1 * 11025 * 60 = 661500 bytes; 44100 Hz stereo 16-bit gives 4 * 44100
// * 60 = 10584000.
DWORD SoundRecorder::BufferBytes() const {
  return static_cast<DWORD>(format_.nBlockAlign) * format_.nSamplesPerSec * kRecordSeconds;
}

void SoundRecorder::CloseDevice() {
  if (handle_ != nullptr) {
    // Stopped first: the device hands the buffer back, then it can be
    // unprepared and the device closed.
    waveInStop(handle_);
    waveInReset(handle_);
    waveInUnprepareHeader(handle_, &header_, sizeof header_);
    waveInClose(handle_);
    handle_ = nullptr;
  }
  recording_ = 0;
}

void SoundRecorder::FreeBuffer() {
  // Never while the device may write into it.
  if (recording_) return;
  buffer_.reset();
  header_ = WAVEHDR{};
}

int SoundRecorder::Init() {
  if (recording_) CloseDevice();
  FreeBuffer();
  device_ = -1;
  found_ = 0;
  formatBit_ = 0;
  const UINT count = waveInGetNumDevs();
  for (UINT i = 0; i < count; ++i) {
    WAVEINCAPSW caps{};
    if (waveInGetDevCapsW(i, &caps, sizeof caps) != MMSYSERR_NOERROR) continue;
    if ((caps.dwFormats & WAVE_FORMAT_1M08) == 0) continue;
    caps_ = caps;
    device_ = static_cast<int>(i);
    found_ = 1;
    // caps_ and found_ must be set before this call, because SetFormat checks the bit against
    // them.
    SetFormat(WAVE_FORMAT_1M08);
    return 0;
  }
  return -1;
}

DWORD SoundRecorder::GetFormats() { return found_ ? caps_.dwFormats : 0; }

DWORD SoundRecorder::GetFormat() { return formatBit_; }

int SoundRecorder::SetFormat(DWORD bits) {
  // The lowest bit set counts; then it must be one of the twelve and the
  // device's.
  const DWORD bit = bits & (~bits + 1);
  // Choosing the current format again succeeds even while recording, since nothing changes.
  if (bit != 0 && bit == formatBit_) return 0;
  if (recording_ || !found_ || (caps_.dwFormats & bit) == 0) return -1;
  for (const FormatBit& f : kFormats) {
    if (f.bit != bit) continue;
    WAVEFORMATEX w{};
    w.wFormatTag = WAVE_FORMAT_PCM;
    w.nChannels = f.channels;
    w.nSamplesPerSec = f.rate;
    // For 16-bit stereo this is 16 / 8 * 2 = 4 bytes per sample frame, so 44100 Hz gives 176400
    // bytes per second.
    w.nBlockAlign = static_cast<WORD>(f.bits / 8 * f.channels);
    w.nAvgBytesPerSec = f.rate * w.nBlockAlign;
    w.wBitsPerSample = f.bits;
    w.cbSize = 0;
    format_ = w;
    formatBit_ = bit;
    return 0;
  }
  return -1;
}

int SoundRecorder::Start(HWND window, const WCHAR* path) {
  if (recording_) return static_cast<int>(MMSYSERR_ALLOCATED);
  path_[0] = 0;
  if (path != nullptr) {
    int n = 0;
    // A longer path is cut to kRecorderPathSize - 1 characters, leaving room for the terminator.
    while (n < kRecorderPathSize - 1 && path[n] != 0) {
      path_[n] = path[n];
      ++n;
    }
    path_[n] = 0;
  }
  if (!found_ || formatBit_ == 0) return static_cast<int>(MMSYSERR_BADDEVICEID);
  const DWORD flags = window != nullptr ? CALLBACK_WINDOW : CALLBACK_NULL;
  MMRESULT r = waveInOpen(&handle_, static_cast<UINT>(device_), &format_, reinterpret_cast<DWORD_PTR>(window), 0,
                          flags);
  if (r != MMSYSERR_NOERROR) {
    handle_ = nullptr;
    return static_cast<int>(r);
  }
  // recording_ is still 0 here, so the previous note's buffer really goes before the new one is
  // allocated.
  FreeBuffer();
  const DWORD bytes = BufferBytes();
  buffer_.reset(new (std::nothrow) BYTE[bytes]);
  if (buffer_ == nullptr) {
    CloseDevice();
    return static_cast<int>(MMSYSERR_NOMEM);
  }
  header_ = WAVEHDR{};
  header_.lpData = reinterpret_cast<LPSTR>(buffer_.get());
  header_.dwBufferLength = bytes;
  r = waveInPrepareHeader(handle_, &header_, sizeof header_);
  if (r == MMSYSERR_NOERROR) r = waveInAddBuffer(handle_, &header_, sizeof header_);
  if (r == MMSYSERR_NOERROR) r = waveInStart(handle_);
  if (r != MMSYSERR_NOERROR) {
    CloseDevice();
    return static_cast<int>(r);
  }
  // Set only once the device runs, so every failure above leaves it at 0. It stays set when the
  // buffer fills up, until StopAndSave or another closing call.
  recording_ = 1;
  return 0;
}

int SoundRecorder::StopAndSave() {
  if (!found_ || !recording_) return -1;
  // Closing hands back the partly filled buffer and settles dwBytesRecorded, so the count is read
  // only afterwards.
  CloseDevice();
  const DWORD bytes = header_.dwBytesRecorded <= header_.dwBufferLength ? header_.dwBytesRecorded : 0;
  // Stopped before the device delivered anything: no empty note.
  if (bytes == 0) return -1;
  BYTE head[46];
  WaveFileHeader(format_, bytes, head);
  FileHandle file;
  if (file.Create(path_) != 0) return -1;
  // A short header write skips the samples; either failure leads to the deletion below.
  const bool ok = file.Write(head, sizeof head) == static_cast<std::int32_t>(sizeof head) &&
                  file.Write(buffer_.get(), static_cast<std::int32_t>(bytes)) == static_cast<std::int32_t>(bytes);
  file.Close();
  // A note cut short is no note.
  if (!ok) DeleteFileW(path_);
  return ok ? 0 : -1;
}

std::unique_ptr<SoundRecorderBase> CreateSoundRecorder() {
  std::unique_ptr<SoundRecorder> r(new (std::nothrow) SoundRecorder);
  if (r == nullptr || r->Init() != 0) return nullptr;
  return r;
}
