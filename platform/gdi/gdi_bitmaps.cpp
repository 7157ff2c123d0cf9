// Bitmaps: compatible and monochrome bitmaps, DIB sections, row transfers,
// resource and file images.
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/gdi/gdi_internal.h"
#include "platform/os/path.h"
#include "platform/text/resources.h"

namespace gdi::detail {

namespace {

// Returns the index of the palette entry at the smallest squared RGB distance. The strict
// comparison keeps the lowest index on a tie, and an empty palette gives 0.
std::uint32_t Nearest(const std::vector<RGBQUAD>& palette, std::uint32_t p) {
  const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  std::uint32_t best = 0;
  // Above any possible distance: three channels at most 255 apart give 3 * 255 * 255 = 195075, so
  // the first entry is taken whatever its colour.
  int bestD = 1 << 30;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int dr = palette[i].rgbRed - r, dg = palette[i].rgbGreen - g, db = palette[i].rgbBlue - b;
    const int dist = dr * dr + dg * dg + db * db;
    if (dist < bestD) {
      bestD = dist;
      best = static_cast<std::uint32_t>(i);
      if (dist == 0) break;
    }
  }
  return best;
}

// A palette may hold fewer entries than the pixel depth can index, since CreateDIBSection keeps
// the caller's smaller colour count. Indices past its end read as black.
std::uint32_t PaletteColor(const std::vector<RGBQUAD>& palette, unsigned i) {
  if (i >= palette.size()) return 0;
  return (static_cast<std::uint32_t>(palette[i].rgbRed) << 16) | (static_cast<std::uint32_t>(palette[i].rgbGreen) << 8) |
         palette[i].rgbBlue;
}

}  // namespace

// Expands each stored row to 0x00RRGGBB. out must have room for width * height pixels and is
// packed without row padding; DibRow supplies the address of each stored row, so the stride is not
// needed here.
void Bitmap::ReadDib(std::uint32_t* out) {
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = DibRow(y);
    std::uint32_t* o = out + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      switch (bitsPixel) {
        case 1:
          // The leftmost pixel sits in the highest bit: x = 10 reads byte 1, shifted right by 5.
          o[x] = PaletteColor(palette, (row[x >> 3] >> (7 - (x & 7))) & 1u);
          break;
        case 4:
          // Two pixels share a byte, the even x in the high half and the odd x in the low half.
          o[x] = PaletteColor(palette, (x & 1) ? (row[x >> 1] & 0xFu) : (row[x >> 1] >> 4));
          break;
        case 8:
          o[x] = PaletteColor(palette, row[x]);
          break;
        case 16: {
          // The two bytes are joined low byte first, giving five bits each of red, green and blue
          // below an unused top bit.
          const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
          const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
          // Repeating the top three bits at the bottom stretches 0..31 over the full 0..255: 31
          // becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132. WriteDib drops those low bits
          // again, so 132 goes back to 16.
          o[x] = (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
          break;
        }
        case 24:
          o[x] = (static_cast<std::uint32_t>(row[3 * x + 2]) << 16) | (static_cast<std::uint32_t>(row[3 * x + 1]) << 8) |
                 row[3 * x];
          break;
        default: {
          // 32-bit pixels: memcpy avoids any alignment demand on the row, and the mask drops the
          // fourth byte so that it cannot leak into colour comparisons.
          std::uint32_t v;
          std::memcpy(&v, row + 4 * x, 4);
          o[x] = v & 0x00FFFFFFu;
          break;
        }
      }
    }
  }
}

