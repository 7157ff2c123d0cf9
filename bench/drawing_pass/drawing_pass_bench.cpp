// The drawing pass of the map view on a dense town: 20 km square, about
// 62,000 named objects over 6 layers (streets, houses, parks, kiosks,
// signs, rivers), drawn at 240 x 320 and 480 x 640 pixels at three zooms.
//   FullRedraw: the map image drawn anew on every pass (the layers, their
//     names, then the composition), the layers in bands of rows drawn at
//     once on the drawing threads (wall-clock time; the CPU time is that of
//     every thread).
//   FullRedrawSequential: the same drawn on one thread.
//   KeptImage: the same view again; the map image is kept and only the
//     overlays are composed over it.
//   BufferPan: the whole map drawn once into the map buffer at the zoom;
//     every pass pans by 7 pixels, back and forth around the town's middle,
//     and copies from the buffer.
// Each reports milliseconds per pass, the objects in view and the objects
// it drew per second (none for the passes that keep an image).
//
// The reference, in the same run: cairo's image surface (antialiasing off)
// drawing what each pass drew, from the calls a recording DC kept of the
// pass (Cairo...), its copies included. It draws only: the pass also reads
// the objects, transforms them and lays out their names. At the end one
// line per figure gives "ratio pass/cairo=<r>" of the medians.
//
// FWR_BENCH_PNG=<folder> also writes the picture of each size and zoom: the
// full redraw, and the buffer pan after three pans.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/common/map_bench.h"
#include "bench/common/median_reporter.h"
#include "bench/drawing_pass/cairo_replay.h"
#include "mapdata/map_engine.h"
#include "platform/gdi/afxgdi.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/recording_dc.h"
#include "render/draw_pass.h"
#include "render/layer_pass.h"
#include "render/map_renderer.h"
#include "render/screen_transform.h"
#include "tools/mapset/desc_parts.h"
#include "tools/mapset/mapset_writer.h"

