// The guidance screen, the information boxes of the panels, the car symbol
// and the GPS marks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "gps/route_guide_base.h"
#include "render/guidance_draw.h"
#include "render/map_renderer.h"
#include "render/point_signs.h"
#include "render/tests/render_test_util.h"
#include "res/strings_mapdata.h"
#include "res/strings_render.h"

namespace {

using gdi::DrawCall;
using gdi::DrawOp;
using rtest::kBlack;
using rtest::kBlue;
using rtest::kGreen;
using rtest::kRed;
using rtest::kWhite;

constexpr double kPi = 3.14159265358979323846;
constexpr COLORREF kGrey = 0xC4C4C4;
// A COLORREF keeps blue in its high byte and red in its low one, so 0x00FFFF is red plus green.
constexpr COLORREF kYellow = 0x00FFFF;

// The texts the boxes take from the string table, marked so that the id
// shows.
void RegisterTexts() {
  rtest::AddString(txt::kOffRoute.id, "[41298]");
  rtest::AddString(txt::kEndOfRoute.id, "[41299]");
  rtest::AddString(txt::kBookmarkCaption.id, "[41567]");
}

// Collects the strings in the order they were drawn, so comparing the result with a list checks
// number, order and content at once.
std::vector<std::u16string> Texts(const rtest::Recorder& rec) {
  std::vector<std::u16string> out;
  for (const DrawCall* c : rec.Of(DrawOp::TextOut)) out.push_back(c->text);
  return out;
}

// Fills GuideState by position. The third field stays 0 in these tests; the distance still to go
// is worked out by the drawing code as length less covered, for instance 1000 - 250 = 750 in the
// compact box.
GuideState State(int length, int covered, int toTurn, int angle, int turnClass, int state) {
  return GuideState{length, covered, 0, toTurn, angle, turnClass, state};
}

// ---------------------------------------------------------------------------
// Car symbol

const char* const kCarTable[17] = {
    "...aaaaaaa......aaaaaa.....", "..aaaaaaaaaaaaaaaaaaaaaa...", ".aaabaaaaaaaaaaaabbbbbaaa..",
    "aabbbbaaggggggggaaabbbbbaa.", "aabbabbaaggggggaaaaabbbbyya", "aabaaabbaaaaaaaaaggaabbbyya",
    "aabagaabbbbbbbbbagggabbbaaa", "aaaaggaabbbbbbbbaaggaabbbaa", "aaagggaabbbbbbbbbaggaabbbaa",
    "aaaaggaabbbbbbbbaaggaabbbaa", "aabagaabbbbbbbbbagggabbbaaa", "aabaaabbaaaaaaaaaggaabbbyya",
    "aabbabbaaggggggaaaaabbbbyya", "aabbbbaaggggggggaaabbbbbaa.", ".aaabaaaaaaaaaaaabbbbbaaa..",
    "..aaaaaaaaaaaaaaaaaaaaaa...", "...aaaaaaa......aaaaaa.....",
};

// Red and blue stand for the two colours handed to DrawCarSymbol, in that order. Grey and yellow
// are not among its arguments, so they are fixed parts of the picture. A dot maps to white, the
// background of the canvas, which lets a pixel left alone compare equal.
COLORREF TableColour(char c) {
  switch (c) {
    case 'a':
      return kRed;
    case 'b':
      return kBlue;
    case 'g':
      return kGrey;
    case 'y':
      return kYellow;
    default:
      return kWhite;
  }
}

// Counts the table cells that are not dots. None of the table's colours is white, so this is also
// the number of pixels that must differ from a blank canvas.
int TablePixels() {
  int n = 0;
  for (const char* row : kCarTable) {
    // Each row must be 27 characters long, as the loop does not look for the end of the string.
    for (int c = 0; c < 27; ++c) n += row[c] != '.' ? 1 : 0;
  }
  return n;
}

TEST(CarSymbol, UnturnedPictureIsTheTableCentredOnThePoint) {
  rtest::ScreenScope screen(240, 320, 96);
  rtest::Canvas canvas(100, 100);
  // The size of 99 by 99 has no effect on the picture: the checks below still expect 27 by 17
  // pixels. Other tests pass 0 by 0 for the same result.
  ASSERT_EQ(DrawCarSymbol(canvas.dc(), kCarPicture, kRed, kBlue, 50, 50, 99, 99, 0.0), 0);
  for (int row = 0; row < 17; ++row) {
    for (int col = 0; col < 27; ++col) {
      // Half of 27 and of 17, cut to whole numbers, are 13 and 8, so table cell (13, 8) lands on
      // the point (50, 50) and cell (0, 0) on (37, 42).
      EXPECT_EQ(canvas.At(50 - 13 + col, 50 - 8 + row), TableColour(kCarTable[row][col])) << col << "," << row;
    }
  }
  // The table's middle pixel is the point; nothing is drawn twice over or
  // beside the table.
  EXPECT_EQ(canvas.At(50, 50), TableColour(kCarTable[8][13]));
  // The loop above looks inside the table's rectangle only; the count over the whole canvas
  // catches a stray pixel anywhere else.
  EXPECT_EQ(canvas.Count(kWhite), 100 * 100 - TablePixels());
}

TEST(CarSymbol, TurnedPicturesAreNearlyHoleFree) {
  // The second, diagonally shifted sample of every pixel fills the gaps of
  // a turned grid; at 45 degrees a few single pixels stay open.
  rtest::ScreenScope screen(240, 320, 96);
  // The limit on holes depends on the angle: quarter turns map the grid onto itself and allow
  // none, while oblique angles leave rounding gaps.
  struct Case {
    double angle;
    int holes;  // at most
  };
  const Case cases[] = {{0.0, 0}, {kPi / 2, 0}, {kPi, 0}, {0.3, 3}, {kPi / 4, 8}, {2.0, 3}, {-1.2, 3}};
  for (const Case& c : cases) {
    rtest::Canvas canvas(100, 100);
    DrawCarSymbol(canvas.dc(), kCarPicture, kRed, kBlue, 50, 50, 0, 0, c.angle);
    // The angle is negated to undo the turn. Screen y grows downwards, so a counter-clockwise
    // quarter turn moves the front of the car to offset (0, -1), and the formulas below take that
    // back to a = 1, b = 0.
    const double cs = std::cos(-c.angle);
    const double sn = std::sin(-c.angle);
    int inside = 0;
    int holes = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        // Back into table coordinates; only the solid middle of the car.
        const double u = x + 0.5 - 50;
        // The added 0.5 samples the centre of the pixel rather than its corner, just as for u.
        const double v = y + 0.5 - 50;
        const double a = u * cs + v * sn;
        const double b = -u * sn + v * cs;
        // The table reaches about 13.5 by 8.5 from its middle. Staying three pixels inside skips
        // the rounded corners and the ragged edge, where white is no hole.
        if (std::fabs(a) > 10.5 || std::fabs(b) > 5.5) continue;
        ++inside;
        holes += canvas.At(x, y) == kWhite ? 1 : 0;
      }
    }
    // The kept rectangle is 21 by 11, some 231 pixels in any direction. Without this lower limit a
    // mistake in the back-transform could leave nothing to test and still pass.
    EXPECT_GT(inside, 200);
    EXPECT_LE(holes, c.holes) << "angle " << c.angle;
  }
}

