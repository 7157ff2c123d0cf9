// Shapes on real pixels: box conventions, lines, polygons, wide and dashed
// pens, raster operations, pattern brushes, clipping of far-off geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/raster.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/gdi/wingdi.h"

namespace {

using namespace gdi::test;

// The canvas as characters: '.' white, 'o' black (pens), 'r' red (brushes),
// '?' anything else.
std::vector<std::string> Chars(const Canvas& c) {
  std::vector<std::string> rows;
  for (int y = 0; y < c.height(); ++y) {
    std::string row;
    for (int x = 0; x < c.width(); ++x) {
      const COLORREF p = c.At(x, y);
      // Any colour outside the three expected ones becomes '?', so a stray blend or wrong channel
      // shows up in the comparison instead of passing for a known one.
      row.push_back(p == kWhite ? '.' : p == kBlack ? 'o' : p == kRed ? 'r' : '?');
    }
    rows.push_back(row);
  }
  return rows;
}

// One row per line, so that a failed comparison prints both drawings as pictures.
std::string Joined(const std::vector<std::string>& rows) {
  std::string s;
  for (const std::string& r : rows) s += r + "\n";
  return s;
}

// Draws with a pen and a brush selected for the call.
void WithPenBrush(HDC dc, HPEN pen, HBRUSH brush, const std::function<void()>& draw) {
  // Takes over both handles: they are deleted at the end, so callers pass freshly made objects and
  // must not use them afterwards.
  HGDIOBJ op = SelectObject(dc, pen);
  HGDIOBJ ob = SelectObject(dc, brush);
  draw();
  // The old objects go back first, because deleting a selected object would be put off.
  SelectObject(dc, op);
  SelectObject(dc, ob);
  DeleteObject(pen);
  DeleteObject(brush);
}

// The box as handed to Rectangle, corners in any order, and the 8 x 6 canvas expected from it in
// the characters of Chars.
struct BoxCase {
  const char* name;
  int l, t, r, b;
  int penStyle;
  std::vector<std::string> expected;
};

TEST(Shapes, RectangleExcludesRightAndBottomAndNormalises) {
  // The box (1, 1)-(6, 5) covers columns 1 to 5 and rows 1 to 4, which leaves a 3 x 2 interior
  // inside the outline. With a null pen the last column and row are dropped as well, giving 4 x 3
  // brush pixels. Equal left and right leave nothing to draw.
  const std::vector<BoxCase> cases = {
      {"pen and brush", 1, 1, 6, 5, PS_SOLID,
       {"........", ".ooooo..", ".orrro..", ".orrro..", ".ooooo..", "........"}},
      {"swapped corners", 6, 5, 1, 1, PS_SOLID,
       {"........", ".ooooo..", ".orrro..", ".orrro..", ".ooooo..", "........"}},
      {"null pen is one pixel smaller", 1, 1, 6, 5, PS_NULL,
       {"........", ".rrrr...", ".rrrr...", ".rrrr...", "........", "........"}},
      {"one pixel wide", 2, 1, 3, 5, PS_SOLID,
       {"........", "..o.....", "..o.....", "..o.....", "..o.....", "........"}},
      {"empty box", 2, 1, 2, 5, PS_SOLID,
       {"........", "........", "........", "........", "........", "........"}},
  };
  for (const BoxCase& k : cases) {
    Canvas c(8, 6);
    WithPenBrush(c.dc(), CreatePen(k.penStyle, 1, kBlack), CreateSolidBrush(kRed),
                 [&] { EXPECT_TRUE(Rectangle(c.dc(), k.l, k.t, k.r, k.b)); });
    EXPECT_EQ(Joined(Chars(c)), Joined(k.expected)) << k.name;
  }
}

TEST(Shapes, FillRectCoversExactlyLeftTopToRightBottomExclusive) {
  Canvas c(8, 6);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{1, 2, 4, 5};
  EXPECT_EQ(FillRect(c.dc(), &r, red), 1);
  EXPECT_EQ(c.InkBox().left, 1);
  EXPECT_EQ(c.InkBox().top, 2);
  EXPECT_EQ(c.InkBox().right, 4);
  EXPECT_EQ(c.InkBox().bottom, 5);
  // Columns 1 to 3 and rows 2 to 4 make 3 x 3 = 9 pixels.
  EXPECT_EQ(c.Count(kRed), 9);
  // Inverted rectangles fill nothing; the raster operation does not apply.
  RECT inverted{6, 5, 5, 0};
  // If FillRect obeyed this mode, the fill of `more` would leave no trace. The final count of 10
  // is the 9 from before plus that single pixel. Unlike Rectangle, FillRect does not swap inverted
  // corners.
  SetROP2(c.dc(), R2_NOP);
  FillRect(c.dc(), &inverted, red);
  RECT more{0, 0, 1, 1};
  FillRect(c.dc(), &more, red);
  EXPECT_EQ(c.Count(kRed), 10);
  DeleteObject(red);
}

// Compares each pixel of the box with its mirror images left to right and top to bottom. The box
// must lie inside rows; an empty one counts as symmetric.
bool MirrorSymmetric(const std::vector<std::string>& rows, RECT box) {
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      // The right edge is exclusive, hence the - 1: in a box from 2 to 18, column 2 pairs with 17.
      const int mx = box.left + box.right - 1 - x;
      const int my = box.top + box.bottom - 1 - y;
      if (rows[y][x] != rows[y][mx] || rows[y][x] != rows[my][x]) return false;
    }
  }
  return true;
}

TEST(Shapes, EllipsesFillTheirBoxSymmetricallyForEverySize) {
  // The largest box ends at column 14 and row 15 of a 16 x 16 canvas, so ink that spills over any
  // edge has a background pixel to land on and widens the ink box. The corners are passed swapped,
  // which tests their normalisation too.
  for (int w = 1; w <= 13; ++w) {
    for (int h = 1; h <= 13; ++h) {
      Canvas c(16, 16);
      WithPenBrush(c.dc(), CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed),
                   [&] { Ellipse(c.dc(), 1 + w, 2 + h, 1, 2); });
      const RECT box = c.InkBox();
      EXPECT_EQ(box.left, 1) << w << "x" << h;
      EXPECT_EQ(box.top, 2) << w << "x" << h;
      EXPECT_EQ(box.right, 1 + w) << w << "x" << h;
      EXPECT_EQ(box.bottom, 2 + h) << w << "x" << h;
      const auto rows = Chars(c);
      EXPECT_TRUE(MirrorSymmetric(rows, box)) << w << "x" << h << "\n" << Joined(rows);
      // The outline closes: no brush pixel touches the background.
      for (int y = 1; y < 15; ++y) {
        // Staying within 1 to 14 keeps all four neighbours inside the canvas.
        for (int x = 1; x < 15; ++x) {
          if (rows[y][x] != 'r') continue;
          EXPECT_TRUE(rows[y - 1][x] != '.' && rows[y + 1][x] != '.' && rows[y][x - 1] != '.' && rows[y][x + 1] != '.')
              << w << "x" << h << "\n" << Joined(rows);
        }
      }
    }
  }
}

TEST(Shapes, EllipseWithoutPenIsOnePixelSmaller) {
  Canvas c(16, 16);
  // The box is 10 x 8, so 9 x 7 pixels are expected, from (2, 2) up to but not including (11, 9).
  // The pen is black only so that any pixel it drew could be counted.
  WithPenBrush(c.dc(), CreatePen(PS_NULL, 1, kBlack), CreateSolidBrush(kRed), [&] { Ellipse(c.dc(), 2, 2, 12, 10); });
  const RECT box = c.InkBox();
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.right, 11);
  EXPECT_EQ(box.bottom, 9);
  EXPECT_EQ(c.Count(kBlack), 0);
}

