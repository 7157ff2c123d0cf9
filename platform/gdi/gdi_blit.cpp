// Block transfers: BitBlt, StretchBlt and PatBlt with ternary raster
// operations, between colour and monochrome bitmaps.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/pixel_ops.h"

namespace gdi::detail {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// Nearest source index for destination index k (0 <= k < dlen) of a
// stretch from slen to dlen pixels, by pixel centres. At the int32 limits
// (2k + 1) * slen comes within 2^33 of the int64 limit; it is formed in 128
// bits so that nothing rests on how k is bounded.
i64 StretchIndex(i64 s0, i64 k, i64 slen, i64 dlen) {
  return s0 + static_cast<i64>((static_cast<i128>(2 * k + 1) * slen) / (static_cast<i128>(2) * dlen));
}

// The pattern of a raster operation: the DC's brush (a null brush is black).
Paint PatternPaint(const DC* dc, const Target& t) {
  Paint p;
  const Brush* brush = DCBrush(const_cast<DC*>(dc));
  if (brush->style == BS_NULL) return p;
  if (brush->style != BS_PATTERN || brush->pattern.empty()) {
    p.color = PixelFor(brush->color, t.mono);
    return p;
  }
  p.pattern = true;
  p.patternWidth = brush->patternWidth;
  p.patternHeight = brush->patternHeight;
  p.originX = static_cast<int>(dc->brushOrg.x + t.origin.x);
  p.originY = static_cast<int>(dc->brushOrg.y + t.origin.y);
  p.store.resize(brush->pattern.size());
  const std::uint32_t fg = ToPixel(dc->textColor), bg = ToPixel(dc->bkColor);
  for (std::size_t i = 0; i < brush->pattern.size(); ++i) {
    std::uint32_t v = brush->pattern[i];
    if (brush->monoPattern) v = v != 0 ? bg : fg;
    p.store[i] = t.mono ? ToMonoPixel(v) : v;
  }
  p.pat = p.store.data();
  return p;
}

// Converts source pixels for the destination's format.
struct SourceMap {
  int mode = 0;  // 0 as is, 1 mono -> colour, 2 colour -> mono
  std::uint32_t fg = 0, bg = 0, key = 0;
  std::uint32_t operator()(std::uint32_t s) const {
    switch (mode) {
      case 1:
        return s != 0 ? bg : fg;
      case 2:
        return s == key ? 0xFFFFFFu : 0u;
      default:
        return s;
    }
  }
};

SourceMap MakeSourceMap(const DC* dst, const Target& dt, const DC* src, const Target& st) {
  SourceMap m;
  if (st.mono && !dt.mono) {
    m.mode = 1;
    m.fg = ToPixel(dst->textColor);
    m.bg = ToPixel(dst->bkColor);
  } else if (!st.mono && dt.mono) {
    m.mode = 2;
    m.key = ToPixel(src->bkColor);
  }
  return m;
}

void Combine(unsigned table, std::uint32_t* d, const std::uint32_t* s, int n, int x, int y, const Paint& pat) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t p = pat.pattern ? pat.At(x + i, y) : pat.color;
    d[i] = Rop3(table, p, s != nullptr ? s[i] : 0u, d[i]);
  }
}

