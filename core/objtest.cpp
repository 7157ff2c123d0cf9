/*
 * Decides whether a map-object record is hit by a pick or meets a rectangle. The tests first
 * validate the record, then choose by its type byte: plain types are read in place, quads are
 * decoded into four local points, and stepped types are decoded into the caller's buffer, before
 * the geometry functions give the answer. MapObjectInRect puts a cheap box rejection in front of
 * MapObjectShapeInRect. The buffer is reused from call to call, so its points belong to the last
 * record decoded into it.
 */
#include "core/objtest.h"

#include "core/map_object_record.h"

namespace {

// Wraps exactly as the walk in GetRecordBounds does; if the two differed, the box rejection in
// MapObjectInRect could drop objects whose decoded shape meets the rectangle.
std::int32_t Sub32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// g lies past the two head bytes, so offsets are 2 lower than in GetRecordBounds. Nothing is
// checked here: 14 bytes (int8 steps) or 20 (int16) must be readable, which the tests below ensure
// through Usable.
void DecodeQuad(const std::uint8_t* g, IntPoint out[4], bool bytes) {
  std::int32_t x = le::I32(g), y = le::I32(g + 4);
  out[0] = {x, y};
  for (int i = 0; i < 3; ++i) {
    std::int32_t dx = bytes ? static_cast<std::int8_t>(g[8 + 2 * i]) : le::I16(g + 8 + 4 * i);
    std::int32_t dy = bytes ? static_cast<std::int8_t>(g[9 + 2 * i]) : le::I16(g + 10 + 4 * i);
    x = Sub32(x, dx);
    y = Sub32(y, dy);
    out[i + 1] = {x, y};
  }
}

int DecodeDelta(const std::uint8_t* g, std::size_t avail, PointListBuffer* out, bool bytes) {
  if (out == nullptr) return 0;
  out->count = 0;
  if (g == nullptr || avail < 10) return 0;
  // n steps make n + 1 points. The sum is cut to 16 bits, so n = 32767 becomes -32768 and is
  // refused below, as is a negative n.
  int count = static_cast<std::int16_t>(static_cast<std::uint16_t>(le::I16(g) + 1));
  if (count < 1) return 0;
  // Points beyond the capacity are dropped, not refused, and the length check then covers only the
  // steps that will be read: 4 points with int16 steps need 10 + 4 * 3 = 22 bytes.
  if (count > kPointListCapacity) count = kPointListCapacity;
  const std::size_t stepSize = bytes ? 2 : 4;
  if (10 + stepSize * static_cast<std::size_t>(count - 1) > avail) return 0;
  std::int32_t x = le::I32(g + 2), y = le::I32(g + 6);
  out->points[0] = {x, y};
  const std::uint8_t* s = g + 10;
  for (int i = 1; i < count; ++i, s += stepSize) {
    std::int32_t dx = bytes ? static_cast<std::int8_t>(s[0]) : le::I16(s);
    std::int32_t dy = bytes ? static_cast<std::int8_t>(s[1]) : le::I16(s + 2);
    x = Sub32(x, dx);
    y = Sub32(y, dy);
    out->points[i] = {x, y};
  }
  out->count = static_cast<std::uint16_t>(count);
  return count;
}

bool InRect(std::int32_t x, std::int32_t y, const IntRect& r) {
  return r.x1 <= x && x <= r.x2 && r.y1 <= y && y <= r.y2;
}

// Points of a type 2 or 3 record: the count and the list at offset 4.
int PolyCount(const std::uint8_t* record) { return le::I16(record + 2); }
// Depends on IntPoint's byte alignment, as the list may start at any address in the record data.
const IntPoint* PolyPoints(const std::uint8_t* record) { return reinterpret_cast<const IntPoint*>(record + 4); }

// The decoded stepped geometry of the record (a compound's part), or 0.
int DecodeStepped(const std::uint8_t* record, std::size_t avail, int type, PointListBuffer* buffer) {
  if (type == kObjCompound) {
    std::size_t partAvail = 0;
    const std::uint8_t* part = GetCompoundPart(record, avail, &partAvail);
    if (part == nullptr) return 0;
    // The decoder expects the step count first, so the part's two head bytes are skipped.
    // GetCompoundPart succeeds only with at least 12 bytes in the part, so the subtraction cannot
    // wrap.
    return DecodeDeltaPoints8(part + 2, partAvail - 2, buffer);
  }
  if (type == kObjArea8 || type == kObjLine8) return DecodeDeltaPoints8(record + 2, avail - 2, buffer);
  return DecodeDeltaPoints16(record + 2, avail - 2, buffer);
}

// Clears the count before the check, so no points of an earlier record remain, even for types that
// do not use the buffer. Once this returns true, the fixed fields can be read without further
// length checks.
bool Usable(const std::uint8_t* record, std::size_t avail, PointListBuffer* buffer) {
  if (buffer != nullptr) buffer->count = 0;
  return record != nullptr && GetRecordSize(record, avail) != 0;
}

}  // namespace

void DecodeQuad8(const std::uint8_t* geometry, IntPoint out[4]) { DecodeQuad(geometry, out, true); }
void DecodeQuad16(const std::uint8_t* geometry, IntPoint out[4]) { DecodeQuad(geometry, out, false); }

