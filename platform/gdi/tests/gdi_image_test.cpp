// Images: PNG round trips, BMP layouts, damaged files, resource bitmaps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/gdi/wingdi.h"
#include "platform/text/resources.h"

namespace {

using namespace gdi::test;

// Writes the low byte first, as BMP fields require, and drops anything above 16 bits. Put32 builds
// on it, low half first, so 40 becomes 0x28, 0, 0, 0.
void Put16(std::vector<BYTE>& v, unsigned x) {
  v.push_back(static_cast<BYTE>(x));
  v.push_back(static_cast<BYTE>(x >> 8));
}
void Put32(std::vector<BYTE>& v, unsigned x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

// A BMP file: header, info header, colour table, then the given row bytes
// (already padded, bottom-up unless the height is negative).
std::vector<BYTE> Bmp(int width, int height, int bpp, const std::vector<RGBQUAD>& palette, const std::vector<BYTE>& rows,
                      unsigned compression = BI_RGB, bool fileHeader = true) {
  std::vector<BYTE> v;
  // Where the pixel rows begin, counted from the start of the file: with the four-colour palette
  // 14 + 40 + 16 = 70. It is stored only in the file header, so a bitmap without one leaves the
  // decoder to work it out from the info header and palette.
  const unsigned offset = (fileHeader ? 14 : 0) + 40 + static_cast<unsigned>(palette.size()) * 4;
  if (fileHeader) {
    v.push_back('B');
    v.push_back('M');
    Put32(v, offset + static_cast<unsigned>(rows.size()));
    Put32(v, 0);
    Put32(v, offset);
  }
  Put32(v, 40);
  Put32(v, static_cast<unsigned>(width));
  // A negative height survives the cast as two's complement: -2 is written as 0xFFFFFFFE, which
  // marks the rows as top-down.
  Put32(v, static_cast<unsigned>(height));
  Put16(v, 1);
  Put16(v, static_cast<unsigned>(bpp));
  Put32(v, compression);
  Put32(v, static_cast<unsigned>(rows.size()));
  // The unit is pixels per metre: 3780 x 0.0254 is about 96.01, which the decoder is expected to
  // report as 96.
  Put32(v, 3780);  // 96 dpi
  Put32(v, 3780);
  Put32(v, static_cast<unsigned>(palette.size()));
  Put32(v, 0);
  for (const RGBQUAD& q : palette) {
    v.push_back(q.rgbBlue);
    v.push_back(q.rgbGreen);
    v.push_back(q.rgbRed);
    v.push_back(0);
  }
  v.insert(v.end(), rows.begin(), rows.end());
  return v;
}

// RGBQUAD lists blue first, so indices 0 to 3 are black, red, green and blue.
const std::vector<RGBQUAD> kPalette = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};

// COLORREF keeps red in its low byte while the decoded pixels keep it in bits 16 to 23, so the
// channels swap places: 0x0000FF becomes 0xFFFF0000.
std::uint32_t Argb(COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

TEST(Bmp, DecodesEveryUncompressedLayout) {
  struct Case {
    const char* name;
    std::vector<BYTE> file;
    std::vector<COLORREF> expected;  // 3 x 2, top row first
  };
  const COLORREF K = kBlack, R = kRed, G = kGreen, B = kBlue;
  const std::vector<COLORREF> picture = {R, G, B, K, B, R};
  // Rows are padded to 4 bytes. In the 1-bit case 0xA0 is 101, the bottom row, and 0x40 is 010,
  // the top one. In 4-bit, 0x03 0x10 gives indices 0, 3, 1. The 16-bit values are 5-5-5: 0x7C00
  // red, 0x03E0 green, 0x001F blue. RLE pairs are count and value; after a 0, a 0 ends the line, a
  // 1 ends the bitmap, and 3 or more copies that many literal pixels, padded to an even byte
  // count.
  const std::vector<Case> cases = {
      {"1 bit", Bmp(3, 2, 1, {{0, 0, 0, 0}, {255, 255, 255, 0}}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}),
       {K, kWhite, K, kWhite, K, kWhite}},
      // 4-bit: indices; bottom row first.
      {"4 bit", Bmp(3, 2, 4, kPalette, {0x03, 0x10, 0, 0, 0x12, 0x30, 0, 0}), picture},
      {"8 bit", Bmp(3, 2, 8, kPalette, {0, 3, 1, 0, 1, 2, 3, 0}), picture},
      {"8 bit top-down", Bmp(3, -2, 8, kPalette, {1, 2, 3, 0, 0, 3, 1, 0}), picture},
      {"24 bit", Bmp(3, 2, 24, {}, {0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}),
       picture},
      {"32 bit", Bmp(3, -2, 32, {}, {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0}),
       picture},
      {"16 bit", Bmp(3, -2, 16, {}, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x7C, 0, 0}),
       picture},
      {"without file header", Bmp(3, 2, 8, kPalette, {0, 3, 1, 0, 1, 2, 3, 0}, BI_RGB, false), picture},
      // RLE8: bottom row "0 3 1", end of line, top row "1 2 3", end of bitmap.
      {"RLE8", Bmp(3, 2, 8, kPalette, {1, 0, 1, 3, 1, 1, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1}, 1), picture},
      // RLE4: runs of alternating nibbles.
      {"RLE4", Bmp(3, 2, 4, kPalette, {1, 0x00, 2, 0x31, 0, 0, 2, 0x12, 1, 0x33, 0, 1}, 2), picture},
  };
  for (const Case& k : cases) {
    gdi::Image img;
    ASSERT_TRUE(gdi::DecodeImage(k.file.data(), k.file.size(), &img)) << k.name;
    ASSERT_EQ(img.width, 3) << k.name;
    ASSERT_EQ(img.height, 2) << k.name;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(img.argb[i], Argb(k.expected[i])) << k.name << " pixel " << i;
    // The 32-bit case has 0 in each fourth byte, yet its pixels must come out opaque and must not
    // count as having alpha.
    EXPECT_FALSE(img.hasAlpha) << k.name;
  }
}

