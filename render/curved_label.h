// The runs of a name laid along a line: each a short piece of text with its
// own screen position and angle, kept only when its box touches the clip
// rectangle, and drawn with fonts turned to the runs' angles. With it the small
// integer geometry of the clip test.
//
// Rectangles are {left, top, right, bottom}. RectsIntersect and ExtendRect
// take right and bottom as exclusive; ComputeOutCode and SegmentMeetsRect
// count all four edges as inside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/dgeometry.h"
#include "platform/gdi/gdi_types.h"

class CDC;

// Swaps so that left <= right and top <= bottom.
void NormalizeRect(RECT* rect);
// An all-zero rectangle becomes (x, y, x + 1, y + 1); otherwise it grows to
// take the pixel in.
void ExtendRect(RECT* rect, POINT point);
// a is not empty and b overlaps it (b's own emptiness is not tested).
bool RectsIntersect(const RECT& a, const RECT& b);
// 8 left of, 4 right of, 2 above, 1 below the rectangle.
int ComputeOutCode(std::int32_t x, std::int32_t y, const RECT& rect);
// Cohen-Sutherland in integers, moving only the first end point.
bool SegmentMeetsRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const RECT& rect);

// An integer figure with its bounding rectangle (right and bottom one past
// the largest coordinates, all zero when empty).
class PolyPoints {
 public:
  PolyPoints() = default;
  // As Assign.
  PolyPoints(POINT* points, std::uint32_t n, bool closed, bool close, bool borrow) {
    Assign(points, n, closed, close, borrow);
  }
  PolyPoints(const PolyPoints&) = delete;
  PolyPoints& operator=(const PolyPoints&) = delete;
  ~PolyPoints() { Free(); }

  // n points; the first is repeated at index n when it differs from the last
  // and closed or close is set. Borrowing uses the caller's block (which
  // must have room for the repeated point); otherwise the figure copies the
  // points into a block of its own (a failed allocation leaves it empty).
  void Assign(POINT* points, std::uint32_t n, bool closed, bool close, bool borrow);
  // The outline of a rectangle (normalised first): one point, two points or
  // four corners, right and bottom taken as exclusive; the two- and
  // four-point forms repeat their first point when closed.
  void FromRect(const RECT& rect, bool closed);
  void ComputeBounds();
  void GetBounds(RECT* bounds) const { *bounds = bounds_; }
  // The figure meets the rectangle: the rectangle is not empty, the bounds
  // overlap it, and the figure is one point or one of its edges meets it.
  // A figure that encloses the rectangle without an edge meeting it does
  // not count.
  bool IntersectsRect(const RECT& rect) const;
  // Frees an owned block; everything back to zero.
  void Free();
  void Clear() { Free(); }

  const POINT* Points() const { return points_; }
  std::uint32_t Count() const { return count_; }
  bool Closed() const { return closed_; }

 private:
  POINT* points_ = nullptr;
  RECT bounds_{0, 0, 0, 0};
  std::uint32_t count_ = 0;
  bool closed_ = false;
  bool owns_ = false;
};

// Fonts of one description turned to the angles of runs, made on first use
// and kept until the description changes, so that the names along lines of
// a layer do not make and delete a font for every run. At most kMaxFonts;
// past that the caller makes its own. Used on the thread that made them.
class TurnedFonts {
 public:
  static constexpr std::size_t kMaxFonts = 64;

  TurnedFonts() = default;
  TurnedFonts(const TurnedFonts&) = delete;
  TurnedFonts& operator=(const TurnedFonts&) = delete;
  ~TurnedFonts() { Clear(); }

  // Sets the description (its escapement and orientation taken as 0); a
  // different one deletes the kept fonts, so none of them may be selected
  // in a DC then.
  void Use(const LOGFONTW& font);
  // The font turned to angle (escapement and orientation), kept here; null
  // when it cannot be made or the fonts are full.
  HFONT At(std::int32_t angle);
  // Deletes the kept fonts.
  void Clear();
  std::size_t Count() const { return fonts_.size(); }

 private:
  LOGFONTW font_{};
  std::vector<std::pair<std::int32_t, HFONT>> fonts_;
  std::size_t last_ = 0;  // the one At found last
};

// The runs of one name. Layout coordinates times scale give pixels.
class CurvedLabel {
 public:
  static constexpr std::uint32_t kGrowth = 100;

  CurvedLabel() = default;
  CurvedLabel(const CurvedLabel&) = delete;
  CurvedLabel& operator=(const CurvedLabel&) = delete;
  ~CurvedLabel() { Free(); }

  // Copies the font description and the scale; no runs.
  void Init(const LOGFONTW& font, DPoint scale);
  // Adds the run when its box, a band in layout coordinates from the box's
  // start to its end and halfWidth to the left, touches the clip rectangle
  // on screen; a box that collapses to a line on screen is dropped. The
  // rotation is the reading direction in layout coordinates.
  void AddRunClipped(const WideSegment& box, const Rotation& rotation, const WCHAR* text, int length,
                     const RECT& clip);
  // False only when every point within reach of centre (layout
  // coordinates) lies well outside the clip rectangle on screen, so that
  // AddRunClipped drops any box inside that reach: a cheap test before a
  // box is worked out. True also for screen positions near the 32-bit
  // limits and for values that are not finite.
  bool MayReach(DPoint centre, double reach, const RECT& clip) const;
  // Adds the run without a clip test at the layout position (truncated,
  // scaled, truncated again).
  void AddRun(DPoint position, const Rotation& rotation, const WCHAR* text, int length);
  // Draws every run with a font turned to its angle, from fonts when given;
  // the DC gets its font back.
  void Draw(HDC dc, TurnedFonts* fonts = nullptr) const;
  void Draw(CDC* dc, TurnedFonts* fonts = nullptr) const;
  // Frees the texts and arrays; no runs.
  void Free();

  std::uint32_t Count() const { return count_; }
  std::uint32_t Capacity() const { return capacity_; }
  // Top-left of the run's text on screen; angle in tenths of a degree
  // counter-clockwise, 1..3600; the run's own zero-terminated text.
  POINT Position(std::uint32_t i) const { return positions_[i]; }
  std::int32_t Angle(std::uint32_t i) const { return angles_[i]; }
  const WCHAR* Text(std::uint32_t i) const { return texts_[i]; }
  DPoint Scale() const { return scale_; }
  const LOGFONTW& Font() const { return font_; }

 private:
  // Room for one more run; false when it cannot be had.
  bool Reserve();
  // Stores a run at a screen position; false when memory runs out.
  bool Store(POINT position, const Rotation& rotation, const WCHAR* text, int length);

  DPoint scale_{1.0, 1.0};
  LOGFONTW font_{};
  std::uint32_t count_ = 0;
  POINT* positions_ = nullptr;
  std::int32_t* angles_ = nullptr;
  WCHAR** texts_ = nullptr;
  std::uint32_t capacity_ = 0;
  std::uint32_t growth_ = kGrowth;
  POINT corners_[5]{};
};
