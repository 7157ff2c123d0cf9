// Rectangles and segments on doubles, with their complete value operator
// sets.
//
// A DRect is not kept ordered (only Normalize orders it). It is null when
// all four values are exactly 0.0, and empty unless x1 < x2 and y1 < y2, so
// a null rectangle is empty and so is an inverted one. Doubles become
// integers by rounding half away from zero; dividing by a double multiplies
// by its reciprocal.
#pragma once

#include <cstdint>

#include "core/dgeometry.h"
#include "core/geometry.h"

struct DRect {
  double x1;
  double y1;
  double x2;
  double y2;

  // Setting. Two corners are taken as given, without reordering; a size
  // gives x2 = x1 + width and y2 = y1 + height.
  DRect& Set(double ax1, double ay1, double ax2, double ay2) {
    x1 = ax1;
    y1 = ay1;
    x2 = ax2;
    y2 = ay2;
    return *this;
  }
  DRect& Set(DPoint c1, DPoint c2) { return Set(c1.x, c1.y, c2.x, c2.y); }
  DRect& SetOriginSize(DPoint origin, DPoint size) {
    return Set(origin.x, origin.y, origin.x + size.x, origin.y + size.y);
  }
  DRect& Set(const IntRect& r);
  DRect& Set(IntPoint c1, IntPoint c2);
  // The size is added to the origin in integers, then converted.
  DRect& SetOriginSize(IntPoint origin, IntPoint size);
  DRect& Clear() { return Set(0.0, 0.0, 0.0, 0.0); }

  // Rounded to integers: the four values, the first corner, the size.
  IntRect ToIntRect() const;
  IntPoint TopLeftInt() const { return DPoint{x1, y1}.Round(); }
  IntPoint SizeInt() const { return Size().Round(); }

  DPoint TopLeft() const { return {x1, y1}; }
  DPoint TopRight() const { return {x2, y1}; }
  DPoint BottomLeft() const { return {x1, y2}; }
  DPoint BottomRight() const { return {x2, y2}; }
  double Width() const { return x2 - x1; }
  double Height() const { return y2 - y1; }
  DPoint Size() const { return {x2 - x1, y2 - y1}; }
  double Area() const { return Width() * Height(); }

  bool IsNull() const { return x1 == 0.0 && y1 == 0.0 && x2 == 0.0 && y2 == 0.0; }
  bool IsEmpty() const { return !(x1 < x2 && y1 < y2); }
  bool operator==(const DRect& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
  bool operator!=(const DRect& o) const { return !(*this == o); }

  // Both corners moved.
  DRect operator+(DPoint d) const { return DRect(*this).Offset(d.x, d.y); }
  DRect operator-(DPoint d) const { return DRect(*this).Offset(-d.x, -d.y); }
  DRect& operator+=(DPoint d) { return Offset(d.x, d.y); }
  DRect& operator-=(DPoint d) { return Offset(-d.x, -d.y); }
  DRect& Offset(double dx, double dy) { return Set(x1 + dx, y1 + dy, x2 + dx, y2 + dy); }
  // All four values scaled.
  DRect operator*(double s) const { return DRect(*this) *= s; }
  DRect& operator*=(double s) { return Set(x1 * s, y1 * s, x2 * s, y2 * s); }
  DRect operator/(double s) const { return DRect(*this) /= s; }
  DRect& operator/=(double s) { return *this *= 1.0 / s; }

  // x1 - dx, y1 - dy, x2 + dx, y2 + dy.
  DRect& Inflate(double dx, double dy) { return Set(x1 - dx, y1 - dy, x2 + dx, y2 + dy); }
  DRect& Inflate(DPoint d) { return Inflate(d.x, d.y); }

  // With a null rectangle: null. Disjoint rectangles give an inverted, empty
  // rectangle that is not null.
  DRect Intersection(const DRect& other) const;
  DRect& IntersectWith(const DRect& other) { return *this = Intersection(other); }
  // A null side gives the other side.
  DRect Union(const DRect& other) const;
  DRect& UnionWith(const DRect& other) { return *this = Union(other); }
  // A null rectangle becomes the point; otherwise the bounds are widened.
  DRect& Include(DPoint p);
  // x1 <= x2 and y1 <= y2.
  DRect& Normalize();
};

struct DSegment {
  DPoint start;
  DPoint end;

  DSegment& Set(double sx, double sy, double ex, double ey) {
    start = {sx, sy};
    end = {ex, ey};
    return *this;
  }
  DSegment& Set(DPoint s, DPoint e) {
    start = s;
    end = e;
    return *this;
  }
  DSegment& SetVector(DPoint s, DPoint v) { return Set(s, s + v); }
  DSegment& Set(IntPoint s, IntPoint e) { return Set(DPoint::FromInt(s), DPoint::FromInt(e)); }
  // The vector is added to the start in integers, then converted.
  DSegment& SetVector(IntPoint s, IntPoint v);

  // The ends rounded; the vector rounded.
  void Round(IntPoint* s, IntPoint* e) const {
    *s = start.Round();
    *e = end.Round();
  }
  IntPoint VectorInt() const { return Vector().Round(); }

  double Dx() const { return end.x - start.x; }
  double Dy() const { return end.y - start.y; }
  DPoint Vector() const { return {Dx(), Dy()}; }
  double Length() const { return Vector().Length(); }
  double SquaredLength() const { return Dx() * Dx() + Dy() * Dy(); }
  // The four values as they are; the bounding rectangle, whose x2 and y2
  // lie 1.0 beyond the larger coordinates.
  DRect AsRect() const { return {start.x, start.y, end.x, end.y}; }
  DRect Bounds() const;
  // Identity for a degenerate segment.
  Rotation Direction() const { return Rotation::FromDirection(Vector()); }
  DPoint PointAlong(double d) const { return PointAlongSegment(start, end, d); }
  DPoint PointBeside(double along, double side) const { return PointBesideSegment(start, end, along, side); }

  bool IsDegenerate() const { return start == end; }
  bool operator==(const DSegment& o) const { return start == o.start && end == o.end; }
  bool operator!=(const DSegment& o) const { return !(*this == o); }

  // Both ends moved.
  DSegment operator+(DPoint d) const { return DSegment(*this).Offset(d.x, d.y); }
  DSegment operator-(DPoint d) const { return DSegment(*this).Offset(-d.x, -d.y); }
  DSegment& operator+=(DPoint d) { return Offset(d.x, d.y); }
  DSegment& operator-=(DPoint d) { return Offset(-d.x, -d.y); }
  DSegment& Offset(double dx, double dy) {
    start.Offset(dx, dy);
    end.Offset(dx, dy);
    return *this;
  }
  DSegment Moved(double dx, double dy) const { return DSegment(*this).Offset(dx, dy); }
  // All four values scaled.
  DSegment operator*(double s) const { return DSegment(*this) *= s; }
  DSegment& operator*=(double s) {
    start *= s;
    end *= s;
    return *this;
  }
  DSegment operator/(double s) const { return DSegment(*this) /= s; }
  DSegment& operator/=(double s) { return *this *= 1.0 / s; }

  // start - d, end + d.
  DSegment& Inflate(double dx, double dy) {
    start.Offset(-dx, -dy);
    end.Offset(dx, dy);
    return *this;
  }
  DSegment& Inflate(DPoint d) { return Inflate(d.x, d.y); }
  // start and end exchanged.
  DSegment& Reverse() {
    DPoint s = start;
    start = end;
    end = s;
    return *this;
  }
};
