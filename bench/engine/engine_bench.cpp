// Opening and closing a large map set: the configuration loader maps every
// layer, builds the indexes and the visited set and makes the renderer;
// closing saves the settings and frees them. Map sets of 6 layers with
// growing numbers of objects show how the cost grows. "resolve%" is the
// share of the thread's CPU time spent resolving paths and keeping what the
// resolutions take: beginning and ending the folder scopes, noting the
// program's own changes in the kept listings. The cost of timing them is
// taken out of both sides; on a loaded machine preemption during the timed
// work counts too, so the share is an upper bound. "paths" is the paths
// resolved and "listings" the folders read for them in each open and close.
#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "bench/common/map_bench.h"
#include "mapdata/map_engine.h"
#include "platform/os/path.h"
#include "tools/mapset/mapset_writer.h"

namespace {

// A town of 6 layers of objectsPerLayer objects each: points, stepped lines
// and quadrilaterals with names, on a 20 km square.
mapset::MapSetDesc LargeTown(int objectsPerLayer) {
  mapset::MapSetDesc d = bench::BenchMapSet();
  d.config.BankCode = 7;
  bench::Lcg random(12345);
  for (int layer = 0; layer < 6; ++layer) {
    const WCHAR stem[9] = {u'l', u'a', u'y', static_cast<WCHAR>(u'0' + layer), 0};
    mapset::LayerDesc l = bench::BenchLayer(static_cast<std::int16_t>(layer + 1), stem);
    l.objects.reserve(static_cast<std::size_t>(objectsPerLayer));
    for (int i = 0; i < objectsPerLayer; ++i) {
      const std::int32_t x = 200 + random.Next(19600);
      const std::int32_t y = 200 + random.Next(19600);
      mapset::ObjectDesc o;
      o.name = "obj";
      switch (layer % 3) {
        case 0:
          o.type = kObjPoint;
          o.points = {{x, y}};
          break;
        case 1:
          o.type = kObjLine16;
          o.points = {{x, y}, {x + 40, y + 10}, {x + 90, y - 20}, {x + 150, y}};
          break;
        default:
          o.type = kObjQuad16;
          o.points = {{x, y}, {x + 30, y}, {x + 30, y + 20}, {x, y + 20}};
          break;
      }
      l.objects.push_back(std::move(o));
    }
    d.layers.push_back(std::move(l));
  }
  return d;
}

class Fixture {
 public:
  Fixture() : folder_("fwr_bench_engine_") {}

  // The configuration path of the town of that size, written once.
  std::u16string Town(int objects) {
    auto it = towns_.find(objects);
    if (it != towns_.end()) return it->second;
    const std::u16string config = folder_.WriteMapSet(LargeTown(objects), "town" + std::to_string(objects));
    if (config.empty()) return u"";
    return towns_[objects] = config;
  }
  std::u16string Program() const { return folder_.Program(); }

 private:
  bench::BenchFolder folder_;
  std::map<int, std::u16string> towns_;
};

double ThreadCpuSeconds() {
  struct timespec t = {};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Fixture& GetFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_OpenAndCloseMapSet(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const std::u16string config = GetFixture().Town(objects);
  const std::u16string program = GetFixture().Program();
  if (config.empty()) {
    state.SkipWithError("the map set could not be written");
    return;
  }
  const EngineFactories factories = bench::MapBenchFactories();
  CountPathResolution(true);
  TakePathResolutionCost();
  const double cpuStart = ThreadCpuSeconds();
  for (auto _ : state) {
    auto engine = std::make_unique<MapEngine>(factories);
    if (engine->LoadConfiguration(config.c_str(), program.c_str()) != 0) {
      state.SkipWithError("the map set did not open");
      return;
    }
    benchmark::DoNotOptimize(engine->VisitedSet.ByteCount());
    engine->Close();
  }
  double cpu = ThreadCpuSeconds() - cpuStart;
  CountPathResolution(false);
  const PathResolutionCost cost = TakePathResolutionCost();
  cpu -= static_cast<double>(cost.countingNanoseconds) * 1e-9;
  const double iterations = static_cast<double>(state.iterations());
  state.counters["resolve%"] = cpu > 0 ? 100.0 * static_cast<double>(cost.nanoseconds) * 1e-9 / cpu : 0.0;
  state.counters["listings"] = iterations > 0 ? static_cast<double>(cost.listings) / iterations : 0.0;
  state.counters["paths"] = iterations > 0 ? static_cast<double>(cost.calls) / iterations : 0.0;
  state.counters["objects"] = 6.0 * objects;
  state.counters["objects/s"] = benchmark::Counter(6.0 * objects, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OpenAndCloseMapSet)->Arg(2000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunMapBenchmarks(argc, argv); }
