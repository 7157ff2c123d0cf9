// Band DCs: drawing a scene through DCs that each cover some rows of a
// bitmap gives, row for row, the pixels of drawing it on the whole bitmap,
// also when the bands draw at once from threads of their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gdi::test::Canvas;
using gdi::test::kBlack;
using gdi::test::kBlue;
using gdi::test::kRed;
using gdi::test::kWhite;

// Checks that a picture drawn in horizontal bands equals the same picture drawn in one go. The
// main test paints a fixed scene on a whole canvas for reference, then paints it again through
// several band DCs over a fresh canvas, first in turn and then on threads, and compares the
// pixels. The remaining tests cover the state a band takes over from its DC, the rows it may touch
// and the DCs that cannot have bands.
constexpr int kWidth = 90;
// 97 is prime, so none of the band counts above 1 divides it and the bands differ in height: two
// bands cover rows 0 to 47 and 48 to 96.
constexpr int kHeight = 97;

// Shapes that cross many rows and reach far beyond the bitmap, whose
// pieces a clip could cut differently: wide and dashed strokes, curves
// flattened near the clip, fills, patterns and text, upright and turned.
void DrawScene(HDC dc) {
  HPEN wide = CreatePen(PS_SOLID, 7, kBlue);
  HPEN dashedWide = CreatePen(PS_DASH, 4, RGB(0, 128, 0));
  HPEN dashed = CreatePen(PS_DASH, 1, kRed);
  HPEN thin = CreatePen(PS_SOLID, 1, kBlack);
  const std::uint32_t bits[4] = {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFFFFFF};
  HBITMAP pattern = CreateBitmap(2, 2, 1, 32, bits);
  HBRUSH patternBrush = CreatePatternBrush(pattern);
  HBRUSH solid = CreateSolidBrush(RGB(250, 220, 120));
  HGDIOBJ oldPen = SelectObject(dc, wide);
  HGDIOBJ oldBrush = SelectObject(dc, solid);

  const POINT zigzag[] = {{-40, -30}, {70, 20}, {10, 45}, {130, 80}, {-20, 140}};
  Polyline(dc, zigzag, 5);
  SelectObject(dc, dashedWide);
  const POINT far[] = {{-100000, 5}, {100000, 90}, {45, -70000}};
  Polyline(dc, far, 3);
  Ellipse(dc, 10, 12, 83, 90);
  SelectObject(dc, dashed);
  const POINT steep[] = {{3, -500}, {60, 600}, {88, 2}};
  Polyline(dc, steep, 3);
  RoundRect(dc, -5, 30, 70, 120, 40, 30);
  SelectObject(dc, thin);
  SelectObject(dc, patternBrush);
  const POINT star[] = {{45, 3}, {60, 90}, {5, 30}, {85, 30}, {25, 90}};
  // The star's edges cross each other. WINDING fills its middle too, which ALTERNATE would leave
  // open.
  SetPolyFillMode(dc, WINDING);
  Polygon(dc, star, 5);
  SelectObject(dc, wide);
  Ellipse(dc, -300, -200, 400, 260);

  LOGFONTW upright = gdi::test::MakeFont(-15);
  LOGFONTW turned = gdi::test::MakeFont(-13, u"Tahoma", 350);
  HFONT f1 = CreateFontIndirectW(&upright);
  HFONT f2 = CreateFontIndirectW(&turned);
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, f1);
  SetTextColor(dc, RGB(90, 0, 90));
  TextOutW(dc, 4, 40, u"Мостовая 12", 11);
  SelectObject(dc, f2);
  TextOutW(dc, 8, 88, u"Огороды", 7);
  // From here the text also paints its background, so the bands have to cut a turned box as well
  // as glyphs.
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(200, 255, 200));
  TextOutW(dc, 20, 60, u"ул.", 3);

  // The created pens, brushes and fonts must leave the DC before the loop below, because
  // DeleteObject does not free an object that is still selected. Each call makes and deletes its
  // own set, so threads share none of them.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(wide), static_cast<HGDIOBJ>(dashedWide), static_cast<HGDIOBJ>(dashed),
                    static_cast<HGDIOBJ>(thin), static_cast<HGDIOBJ>(patternBrush), static_cast<HGDIOBJ>(solid),
                    static_cast<HGDIOBJ>(pattern), static_cast<HGDIOBJ>(f1), static_cast<HGDIOBJ>(f2)}) {
    DeleteObject(o);
  }
}

