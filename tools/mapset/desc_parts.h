// Small builders for map-set descriptions: the pieces the towns, tests and
// benchmarks make their layers and objects from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "tools/mapset/mapset_writer.h"

namespace mapset {

// Title (stored in the language set's code page), scale factor 1, the
// extent 0..width-1 by 0..height-1 units, a grid of 8 x 8 tiles and map
// bank 7.
void SetTownFrame(MapConfig* config, const char16_t* title, std::int32_t width, std::int32_t height);

// A layer with its id, display name and file stem; its table name is the
// stem too.
LayerDesc MakeLayer(std::int16_t id, const char16_t* name, const char16_t* stem);

ObjectDesc MakeObject(std::uint8_t type, std::vector<IntPoint> points, std::string name = "");

// A closed ring around a rectangle with corners every `step` units.
std::vector<IntPoint> RectRing(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t step);

// A line from a to b in `pieces` equal pieces.
std::vector<IntPoint> Line(IntPoint a, IntPoint b, int pieces);

}  // namespace mapset
