/*
 * Keeps route points in one contiguous block that is copied and shifted as raw bytes. Add and
 * InsertAt go through Grow when the block is full, which may move it, so pointers from At or Data
 * do not outlast an insertion. Reserve starts over with an empty array, and Empty keeps the block
 * for reuse.
 */
#include "routing/route_points.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

RoutePoint* NewBlock(std::int32_t n) {
  return n > 0 ? static_cast<RoutePoint*>(std::calloc(static_cast<std::size_t>(n), sizeof(RoutePoint))) : nullptr;
}

}  // namespace

int RoutePointArray::Grow() {
  // Written as a subtraction so that the test itself cannot overflow when count_ is near
  // INT32_MAX.
  if (step_ < 1 || count_ > INT32_MAX - step_) return 1;
  RoutePoint* block = NewBlock(count_ + step_);
  // The old block is freed only after the new one is there, so a failure leaves the points intact.
  if (block == nullptr) return 1;
  if (count_ > 0) std::memcpy(block, data_, sizeof(RoutePoint) * static_cast<std::size_t>(count_));
  std::free(data_);
  data_ = block;
  capacity_ = count_ + step_;
  return 0;
}

int RoutePointArray::Add(const RoutePoint* point) {
  if (count_ >= capacity_ && Grow() != 0) return 1;
  if (point != nullptr) {
    data_[count_] = *point;
  } else {
    std::memset(&data_[count_], 0, sizeof(RoutePoint));
  }
  ++count_;
  return 0;
}

int RoutePointArray::InsertAt(std::int32_t index, const RoutePoint* point) {
  if (index == count_) return Add(point);
  if (index < 0 || index > count_) return -1;
  if (count_ >= capacity_ && Grow() != 0) return 1;
  std::memmove(data_ + index + 1, data_ + index, sizeof(RoutePoint) * static_cast<std::size_t>(count_ - index));
  if (point != nullptr) {
    data_[index] = *point;
  } else {
    std::memset(&data_[index], 0, sizeof(RoutePoint));
  }
  ++count_;
  return 0;
}

int RoutePointArray::RemoveAt(std::int32_t index) {
  if (index < 0 || index >= count_) return 1;
  std::memmove(data_ + index, data_ + index + 1, sizeof(RoutePoint) * static_cast<std::size_t>(count_ - index - 1));
  --count_;
  return 0;
}

void RoutePointArray::Swap(std::int32_t i, std::int32_t j) {
  if (i < 0 || i >= count_ || j < 0 || j >= count_) return;
  std::swap(data_[i], data_[j]);
}

void RoutePointArray::Reverse() {
  // Half the count is enough, and an odd middle point stays put: with 5 points, 0 and 4 then 1 and
  // 3 change places.
  for (std::int32_t i = 0; i < count_ / 2; ++i) Swap(i, count_ - 1 - i);
}

int RoutePointArray::Reserve(std::int32_t n) {
  Free();
  // Must follow Free, which sets the step back to 5.
  step_ = 16;
  if (n <= 0) return 0;
  data_ = NewBlock(n);
  if (data_ == nullptr) return 1;
  capacity_ = n;
  return 0;
}

void RoutePointArray::Free() {
  std::free(data_);
  data_ = nullptr;
  count_ = 0;
  capacity_ = 0;
  step_ = 5;
}