TEST(Shapes, RoundRectCutsItsCornersAndKeepsItsEdges) {
  Canvas c(20, 16);
  WithPenBrush(c.dc(), CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed),
               [&] { RoundRect(c.dc(), 2, 2, 18, 14, 8, 6); });
  // The corner ellipse is 8 wide and 6 high. It takes the corner pixels away but must not shrink
  // the extent of the shape, which still touches all four sides of its box.
  const RECT box = c.InkBox();
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.right, 18);
  EXPECT_EQ(box.bottom, 14);
  // Corners are background, the middles of the edges are outline.
  for (POINT p : {POINT{2, 2}, POINT{17, 2}, POINT{2, 13}, POINT{17, 13}}) EXPECT_EQ(c.At(p.x, p.y), kWhite);
  for (POINT p : {POINT{10, 2}, POINT{10, 13}, POINT{2, 8}, POINT{17, 8}}) EXPECT_EQ(c.At(p.x, p.y), kBlack);
  EXPECT_EQ(c.At(10, 8), kRed);
  EXPECT_TRUE(MirrorSymmetric(Chars(c), box));
  // Without rounding it is a rectangle.
  Canvas a(20, 16), b(20, 16);
  // Comparing whole pixel buffers with Rectangle also pins down the exclusive edges and the
  // interior, here with the default pen and brush.
  RoundRect(a.dc(), 2, 2, 18, 14, 0, 0);
  Rectangle(b.dc(), 2, 2, 18, 14);
  EXPECT_EQ(a.Pixels(), b.Pixels());
}

TEST(Lines, LineToLeavesOutTheLastPixel) {
  struct Case {
    POINT from, to;
    std::vector<POINT> pixels;
  };
  // The sloped row shows the rounding: from (0, 0) to (4, 2) the exact rows are 0, 0.5, 1 and 1.5,
  // and halves go up, giving 0, 1, 1, 2. The line from x = 9 passes 9 and 8 off the canvas, shows
  // 7 and 6, and leaves out its end at 5. A line of no length draws nothing.
  const std::vector<Case> cases = {
      {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {{5, 1}, {1, 1}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {{2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}}},
      {{2, 3}, {2, 0}, {{2, 3}, {2, 2}, {2, 1}}},
      {{6, 2}, {6, 9}, {{6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}, {6, 7}}},  // the end beyond the surface
      {{9, 6}, {5, 6}, {{7, 6}, {6, 6}}},
      {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {{3, 3}, {3, 3}, {}},
  };
  for (const Case& k : cases) {
    Canvas c(8, 8);
    MoveToEx(c.dc(), k.from.x, k.from.y, nullptr);
    EXPECT_TRUE(LineTo(c.dc(), k.to.x, k.to.y));
    // The position moves to the given end even though that pixel is not painted. The next LineTo
    // starts with it, so chained lines have neither a gap nor a pixel painted twice.
    POINT pos{};
    GetCurrentPositionEx(c.dc(), &pos);
    EXPECT_EQ(pos.x, k.to.x);
    EXPECT_EQ(pos.y, k.to.y);
    // Sets make the comparison independent of the order in which a line is walked.
    std::set<std::pair<int, int>> want, got;
    for (POINT p : k.pixels) want.insert({p.x, p.y});
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (c.At(x, y) == kBlack) got.insert({x, y});
      }
    }
    EXPECT_EQ(got, want) << k.from.x << "," << k.from.y << " -> " << k.to.x << "," << k.to.y;
  }
}

TEST(Lines, PolylineJointsArePaintedOnceAndTheEndIsLeftOut) {
  Canvas c(8, 8, kBlack);
  HPEN pen = CreatePen(PS_SOLID, 1, kWhite);
  Selected s(c.dc(), pen);
  // White XOR turns black into white and a second hit turns it back, so the count below would drop
  // for any joint painted by both of its segments.
  SetROP2(c.dc(), R2_XORPEN);
  const POINT pts[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
  EXPECT_TRUE(Polyline(c.dc(), pts, 4));
  // A single point is refused and must not draw, or it would disturb the count that follows.
  EXPECT_FALSE(Polyline(c.dc(), pts, 1));
  // 4 + 4 + 4 pixels, each flipped once; the last point (1, 5) is not drawn.
  EXPECT_EQ(c.Count(kWhite), 12);
  EXPECT_EQ(c.At(5, 1), kWhite);
  EXPECT_EQ(c.At(5, 5), kWhite);
  EXPECT_EQ(c.At(1, 5), kBlack);
}

// The pixel row of a line at column x, rounding halves up, computed
// independently of the engine.
long long LineRowAt(long long x0, long long y0, long long x1, long long y1, long long x) {
  // The cast comes before the multiplication, so the large product is formed in floating point. x0
  // and x1 must differ.
  const long double t = static_cast<long double>(x - x0) * (y1 - y0) / (x1 - x0);
  // Adding a half and taking the floor sends halves towards larger rows for negative values too,
  // where plain rounding would go away from zero.
  return y0 + static_cast<long long>(std::floor(t + 0.5L));
}

TEST(Lines, FarOffLinesAreClippedExactlyAndCheaply) {
  struct Case {
    long long x0, y0, x1, y1;
  };
  // In the first line the slope is tiny: near x = 0 it has climbed half of its 10 rows, so it lies
  // on row 3 + 5 = 8 across the canvas. The others add near-int32 ends, a downhill slope and a
  // steep line.
  const std::vector<Case> cases = {
      {-100000000, 3, 100000000, 13},
      {-2000000000, -7, 2000000000, 30},
      {-99999999, 40000000, 77777777, -40000000},
      {5, -100000000, 9, 100000000},
  };
  for (const Case& k : cases) {
    Canvas c(24, 24);
    // The counters keep running from test to test, so work is measured as a difference. The limit
    // of 48 is twice the canvas side.
    const std::uint64_t before = gdi::detail::Stats().steps;
    MoveToEx(c.dc(), static_cast<int>(k.x0), static_cast<int>(k.y0), nullptr);
    LineTo(c.dc(), static_cast<int>(k.x1), static_cast<int>(k.y1));
    // Work is bounded by the canvas, not by the line's length.
    EXPECT_LE(gdi::detail::Stats().steps - before, 48u);
    // A line is sampled once per step of its longer axis, and the x axis wins a tie. The reference
    // has to choose the same axis, or the two would round different coordinates.
    const bool xMajor = std::llabs(k.x1 - k.x0) >= std::llabs(k.y1 - k.y0);
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 24; ++x) {
        bool on;
        if (xMajor) {
          on = LineRowAt(k.x0, k.y0, k.x1, k.y1, x) == y;
        } else {
          // For steep lines the axes trade places: the function then gives the column for a row.
          // The last case yields 5 + 2 = 7 near row 0.
          on = LineRowAt(k.y0, k.x0, k.y1, k.x1, y) == x;
        }
        EXPECT_EQ(c.At(x, y) == kBlack, on) << x << "," << y << " of " << k.x0 << "," << k.y0;
      }
    }
  }
}

TEST(Polygons, FillThenOutlineWithGdiEdges) {
  // Without a pen the fill covers 5 x 5 = 25 pixels and stops before column 6. The outline runs
  // through the corner points themselves, so with a pen the shape grows to 6 x 6: 20 outline
  // pixels around 4 x 4 = 16 of brush. Rectangle with the same corners would be a pixel smaller.
  const POINT square[] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
  Canvas noPen(8, 8), withPen(8, 8);
  WithPenBrush(noPen.dc(), CreatePen(PS_NULL, 1, kBlack), CreateSolidBrush(kRed),
               [&] { Polygon(noPen.dc(), square, 4); });
  EXPECT_EQ(noPen.Count(kRed), 25);
  EXPECT_EQ(noPen.InkBox().right, 6);
  WithPenBrush(withPen.dc(), CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed),
               [&] { Polygon(withPen.dc(), square, 4); });
  EXPECT_EQ(withPen.Count(kBlack), 20);
  EXPECT_EQ(withPen.Count(kRed), 16);
  EXPECT_EQ(withPen.InkBox().right, 7);
  EXPECT_EQ(withPen.InkBox().bottom, 7);
}

