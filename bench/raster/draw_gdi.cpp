/*
 * Draws the scene through GDI calls into a memory DC that a target owns together with its bitmap
 * and pattern. Each layer or label makes its objects, selects them, draws, puts the previous ones
 * back and only then deletes its own, because a selected object must not be deleted. All parts
 * work on the same DC, so a changed raster mode is reset before the next layer.
 */
#include <cstring>

#include "bench/raster/draw.h"

namespace bench {

GdiTarget::GdiTarget(int width, int height, const Scene& scene) {
  // The bitmap is made from the screen DC, since a fresh memory DC holds a monochrome bitmap and
  // would give another monochrome one.
  HDC screen = GetDC(nullptr);
  dc_ = CreateCompatibleDC(screen);
  bitmap_ = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  old_ = SelectObject(dc_, bitmap_);
  pattern_ = CreateBitmap(8, 8, 1, 32, scene.pattern);
}

GdiTarget::~GdiTarget() {
  SelectObject(dc_, old_);
  DeleteObject(bitmap_);
  DeleteObject(pattern_);
  DeleteDC(dc_);
}

const char* PartName(Part part) {
  switch (part) {
    case Part::Fill: return "Fill";
    case Part::Areas: return "Areas";
    case Part::Lines: return "Lines";
    case Part::FlatLabels: return "FlatLabels";
    case Part::RotatedLabels: return "RotatedLabels";
    case Part::Labels: return "Labels";
  }
  return "";
}

void DrawGdiPart(const GdiTarget& target, const Scene& scene, Part part) {
  HDC dc = target.dc();
  switch (part) {
    case Part::Fill: {
      const RECT all{0, 0, scene.width, scene.height};
      FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      break;
    }
    case Part::Areas:
      for (const AreaLayer& layer : scene.areaLayers) {
        // Polygon outlines with whatever pen is selected, so a layer without a line width needs a
        // null pen.
        HPEN pen =
            layer.lineWidth > 0 ? CreatePen(PS_SOLID, layer.lineWidth, layer.lineColor) : CreatePen(PS_NULL, 1, 0);
        HBRUSH brush =
            layer.fill == Fill::Pattern ? CreatePatternBrush(target.pattern()) : CreateSolidBrush(layer.fillColor);
        HGDIOBJ op = SelectObject(dc, pen);
        HGDIOBJ ob = SelectObject(dc, brush);
        // R2_MASKPEN ANDs the colour with the surface: 0xC0 on 0x90 leaves 0x80.
        SetROP2(dc, layer.fill == Fill::Darken ? R2_MASKPEN : R2_COPYPEN);
        for (const auto& a : layer.areas) Polygon(dc, a.data(), static_cast<int>(a.size()));
        SetROP2(dc, R2_COPYPEN);
        SelectObject(dc, op);
        SelectObject(dc, ob);
        DeleteObject(pen);
        DeleteObject(brush);
      }
      break;
    case Part::Lines:
      for (const StreetLayer& layer : scene.streetLayers) {
        HPEN pen = CreatePen(PS_SOLID, layer.width, layer.color);
        HGDIOBJ op = SelectObject(dc, pen);
        for (const auto& l : layer.lines) Polyline(dc, l.data(), static_cast<int>(l.size()));
        SelectObject(dc, op);
        DeleteObject(pen);
      }
      break;
    case Part::Labels:
    case Part::FlatLabels:
    case Part::RotatedLabels:
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(0x20, 0x20, 0x20));
      for (const Label& l : scene.labels) {
        // Labels takes every label; otherwise an escapement of 300 is skipped for FlatLabels and
        // drawn for RotatedLabels.
        if (part != Part::Labels && (l.escapement != 0) != (part == Part::RotatedLabels)) continue;
        LOGFONTW lf{};
        lf.lfHeight = l.height;
        lf.lfWeight = FW_NORMAL;
        lf.lfEscapement = lf.lfOrientation = l.escapement;
        // The sizeof counts the closing null, so the copied face name is terminated.
        std::memcpy(lf.lfFaceName, u"Tahoma", sizeof(u"Tahoma"));
        HFONT font = CreateFontIndirectW(&lf);
        HGDIOBJ of = SelectObject(dc, font);
        ExtTextOutW(dc, l.at.x, l.at.y, 0, nullptr, l.text.data(), static_cast<UINT>(l.text.size()), nullptr);
        SelectObject(dc, of);
        DeleteObject(font);
      }
      break;
  }
}

void DrawGdi(const GdiTarget& target, const Scene& scene) {
  for (Part part : {Part::Fill, Part::Areas, Part::Lines, Part::Labels}) DrawGdiPart(target, scene, part);
}

}  // namespace bench