// The headlamps show the direction because the table is not symmetrical from front to back: yellow
// sits in columns 24 and 25 only, 11 and 12 cells ahead of the middle. After the turn these
// offsets point upwards, to rows near 39 and 38.
TEST(CarSymbol, AQuarterTurnPointsUp) {
  rtest::ScreenScope screen(240, 320, 96);
  rtest::Canvas canvas(100, 100);
  DrawCarSymbol(canvas.dc(), kCarPicture, kRed, kBlue, 50, 50, 0, 0, kPi / 2);
  int yellow = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (canvas.At(x, y) != kYellow) continue;
      ++yellow;
      EXPECT_LT(y, 50 - 9);  // the headlamps are at the front
    }
  }
  // Without a yellow pixel the loop would have checked nothing, so at least one must be found.
  EXPECT_GT(yellow, 0);
}

// The scale follows the dots per inch of the screen: 192 is twice the 96 of the other tests, so
// each table cell becomes a block of two by two and the pixel count grows fourfold.
TEST(CarSymbol, DoubledOnALargerScreen) {
  rtest::ScreenScope screen(240, 320, 192);
  rtest::Canvas canvas(120, 120);
  DrawCarSymbol(canvas.dc(), kCarPicture, kRed, kBlue, 60, 60, 0, 0, 0.0);
  EXPECT_EQ(canvas.Count(kWhite), 120 * 120 - 4 * TablePixels());
  // Table pixel (0, 3) covers four screen pixels from (60 - 26, 60 - 10).
  EXPECT_EQ(canvas.At(34, 50), kRed);
  EXPECT_EQ(canvas.At(35, 51), kRed);
  // One pixel left of the doubled picture, which shows that the block has not spread outwards.
  EXPECT_EQ(canvas.At(33, 50), kWhite);
}

// An expected arrow outline. The point list ends with its first point again, so the seven corners
// take eight entries.
struct ArrowCase {
  int kind;
  double angle;
  std::vector<POINT> points;
};

TEST(CarSymbol, ArrowsAreOnePolygon) {
  // 40 long, 20 broad around (100, 100).
  const ArrowCase cases[] = {
      {kCarArrow, 0.0, {{120, 100}, {108, 90}, {108, 96}, {80, 96}, {80, 104}, {108, 104}, {108, 110}, {120, 100}}},
      {kCarArrowShort,
       0.0,
       {{120, 100}, {100, 90}, {100, 95}, {80, 95}, {80, 105}, {100, 105}, {100, 110}, {120, 100}}},
      // A quarter turn counter-clockwise points up the screen.
      {kCarArrow, kPi / 2, {{100, 80}, {90, 92}, {96, 92}, {96, 120}, {104, 120}, {104, 92}, {110, 92}, {100, 80}}},
  };
  // The first point is the tip, half the length ahead of the centre. The two kinds differ in where
  // the head begins, at x = 108 or 100, and in half the shaft's breadth, 4 or 5. In the turned
  // case an offset (dx, dy) becomes (dy, -dx): (8, -10) gives (-10, -8), which is the point (90,
  // 92).
  for (const ArrowCase& c : cases) {
    rtest::Recorder rec;
    ASSERT_EQ(DrawCarSymbol(rec.dc(), c.kind, kBlack, kGreen, 100, 100, 40, 20, c.angle), 0);
    const auto polygons = rec.Of(DrawOp::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    const DrawCall* p = polygons[0];
    ASSERT_EQ(p->points.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(p->points[i].x, c.points[i].x) << "kind " << c.kind << " angle " << c.angle << " point " << i;
      EXPECT_EQ(p->points[i].y, c.points[i].y) << "kind " << c.kind << " angle " << c.angle << " point " << i;
    }
    // For the symbol the first colour is the outline and the second the filling. DrawCarMarker
    // takes them the other way round.
    EXPECT_EQ(p->pen.lopnWidth.x, 2);
    EXPECT_EQ(p->pen.lopnColor, kBlack);
    EXPECT_EQ(p->brush.lbColor, kGreen);
  }
  rtest::Recorder rec;
  // A kind of 3 and a missing device context are both refused with -1 before anything is drawn,
  // which the empty recording confirms.
  EXPECT_EQ(DrawCarSymbol(rec.dc(), 3, kBlack, kGreen, 100, 100, 40, 20, 0.0), -1);
  EXPECT_EQ(DrawCarSymbol(nullptr, kCarArrow, kBlack, kGreen, 100, 100, 40, 20, 0.0), -1);
  EXPECT_TRUE(rec.Calls().empty());
}

TEST(CarSymbol, AtAWorldPointThroughTheTransform) {
  MapRenderer r;
  rtest::Recorder rec;
  const std::int32_t point[2] = {1000, 2000};
  // Scale and offset for x, then for y, then the rotation: 1000 * 0.1 + 5 = 105 and 2000 * -0.1 +
  // 300 = 100. The negative y scale turns the world's upward axis into the screen's downward one.
  const ScreenTransform t{0.1, 5.0, -0.1, 300.0, 0.0};
  EXPECT_EQ(r.DrawCarSymbolAt(rec.dc(), t, kCarArrow, kBlack, kGreen, point, 40, 20, 0.0), 0);
  const auto polygons = rec.Of(DrawOp::Polygon);
  ASSERT_EQ(polygons.size(), 1u);
  // The tip lies half the length of 40 ahead of the transformed point, so the size is in pixels
  // and is not scaled by the transform.
  EXPECT_EQ(polygons[0]->points[0].x, 105 + 20);
  EXPECT_EQ(polygons[0]->points[0].y, 100);
  EXPECT_EQ(r.DrawCarSymbolAt(rec.dc(), t, kCarArrow, kBlack, kGreen, nullptr, 40, 20, 0.0), -1);
}

// SetUp merely makes the marker icon available as a resource. The renderer holds it after Init, so
// a test chooses between having the icon and lacking it by calling Init or leaving it out.
class CarMarker : public testing::Test {
 protected:
  void SetUp() override {
    rtest::AddResource(ResKind::Icon, MapRenderer::kMarkerIconId, rtest::MakePng(32, 32, rtest::Solid(kGreen)));
  }
  rtest::ScreenScope screen_{240, 320, 96};
};

TEST_F(CarMarker, TheShortArrowIsATriangle) {
  MapRenderer r;  // no marker icon needed
  rtest::Recorder rec;
  // The four numbers are the edges of a box, not a centre and a size. The triangle stands on the
  // bottom edge, with its tip at the middle of the top edge, x = (100 + 112) / 2 = 106.
  EXPECT_EQ(r.DrawCarMarker(rec.dc(), kCarArrowShort, kRed, kBlack, 100, 100, 112, 112), 0);
  const auto polygons = rec.Of(DrawOp::Polygon);
  ASSERT_EQ(polygons.size(), 1u);
  const std::vector<POINT>& p = polygons[0]->points;
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].x, 112);
  EXPECT_EQ(p[0].y, 112);
  EXPECT_EQ(p[1].x, 100);
  EXPECT_EQ(p[1].y, 112);
  EXPECT_EQ(p[2].x, 106);
  EXPECT_EQ(p[2].y, 100);
  EXPECT_EQ(polygons[0]->pen.lopnColor, kBlack);
  EXPECT_EQ(polygons[0]->pen.lopnWidth.x, 2);
  EXPECT_EQ(polygons[0]->brush.lbColor, kRed);
  EXPECT_EQ(r.DrawCarMarker(nullptr, kCarArrowShort, kRed, kBlack, 0, 0, 10, 10), -1);
}

