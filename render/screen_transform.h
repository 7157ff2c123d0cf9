// World-to-pixel mappings of the map: the heading-up mapping of a point, the
// transform of the open map set at a zoom, and the screen's resolution as
// the renderer scales by it. The records themselves (ScreenTransform,
// RotatedTransform) are in mapdata/transform_records.h.
#pragma once

#include <cstdint>

#include "mapdata/transform_records.h"
#include "platform/gdi/gdi_types.h"

class CDC;
class MapConfig;

void CopyScreenTransform(ScreenTransform* destination, const ScreenTransform* source);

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
