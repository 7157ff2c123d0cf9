// A plain bit array: bit n is bit (n mod 8), least significant first, of
// byte n / 8.
#pragma once

#include <cstdint>

class BitSet {
 public:
  BitSet() = default;
  BitSet(const BitSet&) = delete;
  BitSet& operator=(const BitSet&) = delete;
  ~BitSet() { Free(); }

  // Frees the old bytes and allocates n / 8 + 1 zero bytes; -1 when they
  // cannot be had (the set is then empty).
  int Allocate(std::uint32_t n);
  void Free();
  // 0, or -1 when n / 8 is not below the byte count.
  int Set(std::uint32_t n);
  int Clear(std::uint32_t n);
  // Non-zero when set; 0 when clear or out of range.
  int Test(std::uint32_t n) const;
  // Clears every bit.
  void ClearAll();

  const std::uint8_t* Bytes() const { return bytes_; }
  std::uint32_t ByteCount() const { return count_; }

 private:
  std::uint8_t* bytes_ = nullptr;
  std::uint32_t count_ = 0;
};