TEST_F(CarMarker, OtherKindsNeedTheMarkerIcon) {
  MapRenderer r;
  rtest::Recorder rec;
  // Without the icon these kinds report success and draw nothing, so the return value does not
  // tell whether a marker is on the screen.
  EXPECT_EQ(r.DrawCarMarker(rec.dc(), kCarPicture, kRed, kBlack, 100, 100, 117, 127), 0);
  EXPECT_EQ(r.DrawCarMarker(rec.dc(), kCarArrow, kRed, kBlack, 100, 100, 117, 127), 0);
  EXPECT_TRUE(rec.Calls().empty());
}

TEST_F(CarMarker, TheArrowFillsItsUprightBoxCentredOnIt) {
  MapRenderer r;
  ASSERT_EQ(r.Init(0), 0);
  ASSERT_NE(r.GetMarkerIcon(), nullptr);
  rtest::Recorder rec;
  // The heading-up pass's box: 17 wide, 27 high.
  EXPECT_EQ(r.DrawCarMarker(rec.dc(), kCarArrow, kRed, kBlack, 100, 100, 117, 127), 0);
  const auto polygons = rec.Of(DrawOp::Polygon);
  ASSERT_EQ(polygons.size(), 1u);
  // The box starts inside out, so the first point replaces all four edges and the result is the
  // true extent of the polygon.
  RECT box{1000, 1000, -1000, -1000};
  for (const POINT& p : polygons[0]->points) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
  }
  // Tip up at the box's top, tail at its bottom, as broad as the box.
  EXPECT_EQ(polygons[0]->points[0].x, 108);
  // The middle row of the box is 113; 13 rows up and down from it are 100 for the tip and 126 for
  // the tail, the last row within a bottom edge of 127.
  EXPECT_EQ(polygons[0]->points[0].y, 100);
  EXPECT_GE(box.left, 100);
  EXPECT_LE(box.right, 117);
  EXPECT_EQ(box.bottom, 126);
  EXPECT_EQ(polygons[0]->pen.lopnColor, kBlack);
  EXPECT_EQ(polygons[0]->brush.lbColor, kRed);
}

TEST_F(CarMarker, TheCarPictureIsCentredOnTheBox) {
  MapRenderer r;
  ASSERT_EQ(r.Init(0), 0);
  rtest::Canvas canvas(240, 240);
  EXPECT_EQ(r.DrawCarMarker(canvas.dc(), kCarPicture, kRed, kBlack, 100, 100, 117, 127), 0);
  // Pointing up: 17 wide around x = 108, 27 high around y = 113.
  int left = 1000, right = -1, top = 1000, bottom = -1;
  // Finds the extent of the picture from the pixels that are no longer white. The starting values
  // lie outside the canvas, so an empty picture would fail the checks below by a wide margin.
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 240; ++x) {
      if (canvas.At(x, y) == kWhite) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_NEAR((left + right) / 2.0, 108.0, 1.0);
  EXPECT_NEAR((top + bottom) / 2.0, 113.0, 1.0);
  // The table is 27 wide and 17 high, and pointing up swaps the two. One pixel of slack allows for
  // the rounding of turned samples.
  EXPECT_NEAR(bottom - top + 1, 27, 1);
  EXPECT_NEAR(right - left + 1, 17, 1);
}

// ---------------------------------------------------------------------------
// Guidance screen

class GuidanceTest : public testing::Test {
 protected:
  // The strings must be registered before a test draws, as the route states and the bookmark
  // caption are looked up while drawing.
  void SetUp() override { RegisterTexts(); }
  rtest::ScreenScope screen_{240, 320, 96};
  MapRenderer r_;
  rtest::Recorder rec_;
};

TEST_F(GuidanceTest, ScreenShowsProgressManoeuvreAndDistance) {
  const GuideState s = State(1000, 250, 50, 0, 1, 0);
  ASSERT_EQ(r_.DrawGuidanceScreen(rec_.dc(), &s, 0, 0, 240, 320), 0);
  const auto fills = rec_.Of(DrawOp::FillRect);
  // The first fill is the background of the whole area, the second the covered part of the bar.
  // The order matters, since the background would wipe out a bar filled earlier.
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0]->brush.lbColor, kWhite);
  EXPECT_EQ(fills[0]->rect.right, 240);
  EXPECT_EQ(fills[0]->rect.bottom, 320);
  // The bar is (3, 3, 237, 43); a quarter of its 234 pixels is red.
  EXPECT_EQ(fills[1]->brush.lbColor, kRed);
  EXPECT_EQ(fills[1]->rect.left, 3);
  EXPECT_EQ(fills[1]->rect.top, 3);
  // 250 of 1000 on 234 pixels is 58.5, cut to 58.
  EXPECT_EQ(fills[1]->rect.right, 3 + 58);
  EXPECT_EQ(fills[1]->rect.bottom, 43);

  const auto rects = rec_.Of(DrawOp::Rectangle);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0]->rect.bottom, 43);
  // The panel begins 4 below the bar's bottom at 43 and ends 3 above the bottom of the screen, the
  // same margin the bar has at the top.
  EXPECT_EQ(rects[1]->rect.top, 47);
  EXPECT_EQ(rects[1]->rect.bottom, 317);

  const auto texts = rec_.Of(DrawOp::TextOut);
  ASSERT_EQ(texts.size(), 2u);
  // The upper text is the whole length with six digits, the lower one the distance to the turn
  // with five. Both start 40 left of the middle in spite of their different lengths.
  EXPECT_EQ(texts[0]->text, u"001000");
  EXPECT_EQ(texts[0]->points[0].x, 120 - 40);
  EXPECT_EQ(texts[0]->points[0].y, 6);
  EXPECT_EQ(texts[1]->text, u"00050");
  EXPECT_EQ(texts[1]->points[0].x, 120 - 40);
  EXPECT_EQ(texts[1]->points[0].y, 317 - 40);
  for (const DrawCall* t : texts) {
    EXPECT_EQ(t->textColor, kBlue);
    EXPECT_EQ(t->bkMode, TRANSPARENT);
    EXPECT_EQ(std::u16string(t->font.lfFaceName), u"Arial Cyr");
    // 20 points * 96 / 72 = 26.7, rounded to 27. The minus sign asks GDI for the character height
    // without the internal leading.
    EXPECT_EQ(t->font.lfHeight, -27);  // 200 tenths of a point at 96 dpi
    EXPECT_EQ(t->font.lfWeight, 400);
  }

  // Five ticks under the bar, then the two cross lines of the panel.
  const auto lines = rec_.Of(DrawOp::LineTo);
  ASSERT_EQ(lines.size(), 7u);
  // The step is a quarter of 234 cut to 58. Four such steps would end at 235, so the last tick is
  // set on the bar's right edge less one, 236, instead.
  const int ticks[5] = {3, 61, 119, 177, 236};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(lines[i]->points[0].x, ticks[i]);
    EXPECT_EQ(lines[i]->points[0].y, 43);
    EXPECT_EQ(lines[i]->points[1].y, 37);
  }
  // The arrow: straight on points up, centred in the area above the text.
  const auto arrows = rec_.Of(DrawOp::Polygon);
  ASSERT_EQ(arrows.size(), 1u);
  // The area for the arrow runs from the panel's top at 47 down to 281, which leaves the bottom 36
  // rows for the text; its middle is row 164.
  const POINT c{120, (47 + 281) / 2};
  EXPECT_EQ(arrows[0]->points[0].x, c.x);
  EXPECT_LT(arrows[0]->points[0].y, c.y);
  EXPECT_EQ(arrows[0]->brush.lbColor, kRed);
  // The upright line of the cross passes through the arrow's centre column, and the level one
  // through its centre row.
  EXPECT_EQ(lines[5]->points[0].x, c.x);
  EXPECT_EQ(lines[6]->points[0].y, c.y);
}

