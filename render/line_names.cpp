#include "render/line_names.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <numbers>
#include <vector>

#include "core/dgeometry.h"
#include "platform/gdi/afxgdi.h"
#include "platform/gdi/wingdi.h"
#include "render/curved_label.h"

namespace {

double SegLen(DPoint a, DPoint b) { return (b - a).Length(); }

// Whether every interior point lies within tol of the chord a-b. The point
// that broke the previous chord is tried first: it usually breaks the next
// one too, and the answer does not depend on the order of the tests.
bool ChordHolds(DPoint a, const DPoint* interior, std::size_t count, DPoint b, double tol, std::size_t* witness) {
  const std::size_t first = *witness;
  if (first < count && !(DistanceToSegment(interior[first], a, b) <= tol)) return false;
  for (std::size_t j = 0; j < count; ++j) {
    if (j == first) continue;
    if (!(DistanceToSegment(interior[j], a, b) <= tol)) {
      *witness = j;
      return false;
    }
  }
  return true;
}

// Both smoothing passes walk the points from the front and only ever drop
// points just after the current one, so the points are kept as a gap
// buffer: the kept points a[0..w) (the current point last) and the points
// still to visit a[r..n). Dropping points is moving r.
//
// From the current point p, the chord to a[r + inner] must keep the inner
// points a[r..r + inner) within tol. The farthest such chord (largest
// inner up to a limit) is found by a sweep outwards:
// - a chord within tol of a point x farther than tol from p lies along a
//   line through p within asin(tol / |x - p|) of x's direction (a distance
//   to a segment is never below the distance to its line, and so it is
//   with DistanceToSegment's rounding, which the slack covers). Directions
//   are taken modulo a half turn;
// - the directions that every point passed so far admits narrow as the
//   sweep goes on; once none is left, no chord ending farther can hold;
// - only the ends whose direction is admitted are tried, farthest first,
//   with the exact test of the original search. The answer is the one that
//   trying every end from the farthest down gives.
// Points that are not finite, or too large to square, are searched that way.
class ChordSweep {
 public:
  // extent: as for the smoothing passes, found here when below 0.
  ChordSweep(const DPoint* a, std::size_t n, double tol, double extent) : tol_(tol) {
    if (!(extent >= 0.0)) extent = LineExtent(a, n);
    if (!(extent <= 1e100)) direct_ = true;
    if (!(tol >= 0.0) || !(tol <= 1e100)) direct_ = true;
    wide_ = tol + 1e-9 * std::max(std::fabs(tol), extent) + 1e-300;
  }

  // The largest inner in [1, most] whose chord from p to x[inner] holds for
  // x[0..inner), or 0.
  std::size_t Farthest(DPoint p, const DPoint* x, std::size_t most) {
    if (most == 0) return 0;
    std::size_t witness = 0;
    if (direct_) {
      for (std::size_t inner = most; inner >= 1; --inner) {
        if (ChordHolds(p, x, inner, x[inner], tol_, &witness)) return inner;
      }
      return 0;
    }
    candidates_.clear();
    bool bounded = false;  // some point narrows the directions
    double reference = 0.0, lo = 0.0, hi = 0.0;
    // The direction of the end tried last, the next step's inner point.
    bool known = false;
    double knownAngle = 0.0;
    for (std::size_t inner = 1; inner <= most; ++inner) {
      const DPoint v = x[inner - 1] - p;
      const double d = v.Length();
      const bool wasKnown = known;
      known = false;
      // Points nearer than 1.155 tol admit arcs too wide to keep (sin 60 degrees).
      if (d * 0.866 > wide_) {
        const double half = std::asin(wide_ / d) + kAngleSlack + 2.0 * kAngleError;
        const double angle = wasKnown ? knownAngle : Angle(v);
        if (!bounded) {
          bounded = true;
          reference = angle;
          lo = -half;
          hi = half;
        } else {
          const double at = Turn(angle - reference);
          if (at - half > -kQuarter && at + half < kQuarter) {
            lo = std::max(lo, at - half);
            hi = std::min(hi, at + half);
            if (lo > hi) break;  // no direction left: no farther chord holds
          }
        }
      }
      const DPoint q = x[inner] - p;
      if (!bounded) {
        candidates_.push_back(inner);
      } else if (q.x != 0.0 || q.y != 0.0) {
        known = true;
        knownAngle = Angle(q);
        const double at = Turn(knownAngle - reference);
        if (at >= lo - kAngleSlack - kAngleError && at <= hi + kAngleSlack + kAngleError) {
          candidates_.push_back(inner);
        }
      }
    }
    for (std::size_t k = candidates_.size(); k-- > 0;) {
      const std::size_t inner = candidates_[k];
      if (ChordHolds(p, x, inner, x[inner], tol_, &witness)) return inner;
    }
    return 0;
  }

