/*
 * Measures packed map-object records in place and answers for their size, bounds, text and
 * embedded part. The public functions first run Measure, which checks the record against the
 * available bytes and fills a Layout of offsets; their later reads rely on that check. For a
 * compound the Layout's shape is the embedded part, so the bounds come from the part while the
 * type stays that of the compound.
 */
#include "core/map_object_record.h"

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "records are read in host order");

namespace {

using i64 = std::int64_t;

// Where the parts of a usable record lie, as offsets from its start.
struct Layout {
  int type;             // the record's type
  i64 shape;            // start of the record whose geometry counts (a compound's part)
  int shapeType;        // that record's type
  i64 textOffset;       // first byte after the geometry
  i64 end;              // end of geometry and text
};

// Fills the layout of a record that lies inside avail bytes; false otherwise.
bool Measure(const std::uint8_t* record, std::size_t avail, Layout* out) {
  if (record == nullptr || avail < 2) return false;
  // Offsets are summed in 64 bits, so a part offset near 4294967295 plus its geometry cannot wrap
  // round and pass the checks against size.
  const i64 size = static_cast<i64>(std::min<std::size_t>(avail, INT64_MAX / 2));
  i64 shape = 0;
  int type = record[1];
  int shapeType = type;
  if (type == kObjCompound) {
    if (size < 8) return false;
    shape = le::U32(record + 4);
    // The part follows the compound's own 8 bytes.
    if (shape < 8 || shape + 12 > size) return false;
    shapeType = record[shape + 1];
    if (shapeType != kObjArea8) return false;
  }
  const std::uint8_t* p = record + shape;
  // Counted from the start of the shape, not of the record. A polyline of 3 points ends at 4 + 8 *
  // 3 = 28, a type 102 shape of 3 steps at 12 + 2 * 3 = 18.
  i64 geomEnd;
  switch (shapeType) {
    case kObjPoint:
      geomEnd = 10;
      break;
    case kObjSegment:
      geomEnd = 18;
      break;
    case kObjPolyline:
    case kObjPolygon: {
      if (size - shape < 4) return false;
      i64 n = le::I16(p + 2);
      if (n < 0) return false;
      geomEnd = 4 + 8 * n;
      break;
    }
    case kObjQuad8:
      geomEnd = 16;
      break;
    case kObjQuad16:
      geomEnd = 22;
      break;
    case kObjArea8:
    case kObjLine8:
    case kObjArea16:
    case kObjLine16: {
      if (size - shape < 12) return false;
      i64 n = le::I16(p + 2);
      if (n < 0) return false;
      geomEnd = 12 + (shapeType == kObjArea8 || shapeType == kObjLine8 ? 2 : 4) * n;
      break;
    }
    default:
      return false;
  }
  i64 textOffset = shape + geomEnd;
  // For a plain record p is the record itself; for a compound it is the part, so the part's text
  // length, not the compound's, decides the end and with it the record size.
  i64 end = textOffset + p[0];
  if (end > size) return false;
  // A compound's readers take the text length from its own byte 0: that
  // text must lie inside too.
  if (type == kObjCompound && textOffset + record[0] > size) return false;
  out->type = type;
  out->shape = shape;
  out->shapeType = shapeType;
  out->textOffset = textOffset;
  out->end = end;
  return true;
}

void Extend(IntRect* box, std::int32_t x, std::int32_t y, bool first) {
  if (first) {
    *box = {x, y, x, y};
    return;
  }
  box->x1 = std::min(box->x1, x);
  box->y1 = std::min(box->y1, y);
  box->x2 = std::max(box->x2, x);
  box->y2 = std::max(box->y2, y);
}

// Subtracts as unsigned so that the result wraps; signed overflow would be undefined behaviour.
std::int32_t Sub32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

std::uint32_t GetRecordSize(const std::uint8_t* record, std::size_t avail) {
  Layout l;
  if (!Measure(record, avail, &l)) return 0;
  // Rounds up to a multiple of 4: an end at 29 gives 32, and 32 stays 32. Measure checked only the
  // unrounded end, so the size of a last record without padding can exceed avail.
  i64 size = (l.end + 3) & ~static_cast<i64>(3);
  if (size > static_cast<i64>(UINT32_MAX)) return 0;
  return static_cast<std::uint32_t>(size);
}

int GetRecordBounds(const std::uint8_t* record, std::size_t avail, IntRect* box) {
  Layout l;
  if (box == nullptr || !Measure(record, avail, &l)) return -1;
  const std::uint8_t* p = record + l.shape;
  switch (l.shapeType) {
    case kObjPoint: {
      std::int32_t x = le::I32(p + 2), y = le::I32(p + 6);
      *box = {x, y, x, y};
      return 0;
    }
    case kObjSegment: {
      Extend(box, le::I32(p + 2), le::I32(p + 6), true);
      Extend(box, le::I32(p + 10), le::I32(p + 14), false);
      return 0;
    }
    case kObjPolyline:
    case kObjPolygon: {
      int n = le::I16(p + 2);
      if (n < 1) return -1;
      for (int i = 0; i < n; ++i) Extend(box, le::I32(p + 4 + 8 * i), le::I32(p + 8 + 8 * i), i == 0);
      return 0;
    }
    case kObjQuad8:
    case kObjQuad16: {
      std::int32_t x = le::I32(p + 2), y = le::I32(p + 6);
      Extend(box, x, y, true);
      for (int i = 0; i < 3; ++i) {
        std::int32_t dx, dy;
        if (l.shapeType == kObjQuad8) {
          dx = static_cast<std::int8_t>(p[10 + 2 * i]);
          dy = static_cast<std::int8_t>(p[11 + 2 * i]);
        } else {
          dx = le::I16(p + 10 + 4 * i);
          dy = le::I16(p + 12 + 4 * i);
        }
        // Steps add up, each taken from the point before it: from x = 100, steps 5 and -3 give 95
        // and then 98.
        x = Sub32(x, dx);
        y = Sub32(y, dy);
        Extend(box, x, y, false);
      }
      return 0;
    }
    default: {
      // Stepped areas and lines: n + 1 points.
      int n = le::I16(p + 2);
      bool bytes = l.shapeType == kObjArea8 || l.shapeType == kObjLine8;
      std::int32_t x = le::I32(p + 4), y = le::I32(p + 8);
      Extend(box, x, y, true);
      const std::uint8_t* s = p + 12;
      for (int i = 0; i < n; ++i) {
        std::int32_t dx, dy;
        if (bytes) {
          dx = static_cast<std::int8_t>(s[2 * i]);
          dy = static_cast<std::int8_t>(s[2 * i + 1]);
        } else {
          dx = le::I16(s + 4 * i);
          dy = le::I16(s + 4 * i + 2);
        }
        x = Sub32(x, dx);
        y = Sub32(y, dy);
        Extend(box, x, y, false);
      }
      return 0;
    }
  }
}

const std::uint8_t* GetRecordTail(const std::uint8_t* record, std::size_t avail) {
  Layout l;
  // A compound is judged by its own byte 0, so a text length set only in its part gives no text
  // here.
  if (!Measure(record, avail, &l) || record[0] == 0) return nullptr;
  return record + l.textOffset;
}

int GetRecordText(const std::uint8_t* record, std::size_t avail, const std::uint8_t** text) {
  if (text != nullptr) *text = nullptr;
  Layout l;
  if (!Measure(record, avail, &l) || record[0] == 0) return 0;
  i64 length = std::min<i64>(record[0], static_cast<i64>(avail) - l.textOffset);
  if (length <= 0) return 0;
  if (text != nullptr) *text = record + l.textOffset;
  return static_cast<int>(length);
}

const std::uint8_t* GetCompoundPart(const std::uint8_t* record, std::size_t avail, std::size_t* partAvail) {
  Layout l;
  if (!Measure(record, avail, &l) || l.type != kObjCompound) return nullptr;
  // Runs to the end of the available bytes, not of the part, so it can take in records that
  // follow.
  if (partAvail != nullptr) *partAvail = avail - static_cast<std::size_t>(l.shape);
  return record + l.shape;
}