TEST_F(GuidanceTest, ScreenStatesAndAnEmptyRoute) {
  struct Case {
    int state;
    std::u16string bottom;
  };
  // State 1 replaces the distance by the off-route text and state 2 by the end-of-route text.
  // State 5 stands for values without a text of their own, which fall back to the distance as
  // state 0 does.
  const Case cases[] = {{1, u"[41298]"}, {2, u"[41299]"}, {0, u"00007"}, {5, u"00007"}};
  for (const Case& c : cases) {
    // The recorder gathers calls until it is cleared, and the counts below are meant for one case
    // alone.
    rec_.Clear();
    const GuideState s = State(0, 0, 7, 0, 1, c.state);
    ASSERT_EQ(r_.DrawGuidanceScreen(rec_.dc(), &s, 0, 0, 240, 320), 0);
    EXPECT_EQ(Texts(rec_), (std::vector<std::u16string>{u"000000", c.bottom}));
    // A route of length 0 leaves the bar empty.
    EXPECT_EQ(rec_.Of(DrawOp::FillRect).size(), 1u);
  }
  EXPECT_EQ(r_.DrawGuidanceScreen(rec_.dc(), nullptr, 0, 0, 240, 320), -1);
}

TEST_F(GuidanceTest, ScreenProgressStaysInsideTheBar) {
  const GuideState s = State(1000, 5000, 7, 0, 1, 0);
  ASSERT_EQ(r_.DrawGuidanceScreen(rec_.dc(), &s, 0, 0, 240, 320), 0);
  const auto fills = rec_.Of(DrawOp::FillRect);
  ASSERT_EQ(fills.size(), 2u);
  // Unlimited, 5000 of 1000 would put the edge at 3 + 5 * 234 = 1173; it is held at the bar's
  // right edge.
  EXPECT_EQ(fills[1]->rect.right, 237);
}

TEST_F(GuidanceTest, TurnAngleKeepsItsSign) {
  // -100 + 90 = -10 degrees: just right of straight on, pointing slightly
  // down the screen.
  const GuideState s = State(1000, 0, 7, -100, 1, 0);
  ASSERT_EQ(r_.DrawGuidanceScreen(rec_.dc(), &s, 0, 0, 240, 320), 0);
  const auto arrows = rec_.Of(DrawOp::Polygon);
  ASSERT_EQ(arrows.size(), 1u);
  const POINT tip = arrows[0]->points[0];
  const POINT c{120, (47 + 281) / 2};
  // Screen y grows downwards, so the difference is negated to get the usual counter-clockwise
  // angle. An angle treated as unsigned or without its sign would give another direction, such as
  // 190 degrees for +100.
  const double direction = std::atan2(-(tip.y - c.y), tip.x - c.x) * 180.0 / kPi;
  // The tip is rounded to whole pixels, so the direction can be read back to about one degree
  // only.
  EXPECT_NEAR(direction, -10.0, 1.0);
}

TEST_F(GuidanceTest, CompactBoxTextsArrowAndCross) {
  const GuideState s = State(1000, 250, 50, 90, 1, 0);
  // The last two arguments are the switch for an outline in the context's own pen, off here, and
  // the one for the cross lines, on here.
  ASSERT_EQ(r_.DrawGuidanceBox(rec_.dc(), &s, 10, 10, 110, 90, kGreen, kRed, kBlack, 0, 1), 0);
  // Translucent rounded frame of the background colour.
  const auto frames = rec_.Of(DrawOp::RoundRect);
  ASSERT_EQ(frames.size(), 1u);
  // R2_MASKPEN combines the drawing colour with the pixels already there by a bitwise AND, so the
  // map stays visible, darkened, under the box.
  EXPECT_EQ(frames[0]->rop2, R2_MASKPEN);
  EXPECT_EQ(frames[0]->brush.lbColor, kGreen);
  EXPECT_EQ(frames[0]->pen.lopnColor, kGreen);
  EXPECT_EQ(frames[0]->corner.cx, 10);
  EXPECT_EQ(frames[0]->corner.cy, 8);

  // u = 20: the remaining distance on top, the next turn below.
  const auto texts = rec_.Of(DrawOp::TextOut);
  ASSERT_EQ(texts.size(), 2u);
  // Seven digits for what is left of the route, 1000 - 250. The text starts 3 below the box's top,
  // and the lower one 20 above its bottom.
  EXPECT_EQ(texts[0]->text, u"0000750");
  EXPECT_EQ(texts[0]->points[0].x, 60 - 30);
  EXPECT_EQ(texts[0]->points[0].y, 13);
  EXPECT_EQ(texts[1]->text, u"00050");
  EXPECT_EQ(texts[1]->points[0].x, 60 - 22);
  EXPECT_EQ(texts[1]->points[0].y, 70);
  // The translucent mode of the frame must have ended by now, or the arrow drawn in the same
  // context would be blended with the map too.
  EXPECT_EQ(texts[0]->rop2, R2_COPYPEN);
  EXPECT_EQ(std::u16string(texts[0]->font.lfFaceName), u"Tahoma");
  EXPECT_EQ(texts[0]->font.lfWeight, 700);
  // 10 points * 96 / 72 = 13.3, rounded to 13.
  EXPECT_EQ(texts[0]->font.lfHeight, -13);  // 100 tenths of a point
  EXPECT_EQ(texts[0]->textColor, kBlack);

  // Arrow area (10, 26, 110, 72): size 40 by 20 around (60, 49); turn 90
  // points left.
  const auto arrows = rec_.Of(DrawOp::Polygon);
  ASSERT_EQ(arrows.size(), 1u);
  // The route's angle counts from straight on, and the arrow's from the right, so 90 is added: 90
  // + 90 = 180 points left, half the length of 40 from the centre.
  EXPECT_EQ(arrows[0]->points[0].x, 60 - 20);
  EXPECT_EQ(arrows[0]->points[0].y, 49);
  EXPECT_EQ(arrows[0]->brush.lbColor, kRed);
  const auto lines = rec_.Of(DrawOp::LineTo);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->points[0].x, 60);
  EXPECT_EQ(lines[0]->points[0].y, 26);
  EXPECT_EQ(lines[0]->points[1].y, 72);
  // The level line stops 4 short of the box at both sides, while the upright one spans the arrow
  // area from 26 to 72.
  EXPECT_EQ(lines[1]->points[0].x, 14);
  EXPECT_EQ(lines[1]->points[1].x, 106);
  EXPECT_EQ(lines[1]->points[0].y, 49);
}

