// The one surface format of the raster engine: a block of 0x00RRGGBB pixels.
#pragma once

#include <cstdint>

namespace gdi {

// A block of 0x00RRGGBB pixels; stride in pixels.
struct Surface {
  std::uint32_t* pixels;
  int width;
  int height;
  int stride;
};

}  // namespace gdi
