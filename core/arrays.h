// The program's growable arrays.
//
// PtrArray<T, Disposer> keeps pointers in insertion order and, when its owns
// flag is set, disposes of the elements it removes: by default objects are
// deleted through their (virtual) destructor and non-class elements (such as
// the 8-bit lines of a text file) are plain blocks freed with std::free, so
// they must come from std::malloc, std::calloc or std::realloc. The policy is
// fixed per instance by the template arguments; each element type is its own
// class with its own virtual table.
//
// TypedArray<T> keeps fixed-size records by value; T must be trivially
// copyable. Records of a new block read as zero bytes until written.
//
// Both grow by count + growth step (never by doubling), report failures as 1
// and leave the array unchanged when memory runs out or an index is wrong.
// No operation throws.
//
// Deriving: a list with its own behaviour derives from one of these and uses
// the protected fields directly, e.g.
//   class SettingEntryArray : public TypedArray<SettingEntry> {
//    public:
//     int AllocateEntries(int capacity, int step) {   // keys and values cleared
//       if (Allocate(capacity, step) != 0) return 1;
//       for (int i = 0; i < capacity_; ++i) Clear(data_[i]);
//       return 0;
//     }
//   };
//   class LineFile : public PtrArray<char> { ... };   // lines are freed blocks
#pragma once

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>

// The common base: only a virtual destructor.
class ArrayBase {
 public:
  virtual ~ArrayBase() = default;
};

// Default disposal: delete objects of class type, free plain blocks.
template <class T>
struct DefaultDisposer {
  void operator()(T* p) const {
    if constexpr (std::is_class_v<T>) {
      delete p;
    } else {
      std::free(p);
    }
  }
};

// Disposal of blocks from std::malloc whatever their element type.
struct FreeBlock {
  void operator()(void* p) const { std::free(p); }
};

namespace array_detail {
// A zeroed block of n elements of size bytes each; null on failure or when
// the size overflows.
inline void* AllocZeroed(std::size_t n, std::size_t size) {
  if (n == 0) return nullptr;
  return std::calloc(n, size);
}
}  // namespace array_detail

template <class T, class Disposer = DefaultDisposer<T>>
class PtrArray : public ArrayBase {
 public:
  PtrArray() = default;
  PtrArray(const PtrArray&) = delete;
  PtrArray& operator=(const PtrArray&) = delete;
  ~PtrArray() override { RemoveAll(); }

  // Forgets the block without freeing anything: data none, count and
  // capacity 0, growth step 5, owns 0.
  void Reset() {
    data_ = nullptr;
    count_ = 0;
    capacity_ = 0;
    growStep_ = 5;
    owns_ = 0;
  }

  // RemoveAll, then a block of capacity empty slots. 1 when it cannot be had
  // (the array is then empty), else 0. A capacity of 0 gives no block.
  int Allocate(int capacity, int growStep, int owns) {
    RemoveAll();
    if (capacity < 0) return 1;
    T** block = nullptr;
    if (capacity > 0) {
      block = static_cast<T**>(array_detail::AllocZeroed(static_cast<std::size_t>(capacity), sizeof(T*)));
      if (block == nullptr) return 1;
    }
    data_ = block;
    capacity_ = capacity;
    growStep_ = growStep;
    owns_ = owns;
    return 0;
  }

  // Appends; 1 when the block was full and could not grow (unchanged).
  int Add(T* element) {
    if (count_ >= capacity_ && GrowBlock() != 0) return 1;
    data_[count_++] = element;
    return 0;
  }

  // Removes index (disposing of the element when the array owns it) and
  // closes the gap; 1 for an index outside 0..count-1.
  int RemoveAt(int index) {
    if (index < 0 || index >= count_) return 1;
    T* element = data_[index];
    if (owns_ != 0 && element != nullptr) Disposer()(element);
    std::memmove(data_ + index, data_ + index + 1, sizeof(T*) * static_cast<std::size_t>(count_ - index - 1));
    --count_;
    data_[count_] = nullptr;
    return 0;
  }

  // RemoveAt of the first slot holding element; 1 when it is none or absent.
  int Remove(T* element) {
    if (element == nullptr) return 1;
    int index = IndexOf(element);
    return index < 0 ? 1 : RemoveAt(index);
  }

  // With a block: disposes of owned elements from the last to the first,
  // frees the block and resets the array (owns 0, growth step 5). Without
  // one nothing changes.
  void RemoveAll() {
    if (data_ == nullptr) return;
    if (owns_ != 0) {
      while (count_ > 0) {
        T* element = data_[count_ - 1];
        data_[count_ - 1] = nullptr;
        if (element != nullptr) Disposer()(element);
        --count_;
      }
    }
    std::free(data_);
    Reset();
  }

  // First index holding element, or -1.
  int IndexOf(const T* element) const {
    for (int i = 0; i < count_; ++i) {
      if (data_[i] == element) return i;
    }
    return -1;
  }

  // Stores element at index, the elements from there on moving up one
  // place; an index equal to the count appends. -1 for an index outside
  // 0..count, 1 when the block was full and could not grow (unchanged).
  int InsertAt(int index, T* element) {
    if (index == count_) return Add(element);
    if (index < 0 || index > count_) return -1;
    if (count_ >= capacity_ && GrowBlock() != 0) return 1;
    std::memmove(data_ + index + 1, data_ + index, sizeof(T*) * static_cast<std::size_t>(count_ - index));
    data_[index] = element;
    ++count_;
    return 0;
  }