TEST_F(GuidanceTest, CompactBoxStatesAndFrame) {
  struct Case {
    int state;
    int bound;
    std::vector<std::u16string> texts;
  };
  // A fully covered route shows seven zeros in each case. The second text changes with the state:
  // the off-route text for 1, none at all for 2, and the distance to the turn for 3.
  const Case cases[] = {
      {1, 0, {u"0000000", u"[41298]"}},
      {2, 1, {u"0000000"}},
      {3, 0, {u"0000000", u"00100"}},
  };
  // A known pen is put into the context so that the end of the test can tell whether it came back.
  const HGDIOBJ dcPen = GetStockObject(BLACK_PEN);
  SelectObject(rec_.hdc(), dcPen);
  for (const Case& c : cases) {
    rec_.Clear();
    const GuideState s = State(500, 500, 100, 0, 1, c.state);
    ASSERT_EQ(r_.DrawGuidanceBox(rec_.dc(), &s, 0, 0, 100, 80, kGreen, kRed, kBlack, c.bound, 0), 0);
    EXPECT_EQ(Texts(rec_), c.texts) << "state " << c.state;
    EXPECT_TRUE(rec_.Of(DrawOp::LineTo).empty());
    // With bound the DC's own pen outlines the frame.
    const DrawCall* frame = rec_.Of(DrawOp::RoundRect)[0];
    EXPECT_EQ(frame->pen.lopnColor, c.bound != 0 ? kBlack : kGreen);
  }
  // The box selects pens and changes the raster mode; leaving either behind would alter whatever
  // the caller draws next.
  EXPECT_EQ(GetCurrentObject(rec_.hdc(), OBJ_PEN), dcPen);
  EXPECT_EQ(GetROP2(rec_.hdc()), R2_COPYPEN);
}

TEST_F(GuidanceTest, BookmarkBoxDrawsOnlyWhatItIsGiven) {
  // The two values of -1 stand for no direction and no distance, and leave out the arrow and the
  // lower text. The name given takes the place of the standard caption.
  ASSERT_EQ(r_.DrawBookmarkBox(rec_.dc(), u"Дом", -1, -1, 0, 0, 100, 80, kGreen, kRed, kBlack, 0, 0), 0);
  EXPECT_EQ(Texts(rec_), (std::vector<std::u16string>{u"Дом"}));
  EXPECT_EQ(rec_.Of(DrawOp::RoundRect).size(), 1u);
  EXPECT_TRUE(rec_.Of(DrawOp::Polygon).empty());
  EXPECT_EQ(rec_.Of(DrawOp::TextOut)[0]->points[0].x, 50 - 40);

  rec_.Clear();
  // A null name falls back to the caption from the string table, and 1234 is padded to seven
  // digits.
  ASSERT_EQ(r_.DrawBookmarkBox(rec_.dc(), nullptr, 90, 1234, 0, 0, 100, 80, kGreen, kRed, kBlack, 0, 1), 0);
  EXPECT_EQ(Texts(rec_), (std::vector<std::u16string>{u"[41567]", u"0001234"}));
  EXPECT_EQ(rec_.Of(DrawOp::TextOut)[1]->points[0].x, 50 - 30);
  EXPECT_EQ(rec_.Of(DrawOp::TextOut)[1]->points[0].y, 80 - 20);
  // 90 degrees without a shift: the arrow points up.
  const auto arrows = rec_.Of(DrawOp::Polygon);
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_EQ(arrows[0]->points[0].x, 50);
  // The arrow area is rows 16 to 62 of the box, with its middle at 39, and the tip is half the
  // length of 40 above it. In the guidance boxes 0 points up; here 90 does.
  EXPECT_EQ(arrows[0]->points[0].y, 39 - 20);
  EXPECT_EQ(rec_.Of(DrawOp::LineTo).size(), 2u);
}

// Adds the seven turn pictures to the texts. The set is not an argument of DrawManoeuvreBox, yet
// emptying it stops the picture, so the two meet through shared state that each test has to set up
// and clear.
class ManoeuvreBox : public GuidanceTest {
 protected:
  // A different colour for each index from 0 to 6, so that a single pixel tells which picture was
  // drawn: index 3 gives (110, 140, 90).
  static COLORREF PictureColour(int i) { return RGB(20 + 30 * i, 200 - 20 * i, 90); }
  void SetUp() override {
    GuidanceTest::SetUp();
    for (int i = 0; i < 7; ++i) {
      rtest::AddResource(ResKind::Bitmap, 64100 + i, rtest::MakeBmp(70, 70, rtest::Solid(PictureColour(i))));
    }
    // The resources must exist before they are loaded into the set, so this follows the loop.
    ASSERT_EQ(LoadSignBitmapSet(&set_, 64100, 7, 1), 0);
  }
  void TearDown() override { set_.RemoveAll(); }
  SignSet set_;
};

TEST_F(ManoeuvreBox, PictureOfTheTurnClassClippedToTheBox) {
  rtest::Canvas canvas(200, 200);
  // Class 4 (right) is picture 3.
  const GuideState s = State(0, 0, 999, 0, 4, 0);
  ASSERT_EQ(r_.DrawManoeuvreBox(canvas.dc(), &s, 10, 10, 70, 90), 0);
  EXPECT_EQ(canvas.At(10, 10), PictureColour(3));
  // The last column and row of the picture, counted from its corner at (10, 10); the next two
  // checks step one further and find it ended.
  EXPECT_EQ(canvas.At(10 + 57, 10 + 69), PictureColour(3));
  // 58 wide (the box less 2), 70 high (the picture).
  EXPECT_NE(canvas.At(10 + 58, 30), PictureColour(3));
  EXPECT_NE(canvas.At(30, 10 + 70), PictureColour(3));
  // The blue box around it.
  EXPECT_EQ(canvas.At(68, 60), 0xC85418u);
}

TEST_F(ManoeuvreBox, DistanceInMetresOrKilometres) {
  struct Case {
    int distance;
    int state;
    std::u16string text;
    int x;
  };
  // Box (0, 0, 60, 80): the strip k = 20 high under the square.
  const Case cases[] = {
      {999, 0, u" 999 m", 30 - 22}, {5, 0, u" 005 m", 30 - 22},     {1234, 0, u"  1.2 km", 30 - 30},
      {25990, 0, u" 25.9 km", 0},   {1234, 1, u"[41298]", 30 - 22},
  };
  // Below 1000 the distance is in metres with three digits. Above that it is in kilometres with
  // one decimal, cut and not rounded: 25990 gives 25.9 where rounding would give 26.0. State 1
  // puts its text in place of the distance, whatever that is.
  for (const Case& c : cases) {
    rec_.Clear();
    const GuideState s = State(0, 0, c.distance, 0, -1, c.state);
    ASSERT_EQ(r_.DrawManoeuvreBox(rec_.dc(), &s, 0, 0, 60, 80), 0);
    const auto texts = rec_.Of(DrawOp::TextOut);
    ASSERT_EQ(texts.size(), 1u) << c.distance;
    EXPECT_EQ(texts[0]->text, c.text);
    EXPECT_EQ(texts[0]->points[0].x, c.x) << c.distance;
    EXPECT_EQ(texts[0]->points[0].y, 80 - 18);
    EXPECT_EQ(texts[0]->textColor, kWhite);
    EXPECT_EQ(texts[0]->font.lfHeight, -13);
  }
  // The recording now holds the last case alone, so one box and one blit are expected rather than
  // five.
  const auto boxes = rec_.Of(DrawOp::Rectangle);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]->pen.lopnColor, kBlack);
  EXPECT_EQ(boxes[0]->brush.lbColor, 0xC85418u);
  // A turn class of -1 still results in one picture being copied.
  EXPECT_EQ(rec_.Of(DrawOp::BitBlt).size(), 1u);
}

