// The receiver on streams: a pseudo-terminal as the serial receiver (in
// order at both rates, recorded exactly, a reconnect that leaves one
// reader), and the logs of real receivers replayed through it.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gps/gps_receiver.h"
#include "gps/tests/real_logs.h"
#include "gps/tests/receiver_fixture.h"
#include "platform/os/tests/pty_port.h"

namespace {

using gpstest::ReceiverTest;
using gpstest::Sentence;
using ostest::PtyPort;

constexpr int kPort = 6;

int Threads() {
  int n = 0;
  DIR* d = ::opendir("/proc/self/task");
  if (d == nullptr) return -1;
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] != '.') ++n;
  }
  ::closedir(d);
  return n;
}

class PortReceiverTest : public ReceiverTest {
 protected:
  void OpenPort(int baud, bool record) {
    GpsPortSettings* s = receiver.GetPortSettings();
    s->Port.portNumber = kPort;
    s->Port.baudRate = baud;
    s->RecordOn = record ? 1 : 0;
    ASSERT_EQ(receiver.Open(), 0);
  }
  // Polls until n bytes have come, or nothing came for a second.
  void PollFor(std::size_t n) {
    auto last = std::chrono::steady_clock::now();
    DWORD seen = receiver.GetBytesReceived();
    while (receiver.GetBytesReceived() < n) {
      receiver.Poll(&host);
      receiver.KeepLastDrawn();
      if (receiver.GetBytesReceived() != seen) {
        seen = receiver.GetBytesReceived();
        last = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - last > std::chrono::seconds(1)) {
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

TEST_F(PortReceiverTest, TakesTheReceiversBytesInOrderAndRecordsThemExactly) {
  PtyPort pty(kPort);
  ASSERT_TRUE(pty.ok());
  const std::string drive = mapset::DemoDriveLog(engine.Projection).substr(0, 40000);
  for (int baud : {4800, 115200}) {
    SCOPED_TRACE(baud);
    OpenPort(baud, true);
    std::thread writer([&] { pty.Send(drive); });
    PollFor(drive.size());
    writer.join();
    EXPECT_EQ(receiver.GetBytesReceived(), static_cast<DWORD>(drive.size()));
    NmeaParser parser;
    std::uint32_t fixes = 0;
    for (unsigned char c : drive) fixes += parser.FeedByte(c) == kNmeaPosition ? 1 : 0;
    EXPECT_EQ(receiver.GetFixCount(), fixes);
    EXPECT_EQ(receiver.GetCheckedLines(), parser.GetCounts().ChecksumOk);
    receiver.Close();
    EXPECT_TRUE(folder.Read("writegps.log") == drive);
  }
}

// Reconnects while the receiver sends: the old reader has ended when the new
// one starts, so the recorded lines come in order, each once; only a line
// torn by a reconnect is lost.
// A check of a line number that a lost digit changes.
std::string Check(int n) { return std::to_string((static_cast<long>(n) * 7919 + 13) % 100003); }

TEST_F(PortReceiverTest, AReconnectLeavesOneReader) {
  PtyPort pty(kPort);
  ASSERT_TRUE(pty.ok());
  const int before = Threads();
  OpenPort(4800, true);
  EXPECT_EQ(Threads(), before + 1);
  std::atomic<bool> done{false};
  // The writer sends a few lines at a time and then waits (a little) until
  // the receiver has taken most of them, so the ring (which drops bytes when
  // full) never fills however slowly this machine runs the poll; only the
  // reconnects may lose bytes.
  std::atomic<std::size_t> taken{0};
  constexpr int kLines = 6000;
  constexpr int kBatch = 40;
  std::thread writer([&] {
    for (int i = 0; i < kLines; i += kBatch) {
      const std::size_t start = taken.load();
      std::size_t size = 0;
      for (int k = i; k < i + kBatch && k < kLines; ++k) {
        const std::string line = Sentence("GPTXT,01,01,02," + std::to_string(k) + "," + Check(k));
        pty.Send(line);
        size += line.size();
      }
      for (int wait = 0; wait < 500 && taken.load() < start + size / 2; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    done = true;
  });
  int reconnects = 0;
  while (!done) {
    receiver.Poll(&host);
    taken = receiver.GetBytesReceived();
    if (receiver.Reconnect() == 1) ++reconnects;
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  writer.join();
  PollFor(1u << 30);
  receiver.Close();
  EXPECT_GT(reconnects, 10);

  std::istringstream in(folder.Read("writegps.log"));
  std::string line;
  int last = -1;
  int good = 0;
  int torn = 0;
  while (std::getline(in, line)) {
    // A line carries its number and a check of it: a line that lost bytes,
    // even a pair that leaves the sentence's checksum as it was, does not
    // pass for whole.
    const std::size_t comma = line.rfind(',');
    const std::size_t star = line.find('*');
    const std::size_t first = std::string("$GPTXT,01,01,02,").size();
    const bool whole = line.rfind("$GPTXT,01,01,02,", 0) == 0 && star != std::string::npos && comma > first &&
                       line.back() == '\r' && Sentence(line.substr(1, star - 1)) == line + "\n" &&
                       Check(std::atoi(line.c_str() + first)) == line.substr(comma + 1, star - comma - 1);
    if (!whole) {
      ++torn;
      continue;
    }
    const int n = std::atoi(line.c_str() + first);
    EXPECT_GT(n, last) << line;
    last = n;
    ++good;
  }
  EXPECT_LE(torn, reconnects + 1);
  EXPECT_GT(good, kLines / 2);
  // The readers of the reconnects have all ended.
  for (int i = 0; i < 100 && Threads() != before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Threads(), before);
}

// Each real log replayed through the receiver gives the fixes its sentences
// give, in order, at their places in the map.
TEST_F(ReceiverTest, RealLogsReplayed) {
  // The zone of each place taken from its longitude.
  engine.Projection = ProjectionParams();
  engine.Projection.GaussOffsetX = 0;
  engine.Projection.GaussOffsetY = 0;
  for (const char* name : gpstest::kRealLogs) {
    SCOPED_TRACE(name);
    const std::string bytes = gpstest::ReceiverBytes(gpstest::ReadWhole(gpstest::RealLogPath(name)));
    // The fixes as the parser alone gives them.
    struct Expected {
      double lat, lon, alt;
      int time;
    };
    std::vector<Expected> expected;
    NmeaParser parser;
    for (unsigned char c : bytes) {
      if (parser.FeedByte(c) != kNmeaPosition) continue;
      const NmeaDataRecord& d = *parser.GetData();
      if (d.Latitude != 0 || d.Longitude != 0 || d.Altitude != 0) {
        expected.push_back({d.Latitude, d.Longitude, d.Altitude, d.Time});
      }
    }
    // A receiver of its own: its parser keeps the last altitude for the
    // positions without one.
    GpsReceiver fresh;
    fresh.LoadSettings(&engine);
    host.fixes.clear();
    ReplayOn(&fresh, bytes, 1);
    int result = 0;
    for (int i = 0; i < 100000 && result == 0; ++i) result = fresh.Poll(&host);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(fresh.GetBytesReceived(), static_cast<DWORD>(bytes.size()));
    EXPECT_EQ(fresh.GetFixCount(), expected.size());
    // Without paints each poll stops at its fix.
    ASSERT_EQ(host.fixes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      double x = 0, y = 0;
      ProjectForward(engine.Projection, expected[i].lat, expected[i].lon, expected[i].alt, &x, &y, nullptr);
      EXPECT_EQ(host.fixes[i].x, x);
      EXPECT_EQ(host.fixes[i].y, y);
      EXPECT_EQ(host.fixes[i].time, expected[i].time);
    }
  }
}

}  // namespace

namespace {

// The distance of a point from the segment a-b.
double FromSegment(double x, double y, IntPoint a, IntPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0.0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

// The demo's drive, through the receiver with the demo town's projection,
// keeps to the streets of its loop.
TEST_F(ReceiverTest, TheDemoDriveKeepsToItsStreets) {
  const std::string drive = mapset::DemoDriveLog(engine.Projection);
  Replay(drive, 8);
  const std::vector<IntPoint> corners = mapset::DemoDriveCorners();
  int result = 0;
  for (int i = 0; i < 100000 && result == 0; ++i) {
    result = receiver.Poll(&host);
    receiver.KeepLastDrawn();
  }
  EXPECT_EQ(result, GpsReceiverBase::kReplayEnded);
  ASSERT_GT(host.fixes.size(), 100u);
  for (const GpsFix& f : host.fixes) {
    double nearest = 1e9;
    for (std::size_t i = 1; i < corners.size(); ++i) {
      nearest = std::min(nearest, FromSegment(f.x, f.y, corners[i - 1], corners[i]));
    }
    EXPECT_LT(nearest, 0.5) << f.x << " " << f.y;
    // The speed comes with the RMC after the first GGA.
    if (&f != &host.fixes.front()) {
      EXPECT_GT(f.speed, 0.0);
    }
  }
  EXPECT_EQ(receiver.GetFixCount(), 2 * receiver.GetStatus()->SentencesParsed / 4);
}

}  // namespace