// The reverse of ReadDib: in holds width * height packed pixels. Depths up to 8 bits store the
// index of the nearest palette entry, deeper ones store the colour itself. Padding at the end of a
// stored row is not touched.
void Bitmap::WriteDib(const std::uint32_t* in) {
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = DibRow(y);
    const std::uint32_t* src = in + static_cast<std::size_t>(y) * width;
    // Remembers the last colour looked up, so a stretch of equal pixels searches the palette once.
    // The start value has its top byte set, which no masked pixel can match, so the first pixel of
    // a row is looked up.
    std::uint32_t lastIn = 0xFFFFFFFFu, lastIdx = 0;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = src[x] & 0x00FFFFFFu;
      if (bitsPixel <= 8) {
        if (p != lastIn) {
          lastIn = p;
          lastIdx = Nearest(palette, p);
        }
        const std::uint32_t idx = lastIdx;
        if (bitsPixel == 8) {
          row[x] = static_cast<std::uint8_t>(idx);
        } else if (bitsPixel == 4) {
          const int sh = (x & 1) ? 0 : 4;
          // Replaces only this pixel's half of the byte; the other half belongs to its neighbour
          // and must survive.
          row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & ~(0xF << sh)) | ((idx & 0xF) << sh));
        } else {
          const int sh = 7 - (x & 7);
          // As with 4 bits, only this pixel's bit changes. For x = 10 the shift is 5, the same
          // place ReadDib reads from.
          row[x >> 3] = static_cast<std::uint8_t>((row[x >> 3] & ~(1 << sh)) | ((idx & 1) << sh));
        }
        continue;
      }
      switch (bitsPixel) {
        case 16: {
          // Keeps the top five bits of each channel: red from bits 19 to 23, green from 11 to 15,
          // blue from 3 to 7.
          const unsigned v = (((p >> 19) & 31) << 10) | (((p >> 11) & 31) << 5) | ((p >> 3) & 31);
          row[2 * x] = static_cast<std::uint8_t>(v);
          row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          break;
        }
        case 24:
          row[3 * x] = static_cast<std::uint8_t>(p);
          row[3 * x + 1] = static_cast<std::uint8_t>(p >> 8);
          row[3 * x + 2] = static_cast<std::uint8_t>(p >> 16);
          break;
        default:
          std::memcpy(row + 4 * x, &p, 4);
          break;
      }
    }
  }
}

namespace {

// Resizes by picking one source pixel per target pixel, without blending. If the size already
// fits, src itself comes back, so the caller must compare handles before deleting anything; src is
// never deleted here. It reads the pixels array directly, so src has to be a bitmap that keeps its
// image there.
HBITMAP Scaled(HBITMAP src, int cx, int cy) {
  Bitmap* b = AsBitmap(src);
  if (b == nullptr) return nullptr;
  if ((cx == 0 || cx == b->width) && (cy == 0 || cy == b->height)) return src;
  const int w = cx == 0 ? b->width : cx, h = cy == 0 ? b->height : cy;
  HBITMAP out = NewBitmap(w, h, b->mono);
  if (out == nullptr) return nullptr;
  Bitmap* o = AsBitmap(out);
  for (int y = 0; y < h; ++y) {
    // Samples at the centre of the target pixel. Shrinking 4 rows to 2 takes rows 1 * 4 / 4 = 1
    // and 3 * 4 / 4 = 3. As 2y + 1 stays below 2h, the result stays below the source height;
    // 64-bit products keep large sizes from overflowing.
    const int sy = static_cast<int>((2LL * y + 1) * b->height / (2LL * h));
    for (int x = 0; x < w; ++x) {
      const int sx = static_cast<int>((2LL * x + 1) * b->width / (2LL * w));
      o->pixels[static_cast<std::size_t>(y) * w + x] = b->pixels[static_cast<std::size_t>(sy) * b->width + sx];
    }
  }
  return out;
}

// Fails on an empty file, on one of 2^28 bytes or more, and on a short read. After a failure out
// may already have been resized, so its contents count only when true is returned.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>* out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  // The size test also catches the -1 left by a failed seek or ftell, before it could be turned
  // into a huge unsigned length.
  ok = ok && size > 0 && size < (1L << 28) && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    // Caught here so that running out of memory still reaches fclose and is reported as an
    // ordinary failure.
    try {
      out->resize(static_cast<std::size_t>(size));
      ok = std::fread(out->data(), 1, out->size(), f) == out->size();
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  std::fclose(f);
  return ok;
}

// The image named by a resource id (or, with LR_LOADFROMFILE, a path).
bool LoadNamedImage(LPCWSTR name, UINT flags, ResKind kind, gdi::Image* img) {
  if (name == nullptr) return false;
  if ((flags & LR_LOADFROMFILE) != 0) {
    // A resource id is a small integer carried in the pointer and must not be read as a path
    // string.
    if (IS_INTRESOURCE(name)) return false;
    std::vector<std::uint8_t> bytes;
    return ReadWholeFile(NativePath(name), &bytes) && gdi::DecodeImage(bytes.data(), bytes.size(), img);
  }
  if (!IS_INTRESOURCE(name)) return false;
  const ResourceItem* item = FindResourceItem(kind, static_cast<int>(reinterpret_cast<std::uintptr_t>(name)));
  // An icon id with no icon resource may name a bitmap resource instead. The second lookup happens
  // only when the first finds nothing, not when the icon data fails to decode.
  if (item == nullptr && kind == ResKind::Icon) {
    item = FindResourceItem(ResKind::Bitmap, static_cast<int>(reinterpret_cast<std::uintptr_t>(name)));
  }
  return item != nullptr && gdi::DecodeImage(item->data, item->size, img);
}

}  // namespace