TEST_F(ManoeuvreBox, NoTextStripNoTextAndNoPictureNoBlit) {
  // Wider than tall: no room for text and no font of zero size.
  const GuideState s = State(0, 0, 500, 0, 0, 0);
  // The strip for the text is the height less the width, here 60 - 80 = -20, so the distance of
  // 500 has nowhere to go.
  ASSERT_EQ(r_.DrawManoeuvreBox(rec_.dc(), &s, 0, 0, 80, 60), 0);
  EXPECT_TRUE(rec_.Of(DrawOp::TextOut).empty());
  // The end of the route has no text either.
  rec_.Clear();
  const GuideState end = State(0, 0, 500, 0, 0, 2);
  ASSERT_EQ(r_.DrawManoeuvreBox(rec_.dc(), &end, 0, 0, 60, 80), 0);
  EXPECT_TRUE(rec_.Of(DrawOp::TextOut).empty());
  // Without the set: the box and its text only.
  set_.RemoveAll();
  rec_.Clear();
  ASSERT_EQ(r_.DrawManoeuvreBox(rec_.dc(), &s, 0, 0, 60, 80), 0);
  EXPECT_TRUE(rec_.Of(DrawOp::BitBlt).empty());
  EXPECT_EQ(rec_.Of(DrawOp::Rectangle).size(), 1u);
  EXPECT_EQ(Texts(rec_), (std::vector<std::u16string>{u" 500 m"}));
}

// ---------------------------------------------------------------------------
// Panels

class PanelTest : public testing::Test {
 protected:
  rtest::ScreenScope screen_{240, 320, 96};
  MapRenderer r_;
  rtest::Recorder rec_;
};

TEST_F(PanelTest, LevelBarFillsUpToTheLevels) {
  // Level 3 and level 1 of 5 cells, in a box 100 wide, so a cell takes 20. Cells below the second
  // level are red, those from there up to the first level green, and the rest stay empty.
  ASSERT_EQ(r_.DrawLevelBar(rec_.dc(), 3, 1, 5, 0, 0, 100, 20, kWhite, kGreen, kRed, 0), 0);
  const auto rects = rec_.Of(DrawOp::Rectangle);
  ASSERT_EQ(rects.size(), 4u);
  EXPECT_EQ(rects[0]->rop2, R2_MASKPEN);  // the frame
  EXPECT_EQ(rects[0]->rect.right, 100);
  const int lefts[3] = {0, 20, 40};
  const COLORREF colours[3] = {kRed, kGreen, kGreen};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rects[i + 1]->rect.left, lefts[i]);
    EXPECT_EQ(rects[i + 1]->rect.right, lefts[i] + 20);
    EXPECT_EQ(rects[i + 1]->brush.lbColor, colours[i]);
    EXPECT_EQ(rects[i + 1]->rop2, R2_COPYPEN);
  }
  // Cells 3 and 4 are only outlined; the last edge is right - 1.
  const auto lines = rec_.Of(DrawOp::LineTo);
  // An empty cell records two upright lines, its left and its right edge, so the shared edge at 80
  // appears twice. The last one moves in from 100 to 99, because the box does not include its
  // right edge.
  ASSERT_EQ(lines.size(), 4u);
  const int xs[4] = {60, 80, 80, 99};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i]->points[0].x, xs[i]);
}

TEST_F(PanelTest, TranslucentFrameDarkensTheMapUnderIt) {
  rtest::Canvas canvas(60, 40, 0x3366CC);
  ASSERT_EQ(r_.DrawLevelBar(canvas.dc(), 0, 0, 0, 10, 10, 50, 30, 0x0F0FF0, kGreen, kRed, 0), 0);
  // By channel 0x33 & 0x0F = 0x03, 0x66 & 0x0F = 0x06 and 0xCC & 0xF0 = 0xC0, which makes
  // 0x0306C0.
  EXPECT_EQ(canvas.At(30, 20), 0x3366CCu & 0x0F0FF0u);
  EXPECT_EQ(canvas.At(10, 10), 0x3366CCu & 0x0F0FF0u);  // the edge too: no frame shows
  EXPECT_EQ(canvas.At(5, 5), 0x3366CCu);
  // With bound the DC's black pen draws a frame.
  ASSERT_EQ(r_.DrawLevelBar(canvas.dc(), 0, 0, 0, 10, 10, 50, 30, 0x0F0FF0, kGreen, kRed, 1), 0);
  // Black ANDed with anything stays black, so the outline is solid even in the translucent mode.
  EXPECT_EQ(canvas.At(10, 20), kBlack);
}

TEST_F(PanelTest, LevelBarLevelsOutsideTheCells) {
  struct Case {
    int a, b, cells;
    std::size_t filled, lines;
  };
  const Case cases[] = {
      {3, 1, 0, 0, 0},    // no cells: only the frame
      {-2, -5, 4, 0, 8},  // nothing reached
      {9, 9, 4, 4, 0},    // above the count: all filled
      {2, 7, 4, 2, 4},
  };
  // The first level alone decides how many cells are filled: with 2 and 7 of 4 just two are,
  // although the second level is higher. The remaining cells give two lines each, as in 4 - 2 = 2
  // cells and 4 lines.
  for (const Case& c : cases) {
    rec_.Clear();
    ASSERT_EQ(r_.DrawLevelBar(rec_.dc(), c.a, c.b, c.cells, 0, 0, 100, 20, kWhite, kGreen, kRed, 0), 0);
    // The added 1 is the frame, which is drawn even when there are no cells.
    EXPECT_EQ(rec_.Of(DrawOp::Rectangle).size(), 1 + c.filled) << c.a << "," << c.b << "," << c.cells;
    EXPECT_EQ(rec_.Of(DrawOp::LineTo).size(), c.lines) << c.a << "," << c.b << "," << c.cells;
  }
}

TEST_F(PanelTest, ScaleBoxFormatsAndTextSizes) {
  struct Case {
    double metres;
    std::u16string text;
    int height;  // pixels of the font for a 100-pixel box
  };
  const Case cases[] = {
      {0.05, u"0.050m", -51}, {0.5, u"0.50m", -51},  {5.0, u"5.0m", -51},     {12.0, u"12m", -51},
      {99.9, u"100m", -51},   {100.0, u"100m", -49}, {1000.0, u"1000m", -47}, {10000.0, u"10000m", -43},
  };
  // The number of decimals falls as the value grows, from three at 0.05 to none at 12. The font
  // shrinks from 100 metres on, chosen by the value and not by the text: 99.9 is shown as 100m but
  // keeps height 51, whereas 100.0 gets 49.
  for (const Case& c : cases) {
    rec_.Clear();
    ASSERT_EQ(r_.DrawScaleBox(rec_.dc(), c.metres, 0, 0, 200, 100, kWhite, kBlack, kRed, 0, 0), 0);
    const auto texts = rec_.Of(DrawOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, c.text) << c.metres;
    EXPECT_EQ(texts[0]->font.lfHeight, c.height) << c.metres;
    EXPECT_EQ(texts[0]->points[0].x, 20);
    EXPECT_EQ(texts[0]->points[0].y, 10);
  }
  EXPECT_TRUE(rec_.Of(DrawOp::FillRect).empty());
}

