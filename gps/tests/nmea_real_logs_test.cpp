// Logs of ten real receivers through the parser, against another program's
// decode of the same bytes: the same sentences dropped for their checksums,
// and the same positions, times, speeds and courses.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gps/nmea_parser.h"
#include "gps/tests/real_logs.h"

namespace {

using gpstest::DecodedSentence;
using gpstest::kRealLogs;

constexpr double kDeg = 180.0 / std::numbers::pi;

// A sentence whose checksum matches its data but which carries the torn
// checksum of another after it; the decoder drops it, here it is a GSA that
// stores nothing.
const char kTornTail[] = "$GPGSA,A,1,,,,,,,,,,,,,,,*1E*43";

struct LogResult {
  int lines = 0;
  int fixes = 0;
  int compared = 0;
  int speeds = 0;
  int courses = 0;
};

LogResult CheckLog(const std::string& name) {
  LogResult out;
  const std::string bytes = gpstest::ReceiverBytes(gpstest::ReadWhole(gpstest::RealLogPath(name)));
  const std::vector<DecodedSentence> decoded = gpstest::ReadDecode(gpstest::RealLogPath(name) + ".chk");
  EXPECT_FALSE(bytes.empty());
  EXPECT_FALSE(decoded.empty());

  NmeaParser parser;
  const NmeaDataRecord* d = parser.GetData();
  std::size_t next = 0;  // the decode's next sentence
  std::string line;
  bool open = false;
  for (unsigned char c : bytes) {
    const std::uint32_t checked = parser.GetCounts().ChecksumOk;
    const int result = parser.FeedByte(c);
    if (c == '$') {
      line = "$";
      open = true;
      continue;
    }
    if (!open) continue;
    if (c != '\n') {
      line.push_back(static_cast<char>(c));
      continue;
    }
    open = false;
    std::string text = line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    ++out.lines;
    const bool matched = parser.GetCounts().ChecksumOk > checked;

    // The decoder's sentences come in the same order.
    std::size_t found = next;
    while (found < decoded.size() && decoded[found].line != text) ++found;
    const bool kept = found < decoded.size();
    if (kept) next = found + 1;
    if (text == kTornTail) {
      EXPECT_TRUE(matched);
      EXPECT_FALSE(kept);
    } else {
      EXPECT_EQ(matched, kept) << text;
    }

    if (result != kNmeaPosition) continue;
    ++out.fixes;
    EXPECT_TRUE(kept) << text;
    if (!kept || !decoded[found].hasReport) continue;
    const gpstest::Report& r = decoded[found].report;
    if (!r.hasPosition) continue;
    ++out.compared;
    EXPECT_NEAR(d->Latitude * kDeg, r.lat, 1e-8) << text;
    EXPECT_NEAR(d->Longitude * kDeg, r.lon, 1e-8) << text;
    // Before it knows the date the decoder gives no time.
    if (r.hasTime) {
      EXPECT_EQ(d->Time, r.time) << text;
    }
    // Speed and course are the RMC's own; after other sentences the decoder
    // reports its own estimates.
    if (text.compare(3, 3, "RMC") != 0) continue;
    if (d->SpeedGiven != 0 && r.hasSpeed) {
      ++out.speeds;
      EXPECT_NEAR(d->Speed / 3.6, r.speed, 0.0006) << text;
    }
    if (d->CourseGiven != 0 && r.hasTrack) {
      ++out.courses;
      EXPECT_NEAR(d->Course, r.track, 1e-4) << text;
    }
  }
  return out;
}

TEST(NmeaRealLogs, AgreeWithTheDecode) {
  for (const char* name : kRealLogs) {
    SCOPED_TRACE(name);
    const LogResult r = CheckLog(name);
    EXPECT_GT(r.lines, 20);
    EXPECT_GT(r.fixes, 0);
    EXPECT_GT(r.compared, 0);
  }
}

// What the comparison covers, so that a decode that stopped matching
// anything would be seen.
TEST(NmeaRealLogs, CoverMovingReceivers) {
  const LogResult haicom = CheckLog("haicom-305N.log");
  EXPECT_GT(haicom.compared, 100);
  EXPECT_GT(haicom.speeds, 50);
  EXPECT_GT(haicom.courses, 50);
  const LogResult ch = CheckLog("ch-4711.log");
  EXPECT_GE(ch.speeds, 5);
  EXPECT_GE(ch.courses, 5);
}

}  // namespace
