/*
 * Turns layout boxes into pixel positions and angles, tests them against the clip rectangle and
 * draws what is left. AddRunClipped works out a box's screen corners, lends them to a PolyPoints
 * for the edge test, asks PointInFigure when no edge meets, and hands what shows to Store, which
 * AddRun reaches without a test. Init comes first, since its scale goes into a run's position and
 * angle when the run is added. Draw then walks three parallel arrays, taking fonts from a
 * TurnedFonts or making its own. A failed allocation drops the run instead of throwing.
 */
#include "render/curved_label.h"

#include <cmath>
#include <cstring>
#include <new>

#include "platform/gdi/afxgdi.h"
#include "platform/gdi/wingdi.h"

namespace {

using i64 = std::int64_t;
using i128 = __int128;

std::int32_t Clamp32(i64 v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

// Casting a NaN or an out-of-range double to an integer is undefined, so NaN becomes 0 and the
// rest is held at the limits.
std::int32_t Trunc32(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

POINT ToScreen(DPoint p, DPoint scale) { return {RoundHalfAway(p.x * scale.x), RoundHalfAway(p.y * scale.y)}; }

// Even-odd test of a point against a closed figure (first point repeated
// at the end); products in 128 bits.
bool PointInFigure(i64 px, i64 py, const POINT* pts, std::uint32_t n) {
  bool inside = false;
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    const i64 x1 = pts[i].x, y1 = pts[i].y, x2 = pts[i + 1].x, y2 = pts[i + 1].y;
    // An end with y equal to py counts as not above it, so a corner shared by two edges is not
    // counted twice. Level edges are skipped too, which leaves y2 - y1 nonzero.
    if ((y1 > py) == (y2 > py)) continue;
    // The edge crosses the horizontal through p; is the crossing right of p?
    const i128 lhs = static_cast<i128>(px - x1) * (y2 - y1);
    const i128 rhs = static_cast<i128>(x2 - x1) * (py - y1);
    // The crossing's x is compared by cross-multiplying, without a rounding division. When y2 - y1
    // is negative the multiplication reverses the inequality, hence the two cases.
    if (y2 > y1 ? lhs < rhs : lhs > rhs) inside = !inside;
  }
  return inside;
}

// The direction is scaled before the angle is taken, because unequal scales change the slope: (1,
// 1) under a scale of (2, 1) becomes (2, 1), about 26.6 degrees instead of 45. An angle of 0 is
// stored as 1, a tenth of a degree.
int RunAngle(const Rotation& rotation, DPoint scale) {
  Rotation screen = Rotation::FromDirection(rotation.GetDirection().MultipliedBy(scale));
  int angle = screen.ToTenthDegrees();
  return angle == 0 ? 1 : angle;
}

int TextLength(const WCHAR* text) {
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}

}  // namespace

void NormalizeRect(RECT* r) {
  if (r->left > r->right) {
    LONG t = r->left;
    r->left = r->right;
    r->right = t;
  }
  if (r->top > r->bottom) {
    LONG t = r->top;
    r->top = r->bottom;
    r->bottom = t;
  }
}

void ExtendRect(RECT* r, POINT p) {
  // All zeros stands for "no point yet". A first point (3, 4) gives {3, 4, 4, 5}, and from then on
  // the rectangle no longer reads as empty.
  if (r->left == 0 && r->top == 0 && r->right == 0 && r->bottom == 0) {
    *r = RECT{p.x, p.y, Clamp32(static_cast<i64>(p.x) + 1), Clamp32(static_cast<i64>(p.y) + 1)};
    return;
  }
  if (p.x < r->left) r->left = p.x;
  if (p.y < r->top) r->top = p.y;
  // right is exclusive, so a point exactly on it still needs the rectangle to grow. The sum is
  // made in 64 bits and held at INT32_MAX instead of wrapping.
  if (p.x >= r->right) r->right = Clamp32(static_cast<i64>(p.x) + 1);
  if (p.y >= r->bottom) r->bottom = Clamp32(static_cast<i64>(p.y) + 1);
}

bool RectsIntersect(const RECT& a, const RECT& b) {
  if (!(a.left < a.right && a.top < a.bottom)) return false;
  // Rectangles that merely touch do not overlap: 0..10 and 10..20 share no pixel.
  return b.right > a.left && b.left < a.right && b.bottom > a.top && b.top < a.bottom;
}

int ComputeOutCode(std::int32_t x, std::int32_t y, const RECT& r) {
  int code = 0;
  if (x < r.left) code += 8;
  if (x > r.right) code += 4;
  if (y < r.top) code += 2;
  if (y > r.bottom) code += 1;
  return code;
}

// Products in 64 bits: screen coordinates may be far outside the view.
bool SegmentMeetsRect(std::int32_t ax1, std::int32_t ay1, std::int32_t ax2, std::int32_t ay2, const RECT& r) {
  i64 x1 = ax1, y1 = ay1;
  const i64 x2 = ax2, y2 = ay2;
  int o1 = ComputeOutCode(ax1, ay1, r);
  const int o2 = ComputeOutCode(ax2, ay2, r);
  for (int move = 0; move < 4; ++move) {
    // A side shared by both codes means the whole segment lies beyond that edge.
    if ((o1 & o2) != 0) return false;
    if (o1 == 0 || o2 == 0) return true;
    // o1 and o2 share no side, so the segment spans the edge: no zero divisor.
    if (x1 < r.left) {
      // For the rectangle {0, 0, 10, 10} and a segment from (-10, 5) to (10, 15), y1 becomes 5 +
      // 10 * 10 / 20 = 10 at x1 = 0. That point is on the edge, so its code is 0 and the next
      // round returns true.
      y1 += (r.left - x1) * (y2 - y1) / (x2 - x1);
      x1 = r.left;
    } else if (x1 > r.right) {
      y1 += (r.right - x1) * (y2 - y1) / (x2 - x1);
      x1 = r.right;
    } else if (y1 < r.top) {
      x1 += (r.top - y1) * (x2 - x1) / (y2 - y1);
      y1 = r.top;
    } else if (y1 > r.bottom) {
      x1 += (r.bottom - y1) * (x2 - x1) / (y2 - y1);
      y1 = r.bottom;
    }
    o1 = ComputeOutCode(Clamp32(x1), Clamp32(y1), r);
  }
  return false;
}

// --- PolyPoints

void PolyPoints::Assign(POINT* points, std::uint32_t n, bool closed, bool close, bool borrow) {
  // Free also resets closed_, so the flag has to be set after it.
  Free();
  closed_ = closed;
  if (n == 0 || points == nullptr) return;
  std::uint32_t count = n;
  // Four distinct corners become five points; a figure whose last point already equals its first
  // keeps its count.
  const bool repeat = (closed || close) && !SamePoint(points[0], points[n - 1]);
  if (repeat) ++count;
  if (borrow) {
    if (repeat) points[n] = points[0];
    // owns_ stays false, so Free leaves the caller's block alone; the block has to outlive the
    // figure.
    points_ = points;
  } else {
    POINT* block = new (std::nothrow) POINT[count];
    // count_ is still 0 here, as it is set after the points are in place.
    if (block == nullptr) return;
    std::memcpy(block, points, sizeof(POINT) * n);
    if (repeat) block[n] = points[0];
    points_ = block;
    owns_ = true;
  }
  count_ = count;
  ComputeBounds();
}

void PolyPoints::FromRect(const RECT& rect, bool closed) {
  Free();
  RECT r = rect;
  NormalizeRect(&r);
  const i64 width = static_cast<i64>(r.right) - r.left;
  const i64 height = static_cast<i64>(r.bottom) - r.top;
  POINT pts[5];
  std::uint32_t n = 0;
  // Sides of 0 or 1 both count as one pixel. {0, 0, 10, 1} gives the two points (0, 0) and (9, 0),
  // the far one pulled in by 1 because right is exclusive.
  if (width <= 1 && height <= 1) {
    pts[n++] = {r.left, r.top};
  } else if (width <= 1) {
    pts[n++] = {r.left, r.top};
    pts[n++] = {r.left, r.bottom - 1};
  } else if (height <= 1) {
    pts[n++] = {r.left, r.top};
    pts[n++] = {r.right - 1, r.top};
  } else {
    pts[n++] = {r.left, r.top};
    pts[n++] = {r.right - 1, r.top};
    pts[n++] = {r.right - 1, r.bottom - 1};
    pts[n++] = {r.left, r.bottom - 1};
  }
  if (closed && n > 1) pts[n++] = pts[0];
  POINT* block = new (std::nothrow) POINT[n];
  if (block == nullptr) return;
  std::memcpy(block, pts, sizeof(POINT) * n);
  points_ = block;
  owns_ = true;
  count_ = n;
  closed_ = closed;
  ComputeBounds();
}

void PolyPoints::ComputeBounds() {
  bounds_ = RECT{0, 0, 0, 0};
  for (std::uint32_t i = 0; i < count_; ++i) ExtendRect(&bounds_, points_[i]);
}

bool PolyPoints::IntersectsRect(const RECT& rect) const {
  if (rect.left >= rect.right || rect.top >= rect.bottom) return false;
  // The bounds test spares most far figures the walk over their edges. rect goes first because
  // RectsIntersect tests its first argument for emptiness.
  if (!RectsIntersect(rect, bounds_) || count_ == 0 || points_ == nullptr) return false;
  // The bounds of a single point are its own pixel, so the overlap found above already settles it.
  if (count_ == 1) return true;
  for (std::uint32_t i = 0; i + 1 < count_; ++i) {
    if (SegmentMeetsRect(points_[i].x, points_[i].y, points_[i + 1].x, points_[i + 1].y, rect)) return true;
  }
  return false;
}

void PolyPoints::Free() {
  if (owns_) delete[] points_;
  points_ = nullptr;
  count_ = 0;
  closed_ = false;
  bounds_ = RECT{0, 0, 0, 0};
  owns_ = false;
}

// --- CurvedLabel

void CurvedLabel::Init(const LOGFONTW& font, DPoint scale) {
  Free();
  font_ = font;
  scale_ = scale;
  growth_ = kGrowth;
}

void CurvedLabel::AddRunClipped(const WideSegment& box, const Rotation& rotation, const WCHAR* text, int length,
                                const RECT& clip) {
  if (text == nullptr || length <= 0) return;
  corners_[0] = ToScreen(box.GetStart(), scale_);
  corners_[1] = ToScreen(box.GetEnd(), scale_);
  corners_[2] = ToScreen(box.GetEndCorner(), scale_);
  corners_[3] = ToScreen(box.GetStartCorner(), scale_);
  corners_[4] = corners_[0];
  // Checking three neighbouring sides is enough to drop a box that has no length or no breadth in
  // pixels.
  if (SamePoint(corners_[0], corners_[1]) || SamePoint(corners_[1], corners_[2]) ||
      SamePoint(corners_[2], corners_[3])) {
    return;
  }
  bool visible;
  {
    // The fifth corner already repeats the first, so nothing is appended past the end of corners_,
    // and borrowing avoids an allocation for every box tested.
    PolyPoints figure(corners_, 5, true, false, true);
    visible = figure.IntersectsRect(clip);
  }
  // A box that covers the whole clip rectangle meets none of its edges but
  // still shows: the case of huge fonts at deep zoom.
  if (!visible && clip.left < clip.right && clip.top < clip.bottom) {
    // One corner of the clip rectangle speaks for all of it: since no edge of the box meets it, it
    // lies wholly inside or wholly outside.
    visible = PointInFigure(clip.left, clip.top, corners_, 5);
  }
  if (!visible) return;
  Store(corners_[0], rotation, text, length);
}

bool CurvedLabel::MayReach(DPoint centre, double reach, const RECT& clip) const {
  // The rounding of the box's corners and of their screen positions stays
  // far inside the margin.
  constexpr double kMargin = 4.0;
  constexpr double kLimit = 2e9;
  const double r = std::fabs(reach) * (1.0 + 1e-9);
  const double rx = r * std::fabs(scale_.x), ry = r * std::fabs(scale_.y);
  const double x = centre.x * scale_.x, y = centre.y * scale_.y;
  // Written as a negated "less than" because comparisons with NaN are false: a NaN or huge value
  // thus answers true and leaves the decision to the exact test.
  if (!(std::fabs(x) + rx < kLimit && std::fabs(y) + ry < kLimit)) return true;  // also NaN
  // With clip.left 0, x = -50 and rx = 40, the reach ends at -6 even with the margin, so the run
  // cannot show; with rx = 48 it ends at 2 and the box must be worked out.
  if (x + rx + kMargin < clip.left || x - rx - kMargin > clip.right) return false;
  if (y + ry + kMargin < clip.top || y - ry - kMargin > clip.bottom) return false;
  return true;
}

void CurvedLabel::AddRun(DPoint position, const Rotation& rotation, const WCHAR* text, int length) {
  if (text == nullptr || length <= 0) return;
  // The inner truncation matters: at a scale of 1.5 a position of 3.9 becomes 3, then 4.5, then 4,
  // where scaling first would give 5.
  POINT p{Trunc32(Trunc32(position.x) * scale_.x), Trunc32(Trunc32(position.y) * scale_.y)};
  Store(p, rotation, text, length);
}

// Grows the three arrays together by growth_ entries. The new blocks are all obtained before an
// old one is touched, so a failure leaves the stored runs whole.
bool CurvedLabel::Reserve() {
  if (count_ + 1 <= capacity_) return true;
  const std::uint32_t capacity = capacity_ + growth_;
  POINT* positions = new (std::nothrow) POINT[capacity];
  std::int32_t* angles = new (std::nothrow) std::int32_t[capacity];
  WCHAR** texts = new (std::nothrow) WCHAR*[capacity];
  if (positions == nullptr || angles == nullptr || texts == nullptr) {
    delete[] positions;
    delete[] angles;
    delete[] texts;
    return false;
  }
  for (std::uint32_t i = 0; i < capacity; ++i) texts[i] = nullptr;
  if (count_ > 0) {
    std::memcpy(positions, positions_, sizeof(POINT) * count_);
    std::memcpy(angles, angles_, sizeof(std::int32_t) * count_);
    std::memcpy(texts, texts_, sizeof(WCHAR*) * count_);
  }
  // Deletes the pointer arrays but not the texts, which the new array has taken over.
  delete[] positions_;
  delete[] angles_;
  delete[] texts_;
  positions_ = positions;
  angles_ = angles;
  texts_ = texts;
  capacity_ = capacity;
  return true;
}

bool CurvedLabel::Store(POINT position, const Rotation& rotation, const WCHAR* text, int length) {
  if (!Reserve()) return false;
  // The text comes with a length and need not end in a zero, so room is made for one of our own.
  WCHAR* copy = new (std::nothrow) WCHAR[static_cast<std::size_t>(length) + 1];
  if (copy == nullptr) return false;
  std::memcpy(copy, text, sizeof(WCHAR) * static_cast<std::size_t>(length));
  copy[length] = 0;
  positions_[count_] = position;
  angles_[count_] = RunAngle(rotation, scale_);
  texts_[count_] = copy;
  // Raised last, so that a run whose copy failed is not counted.
  ++count_;
  return true;
}

// Keeps one font selected across runs and changes it when the angle changes. A font from fonts
// stays there for later labels; one made here is deleted once it is out of the DC.
void CurvedLabel::Draw(HDC dc, TurnedFonts* fonts) const {
  if (dc == nullptr || count_ == 0) return;
  LOGFONTW lf = font_;
  if (fonts != nullptr) fonts->Use(font_);
  HGDIOBJ kept = nullptr;
  HFONT current = nullptr;  // selected, turned to currentAngle
  std::int32_t currentAngle = 0;
  bool currentOwned = false;  // made here, not one of fonts
  for (std::uint32_t i = 0; i < count_; ++i) {
    // Runs in a row at one angle share one font.
    if (current == nullptr || angles_[i] != currentAngle) {
      HFONT font = fonts != nullptr ? fonts->At(angles_[i]) : nullptr;
      const bool owned = font == nullptr;
      if (owned) {
        lf.lfEscapement = angles_[i];
        lf.lfOrientation = angles_[i];
        font = CreateFontIndirectW(&lf);
      }
      if (font == nullptr) continue;  // no font at this angle: the run is left out
      HGDIOBJ replaced = SelectObject(dc, font);
      if (replaced == nullptr) {
        if (owned) DeleteObject(font);
        continue;
      }
      if (current == nullptr) {
        // What the first selection replaces is the DC's own font; later ones replace fonts of this
        // loop, so it is kept just once.
        kept = replaced;
      } else if (currentOwned) {
        // The new font is already selected, so the old one is free to be deleted.
        DeleteObject(current);
      }
      current = font;
      currentAngle = angles_[i];
      currentOwned = owned;
    }
    const WCHAR* text = texts_[i];
    ExtTextOutW(dc, positions_[i].x, positions_[i].y, 0, nullptr, text, static_cast<UINT>(TextLength(text)),
                nullptr);
  }
  if (current != nullptr) {
    // The DC's font goes back first, because a font must not be deleted while selected.
    SelectObject(dc, kept);
    if (currentOwned) DeleteObject(current);
  }
}

void CurvedLabel::Draw(CDC* dc, TurnedFonts* fonts) const {
  if (dc != nullptr) Draw(dc->GetSafeHdc(), fonts);
}

void TurnedFonts::Use(const LOGFONTW& font) {
  LOGFONTW lf = font;
  lf.lfEscapement = 0;
  lf.lfOrientation = 0;
  // With both angles zeroed, descriptions that differ in angle alone keep the fonts. The
  // comparison covers all bytes, so a stray difference merely costs making the fonts again.
  if (std::memcmp(&lf, &font_, sizeof lf) == 0) return;
  Clear();
  font_ = lf;
}

HFONT TurnedFonts::At(std::int32_t angle) {
  // Runs tend to repeat an angle, so the last hit is tried before the search. The size test covers
  // the empty list after Clear.
  if (last_ < fonts_.size() && fonts_[last_].first == angle) return fonts_[last_].second;
  for (std::size_t k = 0; k < fonts_.size(); ++k) {
    if (fonts_[k].first == angle) {
      last_ = k;
      return fonts_[k].second;
    }
  }
  // Draw takes null as a sign to make a font for itself.
  if (fonts_.size() >= kMaxFonts) return nullptr;
  LOGFONTW lf = font_;
  lf.lfEscapement = angle;
  lf.lfOrientation = angle;
  HFONT font = CreateFontIndirectW(&lf);
  if (font == nullptr) return nullptr;
  try {
    fonts_.emplace_back(angle, font);
  } catch (const std::bad_alloc&) {
    // The list could not grow, so nothing else would delete this font.
    DeleteObject(font);
    return nullptr;
  }
  last_ = fonts_.size() - 1;
  return font;
}

void TurnedFonts::Clear() {
  for (const auto& entry : fonts_) DeleteObject(entry.second);
  fonts_.clear();
  last_ = 0;
}

// count_ tells how many texts to delete, so it is cleared after them. font_, scale_ and growth_
// stay, and runs can be added again.
void CurvedLabel::Free() {
  if (texts_ != nullptr) {
    for (std::uint32_t i = 0; i < count_; ++i) delete[] texts_[i];
  }
  delete[] positions_;
  delete[] angles_;
  delete[] texts_;
  positions_ = nullptr;
  angles_ = nullptr;
  texts_ = nullptr;
  count_ = 0;
  capacity_ = 0;
}
