/*
 * Replays a recorded list of GDI drawing calls through Cairo and, separately, copies a surface
 * along a chain of others. CairoReplay takes over the calls and snapshots the bitmaps they read
 * while it is constructed, so the source device contexts must still exist then. After that Clear
 * whitens the target and Draw runs the whole list, as often as wanted. The surfaces for bitmaps
 * and icons are cached and released with the object. CairoCopies keeps one context per surface and
 * uses them in order.
 */
#include "bench/drawing_pass/cairo_replay.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <utility>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/text/utf.h"

namespace bench {

namespace {

void SetColour(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Pixel centres, as the engine samples them.
void Trace(cairo_t* cr, const std::vector<POINT>& pts, bool close) {
  // The old path is dropped before the test for an empty list, so nothing is left over for a later
  // fill or stroke.
  cairo_new_path(cr);
  if (pts.empty()) return;
  cairo_move_to(cr, pts[0].x + 0.5, pts[0].y + 0.5);
  for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
  if (close) cairo_close_path(cr);
}

bool HasPen(const gdi::DrawCall& c) { return c.pen.lopnStyle != PS_NULL; }
bool HasBrush(const gdi::DrawCall& c) { return c.brush.lbStyle != BS_NULL; }

void Stroke(cairo_t* cr, const gdi::DrawCall& c, bool preserve) {
  SetColour(cr, c.pen.lopnColor);
  // A GDI pen of width 0 still draws one pixel, while a Cairo line of width 0 draws nothing.
  cairo_set_line_width(cr, std::max<LONG>(1, c.pen.lopnWidth.x));
  if (preserve) {
    cairo_stroke_preserve(cr);
  } else {
    cairo_stroke(cr);
  }
}

// The path traced, filled with the brush and outlined with the pen.
void FillAndStroke(cairo_t* cr, const gdi::DrawCall& c) {
  cairo_set_fill_rule(cr, c.fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  if (HasBrush(c)) {
    SetColour(cr, c.brush.lbColor);
    // Cairo's plain fill uses up the path, so it is preserved when the outline still needs it.
    if (HasPen(c)) {
      cairo_fill_preserve(cr);
    } else {
      cairo_fill(cr);
    }
  }
  if (HasPen(c)) Stroke(cr, c, false);
  // With neither brush nor pen the path would remain, and SetPixel, which starts no new path,
  // would fill it too.
  cairo_new_path(cr);
}

// Right and bottom are exclusive: 10 to 14 covers four pixels. The edges lie on whole coordinates,
// unlike the half-pixel points of Trace.
void BoxPath(cairo_t* cr, const RECT& r) {
  cairo_new_path(cr);
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Cairo has no bitwise operators. These agree with AND, OR and XOR where one side's channel is 0
// or 255, as in black and white masks: 255 XOR 40 and the difference of the two are both 215.
// Other codes copy.
cairo_operator_t BlitOperator(DWORD rop) {
  switch (rop) {
    case SRCAND: return CAIRO_OPERATOR_MULTIPLY;
    case SRCPAINT: return CAIRO_OPERATOR_LIGHTEN;
    case SRCINVERT: return CAIRO_OPERATOR_DIFFERENCE;
    default: return CAIRO_OPERATOR_SOURCE;
  }
}

}  // namespace

CairoReplay::CairoReplay(int width, int height, std::vector<gdi::DrawCall> calls) : calls_(std::move(calls)) {
  target_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cr_ = cairo_create(target_);
  // Without smoothing a pixel is either painted or left alone, as in GDI; the font options below
  // do the same for text.
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr_, fo);
  cairo_font_options_destroy(fo);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  // Fills the cache now, so the pixel copying is not part of Draw. Later changes to a source
  // bitmap are not seen.
  for (const gdi::DrawCall& c : calls_) {
    if (c.op == gdi::DrawOp::BitBlt || c.op == gdi::DrawOp::StretchBlt) SourceFor(c);
  }
}

CairoReplay::~CairoReplay() {
  for (auto& [dc, s] : sources_) cairo_surface_destroy(s);
  for (auto& [size, s] : icons_) cairo_surface_destroy(s);
  cairo_destroy(cr_);
  cairo_surface_destroy(target_);
}

// The map keeps ownership of the surface returned, so callers must not destroy it. The key is the
// recorded object pointer.
cairo_surface_t* CairoReplay::SourceFor(const gdi::DrawCall& c) {
  auto it = sources_.find(c.object);
  if (it != sources_.end()) return it->second;
  gdi::Surface pixels{};
  cairo_surface_t* s = nullptr;
  if (c.object != nullptr && gdi::GetDCSurface(static_cast<HDC>(const_cast<void*>(c.object)), &pixels)) {
    s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height);
    // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < pixels.height; ++y) {
      // Copied row by row because the two strides can differ; both sides use 4 bytes a pixel.
      std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, pixels.pixels + static_cast<std::ptrdiff_t>(y) * pixels.stride,
                  static_cast<std::size_t>(pixels.width) * 4);
    }
    cairo_surface_mark_dirty(s);
  } else {
    // A monochrome mask: a surface of the size read.
    s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max<LONG>(1, c.source.right),
                                   std::max<LONG>(1, c.source.bottom));
  }
  sources_[c.object] = s;
  return s;
}

