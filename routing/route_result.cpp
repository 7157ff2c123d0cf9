/*
 * Holds a route as two parallel arrays in which entry i and point i describe the same node. Both
 * are reserved with the same size and step, and Append adds them in pairs, so their counts stay
 * equal. Clear keeps the blocks, which lets one result be reused for leg after leg.
 */
#include "routing/route_result.h"

#include <climits>
#include <cstring>
#include <new>

int RouteEntryArray::Add(const RouteNodeEntry& entry) {
  if (count >= capacity) {
    if (step < 1 || count > INT32_MAX - step) return 1;
    const std::int32_t grown = count + step;
    auto* block = new (std::nothrow) RouteNodeEntry[static_cast<std::size_t>(grown)];
    if (block == nullptr) return 1;
    if (count > 0) std::memcpy(block, data, sizeof(RouteNodeEntry) * static_cast<std::size_t>(count));
    delete[] data;
    data = block;
    capacity = grown;
  }
  data[count++] = entry;
  return 0;
}

int RouteEntryArray::Reserve(std::int32_t n, std::int32_t newStep) {
  Free();
  step = newStep;
  if (n <= 0) return 0;
  data = new (std::nothrow) RouteNodeEntry[static_cast<std::size_t>(n)];
  if (data == nullptr) return 1;
  capacity = n;
  return 0;
}

// The step is kept, so a later Add grows by the size last set.
void RouteEntryArray::Free() {
  delete[] data;
  data = nullptr;
  count = 0;
  capacity = 0;
}

int RouteResult::Reserve(std::int32_t n, std::int32_t step) {
  const int entryResult = entries.Reserve(n, step);
  points.Free();
  points.step = step;
  if (entryResult != 0) return 1;
  if (n > 0) {
    points.data = new (std::nothrow) IntPoint[static_cast<std::size_t>(n)];
    if (points.data == nullptr) {
      // The entries are given back too, so that one array does not have room while the other has
      // none.
      entries.Free();
      return 1;
    }
    points.capacity = n;
  }
  return 0;
}

void RouteResult::Clear() {
  entries.count = 0;
  points.Clear();
  spare[0] = 0;
  spare[1] = -1;
  for (int k = 2; k < 6; ++k) spare[k] = 0;
}

int RouteResult::Append(const RouteResult& source) {
  if (source.entries.count != source.points.count) return -1;
  for (std::int32_t i = 0; i < source.entries.count; ++i) {
    if (entries.Add(source.entries.data[i]) != 0) return -1;
    if (points.Add(source.points.data[i]) != 0) {
      // Takes back the entry whose point could not be stored, keeping the counts equal. Pairs
      // added before it remain, so the caller has to clear the result.
      --entries.count;
      return -1;
    }
  }
  return 0;
}
