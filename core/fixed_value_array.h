// A fixed array of records held by value; the engine's on-screen command
// buttons are kept in one (ButtonPanelArray, ui/button_panel.h).
#pragma once

#include <concepts>
#include <type_traits>

#include "core/arrays.h"

// A record the array can hold: constructed with its defaults, copied by
// assignment (every field, the record keeping its own virtual table), and put
// back to its defaults by SetDefaults.
template <class T>
concept FixedValueRecord = std::default_initializable<T> && std::is_copy_assignable_v<T> && requires(T& record) {
  record.SetDefaults();
};

// count (0..N), then N records by value.
template <FixedValueRecord T, int N>
class FixedValueArray : public ArrayBase {
  static_assert(N > 0);

 public:
  static constexpr int kCapacity = N;

  // N records with their defaults; count 0.
  FixedValueArray() = default;
  FixedValueArray(const FixedValueArray&) = delete;
  FixedValueArray& operator=(const FixedValueArray&) = delete;

  // Copies every field of record but its virtual-table pointer into the next
  // slot (a record of a derived kind gives its base fields); -1 when all N are
  // used, else 0.
  int Add(const T& record) {
    if (count_ >= N) return -1;
    records_[count_] = record;
    ++count_;
    return 0;
  }

  // Count 0 and all N records back to their defaults.
  void Clear() {
    count_ = 0;
    for (T& record : records_) record.SetDefaults();
  }

  int Count() const { return count_; }
  // Record at index, none outside 0..count-1.
  T* At(int index) { return index >= 0 && index < count_ ? &records_[index] : nullptr; }
  const T* At(int index) const { return index >= 0 && index < count_ ? &records_[index] : nullptr; }

 private:
  int count_ = 0;
  T records_[N];
};
