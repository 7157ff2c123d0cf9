// The restriction of database searches to a part of the map: the whole
// map, the visible window, a square around the window's centre or around a
// bookmark, or a corridor along the current route. A SearchArea turns its
// settings, on demand, into an AreaFilter that answers for one map object
// whether it lies in the area.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "core/resstring.h"
#include "mapdata/object_id.h"
#include "platform/text/wintypes.h"

class BookmarkStoreBase;
class MapEngine;
class MapHost;
class RouteNetBase;
struct PointRecord;

// Scope codes.
inline constexpr std::int32_t kScopeWholeMap = 0;
inline constexpr std::int32_t kScopeWindow = 1;
inline constexpr std::int32_t kScopeWindowCentre = 2;
inline constexpr std::int32_t kScopeBookmark = 3;
inline constexpr std::int32_t kScopeRoute = 4;
inline constexpr int kScopeCount = 5;
// The largest neighbourhood radius, metres.
inline constexpr std::int32_t kMaxSearchRadius = 32765;

class AreaFilter {
 public:
  virtual ~AreaFilter() = default;
  // Non-zero when the object lies in the area.
  virtual int Test(ObjectId id) = 0;
};

class AllObjectsFilter : public AreaFilter {
 public:
  int Test(ObjectId /*id*/) override { return 1; }
};

// Objects whose geometry meets an inclusive map-unit rectangle.
class RectAreaFilter : public AreaFilter {
 public:
  void Set(MapEngine* engine, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  // 0 when the object's record is missing.
  int Test(ObjectId id) override;

  std::int32_t X1 = 0;
  std::int32_t Y1 = 0;
  std::int32_t X2 = 0;
  std::int32_t Y2 = 0;
  MapEngine* Engine = nullptr;
};

// Objects near the current route: within r (map units) of its points, or,
// for small objects, within a fixed band of 150 map units of a segment.
class RouteCorridorFilter : public AreaFilter {
 public:
  // Takes the route of this moment: the corridor box is the route's box
  // grown by r.
  void Set(MapEngine* engine, RouteNetBase* routes, std::int32_t r);
  // 0 when the object's record is missing or cannot be measured.
  int Test(ObjectId id) override;

  MapEngine* Engine = nullptr;
  RouteNetBase* Routes = nullptr;
  double RadiusSquared = 0.0;
  std::int32_t Radius = 0;
  IntRect CorridorBox{0, 0, 0, 0};
  IntRect RouteBox{0, 0, 0, 0};
};

// 1 when the point lies closer than r to a vertex of the polyline, or
// closer than 150 map units to one of its segments with its foot strictly
// between the ends; 0 for fewer than two points.
int PointNearPolyline(const IntPoint* points, std::int32_t n, double px, double py, double r);

// The settings of the restriction, written together by the restriction
// dialog; not stored in any settings file. The bookmark is kept by its
// index and, once the dialog chose it, by its place and name too, so that
// a list changed since (marks added or removed) never moves the search to
// another bookmark.
struct SearchAreaSettings {
  std::int32_t Scope = kScopeWholeMap;
  std::int32_t Radius = 1000;        // metres
  std::int32_t BookmarkIndex = -1;  // -1: none
  bool BookmarkKept = false;         // the three below hold the bookmark
  std::int32_t BookmarkX = 0;        // map units
  std::int32_t BookmarkY = 0;
  char BookmarkName[54] = {};
};

class SearchArea {
 public:
  // Loads the scope names.
  SearchArea();
  SearchArea(const SearchArea&) = delete;
  SearchArea& operator=(const SearchArea&) = delete;
  virtual ~SearchArea() = default;

  // Keeps the engine, its bookmarks and its route network while its road
  // graph is loaded; -1 without an engine.
  virtual int Attach(MapEngine* engine);
  // 5 while there is a route, else 4.
  virtual int GetScopeCount();
  // The scope listed at a position; -1 past the list.
  virtual std::int32_t ScopeAt(int position);
  // The display name of a scope listed now, else none.
  virtual const WCHAR* GetScopeName(std::int32_t scope);
  // The filter of the current scope (view: the map view, may be none), or
  // none when the scope lacks what it needs. It stays valid until the next
  // call. A radius above the largest is cut to it first.
  virtual AreaFilter* GetFilter(MapHost* view);

  void LoadScopeNames();
  bool HasRoute();
  // The bookmark of the settings: index and identity of the record given
  // (none: no bookmark).
  void SetBookmark(std::int32_t index, const PointRecord* record);
  // The bookmark the settings name, none when it is gone. A kept identity
  // is looked for at the kept index first, then through the list (the
  // index then follows it); without one the record at the index.
  const PointRecord* FindBookmark();

  ResString ScopeNames[kScopeCount];
  AllObjectsFilter AllFilter;
  RectAreaFilter RectFilter;
  RouteCorridorFilter RouteFilter;
  SearchAreaSettings Settings;
  MapEngine* Engine = nullptr;
  RouteNetBase* Routes = nullptr;
  BookmarkStoreBase* Bookmarks = nullptr;
};
