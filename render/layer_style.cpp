/*
 * Puts a layer record's pen and brush into a device context and takes them out again, draws
 * rectangles and polylines shifted to suit the pen width, and loads BMP files into DIB sections.
 * The renderer holds one style at a time: SelectLayerStyle first calls ReleaseLayerStyle, and the
 * objects the DC had before wait in replacedPen_ and replacedBrush_ until then. Release therefore
 * has to get the same DC that the style was selected into. The drawing helpers keep no state and
 * put back a pen they swap.
 */
#include "render/layer_style.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mapdata/layer_record.h"
#include "platform/os/files.h"
#include "platform/os/handles.h"
#include "render/map_renderer.h"

// 0 means no pattern: SelectLayerStyle then fills with the record's solid colour.
int FillPatternResource(int fillStyle) {
  switch (fillStyle) {
    case -3:
      return kFillPatternWater;
    case -4:
      return kFillPatternTrees;
    case -5:
      return kFillPatternBrick;
    case -6:
      return kFillPatternSand;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// Layer style

namespace {

// Pen styles as layer records store them; anything unknown draws solid.
int PenStyleOf(std::int16_t style) {
  switch (style) {
    case PS_DASH:
      return PS_DASH;
    case PS_NULL:
      return PS_NULL;
    default:
      return PS_SOLID;
  }
}

}  // namespace

// The DC's former pen and brush go back before the style's own are deleted, because GDI objects
// should not be deleted while selected. Without a held style this only clears the remembered
// handles, so repeated calls do no harm.
void MapRenderer::ReleaseLayerStyle(CDC* dc) {
  HDC hdc = dc != nullptr ? dc->GetSafeHdc() : nullptr;
  if (stylePen_.GetSafeHandle() != nullptr) {
    if (hdc != nullptr && replacedPen_ != nullptr) ::SelectObject(hdc, replacedPen_);
    stylePen_.DeleteObject();
  }
  replacedPen_ = nullptr;
  if (styleBrush_ != nullptr) {
    if (hdc != nullptr && replacedBrush_ != nullptr) ::SelectObject(hdc, replacedBrush_);
    ::DeleteObject(styleBrush_);
    styleBrush_ = nullptr;
  }
  replacedBrush_ = nullptr;
}

// -1 without a usable DC, and the held style then stays. A null style just releases. 0 does not
// prove that both objects were made: where a pen or brush fails, the DC keeps the one it had.
int MapRenderer::SelectLayerStyle(CDC* dc, const LayerRecord* style) {
  if (dc == nullptr || dc->GetSafeHdc() == nullptr) return -1;
  HDC hdc = dc->GetSafeHdc();
  ReleaseLayerStyle(dc);
  if (style == nullptr) return 0;

  // GDI draws a dashed pen solid when its width is above 1.
  if (stylePen_.CreatePen(PenStyleOf(style->PenStyle), style->PenWidth, style->OutlineColour)) {
    replacedPen_ = ::SelectObject(hdc, stylePen_.GetSafeHandle());
    // An empty stylePen_ tells ReleaseLayerStyle that there is nothing to swap back.
    if (replacedPen_ == nullptr) stylePen_.DeleteObject();
  }

  HBRUSH brush = nullptr;
  // A pattern that fails to load leaves brush null; the solid colour does not step in for it.
  if (const int pattern = FillPatternResource(style->FillStyle); pattern != 0) {
    if (LoadBitmapResource(&patternBitmap_, static_cast<UINT>(pattern))) {
      brush = CreatePatternBrush(static_cast<HBITMAP>(patternBitmap_.GetSafeHandle()));
    }
    // The pattern brush has its own copy of the bitmap, so the bitmap can go at once.
    patternBitmap_.DeleteObject();
  } else {
    brush = CreateSolidBrush(style->FillColour);
  }
  if (brush != nullptr) {
    replacedBrush_ = ::SelectObject(hdc, brush);
    if (replacedBrush_ != nullptr) {
      styleBrush_ = brush;
    } else {
      ::DeleteObject(brush);
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Device-context helpers

BOOL LoadBitmapResource(CBitmap* bitmap, UINT id) {
  if (bitmap == nullptr) return FALSE;
  // Frees the former bitmap so that one CBitmap can serve for load after load.
  bitmap->DeleteObject();
  return bitmap->LoadBitmap(id);
}

// right and bottom are inclusive: left 10 and right 19 copy 10 columns.
int BlitDC(CDC* src, CDC* dst, int sx, int sy, int left, int top, int right, int bottom) {
  if (src == nullptr || dst == nullptr) return -1;
  dst->BitBlt(left, top, right - left + 1, bottom - top + 1, src, sx, sy, SRCCOPY);
  return 0;
}

// GDI centres a wide pen on the outline, so moving each edge in by half the width keeps the line
// within the box. With width 5, edges 10 and 50 become 12 and 48.
BOOL RectangleInset(CDC* dc, int left, int top, int right, int bottom, int penWidth) {
  if (dc == nullptr) return FALSE;
  const int d = penWidth / 2;
  return dc->Rectangle(left + d, top + d, right - d, bottom - d);
}

// Falls back to 1 when the pen cannot be read.
int CurrentPenWidth(CDC* dc) {
  if (dc == nullptr) return 1;
  HGDIOBJ pen = GetCurrentObject(dc->GetSafeHdc(), OBJ_PEN);
  LOGPEN lp{};
  if (pen == nullptr || GetObjectW(pen, sizeof lp, &lp) == 0) return 1;
  return lp.lopnWidth.x;
}

BOOL RectangleBorderPen(CDC* dc, const RECT& box) {
  if (dc == nullptr) return FALSE;
  HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), GetStockObject(BLACK_PEN));
  const BOOL done = RectangleInset(dc, box.left, box.top, box.right, box.bottom, kBorderWidth);
  if (old != nullptr) ::SelectObject(dc->GetSafeHdc(), old);
  return done;
}

BOOL RectangleCurrentPen(CDC* dc, const RECT& box) {
  if (dc == nullptr) return FALSE;
  return RectangleInset(dc, box.left, box.top, box.right, box.bottom, CurrentPenWidth(dc));
}

// Flag bits shift the line sideways by about half the pen: 0x20 and 0x10 to lower and higher x,
// 0x80 and 0x40 to lower and higher y. Width 4 gives -1 or +2, width 5 gives -2 or +2. If both
// bits of a pair are set, 0x10 and 0x40 win. Returns 1 when drawn or when there is nothing to
// draw, 0 when GDI fails.
int PolylineAligned(CDC* dc, const POINT* points, int count, int flags, int penWidth) {
  if (dc == nullptr || points == nullptr || count < 2) return 1;
  if ((flags & 0xF0) == 0) return dc->Polyline(points, count) ? 1 : 0;
  int dx = 0;
  int dy = 0;
  if ((flags & 0x20) != 0) dx = -((penWidth - 1) / 2);
  if ((flags & 0x10) != 0) dx = penWidth / 2;
  if ((flags & 0x80) != 0) dy = -((penWidth - 1) / 2);
  if ((flags & 0x40) != 0) dy = penWidth / 2;
  for (int i = 0; i + 1 < count; ++i) {
    const POINT a = points[i];
    const POINT b = points[i + 1];
    // Widened to 64 bits first, so that far-apart points cannot overflow the difference.
    const long long ex = std::llabs(static_cast<long long>(b.x) - a.x);
    const long long ey = std::llabs(static_cast<long long>(b.y) - a.y);
    // A flatter segment moves only in y, a steeper or exactly diagonal one only in x. With dy 2,
    // (0,0)-(10,3) is drawn as (0,2)-(10,5).
    const int sx = ey < ex ? 0 : dx;
    const int sy = ey < ex ? dy : 0;
    const POINT segment[2] = {{a.x + sx, a.y + sy}, {b.x + sx, b.y + sy}};
    if (!dc->Polyline(segment, 2)) return 0;
  }
  return 1;
}

int PolylineBorderPen(CDC* dc, const POINT* points, int count, int flags) {
  if (dc == nullptr) return 0;
  HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), GetStockObject(BLACK_PEN));
  const int done = PolylineAligned(dc, points, count, flags, kBorderWidth);
  if (old != nullptr) ::SelectObject(dc->GetSafeHdc(), old);
  return done;
}

int PolylineCurrentPen(CDC* dc, const POINT* points, int count, int flags) {
  return PolylineAligned(dc, points, count, flags, CurrentPenWidth(dc));
}

// ---------------------------------------------------------------------------
// BMP files

namespace {

constexpr std::size_t kFileHeaderSize = sizeof(BITMAPFILEHEADER);

// Opens without sharing, so it fails while another handle has the file open. Files shorter than
// the file header or of 4 GB and more are refused, and a short read counts as failure.
bool ReadWholeFile(const WCHAR* path, std::vector<std::uint8_t>* bytes) {
  HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = false;
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  if (size != INVALID_FILE_SIZE && high == 0 && size >= kFileHeaderSize) {
    try {
      bytes->assign(size, 0);
      DWORD got = 0;
      ok = ReadFile(file, bytes->data(), static_cast<DWORD>(kFileHeaderSize), &got, nullptr) &&
           got == kFileHeaderSize;
      const DWORD rest = size - static_cast<DWORD>(kFileHeaderSize);
      got = 0;
      if (ok && rest > 0) {
        ok = ReadFile(file, bytes->data() + kFileHeaderSize, rest, &got, nullptr) && got == rest;
      }
    } catch (...) {
      // A failed allocation ends here, so the handle below is still closed.
      ok = false;
    }
  }
  CloseHandle(file);
  return ok;
}

}  // namespace

// The caller owns the returned bitmap and deletes it; null on any failure. window only supplies
// the DC for creating the section.
HBITMAP LoadBmpFile(const WCHAR* path, HWND window) {
  if (path == nullptr) return nullptr;
  std::vector<std::uint8_t> file;
  if (!ReadWholeFile(path, &file)) return nullptr;
  const std::size_t length = file.size();
  BITMAPFILEHEADER fh;
  std::memcpy(&fh, file.data(), sizeof fh);
  if (length < kFileHeaderSize + sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFOHEADER ih;
  std::memcpy(&ih, file.data() + kFileHeaderSize, sizeof ih);
  if (ih.biSize < sizeof(BITMAPINFOHEADER) || ih.biSize > length - kFileHeaderSize) return nullptr;

  // The header with its colour table, copied so that the section reads
  // nothing beyond the file.
  std::size_t colours = 0;
  if (ih.biBitCount >= 1 && ih.biBitCount <= 8) {
    const std::size_t most = std::size_t{1} << ih.biBitCount;
    // A zero or too large biClrUsed means the full table: 16 entries at 4 bits, 256 at 8.
    colours = ih.biClrUsed != 0 && ih.biClrUsed < most ? ih.biClrUsed : most;
  }
  const std::size_t infoSize = ih.biSize + colours * sizeof(RGBQUAD);
  if (infoSize > length - kFileHeaderSize) return nullptr;
  // At least a whole BITMAPINFO, since the buffer is cast to one below; a bare 40-byte header
  // would be shorter.
  std::vector<std::uint8_t> info(infoSize < sizeof(BITMAPINFO) ? sizeof(BITMAPINFO) : infoSize, 0);
  std::memcpy(info.data(), file.data() + kFileHeaderSize, infoSize);

  const long long width = ih.biWidth;
  // A negative height marks a top-down image; it is widened before the sign change because the
  // lowest int32 has no positive twin.
  const long long rows = ih.biHeight < 0 ? -static_cast<long long>(ih.biHeight) : ih.biHeight;
  // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, hence 16 bytes.
  const long long stride = ((width * ih.biBitCount + 31) / 32) * 4;
  unsigned long long image = ih.biSizeImage;
  if (image == 0) {
    if (width < 1 || rows < 1) return nullptr;
    image = static_cast<unsigned long long>(stride) * static_cast<unsigned long long>(rows);
  }
  // The offset is tested first, so the unsigned subtraction cannot wrap.
  if (fh.bfOffBits > length || image > length - fh.bfOffBits) return nullptr;

  HDC hdc = GetDC(window);
  void* bits = nullptr;
  HBITMAP section =
      CreateDIBSection(hdc, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (hdc != nullptr) ReleaseDC(window, hdc);
  if (section == nullptr) return nullptr;
  DIBSECTION ds{};
  // The section's own image size limits the copy: a file claiming more image bytes than that is
  // refused.
  const unsigned long long capacity =
      GetObjectW(section, sizeof ds, &ds) != 0 ? ds.dsBmih.biSizeImage : 0;
  if (bits == nullptr || image > capacity) {
    DeleteObject(section);
    return nullptr;
  }
  std::memcpy(bits, file.data() + fh.bfOffBits, static_cast<std::size_t>(image));
  return section;
}
