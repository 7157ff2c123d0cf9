// Planar geometry on doubles: the point or vector DPoint, the turn Rotation
// kept as {sine, cosine}, the band WideSegment and segment functions.
//
// Angles are radians, growing from the +x axis towards the +y axis. Doubles
// become integers by rounding half away from zero. Where a value is divided
// by a length it is multiplied by the reciprocal instead; comparisons with
// 0 are exact.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/geometry.h"

// Rounds half away from zero: trunc(v + 0.5) for v >= 0, else trunc(v - 0.5).
// Values beyond the int32 range saturate; NaN gives 0.
std::int32_t RoundHalfAway(double v);

// A point or a vector of two doubles. Operations named "new" leave the
// operand unchanged; those that change it in place return it.
struct DPoint {
  double x;
  double y;

  static DPoint Difference(DPoint a, DPoint b) { return {a.x - b.x, a.y - b.y}; }
  static DPoint Sum(DPoint a, DPoint b) { return {a.x + b.x, a.y + b.y}; }
  static DPoint Scaled(DPoint a, double s) { return {a.x * s, a.y * s}; }
  static DPoint FromInt(IntPoint p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

  double Length() const { return std::sqrt(x * x + y * y); }
  double SquaredLength() const { return x * x + y * y; }
  IntPoint Round() const { return {RoundHalfAway(x), RoundHalfAway(y)}; }

  // Component by component, in place and new.
  DPoint& MultiplyBy(DPoint b) {
    x *= b.x;
    y *= b.y;
    return *this;
  }
  DPoint MultipliedBy(DPoint b) const { return {x * b.x, y * b.y}; }
  DPoint& DivideBy(DPoint b) {
    x /= b.x;
    y /= b.y;
    return *this;
  }
  DPoint DividedBy(DPoint b) const { return {x / b.x, y / b.y}; }
  DPoint& SetMin(DPoint b) {
    if (b.x < x) x = b.x;
    if (b.y < y) y = b.y;
    return *this;
  }
  DPoint Min(DPoint b) const { return DPoint(*this).SetMin(b); }
  DPoint& SetMax(DPoint b) {
    if (b.x > x) x = b.x;
    if (b.y > y) y = b.y;
    return *this;
  }
  DPoint Max(DPoint b) const { return DPoint(*this).SetMax(b); }

  // Adding (dx, dy).
  DPoint& Offset(double dx, double dy) {
    x += dx;
    y += dy;
    return *this;
  }
  DPoint Moved(double dx, double dy) const { return {x + dx, y + dy}; }

  DPoint operator+(DPoint b) const { return Sum(*this, b); }
  DPoint operator-(DPoint b) const { return Difference(*this, b); }
  DPoint operator-() const { return {-x, -y}; }
  DPoint& operator+=(DPoint b) { return Offset(b.x, b.y); }
  DPoint& operator-=(DPoint b) { return Offset(-b.x, -b.y); }
  DPoint operator*(double s) const { return Scaled(*this, s); }
  DPoint& operator*=(double s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Division by a double multiplies by its reciprocal.
  DPoint operator/(double s) const { return Scaled(*this, 1.0 / s); }
  DPoint& operator/=(double s) { return *this *= 1.0 / s; }

  bool operator==(DPoint b) const { return x == b.x && y == b.y; }
  bool operator!=(DPoint b) const { return !(*this == b); }
  // Each ordering holds only when it holds for both components.
  bool operator<(DPoint b) const { return x < b.x && y < b.y; }
  bool operator>(DPoint b) const { return x > b.x && y > b.y; }
  bool operator<=(DPoint b) const { return x <= b.x && y <= b.y; }
  bool operator>=(DPoint b) const { return x >= b.x && y >= b.y; }
};

// The point at distance d from a towards b; a when a and b coincide.
DPoint PointAlongSegment(DPoint a, DPoint b, double d);
// The point at distance along from a towards b, moved by side along the
// left-hand normal (-dy, dx) of the direction; a when a and b coincide.
DPoint PointBesideSegment(DPoint a, DPoint b, double along, double side);
// Distance from p to the segment ab, through the line's slope and
// intercept (for a segment parallel to the y axis, directly). Inline: the
// label smoothing calls it for every chord it tries.
inline double DistanceToSegment(DPoint p, DPoint a, DPoint b) {
  double dx = a.x - b.x;
  double dy = a.y - b.y;
  if (dx == 0.0) {
    const bool aHigher = a.y > b.y;
    const double ylo = aHigher ? b.y : a.y;
    const double yhi = aHigher ? a.y : b.y;
    if (p.y < ylo) return (p - (aHigher ? b : a)).Length();
    if (p.y > yhi) return (p - (aHigher ? a : b)).Length();
    return std::fabs(p.x - a.x);
  }
  const double rdx = 1.0 / dx;
  const double k = rdx * dy;
  const double c = (b.y * a.x - a.y * b.x) * rdx;
  const double q = 1.0 / (k * k + 1.0);
  const DPoint f{((p.y - c) * k + p.x) * q, ((p.y * k + p.x) * k + c) * q};
  const bool aRight = a.x > b.x;
  const double xlo = aRight ? b.x : a.x;
  const double xhi = aRight ? a.x : b.x;
  if (f.x < xlo) return (p - (aRight ? b : a)).Length();
  if (f.x > xhi) return (p - (aRight ? a : b)).Length();
  return (p - f).Length();
}

// A turn kept as its sine and cosine, normally of unit length: every
// operation that builds one from other data normalises it, or gives the
// identity (0, 1) when there is nothing to normalise.
struct Rotation {
  double sine = 0.0;
  double cosine = 1.0;

  static Rotation Identity() { return {}; }
  // (sin θ, cos θ).
  static Rotation FromAngle(double angle);
  // The direction of v; the identity for a zero vector.
  static Rotation FromDirection(DPoint v);
  // The turn from direction v→a to direction v→b; the identity when a or b
  // lies on v. A positive sine means b lies counter-clockwise from a (y up).
  static Rotation Between(DPoint a, DPoint v, DPoint b);

  void SetIdentity() {
    sine = 0.0;
    cosine = 1.0;
  }
  // (s, c) normalised; the identity when both are 0.
  void Set(double s, double c);
  void Normalize();

  // (cosine, sine).
  DPoint GetDirection() const { return {cosine, sine}; }
  // Radians, -π < angle <= π.
  double GetAngle() const;
  // Tenths of a degree counter-clockwise, 0..3600.
  int ToTenthDegrees() const;

  // Angles added, subtracted; the opposite turn.
  Rotation Sum(const Rotation& other) const;
  Rotation Difference(const Rotation& other) const;
  Rotation Inverse() const;
  Rotation& Add(const Rotation& other) { return *this = Sum(other); }
  Rotation& Subtract(const Rotation& other) { return *this = Difference(other); }
  Rotation operator+(const Rotation& other) const { return Sum(other); }
  Rotation operator-(const Rotation& other) const { return Difference(other); }
  Rotation& operator+=(const Rotation& other) { return Add(other); }
  Rotation& operator-=(const Rotation& other) { return Subtract(other); }
  bool operator==(const Rotation& o) const { return sine == o.sine && cosine == o.cosine; }
  bool operator!=(const Rotation& o) const { return !(*this == o); }

  double Cotangent() const { return cosine / sine; }
  double Tangent() const { return sine / cosine; }
  double TanHalfAngle() const { return sine / (cosine + 1.0); }
  double CotHalfAngle() const { return (cosine + 1.0) / sine; }
  // Of half the angle, the angle taken in [0, 2π): the sine is never
  // negative; the cosine is negative for angles above π.
  double SinHalfAngle() const;
  double CosHalfAngle() const;

  // Turns p about the origin, or about a pivot, in place.
  void Rotate(DPoint* p) const;
  void RotateAbout(DPoint* p, DPoint pivot) const;
};

// A segment with a band of halfWidth around it.
struct WideSegment {
  DPoint start{0.0, 0.0};
  DPoint end{0.0, 0.0};
  double halfWidth = 0.0;

  void Set(DPoint s, DPoint e, double hw) {
    start = s;
    end = e;
    halfWidth = hw;
  }
  DPoint GetStart() const { return start; }
  DPoint GetEnd() const { return end; }
  // The ends moved halfWidth to the left of the direction start → end; a
  // zero-length segment gives its start and its end.
  DPoint GetStartCorner() const { return PointBesideSegment(start, end, 0.0, halfWidth); }
  DPoint GetEndCorner() const { return PointBesideSegment(end, start, 0.0, -halfWidth); }
};
