/*
 * Paints and copies horizontal runs of 32-bit pixels, combining a solid colour or a repeating
 * pattern with what is already there by one of the 16 binary raster operations. PaintSpanOf turns
 * the operation code into an index into two tables built at compile time, each entry a loop
 * specialised for one operation, so no choice is made per pixel. Plain solid copies go on to
 * FillPixels, while CopyPixels is a separate path that picks its vector width by processor.
 * Nothing here clips: the caller must keep rows and spans inside the surface.
 */
#include "platform/gdi/pixel_ops.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cwchar>
#include <utility>

namespace gdi::detail {

namespace {

// T is a truth table with one bit per combination of paint p and destination d. T = 6 joins p & ~d
// and ~p & d, an exclusive or; 12 gives p and 10 gives d. The final mask clears the top byte,
// which the inversions could set.
template <int T>
inline std::uint32_t Op(std::uint32_t p, std::uint32_t d) {
  std::uint32_t r = 0;
  if constexpr ((T & 8) != 0) r |= p & d;
  if constexpr ((T & 4) != 0) r |= p & ~d;
  if constexpr ((T & 2) != 0) r |= ~p & d;
  if constexpr ((T & 1) != 0) r |= ~p & ~d;
  return r & 0x00FFFFFFu;
}

template <int T>
void SolidSpan(std::uint32_t* row, int x0, int x1, std::uint32_t c) {
  if constexpr (T == 12) {  // copy
    FillPixels(row + x0, x1 - x0, c);
  } else if constexpr (T == 10) {  // no operation
  } else {
    for (int x = x0; x < x1; ++x) row[x] = Op<T>(c, row[x]);
  }
}

template <int T>
void PatternSpan(std::uint32_t* row, int y, int x0, int x1, const Paint& p) {
  if constexpr (T == 10) return;
  // The remainder of a negative number is negative or zero in C++, so it is moved up into range:
  // row -3 of an 8-row pattern with origin 0 becomes 5. Pattern width and height must be positive.
  int py = (y - p.originY) % p.patternHeight;
  if (py < 0) py += p.patternHeight;
  const std::uint32_t* pr = p.pat + static_cast<std::ptrdiff_t>(py) * p.patternWidth;
  int px = (x0 - p.originX) % p.patternWidth;
  if (px < 0) px += p.patternWidth;
  for (int x = x0; x < x1; ++x) {
    row[x] = Op<T>(pr[px], row[x]);
    if (++px == p.patternWidth) px = 0;
  }
}

using SolidFn = void (*)(std::uint32_t*, int, int, std::uint32_t);
using PatternFn = void (*)(std::uint32_t*, int, int, int, const Paint&);

template <int... I>
constexpr auto MakeSolid(std::integer_sequence<int, I...>) {
  return std::array<SolidFn, sizeof...(I)>{&SolidSpan<I>...};
}
template <int... I>
constexpr auto MakePattern(std::integer_sequence<int, I...>) {
  return std::array<PatternFn, sizeof...(I)>{&PatternSpan<I>...};
}

constexpr auto kSolid = MakeSolid(std::make_integer_sequence<int, 16>{});
constexpr auto kPattern = MakePattern(std::make_integer_sequence<int, 16>{});

}  // namespace

void FillPixels(std::uint32_t* p, std::ptrdiff_t n, std::uint32_t c) {
  // Long runs through the C library's wide-character fill, which uses the
  // widest stores the processor has.
  if constexpr (sizeof(wchar_t) == sizeof(std::uint32_t)) {
    if (n >= 64) {
      std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(c), static_cast<std::size_t>(n));
      return;
    }
  }
  // Four pixels a store: without it the compiler writes one pixel at a time.
  typedef std::uint32_t Quad __attribute__((vector_size(16)));
  const Quad q = {c, c, c, c};
  std::ptrdiff_t i = 0;
  // 13 pixels take one step of 8, one of 4 and a single one. A zero or negative n writes nothing.
  // memcpy allows p to be unaligned for the vector.
  for (; i + 8 <= n; i += 8) {
    std::memcpy(p + i, &q, sizeof q);
    std::memcpy(p + i + 4, &q, sizeof q);
  }
  if (i + 4 <= n) {
    std::memcpy(p + i, &q, sizeof q);
    i += 4;
  }
  for (; i < n; ++i) p[i] = c;
}

