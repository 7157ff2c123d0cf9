// Hit and window tests of one map-object record by its type, working on the
// mapped record bytes. A record is its address and the bytes available from
// it to the end of its file (see core/map_object_record.h); an unusable record
// answers 0. Nothing here allocates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/geometry.h"

inline constexpr int kPointListCapacity = 4096;

// The caller's scratch for decoded stepped geometry: a count and room for
// 4096 points. After a test of a stepped area or line (types 102, 103, 105,
// 106, 107) it holds that record's points; after any other test its count
// is 0.
struct PointListBuffer {
  std::uint16_t count;
  alignas(4) IntPoint points[kPointListCapacity];
};

// The rectangles of a pick at a point: for areas, for lines, for points.
struct PickQuery {
  IntRect areas;
  IntRect lines;
  IntRect points;
};

// Quadrilateral decoders: the geometry bytes start at record offset 2 and
// must hold 14 (8-bit steps) or 20 bytes (16-bit steps).
void DecodeQuad8(const std::uint8_t* geometry, IntPoint out[4]);
void DecodeQuad16(const std::uint8_t* geometry, IntPoint out[4]);

// Stepped area and line decoders (geometry at record offset 2, avail bytes
// from there): n + 1 points taken as a signed 16-bit count, at most 4096.
// A count below 1, or steps that do not lie inside avail, give count 0.
// Returns the count written.
int DecodeDeltaPoints8(const std::uint8_t* geometry, std::size_t avail, PointListBuffer* out);
int DecodeDeltaPoints16(const std::uint8_t* geometry, std::size_t avail, PointListBuffer* out);

// 1 when the pick hits the object: a point in the point rectangle, a line
// touching the line rectangle, an area covering a corner of the area
// rectangle.
int MapObjectHitTest(const std::uint8_t* record, std::size_t avail, const PickQuery* query,
                     PointListBuffer* buffer);
// 1 when the object's geometry meets the rectangle (bounding boxes first).
int MapObjectInRect(const std::uint8_t* record, std::size_t avail, std::int32_t x1, std::int32_t y1,
                    std::int32_t x2, std::int32_t y2, PointListBuffer* buffer);
// The same without the bounding-box step.
int MapObjectShapeInRect(const std::uint8_t* record, std::size_t avail, std::int32_t x1, std::int32_t y1,
                         std::int32_t x2, std::int32_t y2, PointListBuffer* buffer);
