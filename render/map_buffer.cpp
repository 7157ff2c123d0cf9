/*
 * Keeps one screen-compatible bitmap selected in a memory DC, to be drawn once and copied from
 * many times. Create sizes and fills it, drawing goes through the DC from GetDC, SetState records
 * the zoom and window drawn, and Blit copies a rectangle out. Create starts with Release, which
 * resets that record, so SetState has to follow Create.
 */
#include "render/map_buffer.h"

#include <climits>
#include <cmath>
#include <new>

ScreenCaps ReadScreenCaps() {
  CClientDC screen(nullptr);
  return ScreenCaps{screen.GetDeviceCaps(BITSPIXEL), screen.GetDeviceCaps(HORZRES), screen.GetDeviceCaps(VERTRES)};
}

MapBuffer::~MapBuffer() { Release(); }

void MapBuffer::Release() {
  // GDI does not delete a bitmap that is still selected into a DC, so the earlier one goes back
  // first.
  if (replaced_ != nullptr && dc_.GetSafeHdc() != nullptr) ::SelectObject(dc_.GetSafeHdc(), replaced_);
  replaced_ = nullptr;
  bitmap_.DeleteObject();
  dc_.DeleteDC();
  width_ = 0;
  height_ = 0;
  scale_ = -1.0;
  aspectX_ = 0.0;
  aspectY_ = 0.0;
  for (std::int32_t& v : window_) v = -1;
}

namespace {

// (trunc(sqrt(q)) + 1) * 8 / bits + 10 in integers; -1 when q is not a
// usable number or the side leaves the int range.
std::int32_t BufferSide(double q, int bits) {
  if (!std::isfinite(q) || q < 0.0) return -1;
  const double root = std::trunc(std::sqrt(q));
  // The bound keeps (root + 1) * 8 within int. For q = 1048576 the root is 1024, giving 1035 at 8
  // bits and 266 at 32.
  if (root > static_cast<double>(INT_MAX / 8 - 2)) return -1;
  const long long side = (static_cast<long long>(root) + 1) * 8 / bits + 10;
  return side > INT_MAX ? -1 : static_cast<std::int32_t>(side);
}

}  // namespace

int MapBuffer::Create(double aspectX, double aspectY, std::int32_t kilobytes, COLORREF background) {
  Release();
  aspectX_ = aspectX;
  aspectY_ = aspectY;
  background_ = background;
  // A damaged configuration may give a zero or invalid axis: no buffer.
  if (!std::isfinite(aspectX) || !std::isfinite(aspectY) || aspectX <= 0.0 || aspectY <= 0.0) {
    Release();
    return -1;
  }
  const ScreenCaps caps = hasCaps_ ? caps_ : ReadScreenCaps();
  if (caps.BitsPerPixel <= 0) {
    Release();
    return -1;
  }
  const double n = static_cast<double>(kilobytes) * 1024.0;
  // The two roots stand in the ratio aspectX : aspectY. For 2 : 1 and 2048 kilobytes they are 2048
  // and 1024.
  std::int32_t width = BufferSide(n / aspectY * aspectX, caps.BitsPerPixel);
  std::int32_t height = BufferSide(n / aspectX * aspectY, caps.BitsPerPixel);
  if (width < 0 || height < 0) {
    Release();
    return -1;
  }
  // One short side replaces both, so the requested proportions are then given up.
  if (width <= caps.Width || height <= caps.Height) {
    width = 2 * caps.Width;
    height = 2 * caps.Height;
  }
  CClientDC screen(nullptr);
  if (!dc_.CreateCompatibleDC(&screen) || !bitmap_.CreateCompatibleBitmap(&screen, width, height)) {
    Release();
    return -1;
  }
  replaced_ = ::SelectObject(dc_.GetSafeHdc(), bitmap_.GetSafeHandle());
  width_ = width;
  height_ = height;
  dc_.FillSolidRect(0, 0, width_, height_, background_);
  return 0;
}

void MapBuffer::Clear() {
  if (dc_.GetSafeHdc() != nullptr) dc_.FillSolidRect(0, 0, width_, height_, background_);
}

int MapBuffer::Blit(CDC* dst, int sx, int sy, int left, int top, int right, int bottom) {
  if (dst == nullptr) return -1;
  // right and bottom are inclusive: 0 to 799 copies 800 pixels.
  dst->BitBlt(left, top, right - left + 1, bottom - top + 1, &dc_, sx, sy, SRCCOPY);
  return 0;
}

int MapBuffer::SetState(double scale, const std::int32_t* window) {
  scale_ = scale;
  for (int i = 0; i < 4; ++i) window_[i] = window != nullptr ? window[i] : -1;
  return 0;
}

std::unique_ptr<MapBuffer> CreateMapBuffer() { return std::unique_ptr<MapBuffer>(new (std::nothrow) MapBuffer()); }
