// The name of one map object: straight text at a representative point for
// points, two-point objects and areas, and along the line for lines.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <numbers>

#include "core/codepage.h"
#include "core/map_object_record.h"
#include "core/shell_services.h"
#include "render/line_names.h"
#include "render/map_renderer.h"

namespace {

using u8 = std::uint8_t;

// Thinning step of long lines: every step-th point, so that at most about
// twice 7999 points are handed on.
std::int32_t ThinStep(std::int32_t count) { return count > 7999 ? count / 7999 : 1; }

// The next point of a step-coded run: the previous one minus the step, in
// 32-bit arithmetic.
std::int32_t StepBack(std::int32_t v, std::int32_t d) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) - static_cast<std::uint32_t>(d));
}

// Reads step i of a step-coded record (8- or 16-bit pairs from byte 12).
void ReadStep(const u8* rec, bool wide, std::int32_t i, std::int32_t* dx, std::int32_t* dy) {
  if (wide) {
    *dx = le::I16(rec + 12 + 4 * i);
    *dy = le::I16(rec + 14 + 4 * i);
  } else {
    *dx = static_cast<std::int8_t>(rec[12 + 2 * i]);
    *dy = static_cast<std::int8_t>(rec[13 + 2 * i]);
  }
}

// Means truncate toward zero; the sums are 64-bit, so large areas and far
// screen points cannot overflow them.
std::int32_t Mean(std::int64_t sum, std::int64_t count) { return static_cast<std::int32_t>(sum / count); }

POINT MeanOf(const POINT* pts, int n) {
  std::int64_t sx = 0, sy = 0;
  for (int i = 0; i < n; ++i) {
    sx += pts[i].x;
    sy += pts[i].y;
  }
  return {Mean(sx, n), Mean(sy, n)};
}

// The four corners of a quadrilateral record: P0, then each the previous
// minus a step.
void QuadCorners(const u8* rec, bool wide, std::int32_t xs[4], std::int32_t ys[4]) {
  xs[0] = le::I32(rec + 2);
  ys[0] = le::I32(rec + 6);
  for (int i = 0; i < 3; ++i) {
    std::int32_t dx, dy;
    if (wide) {
      dx = le::I16(rec + 10 + 4 * i);
      dy = le::I16(rec + 12 + 4 * i);
    } else {
      dx = static_cast<std::int8_t>(rec[10 + 2 * i]);
      dy = static_cast<std::int8_t>(rec[11 + 2 * i]);
    }
    xs[i + 1] = StepBack(xs[i], dx);
    ys[i + 1] = StepBack(ys[i], dy);
  }
}

// The mean of the count + 1 running world points of an 8-bit area.
bool AreaMean(const u8* rec, std::int32_t* x, std::int32_t* y) {
  const std::int32_t count = le::I16(rec + 2);
  if (count < 0) return false;
  std::int32_t px = le::I32(rec + 4), py = le::I32(rec + 8);
  std::int64_t sx = px, sy = py;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t dx, dy;
    ReadStep(rec, false, i, &dx, &dy);
    px = StepBack(px, dx);
    py = StepBack(py, dy);
    sx += px;
    sy += py;
  }
  *x = Mean(sx, static_cast<std::int64_t>(count) + 1);
  *y = Mean(sy, static_cast<std::int64_t>(count) + 1);
  return true;
}

}  // namespace

// What a record's name is drawn as: straight text at the anchor, or laid
// along the line of the renderer's work points.
struct MapRenderer::PreparedLabel {
  bool line = false;
  int n = 0;
  POINT anchor{0, 0};
  WCHAR wide[128];
  int wideLength = 0;  // none: nothing is drawn
};

