/*
 * Exercises rectangles and segments kept as two corner points in doubles, together with their
 * conversions to and from 32-bit integers. Corners are stored in the order given, and putting them
 * in order is a separate step that the caller asks for. Changing calls work on the object itself
 * and several can be chained, while the operators return new values. The tests build their own
 * objects and share no state.
 */
#include "core/drect.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <ostream>

// Found by argument lookup, as DRect lives in the global namespace.
static std::ostream& operator<<(std::ostream& os, const DRect& r) {
  return os << "(" << r.x1 << ", " << r.y1 << ", " << r.x2 << ", " << r.y2 << ")";
}

namespace {

// Null means four zero coordinates, while empty means no positive width or no positive height. {0,
// 0, 1, 0} is therefore empty but not null, and so is {5, 5, 1, 9}, whose width is -4. A negative
// zero still counts as zero.
TEST(DRect, NullAndEmpty) {
  struct Case {
    DRect r;
    bool null, empty;
  } cases[] = {
      {{0, 0, 0, 0}, true, true},     {{0, 0, 1, 1}, false, false}, {{0, 0, 1, 0}, false, true},
      {{5, 5, 1, 9}, false, true},    {{-0.0, 0, 0, 0}, true, true}, {{-3, -3, -1, -1}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.r.IsNull(), c.null) << c.r;
    EXPECT_EQ(c.r.IsEmpty(), c.empty) << c.r;
  }
}

// The meeting takes the larger low corner and the smaller high one, so disjoint squares give the
// inverted {20, 20, 10, 10}. A null operand makes the intersection null but is skipped by the
// union; otherwise joining {1, 2, 3, 4} with it would stretch the result to the origin.
TEST(DRect, IntersectionAndUnion) {
  const DRect null{0, 0, 0, 0};
  struct Case {
    const char* name;
    DRect a, b, meet, join;
  } cases[] = {
      {"disjoint", {0, 0, 10, 10}, {20, 20, 30, 30}, {20, 20, 10, 10}, {0, 0, 30, 30}},
      {"overlapping", {0, 0, 10, 10}, {5, -5, 15, 5}, {5, 0, 10, 5}, {0, -5, 15, 10}},
      {"other null", {1, 2, 3, 4}, null, null, {1, 2, 3, 4}},
      {"this null", null, {1, 2, 3, 4}, null, {1, 2, 3, 4}},
      {"unordered is taken as it is", {10, 10, 0, 0}, {2, 2, 8, 8}, {10, 10, 0, 0}, {2, 2, 8, 8}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.Intersection(c.b), c.meet) << c.name;
    EXPECT_EQ(c.a.Union(c.b), c.join) << c.name;
    // The in-place forms run on copies, so that the row stays intact and both forms can be held to
    // the same result.
    DRect m = c.a;
    m.IntersectWith(c.b);
    EXPECT_EQ(m, c.meet) << c.name;
    DRect j = c.a;
    j.UnionWith(c.b);
    EXPECT_EQ(j, c.join) << c.name;
  }
  DRect disjoint = DRect{0, 0, 10, 10}.Intersection({20, 20, 30, 30});
  EXPECT_TRUE(disjoint.IsEmpty());
  EXPECT_FALSE(disjoint.IsNull());
}

TEST(DRect, IncludeAndNormalize) {
  DRect r{0, 0, 0, 0};
  // A null rectangle takes on the first point instead of growing from the origin, which would give
  // {0, -1, 5, 0}.
  r.Include({5, -1});
  EXPECT_EQ(r, (DRect{5, -1, 5, -1}));
  r.Include({2, 3}).Include({7, 0});
  EXPECT_EQ(r, (DRect{2, -1, 7, 3}));
  DRect u{9, 8, 1, 2};
  u.Normalize();
  EXPECT_EQ(u, (DRect{1, 2, 9, 8}));
}

TEST(DRect, SettingAndConversion) {
  DRect r{};
  r.Set(DPoint{3, 4}, DPoint{1, 2});
  EXPECT_EQ(r, (DRect{3, 4, 1, 2})) << "corners are not reordered";
  // The second point is a size here, not a corner: 1 + 10 = 11 and 2 + 20 = 22.
  r.SetOriginSize(DPoint{1, 2}, DPoint{10, 20});
  EXPECT_EQ(r, (DRect{1, 2, 11, 22}));
  r.Set(IntRect{-1, -2, 3, 4});
  EXPECT_EQ(r, (DRect{-1, -2, 3, 4}));
  r.Set(IntPoint{7, 8}, IntPoint{1, 2});
  EXPECT_EQ(r, (DRect{7, 8, 1, 2}));
  // The integer sum must not wrap at 32 bits.
  r.SetOriginSize(IntPoint{INT32_MAX, -5}, IntPoint{1, 10});
  EXPECT_EQ(r, (DRect{2147483647.0, -5, 2147483648.0, 5}));
  r.Clear();
  EXPECT_TRUE(r.IsNull());

  // Coordinates are rounded one by one, halves away from zero, so 0.49 becomes 0 and -0.5 becomes
  // -1.
  DRect f{2.5, -2.5, 0.49, -0.5};
  IntRect i = f.ToIntRect();
  EXPECT_EQ(i.x1, 3);
  EXPECT_EQ(i.y1, -3);
  EXPECT_EQ(i.x2, 0);
  EXPECT_EQ(i.y2, -1);
  IntPoint tl = f.TopLeftInt();
  EXPECT_EQ(tl.x, 3);
  EXPECT_EQ(tl.y, -3);
  // A negative height is kept and rounded like the rest, -1.5 to -2.
  IntPoint sz = DRect{0, 0, 2.5, -1.5}.SizeInt();
  EXPECT_EQ(sz.x, 3);
  EXPECT_EQ(sz.y, -2);
}

TEST(DRect, AccessorsAndArithmetic) {
  DRect r{1, 2, 4, 8};
  EXPECT_EQ(r.TopLeft(), (DPoint{1, 2}));
  EXPECT_EQ(r.TopRight(), (DPoint{4, 2}));
  EXPECT_EQ(r.BottomLeft(), (DPoint{1, 8}));
  EXPECT_EQ(r.BottomRight(), (DPoint{4, 8}));
  EXPECT_EQ(r.Width(), 3);
  EXPECT_EQ(r.Height(), 6);
  EXPECT_EQ(r.Size(), (DPoint{3, 6}));
  EXPECT_EQ(r.Area(), 18);
  // The parentheses around the braces shield the comma, which the preprocessor would otherwise
  // take as the end of a macro argument.
  EXPECT_EQ(r + DPoint({1, 1}), (DRect{2, 3, 5, 9}));
  EXPECT_EQ(r - DPoint({1, 1}), (DRect{0, 1, 3, 7}));
  EXPECT_EQ(r * 2, (DRect{2, 4, 8, 16}));
  EXPECT_EQ((DRect{3, 3, 3, 3} / 10).x1, 3.0 * (1.0 / 10.0));
  EXPECT_EQ(r, (DRect{1, 2, 4, 8}));
  r.Inflate(1, 2);
  EXPECT_EQ(r, (DRect{0, 0, 5, 10}));
  // Offset gives {1, 1, 6, 11} and must return r itself, or the following addition would change a
  // temporary.
  r.Offset(1, 1) += DPoint{1, 0};
  EXPECT_EQ(r, (DRect{2, 1, 7, 11}));
}

TEST(DSegment, MeasuresAndBounds) {
  DSegment s{};
  s.Set(3, 7, 1, 2);
  // Bounds puts the ends in order and adds 1 to the high sides: x runs from 1 to 3 + 1, y from 2
  // to 7 + 1. AsRect copies the ends as they are.
  EXPECT_EQ(s.Bounds(), (DRect{1, 2, 4, 8}));
  EXPECT_EQ(s.AsRect(), (DRect{3, 7, 1, 2}));
  EXPECT_EQ(s.Dx(), -2);
  EXPECT_EQ(s.Dy(), -5);
  EXPECT_EQ(s.SquaredLength(), 29);
  s.Set(DPoint{0, 0}, DPoint{3, 4});
  EXPECT_EQ(s.Length(), 5);
  EXPECT_EQ(s.Vector(), (DPoint{3, 4}));
  Rotation d = s.Direction();
  EXPECT_DOUBLE_EQ(d.sine, 0.8);
  EXPECT_DOUBLE_EQ(d.cosine, 0.6);
  EXPECT_EQ(s.PointAlong(10), (DPoint{6, 8}));
  // The direction is (0.6, 0.8) and its left normal (-0.8, 0.6); five units along that normal give
  // (-4, 3).
  DPoint beside = s.PointBeside(0, 5);
  EXPECT_NEAR(beside.x, -4, 1e-12);
  EXPECT_NEAR(beside.y, 3, 1e-12);

  s.Set(DPoint{2, 2}, DPoint{2, 2});
  EXPECT_TRUE(s.IsDegenerate());
  EXPECT_EQ(s.Direction(), Rotation::Identity());
}

TEST(DSegment, SettingAndArithmetic) {
  DSegment s{};
  // The second point is an offset from the start, not the end point.
  s.SetVector(IntPoint{INT32_MAX, 0}, IntPoint{1, -1});
  EXPECT_EQ(s.end, (DPoint{2147483648.0, -1})) << "the integer sum must not wrap";
  s.SetVector(DPoint{1, 1}, DPoint{2, 3});
  EXPECT_EQ(s.end, (DPoint{3, 4}));
  s.Set(IntPoint{1, 2}, IntPoint{3, 4});
  EXPECT_EQ(s, (DSegment{{1, 2}, {3, 4}}));

  EXPECT_EQ(s + DPoint({1, 1}), (DSegment{{2, 3}, {4, 5}}));
  EXPECT_EQ(s.Moved(-1, 0), (DSegment{{0, 2}, {2, 4}}));
  EXPECT_EQ(s * 2, (DSegment{{2, 4}, {6, 8}}));
  EXPECT_EQ((s / 10).start.x, 1.0 * (1.0 / 10.0));
  // The start moves down and the end moves up by the given amounts, so the segment grows at both
  // ends.
  s.Inflate(1, 1);
  EXPECT_EQ(s, (DSegment{{0, 1}, {4, 5}}));
  s.Reverse();
  EXPECT_EQ(s, (DSegment{{4, 5}, {0, 1}}));
  s.Set(DPoint{2.5, -2.5}, DPoint{0.5, 1.4});
  IntPoint a, b;
  s.Round(&a, &b);
  EXPECT_EQ(a.x, 3);
  EXPECT_EQ(a.y, -3);
  EXPECT_EQ(b.x, 1);
  EXPECT_EQ(b.y, 1);
  // The differences are -2 and 3.9, and the latter rounds to 4.
  IntPoint v = s.VectorInt();
  EXPECT_EQ(v.x, -2);
  EXPECT_EQ(v.y, 4);
}

}  // namespace