TEST_F(PanelTest, ScaleBoxBar) {
  // The last argument turns on the bar, which is left out in the test before. The bar is divided
  // into quarters of 80 / 4 = 20 pixels, and the first and third are filled.
  ASSERT_EQ(r_.DrawScaleBox(rec_.dc(), 50.0, 0, 0, 80, 40, kWhite, kBlack, kRed, 0, 1), 0);
  const auto fills = rec_.Of(DrawOp::FillRect);
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0]->rect.left, 1);
  EXPECT_EQ(fills[0]->rect.top, 29);
  EXPECT_EQ(fills[0]->rect.right, 21);
  EXPECT_EQ(fills[0]->rect.bottom, 39);
  EXPECT_EQ(fills[1]->rect.left, 41);
  EXPECT_EQ(fills[1]->brush.lbColor, kRed);
  // The outline is a polyline of five points, the last closing it. Unlike a rectangle it has no
  // filling that could cover the quarters already drawn.
  const auto outline = rec_.Of(DrawOp::Polyline);
  ASSERT_EQ(outline.size(), 1u);
  ASSERT_EQ(outline[0]->points.size(), 5u);
  EXPECT_EQ(outline[0]->points[1].x, 79);
  EXPECT_EQ(outline[0]->points[2].y, 39);
}

TEST_F(PanelTest, ZoomSliderPutsTheKnobOnTheTrack) {
  struct Case {
    double low, high, value;
    int y;  // the knob's centre
  };
  // Box (0, 0, 40, 200), end zones 10 %: the track runs from 24 to 176.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {0.0, 1.0, 0.5, 100}, {0.0, 1.0, 0.0, 24}, {0.0, 1.0, 1.0, 176}, {0.0, 1.0, 2.0, 176},
      {0.0, 1.0, -1.0, 24}, {1.0, 1.0, 5.0, 24}, {2.0, 1.0, 1.5, 24},  {0.0, 1.0, nan, 24},
  };
  // A value inside the range is placed in proportion: 24 + 0.5 * 152 = 100. Values beyond it stop
  // at the ends of the track. An empty or reversed range goes to the start, and so does NaN, which
  // compares false with everything and would slip through a plain check against the limits.
  for (const Case& c : cases) {
    rec_.Clear();
    std::int32_t l = 0, t = 0, rr = 0, b = 0;
    ASSERT_EQ(r_.DrawZoomSlider(rec_.dc(), 10, c.low, c.high, c.value, 0, 0, 40, 200, kWhite, kBlack, kGreen, kRed,
                                kBlue, 0, 0, &l, &t, &rr, &b),
              0);
    // The knob is 20 wide and 5 high; the outputs are the rectangle drawn.
    const auto fills = rec_.Of(DrawOp::FillRect);
    // Two strokes for the plus, one for the minus, the track and the knob. The knob comes last so
    // that it lies on top of the track.
    ASSERT_EQ(fills.size(), 5u);
    const DrawCall* knob = fills[4];
    EXPECT_EQ(knob->brush.lbColor, kBlue);
    // Five rows around the centre are the centre itself and two on either side, so the top is c.y
    // - 2 and the exclusive bottom c.y + 3.
    EXPECT_EQ(knob->rect.top, c.y - 2) << c.value;
    EXPECT_EQ(l, knob->rect.left);
    EXPECT_EQ(t, knob->rect.top);
    EXPECT_EQ(rr, knob->rect.right);
    EXPECT_EQ(b, knob->rect.bottom);
    EXPECT_EQ(rr - l, 20);
    EXPECT_EQ(b - t, 5);
  }
  // Signs and track.
  const auto fills = rec_.Of(DrawOp::FillRect);
  EXPECT_EQ(fills[0]->brush.lbColor, kGreen);  // plus, upright stroke
  // The upright stroke is 6 wide around the middle column 20 of a box 40 wide.
  EXPECT_EQ(fills[0]->rect.left, 17);
  EXPECT_EQ(fills[0]->rect.top, 1);
  EXPECT_EQ(fills[0]->rect.right, 23);
  EXPECT_EQ(fills[0]->rect.bottom, 19);
  EXPECT_EQ(fills[2]->brush.lbColor, kRed);  // minus
  EXPECT_EQ(fills[2]->rect.top, 200 - 4 - 10 - 3);
  EXPECT_EQ(fills[3]->brush.lbColor, kBlack);  // track
  EXPECT_EQ(fills[3]->rect.top, 24);
  EXPECT_EQ(fills[3]->rect.bottom, 176);
  // Null outputs are allowed.
  EXPECT_EQ(r_.DrawZoomSlider(rec_.dc(), 10, 0, 1, 0, 0, 0, 40, 200, kWhite, kBlack, kGreen, kRed, kBlue, 0, 0, nullptr,
                              nullptr, nullptr, nullptr),
            0);
}

TEST_F(PanelTest, TextBoxClipsItsText) {
  ASSERT_EQ(r_.DrawTextBox(rec_.dc(), u"Улица", 0, 0, 100, 20, 0, kGreen, kBlack, 0, 0, nullptr), 0);
  const auto boxes = rec_.Of(DrawOp::RoundRect);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]->corner.cx, 10);
  EXPECT_EQ(boxes[0]->rop2, R2_COPYPEN);  // opaque
  EXPECT_EQ(boxes[0]->brush.lbColor, kGreen);
  EXPECT_EQ(boxes[0]->pen.lopnColor, kGreen);
  const auto texts = rec_.Of(DrawOp::TextOut);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, u"Улица");
  // Clipping cuts a long text off at the inner rectangle, 5 from the sides and 2 from top and
  // bottom. ETO_OPAQUE is absent, so the text does not paint its own background over the box.
  EXPECT_EQ(texts[0]->flags, static_cast<UINT>(ETO_CLIPPED));
  EXPECT_EQ(texts[0]->rect.left, 5);
  EXPECT_EQ(texts[0]->rect.top, 2);
  EXPECT_EQ(texts[0]->rect.right, 95);
  EXPECT_EQ(texts[0]->rect.bottom, 18);
  EXPECT_EQ(texts[0]->points[0].x, 5);
  EXPECT_EQ(texts[0]->points[0].y, 2);
  EXPECT_EQ(std::u16string(texts[0]->font.lfFaceName), u"Tahoma");
  EXPECT_EQ(texts[0]->font.lfHeight, -13);

  rec_.Clear();
  // This call names a font instead of taking Tahoma, and asks for an outline, which then no longer
  // has the colour of the filling.
  ASSERT_EQ(r_.DrawTextBox(rec_.dc(), u"A", 0, 0, 100, 20, 0, kGreen, kBlack, 1, 0, u"Arial"), 0);
  EXPECT_EQ(std::u16string(rec_.Of(DrawOp::TextOut)[0]->font.lfFaceName), u"Arial");
  EXPECT_NE(rec_.Of(DrawOp::RoundRect)[0]->pen.lopnColor, kGreen);

  rec_.Clear();
  ASSERT_EQ(r_.DrawTextBox(rec_.dc(), u"", 0, 0, 100, 20, 0, kGreen, kBlack, 0, 0, nullptr), 0);
  ASSERT_EQ(r_.DrawTextBox(rec_.dc(), nullptr, 0, 0, 100, 20, 0, kGreen, kBlack, 0, 0, nullptr), 0);
  // An empty and a null text each leave the plain box, so two calls make up the whole recording.
  EXPECT_EQ(rec_.Calls().size(), 2u);
  EXPECT_TRUE(rec_.Of(DrawOp::TextOut).empty());
}

