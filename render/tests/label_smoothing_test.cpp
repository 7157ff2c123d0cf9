// The smoothing of lines for names: the sweep must drop exactly the points
// that the first search dropped, which tried every chord end from the
// farthest down. That search is kept here as the reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/dgeometry.h"
#include "render/line_names.h"

namespace {

namespace reference {

double SegLen(DPoint a, DPoint b) { return (b - a).Length(); }

bool ChordHolds(DPoint a, const DPoint* interior, std::size_t count, DPoint b, double tol) {
  for (std::size_t j = 0; j < count; ++j) {
    if (!(DistanceToSegment(interior[j], a, b) <= tol)) return false;
  }
  return true;
}

void SmoothShortRuns(std::vector<DPoint>& a, double minSegment, double tol) {
  const std::size_t n = a.size();
  if (n < 3) return;
  std::vector<std::size_t> nextLong(n);
  nextLong[n - 1] = n - 1;
  for (std::size_t q = n - 1; q-- > 0;) nextLong[q] = SegLen(a[q], a[q + 1]) < minSegment ? nextLong[q + 1] : q;
  std::size_t w = 1, r = 1;
  while (r < n) {
    const std::size_t i = w - 1;
    if (SegLen(a[i], a[r]) < minSegment) {
      const std::size_t k0 = i + 1 + (nextLong[r] - r);
      for (std::size_t k = k0; k >= i + 2; --k) {
        const std::size_t inner = k - i - 1;
        if (ChordHolds(a[i], a.data() + r, inner, a[r + inner], tol)) {
          r += inner;
          break;
        }
      }
    }
    a[w++] = a[r++];
  }
  a.resize(w);
}

void SmoothAllVertices(std::vector<DPoint>& a, double tol) {
  const std::size_t n = a.size();
  if (n < 3) return;
  std::size_t w = 1, r = 1;
  while (r + 1 < n) {
    const std::size_t i = w - 1;
    const std::size_t last = i + (n - r);
    for (std::size_t k = last; k >= i + 2; --k) {
      const std::size_t inner = k - i - 1;
      if (ChordHolds(a[i], a.data() + r, inner, a[r + inner], tol)) {
        r += inner;
        break;
      }
    }
    a[w++] = a[r++];
  }
  while (r < n) a[w++] = a[r++];
  a.resize(w);
}

}  // namespace reference

class Random {
 public:
  explicit Random(std::uint32_t seed) : s_(seed) {}
  int Range(int lo, int hi) {
    s_ = s_ * 1664525u + 1013904223u;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo + 1);
    return static_cast<int>(lo + static_cast<std::int64_t>((s_ >> 8) % span));
  }

 private:
  std::uint32_t s_;
};

// Screen points, as the layout gets them.
using Line = std::vector<POINT>;

Line RandomWalk(Random& rnd, int n, int step) {
  Line line;
  int x = 0, y = 0;
  for (int i = 0; i < n; ++i) {
    line.push_back({x, y});
    x += rnd.Range(-step, step);
    y += rnd.Range(-step, step);
  }
  return line;
}

// Mostly straight with small integer wobble: many points exactly at the
// tolerance from chords.
Line Wobble(Random& rnd, int n, int amplitude) {
  Line line;
  for (int i = 0; i < n; ++i) line.push_back({i * 4, rnd.Range(-amplitude, amplitude)});
  return line;
}

Line Zigzag(int n, int step, int swing) {
  Line line;
  for (int i = 0; i < n; ++i) line.push_back({i * step, i % 2 ? swing : -swing});
  return line;
}

// Out and back along one line, several times, with some points repeated.
Line Hairpins(int turns, int length) {
  Line line;
  for (int t = 0; t < turns; ++t) {
    for (int i = 0; i <= length; ++i) line.push_back({t % 2 ? (length - i) * 3 : i * 3, t});
    line.push_back(line.back());
  }
  return line;
}

Line Spiral(int n) {
  Line line;
  for (int i = 0; i < n; ++i) {
    const double a = i * 0.2, r = 5 + i * 0.7;
    line.push_back({static_cast<LONG>(std::lround(r * std::cos(a))), static_cast<LONG>(std::lround(r * std::sin(a)))});
  }
  return line;
}

// Nearly vertical long segments far from the origin, and jumps to the ends
// of the coordinate range: the distances' rounding is at its worst.
Line FarAndSteep(Random& rnd, int n) {
  Line line;
  const LONG big = 2000000000;
  for (int i = 0; i < n; ++i) {
    switch (i % 4) {
      case 0: line.push_back({big - rnd.Range(0, 3), -big + rnd.Range(0, 3)}); break;
      case 1: line.push_back({big - rnd.Range(0, 3), big - rnd.Range(0, 1000)}); break;
      case 2: line.push_back({big - rnd.Range(0, 2), rnd.Range(-5, 5)}); break;
      default: line.push_back({-big + rnd.Range(0, 9), rnd.Range(-big, big)}); break;
    }
  }
  return line;
}

