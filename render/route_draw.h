// Drawing of the road graph and the route onto the map: the graph's edges
// with their arrowheads, the edges marked as jammed, the start and finish
// nodes, the route with its direction arrows, the edge picked for editing
// and the traffic levels of the roads. Also the helpers only this drawing
// needs: the point buffer and polyline simplification that place the route's
// arrows, the arrowhead and the octagonal distance estimate.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "platform/gdi/afxgdi.h"
#include "render/screen_transform.h"

class MapEngine;
class RouteNetBase;
struct RouteNetStyle;

// One kept point of a simplified polyline and the index of the point it
// came from.
struct PointEntry {
  std::int32_t x;
  std::int32_t y;
  std::int32_t source;
};

class PointBufferBase {
 public:
  PointBufferBase() = default;
  PointBufferBase(const PointBufferBase&) = delete;
  PointBufferBase& operator=(const PointBufferBase&) = delete;
  virtual ~PointBufferBase() = default;

 protected:
  PointEntry* data_ = nullptr;
  std::int32_t count_ = 0;
  std::int32_t capacity_ = 0;
  std::int32_t step_ = 5;
};

// A growable array of entries that owns its storage.
class PointBuffer : public PointBufferBase {
 public:
  PointBuffer() = default;
  ~PointBuffer() override { Free(); }

  // Free, then storage for n entries with the growth step; 0, or 1 when the
  // storage cannot be had (the buffer then has none).
  int Allocate(std::int32_t n, std::int32_t step);
  // Appends a copy of the entry (none: the slot as it is), growing first
  // when full; 0, or 1 when growing failed.
  int Add(const PointEntry* entry);
  // Storage for count + step entries keeping the count; 1 when the step is
  // below 1 or the storage cannot be had.
  int Grow();
  // With storage: frees it, count and capacity 0, step 5.
  void Free();
  // Index of the first entry from source index s, or -1.
  int FindBySource(std::int32_t s) const;

  const PointEntry* At(int i) const { return i >= 0 && i < count_ ? data_ + i : nullptr; }
  std::int32_t Count() const { return count_; }
  std::int32_t Capacity() const { return capacity_; }
  std::int32_t Step() const { return step_; }
};

// (|a| + |b| + 2 max(|a|, |b|)) / 3, truncated: a distance estimate without a
// square root, within 6 % of the true length.
std::int64_t OctagonalLength(std::int64_t a, std::int64_t b);
std::int64_t OctagonalDistance(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);

// Keeps a subset of the n points such that every dropped point lies within
// the tolerance (map units) of the chord between the kept points around it;
// near both ends of the line the tolerance is a third larger. Each kept
// point is appended with its index. 0, or -1 without points, n or output, or
// when an append fails (what was kept stays).
int SimplifyPolyline(const IntPoint* points, std::int32_t n, PointBuffer* out, std::int32_t tolerance);

// A filled arrowhead with its tip on (x1, y1), pointing along the segment
// from (x0, y0): wings of 15 pixels at 20 degrees, in the DC's pen and
// brush. A segment of length zero has no direction and draws nothing (0).
BOOL ArrowHead(CDC* dc, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);

// The graph (when shown), the start and finish nodes, the route, the edge
// picked for editing and the traffic levels; window and clip are left, top,
// right, bottom (window in map units; clip is not consulted). 0 when drawn;
// -1 without dc, net or style, when the net has no loaded graph or when the
// window is empty.
int DrawRoute(RouteNetBase* net, CDC* dc, const RouteNetStyle* style, const std::int32_t* clip,
              const std::int32_t* window, ScreenTransform transform);
int DrawRouteRotated(RouteNetBase* net, CDC* dc, const RouteNetStyle* style, const std::int32_t* clip,
                     const std::int32_t* window, RotatedTransform transform);

// The engine's route network drawn with its own style onto the north-up
// map; 0.
int DrawRouteOverlay(MapEngine* engine, CDC* dc, const std::int32_t* window, ScreenTransform transform,
                     const std::int32_t* clip);
