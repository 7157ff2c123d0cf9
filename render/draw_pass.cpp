/*
 * Draws one map view off screen and copies it to the target in a single transfer. DrawMapPass
 * picks the guidance screen, the heading-up map or the north-up map. The north-up path keeps a
 * bare map image in surface 0, refreshed from the whole-map buffer, reused or redrawn, and
 * composes the overlays over a copy in surface 2; the heading-up path draws map and overlays
 * together into surface 0. Both paths share two records of what surface 0 holds, the renderer's
 * view window and SurfaceRecord. Any new code that draws into surface 0 must update both, because
 * SurfaceShowsView decides from them whether the layers can be skipped.
 */
#include "render/draw_pass.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/service_slot.h"
#include "core/wait_cursor.h"
#include "gps/gps_receiver_base.h"
#include "gps/route_guide_base.h"
#include "mapdata/draw_services.h"
#include "mapdata/map_engine.h"
#include "render/layer_pass.h"
#include "render/map_buffer_base.h"
#include "render/map_renderer_base.h"
#include "render/mark_overlays.h"
#include "render/route_draw.h"
#include "routing/route_net_base.h"
#include "ui/panel_list_base.h"

namespace {

void ShowMapStatus(const WCHAR* text, int step) {
  const MapStatusSink& sink = GetService<MapStatusSink>();
  if (sink.Show != nullptr) sink.Show(text, step);
}

// The engine's panels, drawn last; transform is the heading-up rotation or
// none. Nothing without a panel list.
void DrawEnginePanels(MapEngine* engine, CDC* dc, MapRendererBase* renderer, const RECT& paint, double zoom,
                      const RotatedTransform* transform) {
  if (engine->Panels == nullptr) return;
  engine->Panels->Draw(dc, renderer, paint.left, paint.top, paint.right, paint.bottom, zoom, transform);
}

// The record of what surface 0 shows, kept in the image cache's second view
// (the first belongs to the map buffer): the map-unit window, the client
// rectangle, the zoom and the transform of the last north-up drawing. Its
// zoom is kNoRecord while the passes of this engine have not drawn surface 0
// (an image there came from the display cache), kForeign when surface 0
// holds something else (the heading-up picture).
constexpr int kSurfaceView = 1;
// Both markers are negative, so neither can equal the positive zoom of a real view, and both are
// exact as doubles, so comparing them with == is reliable.
constexpr double kNoRecord = -1.0;
constexpr double kForeign = -2.0;

CachedView& SurfaceRecord(MapEngine* engine) { return engine->ImageCache.Views[kSurfaceView]; }

// Values 0 to 3 take the window and 4 to 7 the client rectangle. SurfaceShowsView reads them back
// by the same positions, so a change of layout here must be made there too.
void RecordSurface(MapEngine* engine, const std::int32_t* window, const RECT& client, double zoom,
                   const ScreenTransform& transform) {
  CachedView& view = SurfaceRecord(engine);
  for (int i = 0; i < 4; ++i) view.Values[i] = window[i];
  view.Values[4] = client.left;
  view.Values[5] = client.top;
  view.Values[6] = client.right;
  view.Values[7] = client.bottom;
  view.Zoom = zoom;
  view.Transform = transform;
}

// Exact comparison is intended: an offset that differs by a fraction of a pixel counts as another
// mapping and leads to a redraw. A NaN in either transform compares unequal and so also leads to a
// redraw.
bool SameMapping(const ScreenTransform& a, const ScreenTransform& b) {
  return a.XScale == b.XScale && a.XOffset == b.XOffset && a.YScale == b.YScale && a.YOffset == b.YOffset;
}

// Surface 0 still shows the view: the renderer's record covers the window at
// the same zoom, and the pixel mapping is the one surface 0 was drawn with,
// so that even a pan smaller than one map unit draws afresh.
bool SurfaceShowsView(MapEngine* engine, MapRendererBase* renderer, const std::int32_t* window, double zoom,
                      const ScreenTransform& transform, const RECT& client) {
  std::int32_t held[4] = {0, 0, 0, 0};
  double heldZoom = -1.0;
  renderer->GetViewWindow(held, &heldZoom);
  // Written as a negated equality, so that a NaN zoom also ends in a redraw.
  if (!(heldZoom == zoom)) return false;
  // A covering window is only the first condition. With 0, 0, 100, 100 held and 10, 10, 90, 90
  // asked for, this test passes, but the shifted view has other offsets and SameMapping turns it
  // down below.
  if (!(held[0] <= window[0] && held[2] >= window[2] && held[1] <= window[1] && held[3] >= window[3])) {
    return false;
  }
  const CachedView& drawn = SurfaceRecord(engine);
  // No transform is known for such an image, so the looser covering test above is not enough and
  // each edge has to match.
  if (drawn.Zoom == kNoRecord) {
    // A restored image: it serves exactly the window it was saved with.
    for (int i = 0; i < 4; ++i) {
      if (held[i] != window[i]) return false;
    }
    return true;
  }
  // This also rejects kForeign, so a heading-up picture is not taken for a north-up one even if
  // its window covers the view.
  if (!(drawn.Zoom == zoom)) return false;
  // The renderer's window and this record have to describe the same drawing. If the renderer's
  // window was set without RecordSurface, the two differ and the layers are drawn again.
  for (int i = 0; i < 4; ++i) {
    if (drawn.Values[i] != held[i]) return false;
  }
  // The client rectangle counts as well: after a resize the old image may not fill the new area,
  // even at the same zoom and offsets.
  const std::int32_t rect[4] = {client.left, client.top, client.right, client.bottom};
  for (int i = 0; i < 4; ++i) {
    if (drawn.Values[4 + i] != rect[i]) return false;
  }
  return SameMapping(drawn.Transform, transform);
}

bool HasSurface(CDC* dc) { return dc != nullptr && dc->GetSafeHdc() != nullptr; }

// Where the view lies in the whole-map buffer at a zoom.
struct BufferPlace {
  double metresPerPixelX;
  double metresPerPixelY;
  double mapWidth;  // metres
  double mapHeight;
  std::int32_t width;  // the map's size in buffer pixels
  std::int32_t height;
  std::int32_t x;  // the view's top-left pixel in the buffer
  std::int32_t y;
};

// Converts the view's corner to buffer pixels. With ScaleNumber 100000, 0.25 mm per pixel and zoom
// 1, a pixel is 25 m; a map of 50000 by 40000 m becomes 2000 by 1600 pixels, and a view with x1 =
// 5000 and y2 = 30000 starts at pixel 200, 400. When it returns false, out is left untouched.
bool PlaceInBuffer(const MapConfig& config, CDC* bufferDc, double zoom, double x1, double y2, BufferPlace* out) {
  const double kx = static_cast<double>(config.ScaleNumber) * GetMmPerPixelX(bufferDc) * zoom * 0.001;
  const double ky = static_cast<double>(config.ScaleNumber) * GetMmPerPixelY(bufferDc) * zoom * 0.001;
  // Both values are divisors below. The negated comparisons reject NaN together with zero and
  // negative values.
  if (!(kx > 0.0) || !(ky > 0.0) || !std::isfinite(kx) || !std::isfinite(ky)) return false;
  // The map's extent in metres: SizeX x SizeUnit.
  const double width = static_cast<double>(config.SizeX) * static_cast<double>(config.SizeUnit);
  const double height = static_cast<double>(config.SizeY) * static_cast<double>(config.SizeUnit);
  out->metresPerPixelX = kx;
  out->metresPerPixelY = ky;
  out->mapWidth = width;
  out->mapHeight = height;
  out->width = trunc32(width * (1.0 / kx));
  out->height = trunc32(height * (1.0 / ky));
  out->x = trunc32(x1 * (1.0 / kx));
  // World y grows upwards and buffer rows grow downwards, so the row is measured from the map's
  // top edge down to the view's top edge y2.
  out->y = trunc32((height - y2) * (1.0 / ky));
  return true;
}

// Draws the whole map into the buffer at the zoom; false when its transform
// cannot be made.
bool RebuildBuffer(MapEngine* engine, MapBufferBase* buffer, MapRendererBase* renderer, double zoom,
                   const BufferPlace& place) {
  WaitCursor cursor;
  CDC* dc = buffer->GetDC();
  ScreenTransform transform = kIdentityTransform;
  // Comes before anything is changed: on failure the buffer keeps its old picture together with
  // the state that describes it, and the caller falls back to drawing the layers directly.
  if (MakeScreenTransform(&engine->Config, zoom, GetMmPerPixelX(dc), GetMmPerPixelY(dc), 0.0, place.mapHeight, 0.0,
                          0.0, &transform) != 0) {
    return false;
  }
  const double factor = static_cast<double>(engine->Config.ScaleFactor);
  // Adding 0.9 before truncating extends the window by one map unit when the extent ends in a
  // fraction of a tenth or more: 1000.5 units give 1001. The division relies on NorthUpImage
  // having checked that ScaleFactor is above zero.
  const std::int32_t whole[4] = {0, 0, trunc32(place.mapWidth / factor + 0.9), trunc32(place.mapHeight / factor + 0.9)};
  CachedView& view = engine->ImageCache.Views[0];
  const std::int32_t values[8] = {whole[0], whole[1], whole[2], whole[3], place.width, place.height, place.x, place.y};
  for (int i = 0; i < 8; ++i) view.Values[i] = values[i];
  view.Zoom = zoom;
  view.Transform = transform;

  buffer->Clear();
  DrawMapLayers(engine, dc, whole, zoom, transform, RECT{0, 0, place.width, place.height}, renderer, nullptr, 0, 0, 0,
                1, nullptr);
  const std::int32_t pixels[4] = {0, 0, place.width, place.height};
  // Set after the layers are drawn, so that the zoom the buffer is given belongs to a finished
  // picture. NorthUpImage compares the buffer's scale with the wanted zoom to decide whether to
  // come here again.
  buffer->SetState(zoom, pixels);
  cursor.Restore();
  return true;
}

// Needs a GPS receiver, which DrawMapPass has checked. Without a usable fix it shows a status text
// and an empty map with the panels, and returns 0; otherwise the result is that of the layer pass.
int HeadingUpPass(MapEngine* engine, MapRendererBase* renderer, CDC* target, CDC* surface, double x1, double y1,
                  double x2, double y2, double zoom, const ScreenTransform& transform, const RECT& client,
                  const RECT& paint) {
  GpsReceiverBase* gps = engine->Gps.get();
  const bool active = gps->IsActive() != 0;
  renderer->ClearSurface(0);
  // Marked before any drawing, so that every way out of this function leaves surface 0 unusable
  // for the north-up reuse test.
  SurfaceRecord(engine).Zoom = kForeign;
  const GpsFix* fix = gps->HasFix() != 0 && active ? gps->GetFix() : nullptr;
  if (fix == nullptr) {
    // The cleared surface shows no window: the display cache must not keep
    // it as the last north-up map.
    renderer->SetViewWindow(nullptr, -1.0);
    ShowMapStatus(active ? engine->Texts.WaitingForGps : engine->Texts.CannotOpenGps, 0);
    DrawEnginePanels(engine, surface, renderer, paint, zoom, nullptr);
    renderer->BlitToDC(target, client.left, client.top, client.left, client.top, client.right, client.bottom);
    return 0;
  }

  const RotatedTransform turn = MakeHeadingUpTransform(transform, paint, fix->heading);
  // Half the window more on every side covers the view at any heading.
  const double dx = (x2 - x1) / 2;
  const double dy = (y2 - y1) / 2;
  std::int32_t window[4];
  // The enlarged window is twice as wide and twice as high as the view before it is converted to
  // map units, and the layers and marks below all select by it. The clip stays the client
  // rectangle.
  engine->ClampToMapUnits(x1 - dx, y1 - dy, x2 + dx, y2 + dy, window);
  renderer->SetViewWindow(window, zoom);
  gps->KeepLastDrawn();
  const int result = DrawMapLayersRotated(engine, surface, window, zoom, turn, client, nullptr);

  const std::int32_t clip[4] = {client.left, client.top, client.right, client.bottom};
  if (RouteNetBase* net = engine->Routes.get()) net->DrawRotated(surface, net->GetNetStyle(), clip, window, turn);
  DrawBookmarkSignsRotated(engine, surface, zoom, window, turn, clip);
  DrawRouteMarksRotated(engine, surface, zoom, window, turn, clip);
  DrawMyRoutesRotated(engine, surface, zoom, window, turn, clip);

  GpsMarkStyle style;
  style.SetDefaults();
  style = engine->CarMark;
  // The map turns beneath the car, so the marker is drawn upright from a pixel box. It comes after
  // the layers and marks, which would otherwise cover it.
  const RECT box = HeadingUpCarBox(paint, style.Kind);
  const GpsMarkColours& colours = style.GetColors();
  renderer->DrawCarMarker(surface, style.Kind, colours.Fill, colours.Outline, box.left, box.top, box.right,
                          box.bottom);

  DrawEnginePanels(engine, surface, renderer, paint, zoom, &turn);
  renderer->BlitToDC(target, client.left, client.top, client.left, client.top, client.right, client.bottom);
  return result;
}

// The map image of the north-up view into surface 0: from the whole-map
// buffer when it can hold the map at this zoom, else the layers themselves
// when surface 0 no longer shows the view. The layer pass's result, 0 when
// nothing was drawn.
int NorthUpImage(MapEngine* engine, MapRendererBase* renderer, CDC* surface, const std::int32_t* window, double x1,
                 double y2, double zoom, const ScreenTransform& transform, const RECT& client) {
  MapBufferBase* buffer = engine->ImageCache.Buffer.get();
  CDC* bufferDc = buffer != nullptr ? buffer->GetDC() : nullptr;
  BufferPlace place{};
  // The scale factor is checked here because RebuildBuffer divides by it.
  if (HasSurface(bufferDc) && engine->Config.ScaleFactor > 0.0f &&
      PlaceInBuffer(engine->Config, bufferDc, zoom, x1, y2, &place)) {
    bool ready = true;
    // A buffer already at this zoom serves any pan with a block copy. At another zoom it is
    // rebuilt only if the whole map fits; otherwise ready becomes false and control falls through
    // to the direct drawing below.
    if (zoom != buffer->GetScale()) {
      ready = buffer->IsLargeEnough(place.width, place.height) != 0 &&
              RebuildBuffer(engine, buffer, renderer, zoom, place);
    }
    if (ready) {
      renderer->SetViewWindow(window, zoom);
      // What lies outside the buffer's bitmap shows the background.
      renderer->ClearSurface(0);
      buffer->Blit(surface, place.x, place.y, client.left, client.top, client.right, client.bottom);
      RecordSurface(engine, window, client, zoom, transform);
      return 0;
    }
  }

  if (SurfaceShowsView(engine, renderer, window, zoom, transform, client)) {
    // For a restored image this replaces kNoRecord with a full record, so the next pass also
    // compares mapping and client rectangle.
    RecordSurface(engine, window, client, zoom, transform);
    return 0;
  }
  renderer->ClearSurface(0);
  // The renderer's window and the record written after the drawing take the same values;
  // SurfaceShowsView depends on their agreement.
  renderer->SetViewWindow(window, zoom);
  const int result =
      DrawMapLayers(engine, surface, window, zoom, transform, client, renderer, nullptr, 0, 0, 0, 1, nullptr);
  RecordSurface(engine, window, client, zoom, transform);
  return result;
}

int NorthUpPass(MapEngine* engine, MapRendererBase* renderer, CDC* target, CDC* surface, CDC* composed, double x1,
                double y1, double x2, double y2, double zoom, const ScreenTransform& transform, const RECT& client,
                const RECT& paint) {
  std::int32_t window[4];
  engine->ClampToMapUnits(x1, y1, x2, y2, window);
  // Overlays stay out of surface 0. A moved GPS mark or a changed route therefore needs only a new
  // composition in surface 2, not another pass over the map layers.
  const int result = NorthUpImage(engine, renderer, surface, window, x1, y2, zoom, transform, client);

  renderer->ClearSurface(2);
  renderer->BlitToDC(composed, client.left, client.top, client.left, client.top, client.right, client.bottom);
  const std::int32_t clip[4] = {client.left, client.top, client.right, client.bottom};
  // Call order is stacking order from here on: the route lies lowest, then signs, marks and the
  // user's routes, then overlay items, the GPS mark, and the panels on top.
  DrawRouteOverlay(engine, composed, window, transform, clip);
  DrawBookmarkSigns(engine, composed, zoom, window, transform, clip);
  DrawRouteMarks(engine, composed, zoom, window, transform, clip);
  DrawMyRoutes(engine, composed, zoom, window, transform, clip);
  renderer->DrawOverlayItems(composed, transform, client.left, client.top, client.right, client.bottom,
                             &engine->OverlayItems);
  renderer->DrawOverlayItems(composed, transform, client.left, client.top, client.right, client.bottom,
                             &engine->OverlayItems2);
  GpsReceiverBase* gps = engine->Gps.get();
  if (gps != nullptr && gps->IsActive() != 0) gps->DrawMark(composed, transform);
  DrawEnginePanels(engine, composed, renderer, paint, zoom, nullptr);
  renderer->BlitSurface(2, target, client.left, client.top, client.left, client.top, client.right, client.bottom);
  return result;
}

class WorkingDrawServices : public DrawServices {
 public:
  double MmPerPixelX(CDC* dc) override { return GetMmPerPixelX(dc); }
  double MmPerPixelY(CDC* dc) override { return GetMmPerPixelY(dc); }
  int MakeTransform(const MapConfig* config, double zoom, double mmPerPixelX, double mmPerPixelY, double px,
                    double py, double qx, double qy, ScreenTransform* transform) override {
    return MakeScreenTransform(config, zoom, mmPerPixelX, mmPerPixelY, px, py, qx, qy, transform);
  }
  int DrawMapPass(MapEngine* engine, CDC* target, double x1, double y1, double x2, double y2, double zoom,
                  ScreenTransform transform, const RECT& client, const RECT& paint) override {
    // The leading :: is needed: without it the name would find this member function itself instead
    // of the free function.
    return ::DrawMapPass(engine, target, x1, y1, x2, y2, zoom, transform, client, paint);
  }
};

}  // namespace

