// The scene drawn by the GDI engine and by cairo.
#pragma once

#include <cairo.h>

#include "bench/raster/scene.h"
#include "platform/gdi/wingdi.h"

namespace bench {

// A memory DC over a screen-sized colour bitmap, with the scene's pattern.
class GdiTarget {
 public:
  GdiTarget(int width, int height, const Scene& scene);
  ~GdiTarget();
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  HBITMAP pattern() const { return pattern_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HBITMAP pattern_;
  HGDIOBJ old_;
};

// The parts of the scene, each drawn on its own for a figure of its own:
// the background fill, the areas, the streets, the upright labels and the
// turned labels (kParts); the scene draws all labels in their order.
enum class Part { Fill, Areas, Lines, FlatLabels, RotatedLabels, Labels };
constexpr Part kParts[] = {Part::Fill, Part::Areas, Part::Lines, Part::FlatLabels, Part::RotatedLabels};
const char* PartName(Part part);

// Draws the scene as the map does: per layer a pen and brush are made,
// selected, used and deleted; per label a font is made.
void DrawGdi(const GdiTarget& target, const Scene& scene);
void DrawGdiPart(const GdiTarget& target, const Scene& scene, Part part);

class CairoTarget {
 public:
  CairoTarget(int width, int height, const Scene& scene);
  ~CairoTarget();
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  cairo_pattern_t* pattern() const { return pattern_; }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  cairo_surface_t* patternSurface_;
  cairo_pattern_t* pattern_;
};

// The same scene through cairo with antialiasing off.
void DrawCairo(const CairoTarget& target, const Scene& scene);
void DrawCairoPart(const CairoTarget& target, const Scene& scene, Part part);

// Starts a new path through the points, each moved by `offset` in x and y,
// closed when asked.
void TracePath(cairo_t* cr, const std::vector<POINT>& pts, double offset, bool close);

}  // namespace bench