TEST(Polygons, EvenOddLeavesTheCentreOfAStarOpenAndWindingFillsIt) {
  // A five-pointed star drawn in one stroke: its centre is wound twice.
  std::vector<POINT> star;
  for (int i = 0; i < 5; ++i) {
    // Each step is 144 degrees, two fifths of a turn, so the path skips a point each time and
    // crosses itself. It starts at -90 degrees, which is the top because y grows downwards.
    const double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
    star.push_back(POINT{static_cast<LONG>(std::lround(20 + 18 * std::cos(a))),
                         static_cast<LONG>(std::lround(20 + 18 * std::sin(a)))});
  }
  for (int mode : {ALTERNATE, WINDING}) {
    Canvas c(40, 40);
    SetPolyFillMode(c.dc(), mode);
    WithPenBrush(c.dc(), CreatePen(PS_NULL, 1, kBlack), CreateSolidBrush(kRed),
                 [&] { Polygon(c.dc(), star.data(), 5); });
    // A winding count of 2 is even, so ALTERNATE leaves the centre open, but it is not zero, so
    // WINDING fills it. The point checked next is wound once and is filled in both modes.
    EXPECT_EQ(c.At(20, 20) == kRed, mode == WINDING) << mode;
    EXPECT_EQ(c.At(20, 6), kRed) << mode;  // a point of the star
  }
}

TEST(Polygons, FarOffGeometryIsClippedBeforeScanning) {
  const int big = 100000000;
  struct Case {
    const char* name;
    std::vector<POINT> pts;
    int expectedRed;
  };
  // In the last case the sides are 4294967294 long, more than an int can hold, so differences of
  // coordinates have to be taken in a wider type. The band keeps rows 2, 3 and 4, hence 3 * 16.
  const std::vector<Case> cases = {
      {"covers everything", {{-big, -big}, {big, -big}, {0, big}}, 16 * 16},
      {"band of three rows", {{-big, 2}, {big, 2}, {big, 5}, {-big, 5}}, 3 * 16},
      {"far away", {{big, big}, {big + 5, big}, {big, big + 9}}, 0},
      {"left of the canvas", {{-big, 0}, {-5, 0}, {-5, 16}, {-big, 16}}, 0},
      {"int32 limits", {{-2147483647, -2147483647}, {2147483647, -2147483647}, {2147483647, 2147483647},
                        {-2147483647, 2147483647}}, 16 * 16},
  };
  for (const Case& k : cases) {
    Canvas c(16, 16);
    const gdi::detail::RasterStats before = gdi::detail::Stats();
    WithPenBrush(c.dc(), CreatePen(PS_NULL, 1, kBlack), CreateSolidBrush(kRed),
                 [&] { Polygon(c.dc(), k.pts.data(), static_cast<int>(k.pts.size())); });
    EXPECT_EQ(c.Count(kRed), k.expectedRed) << k.name;
    // Rows outside the canvas must not be visited at all. Scanning these shapes from their own top
    // would take up to billions of rows.
    EXPECT_LE(gdi::detail::Stats().rows - before.rows, 16u) << k.name;
  }
}

// Distance from (px, py) to the segment a-b, computed in long double.
long double SegmentDistance(long double px, long double py, long double ax, long double ay, long double bx,
                            long double by) {
  // Projects the point on the segment and measures to the nearest point of it. For the segment (0,
  // 0)-(10, 0) and the point (13, 4), u is 1.3, clamped to 1, and the distance is that of (3, 4),
  // which is 5.
  const long double dx = bx - ax, dy = by - ay;
  const long double len2 = dx * dx + dy * dy;
  // A segment of no length has no direction, so u stays 0 and the distance to its single point
  // results.
  long double u = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
  // Clamping to the ends is what gives the expected strokes their round caps and joins.
  u = std::clamp<long double>(u, 0, 1);
  return std::hypot(px - (ax + u * dx), py - (ay + u * dy));
}

// Pieces of a path a pen inks: whole segments, or the "on" parts of a dash
// pattern (on, off) that runs on from the path's start. Only pieces that may
// come within `reach` of the canvas are listed.
struct Piece {
  long double ax, ay, bx, by;
};
// An `on` of 0 asks for a solid path. For a dashed path no two neighbouring points may coincide,
// since the segment length is a divisor.
std::vector<Piece> InkedPieces(const std::vector<POINT>& pts, bool closed, int on, int off, int width, int height,
                               long double reach) {
  std::vector<Piece> out;
  long double phase = 0;
  // A closed path has one more segment, from the last point back to the first, which the modulo
  // below provides.
  const std::size_t segs = closed ? pts.size() : pts.size() - 1;
  for (std::size_t i = 0; i < segs; ++i) {
    const POINT a = pts[i], b = pts[(i + 1) % pts.size()];
    const long double dx = static_cast<long double>(b.x) - a.x, dy = static_cast<long double>(b.y) - a.y;
    const long double len = std::hypot(dx, dy);
    auto at = [&](long double s) { return std::pair<long double, long double>{a.x + dx * s / len, a.y + dy * s / len}; };
    if (on == 0) {
      out.push_back({static_cast<long double>(a.x), static_cast<long double>(a.y), static_cast<long double>(b.x),
                     static_cast<long double>(b.y)});
    } else {
      // Arc lengths of the canvas's corners along the segment.
      long double lo = len, hi = 0;
      for (long double cx : {-reach, width + reach}) {
        for (long double cy : {-reach, height + reach}) {
          // The projection of the corner on the segment's direction. Every point of the enlarged
          // canvas projects between the smallest and largest of the four values, so dashes outside
          // that range cannot show.
          const long double s = ((cx - a.x) * dx + (cy - a.y) * dy) / len;
          lo = std::min(lo, s);
          hi = std::max(hi, s);
        }
      }
      const long double period = on + off;
      // Only the periods near the canvas are walked; a path of 2 * 10^8 pixels would otherwise
      // list millions of dashes. One extra period on either side absorbs rounding at the ends of
      // the range.
      for (long double k = std::floor((lo + phase) / period) - 1; k <= std::floor((hi + phase) / period) + 1; ++k) {
        // Dash k begins at k * period along the whole path, and taking off phase turns that into a
        // position on this segment. With 27 on, 9 off and phase 0, dash 1 runs from 36 to 63. The
        // max and min cut dashes at the joints.
        const long double s0 = std::max<long double>(0, k * period - phase);
        const long double s1 = std::min<long double>(len, k * period - phase + on);
        if (s0 >= s1) continue;
        const auto p0 = at(s0), p1 = at(s1);
        out.push_back({p0.first, p0.second, p1.first, p1.second});
      }
    }
    // Lengths add up over the segments, so a dash interrupted at a joint goes on in the next
    // segment instead of starting afresh.
    phase += len;
  }
  return out;
}