 private:
  static constexpr double kQuarter = std::numbers::pi / 2;
  static constexpr double kAngleSlack = 1e-9;
  // Angles are worked out in single precision, within kAngleError of the
  // true ones (rounding of the inputs and of atan2f together stay below a
  // millionth of a radian); the admitted directions widen by it on both
  // sides, so no chord that holds is passed over. Vectors whose parts a
  // float cannot carry get the double precision angle.
  static constexpr double kAngleError = 4e-6;
  static double Angle(DPoint v) {
    const double m = std::max(std::fabs(v.x), std::fabs(v.y));
    if (m > 1e-30 && m < 1e30) return std::atan2(static_cast<float>(v.y), static_cast<float>(v.x));
    return std::atan2(v.y, v.x);
  }
  // An angle modulo a half turn, in (-quarter, quarter].
  static double Turn(double a) {
    while (a > kQuarter) a -= std::numbers::pi;
    while (a <= -kQuarter) a += std::numbers::pi;
    return a;
  }

  double tol_;
  double wide_ = 0.0;  // tol with the slack of the distances' rounding
  bool direct_ = false;
  std::vector<std::size_t>& candidates_ = ThreadCandidates();

  // Kept by the thread from one search to the next, as the layout's arrays.
  static std::vector<std::size_t>& ThreadCandidates() {
    thread_local std::vector<std::size_t> candidates;
    return candidates;
  }
};

}  // namespace

double LineExtent(const DPoint* points, std::size_t n) {
  double extent = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double m = std::max(std::fabs(points[i].x), std::fabs(points[i].y));
    if (!(m <= 1e100)) return HUGE_VAL;  // also NaN
    extent = std::max(extent, m);
  }
  return extent;
}

namespace {

// The smoothing passes over a[0..n), returning how many points are kept
// at the front.
std::size_t ShortRunsPass(DPoint* a, std::size_t n, double minSegment, double tol, double extent) {
  if (n < 3) return n;
  ChordSweep sweep(a, n, tol, extent);
  // runEnd: the first segment q >= r (from point q to q + 1) that is not
  // short, n - 1 when there is none; found again only once r passes it, as
  // it is the same for every r up to it. Points from r on are never
  // written before r passes them.
  std::size_t runEnd = 0;
  std::size_t w = 1, r = 1;
  while (r < n) {
    const std::size_t i = w - 1;
    // Chords reach at most the end of the run of short segments.
    if (SegLen(a[i], a[r]) < minSegment) {
      if (runEnd < r) {
        runEnd = r;
        while (runEnd < n - 1 && SegLen(a[runEnd], a[runEnd + 1]) < minSegment) ++runEnd;
      }
      r += sweep.Farthest(a[i], a + r, runEnd - r);
    }
    a[w++] = a[r++];
  }
  return w;
}

std::size_t AllVerticesPass(DPoint* a, std::size_t n, double tol, double extent) {
  if (n < 3) return n;
  ChordSweep sweep(a, n, tol, extent);
  std::size_t w = 1, r = 1;
  while (r + 1 < n) {
    const std::size_t i = w - 1;
    r += sweep.Farthest(a[i], a + r, n - r - 1);
    a[w++] = a[r++];
  }
  while (r < n) a[w++] = a[r++];
  return w;
}

}  // namespace

