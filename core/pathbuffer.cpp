/*
 * Owns one zero-filled block of wide characters, which Allocate replaces rather than resizes, so a
 * pointer from Data() is dead after the next Allocate or Free.
 */
#include "core/pathbuffer.h"

#include <cstdlib>

PathBuffer::PathBuffer() { Allocate(kPathLength, kDefaultGrowStep); }

int PathBuffer::Allocate(int n, int growStep) {
  Free();
  growStep_ = growStep;
  if (n <= 0) return n == 0 ? 0 : 1;
  data_ = static_cast<WCHAR*>(std::calloc(static_cast<std::size_t>(n), sizeof(WCHAR)));
  if (data_ == nullptr) return 1;
  size_ = n;
  return 0;
}

void PathBuffer::Fill(WCHAR c) {
  for (int i = 0; i < size_; ++i) data_[i] = c;
}

void PathBuffer::Free() {
  std::free(data_);
  data_ = nullptr;
  size_ = 0;
  growStep_ = kDefaultGrowStep;
}
