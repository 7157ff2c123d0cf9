// Scan conversion: polygons, one-pixel lines, wide strokes and the rows of
// ellipses and rounded rectangles, clipped to a rectangle before any pixel
// is visited. Output is horizontal spans [x0, x1) of one row.
//
// Geometry may lie far outside the clip (int32 coordinates): everything is
// computed in 64-bit (128-bit where products need it), and the work depends
// on the part inside the clip, not on the extent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/gdi/gdi_types.h"

namespace gdi::detail {

// A non-owning reference to a callable, cheap to pass.
template <class Sig>
class FnRef;
template <class R, class... A>
class FnRef<R(A...)> {
 public:
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FnRef>>>
  FnRef(F&& f)  // NOLINT: implicit by design
      : obj_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* o, A... a) -> R { return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<A>(a)...); }) {}
  R operator()(A... a) const { return call_(obj_, std::forward<A>(a)...); }

 private:
  void* obj_;
  R (*call_)(void*, A...);
};

// Receives the span [x0, x1) of row y; x0 < x1, inside the clip.
using SpanFn = FnRef<void(int y, int x0, int x1)>;

// Fixed-point vertex: 1/256 pixel. Pixel (ix, iy) covers [ix, ix + 1) and is
// sampled at its centre.
constexpr std::int64_t kFix = 256;
struct FixPoint {
  std::int64_t x;
  std::int64_t y;
};

// Fills a closed polygon (even-odd, or non-zero winding) with the pixels whose
// centres lie inside, the top-left rule deciding centres on an edge: a
// polygon with integer corners (0,0)-(10,10) fills pixels 0..9.
void FillPolygon(const FixPoint* points, std::size_t count, bool winding, const RECT& clip, SpanFn out);

// One-pixel line from (x0, y0) to (x1, y1), the last pixel excluded when
// skipLast. A dash pattern (lengths in pixels, alternately on and off) runs on
// from *phase, which is advanced by the length of the line.
struct Dash {
  const int* lengths = nullptr;
  int count = 0;
  int period = 0;
};
void Line1(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, bool skipLast, const RECT& clip,
           const Dash* dash, std::int64_t* phase, SpanFn out);

// Points of a path in pixel-index space: pixel (ix, iy) is the point (ix, iy).
struct DPoint2 {
  double x;
  double y;
};

// A stroke of the given width centred on the path, with round caps and round
// joins: every pixel whose index point lies within width / 2 of a segment.
// Even widths put the extra pixel above and left. With a dash pattern
// (lengths in pixels), only the "on" pieces are stroked, each with round caps.
// When `once` is set every pixel is reported once (for raster operations that
// must not be applied twice); otherwise spans may overlap.
// Pieces of the path far outside `layout` (the clip when null) are cut
// away before they are stroked: the pixels inside the clip do not depend on
// the clip as long as the layout stays the same.
void WideStroke(const DPoint2* points, std::size_t count, bool closed, int width, const Dash* dash, const RECT& clip,
                bool once, SpanFn out, const RECT* layout = nullptr);

// Inset from the left (and right) edge of row `row` (0 .. height - 1) of the
// ellipse inscribed in a width x height box of pixels; false when the row is
// empty.
bool EllipseRowInset(std::int64_t width, std::int64_t height, std::int64_t row, std::int64_t* inset);

// Counters of visited work, for tests that check clipping happens first.
struct RasterStats {
  std::uint64_t rows = 0;   // rows scanned by polygon fills and box shapes
  std::uint64_t edges = 0;  // polygon edges set up for scanning
  std::uint64_t steps = 0;  // pixels stepped by one-pixel lines
  std::uint64_t capsules = 0;  // stroke pieces that reached the clip
};
// The calling thread's counters.
RasterStats& Stats();

}  // namespace gdi::detail
