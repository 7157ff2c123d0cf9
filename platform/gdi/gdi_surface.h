// Engine-side services of the GDI beyond the calls of wingdi.h: the screen's
// settings and surface, direct pixel access, and PNG/BMP images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/gdi/wingdi.h"

namespace gdi {

// Size and resolution of the screen device. Read once from FWR_SCREEN
// ("240x320") and FWR_DPI (96); the display may set them when it opens.
struct ScreenMetrics {
  int width;
  int height;
  int dpiX;
  int dpiY;
  // What GetDeviceCaps(BITSPIXEL) answers (tests of size formulas may set
  // another depth); pixels are kept in 32 bits whatever it says.
  int bitsPixel = 32;
};
ScreenMetrics GetScreenMetrics();
void SetScreenMetrics(const ScreenMetrics& metrics);

// The pixels the screen DC (GetDC(nullptr)) draws on; null for none. The
// surface must stay valid until it is replaced.
void SetScreenSurface(const Surface* surface);

// Window DCs (GetDC(hwnd)): the display answers with the surface, the
// window's origin on it and the clip rectangle (surface pixels). Without a
// provider, or when it answers false, a window DC is the screen DC.
struct WindowTarget {
  Surface surface;
  POINT origin;
  RECT clip;
};
using WindowTargetProvider = bool (*)(HWND hwnd, WindowTarget* target);
void SetWindowTargetProvider(WindowTargetProvider provider);

// The pixels of a 32-bit bitmap (compatible bitmaps, loaded images, 32-bit
// top-down DIB sections); false for other formats.
bool GetBitmapSurface(HBITMAP bitmap, Surface* surface);
// The pixels the DC draws on, when they are a 32-bit surface.
bool GetDCSurface(HDC hdc, Surface* surface);

// A DC that draws on the pixels of the 32-bit bitmap a memory DC holds,
// only inside `clip` (bitmap pixels), starting with that DC's drawing state
// (pen, brush, font, colours, modes, brush origin, position). Shapes are laid
// out as on the memory DC, so each pixel inside the clip is what the memory
// DC would draw there. Several band DCs may draw on one bitmap at once, from
// threads of their own, each on pixels of its own. The bitmap must outlive
// the band DC (freed by DeleteDC). Null unless `memory` is a memory DC (not
// recording) holding a colour bitmap of 32 bits.
HDC CreateBandDC(HDC memory, const RECT& clip);

// A decoded image: 0xAARRGGBB pixels, rows top-down.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
  bool hasAlpha = false;
  int dpiX = 0;  // resolution stored in the file, 0 when none
  int dpiY = 0;
};
// PNG or BMP (1, 4, 8, 16, 24, 32 bits, uncompressed or RLE) from memory.
// Damaged or truncated data gives false.
bool DecodeImage(const void* data, std::size_t size, Image* out);
// PNG bytes of a surface (RGB, 8 bits per channel).
bool EncodePng(const Surface& surface, std::vector<std::uint8_t>* out);
// Writes a PNG file (UTF-8 POSIX path); 0 or -1.
int SavePng(const Surface& surface, const char* path);
int SavePng(HBITMAP bitmap, const char* path);

// A 32-bit bitmap holding the image (alpha dropped); null on failure.
HBITMAP CreateBitmapFromImage(const Image& image);
// An icon from the image: alpha below 128 is transparent.
HICON CreateIconFromImage(const Image& image);

}  // namespace gdi
