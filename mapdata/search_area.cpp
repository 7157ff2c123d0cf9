/*
 * Decides for one map object at a time whether it lies in the chosen search area. GetFilter
 * converts the settings to map units, fills one of the SearchArea's own filters and returns a
 * pointer to it, so a later call can change the filter an earlier caller still holds. The
 * rectangle and corridor filters fetch the object's record from the engine at each test and count
 * a missing record as outside. Attach has to come before any scope but the whole map is used,
 * because the engine, route and bookmark pointers are null until then.
 */
#include "mapdata/search_area.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "core/geometry.h"
#include "core/map_object_record.h"
#include "core/objtest.h"
#include "mapdata/engine_util.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "res/strings_mapdata.h"
#include "routing/route_net_base.h"
#include "search/bookmark_store_base.h"


namespace {

// The band along a segment in which a small object counts as near, map
// units; it does not follow the radius.
constexpr double kSegmentBand = 150.0;

// Left squared so that callers compare it with a squared radius and need no square root.
double SquaredDistance(double ax, double ay, double bx, double by) {
  const double dx = ax - bx;
  const double dy = ay - by;
  return dx * dx + dy * dy;
}

// Midpoint of two map values as the unsigned sum halved.
double UnsignedMid(std::int32_t a, std::int32_t b) {
  // Adding as unsigned avoids signed overflow: 2000000000 + 2100000000 is too large for int32_t
  // but fits in 32 unsigned bits, and halves to 2050000000.
  const std::uint32_t sum = static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b);
  return static_cast<double>(sum >> 1);
}

// Indexed by scope code, so the order must follow the kScope constants.
constexpr TextEntry kScopeTexts[kScopeCount] = {
    txt::kScopeWholeMap, txt::kScopeWindow, txt::kScopeCentre, txt::kScopeBookmark, txt::kScopeRoute,
};

}  // namespace

// ---------------------------------------------------------------------------
// Filters

void RectAreaFilter::Set(MapEngine* engine, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  Engine = engine;
  X1 = x1;
  Y1 = y1;
  X2 = x2;
  Y2 = y2;
}

int RectAreaFilter::Test(ObjectId id) {
  if (Engine == nullptr) return 0;
  std::size_t avail = 0;
  const BYTE* record = Engine->GetObjectData(id, &avail);
  if (record == nullptr) return 0;
  return MapObjectInRect(record, avail, X1, Y1, X2, Y2, &Engine->PickPoints);
}

void RouteCorridorFilter::Set(MapEngine* engine, RouteNetBase* routes, std::int32_t r) {
  Engine = engine;
  Routes = routes;
  Radius = r;
  // Multiplied as doubles because the square of a radius above 46340 no longer fits in 32 bits.
  RadiusSquared = static_cast<double>(r) * static_cast<double>(r);
  CorridorBox = IntRect{0, 0, 0, 0};
  RouteBox = IntRect{0, 0, 0, 0};
  if (routes == nullptr) return;
  routes->GetRouteBox(&CorridorBox.x1, &CorridorBox.y1, &CorridorBox.x2, &CorridorBox.y2);
  // Copied before the corridor box grows, since Test needs the route's own extent to recognise a
  // very short route.
  RouteBox = CorridorBox;
  InflateBounds(&CorridorBox, r);
}