TEST(Clipping, WideStrokesFromFarOffAreExactAndCheap) {
  const int big = 100000000;
  struct Case {
    const char* name;
    bool polygon;
    std::vector<POINT> pts;
    int shownSegments;  // segments that cross the canvas
  };
  const std::vector<Case> cases = {
      {"shallow line", false, {{-big, 3}, {big, 29}}, 1},
      {"diagonal with a far joint", false, {{-big, -big + 5}, {big, big + 5}, {big, -big}}, 1},
      {"band", true, {{-big, 4}, {big, 4}, {big, 24}, {-big, 24}}, 2},
  };
  const int W = 40, H = 30;
  for (const Case& k : cases) {
    for (int width : {3, 9}) {
      for (bool dashed : {false, true}) {
        const std::string name = std::string(k.name) + (dashed ? " dashed " : " solid ") + std::to_string(width);
        // The dash pattern of wide pens: 18 on, 6 off, scaled by half the width.
        const int on = dashed ? 18 * width / 2 : 0, off = dashed ? 6 * width / 2 : 0;
        // Half the pen width is the furthest a pixel may lie from the path and still be inked. The
        // pieces are gathered with 2 pixels to spare, so none that matters is left out.
        const long double r = width / 2.0L;
        const std::vector<Piece> pieces = InkedPieces(k.pts, k.polygon, on, off, W, H, r + 2);
        Canvas c(W, H);
        const gdi::detail::RasterStats before = gdi::detail::Stats();
        WithPenBrush(c.dc(), CreatePen(dashed ? PS_DASH : PS_SOLID, width, kBlack), CreateSolidBrush(kRed), [&] {
          if (k.polygon) {
            Polygon(c.dc(), k.pts.data(), static_cast<int>(k.pts.size()));
          } else {
            Polyline(c.dc(), k.pts.data(), static_cast<int>(k.pts.size()));
          }
        });
        const std::uint64_t capsules = gdi::detail::Stats().capsules - before.capsules;
        // A capsule count tied to the visible segments shows that far parts are dropped before
        // drawing. The canvas diagonal is 50 pixels and the shortest dash period 36, so a few
        // dashes per segment are enough.
        EXPECT_LE(capsules, static_cast<std::uint64_t>(k.shownSegments * (dashed ? 4 : 1))) << name;
        EXPECT_GE(capsules, 1u) << name;
        int black = 0;
        for (int y = 0; y < H; ++y) {
          for (int x = 0; x < W; ++x) {
            long double d = std::numeric_limits<long double>::infinity();
            // A pixel is inked if any piece reaches it, so the smallest distance decides.
            // Distances run from the pixel's own coordinates without a half added, as a stroke is
            // centred on the pixels of its path.
            for (const Piece& p : pieces) d = std::min(d, SegmentDistance(x, y, p.ax, p.ay, p.bx, p.by));
            // At a distance of almost exactly r the two calculations may round to different sides,
            // so such pixels are left out.
            if (std::fabs(d - r) < 1e-6L) continue;  // too close to call
            const bool inside = k.polygon && y >= 4 && y < 24;
            // The stroke is laid over the fill, so it is asked first. Brush pixels are expected
            // only in the band, rows 4 to 23, where no stroke reaches.
            const COLORREF want = d < r ? kBlack : inside ? kRed : kWhite;
            EXPECT_EQ(c.At(x, y), want) << name << " at " << x << "," << y;
            black += want == kBlack ? 1 : 0;
          }
        }
        // Guards the comparison itself: with nothing black expected, the loop would say little
        // about strokes.
        EXPECT_GT(black, 0) << name;
      }
    }
  }
}

TEST(Clipping, HugeBoxShapesDrawTheirVisiblePartWithBoundedWork) {
  const int W = 40, H = 30;
  const long long R = 100000000;
  enum Kind { kRect, kEllipse, kRound };
  // The box is kept in 64 bits and narrowed to int at the call. The distance lambdas capture their
  // numbers by value because they outlive the loop that makes them.
  struct Placement {
    std::string name;
    long long l, t, r, b;
    // Signed distance of pixel (x, y) from the shape's centre line, negative
    // inside; null when the shape misses the canvas.
    std::function<long double(int, int)> distance;
  };
  auto placements = [&](Kind kind) {
    std::vector<Placement> out;
    out.push_back({"far off", R, R, R + 50, R + 40, nullptr});
    out.push_back({"far left", -R - 50, 5, -R, 25, nullptr});
    // The edges are so far away that any large negative number will do: each pixel is deep inside
    // and must be brush.
    out.push_back({"covering", -R, -R, R, R, [](int, int) { return -1e6L; }});
    if (kind == kRect) {
      // Bottom-right corner at pixel (19, 14).
      out.push_back({"corner", -R, -R, 20, 15, [](int x, int y) -> long double {
                       // Inside, the nearer of the two edges counts: pixel (17, 10) is 2 from
                       // column 19 and 4 from row 14, so the result is -2.
                       if (x <= 19 && y <= 14) return -std::min(19 - x, 14 - y);
                       // Outside, this is the distance to the edge, or to the corner when the
                       // pixel is beyond both edges.
                       return std::hypot(static_cast<long double>(std::max(0, x - 19)), std::max(0, y - 14));
                     }});
    } else {
      // A circle of radius R whose edge meets the canvas at angle a.
      for (double a : {std::numbers::pi / 4096, 0.3, 1.1, 2.5, 4.0, 5.5}) {
        // The centre is placed so that the circle's point at angle a falls on (20, 15), the middle
        // of the canvas. Whatever the angle, some of the edge is then visible.
        const long long cx = std::llround(20 - R * std::cos(a)), cy = std::llround(15 - R * std::sin(a));
        // The + 1 makes up for the exclusive right and bottom, so that the centre line of the
        // outline has radius R exactly.
        out.push_back({"edge at " + std::to_string(a), cx - R, cy - R, cx + R + 1, cy + R + 1,
                       [cx, cy, R](int x, int y) {
                         return std::hypot(static_cast<long double>(x - cx), static_cast<long double>(y - cy)) - R;
                       }});
      }
    }
    return out;
  };
  for (Kind kind : {kRect, kEllipse, kRound}) {
    for (const Placement& p : placements(kind)) {
      for (int style : {PS_SOLID, PS_DASH}) {
        for (int width : {1, 5}) {
          const std::string name = std::string(kind == kRect ? "rectangle " : kind == kEllipse ? "ellipse " : "round ") +
                                   p.name + (style == PS_DASH ? " dashed " : " solid ") + std::to_string(width);
          Canvas c(W, H);
          const gdi::detail::RasterStats before = gdi::detail::Stats();
          WithPenBrush(c.dc(), CreatePen(style, width, kBlack), CreateSolidBrush(kRed), [&] {
            const int l = static_cast<int>(p.l), t = static_cast<int>(p.t);
            const int r = static_cast<int>(p.r), b = static_cast<int>(p.b);
            if (kind == kRect) {
              Rectangle(c.dc(), l, t, r, b);
            } else if (kind == kEllipse) {
              Ellipse(c.dc(), l, t, r, b);
            } else {
              // Corner ellipses as large as the box turn the round rectangle into an ellipse, so
              // the same distance function serves both kinds.
              RoundRect(c.dc(), l, t, r, b, r - l, b - t);
            }
          });
          const gdi::detail::RasterStats after = gdi::detail::Stats();
          // All three limits depend on the canvas alone. Shapes 2 * 10^8 pixels across must cost
          // no more than ones that fit on it.
          EXPECT_LE(after.rows - before.rows, static_cast<std::uint64_t>(2 * H)) << name;
          EXPECT_LE(after.capsules - before.capsules, 16u) << name;
          EXPECT_LE(after.steps - before.steps, static_cast<std::uint64_t>(4 * (W + H))) << name;
          if (!p.distance) {
            EXPECT_EQ(c.Ink(), 0) << name;
            EXPECT_EQ(after.rows - before.rows, 0u) << name;
            continue;
          }
          // The pen covers up to width / 2 either side of the centre line;
          // allow a pixel for rounding, no more.
          const long double reach = width / 2.0L + 1;
          int black = 0;
          for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
              const long double d = p.distance(x, y);
              const COLORREF at = c.At(x, y);
              // Three zones are told apart: well inside must be brush, well outside background,
              // and the core of a solid stroke pen. For width 5 the core reaches 1.5 from the
              // line. For width 1 it is empty, so there the check for some black at the end stands
              // in. Dashed strokes have gaps, so their core is not checked.
              if (d < -reach) {
                EXPECT_EQ(at, kRed) << name << " at " << x << "," << y;
              } else if (d > reach) {
                EXPECT_EQ(at, kWhite) << name << " at " << x << "," << y;
              } else if (style == PS_SOLID && std::fabs(d) <= width / 2.0L - 1) {
                EXPECT_EQ(at, kBlack) << name << " at " << x << "," << y;
              }
              black += at == kBlack ? 1 : 0;
            }
          }
          // The covering shape has its outline far outside the canvas, so no pen pixel can be
          // expected of it.
          if (p.name != "covering") {
            EXPECT_GT(black, 0) << name;
          }
        }
      }
    }
  }
}

