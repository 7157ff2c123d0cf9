/*
 * Turns the bytes of a GPS source into projected fixes and draws the position mark from them.
 * LoadSettings binds the engine with its projection and fills the port settings from which Open
 * builds the source. Poll feeds bytes to the parser; an accepted position goes to TakeFix, which
 * moves current_ to previous_, projects the new point and lets WorkOutHeading compare the two.
 * DrawMark copies current_ to lastDrawn_, and a replay measures from there how far it may run
 * before it pauses for a redraw.
 */
#include "gps/gps_receiver.h"

#include <cmath>
#include <numbers>

#include "core/messages.h"
#include "core/resstring.h"
#include "core/settings.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "mapdata/projection_params.h"
#include "platform/text/cnum.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "render/map_renderer_base.h"
#include "render/screen_transform.h"
#include "res/strings_gps.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kReplayBytesPerStep = 300;  // per tick and speed factor
constexpr double kStillMetres = 4.0;      // moves within this keep the heading

// Appends b to the path of size MAX_PATH; false when it does not fit.
bool JoinPath(WCHAR* path, const WCHAR* a, const WCHAR* b) {
  const std::size_t na = wcsnlen(a, MAX_PATH);
  const std::size_t nb = wcsnlen(b, MAX_PATH);
  // The terminator needs a place too, hence >= and not >. On failure the path is left unwritten.
  if (na + nb >= MAX_PATH) return false;
  for (std::size_t i = 0; i < na; ++i) path[i] = a[i];
  for (std::size_t i = 0; i < nb; ++i) path[na + i] = b[i];
  path[na + nb] = 0;
  return true;
}

// The direction of (dx, dy) in 0..2 pi.
double Direction(double dx, double dy) {
  // Handled apart because the quotient below would divide by zero; no movement at all gives 0.
  if (dx == 0.0) return dy > 0.0 ? kPi / 2 : (dy < 0.0 ? 3 * kPi / 2 : 0.0);
  double a = std::atan(dy / dx);
  // atan covers only the right half-plane. (-1, -1) gives pi/4 and is turned to 5 pi/4; (1, -1)
  // gives -pi/4 and becomes 7 pi/4.
  if (dx < 0.0) {
    a += kPi;
  } else if (dy < 0.0) {
    a += 2 * kPi;
  }
  return a;
}

const ProjectionParams& DefaultProjection() {
  static const ProjectionParams params;
  return params;
}

}  // namespace

// The receiver.

GpsReceiver::GpsReceiver() {
  ResetFixes();
  status_.Reset();
  port_.SetDefaults();
  speedScale_.SetDefaults();
}

GpsReceiver::~GpsReceiver() { Close(); }

void GpsReceiver::ResetFixes() {
  current_.Reset();
  previous_.Reset();
  lastDrawn_.Reset();
}

int GpsReceiver::Open() {
  ResetFixes();
  status_.Reset();
  // The old source is released before the new one is made, since both may want the same serial
  // port.
  Close();
  source_ = OpenGpsSource(port_);
  if (source_ == nullptr) {
    if (port_.ReplayOn != 0) {
      ShowError(txt::kCannotOpenReplay, port_.ReplayFile);
    } else {
      ShowError(txt::kCannotOpenGpsPort, static_cast<int>(port_.Port.portNumber));
    }
    return -1;
  }
  if (port_.RecordOn != 0) OpenRecordFile();
  return 0;
}

void GpsReceiver::OpenRecordFile() {
  WCHAR path[MAX_PATH];
  bool opened = false;
  if (JoinPath(path, port_.MapFolder, port_.RecordFile)) {
    if (port_.RecordAppend != 0) {
      // Both steps must succeed: without the seek, new bytes would overwrite the start of the old
      // log.
      opened = record_.OpenAlways(path) == 0 && record_.SeekEnd() >= 0;
    } else {
      opened = record_.Create(path) == 0;
    }
  } else {
    // The joined path did not fit and path is still uninitialised, so the bare file name is put
    // there for the message below.
    JoinPath(path, u"", port_.RecordFile);
  }
  if (!opened) {
    // Also drops a file that opened but failed to seek, so that IsOpen keeps ProcessInput from
    // writing to it.
    record_.Close();
    ShowError(txt::kCannotOpenGpsLog, path);
  }
}

