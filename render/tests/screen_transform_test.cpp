// World-to-pixel mappings and the screen's resolution.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "mapdata/map_config.h"
#include "render/screen_transform.h"
#include "render/tests/render_test_util.h"

namespace {

TEST(ScreenTransform, MapsByScaleAndOffsetWithTruncation) {
  EXPECT_EQ(kIdentityTransform.MapX(10), 10);
  EXPECT_EQ(kIdentityTransform.MapY(20), 20);
  EXPECT_EQ(kIdentityTransform.Fifth, 400000.0);

  // The fields are XScale, XOffset, YScale, YOffset and Fifth, so MapX(21) is 21 * 0.5 + 0.4 =
  // 10.9 and MapY(10) is 10 * -0.5 + 100 = 95. The negative input tells truncation from floor,
  // which would give -11.
  ScreenTransform t{0.5, 0.4, -0.5, 100.0, 400000.0};
  EXPECT_EQ(t.MapX(21), 10);    // 10.9
  EXPECT_EQ(t.MapX(-22), -10);  // -10.6: toward zero
  EXPECT_EQ(t.MapY(10), 95);
  // Far outside the view at deep zoom: saturated, never undefined.
  ScreenTransform deep{1000.0, 0.0, -1000.0, 0.0, 400000.0};
  // The product is about 2.1e12, and converting a double outside the int32 range is undefined in
  // C++, so the mapping has to clamp before the cast.
  EXPECT_EQ(deep.MapX(INT32_MAX), INT32_MAX);
  EXPECT_EQ(deep.MapY(INT32_MAX), INT32_MIN);

  ScreenTransform copy;
  CopyScreenTransform(&copy, &t);
  EXPECT_EQ(copy.XOffset, 0.4);
  EXPECT_EQ(copy.YScale, -0.5);
  CopyScreenTransform(nullptr, &t);  // no crash
}

class MakeTransform : public ::testing::Test {
 protected:
  void SetUp() override {
    config_.ScaleNumber = 1;
    config_.ScaleFactor = 1.0f;
  }
  MapConfig config_;
};

TEST_F(MakeTransform, ScalesFromScaleNumberZoomAndMillimetres) {
  ScreenTransform t;
  ASSERT_EQ(MakeScreenTransform(&config_, 1.0, 0.25, 0.25, 0.0, 0.0, 0.0, 0.0, &t), 0);
  // 1 / (1 * 1.0 * 0.25 * 0.001) = 4000 pixels per world unit. Y is negated because world y grows
  // north while pixel rows grow downward.
  EXPECT_DOUBLE_EQ(t.XScale, 4000.0);
  EXPECT_DOUBLE_EQ(t.YScale, -4000.0);
  EXPECT_EQ(t.Fifth, 400000.0);
}

TEST_F(MakeTransform, PutsTheReferencePointOnThePixelPoint) {
  config_.ScaleNumber = 2000;
  config_.ScaleFactor = 0.01f;  // centimetres
  ScreenTransform t;
  const double px = 1234.5, py = 678.25, qx = 120.0, qy = 160.0;
  ASSERT_EQ(MakeScreenTransform(&config_, 2.0, 0.3, 0.2, px, py, qx, qy, &t), 0);
  // The world point whose metres are P lands on Q.
  const double wx = px / config_.ScaleFactor, wy = py / config_.ScaleFactor;
  EXPECT_NEAR(wx * t.XScale + t.XOffset, qx, 1e-6);
  EXPECT_NEAR(wy * t.YScale + t.YOffset, qy, 1e-6);
  // One metre east is 1 / (s * mm * 0.001) pixels to the right; north is up.
  const double mx = 2000 * 2.0 * 0.3 * 0.001;
  // XScale is 0.01 / 1.2, so 100 units, one metre, span about 0.83 pixel. The cast keeps the
  // product in double: 100 * 0.01f in float rounds to 1, an error of about 2e-8 that would miss
  // the 1e-9 tolerance.
  EXPECT_NEAR((wx + 100) * t.XScale + t.XOffset - qx, 100 * static_cast<double>(config_.ScaleFactor) / mx, 1e-9);
  EXPECT_LT((wy + 100) * t.YScale + t.YOffset, qy);
}

TEST_F(MakeTransform, RefusesAZeroScaleAndLeavesTheTransform) {
  const ScreenTransform before{3.0, 4.0, 5.0, 6.0, 400000.0};
  struct Case {
    int scaleNumber;
    double zoom, mmx, mmy;
  };
  // NAN needs its own row because it compares unequal to zero, and INFINITY because its reciprocal
  // is 0, which would squash the map onto one point.
  const Case cases[] = {{0, 1.0, 0.25, 0.25}, {1, 0.0, 0.25, 0.25}, {1, 1.0, 0.0, 0.25},
                        {1, 1.0, 0.25, 0.0},  {1, NAN, 0.25, 0.25}, {1, INFINITY, 0.25, 0.25}};
  for (const Case& c : cases) {
    config_.ScaleNumber = c.scaleNumber;
    ScreenTransform t = before;
    EXPECT_EQ(MakeScreenTransform(&config_, c.zoom, c.mmx, c.mmy, 1, 2, 3, 4, &t), -1);
    EXPECT_EQ(t.XScale, 3.0);
    EXPECT_EQ(t.YOffset, 6.0);
  }
  ScreenTransform t;
  EXPECT_EQ(MakeScreenTransform(nullptr, 1.0, 0.25, 0.25, 0, 0, 0, 0, &t), -1);
  EXPECT_EQ(MakeScreenTransform(&config_, 1.0, 0.25, 0.25, 0, 0, 0, 0, nullptr), -1);
}

TEST(RotatedTransform, ResetValues) {
  RotatedTransform t;
  // Neither 7 nor 5 is among the reset values, so a Reset that did nothing would fail.
  t.XScale = 7;
  t.Cos = 0.0;
  t.Sin = 1.0;
  t.Spare2 = 5;
  t.Reset();
  const double expected[12] = {1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 1.0};
  const double* fields = &t.XScale;
  for (int i = 0; i < 12; ++i) EXPECT_EQ(fields[i], expected[i]) << i;
}

TEST(RotatedTransform, WithoutTurnShiftsThePlainMapping) {
  RotatedTransform t;
  t.XScale = 0.5;
  t.XOffset = 3.0;
  t.YScale = -0.5;
  t.YOffset = 200.0;
  t.CentreX = 120;
  t.CentreY = 160;
  t.TargetX = 120;
  t.TargetY = 256;
  // Cos and Sin keep their defaults, which mean no turn, so the only difference from the plain
  // mapping is target minus centre: 0 across and 256 - 160 = 96 down.
  const ScreenTransform plain{0.5, 3.0, -0.5, 200.0, 400000.0};
  const std::int32_t points[][2] = {{0, 0}, {100, 50}, {-37, 91}, {240, 400}};
  for (const auto& p : points) {
    std::int32_t sx = 0, sy = 0;
    const std::int32_t r = ApplyRotatedTransform(t, p[0], p[1], &sx, &sy);
    EXPECT_EQ(r, sy);
    EXPECT_EQ(sx, plain.MapX(p[0]) + 0);
    EXPECT_EQ(sy, plain.MapY(p[1]) + 96);
  }
  // Either output may be left out.
  EXPECT_EQ(ApplyRotatedTransform(t, 100, 50, nullptr, nullptr), plain.MapY(50) + 96);
}

TEST(RotatedTransform, TravellingEastPutsEastStraightUp) {
  // The pass turns by course - pi/2 so that the course points up.
  const double course = 0.0;
  RotatedTransform t;
  t.XScale = 1.0;
  t.XOffset = 0.0;
  t.YScale = -1.0;
  t.YOffset = 320.0;
  t.CentreX = 120;
  t.CentreY = 160;
  t.TargetX = 120;
  t.TargetY = 256;
  // The turn is -pi/2, so Cos is about 0 and Sin is -1. A point 50 pixels right of the centre
  // lands 50 above the target, 256 - 50 = 206, and one 50 above the centre lands 50 to the left,
  // 120 - 50 = 70.
  t.Cos = std::cos(course - M_PI / 2);
  t.Sin = std::sin(course - M_PI / 2);
  // The world point at the view centre lands on the target.
  const POINT car = ApplyRotatedTransform(t, 120, 160);
  EXPECT_EQ(car.x, 120);
  EXPECT_EQ(car.y, 256);
  // 50 units east of it: straight above the car.
  const POINT east = ApplyRotatedTransform(t, 170, 160);
  EXPECT_EQ(east.x, 120);
  EXPECT_EQ(east.y, 206);
  // 50 units north: to the left.
  const POINT north = ApplyRotatedTransform(t, 120, 210);
  EXPECT_EQ(north.x, 70);
  EXPECT_EQ(north.y, 256);
}

TEST(ScreenResolution, PercentOfDpi) {
  // The rule is dpi * 100 / 96 without the fraction: 130 gives 135.4, hence 135.
  const int cases[][2] = {{96, 100}, {192, 200}, {130, 135}, {72, 75}, {120, 125}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(ScreenPercentOf(c[0]), c[1]) << c[0];
}

TEST(ScreenResolution, ReadsTheScreenOnceAndScalesByIt) {
  rtest::ScreenScope screen(240, 320, 192);
  EXPECT_EQ(GetScreenPercentX(), 200);
  EXPECT_EQ(GetScreenPercentY(), 200);
  // Cached: a later change of the screen is not seen until the cache is emptied.
  gdi::ScreenMetrics m = gdi::GetScreenMetrics();
  m.dpiX = m.dpiY = 96;
  gdi::SetScreenMetrics(m);
  EXPECT_EQ(GetScreenPercentX(), 200);
  // Zeros empty the cache, so the next getter reads 96 dpi from the screen. Non-zero values fill
  // it directly, which is why 130 and 120 win over the screen's 96.
  SetScreenCaps(0, 0);
  EXPECT_EQ(GetScreenPercentX(), 100);
  SetScreenCaps(130, 120);
  EXPECT_EQ(GetScreenPercentX(), 135);
  EXPECT_EQ(GetScreenPercentY(), 125);
}

TEST(ScreenResolution, MillimetresPerPixelOfADc) {
  rtest::ScreenScope screen(240, 320, 127);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_DOUBLE_EQ(GetMmPerPixelX(dc), 25.4 / 127);
  EXPECT_DOUBLE_EQ(GetMmPerPixelY(dc), 25.4 / 127);
  DeleteDC(dc);
  // No DC: the screen's.
  EXPECT_DOUBLE_EQ(GetMmPerPixelX(static_cast<HDC>(nullptr)), 25.4 / 127);
  // A bare nullptr would fit both the HDC and the CDC* overload, so the casts pick one.
  EXPECT_DOUBLE_EQ(GetMmPerPixelY(static_cast<CDC*>(nullptr)), 25.4 / 127);
}

}  // namespace
