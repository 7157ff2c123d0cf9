// The map engine opening and closing a map set with the working route net
// and importer: the road graph's files, good and damaged, and the route
// files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "routing/tests/routing_fixture.h"
#include "mapdata/engine_factories.h"
#include "mapdata/map_engine.h"
#include "testkit/engine_fakes.h"
#include "routing/graph_files.h"
#include "routing/route_net.h"
#include "routing/route_files.h"
#include "tools/mapset/mapset_writer.h"

namespace {

using routing_fixture::FileTest;
using routing_fixture::FullDisk;
using routing_fixture::Messages;

std::string Str(const std::vector<BYTE>& b) { return std::string(b.begin(), b.end()); }

// The engine is not passed on to the net, so the Engine pointer that the first test checks has to
// be set after construction.
std::unique_ptr<RouteNetBase> MakeNet(MapEngine*) { return std::make_unique<RouteNet>(); }

// The points lie at x 100, 500 and 900, 20 units off the crossings of Graph, so each one ties to
// the node with the same x.
mapset::RouteDesc Route(const std::string& name, int points) {
  mapset::RouteDesc r;
  r.name = name;
  r.firstIsStart = 1;
  r.lastIsFinish = 1;
  for (int i = 0; i < points; ++i) r.points.push_back({{100 + 400 * i, 120}, "p", ""});
  return r;
}

// A graph over the sample town: three crossings in a row.
mapset::RoadGraphDesc Graph(int streets) {
  mapset::RoadGraphDesc g;
  g.nodes = {{100, 100}, {500, 100}, {900, 100}};
  for (int s = 0; s < streets; ++s) g.names.push_back({"street " + std::to_string(s), 0, 0});
  // Two legs in two directions make four edges, 0 to 1, 1 to 0, 1 to 2 and 2 to 1, already ordered
  // by their from node. The cost of 400 equals the distance between neighbouring nodes.
  for (int i = 0; i < 2; ++i) {
    for (int dir = 0; dir < 2; ++dir) {
      mapset::GraphEdgeDesc e;
      e.from = dir == 0 ? i : i + 1;
      e.to = dir == 0 ? i + 1 : i;
      e.costs[0] = 400;
      g.edges.push_back(e);
    }
  }
  return g;
}

// Sets up fake factories with two working parts, the route net and the graph importer, and
// describes a town with a graph, a current route and two saved routes. Nothing reaches the disk
// until Write, so a test changes desc_ first, then calls Write and Open.
class EngineRoutingTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    engine_fakes::ResetFakes();
    factories_ = engine_fakes::FakeFactories();
    factories_.routeNet = &MakeNet;
    factories_.importGraph = &ImportGraph;
    desc_ = mapset::SampleTown();
    desc_.graphFile = mapset::GraphFile::kDevice;
    desc_.roadGraph = Graph(2);
    desc_.writeCurrentRoute = true;
    desc_.currentRoute = Route("current", 2);
    desc_.writeSavedRoutes = true;
    desc_.savedRoutes = {Route("first", 2), Route("second", 3)};
    dir_.MakeDir("town");
    dir_.MakeDir("prog");
  }
  // A failed assertion here leaves only this helper; the test that called it runs on.
  void Write() { ASSERT_EQ(mapset::WriteMapSet(desc_, (P("town") + u"\\").c_str()), 0); }
  std::unique_ptr<MapEngine> Open() {
    auto engine = std::make_unique<MapEngine>(factories_);
    // Loading has to return 0 even for the damaged graphs below, which show in the load status and
    // the message, not in this result.
    EXPECT_EQ(engine->LoadConfiguration(P("town/config.cdf").c_str(), P("prog/fwr.exe").c_str()), 0);
    return engine;
  }
  std::vector<std::string> Texts() const { return Messages(); }
  // The cast holds because SetUp makes MakeNet the factory of the route net.
  RouteNet* Net(MapEngine* engine) { return static_cast<RouteNet*>(engine->Routes.get()); }

  EngineFactories factories_;
  mapset::MapSetDesc desc_;
};

// The text shown when the graph cannot be loaded. It is compared whole, so a change of wording in
// the loader has to be made here too.
const char* const kCannotOpenNet = "Невозможно открыть файл с маршрутной сетью";

