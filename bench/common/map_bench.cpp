/*
 * Prepares what benchmarks of the map engine have in common. A description from BenchMapSet is
 * filled with layers from BenchLayer, and BenchFolder writes it below its temporary folder and
 * returns the path of its config.cdf. MapBenchFactories supplies the parts an engine is built
 * with. RunMapBenchmarks registers the resources and the message box hook before the first
 * benchmark runs.
 */
#include "bench/common/map_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "gps/route_guide_base.h"
#include "mapdata/cdf_io.h"
#include "platform/os/message_box.h"
#include "platform/os/path.h"
#include "render/render_factories.h"
#include "res/app_resources.h"

namespace bench {

namespace {

std::unique_ptr<RouteGuideBase> MakeGuide(MapEngine*) { return std::make_unique<RouteGuideBase>(); }

// Answers at once, so a message box cannot halt a run waiting for a click.
int QuietBox(HWND, LPCWSTR, LPCWSTR, UINT) { return IDOK; }

}  // namespace

mapset::MapSetDesc BenchMapSet() {
  mapset::MapSetDesc d;
  MapConfig& c = d.config;
  std::snprintf(c.Title, sizeof c.Title, "Bench");
  c.ScaleFactor = 1.0f;
  c.ExtentX = 19999;
  c.ExtentY = 19999;
  c.GridColumns = 64;
  c.GridRows = 64;
  return d;
}

mapset::LayerDesc BenchLayer(std::int16_t id, const WCHAR* stem) {
  mapset::LayerDesc l;
  l.record.Id = id;
  SetWideField(l.record.FileStem, 9, stem);
  SetWideField(l.record.Name, 30, stem);
  return l;
}

BenchFolder::BenchFolder(const char* prefix) : folder_(prefix) {
  // An empty path means there is no folder to work in; WriteMapSet tests the same and then returns
  // an empty string.
  if (!folder_.Native().empty()) std::filesystem::create_directories(folder_.Native() + "/prog");
}

std::u16string BenchFolder::WriteMapSet(const mapset::MapSetDesc& desc, const std::string& name) const {
  if (folder_.Native().empty()) return u"";
  const std::u16string system = SystemPathFromNative(folder_.Native() + "/" + name) + u"\\";
  if (mapset::WriteMapSet(desc, system.c_str()) != 0) return u"";
  return system + u"config.cdf";
}

int BenchFolder::WriteGlobalSettings(const std::string& text) const {
  FILE* f = std::fopen((folder_.Native() + "/prog/setglb.txt").c_str(), "wb");
  if (f == nullptr) return -1;
  const bool written = std::fputs(text.c_str(), f) >= 0;
  // The file is closed even after a failed write, and a failed close counts as an error because
  // buffered text may be written only then.
  return std::fclose(f) == 0 && written ? 0 : -1;
}

std::u16string BenchFolder::Program() const { return SystemPathFromNative(folder_.Native() + "/prog/bench.exe"); }

EngineFactories MapBenchFactories() {
  EngineFactories factories;
  InstallRenderFactories(&factories);
  factories.routeGuide = &MakeGuide;
  return factories;
}

int RunMapBenchmarks(int argc, char** argv) {
  RegisterAppResources();
  SetMessageBoxHook(&QuietBox);
  benchmark::Initialize(&argc, argv);
  // Initialize has already taken the library's own flags out of argv, so what is left here is
  // unknown and ends the program with 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