TEST(Bmp, DamagedFilesAreRejected) {
  const std::vector<BYTE> good = Bmp(3, 2, 8, kPalette, {0, 3, 1, 0, 1, 2, 3, 0});
  std::vector<std::vector<BYTE>> bad;
  // The whole file is 14 + 40 + 16 + 8 = 78 bytes. The cuts fall inside the file header, right
  // after it, inside the info header, one byte before its end at 54, and inside the palette.
  for (std::size_t n : {8u, 14u, 20u, 53u, 60u}) bad.emplace_back(good.begin(), good.begin() + n);
  // Overwrites bytes in a copy of the good file and leaves its length alone, so at plus the patch
  // must stay within 78 bytes. Offsets count from the file's start: width is at 18, bits per pixel
  // at 28, compression at 30.
  auto patched = [&](std::size_t at, std::vector<BYTE> bytes) {
    std::vector<BYTE> v = good;
    std::memcpy(v.data() + at, bytes.data(), bytes.size());
    return v;
  };
  bad.push_back(patched(10, {0xFF, 0xFF, 0xFF, 0x7F}));  // pixel offset past the end
  bad.push_back(patched(14, {0xFF, 0xFF, 0, 0}));        // header size past the end
  bad.push_back(patched(18, {0, 0, 0, 0}));              // width 0
  bad.push_back(patched(18, {0xFF, 0xFF, 0xFF, 0x7F}));  // huge width
  bad.push_back(patched(28, {7, 0}));                    // 7 bits per pixel
  bad.push_back(patched(30, {9, 0, 0, 0}));              // unknown compression
  // RLE8 that runs past its data.
  const std::vector<BYTE> rle = Bmp(3, 2, 8, kPalette, {1, 0, 1, 3, 0, 5, 1, 2}, 1);
  // After two single pixels, 0, 5 announces five literal pixels, but only two bytes follow.
  bad.push_back(rle);
  bad.push_back(std::vector<BYTE>(64, 0xFF));
  for (std::size_t i = 0; i < bad.size(); ++i) {
    gdi::Image img;
    EXPECT_FALSE(gdi::DecodeImage(bad[i].data(), bad[i].size(), &img)) << i;
  }
  gdi::Image img;
  EXPECT_FALSE(gdi::DecodeImage(nullptr, 10, &img));
  // The unpatched file still decodes, so the failures above come from the damage and not from the
  // base file.
  EXPECT_TRUE(gdi::DecodeImage(good.data(), good.size(), &img));
  EXPECT_EQ(img.dpiX, 96);
}

