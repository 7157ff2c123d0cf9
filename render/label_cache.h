// The per-pass list of the named objects the object pass drew, grouped by
// layer, so that the label pass visits exactly those objects again.
#pragma once

#include <cstdint>

#include "core/arrays.h"
#include "mapdata/object_id.h"
#include "platform/text/wintypes.h"

struct LabelCacheEntry {
  ObjectId Id;
  std::int32_t Bounds[4];  // world bounds: left, top, right, bottom
  const BYTE* Record;      // the object's record in its mapped layer file
};

struct LabelCacheGroup {
  std::int32_t Layer;  // layer number
  std::int32_t First;  // index of the group's first entry
  std::int32_t Count;  // entries of the group
};

// What FindLayer gives: the group's first entry (none when its index lies
// outside the entries), a zero word and the group's entry count.
struct LabelCacheRun {
  const LabelCacheEntry* First;
  std::int32_t Zero;
  std::int32_t Count;
};

// A fixed-size array that can be emptied without losing its block.
template <class T>
class FixedRecordArray : public TypedArray<T> {
 public:
  void Empty() { this->count_ = 0; }
};

class LabelCache {
 public:
  // Without Init the arrays have no room: every pass falls back.
  LabelCache() {
    entries_.SetGrowStep(0);
    groups_.SetGrowStep(0);
    Reset();
  }
  LabelCache(const LabelCache&) = delete;
  LabelCache& operator=(const LabelCache&) = delete;
  virtual ~LabelCache();

  // Failed cleared, both arrays emptied.
  void Reset();
  // Reset, then arrays of fixed capacity (no growth). 0; or -1 with the
  // arrays freed when either cannot be had. Failed stays set either way
  // until the next pass begins.
  int Init(std::int32_t groupCapacity, std::int32_t entryCapacity);
  // Start of a drawing pass: failed cleared and both counts 0.
  void BeginPass() { Reset(); }
  // Opens the group of a layer; a failed append marks the cache failed.
  // Always -1.
  int BeginLayer(std::int32_t layer);
  // Stores an entry in the last group: 0, or -1 when the cache has failed,
  // has no group, or is full (it is then marked failed).
  int Add(LabelCacheEntry entry);
  // The first group of the layer: 0 with its run, or -1 with a zero run.
  int FindLayer(LabelCacheRun* out, std::int32_t layer) const;

  bool Failed() const { return failed_ != 0; }
  const FixedRecordArray<LabelCacheEntry>& Entries() const { return entries_; }
  const FixedRecordArray<LabelCacheGroup>& Groups() const { return groups_; }

 private:
  std::int32_t failed_ = 0;
  FixedRecordArray<LabelCacheEntry> entries_;
  FixedRecordArray<LabelCacheGroup> groups_;
};
