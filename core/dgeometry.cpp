/*
 * Computes points along and beside segments and composes plane rotations held as sine and cosine.
 * Lengths are tested against 0 before they are divided by, so degenerate input gives the start
 * point or the identity turn. Sum, Difference and Inverse all finish in Set, which brings the
 * result back to unit length so that rounding errors don't build up over many turns.
 */
#include "core/dgeometry.h"

#include <cmath>
#include <numbers>

namespace {

std::int32_t SaturatingTrunc(double v) {
  // Only NaN differs from itself. It has to leave here, as both comparisons below would fail and
  // the cast is undefined for it.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

double Hypot(double x, double y) { return std::sqrt(x * x + y * y); }

}  // namespace

std::int32_t RoundHalfAway(double v) { return v >= 0.0 ? SaturatingTrunc(v + 0.5) : SaturatingTrunc(v - 0.5); }

DPoint PointAlongSegment(DPoint a, DPoint b, double d) {
  DPoint v = b - a;
  double len = v.Length();
  // d isn't limited to the segment: from (0, 0) to (3, 4), d = 10 gives t = 2 and the point (6,
  // 8).
  double t = len != 0.0 ? d / len : 0.0;
  return a + v * t;
}

DPoint PointBesideSegment(DPoint a, DPoint b, double along, double side) {
  DPoint v = b - a;
  DPoint p = a;
  double len = v.Length();
  double k = 0.0;
  if (len != 0.0) {
    double r = 1.0 / len;
    k = side * r;
    p = a + v * (along * r);
  }
  return {p.x - v.y * k, p.y + v.x * k};
}

Rotation Rotation::FromAngle(double angle) { return {std::sin(angle), std::cos(angle)}; }

Rotation Rotation::FromDirection(DPoint v) {
  Rotation r;
  double len = v.Length();
  if (len != 0.0) {
    double inv = 1.0 / len;
    r.sine = v.y * inv;
    r.cosine = v.x * inv;
  }
  return r;
}

Rotation Rotation::Between(DPoint a, DPoint v, DPoint b) {
  Rotation r;
  DPoint da = a - v;
  DPoint db = b - v;
  double p = da.Length() * db.Length();
  if (p != 0.0) {
    double inv = 1.0 / p;
    r.sine = (da.x * db.y - db.x * da.y) * inv;
    r.cosine = (da.y * db.y + db.x * da.x) * inv;
  }
  return r;
}

void Rotation::Set(double s, double c) {
  double len = std::sqrt(c * c + s * s);
  if (len != 0.0) {
    double inv = 1.0 / len;
    sine = s * inv;
    cosine = c * inv;
  } else {
    SetIdentity();
  }
}

void Rotation::Normalize() {
  double len = Hypot(cosine, sine);
  if (len != 0.0) {
    double inv = 1.0 / len;
    sine *= inv;
    cosine *= inv;
  } else {
    SetIdentity();
  }
}

double Rotation::GetAngle() const {
  if (sine == 0.0) return cosine < 0.0 ? std::numbers::pi : 0.0;
  if (cosine == 0.0) return sine > 0.0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  // atan covers only the right half-plane, so a negative cosine needs a half turn added or taken
  // off: sine 1 and cosine -1 give -π/4 + π = 3π/4.
  double a = std::atan(sine / cosine);
  if (cosine > 0.0) return a;
  return sine > 0.0 ? a + std::numbers::pi : a - std::numbers::pi;
}

int Rotation::ToTenthDegrees() const {
  double a = GetAngle();
  if (a < 0.0) a += 2 * std::numbers::pi;
  double x = a * 0.15915494309189535 * 3600.0;
  // An angle just below 0 becomes almost a full turn and rounds to 3600, not 0.
  return RoundHalfAway(x);
}

Rotation Rotation::Sum(const Rotation& o) const {
  Rotation r;
  r.Set(sine * o.cosine + cosine * o.sine, cosine * o.cosine - sine * o.sine);
  return r;
}

Rotation Rotation::Difference(const Rotation& o) const {
  Rotation r;
  r.Set(sine * o.cosine - o.sine * cosine, sine * o.sine + cosine * o.cosine);
  return r;
}

Rotation Rotation::Inverse() const {
  Rotation r;
  r.Set(-sine, cosine);
  return r;
}

// A cosine a rounding step beyond ±1 would make the roots NaN.
double Rotation::SinHalfAngle() const { return std::sqrt(std::fmax((1.0 - cosine) * 0.5, 0.0)); }

double Rotation::CosHalfAngle() const {
  double c = std::sqrt(std::fmax((cosine + 1.0) * 0.5, 0.0));
  // At 270° the root gives 0.707, but the cosine of 135° is negative; a negative sine marks that
  // half.
  return sine < 0.0 ? -c : c;
}

void Rotation::Rotate(DPoint* p) const {
  // Both results are computed before p changes, since y needs the old x.
  double x = p->x * cosine - p->y * sine;
  double y = p->x * sine + p->y * cosine;
  p->x = x;
  p->y = y;
}

void Rotation::RotateAbout(DPoint* p, DPoint pivot) const {
  DPoint q = *p - pivot;
  Rotate(&q);
  *p = q + pivot;
}