void SmoothShortRuns(std::vector<DPoint>& a, double minSegment, double tol, double extent) {
  a.resize(ShortRunsPass(a.data(), a.size(), minSegment, tol, extent));
}

void SmoothAllVertices(std::vector<DPoint>& a, double tol, double extent) {
  a.resize(AllVerticesPass(a.data(), a.size(), tol, extent));
}

namespace {

class Layout {
 public:
  Layout(CurvedLabel* label, LabelTextMeasure* measure, double mx, const WCHAR* name, int length, const RECT& clip)
      : label_(label), measure_(measure), mx_(mx), name_(name), length_(length), clip_(clip) {}

  // false when nothing is to be drawn.
  bool Prepare(double my, const POINT* points, int n);
  void Run();

 private:
  double Width(int first, int count);
  void Smooth();
  bool Measure();
  double VertexAllowance(DPoint d0, double l0, DPoint d1, double l1) const;
  // Segment s from point s to s + 1, and its length. Worked out where
  // needed rather than kept: on a long line the arrays would outgrow the
  // cache, and every pass over them would wait for memory.
  DPoint SegmentVector(std::size_t s) const { return {pts_[s + 1].x - pts_[s].x, pts_[s + 1].y - pts_[s].y}; }
  static double Length(DPoint d) { return std::sqrt(d.x * d.x + d.y * d.y); }
  double SegmentLength(int seg) const { return Length(SegmentVector(static_cast<std::size_t>(seg))); }
  int SegmentCount() const { return static_cast<int>(count_) - 1; }
  // The allowance at point vertex: M at the line's ends.
  double Allowance(int vertex) const {
    if (vertex <= 0 || vertex >= SegmentCount()) return M_;
    const DPoint d0 = SegmentVector(static_cast<std::size_t>(vertex) - 1);
    const DPoint d1 = SegmentVector(static_cast<std::size_t>(vertex));
    return VertexAllowance(d0, Length(d0), d1, Length(d1));
  }
  // The direction of segment seg (the identity for a zero length).
  Rotation SegmentRotation(int seg) const {
    const std::size_t s = static_cast<std::size_t>(seg);
    const double l = SegmentLength(seg);
    if (!(l > 0.0)) return Rotation::Identity();
    return Rotation{-(pts_[s + 1].y - pts_[s].y) / l, (pts_[s + 1].x - pts_[s].x) / l};
  }
  void LayOutCopy(int start, double offset, double remaining, bool forward);
  void PlaceMiddle(int seg, bool forward, double startOffset, double room, int first, int count, bool anyPlaced);
  void PlaceRun(int seg, bool forward, double along, int first, int count, double width);
  // Allowances at the start and the end of a segment in the reading direction.
  double AllowStart(int seg, bool forward) const { return Allowance(forward ? seg : seg + 1); }
  double AllowEnd(int seg, bool forward) const { return Allowance(forward ? seg + 1 : seg); }
  // The segment in which the cumulative length first exceeds d, and d's
  // offset into it.
  int Locate(double d, double* offset);

  CurvedLabel* label_;
  LabelTextMeasure* measure_;
  double mx_;
  const WCHAR* name_;
  int length_;
  RECT clip_;

