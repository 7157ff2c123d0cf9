// The GPS receiver: opening and its messages, the fixes and their heading,
// replay pacing, recording, the position mark, the correction and the
// settings keys.
#include "gps/gps_receiver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/settings.h"
#include "gps/tests/receiver_fixture.h"
#include "platform/text/utf.h"
#include "render/screen_transform.h"

namespace {

using gpstest::Boxes;
using gpstest::ReceiverTest;
using gpstest::Sentence;

constexpr double kPi = std::numbers::pi;

TEST_F(ReceiverTest, OpenFailuresShowTheirMessageAndLeaveItClosed) {
  GpsPortSettings* s = receiver.GetPortSettings();
  ::setenv("FWR_COM3", "/dev/no-such-gps", 1);
  s->Port.portNumber = 3;
  EXPECT_EQ(receiver.Open(), -1);
  EXPECT_EQ(receiver.IsActive(), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "Невозможно открыть GPS порт  COM3");
  ::unsetenv("FWR_COM3");

  s->ReplayOn = 1;
  EXPECT_EQ(receiver.Open(), -1);
  EXPECT_EQ(receiver.IsActive(), 0);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1], "Невозможно открыть playgps.log");
  EXPECT_EQ(receiver.Poll(&host), -1);
}

TEST_F(ReceiverTest, ARecordFileThatCannotBeOpenedLeavesTheSourceOpen) {
  GpsPortSettings* s = receiver.GetPortSettings();
  s->RecordOn = 1;
  const std::u16string name = u"no-folder\\writegps.log";
  for (std::size_t i = 0; i <= name.size(); ++i) s->RecordFile[i] = i < name.size() ? name[i] : 0;
  Replay(Gga(36000, 3200, 2900));
  EXPECT_EQ(receiver.IsActive(), 1);
  ASSERT_GE(Boxes().size(), 1u);
  // The file's own message, then the receiver's with the path.
  EXPECT_EQ(Boxes().back(), "Невозможно открыть log файл " + Utf16ToUtf8(folder.Folder()) + "no-folder\\writegps.log");
  receiver.Poll(&host);
  EXPECT_EQ(receiver.GetFixCount(), 1u);
}

TEST_F(ReceiverTest, FixesAreProjectedIntoTheMap) {
  Replay(Gga(36000, 3200, 2900) + Rmc(36001, 3250, 2900, "10.0", "90.0") +
         Sentence("GPGGA,100002,0000.0000,N,00000.0000,E,1,08,0.9,0.0,M,0.0,M,,"));
  EXPECT_EQ(receiver.HasFix(), 0);
  EXPECT_EQ(receiver.Poll(&host), 0);
  ASSERT_EQ(receiver.HasFix(), 1);
  const GpsFix* fix = receiver.GetFix();
  EXPECT_NEAR(fix->x, 3200, 0.1);
  EXPECT_NEAR(fix->y, 2900, 0.1);
  EXPECT_EQ(fix->time, 36000);
  ASSERT_EQ(host.fixes.size(), 1u);
  EXPECT_EQ(host.lastFollow, 1);
  EXPECT_EQ(host.lastHeadingUp, 0);

  receiver.KeepLastDrawn();
  receiver.Poll(&host);
  EXPECT_NEAR(fix->x, 3250, 0.1);
  EXPECT_DOUBLE_EQ(fix->speed, 18.52);
  EXPECT_EQ(receiver.GetStatus()->Speed, 18);
  EXPECT_EQ(receiver.GetStatus()->SatellitesUsed, 8);
  // The latitude in degrees, minutes and seconds.
  const GpsStatus* s = receiver.GetStatus();
  EXPECT_NEAR(s->LatDeg + s->LatMin / 60 + s->LatSec / 3600, 56.0, 1e-5);

  // A position of exactly 0, 0, 0 is a sentence, not a fix.
  receiver.KeepLastDrawn();
  const std::uint32_t sentences = receiver.GetStatus()->SentencesParsed;
  EXPECT_EQ(receiver.Poll(&host), 1);  // and the log has ended
  EXPECT_EQ(receiver.GetStatus()->SentencesParsed, sentences + 1);
  EXPECT_EQ(receiver.GetFixCount(), 2u);
  EXPECT_NEAR(fix->x, 3250, 0.1);
  EXPECT_EQ(receiver.Poll(&host), 1);
  EXPECT_EQ(receiver.GetBytesReceived(), static_cast<DWORD>(folder.Read("replay.log").size()));

  // The counters as the status text shows them.
  const std::u16string text = receiver.GetStatusText();
  EXPECT_EQ(Utf16ToUtf8(text), "Принято байт " + std::to_string(receiver.GetBytesReceived()) +
                                   "\nРазобрано комманд 2\nКол спутников 0");
  receiver.Close();
  EXPECT_EQ(receiver.HasFix(), 0);
  EXPECT_EQ(receiver.GetBytesReceived(), 0u);
}