void CairoReplay::Clear() {
  // Replaces whatever was there. Draw sets the operator anew for each call, so this one does not
  // carry over.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_paint(cr_);
}

void CairoReplay::Draw() {
  cairo_t* cr = cr_;
  for (const gdi::DrawCall& c : calls_) {
    // R2_MASKPEN ANDs the pen with the target, which multiplying imitates; the other modes simply
    // paint over.
    cairo_set_operator(cr, c.rop2 == R2_MASKPEN ? CAIRO_OPERATOR_MULTIPLY : CAIRO_OPERATOR_OVER);
    switch (c.op) {
      case gdi::DrawOp::LineTo:
      case gdi::DrawOp::Polyline:
        // Leaves before tracing, as a path without a stroke would stay in the context.
        if (!HasPen(c)) break;
        Trace(cr, c.points, false);
        Stroke(cr, c, false);
        break;
      case gdi::DrawOp::Polygon:
        Trace(cr, c.points, true);
        FillAndStroke(cr, c);
        break;
      case gdi::DrawOp::Rectangle:
      case gdi::DrawOp::RoundRect:
        BoxPath(cr, c.rect);
        FillAndStroke(cr, c);
        break;
      case gdi::DrawOp::Ellipse: {
        const double w = c.rect.right - c.rect.left, h = c.rect.bottom - c.rect.top;
        cairo_new_path(cr);
        // Scaling by 0 would put the context into an error state, after which Cairo ignores
        // further drawing.
        if (w > 0 && h > 0) {
          cairo_save(cr);
          cairo_translate(cr, c.rect.left + w / 2, c.rect.top + h / 2);
          cairo_scale(cr, w / 2, h / 2);
          cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
          // Restored before the outline is drawn: the path keeps its shape, but the pen's width is
          // not stretched. A box of 40 x 20 scales the unit circle by 20 and 10.
          cairo_restore(cr);
        }
        FillAndStroke(cr, c);
        break;
      }
      case gdi::DrawOp::SetPixel:
        SetColour(cr, c.color);
        cairo_rectangle(cr, c.points[0].x, c.points[0].y, 1, 1);
        cairo_fill(cr);
        break;
      case gdi::DrawOp::FillRect:
      case gdi::DrawOp::PatBlt:
        SetColour(cr, c.brush.lbColor);
        BoxPath(cr, c.rect);
        cairo_fill(cr);
        break;
      case gdi::DrawOp::BitBlt:
      case gdi::DrawOp::StretchBlt: {
        cairo_surface_t* source = SourceFor(c);
        const double w = c.rect.right - c.rect.left, h = c.rect.bottom - c.rect.top;
        const double sw = c.source.right - c.source.left, sh = c.source.bottom - c.source.top;
        if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) break;
        cairo_save(cr);
        cairo_set_operator(cr, BlitOperator(c.rop));
        cairo_rectangle(cr, c.rect.left, c.rect.top, w, h);
        // Keeps the parts of the source outside the rectangle read from being painted.
        cairo_clip(cr);
        cairo_translate(cr, c.rect.left, c.rect.top);
        cairo_scale(cr, w / sw, h / sh);
        // The offset is in source pixels because the scale is already set. Reading 16 pixels from
        // column 16 into a width of 32 scales by 2 and moves the source 32 target pixels left, so
        // column 16 lands on the left edge.
        cairo_set_source_surface(cr, source, -c.source.left, -c.source.top);
        // The filter belongs to the pattern made by the line above, so it has to be set again for
        // each blit.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        break;
      }
      case gdi::DrawOp::DrawIcon: {
        const std::pair<LONG, LONG> size{std::max<LONG>(1, c.rect.right - c.rect.left),
                                         std::max<LONG>(1, c.rect.bottom - c.rect.top)};
        cairo_surface_t*& icon = icons_[size];
        // A new ARGB32 surface is fully transparent: painting it costs a blend of the icon's size
        // and leaves the target's pixels as they were.
        if (icon == nullptr) icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.first, size.second);
        cairo_set_source_surface(cr, icon, c.rect.left, c.rect.top);
        cairo_paint(cr);
        break;
      }
      case gdi::DrawOp::TextOut: {
        if (c.text.empty()) break;
        std::u16string face;
        // The name ends at the first zero or, when it fills the array, at the array's end.
        for (WCHAR ch : c.font.lfFaceName) {
          if (ch == 0) break;
          face.push_back(ch);
        }
        // GDI heights may be negative, which selects by character height instead of cell height;
        // here just the size counts, and 0 becomes 1.
        const double height = std::max(1, std::abs(static_cast<int>(c.font.lfHeight)));
        cairo_save(cr);
        cairo_select_font_face(cr, gdi::SubstituteFaceName(face).c_str(), CAIRO_FONT_SLANT_NORMAL,
                               c.font.lfWeight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, height * 0.85);
        cairo_translate(cr, c.points[0].x, c.points[0].y);
        // Escapement is in tenths of a degree anticlockwise, while Cairo turns clockwise with y
        // pointing down: 900 becomes a quarter turn with a minus sign.
        cairo_rotate(cr, -c.font.lfEscapement / 10.0 * std::numbers::pi / 180.0);
        if (c.bkMode == OPAQUE) {
          cairo_text_extents_t e;
          const std::string text = Utf16ToUtf8(c.text);
          cairo_text_extents(cr, text.c_str(), &e);
          SetColour(cr, c.bkColor);
          // Painted before the text, in the rotated frame, so the background turns with it.
          cairo_rectangle(cr, 0, 0, e.x_advance, height);
          cairo_fill(cr);
        }
        SetColour(cr, c.textColor);
        // Cairo places text by its baseline, so it starts below the recorded point: a height of 20
        // gives font size 17 and a baseline 16 down.
        cairo_move_to(cr, 0, height * 0.8);
        cairo_show_text(cr, Utf16ToUtf8(c.text).c_str());
        cairo_restore(cr);
        break;
      }
    }
  }
  // Completes pending drawing, so the target's pixels can be read directly.
  cairo_surface_flush(target_);
}

CairoCopies::CairoCopies(int width, int height, int count) {
  for (int i = 0; i < count; ++i) {
    surfaces_.push_back(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    contexts_.push_back(cairo_create(surfaces_.back()));
    // Copies replace the old pixels instead of blending with them.
    cairo_set_operator(contexts_.back(), CAIRO_OPERATOR_SOURCE);
  }
}

CairoCopies::~CairoCopies() {
  for (cairo_t* cr : contexts_) cairo_destroy(cr);
  for (cairo_surface_t* s : surfaces_) cairo_surface_destroy(s);
}

// Each surface is filled from the one before it, so the loop's order matters. Pixel sx, sy of the
// source lands at 0, 0. Needs a count of at least 1, as the first context is used without a test.
void CairoCopies::Copy(cairo_surface_t* source, int sx, int sy) {
  cairo_set_source_surface(contexts_[0], source, -sx, -sy);
  cairo_paint(contexts_[0]);
  for (std::size_t i = 1; i < surfaces_.size(); ++i) {
    cairo_set_source_surface(contexts_[i], surfaces_[i - 1], 0, 0);
    cairo_paint(contexts_[i]);
  }
  cairo_surface_flush(surfaces_.back());
}

}  // namespace bench