namespace {

using bench::BenchLayer;
using mapset::MakeObject;

// Blocks of 200 m between streets; four houses and a sign in every block,
// a park in every fourth, a kiosk in every second, rivers across.
mapset::MapSetDesc DenseTown() {
  mapset::MapSetDesc d = bench::BenchMapSet();
  MapConfig& c = d.config;
  c.ScaleNumber = 10000;
  c.SizeUnit = 100;
  c.SizeX = 200;
  c.SizeY = 200;
  bench::Lcg random(4711);

  mapset::LayerDesc streets = BenchLayer(1, u"streets");
  streets.record.OutlineColour = RGB(128, 128, 128);
  streets.record.PenWidth = 3;
  for (int k = 0; k < 100; ++k) {
    const std::int32_t at = 100 + 200 * k;
    for (std::int32_t from = 0; from < 20000; from += 1000) {
      const std::string name = "street " + std::to_string(k);
      streets.objects.push_back(MakeObject(kObjPolyline, {{from, at}, {from + 1000, at}}, name));
      streets.objects.push_back(
          MakeObject(kObjPolyline, {{at, from}, {at, from + 1000}}, "avenue " + std::to_string(k)));
    }
  }
  mapset::LayerDesc houses = BenchLayer(2, u"houses");
  houses.record.FillColour = RGB(230, 200, 160);
  houses.record.OutlineColour = RGB(120, 80, 40);
  mapset::LayerDesc parks = BenchLayer(3, u"parks");
  parks.record.FillColour = RGB(150, 210, 140);
  mapset::LayerDesc kiosks = BenchLayer(4, u"kiosks");
  kiosks.record.FillColour = RGB(250, 250, 120);
  mapset::LayerDesc signs = BenchLayer(5, u"signs");
  signs.record.SignCode = 1024;
  for (int bx = 0; bx < 99; ++bx) {
    for (int by = 0; by < 99; ++by) {
      const std::int32_t x = 120 + 200 * bx;
      const std::int32_t y = 120 + 200 * by;
      for (int h = 0; h < 4; ++h) {
        const std::int32_t hx = x + 10 + (h % 2) * 90;
        const std::int32_t hy = y + 10 + (h / 2) * 90;
        houses.objects.push_back(MakeObject(kObjQuad16, {{hx, hy}, {hx + 50, hy}, {hx + 50, hy + 40}, {hx, hy + 40}},
                                            std::to_string(1 + h + 4 * by)));
      }
      if ((bx + by) % 4 == 0) {
        parks.objects.push_back(MakeObject(kObjPolygon,
                                           {{x + 65, y + 65}, {x + 95, y + 60}, {x + 110, y + 90}, {x + 90, y + 110},
                                            {x + 62, y + 100}},
                                           "park"));
      }
      if ((bx + by) % 2 == 0) {
        const std::int32_t kx = x + 75 + random.Next(10);
        kiosks.objects.push_back(
            MakeObject(kObjQuad8, {{kx, y + 140}, {kx + 12, y + 140}, {kx + 12, y + 150}, {kx, y + 150}}, "kiosk"));
      }
      signs.objects.push_back(MakeObject(kObjPoint, {{x + 80, y + 80}}, "sign"));
    }
  }
  mapset::LayerDesc rivers = BenchLayer(6, u"rivers");
  rivers.record.OutlineColour = RGB(80, 120, 220);
  rivers.record.PenWidth = 4;
  for (int r = 0; r < 50; ++r) {
    std::vector<IntPoint> course;
    std::int32_t y = 200 + 400 * r;
    for (std::int32_t x = 0; x <= 19900; x += 100) {
      course.push_back({x, y});
      y += random.Next(21) - 10;
    }
    rivers.objects.push_back(MakeObject(kObjPolyline, course, "river " + std::to_string(r)));
  }
  d.layers = {signs, kiosks, streets, houses, parks, rivers};
  return d;
}

// The working renderer counting the objects it draws.
class CountingRenderer : public MapRenderer {
 public:
  int DrawObject(CDC* dc, int simplify, ScreenTransform transform, RECT clip, int highlight, COLORREF colour,
                 const MapObjectRecord* record, std::size_t avail, IntRect bounds, IntRect window,
                 const LayerRecord* style, int signCode, int width, int height) override {
    ++objects;
    return MapRenderer::DrawObject(dc, simplify, transform, clip, highlight, colour, record, avail, bounds, window,
                                   style, signCode, width, height);
  }
  long long objects = 0;
};

std::unique_ptr<MapRendererBase> MakeRenderer() {
  CacheScreenCaps();
  return std::make_unique<CountingRenderer>();
}

// The working renderer itself, which the pass may draw in bands at once
// (a counting one is drawn through on one thread).
std::unique_ptr<MapRendererBase> MakeBandedRenderer() { return CreateMapRenderer(); }

class Fixture {
 public:
  Fixture() : folder_("fwr_bench_pass_") {
    const mapset::MapSetDesc town = DenseTown();
    for (const mapset::LayerDesc& l : town.layers) objects_ += static_cast<long long>(l.objects.size());
    config_ = folder_.WriteMapSet(town, "town");
  }

  // An engine on the town at the screen size (with a map buffer of that
  // many kilobytes when above 0), or none. Its renderer counts the objects
  // drawn, unless banded.
  std::unique_ptr<MapEngine> Open(int width, int height, int bufferKilobytes, bool banded = false) {
    gdi::ScreenMetrics m = gdi::GetScreenMetrics();
    m.width = width;
    m.height = height;
    m.dpiX = m.dpiY = 96;
    gdi::SetScreenMetrics(m);
    SetScreenCaps(0, 0);
    const std::string global = "MaxSizeBMPBuf = " + std::to_string(bufferKilobytes) + "\r\n";
    if (folder_.WriteGlobalSettings(global) != 0) return nullptr;
    EngineFactories factories = bench::MapBenchFactories();
    factories.renderer = banded ? &MakeBandedRenderer : &MakeRenderer;
    auto engine = std::make_unique<MapEngine>(factories);
    const std::u16string program = folder_.Program();
    if (config_.empty() || engine->LoadConfiguration(config_.c_str(), program.c_str()) != 0) return nullptr;
    return engine;
  }
  long long Objects() const { return objects_; }

