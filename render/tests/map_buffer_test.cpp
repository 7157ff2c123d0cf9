// The whole-map buffer: its size from the setting and the map's proportions,
// what it refuses, and its pixels.
#include "render/map_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each row runs Create on a fresh buffer, so no size, scale or bitmap carries over from the row
// before.
TEST(MapBuffer, SizeFollowsTheMapAndTheScreen) {
  struct Case {
    const char* name;
    std::int32_t kilobytes;
    double ax, ay;
    ScreenCaps caps;
    int width, height;
  };
  // Three rows expect exactly twice the screen, since their own size would not exceed it both
  // ways: 640 x 480 gives 1280 x 960, and 240 x 320 gives 480 x 640. The other two expect sides
  // larger than the screen in both directions.
  const Case cases[] = {
      {"square at 16 bits", 1024, 1.0, 1.0, {16, 320, 240}, 522, 522},
      {"not wider than the screen", 1024, 1.0, 1.0, {16, 640, 480}, 1280, 960},
      {"wide map at 8 bits", 1024, 4.0, 1.0, {8, 240, 320}, 2059, 523},
      {"32 bits: a quarter of the side", 1024, 1.0, 1.0, {32, 240, 320}, 480, 640},
      {"tiny setting", 1, 1.0, 1.0, {8, 240, 320}, 480, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapBuffer buffer;
    buffer.SetScreenCaps(c.caps);
    ASSERT_EQ(buffer.Create(c.ax, c.ay, c.kilobytes, RGB(1, 2, 3)), 0);
    EXPECT_EQ(buffer.Width(), c.width);
    EXPECT_EQ(buffer.Height(), c.height);
    EXPECT_EQ(buffer.IsLargeEnough(c.width, c.height), 1);
    // Each side is tried one pixel over on its own, so a check of only one dimension would fail
    // here.
    EXPECT_EQ(buffer.IsLargeEnough(c.width + 1, c.height), 0);
    EXPECT_EQ(buffer.IsLargeEnough(c.width, c.height + 1), 0);
    // The far corner has the background colour only if the bitmap really has this size and was
    // filled to its edge.
    EXPECT_EQ(buffer.GetDC()->GetPixel(c.width - 1, c.height - 1), RGB(1, 2, 3));
    // Create leaves the scale at -1, which marks a buffer that holds no drawn map yet.
    EXPECT_EQ(buffer.GetScale(), -1.0);
  }
}

TEST(MapBuffer, RefusesAxesThatGiveNoSize) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The last pair is finite and positive on both sides, but its ratio of 1e600 is beyond the range
  // of a double.
  const double axes[][2] = {{0.0, 1.0}, {1.0, 0.0}, {-1.0, 1.0}, {nan, 1.0}, {1.0, inf}, {1e300, 1e-300}};
  for (const auto& a : axes) {
    SCOPED_TRACE(a[0]);
    MapBuffer buffer;
    buffer.SetScreenCaps({16, 240, 320});
    EXPECT_EQ(buffer.Create(a[0], a[1], 1024, 0xFFFFFF), -1);
    EXPECT_EQ(buffer.Width(), 0);
    EXPECT_EQ(buffer.Height(), 0);
    // With no image even a single pixel is too much to ask for.
    EXPECT_EQ(buffer.IsLargeEnough(1, 1), 0);
  }
}

TEST(MapBuffer, RefusedWhenTheBitmapCannotBeMade) {
  struct Case {
    const char* name;
    std::int32_t kilobytes;
  };
  // At 32 bits: sides of 22637 (too many pixels) and 80010 (too wide).
  const Case cases[] = {{"too many pixels", 8000000}, {"too wide", 100000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapBuffer buffer;
    buffer.SetScreenCaps({32, 240, 320});
    EXPECT_EQ(buffer.Create(1.0, 1.0, c.kilobytes, 0xFFFFFF), -1);
    EXPECT_EQ(buffer.Width(), 0);
    EXPECT_EQ(buffer.Height(), 0);
    // GetDC still returns an object after the failure; it is the handle inside that is null.
    EXPECT_EQ(buffer.GetDC()->GetSafeHdc(), nullptr);
    EXPECT_EQ(buffer.AspectX(), 0.0);
  }
}

TEST(MapBuffer, ReleaseForgetsTheImageAndKeepsTheColour) {
  MapBuffer buffer;
  buffer.SetScreenCaps({32, 100, 100});
  ASSERT_EQ(buffer.Create(3.0, 2.0, 64, RGB(9, 9, 9)), 0);
  const std::int32_t window[4] = {1, 2, 3, 4};
  EXPECT_EQ(buffer.SetState(2.5, window), 0);
  EXPECT_EQ(buffer.GetScale(), 2.5);
  EXPECT_EQ(buffer.Window()[3], 4);
  EXPECT_EQ(buffer.AspectX(), 3.0);
  buffer.Release();
  EXPECT_EQ(buffer.GetScale(), -1.0);
  EXPECT_EQ(buffer.Width(), 0);
  // The window goes back to -1, not 0, because 0 is a valid map coordinate.
  EXPECT_EQ(buffer.Window()[0], -1);
  EXPECT_EQ(buffer.AspectX(), 0.0);
  EXPECT_EQ(buffer.Background(), RGB(9, 9, 9));
  EXPECT_EQ(buffer.GetDC()->GetSafeHdc(), nullptr);
  buffer.Release();  // twice is harmless
}

TEST(MapBuffer, ClearAndBlitWorkOnPixels) {
  MapBuffer buffer;
  buffer.SetScreenCaps({32, 50, 40});
  ASSERT_EQ(buffer.Create(1.0, 1.0, 1, RGB(255, 255, 255)), 0);
  CDC* dc = buffer.GetDC();
  dc->SetPixel(10, 12, RGB(200, 0, 0));
  dc->SetPixel(11, 13, RGB(0, 200, 0));

  CClientDC screen(nullptr);
  CDC target;
  ASSERT_TRUE(target.CreateCompatibleDC(&screen));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 20, 20));
  // The old bitmap is kept to be selected again at the end, because GDI does not delete a bitmap
  // that is still selected into a DC.
  HGDIOBJ old = ::SelectObject(target.GetSafeHdc(), bitmap.GetSafeHandle());
  // Black differs from the buffer's white, so copied background and untouched target can be told
  // apart.
  target.FillSolidRect(0, 0, 20, 20, RGB(0, 0, 0));

  // Right and bottom are inclusive: a 2 x 2 block.
  EXPECT_EQ(buffer.Blit(&target, 10, 12, 3, 4, 4, 5), 0);
  EXPECT_EQ(target.GetPixel(3, 4), RGB(200, 0, 0));
  EXPECT_EQ(target.GetPixel(4, 5), RGB(0, 200, 0));
  // This pixel comes from (11, 12) in the buffer, which was never painted.
  EXPECT_EQ(target.GetPixel(4, 4), RGB(255, 255, 255));
  EXPECT_EQ(target.GetPixel(5, 5), RGB(0, 0, 0));
  EXPECT_EQ(buffer.Blit(nullptr, 0, 0, 0, 0, 1, 1), -1);

  buffer.Clear();
  EXPECT_EQ(dc->GetPixel(10, 12), RGB(255, 255, 255));
  ::SelectObject(target.GetSafeHdc(), old);
}

}  // namespace