// Headings from the course sent, and from the movement between fixes.
struct HeadingCase {
  const char* what;
  double x2, y2;        // the second fix; the first is at (3200, 2900)
  const char* course;   // of an RMC at the second fix; empty: a GGA
  double heading;       // of the second fix, radians
};

const HeadingCase kHeadingCases[] = {
    {"5 m north", 3200, 2905, "", kPi / 2},
    {"5 m south", 3200, 2895, "", 3 * kPi / 2},
    {"5 m west", 3195, 2900, "", kPi},
    {"5 m east", 3205, 2900, "", 0},
    {"course 0", 3200, 2900, "0.0", kPi / 2},
    {"course 90", 3200, 2900, "90.0", 0},
    {"course 359.9", 3200, 2900, "359.9", 91 * kPi / 180},
    {"course 540", 3200, 2900, "540.0", 270 * kPi / 180},
};

TEST_F(ReceiverTest, HeadingOfTheSecondFix) {
  for (const HeadingCase& c : kHeadingCases) {
    SCOPED_TRACE(c.what);
    // A receiver of its own: the parser keeps the course of the last RMC
    // for the sentences after it.
    GpsReceiver fresh;
    fresh.LoadSettings(&engine);
    const std::string second =
        c.course[0] == 0 ? Gga(36001, c.x2, c.y2) : Gga(36001, c.x2, c.y2) + Rmc(36001, c.x2, c.y2, "1.0", c.course);
    ReplayOn(&fresh, Gga(36000, 3200, 2900) + second);
    while (fresh.Poll(&host) == 0) {
    }
    // The first fix never has a movement heading.
    ASSERT_GE(host.fixes.size(), 2u);
    EXPECT_EQ(host.fixes[0].heading, 0.0);
    EXPECT_NEAR(std::remainder(fresh.GetFix()->heading - c.heading, 2 * kPi), 0.0, 1e-3);
    host.fixes.clear();
  }
}

// The headings of the fixes of a replayed log.
std::vector<double> Headings(gpstest::RecordingHost* host, GpsReceiver* receiver) {
  std::vector<double> headings;
  while (receiver->Poll(host) == 0) {
  }
  for (const GpsFix& f : host->fixes) headings.push_back(f.heading);
  host->fixes.clear();
  return headings;
}

TEST_F(ReceiverTest, HeadingIsKeptWhenStillAndSmoothedWhenMoving) {
  // 5 m north, then 3 m east and 3 m north (within the dead band), then 10 m
  // east and 1 m north: smoothed with the weight 0.4.
  Replay(Gga(36000, 3200, 2900) + Gga(36001, 3200, 2905) + Gga(36002, 3203, 2908) + Gga(36003, 3213, 2909));
  std::vector<double> h = Headings(&host, &receiver);
  ASSERT_EQ(h.size(), 4u);
  EXPECT_NEAR(h[1], kPi / 2, 1e-3);
  EXPECT_NEAR(h[2], kPi / 2, 1e-3);
  EXPECT_NEAR(h[3], 0.6 * kPi / 2 + 0.4 * std::atan(0.1), 1e-3);

  // A turn of more than half a circle from the last heading is taken as it
  // is: the smoothing does not wrap.
  Replay(Gga(36000, 3200, 2900) + Gga(36001, 3210, 2901) + Gga(36002, 3230, 2890));
  h = Headings(&host, &receiver);
  ASSERT_EQ(h.size(), 3u);
  EXPECT_NEAR(h[1], std::atan(0.1), 1e-3);
  EXPECT_NEAR(h[2], std::atan(-11.0 / 20.0) + 2 * kPi, 1e-3);
}

