// Block transfers: copies, raster operations, clipping, overlapping copies,
// monochrome conversions, stretching and DIB sections.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/gdi/wingdi.h"

namespace {

using namespace gdi::test;

// Gives each position its own colour, for example Tag(2, 3) = RGB(50, 70, 99), so a failure shows
// which source pixel arrived. Coordinates must stay at 12 or below: 12 * 20 + 10 = 250 still fits
// a byte, 13 would not.
COLORREF Tag(int x, int y) { return RGB(x * 20 + 10, y * 20 + 10, 99); }

// A canvas whose pixel (x, y) is Tag(x, y).
void Tagged(Canvas& c) {
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) SetPixel(c.dc(), x, y, Tag(x, y));
  }
}

TEST(BitBlt, CopiesAClippedBlockAndLeavesTheRestAlone) {
  Canvas src(6, 6);
  Tagged(src);
  Canvas dst(8, 8);
  SetROP2(dst.dc(), R2_BLACK);  // the binary operation does not apply to blits
  // The 4 x 4 block overhangs the 8 x 8 canvas, so just columns 5 to 7 and rows 6 to 7 are
  // written. Destination (5, 6) takes source (1, 2).
  EXPECT_TRUE(BitBlt(dst.dc(), 5, 6, 4, 4, src.dc(), 1, 2, SRCCOPY));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 5 && y >= 6;
      EXPECT_EQ(dst.At(x, y), inside ? Tag(x - 5 + 1, y - 6 + 2) : kWhite) << x << "," << y;
    }
  }
}

TEST(BitBlt, SourceOutsideItsBitmapLeavesTheDestinationUnchanged) {
  Canvas src(4, 4);
  Tagged(src);
  Canvas dst(8, 8, kGreen);
  // The source block starts before its bitmap, so destination (x, y) reads (x - 2, y - 1). Columns
  // 2 to 5 and rows 1 to 4 have a source pixel; the others must stay green.
  BitBlt(dst.dc(), 0, 0, 8, 8, src.dc(), -2, -1, SRCCOPY);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int sx = x - 2, sy = y - 1;
      const bool inside = sx >= 0 && sx < 4 && sy >= 0 && sy < 4;
      EXPECT_EQ(dst.At(x, y), inside ? Tag(sx, sy) : kGreen) << x << "," << y;
    }
  }
  // Huge and degenerate sizes are harmless.
  EXPECT_TRUE(BitBlt(dst.dc(), -2000000000, -2000000000, 2100000000, 2100000000, src.dc(), 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 0, 5, src.dc(), 0, 0, SRCCOPY));
  // SRCCOPY needs a source, so a null source DC fails, whereas the empty block above counts as
  // success.
  EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
}

TEST(BitBlt, RasterOperationsCombinePatternSourceAndDestination) {
  const COLORREF d = RGB(0x3C, 0xA5, 0x5A), s = RGB(0xF0, 0x0F, 0x66), p = RGB(0x81, 0x42, 0x24);
  struct Case {
    DWORD rop;
    COLORREF expected;
  };
  // The complements are masked to 24 bits because the top byte of a COLORREF is zero here.
  const std::vector<Case> cases = {
      {SRCCOPY, s},
      {SRCAND, s & d},
      {SRCPAINT, s | d},
      {SRCINVERT, s ^ d},
      {NOTSRCCOPY, ~s & 0xFFFFFFu},
      {DSTINVERT, ~d & 0xFFFFFFu},
      {PATCOPY, p},
      {PATINVERT, p ^ d},
      {MERGECOPY, p & s},
      {BLACKNESS, 0u},
      {WHITENESS, 0xFFFFFFu},
  };
  for (const Case& k : cases) {
    Canvas src(2, 2, s), dst(2, 2, d);
    HBRUSH brush = CreateSolidBrush(p);
    Selected sel(dst.dc(), brush);
    BitBlt(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, k.rop);
    EXPECT_EQ(dst.At(1, 1), k.expected) << std::hex << k.rop;
    Canvas pat(2, 2, d);
    HBRUSH b2 = CreateSolidBrush(p);
    Selected sel2(pat.dc(), b2);
    // Bits 16 to 23 of the code are a truth table indexed by pattern, source and destination, with
    // the source as bit 1 of the index. The source is irrelevant if entries two apart agree.
    // PATCOPY, 0xF0, gives 0x30 on both sides; SRCCOPY, 0xCC, gives 0x33 against 0, so it needs a
    // source.
    if ((((k.rop >> 16) & 0xFF) >> 2 & 0x33) == (((k.rop >> 16) & 0xFF) & 0x33)) {
      // Operations without a source work through PatBlt as well.
      EXPECT_TRUE(PatBlt(pat.dc(), 0, 0, 2, 2, k.rop));
      EXPECT_EQ(pat.At(0, 0), k.expected) << std::hex << k.rop;
    } else {
      // PatBlt has no source to offer, so it must refuse these codes.
      EXPECT_FALSE(PatBlt(pat.dc(), 0, 0, 2, 2, k.rop));
    }
  }
}