// Icons of an image, scaled to cx x cy (0: own size). In gdi_icons.cpp.
HICON IconFromImage(const gdi::Image& image, int cx, int cy);

}  // namespace gdi::detail

using namespace gdi::detail;

namespace gdi {

// Succeeds only for colour bitmaps in native layout; on failure the caller's surface is left as it
// was.
bool GetBitmapSurface(HBITMAP bitmap, Surface* surface) {
  Bitmap* b = AsBitmap(bitmap);
  if (b == nullptr || surface == nullptr || !b->Native() || b->mono) return false;
  *surface = b->NativeSurface();
  return true;
}

HBITMAP CreateBitmapFromImage(const Image& image) {
  // The size check is what lets the copy below index argb by the bitmap's own pixel count.
  if (image.width < 1 || image.height < 1 ||
      image.argb.size() != static_cast<std::size_t>(image.width) * image.height) {
    return nullptr;
  }
  HBITMAP h = NewBitmap(image.width, image.height, false);
  if (h == nullptr) return nullptr;
  Bitmap* b = AsBitmap(h);
  // Alpha is dropped, not blended: a fully transparent pixel keeps its stored RGB.
  for (std::size_t i = 0; i < b->pixels.size(); ++i) b->pixels[i] = image.argb[i] & 0x00FFFFFFu;
  return h;
}

int SavePng(HBITMAP bitmap, const char* path) {
  Bitmap* b = AsBitmap(bitmap);
  if (b == nullptr) return -1;
  if (b->Native()) return SavePng(b->NativeSurface(), path);
  // Other layouts are first expanded by ReadDib into a temporary packed image, whose stride
  // therefore equals its width.
  std::vector<std::uint32_t> px(static_cast<std::size_t>(b->width) * b->height);
  b->ReadDib(px.data());
  return SavePng(Surface{px.data(), b->width, b->height, b->width}, path);
}

}  // namespace gdi

// Accepts one plane of 1, 24 or 32 bits. Rows in bits run from the top down. Without bits the
// bitmap is returned just as NewBitmap made it.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)) return nullptr;
  HBITMAP h = NewBitmap(width, height, bitsPerPixel == 1);
  if (h == nullptr || bits == nullptr) return h;
  Bitmap* b = AsBitmap(h);
  const std::uint8_t* src = static_cast<const std::uint8_t*>(bits);
  // Rows here are padded to 16 bits, unlike the 32-bit padding of DIB lines: 3 pixels of 24 bits
  // take 10 bytes, where a DIB line takes 12.
  const std::size_t stride = ((static_cast<std::size_t>(width) * bitsPerPixel + 15) / 16) * 2;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = src + stride * static_cast<std::size_t>(y);
    std::uint32_t* o = b->pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      if (bitsPerPixel == 1) {
        o[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1u) ? 0xFFFFFFu : 0u;
      } else if (bitsPerPixel == 24) {
        o[x] = (static_cast<std::uint32_t>(row[3 * x + 2]) << 16) | (static_cast<std::uint32_t>(row[3 * x + 1]) << 8) |
               row[3 * x];
      } else {
        std::uint32_t v;
        std::memcpy(&v, row + 4 * x, 4);
        o[x] = v & 0x00FFFFFFu;
      }
    }
  }
  return h;
}

// bmWidthBytes is not consulted, so the rows at bmBits must follow the 16-bit padding CreateBitmap
// computes.
HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
  if (bm == nullptr) return nullptr;
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