TEST_F(ReceiverTest, ReplayIsPacedAndEnds) {
  std::string log;
  for (int i = 0; i < 40; ++i) log += Gga(36000 + i, 3200 + 30.0 * i, 2900);
  // Factor 4: steps of more than 20 m stop the poll; without paints the
  // replay goes one fix a tick.
  Replay(log, 4);
  receiver.Poll(&host);
  EXPECT_EQ(receiver.GetFixCount(), 1u);
  receiver.Poll(&host);
  EXPECT_EQ(receiver.GetFixCount(), 2u);
  // With the mark drawn after each tick, a poll takes at most about 1200
  // bytes: steps of 30 m then stop it after each fix too, so keep still.
  receiver.Close();
  std::string still;
  for (int i = 0; i < 40; ++i) still += Gga(36000 + i, 3200, 2900);
  Replay(still, 4);
  receiver.Poll(&host);
  receiver.KeepLastDrawn();
  const DWORD before = receiver.GetBytesReceived();
  receiver.Poll(&host);
  EXPECT_LE(receiver.GetBytesReceived() - before, 4u * 300u + 2u);
  EXPECT_GT(receiver.GetBytesReceived() - before, 4u * 300u - 2u);
  int result = 0;
  for (int i = 0; i < 100 && result == 0; ++i) result = receiver.Poll(&host);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(receiver.GetFixCount(), 40u);
  EXPECT_EQ(receiver.Poll(&host), 1);

  // In a loop it never ends.
  receiver.Close();
  Replay(still, 8, 1);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(receiver.Poll(&host), 0);
    receiver.KeepLastDrawn();
  }
  EXPECT_GT(receiver.GetFixCount(), 40u);
}

TEST_F(ReceiverTest, RecordingAppendsExactlyTheBytesTaken) {
  std::string log;
  for (int i = 0; i < 30; ++i) log += Gga(36000 + i, 3200 + 10.0 * i, 2900) + "noise\r\n";
  GpsPortSettings* s = receiver.GetPortSettings();
  s->RecordOn = 1;
  Replay(log, 1);
  for (int i = 0; i < 200 && receiver.Poll(&host) == 0; ++i) {
    // Each poll stops early at a fix; the record holds what was taken.
    EXPECT_EQ(folder.Read("writegps.log"), log.substr(0, receiver.GetBytesReceived()));
  }
  EXPECT_EQ(folder.Read("writegps.log"), log);
  // Appending keeps what was recorded.
  receiver.Close();
  s->RecordAppend = 1;
  Replay(log.substr(0, 100), 1);
  while (receiver.Poll(&host) == 0) {
  }
  EXPECT_EQ(folder.Read("writegps.log"), log + log.substr(0, 100));
  // Without append the record starts afresh.
  receiver.Close();
  s->RecordAppend = 0;
  Replay(log.substr(0, 50), 1);
  while (receiver.Poll(&host) == 0) {
  }
  EXPECT_EQ(folder.Read("writegps.log"), log.substr(0, 50));
}

