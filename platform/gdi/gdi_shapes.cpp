// Shapes: lines, polylines, polygons, rectangles, ellipses, rounded
// rectangles, pixels and brush fills.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/pixel_ops.h"
#include "platform/gdi/raster.h"

namespace gdi::detail {

namespace {

using i64 = std::int64_t;

// Lengths are in pixel steps and alternate between drawn and gap, beginning with drawn. Every
// table has an even number of entries, so a period ends with a gap.
constexpr int kDash[] = {18, 6};
constexpr int kDot[] = {3, 3};
constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

// The pen's dash pattern, scaled for wide pens; null for solid pens.
const Dash* PenDash(const Pen* pen, Dash* storage, int* scaled) {
  const int* base = nullptr;
  int count = 0;
  // Any style outside 1 to 4 gives null, and that includes PS_NULL. Null therefore means "no
  // dashes", not "no pen", and callers have to test PenVisible separately.
  switch (pen->style) {
    case 1:
      base = kDash;
      count = 2;
      break;
    case 2:
      base = kDot;
      count = 2;
      break;
    case 3:
      base = kDashDot;
      count = 4;
      break;
    case 4:
      base = kDashDotDot;
      count = 6;
      break;
    default:
      return nullptr;
  }
  // Wide pens scale by half their width in integer arithmetic. At width 3 the dash table 18, 6
  // becomes 27, 9, and the dot table 3, 3 becomes 4, 4. At width 2 the lengths stay as they are.
  const int factor = pen->width >= 2 ? pen->width : 1;
  int period = 0;
  for (int i = 0; i < count; ++i) {
    // On pieces of wide pens get round caps of the pen's width; the scale
    // keeps the gaps open.
    scaled[i] = factor == 1 ? base[i] : std::max(1, base[i] * factor / 2);
    // The period is summed from the rounded lengths, so it matches them exactly. Scaling the
    // table's own sum could differ by a few pixels and make the pattern drift.
    period += scaled[i];
  }
  // The Dash only points at the caller's array, so both must live until the stroke is done. The
  // array needs room for six entries, the longest table; callers here pass eight.
  storage->lengths = scaled;
  storage->count = count;
  storage->period = period;
  return storage;
}

bool PenVisible(const Pen* pen) { return pen->style != PS_NULL; }
// Widths 0 and 1 both count as thin and are drawn as one-pixel lines.
bool PenWide(const Pen* pen) { return pen->width >= 2; }

Paint PenPaint(const DC* dc, const Pen* pen, const Target& t) {
  (void)dc;
  Paint p;
  p.color = PixelFor(pen->color, t.mono);
  return p;
}

// False for the null brush.
bool BrushPaint(const DC* dc, const Brush* brush, const Target& t, Paint* p) {
  if (brush->style == BS_NULL) return false;
  // A pattern brush that holds no pixels falls back to its plain colour.
  if (brush->style != BS_PATTERN || brush->pattern.empty()) {
    p->pattern = false;
    p->color = PixelFor(brush->color, t.mono);
    return true;
  }
  p->pattern = true;
  p->patternWidth = brush->patternWidth;
  p->patternHeight = brush->patternHeight;
  // The brush origin is relative to the DC, so the target's origin is added to bring it into
  // surface coordinates, where the spans are painted.
  p->originX = static_cast<int>(dc->brushOrg.x + t.origin.x);
  p->originY = static_cast<int>(dc->brushOrg.y + t.origin.y);
  // A colour pattern on a colour target needs no conversion. The paint then borrows the brush's
  // own pixels, so the brush must stay alive and unchanged while painting.
  if (!brush->monoPattern && !t.mono) {
    p->pat = brush->pattern.data();
    return true;
  }
  // Otherwise a converted copy is kept in the Paint itself and pat points into it. The Paint has
  // to stay in place and alive while spans are painted.
  p->store.resize(brush->pattern.size());
  const std::uint32_t fg = ToPixel(dc->textColor), bg = ToPixel(dc->bkColor);
  for (std::size_t i = 0; i < brush->pattern.size(); ++i) {
    std::uint32_t v = brush->pattern[i];
    // In a monochrome pattern, nonzero pixels take the DC's background colour and zero pixels its
    // text colour. Both are read at drawing time, so one brush can look different on two DCs.
    if (brush->monoPattern) v = v != 0 ? bg : fg;
    p->store[i] = t.mono ? ToMonoPixel(v) : v;
  }
  p->pat = p->store.data();
  return true;
}

// Paints spans through the DC's raster operation.
struct SpanPainter {
  // Target and paint are held by reference, so a painter must not outlive the locals it was built
  // from.
  const Target& t;
  const Paint& paint;
  int rop2;
  void operator()(int y, int x0, int x1) const { PaintSpan(t.surface, y, x0, x1, paint, rop2); }
};

// Right and bottom are exclusive. Coordinates are 64-bit because a caller's int plus the origin
// may not fit in 32 bits.
bool Inside(const RECT& clip, i64 x, i64 y) {
  return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
}

// Strokes a path (device coordinates) with the pen.
void StrokePath(const DC* dc, const Pen* pen, const Target& t, const i64* xs, const i64* ys, std::size_t n,
                bool closed) {
  // The test for n == 0 also protects n - 1 below, which is unsigned and would wrap round for an
  // open path.
  if (!PenVisible(pen) || n == 0) return;
  const Paint paint = PenPaint(dc, pen, t);
  SpanPainter painter{t, paint, dc->rop2};
  Dash dashStore;
  int scaled[8];
  const Dash* dash = PenDash(pen, &dashStore, scaled);
  if (!PenWide(pen)) {
    // One phase runs through all segments, so the dash pattern continues round corners instead of
    // starting afresh at each point.
    i64 phase = 0;
    // A closed path of 4 points has 4 segments, the last leading back to point 0; an open one has
    // 3.
    const std::size_t segs = closed ? n : n - 1;
    for (std::size_t i = 0; i < segs; ++i) {
      const std::size_t j = i + 1 == n ? 0 : i + 1;
      // Without its last pixel a segment of one point draws nothing and
      // moves no dash: the corners of small shapes often coincide.
      if (xs[i] == xs[j] && ys[i] == ys[j]) continue;
      // Both ends being inside is enough, since the clip is a rectangle and so holds everything
      // between them. That is why the spans below need no clipping. Dashed lines are left to
      // Line1.
      if (dash == nullptr && (xs[i] == xs[j] || ys[i] == ys[j]) && Inside(t.clip, xs[i], ys[i]) &&
          Inside(t.clip, xs[j], ys[j])) {
        // Upright or level inside the clip, the outlines of small shapes:
        // the spans Line1 makes of it.
        const i64 n = xs[i] == xs[j] ? std::abs(ys[j] - ys[i]) : std::abs(xs[j] - xs[i]);
        // This n hides the outer one and counts the pixels without the end point: from x = 2 to x
        // = 5 it is 3, for pixels 2, 3 and 4.
        Stats().steps += static_cast<std::uint64_t>(n);
        phase += n;
        const int x = static_cast<int>(xs[i]), y = static_cast<int>(ys[i]);
        if (ys[i] == ys[j]) {
          const int to = static_cast<int>(xs[j]);
          if (to > x) {
            painter(y, x, to);
          } else {
            // Going left, the start pixel is still painted and the end pixel left out: from 5 to 2
            // the span is [3, 6).
            painter(y, to + 1, x + 1);
          }
        } else {
          // An upright line is painted from its start point as one-pixel spans, and stops one row
          // short of its end point.
          const int step = ys[j] > ys[i] ? 1 : -1;
          for (i64 k = 0; k < n; ++k) painter(y + static_cast<int>(k) * step, x, x + 1);
        }
        continue;
      }
      // Each segment leaves its end point to the next one, so a shared corner is not painted by
      // both. That matters for raster operations such as XOR, where a second painting would undo
      // the first. The end of an open path stays unpainted.
      Line1(xs[i], ys[i], xs[j], ys[j], true, t.clip, dash, &phase, painter);
    }
    return;
  }
  // The buffer keeps its capacity between calls, and each thread has its own, so band DCs on
  // several threads can stroke at once.
  thread_local std::vector<DPoint2> pts;
  pts.resize(n);
  for (std::size_t i = 0; i < n; ++i) pts[i] = DPoint2{static_cast<double>(xs[i]), static_cast<double>(ys[i])};
  // The flag is set for raster operations where painting a pixel twice differs from painting it
  // once, because the pieces of a wide stroke can overlap at joins.
  WideStroke(pts.data(), n, closed, pen->width, dash, t.clip, !Rop2Idempotent(dc->rop2), painter, &t.layout);
}

// Strokes a path given in pixel-index doubles (curves).
void StrokeCurve(const DC* dc, const Pen* pen, const Target& t, const std::vector<DPoint2>& pts, bool closed) {
  if (!PenVisible(pen) || pts.empty()) return;
  // Wide pens use the unrounded points, which keeps the curve smooth. Thin pens go on to whole
  // pixels below.
  if (PenWide(pen)) {
    const Paint paint = PenPaint(dc, pen, t);
    SpanPainter painter{t, paint, dc->rop2};
    Dash dashStore;
    int scaled[8];
    const Dash* dash = PenDash(pen, &dashStore, scaled);
    WideStroke(pts.data(), pts.size(), closed, pen->width, dash, t.clip, !Rop2Idempotent(dc->rop2), painter,
               &t.layout);
    return;
  }
  thread_local std::vector<i64> xs, ys;
  xs.clear();
  ys.clear();
  for (const DPoint2& p : pts) {
    const i64 x = static_cast<i64>(std::llround(p.x)), y = static_cast<i64>(std::llround(p.y));
    // Close points of a curve often round to the same pixel, and such repeats are dropped here.
    if (!xs.empty() && xs.back() == x && ys.back() == y) continue;
    xs.push_back(x);
    ys.push_back(y);
  }
  // StrokePath closes the path itself, so a last point equal to the first is removed. The size
  // test keeps a path that has shrunk to a single point from becoming empty.
  if (xs.size() > 1 && closed && xs.front() == xs.back() && ys.front() == ys.back()) {
    xs.pop_back();
    ys.pop_back();
  }
  StrokePath(dc, pen, t, xs.data(), ys.data(), xs.size(), closed);
}

// Surface coordinates with r and b exclusive, so the width is r - l and the last column is r - 1.
struct Box {
  i64 l, t, r, b;
};

// Corners may come in any order: left 10 and right 4 give l = 4 and r = 10. The values are widened
// before the origin is added, so the sum cannot overflow.
Box Normalised(int left, int top, int right, int bottom, POINT origin) {
  i64 l = left, t = top, r = right, b = bottom;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return Box{l + origin.x, t + origin.y, r + origin.x, b + origin.y};
}

// Row spans of the three box shapes: [x0, x1) of row y, or false.
enum class Shape { Rect, Ellipse, RoundRect };
struct RowShape {
  Shape shape;
  Box box;
  i64 ew = 0, eh = 0;  // rounded corners
  // Rows outside the box give false, so RingAndInterior may ask for the row above the first or
  // below the last. The span is not clipped.
  bool Span(i64 y, i64* x0, i64* x1) const {
    if (y < box.t || y >= box.b || box.l >= box.r) return false;
    const i64 w = box.r - box.l, h = box.b - box.t;
    i64 inset = 0;
    if (shape == Shape::Ellipse) {
      if (!EllipseRowInset(w, h, y - box.t, &inset)) return false;
    } else if (shape == Shape::RoundRect && ew >= 2 && eh >= 2) {
      const i64 dy = y - box.t;
      // Maps a row to the matching row of an ellipse of ew by eh; k stays -1 between the corners,
      // where the row has full width. With h = 20 and eh = 6, rows 0 to 2 give k = 0 to 2 and rows
      // 17 to 19 give k = 3 to 5. Corners under 2 pixels either way leave a plain rectangle.
      const i64 half = eh / 2;
      i64 k = -1;
      if (dy < half) {
        k = dy;
      } else if (dy >= h - half) {
        k = eh - (h - dy);
      }
      if (k >= 0 && !EllipseRowInset(ew, eh, k, &inset)) return false;
    }
    *x0 = box.l + inset;
    *x1 = box.r - inset;
    // Insets that meet or cross leave nothing to paint in this row.
    return *x0 < *x1;
  }
};

// Clipping is done in 64 bits and the values are narrowed only afterwards, when they lie within
// the clip and fit an int.
void ClipSpan(const RECT& clip, i64 y, i64 x0, i64 x1, SpanFn out) {
  x0 = std::max<i64>(x0, clip.left);
  x1 = std::min<i64>(x1, clip.right);
  if (x0 < x1) out(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1));
}

// Fills the whole shape with a paint.
void FillShape(const RowShape& s, const RECT& clip, SpanFn out) {
  // A shape wholly left or right of the clip is dropped before any row is computed. The row range
  // is then cut to the clip, so a huge shape costs only its visible rows.
  if (s.box.r <= clip.left || s.box.l >= clip.right) return;
  const i64 y0 = std::max<i64>(s.box.t, clip.top), y1 = std::min<i64>(s.box.b, clip.bottom);
  Stats().rows += static_cast<std::uint64_t>(std::max<i64>(0, y1 - y0));
  for (i64 y = y0; y < y1; ++y) {
    i64 a, b;
    if (s.Span(y, &a, &b)) ClipSpan(clip, y, a, b, out);
  }
}

// The shape's one-pixel outline (pixels with a 4-neighbour outside) and its
// interior, each painted once.
void RingAndInterior(const RowShape& s, const RECT& clip, SpanFn* ring, SpanFn* interior) {
  if (s.box.r <= clip.left || s.box.l >= clip.right) return;
  const i64 y0 = std::max<i64>(s.box.t, clip.top), y1 = std::min<i64>(s.box.b, clip.bottom);
  Stats().rows += static_cast<std::uint64_t>(std::max<i64>(0, y1 - y0));
  for (i64 y = y0; y < y1; ++y) {
    i64 a, b;
    if (!s.Span(y, &a, &b)) continue;
    i64 ua, ub, da, db;
    // A pixel is interior if its left and right neighbours and the rows above and below cover it.
    // For a row [2, 18) with [5, 15) above and [0, 20) below, the interior is [5, 15) and the ring
    // is 2 to 4 and 15 to 17.
    i64 ia = a + 1, ib = b - 1;
    // The neighbouring rows are those of the shape, not of the clip. A clip edge through the
    // middle of a shape therefore gets no outline.
    if (s.Span(y - 1, &ua, &ub) && s.Span(y + 1, &da, &db)) {
      ia = std::max({ia, ua, da});
      ib = std::min({ib, ub, db});
    } else {
      ib = ia;  // top or bottom row: all outline
    }
    if (ia < ib) {
      if (ring != nullptr) {
        ClipSpan(clip, y, a, ia, *ring);
        ClipSpan(clip, y, ib, b, *ring);
      }
      if (interior != nullptr) ClipSpan(clip, y, ia, ib, *interior);
    } else if (ring != nullptr) {
      // The row has no interior, so all of it belongs to the ring. When the caller passes no ring,
      // outline pixels are left untouched for a stroke drawn separately.
      ClipSpan(clip, y, a, b, *ring);
    }
  }
}

// Chords of a flattened curve near the clip stay this close to the curve.
constexpr double kFlatness = 0.25;

// Points of an elliptic arc at(f) for f = 0, 1, ..., pieces (the last only
// when withEnd); `turn` is the angle of one piece and `radius` the larger
// semi-axis. Far from the clip a chord may cut inside the curve unseen; a
// piece whose chord, grown by that inset and `margin`, reaches the clip is
// split so that its chords stay within kFlatness of the curve. The work
// depends on the pieces and the clip, not on the radius.
template <class At>
void AppendArc(At at, int pieces, double turn, double radius, const RECT& clip, double margin, bool withEnd,
               std::vector<DPoint2>* out) {
  // The half-angle form avoids subtracting a cosine very close to 1, which would lose most digits
  // for small turns.
  const double q = std::sin(turn / 4.0);
  const double inset = 2.0 * radius * q * q;  // radius * (1 - cos(turn / 2))
  // The distance between chord and curve falls with the square of the number of parts, hence the
  // square root. An inset of 4 pixels gives sqrt(4 / 0.25) = 4 parts, each about 0.25 away.
  const int split = inset > kFlatness ? static_cast<int>(std::ceil(std::sqrt(inset / kFlatness))) : 1;
  const double grow = inset + margin;
  DPoint2 p = at(0.0);
  for (int i = 0; i < pieces; ++i) {
    const DPoint2 next = at(static_cast<double>(i + 1));
    out->push_back(p);
    // Tests the chord's bounding box, grown on all sides, against the clip. It may split a piece
    // that turns out to be invisible, which costs only a few extra points.
    if (split > 1 && std::min(p.x, next.x) - grow < clip.right && std::max(p.x, next.x) + grow > clip.left &&
        std::min(p.y, next.y) - grow < clip.bottom && std::max(p.y, next.y) + grow > clip.top) {
      // Only the points strictly inside the piece are added here. Its start is already in the
      // list, and its end comes with the next piece or with withEnd.
      for (int j = 1; j < split; ++j) out->push_back(at(i + static_cast<double>(j) / split));
    }
    p = next;
  }
  if (withEnd) out->push_back(p);
}

// Points of an ellipse's centre line (pixel-index space).
void FlattenEllipse(double cx, double cy, double a, double b, const RECT& clip, double margin,
                    std::vector<DPoint2>* out) {
  out->clear();
  const double r = std::max(a, b);
  // The count grows with the square root of the radius, which keeps the chord inset near 0.08
  // pixel: radius 100 gives 80 pieces. Only above a radius of 262144, where the cap of 4096 holds,
  // does the inset grow and AppendArc begin to split.
  int n = static_cast<int>(std::ceil(std::sqrt(std::max(r, 1.0)) * 8.0));
  n = std::clamp(n, 16, 4096);
  // The end point is left out because it would repeat the first; the stroke closes the path.
  AppendArc(
      [&](double f) {
        const double t = 2.0 * std::numbers::pi * f / n;
        return DPoint2{cx + a * std::cos(t), cy + b * std::sin(t)};
      },
      n, 2.0 * std::numbers::pi / n, r, clip, margin, false, out);
}

void FlattenRoundRect(const Box& box, i64 ew, i64 eh, const RECT& clip, double margin, std::vector<DPoint2>* out) {
  out->clear();
  const double l = static_cast<double>(box.l), t = static_cast<double>(box.t);
  // The path runs through pixel centres, so the right and bottom sides lie at r - 1 and b - 1. For
  // the same reason a corner 7 wide has a radius of 3.
  const double r = static_cast<double>(box.r - 1), b = static_cast<double>(box.b - 1);
  const double ax = std::max(0.0, (ew - 1) / 2.0), ay = std::max(0.0, (eh - 1) / 2.0);
  const int n = std::clamp(static_cast<int>(std::sqrt(std::max(ax, ay) + 1.0) * 3.0), 2, 64);
  // Corner centres in the order top right, top left, bottom left, bottom right. It must match the
  // angles below, which start at 0 degrees for q = 0 and run anticlockwise on the screen.
  const double cxs[4] = {r - ax, l + ax, l + ax, r - ax};
  const double cys[4] = {t + ay, t + ay, b - ay, b - ay};
  for (int q = 0; q < 4; ++q) {
    // Each quarter includes its end point. The straight sides arise from joining that point to the
    // start of the next quarter.
    AppendArc(
        [&](double f) {
          const double ang = (q * 90.0 + 90.0 * f / n) * std::numbers::pi / 180.0;
          return DPoint2{cxs[q] + ax * std::cos(ang), cys[q] - ay * std::sin(ang)};
        },
        n, std::numbers::pi / 2.0 / n, std::max(ax, ay), clip, margin, true, out);
  }
}

// The caller must have checked that dc->record is not null.
void Record(DC* dc, gdi::DrawCall&& call) { dc->record->push_back(std::move(call)); }

// Draws a box shape with the DC's pen and brush.
BOOL DrawBoxShape(HDC hdc, Shape shape, int left, int top, int right, int bottom, int ew, int eh) {
  DC* dc = AsDC(hdc);
  if (dc == nullptr) return FALSE;
  // The call is recorded with the caller's own coordinates, before the origin is added or corners
  // are swapped. Drawing then goes on as usual.
  if (dc->record != nullptr) {
    gdi::DrawCall c = MakeCall(dc, shape == Shape::Rect      ? gdi::DrawOp::Rectangle
                                   : shape == Shape::Ellipse ? gdi::DrawOp::Ellipse
                                                             : gdi::DrawOp::RoundRect);
    c.rect = RECT{left, top, right, bottom};
    c.corner = SIZE{ew, eh};
    Record(dc, std::move(c));
  }
  Target t(dc, true);
  // Having no surface to draw on counts as success, as does an empty box below. Only a bad DC
  // gives FALSE.
  if (!t.ok) return TRUE;
  const Box box = Normalised(left, top, right, bottom, t.origin);
  if (box.r - box.l < 1 || box.b - box.t < 1) return TRUE;
  const Pen* pen = DCPen(dc);
  const Brush* brush = DCBrush(dc);
  Paint fill;
  const bool filled = BrushPaint(dc, brush, t, &fill);
  SpanPainter fillPainter{t, fill, dc->rop2};
  // The sign of a corner size is ignored. Widening before negating keeps the smallest int from
  // overflowing, and the size is then limited to the box.
  i64 cw = ew < 0 ? -static_cast<i64>(ew) : ew, ch = eh < 0 ? -static_cast<i64>(eh) : eh;
  cw = std::min(cw, box.r - box.l);
  ch = std::min(ch, box.b - box.t);
  RowShape whole{shape, box, cw, ch};
  if (!PenVisible(pen)) {
    // Without an outline the shape is one pixel smaller on the right and bottom.
    if (!filled) return TRUE;
    // The corners are limited again, because they may have been as large as the full box and this
    // one is a pixel smaller.
    RowShape inner{shape, Box{box.l, box.t, box.r - 1, box.b - 1}, std::min(cw, box.r - 1 - box.l),
                   std::min(ch, box.b - 1 - box.t)};
    FillShape(inner, t.clip, fillPainter);
    return TRUE;
  }
  const Paint penPaint = PenPaint(dc, pen, t);
  SpanPainter penPainter{t, penPaint, dc->rop2};
  Dash dashStore;
  int scaled[8];
  const bool dashed = PenDash(pen, &dashStore, scaled) != nullptr;
  // A thin solid outline needs no stroke: ring and interior come from the same row spans, so they
  // meet without gaps and no pixel is painted twice.
  if (!PenWide(pen) && !dashed) {
    SpanFn ringFn(penPainter);
    SpanFn fillFn(fillPainter);
    RingAndInterior(whole, t.clip, &ringFn, filled ? &fillFn : nullptr);
    return TRUE;
  }
  if (shape == Shape::Ellipse && !dashed) {
    // Wide outline: the band between the centre line grown and shrunk by
    // half the pen; the brush fills what lies inside the band.
    const double w = pen->width;
    // An even pen has no middle pixel, so the band moves half a pixel left and up. For columns 0
    // to 9 and a pen of 2, the centre is 4.0 and the widest row has pen on -1, 0 and 8, 9, with
    // the brush on 1 to 7. The rectangle case below leaves the same columns free.
    const double s = pen->width % 2 == 0 ? 0.5 : 0.0;
    const double cx = (box.l + box.r - 1) / 2.0 - s, cy = (box.t + box.b - 1) / 2.0 - s;
    const double a = (box.r - box.l - 1) / 2.0, b = (box.b - box.t - 1) / 2.0;
    const double ao = a + w / 2.0, bo = b + w / 2.0;
    const double ai = a - w / 2.0, bi = b - w / 2.0;
    if (cx + ao < t.clip.left - 1 || cx - ao > t.clip.right + 1) return TRUE;
    const i64 y0 = std::max<i64>(static_cast<i64>(std::ceil(cy - bo)), t.clip.top);
    const i64 y1 = std::min<i64>(static_cast<i64>(std::floor(cy + bo)), t.clip.bottom - 1);
    Stats().rows += static_cast<std::uint64_t>(std::max<i64>(0, y1 + 1 - y0));
    for (i64 y = y0; y <= y1; ++y) {
      const double v = (y - cy) / bo;
      // Rounding can put the first or last row just outside the ellipse, and the square root below
      // would then be of a negative number.
      if (v * v > 1.0) continue;
      const double ho = ao * std::sqrt(1.0 - v * v);
      const i64 o0 = static_cast<i64>(std::ceil(cx - ho)), o1 = static_cast<i64>(std::floor(cx + ho)) + 1;
      // An empty hole is the default, which paints the row wholly with the pen. It stays so above
      // and below the hole, and for a pen so wide that no hole is left.
      i64 i0 = o1, i1 = o1;
      if (ai > 0.0 && bi > 0.0) {
        const double vi = (y - cy) / bi;
        if (vi * vi < 1.0) {
          const double hi = ai * std::sqrt(1.0 - vi * vi);
          // A pixel exactly on the inner edge belongs to the pen: an edge at 2.0 gives i0 = 3.
          i0 = static_cast<i64>(std::floor(cx - hi)) + 1;
          i1 = static_cast<i64>(std::ceil(cx + hi));
          if (i0 >= i1) i0 = i1 = o1;
        }
      }
      if (i0 < i1) {
        ClipSpan(t.clip, y, o0, i0, penPainter);
        if (filled) ClipSpan(t.clip, y, i0, i1, fillPainter);
        ClipSpan(t.clip, y, i1, o1, penPainter);
      } else {
        ClipSpan(t.clip, y, o0, o1, penPainter);
      }
    }
    return TRUE;
  }
  // Wide or dashed outlines along the centre line; the brush fills inside.
  if (filled && shape == Shape::Rect && !dashed) {
    // Exactly what the stroke leaves free, so no pixel is painted twice.
    const i64 w = pen->width;
    // An odd pen of 3 covers l - 1 to l + 1, so the fill starts at l + 2. A pen of 4 covers l - 2
    // to l + 1 and starts it there too, but ends it one column earlier on the right. If the pen
    // leaves no room the box is empty and nothing is filled.
    RowShape inside{Shape::Rect, Box{box.l + (w - 1) / 2 + 1, box.t + (w - 1) / 2 + 1, box.r - 1 - w / 2,
                                     box.b - 1 - w / 2}};
    FillShape(inside, t.clip, fillPainter);
  } else if (filled) {
    SpanFn fillFn(fillPainter);
    // The interior is filled first, so the stroke lies on top. The one-pixel outline itself is not
    // filled, so gaps between thin dashes show what was there before.
    RingAndInterior(whole, t.clip, nullptr, &fillFn);
  }
  if (shape == Shape::Rect) {
    const i64 xs[4] = {box.l, box.r - 1, box.r - 1, box.l};
    const i64 ys[4] = {box.t, box.t, box.b - 1, box.b - 1};
    StrokePath(dc, pen, t, xs, ys, 4, true);
    return TRUE;
  }
  thread_local std::vector<DPoint2> path;
  // Half the pen's width plus 2 pixels: a chord whose centre line lies outside the layout area may
  // still show its edge inside.
  const double margin = pen->width / 2.0 + 2.0;
  if (shape == Shape::Ellipse) {
    // Flattening gets t.layout instead of t.clip because the points it yields depend on the
    // rectangle. A band DC must get the same points as the memory DC it was made from.
    FlattenEllipse((box.l + box.r - 1) / 2.0, (box.t + box.b - 1) / 2.0, (box.r - box.l - 1) / 2.0,
                   (box.b - box.t - 1) / 2.0, t.layout, margin, &path);
  } else {
    FlattenRoundRect(box, cw, ch, t.layout, margin, &path);
  }
  StrokeCurve(dc, pen, t, path, true);
  return TRUE;
}

}  // namespace

}  // namespace gdi::detail

