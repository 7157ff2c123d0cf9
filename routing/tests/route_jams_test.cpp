// The route net with the engine's traffic receiver: the levels of the jam
// text change the route of the time modes where a jam lies on it and
// nowhere else, and the jam keys of the settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings.h"
#include "mapdata/engine_factories.h"
#include "mapdata/map_engine.h"
#include "routing/route_net.h"
#include "routing/tests/routing_fixture.h"
#include "routing/traffic_jams.h"
#include "routing/traffic_receiver_base.h"
#include "testkit/engine_fakes.h"
#include "tools/mapset/mapset_writer.h"

namespace {

using routing_fixture::FileTest;

// What the receiver of the next opened engine answers.
struct JamData {
  // With these defaults the receiver is on, its data are a minute old and none of the 864 levels
  // is a jam. The character at index n is the level of traffic slot n.
  int enabled = 1;
  int ageSeconds = 60;
  std::string text = std::string(864, '0');
};
// The engine creates the receiver itself, so tests reach its answers through this one shared
// object. It outlives a test, which is why SetUp resets it.
JamData& Data() {
  static JamData data;
  return data;
}

// Each call reads Data() afresh, so a test can change the answers while the engine stays open.
class FakeReceiver : public UpiReceiverBase {
 public:
  int IsEnabled() override { return Data().enabled; }
  const char* GetJamText(int* length) override {
    // The length includes the terminating zero, 865 for the usual text.
    if (length != nullptr) *length = static_cast<int>(Data().text.size()) + 1;
    // The pointer belongs to Data().text and holds only until that string is changed.
    return Data().text.c_str();
  }
  int GetJamTime(SYSTEMTIME* out) override {
    FILETIME f{};
    // FILETIME counts 100-nanosecond ticks from 1601, and 134774 days lie between that and 1970.
    // The seconds are shifted by those days and multiplied by ten million.
    const std::uint64_t ticks = static_cast<std::uint64_t>(JamClockNow() - Data().ageSeconds + 134774LL * 86400) *
                                10000000u;
    f.dwLowDateTime = static_cast<DWORD>(ticks);
    f.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return FileTimeToSystemTime(&f, out) ? 0 : -1;
  }
};

// Returns the real RouteNet, which is what makes the static_cast in SetUp valid.
std::unique_ptr<RouteNetBase> MakeNet(MapEngine*) { return std::make_unique<RouteNet>(); }
std::unique_ptr<UpiReceiverBase> MakeReceiver(const WCHAR*, SettingsPair*) { return std::make_unique<FakeReceiver>(); }

// Two ways from A (node 0) to D (node 2): by B (node 1), 800 long, or by C
// (node 3), 1200 long; at the same speed B's way is quicker. Edge slots:
// A-B 10 (11 back), B-D 12 (13), A-C 20 (21), C-D 22 (23).
mapset::RoadGraphDesc TwoWays() {
  mapset::RoadGraphDesc g;
  g.nodes = {{100, 100}, {500, 100}, {900, 100}, {500, 500}};
  g.names = {{"north", 0, 0}, {"south", 0, 0}};
  struct Way {
    int from, to;
    std::uint16_t length;
    std::int16_t slot;
  };
  const Way ways[] = {{0, 1, 400, 10}, {1, 2, 400, 12}, {0, 3, 600, 20}, {3, 2, 600, 22}};
  for (const Way& w : ways) {
    // Each way gives two edges: the second swaps the ends and takes the next slot, so a jam can
    // lie on one direction alone.
    for (int back = 0; back < 2; ++back) {
      mapset::GraphEdgeDesc e;
      e.from = back != 0 ? w.to : w.from;
      e.to = back != 0 ? w.from : w.to;
      e.street = w.slot < 20 ? 0 : 1;
      // The first cost is the length, the others the day and night speeds. All speeds are equal,
      // so without jams the shorter way is also the quicker.
      e.costs[0] = w.length;
      e.costs[1] = 60;
      e.costs[2] = 60;
      e.trafficSlot = static_cast<std::int16_t>(w.slot + back);
      g.edges.push_back(e);
    }
  }
  return g;
}

class RouteJamsTest : public FileTest {
 protected:
  // The order matters: the base makes the folder, the fakes are reset before their factories are
  // taken, and both the factories and the map files must be ready before the engine loads.
  void SetUp() override {
    FileTest::SetUp();
    engine_fakes::ResetFakes();
    Data() = JamData{};
    factories_ = engine_fakes::FakeFactories();
    factories_.routeNet = &MakeNet;
    factories_.trafficReceiver = &MakeReceiver;
    mapset::MapSetDesc desc = mapset::SampleTown();
    desc.graphFile = mapset::GraphFile::kDevice;
    desc.roadGraph = TwoWays();
    desc.writeCurrentRoute = true;
    // Start and finish come from the map set's current route, so CalcRoute has A and D to plan
    // between without the tests setting points.
    desc.currentRoute.firstIsStart = 1;
    desc.currentRoute.lastIsFinish = 1;
    desc.currentRoute.points = {{{100, 100}, "A", ""}, {{900, 100}, "D", ""}};
    dir_.MakeDir("town");
    dir_.MakeDir("prog");
    ASSERT_EQ(mapset::WriteMapSet(desc, (P("town") + u"\\").c_str()), 0);
    engine_ = std::make_unique<MapEngine>(factories_);
    ASSERT_EQ(engine_->LoadConfiguration(P("town/config.cdf").c_str(), P("prog/fwr.exe").c_str()), 0);
    net_ = static_cast<RouteNet*>(engine_->Routes.get());
    ASSERT_EQ(net_->GetLoadStatus(), 0);
  }

