// The GPS receiver: turns the bytes of its source (the serial port or a
// replayed log) into fixes in projected metres with a heading, keeps the
// counters of the status displays, records the bytes to a log when asked,
// paces a replay, draws the position mark and keeps its settings keys.
// Everything here runs on the user-interface thread; only the port source
// has a thread of its own.
#pragma once

#include <cstdint>
#include <memory>

#include "core/arrays.h"
#include "core/stream.h"
#include "gps/gps_port_settings.h"
#include "gps/gps_receiver.h"
#include "gps/gps_source.h"
#include "gps/nmea_parser.h"

class MapRendererBase;
class ProjectionParams;
struct SettingsPair;

// The counters since the receiver was last opened or closed.
struct GpsStatus {
  std::uint32_t BytesReceived;
  std::uint32_t ValidFixes;
  std::uint32_t SentencesParsed;
  std::int32_t SatellitesUsed;
  std::int32_t SatellitesInView;
  std::int32_t SatellitesWithSignal;
  std::int32_t Unused;
  std::int32_t Speed;  // km/h, whole
  double LatDeg, LatMin, LatSec;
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
  // 30 -> 1.0, 60 -> 2.0, 90 -> 3.0, 120 -> 4.0, not used.
  void SetDefaults();
  // From the first entry whose speed is not above the one before it, that
  // entry and every later one get speed 0.
  void MakeSpeedsRise();

  std::int32_t Use = 0;
};

class GpsReceiverWork : public GpsReceiver {
 public:
  static constexpr int kPollBytes = 16384;

  GpsReceiverWork();
  ~GpsReceiverWork() override;
  GpsReceiverWork(const GpsReceiverWork&) = delete;
  GpsReceiverWork& operator=(const GpsReceiverWork&) = delete;

  int IsActive() override { return source_ != nullptr ? 1 : 0; }
  void KeepLastDrawn() override { lastDrawn_ = current_; }
  // Opens the source of the settings and, with recording on, the record
  // file; -1 after message 41236 (replay) or 41237 (port) when the source
  // cannot be opened. A record file that cannot be opened shows 41238 and
  // leaves the source open (0).
  int Open();
  // Resets the fixes and the counters, closes the source and the record
  // file. 0.
  int Close();
  int IsOpen() { return IsActive(); }
  // Binds the receiver to the engine (none: unbound) and reads its keys. 0.
  int LoadSettings(MapEngine* engine) override;
  // Writes its keys; -1 without an engine.
  int SaveSettings();
  GpsPortSettings* GetPortSettings() { return &port_; }
  SpeedScaleTable* GetSpeedScale() { return &speedScale_; }
  int Shutdown() { return Close(); }
  // -1 while a poll or a reconnect runs; else the bytes waiting are taken
  // and parsed: 1 when a replayed log has ended, else 0 (-1 without a
  // source or while switched off).
  int Poll(MapHost* host) override;
  // A new port source from the settings (also while recording); a replay
  // is left as it is. 1 when a source is open afterwards.
  int Reconnect();
  int DrawMark(CDC* dc, ScreenTransform transform) override;
  int GetFollow() override { return follow_; }
  void SetFollow(int on) override { follow_ = on; }
  int GetHeadingUp() override { return headingUp_; }
  void SetHeadingUp(int on) override { headingUp_ = on; }
  // Moves the projection so that the fix lies at (x, y) metres and saves
  // its keys; -1 without a fix.
  int CorrectPosition(double x, double y);
  int HasFix() override { return current_.time != -1 ? 1 : 0; }
  const GpsFix* GetFix() override { return &current_; }
  const GpsFix* GetCurrentFix() { return &current_; }
  const GpsStatus* GetStatus() { return &status_; }
  // "Принято байт ..." with the counters (string 41254).
  const WCHAR* GetStatusText();
  DWORD GetBytesReceived() { return status_.BytesReceived; }
  DWORD GetFixCount() { return status_.ValidFixes; }
  // Lines whose checksum matched since the receiver was opened: a receiver
  // that sends them is on the right serial framing, fix or not.
  DWORD GetCheckedLines() { return parser_.GetCounts().ChecksumOk - checkedBase_; }
  int GetFlagStartGPS() override { return flagStartGps_; }
  void SetFlagStartGPS(int on) { flagStartGps_ = on; }
  int GetFlagFinishGPS() override { return flagFinishGps_; }
  void SetFlagFinishGPS(int on) { flagFinishGps_ = on; }
  int GetOnOff() { return port_.Port.switchedOn; }
  void SetOnOff(int on) { port_.Port.switchedOn = on; }
  int GetReserved() { return reserved_; }
  int GetMaxOffRedraw() { return maxOffRedraw_; }
  int GetMaxOffRedrawOrto() { return maxOffRedrawOrto_; }
  ProjectionParams* GetProjection() { return projection_; }

  NmeaParser* GetParser() { return &parser_; }

 private:
  int ProcessInput(MapHost* host);
  void TakeFix(const NmeaDataRecord& d);
  void WorkOutHeading(const NmeaDataRecord& d);
  void ReadKeys(SettingsPair* pair);
  void OpenRecordFile();
  void ResetFixes();

  std::int32_t maxOffRedraw_ = 5;       // metres
  std::int32_t maxOffRedrawOrto_ = 15;  // metres
  std::int32_t flagStartGps_ = 1;
  std::int32_t flagFinishGps_ = 1;
  MapEngine* engine_ = nullptr;
  double unitFactor_ = 1.0;  // metres per world unit
  std::int32_t reserved_ = 0;
  GpsFix current_;
  GpsFix previous_;
  GpsFix lastDrawn_;
  GpsStatus status_;
  WCHAR statusText_[256] = {};
  BYTE bytes_[kPollBytes + 1] = {};
  std::unique_ptr<GpsSource> source_;
  FileHandle record_;
  GpsPortSettings port_;
  NmeaParser parser_;
  std::uint32_t checkedBase_ = 0;
  ProjectionParams* projection_ = nullptr;
  SpeedScaleTable speedScale_;
  std::int32_t follow_ = 1;
  std::int32_t headingUp_ = 0;
  std::int32_t polling_ = 0;
  std::int32_t reconnecting_ = 0;
};
