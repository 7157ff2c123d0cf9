// The NMEA parser: framing, checksums, the five sentences, and hostile input.
#include "gps/nmea_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gps/tests/nmea_test_util.h"

namespace {

using gpstest::Feed;
using gpstest::FeedLast;
using gpstest::Sentence;

constexpr double kRad = std::numbers::pi / 180.0;

const char kGga[] = "$GPGGA,133827,5544.7248,N,03743.3559,E,1,03,0.85,99.5,M,14.4,M,,*44\n";

TEST(NmeaParser, ReadsAPositionSentence) {
  NmeaParser p;
  EXPECT_EQ(FeedLast(&p, kGga), kNmeaPosition);
  const NmeaDataRecord* d = p.GetData();
  EXPECT_NEAR(d->Latitude, (55 + 44.7248 / 60) * kRad, 1e-12);
  EXPECT_NEAR(d->Longitude, (37 + 43.3559 / 60) * kRad, 1e-12);
  EXPECT_NEAR(d->Altitude, 113.9, 1e-9);
  EXPECT_EQ(d->Time, 49107);
  EXPECT_EQ(d->SatellitesUsed, 3);

  // One digit changed under the old checksum.
  std::string changed = kGga;
  changed[20] = '9';
  EXPECT_EQ(FeedLast(&p, changed), kNmeaNothing);
  EXPECT_EQ(p.GetCounts().BadChecksum, 1u);
  EXPECT_EQ(p.GetCounts().Accepted, 1u);
  EXPECT_EQ(p.GetCounts().ChecksumOk, 1u);
}

TEST(NmeaParser, AcceptsEverySatelliteTalker) {
  const char* talkers[] = {"GP", "GN", "GL", "GA", "GB", "BD"};
  for (const char* t : talkers) {
    SCOPED_TRACE(t);
    NmeaParser p;
    EXPECT_EQ(FeedLast(&p, Sentence(std::string(t) + "GGA,133827,5544.7248,N,03743.3559,E,1,03,0.85,99.5,M,14.4,M,,")),
              kNmeaPosition);
  }
  const char* others[] = {"PGGGA", "GPGGAX", "GPGG", "GPVTG", "PGRME"};
  for (const char* t : others) {
    SCOPED_TRACE(t);
    NmeaParser p;
    EXPECT_EQ(FeedLast(&p, Sentence(std::string(t) + ",133827,5544.7248,N,03743.3559,E,1,03,0.85,99.5,M,14.4,M,,")),
              kNmeaNothing);
    EXPECT_EQ(p.GetCounts().ChecksumOk, 1u);
    EXPECT_EQ(p.GetCounts().BadChecksum, 0u);
  }
}

// GGA's quality test and minimum of satellites.
struct GgaCase {
  const char* name;
  const char* quality;
  const char* satellites;
  int qualityTest;
  int minimum;
  int expected;
};

const GgaCase kGgaCases[] = {
    {"fix", "1", "05", 1, 0, kNmeaPosition},
    {"no fix with satellites, test on", "0", "05", 1, 0, kNmeaParsed},
    {"no fix with satellites, test off", "0", "05", 0, 0, kNmeaPosition},
    {"no fix without satellites", "0", "00", 1, 0, kNmeaNothing},
    {"below the minimum", "1", "03", 1, 4, kNmeaParsed},
    {"none with a minimum", "1", "00", 1, 4, kNmeaNothing},
    {"at the minimum", "1", "04", 1, 4, kNmeaPosition},
    {"dead reckoning", "6", "04", 1, 0, kNmeaPosition},
    {"unreadable quality", "x", "04", 1, 0, kNmeaNothing},
    {"huge count", "1", "123456789012345", 1, 0, kNmeaPosition},
};

TEST(NmeaParser, GgaQualityAndSatellites) {
  for (const GgaCase& c : kGgaCases) {
    SCOPED_TRACE(c.name);
    NmeaParser p;
    p.GetQuality()->QualityTest = c.qualityTest;
    p.GetQuality()->MinSatellites = c.minimum;
    const std::string body = std::string("GPGGA,133827,5544.7248,N,03743.3559,E,") + c.quality + "," + c.satellites +
                             ",0.85,99.5,M,14.4,M,,";
    EXPECT_EQ(FeedLast(&p, Sentence(body)), c.expected);
    EXPECT_LE(p.GetData()->SatellitesUsed, 999);
  }
}

TEST(NmeaParser, RmcSpeedCourseAndStatus) {
  NmeaParser p;
  // Without a GGA no satellites are in use, so the course is not taken.
  EXPECT_EQ(FeedLast(&p, Sentence("GPRMC,093802,A,5213.1439,N,02100.6511,E,010.0,226.0,160305,004.2,E,D")),
            kNmeaPosition);
  const NmeaDataRecord* d = p.GetData();
  EXPECT_DOUBLE_EQ(d->Speed, 18.52);
  EXPECT_EQ(d->SpeedGiven, 1);
  EXPECT_EQ(d->CourseGiven, 0);

  FeedLast(&p, kGga);
  EXPECT_EQ(FeedLast(&p, Sentence("GPRMC,093803,A,5213.1439,N,02100.6511,E,,226.5,160305,004.2,E,D")),
            kNmeaPosition);
  EXPECT_EQ(d->SpeedGiven, 0);
  EXPECT_EQ(d->CourseGiven, 1);
  EXPECT_DOUBLE_EQ(d->Course, 226.5);
  // A GGA leaves speed and course as the last RMC gave them.
  FeedLast(&p, kGga);
  EXPECT_EQ(d->CourseGiven, 1);

  // Status V: refused while the quality test is on; taken without it, with
  // no satellites in use and so no course.
  const std::string invalid = Sentence("GPRMC,093804,V,5213.1439,N,02100.6511,E,000.0,226.0,160305,004.2,E,N");
  EXPECT_EQ(FeedLast(&p, invalid), kNmeaNothing);
  EXPECT_EQ(d->SatellitesUsed, 0);
  FeedLast(&p, kGga);
  p.GetQuality()->QualityTest = 0;
  EXPECT_EQ(FeedLast(&p, invalid), kNmeaPosition);
  EXPECT_EQ(d->SatellitesUsed, 0);
  EXPECT_EQ(d->CourseGiven, 0);
  EXPECT_EQ(d->Time, 9 * 3600 + 38 * 60 + 4);
}

TEST(NmeaParser, GllAndGsa) {
  NmeaParser p;
  EXPECT_EQ(FeedLast(&p, Sentence("GPGLL,5213.1439,N,02100.6511,E,093802,A,D")), kNmeaPosition);
  EXPECT_EQ(p.GetData()->Time, 9 * 3600 + 38 * 60 + 2);
  // Old receivers send GLL without a time: refused.
  EXPECT_EQ(FeedLast(&p, Sentence("GPGLL,5213.1439,N,02100.6511,E")), kNmeaNothing);
  EXPECT_EQ(p.GetCounts().Malformed, 1u);
  EXPECT_EQ(FeedLast(&p, Sentence("GPGLL,5213.1439,N,02100.6511,E,093802,V,N")), kNmeaNothing);
  p.GetQuality()->QualityTest = 0;
  EXPECT_EQ(FeedLast(&p, Sentence("GPGLL,5213.1439,N,02100.6511,E,093802,V,N")), kNmeaPosition);

  EXPECT_EQ(FeedLast(&p, Sentence("GPGSA,A,3,03,06,15,16,18,19,21,22,,27,29,,1.6,0.9,1.3")), kNmeaParsed);
  EXPECT_EQ(FeedLast(&p, Sentence("GPGSA,A,3,03,06,15,16,18,19,21,22,,27,29,,1.6,0.9")), kNmeaNothing);
  EXPECT_EQ(FeedLast(&p, Sentence("GPGSA,A,3,03,06,15,16,18,19,21,22,,27,29,,1.6,0.9,x")), kNmeaNothing);
}

TEST(NmeaParser, SatelliteLists) {
  NmeaParser p;
  const NmeaDataRecord* d = p.GetData();
  // Ten satellites in three messages; one without a signal, one with an
  // empty signal field.
  EXPECT_EQ(FeedLast(&p, Sentence("GPGSV,3,1,10,01,50,135,50,02,15,291,46,03,59,069,,04,30,169,49")), kNmeaParsed);
  EXPECT_EQ(FeedLast(&p, Sentence("GPGSV,3,2,10,05,50,135,50,06,15,291,46,07,59,069,51,08,30,169,49")), kNmeaParsed);
  EXPECT_EQ(FeedLast(&p, Sentence("GPGSV,3,3,10,09,14,065,48,10,08,336,00")), kNmeaSatellites);
  EXPECT_EQ(d->SatellitesInView, 10);
  EXPECT_EQ(d->SatellitesWithSignal, 8);
  EXPECT_EQ(d->Table[2].Snr, 0);
  EXPECT_EQ(d->Table[9].Prn, 10);

  // Thirteen satellites complete with the fourth message; the thirteenth is
  // counted, not stored.
  EXPECT_EQ(FeedLast(&p, Sentence("GPGSV,4,1,13,01,50,135,50,02,15,291,46,03,59,069,40,04,30,169,49")), kNmeaParsed);
  EXPECT_EQ(FeedLast(&p, Sentence("GPGSV,4,2,13,05,50,135,50,06,15,291,46,07,59,069,51,08,30,169,49")), kNmeaParsed);
  EXPECT_EQ(FeedLast(&p, Sentence("GPGSV,4,3,13,09,14,065,48,10,08,336,38,11,08,336,38,12,08,336,38")), kNmeaParsed);
  EXPECT_EQ(FeedLast(&p, Sentence("GPGSV,4,4,13,13,14,065,48")), kNmeaSatellites);
  EXPECT_EQ(d->SatellitesInView, 13);
  EXPECT_EQ(d->SatellitesWithSignal, 12);

  // A list of another talker starts afresh; a last group without its signal
  // field has no signal (the checksum is no signal value).
  EXPECT_EQ(FeedLast(&p, Sentence("GLGSV,1,1,02,65,50,135,,66,15,291")), kNmeaSatellites);
  EXPECT_EQ(d->SatellitesInView, 2);
  EXPECT_EQ(d->SatellitesWithSignal, 0);
  EXPECT_EQ(d->Table[1].Snr, -1);
  EXPECT_EQ(d->Table[2].Prn, 0);

  // Message numbers out of range, and a group without its azimuth.
  EXPECT_EQ(FeedLast(&p, Sentence("GPGSV,3,0,10,01,50,135,50")), kNmeaNothing);
  EXPECT_EQ(FeedLast(&p, Sentence("GPGSV,3,-4,10,01,50,135,50")), kNmeaNothing);
  EXPECT_EQ(FeedLast(&p, Sentence("GPGSV,1,1,02,01,50,135,50,02,15")), kNmeaNothing);
}

TEST(NmeaParser, Hemispheres) {
  struct Case {
    const char* lat;
    const char* ns;
    const char* lon;
    const char* ew;
    double latSign;
    double lonSign;
  };
  const Case cases[] = {{"5544.7248", "N", "03743.3559", "E", 1, 1},
                        {"5544.7248", "s", "03743.3559", "w", -1, -1},
                        {"5544.7248", "S", "03743.3559", "e", -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ns) + c.ew);
    NmeaParser p;
    const std::string body = std::string("GPGLL,") + c.lat + "," + c.ns + "," + c.lon + "," + c.ew + ",093802,A,D";
    ASSERT_EQ(FeedLast(&p, Sentence(body)), kNmeaPosition);
    EXPECT_NEAR(p.GetData()->Latitude, c.latSign * (55 + 44.7248 / 60) * kRad, 1e-12);
    EXPECT_NEAR(p.GetData()->Longitude, c.lonSign * (37 + 43.3559 / 60) * kRad, 1e-12);
  }
}