  // The nodes of the planned route.
  std::vector<int> Route() {
    EXPECT_EQ(net_->CalcRoute(nullptr), 0);
    std::vector<int> nodes;
    const RouteNodeEntry* entries = net_->GetRouteNodes();
    for (int i = 0; entries != nullptr && i < net_->GetRouteNodeCount(); ++i) nodes.push_back(entries[i].node);
    return nodes;
  }

  EngineFactories factories_;
  std::unique_ptr<MapEngine> engine_;
  // Not owned: it points into engine_->Routes.
  RouteNet* net_ = nullptr;
};

TEST_F(RouteJamsTest, AJamChangesTheTimeModesRouteWhereItLies) {
  const std::vector<int> north = {0, 1, 2};
  const std::vector<int> south = {0, 3, 2};
  struct Case {
    const char* what;
    int slot;
    char level;
    int costMode;
    int useJams;
    int enabled;
    int ageSeconds;
    std::vector<int> route;
  };
  // Cost mode 0 is distance, 1 day and 2 night. A jam of level 2 or 3 on either edge of the
  // northern way turns the route south. Data 10801 seconds old are one second past the default
  // limit of 10800 and are ignored.
  const Case cases[] = {
      {"no jam", 10, '0', 1, 1, 1, 60, north},
      {"level 3 on A-B, day", 10, '3', 1, 1, 1, 60, south},
      {"level 2 on B-D, day", 12, '2', 1, 1, 1, 60, south},
      {"level 3 on A-B, night", 10, '3', 2, 1, 1, 60, south},
      {"level 1 is no jam", 10, '1', 1, 1, 1, 60, north},
      {"the distance mode ignores jams", 10, '3', 0, 1, 1, 60, north},
      {"jams not used", 10, '3', 1, 0, 1, 60, north},
      {"a jam on the way back only", 11, '3', 1, 1, 1, 60, north},
      {"a jam on the longer way", 20, '3', 1, 1, 1, 60, north},
      {"the receiver switched off", 10, '3', 1, 1, 0, 60, north},
      {"data out of date", 10, '3', 1, 1, 1, 10801, north},
  };
  for (const Case& c : cases) {
    // One net plans all the cases, so the levels are cleared first and a jam of the case before
    // must not show in the next route.
    Data() = JamData{};
    // The slots used here are far below 865, so the index is the slot itself.
    Data().text[static_cast<std::size_t>(c.slot % 865)] = c.level;
    Data().enabled = c.enabled;
    Data().ageSeconds = c.ageSeconds;
    net_->CostMode = c.costMode;
    net_->SetUseJams(c.useJams);
    EXPECT_EQ(Route(), c.route) << c.what;
  }
}

TEST_F(RouteJamsTest, RefreshOnlyWhenDueAndTheLevelsDrawn) {
  net_->SetJamKind(3);
  Data().text[10] = '2';
  EXPECT_EQ(net_->RefreshJams(), 1) << "the first refresh is always due";
  ASSERT_NE(net_->EdgeAttrs, nullptr);
  // Slot 10 belongs to A-B alone, so one of the eight edges may carry the level and its way back
  // must not.
  int jammed = 0;
  for (int e = 0; e < net_->EdgeCount; ++e) {
    if (net_->EdgeAttrs[e].trafficLevel == 2) {
      ++jammed;
      EXPECT_EQ(net_->EdgeAttrs[e].trafficSlot, 10);
    }
  }
  EXPECT_EQ(jammed, 1);
  EXPECT_EQ(net_->RefreshJams(), 0) << "nothing new within the minute";
  // Data that came after the last application are applied at once.
  net_->LastJamTime -= 30;
  Data().ageSeconds = 0;
  EXPECT_EQ(net_->RefreshJams(), 1);
}

TEST_F(RouteJamsTest, TheJamKeysAreReadWithTheirDefaultsAndWrittenBack) {
  SettingsPair* pair = engine_->GetSettings();
  ASSERT_NE(pair, nullptr);
  // The last argument 1 reads the keys and 0 writes them.
  EXPECT_EQ(LoadSaveJamKeys(net_, pair, 1), 0);
  EXPECT_EQ(net_->GetJamKind(), 3);
  EXPECT_EQ(net_->GetUseJams(), 1);
  EXPECT_EQ(net_->GetJamLimit(), 10800);
  EXPECT_EQ(net_->GetNetStyle()->TrafficColour1, 0xC80000u);
  EXPECT_EQ(net_->GetNetStyle()->TrafficColour2, 0x0000FFu);
  EXPECT_EQ(net_->GetNetStyle()->TrafficWidth, 3);
  // The fallback is -1, so getting 3 proves that the read stored the missing key.
  EXPECT_EQ(GetSettingInt(pair, "Graf_RPShow", -1, 0, kSettingsGlobal), 3) << "added when missing";

  net_->SetJamKind(1);
  net_->SetUseJams(0);
  net_->SetJamLimit(600);
  net_->GetNetStyle()->TrafficColour1 = 0x00FF00;
  net_->GetNetStyle()->TrafficWidth = 5;
  EXPECT_EQ(LoadSaveJamKeys(net_, pair, 0), 0);
  // A second net starts without the changed values, so they can only have come through the
  // settings.
  RouteNetBase other;
  EXPECT_EQ(LoadSaveJamKeys(&other, pair, 1), 0);
  EXPECT_EQ(other.GetJamKind(), 1);
  EXPECT_EQ(other.GetUseJams(), 0);
  EXPECT_EQ(other.GetJamLimit(), 600);
  EXPECT_EQ(other.GetNetStyle()->TrafficColour1, 0x00FF00u);
  EXPECT_EQ(other.GetNetStyle()->TrafficWidth, 5);
  EXPECT_EQ(LoadSaveJamKeys(nullptr, pair, 1), -1);
  EXPECT_EQ(LoadSaveJamKeys(&other, nullptr, 1), -1);
}

}  // namespace
