// PNG and BMP images: decoding from memory (bounds-checked; a damaged file
// gives a failure, never a crash) and PNG encoding.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/gdi/gdi_surface.h"

namespace gdi {

namespace {

constexpr int kMaxSide = 32768;
// 2^26 pixels take 256 MiB at four bytes each. The cap bites before both sides reach kMaxSide: a
// picture 32768 wide may have 2048 rows at most.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Be32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

// An inch is 0.0254 m, so dpi is ppm * 254 / 10000, with 5000 added to round: 3780 gives 965120 /
// 10000 = 96. Zero means unknown, and the upper limit keeps the product within 32 bits.
int DpiFromPerMetre(std::uint32_t ppm) {
  if (ppm == 0 || ppm > 1000000u) return 0;
  return static_cast<int>((ppm * 254u + 5000u) / 10000u);
}

// Resolution from a pHYs chunk (pixels per metre), when present.
void PngResolution(const std::uint8_t* d, std::size_t n, Image* out) {
  // Chunks start after the 8-byte signature. Each has 12 bytes besides its data: length, type and
  // a trailing checksum.
  std::size_t pos = 8;
  while (pos + 12 <= n) {
    const std::uint32_t len = Be32(d + pos);
    // Written as a subtraction because pos + 12 <= n holds here, so nothing wraps, whereas adding
    // a huge len to pos could.
    if (len > n - pos - 12) return;
    const std::uint8_t* type = d + pos + 4;
    if (std::memcmp(type, "pHYs", 4) == 0 && len >= 9) {
      // The data starts at pos + 8 with two four-byte densities, then the unit byte. Unit 1 is the
      // metre; otherwise the densities give just an aspect ratio, and the dpi fields stay as they
      // were.
      if (d[pos + 8 + 8] == 1) {
        out->dpiX = DpiFromPerMetre(Be32(d + pos + 8));
        out->dpiY = DpiFromPerMetre(Be32(d + pos + 12));
      }
      return;
    }
    // PNG requires pHYs before the image data, so the search can end here.
    if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) return;
    pos += 12 + static_cast<std::size_t>(len);
  }
}

// Works in libpng's two steps: the begin call reads the header, so the size is checked before
// pixels are allocated, and the finish call decodes. Exits between the two must free img. Nothing
// is written to out until decoding has succeeded.
bool DecodePng(const std::uint8_t* d, std::size_t n, Image* out) {
  png_image img;
  std::memset(&img, 0, sizeof(img));
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, d, n)) return false;
  if (img.width < 1 || img.height < 1 || img.width > static_cast<png_uint_32>(kMaxSide) ||
      img.height > static_cast<png_uint_32>(kMaxSide) ||
      static_cast<std::int64_t>(img.width) * img.height > kMaxPixels) {
    png_image_free(&img);
    return false;
  }
  // Has to be read before the next line replaces the file's format with the requested one.
  const bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0 || (img.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  img.format = PNG_FORMAT_BGRA;  // memory order B, G, R, A: a little-endian 0xAARRGGBB
  std::vector<std::uint32_t> px;
  try {
    px.resize(static_cast<std::size_t>(img.width) * img.height);
  } catch (const std::bad_alloc&) {
    png_image_free(&img);
    return false;
  }
  if (!png_image_finish_read(&img, nullptr, px.data(), static_cast<png_int_32>(img.width * 4), nullptr)) {
    png_image_free(&img);
    return false;
  }
  out->width = static_cast<int>(img.width);
  out->height = static_cast<int>(img.height);
  out->argb = std::move(px);
  out->hasAlpha = alpha;
  // Rebuilds each value from its bytes in memory, so the result is 0xAARRGGBB whatever the
  // processor's byte order; on a little-endian one the values do not change.
  for (std::uint32_t& p : out->argb) {
    const std::uint8_t* b = reinterpret_cast<const std::uint8_t*>(&p);
    p = (static_cast<std::uint32_t>(b[3]) << 24) | (static_cast<std::uint32_t>(b[2]) << 16) |
        (static_cast<std::uint32_t>(b[1]) << 8) | b[0];
  }
  // A format with an alpha channel may still hold an opaque picture, so the flag survives only if
  // some pixel's alpha is below 0xFF.
  if (out->hasAlpha) {
    bool any = false;
    for (std::uint32_t p : out->argb) any = any || (p >> 24) != 0xFF;
    out->hasAlpha = any;
  }
  PngResolution(d, n, out);
  return true;
}