int RouteCorridorFilter::Test(ObjectId id) {
  if (Engine == nullptr || Routes == nullptr) return 0;
  std::size_t avail = 0;
  const BYTE* record = Engine->GetObjectData(id, &avail);
  if (record == nullptr) return 0;
  IntRect b{};
  if (GetRecordBounds(record, avail, &b) != 0) return 0;
  // Cheap rejection by boxes before any route point is looked at; boxes that merely touch go on to
  // the full test.
  if (b.x1 > CorridorBox.x2 || b.x2 < CorridorBox.x1 || b.y1 > CorridorBox.y2 || b.y2 < CorridorBox.y1) return 0;

  const IntPoint* points = Routes->GetRoutePoints();
  const std::int32_t n = points != nullptr ? Routes->GetRouteNodeCount() : 0;
  // An object at least a tenth of the radius wide or high has its shape tested, a smaller one just
  // its midpoint. With Radius 1000, d is 100, so a 120 by 20 object is large. A radius below 10
  // gives d = 0, and then even a single point is large.
  const std::int64_t d = Radius / 10;
  const bool large = static_cast<std::int64_t>(b.x2) - b.x1 >= d || static_cast<std::int64_t>(b.y2) - b.y1 >= d;
  if (large) {
    for (std::int32_t i = 1; i < n; ++i) {
      // The route may run toward smaller coordinates, so the box is put in order before it is
      // grown.
      IntRect segment{points[i - 1].x, points[i - 1].y, points[i].x, points[i].y};
      NormalizeBounds(&segment);
      InflateBounds(&segment, Radius);
      if (MapObjectShapeInRect(record, avail, segment.x1, segment.y1, segment.x2, segment.y2, &Engine->PickPoints) !=
          0) {
        return 1;
      }
    }
    return 0;
  }

  const double cx = UnsignedMid(b.x1, b.x2);
  const double cy = UnsignedMid(b.y1, b.y2);
  // A route smaller than d both ways is treated as one point, the centre of its box. This also
  // serves a route of one node, for which PointNearPolyline would return 0.
  if (static_cast<std::int64_t>(RouteBox.x2) - RouteBox.x1 < d &&
      static_cast<std::int64_t>(RouteBox.y2) - RouteBox.y1 < d) {
    const double mx = (static_cast<double>(RouteBox.x1) + RouteBox.x2) / 2.0;
    const double my = (static_cast<double>(RouteBox.y1) + RouteBox.y2) / 2.0;
    return SquaredDistance(cx, cy, mx, my) < RadiusSquared ? 1 : 0;
  }
  return PointNearPolyline(points, n, cx, cy, Radius);
}

