// The layer passes: every visible layer of the open map set drawn object by
// object into one device context, the last layer of the list first (so it
// lies undermost), each inside its zoom range, with its sign inside the
// sign range and marked objects in the highlight style; then, north-up
// only, the names of the objects inside the label range.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "platform/gdi/afxgdi.h"
#include "render/screen_transform.h"

class LayerRecord;
class MapConfig;
class MapEngine;
class MapRendererBase;

// Indexes of a layer record's levels.
inline constexpr int kLevelLabels = 0;
inline constexpr int kLevelSigns = 1;
inline constexpr int kLevelObjects = 3;

// OnLevels[kind] <= zoom < OffLevels[kind]; false without a record.
bool LayerRangeHolds(const LayerRecord* record, int kind, double zoom);

// The divisors of the pixel-size estimate of objects for a DC: trunc(scale
// number x mm per pixel x zoom x 0.001 x scale factor x 10) across and
// down, each at least 1.
void ObjectExtentDivisors(const MapConfig& config, CDC* dc, double zoom, std::int32_t* ex, std::int32_t* ey);
// The estimated pixel width and height of an object with these map-unit
// bounds: (x2 - x1) x 10 / ex and (y2 - y1) x 10 / ey, in 64 bits and
// saturated to int32.
void ObjectPixelSize(const IntRect& bounds, std::int32_t ex, std::int32_t ey, int* width, int* height);

// The north-up pass. window: x1, y1, x2, y2 in map units, the area whose
// objects are visited; clip: the pixel rectangle of the drawing. With a
// progress target the drawing is copied to it after every layer from the
// progress point (keepPoint 0: the clip rectangle's left and top).
// walkByWindow: visit the window cell by cell, else every object of a layer
// in file order. A non-zero byte at cancel stops the pass. 0 when the pass
// ran to the end; -1 when the layer lists differ in length, without
// renderer or engine, or when cancelled.
int DrawMapLayers(MapEngine* engine, CDC* dc, const std::int32_t* window, double zoom, ScreenTransform transform,
                  RECT clip, MapRendererBase* renderer, CDC* progress, int progressX, int progressY, int keepPoint,
                  int walkByWindow, const std::uint8_t* cancel);

// How the north-up pass splits its clip: 0 (the default) into bands of
// rows drawn at once on the drawing threads (two walk the layers, the
// others draw; at most 6 bands, no more than 48-row bands would make), when
// it has no progress target and no cancel flag, draws on a memory DC through
// the working renderer and the last pass met at least 4,000 objects; 1 never
// (one thread); n > 1 always, into n bands (tests). Bands are cut at equal
// shares of the work (objects and names by rows) of the last banded pass
// when it had the same clip, else at equal heights. The pixels are the same
// either way. Gives the setting it replaces.
int SetLayerPassBands(int bands);

// The heading-up pass: only the layers whose numbers are among the
// engine's OrthoLayerIds, through the engine's renderer, visited by window,
// without names. 0, or -1 without engine or renderer or when the layer
// lists differ in length.
int DrawMapLayersRotated(MapEngine* engine, CDC* dc, const std::int32_t* window, double zoom,
                         const RotatedTransform& transform, RECT clip, CDC* progress);