int GpsReceiver::Close() {
  ResetFixes();
  status_.Reset();
  if (source_ != nullptr) source_->Close();
  source_.reset();
  record_.Close();
  // The parser's count runs on across sessions. Taking it as the new base restarts GetCheckedLines
  // at 0: after 120 matched lines the base is 120.
  checkedBase_ = parser_.GetCounts().ChecksumOk;
  return 0;
}

int GpsReceiver::Reconnect() {
  if (reconnecting_ != 0) return source_ != nullptr ? 1 : 0;
  // Poll returns -1 while this is set, so it cannot touch source_ during the swap. Fixes, counters
  // and the record file are left as they are, unlike in Open.
  reconnecting_ = 1;
  if (source_ != nullptr) {
    if (source_->IsReplay() == 0) {
      // The old reader has ended before the new one starts.
      source_->Close();
      source_.reset();
      source_ = OpenGpsSource(port_);
    }
  } else if (port_.ReplayOn == 0) {
    source_ = OpenGpsSource(port_);
  }
  reconnecting_ = 0;
  return source_ != nullptr ? 1 : 0;
}

int GpsReceiver::Poll(MapHost* host) {
  // The host is called from within ProcessInput; should that lead back here, the inner call must
  // not reuse bytes_ and the parser halfway through.
  if (polling_ != 0 || reconnecting_ != 0) return -1;
  polling_ = 1;
  const int result = ProcessInput(host);
  polling_ = 0;
  return result;
}

int GpsReceiver::ProcessInput(MapHost* host) {
  if (source_ == nullptr || port_.Port.switchedOn == 0) return -1;
  const bool replay = source_->IsReplay() != 0;
  const int factor = port_.ReplaySpeed > 1 ? port_.ReplaySpeed : 1;
  // Both the byte budget and the redraw distance grow with the replay speed: at speed 4 with a
  // threshold of 5 metres, a tick aims at 1200 bytes and stops beyond 20 metres.
  const int budget = factor * kReplayBytesPerStep;
  const double limit = static_cast<double>(port_.ReplaySpeed) * maxOffRedraw_;
  int taken = 0;
  bool ended = false;
  bool satellitesChanged = false;
  bool fixMade = false;
  bytes_[0] = 0;
  // taken never exceeds n, so the bytes fit and bytes_ has one place left for the final 0. A
  // rewind uses up a pass without storing a byte, so even an empty looping log leaves the loop.
  for (int n = 0; n < kPollBytes; ++n) {
    BYTE b;
    if (source_->ReadByte(&b) < 1) {
      // On a port this only means that nothing is waiting; in a replay it is the end of the log.
      if (!replay) break;
      if (port_.ReplayLoop != 0 && source_->Rewind() == 0) continue;
      ended = true;
      break;
    }
    bytes_[taken++] = b;
    ++status_.BytesReceived;
    const int result = parser_.FeedByte(b);
    if (result > 0) {
      ++status_.SentencesParsed;
      const NmeaDataRecord& d = *parser_.GetData();
      if (d.SatellitesInView != status_.SatellitesInView || d.SatellitesWithSignal != status_.SatellitesWithSignal) {
        status_.SatellitesInView = d.SatellitesInView;
        status_.SatellitesWithSignal = d.SatellitesWithSignal;
        satellitesChanged = true;
      }
      // A position with latitude, longitude and altitude all zero is taken as no position.
      if (result == kNmeaPosition && (d.Latitude != 0.0 || d.Longitude != 0.0 || d.Altitude != 0.0)) {
        TakeFix(d);
        fixMade = true;
        // A replay stops at each step the mark has to be drawn for.
        if (replay && (std::fabs(current_.x - lastDrawn_.x) > limit || std::fabs(current_.y - lastDrawn_.y) > limit)) {
          break;
        }
      }
    }
    // Tested after the byte is taken, so at speed 1 a tick without rewinds can take 302 bytes.
    if (replay && n > budget) break;
  }
  bytes_[taken] = 0;
  // The raw bytes are logged whether or not they formed a sentence, and before the host is told
  // anything.
  if (port_.RecordOn != 0 && taken > 0 && record_.IsOpen()) record_.Write(bytes_, taken);
  if (host != nullptr) {
    if (satellitesChanged) host->Invalidate();
    // Called once per poll with the newest fix, however many were taken in the loop.
    if (fixMade) host->AutoScale(&current_, &lastDrawn_, follow_, current_.heading, headingUp_, 1.0);
  }
  return ended ? kReplayEnded : 0;
}