TEST(Clipping, AWindowOfTheSurfaceDrawsTheSamePixelsAsTheWholeSurface) {
  // Random shapes drawn on a 64 x 64 canvas, and shifted onto a 20 x 20 one
  // that sees the window (22, 22)-(42, 42): clipping must not change pixels.
  std::uint32_t seed = 12345;
  // A fixed seed and wrapping 32-bit arithmetic give the same shapes on every run and platform.
  // The upper bits are used because the low bits of such a generator repeat after short cycles.
  auto rnd = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  for (int round = 0; round < 60; ++round) {
    std::vector<POINT> pts;
    const int n = 3 + rnd(9);
    // Braces evaluate from left to right, so x is drawn before y with every compiler and the
    // sequence stays the same.
    for (int i = 0; i < n; ++i) pts.push_back(POINT{rnd(64), rnd(64)});
    // Sixty rounds give each kind twelve: polygons for 0 and 1, a solid polyline for 2, a dashed
    // one for 3, and an ellipse with a round rectangle for 4.
    const int kind = round % 5;
    const int width = 1 + rnd(7);
    const int mode = rnd(2) ? WINDING : ALTERNATE;
    auto draw = [&](HDC dc, int shift) {
      // The shift is applied to a copy, since the same points are drawn twice: unshifted on the
      // large canvas and moved by 22 on the small one.
      std::vector<POINT> p = pts;
      for (POINT& q : p) {
        q.x -= shift;
        q.y -= shift;
      }
      SetPolyFillMode(dc, mode);
      WithPenBrush(dc, CreatePen(kind == 3 ? PS_DASH : PS_SOLID, width, kBlack), CreateSolidBrush(kRed), [&] {
        switch (kind) {
          case 0:
          case 1:
            Polygon(dc, p.data(), static_cast<int>(p.size()));
            break;
          case 2:
          case 3:
            Polyline(dc, p.data(), static_cast<int>(p.size()));
            break;
          default:
            Ellipse(dc, p[0].x, p[0].y, p[1].x, p[1].y);
            RoundRect(dc, p[1].x, p[1].y, p[2].x, p[2].y, 9, 7);
            break;
        }
      });
    };
    Canvas whole(64, 64), window(20, 20);
    draw(whole.dc(), 0);
    draw(window.dc(), 22);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        // Stops at the first difference, as one clipping error tends to bring many wrong pixels
        // with it.
        ASSERT_EQ(window.At(x, y), whole.At(x + 22, y + 22)) << "round " << round << " kind " << kind << " at " << x
                                                             << "," << y;
      }
    }
  }
}

TEST(Polygons, ManyEdgesStartingInOneRowFillAsThePixelCentresLie) {
  // Spikes clipped at the top, and a crown whose teeth all start on row 8:
  // dozens of edges enter the scan in one row. Each pixel whose centre is
  // clear of every edge is in or out as its crossings say.
  std::vector<POINT> spikes;
  // The angles run from pi to 2 pi, the upper half as y grows downwards. Radii alternate between
  // 5000 and 9, so long spikes leave the canvas at the top and their edges are all cut at its
  // first row.
  for (int i = 0; i < 40; ++i) {
    const double a = std::numbers::pi * (1.0 + i / 39.0);
    const double r = i % 2 == 0 ? 5000.0 : 9.0;
    spikes.push_back(POINT{static_cast<LONG>(std::lround(24 + r * std::cos(a))),
                           static_cast<LONG>(std::lround(30 + r * std::sin(a)))});
  }
  std::vector<POINT> crown;
  // Even points sit on row 8 and odd ones between rows 29 and 9, each tooth gap shallower than the
  // one before. The edges thus start together but end on different rows. The two points added
  // after the loop close the shape along row 38.
  for (int i = 0; i <= 22; ++i) crown.push_back(POINT{2 + 2 * i, i % 2 == 0 ? 8 : 30 - i});
  crown.push_back(POINT{46, 38});
  crown.push_back(POINT{2, 38});
  // The reference: it follows a ray to the right of the point and sums the edges crossed, +1 for
  // those going down and -1 for those going up.
  auto crossings = [](const std::vector<POINT>& pts, double px, double py, bool winding, bool* near) {
    int w = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const POINT a = pts[i], b = pts[(i + 1) % pts.size()];
      const double dx = b.x - a.x, dy = b.y - a.y;
      const double len = std::hypot(dx, dy);
      const double t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / (len * len), 0.0, 1.0);
      // Set when the point is within 0.01 of an edge, where rounding could decide either way. It
      // is never cleared here, so the caller has to start it at false for each pixel.
      if (std::hypot(a.x + t * dx - px, a.y + t * dy - py) < 0.01) *near = true;
      // Counting one end as above and not the other makes a corner shared by two edges count
      // correctly, and it skips level edges, so the division by dy never meets 0.
      if ((a.y <= py) != (b.y <= py) && px < a.x + (py - a.y) * dx / dy) w += a.y < b.y ? 1 : -1;
    }
    // Each crossing adds or takes away 1, so the sum is odd exactly when the number of crossings
    // is. One count can therefore serve both modes.
    return winding ? w != 0 : (w & 1) != 0;
  };
  for (const std::vector<POINT>* shape : {&spikes, &crown}) {
    for (int mode : {ALTERNATE, WINDING}) {
      Canvas c(48, 40);
      SetPolyFillMode(c.dc(), mode);
      WithPenBrush(c.dc(), CreatePen(PS_NULL, 1, kBlack), CreateSolidBrush(kRed),
                   [&] { Polygon(c.dc(), shape->data(), static_cast<int>(shape->size())); });
      int checked = 0;
      for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 48; ++x) {
          bool near = false;
          const bool in = crossings(*shape, x + 0.5, y + 0.5, mode == WINDING, &near);
          if (near) continue;
          ++checked;
          EXPECT_EQ(c.At(x, y) == kRed, in) << (shape == &spikes ? "spikes " : "crown ") << mode << " at " << x
                                            << "," << y;
        }
      }
      // Out of 48 * 40 = 1920 pixels, more than 1500 must really have been compared, so that
      // skipping the close ones cannot empty the test.
      EXPECT_GT(checked, 1500);
    }
  }
}

// Calls FillPolygon directly, because the points of a Polygon call are whole pixels and could not
// put an edge at a fraction.
TEST(Polygons, UprightEdgesAtAnyFractionStartAndEndAtTheCoveredCentres) {
  // Upright edges set up without a division: a row spans the pixels whose
  // centres lie in [left, right), for every fraction, either sign and both
  // windings of the outline.
  using gdi::detail::FixPoint;
  using gdi::detail::kFix;
  const std::int64_t fractions[] = {0, 1, 127, 128, 129, 255};
  const std::int64_t wholes[] = {-3, 0, 2, 7};
  // The clip begins at column -8, so boxes starting at -3 are visible and rounding of negative
  // positions is tested as well.
  const RECT clip{-8, 0, 24, 4};
  for (std::int64_t lw : wholes) {
    for (std::int64_t lf : fractions) {
      for (std::int64_t width : {std::int64_t{1}, std::int64_t{100}, std::int64_t{256}, std::int64_t{900}}) {
        const std::int64_t left = lw * kFix + lf, right = left + width;
        for (bool backwards : {false, true}) {
          // The top at 64 lies above the centre of the first row and the bottom ends with the
          // third, so rows 0 to 2 are expected. Reversing the points turns the winding round,
          // which must not change the result.
          std::vector<FixPoint> box = {{left, 64}, {right, 64}, {right, 3 * kFix}, {left, 3 * kFix}};
          if (backwards) std::reverse(box.begin(), box.end());
          std::set<std::pair<int, int>> got;
          // The callback receives spans that exclude x1, and the pixels are collected one by one
          // for the comparison.
          gdi::detail::FillPolygon(box.data(), box.size(), false, clip, [&](int y, int x0, int x1) {
            for (int x = x0; x < x1; ++x) got.insert({x, y});
          });
          std::set<std::pair<int, int>> want;
          for (int y = 0; y < 3; ++y) {
            for (int x = clip.left; x < clip.right; ++x) {
              const std::int64_t centre = x * kFix + kFix / 2;
              // A centre exactly on the left edge is covered and one exactly on the right edge is
              // not, so boxes side by side share no pixel. A box 1 unit wide covers a column only
              // when its left edge falls on a centre; otherwise nothing is expected.
              if (centre >= left && centre < right) want.insert({x, y});
            }
          }
          EXPECT_EQ(got, want) << left << " + " << width << (backwards ? " backwards" : "");
        }
      }
    }
  }
}