int DecodeDeltaPoints8(const std::uint8_t* geometry, std::size_t avail, PointListBuffer* out) {
  return DecodeDelta(geometry, avail, out, true);
}
int DecodeDeltaPoints16(const std::uint8_t* geometry, std::size_t avail, PointListBuffer* out) {
  return DecodeDelta(geometry, avail, out, false);
}

int MapObjectHitTest(const std::uint8_t* record, std::size_t avail, const PickQuery* query,
                     PointListBuffer* buffer) {
  if (!Usable(record, avail, buffer) || query == nullptr) return 0;
  const IntRect& a = query->areas;
  const IntRect& l = query->lines;
  int type = record[1];
  switch (type) {
    case kObjPoint:
      return InRect(le::I32(record + 2), le::I32(record + 6), query->points) ? 1 : 0;
    case kObjSegment:
      return ClipLineToRect(le::I32(record + 2), le::I32(record + 6), le::I32(record + 10), le::I32(record + 14),
                            l.x1, l.y1, l.x2, l.y2);
    case kObjPolyline:
      return PolylineMeetsRect(PolyCount(record), PolyPoints(record), l.x1, l.y1, l.x2, l.y2);
    case kObjPolygon:
      // A pick asks whether a corner of the areas rectangle lies in the ring, while
      // MapObjectShapeInRect asks for any overlap, so the two can differ for a small polygon
      // inside the rectangle.
      return PolygonCoversRectCorner(PolyCount(record), PolyPoints(record), a.x1, a.y1, a.x2, a.y2);
    case kObjQuad8:
    case kObjQuad16: {
      IntPoint quad[4];
      DecodeQuad(record + 2, quad, type == kObjQuad8);
      return PolygonCoversRectCorner(4, quad, a.x1, a.y1, a.x2, a.y2);
    }
    case kObjArea8:
    case kObjArea16:
    case kObjCompound: {
      // Without a buffer stepped shapes count as missed, while the other types are still tested.
      if (buffer == nullptr) return 0;
      int n = DecodeStepped(record, avail, type, buffer);
      return PolygonCoversRectCorner(n, buffer->points, a.x1, a.y1, a.x2, a.y2);
    }
    case kObjLine8:
    case kObjLine16: {
      if (buffer == nullptr) return 0;
      int n = DecodeStepped(record, avail, type, buffer);
      return PolylineMeetsRect(n, buffer->points, l.x1, l.y1, l.x2, l.y2);
    }
    default:
      return 0;
  }
}

int MapObjectInRect(const std::uint8_t* record, std::size_t avail, std::int32_t x1, std::int32_t y1,
                    std::int32_t x2, std::int32_t y2, PointListBuffer* buffer) {
  if (buffer != nullptr) buffer->count = 0;
  IntRect box;
  if (GetRecordBounds(record, avail, &box) != 0) return 0;
  // Touching borders are kept: a box ending at x = 10 meets a rectangle starting at 10. Passing
  // proves nothing yet, since a diagonal line can miss a rectangle that its box overlaps.
  if (box.x1 > x2 || box.x2 < x1 || box.y1 > y2 || box.y2 < y1) return 0;
  return MapObjectShapeInRect(record, avail, x1, y1, x2, y2, buffer);
}

int MapObjectShapeInRect(const std::uint8_t* record, std::size_t avail, std::int32_t x1, std::int32_t y1,
                         std::int32_t x2, std::int32_t y2, PointListBuffer* buffer) {
  if (!Usable(record, avail, buffer)) return 0;
  const IntPoint ring[4] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
  // One rectangle serves points, lines and areas alike here, while a pick carries one for each.
  const IntRect r = {x1, y1, x2, y2};
  int type = record[1];
  switch (type) {
    case kObjPoint:
      return InRect(le::I32(record + 2), le::I32(record + 6), r) ? 1 : 0;
    case kObjSegment:
      return ClipLineToRect(le::I32(record + 2), le::I32(record + 6), le::I32(record + 10), le::I32(record + 14),
                            x1, y1, x2, y2);
    case kObjPolyline:
      return PolylineMeetsRect(PolyCount(record), PolyPoints(record), x1, y1, x2, y2);
    case kObjPolygon:
      return PolygonsOverlap(4, ring, PolyCount(record), PolyPoints(record));
    case kObjQuad8:
    case kObjQuad16: {
      IntPoint quad[4];
      DecodeQuad(record + 2, quad, type == kObjQuad8);
      return PolygonsOverlap(4, ring, 4, quad);
    }
    case kObjArea8:
    case kObjArea16:
    case kObjCompound: {
      if (buffer == nullptr) return 0;
      int n = DecodeStepped(record, avail, type, buffer);
      return PolygonsOverlap(4, ring, n, buffer->points);
    }
    case kObjLine8:
    case kObjLine16: {
      if (buffer == nullptr) return 0;
      int n = DecodeStepped(record, avail, type, buffer);
      return PolylineMeetsRect(n, buffer->points, x1, y1, x2, y2);
    }
    default:
      return 0;
  }
}
