// What the view's periodic tick needs of the GPS receiver beyond the
// receiver's drawing interface: its counters and last position, the port
// settings that the framing scan steps through, reconnecting, saving its
// settings and opening it again after a replay. The GPS receiver supplies
// it through the provider; without one the tick treats the receiver as
// switched off.
#pragma once

#include <cstdint>

#include "core/serial.h"
#include "platform/text/wintypes.h"

class MapEngine;

// The counters of the status line: satellites with signal, the speed and
// the last fix's latitude and longitude as degrees, minutes and seconds.
struct GpsTickStatus {
  std::int32_t SatellitesWithSignal = 0;
  std::int32_t Speed = 0;  // km/h
  double LatDeg = 0, LatMin = 0, LatSec = 0;
  double LonDeg = 0, LonMin = 0, LonSec = 0;
};

class GpsTickAccess {
 public:
  virtual ~GpsTickAccess() = default;
  // 1 while a source is open.
  virtual int IsOpen() { return 0; }
  virtual DWORD GetBytesReceived() { return 0; }
  // Positions accepted as fixes since the receiver was opened.
  virtual DWORD GetFixCount() { return 0; }
  // The status line's counters, none when not available.
  virtual const GpsTickStatus* GetStatus() { return nullptr; }
  // The serial part of the port settings (its first word is the
  // switched-on word), changed in place by the framing scan; none without.
  virtual ComPortSettings* GetPortSettings() { return nullptr; }
  // Replay and recording switched off in the port settings.
  virtual void StopReplayAndRecord() {}
  // Re-creates the port source; 1 when a source is open afterwards.
  virtual int Reconnect() { return 0; }
  virtual int SaveSettings() { return -1; }
  // Opens the source; 0, or -1 after the receiver's own message.
  virtual int Open() { return -1; }
};

// The receiver's tick operations for an engine, or none.
using GpsTickAccessProvider = GpsTickAccess* (*)(MapEngine* engine);
// Installs the provider (none: no receiver answers); returns the previous one.
GpsTickAccessProvider SetGpsTickAccessProvider(GpsTickAccessProvider provider);
GpsTickAccess* GetGpsTickAccess(MapEngine* engine);

// The next serial framing of the scan: parity 0..4 for each stop-bit value
// 0..2 for each of 7 and 8 data bits.
void StepSerialFraming(ComPortSettings* settings);