  double W_ = 0, H_ = 0, h_ = 0, M_ = 0, minSegment_ = 0;
  double usable_ = 0.0;  // the segments' lengths between their allowances
  double extent_ = 0.0;  // LineExtent of the points
  // The working arrays, kept by the thread from one label to the next: a
  // long line would otherwise take fresh pages for them at every call. They
  // only grow (to the longest line's size), so that a long line after short
  // ones does not clear their tails first.
  struct Arrays {
    std::vector<DPoint> pts;
    std::vector<double> cum;
    std::vector<std::int64_t> widths;
  };
  static Arrays& ThreadArrays() {
    thread_local Arrays arrays;
    return arrays;
  }
  template <class T>
  static T* AtLeast(std::vector<T>& v, std::size_t n) {
    if (v.size() < n) v.resize(n);
    return v.data();
  }
  Arrays& arrays_ = ThreadArrays();
  DPoint* pts_ = nullptr;
  std::size_t count_ = 0;  // points in pts_
  double* cum_ = nullptr;  // count_ entries
  // The widths of parts of the name, measured once per layout (every copy
  // asks for the same parts): (length + 1)^2 entries by first and count,
  // filled when first asked for. Longer names are measured every time.
  static constexpr int kKeptWidths = 64;
  static constexpr std::int64_t kUnmeasured = INT64_MIN;
  std::vector<std::int64_t>& widths_ = arrays_.widths;
  bool widthsCleared_ = false;
  std::int64_t wholeWidth_ = 0;
  int locatedIndex_ = 1;  // Locate's last answer, as an index of cum_
  double locatedLength_ = 0.0;
};

double Layout::Width(int first, int count) {
  if (length_ > kKeptWidths || first < 0 || count < 0 || count > length_ - first) {
    return measure_->Extent(name_ + first, count).cx / mx_;
  }
  const std::size_t side = static_cast<std::size_t>(length_) + 1;
  if (!widthsCleared_) {
    widths_.assign(side * side, kUnmeasured);
    widths_[static_cast<std::size_t>(length_)] = wholeWidth_;  // measured by Prepare
    widthsCleared_ = true;
  }
  std::int64_t& width = widths_[static_cast<std::size_t>(first) * side + static_cast<std::size_t>(count)];
  if (width == kUnmeasured) width = measure_->Extent(name_ + first, count).cx;
  return static_cast<double>(width) / mx_;
}

bool Layout::Prepare(double my, const POINT* points, int n) {
  const SIZE whole = measure_->Extent(name_, length_);
  wholeWidth_ = whole.cx;
  W_ = whole.cx / mx_;
  H_ = whole.cy / my;
  h_ = H_ * 0.5;
  const WCHAR em[] = {u'M', 0};
  M_ = measure_->Extent(em, 1).cx / mx_;
  minSegment_ = (2.0 / mx_) * measure_->AverageCharWidth();
  // A name without width has nothing to show and would divide by zero.
  if (!(W_ > 0.0)) return false;

  // The points in the layout plane, with the line's length there (as
  // LayoutLength gives it) and its extent (as LineExtent gives it, for both
  // smoothing passes) in the same pass.
  pts_ = AtLeast(arrays_.pts, static_cast<std::size_t>(n));
  count_ = static_cast<std::size_t>(n);
  double total = 0.0;
  extent_ = 0.0;
  for (int i = 0; i < n; ++i) {
    const DPoint p{points[i].x / mx_, points[i].y / my};
    pts_[i] = p;
    if (i > 0) total += SegLen(pts_[i - 1], p);
    const double m = std::max(std::fabs(p.x), std::fabs(p.y));
    extent_ = m <= 1e100 ? std::max(extent_, m) : HUGE_VAL;  // also NaN
  }
  if (!(W_ < total)) return false;
  Smooth();
  return Measure();
}

void Layout::Smooth() {
  count_ = ShortRunsPass(pts_, count_, minSegment_, h_ * 0.5, extent_);
  count_ = AllVerticesPass(pts_, count_, h_ * 0.25, extent_);
}

// The allowance at a vertex between a segment d0 of length l0 and the next
// one d1 of length l1: the turn there as Rotation::Between(p - d0, p, p + d1)
// gives it, with the lengths already at hand.
double Layout::VertexAllowance(DPoint d0, double l0, DPoint d1, double l1) const {
  Rotation r;
  const double p = l0 * l1;
  if (p != 0.0) {
    const double inv = 1.0 / p;
    const DPoint da{-d0.x, -d0.y};
    r.sine = (da.x * d1.y - d1.x * da.y) * inv;
    r.cosine = (da.y * d1.y + d1.x * da.x) * inv;
  }
  const double sine = std::fabs(r.sine);
  if (sine == 0.0) return r.cosine == -1.0 ? std::min(l0, l1) : 0.0;
  return std::fabs((r.cosine + 1.0) / sine * h_);
}

// The running sums of the segments' lengths and the usable length, in one
// pass over the points.
bool Layout::Measure() {
  const std::size_t m = count_ - 1;
  cum_ = AtLeast(arrays_.cum, m + 1);
  cum_[0] = 0.0;
  usable_ = 0.0;
  // Segment s - 1: its vector, its length and the allowance at its start.
  DPoint previous{0.0, 0.0};
  double previousLength = 0.0;
  double previousAllow = M_;
  // What segment s - 1 keeps between its allowances goes to the usable length.
  auto addUsable = [&](double endAllow) {
    const double u = previousLength - previousAllow - endAllow;
    if (u > 0.0) usable_ += u;
    previousAllow = endAllow;
  };
  for (std::size_t s = 0; s < m; ++s) {
    const DPoint d = SegmentVector(s);
    const double l = Length(d);
    cum_[s + 1] = cum_[s] + l;
    if (s > 0) addUsable(VertexAllowance(previous, previousLength, d, l));
    previous = d;
    previousLength = l;
  }
  addUsable(M_);
  return W_ < cum_[m];
}

int Layout::Locate(double d, double* offset) {
  const int m = SegmentCount();
  // The copies ask for growing lengths: the search for the first cumulative
  // length above d goes on from the last answer (the ones before it are not
  // above the last length asked for), and starts again for a smaller one.
  if (!(d >= locatedLength_)) locatedIndex_ = 1;
  locatedLength_ = d;
  int j = locatedIndex_;
  while (j <= m && !(cum_[static_cast<std::size_t>(j)] > d)) ++j;
  locatedIndex_ = j;
  const int s = j > m ? m - 1 : j - 1;
  *offset = d - cum_[static_cast<std::size_t>(s)];
  return s;
}

void Layout::Run() {
  const double usable = usable_;
  if (!(W_ < usable)) return;
  const double fit = std::trunc((usable - 2.0 * W_) / (3.0 * W_));
  const int copies = fit >= 1.0 ? (fit < 2147483647.0 ? static_cast<int>(fit) : 2147483647) : 1;
  const double gap = (usable - copies * W_) / (copies + 1);
  for (int c = 0; c < copies; ++c) {
    const double p = gap + c * (gap + W_);
    double o, oe;
    const int s = Locate(p, &o);
    const int e = Locate(p + W_, &oe);
    auto sign = [&](int seg, double v) { return SegmentRotation(seg).cosine < 0.0 ? -v : v; };
    const double ls = SegmentLength(s);
    double sum = sign(s, ls - o) + sign(e, oe);
    for (int j = s + 1; j < e; ++j) sum += sign(j, SegmentLength(j));
    if (sum >= 0.0) {
      LayOutCopy(s, o, ls - o, true);
    } else {
      LayOutCopy(e, SegmentLength(e) - oe, oe, false);
    }
  }
}

// Lays one copy out from segment start, at offset along the reading
// direction with remaining length up to the segment's far end. Forward
// copies take the segments start, start + 1, ... each from its
// lower-numbered point; backward copies start, start - 1, ... each from its
// higher-numbered point.
void Layout::LayOutCopy(int start, double offset, double remaining, bool forward) {
  const int m = SegmentCount();
  const int count = forward ? m - start : start + 1;
  auto segAt = [&](int t) { return forward ? start + t : start - t; };

  if (remaining > W_ || count == 1) {
    PlaceRun(start, forward, offset, 0, length_, W_);
    return;
  }
  int placed = 0;
  const double startLength = SegmentLength(start);
  const double available = startLength - offset - AllowEnd(start, forward);
  for (int k = length_ - 1; k >= 1; --k) {
    const double w = Width(0, k);
    if (w < available) {
      PlaceRun(start, forward, startLength - AllowEnd(start, forward) - w, 0, k, w);
      placed = k;
      break;
    }
  }
  for (int t = 1; t < count; ++t) {
    const int seg = segAt(t);
    const double startOffset = placed > 0 ? AllowStart(seg, forward) : 0.0;
    const double room = SegmentLength(seg) - startOffset;
    const int rest = length_ - placed;
    const double restWidth = Width(placed, rest);
    if (restWidth < room || t == count - 1) {
      PlaceRun(seg, forward, startOffset, placed, rest, restWidth);
      return;
    }
    const double room2 = room - AllowEnd(seg, forward);
    for (int k = length_ - 1 - placed; k >= 1; --k) {
      if (Width(placed, k) < room2) {
        PlaceMiddle(seg, forward, startOffset, room2, placed, k, placed > 0);
        placed += k;
        break;
      }
    }
  }
}

void Layout::PlaceMiddle(int seg, bool forward, double startOffset, double room, int first, int count,
                         bool anyPlaced) {
  const int lastChar = first + count - 1;
  const bool startsAtWord = !anyPlaced || name_[first - 1] == u' ';
  const bool endsAtWord = lastChar == length_ - 2 || name_[lastChar] == u' ';
  const double runWidth = Width(first, count);
  if (startsAtWord && endsAtWord) {
    PlaceRun(seg, forward, startOffset + (room - runWidth) * 0.5, first, count, runWidth);
    return;
  }
  if (startsAtWord) {
    PlaceRun(seg, forward, startOffset + room - runWidth, first, count, runWidth);
    return;
  }
  if (endsAtWord) {
    PlaceRun(seg, forward, startOffset, first, count, runWidth);
    return;
  }
  int spaces = 0;
  for (int i = first; i <= lastChar; ++i) spaces += name_[i] == u' ' ? 1 : 0;
  if (spaces > 0) {
    // Words spread over the room: the spaces share what the words leave.
    double wordsWidth = 0.0;
    for (int i = first; i <= lastChar;) {
      if (name_[i] == u' ') {
        ++i;
        continue;
      }
      int j = i;
      while (j <= lastChar && name_[j] != u' ') ++j;
      wordsWidth += Width(i, j - i);
      i = j;
    }
    const double g = (room - wordsWidth) / spaces;
    double along = startOffset;
    int i = first;
    while (i <= lastChar && name_[i] == u' ') ++i;
    while (i <= lastChar) {
      int j = i;
      while (j <= lastChar && name_[j] != u' ') ++j;
      const double w = Width(i, j - i);
      PlaceRun(seg, forward, along, i, j - i, w);
      along += w;
      int following = 0;
      while (j <= lastChar && name_[j] == u' ') {
        ++following;
        ++j;
      }
      along += following * g;
      i = j;
    }
    return;
  }
  if (count == 1) {
    PlaceRun(seg, forward, startOffset + (room - runWidth) * 0.5, first, 1, runWidth);
    return;
  }
  // Letters spread evenly over the room.
  const double extra = (room - runWidth) / (count - 1);
  double along = startOffset;
  for (int i = first; i <= lastChar; ++i) {
    const double w = Width(i, 1);
    PlaceRun(seg, forward, along, i, 1, w);
    along += w + extra;
  }
}

// The run's reference point lies along the segment from where the reading
// begins, h above the line towards the text's top; its box reaches H down
// from there.
void Layout::PlaceRun(int seg, bool forward, double along, int first, int count, double width) {
  const DPoint a = forward ? pts_[seg] : pts_[seg + 1];
  // The box's corners lie within this reach of a: most runs of a long line
  // are far off the view and are dropped without working the box out.
  const double reach = std::fabs(along) + std::fabs(width) + std::fabs(h_) + std::fabs(H_);
  if (!label_->MayReach(a, reach, clip_)) return;
  const DPoint b = forward ? pts_[seg + 1] : pts_[seg];
  WideSegment box;
  box.Set(PointBesideSegment(a, b, along, -h_), PointBesideSegment(a, b, along + width, -h_), H_);
  Rotation r = SegmentRotation(seg);
  if (!forward) r = Rotation{-r.sine, -r.cosine};
  label_->AddRunClipped(box, r, name_ + first, count, clip_);
}

bool UsableScale(double v) { return v > 0.0 && std::isfinite(v); }

}  // namespace

