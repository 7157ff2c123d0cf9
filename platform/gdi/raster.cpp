#include "platform/gdi/raster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace gdi::detail {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// Division rounding toward minus infinity (d > 0).
template <class T>
T FloorDiv(T n, T d) {
  T q = n / d;
  if ((n % d) != 0 && n < 0) --q;
  return q;
}
template <class T>
T CeilDiv(T n, T d) {
  T q = n / d;
  if ((n % d) != 0 && n > 0) ++q;
  return q;
}

// The 128-bit divisions in 64 bits when both operands fit, as they do for
// geometry near the clip.
bool Fits64(i128 v) { return v >= std::numeric_limits<i64>::min() && v <= std::numeric_limits<i64>::max(); }
i128 FloorDiv128(i128 n, i128 d) {
  if (Fits64(n) && Fits64(d)) return FloorDiv<i64>(static_cast<i64>(n), static_cast<i64>(d));
  return FloorDiv<i128>(n, d);
}
i128 CeilDiv128(i128 n, i128 d) {
  if (Fits64(n) && Fits64(d)) return CeilDiv<i64>(static_cast<i64>(n), static_cast<i64>(d));
  return CeilDiv<i128>(n, d);
}

struct Edge {
  i64 firstRow;
  i64 endRow;  // exclusive
  int dir;
  i64 q;  // floor((X - 1/2) at the current row)
  i64 r;  // remainder in [0, d)
  i64 d;
  i64 stepQ;
  i64 stepR;
};

// A crossing of the current row: its pixel and the edge (index) it belongs to.
struct Crossing {
  int x;
  int edge;
};

int ClampToInt(i64 v, int lo, int hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return static_cast<int>(v);
}

}  // namespace

RasterStats& Stats() {
  thread_local RasterStats stats;
  return stats;
}

namespace {

// The k in [0, n) with k * s <= c: a prefix or a suffix, as [*lo, *hi).
void SolveAtMost(i128 s, i128 c, i64 n, i64* lo, i64* hi) {
  if (s == 0) {
    *lo = 0;
    *hi = c >= 0 ? n : 0;
  } else if (s > 0) {
    const i128 k = FloorDiv128(c, s);  // k <= c / s
    *lo = 0;
    *hi = k < 0 ? 0 : (k >= n ? n : static_cast<i64>(k) + 1);
  } else {
    const i128 k = CeilDiv128(-c, -s);  // k >= c / s
    *lo = k <= 0 ? 0 : (k >= n ? n : static_cast<i64>(k));
    *hi = n;
  }
}

}  // namespace

// An array filled from the front within storage of sufficient size.
template <class T>
class Scratch {
 public:
  explicit Scratch(T* data) : data_(data) {}
  void push_back(const T& v) { data_[size_++] = v; }
  void clear() { size_ = 0; }
  void resize(std::size_t n) { size_ = n; }  // within the storage
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data_[i]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }

 private:
  T* data_;
  std::size_t size_ = 0;
};

// Above this many edges starting in one row they are sorted, not inserted.
constexpr std::size_t kFewNewEdges = 8;

