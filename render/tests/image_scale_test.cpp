// Stretching of bitmaps and icons to the screen's scale, and the resolution
// stored in bitmap resources.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/image_scale.h"
#include "render/tests/render_test_util.h"

namespace {

using rtest::BitmapInfo;

// A 32-bit bitmap whose pixel (x, y) is given by fn.
HBITMAP MakeBitmap(int w, int h, const rtest::PixelFn& fn) {
  // The screen DC gives the bitmap its colour format. A fresh memory DC holds a 1 x 1 monochrome
  // bitmap, so asking for a bitmap compatible with that one would give a monochrome result and
  // lose the colours.
  HDC screen = GetDC(nullptr);
  HBITMAP b = CreateCompatibleBitmap(screen, w, h);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, b);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) SetPixel(dc, x, y, fn(x, y));
  }
  // The bitmap must leave the DC before it is handed out: it can be selected into only one DC at a
  // time, and PixelOf selects it again.
  SelectObject(dc, old);
  DeleteDC(dc);
  return b;
}

// Reads one pixel through a temporary DC, so b must not be selected elsewhere. The caller keeps
// ownership. A point outside the bitmap gives CLR_INVALID, which equals none of the test colours.
COLORREF PixelOf(HBITMAP b, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  const COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

TEST(ScaleBitmap, HundredPercentKeepsTheHandle) {
  HBITMAP b = MakeBitmap(18, 20, rtest::Solid(rtest::kRed));
  HBITMAP before = b;
  EXPECT_EQ(ScaleBitmapPercent(b, 100, 100), 1);
  EXPECT_EQ(b, before);
  DeleteObject(b);
}

TEST(ScaleBitmap, PercentStretchesTheWholeBitmap) {
  // Left half red, right half blue.
  HBITMAP b = MakeBitmap(18, 20, [](int x, int) { return x < 9 ? rtest::kRed : rtest::kBlue; });
  // 18 * 200 / 100 = 36 and 20 * 150 / 100 = 30. The seam between the halves moves from x = 9 to x
  // = 18, so column 17 is the last red one and column 18 the first blue one.
  ASSERT_EQ(ScaleBitmapPercent(b, 200, 150), 1);
  const BITMAP bm = BitmapInfo(b);
  EXPECT_EQ(bm.bmWidth, 36);
  EXPECT_EQ(bm.bmHeight, 30);
  EXPECT_EQ(PixelOf(b, 0, 0), rtest::kRed);
  EXPECT_EQ(PixelOf(b, 17, 29), rtest::kRed);
  EXPECT_EQ(PixelOf(b, 18, 0), rtest::kBlue);
  EXPECT_EQ(PixelOf(b, 35, 29), rtest::kBlue);
  DeleteObject(b);
}

TEST(ScaleBitmap, ZeroSideKeepsTheTileProportions) {
  HBITMAP b = MakeBitmap(16, 10, rtest::Solid(rtest::kGreen));
  // A side of 0 is derived from the other: 16 * 20 / 10 = 32. The second call starts from that 32
  // x 20 result, so width 8 gives 20 * 8 / 32 = 5.
  ASSERT_EQ(ScaleBitmapTiles(b, 0, 20, 1, 1), 1);
  EXPECT_EQ(BitmapInfo(b).bmWidth, 32);
  EXPECT_EQ(BitmapInfo(b).bmHeight, 20);
  ASSERT_EQ(ScaleBitmapTiles(b, 8, 0, 1, 1), 1);
  EXPECT_EQ(BitmapInfo(b).bmWidth, 8);
  EXPECT_EQ(BitmapInfo(b).bmHeight, 5);
  DeleteObject(b);
}

TEST(ScaleBitmap, EachTileIsStretchedInItsPlace) {
  // Two tiles of 4 x 4 side by side: red and blue, with a black top-left pixel each.
  HBITMAP b = MakeBitmap(8, 4, [](int x, int y) {
    if (x % 4 == 0 && y == 0) return rtest::kBlack;
    return x < 4 ? rtest::kRed : rtest::kBlue;
  });
  // The size given is that of one tile after stretching, followed by the columns and rows, so the
  // sheet becomes 2 * 8 = 16 wide. Each black pixel grows to 2 x 2, at x = 0..1 in the first tile
  // and x = 8..9 in the second.
  ASSERT_EQ(ScaleBitmapTiles(b, 8, 8, 2, 1), 1);
  EXPECT_EQ(BitmapInfo(b).bmWidth, 16);
  EXPECT_EQ(BitmapInfo(b).bmHeight, 8);
  EXPECT_EQ(PixelOf(b, 0, 0), rtest::kBlack);
  EXPECT_EQ(PixelOf(b, 1, 1), rtest::kBlack);
  EXPECT_EQ(PixelOf(b, 2, 2), rtest::kRed);
  EXPECT_EQ(PixelOf(b, 8, 0), rtest::kBlack);
  EXPECT_EQ(PixelOf(b, 10, 2), rtest::kBlue);
  EXPECT_EQ(PixelOf(b, 15, 7), rtest::kBlue);
  DeleteObject(b);
}

TEST(ScaleBitmap, BadArgumentsLeaveTheBitmap) {
  HBITMAP b = MakeBitmap(16, 10, rtest::Solid(rtest::kGreen));
  HBITMAP before = b;
  struct Case {
    int w, h, cols, rows;
  };
  // In order: no side to derive the other from, no columns, no rows, a negative width. Each must
  // return 0 and keep the same handle.
  const Case cases[] = {{0, 0, 1, 1}, {10, 10, 0, 1}, {10, 10, 1, 0}, {-5, 10, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleBitmapTiles(b, c.w, c.h, c.cols, c.rows), 0);
    EXPECT_EQ(b, before);
    EXPECT_EQ(BitmapInfo(b).bmWidth, 16);
  }
  HBITMAP none = nullptr;
  EXPECT_EQ(ScaleBitmapTiles(none, 10, 10, 1, 1), 0);
  EXPECT_EQ(ScaleBitmapPercent(none, 200, 200), 0);
  // More columns than pixels: tiles of width 0 cannot give a width.
  EXPECT_EQ(ScaleBitmapTiles(b, 0, 5, 20, 1), 0);
  EXPECT_EQ(b, before);
  DeleteObject(b);
}

// A 4 x 4 icon: the left column transparent, the rest red.
HICON MakeIcon() {
  // CreateBitmap takes rows padded to 16 bits, hence one word for each row of four pixels. The low
  // byte comes first in memory, so 0x0080 sets the leftmost pixel.
  const std::uint16_t maskRows[4] = {0x0080, 0x0080, 0x0080, 0x0080};  // bit 7 of the first byte: x = 0
  HBITMAP mask = CreateBitmap(4, 4, 1, 1, maskRows);
  HBITMAP colour = MakeBitmap(4, 4, rtest::Solid(rtest::kRed));
  // TRUE makes this an icon and not a cursor, so the hot spot of 0, 0 is ignored.
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so they still belong to this function and the icon
  // outlives them.
  DeleteObject(mask);
  DeleteObject(colour);
  return icon;
}

TEST(ScaleIcon, StretchesImageAndMaskAlike) {
  HICON icon = MakeIcon();
  ASSERT_NE(icon, nullptr);
  HICON old = icon;
  ASSERT_EQ(ScaleIcon(icon, 8, 8), 1);
  EXPECT_NE(icon, old);
  rtest::Canvas canvas(10, 10, rtest::kGreen);
  // With width and height 0 and no DI_DEFAULTSIZE the icon is drawn at its own size, so the red
  // box on the canvas shows the size it was really scaled to.
  ASSERT_TRUE(DrawIconEx(canvas.hdc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  // Transparent left two columns, red elsewhere in the 8 x 8 box, nothing beyond.
  EXPECT_EQ(canvas.At(0, 0), rtest::kGreen);
  EXPECT_EQ(canvas.At(1, 7), rtest::kGreen);
  EXPECT_EQ(canvas.At(2, 0), rtest::kRed);
  EXPECT_EQ(canvas.At(7, 7), rtest::kRed);
  EXPECT_EQ(canvas.At(8, 8), rtest::kGreen);
  // Six opaque columns of eight rows. The count catches stray red pixels that the single samples
  // above would miss.
  EXPECT_EQ(canvas.Count(rtest::kRed), 6 * 8);
  DestroyIcon(icon);
}

TEST(ScaleIcon, FailureLeavesTheIcon) {
  HICON icon = MakeIcon();
  HICON old = icon;
  EXPECT_EQ(ScaleIcon(icon, 0, 8), 0);
  EXPECT_EQ(icon, old);
  // A value other than null shows that a failed call clears the output instead of leaving it as it
  // was.
  HICON out = reinterpret_cast<HICON>(1);
  EXPECT_EQ(MakeScaledIcon(nullptr, &out, 8, 8), 0);
  EXPECT_EQ(out, nullptr);
  DestroyIcon(icon);
}

// pHYs chunk of a PNG: pixels per unit x, y, unit 1 (metre).
std::vector<std::uint8_t> WithPhys(std::vector<std::uint8_t> png, std::uint32_t x, std::uint32_t y,
                                   std::uint8_t unit) {
  // The length 9 covers the data only: two 4-byte numbers and the unit byte. PNG stores its
  // numbers with the highest byte first, hence the shifts from 24 down to 0.
  std::vector<std::uint8_t> chunk = {0, 0, 0, 9, 'p', 'H', 'Y', 's'};
  for (std::uint32_t v : {x, y}) {
    for (int s = 24; s >= 0; s -= 8) chunk.push_back(static_cast<std::uint8_t>(v >> s));
  }
  chunk.push_back(unit);
  std::uint32_t crc = 0xFFFFFFFFu;
  // The checksum covers the chunk's type and data but not its length, so it starts at index 4.
  for (std::size_t i = 4; i < chunk.size(); ++i) {
    crc ^= chunk[i];
    // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  for (int s = 24; s >= 0; s -= 8) chunk.push_back(static_cast<std::uint8_t>(crc >> s));
  // After the signature (8) and IHDR (8 + 13 + 4).
  png.insert(png.begin() + 33, chunk.begin(), chunk.end());
  return png;
}

TEST(BitmapResourceDpi, FromTheStoredPixelsPerMetre) {
  struct Case {
    int id;
    std::vector<std::uint8_t> data;
    int x, y;
  };
  const std::vector<std::uint8_t> png = rtest::MakePng(4, 4, rtest::Solid(rtest::kRed));
  // Dots per inch are pixels per metre * 0.0254, rounded: 7559 gives 191.9986, so 192, and 5118
  // gives 129.997, so 130. 2000 would give about 51 but 96 is expected, as it is for a stored 0,
  // for a unit other than metres and for a PNG without the chunk.
  const Case cases[] = {
      {61001, rtest::MakeBmp(4, 4, rtest::Solid(rtest::kRed), 0, 0), 96, 96},
      {61002, rtest::MakeBmp(4, 4, rtest::Solid(rtest::kRed), 7559, 5118), 192, 130},
      {61003, rtest::MakeBmp(4, 4, rtest::Solid(rtest::kRed), 2000, 3780), 96, 96},
      {61004, WithPhys(png, 7559, 3780, 1), 192, 96},
      {61005, WithPhys(png, 7559, 7559, 0), 96, 96},  // aspect ratio only
      {61006, png, 96, 96},
  };
  for (const Case& c : cases) {
    rtest::AddResource(ResKind::Bitmap, c.id, c.data);
    int x = -1, y = -1;
    EXPECT_EQ(GetBitmapResourceDpi(nullptr, MAKEINTRESOURCEW(c.id), &x, &y), 1) << c.id;
    EXPECT_EQ(x, c.x) << c.id;
    EXPECT_EQ(y, c.y) << c.id;
  }
  // The PNG written with pHYs still loads.
  HBITMAP b = LoadBitmapW(nullptr, MAKEINTRESOURCEW(61004));
  EXPECT_NE(b, nullptr);
  DeleteObject(b);
}

TEST(BitmapResourceDpi, MissingOrUnreadableResource) {
  // Starting at -1 shows that the failed lookup writes zeros itself.
  int x = -1, y = -1;
  EXPECT_EQ(GetBitmapResourceDpi(nullptr, MAKEINTRESOURCEW(61099), &x, &y), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // Four bytes hold the signature but not the rest of the 14-byte file header, so the resource is
  // found and yet cannot be read.
  rtest::AddResource(ResKind::Bitmap, 61098, std::vector<std::uint8_t>{'B', 'M', 0, 0});
  EXPECT_EQ(GetBitmapResourceDpi(nullptr, MAKEINTRESOURCEW(61098), &x, &y), 0);
  EXPECT_EQ(PelsPerMeterToDpi(3780), 96);
  EXPECT_EQ(PelsPerMeterToDpi(-5), 96);
  // 11811 * 0.0254 = 299.9994, so cutting off the fraction would give 299.
  EXPECT_EQ(PelsPerMeterToDpi(11811), 300);
}

}  // namespace
