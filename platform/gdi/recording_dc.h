// A device context that records what is drawn on it: each drawing call with
// its coordinates as given and the DC state it was drawn with. Drawing code
// takes its HDC like any other; tests then read the calls.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/gdi/wingdi.h"

namespace gdi {

enum class DrawOp {
  LineTo,     // points[0] = start (current position), points[1] = end
  Polyline,   // points
  Polygon,    // points
  Rectangle,  // rect
  Ellipse,    // rect
  RoundRect,  // rect, corner
  SetPixel,   // points[0], color
  FillRect,   // rect, object = brush (brush = its LOGBRUSH)
  BitBlt,     // rect = destination box, source = source box, object = source DC, rop
  StretchBlt, // as BitBlt
  PatBlt,     // rect, rop
  TextOut,    // points[0] = reference point, text, dx, flags = options, rect = option rectangle
  DrawIcon,   // rect = destination box, object = icon, flags = DI_* flags
};

struct DrawCall {
  DrawOp op = DrawOp::LineTo;
  std::vector<POINT> points;
  RECT rect{0, 0, 0, 0};
  RECT source{0, 0, 0, 0};
  SIZE corner{0, 0};
  DWORD rop = 0;
  UINT flags = 0;
  COLORREF color = 0;
  std::u16string text;
  std::vector<int> dx;
  const void* object = nullptr;
  // State of the DC when the call was made.
  LOGPEN pen{};
  LOGBRUSH brush{};
  int rop2 = R2_COPYPEN;
  int fillMode = ALTERNATE;
  COLORREF textColor = 0;
  COLORREF bkColor = 0;
  int bkMode = OPAQUE;
  LOGFONTW font{};
  POINT brushOrg{0, 0};
};

class RecordingDC {
 public:
  // A DC of width x height pixels (0: the screen's size, as GetDeviceCaps
  // reports it). With draw, the calls are also rasterised into a 32-bit
  // bitmap of that size (initially white); otherwise nothing is drawn.
  explicit RecordingDC(int width = 0, int height = 0, bool draw = false);
  ~RecordingDC();
  RecordingDC(const RecordingDC&) = delete;
  RecordingDC& operator=(const RecordingDC&) = delete;

  HDC hdc() const { return hdc_; }
  operator HDC() const { return hdc_; }  // NOLINT: used where an HDC is expected
  const std::vector<DrawCall>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }
  std::size_t Count(DrawOp op) const;
  // The calls of one kind, in order.
  std::vector<const DrawCall*> Of(DrawOp op) const;
  // The bitmap drawn into (draw mode), else null.
  HBITMAP Bitmap() const { return bitmap_; }

 private:
  HDC hdc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  std::vector<DrawCall> calls_;
};

}  // namespace gdi
