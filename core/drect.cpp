/*
 * Builds and combines rectangles and segments of double coordinates, taking integer input through
 * ToD and rounding back in ToIntRect. Where integers are added, the sum is made in 64 bits before
 * it is converted. Intersection, Union and Include test IsNull first, so a null rectangle's
 * coordinates don't enter the minimum or maximum.
 */
#include "core/drect.h"

#include <cmath>

namespace {

double ToD(std::int64_t v) { return static_cast<double>(v); }

}  // namespace

DRect& DRect::Set(const IntRect& r) { return Set(ToD(r.x1), ToD(r.y1), ToD(r.x2), ToD(r.y2)); }

DRect& DRect::Set(IntPoint c1, IntPoint c2) { return Set(ToD(c1.x), ToD(c1.y), ToD(c2.x), ToD(c2.y)); }

// 64-bit sums: exact for every pair of int32 values.
DRect& DRect::SetOriginSize(IntPoint origin, IntPoint size) {
  return Set(ToD(origin.x), ToD(origin.y), ToD(static_cast<std::int64_t>(origin.x) + size.x),
             ToD(static_cast<std::int64_t>(origin.y) + size.y));
}

// Edges round one by one, so the width can change: 0.4 to 1.6 becomes 0 to 2.
IntRect DRect::ToIntRect() const { return {RoundHalfAway(x1), RoundHalfAway(y1), RoundHalfAway(x2), RoundHalfAway(y2)}; }

DRect DRect::Intersection(const DRect& o) const {
  if (IsNull()) return *this;
  if (o.IsNull()) return {0.0, 0.0, 0.0, 0.0};
  // Rectangles that don't overlap give crossed edges: x ranges 0..2 and 5..7 yield x1 = 5 and x2 =
  // 2.
  return {std::fmax(x1, o.x1), std::fmax(y1, o.y1), std::fmin(x2, o.x2), std::fmin(y2, o.y2)};
}

DRect DRect::Union(const DRect& o) const {
  if (o.IsNull()) return *this;
  if (IsNull()) return o;
  return {std::fmin(x1, o.x1), std::fmin(y1, o.y1), std::fmax(x2, o.x2), std::fmax(y2, o.y2)};
}

DRect& DRect::Include(DPoint p) {
  if (IsNull()) return Set(p.x, p.y, p.x, p.y);
  if (p.x < x1) x1 = p.x;
  if (p.y < y1) y1 = p.y;
  if (p.x > x2) x2 = p.x;
  if (p.y > y2) y2 = p.y;
  return *this;
}

DRect& DRect::Normalize() {
  if (x1 > x2) {
    double t = x1;
    x1 = x2;
    x2 = t;
  }
  if (y1 > y2) {
    double t = y1;
    y1 = y2;
    y2 = t;
  }
  return *this;
}

DSegment& DSegment::SetVector(IntPoint s, IntPoint v) {
  return Set(ToD(s.x), ToD(s.y), ToD(static_cast<std::int64_t>(s.x) + v.x), ToD(static_cast<std::int64_t>(s.y) + v.y));
}

DRect DSegment::Bounds() const {
  // The added 1 gives even a single point an area: (3, 3) becomes 3..4 on both axes.
  return {std::fmin(start.x, end.x), std::fmin(start.y, end.y), std::fmax(start.x, end.x) + 1.0,
          std::fmax(start.y, end.y) + 1.0};
}
