// The growable array of route points that a route is made of.
#pragma once

#include <cstdint>

#include "routing/route_files_base.h"

// Owns its block: data, count, capacity and growth step (5 unless set). A
// newly allocated block holds empty points (all bytes 0).
class RoutePointArray {
 public:
  RoutePointArray() = default;
  RoutePointArray(const RoutePointArray&) = delete;
  RoutePointArray& operator=(const RoutePointArray&) = delete;
  virtual ~RoutePointArray() { Free(); }

  // Appends a copy of the point (none: an empty point), growing by the step
  // when full. 0, or 1 when the step is below 1 or memory runs out (the
  // array unchanged).
  int Add(const RoutePoint* point);
  // Inserts before index (index == count appends); -1 for another index, 1
  // when memory runs out, else 0.
  int InsertAt(std::int32_t index, const RoutePoint* point);
  // 1 for an index outside the points, else 0.
  int RemoveAt(std::int32_t index);
  // Exchanges two points when both indexes are valid.
  void Swap(std::int32_t i, std::int32_t j);
  void Reverse();
  // Frees the points and allocates room for n with growth step 16; 0, or 1
  // when memory runs out (no block then).
  int Reserve(std::int32_t n);
  // No block; count and capacity 0, growth step 5.
  void Free();

  RoutePoint* At(std::int32_t i) const { return i >= 0 && i < count_ ? data_ + i : nullptr; }
  RoutePoint* Data() const { return data_; }
  std::int32_t Count() const { return count_; }
  std::int32_t Capacity() const { return capacity_; }
  std::int32_t Step() const { return step_; }
  // Drops the points, keeping the block.
  void Empty() { count_ = 0; }

 protected:
  // A block of count + step points; 1 on failure.
  int Grow();

  RoutePoint* data_ = nullptr;
  std::int32_t count_ = 0;
  std::int32_t capacity_ = 0;
  std::int32_t step_ = 5;
};