void GpsReceiver::TakeFix(const NmeaDataRecord& d) {
  // Counted before WorkOutHeading runs, which relies on the first fix being number 1.
  ++status_.ValidFixes;
  status_.SatellitesUsed = d.SatellitesUsed;
  RadiansToDms(d.Latitude, &status_.LatDeg, &status_.LatMin, &status_.LatSec);
  RadiansToDms(d.Longitude, &status_.LonDeg, &status_.LonMin, &status_.LonSec);
  if (d.SpeedGiven != 0) status_.Speed = static_cast<std::int32_t>(d.Speed);
  // Must come before current_ is overwritten, as the heading is worked out from the difference of
  // the two.
  previous_ = current_;
  const ProjectionParams& projection = projection_ != nullptr ? *projection_ : DefaultProjection();
  double x = 0.0, y = 0.0, z = 0.0;
  ProjectForward(projection, d.Latitude, d.Longitude, d.Altitude, &x, &y, &z);
  current_.x = x;
  current_.y = y;
  current_.z = z;
  current_.heading = 0.0;
  current_.time = d.Time;
  // Without a speed in the sentence, current_ keeps the speed of the fix before it.
  if (d.SpeedGiven != 0) current_.speed = d.Speed;
  WorkOutHeading(d);
}

void GpsReceiver::WorkOutHeading(const NmeaDataRecord& d) {
  if (d.CourseGiven != 0) {
    // Degrees clockwise from north to counter-clockwise from east, the
    // course truncated first.
    double h = std::fmod(450.0 - std::trunc(d.Course), 360.0);
    // Negative only for a course beyond 450. Course 0 gives 90 degrees (north), 90.7 is cut to 90
    // and gives 0 (east), 270 gives 180 (west).
    if (h < 0.0) h += 360.0;
    current_.heading = h * kPi / 180.0;
    return;
  }
  // The first fix after a reset has no predecessor (time -1) and keeps the heading 0 set by
  // TakeFix.
  if (previous_.time <= 0) return;
  const double dx = current_.x - previous_.x;
  const double dy = current_.y - previous_.y;
  const double a = Direction(dx, dy);
  // The second fix has no earlier direction to blend with, so its own direction stands in as the
  // previous heading and passes through the smoothing unchanged.
  if (status_.ValidFixes < 3) previous_.heading = a;
  // Over so short a move, position noise would decide the direction, so the old heading stays.
  if (dx >= -kStillMetres && dx <= kStillMetres && dy >= -kStillMetres && dy < kStillMetres) {
    current_.heading = previous_.heading;
    return;
  }
  const ProjectionParams& projection = projection_ != nullptr ? *projection_ : DefaultProjection();
  const double k = projection.SmoothingAngle;
  // Weighted mean of the old and new direction: with k 0.25, 1.0 and 2.0 give 1.25. Angles more
  // than pi apart lie across the 0 line, where a mean would point the wrong way (0.1 and 6.2
  // average 3.15), so the new direction is taken unsmoothed.
  if (std::fabs(a - previous_.heading) <= kPi) {
    current_.heading = (1.0 - k) * previous_.heading + k * a;
  } else {
    current_.heading = a;
  }
}

int GpsReceiver::LoadSettings(MapEngine* engine) {
  unitFactor_ = 1.0;
  engine_ = engine;
  if (engine == nullptr) return 0;
  wcsncpy(port_.MapFolder, engine->MapFolder, GpsPortSettings::kFolderSize - 1);
  // wcsncpy writes no terminator when the folder name fills the space.
  port_.MapFolder[GpsPortSettings::kFolderSize - 1] = 0;
  // Points into the engine, so the shift made by CorrectPosition changes the engine's own
  // projection, and the engine must outlive this use.
  projection_ = &engine->Projection;
  unitFactor_ = static_cast<double>(engine->Config.ScaleFactor);
  // DrawMark divides by this factor; the negated test also catches a NaN.
  if (!(unitFactor_ > 0.0)) unitFactor_ = 1.0;
  ReadKeys(engine->GetSettings());
  return 0;
}

