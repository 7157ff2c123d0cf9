// Opening and closing a large map set: the configuration loader maps every
// layer, builds the indexes and the visited set and makes the renderer;
// closing saves the settings and frees them. Map sets of 6 layers with
// growing numbers of objects show how the cost grows.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "mapdata/map_engine.h"
#include "platform/os/message_box.h"
#include "platform/os/path.h"
#include "render/render_factories.h"
#include "res/app_resources.h"
#include "tools/mapset/mapset_writer.h"

namespace {

// Deterministic pseudo-random numbers.
struct Lcg {
  std::uint32_t state = 12345;
  std::int32_t Next(std::int32_t n) {
    state = state * 1664525u + 1013904223u;
    return static_cast<std::int32_t>((state >> 8) % static_cast<std::uint32_t>(n));
  }
};

// A town of 6 layers of objectsPerLayer objects each: points, stepped lines
// and quadrilaterals with names, on a 20 km square.
mapset::MapSetDesc LargeTown(int objectsPerLayer) {
  mapset::MapSetDesc d;
  MapConfig& c = d.config;
  std::snprintf(c.Title, sizeof c.Title, "Bench");
  c.ScaleFactor = 1.0f;
  c.ExtentX = 19999;
  c.ExtentY = 19999;
  c.GridColumns = 64;
  c.GridRows = 64;
  c.BankCode = 7;
  Lcg random;
  for (int layer = 0; layer < 6; ++layer) {
    mapset::LayerDesc l;
    l.record.Id = static_cast<std::int16_t>(layer + 1);
    WCHAR stem[9] = {u'l', u'a', u'y', static_cast<WCHAR>(u'0' + layer), 0};
    SetWideField(l.record.FileStem, 9, stem);
    SetWideField(l.record.Name, 30, stem);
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

std::unique_ptr<RouteGuide> MakeGuide(MapEngine*) { return std::make_unique<RouteGuide>(); }

int QuietBox(HWND, LPCWSTR, LPCWSTR, UINT) { return IDOK; }

class Fixture {
 public:
  Fixture() {
    char pattern[] = "/tmp/fwr_bench_engine_XXXXXX";
    root_ = ::mkdtemp(pattern) != nullptr ? pattern : "";
    std::filesystem::create_directories(root_ + "/prog");
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // The configuration path of the town of that size, written once.
  std::u16string Town(int objects) {
    auto it = towns_.find(objects);
    if (it != towns_.end()) return it->second;
    const std::string folder = root_ + "/town" + std::to_string(objects);
    const std::u16string system = SystemPathFromNative(folder) + u"\\";
    if (mapset::WriteMapSet(LargeTown(objects), system.c_str()) != 0) return u"";
    return towns_[objects] = system + u"config.cdf";
  }
  std::u16string Program() const { return SystemPathFromNative(root_ + "/prog/bench.exe"); }

 private:
  std::string root_;
  std::map<int, std::u16string> towns_;
};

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
  EngineFactories factories;
  InstallRenderFactories(&factories);
  factories.routeGuide = &MakeGuide;
  for (auto _ : state) {
    auto engine = std::make_unique<MapEngine>(factories);
    if (engine->LoadConfiguration(config.c_str(), program.c_str()) != 0) {
      state.SkipWithError("the map set did not open");
      return;
    }
    benchmark::DoNotOptimize(engine->VisitedSet.ByteCount());
    engine->Close();
  }
  state.counters["objects"] = 6.0 * objects;
  state.counters["objects/s"] = benchmark::Counter(6.0 * objects, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OpenAndCloseMapSet)->Arg(2000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RegisterAppResources();
  SetMessageBoxHook(&QuietBox);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