TEST(BitBlt, PatBltNormalisesNegativeSizes) {
  Canvas c(6, 6);
  HBRUSH brush = CreateSolidBrush(kRed);
  Selected s(c.dc(), brush);
  // Negative sizes extend left and up from the origin: columns 4 - 3 = 1 up to but not including
  // 4, rows 5 - 2 = 3 up to but not including 5.
  PatBlt(c.dc(), 4, 5, -3, -2, PATCOPY);
  const RECT box = c.InkBox();
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.top, 3);
  EXPECT_EQ(box.right, 4);
  EXPECT_EQ(box.bottom, 5);
}

TEST(BitBlt, OverlappingCopiesWithinOneBitmapReadBeforeWriting) {
  // Shifts in opposite directions are paired so that no single fixed scan order can pass. Copying
  // left to right with a shift of (2, 0) would overwrite pixel 2 before it is read for pixel 4.
  for (POINT shift : {POINT{1, 1}, POINT{-1, -1}, POINT{2, 0}, POINT{-2, 0}, POINT{0, 3}, POINT{0, -3}}) {
    Canvas c(8, 8);
    Tagged(c);
    BitBlt(c.dc(), shift.x, shift.y, 8, 8, c.dc(), 0, 0, SRCCOPY);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const int sx = x - shift.x, sy = y - shift.y;
        // Pixels whose source would lie outside the canvas keep their own tag.
        const bool moved = sx >= 0 && sx < 8 && sy >= 0 && sy < 8;
        EXPECT_EQ(c.At(x, y), moved ? Tag(sx, sy) : Tag(x, y)) << shift.x << "," << shift.y << " at " << x << "," << y;
      }
    }
  }
}

// Copies long enough for the wide copy loop: whole surfaces (one block) and
// parts of rows, at every alignment of the destination, with the pixels
// before and after the loop's steps copied one by one.
TEST(BitBlt, LongCopiesOfWholeSurfacesAndPartsOfRows) {
  // Tag would overflow at these widths, so red and green hold the plain coordinates, and blue
  // mixes both.
  auto value = [](int x, int y) { return RGB(x & 255, y & 255, (x * 7 + y * 3) & 255); };
  struct Case {
    int width, height;  // of both surfaces
    int x, y, w, h;     // destination block
    int sx, sy;
  };
  const Case cases[] = {
      {131, 5, 0, 0, 131, 5, 0, 0},   // whole surface, an odd length
      {64, 3, 0, 0, 64, 3, 0, 0},     // whole surface, whole vectors only
      {131, 5, 0, 1, 131, 3, 0, 2},   // whole rows, not all of them
      {131, 5, 1, 0, 100, 5, 0, 0},   // parts of rows, the destination one pixel on
      {131, 5, 3, 1, 97, 4, 30, 0},   // parts of rows from farther on in the source
      {131, 5, 7, 0, 124, 5, 2, 0},   // up to the destination's right edge
      {131, 5, 0, 0, 35, 2, 96, 3},   // the source's right edge clips
  };
  for (const Case& c : cases) {
    Canvas src(c.width, c.height);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) SetPixel(src.dc(), x, y, value(x, y));
    }
    Canvas dst(c.width, c.height, kGreen);
    BitBlt(dst.dc(), c.x, c.y, c.w, c.h, src.dc(), c.sx, c.sy, SRCCOPY);
    // Mismatches are counted so that a broken copy yields one message for the case, not one for
    // each of up to 655 pixels.
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
        // The source needs no check against 0, since the offsets in the cases are not negative and
        // sx and sy start from them inside the block.
        const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h && sx < c.width && sy < c.height;
        if (dst.At(x, y) != (inside ? value(sx, sy) : kGreen)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << c.width << "x" << c.height << " block at " << c.x << "," << c.y << " from " << c.sx << ","
                        << c.sy;
  }
}

