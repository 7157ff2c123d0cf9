// The reference for the drawing pass: the calls a pass made, as a recording
// DC kept them, drawn again by cairo's image surface with antialiasing off.
// Only the drawing is timed there: what the pass spends on reading objects,
// transforming them and laying out names is not repeated.
#pragma once

#include <cairo.h>

#include <map>
#include <vector>

#include "platform/gdi/recording_dc.h"

namespace bench {

class CairoReplay {
 public:
  // A target of width x height; the surfaces the recorded blits read are
  // copied from their DCs now (the DCs must still hold their bitmaps).
  CairoReplay(int width, int height, std::vector<gdi::DrawCall> calls);
  ~CairoReplay();
  CairoReplay(const CairoReplay&) = delete;
  CairoReplay& operator=(const CairoReplay&) = delete;

  // Fills the target with white, as the pass clears its surface.
  void Clear();
  // Draws every call onto the target.
  void Draw();
  std::size_t Calls() const { return calls_.size(); }
  cairo_surface_t* Target() const { return target_; }

 private:
  cairo_surface_t* SourceFor(const gdi::DrawCall& c);

  std::vector<gdi::DrawCall> calls_;
  cairo_surface_t* target_;
  cairo_t* cr_;
  std::map<const void*, cairo_surface_t*> sources_;  // by source DC
  std::map<std::pair<LONG, LONG>, cairo_surface_t*> icons_;  // by size
};

// The composition of a pass: copies of whole surfaces, from one image
// surface to the next, as the pass copies its map image to the composed
// surface and that to the window.
class CairoCopies {
 public:
  // count surfaces of width x height.
  CairoCopies(int width, int height, int count);
  ~CairoCopies();
  CairoCopies(const CairoCopies&) = delete;
  CairoCopies& operator=(const CairoCopies&) = delete;
  // Copies source from (sx, sy) into the first surface, that into the
  // second, and so on.
  void Copy(cairo_surface_t* source, int sx = 0, int sy = 0);

 private:
  std::vector<cairo_surface_t*> surfaces_;
  std::vector<cairo_t*> contexts_;
};

}  // namespace bench
