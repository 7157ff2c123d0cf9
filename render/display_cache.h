// The display cache file "_td.dat": the last map image (surface 0 of the
// screen renderer) with the window and zoom it shows, kept in the map folder
// so that the map appears at once on the next start. MapRenderer's
// SaveDisplayCache and LoadDisplayCache write and read it; a file that
// cannot be written or read completely is deleted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/wingdi.h"
#include "platform/text/wintypes.h"

inline constexpr WCHAR kDisplayCacheName[] = u"_td.dat";

#pragma pack(push, 1)
// The 80 bytes before the pixel rows, which follow top row first as blue,
// green, red triples, each row padded with zeros to a multiple of 4 bytes.
struct DisplayCacheHeader {
  char Magic[4];           // "td01"
  double Zoom;             // zoom of the image
  std::int32_t Window[4];  // left, top, right, bottom, map units
  std::int32_t Width;      // the renderer's surfaces, pixels
  std::int32_t Height;
  BITMAPINFOHEADER Info;  // 24 bits, height negative (rows top-down)
  std::uint32_t Zero;
};
#pragma pack(pop)
static_assert(sizeof(DisplayCacheHeader) == 80, "the display cache header is 80 bytes");
static_assert(offsetof(DisplayCacheHeader, Zoom) == 4);
static_assert(offsetof(DisplayCacheHeader, Window) == 12);
static_assert(offsetof(DisplayCacheHeader, Width) == 28);
static_assert(offsetof(DisplayCacheHeader, Info) == 36);
static_assert(offsetof(DisplayCacheHeader, Zero) == 76);

inline constexpr char kDisplayCacheMagic[4] = {'t', 'd', '0', '1'};
// The bytes before the header's bitmap description.
inline constexpr std::int32_t kDisplayCacheLead = 36;
// Resolution written into the header, pixels per metre.
inline constexpr std::int32_t kDisplayCachePelsPerMetre = 100;

// Bytes per pixel row of a 24-bit image of that width.
inline std::int64_t DisplayCacheStride(std::int64_t width) { return (width * 3 + 3) & ~std::int64_t{3}; }
