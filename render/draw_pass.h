// One complete drawing of the map view: the full-window guidance screen,
// the heading-up map, or the north-up map from the cached map image (surface
// 0 of the renderer, or the whole-map buffer) with the route, the marks, the
// overlay items, the GPS mark and the panels composed over it afresh. All is
// drawn off screen and reaches the window in one block transfer.
#pragma once

#include "platform/gdi/afxgdi.h"
#include "platform/text/wintypes.h"
#include "render/screen_transform.h"

class MapEngine;

// world window: left, bottom, right, top in metres (y grows upwards); zoom
// and transform of the north-up view; client: the window's client area (the
// surfaces' size and every transfer to the window); paint: the rectangle
// the guidance screen, the heading-up geometry and the panels are laid out
// in. 0 when the view was drawn; -1 when nothing could be drawn or a layer
// pass failed (the overlays are still composed then).
int DrawMapPass(MapEngine* engine, CDC* target, double x1, double y1, double x2, double y2, double zoom,
                ScreenTransform transform, const RECT& client, const RECT& paint);

// The turn of the heading-up map: the north-up mapping, then a turn by
// heading - pi/2 (heading in radians counter-clockwise from east) about the
// paint rectangle's centre, which lands 20 % of its height above its bottom.
RotatedTransform MakeHeadingUpTransform(const ScreenTransform& transform, const RECT& paint, double heading);
// The box of the upright car on the heading-up map, centred where the turn
// lands the view's centre: 12 x 12 pixels for the arrow (kind 2), else 17
// wide and 27 high.
RECT HeadingUpCarBox(const RECT& paint, int kind);

// The service slot (core/service_slot.h) of where the pass shows its status
// texts (text, step): the main frame's status line, filled by the
// application. None shows nothing.
struct MapStatusSink {
  void (*Show)(const WCHAR* text, int step) = nullptr;
};

class DrawServices;
// The drawing services (mapdata/draw_services.h) through which the
// engine's viewport reaches the resolution, the transform and this pass;
// the application installs them in their slot.
DrawServices* DrawPassServices();