void FillPolygon(const FixPoint* points, std::size_t count, bool winding, const RECT& clip, SpanFn out) {
  if (count < 3 || clip.left >= clip.right || clip.top >= clip.bottom) return;
  // A polygon has at most count edges: the scratch grows to that once and is
  // then filled without the vectors' own bookkeeping.
  thread_local std::vector<Edge> edgeStore;
  thread_local std::vector<std::size_t> orderStore;
  thread_local std::vector<Crossing> crossingStore;
  thread_local std::vector<int> leftSum;  // winding of crossings left of the clip, by row from `base`
  if (edgeStore.size() < count) {
    edgeStore.resize(count);
    orderStore.resize(count);
    crossingStore.resize(count);
  }
  Scratch<Edge> edges(edgeStore.data());
  Scratch<std::size_t> order(orderStore.data());
  Scratch<Crossing> crossings(crossingStore.data());
  const int lo = clip.left;
  const int hi = clip.right;
  constexpr i64 half = kFix / 2;
  // Only the rows the polygon spans inside the clip are book-kept.
  i64 minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (std::size_t i = 1; i < count; ++i) {
    minX = std::min(minX, points[i].x);
    maxX = std::max(maxX, points[i].x);
    minY = std::min(minY, points[i].y);
    maxY = std::max(maxY, points[i].y);
  }
  // A polygon whose crossings all lie inside the clip's columns (an edge's
  // crossing lies between its ends) has no part left or right of it; with
  // coordinates below 2^29 its edges are set up in 64 bits.
  constexpr i64 kSmall = i64{1} << 29;
  const bool inside = minX - half > static_cast<i64>(lo) * kFix && maxX - half <= static_cast<i64>(hi - 1) * kFix &&
                      minX > -kSmall && maxX < kSmall && minY > -kSmall && maxY < kSmall;
  const i64 base = std::max<i64>(CeilDiv<i64>(minY - half, kFix), clip.top);
  const i64 limit = std::min<i64>(CeilDiv<i64>(maxY - half, kFix), clip.bottom);
  if (base >= limit) return;
  bool anyLeft = false;
  i64 leftFirst = clip.bottom, leftEnd = clip.top;
  for (std::size_t i = 0; i < count; ++i) {
    FixPoint a = points[i];
    FixPoint b = points[i + 1 == count ? 0 : i + 1];
    if (a.y == b.y) continue;
    int dir = 1;
    if (a.y > b.y) {
      std::swap(a, b);
      dir = -1;
    }
    i64 rowA = CeilDiv<i64>(a.y - half, kFix);
    i64 rowB = CeilDiv<i64>(b.y - half, kFix);
    rowA = std::max<i64>(rowA, clip.top);
    rowB = std::min<i64>(rowB, clip.bottom);
    if (rowA >= rowB) continue;
    // At row rowA + k the crossing is ceil(N / d), N = n0 + k * stepN.
    const i64 dx = b.x - a.x;
    const i64 dy = b.y - a.y;
    const i64 ys = rowA * kFix + half;
    const i64 d = dy * kFix;
    const i64 stepN = kFix * dx;
    const i64 n = rowB - rowA;
    if (inside) {
      Edge e;
      e.firstRow = rowA;
      e.endRow = rowB;
      e.dir = dir;
      e.d = d;
      if (dx == 0) {
        // Upright: with m = a.x - 1/2 = q kFix + t, 0 <= t < kFix, the crossing's
        // numerator m dy is q d + t dy with 0 <= t dy < d, so no division is needed.
        const i64 m = a.x - half;
        e.q = FloorDiv<i64>(m, kFix);
        e.r = (m - e.q * kFix) * dy;
        e.stepQ = 0;
        e.stepR = 0;
      } else {
        const i64 n0 = (ys - a.y) * dx + (a.x - half) * dy;
        e.q = FloorDiv<i64>(n0, d);
        e.r = n0 - e.q * d;
        e.stepQ = FloorDiv<i64>(stepN, d);
        e.stepR = stepN - e.stepQ * d;
      }
      edges.push_back(e);
      continue;
    }
    const i128 n0 = static_cast<i128>(ys - a.y) * dx + static_cast<i128>(a.x - half) * dy;
    // Rows left of the clip only count for the fill rule; rows right of it
    // do not matter; the rest is scanned.
    i64 l0, l1, r0, r1;
    SolveAtMost(stepN, static_cast<i128>(lo) * d - n0, n, &l0, &l1);
    SolveAtMost(-static_cast<i128>(stepN), n0 - (static_cast<i128>(hi - 1) * d + 1), n, &r0, &r1);
    if (l0 < l1) {
      if (!anyLeft) leftSum.assign(static_cast<std::size_t>(limit - base) + 1, 0);
      leftSum[static_cast<std::size_t>(rowA + l0 - base)] += dir;
      leftSum[static_cast<std::size_t>(rowA + l1 - base)] -= dir;
      anyLeft = true;
      leftFirst = std::min(leftFirst, rowA + l0);
      leftEnd = std::max(leftEnd, rowA + l1);
    }
    // The middle part: what is neither left nor right.
    i64 m0 = 0, m1 = n;
    if (l0 < l1) {
      if (l0 == 0) m0 = std::max(m0, l1);
      if (l1 == n) m1 = std::min(m1, l0);
    }
    if (r0 < r1) {
      if (r0 == 0) m0 = std::max(m0, r1);
      if (r1 == n) m1 = std::min(m1, r0);
    }
    if (m0 >= m1) continue;
    const i128 nm = n0 + static_cast<i128>(m0) * stepN;
    Edge e;
    e.firstRow = rowA + m0;
    e.endRow = rowA + m1;
    e.dir = dir;
    e.d = d;
    const i128 q = FloorDiv128(nm, static_cast<i128>(d));
    e.q = static_cast<i64>(q);
    e.r = static_cast<i64>(nm - q * d);
    e.stepQ = FloorDiv<i64>(stepN, d);
    e.stepR = stepN - e.stepQ * d;
    edges.push_back(e);
  }
  Stats().edges += edges.size();
  if (edges.empty() && !anyLeft) return;
  order.resize(edges.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&edges](std::size_t p, std::size_t q) { return edges[p].firstRow < edges[q].firstRow; });
  auto crossing = [lo, hi](const Edge& e) { return ClampToInt(e.q + (e.r != 0 ? 1 : 0), lo, hi); };
  // The scanned edges stay sorted by their crossing; from one row to the next
  // the order changes little, so an insertion sort keeps it cheap.
  crossings.clear();
  std::size_t next = 0;
  i64 row = edges.empty() ? leftFirst : std::min(edges[order[0]].firstRow, anyLeft ? leftFirst : clip.bottom);
  // The winding of what lies left of the clip, summed up to the row; none
  // when no edge lies there.
  int left = 0;
  auto leftAt = [&](i64 r) { return anyLeft ? leftSum[static_cast<std::size_t>(r - base)] : 0; };
  if (anyLeft) {
    for (i64 r = base; r < row; ++r) left += leftAt(r);
  }
  while (row < limit) {
    if (crossings.empty() && next < order.size() && (!anyLeft || row >= leftEnd)) {
      // Nothing to fill until the next edge starts.
      const i64 to = std::max(row, edges[order[next]].firstRow);
      if (anyLeft) {
        for (; row < to; ++row) left += leftAt(row);
      } else {
        row = to;
      }
    }
    if (crossings.empty() && next >= order.size() && (!anyLeft || row >= leftEnd)) break;
    left += leftAt(row);
    // The edges starting here go in after those of equal crossings, each
    // after the ones before it: a few one by one, many (the spikes of a
    // star all clipped at the top) sorted stably and merged.
    const std::size_t had = crossings.size();
    while (next < order.size() && edges[order[next]].firstRow == row) {
      const std::size_t idx = order[next++];
      crossings.push_back(Crossing{crossing(edges[idx]), static_cast<int>(idx)});
    }
    if (crossings.size() - had > kFewNewEdges) {
      const auto byX = [](const Crossing& p, const Crossing& q) { return p.x < q.x; };
      const auto middle = crossings.begin() + static_cast<std::ptrdiff_t>(had);
      std::stable_sort(middle, crossings.end(), byX);
      std::inplace_merge(crossings.begin(), middle, crossings.end(), byX);
    } else {
      for (std::size_t i = had; i < crossings.size(); ++i) {
        const Crossing c = crossings[i];
        std::size_t j = i;
        while (j > 0 && crossings[j - 1].x > c.x) {
          crossings[j] = crossings[j - 1];
          --j;
        }
        crossings[j] = c;
      }
    }
    ++Stats().rows;
    const int y = static_cast<int>(row);
    int w = left;
    int start = lo;
    for (const Crossing& c : crossings) {
      const int before = w;
      w += edges[static_cast<std::size_t>(c.edge)].dir;
      const bool wasIn = winding ? before != 0 : (before & 1) != 0;
      const bool isIn = winding ? w != 0 : (w & 1) != 0;
      if (!wasIn && isIn) start = c.x;
      if (wasIn && !isIn && start < c.x) out(y, start, c.x);
    }
    if ((winding ? w != 0 : (w & 1) != 0) && start < hi) out(y, start, hi);
    // Step to the next row; drop edges that end, keep the order.
    ++row;
    std::size_t keep = 0;
    for (std::size_t k = 0; k < crossings.size(); ++k) {
      Edge& e = edges[static_cast<std::size_t>(crossings[k].edge)];
      if (e.endRow <= row) continue;
      e.q += e.stepQ;
      e.r += e.stepR;
      if (e.r >= e.d) {
        e.r -= e.d;
        ++e.q;
      }
      crossings[keep++] = Crossing{crossing(e), crossings[k].edge};
    }
    crossings.resize(keep);
    for (std::size_t i = 1; i < crossings.size(); ++i) {
      const Crossing v = crossings[i];
      std::size_t j = i;
      while (j > 0 && crossings[j - 1].x > v.x) {
        crossings[j] = crossings[j - 1];
        --j;
      }
      crossings[j] = v;
    }
  }
}