 private:
  bench::BenchFolder folder_;
  std::u16string config_;
  long long objects_ = 0;
};

Fixture& GetFixture() {
  static Fixture fixture;
  return fixture;
}

// A window-sized target and the pass for a view whose top-left corner lies
// at (left, top) metres.
class View {
 public:
  View(MapEngine* engine, int width, int height) : engine_(engine), width_(width), height_(height) {
    HDC screen = GetDC(nullptr);
    hdc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(hdc_, bitmap_);
    dc_.Attach(hdc_);
  }
  ~View() {
    dc_.Detach();
    SelectObject(hdc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(hdc_);
  }
  int Pass(double left, double top, double zoom) {
    const Geometry g = GeometryOf(left, top, zoom);
    return DrawMapPass(engine_, &dc_, left, g.bottom, g.right, top, zoom, g.transform, g.client, g.client);
  }
  // The calls the layers of a full redraw of the view make, as the pass
  // draws them into its surface.
  std::vector<gdi::DrawCall> Record(double left, double top, double zoom) {
    const Geometry g = GeometryOf(left, top, zoom);
    std::int32_t window[4];
    engine_->ClampToMapUnits(left, g.bottom, g.right, top, window);
    gdi::RecordingDC recording(width_, height_);
    CDC dc;
    dc.Attach(recording.hdc());
    DrawMapLayers(engine_, &dc, window, zoom, g.transform, g.client, engine_->Renderer.get(), nullptr, 0, 0, 0, 1,
                  nullptr);
    dc.Detach();
    return recording.Calls();
  }
  int Save(const std::string& path) const { return gdi::SavePng(bitmap_, path.c_str()); }
  // The view centred on the town's middle.
  double Left(double zoom) const { return 10000.0 - Span(zoom) * width_ / 2; }
  double Top(double zoom) const { return 10000.0 + Span(zoom) * height_ / 2; }
  double Span(double zoom) const { return engine_->Config.ScaleNumber * (25.4 / 96.0) * zoom * 0.001; }

 private:
  struct Geometry {
    RECT client;
    double bottom;
    double right;
    ScreenTransform transform;
  };
  Geometry GeometryOf(double left, double top, double zoom) {
    const double mm = GetMmPerPixelX(&dc_);
    const double s = engine_->Config.ScaleNumber * mm * zoom * 0.001;
    Geometry g{RECT{0, 0, width_, height_}, top - s * height_, left + s * width_, kIdentityTransform};
    MakeScreenTransform(&engine_->Config, zoom, mm, mm, left, g.bottom, 0, height_, &g.transform);
    return g;
  }

  MapEngine* engine_;
  int width_;
  int height_;
  HDC hdc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  CDC dc_;
};

enum class Mode { FullRedraw, KeptImage, BufferPan };

// With FWR_BENCH_PNG set, writes the picture of the mode at the size and
// zoom once: the first pass, or for the buffer pan the third pan after it.
void WritePicture(View& view, Mode mode, int width, double left, double top, double zoom) {
  static std::set<std::string> written;
  const char* dir = std::getenv("FWR_BENCH_PNG");
  if (dir == nullptr || *dir == 0 || mode == Mode::KeptImage) return;
  const std::string name = std::string(dir) + (mode == Mode::FullRedraw ? "/redraw_" : "/pan_") +
                           std::to_string(width) + "_zoom" + std::to_string(static_cast<int>(zoom * 10)) + ".png";
  if (!written.insert(name).second) return;
  if (mode == Mode::BufferPan) {
    for (int k = 1; k <= 3; ++k) view.Pass(left + 7 * k * view.Span(zoom), top, zoom);
  }
  view.Save(name);
}

// The pan of pass k: 7 pixels a pass, back and forth over 20 steps around
// the start, so that the view stays on the town.
double PanOffset(long long k) {
  const long long step = k % 40;
  return 7.0 * static_cast<double>((step < 20 ? step : 40 - step) - 10);
}

// The objects a full redraw of the view at the size and zoom draws, counted
// once.
double ObjectsInView(int width, double zoom) {
  static std::map<std::pair<int, double>, double> counted;
  auto it = counted.find({width, zoom});
  if (it != counted.end()) return it->second;
  auto engine = GetFixture().Open(width, width * 4 / 3, 0);
  if (engine == nullptr) return 0;
  View view(engine.get(), width, width * 4 / 3);
  view.Pass(view.Left(zoom), view.Top(zoom), zoom);
  const double n = static_cast<double>(static_cast<CountingRenderer*>(engine->Renderer.get())->objects);
  counted[{width, zoom}] = n;
  return n;
}

void SetCounters(benchmark::State& state, int width, double zoom, double drawn) {
  state.counters["in view"] = ObjectsInView(width, zoom);
  state.counters["drawn"] = drawn;
  state.counters["objects/s"] = benchmark::Counter(drawn, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(std::to_string(GetFixture().Objects()) + " objects in the town");
}

// banded: the full redraw through the working renderer, drawn in bands at
// once; it draws every object in view. Otherwise one thread draws, through
// a renderer that counts what it draws.
void RunPass(benchmark::State& state, Mode mode, bool banded = false) {
  const int width = static_cast<int>(state.range(0));
  const int height = width * 4 / 3;
  const double zoom = static_cast<double>(state.range(1)) / 10.0;
  auto engine = GetFixture().Open(width, height, mode == Mode::BufferPan ? 65536 : 0, banded);
  if (engine == nullptr) {
    state.SkipWithError("the town did not open");
    return;
  }
  auto* counting = dynamic_cast<CountingRenderer*>(engine->Renderer.get());
  View view(engine.get(), width, height);
  const double left = view.Left(zoom);
  const double top = view.Top(zoom);
  // The first pass draws the image (or fills the buffer); banded, a second
  // one draws it again in bands when the view holds enough objects for them.
  view.Pass(left, top, zoom);
  if (banded) {
    engine->InvalidateRendererWindow();
    view.Pass(left, top, zoom);
  }
  if (mode == Mode::BufferPan && engine->ImageCache.Buffer->GetScale() != zoom) {
    state.SkipWithError("the map does not fit the buffer at this zoom");
    return;
  }
  WritePicture(view, mode, width, left, top, zoom);
  if (counting != nullptr) counting->objects = 0;
  long long k = 0;
  for (auto _ : state) {
    if (mode == Mode::FullRedraw) engine->InvalidateRendererWindow();
    const double x = mode == Mode::BufferPan ? left + PanOffset(++k) * view.Span(zoom) : left;
    benchmark::DoNotOptimize(view.Pass(x, top, zoom));
  }
  const double drawn = counting != nullptr
                           ? static_cast<double>(counting->objects) / static_cast<double>(state.iterations())
                           : ObjectsInView(width, zoom);
  SetCounters(state, width, zoom, drawn);
}

void BM_FullRedraw(benchmark::State& state) { RunPass(state, Mode::FullRedraw, true); }
void BM_KeptImage(benchmark::State& state) { RunPass(state, Mode::KeptImage); }
void BM_BufferPan(benchmark::State& state) { RunPass(state, Mode::BufferPan); }
// The full redraw on one thread.
void BM_FullRedrawSequential(benchmark::State& state) {
  const int previous = SetLayerPassBands(1);
  RunPass(state, Mode::FullRedraw);
  SetLayerPassBands(previous);
}

// What cairo does for the pass of the mode: a full redraw clears its image,
// draws the recorded calls and copies the image to the composed surface and
// that to the window; a kept image is only copied so; a pan first copies
// its view out of the whole-map buffer.
void RunCairo(benchmark::State& state, Mode mode) {
  const int width = static_cast<int>(state.range(0));
  const int height = width * 4 / 3;
  const double zoom = static_cast<double>(state.range(1)) / 10.0;
  auto engine = GetFixture().Open(width, height, 0);
  if (engine == nullptr) {
    state.SkipWithError("the town did not open");
    return;
  }
  View view(engine.get(), width, height);
  view.Pass(view.Left(zoom), view.Top(zoom), zoom);
  bench::CairoReplay image(width, height, view.Record(view.Left(zoom), view.Top(zoom), zoom));
  image.Clear();
  image.Draw();
  bench::CairoCopies copies(width, height, mode == Mode::BufferPan ? 3 : 2);
  // The buffer: the whole map at the zoom, as the pass sizes it.
  const double perPixel = view.Span(zoom);
  const int bufferWidth = static_cast<int>(20000.0 / perPixel) + 1, bufferHeight = bufferWidth;
  bench::CairoReplay buffer(mode == Mode::BufferPan ? bufferWidth : 1, mode == Mode::BufferPan ? bufferHeight : 1, {});
  // Filled, as the pass's buffer is: a fresh surface's untouched pages all
  // read as one zero page, which no cache ever misses.
  buffer.Clear();
  const int x0 = static_cast<int>(view.Left(zoom) / perPixel), y0 = static_cast<int>((20000.0 - view.Top(zoom)) / perPixel);
  long long k = 0;
  for (auto _ : state) {
    switch (mode) {
      case Mode::FullRedraw:
        image.Clear();
        image.Draw();
        copies.Copy(image.Target());
        break;
      case Mode::KeptImage:
        copies.Copy(image.Target());
        break;
      case Mode::BufferPan:
        copies.Copy(buffer.Target(), x0 + static_cast<int>(PanOffset(++k)), y0);
        break;
    }
  }
  state.counters["calls"] = static_cast<double>(mode == Mode::FullRedraw ? image.Calls() : 0);
  SetCounters(state, width, zoom, 0);
}

void BM_CairoFullRedraw(benchmark::State& state) { RunCairo(state, Mode::FullRedraw); }
void BM_CairoKeptImage(benchmark::State& state) { RunCairo(state, Mode::KeptImage); }
void BM_CairoBufferPan(benchmark::State& state) { RunCairo(state, Mode::BufferPan); }

bench::MedianReporter& Reporter() {
  static bench::MedianReporter reporter;
  return reporter;
}

// The figure a benchmark measures: its name without the suffixes of how it
// is timed (the banded redraw's "/process_time/real_time").
std::string Figure(std::string name) {
  for (const std::string suffix : {"/real_time", "/process_time"}) {
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      name.resize(name.size() - suffix.size());
    }
  }
  return name;
}

// One line per figure: the pass's median over cairo's.
void PrintRatios() {
  const std::map<std::string, double> all = Reporter().Medians();
  std::printf("\n");
  for (const auto& [name, t] : all) {
    if (name.rfind("BM_Cairo", 0) == 0) continue;
    auto it = all.find("BM_Cairo" + Figure(name).substr(3));
    if (it == all.end() || it->second <= 0) continue;
    std::printf("%-40s ratio pass/cairo=%.3f  (%.3f / %.3f)\n", name.c_str(), t / it->second, t, it->second);
  }
}

// Sizes 240 x 320 and 480 x 640; zooms 1, 4 and 16 (tenths).
void Sizes(benchmark::internal::Benchmark* b) {
  for (int width : {240, 480}) {
    for (int zoom : {10, 40, 160}) b->Args({width, zoom});
  }
}
BENCHMARK(BM_FullRedraw)
    ->Apply(Sizes)
    ->ArgNames({"width", "zoom10"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_FullRedrawSequential)->Apply(Sizes)->ArgNames({"width", "zoom10"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeptImage)->Apply(Sizes)->ArgNames({"width", "zoom10"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferPan)
    ->Args({240, 160})
    ->Args({480, 160})
    ->Args({240, 40})
    ->ArgNames({"width", "zoom10"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoFullRedraw)->Apply(Sizes)->ArgNames({"width", "zoom10"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoKeptImage)->Apply(Sizes)->ArgNames({"width", "zoom10"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoBufferPan)
    ->Args({240, 160})
    ->Args({480, 160})
    ->Args({240, 40})
    ->ArgNames({"width", "zoom10"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunMapBenchmarks(argc, argv, &Reporter(), &PrintRatios); }
