// An owned buffer of wide characters for building paths.
#pragma once

#include <cstddef>

#include "platform/text/wintypes.h"

class PathBuffer {
 public:
  PathBuffer() = default;
  PathBuffer(const PathBuffer&) = delete;
  PathBuffer& operator=(const PathBuffer&) = delete;
  ~PathBuffer() { Free(); }

  // Frees the buffer and allocates n characters, all zero; 1 when out of
  // memory (the buffer is then empty), else 0. The growth step is kept.
  int Allocate(int n, int growStep);
  // Sets every character to c.
  void Fill(WCHAR c);
  void Free();

  WCHAR* Data() const { return data_; }
  int Size() const { return size_; }
  int GrowStep() const { return growStep_; }

 private:
  WCHAR* data_ = nullptr;
  int size_ = 0;
  int growStep_ = 0;
};