TEST(Polygons, TwentyThousandPointsOfAHugeCircleDrawTheVisibleArc) {
  // A circle of radius 10^8 whose edge crosses the canvas diagonally.
  const double r = 1e8;
  // The centre is set back along the diagonal so that the circle passes through (16, 16), the
  // middle of the canvas.
  const double cx = -r / std::sqrt(2.0) + 16, cy = -r / std::sqrt(2.0) + 16;
  std::vector<POINT> pts;
  for (int i = 0; i < 20000; ++i) {
    const double a = 2 * std::numbers::pi * i / 20000;
    pts.push_back(POINT{static_cast<LONG>(std::lround(cx + r * std::cos(a))),
                        static_cast<LONG>(std::lround(cy + r * std::sin(a)))});
  }
  Canvas c(32, 32);
  const gdi::detail::RasterStats before = gdi::detail::Stats();
  WithPenBrush(c.dc(), CreatePen(PS_NULL, 1, kBlack), CreateSolidBrush(kRed),
               [&] { Polygon(c.dc(), pts.data(), static_cast<int>(pts.size())); });
  EXPECT_LE(gdi::detail::Stats().rows - before.rows, 32u);
  // Neighbouring points are about 31,400 pixels apart, so the canvas sees one or two of the 20,000
  // edges. The limit shows that the rest are discarded before the scan.
  EXPECT_LE(gdi::detail::Stats().edges - before.edges, 100u);
  // Far from the chord, pixels are clearly in or out. The polygon's chords
  // lie up to r(1 - cos(pi / 20000)) ~ 1.2 px inside the circle.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - r;
      // The two margins differ because the chords lie inside the circle: up to 1.2 pixels plus the
      // rounding of the points on the inner side, and just that rounding on the outer side.
      if (d < -3) {
        EXPECT_EQ(c.At(x, y), kRed) << x << "," << y;
      }
      if (d > 1) {
        EXPECT_EQ(c.At(x, y), kWhite) << x << "," << y;
      }
    }
  }
  // About half of the 1024 pixels lie inside the circle, so 300 proves that the arc was really
  // drawn.
  EXPECT_GT(c.Count(kRed), 300);
}

