/*
 * Draws three sets of point records over the map: bookmarks, route marks and own routes. The six
 * entry points at the end wrap their transform in a NorthUp or HeadingUp view and hand it to one
 * template per set, so both map orientations run through the same code. A template returns 0 early
 * when the engine, the renderer, its data or its style is lacking. Otherwise it makes one pass for
 * signs and a later one for names, so the names of a set lie over its signs.
 */
#include "render/mark_overlays.h"

#include <cstring>

#include "mapdata/layer_record.h"
#include "mapdata/map_engine.h"
#include "render/map_renderer_base.h"
#include "render/point_signs.h"
#include "routing/my_routes_base.h"
#include "routing/route_net_base.h"
#include "search/bookmark_store_base.h"

namespace {

// The renderer operations of the north-up and of the heading-up map.
struct NorthUp {
  ScreenTransform t;
  void Sign(MapRendererBase* r, CDC* dc, int code, COLORREF colour, const std::int32_t* p, int w, int h) const {
    r->DrawPointSign(dc, t, code, colour, p, w, h);
  }
  // The name moves only sideways from its point, since the vertical shift passed on is fixed at 0.
  void Text(MapRendererBase* r, CDC* dc, const std::int32_t* p, const char* text, int dx) const {
    r->DrawPointText(dc, t, p, text, dx, 0);
  }
  void Path(MapRendererBase* r, CDC* dc, const PointRecordArray* points, COLORREF colour, int width) const {
    r->DrawPointPath(dc, points, t, colour, width);
  }
};

// Has the same Sign, Text and Path as NorthUp, and the templates below accept either one at
// compile time. A changed signature in one view needs the same change in the other.
struct HeadingUp {
  RotatedTransform t;
  void Sign(MapRendererBase* r, CDC* dc, int code, COLORREF colour, const std::int32_t* p, int w, int h) const {
    r->DrawPointSignRotated(dc, t, code, colour, p, w, h);
  }
  void Text(MapRendererBase* r, CDC* dc, const std::int32_t* p, const char* text, int dx) const {
    r->DrawPointTextRotated(dc, t, p, text, dx, 0);
  }
  void Path(MapRendererBase* r, CDC* dc, const PointRecordArray* points, COLORREF colour, int width) const {
    r->DrawPointPathRotated(dc, points, t, colour, width);
  }
};

// A point record as the renderer takes it: its position and its name,
// terminated within the record's field.
struct Mark {
  explicit Mark(const PointRecord& record) : sign(record.sign) {
    point[0] = record.x;
    point[1] = record.y;
    std::memcpy(name, record.name, sizeof record.name);
    // A name that fills the whole field loses its last byte here; a shorter one keeps its own
    // terminator.
    name[sizeof record.name - 1] = '\0';
  }
  // x and y lie side by side because the renderer takes a world point as a pointer to two int32.
  std::int32_t point[2];
  int sign;
  char name[sizeof(PointRecord::name)];
};

// The 5 mm box of the overlay signs, at least 4 pixels.
struct SignBox {
  explicit SignBox(CDC* dc) : width(Side(GetMmPerPixelX(dc))), height(Side(GetMmPerPixelY(dc))) {}
  // Adding 0.5 before the truncation rounds to the nearest pixel. At 0.25 mm per pixel the side is
  // 20; at 2 mm per pixel it comes to 3 and is raised to 4. Width and height are worked out
  // separately, as a device may differ in its two resolutions.
  static int Side(double mmPerPixel) {
    const std::int32_t pixels = trunc32(5.0 / mmPerPixel + 0.5);
    return pixels < 4 ? 4 : pixels;
  }
  int width;
  int height;
};

// How far right of its point a name stands: clear of a bitmap sign.
int NameOffset(int sign) {
  // Half the bitmap's width plus 3 pixels: a width of 32 gives 19. Signs without a known bitmap
  // size get 8.
  int width = 0;
  if (IsSignCommand(sign) && GetSignBitmapSize(sign, &width, nullptr) == 0) return width * 5 / 10 + 3;
  return 8;
}

// Indices into the OnLevels and OffLevels arrays of a layer record.
constexpr int kLabels = 0;
constexpr int kSigns = 1;
constexpr int kObjects = 3;

// The lower level is included and the upper one is not: with levels 10 and 50, zoom 10 shows the
// kind and zoom 50 hides it.
bool InRange(const LayerRecord& style, int kind, double zoom) {
  return style.OnLevels[kind] <= zoom && zoom < style.OffLevels[kind];
}
bool ObjectsShown(const LayerRecord& style, double zoom) { return style.IsShown() && InRange(style, kObjects, zoom); }
// The overlays have only an upper sign level.
bool SignsShown(const LayerRecord& style, double zoom) { return zoom < style.OffLevels[kSigns]; }

// Route marks share one list with the bookmarks. Bookmarks skips what this accepts and RouteMarks
// draws nothing else, so an id missing here would show up as an ordinary bookmark.
bool IsRouteMark(int sign) { return sign == kRouteStartSign || sign == kRouteFinishSign || sign == kRouteViaSign; }

// Compares exact map units; marks a single unit apart count as different points.
bool SamePoint(const PointRecord& a, const PointRecord& b) { return a.x == b.x && a.y == b.y; }

// Has to run before the Text calls of a pass, which draw in the font and colour set here.
void UseLabelFont(MapRendererBase* r, CDC* dc, const LayerRecord& style) {
  r->CreateLabelFont(&style.LabelFont, dc, 1.0, style.LabelColour);
}

template <class View>
int Bookmarks(MapEngine* engine, CDC* dc, double zoom, const View& view) {
  // Signs and names have separate zoom limits, so at some zooms only one of the two passes runs.
  if (engine == nullptr || engine->Renderer == nullptr || engine->Bookmarks == nullptr) return 0;
  MapRendererBase* r = engine->Renderer.get();
  const LayerRecord* style = engine->GetStyleRecord1();
  if (style == nullptr || !ObjectsShown(*style, zoom)) return 0;
  const PointRecordArray& list = engine->Bookmarks->Points();
  if (SignsShown(*style, zoom)) {
    const SignBox box(dc);
    // The style's pen and brush stay selected for the whole loop, and the call with null below
    // restores the previous ones. A return in between would leave them in the DC.
    r->SelectLayerStyle(dc, style);
    for (const PointRecord& record : list) {
      if (IsRouteMark(record.sign)) continue;
      const Mark mark(record);
      view.Sign(r, dc, mark.sign, style->FillColour, mark.point, box.width, box.height);
    }
    r->SelectLayerStyle(dc, nullptr);
  }
  if (InRange(*style, kLabels, zoom)) {
    UseLabelFont(r, dc, *style);
    for (const PointRecord& record : list) {
      if (IsRouteMark(record.sign)) continue;
      const Mark mark(record);
      view.Text(r, dc, mark.point, mark.name, NameOffset(mark.sign));
    }
  }
  return 0;
}

template <class View>
int RouteMarks(MapEngine* engine, CDC* dc, const View& view) {
  // No zoom comes in here: the two flags of the net style decide whether signs and names appear.
  if (engine == nullptr || engine->Renderer == nullptr || engine->Bookmarks == nullptr || engine->Routes == nullptr) {
    return 0;
  }
  if (engine->Routes->GetLoadStatus() != 0) return 0;
  const RouteNetStyle* marks = engine->Routes->GetNetStyle();
  const LayerRecord* style = engine->GetStyleRecord2();
  if (marks == nullptr || style == nullptr) return 0;
  MapRendererBase* r = engine->Renderer.get();
  const PointRecordArray& list = engine->Bookmarks->Points();
  if (marks->ShowMarkSigns != 0) {
    // The later of several start (finish) marks is the one that counts.
    const PointRecord* start = nullptr;
    const PointRecord* finish = nullptr;
    for (const PointRecord& record : list) {
      if (record.sign == kRouteStartSign) start = &record;
      if (record.sign == kRouteFinishSign) finish = &record;
    }
    // Stays false unless both marks exist, so a lone start keeps its own sign.
    const bool together = start != nullptr && finish != nullptr && SamePoint(*start, *finish);
    const SignBox box(dc);
    r->SelectLayerStyle(dc, style);
    for (const PointRecord& record : list) {
      int code = record.sign;
      if (code == kRouteStartSign || code == kRouteFinishSign) {
        if (together) code = kRouteStartFinishSign;
      } else if (code == kRouteViaSign) {
        // A control point on the same spot as the start or finish gets no sign, which could
        // otherwise cover theirs. Its name is still drawn in the pass below.
        if ((start != nullptr && SamePoint(record, *start)) || (finish != nullptr && SamePoint(record, *finish))) {
          continue;
        }
      } else {
        continue;
      }
      const Mark mark(record);
      view.Sign(r, dc, code, style->FillColour, mark.point, box.width, box.height);
    }
    r->SelectLayerStyle(dc, nullptr);
  }
  if (marks->ShowMarkNames != 0) {
    UseLabelFont(r, dc, *style);
    for (const PointRecord& record : list) {
      if (!IsRouteMark(record.sign)) continue;
      const Mark mark(record);
      // The offset follows the stored sign, even where the joint start and finish sign was drawn
      // instead.
      view.Text(r, dc, mark.point, mark.name, NameOffset(mark.sign));
    }
  }
  return 0;
}

// The groups of the own routes in drawing order: the ruler (when asked and
// shown), the current group whatever its flag, then every other shown
// group.
template <class Visit>
void ForEachGroup(MyRoutesStoreBase& store, bool withRuler, Visit visit) {
  // With groups 0, 1 and 2, group 1 current and the ruler on, the visits are ruler, 1, 0, 2,
  // provided 0 and 2 are shown. What comes later is painted over what came before.
  const RouteDisplayStyle& look = store.Style;
  if (withRuler && store.RulerMode != 0) visit(store.Ruler, look.RulerColour, look.RulerWidth);
  if (RouteGroup* current = store.GetCurrent(); current != nullptr) {
    visit(*current, look.ActiveColour, look.ActiveWidth);
  }
  for (int g = 0; g < store.Groups.Count(); ++g) {
    // The current group had its visit above; without this test it would be drawn twice.
    if (g == store.Current) continue;
    RouteGroup* group = store.Groups.At(g);
    if (group != nullptr && group->Shown != 0) visit(*group, look.OtherColour, look.OtherWidth);
  }
}

template <class View>
int MyRoutes(MapEngine* engine, CDC* dc, double zoom, const View& view) {
  if (engine == nullptr || engine->Renderer == nullptr || engine->MyRoutes == nullptr) return 0;
  MapRendererBase* r = engine->Renderer.get();
  const LayerRecord* style = engine->GetStyleRecord1();
  if (style == nullptr || !ObjectsShown(*style, zoom)) return 0;
  MyRoutesStoreBase& store = *engine->MyRoutes;
  if (SignsShown(*style, zoom)) {
    const SignBox box(dc);
    ForEachGroup(store, true, [&](RouteGroup& group, COLORREF colour, int width) {
      // The line goes first so that the group's signs lie on top of it. The style is selected only
      // after it and put back before the next group's line, which brings its own colour and width.
      view.Path(r, dc, &group.Points, colour, width);
      r->SelectLayerStyle(dc, style);
      for (const PointRecord& record : group.Points) {
        const Mark mark(record);
        view.Sign(r, dc, mark.sign, style->FillColour, mark.point, box.width, box.height);
      }
      r->SelectLayerStyle(dc, nullptr);
    });
  }
  if (InRange(*style, kLabels, zoom)) {
    UseLabelFont(r, dc, *style);
    // The ruler is left out here: its points get a line and signs but no names.
    ForEachGroup(store, false, [&](RouteGroup& group, COLORREF, int) {
      for (const PointRecord& record : group.Points) {
        const Mark mark(record);
        view.Text(r, dc, mark.point, mark.name, NameOffset(mark.sign));
      }
    });
  }
  return 0;
}

}  // namespace

