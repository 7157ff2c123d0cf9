/*
 * Renders the bench scene with cairo into an RGB24 image surface, as the counterpart of the GDI
 * drawing. A target owns the surface, the drawing context and an 8 x 8 tiling pattern, and a part
 * is drawn by setting state on that one shared context. State stays set between calls, so every
 * part first chooses its own operator and colours and can be drawn alone or repeatedly.
 */
#include <numbers>

#include "bench/raster/draw.h"

namespace bench {

namespace {

void SetColor(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

}  // namespace

// Reads the first point unconditionally, so the list must not be empty. Cairo's whole coordinates
// lie on pixel corners; an offset of 0.5 moves point 10 to 10.5, the centre of pixel 10.
void TracePath(cairo_t* cr, const std::vector<POINT>& pts, double offset, bool close) {
  cairo_new_path(cr);
  cairo_move_to(cr, pts[0].x + offset, pts[0].y + offset);
  for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x + offset, pts[i].y + offset);
  if (close) cairo_close_path(cr);
}

CairoTarget::CairoTarget(int width, int height, const Scene& scene) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cr_ = cairo_create(surface_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  // Text ignores the context's antialias setting, so it is turned off through font options too;
  // the context keeps its own copy.
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr_, fo);
  cairo_font_options_destroy(fo);
  cairo_select_font_face(cr_, "DejaVu Sans Condensed", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  patternSurface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
  // Direct pixel writes must stand between this flush and the mark_dirty below; cairo chooses the
  // stride.
  cairo_surface_flush(patternSurface_);
  unsigned char* data = cairo_image_surface_get_data(patternSurface_);
  const int stride = cairo_image_surface_get_stride(patternSurface_);
  for (int y = 0; y < 8; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < 8; ++x) row[x] = scene.pattern[y * 8 + x];
  }
  cairo_surface_mark_dirty(patternSurface_);
  pattern_ = cairo_pattern_create_for_surface(patternSurface_);
  cairo_pattern_set_extend(pattern_, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern_, CAIRO_FILTER_NEAREST);
}

CairoTarget::~CairoTarget() {
  cairo_pattern_destroy(pattern_);
  cairo_surface_destroy(patternSurface_);
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void DrawCairoPart(const CairoTarget& target, const Scene& scene, Part part) {
  cairo_t* cr = target.cr();
  switch (part) {
    case Part::Fill:
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      break;
    case Part::Areas:
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      for (const AreaLayer& layer : scene.areaLayers) {
        // Multiply is close to GDI's bitwise AND but not equal: 0x80 over 0x80 gives about 0x40
        // here, 0x80 there.
        cairo_set_operator(cr, layer.fill == Fill::Darken ? CAIRO_OPERATOR_MULTIPLY : CAIRO_OPERATOR_OVER);
        for (const auto& a : layer.areas) {
          TracePath(cr, a, 0.5, true);
          // Set per area, because stroking the previous outline left the line colour as the
          // source.
          if (layer.fill == Fill::Pattern) {
            cairo_set_source(cr, target.pattern());
          } else {
            SetColor(cr, layer.fillColor);
          }
          if (layer.lineWidth > 0) {
            cairo_fill_preserve(cr);
            SetColor(cr, layer.lineColor);
            cairo_set_line_width(cr, layer.lineWidth);
            cairo_stroke(cr);
          } else {
            cairo_fill(cr);
          }
        }
      }
      break;
    case Part::Lines:
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      for (const StreetLayer& layer : scene.streetLayers) {
        SetColor(cr, layer.color);
        cairo_set_line_width(cr, layer.width);
        for (const auto& l : layer.lines) {
          TracePath(cr, l, 0.5, false);
          cairo_stroke(cr);
        }
      }
      break;
    case Part::Labels:
    case Part::FlatLabels:
    case Part::RotatedLabels:
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      cairo_set_source_rgb(cr, 0x20 / 255.0, 0x20 / 255.0, 0x20 / 255.0);
      for (const Label& l : scene.labels) {
        if (part != Part::Labels && (l.escapement != 0) != (part == Part::RotatedLabels)) continue;
        // The escapement counts tenths of a degree anticlockwise while cairo's angles turn
        // clockwise with y down, so 300 becomes -30 degrees. The baseline offset comes after the
        // rotation so that it turns with the text; save and restore keep the turn from reaching
        // the next label.
        cairo_save(cr);
        cairo_set_font_size(cr, l.height * 0.85);
        cairo_translate(cr, l.at.x, l.at.y);
        cairo_rotate(cr, -l.escapement / 10.0 * std::numbers::pi / 180.0);
        cairo_move_to(cr, 0, l.height * 0.8);
        cairo_show_text(cr, l.utf8.c_str());
        cairo_restore(cr);
      }
      break;
  }
  cairo_surface_flush(target.surface());
}

void DrawCairo(const CairoTarget& target, const Scene& scene) {
  for (Part part : {Part::Fill, Part::Areas, Part::Lines, Part::Labels}) DrawCairoPart(target, scene, part);
}

}  // namespace bench