TEST(BitBlt, MonochromeAndColourConvertThroughTheDCColours) {
  // Monochrome to colour: 0 -> text colour, 1 -> background colour of the
  // destination.
  const BYTE bits[4] = {0x80, 0, 0x40, 0};  // 2 x 2: (0,0) = 1, (1,1) = 1
  // Rows of a CreateBitmap array are padded to 16 bits, so each row takes two bytes, and the
  // highest bit is the leftmost pixel: 0x80 sets (0, 0) and 0x40 sets (1, 1).
  HBITMAP mono = CreateBitmap(2, 2, 1, 1, bits);
  HDC mdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mdc, mono);
  Canvas colour(2, 2);
  // For this direction the colours are taken from the destination DC. Swapping the two would
  // exchange the red and blue expected below.
  SetTextColor(colour.dc(), kRed);
  SetBkColor(colour.dc(), kBlue);
  BitBlt(colour.dc(), 0, 0, 2, 2, mdc, 0, 0, SRCCOPY);
  EXPECT_EQ(colour.At(0, 0), kBlue);
  EXPECT_EQ(colour.At(1, 0), kRed);
  EXPECT_EQ(colour.At(1, 1), kBlue);
  // Colour to monochrome: the source's background colour becomes 1 (white).
  Canvas src(2, 2, kGreen);
  SetPixel(src.dc(), 1, 0, kRed);
  // In the other direction the background colour of the source DC decides: pixels equal to it
  // become 1, and the red one becomes 0.
  SetBkColor(src.dc(), kGreen);
  BitBlt(mdc, 0, 0, 2, 2, src.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mdc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(mdc, 1, 0), kBlack);
  // The bitmap is taken out of the DC before it is deleted, because GDI does not delete a bitmap
  // that is still selected.
  SelectObject(mdc, old);
  DeleteObject(mono);
  DeleteDC(mdc);
}