void Line1(i64 x0, i64 y0, i64 x1, i64 y1, bool skipLast, const RECT& clip, const Dash* dash, i64* phase,
           SpanFn out) {
  const i64 dx = x1 - x0;
  const i64 dy = y1 - y0;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const i64 bigM = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
  const i64 smallM = xMajor ? (dy < 0 ? -dy : dy) : (dx < 0 ? -dx : dx);
  const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const i64 a0 = xMajor ? x0 : y0;
  const i64 b0 = xMajor ? y0 : x0;
  const i64 n = skipLast ? bigM : bigM + 1;  // pixels of the line
  const i64 phase0 = phase != nullptr ? *phase : 0;
  if (phase != nullptr) *phase = phase0 + n;
  if (n <= 0 || clip.left >= clip.right || clip.top >= clip.bottom) return;
  // Runs of pixels in one row are reported as one span.
  bool runOpen = false;
  int runY = 0, runX0 = 0, runX1 = 0;
  auto flush = [&]() {
    if (runOpen) out(runY, runX0, runX1);
    runOpen = false;
  };
  auto add = [&](int x, int y) {
    if (runOpen && y == runY && x == runX1) {
      runX1 = x + 1;
    } else if (runOpen && y == runY && x + 1 == runX0) {
      runX0 = x;
    } else {
      flush();
      runOpen = true;
      runY = y;
      runX0 = x;
      runX1 = x + 1;
    }
  };
  // A solid line with both ends inside the clip: every pixel is drawn, and
  // none needs the clip arithmetic below.
  if ((dash == nullptr || dash->period <= 0) && x0 >= clip.left && x0 < clip.right && x1 >= clip.left &&
      x1 < clip.right && y0 >= clip.top && y0 < clip.bottom && y1 >= clip.top && y1 < clip.bottom) {
    Stats().steps += static_cast<std::uint64_t>(n);
    const i64 twoM = 2 * bigM;
    i64 k = 0;
    i64 rem = bigM;
    for (i64 i = 0; i < n; ++i) {
      const i64 a = a0 + sMajor * i;
      const i64 b = b0 + sMinor * k;
      add(static_cast<int>(xMajor ? a : b), static_cast<int>(xMajor ? b : a));
      rem += 2 * smallM;
      if (rem >= twoM && twoM > 0) {
        rem -= twoM;
        ++k;
      }
    }
    flush();
    return;
  }
  const i64 aMin = xMajor ? clip.left : clip.top;
  const i64 aMax = xMajor ? clip.right : clip.bottom;  // exclusive
  const i64 bMin = xMajor ? clip.top : clip.left;
  const i64 bMax = xMajor ? clip.bottom : clip.right;

  // Range of i from the major axis.
  i64 iLo = 0;
  i64 iHi = n - 1;
  if (sMajor > 0) {
    iLo = std::max(iLo, aMin - a0);
    iHi = std::min(iHi, aMax - 1 - a0);
  } else {
    iLo = std::max(iLo, a0 - (aMax - 1));
    iHi = std::min(iHi, a0 - aMin);
  }
  if (iLo > iHi) return;
  // Range of k (minor steps) inside the clip, then of i.
  i64 kLo, kHi;
  if (sMinor > 0) {
    kLo = bMin - b0;
    kHi = bMax - 1 - b0;
  } else {
    kLo = b0 - (bMax - 1);
    kHi = b0 - bMin;
  }
  const i64 twoM = 2 * bigM;
  if (smallM == 0) {
    if (0 < kLo || 0 > kHi) return;
  } else {
    // k(i) = floor((2 i m + M) / 2M)
    const i128 lo = CeilDiv128(static_cast<i128>(twoM) * kLo - bigM, static_cast<i128>(2) * smallM);
    const i128 hi = CeilDiv128(static_cast<i128>(twoM) * (static_cast<i128>(kHi) + 1) - bigM,
                               static_cast<i128>(2) * smallM) - 1;
    if (lo > iLo) iLo = lo > iHi ? iHi + 1 : static_cast<i64>(lo);
    if (hi < iHi) iHi = hi < iLo ? iLo - 1 : static_cast<i64>(hi);
    if (iLo > iHi) return;
  }
  Stats().steps += static_cast<std::uint64_t>(iHi - iLo + 1);
  i64 k = 0;
  i64 rem = 0;
  if (bigM > 0) {
    const i128 num = static_cast<i128>(iLo) * 2 * smallM + bigM;
    if (Fits64(num)) {
      k = static_cast<i64>(num) / twoM;
      rem = static_cast<i64>(num) % twoM;
    } else {
      k = static_cast<i64>(num / twoM);
      rem = static_cast<i64>(num % twoM);
    }
  }
  // Dash position of pixel iLo.
  int dashIndex = 0;
  i64 dashLeft = 0;
  bool dashOn = true;
  if (dash != nullptr && dash->period > 0) {
    i64 pos = (phase0 + iLo) % dash->period;
    if (pos < 0) pos += dash->period;
    dashIndex = 0;
    while (pos >= dash->lengths[dashIndex]) {
      pos -= dash->lengths[dashIndex];
      dashIndex = (dashIndex + 1) % dash->count;
    }
    dashLeft = dash->lengths[dashIndex] - pos;
    dashOn = (dashIndex % 2) == 0;
  }
  for (i64 i = iLo; i <= iHi; ++i) {
    if (dashOn) {
      const i64 a = a0 + sMajor * i;
      const i64 b = b0 + sMinor * k;
      const i64 px = xMajor ? a : b;
      const i64 py = xMajor ? b : a;
      if (px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom) {
        add(static_cast<int>(px), static_cast<int>(py));
      }
    } else {
      flush();
    }
    if (dash != nullptr && dash->period > 0) {
      if (--dashLeft == 0) {
        dashIndex = (dashIndex + 1) % dash->count;
        dashLeft = dash->lengths[dashIndex];
        dashOn = (dashIndex % 2) == 0;
      }
    }
    rem += 2 * smallM;
    if (rem >= twoM && twoM > 0) {
      rem -= twoM;
      ++k;
    }
  }
  flush();
}

