// Icons: loading with their mask, drawing as a mask-keyed copy, stretching,
// and rebuilding an icon from its mask and image as the scaling helpers do.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/gdi/wingdi.h"
#include "platform/text/resources.h"

namespace {

using namespace gdi::test;

// A size x size RGBA PNG: a red disc on transparent ground, a blue pixel at
// the top-left corner of the disc's box centre row.
std::vector<std::uint8_t> DiscPng(int size) {
  // The buffer starts as zeros, so a pixel outside the disc keeps alpha 0; the loop writes only
  // red and alpha inside it.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
  // For size 32 the centre is 15.5 and the radius 12.8, so the middle rows cover columns 3 to 28.
  // The drawing test relies on that 3 as the left edge of the ink.
  const double c = (size - 1) / 2.0, r = size * 0.4;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      if ((x - c) * (x - c) + (y - c) * (y - c) <= r * r) {
        p[0] = 255;
        p[3] = 255;
      }
    }
  }
  png_image img;
  std::memset(&img, 0, sizeof(img));
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(size);
  img.height = static_cast<png_uint_32>(size);
  img.format = PNG_FORMAT_RGBA;
  png_alloc_size_t bytes = 0;
  // With no buffer this call only reports the size needed. The second call writes the data and
  // sets bytes to the length used, hence the final resize. A row stride of 0 means tightly packed
  // rows.
  png_image_write_to_memory(&img, nullptr, &bytes, 0, rgba.data(), 0, nullptr);
  std::vector<std::uint8_t> out(bytes);
  png_image_write_to_memory(&img, out.data(), &bytes, 0, rgba.data(), 0, nullptr);
  out.resize(bytes);
  return out;
}

class Icons : public testing::Test {
 protected:
  void SetUp() override {
    large_ = DiscPng(32);
    small_ = DiscPng(16);
    // The items point into the vectors, so large_ and small_ must not be resized while these
    // entries are in use.
    items_[0] = {ResKind::Icon, 365, large_.data(), large_.size()};
    items_[1] = {ResKind::Icon, 366, small_.data(), small_.size()};
    RegisterResources(items_, 2);
  }
  void TearDown() override { ClearResources(); }
  std::vector<std::uint8_t> large_, small_;
  ResourceItem items_[2];
};

// GetIconInfo hands out new bitmaps, which this helper has to delete. A failed ASSERT returns from
// the helper alone, so the caller goes on with *w and *h as they were.
void IconSize(HICON icon, int* w, int* h) {
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP bm{};
  GetObjectW(info.hbmColor, sizeof(bm), &bm);
  *w = bm.bmWidth;
  *h = bm.bmHeight;
  GetObjectW(info.hbmMask, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

TEST_F(Icons, LoadAtTheirOwnSizeOrTheSizeAskedFor) {
  HICON a = LoadIconW(nullptr, MAKEINTRESOURCEW(365));
  HICON b = LoadIconW(nullptr, MAKEINTRESOURCEW(366));
  HICON c = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(365), IMAGE_ICON, 16, 16, 0));
  // Resource 366 is 16 pixels wide, so the 32 expected below comes from the default icon size and
  // not from the picture.
  HICON d = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(366), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  int w = 0, h = 0;
  IconSize(a, &w, &h);
  EXPECT_EQ(w, 32);
  IconSize(b, &w, &h);
  EXPECT_EQ(w, 16);
  IconSize(c, &w, &h);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 16);
  IconSize(d, &w, &h);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(367)), nullptr);
  for (HICON i : {a, b, c, d}) EXPECT_TRUE(DestroyIcon(i));
  // The loop has already destroyed a, so the stale handle must be refused.
  EXPECT_FALSE(DestroyIcon(a));
}

