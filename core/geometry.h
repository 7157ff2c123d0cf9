// Integer planar geometry over map units: the saturating conversion of world
// values to int32, segment, polyline and ring tests, rectangle clipping,
// ordering and widening, directions and the corridor boxes around polylines.
//
// Results "true" and "false" are 1 and 0. Rectangles are x1, y1, x2, y2 with
// x1 <= x2 and y1 <= y2, borders included. Point lists are contiguous
// arrays of IntPoint; IntPoint has byte alignment, so a list may lie at any
// address inside mapped record data; copy its members, never bind a
// reference to them (std::min, test macros), as they may be misaligned.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Double to int32 by truncation toward zero, saturating at the int32 range;
// NaN gives 0.
inline std::int32_t trunc32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

#pragma pack(push, 1)
struct IntPoint {
  std::int32_t x;
  std::int32_t y;
};
#pragma pack(pop)
static_assert(sizeof(IntPoint) == 8, "IntPoint is two int32 in files");
static_assert(alignof(IntPoint) == 1, "IntPoint may lie unaligned in mapped data");

struct IntRect {
  std::int32_t x1;
  std::int32_t y1;
  std::int32_t x2;
  std::int32_t y2;
};
static_assert(sizeof(IntRect) == 16, "IntRect is four int32");

// A growable array of points: data, count, capacity and growth step. It owns
// its block.
class IntPointArray {
 public:
  explicit IntPointArray(std::int32_t step = 5) : step(step) {}
  IntPointArray(const IntPointArray&) = delete;
  IntPointArray& operator=(const IntPointArray&) = delete;
  ~IntPointArray();

  // Appends a copy of the point. When the block is full it first grows to
  // count + step points; a step below 1 or a failed allocation returns 1 and
  // leaves the array unchanged. 0 on success.
  int Add(const IntPoint& point);
  // Count 0; the block stays.
  void Clear() { count = 0; }
  // Frees the block: no data, count and capacity 0.
  void Free();

  IntPoint* data = nullptr;
  std::int32_t count = 0;
  std::int32_t capacity = 0;
  std::int32_t step;
};

int PointOnSegment(IntPoint p, IntPoint a, IntPoint b);
// 0 when p equals q (A, B, C untouched), else 1 with A·x + B·y + C = 0 the
// line through both.
int LineCoefficients(IntPoint p, IntPoint q, double* a, double* b, double* c);
int SegmentsIntersect(IntPoint p1, IntPoint p2, IntPoint q1, IntPoint q2);
// 0 no crossing, 1 the edge crosses the ray from the point towards smaller
// x, 2 the point lies on the edge. Relies on non-negative coordinates.
int EdgeCrossing(std::int32_t px, std::int32_t py, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                 std::int32_t y2);
// Inside the closed ring or on its boundary.
int PointInPolygon(std::int32_t px, std::int32_t py, int n, const IntPoint* points);
// On the open polyline (no closing segment).
int PointOnPolyline(IntPoint p, int n, const IntPoint* points);
int PolylinesIntersect(int n, const IntPoint* pts1, int m, const IntPoint* pts2);
// The figures overlap: a point of one inside the other ring, or crossing
// edges (consecutive pairs only, no closing edges).
int PolygonsOverlap(int n, const IntPoint* pts1, int m, const IntPoint* pts2);
// The segment meets the rectangle (left, top, right, bottom; top <= bottom).
int ClipLineToRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t left,
                   std::int32_t top, std::int32_t right, std::int32_t bottom);
int PolylineMeetsRect(int n, const IntPoint* points, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2);
// A corner of the rectangle lies in the ring (corners tried (x1, y1),
// (x2, y1), (x2, y2), (x1, y2)).
int PolygonCoversRectCorner(int n, const IntPoint* points, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                            std::int32_t y2);
// Direction in radians, 0 <= angle < 2π, growing from +x towards +y; -1.0
// for a zero-length segment.
double DirectionAngle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// Turn from segment 1 to segment 2 in whole degrees, -180..180.
int AngleDiffDeg(std::int32_t ax1, std::int32_t ay1, std::int32_t ax2, std::int32_t ay2, std::int32_t bx1,
                 std::int32_t by1, std::int32_t bx2, std::int32_t by2);

// Orders x1 <= x2 and y1 <= y2 of an inclusive map rectangle.
void NormalizeBounds(IntRect* rect);
// Widens the rectangle by m on every side, keeping it within 0..2147483647.
void InflateBounds(IntRect* rect, std::int32_t m);

// Appends the four corners of the box around the segment widened by w on
// both sides and lengthened by w beyond both ends. 1 when all four were
// appended, 0 at the first failed append (earlier corners stay).
int AppendWideSegmentCorners(IntPointArray* array, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                             std::int32_t y2, std::int32_t w);
// One group of four corners per segment of the polyline (a single point
// gives the square around it). 1 on success, 0 for an empty polyline or a
// failed append.
int BuildCorridorQuads(const IntPointArray* points, IntPointArray* quads, std::int32_t w);
// The ring overlaps any complete group of four corners.
int PolygonMeetsAnyQuad(const IntPointArray* ring, const IntPointArray* quads);
