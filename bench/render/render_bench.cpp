// Cost of drawing one large map object, by point count: a filled polygon
// (stored points and 16-bit steps), masked and heading-up variants, and a long
// line.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/map_object_record.h"
#include "mapdata/layer_record.h"
#include "platform/gdi/afxgdi.h"
#include "render/map_renderer.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;

// Appends the low bytes of v, least significant first, and drops the rest: -2 cast to unsigned and
// put as 2 bytes gives FE FF. bytes must not exceed 4, the width of v.
void Put(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A wavy ring of n points around the view centre, in world units of 1 cm at
// a scale where the ring is about the screen's size.
std::vector<IntPoint> Ring(int n) {
  std::vector<IntPoint> pts(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * i / n;
    // Eleven waves move the radius between 95000 and 105000 units, which is 95 to 105 pixels under
    // kTransform.
    const double r = 100000.0 * (1.0 + 0.05 * std::sin(a * 11.0));
    // The centre lands mid-screen under kTransform: 500000 * 0.001 - 380 = 120 and 500000 * -0.001
    // + 660 = 160. The first point is not repeated at the end.
    pts[static_cast<std::size_t>(i)] = IntPoint{static_cast<std::int32_t>(500000 + r * std::cos(a)),
                                                static_cast<std::int32_t>(500000 + r * std::sin(a))};
  }
  return pts;
}

std::vector<std::uint8_t> StoredRecord(int type, const std::vector<IntPoint>& pts) {
  std::vector<std::uint8_t> b = {0, static_cast<std::uint8_t>(type)};
  // The count has 16 bits, so a record holds at most 65535 points.
  Put(b, static_cast<std::uint32_t>(pts.size()), 2);
  for (const IntPoint& p : pts) {
    Put(b, static_cast<std::uint32_t>(p.x), 4);
    Put(b, static_cast<std::uint32_t>(p.y), 4);
  }
  while (b.size() % 4 != 0) b.push_back(0);
  return b;
}

std::vector<std::uint8_t> SteppedRecord(int type, const std::vector<IntPoint>& pts) {
  std::vector<std::uint8_t> b = {0, static_cast<std::uint8_t>(type)};
  // Counts the steps, not the points: the first point is stored in full and the other n - 1 follow
  // as differences. pts must not be empty.
  Put(b, static_cast<std::uint32_t>(pts.size() - 1), 2);
  Put(b, static_cast<std::uint32_t>(pts[0].x), 4);
  Put(b, static_cast<std::uint32_t>(pts[0].y), 4);
  for (std::size_t i = 1; i < pts.size(); ++i) {
    // A step is the previous point minus this one, so decoding subtracts it. It must fit 16 signed
    // bits: 64 points give steps of roughly 10000 units, but 16 points would already pass 32767.
    Put(b, static_cast<std::uint32_t>(pts[i - 1].x - pts[i].x), 2);
    Put(b, static_cast<std::uint32_t>(pts[i - 1].y - pts[i].y), 2);
  }
  while (b.size() % 4 != 0) b.push_back(0);
  return b;
}

// An off-screen drawing target of the benchmark's screen size, holding the memory DC and its
// bitmap together.
class Surface {
 public:
  Surface() {
    HDC screen = GetDC(nullptr);
    dc_.Attach(CreateCompatibleDC(screen));
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would be monochrome too.
    bitmap_ = CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_.GetSafeHdc(), bitmap_);
  }
  ~Surface() {
    // The bitmap must leave the DC before it is deleted. dc_ is still alive here, as members are
    // destroyed after this body.
    SelectObject(dc_.GetSafeHdc(), old_);
    DeleteObject(bitmap_);
  }
  CDC* dc() { return &dc_; }

 private:
  CDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// 1 cm units: about 1000 units per pixel puts the ring on the screen.
const ScreenTransform kTransform{0.001, -380.0, -0.001, 660.0, 400000.0};

// Shared body of the benchmarks below. The ring, record, surface and style are prepared outside
// the timed loop, so only the draw call is measured. stepped must match type, since it chooses the
// record's encoding.
void DrawLarge(benchmark::State& state, int type, bool stepped, bool transparent, bool rotated) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<IntPoint> ring = Ring(n);
  const std::vector<std::uint8_t> record = stepped ? SteppedRecord(type, ring) : StoredRecord(type, ring);
  Surface surface;
  MapRenderer renderer;
  LayerRecord style;
  style.FillStyle = -1;
  style.FillColour = RGB(120, 180, 230);
  style.OutlineColour = RGB(20, 60, 120);
  style.PenWidth = 2;
  style.Transparent = transparent ? 1 : 0;
  renderer.SelectLayerStyle(surface.dc(), &style);
  RotatedTransform turned;
  turned.Reset();
  turned.XScale = kTransform.XScale;
  turned.XOffset = kTransform.XOffset;
  turned.YScale = kTransform.YScale;
  turned.YOffset = kTransform.YOffset;
  turned.CentreX = turned.TargetX = kWidth / 2;
  turned.CentreY = kHeight / 2;
  // The target lies a fifth of the height above the bottom edge: 320 - 64 = 256, while the centre
  // is at 160.
  turned.TargetY = kHeight - kHeight * 20 / 100;
  // Cos and Sin must come from the same angle, here 0.7 radians or about 40 degrees.
  turned.Cos = std::cos(0.7);
  turned.Sin = std::sin(0.7);
  // Points into record's buffer, so record must stay alive and unchanged while the loop runs.
  const auto* head = reinterpret_cast<const MapObjectRecord*>(record.data());
  for (auto _ : state) {
    int result = rotated ? renderer.DrawObjectRotated(surface.dc(), 0, turned, RECT{0, 0, kWidth, kHeight}, 0, 0,
                                                      head, record.size(), &style, -1, kWidth, kHeight)
                         : renderer.DrawObject(surface.dc(), 0, kTransform, RECT{0, 0, kWidth, kHeight}, 0, 0,
                                               head, record.size(), IntRect{}, IntRect{}, &style, -1, kWidth,
                                               kHeight);
    benchmark::DoNotOptimize(result);
  }
  renderer.SelectLayerStyle(surface.dc(), nullptr);
  // Gives Complexity() the point count to fit the times against; the items processed turn into
  // points per second.
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_DrawPolygon(benchmark::State& state) { DrawLarge(state, kObjPolygon, false, false, false); }
void BM_DrawArea16(benchmark::State& state) { DrawLarge(state, kObjArea16, true, false, false); }
void BM_DrawPolygonMasked(benchmark::State& state) { DrawLarge(state, kObjPolygon, false, true, false); }
void BM_DrawPolygonRotated(benchmark::State& state) { DrawLarge(state, kObjPolygon, false, false, true); }
void BM_DrawPolyline(benchmark::State& state) { DrawLarge(state, kObjPolyline, false, false, false); }

// Runs with 64, 256, 1024, 4096, 16384 and 32767 points; the last is the upper bound itself, not a
// power of 4.
BENCHMARK(BM_DrawPolygon)->RangeMultiplier(4)->Range(64, 32767)->Complexity();
BENCHMARK(BM_DrawArea16)->RangeMultiplier(4)->Range(64, 32767)->Complexity();
BENCHMARK(BM_DrawPolygonMasked)->RangeMultiplier(4)->Range(64, 32767)->Complexity();
BENCHMARK(BM_DrawPolygonRotated)->RangeMultiplier(4)->Range(64, 32767)->Complexity();
BENCHMARK(BM_DrawPolyline)->RangeMultiplier(4)->Range(64, 32767)->Complexity();

}  // namespace

BENCHMARK_MAIN();