TEST(Png, SurfacesRoundTripThroughBytesAndFiles) {
  std::vector<std::uint32_t> px(7 * 5);
  // The largest index is 34, giving channel values of 102, 170 and 238, so no channel carries into
  // the next and each pixel is different. The top byte stays 0, yet decoding must return 0xFF
  // there.
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint32_t>(i * 0x030507u) & 0xFFFFFFu;
  gdi::Surface s{px.data(), 7, 5, 7};
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(gdi::EncodePng(s, &bytes));
  gdi::Image img;
  ASSERT_TRUE(gdi::DecodeImage(bytes.data(), bytes.size(), &img));
  ASSERT_EQ(img.width, 7);
  ASSERT_EQ(img.height, 5);
  for (std::size_t i = 0; i < px.size(); ++i) EXPECT_EQ(img.argb[i], 0xFF000000u | px[i]) << i;
  EXPECT_FALSE(img.hasAlpha);
  // Truncated PNG data fails.
  gdi::Image broken;
  EXPECT_FALSE(gdi::DecodeImage(bytes.data(), bytes.size() / 2, &broken));

  HBITMAP bm = gdi::CreateBitmapFromImage(img);
  const std::string path = testing::TempDir() + "gdi_png_round_trip.png";
  ASSERT_EQ(gdi::SavePng(bm, path.c_str()), 0);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The buffer is also the limit on what is read back; a 7 x 5 picture holds only 140 bytes of raw
  // pixels. The resize then cuts it to the count fread returned.
  std::vector<std::uint8_t> file(4096);
  file.resize(std::fread(file.data(), 1, file.size(), f));
  std::fclose(f);
  std::remove(path.c_str());
  gdi::Image again;
  ASSERT_TRUE(gdi::DecodeImage(file.data(), file.size(), &again));
  EXPECT_EQ(again.argb, img.argb);
  EXPECT_EQ(gdi::SavePng(bm, "/nonexistent-folder/x.png"), -1);
  DeleteObject(bm);
}

std::vector<std::uint8_t> PngOf(int w, int h, COLORREF c) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
  gdi::Surface s{px.data(), w, h, w};
  std::vector<std::uint8_t> bytes;
  gdi::EncodePng(s, &bytes);
  return bytes;
}

TEST(ResourceBitmaps, LoadByIdAndScale) {
  // Static, because a failed ASSERT leaves the test before ClearResources and the registered items
  // would otherwise point at freed bytes.
  static const std::vector<std::uint8_t> png = PngOf(8, 8, kGreen);
  static const std::vector<BYTE> bmp = Bmp(3, 2, 4, kPalette, {0x03, 0x10, 0, 0, 0x12, 0x30, 0, 0});
  static const ResourceItem items[] = {
      {ResKind::Bitmap, 157, png.data(), png.size()},
      {ResKind::Bitmap, 530, bmp.data(), bmp.size()},
      {ResKind::Bitmap, 531, "junk", 4},
  };
  RegisterResources(items, 3);
  HBITMAP a = LoadBitmapW(nullptr, MAKEINTRESOURCEW(157));
  ASSERT_NE(a, nullptr);
  BITMAP bm{};
  GetObjectW(a, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 8);
  EXPECT_EQ(bm.bmBitsPixel, 32);  // converted to the surface format
  HBITMAP b = LoadBitmapW(nullptr, MAKEINTRESOURCEW(530));
  ASSERT_NE(b, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
  EXPECT_EQ(GetPixel(dc, 2, 0), kBlue);
  SelectObject(dc, old);
  // Twice the size in both directions turns each source pixel into a 2 x 2 block: (5, 0) comes
  // from source (2, 0), blue, and (0, 3) from source (0, 1), black.
  HBITMAP c = static_cast<HBITMAP>(LoadImageW(nullptr, MAKEINTRESOURCEW(530), IMAGE_BITMAP, 6, 4, 0));
  ASSERT_NE(c, nullptr);
  GetObjectW(c, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 6);
  EXPECT_EQ(bm.bmHeight, 4);
  old = SelectObject(dc, c);
  EXPECT_EQ(GetPixel(dc, 5, 0), kBlue);
  EXPECT_EQ(GetPixel(dc, 0, 3), kBlack);
  SelectObject(dc, old);
  DeleteDC(dc);
  // Three ways to fail: registered data that is no picture, an id that was not registered, and a
  // name instead of a number.
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(531)), nullptr);
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(999)), nullptr);
  EXPECT_EQ(LoadBitmapW(nullptr, u"NAMED"), nullptr);
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(c);
  ClearResources();
}

TEST(ResourceBitmaps, LoadFromAFileInTheSystemsPathForm) {
  const std::vector<std::uint8_t> png = PngOf(5, 3, kBlue);
  const std::string native = testing::TempDir() + "gdi_load_file.png";
  std::FILE* f = std::fopen(native.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  std::u16string system;
  // Swaps the separators, so LoadImageW has to map the path back before it can open the file. The
  // plain cast of each char is right only for ASCII paths.
  for (char ch : native) system.push_back(ch == '/' ? u'\\' : static_cast<char16_t>(ch));
  // Zero width and height without LR_DEFAULTSIZE keep the file's own 5 x 3.
  HBITMAP bm = static_cast<HBITMAP>(LoadImageW(nullptr, system.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(bm, nullptr);
  BITMAP info{};
  GetObjectW(bm, sizeof(info), &info);
  EXPECT_EQ(info.bmWidth, 5);
  EXPECT_EQ(info.bmHeight, 3);
  DeleteObject(bm);
  std::remove(native.c_str());
  // The same call fails once the file is gone, which shows that the picture came from disk.
  EXPECT_EQ(LoadImageW(nullptr, system.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

}  // namespace
