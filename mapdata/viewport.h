// The map's own part of the map view's host: the engine of the document's
// holder, the zoom within its limits, the map's size, the ground size of a
// screen pixel and the drawing of the map for the view's window position.
#pragma once

#include "mapdata/maphost.h"
#include "mapdata/object_id.h"
#include "platform/gdi/gdi_types.h"

class CDC;
class EngineHolder;
class MapEngine;

class MapViewport : public MapHost {
 public:
  static constexpr double kZoomMax = 256.0;
  static constexpr double kZoomMin = 1.0 / 127.0;

  explicit MapViewport(EngineHolder* holder = nullptr) : Holder(holder) {}

  // Zoom clamped to ZoomMin..ZoomMax, stored and returned.
  double SetZoom(double zoom) override;
  double GetZoom() override { return Zoom; }
  // The object's world rectangle through the engine; -1 without engine or
  // object.
  int GetObjectGeometry(ObjectId id, double* x1, double* y1, double* x2, double* y2) override;
  // The holder's engine, or none.
  MapEngine* GetEngine() override;
  // The engine's mark of the object; -1 without engine.
  int MarkObject(ObjectId id) override;
  // Every mark cleared; -1 without engine.
  int ClearMarks() override;
  // The view keeps no settings of its own here.
  void LoadSettings(int /*flag*/) override {}

  // Attaches to the holder (and the holder to this viewport) and takes the
  // map's size and the metres per pixel of the device context from the
  // open map set.
  void Attach(EngineHolder* holder, CDC* dc);
  // The hide level of the object's layer; 1.0 without engine.
  double GetObjectLayerScale(ObjectId id);
  // Draws the map for the view whose top-left corner lies at the world
  // point (x, y) (metres): the world window and its transform from the
  // zoom and the client rectangle, then the drawing pass. Its result, or
  // -1 without device context or engine.
  int DrawMap(CDC* dc, const RECT& paint, const RECT& client, double x, double y);

  EngineHolder* Holder = nullptr;
  double MapWidth = 2147483647.0;  // map units
  double MapHeight = 2147483647.0;
  double MetresPerPixelX = 1.0;  // at zoom 1
  double MetresPerPixelY = 1.0;
  double Zoom = 1.0;
  double ZoomMax = kZoomMax;
  double ZoomMin = kZoomMin;
};