void GpsReceiver::ReadKeys(SettingsPair* pair) {
  char key[32];
  speedScale_.Use = GetSettingInt(pair, "SpeedScale_Use", speedScale_.Use, 1, kSettingsGlobal);
  for (SpeedScaleEntry& e : speedScale_) {
    const int i = static_cast<int>(&e - speedScale_.Data());
    FormatText8(key, sizeof key, "SpeedScale_sc%d", i);
    e.Scale = GetSettingDouble(pair, key, e.Scale, kSettingsByKey);
    FormatText8(key, sizeof key, "SpeedScale_sp%d", i);
    e.Speed = GetSettingInt(pair, key, e.Speed, 1, kSettingsByKey);
  }
  // The speeds are read one by one and may be out of order: 30, 60, 50, 120 becomes 30, 60, 0, 0.
  speedScale_.MakeSpeedsRise();

  NmeaQuality* quality = parser_.GetQuality();
  quality->QualityTest = GetSettingInt(pair, "GPSQuality", 1, 1, kSettingsByKey);
  if (quality->QualityTest < 0) quality->QualityTest = 0;
  quality->MinSatellites = GetSettingInt(pair, "NumberOfSatellitesInUse", 0, 1, kSettingsByKey);
  if (quality->MinSatellites < 0) quality->MinSatellites = 0;

  // The switched-on word is not read from a key, so a reload leaves it as it was.
  ComPortSettings& p = port_.Port;
  p.portNumber = GetSettingInt(pair, "NumberPortGPS", 1, 1, kSettingsByKey);
  if (p.portNumber < 0 || p.portNumber > 9) p.portNumber = 1;
  p.baudRate = GetSettingInt(pair, "SpeedPortGPS", 4800, 1, kSettingsByKey);
  p.parity = GetSettingInt(pair, "ParityPortGPS", 0, 1, kSettingsByKey);
  p.hotStart = GetSettingInt(pair, "HotStartGPS", 1, 1, kSettingsByKey);
  p.setTimeouts = GetSettingInt(pair, "InitTimeOutGPS", 0, 1, kSettingsByKey);
  p.initialise = GetSettingInt(pair, "flInitPortGPS", 1, 1, kSettingsByKey);
  p.dataBits = GetSettingInt(pair, "ByteSizePortGPS", 8, 1, kSettingsByKey);
  p.stopBits = GetSettingInt(pair, "StopBitsPortGPS", 0, 1, kSettingsByKey);
  p.autoSetup = GetSettingInt(pair, "AutoPortGPSPSetUp", 0, 1, kSettingsByKey);

  GetSettingString(pair, "NamePlayFileGPS", u"playgps.log", port_.ReplayFile, GpsPortSettings::kFileNameSize,
                   kSettingsByKey);
  GetSettingInt(pair, "PlayLogFile", 0, 1, kSettingsByKey);
  port_.ReplayOn = 0;  // a map set always starts on the port
  port_.ReplayLoop = GetSettingInt(pair, "PlayCycle", 0, 1, kSettingsByKey);
  port_.ReplaySpeed = GetSettingInt(pair, "SpeedLogFile", 1, 1, kSettingsByKey);
  GetSettingString(pair, "NameWriteFileGPS", u"writegps.log", port_.RecordFile, GpsPortSettings::kFileNameSize,
                   kSettingsByKey);
  port_.RecordOn = GetSettingInt(pair, "WriteLogFile", 0, 1, kSettingsByKey);
  port_.RecordAppend = GetSettingInt(pair, "AppendLogFile", 0, 1, kSettingsByKey);
  maxOffRedraw_ = GetSettingInt(pair, "MaxOffRedrawGPS", 5, 1, kSettingsByKey);
  maxOffRedrawOrto_ = GetSettingInt(pair, "MaxOffRedrawGPSOrto", 15, 1, kSettingsByKey);
  // Has to follow the reads, because the baud rate is stored unchecked above; a stored 0 becomes
  // 4800 here.
  ValidatePortSettings(&port_);
}

