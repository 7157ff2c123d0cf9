// The user's bookmarks as the map engine and the drawing reach them: an
// interface whose defaults behave as an empty store that cannot be loaded.
#pragma once

#include <cstdint>

#include "platform/text/wintypes.h"
#include "search/point_record.h"

class BookmarkStore {
 public:
  virtual ~BookmarkStore() = default;

  // Loads the bookmark file and keeps its path; 0, or non-zero on failure.
  virtual int Load(const WCHAR* /*path*/, const WCHAR* /*soundFolder*/) { return -1; }
  // Writes the bookmark file (none: the kept path) and clears the modified
  // flag; 0 or -1.
  virtual int Save(const WCHAR* /*path*/) { return -1; }
  // Plays a point's voice note once when (x, y) comes inside its alert
  // circle; points: the given list, or none for the bookmarks. Always 0.
  virtual int CheckProximity(std::int32_t /*x*/, std::int32_t /*y*/, double /*scale*/,
                             PointRecordArray* /*points*/) {
    return 0;
  }

  // The bookmarks (route start, finish and via-point marks among them).
  PointRecordArray& Points() { return points_; }
  const PointRecordArray& Points() const { return points_; }
  std::int32_t Modified = 0;
  std::int32_t AlertOn = 1;  // "SoundZakl"

 protected:
  PointRecordArray points_;
};