// For a paint rectangle of 800 by 600 at the origin the centre is 400, 300 and the target 400,
// 480. Heading north, pi/2, gives an angle of 0, so the map is only moved 180 pixels down; heading
// east, 0, gives -pi/2.
RotatedTransform MakeHeadingUpTransform(const ScreenTransform& transform, const RECT& paint, double heading) {
  RotatedTransform turn;
  turn.Reset();
  turn.XScale = transform.XScale;
  turn.XOffset = transform.XOffset;
  turn.YScale = transform.YScale;
  turn.YOffset = transform.YOffset;
  const std::int32_t height = paint.bottom - paint.top;
  turn.CentreX = paint.left + (paint.right - paint.left) / 2;
  turn.CentreY = paint.top + height / 2;
  turn.TargetX = turn.CentreX;
  turn.TargetY = paint.bottom - (height * 20) / 100;
  const double angle = heading - std::numbers::pi / 2;
  turn.Cos = std::cos(angle);
  turn.Sin = std::sin(angle);
  return turn;
}

// With the same 800 by 600 rectangle and a kind other than 2, the top is 600 - 13 - 120 = 467 and
// the bottom 494, with the sides at 392 and 408. The middle is 400, 480, the target of
// MakeHeadingUpTransform; the 20 percent must be changed in both places or the car leaves its
// position on the map.
RECT HeadingUpCarBox(const RECT& paint, int kind) {
  const std::int32_t w = kind == 2 ? 12 : 17;
  const std::int32_t h = kind == 2 ? 12 : 27;
  const std::int32_t height = paint.bottom - paint.top;
  const std::int32_t centre = paint.left + (paint.right - paint.left) / 2;
  RECT box;
  box.top = paint.bottom - h / 2 - (height * 20) / 100;
  box.bottom = box.top + h;
  box.left = centre - w / 2;
  box.right = centre + w / 2;
  return box;
}