namespace {

struct Span {
  int y;
  int x0;
  int x1;
};

// Liang-Barsky: the parameter range [t0, t1] of a -> b inside the box.
bool ClipParam(const DPoint2& a, const DPoint2& b, double left, double top, double right, double bottom, double* t0,
               double* t1) {
  double lo = 0.0, hi = 1.0;
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > hi) return false;
      if (t > lo) lo = t;
    } else {
      if (t < lo) return false;
      if (t < hi) hi = t;
    }
  }
  *t0 = lo;
  *t1 = hi;
  return true;
}

// Spans of the capsule around a -> b with radius r.
template <class Emit>
void Capsule(const DPoint2& a, const DPoint2& b, double r, const RECT& clip, Emit&& emit) {
  const double yTop = std::ceil(std::min(a.y, b.y) - r);
  const double yBottom = std::floor(std::max(a.y, b.y) + r);
  const double rowLo = std::max<double>(yTop, clip.top);
  const double rowHi = std::min<double>(yBottom, clip.bottom - 1);
  if (rowLo > rowHi) return;
  ++Stats().capsules;
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  const double rl = r * std::sqrt(len2);
  const double r2 = r * r;
  const int y0 = static_cast<int>(rowLo);
  const int y1 = static_cast<int>(rowHi);
  // Along an axis one of the band's two limits is the same in every row (the
  // row's term is a product with zero, which leaves the sum unchanged): it
  // is worked out once, by the same expression.
  double flatS0 = 0.0, flatS1 = 0.0;
  if (len2 > 0.0 && dx != 0.0 && dy == 0.0) {
    flatS0 = (0.0 - 0.0 * dy) / dx;
    flatS1 = (len2 - 0.0 * dy) / dx;
    if (flatS0 > flatS1) std::swap(flatS0, flatS1);
  } else if (len2 > 0.0 && dy != 0.0 && dx == 0.0) {
    flatS0 = (-rl - dx * 0.0) / -dy;
    flatS1 = (rl - dx * 0.0) / -dy;
    if (flatS0 > flatS1) std::swap(flatS0, flatS1);
  }
  for (int y = y0; y <= y1; ++y) {
    double xl = std::numeric_limits<double>::infinity();
    double xr = -xl;
    const double ua = y - a.y;
    if (ua * ua <= r2) {
      const double h = std::sqrt(r2 - ua * ua);
      xl = std::min(xl, a.x - h);
      xr = std::max(xr, a.x + h);
    }
    const double ub = y - b.y;
    if (ub * ub <= r2) {
      const double h = std::sqrt(r2 - ub * ub);
      xl = std::min(xl, b.x - h);
      xr = std::max(xr, b.x + h);
    }
    if (len2 > 0.0) {
      // Band: 0 <= (P - a).d <= len2 and |d x (P - a)| <= r |d|, with P = (a.x + s, y).
      double lo = -std::numeric_limits<double>::infinity();
      double hi = std::numeric_limits<double>::infinity();
      bool empty = false;
      const double u = ua;
      if (dx != 0.0) {
        double s0 = flatS0, s1 = flatS1;
        if (dy != 0.0) {
          s0 = (0.0 - u * dy) / dx;
          s1 = (len2 - u * dy) / dx;
          if (s0 > s1) std::swap(s0, s1);
        }
        lo = std::max(lo, s0);
        hi = std::min(hi, s1);
      } else if (u * dy < 0.0 || u * dy > len2) {
        empty = true;
      }
      if (dy != 0.0) {
        double s0 = flatS0, s1 = flatS1;
        if (dx != 0.0) {
          s0 = (-rl - dx * u) / -dy;
          s1 = (rl - dx * u) / -dy;
          if (s0 > s1) std::swap(s0, s1);
        }
        lo = std::max(lo, s0);
        hi = std::min(hi, s1);
      } else if (std::fabs(dx * u) > rl) {
        empty = true;
      }
      if (!empty && lo <= hi) {
        xl = std::min(xl, a.x + lo);
        xr = std::max(xr, a.x + hi);
      }
    }
    if (!(xl <= xr)) continue;
    const double fx0 = std::max<double>(std::ceil(xl), clip.left);
    const double fx1 = std::min<double>(std::floor(xr) + 1.0, clip.right);
    if (fx0 < fx1) emit(y, static_cast<int>(fx0), static_cast<int>(fx1));
  }
}

}  // namespace

