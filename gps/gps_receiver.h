// The GPS receiver: turns the bytes of its source (the serial port or a
// replayed log) into fixes in projected metres with a heading, keeps the
// counters of the status displays, records the bytes to a log when asked,
// paces a replay, draws the position mark and keeps its settings keys.
// Everything here runs on the user-interface thread; only the port source
// has a thread of its own.
#pragma once

#include <cstdint>
#include <memory>

#include "core/stream.h"
#include "gps/gps_receiver_base.h"
#include "gps/gps_source.h"
#include "gps/nmea_parser.h"

class ProjectionParams;
struct SettingsPair;

class GpsReceiver : public GpsReceiverBase {
 public:
  static constexpr int kPollBytes = 16384;

  GpsReceiver();
  ~GpsReceiver() override;
  GpsReceiver(const GpsReceiver&) = delete;
  GpsReceiver& operator=(const GpsReceiver&) = delete;

  int IsActive() override { return source_ != nullptr ? 1 : 0; }
  void KeepLastDrawn() override { lastDrawn_ = current_; }
  // Opens the source of the settings and, with recording on, the record
  // file; -1 after message 41236 (replay) or 41237 (port) when the source
  // cannot be opened. A record file that cannot be opened shows 41238 and
  // leaves the source open (0).
  int Open() override;
  // Resets the fixes and the counters, closes the source and the record
  // file. 0.
  int Close() override;
  // Binds the receiver to the engine (none: unbound) and reads its keys. 0.
  int LoadSettings(MapEngine* engine) override;
  // Writes its keys; -1 without an engine.
  int SaveSettings() override;
  GpsPortSettings* GetPortSettings() override { return &port_; }
  SpeedScaleTable* GetSpeedScale() override { return &speedScale_; }
  // -1 while a poll or a reconnect runs; else the bytes waiting are taken
  // and parsed: kReplayEnded when a replayed log has ended, else 0 (-1
  // without a source or while switched off).
  int Poll(MapHost* host) override;
  // A new port source from the settings (also while recording); a replay
  // is left as it is. 1 when a source is open afterwards.
  int Reconnect() override;
  int DrawMark(CDC* dc, ScreenTransform transform) override;
  int GetFollow() override { return follow_; }
  void SetFollow(int on) override { follow_ = on; }
  int GetHeadingUp() override { return headingUp_; }
  void SetHeadingUp(int on) override { headingUp_ = on; }
  // Moves the projection so that the fix lies at (x, y) metres and saves
  // its keys; -1 without a fix.
  int CorrectPosition(double x, double y) override;
  int HasFix() override { return current_.time != -1 ? 1 : 0; }
  // Never none; HasFix says whether it holds a fix.
  const GpsFix* GetFix() override { return &current_; }
  const GpsStatus* GetStatus() override { return &status_; }
  // "Принято байт ..." with the counters (string 41254).
  const WCHAR* GetStatusText() override;
  DWORD GetBytesReceived() override { return status_.BytesReceived; }
  DWORD GetFixCount() override { return status_.ValidFixes; }
  DWORD GetCheckedLines() override { return parser_.GetCounts().ChecksumOk - checkedBase_; }
  int GetFlagStartGPS() override { return flagStartGps_; }
  void SetFlagStartGPS(int on) override { flagStartGps_ = on; }
  int GetFlagFinishGPS() override { return flagFinishGps_; }
  void SetFlagFinishGPS(int on) override { flagFinishGps_ = on; }
  int GetOnOff() override { return port_.Port.switchedOn; }
  void SetOnOff(int on) override { port_.Port.switchedOn = on; }
  int GetReserved() override { return reserved_; }
  int GetMaxOffRedraw() override { return maxOffRedraw_; }
  int GetMaxOffRedrawOrto() override { return maxOffRedrawOrto_; }
  ProjectionParams* GetProjection() override { return projection_; }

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