int DrawMapPass(MapEngine* engine, CDC* target, double x1, double y1, double x2, double y2, double zoom,
                ScreenTransform transform, const RECT& client, const RECT& paint) {
  if (engine == nullptr) return -1;
  MapRendererBase* renderer = engine->Renderer.get();
  if (renderer == nullptr) return -1;
  // Surfaces that are larger than needed are kept. The check comes before the GetSurface calls, so
  // that the pointers used below are fetched after a possible re-creation.
  if (renderer->GetWidth() < client.right - client.left || renderer->GetHeight() < client.bottom - client.top) {
    renderer->CreateSurfaces();
  }

  GpsReceiverBase* gps = engine->Gps.get();
  RouteGuideBase* guide = engine->Guide.get();
  if (gps != nullptr && gps->IsActive() != 0 && guide != nullptr && guide->GetFullWindow() != 0) {
    // The guidance screen has surface 1 to itself, so the map image in surface 0 and its record
    // survive until the map is shown again.
    CDC* screen = renderer->GetSurface(1);
    if (!HasSurface(screen)) return 0;
    guide->DrawState(screen, renderer, paint.left, paint.top, paint.right, paint.bottom);
    renderer->BlitSurface(1, target, client.left, client.top, client.left, client.top, client.right, client.bottom);
    return 0;
  }

  CDC* surface = renderer->GetSurface(0);
  CDC* composed = renderer->GetSurface(2);
  if (!HasSurface(surface) || !HasSurface(composed)) return -1;
  // Whether the receiver is active is not asked here: HeadingUpPass handles an inactive one by
  // showing a status text.
  if (gps != nullptr && gps->GetFollow() != 0 && gps->GetHeadingUp() != 0) {
    return HeadingUpPass(engine, renderer, target, surface, x1, y1, x2, y2, zoom, transform, client, paint);
  }
  return NorthUpPass(engine, renderer, target, surface, composed, x1, y1, x2, y2, zoom, transform, client, paint);
}

DrawServices* DrawPassServices() {
  // Created on the first call and kept until the program ends; the caller gets a pointer it must
  // not delete.
  static WorkingDrawServices services;
  return &services;
}
