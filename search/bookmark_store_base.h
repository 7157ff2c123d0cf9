// The user's bookmarks as the map engine and the drawing reach them: the
// named map point shared by bookmarks, route marks and the user's own routes
// (its 332-byte layout is part of the bookmark and user-route files), and an
// interface whose defaults behave as an empty store that cannot be loaded.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/arrays.h"
#include "core/codepage.h"
#include "platform/text/wintypes.h"

class MappedFileCache;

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

// Records held by value: storage, count, capacity and growth step (5). A
// pointer to a record stays valid until the next insertion, growth, removal
// or Free. Results marked 0/1 are 0 for success and 1 for failure.
class PointRecordArray : public TypedArray<PointRecord> {
 public:
  // Free, then room for n records with growth step s; 0/1 (the array is
  // empty either way).
  int Reserve(int n, int s) { return Allocate(n, s); }

  // Appends a copy of the record, or with none the next slot as it is; 0/1.
  int Add(const PointRecord* record) { return Append(record); }
  int Add(const PointRecord& record) { return Append(&record); }

  // At count: as Add. At 0..count-1: the records from i on move up by one
  // and the copy goes to i; 0, or 1 when the array could not grow. Any
  // other index: -1 and nothing changes.
  int InsertAt(int i, const PointRecord* record) {
    if (i == count_) return Add(record);
    if (i < 0 || i > count_) return -1;
    if (count_ >= capacity_ && Grow() != 0) return 1;
    const std::size_t moved = sizeof(PointRecord) * static_cast<std::size_t>(count_ - i);
    std::memmove(static_cast<void*>(data_ + i + 1), data_ + i, moved);
    if (record != nullptr) std::memcpy(static_cast<void*>(data_ + i), record, sizeof(PointRecord));
    ++count_;
    return 0;
  }

  // The later records move down by one; 0/1 (1 for an index outside
  // 0..count-1).
  int RemoveAt(int i) {
    if (i < 0 || i >= count_) return 1;
    const std::size_t moved = sizeof(PointRecord) * static_cast<std::size_t>(count_ - i - 1);
    std::memmove(static_cast<void*>(data_ + i), data_ + i + 1, moved);
    --count_;
    return 0;
  }

  // Exchanges two records; nothing unless both lie in 0..count-1.
  void Swap(int i, int j) {
    if (i < 0 || j < 0 || i >= count_ || j >= count_ || i == j) return;
    PointRecord t;
    std::memcpy(&t, data_ + i, sizeof t);
    std::memcpy(static_cast<void*>(data_ + i), data_ + j, sizeof t);
    std::memcpy(static_cast<void*>(data_ + j), &t, sizeof t);
  }

  // The other's records in order in place of this array's: without storage
  // this array first reserves the other's capacity (64 when below 1) with
  // step 64. 0 when all were copied, 1 when the array could not take them
  // all, -1 for none. Copying an array onto itself changes nothing.
  int CopyFrom(const PointRecordArray* other) {
    if (other == nullptr) return -1;
    if (other == this) return 0;
    if (capacity_ < 1) {
      const int n = other->Capacity() < 1 ? 64 : other->Capacity();
      if (Reserve(n, 64) != 0) return 1;
    }
    count_ = 0;
    for (const PointRecord& record : *other) {
      if (Add(record) != 0) return 1;
    }
    return 0;
  }

  // The first record from *index on whose name matches the 8-bit pattern
  // (MatchText8 after the language set's folding: an empty pattern matches
  // every record, an empty name none; anywhere 0: the name must begin with
  // the pattern, else it may start at any character). *index becomes the
  // position after the record found, so repeated calls walk all matches;
  // none when nothing is left (*index unchanged).
  PointRecord* FindByName(const char* pattern, int* index, int anywhere) const {
    int start = index != nullptr ? *index : 0;
    if (start < 0) start = 0;
    for (int i = start; i < count_; ++i) {
      // The name is matched as stored within its field, terminated or not.
      char name[sizeof(PointRecord::name) + 1];
      std::memcpy(name, data_[i].name, sizeof data_[i].name);
      name[sizeof data_[i].name] = 0;
      if (MatchText8(name, pattern, anywhere) == 0) {
        if (index != nullptr) *index = i + 1;
        return data_ + i;
      }
    }
    return nullptr;
  }
};

// The length of the polyline through the records, each step's differences
// taken exactly (64-bit), the sum times factor (the map's unit factor gives
// metres); 0 for fewer than two records.
inline double RouteLength(const PointRecordArray& points, double factor) {
  double sum = 0.0;
  for (int i = 1; i < points.Count(); ++i) {
    const PointRecord* a = points.At(i - 1);
    const PointRecord* b = points.At(i);
    const double dx = static_cast<double>(static_cast<std::int64_t>(b->x) - a->x);
    const double dy = static_cast<double>(static_cast<std::int64_t>(b->y) - a->y);
    sum += std::sqrt(dx * dx + dy * dy);
  }
  return sum * factor;
}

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
  // Appends a copy of the record and marks the list modified; the stored
  // record, none when it cannot be added.
  virtual PointRecord* Add(const PointRecord* /*record*/) { return nullptr; }
  // Overwrites the record at the index with a copy and marks the list
  // modified; 0, or -1 for no record or an index outside the list.
  virtual int Replace(int /*index*/, const PointRecord* /*record*/) { return -1; }
  // 1 when the list can take one more record, else 0.
  virtual int CanAdd() { return 0; }
  // Keeps the record's name when it is not empty and begins no listed name,
  // else gives it a free one (MakeFreeName).
  virtual void EnsureName(PointRecord* /*record*/) {}
  // Names the record "N" and the first number 1..128 that begins no listed
  // name ("N1" when all are taken).
  virtual void MakeFreeName(PointRecord* /*record*/) {}
  // 1 when the pointer lies among the list's records, else 0.
  virtual int ContainsRecord(const PointRecord* /*record*/) { return 0; }
  // The cache of the voice notes, which the user's own routes share; none.
  virtual MappedFileCache* GetSoundCache() { return nullptr; }

  // The bookmarks (route start, finish and via-point marks among them).
  PointRecordArray& Points() { return points_; }
  const PointRecordArray& Points() const { return points_; }
  std::int32_t Modified = 0;
  std::int32_t AlertOn = 1;  // "SoundZakl"

 protected:
  PointRecordArray points_;
};
