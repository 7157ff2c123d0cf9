/*
 * Records sound from an input device into one memory buffer and writes it out as a WAV file.
 * CreateSoundRecorder gives a recorder only if device 0 reports one of the known PCM formats;
 * SetFormat may then pick another of them, Start opens the device and hands it the buffer, and
 * StopAndSave ends the recording and writes the file. device_ is null while no device is open, and
 * CloseDevice brings it back to that state.
 */
#include "search/dialogs/sound_recorder.h"

#include <cstring>

#include "platform/os/files.h"
#include "platform/os/handles.h"
#include "platform/text/wstr.h"

namespace {

constexpr DWORD kAllFormats = 0xFFFu;

void Put16(std::vector<BYTE>& out, unsigned v) {
  out.push_back(static_cast<BYTE>(v & 0xFF));
  out.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
}
void Put32(std::vector<BYTE>& out, DWORD v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(std::vector<BYTE>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WaveFormatOfBit(DWORD bit, WAVEFORMATEX* format) {
  if (format == nullptr || bit == 0 || (bit & (bit - 1)) != 0 || (bit & kAllFormats) == 0) return false;
  // The bit's index encodes the format: its bit 0 means stereo, its bit 1 means 16-bit samples,
  // and the rest picks the rate. For 0x400 the index is 10, which gives mono, 16 bits and
  // kRates[2], so 2 bytes a block and 88200 a second.
  int index = 0;
  while ((bit >> index) != 1) ++index;
  static constexpr DWORD kRates[] = {11025, 22050, 44100};
  const WORD channels = (index & 1) != 0 ? 2 : 1;
  const WORD bits = (index & 2) != 0 ? 16 : 8;
  format->wFormatTag = WAVE_FORMAT_PCM;
  format->nChannels = channels;
  format->nSamplesPerSec = kRates[index / 4];
  format->nBlockAlign = static_cast<WORD>(channels * bits / 8);
  format->nAvgBytesPerSec = format->nSamplesPerSec * format->nBlockAlign;
  format->wBitsPerSample = bits;
  format->cbSize = 0;
  return true;
}

std::unique_ptr<SoundRecorder> CreateSoundRecorder() {
  if (waveInGetNumDevs() < 1) return nullptr;
  WAVEINCAPSW caps{};
  if (waveInGetDevCapsW(0, &caps, sizeof caps) != MMSYSERR_NOERROR) return nullptr;
  const DWORD supported = caps.dwFormats & kAllFormats;
  if (supported == 0) return nullptr;
  return std::unique_ptr<SoundRecorder>(new SoundRecorder(supported));
}

// Starts with the lowest supported format: x & (~x + 1) keeps the lowest set bit, so 0xC gives 4.
SoundRecorder::SoundRecorder(DWORD supported) : supported_(supported), format_(supported & (~supported + 1)) {}

SoundRecorder::~SoundRecorder() { CloseDevice(); }

int SoundRecorder::SetFormat(DWORD bit) {
  if (IsRecording() || bit == 0 || (bit & (bit - 1)) != 0 || (bit & supported_) == 0) return -1;
  format_ = bit;
  return 0;
}

int SoundRecorder::Start(HWND window, const WCHAR* path) {
  if (IsRecording() || path == nullptr || path[0] == 0 || !WaveFormatOfBit(format_, &wave_)) return -1;
  const DWORD flags = window != nullptr ? CALLBACK_WINDOW : CALLBACK_NULL;
  if (waveInOpen(&device_, WAVE_MAPPER, &wave_, reinterpret_cast<DWORD_PTR>(window), 0, flags) != MMSYSERR_NOERROR) {
    device_ = nullptr;
    return -1;
  }
  // The buffer holds kMaxSeconds of sound and mustn't be resized while recording, because the
  // device writes straight into it.
  samples_.assign(static_cast<std::size_t>(wave_.nAvgBytesPerSec) * kMaxSeconds, 0);
  header_ = WAVEHDR{};
  header_.lpData = samples_.data();
  header_.dwBufferLength = static_cast<DWORD>(samples_.size());
  if (waveInPrepareHeader(device_, &header_, sizeof header_) != MMSYSERR_NOERROR ||
      waveInAddBuffer(device_, &header_, sizeof header_) != MMSYSERR_NOERROR ||
      waveInStart(device_) != MMSYSERR_NOERROR) {
    CloseDevice();
    return -1;
  }
  path_.assign(path, path + wcslen(path) + 1);
  return 0;
}

void SoundRecorder::CloseDevice() {
  if (device_ == nullptr) return;
  // The reset returns the queued buffer; until then it can't be unprepared, and the device refuses
  // to close.
  waveInReset(device_);
  waveInUnprepareHeader(device_, &header_, sizeof header_);
  waveInClose(device_);
  device_ = nullptr;
}

int SoundRecorder::StopAndSave() {
  if (!IsRecording()) return -1;
  waveInReset(device_);
  // The reset has completed the buffer, so its byte count is final; with nothing recorded no file
  // is made.
  const DWORD recorded = header_.dwBytesRecorded <= samples_.size() ? header_.dwBytesRecorded : 0;
  CloseDevice();
  if (recorded == 0) return -1;
  std::vector<BYTE> file;
  file.reserve(46 + recorded);
  PutTag(file, "RIFF");
  // 46 header bytes come before the samples, and the RIFF size leaves out its own tag and length:
  // 1000 recorded bytes give 1038 here and a file of 1046.
  Put32(file, 38 + recorded);
  PutTag(file, "WAVE");
  PutTag(file, "fmt ");
  Put32(file, 18);
  Put16(file, wave_.wFormatTag);
  Put16(file, wave_.nChannels);
  Put32(file, wave_.nSamplesPerSec);
  Put32(file, wave_.nAvgBytesPerSec);
  Put16(file, wave_.nBlockAlign);
  Put16(file, wave_.wBitsPerSample);
  Put16(file, 0);
  PutTag(file, "data");
  Put32(file, recorded);
  file.insert(file.end(), samples_.begin(), samples_.begin() + recorded);
  samples_.clear();
  HANDLE out = CreateFileW(path_.data(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) return -1;
  DWORD written = 0;
  const BOOL ok = WriteFile(out, file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
  CloseHandle(out);
  // A partly written file is deleted, so a failed save doesn't leave a truncated recording under
  // the chosen path.
  if (!ok || written != file.size()) {
    DeleteFileW(path_.data());
    return -1;
  }
  return 0;
}