TEST(StretchBlt, EnlargesAndShrinksByNearestPixelCentres) {
  Canvas src(6, 6);
  Tagged(src);
  Canvas big(12, 12);
  // Four source pixels spread over twelve, so each covers a 3 x 3 block, starting from source (1,
  // 1).
  EXPECT_TRUE(StretchBlt(big.dc(), 0, 0, 12, 12, src.dc(), 1, 1, 4, 4, SRCCOPY));
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) EXPECT_EQ(big.At(x, y), Tag(1 + x / 3, 1 + y / 3)) << x << "," << y;
  }
  Canvas small(3, 2);
  StretchBlt(small.dc(), 0, 0, 3, 2, src.dc(), 0, 0, 6, 6, SRCCOPY);
  for (int y = 0; y < 2; ++y) {
    // The pixel under the centre is chosen, not the first of the group. Across, (x + 0.5) * 2 = 2x
    // + 1; down, (y + 0.5) * 3 = 3y + 1.5, which falls in row 3y + 1.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(small.At(x, y), Tag(2 * x + 1, 3 * y + 1)) << x << "," << y;
  }
  // No mirroring.
  EXPECT_FALSE(StretchBlt(small.dc(), 0, 0, -3, 2, src.dc(), 0, 0, 6, 6, SRCCOPY));
  // Source beyond its bitmap leaves those destination pixels alone.
  Canvas part(4, 4, kGreen);
  // Only source pixels 4 and 5 exist on each axis, so the first two destination columns and rows
  // are filled. (1, 2) would read source row 6 and stays green.
  StretchBlt(part.dc(), 0, 0, 4, 4, src.dc(), 4, 4, 4, 4, SRCCOPY);
  EXPECT_EQ(part.At(0, 0), Tag(4, 4));
  EXPECT_EQ(part.At(3, 3), kGreen);
  EXPECT_EQ(part.At(1, 2), kGreen);

  // Sizes near 2^31 with only the far end of the destination on the canvas:
  // the same mapping holds there.
  const int s = (1 << 30) - 1;
  struct Extreme {
    const char* name;
    int x, width, sx, swidth;  // the same in y
    int shown;                 // destination pixels on the canvas
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    int (*source)(int i);      // source pixel of destination pixel i
  };
  // Each block ends just inside the canvas: "enlarge" ends at -(2s - 6) + 2s = 6 in the
  // destination and at 3 in the source, hence i / 2. An offset times a width can reach about 2^62
  // here, so such a product would not fit 32 bits.
  const Extreme extremes[] = {
      {"copy", -(INT_MAX - 4), INT_MAX, -(INT_MAX - 4), INT_MAX, 4, [](int i) { return i; }},
      {"enlarge", -(2 * s - 6), 2 * s, -(s - 3), s, 6, [](int i) { return i / 2; }},
      {"shrink", -(s - 3), s, -(2 * s - 6), 2 * s, 3, [](int i) { return 2 * i + 1; }},
  };
  for (const Extreme& k : extremes) {
    Canvas dst(7, 7, kGreen);
    EXPECT_TRUE(StretchBlt(dst.dc(), k.x, k.x, k.width, k.width, src.dc(), k.sx, k.sx, k.swidth, k.swidth, SRCCOPY))
        << k.name;
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 7; ++x) {
        const COLORREF want = x < k.shown && y < k.shown ? Tag(k.source(x), k.source(y)) : kGreen;
        EXPECT_EQ(dst.At(x, y), want) << k.name << " " << x << "," << y;
      }
    }
  }
}

// A negative height describes rows stored from the top down, a positive one from the bottom up.
// The image size is left 0, which BI_RGB allows.
BITMAPINFO Info24(int width, int height) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}