TEST(WidePens, StrokesAreCentredOnThePath) {
  // A negative width is taken by its size.
  struct Case {
    int width;  // given to CreatePen
    int w;      // drawn
  };
  std::vector<Case> cases;
  for (int w = 2; w <= 9; ++w) cases.push_back({w, w});
  cases.push_back({255, 255});
  cases.push_back({-3, 3});
  cases.push_back({-8, 8});
  for (const Case& k : cases) {
    const int w = k.w;
    // The line runs 20 pixels from (x0, y0) along each axis in turn.
    const int x0 = w / 2 + 3, y0 = w / 2 + 3, size = 20 + w + 6;
    // The canvas is the stroke's thickness plus 3 pixels on either side, so a stroke that is too
    // thick or off centre still shows in the ink box.
    Canvas c(size, w + 6);
    HPEN pen = CreatePen(PS_SOLID, k.width, kBlack);
    Selected s(c.dc(), pen);
    MoveToEx(c.dc(), x0, y0, nullptr);
    LineTo(c.dc(), x0 + 20, y0);
    const RECT box = c.InkBox();
    // w / 2 above, (w - 1) / 2 below; round caps reach as far past the ends.
    EXPECT_EQ(box.top, y0 - w / 2) << k.width;
    // An even pen cannot be centred on a pixel row, and the extra row goes above: w = 4 covers y0
    // - 2 to y0 + 1, while w = 5 covers 2 on either side.
    EXPECT_EQ(box.bottom - 1, y0 + (w - 1) / 2) << k.width;
    EXPECT_EQ(box.left, x0 - w / 2) << k.width;
    EXPECT_EQ(box.right - 1, x0 + 20 + (w - 1) / 2) << k.width;
    // Across the middle of the line the stroke is exactly w pixels thick.
    int thick = 0;
    for (int y = 0; y < c.height(); ++y) thick += c.At(x0 + 10, y) == kBlack ? 1 : 0;
    EXPECT_EQ(thick, w) << k.width;
    // The same line turned upright, on a canvas with its sides swapped. The extra column of an
    // even pen goes to the left.
    Canvas v(w + 6, size);
    HPEN vpen = CreatePen(PS_SOLID, k.width, kBlack);
    Selected vs(v.dc(), vpen);
    MoveToEx(v.dc(), x0, y0, nullptr);
    LineTo(v.dc(), x0, y0 + 20);
    EXPECT_EQ(v.InkBox().left, x0 - w / 2) << k.width;
    EXPECT_EQ(v.InkBox().right - 1, x0 + (w - 1) / 2) << k.width;
    EXPECT_EQ(v.InkBox().bottom - 1, y0 + 20 + (w - 1) / 2) << k.width;
    LOGPEN lp{};
    ASSERT_EQ(GetObjectW(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    // A pen made with -3 reports 3, so the sign is dropped when the pen is made and not just when
    // it draws.
    EXPECT_EQ(lp.lopnWidth.x, w) << k.width;
  }
}

TEST(WidePens, JoinsAndCapsAreRound) {
  Canvas c(30, 30);
  HPEN pen = CreatePen(PS_SOLID, 5, kBlack);
  Selected s(c.dc(), pen);
  const POINT pts[] = {{5, 20}, {20, 20}, {20, 5}};
  Polyline(c.dc(), pts, 3);
  // The outer corner of the join is cut off as a circle would; a mitre would
  // fill it.
  EXPECT_EQ(c.At(22, 22), kWhite);
  // The pen's radius is 2.5. This pixel is sqrt(5), about 2.24, from the joint at (20, 20) and is
  // inked; (22, 22) is sqrt(8), about 2.83, away and is not.
  EXPECT_EQ(c.At(22, 21), kBlack);
  EXPECT_EQ(c.At(21, 22), kBlack);
  // Caps: the pen reaches two pixels past the end points, rounded.
  EXPECT_EQ(c.At(3, 20), kBlack);
  EXPECT_EQ(c.At(2, 20), kWhite);
  // Measured from the end point (5, 20), this pixel is again about 2.83 away, while (3, 20) is 2
  // away and (2, 20) is 3.
  EXPECT_EQ(c.At(3, 18), kWhite);
}

TEST(WidePens, InsetRectangleKeepsTheStrokeInsideTheBox) {
  Canvas c(24, 24);
  // Insetting by w / 2 = 2 puts the centre line on columns and rows 4 and 17. The 5-pixel pen then
  // covers 2 to 6 and 15 to 19, which is exactly the box from 2 to 20.
  WithPenBrush(c.dc(), CreatePen(PS_SOLID, 5, kBlack), CreateSolidBrush(kRed),
               [&] { Rectangle(c.dc(), 2 + 2, 2 + 2, 20 - 2, 20 - 2); });
  const RECT box = c.InkBox();
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.bottom, 20);
  EXPECT_EQ(c.At(11, 11), kRed);
  EXPECT_EQ(c.At(2, 11), kBlack);
  EXPECT_EQ(c.At(19, 11), kBlack);
}

TEST(WidePens, WideEllipseOutlineSurroundsTheBrush) {
  Canvas c(40, 40);
  // The outline's centre line crosses the axis at column 5. A 6-pixel pen reaches 3 outwards and 2
  // inwards, so it covers columns 2 to 7 there.
  WithPenBrush(c.dc(), CreatePen(PS_SOLID, 6, kBlack), CreateSolidBrush(kRed), [&] { Ellipse(c.dc(), 5, 5, 35, 35); });
  EXPECT_EQ(c.At(20, 20), kRed);
  EXPECT_EQ(c.At(5, 20), kBlack);
  EXPECT_EQ(c.At(20, 2), kBlack);  // the stroke is centred on the box's edge
  EXPECT_EQ(c.At(20, 1), kWhite);
  EXPECT_EQ(c.At(5, 5), kWhite);
  // The outline is about 6 pixels wide along the axes.
  int dark = 0;
  // Only the left half is counted, so the far side of the outline does not add to the six pixels.
  for (int x = 0; x < 20; ++x) dark += c.At(x, 20) == kBlack ? 1 : 0;
  EXPECT_EQ(dark, 6);
}

TEST(WidePens, OperationsThatMustNotRepeatPaintEachPixelOnce) {
  // A self-overlapping wide polyline with XOR equals the shape drawn with a
  // copy pen: no pixel is flipped twice.
  const POINT pts[] = {{5, 5}, {30, 25}, {30, 5}, {5, 25}, {18, 2}};
  // Both canvases start white. A black copy pen and a white XOR pen each leave black where they
  // paint once, but a second XOR pass would turn a pixel white again, so equal buffers mean one
  // pass per pixel.
  Canvas copy(36, 30), xored(36, 30);
  {
    HPEN pen = CreatePen(PS_SOLID, 7, kBlack);
    Selected s(copy.dc(), pen);
    Polyline(copy.dc(), pts, 5);
  }
  {
    HPEN pen = CreatePen(PS_SOLID, 7, kWhite);
    Selected s(xored.dc(), pen);
    SetROP2(xored.dc(), R2_XORPEN);
    Polyline(xored.dc(), pts, 5);
  }
  EXPECT_EQ(copy.Pixels(), xored.Pixels());

  // The brush of a rectangle with a wide outline fills what the stroke leaves.
  for (int w : {2, 3, 6, 7}) {
    // On black, copying white and flipping once both give white. If stroke and brush overlapped,
    // the shared pixels would be flipped twice and stay black in b.
    Canvas a(30, 30, kBlack), b(30, 30, kBlack);
    WithPenBrush(a.dc(), CreatePen(PS_SOLID, w, kWhite), CreateSolidBrush(kWhite), [&] { Rectangle(a.dc(), 4, 5, 25, 27); });
    SetROP2(b.dc(), R2_XORPEN);
    WithPenBrush(b.dc(), CreatePen(PS_SOLID, w, kWhite), CreateSolidBrush(kWhite), [&] { Rectangle(b.dc(), 4, 5, 25, 27); });
    EXPECT_EQ(a.Pixels(), b.Pixels()) << w;
    // Equal buffers could also both be blank, so the interior is checked for paint.
    EXPECT_EQ(b.At(14, 15), kWhite) << w;
  }
}

TEST(Dashes, OnePixelDashesRunOnAcrossSegmentsAndClipping) {
  Canvas c(60, 4);
  HPEN pen = CreatePen(PS_DASH, 1, kBlack);
  Selected s(c.dc(), pen);
  // The joint at x = 30 falls inside the second dash, pixels 24 to 41. If the pattern started
  // afresh at each segment, that dash would come out too long.
  const POINT pts[] = {{0, 1}, {30, 1}, {55, 1}};
  Polyline(c.dc(), pts, 3);
  std::string row;
  for (int x = 0; x < 55; ++x) row.push_back(c.At(x, 1) == kBlack ? '#' : '.');
  const std::string dash(18, '#'), gap(6, '.');
  // Three dashes and two gaps make 66 pixels, cut to the 55 drawn: 18 on, 6 off, 18 on, 6 off and
  // the first 7 of the last dash.
  EXPECT_EQ(row, (dash + gap + dash + gap + dash).substr(0, 55));

  // Repeated points (a shape's corners meeting) neither draw nor move the dashes.
  Canvas repeated(60, 4);
  {
    HPEN p = CreatePen(PS_DASH, 1, kBlack);
    Selected ss(repeated.dc(), p);
    const POINT again[] = {{0, 1}, {0, 1}, {30, 1}, {30, 1}, {30, 1}, {55, 1}, {55, 1}};
    Polyline(repeated.dc(), again, 7);
  }
  EXPECT_EQ(repeated.Pixels(), c.Pixels());

  // The same line started far to the left shows the same phase.
  Canvas wide(1100, 2), narrow(40, 2);
  {
    HPEN p = CreatePen(PS_DASH, 1, kBlack);
    Selected ss(wide.dc(), p);
    MoveToEx(wide.dc(), 0, 1, nullptr);
    LineTo(wide.dc(), 1040, 1);
  }
  {
    HPEN p = CreatePen(PS_DASH, 1, kBlack);
    Selected ss(narrow.dc(), p);
    // Pixel 0 is 1000 steps into the line, and 1000 is 41 periods of 24 plus 16. The canvas must
    // therefore begin with the last two pixels of a dash, even though the part before it is
    // clipped away.
    MoveToEx(narrow.dc(), -1000, 1, nullptr);
    LineTo(narrow.dc(), 40, 1);
  }
  for (int x = 0; x < 40; ++x) EXPECT_EQ(narrow.At(x, 1), wide.At(1000 + x, 1)) << x;
}

TEST(Dashes, WideDashesLeaveGapsAndNullPensDrawNothing) {
  Canvas c(120, 20);
  {
    // At width 4 the pattern is 36 on and 12 off, so 116 pixels hold three dashes. The round caps
    // narrow the gaps but do not close them.
    HPEN pen = CreatePen(PS_DASH, 4, kBlack);
    Selected s(c.dc(), pen);
    MoveToEx(c.dc(), 2, 10, nullptr);
    LineTo(c.dc(), 118, 10);
  }
  int runs = 0;
  bool inRun = false;
  for (int x = 0; x < 120; ++x) {
    const bool on = c.At(x, 10) == kBlack;
    // A run is counted where it begins, at an inked pixel that follows an uninked one.
    if (on && !inRun) ++runs;
    inRun = on;
  }
  EXPECT_GE(runs, 3);
  Canvas n(20, 20);
  HPEN none = CreatePen(PS_NULL, 5, kBlack);
  Selected s(n.dc(), none);
  MoveToEx(n.dc(), 0, 0, nullptr);
  LineTo(n.dc(), 19, 19);
  EXPECT_EQ(n.Ink(), 0);
}

// The engine's result is checked against these formulas, written out from p for the pen and d for
// the canvas. Inverting sets the unused top byte too, so the mask cuts the result back to 24 bits.
// The operations work bit by bit, so the channel order does not matter.
std::uint32_t ExpectedRop(int rop2, std::uint32_t p, std::uint32_t d) {
  const std::uint32_t m = 0xFFFFFF;
  switch (rop2) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(p | d) & m;
    case R2_MASKNOTPEN: return ~p & d & m;
    case R2_NOTCOPYPEN: return ~p & m;
    case R2_MASKPENNOT: return p & ~d & m;
    case R2_NOT: return ~d & m;
    case R2_XORPEN: return (p ^ d) & m;
    case R2_NOTMASKPEN: return ~(p & d) & m;
    case R2_MASKPEN: return p & d;
    case R2_NOTXORPEN: return ~(p ^ d) & m;
    case R2_NOP: return d;
    case R2_MERGENOTPEN: return (~p | d) & m;
    case R2_COPYPEN: return p;
    case R2_MERGEPENNOT: return (p | ~d) & m;
    case R2_MERGEPEN: return p | d;
    case R2_WHITE: return m;
  }
  return 0;
}

TEST(RasterOps, EveryCodeAppliesToPenStrokesAndBrushInteriors) {
  const COLORREF ground = RGB(0x3C, 0xA5, 0x5A), paint = RGB(0xB4, 0x0F, 0xF0);
  // The sixteen codes are consecutive numbers, so a plain loop reaches them all.
  for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
    Canvas c(12, 12, ground);
    SetROP2(c.dc(), rop);
    WithPenBrush(c.dc(), CreatePen(PS_SOLID, 1, paint), CreateSolidBrush(paint), [&] {
      Rectangle(c.dc(), 1, 1, 9, 9);
      MoveToEx(c.dc(), 0, 10, nullptr);
      LineTo(c.dc(), 10, 10);
    });
    // For R2_XORPEN, for example, 3C ^ B4, A5 ^ 0F and 5A ^ F0 give RGB(0x88, 0xAA, 0xAA).
    const COLORREF want = ExpectedRop(rop, paint, ground);
    EXPECT_EQ(c.At(1, 1), want) << rop;    // outline
    EXPECT_EQ(c.At(4, 4), want) << rop;    // interior
    EXPECT_EQ(c.At(5, 10), want) << rop;   // line
    EXPECT_EQ(c.At(10, 1), ground) << rop; // untouched
  }
}