namespace {

// The copy loops of CopyPixels: Width-byte vectors, four a step, the stores
// aligned.
template <int Width>
inline void CopyBlock(std::uint32_t* d, const std::uint32_t* s, std::ptrdiff_t n) {
  typedef std::uint32_t Vec __attribute__((vector_size(Width)));
  constexpr std::ptrdiff_t kStep = Width / 4;  // pixels in one vector
  std::ptrdiff_t i = 0;
  // Single pixels until d is a multiple of Width; s may stay unaligned. Copying runs upwards, so
  // overlapping ranges come out right only if d does not lie above s.
  for (; i < n && (reinterpret_cast<std::uintptr_t>(d + i) & (Width - 1)) != 0; ++i) d[i] = s[i];
  for (; i + 4 * kStep <= n; i += 4 * kStep) {
    Vec v0, v1, v2, v3;
    std::memcpy(&v0, s + i, sizeof v0);
    std::memcpy(&v1, s + i + kStep, sizeof v1);
    std::memcpy(&v2, s + i + 2 * kStep, sizeof v2);
    std::memcpy(&v3, s + i + 3 * kStep, sizeof v3);
    std::memcpy(d + i, &v0, sizeof v0);
    std::memcpy(d + i + kStep, &v1, sizeof v1);
    std::memcpy(d + i + 2 * kStep, &v2, sizeof v2);
    std::memcpy(d + i + 3 * kStep, &v3, sizeof v3);
  }
  for (; i < n; ++i) d[i] = s[i];
}

#if defined(__x86_64__) || defined(__i386__)
// Compiled for AVX regardless of the build's target, so it may run only after CopyPixels has found
// the processor able.
__attribute__((target("avx"))) void CopyBlockAvx(std::uint32_t* d, const std::uint32_t* s, std::ptrdiff_t n) {
  CopyBlock<32>(d, s, n);
}

#endif

// Uses generic 16-byte vectors, so it also serves processors other than x86.
void CopyBlockSse(std::uint32_t* d, const std::uint32_t* s, std::ptrdiff_t n) { CopyBlock<16>(d, s, n); }

}  // namespace

void CopyPixels(std::uint32_t* d, const std::uint32_t* s, std::ptrdiff_t n) {
#if defined(__x86_64__) || defined(__i386__)
  // Asked once, on the first copy (also from static constructors).
  static const bool avx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
  }();
  if (avx) {
    CopyBlockAvx(d, s, n);
  } else {
    CopyBlockSse(d, s, n);
  }
#else
  CopyBlockSse(d, s, n);
#endif
}

// Tells whether painting a pixel twice gives the same as painting it once. Exclusive or fails: set
// paint over a clear pixel gives set, then clear again.
bool Rop2Idempotent(int rop2) {
  for (std::uint32_t p = 0; p < 2; ++p) {
    for (std::uint32_t d = 0; d < 2; ++d) {
      const std::uint32_t pp = p ? 0xFFFFFFu : 0u, dd = d ? 0xFFFFFFu : 0u;
      const std::uint32_t once = Rop2(rop2, pp, dd);
      if (Rop2(rop2, pp, once) != once) return false;
    }
  }
  return true;
}

void PaintSpanOf(const Surface& s, int y, int x0, int x1, const Paint& paint, int rop2) {
  // Spans include x0 and exclude x1; an empty or reversed one ends before the row is looked up.
  if (x0 >= x1) return;
  std::uint32_t* row = Row(s, y);
  // Operation codes start at 1, so code 13 (copy) becomes table 12. The mask keeps the index
  // within the 16 entries.
  const int t = (rop2 - 1) & 15;
  if (paint.pattern) {
    kPattern[t](row, y, x0, x1, paint);
  } else {
    kSolid[t](row, x0, x1, paint.color);
  }
}

}  // namespace gdi::detail
