// The world-to-pixel records of the map, passed by value to every drawing
// operation: the north-up ScreenTransform and the heading-up
// RotatedTransform. The mappings that work on them are in
// render/screen_transform.h.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "platform/gdi/gdi_types.h"

// screen x = trunc(x * XScale + XOffset), screen y = trunc(y * YScale + YOffset).
// YScale is negative for the map (world y grows upward). The fifth value is
// carried along and never read by the drawing.
struct ScreenTransform {
  double XScale = 1.0;
  double XOffset = 0.0;
  double YScale = 1.0;
  double YOffset = 0.0;
  double Fifth = 400000.0;

  std::int32_t MapX(std::int32_t x) const { return trunc32(x * XScale + XOffset); }
  std::int32_t MapY(std::int32_t y) const { return trunc32(y * YScale + YOffset); }
  POINT Map(std::int32_t x, std::int32_t y) const { return POINT{MapX(x), MapY(y)}; }
};
static_assert(sizeof(ScreenTransform) == 40, "ScreenTransform is five doubles");

// {1.0, 0.0, 1.0, 0.0, 400000.0}: pixels map to themselves.
inline constexpr ScreenTransform kIdentityTransform{};

// The heading-up mapping: the plain mapping, then a turn about
// (CentreX, CentreY) that lands the centre on (TargetX, TargetY).
struct RotatedTransform {
  double XScale = 1.0;
  double XOffset = 1.0;
  double YScale = 1.0;
  double YOffset = 1.0;
  double CentreX = 0.0;
  double CentreY = 0.0;
  double TargetX = 0.0;
  double TargetY = 0.0;
  double Spare1 = 0.0;
  double Cos = 1.0;
  double Sin = 0.0;
  double Spare2 = 1.0;

  // Scales and offsets 1.0, centre and target 0.0, no turn (Cos 1, Sin 0),
  // spares 0.0 and 1.0.
  void Reset() { *this = RotatedTransform{}; }
};
static_assert(sizeof(RotatedTransform) == 96, "RotatedTransform is twelve doubles");
