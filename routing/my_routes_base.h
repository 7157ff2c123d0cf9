// The user's own drawn routes and ruler line ("gmar.cdf") as the map engine
// and the drawing reach them: the groups of points with their display style,
// and an interface whose defaults behave as a store that cannot be read or
// written.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/arrays.h"
#include "platform/gdi/gdi_types.h"
#include "platform/text/wintypes.h"
#include "search/bookmark_store_base.h"

class MappedFileCache;

// One own route: its points, a name and a shown flag.
class RouteGroup {
 public:
  RouteGroup() { std::memset(Name, 0, sizeof Name); }
  RouteGroup(const RouteGroup&) = delete;
  RouteGroup& operator=(const RouteGroup&) = delete;
  virtual ~RouteGroup() = default;

  PointRecordArray Points;
  char Name[256];        // 8-bit, zero-terminated
  std::uint8_t Shown = 1;  // non-zero: drawn
};

// How the own routes are drawn; the store fills it from its file.
struct RouteDisplayStyle {
  COLORREF ActiveColour = 0;  // the current group
  std::int32_t ActiveWidth = 0;
  COLORREF OtherColour = 0;  // every other shown group
  std::int32_t OtherWidth = 0;
  std::uint16_t ValueA = 0;
  std::uint16_t ValueB = 0;
  COLORREF RulerColour = 0;
  std::int32_t RulerWidth = 0;
};

class MyRoutesStoreBase {
 public:
  MyRoutesStoreBase() = default;
  MyRoutesStoreBase(const MyRoutesStoreBase&) = delete;
  MyRoutesStoreBase& operator=(const MyRoutesStoreBase&) = delete;
  virtual ~MyRoutesStoreBase() = default;

  // Reads the file (an empty one is written when it is missing) and keeps
  // its path; sounds are shared through the bookmarks' cache (may be none).
  // 0 or -1.
  virtual int Load(const WCHAR* /*path*/, MappedFileCache* /*sounds*/) { return -1; }
  // Writes the file (none: the kept path); 0 or -1.
  virtual int Save(const WCHAR* /*path*/) { return -1; }

  // The current group, or none when the current index lies outside the list.
  RouteGroup* GetCurrent() const { return Groups.At(Current); }

  PtrArray<RouteGroup> Groups;
  std::int32_t Current = -1;
  std::int32_t RulerMode = 0;  // non-zero: the ruler line is shown
  RouteGroup Ruler;
  RouteDisplayStyle Style;
};
