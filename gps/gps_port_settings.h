// The GPS receiver's port and log settings: one record inside the receiver,
// copied whole into the GPS settings dialog and back.
#pragma once

#include <cstdint>

#include "core/serial.h"
#include "platform/text/wintypes.h"

struct GpsPortSettings {
  static constexpr int kFileNameSize = 256;
  static constexpr int kFolderSize = 258;

  // The serial part. Here its first word is the receiver's switched-on word
  // (while 0 the receiver's poll does nothing), and its auto-setup word
  // lets the view's tick scan the serial framings.
  ComPortSettings Port;
  WCHAR ReplayFile[kFileNameSize];  // relative to the map folder
  std::int32_t ReplayOn;
  std::int32_t ReplayLoop;
  std::int32_t ReplaySpeed;  // speed factor of the replay: 1, 4 or 8
  WCHAR RecordFile[kFileNameSize];  // relative to the map folder
  std::int32_t RecordOn;
  std::int32_t RecordAppend;  // append instead of replacing
  WCHAR MapFolder[kFolderSize];  // ends with "\"

  // The port's defaults, "playgps.log" and "writegps.log", replay and
  // recording off, speed factor 1, no folder.
  void SetDefaults();
};

// The 15 baud rates the receiver accepts.
bool IsGpsBaudRate(std::int32_t rate);
// A port number outside 0..9 becomes 1; a baud rate not among the 15
// becomes 4800.
void ValidatePortSettings(GpsPortSettings* settings);
