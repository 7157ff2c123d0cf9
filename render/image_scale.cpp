/*
 * Stretches bitmaps and icons through temporary memory DCs, and reads the resolution stored in
 * bitmap resources. Each scaler builds the new object completely before it deletes the old one and
 * swaps the caller's handle, so a failure leaves the caller's object in place. Percent scaling
 * only works out a size and hands over to the tile scaler as a grid of one. The resolution path
 * finds the resource, parses its BMP or PNG header for pixels per metre and converts that to
 * pixels per inch.
 */
#include "render/image_scale.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/text/resources.h"

namespace {

bool BitmapSize(HBITMAP bitmap, int* width, int* height) {
  BITMAP bm{};
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof bm, &bm) == 0) return false;
  *width = bm.bmWidth;
  *height = bm.bmHeight;
  return true;
}

// The other side of a tile that keeps its proportions, with the sign of the
// given side.
long long Proportional(long long given, long long tileGiven, long long tileOther) {
  // Adding half the divisor rounds to nearest: 49 given for a side of 32 whose other side is 20
  // yields (980 + 16) / 32 = 31.
  const long long magnitude = (std::llabs(given) * tileOther + tileGiven / 2) / tileGiven;
  return given < 0 ? -magnitude : magnitude;
}

}  // namespace

int ScaleBitmapTiles(HBITMAP& bitmap, int newWidth, int newHeight, int columns, int rows) {
  if (bitmap == nullptr || (newWidth == 0 && newHeight == 0) || columns <= 0 || rows <= 0) return 0;
  int width = 0, height = 0;
  if (!BitmapSize(bitmap, &width, &height)) return 0;
  // The division drops leftover pixels: a width of 100 in 3 columns gives tiles of 33, and the
  // last pixel column is not copied.
  const int tileWidth = width / columns;
  const int tileHeight = height / rows;
  if (tileWidth == newWidth && tileHeight == newHeight) return 1;
  long long nw = newWidth;
  long long nh = newHeight;
  if (nw == 0) {
    if (tileHeight == 0) return 0;
    nw = Proportional(nh, tileHeight, tileWidth);
  } else if (nh == 0) {
    if (tileWidth == 0) return 0;
    nh = Proportional(nw, tileWidth, tileHeight);
  }
  const long long totalWidth = nw * columns;
  const long long totalHeight = nh * rows;
  // Also refuses negative totals, and keeps the later narrowing to int from losing bits.
  if (totalWidth < 1 || totalHeight < 1 || totalWidth > 65535 || totalHeight > 65535) return 0;

  HDC screen = GetDC(nullptr);
  // Made from the screen DC because a fresh memory DC holds a monochrome bitmap, and a bitmap
  // compatible with it would lose its colours.
  HBITMAP scaled = CreateCompatibleBitmap(screen, static_cast<int>(totalWidth), static_cast<int>(totalHeight));
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  bool ok = scaled != nullptr && from != nullptr && to != nullptr;
  HGDIOBJ oldFrom = ok ? SelectObject(from, bitmap) : nullptr;
  HGDIOBJ oldTo = ok ? SelectObject(to, scaled) : nullptr;
  ok = ok && oldFrom != nullptr && oldTo != nullptr;
  if (ok) {
    for (int j = 0; j < rows; ++j) {
      for (int i = 0; i < columns; ++i) {
        StretchBlt(to, static_cast<int>(i * nw), static_cast<int>(j * nh), static_cast<int>(nw),
                   static_cast<int>(nh), from, i * tileWidth, j * tileHeight, tileWidth, tileHeight, SRCCOPY);
      }
    }
  }
  // GDI does not delete a bitmap that is still selected into a DC, so both go back before any
  // DeleteObject below.
  if (oldFrom != nullptr) SelectObject(from, oldFrom);
  if (oldTo != nullptr) SelectObject(to, oldTo);
  if (from != nullptr) DeleteDC(from);
  if (to != nullptr) DeleteDC(to);
  if (!ok) {
    if (scaled != nullptr) DeleteObject(scaled);
    return 0;
  }
  DeleteObject(bitmap);
  bitmap = scaled;
  return 1;
}

int ScaleBitmapPercent(HBITMAP& bitmap, int percentX, int percentY) {
  int width = 0, height = 0;
  if (!BitmapSize(bitmap, &width, &height)) return 0;
  // Widened before multiplying so that large sizes do not overflow; the division truncates, so 25
  // at 150 % becomes 37.
  const long long nw = static_cast<long long>(width) * percentX / 100;
  const long long nh = static_cast<long long>(height) * percentY / 100;
  // Checked before narrowing to int. A side that truncates to 0 is then derived from the other: 1
  // x 20 at 50 % asks for 0 x 10 and gets 1 x 10.
  if (nw > 65535 || nh > 65535 || nw < -65535 || nh < -65535) return 0;
  return ScaleBitmapTiles(bitmap, static_cast<int>(nw), static_cast<int>(nh), 1, 1);
}