// Position of the lowest set bit and the width of a channel mask.
void MaskShift(std::uint32_t mask, int* shift, int* bits) {
  *shift = 0;
  *bits = 0;
  // Without a set bit the first loop would have nothing to stop at. For 0x03E0 the loops give
  // shift 5 and bits 5.
  if (mask == 0) return;
  while (((mask >> *shift) & 1u) == 0) ++*shift;
  while (*shift + *bits < 32 && ((mask >> (*shift + *bits)) & 1u) != 0) ++*bits;
}

// Scales a channel of any width to 0..255 with rounding: 16 in a 5-bit channel gives (16 * 255 +
// 15) / 31 = 132. Wide channels need the 64-bit product, and a 32-bit one its own maximum, as
// shifting by 32 is undefined. A missing channel reads as 0.
std::uint32_t Channel(std::uint32_t v, std::uint32_t mask, int shift, int bits) {
  if (bits == 0) return 0;
  const std::uint32_t c = (v & mask) >> shift;
  const std::uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u);
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(c) * 255u + max / 2) / max);
}

// A BMP: file header first, or the bitmap information alone.
bool DecodeBmp(const std::uint8_t* d, std::size_t n, Image* out) {
  // Offset of the information header: 14 behind a file header, else 0. In the second case no pixel
  // offset is stored, and it is worked out below from the header, masks and colour table.
  std::size_t info = 0;
  std::size_t pixelOffset = 0;
  bool haveOffset = false;
  if (n >= 14 && d[0] == 'B' && d[1] == 'M') {
    info = 14;
    pixelOffset = Le32(d + 10);
    haveOffset = true;
  }
  if (n < info + 12) return false;
  const std::uint32_t hsize = Le32(d + info);
  // The whole header must lie inside the data; the field reads below rely on this and test only
  // hsize.
  if (hsize < 12 || hsize > n - info) return false;
  // 64 bits wide, so that negating a height of -2^31 does not overflow.
  std::int64_t width, height;
  unsigned bpp, compression = 0, colorsUsed = 0;
  std::uint32_t xppm = 0, yppm = 0;
  const bool core = hsize == 12;
  if (core) {
    width = Le16(d + info + 4);
    height = static_cast<std::int16_t>(Le16(d + info + 6));
    bpp = Le16(d + info + 10);
  } else {
    if (hsize < 40) return false;
    width = static_cast<std::int32_t>(Le32(d + info + 4));
    height = static_cast<std::int32_t>(Le32(d + info + 8));
    bpp = Le16(d + info + 14);
    compression = Le32(d + info + 16);
    xppm = Le32(d + info + 24);
    yppm = Le32(d + info + 28);
    colorsUsed = Le32(d + info + 32);
  }
  // A negative height marks rows stored from the top down; otherwise the first row in the file is
  // the bottom one.
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  // Channel masks.
  std::uint32_t masks[4] = {0, 0, 0, 0};
  std::size_t tableStart = info + hsize;
  if (compression == BI_BITFIELDS) {
    if (bpp != 16 && bpp != 32) return false;
    // Headers of 52 bytes or more contain the colour masks, and from 56 bytes the alpha mask too.
    // After a shorter header the three masks follow as 12 separate bytes, which tableStart must
    // then skip.
    if (hsize >= 52) {
      for (int i = 0; i < 3; ++i) masks[i] = Le32(d + info + 40 + 4 * i);
      if (hsize >= 56) masks[3] = Le32(d + info + 52);
    } else {
      if (tableStart + 12 > n) return false;
      for (int i = 0; i < 3; ++i) masks[i] = Le32(d + tableStart + 4 * i);
      tableStart += 12;
    }
  } else if (bpp == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  } else if (bpp == 32) {
    // No alpha mask is set here, so the top byte of each pixel is ignored and the picture comes
    // out opaque.
    masks[0] = 0x00FF0000;
    masks[1] = 0x0000FF00;
    masks[2] = 0x000000FF;
  }
  const bool rle = compression == 1 || compression == 2;
  if (compression != BI_RGB && compression != BI_BITFIELDS && !rle) return false;
  if (compression == 1 && bpp != 8) return false;
  if (compression == 2 && bpp != 4) return false;
  if (rle && topDown) return false;
  // Colour table.
  std::vector<std::uint32_t> palette;
  if (bpp <= 8) {
    std::size_t count = colorsUsed != 0 ? colorsUsed : (1u << bpp);
    if (count > 256) count = 256;
    const std::size_t entry = core ? 3 : 4;
    if (tableStart > n || count * entry > n - tableStart) {
      // Short tables: take what is there.
      count = tableStart > n ? 0 : (n - tableStart) / entry;
    }
    // Sized for every index that bpp bits can express, with black for entries the file lacks, so
    // pixel values can index it without a check.
    palette.resize(1u << bpp, 0u);
    for (std::size_t i = 0; i < count && i < palette.size(); ++i) {
      const std::uint8_t* e = d + tableStart + i * entry;
      palette[i] = (static_cast<std::uint32_t>(e[2]) << 16) | (static_cast<std::uint32_t>(e[1]) << 8) | e[0];
    }
    // Uses the count in the file, not the number of entries kept: a 4-bit picture with 20 colours
    // stores 16 of them, but its pixels start after all 80 bytes.
    if (!haveOffset) pixelOffset = tableStart + count * entry;
  } else if (!haveOffset) {
    pixelOffset = tableStart;
  }
  if (pixelOffset > n) return false;
  const std::uint8_t* px = d + pixelOffset;
  const std::size_t avail = n - pixelOffset;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  std::vector<std::uint32_t> argb;
  try {
    // Run-length data may skip pixels with deltas or short lines; those keep colour 0 of the
    // table.
    argb.assign(static_cast<std::size_t>(w) * h, 0xFF000000u | (palette.empty() ? 0u : palette[0]));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Turns a file row into a picture row and drops whatever falls outside, since runs and deltas
  // can pass the right edge. The pixel is made opaque.
  auto put = [&](int x, int yFile, std::uint32_t rgb) {
    const int y = topDown ? yFile : h - 1 - yFile;
    if (x >= 0 && x < w && y >= 0 && y < h) argb[static_cast<std::size_t>(y) * w + x] = 0xFF000000u | rgb;
  };
  if (rle) {
    int x = 0, y = 0;
    std::size_t i = 0;
    while (true) {
      // Data that ends without an end-of-bitmap code fails, unless the rows were already complete
      // and the loop has left below.
      if (i + 2 > avail) return false;
      const unsigned count = px[i], value = px[i + 1];
      i += 2;
      if (count > 0) {
        for (unsigned k = 0; k < count; ++k) {
          // In 4-bit runs the two halves of the byte alternate, high half first: count 5 with
          // value 0x12 gives 1, 2, 1, 2, 1.
          const unsigned idx = bpp == 8 ? value : ((k & 1u) ? (value & 0xFu) : (value >> 4));
          put(x++, y, palette[idx]);
        }
        continue;
      }
      if (value == 0) {  // end of line
        x = 0;
        ++y;
      } else if (value == 1) {  // end of bitmap
        break;
      } else if (value == 2) {  // delta
        if (i + 2 > avail) return false;
        x += px[i];
        y += px[i + 1];
        i += 2;
      } else {  // absolute run
        // Absolute runs are padded to an even length: five 4-bit pixels take 3 bytes, and i
        // advances by 4.
        const std::size_t bytes = bpp == 8 ? value : (value + 1) / 2;
        const std::size_t padded = (bytes + 1) & ~static_cast<std::size_t>(1);
        if (i + padded > avail) return false;
        for (unsigned k = 0; k < value; ++k) {
          const unsigned idx = bpp == 8 ? px[i + k] : ((k & 1u) ? (px[i + k / 2] & 0xFu) : (px[i + k / 2] >> 4));
          put(x++, y, palette[idx]);
        }
        i += padded;
      }
      if (y >= h) break;
    }
  } else {
    // Rows are padded to four bytes: 3 pixels of 24 bits need 9 bytes and occupy 12.
    const std::size_t stride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;
    if (stride * static_cast<std::size_t>(h) > avail) {
      // Tolerate a missing padding of the last row only.
      const std::size_t last = (static_cast<std::size_t>(w) * bpp + 7) / 8;
      if (stride * static_cast<std::size_t>(h - 1) + last > avail) return false;
    }
    int shifts[4], bits[4];
    for (int c = 0; c < 4; ++c) MaskShift(masks[c], &shifts[c], &bits[c]);
    for (int yf = 0; yf < h; ++yf) {
      const std::uint8_t* row = px + stride * static_cast<std::size_t>(yf);
      for (int x = 0; x < w; ++x) {
        std::uint32_t rgb;
        switch (bpp) {
          case 1:
            // The leftmost pixel is the highest bit of its byte.
            rgb = palette[(row[x >> 3] >> (7 - (x & 7))) & 1u];
            break;
          case 4:
            rgb = palette[(x & 1) ? (row[x >> 1] & 0xFu) : (row[x >> 1] >> 4)];
            break;
          case 8:
            rgb = palette[row[x]];
            break;
          case 24:
            rgb = (static_cast<std::uint32_t>(row[3 * x + 2]) << 16) | (static_cast<std::uint32_t>(row[3 * x + 1]) << 8) |
                  row[3 * x];
            break;
          default: {
            const std::uint32_t v = bpp == 16 ? Le16(row + 2 * x) : Le32(row + 4 * x);
            rgb = (Channel(v, masks[0], shifts[0], bits[0]) << 16) | (Channel(v, masks[1], shifts[1], bits[1]) << 8) |
                  Channel(v, masks[2], shifts[2], bits[2]);
            // Stores the pixel directly because put would force its alpha to 0xFF; the continue
            // moves on to the next x and bypasses put.
            if (masks[3] != 0) {
              const std::uint32_t a = Channel(v, masks[3], shifts[3], bits[3]);
              const int y = topDown ? yf : h - 1 - yf;
              argb[static_cast<std::size_t>(y) * w + x] = (a << 24) | rgb;
              continue;
            }
            break;
          }
        }
        put(x, yf, rgb);
      }
    }
  }
  out->width = w;
  out->height = h;
  out->argb = std::move(argb);
  out->hasAlpha = false;
  if (masks[3] != 0) {
    for (std::uint32_t p : out->argb) out->hasAlpha = out->hasAlpha || (p >> 24) != 0xFF;
  }
  out->dpiX = DpiFromPerMetre(xppm);
  out->dpiY = DpiFromPerMetre(yppm);
  return true;
}

}  // namespace

