// Recording of voice notes: an interface whose defaults behave as a recorder
// without a device.
#pragma once

#include <cstdint>

#include "platform/text/wintypes.h"

class SoundRecorderBase {
 public:
  virtual ~SoundRecorderBase() = default;

  // Starts recording for the file at path, telling window (MM_WIM_DATA)
  // when the buffer is full; 0, or a non-zero failure with nothing
  // recording.
  virtual int Start(HWND /*window*/, const WCHAR* /*path*/) { return -1; }
  // While recording: stops and writes the file; 0 when it was written, -1
  // otherwise.
  virtual int StopAndSave() { return -1; }
  // Chooses the device; 0, or -1 when none fits.
  virtual int Init() { return -1; }
  virtual void FreeBuffer() {}
  // The device's format bits (WAVE_FORMAT_1M08 ...) and the one selected.
  virtual DWORD GetFormats() { return 0; }
  virtual DWORD GetFormat() { return 0; }
  // Selects the lowest of the bits; 0, or -1 when the device lacks it or it
  // is none of the twelve.
  virtual int SetFormat(DWORD /*bits*/) { return -1; }
};
