// The GPS receiver as the map engine, the loader, the drawing pass and the
// view's tick reach it: the fix, the look of the position mark, an interface
// whose defaults behave as a receiver with no source and no fix, and the
// tick's operations on the receiver beyond it.
#pragma once

#include <cstdint>

#include "core/serial.h"
#include "mapdata/transform_records.h"
#include "platform/gdi/gdi_types.h"
#include "platform/text/wintypes.h"

class CDC;
class MapEngine;
class MapHost;

// The look of the GPS position mark: a kind (2 the arrow, any other the car)
// and a fill and outline colour for each. 20 bytes, kept in the settings.
#pragma pack(push, 1)
struct GpsMarkColours {
  COLORREF Fill;
  COLORREF Outline;
};

struct GpsMarkStyle {
  std::int32_t Kind;
  GpsMarkColours Car;
  GpsMarkColours Arrow;

  // Kind 1, both pairs fill red (0x0000FF), outline black.
  void SetDefaults() {
    Kind = 1;
    Car = {0x0000FF, 0x000000};
    Arrow = {0x0000FF, 0x000000};
  }
  // The pair of the current kind: the arrow's for kind 2, else the car's.
  const GpsMarkColours& GetColors() const { return Kind == 2 ? Arrow : Car; }
};
#pragma pack(pop)
static_assert(sizeof(GpsMarkStyle) == 20, "GpsMarkStyle is 20 bytes");

#pragma pack(push, 1)
// One position, copied byte by byte.
struct GpsFix {
  double x;        // projected metres
  double y;
  double z;        // height, metres
  double heading;  // radians counter-clockwise from east, 0..2 pi
  double speed;    // km/h
  std::int32_t time;  // seconds since midnight; -1: no fix
  std::int32_t spare;

  // All fields 0, time -1.
  void Reset() {
    x = y = z = heading = speed = 0.0;
    time = -1;
    spare = 0;
  }
};
#pragma pack(pop)
static_assert(sizeof(GpsFix) == 48, "GpsFix is five doubles and two int32");

class GpsReceiverBase {
 public:
  // What Poll gives at the end of a replayed log.
  static constexpr int kReplayEnded = 1;

  virtual ~GpsReceiverBase() = default;

  // 1 when the receiver has an open GPS source.
  virtual int IsActive() { return 0; }
  // Copies the current fix into the last-drawn fix.
  virtual void KeepLastDrawn() {}
  // Reads the receiver's settings keys; non-zero on a failure.
  virtual int LoadSettings(MapEngine* /*engine*/) { return 0; }
  // Reads and parses the input, reporting through the host; kReplayEnded at
  // the end of a replayed log, else 0.
  virtual int Poll(MapHost* /*host*/) { return 0; }
  // Draws the position mark at the current fix; 0.
  virtual int DrawMark(CDC* /*dc*/, ScreenTransform /*transform*/) { return 0; }
  // The map follows the GPS position.
  virtual int GetFollow() { return 1; }
  virtual void SetFollow(int /*on*/) {}
  // The map is drawn heading-up.
  virtual int GetHeadingUp() { return 0; }
  virtual void SetHeadingUp(int /*on*/) {}
  // 1 when the current fix has a time of day.
  virtual int HasFix() { return 0; }
  // The current fix, or none.
  virtual const GpsFix* GetFix() { return nullptr; }
  // The route start (finish) follows the GPS position.
  virtual int GetFlagStartGPS() { return 0; }
  virtual int GetFlagFinishGPS() { return 0; }
};

// The counters of the status line: satellites with signal, the speed and
// the last fix's latitude and longitude as degrees, minutes and seconds.
struct GpsTickStatus {
  std::int32_t SatellitesWithSignal = 0;
  std::int32_t Speed = 0;  // km/h
  double LatDeg = 0, LatMin = 0, LatSec = 0;
  double LonDeg = 0, LonMin = 0, LonSec = 0;
};

// What the view's periodic tick needs of the GPS receiver beyond the
// receiver's drawing interface: its counters and last position, the port
// settings that the framing scan steps through, reconnecting, saving its
// settings and opening it again after a replay. Its defaults behave as a
// receiver that is switched off.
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

// The service slot (core/service_slot.h) through which the tick finds the
// receiver's tick operations for an engine (none: the receiver answers as
// switched off).
struct GpsTickAccessProvider {
  GpsTickAccess* (*ForEngine)(MapEngine* engine) = nullptr;
};
