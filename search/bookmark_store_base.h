// The user's bookmarks as the map engine and the drawing reach them: the
// named map point shared by bookmarks, route marks and the user's own routes
// (its 332-byte layout is part of the bookmark and user-route files), and an
// interface whose defaults behave as an empty store that cannot be loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/arrays.h"
#include "platform/text/wintypes.h"

#pragma pack(push, 1)
struct PointRecord {
  std::int32_t x;      // map units
  std::int32_t y;
  std::int16_t sign;   // 0 none, 1 circle, 2 flag, 1024..1106 a bitmap sign
  char name[54];       // 8-bit, zero-terminated within the field
  std::int32_t radius; // alert radius; negative: no alert
  char sound[256];     // voice-note file name in the sound folder, 8-bit
  std::uint32_t soundHandle;  // run time only
  std::uint8_t reserved1;
  std::uint8_t inside;  // run time only: inside the alert circle
  std::uint8_t role;    // 0 user point, 1 route start or via point, 2 route finish
  std::uint8_t reserved2;

  // All bytes 0, then radius 100.
  static void Init(PointRecord* record) {
    std::memset(record, 0, sizeof *record);
    record->radius = 100;
  }
};
#pragma pack(pop)
static_assert(sizeof(PointRecord) == 332, "PointRecord is 332 bytes in files");
static_assert(offsetof(PointRecord, sign) == 8);
static_assert(offsetof(PointRecord, name) == 10);
static_assert(offsetof(PointRecord, radius) == 64);
static_assert(offsetof(PointRecord, sound) == 68);
static_assert(offsetof(PointRecord, soundHandle) == 324);
static_assert(offsetof(PointRecord, inside) == 329);
static_assert(offsetof(PointRecord, role) == 330);

// Records held by value: storage, count, capacity and growth step (5).
class PointRecordArray : public TypedArray<PointRecord> {};

class BookmarkStoreBase {
 public:
  virtual ~BookmarkStoreBase() = default;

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
