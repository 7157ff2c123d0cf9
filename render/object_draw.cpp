// Drawing of one map object in the layer's pen and brush, north-up and
// heading-up.
#include <cstddef>
#include <cstdint>

#include "core/map_object_record.h"
#include "mapdata/layer_data.h"
#include "mapdata/layer_record.h"
#include "render/map_renderer.h"

namespace {

// PointSink hands its POINT array to the screen point buffer as plain int32 pairs, and that cast
// relies on this layout.
static_assert(sizeof(POINT) == 2 * sizeof(std::int32_t), "screen points are two int32");

// Points the north-up drawing hands to the device at most.
constexpr int kBufferedPoints = 8000;
// The heading-up drawing's thinning divisor.
constexpr int kThinning = 7999;

// Callers add in 64 bits and clamp here, so a coordinate near the limit sticks to it instead of
// wrapping round: 2147483645 + 5 becomes 2147483647.
int Sat(long long v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int>(v);
}

// The style values the drawing reads; without a style, areas are filled with
// the colour argument.
struct StyleView {
  // The one value told apart is -2, for which OutputRun draws a closed shape as a bare outline.
  int fillStyle = -1;
  bool transparent = false;
  // The two colours are used directly only by DrawSmall, for pixels and small solid rectangles.
  // Lines and polygons take the pen and brush already selected in the DC.
  COLORREF fill = 0;
  COLORREF outline = 0;
};

StyleView ViewOf(const LayerRecord* style, COLORREF colour) {
  StyleView v;
  if (style == nullptr) {
    v.fill = colour;
    v.outline = colour;
    return v;
  }
  v.fillStyle = style->FillStyle;
  v.transparent = style->Transparent != 0;
  v.fill = style->FillColour;
  v.outline = style->OutlineColour;
  return v;
}

// Receives the mapped points of a run. The north-up sink keeps them in a
// ScreenPointBuffer (equal consecutive points kept once); the heading-up sink
// writes them straight into the array.
class PointSink {
 public:
  // Both members point at the same array, which belongs to the caller, and the point count lives
  // in buffer_ for both modes. Starting at 0 overwrites what an earlier record left there.
  PointSink(POINT* points, int capacity, bool buffered) : points_(points), buffered_(buffered) {
    buffer_.points = reinterpret_cast<std::int32_t*>(points);
    buffer_.capacity = capacity;
    buffer_.count = 0;
  }
  void Add(POINT p) {
    if (buffered_) {
      AddScreenPoint(&buffer_, p.x, p.y);
    } else if (buffer_.count < buffer_.capacity) {
      // When the array is full, further points are dropped without notice; the thinning step is
      // chosen beforehand to keep runs within it.
      points_[buffer_.count++] = p;
    }
  }
  void Close() {
    if (buffered_) {
      CloseScreenPolygon(&buffer_);
    } else if (buffer_.count > 0) {
      // Repeats the first point at the end, so that the outline is closed even when drawn as a
      // polyline.
      Add(points_[0]);
    }
  }
  // Writes exactly n points from index 0 (no suppression of equal points).
  void Set(const POINT* p, int n) {
    // Points beyond the capacity are cut off, and the count is cut to match.
    for (int i = 0; i < n && i < buffer_.capacity; ++i) points_[i] = p[i];
    buffer_.count = n < buffer_.capacity ? n : buffer_.capacity;
  }
  const POINT* Points() const { return points_; }
  int Count() const { return buffer_.count; }

