// Recording a voice note into a RIFF WAVE file from the wave-input device,
// in one of the twelve formats of the device's capabilities (WAVE_FORMAT_1M08
// .. WAVE_FORMAT_4S16: 11, 22 or 44 kHz, mono or stereo, 8 or 16 bits).
//
// The samples go into one buffer of kMaxSeconds; a longer recording keeps
// its first kMaxSeconds. The file is written by StopAndSave with a 46-byte
// header (RIFF, an 18-byte "fmt " chunk, "data").
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/mmsystem.h"
#include "platform/text/wintypes.h"

class SoundRecorder {
 public:
  static constexpr int kMaxSeconds = 120;

  SoundRecorder(const SoundRecorder&) = delete;
  SoundRecorder& operator=(const SoundRecorder&) = delete;
  // Stops a recording in progress without saving it.
  ~SoundRecorder();

  // The formats the device supports, and the current one (the first
  // supported at the start).
  DWORD GetSupportedFormats() const { return supported_; }
  DWORD GetFormat() const { return format_; }
  // 0 when the bit is set now or already was, -1 for a bit the device does
  // not support (or more than one bit); not while recording.
  int SetFormat(DWORD bit);
  // Starts recording for the file at path (kept until StopAndSave); the
  // window is told of the device's buffers (MM_WIM_*), may be none. 0, or
  // -1 while recording or when the device cannot be opened.
  int Start(HWND window, const WCHAR* path);
  // Stops and writes the file; 0, or -1 when nothing was recording, nothing
  // was recorded or the file cannot be written (no file is left then).
  int StopAndSave();
  bool IsRecording() const { return device_ != nullptr; }

 private:
  friend std::unique_ptr<SoundRecorder> CreateSoundRecorder();
  explicit SoundRecorder(DWORD supported);
  void CloseDevice();

  DWORD supported_;
  DWORD format_;
  HWAVEIN device_ = nullptr;
  WAVEFORMATEX wave_{};
  WAVEHDR header_{};
  std::vector<char> samples_;
  std::vector<WCHAR> path_;
};

// The recorder of the first input device; none when there is no device or
// it supports none of the twelve formats.
std::unique_ptr<SoundRecorder> CreateSoundRecorder();

// The wave format of one capability bit; false for no single known bit.
bool WaveFormatOfBit(DWORD bit, WAVEFORMATEX* format);
