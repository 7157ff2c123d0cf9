// The recorder of voice notes: one note of at most 60 seconds from the first
// wave-input device that records 11025 Hz mono 8-bit, written as a RIFF
// WAVE file with an 18-byte format chunk (46-byte header).
#pragma once

#include <cstdint>
#include <memory>

#include "search/sound_recorder_base.h"
#include "platform/audio/mmsystem.h"

// Room of a recording's path, the terminator included.
inline constexpr int kRecorderPathSize = 260;
// The longest note.
inline constexpr DWORD kRecordSeconds = 60;

class SoundRecorder : public SoundRecorderBase {
 public:
  SoundRecorder();
  ~SoundRecorder() override;
  SoundRecorder(const SoundRecorder&) = delete;
  SoundRecorder& operator=(const SoundRecorder&) = delete;

  // Refused (MMSYSERR_ALLOCATED) while recording, so that the buffer the
  // device fills is never freed under it; without a device
  // MMSYSERR_BADDEVICEID. Any failure after the device opened closes it
  // again and leaves recording off.
  int Start(HWND window, const WCHAR* path) override;
  // Stops the device first, then writes the header and exactly the bytes
  // recorded (no pad byte after an odd count), replacing an old file; the
  // file layer reports a file that cannot be made. Nothing recorded, or a
  // write that failed, leaves no file (-1). The buffer is kept.
  int StopAndSave() override;
  // Abandons a recording that runs, frees the buffer and takes the first
  // device offering 11025 Hz mono 8-bit, with that format selected.
  int Init() override;
  void FreeBuffer() override;
  DWORD GetFormats() override;
  DWORD GetFormat() override;
  // Also -1 while recording.
  int SetFormat(DWORD bits) override;

  int IsRecording() const { return recording_; }
  const WAVEFORMATEX& Format() const { return format_; }
  // The buffer's size for the selected format.
  DWORD BufferBytes() const;

 private:
  // Stops, empties and closes the open device; recording off.
  void CloseDevice();

  WCHAR path_[kRecorderPathSize];
  int device_;
  std::unique_ptr<BYTE[]> buffer_;
  int found_;
  int recording_;
  WAVEINCAPSW caps_;
  HWAVEIN handle_;
  WAVEFORMATEX format_;
  WAVEHDR header_;
  DWORD formatBit_;
};

// The 46-byte header of a recording of bytes samples in the format.
void WaveFileHeader(const WAVEFORMATEX& format, DWORD bytes, BYTE out[46]);

// A new recorder with its device chosen; none when no device fits or memory
// is short.
std::unique_ptr<SoundRecorderBase> CreateSoundRecorder();