TEST_F(ReceiverTest, TheMarkIsDrawnAtTheFix) {
  CDC* dc = nullptr;
  ScreenTransform transform{};
  receiver.DrawMark(dc, transform);
  EXPECT_TRUE(marks->marks.empty());  // no source
  Replay(Gga(36000, 3200.7, 2900.2) + Rmc(36000, 3200.7, 2900.2, "1.0", "0.0"));
  receiver.DrawMark(dc, transform);
  EXPECT_TRUE(marks->marks.empty());  // no fix
  while (receiver.Poll(&host) == 0) {
  }
  engine.CarMark.Kind = 2;
  engine.CarMark.Arrow = {0x00FF00, 0x112233};
  receiver.DrawMark(dc, transform);
  ASSERT_EQ(marks->marks.size(), 1u);
  const gpstest::MarkCall& m = marks->marks[0];
  EXPECT_EQ(m.kind, 2);
  EXPECT_EQ(m.fill, 0x00FF00u);
  EXPECT_EQ(m.outline, 0x112233u);
  EXPECT_EQ(m.x, 3200);
  EXPECT_EQ(m.y, 2900);
  EXPECT_EQ(m.width, 18 * GetScreenPercentX() / 100);
  EXPECT_EQ(m.height, 16 * GetScreenPercentY() / 100);
  EXPECT_NEAR(m.heading, kPi / 2, 1e-9);
  // Drawing keeps the fix as the last drawn one.
  EXPECT_EQ(receiver.Poll(&host), 1);
}

TEST_F(ReceiverTest, CorrectionMovesTheProjection) {
  EXPECT_EQ(receiver.CorrectPosition(100, 100), -1);
  Replay(Gga(36000, 3200, 2900) + Gga(36001, 3200, 2900));
  receiver.Poll(&host);
  const double offsetX = engine.Projection.GaussOffsetX;
  ASSERT_EQ(receiver.CorrectPosition(3150, 2950), 0);
  EXPECT_NEAR(engine.Projection.GaussOffsetX, offsetX + 50, 1e-3);
  EXPECT_DOUBLE_EQ(receiver.GetFix()->x, 3150);
  // The same place now projects to the corrected point, and the keys hold it.
  receiver.KeepLastDrawn();
  receiver.Poll(&host);
  EXPECT_NEAR(receiver.GetFix()->x, 3150, 0.1);
  EXPECT_NEAR(receiver.GetFix()->y, 2950, 0.1);
  EXPECT_NEAR(GetSettingDouble(engine.GetSettings(), "GaussOffsetX", 0, kSettingsByKey), offsetX + 50, 1e-3);
}

TEST_F(ReceiverTest, GarbageGivesNoFix) {
  std::string garbage;
  unsigned v = 12345;
  for (int i = 0; i < 20000; ++i) {
    v = v * 1103515245u + 12345u;
    garbage.push_back(static_cast<char>(v >> 16));
    if (i % 97 == 0) garbage += "$GPGGA,";
  }
  Replay(garbage, 8);
  int result = 0;
  for (int i = 0; i < 1000 && result == 0; ++i) result = receiver.Poll(&host);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(receiver.GetFixCount(), 0u);
  EXPECT_EQ(receiver.GetBytesReceived(), static_cast<DWORD>(garbage.size()));
}

// A poll from inside the host's callback (a message loop in a dialog) does
// nothing.
class ReentrantHost : public gpstest::RecordingHost {
 public:
  int AutoScale(const GpsFix* fix, const GpsFix* last, int follow, double heading, int headingUp,
                double factor) override {
    inner = receiver->Poll(this);
    reconnect = receiver->Reconnect();
    return RecordingHost::AutoScale(fix, last, follow, heading, headingUp, factor);
  }
  GpsReceiver* receiver = nullptr;
  int inner = 0;
  int reconnect = -1;
};

TEST_F(ReceiverTest, PollsDoNotNest) {
  ReentrantHost reentrant;
  reentrant.receiver = &receiver;
  Replay(Gga(36000, 3200, 2900));
  receiver.Poll(&reentrant);
  EXPECT_EQ(reentrant.inner, -1);
  EXPECT_EQ(reentrant.reconnect, 1);  // a replay is left as it is
  EXPECT_EQ(receiver.IsActive(), 1);
}

class SettingsTest : public ReceiverTest {
 protected:
  std::string Key(const char* key, int slot) {
    const char* v = GetSettingsFile(engine.GetSettings(), slot)->Find(key);
    return v != nullptr ? v : "(none)";
  }
};