TEST(RasterOps, MaskPenDarkensThroughPatternsButNotPixelsOrFills) {
  Canvas c(16, 16, RGB(0xF0, 0x80, 0x3F));
  // A pattern of two colours.
  HBITMAP pat = CreateBitmap(8, 8, 1, 32, nullptr);
  HDC pdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(pdc, pat);
  for (int y = 0; y < 8; ++y) {
    // A checkerboard of two colours, so neighbouring pixels of the canvas are masked differently
    // and a brush reduced to a single colour would be noticed.
    for (int x = 0; x < 8; ++x) SetPixel(pdc, x, y, ((x + y) & 1) ? RGB(0x0F, 0xFF, 0xFF) : RGB(0xFF, 0xF0, 0x00));
  }
  SelectObject(pdc, old);
  DeleteDC(pdc);
  HBRUSH brush = CreatePatternBrush(pat);
  DeleteObject(pat);  // the brush keeps its own copy
  SetROP2(c.dc(), R2_MASKPEN);
  // With the null pen the box 0..9 fills 8 x 8 pixels, one whole tile. The call also deletes the
  // brush.
  WithPenBrush(c.dc(), CreatePen(PS_NULL, 1, kBlack), brush, [&] { Rectangle(c.dc(), 0, 0, 9, 9); });
  EXPECT_EQ(c.At(2, 2), RGB(0xF0, 0x80, 0x00));  // even: AND 0xFFF000
  EXPECT_EQ(c.At(3, 2), RGB(0x00, 0x80, 0x3F));  // odd: AND 0x0FFFFF
  // SetPixel and FillRect ignore the raster operation.
  SetPixel(c.dc(), 12, 12, RGB(1, 2, 3));
  // The mode is still R2_MASKPEN. Had it applied, the ground colour would have reduced this pixel
  // to RGB(0, 0, 3).
  EXPECT_EQ(c.At(12, 12), RGB(1, 2, 3));
  HBRUSH solid = CreateSolidBrush(RGB(9, 9, 9));
  RECT r{12, 0, 14, 2};
  FillRect(c.dc(), &r, solid);
  EXPECT_EQ(c.At(12, 0), RGB(9, 9, 9));
  DeleteObject(solid);
}

TEST(Patterns, TilesAlignToTheBrushOriginNotTheShape) {
  HBITMAP pat = CreateBitmap(8, 8, 1, 32, nullptr);
  HDC pdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(pdc, pat);
  for (int y = 0; y < 8; ++y) {
    // Each of the 64 cells gets its own colour, so a shift by a single pixel is visible. The
    // largest value, 7 * 30 = 210, still fits in a channel.
    for (int x = 0; x < 8; ++x) SetPixel(pdc, x, y, RGB(x * 30, y * 30, 7));
  }
  SelectObject(pdc, old);
  DeleteDC(pdc);
  HBRUSH brush = CreatePatternBrush(pat);
  for (POINT org : {POINT{0, 0}, POINT{3, 5}, POINT{-2, 9}}) {
    Canvas c(24, 24);
    SetBrushOrgEx(c.dc(), org.x, org.y, nullptr);
    RECT r{5, 6, 21, 20};
    FillRect(c.dc(), &r, brush);
    HGDIOBJ ob = SelectObject(c.dc(), brush);
    // A null pen keeps the triangle's outline off the pixels under test. Of the points checked,
    // (1, 1) lies in the triangle and the rest in the filled rectangle, so both ways of painting
    // must agree on the origin.
    HGDIOBJ op = SelectObject(c.dc(), GetStockObject(NULL_PEN));
    const POINT tri[] = {{0, 0}, {5, 0}, {0, 5}};
    Polygon(c.dc(), tri, 3);
    SelectObject(c.dc(), ob);
    SelectObject(c.dc(), op);
    for (POINT p : {POINT{5, 6}, POINT{12, 13}, POINT{20, 19}, POINT{1, 1}}) {
      // In C++ the remainder of a negative number is negative, so 8 is added and the remainder
      // taken again. For origin (3, 5) and pixel (1, 1), -2 becomes 6 and -4 becomes 4, giving
      // RGB(180, 120, 7).
      const int px = ((p.x - org.x) % 8 + 8) % 8, py = ((p.y - org.y) % 8 + 8) % 8;
      EXPECT_EQ(c.At(p.x, p.y), RGB(px * 30, py * 30, 7)) << p.x << "," << p.y << " org " << org.x << "," << org.y;
    }
  }
  DeleteObject(brush);
  DeleteObject(pat);
}

TEST(Patterns, MonochromePatternsUseTextAndBackgroundColours) {
  // Rows of a monochrome bitmap are padded to 16 bits, so each of the eight rows takes two bytes
  // although its pixels fill just the first.
  const BYTE rows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
  HBITMAP mono = CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH brush = CreatePatternBrush(mono);
  Canvas c(8, 8);
  // The colours are set after the brush was made, so they have to be looked up in the DC at the
  // time of drawing and cannot be fixed in the brush.
  SetTextColor(c.dc(), kRed);
  SetBkColor(c.dc(), kBlue);
  RECT r{0, 0, 8, 8};
  FillRect(c.dc(), &r, brush);
  EXPECT_EQ(c.At(0, 0), kBlue);  // bit 1
  EXPECT_EQ(c.At(1, 0), kRed);   // bit 0
  EXPECT_EQ(c.At(0, 1), kRed);
  EXPECT_EQ(c.At(1, 1), kBlue);
  DeleteObject(brush);
  DeleteObject(mono);
}

TEST(Pixels, SetPixelAndGetPixelStayInsideTheBitmap) {
  Canvas c(4, 3);
  // The last pixel of a 4 x 3 canvas; the coordinates tried next are one step past its edges.
  EXPECT_EQ(SetPixel(c.dc(), 3, 2, RGB(7, 8, 9)), RGB(7, 8, 9));
  EXPECT_EQ(GetPixel(c.dc(), 3, 2), RGB(7, 8, 9));
  EXPECT_EQ(SetPixel(c.dc(), 4, 2, kBlack), CLR_INVALID);
  EXPECT_EQ(SetPixel(c.dc(), -1, 0, kBlack), CLR_INVALID);
  EXPECT_EQ(GetPixel(c.dc(), 0, 3), CLR_INVALID);
  // One pixel of ink shows that the refused writes did not wrap round into a neighbouring row.
  EXPECT_EQ(c.Ink(), 1);
}

TEST(Pixels, MonochromeBitmapsTakeBlackOrWhite) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateBitmap(4, 4, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(dc, mono);
  // SetPixel returns the colour that was really stored, not the one asked for: light colours
  // become white and dark ones black.
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(250, 240, 230)), kWhite);
  EXPECT_EQ(SetPixel(dc, 1, 0, RGB(90, 10, 10)), kBlack);
  // Brushes go through the same conversion, so light grey fills with white. The null pen leaves
  // columns 0 to 3 and rows 1 to 3 painted, and the pixel read next lies among them.
  WithPenBrush(dc, CreatePen(PS_NULL, 1, 0), CreateSolidBrush(RGB(200, 200, 200)), [&] { Rectangle(dc, 0, 1, 5, 5); });
  EXPECT_EQ(GetPixel(dc, 2, 2), kWhite);
  // The bitmap has to leave the DC first, or its deletion would wait until the DC itself is
  // deleted.
  SelectObject(dc, old);
  DeleteObject(mono);
  DeleteDC(dc);
}

}  // namespace
