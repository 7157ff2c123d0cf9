// A computed route: its node entries from start to finish and one point
// (the node's map coordinates) per entry.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "routing/route_net_base.h"

// A growable array of route entries that owns its block: data, count,
// capacity and growth step (5 unless set).
class RouteEntryArray {
 public:
  RouteEntryArray() = default;
  RouteEntryArray(const RouteEntryArray&) = delete;
  RouteEntryArray& operator=(const RouteEntryArray&) = delete;
  ~RouteEntryArray() { Free(); }

  // Appends a copy; when full it first grows by the step. 1 when the step is
  // below 1 or the block cannot be had (the array unchanged), else 0.
  int Add(const RouteNodeEntry& entry);
  // Frees the block and allocates room for n with the step; 0, or 1 when out
  // of memory (the array then has no block).
  int Reserve(std::int32_t n, std::int32_t step);
  void Free();

  RouteNodeEntry* data = nullptr;
  std::int32_t count = 0;
  std::int32_t capacity = 0;
  std::int32_t step = 5;
};

class RouteResult {
  // Declared first: points may refer to it.
  IntPointArray ownPoints_;

 public:
  RouteResult() : points(ownPoints_) {}
  // The points kept in an array of the owner's, which outlives the result.
  explicit RouteResult(IntPointArray* external) : points(*external) {}
  RouteResult(const RouteResult&) = delete;
  RouteResult& operator=(const RouteResult&) = delete;

  // Both arrays afresh with room for n and the step; 0, or 1 when out of
  // memory.
  int Reserve(std::int32_t n, std::int32_t step);
  // No entries and no points; the blocks stay.
  void Clear();
  // Appends the source entry by entry and point by point. -1 when the
  // source's two counts differ, and when memory runs out (the entry whose
  // point could not be stored is removed again and the copy stops); 0.
  int Append(const RouteResult& source);

  std::int32_t Count() const { return entries.count; }

  RouteEntryArray entries;
  IntPointArray& points;
  // Carried with the points, not read here: reset to 0, -1, 0, 0, 0, 0.
  std::int32_t spare[6] = {0, -1, 0, 0, 0, 0};
};
