// The proximity alert: a point's voice note plays once each time the
// position comes inside the point's alert circle.
#pragma once

#include <cstdint>

#include "search/bookmark_store_base.h"

class MappedFileCache;

// For each point in order: its radius (metres) divided by scale (the map's
// unit factor, metres per world unit; a scale that is not above 0 counts as
// 1) is the circle's radius in world units, its edge inside. A point
// with a negative radius is never inside. A point that (x, y) enters gets
// its inside flag and its voice note played through the cache; a point it
// is outside of loses the flag. Returns 0.
int RunProximityAlert(PointRecordArray* points, std::int32_t x, std::int32_t y, double scale, MappedFileCache* cache);