 private:
  POINT* points_;
  bool buffered_;
  ScreenPointBuffer buffer_;
};

// Refers to the transform without copying it. That transform is a parameter of DrawObject and
// lives until the drawing returns.
struct NorthUp {
  const ScreenTransform& t;
  POINT operator()(std::int32_t x, std::int32_t y) const { return t.Map(x, y); }
};

struct HeadingUp {
  const RotatedTransform& t;
  POINT operator()(std::int32_t x, std::int32_t y) const { return ApplyRotatedTransform(t, x, y); }
};

// Quads are not listed because their branch in DrawRecord passes closed as true by itself.
bool IsClosedType(int type) { return type == kObjPolygon || type == kObjArea8 || type == kObjArea16; }

// Step of the small-object simplification: 1, or count / max(width, height)
// when the object is smaller on the screen than its point count.
int SimplifyStep(int simplify, int count, int width, int height) {
  // 100 points on a 20 x 8 pixel object give 100 / 20, so every fifth point is taken. An extent of
  // zero or one not below the point count leaves the step at 1.
  const int extent = width > height ? width : height;
  if (simplify == 0 || extent <= 0 || extent >= count) return 1;
  return count / extent;
}

// Rounds up for a non-negative a and a positive b: 10 / 4 gives 3.
int CeilDiv(int a, int b) { return a / b + (a % b != 0 ? 1 : 0); }

// Points of a run of n stored points (types 2, 3) taken with this step, the
// last point always included.
int StoredSampleCount(int n, int step) { return CeilDiv(n, step) + ((n - 1) % step != 0 ? 1 : 0); }
// The same for the start point and n steps (types 102..106).
int SteppedSampleCount(int n, int step) { return 1 + StoredSampleCount(n, step); }

// Thinning step. North-up: the smallest step from the simplification step on
// whose sample, with the closing point, fits the buffer. Heading-up: the
// simplification step, or count / 7999 when count / step exceeds 7999; its
// samples stay inside the working array.
int ThinningStep(bool buffered, bool stepped, bool closed, int n, int simplifyStep) {
  int step = simplifyStep < 1 ? 1 : simplifyStep;
  if (!buffered) {
    // 20000 points at step 1 exceed the limit and get step 20000 / 7999 = 2, which leaves about
    // 10000 samples. This is more than 7999, so the heading-up array has to be larger than the
    // divisor suggests.
    if (n / step > kThinning) step = n / kThinning;
    return step < 1 ? 1 : step;
  }
  const int slots = kBufferedPoints - (closed ? 1 : 0);
  // For 10 stored points and step 4 the samples are 0, 4, 8 and the last one, 9, so 4 in all. A
  // stepped run of 10 has the start point as well, so 5.
  const int samples = stepped ? SteppedSampleCount(n, step) : StoredSampleCount(n, step);
  if (samples > slots) {
    // The slots held back are for the extra last point and, in stepped runs, the start point. A
    // closed run of 10000 steps has 7999 slots, so the step is 10000 / 7997 rounded up, 2, and
    // 5002 samples result.
    const int fit = CeilDiv(n, slots - (stepped ? 2 : 1));
    if (fit > step) step = fit;
  }
  return step;
}

// Draws the points of the sink as a line, an outline or a filled area.
void OutputRun(CDC* dc, const PointSink& sink, bool closed, const StyleView& style) {
  const int n = sink.Count();
  if (n < 1) return;
  // Polyline does not fill, so a fill style of -2 leaves the inside of an area untouched.
  if (!closed || style.fillStyle == -2) {
    dc->Polyline(sink.Points(), n);
    return;
  }
  if (style.transparent) {
    // This mode combines the drawing colour with the pixels already there by a bitwise AND, so the
    // map below shows through. SetROP2 returns 0 on failure, in which case there is no old mode to
    // restore.
    const int old = dc->SetROP2(R2_MASKPEN);
    dc->Polygon(sink.Points(), n);
    if (old != 0) dc->SetROP2(old);
  } else {
    dc->Polygon(sink.Points(), n);
  }
}

struct DrawArgs {
  CDC* dc;
  int simplify;
  COLORREF colour;
  StyleView style;
  int signCode;
  int width;
  int height;
  // Selects the sink's mode, its capacity and the thinning rule together; these three have to
  // agree.
  bool buffered;  // north-up
};

// Small objects drawn as a pixel, a short line or a small rectangle; true
// when drawn so.
bool DrawSmall(const DrawArgs& a, int type, POINT first) {
  // Without simplification the caller goes on to draw the full shape, whatever its size.
  if (a.simplify == 0) return false;
  const bool tiny = a.width <= 1 && a.height <= 1;
  const bool small = a.width <= 3 && a.height <= 3;
  switch (type) {
    case kObjQuad8:
    case kObjQuad16:
      if (tiny) {
        // A tiny quad takes the outline colour, while the other types below take the fill colour.
        a.dc->SetPixel(first.x, first.y, a.style.outline);
        return true;
      }
      if (small) {
        a.dc->FillSolidRect(first.x, first.y, a.width, a.height, a.style.fill);
        return true;
      }
      return false;
    default:
      break;
  }
  if (tiny) {
    a.dc->SetPixel(first.x, first.y, a.style.fill);
    return true;
  }
  if (!small) return false;
  if (IsClosedType(type)) {
    a.dc->Rectangle(first.x, first.y, Sat(static_cast<long long>(first.x) + a.width),
                    Sat(static_cast<long long>(first.y) + a.height));
  } else {
    a.dc->MoveTo(first.x, first.y);
    // The longer side sets the direction: 3 x 1 gives a horizontal stroke, 1 x 3 or 2 x 2 a
    // vertical one. The stroke starts at the first point and ignores the object's true slope.
    if (a.width > a.height) {
      a.dc->LineTo(Sat(static_cast<long long>(first.x) + a.width), first.y);
    } else {
      a.dc->LineTo(first.x, Sat(static_cast<long long>(first.y) + a.height));
    }
  }
  return true;
}

template <class Map>
int DrawRecord(MapRenderer* renderer, const DrawArgs& a, const std::uint8_t* r, std::size_t avail, const Map& map) {
  // Each branch checks avail again for its own record size before reading on. A short record or an
  // unknown type gives -1; an empty run gives 0. Fields are read by byte offset because they are
  // not aligned.
  if (avail < sizeof(MapObjectRecord)) return -1;
  const int type = r[1];
  // One array of the renderer serves record after record, so its contents count only during this
  // call. Points and segments do without it and are drawn even when it is null.
  POINT* work = renderer->WorkPoints();
  const int capacity = a.buffered ? kBufferedPoints : MapRenderer::kWorkPointCount;
  switch (type) {
    case kObjPoint: {
      if (avail < sizeof(MapObjectPoint)) return -1;
      const POINT p = map(le::I32(r + 2), le::I32(r + 6));
      if (a.signCode == -1) {
        a.dc->SetPixel(p.x, p.y, a.colour);
      } else {
        // The sign's box reaches 5 pixels from the point on each side, clamped at the ends of the
        // int range.
        renderer->DrawSign(a.dc, a.signCode, Sat(p.x - 5LL), Sat(p.y - 5LL), Sat(p.x + 5LL), Sat(p.y + 5LL),
                           0x0000FF);
      }
      return 0;
    }
    case kObjSegment: {
      if (avail < sizeof(MapObjectSegment)) return -1;
      const POINT p1 = map(le::I32(r + 2), le::I32(r + 6));
      const POINT p2 = map(le::I32(r + 10), le::I32(r + 14));
      if (a.simplify != 0 && a.width <= 2 && a.height <= 2) {
        a.dc->SetPixel(p1.x, p1.y, a.colour);
      } else if (a.signCode == -1) {
        a.dc->MoveTo(p1.x, p1.y);
        a.dc->LineTo(p2.x, p2.y);
      } else {
        // The mapped ends of the segment serve as the two corners of the sign's box.
        renderer->DrawSign(a.dc, a.signCode, p1.x, p1.y, p2.x, p2.y, 0xFFFFFF);
      }
      return 0;
    }
    case kObjQuad8:
    case kObjQuad16: {
      const bool wide = type == kObjQuad16;
      if (avail < (wide ? sizeof(MapObjectQuad16) : sizeof(MapObjectQuad8))) return -1;
      if (work == nullptr) return -1;
      std::int32_t x = le::I32(r + 2);
      std::int32_t y = le::I32(r + 6);
      POINT quad[5];
      quad[0] = map(x, y);
      if (DrawSmall(a, type, quad[0])) return 0;
      // Each corner is stored as a difference from the one before and is subtracted: from x =
      // 1000, differences 5 and -3 give 995 and then 998.
      for (int i = 0; i < 3; ++i) {
        const int dx = wide ? le::I16(r + 10 + 4 * i) : static_cast<std::int8_t>(r[10 + 2 * i]);
        const int dy = wide ? le::I16(r + 12 + 4 * i) : static_cast<std::int8_t>(r[11 + 2 * i]);
        // Unsigned subtraction wraps on overflow, where the signed one would be undefined
        // behaviour.
        x = static_cast<std::int32_t>(static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(dx));
        y = static_cast<std::int32_t>(static_cast<std::uint32_t>(y) - static_cast<std::uint32_t>(dy));
        quad[i + 1] = map(x, y);
      }
      quad[4] = quad[0];
      PointSink sink(work, capacity, a.buffered);
      // Set keeps all five points even when corners fall on the same pixel, which Add would merge
      // on the north-up map.
      sink.Set(quad, 5);
      OutputRun(a.dc, sink, true, a.style);
      return 0;
    }
    case kObjPolyline:
    case kObjPolygon: {
      if (avail < sizeof(MapObjectPolyHead)) return -1;
      if (work == nullptr) return -1;
      const int count = le::I16(r + 2);
      if (count <= 0) return 0;
      // The head's size was checked above, so the subtraction cannot wrap below zero. The whole
      // run has to fit, including points that thinning will skip.
      if (avail - sizeof(MapObjectPolyHead) < static_cast<std::size_t>(count) * sizeof(IntPoint)) return -1;
      const std::uint8_t* pts = r + sizeof(MapObjectPolyHead);
      const bool closed = type == kObjPolygon;
      if (DrawSmall(a, type, map(le::I32(pts), le::I32(pts + 4)))) return 0;
      const int step =
          ThinningStep(a.buffered, false, closed, count, SimplifyStep(a.simplify, count, a.width, a.height));
      PointSink sink(work, capacity, a.buffered);
      int i = 0;
      for (; i < count; i += step) sink.Add(map(le::I32(pts + 8 * i), le::I32(pts + 8 * i + 4)));
      // Keeps the true end of the run when the step jumps past it: 10 points at step 4 take 0, 4
      // and 8, then 9 here.
      if ((count - 1) % step != 0) {
        const int last = count - 1;
        sink.Add(map(le::I32(pts + 8 * last), le::I32(pts + 8 * last + 4)));
      }
      if (closed) sink.Close();
      OutputRun(a.dc, sink, closed, a.style);
      return 0;
    }
    case kObjArea8:
    case kObjLine8:
    case kObjArea16:
    case kObjLine16: {
      if (avail < sizeof(MapObjectStepHead)) return -1;
      if (work == nullptr) return -1;
      // Counts the steps after the start point, so a full run has count + 1 points.
      const int count = le::I16(r + 2);
      if (count <= 0) return 0;
      const bool wide = type == kObjArea16 || type == kObjLine16;
      const std::size_t stepSize = wide ? 4 : 2;
      if (avail - sizeof(MapObjectStepHead) < static_cast<std::size_t>(count) * stepSize) return -1;
      const bool closed = IsClosedType(type);
      std::int32_t x = le::I32(r + 4);
      std::int32_t y = le::I32(r + 8);
      const POINT start = map(x, y);
      if (DrawSmall(a, type, start)) return 0;
      const int step =
          ThinningStep(a.buffered, true, closed, count, SimplifyStep(a.simplify, count, a.width, a.height));
      PointSink sink(work, capacity, a.buffered);
      sink.Add(start);
      const std::uint8_t* steps = r + sizeof(MapObjectStepHead);
      // Thinning cannot skip ahead here as it does for stored points: each step is relative to the
      // previous one, so all are summed and only the chosen ones are mapped.
      for (int i = 0; i < count; ++i) {
        const std::uint8_t* s = steps + stepSize * static_cast<std::size_t>(i);
        const int dx = wide ? le::I16(s) : static_cast<std::int8_t>(s[0]);
        const int dy = wide ? le::I16(s + 2) : static_cast<std::int8_t>(s[1]);
        x = static_cast<std::int32_t>(static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(dx));
        y = static_cast<std::int32_t>(static_cast<std::uint32_t>(y) - static_cast<std::uint32_t>(dy));
        // Must agree with SteppedSampleCount: 5 steps at step 2 add i = 0, 2 and 4 to the start
        // point, 4 points in all.
        if (i % step == 0 || i == count - 1) sink.Add(map(x, y));
      }
      if (closed) sink.Close();
      OutputRun(a.dc, sink, closed, a.style);
      return 0;
    }
    case kObjCompound: {
      std::size_t partAvail = 0;
      const std::uint8_t* part = GetCompoundPart(r, avail, &partAvail);
      if (part == nullptr) return 0;
      // The part runs through the same branches with its own byte limit, but with the sign code,
      // width and height given for the whole object.
      return DrawRecord(renderer, a, part, partAvail, map);
    }
    default:
      return -1;
  }
}

}  // namespace

