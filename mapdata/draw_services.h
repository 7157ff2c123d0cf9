// What the map engine's side (the viewport of the map view) uses of the
// drawing: the device context's resolution, the map set's world-to-screen
// transform and the drawing pass. The engine's folder links nothing of the
// drawing, so it reaches these through this interface, a service slot
// (core/service_slot.h); its defaults behave as a drawing that cannot draw.
// The working ones are DrawPassServices (render/draw_pass.h).
#pragma once

#include "core/service_slot.h"
#include "mapdata/transform_records.h"
#include "platform/gdi/gdi_types.h"

class CDC;
class MapConfig;
class MapEngine;

class DrawServices {
 public:
  virtual ~DrawServices() = default;

  // Millimetres of one pixel of the device context across and down.
  virtual double MmPerPixelX(CDC* /*dc*/) { return 25.4 / 96.0; }
  virtual double MmPerPixelY(CDC* /*dc*/) { return 25.4 / 96.0; }
  // The transform of the map set at a zoom that puts the world point p
  // (metres) on pixel q; 0, or -1 with the transform unchanged.
  virtual int MakeTransform(const MapConfig* /*config*/, double /*zoom*/, double /*mmPerPixelX*/,
                            double /*mmPerPixelY*/, double /*px*/, double /*py*/, double /*qx*/, double /*qy*/,
                            ScreenTransform* /*transform*/) {
    return -1;
  }
  // One drawing of the map view: the world window (metres: left, bottom,
  // right, top), the zoom and its transform, the client rectangle of the
  // window and the rectangle the overlays are laid out in. 0 when drawn, -1
  // when nothing could be drawn.
  virtual int DrawMapPass(MapEngine* /*engine*/, CDC* /*target*/, double /*x1*/, double /*y1*/, double /*x2*/,
                          double /*y2*/, double /*zoom*/, ScreenTransform /*transform*/, const RECT& /*client*/,
                          const RECT& /*paint*/) {
    return -1;
  }
};