// Fills a destination rectangle with an operation that takes no source.
void PatternOp(const DC* dc, const Target& t, unsigned table, i64 x0, i64 y0, i64 x1, i64 y1) {
  x0 = std::max<i64>(x0, t.clip.left);
  y0 = std::max<i64>(y0, t.clip.top);
  x1 = std::min<i64>(x1, t.clip.right);
  y1 = std::min<i64>(y1, t.clip.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  const Paint pat = PatternPaint(dc, t);
  const int n = static_cast<int>(x1 - x0);
  for (i64 y = y0; y < y1; ++y) {
    std::uint32_t* row = Row(t.surface, static_cast<int>(y)) + x0;
    switch (table) {
      case 0x00:
        FillPixels(row, n, 0u);
        break;
      case 0xFF:
        FillPixels(row, n, 0xFFFFFFu);
        break;
      case 0x55:
        for (int i = 0; i < n; ++i) row[i] ^= 0xFFFFFFu;
        break;
      case 0xF0:
        if (!pat.pattern) {
          FillPixels(row, n, pat.color);
          break;
        }
        [[fallthrough]];
      default:
        Combine(table, row, nullptr, n, static_cast<int>(x0), static_cast<int>(y), pat);
        break;
    }
  }
}

bool SameMemory(const Surface& a, const Surface& b) { return a.pixels == b.pixels; }

void RecordBlit(DC* dc, gdi::DrawOp op, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop) {
  gdi::DrawCall c = MakeCall(dc, op);
  c.rect = RECT{x, y, static_cast<LONG>(static_cast<i64>(x) + w), static_cast<LONG>(static_cast<i64>(y) + h)};
  c.source = RECT{sx, sy, static_cast<LONG>(static_cast<i64>(sx) + sw), static_cast<LONG>(static_cast<i64>(sy) + sh)};
  c.object = src;
  c.rop = rop;
  dc->record->push_back(std::move(c));
}

// The DCs of a transfer and the table of its raster operation; false when
// the destination, or a source the operation reads, is not a DC.
bool TransferDCs(HDC hdst, HDC hsrc, DWORD rop, DC** dst, DC** src, unsigned* table) {
  *dst = AsDC(hdst);
  *table = Rop3Table(rop);
  *src = AsDC(hsrc);
  return *dst != nullptr && (!Rop3UsesSource(*table) || *src != nullptr);
}

// Runs a transfer onto the destination rectangle at (x, y): an operation
// without a source fills it; otherwise copy(dt, st, dx0, dy0, sx0, sy0) gets
// both ends with the destination's and the source's corners in surface
// pixels. Nothing is done when either end has no pixels.
template <class Copy>
void Transfer(DC* dst, DC* src, unsigned table, int x, int y, int width, int height, int sx, int sy, Copy copy) {
  Target dt(dst, true);
  if (!dt.ok) return;
  const i64 dx0 = static_cast<i64>(x) + dt.origin.x;
  const i64 dy0 = static_cast<i64>(y) + dt.origin.y;
  if (!Rop3UsesSource(table)) {
    PatternOp(dst, dt, table, dx0, dy0, dx0 + width, dy0 + height);
    return;
  }
  Target st(src, false);
  if (!st.ok) return;
  copy(dt, st, dx0, dy0, static_cast<i64>(sx) + st.origin.x, static_cast<i64>(sy) + st.origin.y);
}

}  // namespace

}  // namespace gdi::detail

using namespace gdi::detail;

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  DC* dc = AsDC(hdc);
  const unsigned table = Rop3Table(rop);
  if (dc == nullptr || Rop3UsesSource(table)) return FALSE;
  std::int64_t x0 = x, y0 = y, x1 = static_cast<std::int64_t>(x) + width, y1 = static_cast<std::int64_t>(y) + height;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  if (dc->record != nullptr) {
    gdi::DrawCall c = MakeCall(dc, gdi::DrawOp::PatBlt);
    c.rect = RECT{x, y, static_cast<LONG>(x1 == x ? x0 : x1), static_cast<LONG>(y1 == y ? y0 : y1)};
    c.rop = rop;
    dc->record->push_back(std::move(c));
  }
  Target t(dc, true);
  if (!t.ok) return TRUE;
  PatternOp(dc, t, table, x0 + t.origin.x, y0 + t.origin.y, x1 + t.origin.x, y1 + t.origin.y);
  return TRUE;
}

BOOL BitBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int sx, int sy, DWORD rop) {
  DC* dst = nullptr;
  DC* src = nullptr;
  unsigned table = 0;
  if (!TransferDCs(hdst, hsrc, rop, &dst, &src, &table)) return FALSE;
  if (dst->record != nullptr) RecordBlit(dst, gdi::DrawOp::BitBlt, x, y, width, height, hsrc, sx, sy, width, height, rop);
  if (width <= 0 || height <= 0) return TRUE;
  Transfer(dst, src, table, x, y, width, height, sx, sy,
           [&](const Target& dt, const Target& st, i64 dx0, i64 dy0, i64 sx0, i64 sy0) {
             // Destination range whose source lies inside the source's pixels.
             const i64 ax = std::max({dx0, static_cast<i64>(dt.clip.left), dx0 + (st.clip.left - sx0)});
             const i64 ay = std::max({dy0, static_cast<i64>(dt.clip.top), dy0 + (st.clip.top - sy0)});
             const i64 bx = std::min({dx0 + width, static_cast<i64>(dt.clip.right), dx0 + (st.clip.right - sx0)});
             const i64 by = std::min({dy0 + height, static_cast<i64>(dt.clip.bottom), dy0 + (st.clip.bottom - sy0)});
             if (ax >= bx || ay >= by) return;
             const int n = static_cast<int>(bx - ax);
             const SourceMap map = MakeSourceMap(dst, dt, src, st);
             const Paint pat = Rop3UsesPattern(table) ? PatternPaint(dst, dt) : Paint{};
             const bool overlap = SameMemory(dt.surface, st.surface);
             if (map.mode == 0 && table == 0xCC) {
               // A plain copy, row by row straight from the source: bottom-up
               // when moving down within one surface.
               const i64 rows = by - ay;
               const std::uint32_t* s = Row(st.surface, static_cast<int>(ay - dy0 + sy0)) + (ax - dx0 + sx0);
               std::uint32_t* d = Row(dt.surface, static_cast<int>(ay)) + ax;
               if (!overlap) {
                 if (dt.surface.stride == n && st.surface.stride == n) {
                   // Whole rows of two surfaces: one block.
                   CopyPixels(d, s, static_cast<std::ptrdiff_t>(n) * rows);
                   return;
                 }
                 for (i64 r = 0; r < rows; ++r) CopyPixels(d + r * dt.surface.stride, s + r * st.surface.stride, n);
                 return;
               }
               const bool up = overlap && (dy0 > sy0);
               for (i64 k = 0; k < rows; ++k) {
                 const i64 r = up ? rows - 1 - k : k;
                 std::memmove(d + r * dt.surface.stride, s + r * st.surface.stride,
                              sizeof(std::uint32_t) * static_cast<std::size_t>(n));
               }
               return;
             }
             std::vector<std::uint32_t> line(static_cast<std::size_t>(n));
             // Overlapping copies go bottom-up when moving down, so rows are
             // read before they are written.
             const bool reverse = overlap && (dy0 > sy0);
             for (i64 k = 0; k < by - ay; ++k) {
               const i64 py = reverse ? by - 1 - k : ay + k;
               const std::uint32_t* s = Row(st.surface, static_cast<int>(py - dy0 + sy0)) + (ax - dx0 + sx0);
               std::uint32_t* d = Row(dt.surface, static_cast<int>(py)) + ax;
               if (map.mode == 0) {
                 std::memmove(line.data(), s, sizeof(std::uint32_t) * static_cast<std::size_t>(n));
               } else {
                 for (int i = 0; i < n; ++i) line[i] = map(s[i]);
               }
               if (table == 0xCC) {
                 std::memcpy(d, line.data(), sizeof(std::uint32_t) * static_cast<std::size_t>(n));
               } else {
                 Combine(table, d, line.data(), n, static_cast<int>(ax), static_cast<int>(py), pat);
               }
             }
           });
  return TRUE;
}

