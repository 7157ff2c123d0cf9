// Raster engine throughput on a map-like scene at 240 x 320 and 480 x 640,
// with cairo's image surface (antialiasing off) drawing the same scene in the
// same run, each part of the scene on its own (the background fill, areas,
// streets, upright and turned labels), plus micro-benchmarks of the costly
// primitives. The ratios of engine time to cairo time, medians of the
// repetitions, are printed at the end (below 1: faster).
//
// FWR_BENCH_PNG=<folder> also writes the pictures of both renderers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "bench/common/median_reporter.h"
#include "bench/raster/draw.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using bench::CairoTarget;
using bench::GdiTarget;
using bench::Scene;

const Scene& SceneAt(int scale) {
  static const Scene small = bench::MakeScene(1);
  static const Scene large = bench::MakeScene(2);
  return scale == 1 ? small : large;
}

void SetCounters(benchmark::State& state, const Scene& s) {
  const bench::SceneCounts c = bench::Count(s);
  state.counters["areas"] = static_cast<double>(c.areas);
  state.counters["lines"] = static_cast<double>(c.lines);
  state.counters["labels"] = static_cast<double>(c.labels);
  state.counters["points"] = static_cast<double>(c.areaPoints + c.linePoints);
}

// The whole scene drawn on a target of the kind.
template <typename Target, void (*Draw)(const Target&, const Scene&)>
void DrawScene(benchmark::State& state, int scale) {
  const Scene& s = SceneAt(scale);
  Target t(s.width, s.height, s);
  for (auto _ : state) {
    Draw(t, s);
    benchmark::ClobberMemory();
  }
  SetCounters(state, s);
}
constexpr auto SceneGdi = DrawScene<GdiTarget, bench::DrawGdi>;
constexpr auto SceneCairo = DrawScene<CairoTarget, bench::DrawCairo>;

// One part of the scene, drawn over the whole scene as it was drawn once.
template <typename Target, void (*Draw)(const Target&, const Scene&),
          void (*DrawPart)(const Target&, const Scene&, bench::Part)>
void DrawScenePart(benchmark::State& state, int scale, bench::Part part) {
  const Scene& s = SceneAt(scale);
  Target t(s.width, s.height, s);
  Draw(t, s);
  for (auto _ : state) {
    DrawPart(t, s, part);
    benchmark::ClobberMemory();
  }
}
constexpr auto PartGdi = DrawScenePart<GdiTarget, bench::DrawGdi, bench::DrawGdiPart>;
constexpr auto PartCairo = DrawScenePart<CairoTarget, bench::DrawCairo, bench::DrawCairoPart>;

// An 8000-vertex star-shaped area, most of it far off the surface.
std::vector<POINT> ClippedPolygon() {
  std::vector<POINT> pts;
  for (int i = 0; i < 8000; ++i) {
    const double a = 2 * std::numbers::pi * i / 8000;
    const double r = (i % 2 == 0) ? 400000.0 : 150.0;
    pts.push_back(POINT{static_cast<LONG>(std::lround(120 + r * std::cos(a))),
                        static_cast<LONG>(std::lround(160 + r * std::sin(a)))});
  }
  return pts;
}

// A 2000-point wandering polyline inside a 480 x 640 surface.
std::vector<POINT> WideLine() {
  std::vector<POINT> pts;
  std::uint32_t r = 7;
  int x = 240, y = 320;
  for (int i = 0; i < 2000; ++i) {
    r = r * 1664525u + 1013904223u;
    x = std::abs((x + static_cast<int>((r >> 8) % 41) - 20) % 480);
    y = std::abs((y + static_cast<int>((r >> 16) % 41) - 20) % 640);
    pts.push_back(POINT{x, y});
  }
  return pts;
}

// A target of the kind over the scene at the scale, and the points one
// primitive draws.
template <typename Target>
struct Primitive {
  Primitive(int scale, std::vector<POINT> points)
      : scene(SceneAt(scale)), target(scene.width, scene.height, scene), pts(std::move(points)) {}
  const Scene& scene;
  Target target;
  const std::vector<POINT> pts;
};

// Times filling (closed) or stroking the path through the points, with the
// source and line settings already made.
void TimeCairoPath(benchmark::State& state, const Primitive<CairoTarget>& p, double offset, bool fill) {
  cairo_t* cr = p.target.cr();
  for (auto _ : state) {
    bench::TracePath(cr, p.pts, offset, fill);
    if (fill) {
      cairo_fill(cr);
    } else {
      cairo_stroke(cr);
    }
    cairo_surface_flush(p.target.surface());
  }
}

void PolygonGdi(benchmark::State& state) {
  const Primitive<GdiTarget> p(1, ClippedPolygon());
  const gdi::test::Selected brush(p.target.dc(), CreateSolidBrush(RGB(30, 120, 200)));
  const gdi::test::Selected pen(p.target.dc(), GetStockObject(NULL_PEN));  // a stock object outlives DeleteObject
  for (auto _ : state) Polygon(p.target.dc(), p.pts.data(), static_cast<int>(p.pts.size()));
}