int MapRenderer::DrawObject(CDC* dc, int simplify, ScreenTransform transform, RECT /*clip*/, int /*highlight*/,
                            COLORREF colour, const MapObjectRecord* record, std::size_t avail,
                            IntRect /*bounds*/, IntRect /*window*/, const LayerRecord* style, int signCode,
                            int width, int height) {
  // GetSafeHdc also gives null for a CDC object with no device context attached, so both cases end
  // here.
  if (dc == nullptr || dc->GetSafeHdc() == nullptr || record == nullptr) return -1;
  const DrawArgs args{dc, simplify, colour, ViewOf(style, colour), signCode, width, height, true};
  return DrawRecord(this, args, reinterpret_cast<const std::uint8_t*>(record), avail, NorthUp{transform});
}

int MapRenderer::DrawObjectRotated(CDC* dc, int simplify, RotatedTransform transform, RECT /*clip*/,
                                   int /*highlight*/, COLORREF colour, const MapObjectRecord* record,
                                   std::size_t avail, const LayerRecord* style, int signCode, int width,
                                   int height) {
  if (dc == nullptr || dc->GetSafeHdc() == nullptr || record == nullptr) return -1;
  // The false selects direct writing into the full work array, where equal neighbouring points are
  // kept.
  const DrawArgs args{dc, simplify, colour, ViewOf(style, colour), signCode, width, height, false};
  return DrawRecord(this, args, reinterpret_cast<const std::uint8_t*>(record), avail, HeadingUp{transform});
}
