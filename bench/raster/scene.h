// A deterministic map-like scene: areas with solid, pattern and darkening
// fills, streets with wide pens, labels (some rotated), and a few very long
// lines and areas that reach far off the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace bench {

enum class Fill { Solid, Pattern, Darken };

struct AreaLayer {
  Fill fill;
  COLORREF fillColor;
  COLORREF lineColor;
  int lineWidth;  // 0: no outline
  std::vector<std::vector<POINT>> areas;
};

struct StreetLayer {
  COLORREF color;
  int width;
  std::vector<std::vector<POINT>> lines;
};

struct Label {
  std::u16string text;
  std::string utf8;
  POINT at;
  int height;       // cell height in pixels
  int escapement;   // tenths of a degree, counter-clockwise
};

struct Scene {
  int width;
  int height;
  std::vector<AreaLayer> areaLayers;
  std::vector<StreetLayer> streetLayers;  // casings first, then the inner lines
  std::vector<Label> labels;
  std::uint32_t pattern[64];  // 8 x 8, 0x00RRGGBB
};

// The same town at 240 x 320 (scale 1) or 480 x 640 (scale 2).
Scene MakeScene(int scale);

// Object counts, for the benchmark's labels.
struct SceneCounts {
  std::size_t areas, areaPoints, lines, linePoints, labels;
};
SceneCounts Count(const Scene& s);

}  // namespace bench
