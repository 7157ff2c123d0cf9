/*
 * Ties a map view to the engine that its holder has open at the moment. The engine is fetched from
 * the holder on each call, so calls made before a map set is open return their fallback values.
 * Attach stores the map's size and pixel size, but DrawMap measures the device context afresh and
 * depends only on the holder and the zoom.
 */
#include "mapdata/viewport.h"

#include "mapdata/draw_services.h"
#include "mapdata/engine_holder.h"
#include "mapdata/map_engine.h"

double MapViewport::SetZoom(double zoom) {
  if (zoom > ZoomMax) {
    Zoom = ZoomMax;
  } else if (zoom < ZoomMin) {
    Zoom = ZoomMin;
  } else {
    Zoom = zoom;
  }
  return Zoom;
}

MapEngine* MapViewport::GetEngine() { return Holder != nullptr ? Holder->GetEngine() : nullptr; }

int MapViewport::GetObjectGeometry(ObjectId id, double* x1, double* y1, double* x2, double* y2) {
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return -1;
  return engine->GetObjectRect(id, x1, y1, x2, y2) == 0 ? 0 : -1;
}

int MapViewport::MarkObject(ObjectId id) {
  MapEngine* engine = GetEngine();
  return engine != nullptr ? engine->SetObjectMark(id, 1) : -1;
}

int MapViewport::ClearMarks() {
  MapEngine* engine = GetEngine();
  return engine != nullptr ? engine->ClearObjectMarks() : -1;
}

void MapViewport::Attach(EngineHolder* holder, CDC* dc) {
  Holder = holder;
  if (holder != nullptr) holder->Viewport = this;
  MetresPerPixelX = 1.0;
  MapEngine* engine = GetEngine();
  // Without an engine the map size keeps its earlier values.
  if (engine == nullptr) return;
  DrawServices* services = &GetService<DrawServices>();
  const MapConfig& config = engine->Config;
  const double scale = static_cast<double>(config.ScaleNumber);
  // Millimetres on screen times the scale number give ground millimetres, and 0.001 turns them
  // into metres: 2000 * 0.25 * 0.001 = 0.5.
  MetresPerPixelX = scale * services->MmPerPixelX(dc) * 0.001;
  MetresPerPixelY = scale * services->MmPerPixelY(dc) * 0.001;
  const double factor = static_cast<double>(config.ScaleFactor);
  MapWidth = static_cast<double>(config.SizeX) * config.SizeUnit / factor;
  MapHeight = static_cast<double>(config.SizeY) * config.SizeUnit / factor;
}

double MapViewport::GetObjectLayerScale(ObjectId id) {
  MapEngine* engine = GetEngine();
  return engine != nullptr ? engine->GetObjectLayerScale(id) : 1.0;
}

int MapViewport::DrawMap(CDC* dc, const RECT& paint, const RECT& client, double x, double y) {
  MapEngine* engine = GetEngine();
  if (engine == nullptr || dc == nullptr) return -1;
  DrawServices* services = &GetService<DrawServices>();
  const double mmX = services->MmPerPixelX(dc);
  const double mmY = services->MmPerPixelY(dc);
  const double scale = static_cast<double>(engine->Config.ScaleNumber);
  // Ground metres of one screen pixel at the zoom.
  const double sx = scale * mmX * Zoom * 0.001;
  const double sy = scale * mmY * Zoom * 0.001;
  const double width = sx * (client.right - client.left);
  const double height = sy * (client.bottom - client.top);
  const double left = x < 0.0 ? 0.0 : x;
  // World y grows upward, so the bottom lies below the view's top y. With y 600 and height 640 it
  // would be -40; clamped to 0, the window shifts up and spans 0 to 640, keeping its size.
  double bottom = y - height;
  if (bottom < 0.0) bottom = 0.0;
  ScreenTransform transform = kIdentityTransform;
  // Pins the window's lower-left corner to the client's lower-left pixel.
  if (services->MakeTransform(&engine->Config, Zoom, mmX, mmY, left, bottom, client.left, client.bottom,
                              &transform) != 0) {
    return -1;
  }
  return services->DrawMapPass(engine, dc, left, bottom, left + width, bottom + height, Zoom, transform, client,
                               paint);
}