// Fields that are no plain finite numbers, positions off the globe and
// broken times: no fix, a count of a malformed sentence, and no crash.
TEST(NmeaParser, HostileFields) {
  struct Case {
    const char* what;
    const char* lat;
    const char* lon;
    const char* time;
    const char* altitude;
  };
  const Case cases[] = {
      {"nan latitude", "nan", "03743.3559", "133827", "99.5"},
      {"infinite longitude", "5544.7248", "inf", "133827", "99.5"},
      {"exponent", "5.5e3", "03743.3559", "133827", "99.5"},
      {"hexadecimal", "0x15A8", "03743.3559", "133827", "99.5"},
      {"huge latitude", "1e308", "03743.3559", "133827", "99.5"},
      {"latitude 90", "9000.0000", "03743.3559", "133827", "99.5"},
      {"longitude 180", "5544.7248", "18000.0000", "133827", "99.5"},
      {"minutes 60", "5560.0000", "03743.3559", "133827", "99.5"},
      {"negative", "-5544.7248", "03743.3559", "133827", "99.5"},
      {"trailing text", "5544.7248x", "03743.3559", "133827", "99.5"},
      {"two signs", "+-5544.7248", "03743.3559", "133827", "99.5"},
      {"short time", "5544.7248", "03743.3559", "13382", "99.5"},
      {"letters in time", "5544.7248", "03743.3559", "13a827", "99.5"},
      {"hour 24", "5544.7248", "03743.3559", "243827", "99.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NmeaParser p;
    const std::string body = std::string("GPGGA,") + c.time + "," + c.lat + ",N," + c.lon + ",E,1,03,0.85," +
                             c.altitude + ",M,14.4,M,,";
    EXPECT_EQ(FeedLast(&p, Sentence(body)), kNmeaParsed);  // refused, with its satellites
    EXPECT_EQ(p.GetCounts().Malformed, 0u);
    EXPECT_EQ(p.GetCounts().Accepted, 1u);
    EXPECT_EQ(FeedLast(&p, Sentence("GPRMC," + std::string(c.time) + ",A," + c.lat + ",N," + c.lon + ",E,0,0,,,")),
              kNmeaNothing);
    EXPECT_EQ(p.GetCounts().Malformed, 1u);
    EXPECT_TRUE(std::isfinite(p.GetData()->Latitude));
    EXPECT_TRUE(std::isfinite(p.GetData()->Longitude));
  }
  // A plus sign, a bare fraction and an empty altitude are numbers; a
  // number longer than its reader keeps is read from its first 131 digits.
  NmeaParser p;
  EXPECT_EQ(FeedLast(&p, Sentence("GPGGA,133827,+5544.7248,N,03743.3559,E,1,03,.85,,M,,M,,")), kNmeaPosition);
  EXPECT_DOUBLE_EQ(p.GetData()->Altitude, 0.0);
  EXPECT_EQ(FeedLast(&p, Sentence("GPGGA,133827,5544.7248,N,03743.3559,E,1,03,.85," + std::string(180, '9') +
                                  "e9,M,,M,,")),
            kNmeaPosition);
  EXPECT_TRUE(std::isfinite(p.GetData()->Altitude));
  EXPECT_GT(p.GetData()->Altitude, 1e130);
}

struct ChecksumCase {
  const char* what;
  std::string line;
  int expected;
};

TEST(NmeaParser, Checksums) {
  const std::string body = "GPGLL,5213.1439,N,02100.6511,E,093802,A,D";  // exclusive-or 0x48
  const ChecksumCase cases[] = {
      {"upper case", "$" + body + "*48\r\n", kNmeaPosition},
      {"lower case", "$" + body + "*48\n", kNmeaPosition},
      {"wrong", "$" + body + "*49\r\n", kNmeaNothing},
      {"missing", "$" + body + "\r\n", kNmeaNothing},
      {"empty, sum not 0", "$" + body + "*\r\n", kNmeaNothing},
      {"not hexadecimal", "$" + body + "*G8\r\n", kNmeaNothing},
      {"digits then text", "$" + body + "*48x\r\n", kNmeaPosition},
      {"leading zeros", "$" + body + "*000048\r\n", kNmeaPosition},
      {"one digit", "$" + body + ",P3*7\r\n", kNmeaPosition},  // exclusive-or 0x07
      {"empty, sum 0", "$" + body + ",P4*\r\n", kNmeaPosition},
      {"non-hexadecimal after a sum of 0", "$" + body + ",P4*x\r\n", kNmeaNothing},
  };
  for (const ChecksumCase& c : cases) {
    SCOPED_TRACE(c.what);
    NmeaParser p;
    EXPECT_EQ(FeedLast(&p, c.line), c.expected);
  }
}

TEST(NmeaParser, Framing) {
  NmeaParser p;
  const std::string gga = kGga;
  // Noise before the "$", a "$" that restarts a torn line, and a sentence
  // split over many feeds.
  EXPECT_EQ(FeedLast(&p, "noise\r\n$GPGGA,1338" + gga), kNmeaPosition);
  EXPECT_EQ(p.GetCounts().Lines, 1u);

  // After a line feed the line is empty: a blank line or text without "$"
  // never parses the last sentence again.
  EXPECT_EQ(Feed(&p, "\r\n\nmore text\n"), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(p.GetCounts().Lines, 1u);
  EXPECT_EQ(p.GetCounts().Accepted, 1u);

  // A line of 254 bytes with its "$" and line feed is parsed; one of 255 is
  // dropped, and what follows it up to the next "$" too.
  const std::string head = "GPGSA,A,3,03,06,15,16,18,19,21,22,,27,29,,1.6,0.9,1.3,";
  auto lineOf = [&](std::size_t total) {
    // "$" + body + "*HH\r\n" = total bytes
    std::string body = head + std::string(total - head.size() - 6, '0');
    return Sentence(body);
  };
  ASSERT_EQ(lineOf(254).size(), 254u);
  EXPECT_EQ(FeedLast(&p, lineOf(254)), kNmeaParsed);
  EXPECT_EQ(Feed(&p, lineOf(255) + gga.substr(1)), (std::vector<int>{0, 0}));
  EXPECT_EQ(FeedLast(&p, gga), kNmeaPosition);

  // A zero byte ends a line's content.
  std::string withZero = gga;
  withZero[30] = 0;
  EXPECT_EQ(FeedLast(&p, withZero), kNmeaNothing);
}

TEST(NmeaParser, WholeLines) {
  NmeaParser p;
  const std::string gga = kGga;
  EXPECT_EQ(p.ParseLine(gga.data(), static_cast<int>(gga.size())), kNmeaPosition);
  EXPECT_EQ(p.ParseLine(gga.data(), static_cast<int>(gga.size()) - 1), kNmeaPosition);
  EXPECT_EQ(p.ParseLine(gga.data() + 1, static_cast<int>(gga.size()) - 1), kNmeaNothing);
  EXPECT_EQ(p.ParseLine("$GP", 3), kNmeaNothing);
  EXPECT_EQ(p.ParseLine(nullptr, 10), kNmeaNothing);
  const std::string tooLong(300, '$');
  EXPECT_EQ(p.ParseLine(tooLong.data(), static_cast<int>(tooLong.size())), kNmeaNothing);
}

}  // namespace