int PointNearPolyline(const IntPoint* points, std::int32_t n, double px, double py, double r) {
  if (points == nullptr || n < 2) return 0;
  const double r2 = r * r;
  for (std::int32_t i = 1; i < n; ++i) {
    const double ax = points[i - 1].x;
    const double ay = points[i - 1].y;
    const double bx = points[i].x;
    const double by = points[i].y;
    if (SquaredDistance(ax, ay, px, py) < r2 || SquaredDistance(bx, by, px, py) < r2) return 1;
    // A repeated point has no direction and would divide by zero below; the vertex test above has
    // already covered it.
    if (ax == bx && ay == by) continue;
    const double dx = bx - ax;
    const double dy = by - ay;
    const double length = std::sqrt(dx * dx + dy * dy);
    // The cross product over the segment length is the distance to the infinite line, so the signs
    // of nearA and nearB must also show that the foot lies between the ends. For (0, 0) to (1000,
    // 0) and the point (400, 100), distance is 100, nearA -400000 and nearB 600000: near. At
    // (1200, 100) both are negative: not near by this test.
    const double distance = std::fabs(dx * (py - ay) - dy * (px - ax)) / length;
    const double nearA = dx * (ax - px) + dy * (ay - py);
    const double nearB = dx * (bx - px) + dy * (by - py);
    if (distance < kSegmentBand && ((nearA < 0.0 && nearB > 0.0) || (nearA > 0.0 && nearB < 0.0))) return 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// The search area

SearchArea::SearchArea() { LoadScopeNames(); }

void SearchArea::LoadScopeNames() {
  for (int i = 0; i < kScopeCount; ++i) ScopeNames[i].Load(kScopeTexts[i]);
}

int SearchArea::Attach(MapEngine* engine) {
  if (engine == nullptr) return -1;
  Engine = engine;
  RouteNetBase* routes = engine->Routes.get();
  // Decided once, here: a network whose load status becomes 0 later is not seen until Attach is
  // called again.
  Routes = routes != nullptr && routes->GetLoadStatus() == 0 ? routes : nullptr;
  Bookmarks = engine->Bookmarks.get();
  return 0;
}

bool SearchArea::HasRoute() { return Routes != nullptr && Routes->GetRouteNodeCount() >= 1; }

void SearchArea::SetBookmark(std::int32_t index, const PointRecord* record) {
  Settings.BookmarkIndex = record != nullptr ? index : -1;
  Settings.BookmarkKept = record != nullptr;
  Settings.BookmarkX = record != nullptr ? record->x : 0;
  Settings.BookmarkY = record != nullptr ? record->y : 0;
  std::memset(Settings.BookmarkName, 0, sizeof Settings.BookmarkName);
  // The whole field is copied and FindBookmark compares all of it, so bytes after the name's end
  // count towards the identity too.
  if (record != nullptr) std::memcpy(Settings.BookmarkName, record->name, sizeof Settings.BookmarkName);
}

const PointRecord* SearchArea::FindBookmark() {
  if (Bookmarks == nullptr) return nullptr;
  const PointRecordArray& points = Bookmarks->Points();
  if (!Settings.BookmarkKept) return points.At(Settings.BookmarkIndex);
  auto same = [this](const PointRecord* p) {
    return p != nullptr && p->x == Settings.BookmarkX && p->y == Settings.BookmarkY &&
           std::memcmp(p->name, Settings.BookmarkName, sizeof Settings.BookmarkName) == 0;
  };
  // Trying the kept index first also settles duplicates: of two identical marks, the one at that
  // index wins.
  if (const PointRecord* p = points.At(Settings.BookmarkIndex); same(p)) return p;
  for (int i = 0; i < points.Count(); ++i) {
    if (same(points.At(i))) {
      Settings.BookmarkIndex = i;
      return points.At(i);
    }
  }
  return nullptr;
}

int SearchArea::GetScopeCount() { return HasRoute() ? 5 : 4; }

std::int32_t SearchArea::ScopeAt(int position) {
  // Positions equal scope codes because the route, the one optional scope, comes last.
  if (position >= 0 && position < kScopeRoute) return position;
  if (position == kScopeRoute && HasRoute()) return kScopeRoute;
  return -1;
}

const WCHAR* SearchArea::GetScopeName(std::int32_t scope) {
  if (scope < 0 || scope > kScopeRoute) return nullptr;
  if (scope == kScopeRoute && !HasRoute()) return nullptr;
  return ScopeNames[scope].GetText();
}

AreaFilter* SearchArea::GetFilter(MapHost* view) {
  // The cut value is written back, so the settings show the radius really used.
  if (Settings.Radius > kMaxSearchRadius) Settings.Radius = kMaxSearchRadius;
  const double factor = Engine != nullptr ? static_cast<double>(Engine->Config.ScaleFactor) : 1.0;
  const double k = 1.0 / factor;
  const double r = Settings.Radius;
  // The square of half-side r around a world point, in map units.
  auto square = [&](double cx, double cy) -> AreaFilter* {
    // With a scale factor of 4, a centre at 5000 and r = 1000 give map units 1000 to 1500.
    RectFilter.Set(Engine, trunc32((cx - r) * k), trunc32((cy - r) * k), trunc32((cx + r) * k), trunc32((cy + r) * k));
    return &RectFilter;
  };

  switch (Settings.Scope) {
    case kScopeWindow:
    case kScopeWindowCentre: {
      if (view == nullptr || Engine == nullptr) return nullptr;
      double x1 = 0.0;
      double y1 = 0.0;
      double x2 = 0.0;
      double y2 = 0.0;
      // A view that cannot tell its window gives nothing to filter by.
      if (view->GetViewWindow(&x1, &y1, &x2, &y2) != 0) return nullptr;
      if (Settings.Scope == kScopeWindowCentre) return square((x1 + x2) / 2, (y1 + y2) / 2);
      RectFilter.Set(Engine, trunc32(x1 * k), trunc32(y1 * k), trunc32(x2 * k), trunc32(y2 * k));
      return &RectFilter;
    }
    case kScopeBookmark: {
      if (Engine == nullptr || Bookmarks == nullptr) return nullptr;
      const PointRecord* mark = FindBookmark();
      if (mark == nullptr) return nullptr;
      // Bookmarks are kept in map units, so they are scaled to world units here and square()
      // scales them back with the radius applied.
      return square(mark->x * factor, mark->y * factor);
    }
    case kScopeRoute:
      if (Engine == nullptr || !HasRoute()) return nullptr;
      RouteFilter.Set(Engine, Routes, trunc32(Settings.Radius / factor));
      return &RouteFilter;
    default:
      // The whole map, and any code not listed above, accepts every object.
      return &AllFilter;
  }
}
