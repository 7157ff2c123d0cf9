// The route files as the map engine reaches them: the 264-byte route point,
// the current route ("marp.pmr") and the list of saved routes ("cdf.pmr").
// Interfaces whose defaults behave as files that cannot be read or written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/codepage.h"
#include "platform/text/wintypes.h"

#pragma pack(push, 1)
// One point of a route: map units, a name and a free text (8-bit,
// terminated within their fields).
struct RoutePoint {
  std::int32_t x;
  std::int32_t y;
  char name[128];
  char text[128];

  // x and y, then the name and text (none: empty) copied up to the fields'
  // room.
  void Set(std::int32_t px, std::int32_t py, const char* pointName, const char* pointText) {
    x = px;
    y = py;
    CopyText8(name, pointName != nullptr ? pointName : "", 128);
    CopyText8(text, pointText != nullptr ? pointText : "", 128);
  }
  // The name from wide text, at most 127 bytes.
  void SetName(const WCHAR* wide, int count) { FromWide(wide, count, name, 128); }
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
  virtual std::int32_t GetPointCount() { return 0; }
  // 1 when the first point is the route's start (the last its finish).
  virtual int IsFirstStart() { return 0; }
  virtual int IsLastFinish() { return 0; }
};

// The saved routes; the list keeps the path it was read from.
class SavedRouteListBase {
 public:
  virtual ~SavedRouteListBase() = default;
  virtual int Load(const WCHAR* /*path*/) { return -1; }
};
