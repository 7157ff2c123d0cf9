// World-to-pixel mappings of the map: the north-up ScreenTransform and the
// heading-up RotatedTransform, the transform of the open map set at a zoom,
// and the screen's resolution as the renderer scales by it.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_types.h"

class CDC;
class MapConfig;

// Double to int32 by truncation toward zero, saturating at the int32 range;
// NaN gives 0.
std::int32_t trunc32(double value);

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

void CopyScreenTransform(ScreenTransform* destination, const ScreenTransform* source);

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

// u = x * XScale + XOffset - CentreX, v = y * YScale + YOffset - CentreY;
// screen x = trunc(Cos u - Sin v + TargetX), screen y = trunc(Cos v + Sin u
// + TargetY). Both are stored (either pointer may be null); returns screen y.
std::int32_t ApplyRotatedTransform(const RotatedTransform& transform, std::int32_t x, std::int32_t y,
                                   std::int32_t* screenX, std::int32_t* screenY);
inline POINT ApplyRotatedTransform(const RotatedTransform& transform, std::int32_t x, std::int32_t y) {
  POINT p{0, 0};
  ApplyRotatedTransform(transform, x, y, &p.x, &p.y);
  return p;
}

// The transform of the map set at zoom z: a world point whose coordinates
// times ScaleFactor equal p (metres) lands on pixel q. With s = ScaleNumber * z
// and m = s * mm-per-pixel * 0.001 (metres per pixel) on each axis:
// XScale = ScaleFactor / mx, XOffset = qx - px / mx, YScale = -ScaleFactor / my,
// YOffset = py / my + qy. 0, or -1 (transform unchanged) without config or
// output, or when a metres-per-pixel value is 0 or not finite.
int MakeScreenTransform(const MapConfig* config, double zoom, double mmPerPixelX, double mmPerPixelY, double px,
                        double py, double qx, double qy, ScreenTransform* transform);

// Screen resolution. The screen's pixels per inch are read once per process
// (LOGPIXELSX/LOGPIXELSY of the screen DC); the cache counts as empty while
// its x value is 0.
void CacheScreenCaps();
// Replaces the cached values (0, 0 empties the cache so that the next use
// reads the screen again).
void SetScreenCaps(int dpiX, int dpiY);
int GetScreenDpiX();
int GetScreenDpiY();

// 25.4 / LOGPIXELSX (LOGPIXELSY) of the DC; the screen's value for a null DC
// or one that reports no resolution.
double GetMmPerPixelX(HDC dc);
double GetMmPerPixelY(HDC dc);
double GetMmPerPixelX(CDC* dc);
double GetMmPerPixelY(CDC* dc);

// (dpi * 100 + 48) / 96 in integers: 100 at 96 pixels per inch.
int ScreenPercentOf(int dpi);
// The percentages of the cached screen resolution.
int GetScreenPercentX();
int GetScreenPercentY();
