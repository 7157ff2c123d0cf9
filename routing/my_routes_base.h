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
  RouteGroup() { Init(); }
  RouteGroup(const RouteGroup&) = delete;
  RouteGroup& operator=(const RouteGroup&) = delete;
  virtual ~RouteGroup() = default;

  // No name, no reserved bytes, shown; the points stay.
  void Init() {
    std::memset(Name, 0, sizeof Name);
    std::memset(Reserved, 0, sizeof Reserved);
    Shown = 1;
  }
  // The other's name (the last byte forced to 0), then all its points
  // (the ones held are replaced); the shown flag and reserved bytes stay. -1
  // without another group, else 0, or 1 when not all points could be
  // copied.
  int SetFrom(const RouteGroup* other) {
    if (other == nullptr) return -1;
    if (other == this) return 0;
    std::memcpy(Name, other->Name, sizeof Name);
    Name[sizeof Name - 1] = 0;
    return Points.CopyFrom(&other->Points);
  }

  PointRecordArray Points;
  char Name[256];          // 8-bit, zero-terminated
  std::uint8_t Shown = 1;  // non-zero: drawn
  std::uint8_t Reserved[7];
};

#pragma pack(push, 1)
// How the own routes are drawn; the store fills it from its file, where it
// lies as these 44 bytes.
struct RouteDisplayStyle {
  COLORREF ActiveColour = 0;  // the current group
  std::int32_t ActiveWidth = 0;
  COLORREF OtherColour = 0;  // every other shown group
  std::int32_t OtherWidth = 0;
  std::uint16_t ShowFlag = 0;
  std::uint16_t Reserved18 = 0;
  COLORREF RulerColour = 0;
  std::int32_t RulerWidth = 0;
  std::uint32_t Reserved28[4] = {};

  // Red current group of width 2, blue others of width 1, shown, a green
  // ruler of width 1.
  void SetDefaults() {
    *this = RouteDisplayStyle{};
    ActiveColour = 0x0000FF;
    ActiveWidth = 2;
    OtherColour = 0xFF0000;
    OtherWidth = 1;
    ShowFlag = 1;
    RulerColour = 0x00FF00;
    RulerWidth = 1;
  }
};
#pragma pack(pop)
static_assert(sizeof(RouteDisplayStyle) == 44, "the display style is 44 bytes in \"gmar.cdf\"");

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
  // The current group, made (and made current) when there is none; the
  // default makes none.
  virtual RouteGroup* GetOrAddGroup() { return GetCurrent(); }
  // Keeps the point's name when it is not empty and begins no name of the
  // group's points, else gives it a free one; the default keeps it.
  virtual void EnsurePointName(RouteGroup* /*group*/, PointRecord* /*point*/) {}

  PtrArray<RouteGroup> Groups;
  std::int32_t Current = -1;
  std::int32_t RulerMode = 0;  // non-zero: the ruler line is shown
  RouteGroup Ruler;
  RouteDisplayStyle Style;
};
