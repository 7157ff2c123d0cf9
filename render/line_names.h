// Names written along lines: the line is smoothed, the name is repeated as
// often as it fits, each copy reads from left to right, and it is cut into
// runs that fit the segments (at word boundaries where it can, spreading
// words or letters where it must). Each run turns with its segment.
//
// The layout works in millimetres: a screen point (x, y) becomes
// (x / mx, y / my), mx and my being the millimetres per pixel of the DC.
#pragma once

#include <vector>

#include "core/dgeometry.h"
#include "platform/gdi/gdi_types.h"

class CDC;
class CurvedLabel;
class TurnedFonts;

// Text extents for the layout: what the device measures with the label font
// selected (no kerning: the extents add up as the drawing does).
class LabelTextMeasure {
 public:
  virtual ~LabelTextMeasure() = default;
  // Width and height in pixels of text[0..count).
  virtual SIZE Extent(const WCHAR* text, int count) = 0;
  // The font's average character width in pixels.
  virtual int AverageCharWidth() = 0;
};

// Measures with whatever font is selected into the DC.
class DeviceTextMeasure : public LabelTextMeasure {
 public:
  explicit DeviceTextMeasure(HDC dc) : dc_(dc) {}
  SIZE Extent(const WCHAR* text, int count) override;
  int AverageCharWidth() override;

 private:
  HDC dc_;
};

// Measures with an upright font of its own, selected once into a memory DC
// of its own: one font for many names.
class FontTextMeasure : public LabelTextMeasure {
 public:
  FontTextMeasure() = default;
  FontTextMeasure(const FontTextMeasure&) = delete;
  FontTextMeasure& operator=(const FontTextMeasure&) = delete;
  ~FontTextMeasure() override;
  // Measures with the font of lf, its escapement and orientation taken as
  // 0: made when it differs from the last one. False (and nothing
  // measured) when it cannot be made.
  bool SetFont(const LOGFONTW& lf);
  bool Ready() const { return font_ != nullptr; }
  SIZE Extent(const WCHAR* text, int count) override;
  int AverageCharWidth() override { return average_; }

 private:
  void Release();
  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  int average_ = 0;
  LOGFONTW made_{};  // upright
};

// The largest coordinate magnitude of the points; HUGE_VAL when one is not
// finite or above 1e100.
double LineExtent(const DPoint* points, std::size_t n);

// The layout's two smoothing passes over its points (millimetres); both
// only drop points. extent is LineExtent of the points or of a line they
// were taken from (a larger one gives the same points, a little slower);
// below 0 the pass finds it.
// The inner points of runs of segments shorter than minSegment are dropped
// where they stay within tol of the chord from the run's start to the
// farthest point of the run that keeps them so.
void SmoothShortRuns(std::vector<DPoint>& points, double minSegment, double tol, double extent = -1.0);
// For every point kept, the points up to the farthest later point whose
// chord keeps them all within tol are dropped.
void SmoothAllVertices(std::vector<DPoint>& points, double tol, double extent = -1.0);

// The length of the line's n screen points in the layout's millimetres. A
// name whose width is not below it gets no copy on the line.
double LayoutLength(const POINT* points, int n, double mx, double my);

// Lays the name out along the line's n screen points and adds its runs to
// label (which has been given the font and the scale (mx, my)); runs whose
// box misses the clip rectangle are left out. Nothing is added when the
// name does not fit.
void LayOutCurvedLabel(CurvedLabel* label, LabelTextMeasure* measure, double mx, double my, const POINT* points,
                       int n, const WCHAR* name, int length, const RECT& clip);

// Writes the name along the line on dc. The caller has set the text colour
// and a transparent background. font is the label font's description (its
// escapement and orientation are taken as 0 for measuring); the clip
// rectangle is in pixels. measure, when given, replaces the device's
// measurements (and the measuring font is not made); turned, when given,
// keeps the fonts of the runs' angles for the next names.
void DrawCurvedLabel(HDC dc, double mx, double my, const POINT* points, int n, const LOGFONTW& font,
                     const WCHAR* name, int length, const RECT& clip, LabelTextMeasure* measure = nullptr,
                     TurnedFonts* turned = nullptr);
void DrawCurvedLabel(CDC* dc, double mx, double my, const POINT* points, int n, const LOGFONTW& font,
                     const WCHAR* name, int length, const RECT& clip, LabelTextMeasure* measure = nullptr,
                     TurnedFonts* turned = nullptr);
