// Helpers of the raster engine's tests: a memory DC over a small 32-bit
// bitmap, pixel reading, pictures as text and font descriptions.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/wingdi.h"

namespace gdi::test {

// A font description: the height (negative: the em size), face and
// escapement (the orientation follows it), weight, italic and underline.
inline LOGFONTW MakeFont(LONG height, const char16_t* face = u"Tahoma", LONG escapement = 0, LONG weight = FW_NORMAL,
                         BYTE italic = 0, BYTE underline = 0) {
  LOGFONTW lf;
  std::memset(&lf, 0, sizeof lf);
  lf.lfHeight = height;
  lf.lfEscapement = escapement;
  lf.lfOrientation = escapement;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A memory DC with a width x height colour bitmap, filled with `fill`.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = kWhite) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    Fill(fill);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void Fill(COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    RECT r{0, 0, width_, height_};
    FillRect(dc_, &r, b);
    DeleteObject(b);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) n += At(x, y) == c ? 1 : 0;
    }
    return n;
  }
  // Pixels other than `background`.
  int Ink(COLORREF background = kWhite) const { return width_ * height_ - Count(background); }
  // Bounding box of the pixels other than `background` (right, bottom
  // exclusive); empty when there are none.
  RECT InkBox(COLORREF background = kWhite) const {
    RECT r{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (At(x, y) == background) continue;
        if (x < r.left) r.left = x;
        if (y < r.top) r.top = y;
        if (x + 1 > r.right) r.right = x + 1;
        if (y + 1 > r.bottom) r.bottom = y + 1;
      }
    }
    if (r.right <= r.left) r = RECT{0, 0, 0, 0};
    return r;
  }
  // The picture as rows of characters: '.' background, '#' anything else.
  std::vector<std::string> Picture(COLORREF background = kWhite) const {
    std::vector<std::string> rows;
    for (int y = 0; y < height_; ++y) {
      std::string row;
      for (int x = 0; x < width_; ++x) row.push_back(At(x, y) == background ? '.' : '#');
      rows.push_back(row);
    }
    return rows;
  }
  std::vector<std::uint32_t> Pixels() const {
    std::vector<std::uint32_t> px;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) px.push_back(At(x, y));
    }
    return px;
  }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Selects an object for the scope and deletes it afterwards.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ obj) : dc_(dc), obj_(obj) { old_ = SelectObject(dc, obj); }
  ~Selected() {
    SelectObject(dc_, old_);
    DeleteObject(obj_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ obj_;
  HGDIOBJ old_;
};

}  // namespace gdi::test
