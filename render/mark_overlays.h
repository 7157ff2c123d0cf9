// The user's points drawn over the map on every pass: the bookmarks, the
// marks of the current route (start, finish, control points) and the
// user's own routes with the ruler line, each for the north-up and the
// heading-up map. They draw through the engine's renderer in the styles of
// the layer list's overlay records; window and clip (left, top, right,
// bottom) are not consulted, the renderer clips. All return 0.
#pragma once

#include <cstdint>

#include "render/screen_transform.h"

class CDC;
class MapEngine;

// Sign ids of the route marks among the bookmarks.
inline constexpr int kRouteStartSign = 1027;
inline constexpr int kRouteFinishSign = 1028;
inline constexpr int kRouteViaSign = 1046;
// Drawn in place of both when start and finish stand on the same point.
inline constexpr int kRouteStartFinishSign = 1045;

int DrawBookmarkSigns(MapEngine* engine, CDC* dc, double zoom, const std::int32_t* window, ScreenTransform transform,
                      const std::int32_t* clip);
int DrawRouteMarks(MapEngine* engine, CDC* dc, double zoom, const std::int32_t* window, ScreenTransform transform,
                   const std::int32_t* clip);
int DrawMyRoutes(MapEngine* engine, CDC* dc, double zoom, const std::int32_t* window, ScreenTransform transform,
                 const std::int32_t* clip);

int DrawBookmarkSignsRotated(MapEngine* engine, CDC* dc, double zoom, const std::int32_t* window,
                             RotatedTransform transform, const std::int32_t* clip);
int DrawRouteMarksRotated(MapEngine* engine, CDC* dc, double zoom, const std::int32_t* window,
                          RotatedTransform transform, const std::int32_t* clip);
int DrawMyRoutesRotated(MapEngine* engine, CDC* dc, double zoom, const std::int32_t* window, RotatedTransform transform,
                        const std::int32_t* clip);
