/*
 * Builds the north-up map-to-pixel mapping for a zoom, applies the turned mapping to single
 * points, and derives millimetres per pixel and percentages from device resolution. The millimetre
 * values have the unit that MakeScreenTransform expects for its mmPerPixel arguments. The screen's
 * resolution sits in one process-wide record that the getters fill on first use, so callers need
 * no set-up call.
 */
#include "render/screen_transform.h"

#include <cmath>
#include <cstdint>

#include "mapdata/map_config.h"
#include "platform/gdi/afxgdi.h"
#include "platform/gdi/wingdi.h"

void CopyScreenTransform(ScreenTransform* destination, const ScreenTransform* source) {
  if (destination == nullptr || source == nullptr) return;
  *destination = *source;
}

std::int32_t ApplyRotatedTransform(const RotatedTransform& t, std::int32_t x, std::int32_t y, std::int32_t* screenX,
                                   std::int32_t* screenY) {
  // The centre is subtracted before turning, so a point that scales onto it gives u = v = 0 and
  // lands on the target at every angle.
  const double u = x * t.XScale + t.XOffset - t.CentreX;
  const double v = y * t.YScale + t.YOffset - t.CentreY;
  const std::int32_t sx = trunc32(t.Cos * u - t.Sin * v + t.TargetX);
  const std::int32_t sy = trunc32(t.Cos * v + t.Sin * u + t.TargetY);
  if (screenX != nullptr) *screenX = sx;
  if (screenY != nullptr) *screenY = sy;
  return sy;
}

int MakeScreenTransform(const MapConfig* config, double zoom, double mmPerPixelX, double mmPerPixelY, double px,
                        double py, double qx, double qy, ScreenTransform* transform) {
  if (config == nullptr || transform == nullptr) return -1;
  const double s = config->ScaleNumber * zoom;
  const double mx = s * mmPerPixelX * 0.001;
  const double my = s * mmPerPixelY * 0.001;
  if (mx == 0.0 || my == 0.0 || !std::isfinite(mx) || !std::isfinite(my)) return -1;
  const double factor = config->ScaleFactor;
  // With s = 10000 and 0.25 mm per pixel, mx is 2.5 m. For factor 1, px = 100 and qx = 50, XScale
  // is 0.4 and XOffset 10, so x = 100 lands on 50.
  transform->XScale = factor / mx;
  transform->XOffset = qx - px / mx;
  // Negative because world y grows upwards while pixel y grows downwards.
  transform->YScale = -factor / my;
  transform->YOffset = py / my + qy;
  transform->Fifth = 400000.0;
  return 0;
}

namespace {

struct CachedDpi {
  int dpiX = 0;
  int dpiY = 0;
};

CachedDpi& Caps() {
  static CachedDpi caps;
  return caps;
}

}  // namespace

void CacheScreenCaps() {
  CachedDpi& caps = Caps();
  // Only x marks the cache as filled; if the screen reports 0, the next call asks again.
  if (caps.dpiX != 0) return;
  HDC screen = GetDC(nullptr);
  caps.dpiX = GetDeviceCaps(screen, LOGPIXELSX);
  caps.dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  if (screen != nullptr) ReleaseDC(nullptr, screen);
}

void SetScreenCaps(int dpiX, int dpiY) {
  Caps().dpiX = dpiX;
  Caps().dpiY = dpiY;
}

int GetScreenDpiX() {
  CacheScreenCaps();
  return Caps().dpiX;
}

int GetScreenDpiY() {
  CacheScreenCaps();
  return Caps().dpiY;
}

namespace {

double MmPerPixel(HDC dc, int index) {
  int dpi = dc != nullptr ? GetDeviceCaps(dc, index) : 0;
  // Falls back from the DC to the cached screen value and then to 96, so the divisor stays
  // positive.
  if (dpi <= 0) dpi = index == LOGPIXELSX ? GetScreenDpiX() : GetScreenDpiY();
  if (dpi <= 0) dpi = 96;
  return 25.4 / dpi;
}

}  // namespace

double GetMmPerPixelX(HDC dc) { return MmPerPixel(dc, LOGPIXELSX); }
double GetMmPerPixelY(HDC dc) { return MmPerPixel(dc, LOGPIXELSY); }
double GetMmPerPixelX(CDC* dc) { return MmPerPixel(dc != nullptr ? dc->GetSafeHdc() : nullptr, LOGPIXELSX); }
double GetMmPerPixelY(CDC* dc) { return MmPerPixel(dc != nullptr ? dc->GetSafeHdc() : nullptr, LOGPIXELSY); }

// Adding 48, half the divisor, rounds to nearest for positive values: 125 gives 12548 / 96 = 130.
int ScreenPercentOf(int dpi) { return (dpi * 100 + 48) / 96; }
int GetScreenPercentX() { return ScreenPercentOf(GetScreenDpiX()); }
int GetScreenPercentY() { return ScreenPercentOf(GetScreenDpiY()); }