TEST_F(Icons, DrawingCopiesOnlyTheOpaquePixels) {
  HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(365));
  Canvas c(40, 40, kGreen);
  EXPECT_TRUE(DrawIcon(c.dc(), 4, 4, icon));
  EXPECT_EQ(c.At(4 + 16, 4 + 16), kRed);  // centre of the disc
  EXPECT_EQ(c.At(4, 4), kGreen);          // transparent corner
  EXPECT_EQ(c.At(4 + 31, 4 + 31), kGreen);
  EXPECT_EQ(c.InkBox(kGreen).left, 4 + 3);
  // Stretched to twice the size.
  Canvas big(70, 70, kGreen);
  EXPECT_TRUE(DrawIconEx(big.dc(), 2, 2, icon, 64, 64, 0, nullptr, DI_NORMAL));
  const RECT box = big.InkBox(kGreen);
  // Taking off each origin leaves the disc's own left edge: 3 at normal size, 6 when doubled.
  EXPECT_EQ(box.left - 2, 2 * (c.InkBox(kGreen).left - 4));
  EXPECT_EQ(box.right - 2, 2 * (c.InkBox(kGreen).right - 4));
  // The mask alone and the image alone.
  Canvas mask(32, 32, kGreen), image(32, 32, kGreen);
  // Zero width and height without DI_DEFAULTSIZE mean the icon's own 32 x 32. White in the mask
  // marks transparent pixels; the image is black there, so it adds nothing to the background when
  // the two are combined.
  DrawIconEx(mask.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_MASK);
  DrawIconEx(image.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_IMAGE);
  EXPECT_EQ(mask.At(0, 0), kWhite);
  EXPECT_EQ(mask.At(16, 16), kBlack);
  EXPECT_EQ(image.At(0, 0), kBlack);
  EXPECT_EQ(image.At(16, 16), kRed);
  EXPECT_FALSE(DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, 0));
  DestroyIcon(icon);
  EXPECT_FALSE(DrawIcon(c.dc(), 0, 0, icon));
  EXPECT_FALSE(DeleteObject(icon));
}

TEST_F(Icons, MaskAndImageRebuildAScaledIcon) {
  HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(365));
  const int size = 48;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP mono = CreateBitmap(size, size, 1, 1, nullptr);
  HBITMAP colour = CreateCompatibleBitmap(screen, size, size);
  HGDIOBJ old = SelectObject(dc, mono);
  ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_MASK));
  SelectObject(dc, colour);
  ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_IMAGE));
  SelectObject(dc, old);
  ICONINFO info{TRUE, 0, 0, mono, colour};
  HICON scaled = CreateIconIndirect(&info);
  ASSERT_NE(scaled, nullptr);
  // The icon holds its own copies, so the source bitmaps can go before it is drawn.
  DeleteObject(mono);
  DeleteObject(colour);
  Canvas direct(size, size, kGreen), rebuilt(size, size, kGreen);
  DrawIconEx(direct.dc(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
  DrawIcon(rebuilt.dc(), 0, 0, scaled);
  EXPECT_EQ(direct.Pixels(), rebuilt.Pixels());
  // Rules out two equally empty canvases: the disc's radius grows to 19.2, which covers roughly
  // 1158 pixels.
  EXPECT_GT(rebuilt.Count(kRed), 500);
  DestroyIcon(scaled);
  DestroyIcon(icon);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  ICONINFO none{TRUE, 0, 0, nullptr, nullptr};
  EXPECT_EQ(CreateIconIndirect(&none), nullptr);
}

TEST(IconsFromImages, MonochromeIconsKeepTheirMaskAboveTheImage) {
  // 2 x 2 icon: AND mask rows then XOR rows; (0, 0) transparent, (1, 0) white.
  const BYTE bits[8] = {0x80, 0, 0x00, 0, 0x40, 0, 0x00, 0};
  // Rows are padded to 16 bits, hence two bytes for each. 0x80 sets the AND bit of (0, 0), and
  // 0x40 in the third row sets the XOR bit of (1, 0).
  HBITMAP mask = CreateBitmap(2, 4, 1, 1, bits);
  ICONINFO info{TRUE, 0, 0, mask, nullptr};
  // Without a colour bitmap the mask holds both halves, so its 4 rows make an icon 2 pixels high.
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  Canvas c(2, 2, kGreen);
  DrawIcon(c.dc(), 0, 0, icon);
  EXPECT_EQ(c.At(0, 0), kGreen);
  EXPECT_EQ(c.At(1, 0), kWhite);
  // Both bits are 0 here: AND clears the green and XOR adds nothing, which leaves black.
  EXPECT_EQ(c.At(0, 1), kBlack);
  DestroyIcon(icon);
  DeleteObject(mask);
}

}  // namespace