BOOL StretchBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int sx, int sy, int swidth, int sheight,
                DWORD rop) {
  DC* dst = nullptr;
  DC* src = nullptr;
  unsigned table = 0;
  if (!TransferDCs(hdst, hsrc, rop, &dst, &src, &table)) return FALSE;
  if (width < 0 || height < 0 || swidth < 0 || sheight < 0) return FALSE;
  if (dst->record != nullptr) {
    RecordBlit(dst, gdi::DrawOp::StretchBlt, x, y, width, height, hsrc, sx, sy, swidth, sheight, rop);
  }
  if (width == 0 || height == 0 || swidth == 0 || sheight == 0) return TRUE;
  Transfer(dst, src, table, x, y, width, height, sx, sy,
           [&](const Target& dt, const Target& st, i64 dx0, i64 dy0, i64 sx0, i64 sy0) {
             const i64 ax = std::max<i64>(dx0, dt.clip.left);
             const i64 ay = std::max<i64>(dy0, dt.clip.top);
             const i64 bx = std::min<i64>(dx0 + width, dt.clip.right);
             const i64 by = std::min<i64>(dy0 + height, dt.clip.bottom);
             if (ax >= bx || ay >= by) return;
             const int n = static_cast<int>(bx - ax);
             // Source column of each destination column (nearest, by pixel
             // centres); -1 where it falls outside the source.
             std::vector<i64> cols(static_cast<std::size_t>(n));
             for (int i = 0; i < n; ++i) {
               const i64 c = StretchIndex(sx0, ax + i - dx0, swidth, width);
               cols[i] = (c >= st.clip.left && c < st.clip.right) ? c : -1;
             }
             const SourceMap map = MakeSourceMap(dst, dt, src, st);
             const Paint pat = Rop3UsesPattern(table) ? PatternPaint(dst, dt) : Paint{};
             const bool overlap = SameMemory(dt.surface, st.surface);
             std::vector<std::uint32_t> scratch;
             if (overlap) {
               scratch.assign(st.surface.pixels,
                              st.surface.pixels + static_cast<std::size_t>(st.surface.stride) * st.surface.height);
             }
             const gdi::Surface source =
                 overlap ? gdi::Surface{scratch.data(), st.surface.width, st.surface.height, st.surface.stride}
                         : st.surface;
             for (i64 py = ay; py < by; ++py) {
               const i64 r = StretchIndex(sy0, py - dy0, sheight, height);
               if (r < st.clip.top || r >= st.clip.bottom) continue;
               const std::uint32_t* s = Row(source, static_cast<int>(r));
               std::uint32_t* d = Row(dt.surface, static_cast<int>(py)) + ax;
               for (int i = 0; i < n; ++i) {
                 if (cols[i] < 0) continue;
                 const std::uint32_t v = map(s[cols[i]]);
                 if (table == 0xCC) {
                   d[i] = v;
                 } else {
                   const std::uint32_t p =
                       pat.pattern ? pat.At(static_cast<int>(ax) + i, static_cast<int>(py)) : pat.color;
                   d[i] = Rop3(table, p, v, d[i]);
                 }
               }
             }
           });
  return TRUE;
}
