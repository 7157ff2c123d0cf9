// The byte sources: the serial port through its reader thread and ring, on
// a pseudo-terminal; the replay of a log file.
#include "gps/gps_source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "gps/tests/gps_fixtures.h"
#include "platform/os/tests/pty_port.h"

namespace {

using gpstest::TempFolder;
using ostest::PtyPort;

constexpr int kPort = 5;

GpsPortSettings PortSettings(int baud) {
  GpsPortSettings s;
  s.SetDefaults();
  s.Port.portNumber = kPort;
  s.Port.baudRate = baud;
  return s;
}

// Bytes 0..n-1 of a counting pattern.
std::string Pattern(std::size_t n, int seed = 0) {
  std::string out(n, 0);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(seed)) & 0xFF);
  return out;
}

// Takes bytes until n have come or none came for a while.
std::string Take(GpsSource* source, std::size_t n, int quietMs = 5000) {
  std::string out;
  auto last = std::chrono::steady_clock::now();
  while (out.size() < n) {
    BYTE b;
    if (source->ReadByte(&b) == 1) {
      out.push_back(static_cast<char>(b));
      last = std::chrono::steady_clock::now();
      continue;
    }
    if (std::chrono::steady_clock::now() - last > std::chrono::milliseconds(quietMs)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return out;
}

TEST(GpsPortSource, DeliversTheBytesInOrder) {
  PtyPort pty(kPort);
  ASSERT_TRUE(pty.ok());
  for (int baud : {4800, 115200}) {
    SCOPED_TRACE(baud);
    GpsPortSource source;
    BYTE b;
    EXPECT_EQ(source.ReadByte(&b), -1);  // closed
    ASSERT_EQ(source.Open(PortSettings(baud)), 0);
    EXPECT_EQ(source.IsOpen(), 1);
    EXPECT_EQ(source.IsReplay(), 0);
    EXPECT_EQ(source.Rewind(), -1);
    EXPECT_EQ(source.ReadByte(&b), -1);  // nothing yet
    // More than the ring holds, taken while it arrives.
    const std::string sent = Pattern(100000, baud);
    std::thread writer([&] { pty.Send(sent); });
    const std::string got = Take(&source, sent.size());
    writer.join();
    EXPECT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent);
    EXPECT_EQ(source.Close(), 0);
    EXPECT_EQ(source.IsOpen(), 0);
  }
}

TEST(GpsPortSource, AFullRingKeepsTheOldestBytes) {
  PtyPort pty(kPort);
  ASSERT_TRUE(pty.ok());
  GpsPortSource source;
  ASSERT_EQ(source.Open(PortSettings(4800)), 0);
  const std::string sent = Pattern(GpsPortSource::kRingSize + 5000);
  pty.Send(sent);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // 32767 bytes are kept; the rest was dropped.
  const std::string got = Take(&source, sent.size(), 300);
  ASSERT_EQ(got.size(), static_cast<std::size_t>(GpsPortSource::kRingSize - 1));
  EXPECT_TRUE(got == sent.substr(0, got.size()));
  // Room again: new bytes come.
  pty.Send("$GP");
  EXPECT_EQ(Take(&source, 3), "$GP");
}

TEST(GpsPortSource, CloseStopsTheReaderAndEmptiesTheRing) {
  PtyPort pty(kPort);
  ASSERT_TRUE(pty.ok());
  GpsPortSource source;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    // The reader waits in a read that nothing ends but the close.
    ASSERT_EQ(source.Open(PortSettings(9600)), 0);
    const std::string sent = Pattern(300, round);
    pty.Send(sent);
    if (round % 2 == 0) {
      EXPECT_TRUE(Take(&source, sent.size()) == sent);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const auto before = std::chrono::steady_clock::now();
    source.Close();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    BYTE b;
    EXPECT_EQ(source.ReadByte(&b), -1);
  }
  // Bytes received before a close are never delivered after the next open.
  ASSERT_EQ(source.Open(PortSettings(9600)), 0);
  BYTE b;
  EXPECT_EQ(source.ReadByte(&b), -1);
  pty.Send("after");
  EXPECT_EQ(Take(&source, 5), "after");
}

TEST(GpsPortSource, MissingPortFails) {
  ::setenv("FWR_COM5", "/dev/no-such-gps-port", 1);
  GpsPortSource source;
  EXPECT_EQ(source.Open(PortSettings(4800)), -1);
  EXPECT_EQ(source.IsOpen(), 0);
  EXPECT_EQ(OpenGpsSource(PortSettings(4800)), nullptr);
  GpsPortSettings off = PortSettings(4800);
  off.Port.initialise = 0;  // the port is only tried
  ::unsetenv("FWR_COM5");
  PtyPort pty(kPort);
  EXPECT_EQ(OpenGpsSource(off), nullptr);
}

TEST(GpsLogSource, ReplaysTheFileOnceThenEnds) {
  TempFolder folder;
  const std::string bytes = Pattern(1000) + "tail";
  folder.Write("play.log", bytes);
  GpsPortSettings s = PortSettings(4800);
  folder.SetMapFolder(&s);
  std::u16string name = u"play.log";
  for (std::size_t i = 0; i <= name.size(); ++i) s.ReplayFile[i] = i < name.size() ? name[i] : 0;
  s.ReplayOn = 1;

  std::unique_ptr<GpsSource> source = OpenGpsSource(s);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->IsReplay(), 1);
  EXPECT_EQ(Take(source.get(), bytes.size() + 10, 0), bytes);
  BYTE b;
  EXPECT_EQ(source->ReadByte(&b), 0);
  EXPECT_EQ(source->ReadByte(&b), 0);
  EXPECT_EQ(source->Rewind(), 0);
  EXPECT_EQ(Take(source.get(), 5, 0), bytes.substr(0, 5));
  // Read serves the bytes read ahead first.
  BYTE block[100];
  EXPECT_EQ(source->Read(block, 100), 100);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 100), bytes.substr(5, 100));
  source->Close();
  EXPECT_EQ(source->ReadByte(&b), -1);
  EXPECT_EQ(source->Rewind(), -1);
  EXPECT_EQ(source->Read(block, 10), -1);

  // A missing log leaves nothing open, even with a port that exists: the
  // replay never touches the port.
  PtyPort pty(kPort);
  s.ReplayFile[0] = u'x';
  EXPECT_EQ(OpenGpsSource(s), nullptr);
  GpsLogSource log;
  EXPECT_EQ(log.Open(s), -1);
  EXPECT_EQ(log.IsOpen(), 0);
  GpsPortSource port;
  EXPECT_EQ(port.Open(PortSettings(4800)), 0);  // the port was left free
}

}  // namespace
