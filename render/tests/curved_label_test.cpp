/*
 * Tests curved labels from the bottom up: rectangle and segment helpers first, then point
 * outlines, then the label that stores text runs and draws them. The label tests follow a run from
 * a box in layout units, through scaling and clipping, to the stored pixel position, angle and
 * text. The drawing tests send runs to a recording DC and read back the calls and fonts it saw.
 * Layout and pixel units coincide where the scale is 1; the other scales show where conversion and
 * rounding happen. A label needs Init before runs are added, and Free empties it for reuse without
 * another Init.
 */
#include "render/curved_label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/gdi/recording_dc.h"
#include "platform/gdi/wingdi.h"

namespace {

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Formats a rectangle for failure messages. The size test skips the separator while the string
// holds just the opening bracket.
std::string Str(const RECT& r) {
  std::string s = "(";
  for (const LONG v : {r.left, r.top, r.right, r.bottom}) {
    if (s.size() > 1) s += ", ";
    s += std::to_string(v);
  }
  s += ")";
  return s;
}

// Right and bottom are exclusive, so adding the point (-3, 5) moves bottom to 6. Adding (1, 0)
// moves right from 1 to 2, because x = 1 was still outside. At INT32_MAX the extra one is left out
// instead of wrapping to a negative edge.
TEST(RectHelpers, ExtendAndNormalize) {
  RECT r{0, 0, 0, 0};
  ExtendRect(&r, {0, 0});
  EXPECT_TRUE(Same(r, {0, 0, 1, 1})) << Str(r);
  ExtendRect(&r, {-3, 5});
  EXPECT_TRUE(Same(r, {-3, 0, 1, 6})) << Str(r);
  ExtendRect(&r, {1, 0});
  EXPECT_TRUE(Same(r, {-3, 0, 2, 6})) << "right is one past the largest x";
  RECT big{0, 0, 0, 0};
  ExtendRect(&big, {INT32_MAX, INT32_MAX});
  EXPECT_EQ(big.right, INT32_MAX) << "no wrap past the int32 range";

  RECT s{9, 8, 1, 2};
  NormalizeRect(&s);
  EXPECT_TRUE(Same(s, {1, 2, 9, 8})) << Str(s);
}

// Rectangles that merely share an edge do not intersect, and an empty first rectangle meets
// nothing even when it lies inside the second. The second may have its edges swapped: {8, 8, 2, 2}
// still counts as overlapping.
TEST(RectHelpers, RectsIntersect) {
  struct Case {
    const char* name;
    RECT a, b;
    bool expected;
  } cases[] = {
      {"overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, true},
      {"b inside a", {0, 0, 10, 10}, {2, 2, 3, 3}, true},
      {"touching at the exclusive edge", {0, 0, 10, 10}, {10, 0, 20, 10}, false},
      {"touching above", {0, 0, 10, 10}, {0, -5, 10, 0}, false},
      {"a empty", {0, 0, 0, 10}, {-5, -5, 5, 5}, false},
      {"b inverted but spanning a", {0, 0, 10, 10}, {8, 8, 2, 2}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(RectsIntersect(c.a, c.b), c.expected) << c.name;
}

// The code is a sum of bits: 8 left, 4 right, 2 above, 1 below. Beyond the top left corner that
// gives 8 + 2 = 10. Unlike in RectsIntersect, the right and bottom edges count as inside, so (10,
// 10) yields 0.
TEST(RectHelpers, OutCodes) {
  const RECT r{0, 0, 10, 10};
  struct Case {
    std::int32_t x, y;
    int code;
  } cases[] = {{5, 5, 0}, {0, 0, 0}, {10, 10, 0}, {-1, 5, 8}, {11, 5, 4}, {5, -1, 2}, {5, 11, 1}, {-1, -1, 10}, {11, 11, 5}};
  for (const Case& c : cases) EXPECT_EQ(ComputeOutCode(c.x, c.y, r), c.code) << c.x << "," << c.y;
}

// The diagonals are told apart by x + y, which is 200 at the corner (100, 100). The line from (90,
// 130) has the sum 220 and misses; the one from (80, 120) has 200 and touches. The last far line
// has the sum 300 and must miss although its coordinate differences of 4000000000 exceed 32 bits.
TEST(SegmentMeetsRect, Cases) {
  const RECT r{0, 0, 100, 100};
  struct Case {
    const char* name;
    std::int32_t x1, y1, x2, y2;
    bool expected;
  } cases[] = {
      {"first end inside", 50, 50, 500, 900, true},
      {"second end inside", 500, 900, 50, 50, true},
      {"on the inclusive right edge", 100, 50, 200, 50, true},
      {"both ends left", -10, 0, -5, 100, false},
      {"both ends below", 0, 101, 100, 150, false},
      {"straight through", -50, 50, 150, 50, true},
      {"diagonal through", -10, -10, 110, 110, true},
      {"diagonal just past a corner", 90, 130, 130, 90, false},
      {"diagonal touching a corner", 80, 120, 120, 80, true},
      {"far ends whose 32-bit products overflow", -2000000000, -2000000000, 2000000000, 2000000000, true},
      {"far ends passing outside a corner", -2000000000, 2000000300, 2000000000, -1999999700, false},
  };
  for (const Case& c : cases) EXPECT_EQ(SegmentMeetsRect(c.x1, c.y1, c.x2, c.y2, r), c.expected) << c.name;
}

TEST(PolyPoints, AssignBorrowsOrCopies) {
  // Three points are passed but the block has four slots, since closing a borrowed outline writes
  // one more point into it. The 99s make that write visible.
  POINT block[4] = {{1, 1}, {5, 1}, {5, 4}, {99, 99}};
  PolyPoints borrowed(block, 3, true, false, true);
  EXPECT_EQ(borrowed.Count(), 4u);
  EXPECT_EQ(borrowed.Points(), block);
  EXPECT_EQ(block[3].x, 1) << "the closing point is written into the caller's block";
  EXPECT_EQ(block[3].y, 1);
  RECT b;
  borrowed.GetBounds(&b);
  // Bounds are exclusive at the right and bottom: the largest x is 5 and the largest y is 4,
  // giving 6 and 5.
  EXPECT_TRUE(Same(b, {1, 1, 6, 5})) << Str(b);

  POINT open[2] = {{3, 3}, {7, 9}};
  PolyPoints copied(open, 2, false, false, false);
  EXPECT_EQ(copied.Count(), 2u);
  EXPECT_NE(copied.Points(), open);
  // Changing the source afterwards shows that the outline holds its own points.
  open[0].x = 100;
  EXPECT_EQ(copied.Points()[0].x, 3);

  POINT ring[3] = {{0, 0}, {4, 0}, {0, 0}};
  PolyPoints closedAlready(ring, 3, false, true, false);
  EXPECT_EQ(closedAlready.Count(), 3u) << "no repeat when first and last are equal";

  // A null source gives an empty outline even with a count of 3, and its bounds are all zero.
  PolyPoints none(nullptr, 3, true, false, false);
  EXPECT_EQ(none.Count(), 0u);
  none.GetBounds(&b);
  EXPECT_TRUE(Same(b, {0, 0, 0, 0}));

  copied.Free();
  EXPECT_EQ(copied.Count(), 0u);
  EXPECT_EQ(copied.Points(), nullptr);
}

// The corners are the last pixels inside the exclusive edges, so {0, 0, 4, 3} runs to (3, 2). A
// rectangle one pixel wide or high collapses to two points, plus the repeated first point when
// closed. A single pixel stays one point even when closed, and swapped edges are sorted first.
TEST(PolyPoints, FromRect) {
  struct Case {
    const char* name;
    RECT r;
    bool closed;
    std::vector<POINT> points;
  } cases[] = {
      {"thin column, closed", {5, 5, 6, 9}, true, {{5, 5}, {5, 8}, {5, 5}}},
      {"thin row", {2, 3, 7, 4}, false, {{2, 3}, {6, 3}}},
      {"one pixel, closed", {2, 3, 3, 4}, true, {{2, 3}}},
      {"box, closed", {0, 0, 4, 3}, true, {{0, 0}, {3, 0}, {3, 2}, {0, 2}, {0, 0}}},
      {"swapped box", {4, 3, 0, 0}, false, {{0, 0}, {3, 0}, {3, 2}, {0, 2}}},
  };
  for (const Case& c : cases) {
    PolyPoints f;
    f.FromRect(c.r, c.closed);
    ASSERT_EQ(f.Count(), c.points.size()) << c.name;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_EQ(f.Points()[i].x, c.points[i].x) << c.name << " point " << i;
      EXPECT_EQ(f.Points()[i].y, c.points[i].y) << c.name << " point " << i;
    }
  }
}

// What counts is an edge meeting the rectangle, or a lone point lying in it. An outline that
// encloses the rectangle therefore gives false, so a label covering the whole view cannot be
// recognised by this test alone. The triangle's bounds overlap the clip, but its nearest edge has
// x + y = 220 and passes the corner at 200.
TEST(PolyPoints, IntersectsRect) {
  const RECT clip{0, 0, 100, 100};
  struct Case {
    const char* name;
    std::vector<POINT> points;
    RECT rect;
    bool expected;
  } cases[] = {
      {"edge crossing", {{-10, 50}, {50, 50}, {50, 200}}, clip, true},
      {"one point inside", {{10, 10}}, clip, true},
      {"bounds apart", {{200, 200}, {300, 300}}, clip, false},
      {"bounds overlap, edges pass the corner", {{90, 130}, {130, 90}, {140, 140}, {90, 130}}, clip, false},
      {"encloses the rectangle", {{-50, -50}, {150, -50}, {150, 150}, {-50, 150}, {-50, -50}}, clip, false},
      {"empty rectangle", {{10, 10}, {20, 20}}, {50, 50, 50, 60}, false},
  };
  for (const Case& c : cases) {
    std::vector<POINT> pts = c.points;
    PolyPoints f(pts.data(), static_cast<std::uint32_t>(pts.size()), false, false, false);
    EXPECT_EQ(f.IntersectsRect(c.rect), c.expected) << c.name;
  }
  PolyPoints empty;
  EXPECT_FALSE(empty.IntersectsRect(clip));
}

const WCHAR kName[] = u"Lenina";

LOGFONTW TestFont() {
  // Zeroing the record also terminates the face name, because the loop below stops before copying
  // the final zero.
  LOGFONTW lf{};
  lf.lfHeight = 12;
  const char16_t face[] = u"Tahoma";
  for (int i = 0; face[i] != 0; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

WideSegment Box(DPoint s, DPoint e, double hw) {
  WideSegment w;
  w.Set(s, e, hw);
  return w;
}

class CurvedLabelTest : public ::testing::Test {
 protected:
  // Scale 1 on both axes makes layout units equal pixels, so the boxes in these tests can be
  // compared with clip directly.
  void SetUp() override { label.Init(TestFont(), {1.0, 1.0}); }
  CurvedLabel label;
  const RECT clip{0, 0, 100, 100};
};

// Both size limits apply after rounding to pixels: a box from x = 10 to 10.2 starts and ends on
// pixel 10, and a height of 0.3 rounds to none. Such runs are dropped even though they lie inside
// the clip rectangle.
TEST_F(CurvedLabelTest, KeepsRunsThatTouchTheClipRectangle) {
  struct Case {
    const char* name;
    WideSegment box;
    bool kept;
  } cases[] = {
      {"inside", Box({10, 10}, {50, 10}, 12), true},
      {"crossing the left edge", Box({-30, 50}, {20, 50}, 12), true},
      {"wholly outside", Box({200, 10}, {250, 10}, 12), false},
      {"diagonal beyond a corner, bounds overlapping", Box({90, 130}, {130, 90}, 5), false},
      // The text covers the whole view: no edge meets it, yet it shows.
      {"covering the whole rectangle", Box({-100, -100}, {300, -100}, 400), true},
      {"collapsed to a point", Box({10, 10}, {10.2, 10}, 12), false},
      {"no height", Box({10, 10}, {50, 10}, 0.3), false},
  };
  for (const Case& c : cases) {
    // Emptying the label makes the count 0 or 1 for this case alone.
    label.Free();
    label.AddRunClipped(c.box, Rotation::Identity(), kName, 6, clip);
    EXPECT_EQ(label.Count(), c.kept ? 1u : 0u) << c.name;
  }
}

// The reach test drops nothing that the clip test keeps: boxes built as the
// layout builds them (from a along the segment to b, h to the side, H
// high), of every size and place around the clip rectangle and at several
// scales, are kept only where the reach of a may show.
TEST(CurvedLabelReach, NeverDropsABoxTheClipTestKeeps) {
  const RECT clip{0, 0, 240, 320};
  const WCHAR name[] = u"ab";
  std::uint32_t state = 12345;
  // A fixed seed and wrapping unsigned arithmetic repeat the same boxes on every run. The top 24
  // bits divided by 2^24 give a fraction from 0 up to but not including 1, so the result starts at
  // lo and stays around the given range.
  auto next = [&state](double lo, double hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * (state >> 8) / 16777216.0;
  };
  // These counters keep the test from passing idly: a MayReach that always said yes would leave
  // dropped at 0. Boxes that are not kept but may reach count in neither, since the reach test is
  // allowed to be cautious.
  int kept = 0, dropped = 0;
  for (DPoint scale : {DPoint{1.0, 1.0}, DPoint{3.7795, 3.7795}, DPoint{0.25, 2.0}}) {
    CurvedLabel label;
    label.Init(TestFont(), scale);
    for (int k = 0; k < 20000; ++k) {
      // Dividing by the scale spreads the start points over the same pixel area around the clip
      // rectangle at each scale.
      const DPoint a{next(-200, 440) / scale.x, next(-200, 520) / scale.y};
      const double turn = next(0, 6.283);
      const DPoint b{a.x + std::cos(turn) * next(0, 50), a.y + std::sin(turn) * next(0, 50)};
      const double along = next(-30, 80), width = next(0, 120), h = next(0, 20), H = 2 * h;
      WideSegment box;
      box.Set(PointBesideSegment(a, b, along, -h), PointBesideSegment(a, b, along + width, -h), H);
      const std::uint32_t before = label.Count();
      label.AddRunClipped(box, Rotation::Identity(), name, 2, clip);
      // The sum of the offsets bounds the distance from a to every corner, whatever the direction.
      // With along 10, width 40, h 5 and H 10 it is 65, while no corner is further than 50 along
      // and 5 to the side.
      const double reach = std::fabs(along) + std::fabs(width) + std::fabs(h) + std::fabs(H);
      if (label.Count() > before) {
        ++kept;
        ASSERT_TRUE(label.MayReach(a, reach, clip)) << "kept box dropped at " << a.x << ", " << a.y << " scale "
                                                    << scale.x << " x " << scale.y;
      } else if (!label.MayReach(a, reach, clip)) {
        ++dropped;
      }
    }
  }
  // Both outcomes occur often.
  EXPECT_GT(kept, 5000);
  EXPECT_GT(dropped, 5000);
}

// At scale 2 the centre (-10, 25) is pixel (-20, 50). A reach of 12 is 24 pixels and gets to x =
// 4, inside the clip; a reach of 5 ends at -10, outside. Whatever cannot be decided counts as
// reachable: 1.2e9 doubles past the 32-bit limit, and NaN or infinity cannot be compared usefully.
TEST(CurvedLabelReach, FarOffSidesOnlyAreOutOfReach) {
  CurvedLabel label;
  label.Init(TestFont(), {2.0, 2.0});
  const RECT clip{0, 0, 100, 100};
  struct Case {
    const char* name;
    DPoint centre;
    double reach;
    bool may;
  } cases[] = {
      {"inside", {25, 25}, 1, true},
      {"left, reaching in", {-10, 25}, 12, true},
      {"left, out of reach", {-10, 25}, 5, false},
      {"right, out of reach", {80, 25}, 5, false},
      {"above, out of reach", {25, -10}, 5, false},
      {"below, out of reach", {25, 80}, 5, false},
      {"beyond a corner but within the margin", {-2.5, -2.5}, 0.5, true},
      {"near the 32-bit limit", {1.2e9, 25}, 1, true},
      {"not finite", {NAN, 25}, 1, true},
      {"infinite reach", {-1000, 25}, INFINITY, true},
  };
  for (const Case& c : cases) EXPECT_EQ(label.MayReach(c.centre, c.reach, clip), c.may) << c.name;
}

// A null text is refused despite its length of 6, and a valid text is refused at length 0.
TEST_F(CurvedLabelTest, RejectsMissingText) {
  label.AddRunClipped(Box({10, 10}, {50, 10}, 12), Rotation::Identity(), nullptr, 6, clip);
  label.AddRunClipped(Box({10, 10}, {50, 10}, 12), Rotation::Identity(), kName, 0, clip);
  EXPECT_EQ(label.Count(), 0u);
}

// Clipped runs round to the nearest pixel, so 10.5 becomes 11 and 20.4 becomes 20. Only the given
// number of characters is kept, with a terminator added, and later changes to the caller's text do
// not show.
TEST_F(CurvedLabelTest, StoresPositionAngleAndOwnText) {
  WCHAR text[] = u"abc";
  label.AddRunClipped(Box({10.5, 20.4}, {50, 20.4}, 12), Rotation::Identity(), text, 2, clip);
  ASSERT_EQ(label.Count(), 1u);
  EXPECT_EQ(label.Position(0).x, 11);
  EXPECT_EQ(label.Position(0).y, 20);
  EXPECT_EQ(label.Angle(0), 1) << "angle 0 is stored as 1";
  text[0] = u'z';
  EXPECT_EQ(std::u16string(label.Text(0)), u"ab");
}

TEST(CurvedLabel, ScaleTurnsLayoutIntoPixels) {
  CurvedLabel label;
  label.Init(TestFont(), {0.5, 2.0});
  // 45 degrees in the layout plane becomes atan(2 / 0.5) on screen.
  Rotation r;
  // The direction (1, 1) scales to (0.5, 2), whose angle is atan(4), about 76 degrees, stored as
  // 760 tenths of a degree.
  r.Set(1, 1);
  label.AddRunClipped(Box({10, 5}, {40, 5}, 10), r, kName, 6, RECT{0, 0, 100, 100});
  ASSERT_EQ(label.Count(), 1u);
  EXPECT_EQ(label.Position(0).x, 5);
  EXPECT_EQ(label.Position(0).y, 10);
  EXPECT_EQ(label.Angle(0), static_cast<int>(std::lround(std::atan(4.0) * 1800 / 3.141592653589793)));

  // AddRun takes no clip rectangle and truncates where AddRunClipped rounds. The y value 3.7
  // becomes 3 before scaling and then 6; scaling first would give 7.4 and so 7.
  label.AddRun({10.9, 3.7}, Rotation::FromAngle(3.141592653589793), kName, 6);
  ASSERT_EQ(label.Count(), 2u);
  EXPECT_EQ(label.Position(1).x, 5) << "truncated, scaled, truncated";
  EXPECT_EQ(label.Position(1).y, 6);
  EXPECT_EQ(label.Angle(1), 1800);
}

// Storage grows when a run finds it full, so the 100th still fits and the 101st raises the
// capacity to 200. Its different y and shorter text show that old and new runs stay apart after
// the move.
TEST_F(CurvedLabelTest, GrowsByAHundredSlots) {
  for (int i = 0; i < 100; ++i) label.AddRunClipped(Box({10, 10}, {50, 10}, 12), Rotation::Identity(), kName, 6, clip);
  EXPECT_EQ(label.Capacity(), 100u);
  label.AddRunClipped(Box({10, 11}, {50, 11}, 12), Rotation::Identity(), kName, 3, clip);
  EXPECT_EQ(label.Capacity(), 200u);
  ASSERT_EQ(label.Count(), 101u);
  EXPECT_EQ(label.Position(99).y, 10) << "old runs survive the move";
  EXPECT_EQ(std::u16string(label.Text(100)), u"Len");
  label.Free();
  EXPECT_EQ(label.Count(), 0u);
  EXPECT_EQ(label.Capacity(), 0u);
}

// Runs must come out in the order they were added, each with its stored angle as both escapement
// and orientation. The first therefore draws with 1, not 0. The DC must end with the font it began
// with, or later text would appear turned.
TEST(CurvedLabelDraw, OneRotatedFontPerRunAndTheFontRestored) {
  gdi::RecordingDC dc(200, 200);
  HGDIOBJ before = GetCurrentObject(dc, OBJ_FONT);
  CurvedLabel label;
  label.Init(TestFont(), {1.0, 1.0});
  const RECT clip{0, 0, 200, 200};
  label.AddRunClipped(Box({10, 10}, {50, 10}, 12), Rotation::Identity(), u"Ab", 2, clip);
  label.AddRunClipped(Box({60, 60}, {60, 20}, 12), Rotation::FromAngle(3.141592653589793 / 2), u"Cd", 2, clip);
  label.AddRunClipped(Box({70, 70}, {30, 70}, 12), Rotation::FromAngle(3.141592653589793), u"E", 1, clip);
  label.Draw(dc.hdc());

  auto texts = dc.Of(gdi::DrawOp::TextOut);
  ASSERT_EQ(texts.size(), 3u);
  const struct {
    LONG x, y, angle;
    const char16_t* text;
  } expected[] = {{10, 10, 1, u"Ab"}, {60, 60, 900, u"Cd"}, {70, 70, 1800, u"E"}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(texts[i]->points[0].x, expected[i].x) << i;
    EXPECT_EQ(texts[i]->points[0].y, expected[i].y) << i;
    EXPECT_EQ(texts[i]->text, expected[i].text) << i;
    EXPECT_EQ(texts[i]->font.lfEscapement, expected[i].angle) << i;
    EXPECT_EQ(texts[i]->font.lfOrientation, expected[i].angle) << i;
    EXPECT_EQ(texts[i]->font.lfHeight, 12) << i;
    EXPECT_EQ(texts[i]->flags, 0u) << "no options";
  }
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), before);
}

// What a label's drawing wrote, run by run: position, text and the font.
struct DrawnRun {
  LONG x, y;
  std::u16string text;
  LONG height, escapement, orientation;
  bool operator==(const DrawnRun&) const = default;
};

// Each call uses a new DC, so the result holds the runs of one drawing only. A null fonts pointer
// makes the label draw without kept fonts, which gives the reference to compare with.
std::vector<DrawnRun> DrawnRuns(const CurvedLabel& label, TurnedFonts* fonts) {
  gdi::RecordingDC dc(300, 300);
  HGDIOBJ before = GetCurrentObject(dc, OBJ_FONT);
  label.Draw(dc.hdc(), fonts);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), before) << "the DC gets its font back";
  std::vector<DrawnRun> runs;
  for (const gdi::DrawCall* t : dc.Of(gdi::DrawOp::TextOut)) {
    runs.push_back({t->points[0].x, t->points[0].y, t->text, t->font.lfHeight, t->font.lfEscapement,
                    t->font.lfOrientation});
  }
  return runs;
}

TEST(CurvedLabelDraw, KeptTurnedFontsDrawWhatFreshFontsDraw) {
  const double quarter = 3.141592653589793 / 2;
  std::vector<double> many;  // more angles than the fonts keep
  // Steps of 0.01 radians are about 5.7 tenths of a degree, so neighbouring angles stay distinct
  // after rounding and the list really exceeds kMaxFonts.
  for (std::size_t k = 0; k < TurnedFonts::kMaxFonts + 10; ++k) many.push_back(0.01 * static_cast<double>(k + 1));
  const struct {
    const char* name;
    std::vector<double> angles;  // radians, one run each
  } cases[] = {
      {"one angle", {0, 0, 0}},
      {"angles in turn and back", {0, 0, quarter, quarter, 0, 2 * quarter, 0}},
      {"every run its own angle", {0.1, 0.2, 0.3, 0.4}},
      {"more angles than kept", many},
  };
  TurnedFonts fonts;  // shared by every case and both heights: kept fonts must not leak across descriptions
  for (const auto& c : cases) {
    for (LONG height : {12, 17}) {
      LOGFONTW lf = TestFont();
      lf.lfHeight = height;
      CurvedLabel label;
      label.Init(lf, {1.0, 1.0});
      for (std::size_t i = 0; i < c.angles.size(); ++i) {
        // The x position grows with the index, so a run drawn out of order or left out changes the
        // result.
        label.AddRun({10.0 + static_cast<double>(i), 20.0}, Rotation::FromAngle(c.angles[i]), u"Ab", 2);
      }
      const std::vector<DrawnRun> fresh = DrawnRuns(label, nullptr);
      ASSERT_EQ(fresh.size(), c.angles.size()) << c.name;
      EXPECT_EQ(DrawnRuns(label, &fonts), fresh) << c.name << ", height " << height;
      // The second drawing starts with the fonts left by the first, which covers reuse as well as
      // filling.
      EXPECT_EQ(DrawnRuns(label, &fonts), fresh) << c.name << ", height " << height << ", drawn again";
      EXPECT_LE(fonts.Count(), TurnedFonts::kMaxFonts);
    }
  }
}

TEST(CurvedLabelDraw, NothingWithoutRunsOrDC) {
  gdi::RecordingDC dc(100, 100);
  CurvedLabel label;
  label.Init(TestFont(), {1.0, 1.0});
  label.Draw(dc.hdc());
  EXPECT_TRUE(dc.Calls().empty());
  label.AddRunClipped(Box({10, 10}, {50, 10}, 12), Rotation::Identity(), u"Ab", 2, RECT{0, 0, 100, 100});
  // The casts choose between the HDC and CDC overloads, which a bare nullptr would leave
  // ambiguous. Both calls must return quietly although the label now holds a run.
  label.Draw(static_cast<HDC>(nullptr));
  label.Draw(static_cast<CDC*>(nullptr));
  EXPECT_TRUE(dc.Calls().empty());
}

}  // namespace