SIZE DeviceTextMeasure::Extent(const WCHAR* text, int count) {
  SIZE size{0, 0};
  if (!GetTextExtentExPointW(dc_, text, count, 0, nullptr, nullptr, &size)) return SIZE{0, 0};
  return size;
}

int DeviceTextMeasure::AverageCharWidth() {
  TEXTMETRICW tm{};
  if (!GetTextMetricsW(dc_, &tm)) return 0;
  return tm.tmAveCharWidth;
}

FontTextMeasure::~FontTextMeasure() { Release(); }

void FontTextMeasure::Release() {
  if (dc_ != nullptr) {
    if (previous_ != nullptr) SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  if (font_ != nullptr) DeleteObject(font_);
  dc_ = nullptr;
  font_ = nullptr;
  previous_ = nullptr;
  average_ = 0;
}

bool FontTextMeasure::SetFont(const LOGFONTW& font) {
  LOGFONTW lf = font;
  lf.lfEscapement = 0;
  lf.lfOrientation = 0;
  if (font_ != nullptr && std::memcmp(&lf, &made_, sizeof lf) == 0) return true;
  Release();
  made_ = lf;
  dc_ = CreateCompatibleDC(nullptr);
  font_ = CreateFontIndirectW(&lf);
  previous_ = dc_ != nullptr && font_ != nullptr ? SelectObject(dc_, font_) : nullptr;
  if (previous_ == nullptr) {
    Release();
    return false;
  }
  average_ = DeviceTextMeasure(dc_).AverageCharWidth();
  return true;
}

SIZE FontTextMeasure::Extent(const WCHAR* text, int count) {
  if (dc_ == nullptr) return SIZE{0, 0};
  return DeviceTextMeasure(dc_).Extent(text, count);
}

double LayoutLength(const POINT* points, int n, double mx, double my) {
  double total = 0.0;
  for (int i = 1; i < n; ++i) {
    total += SegLen({points[i - 1].x / mx, points[i - 1].y / my}, {points[i].x / mx, points[i].y / my});
  }
  return total;
}

void LayOutCurvedLabel(CurvedLabel* label, LabelTextMeasure* measure, double mx, double my, const POINT* points,
                       int n, const WCHAR* name, int length, const RECT& clip) {
  if (label == nullptr || measure == nullptr || points == nullptr || name == nullptr) return;
  if (length <= 0 || n < 2 || !UsableScale(mx) || !UsableScale(my)) return;
  Layout layout(label, measure, mx, name, length, clip);
  if (layout.Prepare(my, points, n)) layout.Run();
}

void DrawCurvedLabel(HDC dc, double mx, double my, const POINT* points, int n, const LOGFONTW& font,
                     const WCHAR* name, int length, const RECT& clip, LabelTextMeasure* measure,
                     TurnedFonts* turned) {
  if (dc == nullptr || points == nullptr || name == nullptr || length <= 0 || n < 2) return;
  if (!UsableScale(mx) || !UsableScale(my)) return;
  LOGFONTW lf = font;
  lf.lfEscapement = 0;
  lf.lfOrientation = 0;
  HFONT measuring = nullptr;
  HGDIOBJ previous = nullptr;
  if (measure == nullptr) {
    measuring = CreateFontIndirectW(&lf);
    if (measuring == nullptr) return;
    previous = SelectObject(dc, measuring);
    if (previous == nullptr) {
      DeleteObject(measuring);
      return;
    }
  }
  CurvedLabel label;
  label.Init(lf, DPoint{mx, my});
  DeviceTextMeasure device(dc);
  try {
    LayOutCurvedLabel(&label, measure != nullptr ? measure : &device, mx, my, points, n, name, length, clip);
  } catch (const std::bad_alloc&) {
    label.Free();  // a working array could not be had: nothing is drawn
  }
  if (measuring != nullptr) {
    SelectObject(dc, previous);
    DeleteObject(measuring);
  }
  label.Draw(dc, turned);
}

void DrawCurvedLabel(CDC* dc, double mx, double my, const POINT* points, int n, const LOGFONTW& font,
                     const WCHAR* name, int length, const RECT& clip, LabelTextMeasure* measure,
                     TurnedFonts* turned) {
  if (dc != nullptr) DrawCurvedLabel(dc->GetSafeHdc(), mx, my, points, n, font, name, length, clip, measure, turned);
}
