/*
 * Keeps a list of drawing calls, each with the device-context state it was made under. MakeCall
 * copies that state out of the DC, so later changes to the DC leave the entry alone. RecordingDC
 * points a memory DC at its own list, which Count and Of then search by operation.
 */
#include "platform/gdi/recording_dc.h"

#include "platform/gdi/gdi_internal.h"

namespace gdi::detail {

DrawCall MakeCall(DC* dc, DrawOp op) {
  DrawCall c;
  c.op = op;
  const Pen* pen = DCPen(dc);
  c.pen = LOGPEN{static_cast<UINT>(pen->style), {pen->width, 0}, pen->color};
  const Brush* brush = DCBrush(dc);
  c.brush = LOGBRUSH{static_cast<UINT>(brush->style), brush->color, 0};
  c.rop2 = dc->rop2;
  c.fillMode = dc->fillMode;
  c.textColor = dc->textColor;
  c.bkColor = dc->bkColor;
  c.bkMode = dc->bkMode;
  c.font = DCFont(dc)->lf;
  c.brushOrg = dc->brushOrg;
  return c;
}

}  // namespace gdi::detail

namespace gdi {

RecordingDC::RecordingDC(int width, int height, bool draw) {
  const ScreenMetrics s = GetScreenMetrics();
  // Each dimension falls back separately: (0, 50) gives the screen's width by 50.
  if (width <= 0) width = s.width;
  if (height <= 0) height = s.height;
  hdc_ = CreateCompatibleDC(nullptr);
  detail::DC* dc = detail::AsDC(hdc_);
  if (dc == nullptr) return;
  // The DC keeps the address of calls_, so the list must stay put while hdc_ exists.
  dc->record = &calls_;
  dc->recordWidth = width;
  dc->recordHeight = height;
  dc->recordOnly = !draw;
  if (draw) {
    bitmap_ = detail::NewBitmap(width, height, false);
    if (bitmap_ != nullptr) {
      Surface surf;
      if (GetBitmapSurface(bitmap_, &surf)) {
        for (int y = 0; y < surf.height; ++y) {
          for (int x = 0; x < surf.width; ++x) surf.pixels[static_cast<std::ptrdiff_t>(y) * surf.stride + x] = 0xFFFFFFu;
        }
      }
      previous_ = SelectObject(hdc_, bitmap_);
    }
  }
}

RecordingDC::~RecordingDC() {
  // Deselect first, so the bitmap is out of the DC before DeleteObject.
  if (previous_ != nullptr) SelectObject(hdc_, previous_);
  DeleteDC(hdc_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

std::size_t RecordingDC::Count(DrawOp op) const {
  std::size_t n = 0;
  for (const DrawCall& c : calls_) n += c.op == op ? 1 : 0;
  return n;
}

// The pointers refer into calls_, in list order, and last only while its elements stay in place.
std::vector<const DrawCall*> RecordingDC::Of(DrawOp op) const {
  std::vector<const DrawCall*> out;
  for (const DrawCall& c : calls_) {
    if (c.op == op) out.push_back(&c);
  }
  return out;
}

}  // namespace gdi