bool DecodeImage(const void* data, std::size_t size, Image* out) {
  // Eight bytes are needed for the signature comparison below.
  if (data == nullptr || out == nullptr || size < 8) return false;
  const std::uint8_t* d = static_cast<const std::uint8_t*>(data);
  // Decoding goes into a local image, so a failure leaves the caller's image untouched. Data
  // without the PNG signature is tried as a BMP.
  Image img;
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  const bool ok = std::memcmp(d, kPng, 8) == 0 ? DecodePng(d, size, &img) : DecodeBmp(d, size, &img);
  if (!ok) return false;
  *out = std::move(img);
  return true;
}

// Repacks the pixels as three bytes each in R, G, B order; the top byte is dropped, so the PNG has
// no alpha.
bool EncodePng(const Surface& surface, std::vector<std::uint8_t>* out) {
  if (out == nullptr || surface.pixels == nullptr || surface.width < 1 || surface.height < 1) return false;
  std::vector<std::uint8_t> rgb;
  try {
    rgb.resize(static_cast<std::size_t>(surface.width) * surface.height * 3);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int y = 0; y < surface.height; ++y) {
    // The stride counts pixels, not bytes, and may differ from the width; the output rows are
    // packed without gaps.
    const std::uint32_t* row = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.stride;
    std::uint8_t* o = rgb.data() + static_cast<std::size_t>(y) * surface.width * 3;
    for (int x = 0; x < surface.width; ++x) {
      o[3 * x] = static_cast<std::uint8_t>(row[x] >> 16);
      o[3 * x + 1] = static_cast<std::uint8_t>(row[x] >> 8);
      o[3 * x + 2] = static_cast<std::uint8_t>(row[x]);
    }
  }
  png_image img;
  std::memset(&img, 0, sizeof(img));
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(surface.width);
  img.height = static_cast<png_uint_32>(surface.height);
  img.format = PNG_FORMAT_RGB;
  png_alloc_size_t bytes = 0;
  // With a null buffer libpng only reports the size needed; the second call writes the data. Row
  // stride 0 means tightly packed rows.
  if (!png_image_write_to_memory(&img, nullptr, &bytes, 0, rgb.data(), 0, nullptr)) return false;
  try {
    out->resize(bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!png_image_write_to_memory(&img, out->data(), &bytes, 0, rgb.data(), 0, nullptr)) return false;
  out->resize(bytes);
  return true;
}

// Answers 0, or -1 on failure. Encoding comes before opening, so a picture that cannot be encoded
// does not truncate an existing file.
int SavePng(const Surface& surface, const char* path) {
  if (path == nullptr) return -1;
  std::vector<std::uint8_t> bytes;
  if (!EncodePng(surface, &bytes)) return -1;
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return -1;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered data may reach the disk only on closing, so the result of fclose counts as much as
  // that of fwrite. A partly written file is removed.
  const bool closed = std::fclose(f) == 0;
  if (!ok || !closed) {
    std::remove(path);
    return -1;
  }
  return 0;
}

}  // namespace gdi
