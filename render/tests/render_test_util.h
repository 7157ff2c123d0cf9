// Helpers of the renderer's tests: canvases and recording DCs wrapped for the
// class-library calls, small BMP and PNG images, resource tables and screen
// settings that are put back afterwards.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include "platform/gdi/afxgdi.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/recording_dc.h"
#include "platform/text/resources.h"
#include "render/screen_transform.h"

namespace rtest {

// COLORREF keeps red in the low byte and blue in the third, so these read backwards from the usual
// RGB hex notation.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;

// A memory DC over a width x height colour bitmap, with a CDC for it.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = kWhite) : width_(width), height_(height) {
    // The bitmap is made compatible with the screen DC, not with hdc_: a new memory DC holds a 1x1
    // monochrome bitmap, and one made to match it would be monochrome too.
    HDC screen = GetDC(nullptr);
    hdc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(hdc_, bitmap_);
    cdc_.Attach(hdc_);
    Fill(fill);
  }
  ~Canvas() {
    // The order matters. Detaching first keeps the CDC destructor, which runs after this body,
    // from deleting hdc_ a second time, and the old bitmap goes back in because a bitmap should
    // not be deleted while it is selected into a DC.
    cdc_.Detach();
    SelectObject(hdc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(hdc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  CDC* dc() { return &cdc_; }
  HDC hdc() const { return hdc_; }
  void Fill(COLORREF c) { cdc_.FillSolidRect(0, 0, width_, height_, c); }
  COLORREF At(int x, int y) const { return GetPixel(hdc_, x, y); }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) n += At(x, y) == c ? 1 : 0;
    }
    return n;
  }

 private:
  int width_;
  int height_;
  HDC hdc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  CDC cdc_;
};

// A recording DC with a CDC for it.
class Recorder {
 public:
  explicit Recorder(int width = 240, int height = 320, bool draw = false) : rec_(width, height, draw) {
    cdc_.Attach(rec_.hdc());
  }
  // The HDC comes from rec_, so the CDC must let go of it before its own destructor would delete
  // it.
  ~Recorder() { cdc_.Detach(); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  CDC* dc() { return &cdc_; }
  HDC hdc() const { return rec_.hdc(); }
  gdi::RecordingDC& rec() { return rec_; }
  const std::vector<gdi::DrawCall>& Calls() const { return rec_.Calls(); }
  std::vector<const gdi::DrawCall*> Of(gdi::DrawOp op) const { return rec_.Of(op); }
  void Clear() { rec_.Clear(); }

 private:
  gdi::RecordingDC rec_;
  CDC cdc_;
};

using PixelFn = std::function<COLORREF(int x, int y)>;

// Writes the low byte first, as BMP fields require. The vector must already reach past at + 1,
// since nothing is grown or checked.
inline void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A 24-bit bottom-up BMP file image.
inline std::vector<std::uint8_t> MakeBmp(int width, int height, const PixelFn& pixel, std::int32_t ppmX = 0,
                                         std::int32_t ppmY = 0, bool zeroImageSize = false) {
  // Rows are padded to a multiple of four bytes: at width 3, (72 + 31) / 32 is 3, giving 12 bytes
  // for 9 bytes of pixels.
  const int stride = ((width * 24 + 31) / 32) * 4;
  const std::size_t image = static_cast<std::size_t>(stride) * height;
  // The pixels follow a 14-byte file header and a 40-byte info header. Zero filling also covers
  // the row padding and the header fields not written below, among them the compression field,
  // where 0 means uncompressed.
  std::vector<std::uint8_t> b(54 + image, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(width));
  Put32(b, 22, static_cast<std::uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, 24);
  Put32(b, 34, zeroImageSize ? 0u : static_cast<std::uint32_t>(image));
  Put32(b, 38, static_cast<std::uint32_t>(ppmX));
  Put32(b, 42, static_cast<std::uint32_t>(ppmY));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The file's first row is the bottom of the picture: with height 4, y = 0 asks pixel for row
      // 3, so callers still count from the top.
      const COLORREF c = pixel(x, height - 1 - y);
      const std::size_t at = 54 + static_cast<std::size_t>(y) * stride + 3 * x;
      b[at] = GetBValue(c);
      b[at + 1] = GetGValue(c);
      b[at + 2] = GetRValue(c);
    }
  }
  return b;
}

inline PixelFn Solid(COLORREF c) {
  return [c](int, int) { return c; };
}

// An opaque PNG image.
inline std::vector<std::uint8_t> MakePng(int width, int height, const PixelFn& pixel) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = pixel(x, y);
      // Swaps red and blue from COLORREF order to 0xRRGGBB, so kRed, 0x0000FF, is stored as
      // 0xFF0000. The top byte stays 0.
      px[static_cast<std::size_t>(y) * width + x] =
          (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  }
  gdi::Surface s{px.data(), width, height, width};
  std::vector<std::uint8_t> out;
  gdi::EncodePng(s, &out);
  return out;
}

// Registers a resource whose bytes live for the rest of the program; data
// empty registers it with no data (it then fails to load).
inline void AddResource(ResKind kind, int id, std::vector<std::uint8_t> data) {
  // Deques, because push_back leaves existing elements where they are; a vector would move the
  // items when it grows and invalidate pointers already passed to RegisterResources.
  static std::deque<std::vector<std::uint8_t>> blobs;
  static std::deque<ResourceItem> items;
  blobs.push_back(std::move(data));
  const std::vector<std::uint8_t>& kept = blobs.back();
  items.push_back(ResourceItem{kind, id, kept.empty() ? nullptr : kept.data(), kept.size()});
  RegisterResources(&items.back(), 1);
}

inline void AddString(int id, const char* utf8) {
  // The terminating NUL is not stored, so an empty text becomes a resource with no data.
  std::vector<std::uint8_t> bytes(utf8, utf8 + std::strlen(utf8));
  AddResource(ResKind::String, id, std::move(bytes));
}

// Sets the screen's size and resolution for one test and puts them back.
class ScreenScope {
 public:
  ScreenScope(int width, int height, int dpi) : saved_(gdi::GetScreenMetrics()) {
    gdi::ScreenMetrics m = saved_;
    m.width = width;
    m.height = height;
    m.dpiX = dpi;
    m.dpiY = dpi;
    gdi::SetScreenMetrics(m);
    // Unlike the metrics, the caps are not saved but set to 0 on entry and on exit, so a test that
    // needs its own sets them inside the scope.
    SetScreenCaps(0, 0);
  }
  ~ScreenScope() {
    // Restores what was current at construction, so nested scopes must end in reverse order.
    gdi::SetScreenMetrics(saved_);
    SetScreenCaps(0, 0);
  }
  ScreenScope(const ScreenScope&) = delete;
  ScreenScope& operator=(const ScreenScope&) = delete;

 private:
  gdi::ScreenMetrics saved_;
};

inline BITMAP BitmapInfo(HBITMAP b) {
  // Zeroed first, so a failed GetObjectW yields zero sizes instead of stray values.
  BITMAP bm{};
  GetObjectW(b, sizeof bm, &bm);
  return bm;
}

}  // namespace rtest
