// The GPS receiver as the map engine, the loader, the drawing pass and the
// view's tick reach it: the fix, the look of the position mark, an interface
// whose defaults behave as a receiver with no source and no fix, and the
// tick's operations on the receiver beyond it.
#pragma once

#include <cstdint>

#include "core/arrays.h"
#include "core/serial.h"
#include "mapdata/transform_records.h"
#include "platform/gdi/gdi_types.h"
#include "platform/text/wintypes.h"
#include "platform/text/wstr.h"

class CDC;
class MapEngine;
class MapHost;
class ProjectionParams;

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

// The receiver's port and log settings: one record inside the receiver,
// copied whole into the GPS settings dialog and back.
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
  void SetDefaults() {
    Port.SetDefaults();
    wcscpy(ReplayFile, u"playgps.log");
    ReplayOn = 0;
    ReplayLoop = 0;
    ReplaySpeed = 1;
    wcscpy(RecordFile, u"writegps.log");
    RecordOn = 0;
    RecordAppend = 0;
    MapFolder[0] = 0;
  }
};

// The receiver's counters since it was last opened or closed.
struct GpsStatus {
  std::uint32_t BytesReceived;
  std::uint32_t ValidFixes;       // position sentences accepted as fixes
  std::uint32_t SentencesParsed;  // sentences the parser took
  std::int32_t SatellitesUsed;
  std::int32_t SatellitesInView;      // of the last complete list
  std::int32_t SatellitesWithSignal;  // of the last complete list
  std::int32_t Unused;
  std::int32_t Speed;  // km/h, whole
  double LatDeg, LatMin, LatSec;  // of the last fix, the sign on the degrees
  double LonDeg, LonMin, LonSec;

  void Reset() { *this = GpsStatus{}; }
};

// The speed-dependent map scale of the automatic scale.
struct SpeedScaleEntry {
  std::int32_t Speed;  // km/h
  std::int32_t Spare;
  double Scale;
};

class SpeedScaleTable : public TypedArray<SpeedScaleEntry> {
 public:
  // 30 -> 1.0, 60 -> 2.0, 90 -> 3.0, 120 -> 4.0 (growth step 16), not used.
  void SetDefaults() {
    Free();
    Use = 0;
    SetGrowStep(16);
    for (int i = 1; i <= 4; ++i) Append(SpeedScaleEntry{30 * i, 0, static_cast<double>(i)});
  }
  // From the first entry whose speed is not above the one before it, that
  // entry and every later one get speed 0.
  void MakeSpeedsRise() {
    for (int i = 1; i < count_; ++i) {
      if (data_[i].Speed > data_[i - 1].Speed) continue;
      for (int j = i; j < count_; ++j) data_[j].Speed = 0;
      return;
    }
  }

  std::int32_t Use = 0;
};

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

  // Opens the source of the port settings (and the record file when
  // recording); 0, or -1 after the receiver's own message.
  virtual int Open() { return -1; }
  // Closes the source and the record file; fixes and counters are reset. 0.
  virtual int Close() { return 0; }
  // Writes the receiver's settings keys; -1 without an engine.
  virtual int SaveSettings() { return -1; }
  // The port and log settings, changed in place by the view and the
  // dialogs; none without.
  virtual GpsPortSettings* GetPortSettings() { return nullptr; }
  virtual SpeedScaleTable* GetSpeedScale() { return nullptr; }
  // Re-creates the port source; 1 when a source is open afterwards.
  virtual int Reconnect() { return 0; }
  // Moves the projection so that the current fix lies at the point
  // (metres); -1 without a fix.
  virtual int CorrectPosition(double /*x*/, double /*y*/) { return -1; }
  virtual const GpsStatus* GetStatus() { return nullptr; }
  // The counters as a text of three lines.
  virtual const WCHAR* GetStatusText() { return u""; }
  virtual DWORD GetBytesReceived() { return 0; }
  virtual DWORD GetFixCount() { return 0; }
  // Lines whose checksum matched since the receiver was opened: a receiver
  // that sends them is on the right serial framing, with a fix or without.
  virtual DWORD GetCheckedLines() { return 0; }
  virtual void SetFlagStartGPS(int /*on*/) {}
  virtual void SetFlagFinishGPS(int /*on*/) {}
  // The switched-on word of the port settings.
  virtual int GetOnOff() { return 0; }
  virtual void SetOnOff(int /*on*/) {}
  // A word that stays 0.
  virtual int GetReserved() { return 0; }
  // The redraw thresholds in metres (the second for orthophoto layers).
  virtual int GetMaxOffRedraw() { return 5; }
  virtual int GetMaxOffRedrawOrto() { return 15; }
  // The projection the fixes are projected through; none until bound.
  virtual ProjectionParams* GetProjection() { return nullptr; }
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
  // Lines whose checksum matched since the receiver was opened.
  virtual DWORD GetCheckedLines() { return 0; }
};

// The service slot (core/service_slot.h) through which the tick finds the
// receiver's tick operations for an engine (none: the receiver answers as
// switched off).
struct GpsTickAccessProvider {
  GpsTickAccess* (*ForEngine)(MapEngine* engine) = nullptr;
};