// The record's geometry and name made ready, the label font turned to the
// name's angle; false, before the font is touched, when there is nothing to
// draw.
bool MapRenderer::PrepareObjectLabel(const ScreenTransform& transform, const MapObjectRecord* record,
                                     std::size_t avail, const char* name, PreparedLabel* out) {
  const u8* rec = reinterpret_cast<const u8*>(record);
  // The geometry is read only from a record that lies whole in its file
  // (the record's own name is found only in such a record).
  if (rec == nullptr) return false;
  const char* text = nullptr;
  int textLength = 0;
  if (name != nullptr) {
    if (GetRecordSize(rec, avail) == 0) return false;
    text = name;
    textLength = static_cast<int>(std::strlen(name));
  } else {
    const u8* tail = GetRecordTail(rec, avail);
    if (tail == nullptr) return false;
    text = reinterpret_cast<const char*>(tail);
    textLength = rec[0];
  }
  if (textLength <= 0) return false;

  POINT* work = WorkPoints();
  if (work == nullptr) return false;
  double angle = 0.0;
  bool line = false;
  int n = 0;
  POINT anchor{0, 0};

  switch (rec[1]) {
    case kObjPoint:
      anchor = transform.Map(le::I32(rec + 2), le::I32(rec + 6));
      break;
    case kObjSegment: {
      const POINT p1 = transform.Map(le::I32(rec + 2), le::I32(rec + 6));
      const POINT p2 = transform.Map(le::I32(rec + 10), le::I32(rec + 14));
      anchor = p1;
      if (p1.x != p2.x || p1.y != p2.y) {
        angle = std::atan2(static_cast<double>(p2.y) - p1.y, static_cast<double>(p2.x) - p1.x) * -1800.0 /
                std::numbers::pi;
      }
      break;
    }
    case kObjPolyline: {
      line = true;
      const std::int32_t count = le::I16(rec + 2);
      const std::int32_t step = ThinStep(count);
      for (std::int32_t i = 0; i < count && n < kWorkPointCount; i += step) {
        work[n++] = transform.Map(le::I32(rec + 4 + 8 * i), le::I32(rec + 8 + 8 * i));
      }
      break;
    }
    case kObjPolygon: {
      const std::int32_t count = le::I16(rec + 2);
      if (count <= 0) return false;
      std::int64_t sx = 0, sy = 0;
      for (std::int32_t i = 0; i < count; ++i) {
        sx += le::I32(rec + 4 + 8 * i);
        sy += le::I32(rec + 8 + 8 * i);
      }
      anchor = transform.Map(Mean(sx, count), Mean(sy, count));
      break;
    }
    case kObjQuad8:
    case kObjQuad16: {
      std::int32_t xs[4], ys[4];
      const bool wide = rec[1] == kObjQuad16;
      QuadCorners(rec, wide, xs, ys);
      for (int i = 0; i < 4; ++i) work[i] = transform.Map(xs[i], ys[i]);
      n = 4;
      if (wide) work[n++] = work[0];  // the closing corner counts in the mean
      anchor = MeanOf(work, n);
      n = 0;
      break;
    }
    case kObjArea8:
    case kObjCompound: {
      const u8* area = rec;
      if (rec[1] == kObjCompound) {
        area = GetCompoundPart(rec, avail, nullptr);
        if (area == nullptr) return false;
      }
      std::int32_t x, y;
      if (!AreaMean(area, &x, &y)) return false;
      anchor = transform.Map(x, y);
      break;
    }
    case kObjLine8: {
      line = true;
      const std::int32_t count = le::I16(rec + 2);
      if (count < 0) return false;
      std::int32_t px = le::I32(rec + 4), py = le::I32(rec + 8);
      work[n++] = transform.Map(px, py);
      for (std::int32_t i = 0; i < count && n < 8000; ++i) {
        std::int32_t dx, dy;
        ReadStep(rec, false, i, &dx, &dy);
        px = StepBack(px, dx);
        py = StepBack(py, dy);
        work[n++] = transform.Map(px, py);
      }
      break;
    }
    case kObjArea16:
    case kObjLine16: {
      const bool area = rec[1] == kObjArea16;
      const std::int32_t count = le::I16(rec + 2);
      if (count < 0) return false;
      const std::int32_t step = ThinStep(count);
      std::int32_t px = le::I32(rec + 4), py = le::I32(rec + 8);
      work[n++] = transform.Map(px, py);
      for (std::int32_t i = 0; i < count && n < kWorkPointCount - 1; ++i) {
        std::int32_t dx, dy;
        ReadStep(rec, true, i, &dx, &dy);
        px = StepBack(px, dx);
        py = StepBack(py, dy);
        if (i % step == 0) work[n++] = transform.Map(px, py);
      }
      if (area) {
        work[n] = work[0];
        ++n;
        anchor = MeanOf(work, n);
        n = 0;
      } else {
        line = true;
      }
      break;
    }
    default:
      return false;
  }

  GetLabelFont().SetAngle(static_cast<int>(angle));
  out->line = line;
  out->n = n;
  out->anchor = anchor;
  out->wideLength = TextToWide(text, textLength, out->wide, 128);
  return true;
}