using namespace gdi::detail;

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
  DC* dc = AsDC(hdc);
  if (dc == nullptr) return FALSE;
  // The old position is stored before it is replaced.
  if (previous != nullptr) *previous = dc->pos;
  dc->pos = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DC* dc = AsDC(hdc);
  if (dc == nullptr) return FALSE;
  const POINT from = dc->pos;
  // The position moves even when there is no surface to draw on, so a series of LineTo calls stays
  // connected.
  dc->pos = POINT{x, y};
  if (dc->record != nullptr) {
    gdi::DrawCall c = MakeCall(dc, gdi::DrawOp::LineTo);
    c.points = {from, POINT{x, y}};
    Record(dc, std::move(c));
  }
  Target t(dc, true);
  if (!t.ok) return TRUE;
  const std::int64_t xs[2] = {static_cast<std::int64_t>(from.x) + t.origin.x, static_cast<std::int64_t>(x) + t.origin.x};
  const std::int64_t ys[2] = {static_cast<std::int64_t>(from.y) + t.origin.y, static_cast<std::int64_t>(y) + t.origin.y};
  StrokePath(dc, DCPen(dc), t, xs, ys, 2, false);
  return TRUE;
}

namespace {

BOOL PolyShape(HDC hdc, const POINT* points, int count, bool polygon) {
  DC* dc = AsDC(hdc);
  // Fewer than two points are refused, for polygons as well. The DC's current position is neither
  // used nor moved.
  if (dc == nullptr || points == nullptr || count < 2) return FALSE;
  if (dc->record != nullptr) {
    gdi::DrawCall c = MakeCall(dc, polygon ? gdi::DrawOp::Polygon : gdi::DrawOp::Polyline);
    c.points.assign(points, points + count);
    Record(dc, std::move(c));
  }
  Target t(dc, true);
  if (!t.ok) return TRUE;
  thread_local std::vector<std::int64_t> xs, ys;
  xs.resize(static_cast<std::size_t>(count));
  ys.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    xs[i] = static_cast<std::int64_t>(points[i].x) + t.origin.x;
    ys[i] = static_cast<std::int64_t>(points[i].y) + t.origin.y;
  }
  if (polygon) {
    Paint fill;
    // A null brush skips the fill, and the outline is still drawn.
    if (BrushPaint(dc, DCBrush(dc), t, &fill)) {
      thread_local std::vector<FixPoint> fix;
      fix.resize(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) fix[i] = FixPoint{xs[i] * kFix, ys[i] * kFix};
      SpanPainter painter{t, fill, dc->rop2};
      // Any fill mode other than WINDING is passed on as false.
      FillPolygon(fix.data(), fix.size(), dc->fillMode == WINDING, t.clip, painter);
    }
  }
  // The outline comes after the fill so that it lies on top. The last argument closes the path for
  // a polygon only.
  StrokePath(dc, DCPen(dc), t, xs.data(), ys.data(), xs.size(), polygon);
  return TRUE;
}

}  // namespace

