// Set-up shared by the benchmarks that write map sets and open them through
// the map engine: the towns' common frame, their temporary folder, the
// engine's factories and the program's main.
#pragma once

#include <cstdint>
#include <string>

#include "mapdata/engine_factories.h"
#include "tools/mapset/mapset_writer.h"
#include "tools/mapset/temp_folder.h"

namespace benchmark {
class BenchmarkReporter;
}

namespace bench {

// Deterministic pseudo-random numbers.
struct Lcg {
  explicit Lcg(std::uint32_t seed) : state(seed) {}
  std::int32_t Next(std::int32_t n) {
    state = state * 1664525u + 1013904223u;
    return static_cast<std::int32_t>((state >> 8) % static_cast<std::uint32_t>(n));
  }
  std::uint32_t state;
};

// A map set titled "Bench", 20 km square on a grid of 64 x 64 tiles, with
// no layers yet.
mapset::MapSetDesc BenchMapSet();

// A layer named after its file stem, without an attribute table.
mapset::LayerDesc BenchLayer(std::int16_t id, const WCHAR* stem);

// A temporary folder with the program's folder "prog" and the map sets
// written into it; removed with them.
class BenchFolder {
 public:
  explicit BenchFolder(const char* prefix);

  // Writes the map set into the subfolder `name`: the system path of its
  // "config.cdf", empty when it could not be written.
  std::u16string WriteMapSet(const mapset::MapSetDesc& desc, const std::string& name) const;
  // Writes the program's "setglb.txt"; 0 or -1.
  int WriteGlobalSettings(const std::string& text) const;
  // The program's path, for loading a configuration.
  std::u16string Program() const;

 private:
  mapset::TempFolder folder_;
};

// The engine's factories: the working renderer and a plain route guide.
EngineFactories MapBenchFactories();

// The main program: registers the resources, answers message boxes with OK
// and runs the benchmarks the command line selects, through the reporter
// when one is given (then done is called before the library shuts down).
int RunMapBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr,
                     void (*done)() = nullptr);

}  // namespace bench