int MapRenderer::DrawObjectLabels(CDC* dc, ScreenTransform transform, RECT clip, const MapObjectRecord* record,
                                  std::size_t avail, const char* name) {
  if (dc == nullptr || dc->GetSafeHdc() == nullptr) return -1;
  PreparedLabel label;
  if (!PrepareObjectLabel(transform, record, avail, name, &label) || label.wideLength <= 0) return 0;
  LabelFontHolder& font = GetLabelFont();
  const POINT anchor = label.anchor;
  const WCHAR* wide = label.wide;
  const int wideLength = label.wideLength;

  if (!label.line && labelRun_.dc == dc) {
    // Inside a run the state stays from the previous name; what the DC had
    // before the run stands in for a missing font.
    HDC hdc = dc->GetSafeHdc();
    HGDIOBJ handle = font.Font.GetSafeHandle() != nullptr ? font.Font.GetSafeHandle() : labelRun_.font;
    if (handle != nullptr && ::GetCurrentObject(hdc, OBJ_FONT) != handle) ::SelectObject(hdc, handle);
    if (dc->GetBkMode() != TRANSPARENT) dc->SetBkMode(TRANSPARENT);
    if (dc->GetTextColor() != font.TextColour) dc->SetTextColor(font.TextColour);
    dc->ExtTextOut(anchor.x, anchor.y, 0, nullptr, wide, static_cast<UINT>(wideLength), nullptr);
    return 0;
  }
  if (!label.line) {
    // The handles themselves: the class library's wrapper of the previous
    // font would be a temporary object per label.
    HDC hdc = dc->GetSafeHdc();
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    HGDIOBJ oldFont = font.Font.GetSafeHandle() != nullptr ? ::SelectObject(hdc, font.Font.GetSafeHandle()) : nullptr;
    const COLORREF oldColour = dc->SetTextColor(font.TextColour);
    dc->ExtTextOut(anchor.x, anchor.y, 0, nullptr, wide, static_cast<UINT>(wideLength), nullptr);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    if (oldFont != nullptr) ::SelectObject(hdc, oldFont);
    return 0;
  }
  CurvedLabel runs;
  if (LayOutLine(dc, label, clip, &runs)) DrawLineRuns(dc, runs);
  return 0;
}

bool MapRenderer::LayOutLine(CDC* dc, const PreparedLabel& label, const RECT& clip, CurvedLabel* runs) {
  if (IsSmallScreen() != 0 && GetOsMajorVersion() < 3) return false;
  // Measured with the layer's font, made once. A line not longer than its
  // name holds no copy of it: the layout, which would place nothing, is
  // not begun.
  LabelFontHolder& font = GetLabelFont();
  if (!font.Measure.SetFont(font.LogFont)) return false;
  const POINT* work = WorkPoints();
  const double mx = GetMmPerPixelX(dc), my = GetMmPerPixelY(dc);
  const double nameWidth = font.Measure.Extent(label.wide, label.wideLength).cx / mx;
  if (!(nameWidth > 0.0) || !(nameWidth < LayoutLength(work, label.n, mx, my))) return false;
  LOGFONTW lf = font.LogFont;
  lf.lfEscapement = 0;
  lf.lfOrientation = 0;
  runs->Init(lf, DPoint{mx, my});
  try {
    LayOutCurvedLabel(runs, &font.Measure, mx, my, work, label.n, label.wide, label.wideLength, clip);
  } catch (const std::bad_alloc&) {
    runs->Free();  // a working array could not be had: nothing is drawn
  }
  return true;
}

void MapRenderer::DrawLineRuns(CDC* dc, const CurvedLabel& runs) {
  LabelFontHolder& font = GetLabelFont();
  const COLORREF oldColour = dc->SetTextColor(font.TextColour);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  runs.Draw(dc, &font.Turned);
  dc->SetTextColor(oldColour);
  dc->SetBkMode(oldMode);
}

int MapRenderer::LayOutObjectLabel(CDC* dc, ScreenTransform transform, RECT clip, const MapObjectRecord* record,
                                   std::size_t avail, CurvedLabel* runs) {
  if (runs == nullptr || dc == nullptr || dc->GetSafeHdc() == nullptr) return kLabelNothing;
  PreparedLabel label;
  if (!PrepareObjectLabel(transform, record, avail, nullptr, &label)) return kLabelNothing;
  if (!label.line) return kLabelNotLine;
  if (label.wideLength <= 0 || !LayOutLine(dc, label, clip, runs)) return kLabelUpright;
  return kLabelRuns;
}

void MapRenderer::DrawLaidOutLabel(CDC* dc, int outcome, const CurvedLabel& runs) {
  if (outcome != kLabelUpright && outcome != kLabelRuns) return;
  GetLabelFont().SetAngle(0);
  if (outcome == kLabelRuns && dc != nullptr && dc->GetSafeHdc() != nullptr) DrawLineRuns(dc, runs);
}

int MapRenderer::BeginLabelRun(CDC* dc) {
  EndLabelRun(labelRun_.dc);
  if (dc == nullptr || dc->GetSafeHdc() == nullptr) return 0;
  labelRun_ = LabelRun{dc, ::GetCurrentObject(dc->GetSafeHdc(), OBJ_FONT), dc->GetTextColor(), dc->GetBkMode()};
  return 1;
}

int MapRenderer::EndLabelRun(CDC* dc) {
  if (dc == nullptr || labelRun_.dc != dc) return 0;
  HDC hdc = dc->GetSafeHdc();
  if (labelRun_.font != nullptr && ::GetCurrentObject(hdc, OBJ_FONT) != labelRun_.font) {
    ::SelectObject(hdc, labelRun_.font);
  }
  if (dc->GetTextColor() != labelRun_.colour) dc->SetTextColor(labelRun_.colour);
  if (dc->GetBkMode() != labelRun_.mode) dc->SetBkMode(labelRun_.mode);
  labelRun_ = LabelRun{};
  return 1;
}