  // Moves the element at from to to (a negative to is the front, one past
  // the end the back), without disposing of it. 1 for a from outside
  // 0..count-1, 0 when it is already there, else InsertAt's result.
  int MoveItem(int from, int to) {
    if (from < 0 || from >= count_) return 1;
    if (to < 0) to = 0;
    if (to >= count_) to = count_ - 1;
    if (to == from) return 0;
    T* element = data_[from];
    std::memmove(data_ + from, data_ + from + 1, sizeof(T*) * static_cast<std::size_t>(count_ - from - 1));
    --count_;
    data_[count_] = nullptr;
    return InsertAt(to, element);
  }

  // Exchanges the elements at i and j; 1 when either lies outside the array.
  int Swap(int i, int j) {
    if (i < 0 || i >= count_ || j < 0 || j >= count_) return 1;
    T* element = data_[i];
    data_[i] = data_[j];
    data_[j] = element;
    return 0;
  }

  // Element at index, none outside 0..count-1.
  T* At(int index) const { return index >= 0 && index < count_ ? data_[index] : nullptr; }
  T* operator[](int index) const { return At(index); }

  T** Data() const { return data_; }
  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  int GrowStep() const { return growStep_; }
  int Owns() const { return owns_; }
  void SetGrowStep(int step) { growStep_ = step; }

  T** begin() const { return data_; }
  T** end() const { return data_ + count_; }

 protected:
  // Grows the block to count + growth step slots; 1 on failure (unchanged).
  int GrowBlock() {
    if (growStep_ < 1 || count_ > INT_MAX - growStep_) return 1;
    int newCapacity = count_ + growStep_;
    T** block = static_cast<T**>(array_detail::AllocZeroed(static_cast<std::size_t>(newCapacity), sizeof(T*)));
    if (block == nullptr) return 1;
    if (count_ > 0) std::memcpy(block, data_, sizeof(T*) * static_cast<std::size_t>(count_));
    std::free(data_);
    data_ = block;
    capacity_ = newCapacity;
    return 0;
  }

  T** data_ = nullptr;
  int count_ = 0;
  int capacity_ = 0;
  int growStep_ = 5;
  int owns_ = 0;
};

template <class T>
class TypedArray : public ArrayBase {
  static_assert(std::is_trivially_copyable_v<T>, "records are copied byte by byte");

 public:
  TypedArray() = default;
  TypedArray(const TypedArray&) = delete;
  TypedArray& operator=(const TypedArray&) = delete;
  ~TypedArray() override { Free(); }

  // Frees the block: data none, count and capacity 0, growth step 5.
  // Without a block nothing changes.
  void Free() {
    if (data_ == nullptr) return;
    std::free(data_);
    data_ = nullptr;
    count_ = 0;
    capacity_ = 0;
    growStep_ = 5;
  }

  // Free, then a block of capacity records; 1 on failure, else 0. A
  // capacity of 0 gives no block.
  int Allocate(int capacity, int growStep) {
    Free();
    if (capacity < 0) return 1;
    T* block = nullptr;
    if (capacity > 0) {
      block = static_cast<T*>(array_detail::AllocZeroed(static_cast<std::size_t>(capacity), sizeof(T)));
      if (block == nullptr) return 1;
    }
    data_ = block;
    capacity_ = capacity;
    growStep_ = growStep;
    return 0;
  }

  // Appends a copy of record, or with none takes the next slot as it is.
  // 1 when the block was full and could not grow (unchanged), else 0.
  int Append(const T* record) {
    if (count_ >= capacity_ && Grow() != 0) return 1;
    if (record != nullptr) std::memcpy(static_cast<void*>(data_ + count_), record, sizeof(T));
    ++count_;
    return 0;
  }
  int Append(const T& record) { return Append(&record); }

  // A block of count + growth step records holding the count records;
  // 1 when the growth step is below 1 or the block cannot be had.
  int Grow() {
    if (growStep_ < 1 || count_ > INT_MAX - growStep_) return 1;
    int newCapacity = count_ + growStep_;
    T* block = static_cast<T*>(array_detail::AllocZeroed(static_cast<std::size_t>(newCapacity), sizeof(T)));
    if (block == nullptr) return 1;
    if (count_ > 0) std::memcpy(static_cast<void*>(block), data_, sizeof(T) * static_cast<std::size_t>(count_));
    std::free(data_);
    data_ = block;
    capacity_ = newCapacity;
    return 0;
  }

  // Record at index, none outside 0..count-1.
  T* At(int index) const { return index >= 0 && index < count_ ? data_ + index : nullptr; }

  T* Data() const { return data_; }
  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  int GrowStep() const { return growStep_; }
  void SetGrowStep(int step) { growStep_ = step; }

  T* begin() const { return data_; }
  T* end() const { return data_ + count_; }

 protected:
  T* data_ = nullptr;
  int count_ = 0;
  int capacity_ = 0;
  int growStep_ = 5;
};