int DrawBookmarkSigns(MapEngine* engine, CDC* dc, double zoom, const std::int32_t* /*window*/,
                      ScreenTransform transform, const std::int32_t* /*clip*/) {
  return Bookmarks(engine, dc, zoom, NorthUp{transform});
}

// The zoom has no effect on this set.
int DrawRouteMarks(MapEngine* engine, CDC* dc, double /*zoom*/, const std::int32_t* /*window*/,
                   ScreenTransform transform, const std::int32_t* /*clip*/) {
  return RouteMarks(engine, dc, NorthUp{transform});
}

int DrawMyRoutes(MapEngine* engine, CDC* dc, double zoom, const std::int32_t* /*window*/, ScreenTransform transform,
                 const std::int32_t* /*clip*/) {
  return MyRoutes(engine, dc, zoom, NorthUp{transform});
}

int DrawBookmarkSignsRotated(MapEngine* engine, CDC* dc, double zoom, const std::int32_t* /*window*/,
                             RotatedTransform transform, const std::int32_t* /*clip*/) {
  return Bookmarks(engine, dc, zoom, HeadingUp{transform});
}

int DrawRouteMarksRotated(MapEngine* engine, CDC* dc, double /*zoom*/, const std::int32_t* /*window*/,
                          RotatedTransform transform, const std::int32_t* /*clip*/) {
  return RouteMarks(engine, dc, HeadingUp{transform});
}

// Shares the group order and zoom limits of the north-up version, so a change in MyRoutes alters
// both maps.
int DrawMyRoutesRotated(MapEngine* engine, CDC* dc, double zoom, const std::int32_t* /*window*/,
                        RotatedTransform transform, const std::int32_t* /*clip*/) {
  return MyRoutes(engine, dc, zoom, HeadingUp{transform});
}