TEST_F(SettingsTest, MissingKeysAreAddedWithTheirDefaults) {
  EXPECT_EQ(Key("SpeedScale_Use", 1), "0");
  EXPECT_EQ(Key("SpeedScale_sc2", 0), "3.000000");
  EXPECT_EQ(Key("SpeedScale_sp3", 0), "120");
  EXPECT_EQ(Key("GPSQuality", 1), "1");
  EXPECT_EQ(Key("NumberPortGPS", 1), "1");
  EXPECT_EQ(Key("SpeedPortGPS", 1), "4800");
  EXPECT_EQ(Key("NamePlayFileGPS", 0), "playgps.log");
  EXPECT_EQ(Key("NameWriteFileGPS", 0), "writegps.log");
  EXPECT_EQ(Key("PlayLogFile", 0), "0");
  EXPECT_EQ(Key("MaxOffRedrawGPSOrto", 1), "15");
  const GpsPortSettings* s = receiver.GetPortSettings();
  EXPECT_EQ(std::u16string(s->MapFolder), folder.Folder());
  EXPECT_EQ(s->Port.baudRate, 4800);
  EXPECT_EQ(receiver.GetMaxOffRedraw(), 5);
  EXPECT_EQ(receiver.GetProjection(), &engine.Projection);
}

TEST_F(SettingsTest, ReadValuesAreChecked) {
  SettingsPair* pair = engine.GetSettings();
  SetSettingInt(pair, "NumberPortGPS", 12, kSettingsByKey);
  SetSettingInt(pair, "SpeedPortGPS", 4801, kSettingsByKey);
  SetSettingInt(pair, "NumberOfSatellitesInUse", -3, kSettingsByKey);
  SetSettingInt(pair, "GPSQuality", 0, kSettingsByKey);
  SetSettingInt(pair, "PlayLogFile", 1, kSettingsByKey);
  SetSettingInt(pair, "SpeedScale_sp2", 50, kSettingsByKey);
  SetSettingString(pair, "NamePlayFileGPS", u"трек.log", kSettingsByKey);
  ASSERT_EQ(receiver.LoadSettings(&engine), 0);
  const GpsPortSettings* s = receiver.GetPortSettings();
  EXPECT_EQ(s->Port.portNumber, 1);
  EXPECT_EQ(s->Port.baudRate, 4800);
  EXPECT_EQ(s->ReplayOn, 0);
  EXPECT_EQ(std::u16string(s->ReplayFile), u"трек.log");
  EXPECT_EQ(receiver.GetParser()->GetQuality()->MinSatellites, 0);
  EXPECT_EQ(receiver.GetParser()->GetQuality()->QualityTest, 0);
  const SpeedScaleTable* t = receiver.GetSpeedScale();
  ASSERT_EQ(t->Count(), 4);
  EXPECT_EQ(t->At(0)->Speed, 30);
  EXPECT_EQ(t->At(1)->Speed, 60);
  EXPECT_EQ(t->At(2)->Speed, 0);
  EXPECT_EQ(t->At(3)->Speed, 0);
  EXPECT_EQ(t->At(3)->Scale, 4.0);
}

TEST_F(SettingsTest, SavedKeys) {
  GpsPortSettings* s = receiver.GetPortSettings();
  s->Port.portNumber = 4;
  s->Port.parity = 2;
  s->ReplayLoop = 1;
  s->RecordOn = 1;
  SettingsPair* pair = engine.GetSettings();
  // Keys the receiver reads but never writes.
  SetSettingInt(pair, "GPSQuality", 7, kSettingsByKey);
  ASSERT_EQ(receiver.SaveSettings(), 0);
  EXPECT_EQ(Key("NumberPortGPS", 1), "4");
  EXPECT_EQ(Key("ParityPortGPS", 1), "2");
  EXPECT_EQ(Key("PlayCycle", 1), "1");
  EXPECT_EQ(Key("WriteLogFile", 0), "1");
  EXPECT_EQ(Key("GPSQuality", 1), "7");
  EXPECT_EQ(Key("GaussZoneNumber", 0), "7");
  GpsReceiver unbound;
  EXPECT_EQ(unbound.SaveSettings(), -1);
}

}  // namespace
