// Drawing text runs: glyph outlines through FreeType's rasterisers into
// coverage, blended in the text colour, clipped to the surface and clip box.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/font_internal.h"

namespace gdi {
namespace {

using font::Box;
using font::GlyphImage;
using font::GlyphRun;
using font::RoundInt;

constexpr long long kMaxCachedArea = 300 * 300;  // larger glyph boxes are drawn from the outline each time

std::uint32_t ToPixel(COLORREF c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// Per channel c = (x + (x >> 8)) >> 8 with x = s a + d (255 - a) + 128.
// x stays below 65536, so red and blue are worked out together in two
// 16-bit lanes of one word.
inline std::uint32_t Blend(std::uint32_t d, std::uint32_t s, unsigned a) {
  const unsigned ia = 255 - a;
  std::uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * ia + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  std::uint32_t g = ((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * ia + 128u;
  g = ((g + (g >> 8)) >> 8) & 0xFFu;
  return rb | (g << 8);
}

// Coverage w x h (row pitch w) with its top-left at surface (bx, by), painted within c.
void Paint(const Surface& s, const Box& c, int bx, int by, int w, int h, const std::uint8_t* cov,
           std::uint32_t pixel) {
  const long long x0 = std::max<long long>(c.left, bx), x1 = std::min<long long>(c.right, 1LL * bx + w);
  const long long y0 = std::max<long long>(c.top, by), y1 = std::min<long long>(c.bottom, 1LL * by + h);
  if (x0 >= x1 || y0 >= y1) return;
  for (long long y = y0; y < y1; ++y) {
    std::uint32_t* row = s.pixels + y * s.stride;
    const std::uint8_t* src = cov + (y - by) * w;
    for (long long x = x0; x < x1; ++x) {
      unsigned a = src[x - bx];
      if (a == 0) continue;
      row[x] = a >= 255 ? pixel : Blend(row[x], pixel, a);
    }
  }
}

// The covered pixels of a w x h coverage as runs.
void BuildRuns(const std::vector<std::uint8_t>& cov, int w, int h, std::vector<GlyphRun>* runs) {
  runs->clear();
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = cov.data() + static_cast<std::size_t>(y) * w;
    int x = 0;
    while (x < w) {
      if (row[x] == 0) {
        ++x;
        continue;
      }
      const bool full = row[x] == 255;
      const int start = x;
      while (x < w && row[x] != 0 && (row[x] == 255) == full) ++x;
      runs->push_back(GlyphRun{start, y, x - start, full});
    }
  }
}

// A glyph image with its top-left at surface (bx, by), painted within c:
// the same pixels as Paint of its coverage.
void PaintRuns(const Surface& s, const Box& c, long long bx, long long by, const GlyphImage& img,
               std::uint32_t pixel) {
  if (bx >= c.right || bx + img.width <= c.left || by >= c.bottom || by + img.height <= c.top) return;
  if (bx >= c.left && bx + img.width <= c.right && by >= c.top && by + img.height <= c.bottom) {
    // Wholly inside: no run needs cutting.
    std::uint32_t* origin = s.pixels + by * s.stride + bx;
    for (const GlyphRun& r : img.runs) {
      std::uint32_t* dst = origin + static_cast<std::ptrdiff_t>(r.y) * s.stride + r.x;
      if (r.full) {
        std::fill(dst, dst + r.len, pixel);
      } else {
        const std::uint8_t* src = img.coverage.data() + static_cast<std::size_t>(r.y) * img.width + r.x;
        for (int i = 0; i < r.len; ++i) dst[i] = Blend(dst[i], pixel, src[i]);
      }
    }
    return;
  }
  for (const GlyphRun& r : img.runs) {
    const long long y = by + r.y;
    if (y < c.top) continue;
    if (y >= c.bottom) break;
    const long long start = bx + r.x;
    const long long x0 = std::max<long long>(start, c.left), x1 = std::min<long long>(start + r.len, c.right);
    if (x0 >= x1) continue;
    std::uint32_t* row = s.pixels + y * s.stride;
    if (r.full) {
      std::fill(row + x0, row + x1, pixel);
    } else {
      const std::uint8_t* src = img.coverage.data() + static_cast<std::size_t>(r.y) * img.width + r.x;
      for (long long x = x0; x < x1; ++x) row[x] = Blend(row[x], pixel, src[x - start]);
    }
  }
}

// Pixel box of an outline relative to its origin (y up): [left, right) x [bottom, top).
struct OutlineBox {
  long left, bottom, right, top;
};

OutlineBox BoxOf(const FT_Outline* o) {
  FT_BBox cb;
  FT_Outline_Get_CBox(o, &cb);
  return OutlineBox{static_cast<long>(cb.xMin >> 6), static_cast<long>(cb.yMin >> 6),
                    static_cast<long>((cb.xMax + 63) >> 6), static_cast<long>((cb.yMax + 63) >> 6)};
}

// Renders the part x0 <= x < x0 + w, y0 <= y < y0 + h (pixels, y up) of the
// outline into out (w x h, top row first). The outline is left as it was.
bool Rasterise(FT_Outline* o, long x0, long y0, int w, int h, bool aa, std::vector<std::uint8_t>& out) {
  thread_local std::vector<std::uint8_t> bits;
  out.assign(static_cast<std::size_t>(w) * h, 0);
  FT_Bitmap bm;
  std::memset(&bm, 0, sizeof bm);
  bm.width = static_cast<unsigned>(w);
  bm.rows = static_cast<unsigned>(h);
  if (aa) {
    bm.pitch = w;
    bm.pixel_mode = FT_PIXEL_MODE_GRAY;
    bm.num_grays = 256;
    bm.buffer = out.data();
  } else {
    bm.pitch = (w + 7) / 8;
    bm.pixel_mode = FT_PIXEL_MODE_MONO;
    bm.num_grays = 2;
    bits.assign(static_cast<std::size_t>(bm.pitch) * h, 0);
    bm.buffer = bits.data();
  }
  const FT_Pos tx = static_cast<FT_Pos>(x0) * 64, ty = static_cast<FT_Pos>(y0) * 64;
  FT_Outline_Translate(o, -tx, -ty);
  FT_Error err = FT_Outline_Get_Bitmap(font::Library(), o, &bm);
  FT_Outline_Translate(o, tx, ty);
  if (err != 0) return false;
  if (!aa) {
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* src = bits.data() + static_cast<std::size_t>(y) * bm.pitch;
      std::uint8_t* dst = out.data() + static_cast<std::size_t>(y) * w;
      for (int x = 0; x < w; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    }
  }
  return true;
}

// Draws an outline whose origin lies at surface pixel (ax, ay), only the part inside c.
void DrawOutlineClipped(const Surface& s, const Box& c, FT_Outline* o, long long ax, long long ay,
                        std::uint32_t pixel, bool aa) {
  if (o->n_points == 0) return;
  const OutlineBox b = BoxOf(o);
  // Surface box of the outline: x = ax + ox, y = ay - oy.
  const long long sx0 = std::max<long long>(c.left, ax + b.left), sx1 = std::min<long long>(c.right, ax + b.right);
  const long long sy0 = std::max<long long>(c.top, ay - b.top), sy1 = std::min<long long>(c.bottom, ay - b.bottom);
  if (sx0 >= sx1 || sy0 >= sy1) return;
  thread_local std::vector<std::uint8_t> cov;
  const int w = static_cast<int>(sx1 - sx0), h = static_cast<int>(sy1 - sy0);
  if (!Rasterise(o, static_cast<long>(sx0 - ax), static_cast<long>(ay - sy1), w, h, aa, cov)) return;
  font::CountGlyphRender();
  Paint(s, c, static_cast<int>(sx0), static_cast<int>(sy0), w, h, cov.data(), pixel);
}

FT_Fixed Fixed(double v) { return static_cast<FT_Fixed>(std::lround(v * 65536.0)); }

}  // namespace

void FontImpl::TransformOutline(FT_Outline* o) const {
  if (sized_->SynthBold()) {
    const FT_Pos str = static_cast<FT_Pos>(sized_->BoldPx()) * 64;
    FT_Outline_EmboldenXY(o, str, 0);
    FT_Outline_Translate(o, str / 2, 0);  // keep the left side bearing
  }
  if (synthItalic_) {
    FT_Matrix shear{0x10000, Fixed(font::kItalicSlant), 0, 0x10000};
    FT_Outline_Transform(o, &shear);
  }
  if (escapement_ != 0) {
    FT_Matrix rot{Fixed(cos_), Fixed(-sin_), Fixed(sin_), Fixed(cos_)};
    FT_Outline_Transform(o, &rot);
  }
}

bool FontImpl::LoadOutline(FT_UInt gid, bool aa) const {
  sized_->Activate();
  FT_Int32 flags = FT_LOAD_NO_BITMAP;
  if (sized_->Hinted() && rightAngle_) {
    flags |= aa ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
  } else {
    flags |= FT_LOAD_NO_HINTING;
  }
  FT_Face face = sized_->Face();
  if (FT_Load_Glyph(face, gid, flags) != 0) return false;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  TransformOutline(&face->glyph->outline);
  return true;
}

const GlyphImage* FontImpl::Glyph(FT_UInt gid, bool aa) const {
  const std::uint64_t key = (static_cast<std::uint64_t>(gid) << 1) | (aa ? 1u : 0u);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) {
    font::CountGlyphHit();
    return &it->second;
  }
  if (!LoadOutline(gid, aa)) return nullptr;
  FT_Outline* o = &sized_->Face()->glyph->outline;
  GlyphImage img;
  if (o->n_points > 0) {
    const OutlineBox b = BoxOf(o);
    img.left = static_cast<int>(b.left);
    img.top = static_cast<int>(-b.top);
    img.width = static_cast<int>(b.right - b.left);
    img.height = static_cast<int>(b.top - b.bottom);
    if (static_cast<long long>(img.width) * img.height > kMaxCachedArea) {
      img.direct = true;
    } else if (img.width > 0 && img.height > 0) {
      if (!Rasterise(o, b.left, b.bottom, img.width, img.height, aa, img.coverage)) return nullptr;
      font::CountGlyphRender();
      BuildRuns(img.coverage, img.width, img.height, &img.runs);
    }
  }
  const std::size_t bytes = img.coverage.size() + img.runs.size() * sizeof(font::GlyphRun) + sizeof(GlyphImage) + 32;
  font::ReserveGlyphBytes(bytes);  // may clear this cache too
  glyphBytes_ += bytes;
  return &glyphs_.emplace(key, std::move(img)).first->second;
}

void FontImpl::DrawLine(const Surface& s, const Box& c, double ox, double oy, std::int64_t length, int top,
                        int thick, std::uint32_t pixel, bool aa) const {
  // The stroke spans u in [u0, u1] along the baseline and v in [top, top + thick) down from it.
  double u0 = static_cast<double>(std::min<std::int64_t>(0, length));
  double u1 = static_cast<double>(std::max<std::int64_t>(0, length));
  // Keep only the part whose projection can reach the clip box (bounded coordinates).
  double pmin = std::numeric_limits<double>::max(), pmax = -pmin;
  const double cxs[2] = {static_cast<double>(c.left), static_cast<double>(c.right)};
  const double cys[2] = {static_cast<double>(c.top), static_cast<double>(c.bottom)};
  for (double px : cxs) {
    for (double py : cys) {
      double u = (px - ox) * cos_ - (py - oy) * sin_;
      pmin = std::min(pmin, u);
      pmax = std::max(pmax, u);
    }
  }
  u0 = std::max(u0, pmin - 2.0);
  u1 = std::min(u1, pmax + 2.0);
  if (u0 >= u1) return;
  // Anchor: the whole pixel of the origin; for right angles the origin is rounded like a glyph's.
  long long ax, ay;
  double fx, fy;
  if (rightAngle_) {
    ax = static_cast<long long>(std::floor(ox + 0.5));
    ay = static_cast<long long>(std::floor(oy + 0.5));
    fx = fy = 0;
  } else {
    ax = static_cast<long long>(std::floor(ox));
    ay = static_cast<long long>(std::floor(oy));
    fx = ox - static_cast<double>(ax);
    fy = oy - static_cast<double>(ay);
  }
  const double us[4] = {u0, u1, u1, u0};
  const double vs[4] = {-static_cast<double>(top), -static_cast<double>(top), -static_cast<double>(top + thick),
                        -static_cast<double>(top + thick)};  // y up
  FT_Vector pts[4];
  char tags[4];
  short contour = 3;
  for (int i = 0; i < 4; ++i) {
    double x = us[i] * cos_ - vs[i] * sin_ + fx;
    double y = us[i] * sin_ + vs[i] * cos_ - fy;
    pts[i].x = static_cast<FT_Pos>(std::lround(x * 64.0));
    pts[i].y = static_cast<FT_Pos>(std::lround(y * 64.0));
    tags[i] = FT_CURVE_TAG_ON;
  }
  FT_Outline o;
  std::memset(&o, 0, sizeof o);
  o.n_points = 4;
  o.n_contours = 1;
  o.points = pts;
  o.tags = tags;
  o.contours = &contour;
  o.flags = FT_OUTLINE_NONE;
  DrawOutlineClipped(s, c, &o, ax, ay, pixel, aa);
}

void FontImpl::Draw(const Surface& s, int x, int y, const WCHAR* text, int n, COLORREF color, const RECT* clip,
                    const int* dx) const {
  if (s.pixels == nullptr || s.width <= 0 || s.height <= 0 || s.stride < s.width || text == nullptr || n <= 0) {
    return;
  }
  Box c{0, 0, s.width, s.height};
  if (clip != nullptr) {
    c.left = static_cast<int>(std::max<long long>(c.left, clip->left));
    c.top = static_cast<int>(std::max<long long>(c.top, clip->top));
    c.right = static_cast<int>(std::min<long long>(c.right, clip->right));
    c.bottom = static_cast<int>(std::min<long long>(c.bottom, clip->bottom));
  }
  if (c.Empty()) return;
  const bool aa = GetTextAntialias();
  const std::uint32_t pixel = ToPixel(color);
  // Baseline origin of the first glyph: the reference point moved down the turned cell by the ascent.
  const double asc = metrics_.ascent;
  const double ox = x + asc * sin_, oy = y + asc * cos_;
  const bool upright = escapement_ == 0;
  const double left = c.left, right = c.right, top = c.top, bottom = c.bottom;
  long long pen = 0;
  long long recentHits = 0;  // counted once at the end
  for (int i = 0; i < n; ++i) {
    const int adv = dx != nullptr ? dx[i] : Advance(text[i]);
    const double px = ox + static_cast<double>(pen) * cos_;
    const double py = oy - static_cast<double>(pen) * sin_;
    pen += adv;
    if (px + reach_ < left || px - reach_ >= right || py + reach_ < top || py - reach_ >= bottom) continue;
    const WCHAR ch = text[i];
    Recent& recent = recent_[ch & 0xFF];
    const GlyphImage* img = nullptr;
    FT_UInt gid = 0;
    if (recent.image != nullptr && recent.ch == ch && recent.aa == aa) {
      img = recent.image;
      ++recentHits;
    } else {
      gid = sized_->GlyphIndex(ch);
      img = Glyph(gid, aa);  // may empty the recent glyphs
      if (img != nullptr) recent_[ch & 0xFF] = Recent{ch, aa, img};
    }
    if (img == nullptr || img->width <= 0 || img->height <= 0) continue;
    // Upright runs start and step on whole pixels: no rounding to do.
    const long long gx = upright ? static_cast<long long>(px) : RoundInt(px);
    const long long gy = upright ? static_cast<long long>(py) : RoundInt(py);
    if (!img->direct) {
      PaintRuns(s, c, gx + img->left, gy + img->top, *img, pixel);
      continue;
    }
    // Large glyph: only the part inside the clip box is rasterised.
    const long long bx = gx + img->left, by = gy + img->top;
    if (bx >= c.right || bx + img->width <= c.left || by >= c.bottom || by + img->height <= c.top) continue;
    if (!LoadOutline(sized_->GlyphIndex(ch), aa)) continue;
    DrawOutlineClipped(s, c, &sized_->Face()->glyph->outline, gx, gy, pixel, aa);
  }
  if (recentHits > 0) font::CountGlyphHits(recentHits);
  if (log_.lfUnderline != 0) DrawLine(s, c, ox, oy, pen, underlineTop_, underlineThick_, pixel, aa);
  if (log_.lfStrikeOut != 0) DrawLine(s, c, ox, oy, pen, -strikeTop_, strikeThick_, pixel, aa);
}

}  // namespace gdi