std::vector<std::uint32_t> Pixels(const Canvas& c) {
  gdi::Surface s{};
  EXPECT_TRUE(gdi::GetBitmapSurface(c.bitmap(), &s));
  std::vector<std::uint32_t> out;
  // Copies width pixels from each row and steps by stride, so padding between rows never enters
  // the comparison.
  for (int y = 0; y < s.height; ++y) out.insert(out.end(), s.pixels + y * s.stride, s.pixels + y * s.stride + s.width);
  return out;
}

// The rows of band k of n.
RECT BandRows(int k, int n) { return RECT{0, kHeight * k / n, kWidth, kHeight * (k + 1) / n}; }

TEST(BandDC, BandsDrawTheRowsOfTheWholeBitmap) {
  Canvas whole(kWidth, kHeight);
  DrawScene(whole.dc());
  const std::vector<std::uint32_t> expected = Pixels(whole);

  for (int n : {1, 2, 7, 13}) {
    for (bool threads : {false, true}) {
      SCOPED_TRACE(testing::Message() << n << " bands" << (threads ? " on threads" : ""));
      Canvas banded(kWidth, kHeight);
      std::vector<HDC> bands;
      for (int k = 0; k < n; ++k) {
        // A band ends where the next begins, as both use the same division: with 13 bands the
        // first rows are 0 to 6, 7 to 13 and 14 to 21. No row is missed or drawn twice.
        HDC band = gdi::CreateBandDC(banded.dc(), BandRows(k, n));
        ASSERT_NE(band, nullptr);
        bands.push_back(band);
      }
      if (threads) {
        std::vector<std::thread> running;
        for (HDC band : bands) running.emplace_back([band] { DrawScene(band); });
        // All threads must finish before the band DCs are deleted and the shared bitmap is read.
        for (std::thread& t : running) t.join();
      } else {
        for (HDC band : bands) DrawScene(band);
      }
      for (HDC band : bands) EXPECT_TRUE(DeleteDC(band));
      EXPECT_EQ(Pixels(banded), expected);
    }
  }
}

TEST(BandDC, StartsWithTheStateOfItsDCAndDrawsOnlyInsideItsRows) {
  Canvas c(20, 20);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = SelectObject(c.dc(), pen);
  SetTextColor(c.dc(), kBlue);
  SetBkMode(c.dc(), TRANSPARENT);
  HDC band = gdi::CreateBandDC(c.dc(), RECT{0, 5, 20, 9});
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(GetCurrentObject(band, OBJ_PEN), pen);
  EXPECT_EQ(GetTextColor(band), kBlue);
  EXPECT_EQ(GetBkMode(band), TRANSPARENT);
  // The line runs from row 0 to 20, well past both ends of the band, so only the band's limits can
  // stop it at rows 5 and 8.
  MoveToEx(band, 3, 0, nullptr);
  LineTo(band, 3, 20);
  EXPECT_EQ(c.At(3, 4), kWhite);
  EXPECT_EQ(c.At(3, 5), kRed);
  EXPECT_EQ(c.At(3, 8), kRed);
  EXPECT_EQ(c.At(3, 9), kWhite);
  // The pen stays until both DCs let go of it.
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_TRUE(DeleteDC(band));
  SelectObject(c.dc(), old);
  // The delete that was refused above takes effect once the last DC drops the pen, with no second
  // DeleteObject.
  EXPECT_EQ(GetObjectType(pen), 0u);
}

TEST(BandDC, NeedsAMemoryDCHoldingAColourBitmap) {
  Canvas colour(8, 8);
  HDC mono = CreateCompatibleDC(nullptr);
  HDC screen = GetDC(nullptr);
  // A new memory DC holds a 1 x 1 monochrome bitmap. The rectangle fits it, so the refusal comes
  // from the bitmap's format and not from its size.
  EXPECT_EQ(gdi::CreateBandDC(mono, RECT{0, 0, 1, 1}), nullptr);
  EXPECT_EQ(gdi::CreateBandDC(screen, RECT{0, 0, 8, 8}), nullptr);
  EXPECT_EQ(gdi::CreateBandDC(nullptr, RECT{0, 0, 8, 8}), nullptr);
  HDC band = gdi::CreateBandDC(colour.dc(), RECT{0, 0, 8, 4});
  EXPECT_NE(band, nullptr);
  DeleteDC(band);
  ReleaseDC(nullptr, screen);
  DeleteDC(mono);
}

}  // namespace
