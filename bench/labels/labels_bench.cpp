// DrawCurvedLabel on long lines, measured by the raster engine's own text
// and drawn into a 240 x 320 memory surface. The point count is the
// argument, so the cost's growth shows from a few hundred to 16000 points:
//
// - OnScreen: a winding road of sub-pixel steps inside the view, as at a
//   low zoom (the smoothing collapses most of it);
// - FarBeyond: a meandering river whose points lie tens of pixels apart and
//   mostly outside the view, as at a deep zoom (the smoothing keeps most of
//   it, and the runs outside the view are clipped);
// - Zigzag: short segments swinging wider than the smoothing tolerances, the
//   worst case of the chord searches.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "render/line_names.h"

namespace {

std::vector<POINT> OnScreen(int n) {
  std::vector<POINT> pts(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / n;
    pts[i] = {static_cast<LONG>(10 + 220 * t), static_cast<LONG>(160 + 120 * std::sin(t * 6 * std::numbers::pi))};
  }
  return pts;
}

std::vector<POINT> FarBeyond(int n) {
  std::vector<POINT> pts(static_cast<std::size_t>(n));
  double x = -20000, y = 160, heading = 0;
  for (int i = 0; i < n; ++i) {
    pts[i] = {static_cast<LONG>(x), static_cast<LONG>(y)};
    heading = 0.6 * std::sin(i * 0.05) + 0.3 * std::sin(i * 0.013);
    x += 40 * std::cos(heading);
    y += 40 * std::sin(heading);
  }
  return pts;
}

std::vector<POINT> Zigzag(int n) {
  std::vector<POINT> pts(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) pts[i] = {static_cast<LONG>(-n * 5 + i * 10), static_cast<LONG>(160 + (i % 2 ? 9 : -9))};
  return pts;
}

class Surface {
 public:
  Surface() {
    dc_ = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(screen, 240, 320);
    ReleaseDC(nullptr, screen);
    previous_ = SelectObject(dc_, bitmap_);
    SetBkMode(dc_, TRANSPARENT);
  }
  ~Surface() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

LOGFONTW LabelFont() {
  LOGFONTW lf{};
  lf.lfHeight = 16;
  const char16_t face[] = u"Tahoma";
  for (int i = 0; face[i] != 0; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

const WCHAR kName[] = u"Naberezhnaya reki Fontanki";
constexpr double kMm = 25.4 / 96;

void Draw(const Surface& surface, const LOGFONTW& font, const std::vector<POINT>& line) {
  DrawCurvedLabel(surface.dc(), kMm, kMm, line.data(), static_cast<int>(line.size()), font, kName,
                  static_cast<int>(sizeof kName / sizeof kName[0]) - 1, RECT{0, 0, 240, 320});
  benchmark::ClobberMemory();
}

void Run(benchmark::State& state, std::vector<POINT> (*shape)(int)) {
  const std::vector<POINT> line = shape(static_cast<int>(state.range(0)));
  Surface surface;
  const LOGFONTW font = LabelFont();
  for (auto _ : state) Draw(surface, font, line);
  state.SetComplexityN(state.range(0));
}

// The growth from 1,600 to 16,000 points, timed in turns within one run
// (one long line, then ten short ones), so that what slows the machine
// meanwhile falls on both alike: counter "ratio" is the long line's time over
// a short one's (10 when linear).
void Growth(benchmark::State& state, std::vector<POINT> (*shape)(int)) {
  const std::vector<POINT> shortLine = shape(1600);
  const std::vector<POINT> longLine = shape(16000);
  Surface surface;
  const LOGFONTW font = LabelFont();
  using Clock = std::chrono::steady_clock;
  Clock::duration shortTime{}, longTime{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    Draw(surface, font, longLine);
    const Clock::time_point middle = Clock::now();
    for (int i = 0; i < 10; ++i) Draw(surface, font, shortLine);
    const Clock::time_point end = Clock::now();
    longTime += middle - start;
    shortTime += end - middle;
  }
  state.counters["ratio"] = 10.0 * std::chrono::duration<double>(longTime).count() /
                            std::chrono::duration<double>(shortTime).count();
}

void OnScreenLine(benchmark::State& state) { Run(state, OnScreen); }
void FarBeyondLine(benchmark::State& state) { Run(state, FarBeyond); }
void ZigzagLine(benchmark::State& state) { Run(state, Zigzag); }
void FarBeyondGrowth(benchmark::State& state) { Growth(state, FarBeyond); }
void ZigzagGrowth(benchmark::State& state) { Growth(state, Zigzag); }

BENCHMARK(OnScreenLine)->Arg(250)->Arg(1000)->Arg(1600)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(FarBeyondLine)->Arg(250)->Arg(1000)->Arg(1600)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(ZigzagLine)->Arg(250)->Arg(1000)->Arg(1600)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(FarBeyondGrowth)->Unit(benchmark::kMillisecond);
BENCHMARK(ZigzagGrowth)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
