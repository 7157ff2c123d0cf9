/*
 * Exercises double-precision points, segments and rotations by running literal inputs through them
 * and comparing with results worked out by hand. Tables of cases drive the loops, and a failing
 * row prints its name or inputs. Results are compared exactly where the arithmetic is expected to
 * be exact, and within 1e-12 or 1e-15 where roots or trigonometric functions may leave a rounding
 * error. Input without a direction, such as two equal points, must give the identity rotation or
 * the starting point, not NaN. The tests share no state and can run in any order.
 */
#include "core/dgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Halves move away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3, where rounding to
// even would give 2 and -2. Values outside 32 bits are held at the nearest limit and NaN becomes
// 0. 2147483646.6 reaches INT32_MAX by plain rounding, without being clamped.
TEST(RoundHalfAway, Cases) {
  struct Case {
    double v;
    std::int32_t expected;
  } cases[] = {
      {2.5, 3},           {-2.5, -3},          {2.49, 2},          {-2.49, -2},
      {0.0, 0},           {-0.5, -1},          {0.5, 1},           {1e10, INT32_MAX},
      {-1e10, INT32_MIN}, {2147483646.6, INT32_MAX}, {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfAway(c.v), c.expected) << c.v;
  // Round applies the same rule to x and y separately.
  IntPoint p = DPoint{2.5, -2.5}.Round();
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, -3);
}

TEST(DPoint, DivisionMultipliesByTheReciprocal) {
  // 3 / 10 and 3 * (1 / 10) differ in the last bit.
  const double expected = 3.0 * (1.0 / 10.0);
  // Proves that the two forms can be told apart here: the product is 0.30000000000000004 and the
  // quotient 0.3. Without this difference the checks below would pass for either way of dividing.
  ASSERT_NE(expected, 3.0 / 10.0);
  DPoint p{3.0, 3.0};
  EXPECT_EQ((p / 10.0).x, expected);
  p /= 10.0;
  EXPECT_EQ(p.y, expected);
}

// The order is partial, so !(a < b) does not imply a >= b: for (3, 1) and (2, 3) all four
// operators are false. One equal component is enough to spoil the strict form, as (1, 3) <= (2, 3)
// holds while (1, 3) < (2, 3) does not.
TEST(DPoint, OrderingHoldsForBothComponents) {
  struct Case {
    DPoint a, b;
    bool lt, gt, le, ge;
  } cases[] = {
      {{1, 2}, {2, 3}, true, false, true, false},
      {{1, 3}, {2, 3}, false, false, true, false},
      {{3, 1}, {2, 3}, false, false, false, false},
      {{2, 3}, {2, 3}, false, false, true, true},
      {{5, 5}, {2, 3}, false, true, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a < c.b, c.lt) << c.a.x << "," << c.a.y;
    EXPECT_EQ(c.a > c.b, c.gt) << c.a.x << "," << c.a.y;
    EXPECT_EQ(c.a <= c.b, c.le) << c.a.x << "," << c.a.y;
    EXPECT_EQ(c.a >= c.b, c.ge) << c.a.x << "," << c.a.y;
  }
}

TEST(DPoint, Arithmetic) {
  DPoint a{3, -4};
  EXPECT_EQ(a.Length(), 5.0);
  EXPECT_EQ(a.SquaredLength(), 25.0);
  EXPECT_EQ(DPoint::Difference(a, {1, 1}), (DPoint{2, -5}));
  EXPECT_EQ(DPoint::Sum(a, {1, 1}), (DPoint{4, -3}));
  EXPECT_EQ(DPoint::Scaled(a, 2), (DPoint{6, -8}));
  EXPECT_EQ(-a, (DPoint{-3, 4}));
  EXPECT_EQ(a.MultipliedBy({2, 3}), (DPoint{6, -12}));
  EXPECT_EQ(a.DividedBy({2, 4}), (DPoint{1.5, -1}));
  EXPECT_EQ(a.Min({0, 7}), (DPoint{0, -4}));
  EXPECT_EQ(a.Max({0, 7}), (DPoint{3, 7}));
  EXPECT_EQ(a.Moved(1, 2), (DPoint{4, -2}));
  EXPECT_EQ(a, (DPoint{3, -4})) << "new values leave the operand unchanged";
  // The chain works in place: (3, -4) doubles to (6, -8), then moves to (7, -7). If MultiplyBy
  // returned a copy, the offset would be lost and a would stay at (6, -8).
  a.MultiplyBy({2, 2}).Offset(1, 1);
  EXPECT_EQ(a, (DPoint{7, -7}));
}