// A smooth curve of sub-pixel steps rounded to pixels: long runs of
// repeated and collinear points.
Line Curve(int n, double span, double waves) {
  Line line;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / n;
    line.push_back({static_cast<LONG>(std::lround(span * t)),
                    static_cast<LONG>(std::lround(40 * std::sin(t * waves * 6.283185307179586)))});
  }
  return line;
}

std::vector<DPoint> InMillimetres(const Line& line, double mx, double my) {
  std::vector<DPoint> out;
  for (const POINT& p : line) out.push_back({p.x / mx, p.y / my});
  return out;
}

bool Same(const std::vector<DPoint>& a, const std::vector<DPoint>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(DPoint)) == 0);
}

TEST(LabelSmoothing, DropsTheSamePointsAsTheSearchFromTheFarthestEnd) {
  Random rnd(20240611u);
  struct Shape {
    std::string name;
    Line line;
  };
  std::vector<Shape> shapes;
  for (int k = 0; k < 40; ++k) {
    shapes.push_back({"random walk " + std::to_string(k), RandomWalk(rnd, 20 + rnd.Range(0, 300), 1 + k % 12)});
    shapes.push_back({"wobble " + std::to_string(k), Wobble(rnd, 30 + rnd.Range(0, 200), k % 5)});
  }
  for (int swing : {0, 1, 2, 3, 9}) shapes.push_back({"zigzag " + std::to_string(swing), Zigzag(300, 10, swing)});
  shapes.push_back({"zigzag of short steps", Zigzag(400, 1, 1)});
  shapes.push_back({"hairpins", Hairpins(7, 40)});
  shapes.push_back({"spiral", Spiral(400)});
  for (int k = 0; k < 10; ++k) shapes.push_back({"far and steep " + std::to_string(k), FarAndSteep(rnd, 60)});
  shapes.push_back({"curve", Curve(3000, 220, 3)});
  shapes.push_back({"one point repeated", Line(50, POINT{7, 7})});
  shapes.push_back({"three points", Line{{0, 0}, {5, 1}, {10, 0}}});

  struct Scale {
    double mx, my, minSegment, tolShort, tolAll;
  };
  const Scale scales[] = {
      {1.0, 1.0, 20.0, 5.0, 2.5},            // pixels: the tolerances of a 20-pixel font
      {1.0, 1.0, 4.0, 2.0, 1.0},             // integer tolerances: points exactly on them
      {0.2645833, 0.2645833, 7.0, 1.1, 0.55},  // millimetres at 96 dpi
      {0.05, 0.3, 1.0, 0.25, 0.125},         // unequal scales
      {1.0, 1.0, 0.0, 0.0, 0.0},             // no tolerance at all
  };
  int dropped = 0;
  for (const Shape& shape : shapes) {
    for (const Scale& s : scales) {
      SCOPED_TRACE(shape.name + " at " + std::to_string(s.mx) + " x " + std::to_string(s.my));
      std::vector<DPoint> expected = InMillimetres(shape.line, s.mx, s.my);
      reference::SmoothShortRuns(expected, s.minSegment, s.tolShort);
      std::vector<DPoint> afterShort = expected;
      reference::SmoothAllVertices(expected, s.tolAll);
      // The extent found by each pass, the whole line's for both (as the
      // layout passes it) and a far larger one.
      const std::vector<DPoint> line = InMillimetres(shape.line, s.mx, s.my);
      const double whole = LineExtent(line.data(), line.size());
      for (double extent : {-1.0, whole, whole * 1e6 + 1.0}) {
        std::vector<DPoint> actual = line;
        SmoothShortRuns(actual, s.minSegment, s.tolShort, extent);
        ASSERT_TRUE(Same(actual, afterShort)) << "short runs with extent " << extent << ": " << actual.size()
                                              << " points, expected " << afterShort.size();
        SmoothAllVertices(actual, s.tolAll, extent);
        ASSERT_TRUE(Same(actual, expected)) << "all vertices with extent " << extent << ": " << actual.size()
                                            << " points, expected " << expected.size();
      }
      dropped += static_cast<int>(shape.line.size() - expected.size());
    }
  }
  EXPECT_GT(dropped, 10000);  // the cases do exercise the smoothing
}

TEST(LabelSmoothing, PointsBeyondTheDoubleRangeAreSearchedAsBefore) {
  for (double big : {1e200, static_cast<double>(INFINITY), static_cast<double>(NAN)}) {
    std::vector<DPoint> line{{0, 0}, {1, 0}, {2, 0}, {big, 1}, {3, 0}, {4, 0.5}, {5, 0}, {6, 0}};
    std::vector<DPoint> expected = line;
    reference::SmoothShortRuns(expected, 10.0, 1.0);
    SmoothShortRuns(line, 10.0, 1.0);
    ASSERT_EQ(line.size(), expected.size()) << big;
    reference::SmoothAllVertices(expected, 1.0);
    SmoothAllVertices(line, 1.0);
    ASSERT_EQ(line.size(), expected.size()) << big;
    for (std::size_t i = 0; i < line.size(); ++i) {
      EXPECT_TRUE(std::memcmp(&line[i], &expected[i], sizeof(DPoint)) == 0) << big << " at " << i;
    }
  }
}

}  // namespace
