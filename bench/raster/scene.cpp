/*
 * Builds a repeatable synthetic town map for drawing benchmarks and counts what it holds. One
 * generator with a fixed seed feeds the small areas, then the streets, then the labels, so adding,
 * dropping or reordering a draw changes the random parts made after it. Draws are made in unscaled
 * units and multiplied by the scale afterwards, so the scale never alters the sequence. The huge
 * areas, the long line and the pattern come from formulas and use no draws.
 */
#include "bench/raster/scene.h"

#include <cmath>
#include <numbers>

#include "platform/text/utf.h"

namespace bench {

namespace {

class Random {
 public:
  explicit Random(std::uint32_t seed) : s_(seed) {}
  std::uint32_t Next() {
    s_ = s_ * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after very short periods (the lowest just
    // alternates), so only the upper 24 are handed out.
    return s_ >> 8;
  }
  // Both ends are included: Range(4, 12) adds Next() % 9 to 4. hi must not be below lo.
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1)); }

 private:
  std::uint32_t s_;
};

const char16_t* const kNames[] = {u"ул. Ленина", u"Садовая", u"пр. Мира", u"Набережная", u"Школьная",
                                  u"Парковая", u"Речная", u"Заводская", u"пл. Победы", u"Вокзальная"};

}  // namespace

Scene MakeScene(int scale) {
  Scene s;
  s.width = 240 * scale;
  s.height = 320 * scale;
  Random rnd(20240601u);
  auto sc = [scale](int v) { return v * scale; };
  // Area layers: blocks, parks, water (pattern), translucent zones.
  s.areaLayers = {
      {Fill::Solid, RGB(0xE8, 0xD8, 0xC0), RGB(0x90, 0x80, 0x70), 1, {}},
      {Fill::Solid, RGB(0xC0, 0xE0, 0xB0), RGB(0x60, 0x90, 0x50), 1, {}},
      {Fill::Pattern, RGB(0x80, 0xB0, 0xF0), RGB(0x30, 0x50, 0xA0), 2, {}},
      {Fill::Darken, RGB(0xB4, 0xB4, 0xB4), RGB(0xB4, 0xB4, 0xB4), 0, {}},
  };
  for (int i = 0; i < 2400; ++i) {
    // Of ten areas in a row six go to layer 0, two to layer 1 and one each to layers 2 and 3.
    AreaLayer& layer = s.areaLayers[i % 10 < 6 ? 0 : i % 10 < 8 ? 1 : i % 10 < 9 ? 2 : 3];
    const int cx = rnd.Range(-60, 300), cy = rnd.Range(-60, 380);
    const int n = rnd.Range(4, 12);
    const int r = rnd.Range(4, 22);
    std::vector<POINT> pts;
    for (int k = 0; k < n; ++k) {
      const double a = 2 * std::numbers::pi * k / n;
      // The radius varies from 0.6 r to just under r: for r = 20, from 12 to 19.99.
      const double rr = r * (0.6 + 0.4 * (rnd.Next() % 1000) / 1000.0);
      pts.push_back(POINT{static_cast<LONG>(sc(cx) + std::lround(rr * scale * std::cos(a))),
                          static_cast<LONG>(sc(cy) + std::lround(rr * scale * std::sin(a)))});
    }
    layer.areas.push_back(std::move(pts));
  }
  // Two huge areas of 16000 points whose edges cross the screen.
  for (int k = 0; k < 2; ++k) {
    const double R = 1.0e6 * scale;
    // Puts the circle's near edge on the screen: at scale 1 the first reaches x = 72 from the
    // left, the second x = 168 from the right.
    const double cx = (k == 0 ? -R : s.width + R) + (k == 0 ? s.width * 0.3 : -s.width * 0.3);
    const double cy = s.height / 2.0;
    std::vector<POINT> pts;
    for (int i = 0; i < 16000; ++i) {
      const double a = 2 * std::numbers::pi * i / 16000;
      pts.push_back(POINT{static_cast<LONG>(std::lround(cx + R * std::cos(a))),
                          static_cast<LONG>(std::lround(cy + R * std::sin(a)))});
    }
    s.areaLayers[k == 0 ? 1 : 3].areas.push_back(std::move(pts));
  }
  // Street layers: casings and inner lines of three classes.
  const int widths[3] = {2, 3, 6};
  for (int cls = 0; cls < 3; ++cls) {
    s.streetLayers.push_back({RGB(0x50, 0x50, 0x50), sc(widths[cls] + 2), {}});
  }
  for (int cls = 0; cls < 3; ++cls) {
    s.streetLayers.push_back({cls == 2 ? RGB(0xFF, 0xD0, 0x60) : RGB(0xFF, 0xFF, 0xFF), sc(widths[cls]), {}});
  }
  for (int i = 0; i < 1500; ++i) {
    // Of 32 streets in a row 20 are narrow, 11 medium and 1 wide.
    const int cls = i % 32 < 20 ? 0 : i % 32 < 31 ? 1 : 2;
    int x = rnd.Range(-40, 280), y = rnd.Range(-40, 360);
    const int n = rnd.Range(2, 12);
    std::vector<POINT> pts;
    for (int k = 0; k < n; ++k) {
      pts.push_back(POINT{sc(x), sc(y)});
      x += rnd.Range(-18, 18);
      y += rnd.Range(-18, 18);
    }
    // The same points go to the casing layer (0 to 2) and its inner layer (3 to 5).
    s.streetLayers[cls].lines.push_back(pts);
    s.streetLayers[3 + cls].lines.push_back(pts);
  }
  // A 16000-point line that wanders far off the screen and back.
  {
    std::vector<POINT> pts;
    for (int i = 0; i < 16000; ++i) {
      const double t = i / 16000.0;
      // Every 97th point may swing 200000 pixels out at scale 1, the others at most 40.
      const double x = s.width / 2.0 + std::sin(t * 40) * 2.0e5 * scale * ((i % 97) == 0 ? 1 : 0.0002);
      const double y = -1.0e5 + t * 2.0e5 * scale;
      pts.push_back(POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))});
    }
    s.streetLayers[4].lines.push_back(std::move(pts));
  }
  // Labels.
  for (int i = 0; i < 300; ++i) {
    Label l;
    l.text = kNames[i % 10];
    l.utf8 = Utf16ToUtf8(l.text);
    l.at = POINT{sc(rnd.Range(-20, 230)), sc(rnd.Range(0, 320))};
    l.height = sc(rnd.Range(11, 16));
    l.escapement = i % 3 == 0 ? rnd.Range(0, 3599) : 0;
    s.labels.push_back(std::move(l));
  }
  for (int y = 0; y < 8; ++y) {
    // Diagonal stripes with a period of 4, which divides 8, so the tiles join without a seam.
    for (int x = 0; x < 8; ++x) s.pattern[y * 8 + x] = ((x + y) % 4 == 0) ? 0x3050A0u : 0x80B0F0u;
  }
  return s;
}

// A street counts twice, as casing and as inner line: MakeScene's 1500 streets and one long line
// give 3001 lines.
SceneCounts Count(const Scene& s) {
  SceneCounts c{0, 0, 0, 0, s.labels.size()};
  for (const AreaLayer& l : s.areaLayers) {
    c.areas += l.areas.size();
    for (const auto& a : l.areas) c.areaPoints += a.size();
  }
  for (const StreetLayer& l : s.streetLayers) {
    c.lines += l.lines.size();
    for (const auto& a : l.lines) c.linePoints += a.size();
  }
  return c;
}

}  // namespace bench
