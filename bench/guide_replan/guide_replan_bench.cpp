// One failed re-plan of the route guide: a finish that no road reaches, no
// start, the receiver with a fix and re-planning on, so that every GPS
// update puts the start at the fix, searches the road graph in vain and
// takes the start away again, as the guide does at every update until a
// route is found. On the demo town's road graph and on a town-shaped graph
// of about a million edges (a jittered mesh of 560 x 560 crossings with
// gaps, diagonals, one-ways and arterial roads, the size of the route
// search benchmark's town).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/common/town_graph.h"
#include "core/codepage.h"
#include "core/modal_guard.h"
#include "gps/gps_receiver_base.h"
#include "gps/route_guide.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "routing/route_net.h"
#include "tools/mapset/demo_town.h"
#include "tools/mapset/mapset_writer.h"
#include "tools/mapset/route_files_writer.h"
#include "tools/mapset/temp_folder.h"

namespace {

// A receiver that always has the same fix.
class FixedReceiver : public GpsReceiverBase {
 public:
  explicit FixedReceiver(IntPoint p) {
    fix_.Reset();
    fix_.x = p.x;
    fix_.y = p.y;
    fix_.speed = 40.0;
    fix_.time = 36000;
  }
  int IsActive() override { return 1; }
  int HasFix() override { return 1; }
  const GpsFix* GetFix() override { return &fix_; }

 private:
  GpsFix fix_;
};

// Counts the redraws that end each re-plan.
class CountingHost : public MapHost {
 public:
  void RedrawNow() override { ++redraws; }
  std::int64_t redraws = 0;
};

// The graph with an island of two crossings and their road beyond its
// north-east corner; the island's first crossing.
IntPoint AddIsland(mapset::RoadGraphDesc* d) {
  IntPoint corner{0, 0};
  for (const IntPoint& p : d->nodes) {
    corner.x = std::max(corner.x, p.x);
    corner.y = std::max(corner.y, p.y);
  }
  const IntPoint island{corner.x + 2000, corner.y + 2000};
  const int a = static_cast<int>(d->nodes.size());
  d->nodes.push_back(island);
  d->nodes.push_back({island.x + 300, island.y});
  bench::AddRoad(d, a, a + 1, bench::RoadLength(island, d->nodes.back()), 40, 0, 0);
  return island;
}

// An engine whose route net holds the graph and a finish on the island, and
// its guide with re-planning on; the fix at the given crossing.
struct Replan {
  Replan(const mapset::RoadGraphDesc& graph, int fixNode, int costMode) {
    mapset::RoadGraphDesc g = graph;
    const IntPoint finish = AddIsland(&g);
    const std::u16string path = dir.Folder() + u"cdf.grf";
    const std::vector<BYTE> bytes = mapset::DeviceGraphBytes(g);
    ok = mapset::WriteFileBytes(path.c_str(), bytes) == 0;
    lstrcpynW(engine.DataFolder, dir.Folder().c_str(), 260);
    auto net = std::make_unique<RouteNet>();
    net->SetEngine(&engine, 1.0);
    ok = ok && net->LoadGraph(path.c_str()) == 0;
    net->CostMode = costMode;
    ok = ok && net->AppendFinishPoint(finish.x, finish.y, "finish", "") == 0;
    engine.Routes = std::move(net);
    engine.Gps = std::make_unique<FixedReceiver>(g.nodes[static_cast<std::size_t>(fixNode)]);
    engine.Guide = CreateRouteGuide(&engine);
    ok = ok && engine.Guide != nullptr;
    if (ok) engine.Guide->SetReplanSwitch(1);
  }
  mapset::TempFolder dir{"fwr-replan-"};
  MapEngine engine{EngineFactories{}};
  CountingHost host;
  bool ok = false;
};

void BM_FailedReplan(benchmark::State& state, Replan* r) {
  if (!r->ok) {
    state.SkipWithError("the graph did not load");
    return;
  }
  const std::int64_t before = r->host.redraws;
  for (auto _ : state) {
    benchmark::DoNotOptimize(r->engine.Guide->OnGpsUpdate(&r->host));
  }
  // A re-plan at every update, each without a route and with the start
  // taken away again.
  RouteNetBase* net = r->engine.Routes.get();
  if (r->host.redraws - before != static_cast<std::int64_t>(state.iterations())) {
    state.SkipWithError("an update did not plan again");
  } else if (net->GetRouteNodeCount() != 0 || net->GetStartX() != 0) {
    state.SkipWithError("a route was found");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ModalGuard::Reset();
  SetLangSet(1);
  const mapset::RoadGraphDesc demo = mapset::DemoRoadGraph();
  Replan town(demo, 0, 0);
  std::mt19937 rng(2026);
  const mapset::RoadGraphDesc largeGraph = bench::TownGraph(&rng);
  Replan large(largeGraph, 280 * 560 + 280, 1);
  std::printf("demo town: %zu nodes, %zu edges; large town: %zu nodes, %zu edges\n", demo.nodes.size(),
              demo.edges.size(), largeGraph.nodes.size(), largeGraph.edges.size());
  benchmark::RegisterBenchmark("failed_replan/demo_town", BM_FailedReplan, &town)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("failed_replan/large_town", BM_FailedReplan, &large)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