TEST_F(EngineRoutingTest, OpensPlansAndKeepsTheRouteFiles) {
  Write();
  auto engine = Open();
  RouteNet* net = Net(engine.get());
  EXPECT_TRUE(Messages().empty()) << Texts().front();
  ASSERT_EQ(net->GetLoadStatus(), 0);
  EXPECT_EQ(net->Engine, engine.get());
  EXPECT_EQ(static_cast<SavedRoute*>(net->GetCurrentRoute())->Count(), 2);
  EXPECT_EQ(static_cast<SavedRouteList*>(net->GetSavedRoutes())->Routes().Count(), 2);
  // The two route points tie to neighbouring nodes, so the path is one edge and has two nodes.
  ASSERT_EQ(net->CalcRoute(nullptr), 0);
  EXPECT_EQ(net->GetResultNodeCount(), 2);
  // The close writes the current route; the saved routes stay as they are.
  net->ReverseRoute();
  // Read before the close, to prove afterwards that closing did not rewrite the saved routes.
  const std::string saved = dir_.Read("town/cdf.pmr");
  engine->Close();
  // The net is still owned by the engine after Close and may be asked for its status, which is
  // then no longer 0.
  EXPECT_EQ(net->GetLoadStatus(), -1);
  SavedRoute back;
  ASSERT_EQ(back.Load(P("town/marp.pmr").c_str()), 0);
  ASSERT_EQ(back.Count(), 2);
  // The current route ran from x 100 to x 500, so 500 in front shows that the reversed order
  // reached the file.
  EXPECT_EQ(back.At(0)->x, 500) << "reversed";
  EXPECT_EQ(dir_.Read("town/cdf.pmr"), saved);
  // Reopening gives the same current route.
  auto again = Open();
  EXPECT_EQ(static_cast<SavedRoute*>(Net(again.get())->GetCurrentRoute())->At(0)->x, 500);
}

TEST_F(EngineRoutingTest, ExchangeGraphIsImportedAndExported) {
  for (bool old : {false, true}) {
    SCOPED_TRACE(old ? "older layout" : "magic layout");
    // Starts from an empty folder, since the first round leaves its imported graph and its export
    // folder behind.
    std::filesystem::remove_all(dir_.Native("town"));
    dir_.MakeDir("town");
    desc_.graphFile = old ? mapset::GraphFile::kOldExchange : mapset::GraphFile::kExchange;
    desc_.config.ScaleFactor = 0.5f;
    Write();
    // This text is no graph, so a load status of 0 proves that the imported graph took its place.
    dir_.Write("town/cdf.grf", "old graph");
    const std::string exchange = dir_.Read("town/kdf.grf");
    auto engine = Open();
    EXPECT_TRUE(Messages().empty());
    RouteNet* net = Net(engine.get());
    ASSERT_EQ(net->GetLoadStatus(), 0);
    // With a factor of 0.5 the coordinates double on import, so 900 here stands for 450 in the
    // exchange file.
    EXPECT_EQ(net->Nodes[2].x, 900) << "exchange coordinates times 1 / the unit factor";
    EXPECT_FALSE(dir_.Exists("town/kdf.grf"));
    // The name with the underscore must be gone once the import has finished, as must the exchange
    // file in the town folder.
    EXPECT_FALSE(dir_.Exists("town/cdf.grf_"));
    EXPECT_EQ(dir_.Read("town/export/kdf.grf"), exchange);
    // Exported again on demand, in the magic layout.
    ASSERT_EQ(engine->ExportRouteNet(), 0);
    const std::string exported = dir_.Read("town/export/kdf.grf");
    ASSERT_GE(exported.size(), 2u);
    // The first two bytes are read low byte first, so the file begins with 04 and then 56 in
    // hexadecimal. The round with the older layout expects the same start, because the export does
    // not repeat the layout it was given.
    EXPECT_EQ(static_cast<unsigned char>(exported[0]) | static_cast<unsigned char>(exported[1]) << 8, 0x5604);
  }
}

