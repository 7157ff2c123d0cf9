/*
 * Tests the position against each point's circle and uses the point's stored inside flag to tell a
 * new entry from staying inside.
 */
#include "search/proximity_alert.h"

#include "search/mapped_file_cache.h"

int RunProximityAlert(PointRecordArray* points, std::int32_t x, std::int32_t y, double scale, MappedFileCache* cache) {
  if (points == nullptr) return 0;
  const double factor = scale > 0.0 ? scale : 1.0;
  for (PointRecord& p : *points) {
    const double r = static_cast<double>(p.radius) / factor;
    bool inside = false;
    // Squaring would lose the sign, so a negative radius has to be excluded first.
    if (r >= 0.0) {
      // Differences of 32-bit coordinates need 33 bits.
      const double dx = static_cast<double>(static_cast<std::int64_t>(p.x) - x);
      const double dy = static_cast<double>(static_cast<std::int64_t>(p.y) - y);
      // Squares are compared to avoid a root: radius 50 at scale 2 gives 25, and a point 15 and 20
      // units away lies on the edge, 625 >= 625.
      inside = r * r >= dx * dx + dy * dy;
    }
    if (!inside) {
      p.inside = 0;
      continue;
    }
    if (p.inside != 0) continue;
    p.inside = 1;
    if (p.soundHandle != 0 && cache != nullptr) cache->Play(cache->FromHandle(p.soundHandle));
  }
  return 0;
}