int MakeScaledIcon(HICON icon, HICON* out, int width, int height) {
  if (out == nullptr) return 0;
  *out = nullptr;
  if (icon == nullptr || width < 1 || height < 1) return 0;
  HDC screen = GetDC(nullptr);
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  HBITMAP image = CreateCompatibleBitmap(screen, width, height);
  HDC memory = CreateCompatibleDC(screen);
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  bool drawn = false;
  if (mask != nullptr && image != nullptr && memory != nullptr) {
    // One DC serves both bitmaps in turn, the monochrome mask first, and each is deselected before
    // it is used to build the icon.
    HGDIOBJ old = SelectObject(memory, mask);
    drawn = old != nullptr && DrawIconEx(memory, 0, 0, icon, width, height, 0, nullptr, DI_MASK);
    if (old != nullptr) SelectObject(memory, old);
    if (drawn) {
      old = SelectObject(memory, image);
      drawn = old != nullptr && DrawIconEx(memory, 0, 0, icon, width, height, 0, nullptr, DI_IMAGE);
      if (old != nullptr) SelectObject(memory, old);
    }
  }
  if (drawn) {
    ICONINFO info{TRUE, 0, 0, mask, image};
    *out = CreateIconIndirect(&info);
  }
  // CreateIconIndirect copies the two bitmaps, so they are deleted here on success as well as on
  // failure.
  if (memory != nullptr) DeleteDC(memory);
  if (mask != nullptr) DeleteObject(mask);
  if (image != nullptr) DeleteObject(image);
  return drawn && *out != nullptr ? 1 : 0;
}

int ScaleIcon(HICON& icon, int width, int height) {
  HICON scaled = nullptr;
  if (MakeScaledIcon(icon, &scaled, width, height) == 0) return 0;
  DestroyIcon(icon);
  icon = scaled;
  return 1;
}

int PelsPerMeterToDpi(long pelsPerMeter) {
  // The floor also covers a stored 0 or negative value: 3780 gives (378000 + 1968) / 3937 = 96. An
  // inch is 1/39.37 metre, and 1968 is half the divisor, for rounding.
  const long long p = pelsPerMeter > 3780 ? pelsPerMeter : 3780;
  return static_cast<int>((p * 100 + 1968) / 3937);
}

namespace {

std::uint32_t Be32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

std::int32_t Le32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                   (static_cast<std::uint32_t>(p[2]) << 16) |
                                   (static_cast<std::uint32_t>(p[3]) << 24));
}

// Pixels per metre stored in a BMP or PNG image (0 when it stores none);
// false when the data is neither.
bool StoredResolution(const std::uint8_t* data, std::size_t size, long* x, long* y) {
  *x = 0;
  *y = 0;
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // The vertical resolution ends at byte 14 + 28 + 4 = 46, the smallest size accepted here.
  if (size >= 14 + 32 && data[0] == 'B' && data[1] == 'M') {
    *x = Le32(data + 14 + 24);
    *y = Le32(data + 14 + 28);
    return true;
  }
  if (size < 8 || std::memcmp(data, kPng, 8) != 0) return false;
  std::size_t at = 8;
  // A chunk has 12 bytes besides its data: length, type and checksum. The length test below keeps
  // at from passing size, so the unsigned subtraction cannot wrap.
  while (size - at >= 12) {
    const std::uint32_t length = Be32(data + at);
    const std::uint8_t* type = data + at + 4;
    if (length > size - at - 12) return true;  // truncated: no resolution found
    if (std::memcmp(type, "pHYs", 4) == 0 && length >= 9) {
      if (data[at + 8 + 8] == 1) {  // unit: metre
        const std::uint32_t px = Be32(data + at + 8);
        const std::uint32_t py = Be32(data + at + 12);
        *x = px > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<long>(px);
        *y = py > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<long>(py);
      }
      return true;
    }
    // PNG requires pHYs to come before the image data, so the search can stop here.
    if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) return true;
    at += 12 + static_cast<std::size_t>(length);
  }
  return true;
}

}  // namespace

int GetBitmapResourceDpi(HINSTANCE module, LPCWSTR name, int* dpiX, int* dpiY) {
  (void)module;
  if (dpiX != nullptr) *dpiX = 0;
  if (dpiY != nullptr) *dpiY = 0;
  // Only integer resource ids are looked up; a name given as a string is refused.
  if (name == nullptr || !IS_INTRESOURCE(name)) return 0;
  const int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
  const ResourceItem* item = FindResourceItem(ResKind::Bitmap, id);
  if (item == nullptr || item->data == nullptr) return 0;
  long x = 0, y = 0;
  if (!StoredResolution(static_cast<const std::uint8_t*>(item->data), item->size, &x, &y)) return 0;
  if (dpiX != nullptr) *dpiX = PelsPerMeterToDpi(x);
  if (dpiY != nullptr) *dpiY = PelsPerMeterToDpi(y);
  return 1;
}