BOOL Polyline(HDC hdc, const POINT* points, int count) { return PolyShape(hdc, points, count, false); }

BOOL Polygon(HDC hdc, const POINT* points, int count) { return PolyShape(hdc, points, count, true); }

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return DrawBoxShape(hdc, Shape::Rect, left, top, right, bottom, 0, 0);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return DrawBoxShape(hdc, Shape::Ellipse, left, top, right, bottom, 0, 0);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  return DrawBoxShape(hdc, Shape::RoundRect, left, top, right, bottom, width, height);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DC* dc = AsDC(hdc);
  if (dc == nullptr) return CLR_INVALID;
  if (dc->record != nullptr) {
    gdi::DrawCall c = MakeCall(dc, gdi::DrawOp::SetPixel);
    c.points = {POINT{x, y}};
    c.color = color;
    Record(dc, std::move(c));
  }
  Target t(dc, true);
  if (!t.ok) return CLR_INVALID;
  const std::int64_t px = static_cast<std::int64_t>(x) + t.origin.x, py = static_cast<std::int64_t>(y) + t.origin.y;
  // A pixel outside the clip is not written and gives CLR_INVALID, although the call has been
  // recorded by then.
  if (px < t.clip.left || px >= t.clip.right || py < t.clip.top || py >= t.clip.bottom) return CLR_INVALID;
  const std::uint32_t v = PixelFor(color, t.mono);
  // The pixel is stored directly; the DC's raster operation plays no part.
  Row(t.surface, static_cast<int>(py))[px] = v;
  // Returns the colour as stored, which on a monochrome target can differ from the one asked for.
  return ToColorRef(v);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DC* dc = AsDC(hdc);
  if (dc == nullptr) return CLR_INVALID;
  Target t(dc, false);
  if (!t.ok) return CLR_INVALID;
  const std::int64_t px = static_cast<std::int64_t>(x) + t.origin.x, py = static_cast<std::int64_t>(y) + t.origin.y;
  // Reading obeys the clip as well, so a pixel that exists on the surface but is clipped away
  // gives CLR_INVALID.
  if (px < t.clip.left || px >= t.clip.right || py < t.clip.top || py >= t.clip.bottom) return CLR_INVALID;
  return ToColorRef(Row(t.surface, static_cast<int>(py))[px]);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH hbrush) {
  DC* dc = AsDC(hdc);
  Brush* brush = AsBrush(hbrush);
  if (dc == nullptr || rect == nullptr || brush == nullptr) return 0;
  if (dc->record != nullptr) {
    gdi::DrawCall c = MakeCall(dc, gdi::DrawOp::FillRect);
    c.rect = *rect;
    c.object = hbrush;
    c.brush = LOGBRUSH{static_cast<UINT>(brush->style), brush->color, 0};
    Record(dc, std::move(c));
  }
  Target t(dc, true);
  // Once the arguments are accepted the result is 1, even if there is no surface or the brush is
  // null.
  if (!t.ok) return 1;
  Paint paint;
  if (!BrushPaint(dc, brush, t, &paint)) return 1;
  // The rectangle's sides are not swapped: unlike Rectangle, a rect with left beyond right or top
  // beyond bottom paints nothing.
  const std::int64_t l = std::max<std::int64_t>(static_cast<std::int64_t>(rect->left) + t.origin.x, t.clip.left);
  const std::int64_t r = std::min<std::int64_t>(static_cast<std::int64_t>(rect->right) + t.origin.x, t.clip.right);
  const std::int64_t tp = std::max<std::int64_t>(static_cast<std::int64_t>(rect->top) + t.origin.y, t.clip.top);
  const std::int64_t b = std::min<std::int64_t>(static_cast<std::int64_t>(rect->bottom) + t.origin.y, t.clip.bottom);
  for (std::int64_t y = tp; y < b; ++y) {
    // R2_COPYPEN is fixed here, so the DC's raster operation does not affect the fill.
    if (l < r) PaintSpan(t.surface, static_cast<int>(y), static_cast<int>(l), static_cast<int>(r), paint, R2_COPYPEN);
  }
  return 1;
}