// Damaged files of every kind: the map set opens, with the loader's message
// when the graph cannot be had, and no file of the user is replaced.
TEST_F(EngineRoutingTest, DamagedFiles) {
  const std::string device = Str(mapset::DeviceGraphBytes(Graph(2)));
  const std::string exchange = Str(mapset::ExchangeGraphBytes(Graph(2), 1.0, false));
  const std::string older = Str(mapset::ExchangeGraphBytes(Graph(2), 1.0, true));
  const std::string marp = Str(mapset::CurrentRouteBytes(Route("current", 2)));
  const std::string cdfPmr = Str(mapset::SavedRoutesBytes({Route("first", 2), Route("second", 3)}));
  // Overwrites four bytes and keeps the length, so the damage lies in one value only. The text
  // comes in by value, which leaves the good bytes intact for the other cases.
  auto patched = [](std::string bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::string nanExchange = exchange;
  // The float is copied byte by byte because patched takes an integer, which would convert the
  // value instead of keeping its bits.
  std::memcpy(nanExchange.data() + 18, &nan, 4);
  // One row holds the files laid into the folder and the state expected after opening and closing.
  // A damaged graph must not disturb the two route files, nor a damaged route file the graph or
  // the other route file.
  struct Case {
    const char* what;
    std::string cdfGrf;  // empty: none
    std::string kdfGrf;  // empty: none
    std::string marpPmr;
    std::string savedPmr;
    bool graph;          // loaded afterwards
    bool message;        // 41222 shown
    std::string cdfAfter;  // empty: none
    int currentPoints;
    int savedRoutes;
  };
  const Case cases[] = {
      {"device graph cut", device.substr(0, 100), "", marp, cdfPmr, false, true, device.substr(0, 100), 2, 2},
      {"device graph of version 4", patched(device, 0, 4), "", marp, cdfPmr, false, true, patched(device, 0, 4), 2, 2},
      {"a node's edges beyond the edges", patched(device, 20 + 12, 9), "", marp, cdfPmr, false, true,
       patched(device, 20 + 12, 9), 2, 2},
      {"a to-node beyond the nodes", patched(device, 20 + 48 + 4, 77), "", marp, cdfPmr, false, true,
       patched(device, 20 + 48 + 4, 77), 2, 2},
      {"counts far beyond the file", patched(device, 8, 0x7FFFFFFF), "", marp, cdfPmr, false, true,
       patched(device, 8, 0x7FFFFFFF), 2, 2},
      {"exchange file cut: the old graph stays", device, exchange.substr(0, 60), marp, cdfPmr, true, false, device, 2,
       2},
      {"exchange coordinate NaN", device, nanExchange, marp, cdfPmr, true, false, device, 2, 2},
      {"older exchange layout cut", device, older.substr(0, older.size() - 1), marp, cdfPmr, true, false, device, 2,
       2},
      {"exchange counts negative", device, patched(exchange, 6, 0xFFFFFFFF), marp, cdfPmr, true, false, device, 2, 2},
      {"damaged exchange file and no old graph", "", exchange.substr(0, 30), marp, cdfPmr, false, true, "", 2, 2},
      {"current route cut in its points", device, "", marp.substr(0, marp.size() - 10), cdfPmr, true, false, device, 0,
       2},
      {"current route of another kind", device, "", "mr11" + marp.substr(4), cdfPmr, true, false, device, 0, 2},
      {"saved routes cut in the second", device, "", marp, cdfPmr.substr(0, cdfPmr.size() - 40), true, false, device,
       2, 1},
      {"saved routes with a count far beyond the file", device, "", marp, patched(cdfPmr, 4, 0x7FFFFFFF), true, false,
       device, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The message list outlives the engine, so the messages of the case before are removed first.
    Messages().clear();
    std::filesystem::remove_all(dir_.Native("town"));
    dir_.MakeDir("town");
    // The writer leaves out the graph and both route files, so the ones in the folder are exactly
    // those the case lays there.
    desc_.graphFile = mapset::GraphFile::kNone;
    desc_.writeCurrentRoute = false;
    desc_.writeSavedRoutes = false;
    Write();
    if (!c.cdfGrf.empty()) dir_.Write("town/cdf.grf", c.cdfGrf);
    if (!c.kdfGrf.empty()) dir_.Write("town/kdf.grf", c.kdfGrf);
    dir_.Write("town/marp.pmr", c.marpPmr);
    dir_.Write("town/cdf.pmr", c.savedPmr);
    {
      auto engine = Open();
      RouteNet* net = Net(engine.get());
      EXPECT_EQ(net->GetLoadStatus() == 0, c.graph);
      // The whole list is compared, so a second message fails the case just as a missing one does.
      EXPECT_EQ(Texts(), c.message ? std::vector<std::string>{kCannotOpenNet} : std::vector<std::string>{});
      // A damaged current route counts as empty, with 0 points, while the saved routes keep those
      // read before the damage: cut in the second, one remains.
      EXPECT_EQ(static_cast<SavedRoute*>(net->GetCurrentRoute())->Count(), c.currentPoints);
      EXPECT_EQ(static_cast<SavedRouteList*>(net->GetSavedRoutes())->Routes().Count(), c.savedRoutes);
      engine->Close();
    }
    if (c.cdfAfter.empty()) {
      EXPECT_FALSE(dir_.Exists("town/cdf.grf"));
    } else {
      // The graph file must come through byte for byte, damaged or not; a failed import may not
      // replace it either.
      EXPECT_EQ(dir_.Read("town/cdf.grf"), c.cdfAfter);
    }
    EXPECT_FALSE(dir_.Exists("town/cdf.grf_"));
    if (!c.kdfGrf.empty()) {
      // The exchange file leaves the town folder even when its import fails, so the next opening
      // does not try it again.
      EXPECT_FALSE(dir_.Exists("town/kdf.grf"));
      EXPECT_EQ(dir_.Read("town/export/kdf.grf"), c.kdfGrf) << "the exchange file is tried once and kept";
    }
    // A current route that could not be read is empty in memory, and closing must not write that
    // over the user's file.
    EXPECT_EQ(dir_.Read("town/marp.pmr"), c.marpPmr) << "the current route file survives the close";
    EXPECT_EQ(dir_.Read("town/cdf.pmr"), c.savedPmr);
  }
}

}  // namespace
