/*
 * Builds parts of a map-set description in memory: the frame of the map, layers still without
 * objects, and objects with the point lists for their shapes. No file is touched here.
 */
#include "tools/mapset/desc_parts.h"

#include <cstring>
#include <string>
#include <utility>

#include "core/codepage.h"
#include "mapdata/cdf_io.h"

namespace mapset {

void SetTownFrame(MapConfig* config, const char16_t* title, std::int32_t width, std::int32_t height) {
  std::memset(config->Title, 0, sizeof config->Title);
  FromWide(title, static_cast<int>(std::char_traits<char16_t>::length(title)), config->Title, sizeof config->Title);
  config->ScaleFactor = 1.0f;
  config->ExtentX = width - 1;
  config->ExtentY = height - 1;
  config->GridColumns = 8;
  config->GridRows = 8;
  config->BankCode = 7;
}

LayerDesc MakeLayer(std::int16_t id, const char16_t* name, const char16_t* stem) {
  LayerDesc layer;
  layer.record.Id = id;
  SetWideField(layer.record.Name, 30, name);
  SetWideField(layer.record.FileStem, 9, stem);
  SetWideField(layer.record.TableName, 9, stem);
  return layer;
}

ObjectDesc MakeObject(std::uint8_t type, std::vector<IntPoint> points, std::string name) {
  ObjectDesc o;
  o.type = type;
  o.points = std::move(points);
  o.name = std::move(name);
  return o;
}

// Each side stops before its far corner, which the next side pushes first, so the ring does not
// repeat its start at the end. A side from 0 to 10 with step 4 gives 0, 4, 8, then the corner 10.
// The step must be positive.
std::vector<IntPoint> RectRing(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t step) {
  std::vector<IntPoint> ring;
  for (std::int32_t x = x1; x < x2; x += step) ring.push_back({x, y1});
  for (std::int32_t y = y1; y < y2; y += step) ring.push_back({x2, y});
  for (std::int32_t x = x2; x > x1; x -= step) ring.push_back({x, y2});
  for (std::int32_t y = y2; y > y1; y -= step) ring.push_back({x1, y});
  return ring;
}

std::vector<IntPoint> Line(IntPoint a, IntPoint b, int pieces) {
  std::vector<IntPoint> line;
  for (int i = 0; i <= pieces; ++i) {
    // Multiplying before dividing puts the last point exactly on b: 0 to 10 in 4 pieces gives 0,
    // 2, 5, 7, 10. With pieces 0 this would divide by zero.
    line.push_back({a.x + (b.x - a.x) * i / pieces, a.y + (b.y - a.y) * i / pieces});
  }
  return line;
}

}  // namespace mapset
