/*
 * Keeps a bit array in one owned byte block; count_ is zero whenever bytes_ is null, so the range
 * check in Set, Clear and Test also covers a set without memory.
 */
#include "mapdata/bitset.h"

#include <cstring>
#include <new>

int BitSet::Allocate(std::uint32_t n) {
  Free();
  // n = 16 gives 3 bytes, so bits 0 to 23 are in range.
  std::uint32_t count = n / 8 + 1;
  bytes_ = new (std::nothrow) std::uint8_t[count]();
  if (bytes_ == nullptr) return -1;
  count_ = count;
  return 0;
}

void BitSet::Free() {
  delete[] bytes_;
  bytes_ = nullptr;
  count_ = 0;
}

int BitSet::Set(std::uint32_t n) {
  if (n / 8 >= count_) return -1;
  bytes_[n / 8] = static_cast<std::uint8_t>(bytes_[n / 8] | (1u << (n % 8)));
  return 0;
}

int BitSet::Clear(std::uint32_t n) {
  if (n / 8 >= count_) return -1;
  bytes_[n / 8] = static_cast<std::uint8_t>(bytes_[n / 8] & ~(1u << (n % 8)));
  return 0;
}

int BitSet::Test(std::uint32_t n) const {
  if (n / 8 >= count_) return 0;
  return (bytes_[n / 8] >> (n % 8)) & 1;
}

void BitSet::ClearAll() {
  if (bytes_ != nullptr) std::memset(bytes_, 0, count_);
}
