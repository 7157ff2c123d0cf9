// The route files as the map engine reaches them: the 264-byte route point,
// the current route ("marp.pmr") and the list of saved routes ("cdf.pmr").
// Interfaces whose defaults behave as files that cannot be read or written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/text/wintypes.h"

#pragma pack(push, 1)
// One point of a route: map units, a name and a free text (8-bit).
struct RoutePoint {
  std::int32_t x;
  std::int32_t y;
  char name[128];
  char text[128];
};
#pragma pack(pop)
static_assert(sizeof(RoutePoint) == 264, "RoutePoint is 264 bytes in the route files");
static_assert(offsetof(RoutePoint, text) == 136);

// The current route.
class SavedRouteBase {
 public:
  virtual ~SavedRouteBase() = default;
  // Reads the route from the file; 0 or -1.
  virtual int Load(const WCHAR* /*path*/) { return -1; }
  // Writes the route to the file; 0 or -1.
  virtual int Save(const WCHAR* /*path*/) { return -1; }
};

// The saved routes; the list keeps the path it was read from.
class SavedRouteListBase {
 public:
  virtual ~SavedRouteListBase() = default;
  virtual int Load(const WCHAR* /*path*/) { return -1; }
};