// The result is monochrome only if hdc is a memory DC whose current bitmap is monochrome; a null
// or different DC gives a colour bitmap.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  DC* dc = AsDC(hdc);
  bool mono = false;
  if (dc != nullptr && dc->dcKind == DCKind::Memory) {
    const Bitmap* b = AsBitmap(dc->bitmap);
    mono = b != nullptr && b->mono;
  }
  return NewBitmap(width, height, mono);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
  (void)hdc;
  (void)offset;
  // Cleared before any check, so that each early refusal leaves the caller with a null pointer.
  if (bits != nullptr) *bits = nullptr;
  if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1) return nullptr;
  const unsigned bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  if (h.biCompression != BI_RGB) return nullptr;
  const std::int64_t width = h.biWidth;
  // Widened before negating, because the most negative 32-bit height has no positive 32-bit
  // counterpart.
  const std::int64_t height = h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight;
  // These limits keep later sizes in range: the widest 32-bit row is 262140 bytes and fits an int,
  // and 2^28 pixels need about 2^30 bytes.
  if (width < 1 || height < 1 || width > 65535 || height > 65535 || width * height > (std::int64_t{1} << 28)) {
    return nullptr;
  }
  try {
    auto b = std::make_unique<Bitmap>();
    b->dib = true;
    b->width = static_cast<int>(width);
    b->height = static_cast<int>(height);
    b->bitsPixel = static_cast<int>(bpp);
    b->topDown = h.biHeight < 0;
    // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, 16
    // bytes.
    b->dibStride = static_cast<int>(((width * bpp + 31) / 32) * 4);
    b->dibStore.assign(static_cast<std::size_t>(b->dibStride) * b->height, 0u);
    b->header = h;
    // The kept header describes a plain BITMAPINFOHEADER even if the caller passed a longer one,
    // with the image size as actually allocated.
    b->header.biSize = sizeof(BITMAPINFOHEADER);
    b->header.biSizeImage = static_cast<DWORD>(b->dibStore.size());
    if (bpp <= 8) {
      // A zero colour count means the full table for the depth, such as 16 entries at 4 bits.
      // Larger counts are cut to that, as no pixel could index the rest.
      std::size_t count = h.biClrUsed != 0 ? h.biClrUsed : (1u << bpp);
      if (count > (1u << bpp)) count = 1u << bpp;
      // The table starts after biSize bytes rather than after the basic structure, so longer
      // headers work too. The caller must supply all count entries.
      const RGBQUAD* table =
          reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const std::uint8_t*>(info) + h.biSize);
      b->palette.resize(count);
      std::memcpy(b->palette.data(), table, count * sizeof(RGBQUAD));
    }
    // Taken before b is moved away. Moving the unique_ptr leaves the Bitmap and its store in
    // place, so the address holds as long as dibStore is not reallocated or destroyed.
    std::uint8_t* data = b->dibStore.data();
    HBITMAP handle = static_cast<HBITMAP>(Insert(std::move(b)));
    if (bits != nullptr) *bits = data;
    return handle;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace {

// Rows of a bitmap as 0x00RRGGBB, top-down.
bool ReadRows(Bitmap* b, std::vector<std::uint32_t>* px) {
  // Sizing first puts the large allocation inside the try, so callers see a false return instead
  // of an exception.
  try {
    px->resize(static_cast<std::size_t>(b->width) * b->height);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (b->dib) {
    b->ReadDib(px->data());
  } else {
    *px = b->pixels;
  }
  return true;
}

// 24- or 32-bit uncompressed lines as wide as the bitmap.
bool FitsDibLines(const Bitmap* b, const BITMAPINFOHEADER& h) {
  // The width must match exactly because the line copies do no horizontal clipping. The height is
  // not compared; only its sign matters, in ForEachDibLine.
  return (h.biBitCount == 24 || h.biBitCount == 32) && h.biCompression == BI_RGB && h.biWidth == b->width;
}

// Runs line(offset, y) for the DIB lines start .. start + lines - 1 that the
// bitmap has: offset is where the line starts in the caller's bits, y its row in
// the bitmap's top-down rows. Returns the number of lines.
template <class Line>
int ForEachDibLine(const Bitmap* b, const BITMAPINFOHEADER& h, UINT start, UINT lines, Line line) {
  const bool topDown = h.biHeight < 0;
  const std::size_t stride = ((static_cast<std::size_t>(b->width) * h.biBitCount + 31) / 32) * 4;
  int done = 0;
  for (UINT i = 0; i < lines; ++i) {
    // 64-bit, so a start near the top of the UINT range cannot wrap round to a valid row.
    const std::int64_t scan = static_cast<std::int64_t>(start) + i;
    if (scan >= b->height) break;
    // The offset counts from the first line passed, not from scan 0. Bottom-up scans count from
    // the lowest row: with height 10 and start 2, the first line is row 7, or row 2 when top-down.
    line(stride * i, topDown ? static_cast<int>(scan) : b->height - 1 - static_cast<int>(scan));
    ++done;
  }
  return done;
}

}  // namespace

// Two uses: with null bits it fills in the header and returns 1; otherwise it copies lines and
// returns how many. The copy expands the whole bitmap first, even for a single line.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  (void)hdc;
  Bitmap* b = AsBitmap(bitmap);
  if (b == nullptr || info == nullptr || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  if (bits == nullptr) {
    // The positive height describes bottom-up lines, and the 32-bit format is one FitsDibLines
    // accepts, so the header can be passed straight back for the copy.
    h.biWidth = b->width;
    h.biHeight = b->height;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(b->width) * 4u * static_cast<DWORD>(b->height);
    return 1;
  }
  if (!FitsDibLines(b, h)) return 0;
  std::vector<std::uint32_t> px;
  if (!ReadRows(b, &px)) return 0;
  return ForEachDibLine(b, h, start, lines, [&](std::size_t offset, int y) {
    std::uint8_t* row = static_cast<std::uint8_t*>(bits) + offset;
    const std::uint32_t* src = px.data() + static_cast<std::size_t>(y) * b->width;
    for (int x = 0; x < b->width; ++x) {
      if (h.biBitCount == 24) {
        // Bytes go out in blue, green, red order; padding bytes at the end of the caller's line
        // are left alone.
        row[3 * x] = static_cast<std::uint8_t>(src[x]);
        row[3 * x + 1] = static_cast<std::uint8_t>(src[x] >> 8);
        row[3 * x + 2] = static_cast<std::uint8_t>(src[x] >> 16);
      } else {
        std::memcpy(row + 4 * x, &src[x], 4);
      }
    }
  });
}

// Reads the whole bitmap, replaces the given lines in that copy, then stores it all back. Rows
// outside the range thus keep their image, and one path serves both DIB sections and ordinary
// bitmaps.
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  (void)hdc;
  Bitmap* b = AsBitmap(bitmap);
  if (b == nullptr || info == nullptr || bits == nullptr || usage != DIB_RGB_COLORS) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (!FitsDibLines(b, h)) return 0;
  std::vector<std::uint32_t> px;
  if (!ReadRows(b, &px)) return 0;
  const int copied = ForEachDibLine(b, h, start, lines, [&](std::size_t offset, int y) {
    const std::uint8_t* row = static_cast<const std::uint8_t*>(bits) + offset;
    std::uint32_t* dst = px.data() + static_cast<std::size_t>(y) * b->width;
    for (int x = 0; x < b->width; ++x) {
      std::uint32_t v;
      if (h.biBitCount == 24) {
        v = (static_cast<std::uint32_t>(row[3 * x + 2]) << 16) | (static_cast<std::uint32_t>(row[3 * x + 1]) << 8) |
            row[3 * x];
      } else {
        std::memcpy(&v, row + 4 * x, 4);
        v &= 0x00FFFFFFu;
      }
      // Monochrome bitmaps have each incoming colour reduced first, so colour lines cannot bring
      // other values into their pixels.
      dst[x] = b->mono ? ToMonoPixel(v) : v;
    }
  });
  if (b->dib) {
    // Converts back to the section's own depth in its existing store, so the pointer handed out by
    // CreateDIBSection stays usable.
    b->WriteDib(px.data());
  } else {
    b->pixels = std::move(px);
  }
  return copied;
}

