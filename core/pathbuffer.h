// An owned buffer of wide characters for building paths: 260 zero
// characters (a path of the system) from construction, growth step 5.
#pragma once

#include <cstddef>

#include "platform/text/wintypes.h"

class PathBuffer {
 public:
  static constexpr int kPathLength = 260;
  static constexpr int kDefaultGrowStep = 5;

  // Holds kPathLength zero characters; none when memory is short.
  PathBuffer();
  PathBuffer(const PathBuffer&) = delete;
  PathBuffer& operator=(const PathBuffer&) = delete;
  ~PathBuffer() { Free(); }

  // Frees the buffer and allocates n characters, all zero, with the growth
  // step; 1 when out of memory (the buffer is then empty), else 0.
  int Allocate(int n, int growStep);
  // Sets every character to c.
  void Fill(WCHAR c);
  // No buffer, size 0, growth step 5.
  void Free();

  WCHAR* Data() const { return data_; }
  int Size() const { return size_; }
  int GrowStep() const { return growStep_; }

 private:
  WCHAR* data_ = nullptr;
  int size_ = 0;
  int growStep_ = kDefaultGrowStep;
};