void PolygonCairo(benchmark::State& state) {
  const Primitive<CairoTarget> p(1, ClippedPolygon());
  cairo_t* cr = p.target.cr();
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_source_rgb(cr, 0.1, 0.5, 0.8);
  TimeCairoPath(state, p, 0.0, true);
}

void WideLineGdi(benchmark::State& state) {
  const Primitive<GdiTarget> p(2, WideLine());
  const gdi::test::Selected pen(p.target.dc(), CreatePen(PS_SOLID, static_cast<int>(state.range(0)), RGB(200, 60, 20)));
  for (auto _ : state) Polyline(p.target.dc(), p.pts.data(), static_cast<int>(p.pts.size()));
}

void WideLineCairo(benchmark::State& state) {
  const Primitive<CairoTarget> p(2, WideLine());
  cairo_t* cr = p.target.cr();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, static_cast<double>(state.range(0)));
  cairo_set_source_rgb(cr, 0.8, 0.25, 0.1);
  TimeCairoPath(state, p, 0.5, false);
}

void TextGdi(benchmark::State& state, int height, int escapement, const char16_t* text, bool cold) {
  const Scene& s = SceneAt(2);
  GdiTarget t(s.width, s.height, s);
  SetBkMode(t.dc(), TRANSPARENT);
  const std::u16string str(text);
  for (auto _ : state) {
    if (cold) gdi::ClearFontCaches();
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfEscapement = lf.lfOrientation = escapement;
    std::memcpy(lf.lfFaceName, u"Tahoma", sizeof(u"Tahoma"));
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ of = SelectObject(t.dc(), font);
    ExtTextOutW(t.dc(), 40, height > 100 ? -300 : 500, 0, nullptr, str.data(), static_cast<UINT>(str.size()), nullptr);
    SelectObject(t.dc(), of);
    DeleteObject(font);
  }
}

void RotatedRun(benchmark::State& state) { TextGdi(state, 16, 300, u"пр. Мира, Набережная 12", false); }
// A 1000 px glyph half off the surface: rendered anew each time, and from the
// glyph cache.
void HugeGlyphCold(benchmark::State& state) { TextGdi(state, 1000, 0, u"Ж", true); }
void HugeGlyphCached(benchmark::State& state) { TextGdi(state, 1000, 0, u"Ж", false); }

void WritePictures() {
  const char* dir = std::getenv("FWR_BENCH_PNG");
  if (dir == nullptr || *dir == 0) return;
  for (int scale : {1, 2}) {
    const Scene& s = SceneAt(scale);
    GdiTarget g(s.width, s.height, s);
    bench::DrawGdi(g, s);
    const std::string suffix = std::to_string(s.width) + "x" + std::to_string(s.height) + ".png";
    gdi::SavePng(g.bitmap(), (std::string(dir) + "/gdi_" + suffix).c_str());
    CairoTarget c(s.width, s.height, s);
    bench::DrawCairo(c, s);
    cairo_surface_write_to_png(c.surface(), (std::string(dir) + "/cairo_" + suffix).c_str());
  }
}

// The ratios of the medians: each engine figure over cairo's.
void PrintRatios(const bench::MedianReporter& reporter) {
  std::printf("\nengine time / cairo time, medians of the repetitions (below 1: the engine is faster)\n");
  const std::map<std::string, double> all = reporter.Medians();
  for (const auto& [name, t] : all) {
    const std::size_t at = name.find("/gdi");
    if (at == std::string::npos) continue;
    std::string other = name;
    other.replace(at, 4, "/cairo");
    auto it = all.find(other);
    if (it == all.end() || it->second <= 0) continue;
    std::string label = name;
    label.erase(at, 4);
    std::printf("  %-28s %6.3f\n", label.c_str(), t / it->second);
  }
}

}  // namespace

int main(int argc, char** argv) {
  gdi::SetTextAntialias(false);
  benchmark::RegisterBenchmark("Scene/gdi/240x320", SceneGdi, 1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Scene/cairo/240x320", SceneCairo, 1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Scene/gdi/480x640", SceneGdi, 2)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Scene/cairo/480x640", SceneCairo, 2)->Unit(benchmark::kMillisecond);
  for (int scale : {1, 2}) {
    const std::string size = scale == 1 ? "240x320" : "480x640";
    for (bench::Part part : bench::kParts) {
      const std::string name = bench::PartName(part);
      benchmark::RegisterBenchmark((name + "/gdi/" + size).c_str(), PartGdi, scale, part)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((name + "/cairo/" + size).c_str(), PartCairo, scale, part)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::RegisterBenchmark("ClippedPolygon8000/gdi", PolygonGdi)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("ClippedPolygon8000/cairo", PolygonCairo)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("WidePolyline2000/gdi", WideLineGdi)->Arg(3)->Arg(9)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("WidePolyline2000/cairo", WideLineCairo)->Arg(3)->Arg(9)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("RotatedTextRun", RotatedRun)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Glyph1000px/cold", HugeGlyphCold)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Glyph1000px/cached", HugeGlyphCached)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  WritePictures();
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
