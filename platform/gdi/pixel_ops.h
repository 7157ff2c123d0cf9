// Pixel primitives of the one surface format (0x00RRGGBB): spans painted in
// a solid colour or a tiled pattern through a binary raster operation, and
// the ternary operations of block transfers.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/surface.h"

namespace gdi::detail {

// What a span is painted with.
struct Paint {
  bool pattern = false;
  std::uint32_t color = 0;
  const std::uint32_t* pat = nullptr;  // patternWidth x patternHeight
  int patternWidth = 0;
  int patternHeight = 0;
  int originX = 0;  // surface position of the pattern's (0, 0)
  int originY = 0;
  std::vector<std::uint32_t> store;  // owns pat when it had to be converted
  std::uint32_t At(int x, int y) const {
    int px = (x - originX) % patternWidth;
    int py = (y - originY) % patternHeight;
    if (px < 0) px += patternWidth;
    if (py < 0) py += patternHeight;
    return pat[py * patternWidth + px];
  }
};

// Applies a binary raster operation (R2_BLACK .. R2_WHITE) of pen p onto d.
inline std::uint32_t Rop2(int rop2, std::uint32_t p, std::uint32_t d) {
  const unsigned t = static_cast<unsigned>(rop2 - 1) & 15u;
  std::uint32_t r = 0;
  if (t & 8u) r |= p & d;
  if (t & 4u) r |= p & ~d;
  if (t & 2u) r |= ~p & d;
  if (t & 1u) r |= ~p & ~d;
  return r & 0x00FFFFFFu;
}
// True when applying the operation twice gives the same as once.
bool Rop2Idempotent(int rop2);

// Stores c into p[0..n), 16 bytes at a time.
void FillPixels(std::uint32_t* p, std::ptrdiff_t n, std::uint32_t c);

// Copies s[0..n) to d[0..n), which must not overlap, in the widest vectors
// the processor has, the stores aligned. Not the C library's copy: for blocks of some hundred
// kilobytes it takes the processor's string move, which is many times
// slower than a plain loop for some placements of the two blocks.
void CopyPixels(std::uint32_t* d, const std::uint32_t* s, std::ptrdiff_t n);

inline std::uint32_t* Row(const Surface& s, int y) {
  return s.pixels + static_cast<std::ptrdiff_t>(y) * s.stride;
}

// PaintSpan beyond its inline cases.
void PaintSpanOf(const Surface& s, int y, int x0, int x1, const Paint& paint, int rop2);

// Paints [x0, x1) of row y (already clipped). Short plain copies, the pixels
// of thin lines and small shapes, are made at once.
inline void PaintSpan(const Surface& s, int y, int x0, int x1, const Paint& paint, int rop2) {
  if (x0 >= x1) return;
  if (((rop2 - 1) & 15) == 12 && !paint.pattern && x1 - x0 <= 4) {  // R2_COPYPEN
    std::uint32_t* row = Row(s, y);
    for (int x = x0; x < x1; ++x) row[x] = paint.color;
    return;
  }
  PaintSpanOf(s, y, x0, x1, paint, rop2);
}

// Ternary raster operation (the truth-table byte of a ROP3 code).
inline std::uint32_t Rop3(unsigned table, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  std::uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!((table >> i) & 1u)) continue;
    r |= ((i & 4u) ? p : ~p) & ((i & 2u) ? s : ~s) & ((i & 1u) ? d : ~d);
  }
  return r & 0x00FFFFFFu;
}
inline unsigned Rop3Table(std::uint32_t rop) { return (rop >> 16) & 0xFFu; }
inline bool Rop3UsesSource(unsigned t) { return ((t >> 2) & 0x33u) != (t & 0x33u); }
inline bool Rop3UsesPattern(unsigned t) { return ((t >> 4) & 0x0Fu) != (t & 0x0Fu); }

}  // namespace gdi::detail
