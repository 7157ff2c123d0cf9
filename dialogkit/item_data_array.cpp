/*
 * Stores values in one heap block whose first count_ slots are in use. Append and InsertAt call
 * Grow when the block is full, and both Grow and Reserve allocate through Resize.
 */
#include "dialogkit/item_data_array.h"

#include <algorithm>
#include <climits>
#include <new>

namespace {

constexpr int kReservedStep = 50;

}  // namespace

bool ItemDataArray::Resize(int capacity) {
  // A shortage gives null instead of an exception, and the old block is still in place then.
  std::unique_ptr<Value[]> block(new (std::nothrow) Value[static_cast<std::size_t>(capacity)]());
  if (block == nullptr) return false;
  if (count_ > 0) std::copy(data_.get(), data_.get() + count_, block.get());
  data_ = std::move(block);
  capacity_ = capacity;
  return true;
}

int ItemDataArray::Reserve(int n) {
  Free();
  // Has to follow Free, which sets the step back to 5.
  step_ = kReservedStep;
  if (n < 0) return -1;
  if (n == 0) return 0;
  return Resize(n) ? 0 : -1;
}

int ItemDataArray::Grow() {
  // The new room must still be countable.
  if (step_ < 1 || step_ > INT_MAX - count_) return 1;
  // A full block of 5 with step 5 becomes one of 10.
  return Resize(count_ + step_) ? 0 : 1;
}

int ItemDataArray::InsertAt(int i, Value value) {
  if (i == count_) return Append(value);
  if (i < 0 || i > count_) return -1;
  if (count_ == capacity_ && Grow() != 0) return 1;
  // Copies from the end because the ranges overlap: inserting at 1 among 3 values moves slot 2 to
  // 3, then 1 to 2.
  std::copy_backward(data_.get() + i, data_.get() + count_, data_.get() + count_ + 1);
  data_[i] = value;
  ++count_;
  return 0;
}

int ItemDataArray::Append(Value value) {
  if (count_ == capacity_ && Grow() != 0) return 1;
  data_[count_++] = value;
  return 0;
}

int ItemDataArray::RemoveAt(int i) {
  if (i < 0 || i >= count_) return 1;
  std::copy(data_.get() + i + 1, data_.get() + count_, data_.get() + i);
  data_[--count_] = 0;
  return 0;
}

int ItemDataArray::Set(int i, Value value) {
  if (i < 0 || i >= count_) return -1;
  data_[i] = value;
  return 0;
}

void ItemDataArray::Free() {
  data_.reset();
  count_ = 0;
  capacity_ = 0;
  step_ = kDefaultStep;
}