TEST_F(PanelTest, IconButtonRingOrDarkening) {
  rtest::AddResource(ResKind::Icon, 64200, rtest::MakePng(32, 32, rtest::Solid(kRed)));
  IconTable* table = r_.GetIconTable();
  // The table belongs to the renderer and is changed in place. A count of 2 makes indexes 0 and 1
  // valid, the second one for an entry that has no icon.
  table->Count = 2;
  table->Entries[0] = IconEntry{LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(64200)), nullptr, 32, 32};
  table->Entries[1] = IconEntry{nullptr, nullptr, 0, 0};

  // With the flag at 0 the white ring is drawn first and the icon on top of it.
  ASSERT_EQ(r_.DrawIconButton(rec_.dc(), 0, 0, 10, 10, 42, 42, 128), 0);
  ASSERT_EQ(rec_.Calls().size(), 2u);
  EXPECT_EQ(rec_.Calls()[0].op, DrawOp::Ellipse);
  EXPECT_EQ(rec_.Calls()[0].pen.lopnColor, kWhite);
  EXPECT_EQ(rec_.Calls()[0].pen.lopnWidth.x, 2);
  EXPECT_EQ(rec_.Calls()[1].op, DrawOp::DrawIcon);
  EXPECT_EQ(rec_.Calls()[1].rect.left, 10);
  EXPECT_EQ(rec_.Calls()[1].rect.right, 42);

  rec_.Clear();
  ASSERT_EQ(r_.DrawIconButton(rec_.dc(), 0, 1, 10, 10, 42, 42, 128), 0);
  ASSERT_EQ(rec_.Calls().size(), 2u);
  EXPECT_EQ(rec_.Calls()[0].op, DrawOp::DrawIcon);
  // With the flag at 1 the order is reversed: darkening works on the pixels already present, so
  // the icon has to be there before the ellipse. The level of 128 goes into all three channels,
  // and 0xFF & 0x80 leaves 0x80.
  EXPECT_EQ(rec_.Calls()[1].op, DrawOp::Ellipse);
  EXPECT_EQ(rec_.Calls()[1].rop2, R2_MASKPEN);
  EXPECT_EQ(rec_.Calls()[1].pen.lopnColor, kBlack);
  EXPECT_EQ(rec_.Calls()[1].brush.lbColor, RGB(128, 128, 128));
  EXPECT_EQ(GetROP2(rec_.hdc()), R2_COPYPEN);

  // An entry without an icon still gets its ring; bad indexes nothing.
  rec_.Clear();
  r_.DrawIconButton(rec_.dc(), 1, 0, 10, 10, 42, 42, 128);
  EXPECT_EQ(rec_.Calls().size(), 1u);
  rec_.Clear();
  // An index equal to the count and a negative one are both passed over with a result of 0, not
  // reported as an error.
  EXPECT_EQ(r_.DrawIconButton(rec_.dc(), 2, 0, 10, 10, 42, 42, 128), 0);
  EXPECT_EQ(r_.DrawIconButton(rec_.dc(), -1, 0, 10, 10, 42, 42, 128), 0);
  EXPECT_TRUE(rec_.Calls().empty());
}

// Builds a chart with bars 10 wide and at most 40 high. The count normally follows from the list;
// passing one overrides it, which lets a test claim more bars than it filled in. The list must not
// be longer than the Bars array.
BarChart Chart(std::int32_t x, std::int32_t y, std::initializer_list<BarChart::Bar> bars, int count = -1) {
  // The braces set everything to zero, so bars claimed by the count but not given have the value
  // 0.
  BarChart c{};
  int n = 0;
  for (const BarChart::Bar& b : bars) c.Bars[n++] = b;
  c.Count = count >= 0 ? count : n;
  c.X = x;
  c.Y = y;
  c.BarWidth = 10;
  c.MaxHeight = 40;
  return c;
}

TEST_F(PanelTest, BarChartsScaleToTheTallestBarOfAll) {
  BarChartArray charts;
  charts.Append(Chart(50, 100, {{2.0, kRed}, {4.0, kGreen}}));
  charts.Append(Chart(100, 100, {{1.0, kBlue}, {0.01, kRed}}));
  // The identity transform leaves the chart positions as pixels, so x is the first bar's left edge
  // and y the line the bars stand on.
  ASSERT_EQ(r_.DrawBarCharts(rec_.dc(), kIdentityTransform, &charts), 0);
  const auto fills = rec_.Of(DrawOp::FillRect);
  ASSERT_EQ(fills.size(), 4u);
  struct Bar {
    int left, top;
    COLORREF colour;
  };
  // The tallest bar of both charts is 4.0 and gets the full 40 pixels, so 2.0 gets 20 and 1.0 gets
  // 10, although it is the tallest of its own chart. 0.01 would come to 0.1 pixel.
  const Bar bars[4] = {{50, 80, kRed}, {60, 60, kGreen}, {100, 90, kBlue}, {110, 99, kRed}};  // the last at least 1
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(fills[i]->rect.left, bars[i].left);
    EXPECT_EQ(fills[i]->rect.top, bars[i].top);
    EXPECT_EQ(fills[i]->rect.bottom, 100);
    EXPECT_EQ(fills[i]->rect.right, bars[i].left + 10);
    EXPECT_EQ(fills[i]->brush.lbColor, bars[i].colour);
  }
  // The values are rounded to whole numbers and padded to three places, so 0.01 reads as 0. They
  // stand one pixel below the bars in the bar's own colour.
  EXPECT_EQ(Texts(rec_), (std::vector<std::u16string>{u"  2", u"  4", u"  1", u"  0"}));
  EXPECT_EQ(rec_.Of(DrawOp::TextOut)[1]->textColor, kGreen);
  EXPECT_EQ(rec_.Of(DrawOp::TextOut)[1]->points[0].y, 101);
}

TEST_F(PanelTest, BarChartsCountIsHeldToSevenAndZeroDrawsNothing) {
  BarChartArray charts;
  charts.Append(Chart(50, 100, {{1.0, kRed}}, 9));
  ASSERT_EQ(r_.DrawBarCharts(rec_.dc(), kIdentityTransform, &charts), 0);
  // One real bar and six of value 0 are drawn, the latter at the least height; the two beyond
  // seven are dropped.
  EXPECT_EQ(rec_.Of(DrawOp::FillRect).size(), 7u);

  rec_.Clear();
  BarChartArray zero;
  // With a largest value of 0 there is nothing to scale by, so the charts are left out altogether,
  // without even the bars of least height.
  zero.Append(Chart(50, 100, {{0.0, kRed}, {0.0, kRed}}));
  zero.Append(Chart(50, 100, {}));
  ASSERT_EQ(r_.DrawBarCharts(rec_.dc(), kIdentityTransform, &zero), 0);
  BarChartArray none;
  ASSERT_EQ(r_.DrawBarCharts(rec_.dc(), kIdentityTransform, &none), 0);
  // A missing array counts as an empty one and returns 0, unlike the missing guide state or car
  // position, which return -1.
  ASSERT_EQ(r_.DrawBarCharts(rec_.dc(), kIdentityTransform, nullptr), 0);
  EXPECT_TRUE(rec_.Calls().empty());
}

}  // namespace