// The third input is a distance from a towards b in coordinate units, not a fraction, and it is
// not limited to the segment. From (0, 0) to (3, 4) the length is 5, so 10 lands at (6, 8), and -2
// steps back behind a. Equal points give a itself.
TEST(PointAlongSegment, Cases) {
  struct Case {
    DPoint a, b;
    double d;
    DPoint expected;
  } cases[] = {
      {{0, 0}, {10, 0}, 3, {3, 0}},
      {{0, 0}, {0, -10}, 4, {0, -4}},
      {{0, 0}, {3, 4}, 10, {6, 8}},
      {{1, 1}, {1, 1}, 5, {1, 1}},
      {{0, 0}, {10, 0}, -2, {-2, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(PointAlongSegment(c.a, c.b, c.d), c.expected) << c.d;
}

// A positive side lies to the left of a->b with y pointing up. For the direction (0, 1) the left
// normal is (-1, 0), so along 3 and side 2 give (-2, 3). Reversing the segment flips the side,
// which is why the last row ends at (10, -2).
TEST(PointBesideSegment, Cases) {
  struct Case {
    DPoint a, b;
    double along, side;
    DPoint expected;
  } cases[] = {
      {{0, 0}, {10, 0}, 3, 2, {3, 2}},
      {{0, 0}, {10, 0}, 3, -2, {3, -2}},
      {{0, 0}, {0, 10}, 3, 2, {-2, 3}},
      {{5, 5}, {5, 5}, 3, 2, {5, 5}},
      {{10, 0}, {0, 0}, 0, 2, {10, -2}},
  };
  for (const Case& c : cases) {
    DPoint p = PointBesideSegment(c.a, c.b, c.along, c.side);
    EXPECT_NEAR(p.x, c.expected.x, 1e-12) << c.along << " " << c.side;
    EXPECT_NEAR(p.y, c.expected.y, 1e-12) << c.along << " " << c.side;
  }
}

// If the perpendicular foot falls within the segment, the distance is the perpendicular one,
// otherwise it is that to the nearer end. For (6, 4) the foot lies past (4, 4), which leaves 2.
// For (5, 3) the foot is (4, 4) itself, where both rules agree on the root of 2.
TEST(DistanceToSegment, Cases) {
  struct Case {
    const char* name;
    DPoint p, a, b;
    double expected;
  } cases[] = {
      {"above a horizontal segment", {5, 5}, {0, 0}, {10, 0}, 5},
      {"beyond the start", {-3, 4}, {0, 0}, {10, 0}, 5},
      {"beyond the end, ends swapped", {13, 4}, {10, 0}, {0, 0}, 5},
      {"vertical, above the top end", {1, 7}, {0, 0}, {0, 5}, std::sqrt(5.0)},
      {"vertical, beside", {3, 2}, {0, 0}, {0, 5}, 3},
      {"vertical reversed, below", {0, -2}, {0, 5}, {0, 0}, 2},
      {"vertical reversed, above", {0, 9}, {0, 5}, {0, 0}, 4},
      {"a single point", {3, 4}, {0, 0}, {0, 0}, 5},
      {"diagonal, on the segment", {2, 2}, {0, 0}, {4, 4}, 0},
      {"diagonal, beside", {0, 4}, {0, 0}, {4, 4}, std::sqrt(8.0)},
      {"diagonal, beyond the end", {6, 4}, {0, 0}, {4, 4}, 2},
      {"foot exactly at the end", {5, 3}, {0, 0}, {4, 4}, std::sqrt(2.0)},
  };
  for (const Case& c : cases) EXPECT_NEAR(DistanceToSegment(c.p, c.a, c.b), c.expected, 1e-12) << c.name;
}

TEST(Rotation, BuildingNormalisesOrFallsBackToTheIdentity) {
  Rotation r;
  // The sine comes first and the cosine second; both are divided by their common length, here 5.
  r.Set(3, 4);
  EXPECT_DOUBLE_EQ(r.sine, 0.6);
  EXPECT_DOUBLE_EQ(r.cosine, 0.8);
  r.Set(0, 0);
  EXPECT_EQ(r, Rotation::Identity());

  EXPECT_EQ(Rotation::FromDirection({0, 0}), Rotation::Identity());
  // A direction has its cosine in x and its sine in y, the reverse of the argument order of Set.
  Rotation d = Rotation::FromDirection({0, -7});
  EXPECT_EQ(d.sine, -1.0);
  EXPECT_EQ(d.cosine, 0.0);

  // Brace initialisation stores 6 and 8 as given; the pair has unit length only after Normalize
  // divides by 10.
  Rotation n{6, 8};
  n.Normalize();
  EXPECT_DOUBLE_EQ(n.sine, 0.6);
  Rotation z{0, 0};
  z.Normalize();
  EXPECT_EQ(z, Rotation::Identity());
}

// The turn is measured at v, from the arm v->a to the arm v->b. Opposite arms (-3, 0) and (8, 0)
// have a zero cross product and a negative dot product, hence sine 0 and cosine -1. An arm of zero
// length gives the identity.
TEST(Rotation, Between) {
  struct Case {
    const char* name;
    DPoint a, v, b;
    double sine, cosine;
  } cases[] = {
      {"quarter turn counter-clockwise", {5, 0}, {0, 0}, {0, 3}, 1, 0},
      {"quarter turn clockwise", {0, 3}, {0, 0}, {5, 0}, -1, 0},
      {"opposite arms", {-2, 1}, {1, 1}, {9, 1}, 0, -1},
      {"same direction", {3, 1}, {1, 1}, {9, 1}, 0, 1},
      {"first point on the vertex", {1, 1}, {1, 1}, {9, 4}, 0, 1},
      {"second point on the vertex", {0, 4}, {1, 1}, {1, 1}, 0, 1},
  };
  for (const Case& c : cases) {
    Rotation r = Rotation::Between(c.a, c.v, c.b);
    EXPECT_NEAR(r.sine, c.sine, 1e-15) << c.name;
    EXPECT_NEAR(r.cosine, c.cosine, 1e-15) << c.name;
  }
}

// GetAngle stays within -pi to pi, while ToTenthDegrees counts from 0 upwards, so -pi / 2 becomes
// 2700. Callers must accept 3600 as well as 0, as the last row shows.
TEST(Rotation, AngleAndTenthDegrees) {
  struct Case {
    double sine, cosine;
    double angle;
    int tenths;
  } cases[] = {
      {0, 1, 0, 0},
      {0, -1, kPi, 1800},
      {1, 0, kPi / 2, 900},
      {-1, 0, -kPi / 2, 2700},
      {std::sqrt(0.5), std::sqrt(0.5), kPi / 4, 450},
      {std::sqrt(0.75), -0.5, 2 * kPi / 3, 1200},
      {-std::sqrt(0.75), -0.5, -2 * kPi / 3, 2400},
      {-std::sqrt(0.75), 0.5, -kPi / 3, 3000},
      // Just below a full turn rounds up to 3600.
      {-1e-9, 1, -1e-9, 3600},
  };
  for (const Case& c : cases) {
    Rotation r{c.sine, c.cosine};
    EXPECT_NEAR(r.GetAngle(), c.angle, 1e-15) << c.sine << "," << c.cosine;
    EXPECT_EQ(r.ToTenthDegrees(), c.tenths) << c.sine << "," << c.cosine;
  }
  // std::atan2 gives -pi for a sine of -0.0 and a cosine of -1, so a half turn needs care to keep
  // its single value pi.
  EXPECT_EQ((Rotation{-0.0, -1}.GetAngle()), kPi) << "a negative zero sine is still 0";
}

TEST(Rotation, Composition) {
  Rotation a = Rotation::FromAngle(kPi / 6);
  Rotation b = Rotation::FromAngle(kPi / 3);
  Rotation sum = a + b;
  EXPECT_NEAR(sum.GetAngle(), kPi / 2, 1e-15);
  EXPECT_NEAR((b - a).GetAngle(), kPi / 6, 1e-15);
  EXPECT_NEAR((a - b).GetAngle(), -kPi / 6, 1e-15);
  EXPECT_NEAR(b.Inverse().GetAngle(), -kPi / 3, 1e-15);
  Rotation c = a;
  c += b;
  // Exact equality is meant: the compound operators must give the very same bits as the binary
  // ones.
  EXPECT_EQ(c, sum);
  c -= b;
  EXPECT_EQ(c, sum - b);
  // Results are normalised even for operands that are not.
  Rotation big{0, 2};
  // The angles 0 and 90 degrees add up to a sine of 2 * 2 = 4 and a cosine of 0, which normalising
  // brings back to 1 and 0.
  Rotation s = big.Sum(Rotation{2, 0});
  EXPECT_DOUBLE_EQ(s.sine, 1.0);
  EXPECT_NEAR(s.cosine, 0.0, 1e-15);
}

TEST(Rotation, TrigonometryOfTheAngleAndItsHalf) {
  Rotation q{1, 0};  // 90 degrees
  EXPECT_EQ(q.Cotangent(), 0.0);
  EXPECT_EQ(q.TanHalfAngle(), 1.0);
  EXPECT_EQ(q.CotHalfAngle(), 1.0);
  EXPECT_DOUBLE_EQ(q.SinHalfAngle(), std::sqrt(0.5));
  EXPECT_DOUBLE_EQ(q.CosHalfAngle(), std::sqrt(0.5));
  Rotation t{-1, 0};  // 270 degrees: half is 135
  // The angle is read as 0 to 360 degrees before halving. Reading it as -90 would give a half of
  // -45 and turn both signs around.
  EXPECT_DOUBLE_EQ(t.SinHalfAngle(), std::sqrt(0.5));
  EXPECT_DOUBLE_EQ(t.CosHalfAngle(), -std::sqrt(0.5));
  EXPECT_DOUBLE_EQ((Rotation{std::sqrt(0.5), std::sqrt(0.5)}.Tangent()), 1.0);
  // A cosine one rounding step beyond 1 gives 0, not NaN.
  Rotation over{0, std::nextafter(1.0, 2.0)};
  // By the identity sin(a / 2) = sqrt((1 - cos a) / 2), the value under the root is slightly
  // negative here. The cosine of the half angle has the same problem just below -1.
  EXPECT_EQ(over.SinHalfAngle(), 0.0);
  Rotation under{0, std::nextafter(-1.0, -2.0)};
  EXPECT_EQ(under.CosHalfAngle(), 0.0);
}

TEST(Rotation, RotatesPoints) {
  // The cosine of pi / 2 is not exactly 0 in doubles, hence the tolerances. A quarter turn takes
  // (x, y) to (-y, x).
  Rotation q = Rotation::FromAngle(kPi / 2);
  DPoint p{2, 1};
  q.Rotate(&p);
  EXPECT_NEAR(p.x, -1, 1e-15);
  EXPECT_NEAR(p.y, 2, 1e-15);
  DPoint r{4, 3};
  // The offset from the centre, (1, 0), turns into (0, 1), which gives (3, 4).
  q.RotateAbout(&r, {3, 3});
  EXPECT_NEAR(r.x, 3, 1e-15);
  EXPECT_NEAR(r.y, 4, 1e-15);
}

TEST(WideSegment, CornersLieLeftOfTheDirection) {
  WideSegment w;
  // The whole width goes to the left side, while the start and end stay on the given points.
  // Calling Set again replaces the previous segment.
  w.Set({0, 0}, {10, 0}, 2);
  EXPECT_EQ(w.GetStart(), (DPoint{0, 0}));
  EXPECT_EQ(w.GetEnd(), (DPoint{10, 0}));
  EXPECT_EQ(w.GetStartCorner(), (DPoint{0, 2}));
  EXPECT_EQ(w.GetEndCorner(), (DPoint{10, 2}));
  w.Set({0, 0}, {0, 5}, 1);
  EXPECT_EQ(w.GetStartCorner(), (DPoint{-1, 0}));
  EXPECT_EQ(w.GetEndCorner(), (DPoint{-1, 5}));
  // Equal ends have no left side, so the corners fall on the point whatever the width.
  w.Set({4, 4}, {4, 4}, 3);
  EXPECT_EQ(w.GetStartCorner(), (DPoint{4, 4}));
  EXPECT_EQ(w.GetEndCorner(), (DPoint{4, 4}));
}

}  // namespace