TEST(DibSections, TwentyFourBitRowsInBothOrientations) {
  Canvas c(5, 3);
  Tagged(c);
  for (int orientation : {-1, 1}) {
    BITMAPINFO bi = Info24(5, 3 * orientation);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(c.dc(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    DIBSECTION ds{};
    ASSERT_EQ(GetObjectW(dib, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 16);  // 15 bytes padded to 16
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    // The header passed in had 0 here; the section reports the computed size, 3 rows of 16 bytes.
    EXPECT_EQ(ds.dsBmih.biSizeImage, 48u);
    HDC ddc = CreateCompatibleDC(c.dc());
    HGDIOBJ old = SelectObject(ddc, dib);
    ASSERT_TRUE(BitBlt(ddc, 0, 0, 5, 3, c.dc(), 0, 0, SRCCOPY));
    const BYTE* b = static_cast<const BYTE*>(bits);
    for (int y = 0; y < 3; ++y) {
      // In a bottom-up section the top row is stored last, so y = 0 is found in row 2.
      const int row = orientation < 0 ? y : 2 - y;
      for (int x = 0; x < 5; ++x) {
        const BYTE* p = b + row * 16 + x * 3;
        // A 24-bit pixel is stored as blue, green, red, the reverse of the arguments of RGB.
        EXPECT_EQ(RGB(p[2], p[1], p[0]), Tag(x, y)) << x << "," << y;
      }
      EXPECT_EQ(b[row * 16 + 15], 0);  // padding stays zero
    }
    // Bytes written by the caller reach the DC.
    BYTE* top = static_cast<BYTE*>(bits) + (orientation < 0 ? 0 : 2) * 16;
    top[0] = 0x11;
    top[1] = 0x22;
    top[2] = 0x33;
    EXPECT_EQ(GetPixel(ddc, 0, 0), RGB(0x33, 0x22, 0x11));
    Canvas back(5, 3);
    BitBlt(back.dc(), 0, 0, 5, 3, ddc, 0, 0, SRCCOPY);
    EXPECT_EQ(back.At(0, 0), RGB(0x33, 0x22, 0x11));
    // A pixel far from the three changed bytes must still hold what the first copy put there.
    EXPECT_EQ(back.At(4, 2), Tag(4, 2));
    // Shapes draw into a section too.
    MoveToEx(ddc, 0, 1, nullptr);
    // LineTo leaves out its end point, so x = 5, just past the edge, makes the line reach the last
    // column.
    LineTo(ddc, 5, 1);
    EXPECT_EQ(GetPixel(ddc, 3, 1), kBlack);
    SelectObject(ddc, old);
    DeleteDC(ddc);
    DeleteObject(dib);
  }
}

TEST(DibSections, PalettisedSectionsTakeTheNearestColour) {
  // The colour table must follow the header directly in memory. BITMAPINFO declares a single
  // entry, so this layout makes room for four and is passed by cast.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[4];
  } info{};
  info.h.biSize = sizeof(BITMAPINFOHEADER);
  info.h.biWidth = 4;
  // Top-down, so bits[0] is the pixel at (0, 0).
  info.h.biHeight = -2;
  info.h.biPlanes = 1;
  info.h.biBitCount = 8;
  info.h.biClrUsed = 4;
  // RGBQUAD lists blue first, then green and red, so {0, 0, 255, 0} is red.
  info.colors[0] = RGBQUAD{0, 0, 0, 0};
  info.colors[1] = RGBQUAD{0, 0, 255, 0};  // red
  info.colors[2] = RGBQUAD{255, 0, 0, 0};  // blue
  info.colors[3] = RGBQUAD{255, 255, 255, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  SetPixel(dc, 0, 0, RGB(240, 20, 10));
  SetPixel(dc, 1, 0, RGB(10, 20, 200));
  SetPixel(dc, 2, 0, RGB(230, 230, 230));
  const BYTE* b = static_cast<const BYTE*>(bits);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[1], 2);
  EXPECT_EQ(b[2], 3);
  // The fourth pixel was not drawn and still has index 0.
  EXPECT_EQ(b[3], 0);
  // Reading back gives the palette entry, not the RGB(240, 20, 10) that was set: a section stores
  // indices, so the exact colour is lost.
  EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
  // Unsupported layouts are refused.
  info.h.biBitCount = 7;
  EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0),
            nullptr);
  // The variable still held the address from the first section, so a refused call has to clear it.
  EXPECT_EQ(bits, nullptr);
}

TEST(DibSections, GetAndSetDIBitsRoundTrip) {
  Canvas c(3, 2);
  Tagged(c);
  BITMAPINFO bi = Info24(3, -2);
  // Three pixels take 9 bytes, padded to 12 for each row. The nonzero filler makes bytes that were
  // never written stand out.
  std::vector<BYTE> rows(2 * 12, 0xEE);
  EXPECT_EQ(GetDIBits(c.dc(), c.bitmap(), 0, 2, rows.data(), &bi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(rows[0], 99);  // blue byte of Tag(0, 0)
  // The second row starts at byte 12, with its bytes in blue, green, red order.
  EXPECT_EQ(RGB(rows[14], rows[13], rows[12]), Tag(0, 1));
  // Changes the first pixel between the two calls, so the values read below must have come from
  // this buffer.
  rows[0] = 1;
  rows[1] = 2;
  rows[2] = 3;
  HBITMAP other = CreateBitmap(3, 2, 1, 32, nullptr);
  // Both calls return the number of scan lines handled. The bitmap is filled before it is selected
  // into a DC.
  EXPECT_EQ(SetDIBits(nullptr, other, 0, 2, rows.data(), &bi, DIB_RGB_COLORS), 2);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, other);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(3, 2, 1));
  EXPECT_EQ(GetPixel(dc, 2, 1), Tag(2, 1));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(other);
}

}  // namespace
