// The view tick's operations answered by the engine's receiver.
#include "gps/gps_tick_access.h"

#include <gtest/gtest.h>

#include "gps/gps_factories.h"
#include "gps/tests/receiver_fixture.h"
#include "mapdata/engine_factories.h"

namespace {

using gpstest::ReceiverTest;

TEST_F(ReceiverTest, TheTickSeesTheReceiver) {
  ReceiverTickAccess access;
  EXPECT_EQ(access.IsOpen(), 0);
  EXPECT_EQ(access.GetPortSettings(), nullptr);
  EXPECT_EQ(access.GetStatus(), nullptr);
  // Until Bind is called there is no receiver to ask: the getters return 0 or nullptr and Open
  // fails with -1.
  EXPECT_EQ(access.Open(), -1);
  access.Bind(&receiver);
  EXPECT_EQ(access.GetPortSettings(), &receiver.GetPortSettings()->Port);

  // Set before the replay so that StopReplayAndRecord below has a recording flag to clear.
  receiver.GetPortSettings()->RecordOn = 1;
  Replay(Gga(36000, 3200, 2900) + Rmc(36000, 3200, 2900, "27.0", "10.0") +
         gpstest::Sentence("GPGSV,1,1,02,01,50,135,50,02,15,291,00"));
  EXPECT_EQ(access.IsOpen(), 1);
  // Poll returns 0 while the replay goes on; the counts below are read only once it returns
  // something else.
  while (receiver.Poll(&host) == 0) {
  }
  EXPECT_EQ(access.GetBytesReceived(), receiver.GetBytesReceived());
  // GGA and RMC give one fix each; the GSV adds a checked line but no fix.
  EXPECT_EQ(access.GetFixCount(), 2u);
  EXPECT_EQ(access.GetCheckedLines(), 3u);
  const GpsTickStatus* s = access.GetStatus();
  ASSERT_NE(s, nullptr);
  // Of the two satellites listed, 02 has signal 00, so just 01 counts.
  EXPECT_EQ(s->SatellitesWithSignal, 1);
  // 27.0 knots * 1.852 = 50.004 km/h, held here as 50.
  EXPECT_EQ(s->Speed, 50);
  EXPECT_NEAR(s->LatDeg + s->LatMin / 60 + s->LatSec / 3600, 56.0, 1e-5);
  EXPECT_NEAR(s->LonDeg + s->LonMin / 60 + s->LonSec / 3600, 38.0, 1e-5);

  access.StopReplayAndRecord();
  EXPECT_EQ(receiver.GetPortSettings()->ReplayOn, 0);
  EXPECT_EQ(receiver.GetPortSettings()->RecordOn, 0);
  // A reopen starts the counts afresh; without the replay the port is
  // opened, which is not there.
  ::setenv("FWR_COM1", "/dev/no-such-gps", 1);
  EXPECT_EQ(access.Open(), -1);
  // The counts are cleared even though this Open failed.
  EXPECT_EQ(access.GetCheckedLines(), 0u);
  ::unsetenv("FWR_COM1");
}

TEST(GpsFactories, TheEnginesReceiverAnswersTheTick) {
  EngineFactories factories;
  InstallGpsFactories(&factories);
  ASSERT_NE(factories.gpsReceiver, nullptr);
  MapEngine withReceiver(factories);
  ASSERT_NE(withReceiver.Gps, nullptr);
  GpsTickAccessProvider* provider = GpsTickProvider();
  ASSERT_NE(provider->ForEngine, nullptr);
  GpsTickAccess* access = provider->ForEngine(&withReceiver);
  ASSERT_NE(access, nullptr);
  // Switched through the engine and read back through the access, which shows both reach the same
  // receiver.
  withReceiver.Gps->SetOnOff(0);
  EXPECT_EQ(access->GetPortSettings()->switchedOn, 0);
  // An engine built from empty factories has no receiver, so callers must expect nullptr from
  // ForEngine.
  MapEngine without{EngineFactories{}};
  EXPECT_EQ(provider->ForEngine(&without), nullptr);
  EXPECT_EQ(provider->ForEngine(nullptr), nullptr);
}

}  // namespace
