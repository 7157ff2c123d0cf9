// The growable array of item data that a DataListBox keeps beside its list:
// one pointer-sized value per list line, in the same order.
#pragma once

#include <cstdint>
#include <memory>

class ItemDataArray {
 public:
  using Value = std::uintptr_t;
  static constexpr int kDefaultStep = 5;

  ItemDataArray() = default;
  ItemDataArray(const ItemDataArray&) = delete;
  ItemDataArray& operator=(const ItemDataArray&) = delete;
  virtual ~ItemDataArray() = default;

  // Frees the values and makes room for n zeroed ones (count 0); the growth
  // step becomes 50. -1 when memory is short (the array is then empty), else 0.
  int Reserve(int n);
  // Room for count + step values; 1 when the step is below 1 or memory is
  // short (nothing changes), else 0.
  int Grow();
  // At i == count appends; for 0 <= i < count makes room, moves the later
  // values up and stores. 0, 1 when it could not grow, -1 for any other i.
  int InsertAt(int i, Value value);
  // Appends, growing when full: 0, or 1 when it could not grow.
  int Append(Value value);
  // Moves the values after i down: 0, or 1 when i is outside 0..count - 1.
  int RemoveAt(int i);
  // The value at i, 0 outside 0..count - 1.
  Value Get(int i) const { return i >= 0 && i < count_ ? data_[i] : 0; }
  // -1 outside 0..count - 1, else 0.
  int Set(int i, Value value);
  // No values, no room, growth step 5.
  void Free();

  int GetCount() const { return count_; }
  int GetCapacity() const { return capacity_; }
  int GetStep() const { return step_; }
  void SetStep(int step) { step_ = step; }

 private:
  // Moves the values into a block of capacity values; false when memory is
  // short.
  bool Resize(int capacity);

  std::unique_ptr<Value[]> data_;
  int count_ = 0;
  int capacity_ = 0;
  int step_ = kDefaultStep;
};