// Without LR_LOADFROMFILE in the flags, name has to be an integer resource id; a string name gives
// null.
HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name) {
  return static_cast<HBITMAP>(LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

// Zero sizes without LR_DEFAULTSIZE ask for the image's own size, not 32 x 32.
HICON LoadIconW(HINSTANCE module, LPCWSTR name) {
  return static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
}

// A size of 0 keeps the image's own extent in that direction; negative sizes and types other than
// bitmap and icon give null.
HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  (void)module;
  if (cx < 0 || cy < 0) return nullptr;
  gdi::Image img;
  if (type == IMAGE_BITMAP) {
    if (!LoadNamedImage(name, flags, ResKind::Bitmap, &img)) return nullptr;
    HBITMAP h = gdi::CreateBitmapFromImage(img);
    if (h == nullptr) return nullptr;
    HBITMAP s = Scaled(h, cx, cy);
    // Scaled returns h itself when no resizing was needed. In the other cases, including a failed
    // scaling that returns null, the intermediate bitmap is released here.
    if (s != h) DeleteObject(h);
    return s;
  }
  if (type == IMAGE_ICON) {
    if (!LoadNamedImage(name, flags, ResKind::Icon, &img)) return nullptr;
    // Only a size left at 0 gets the default, so cx = 16 with cy = 0 becomes 16 x 32. The bitmap
    // branch ignores this flag.
    if ((flags & LR_DEFAULTSIZE) != 0) {
      if (cx == 0) cx = 32;
      if (cy == 0) cy = 32;
    }
    return IconFromImage(img, cx, cy);
  }
  return nullptr;
}
