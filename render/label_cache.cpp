/*
 * Keeps entries in one array and groups in another, each group marking a contiguous run by start
 * index and count. A pass resets both, opens a layer's group, then adds that layer's entries.
 * After a failed append, further entries are refused until the next reset.
 */
#include "render/label_cache.h"

LabelCache::~LabelCache() {
  Reset();
  failed_ = 1;
  entries_.Free();
  groups_.Free();
}

void LabelCache::Reset() {
  failed_ = 0;
  entries_.Empty();
  groups_.Empty();
}

int LabelCache::Init(std::int32_t groupCapacity, std::int32_t entryCapacity) {
  Reset();
  // Set after Reset, which clears it, so entries are refused until a pass begins.
  failed_ = 1;
  if (entries_.Allocate(entryCapacity, 0) == 0 && groups_.Allocate(groupCapacity, 0) == 0) return 0;
  entries_.Free();
  groups_.Free();
  entries_.SetGrowStep(0);
  groups_.SetGrowStep(0);
  Reset();
  failed_ = 1;
  return -1;
}

int LabelCache::BeginLayer(std::int32_t layer) {
  LabelCacheGroup group = {layer, entries_.Count(), 0};
  if (groups_.Append(group) != 0) failed_ = 1;
  return -1;
}

int LabelCache::Add(LabelCacheEntry entry) {
  if (failed_ != 0 || groups_.Count() == 0) return -1;
  if (entries_.Append(entry) != 0) {
    failed_ = 1;
    return -1;
  }
  groups_.At(groups_.Count() - 1)->Count += 1;
  return 0;
}

int LabelCache::FindLayer(LabelCacheRun* out, std::int32_t layer) const {
  LabelCacheRun run = {nullptr, 0, 0};
  int result = -1;
  for (const LabelCacheGroup& group : groups_) {
    if (group.Layer != layer) continue;
    run.First = entries_.At(group.First);
    run.Count = group.Count;
    result = 0;
    break;
  }
  if (out != nullptr) *out = run;
  return result;
}
