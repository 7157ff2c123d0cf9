// The traffic receiver as the map engine makes, polls and closes it: a map
// set opened with the working receiver, frames answered through the
// engine's GPS poll, "jamparam.set" and the port keys kept for the next open.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "core/codepage.h"
#include "core/settings.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/os/tests/pty_port.h"
#include "routing/tests/upi_test_util.h"
#include "routing/upi_receiver.h"
#include "testkit/engine_fakes.h"
#include "testkit/map_fixture.h"
#include "tools/mapset/mapset_writer.h"

namespace {

using map_fixture::ReadFile;
using map_fixture::WriteText;

// SetUp writes the same number as NumberPortTarvimex into setglb.txt; if the two differ, the pty
// stands on another port than the one the receiver is told to use.
constexpr int kPort = 4;

// Has the signature that the trafficReceiver factory slot needs, so the engine creates the working
// receiver itself and takes ownership of it.
std::unique_ptr<UpiReceiverBase> MakeReceiver(const WCHAR* folder, SettingsPair* settings) {
  return UpiReceiver::Create(folder, settings);
}

class EngineTrafficTest : public testing::Test {
 protected:
  void SetUp() override {
    engine_fakes::ResetFakes();
    SetLangSet(1);
    std::filesystem::create_directories(temp_.Native("prog"));
    ASSERT_EQ(mapset::WriteMapSet(mapset::SampleTown(), (temp_.Path("town") + u"\\").c_str()), 0);
    factories_ = engine_fakes::FakeFactories();
    factories_.trafficReceiver = &MakeReceiver;
    // The port number goes into the program folder and the on switch into the map set; both must
    // be on disk before Open, where the configuration is loaded.
    WriteText(temp_.Native("prog/setglb.txt"), "NumberPortTarvimex = 4\r\n");
    WriteText(temp_.Native("town/set.txt"), "flOnPortTarvimex = 1\r\n");
  }

  std::unique_ptr<MapEngine> Open() {
    auto engine = std::make_unique<MapEngine>(factories_);
    // A failed load is only recorded here and the engine is still returned, so the tests assert
    // TrafficReceiver before they use it.
    EXPECT_EQ(engine->LoadConfiguration(temp_.Path("town/config.cdf").c_str(), temp_.Path("prog/fwr.exe").c_str()),
              0);
    return engine;
  }

  // Polls through the engine until the answers came back.
  std::string Answers(MapEngine* engine, const ostest::PtyPort& pty, std::size_t n) {
    std::string got;
    // Gives up after 400 rounds with 5 ms pauses, about two seconds, and returns what it has; a
    // missing answer then fails the caller's comparison instead of hanging the test.
    for (int i = 0; i < 400 && got.size() < n; ++i) {
      engine->PollGps(&host_);
      pollfd p{pty.master(), POLLIN, 0};
      // A timeout of 0 drains what is waiting without blocking, so the engine soon gets its next
      // poll.
      while (poll(&p, 1, 0) > 0) {
        char buf[16];
        const ssize_t r = read(pty.master(), buf, sizeof buf);
        if (r <= 0) break;
        got.append(buf, static_cast<std::size_t>(r));
      }
      if (got.size() < n) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return got;
  }

  std::string Text(const std::string& native) {
    const auto bytes = ReadFile(native);
    return std::string(bytes.begin(), bytes.end());
  }

  map_fixture::TempFolder temp_;
  map_fixture::MessageRecorder messages_;
  EngineFactories factories_;
  MapHost host_;
};

TEST_F(EngineTrafficTest, TheEngineMakesPollsAndClosesTheReceiver) {
  ostest::PtyPort pty(kPort);
  ASSERT_TRUE(pty.ok());
  {
    auto engine = Open();
    ASSERT_NE(engine->TrafficReceiver, nullptr);
    EXPECT_EQ(engine->TrafficReceiver->IsEnabled(), 1);
    EXPECT_EQ(engine->TrafficReceiver->GetPortSettings()->portNumber, kPort);
    EXPECT_EQ(engine->TrafficReceiver->GetJamText(nullptr), nullptr);
    engine->PollGps(&host_);
    EXPECT_EQ(engine->TrafficReceiver->IsOpen(), 1);
    pty.Send(upitest::JamFrame(upitest::JamHex({{0, '1'}})));
    // One byte ends the wait, but all that was read is returned, so a second byte arriving with it
    // would fail the comparison.
    EXPECT_EQ(Answers(engine.get(), pty, 1), "\x10");
    ASSERT_NE(engine->TrafficReceiver->GetJamText(nullptr), nullptr);
    engine->Close();
    EXPECT_EQ(engine->TrafficReceiver, nullptr);
  }
  EXPECT_TRUE(messages_.Texts().empty());
  const auto file = ReadFile(temp_.Native("town/jamparam.set"));
  ASSERT_EQ(file.size(), 26724u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "10pr");
  // SetUp wrote no speed, so finding this line shows that the settings were written back.
  EXPECT_NE(Text(temp_.Native("prog/setglb.txt")).find("SpeedPortTarvimex = 19200"), std::string::npos);
  EXPECT_NE(Text(temp_.Native("town/set.txt")).find("flOnPortTarvimex = 1"), std::string::npos);

  auto again = Open();
  ASSERT_NE(again->TrafficReceiver, nullptr);
  int length = 0;
  // No frame is sent to this second engine, so the text has to come from the kept jamparam.set.
  const char* text = again->TrafficReceiver->GetJamText(&length);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(length, 865);
  EXPECT_EQ(std::string(text, 16), "0000000000000020");
}

TEST_F(EngineTrafficTest, ADamagedParameterFileLetsTheMapSetOpenWithoutData) {
  // The first four characters are the ones a good file starts with, so a check of those alone
  // would accept this file.
  WriteText(temp_.Native("town/jamparam.set"), "10pr and far too short");
  auto engine = Open();
  ASSERT_NE(engine->TrafficReceiver, nullptr);
  EXPECT_EQ(engine->TrafficReceiver->GetJamText(nullptr), nullptr);
  SYSTEMTIME t;
  EXPECT_EQ(engine->TrafficReceiver->GetJamTime(&t), -1);
  EXPECT_TRUE(messages_.Texts().empty());
}

}  // namespace
