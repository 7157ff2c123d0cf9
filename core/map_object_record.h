// Map-object records as they lie in a layer's object file: the packed
// layouts by type and the functions that measure them.
//
// A record is given as its address and the number of bytes available from
// there to the end of the mapped file. A record is usable only when its
// geometry and text lie inside those bytes (the padding after the text may
// be missing at the end of a file); for a compound, its part must start at
// offset 8 or later and its own text length must fit as well. Every
// function here answers its failure value for a record that is not usable.
//
// Layout: byte 0 the length L of the object's text (0: none), byte 1 the
// type, the geometry from byte 2, then the L text bytes, then padding to a
// multiple of 4. Step-coded types give each next point as the previous point
// minus the step, in 32-bit arithmetic.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/geometry.h"

enum MapObjectType : std::uint8_t {
  kObjPoint = 0,       // x, y
  kObjSegment = 1,     // x1, y1, x2, y2
  kObjPolyline = 2,    // n int16, n points
  kObjPolygon = 3,     // as polyline
  kObjQuad8 = 101,     // x0, y0, three int8 steps
  kObjArea8 = 102,     // n int16, x0, y0, n int8 steps
  kObjLine8 = 103,     // as area8
  kObjQuad16 = 104,    // x0, y0, three int16 steps
  kObjArea16 = 105,    // n int16, x0, y0, n int16 steps
  kObjLine16 = 106,    // as area16
  kObjCompound = 107,  // 2 bytes, uint32 offset of an embedded type-102 part
};

#pragma pack(push, 1)
// The start of every record; the geometry of its type follows.
struct MapObjectRecord {
  std::uint8_t textLength;
  std::uint8_t type;
};
struct MapObjectPoint {
  MapObjectRecord head;
  std::int32_t x;
  std::int32_t y;
};
struct MapObjectSegment {
  MapObjectRecord head;
  std::int32_t x1;
  std::int32_t y1;
  std::int32_t x2;
  std::int32_t y2;
};
// Types 2 and 3: n points (IntPoint) follow.
struct MapObjectPolyHead {
  MapObjectRecord head;
  std::int16_t count;
};
struct MapObjectQuad8 {
  MapObjectRecord head;
  std::int32_t x0;
  std::int32_t y0;
  std::int8_t steps[6];
};
struct MapObjectQuad16 {
  MapObjectRecord head;
  std::int32_t x0;
  std::int32_t y0;
  std::int16_t steps[6];
};
// Types 102, 103, 105, 106: n steps (dx, dy) of int8 or int16 follow.
struct MapObjectStepHead {
  MapObjectRecord head;
  std::int16_t steps;
  std::int32_t x0;
  std::int32_t y0;
};
struct MapObjectCompoundHead {
  MapObjectRecord head;
  std::uint16_t unused;
  std::uint32_t partOffset;
};
#pragma pack(pop)
static_assert(sizeof(MapObjectRecord) == 2);
static_assert(sizeof(MapObjectPoint) == 10);
static_assert(sizeof(MapObjectSegment) == 18);
static_assert(sizeof(MapObjectPolyHead) == 4);
static_assert(sizeof(MapObjectQuad8) == 16);
static_assert(sizeof(MapObjectQuad16) == 22);
static_assert(sizeof(MapObjectStepHead) == 12);
static_assert(sizeof(MapObjectCompoundHead) == 8);

// Size in bytes, a multiple of 4: the end of the geometry plus L, rounded
// up. 0 without record, for an unknown type, a negative point or step
// count, a compound whose part is not of type 102, or a record that does
// not lie inside the available bytes (it cannot be stepped over).
std::uint32_t GetRecordSize(const std::uint8_t* record, std::size_t avail);

// The smallest box holding every point of the object, ends included; the
// stepped types over all n + 1 points. -1 without record or box, for an
// unusable record, or one without points (types 2 and 3 with n = 0).
int GetRecordBounds(const std::uint8_t* record, std::size_t avail, IntRect* box);

// The address of the object's text (after the geometry; for a compound,
// after its part's geometry), followed by at least L available bytes; none
// when L is 0 or the record is unusable.
const std::uint8_t* GetRecordTail(const std::uint8_t* record, std::size_t avail);

// The object's text and its length: L of the record's own byte 0 (also for
// a compound). 0 with none when there is no text or the record is not
// usable.
int GetRecordText(const std::uint8_t* record, std::size_t avail, const std::uint8_t** text);

// The embedded part of a type-107 record when it is of type 102, with the
// bytes available from it in *partAvail (optional); none otherwise.
const std::uint8_t* GetCompoundPart(const std::uint8_t* record, std::size_t avail, std::size_t* partAvail);

// Little-endian field access at any address.
namespace le {
inline std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::int16_t I16(const std::uint8_t* p) { return static_cast<std::int16_t>(U16(p)); }
inline std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t I32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }
inline void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
}  // namespace le