void WideStroke(const DPoint2* points, std::size_t count, bool closed, int width, const Dash* dash, const RECT& clip,
                bool once, SpanFn out, const RECT* layout) {
  if (count == 0 || width < 1 || clip.left >= clip.right || clip.top >= clip.bottom) return;
  const double r = width / 2.0;
  const double shift = (width % 2 == 0) ? 0.5 : 0.0;
  const double margin = r + 2.0;
  const RECT& cut = layout != nullptr ? *layout : clip;
  const double bl = cut.left - margin, bt = cut.top - margin;
  const double br = cut.right + margin, bb = cut.bottom + margin;
  thread_local std::vector<Span> spans;
  spans.clear();
  auto emit = [&](int y, int x0, int x1) {
    if (once) {
      spans.push_back({y, x0, x1});
    } else {
      out(y, x0, x1);
    }
  };
  auto piece = [&](DPoint2 a, DPoint2 b) {
    a.x -= shift;
    a.y -= shift;
    b.x -= shift;
    b.y -= shift;
    Capsule(a, b, r, clip, emit);
  };
  double phase = 0.0;  // dash position along the path, in pixels
  const std::size_t segs = count == 1 ? 1 : (closed ? count : count - 1);
  for (std::size_t i = 0; i < segs; ++i) {
    const DPoint2 a = points[i];
    const DPoint2 b = count == 1 ? points[0] : points[(i + 1) % count];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    double t0, t1;
    if (!ClipParam(a, b, bl, bt, br, bb, &t0, &t1)) {
      phase += len;
      continue;
    }
    const DPoint2 ca{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0};
    const DPoint2 cb{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
    if (dash == nullptr || dash->period <= 0 || len == 0.0) {
      piece(ca, cb);
      phase += len;
      continue;
    }
    // Walk the dash pattern over the visible part [t0, t1] only.
    const double period = dash->period;
    double pos = std::fmod(phase + t0 * len, period);
    if (pos < 0) pos += period;
    int idx = 0;
    while (pos >= dash->lengths[idx]) {
      pos -= dash->lengths[idx];
      idx = (idx + 1) % dash->count;
    }
    double s = t0 * len;
    const double end = t1 * len;
    double left = dash->lengths[idx] - pos;
    while (s < end) {
      const double e = std::min(end, s + left);
      if (idx % 2 == 0) {
        const double u0 = s / len, u1 = e / len;
        piece({a.x + (b.x - a.x) * u0, a.y + (b.y - a.y) * u0}, {a.x + (b.x - a.x) * u1, a.y + (b.y - a.y) * u1});
      }
      s = e;
      idx = (idx + 1) % dash->count;
      left = dash->lengths[idx];
    }
    phase += len;
  }
  if (!once || spans.empty()) return;
  std::sort(spans.begin(), spans.end(), [](const Span& p, const Span& q) {
    return p.y != q.y ? p.y < q.y : p.x0 < q.x0;
  });
  Span cur = spans[0];
  for (std::size_t i = 1; i < spans.size(); ++i) {
    const Span& s = spans[i];
    if (s.y == cur.y && s.x0 <= cur.x1) {
      cur.x1 = std::max(cur.x1, s.x1);
    } else {
      out(cur.y, cur.x0, cur.x1);
      cur = s;
    }
  }
  out(cur.y, cur.x0, cur.x1);
}

bool EllipseRowInset(i64 width, i64 height, i64 row, i64* inset) {
  if (width < 1 || height < 1 || row < 0 || row >= height) return false;
  // The middle row(s) span the whole width and every row keeps at least its
  // middle pixel(s), so that the ellipse touches all four sides of its box
  // however thin it is.
  const i64 off = 2 * row + 1 - height;
  if (off >= -1 && off <= 1) {
    *inset = 0;
    return true;
  }
  const double a = width / 2.0;
  const double b = height / 2.0;
  const double v = (row + 0.5 - b) / b;
  const double s = std::max(0.0, 1.0 - v * v);
  const double h = a * std::sqrt(s);
  const double xl = std::ceil(a - h - 0.5);
  i64 in = xl < 0.0 ? 0 : static_cast<i64>(xl);
  if (2 * in > width - 1) in = (width - 1) / 2;
  *inset = in;
  return true;
}

}  // namespace gdi::detail
