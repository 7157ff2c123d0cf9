// The whole-map buffer: one large bitmap compatible with the screen that
// holds the whole map at the current zoom, so that panning costs one block
// transfer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/afxgdi.h"
#include "render/map_buffer_base.h"

// What the buffer's size depends on: the screen's bits per pixel and size.
struct ScreenCaps {
  int BitsPerPixel;
  int Width;
  int Height;
};

// The screen's BITSPIXEL, HORZRES and VERTRES.
ScreenCaps ReadScreenCaps();

class MapBuffer : public MapBufferBase {
 public:
  MapBuffer() = default;
  ~MapBuffer() override;

  void Release() override;
  // Release, then a bitmap of width = (trunc(sqrt(N / ay * ax)) + 1) * 8 /
  // bits + 10 and height = (trunc(sqrt(N / ax * ay)) + 1) * 8 / bits + 10
  // (N = kilobytes * 1024); twice the screen in both directions when either
  // side is not larger than the screen's. -1 (released) for a non-positive
  // or non-finite aspect, a size beyond the int range, or when the device
  // context or the bitmap cannot be made.
  int Create(double aspectX, double aspectY, std::int32_t kilobytes, COLORREF background) override;
  CDC* GetDC() override { return &dc_; }
  void Clear() override;
  void SetBackground(COLORREF colour) override { background_ = colour; }
  int Reserved1() override { return -1; }
  int Reserved2() override { return -1; }
  int Blit(CDC* dst, int sx, int sy, int left, int top, int right, int bottom) override;
  int SetState(double scale, const std::int32_t* window) override;
  double GetScale() override { return scale_; }
  int IsLargeEnough(int width, int height) override { return width_ >= width && height_ >= height ? 1 : 0; }

  // Screen values used by Create instead of the screen's own (tests).
  void SetScreenCaps(const ScreenCaps& caps) {
    caps_ = caps;
    hasCaps_ = true;
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  double AspectX() const { return aspectX_; }
  double AspectY() const { return aspectY_; }
  const std::int32_t* Window() const { return window_; }
  COLORREF Background() const { return background_; }

 private:
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  double scale_ = -1.0;
  double aspectX_ = 0.0;
  double aspectY_ = 0.0;
  std::int32_t window_[4] = {-1, -1, -1, -1};
  CDC dc_;
  CBitmap bitmap_;
  HGDIOBJ replaced_ = nullptr;
  COLORREF background_ = 0xFFFFFF;
  ScreenCaps caps_{0, 0, 0};
  bool hasCaps_ = false;
};

// A new buffer, or none when memory runs out.
std::unique_ptr<MapBuffer> CreateMapBuffer();