int GpsReceiver::SaveSettings() {
  if (engine_ == nullptr) return -1;
  SettingsPair* pair = engine_->GetSettings();
  if (pair == nullptr) return -1;
  char key[32];
  // Key names and flags must match those in ReadKeys, or a saved value is not found again.
  SetSettingInt(pair, "SpeedScale_Use", speedScale_.Use, kSettingsGlobal);
  for (int i = 0; i < speedScale_.Count(); ++i) {
    FormatText8(key, sizeof key, "SpeedScale_sc%d", i);
    SetSettingDouble(pair, key, speedScale_.At(i)->Scale, kSettingsByKey);
    FormatText8(key, sizeof key, "SpeedScale_sp%d", i);
    SetSettingInt(pair, key, speedScale_.At(i)->Speed, kSettingsByKey);
  }
  const ComPortSettings& p = port_.Port;
  SetSettingInt(pair, "NumberPortGPS", p.portNumber, kSettingsByKey);
  SetSettingInt(pair, "SpeedPortGPS", p.baudRate, kSettingsByKey);
  SetSettingInt(pair, "ParityPortGPS", p.parity, kSettingsByKey);
  SetSettingInt(pair, "ByteSizePortGPS", p.dataBits, kSettingsByKey);
  SetSettingInt(pair, "StopBitsPortGPS", p.stopBits, kSettingsByKey);
  SetSettingInt(pair, "AutoPortGPSPSetUp", p.autoSetup, kSettingsByKey);
  SetSettingInt(pair, "HotStartGPS", p.hotStart, kSettingsByKey);
  SetSettingInt(pair, "InitTimeOutGPS", p.setTimeouts, kSettingsByKey);
  SetSettingInt(pair, "flInitPortGPS", p.initialise, kSettingsByKey);
  SetSettingString(pair, "NamePlayFileGPS", port_.ReplayFile, kSettingsByKey);
  SetSettingInt(pair, "PlayLogFile", port_.ReplayOn, kSettingsByKey);
  SetSettingInt(pair, "SpeedLogFile", port_.ReplaySpeed, kSettingsByKey);
  SetSettingInt(pair, "PlayCycle", port_.ReplayLoop, kSettingsByKey);
  SetSettingString(pair, "NameWriteFileGPS", port_.RecordFile, kSettingsByKey);
  SetSettingInt(pair, "WriteLogFile", port_.RecordOn, kSettingsByKey);
  SetSettingInt(pair, "AppendLogFile", port_.RecordAppend, kSettingsByKey);
  if (projection_ != nullptr) projection_->Save(pair);
  SetSettingInt(pair, "MaxOffRedrawGPS", maxOffRedraw_, kSettingsByKey);
  SetSettingInt(pair, "MaxOffRedrawGPSOrto", maxOffRedrawOrto_, kSettingsByKey);
  return 0;
}

int GpsReceiver::CorrectPosition(double x, double y) {
  if (HasFix() == 0) return -1;
  if (projection_ != nullptr) {
    // Needs the old current_ position, so it runs before the fix is moved. Later fixes are
    // projected with the shift, which is saved at once.
    projection_->ShiftOffset(current_.x, current_.y, x, y);
    if (engine_ != nullptr) projection_->Save(engine_->GetSettings());
  }
  current_.x = x;
  current_.y = y;
  return 0;
}

const WCHAR* GpsReceiver::GetStatusText() {
  ResString format;
  format.Load(txt::kGpsCounters);
  // The text lives in a member buffer that the next call overwrites. The casts set the argument
  // types that the loaded format has to match.
  swprintf(statusText_, sizeof statusText_ / sizeof statusText_[0], format.GetText(),
           static_cast<LONG>(status_.BytesReceived), static_cast<LONG>(status_.ValidFixes),
           static_cast<LONG>(status_.SatellitesInView));
  return statusText_;
}

int GpsReceiver::DrawMark(CDC* dc, ScreenTransform transform) {
  MapRendererBase* renderer = engine_ != nullptr ? engine_->Renderer.get() : nullptr;
  if (source_ == nullptr || renderer == nullptr) return 0;
  GpsMarkStyle style;
  style.SetDefaults();
  style = engine_->CarMark;
  if (HasFix() == 0) return 0;
  // From here on the mark is drawn from the copy, which is also the point a replay measures its
  // next step from.
  KeepLastDrawn();
  // Metres to world units: at 2 metres per unit, x = 1000 becomes 500. Values beyond the 32-bit
  // range are saturated.
  const std::int32_t point[2] = {SaturateToInt32(lastDrawn_.x * (1.0 / unitFactor_)),
                                 SaturateToInt32(lastDrawn_.y * (1.0 / unitFactor_))};
  // Multiplied before dividing to keep integer precision: at 150 percent the mark is 27 by 24, at
  // 100 percent 18 by 16.
  const int width = 18 * GetScreenPercentX() / 100;
  const int height = 16 * GetScreenPercentY() / 100;
  const GpsMarkColours& colours = style.GetColors();
  renderer->DrawCarSymbolAt(dc, transform, style.Kind, colours.Outline, colours.Fill, point, width, height,
                        lastDrawn_.heading);
  return 0;
}
