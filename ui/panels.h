// The panels the engine owns over the map (the turn panel is the guide's,
// the buttons are ui/button_panel.h): GPS gauge, zoom slider, current-scale
// bar, text line and bookmark pointer, each with its type's defaults (96-dpi
// pixels until the settings are read), its drawing and, for the slider, its
// taps and pen. Engine is set by the engine; the slider works through the
// view's MapHost, handed to it at every paint.
//
// Defined in ui/panels.cpp, the slider in ui/zoom_slider_panel.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/text/wintypes.h"
#include "ui/screen_panel.h"

class MapEngine;
class MapHost;

// Type 2: the satellites in view and with signal as a bar of segments.
class GpsGaugePanel : public ScreenPanel {
 public:
  GpsGaugePanel();
  // Nothing without the engine's receiver status or a renderer.
  int Draw(CDC* dc, MapRendererBase* renderer, int a, int b, int c, int d, double zoom,
           const RotatedTransform* transform) override;

  std::int32_t Segments = 12;
};

// Type 3: the zoom between the view's lower limit A and its fit zoom B on a
// logarithmic track between two end zones of CapPercent of the height each;
// the end zones halve and double the zoom, the knob can be dragged.
class ZoomSliderPanel : public ScreenPanel {
 public:
  ZoomSliderPanel();

  int Draw(CDC* dc, MapRendererBase* renderer, int a, int b, int c, int d, double zoom,
           const RotatedTransform* transform) override;
  int OnTap(CDC* dc, int x, int y) override;
  int OnPenDown(int x, int y) override;
  int OnPenMove(int x, int y) override;
  int OnPenUp(int x, int y) override;
  int IsDragging() override { return Dragging; }
  void SetHost(MapHost* host) override { Host = host; }

  // The zoom that a knob centred at screen y = position stands for, within
  // [A, B]; 1.0 without a host, the host's zoom (within [A, B]) when the
  // panel is too low for a track.
  double PositionToScale(int position);

  // The end zones' height in pixels and the track's length (below 1: the
  // panel has no track).
  std::int64_t CapHeight() const;
  std::int64_t TrackLength() const;

  MapHost* Host = nullptr;
  std::int32_t CapPercent = 15;
  std::int32_t Position = 15;  // screen y of the knob while it is dragged
  std::int32_t KnobLeft = -1;  // the knob as last drawn
  std::int32_t KnobTop = -1;
  std::int32_t KnobRight = -1;
  std::int32_t KnobBottom = -1;
  std::int32_t Dragging = 0;

 private:
  // A and B of the host: A at least 0.001, B at least A.
  void Limits(double* low, double* high);
  // The zoom at position y along the track, not limited; t as the track
  // counts it.
  double TrackZoom(int y, double low, double high);
  // The slider drawn through the renderer with the top or bottom sign in
  // the given colour.
  int DrawSlider(CDC* dc, MapRendererBase* renderer, double zoom, COLORREF plus, COLORREF minus);
};

// Type 4: how many metres 10 mm of the screen show at the zoom drawn; the
// box takes its size from the screen's millimetres at every drawing.
class ScaleBarPanel : public ScreenPanel {
 public:
  ScaleBarPanel();
  int Draw(CDC* dc, MapRendererBase* renderer, int a, int b, int c, int d, double zoom,
           const RotatedTransform* transform) override;
};

// Type 5: one line of text, the status texts among others.
class TextLinePanel : public ScreenPanel {
 public:
  static constexpr int kTextSize = 255;

  TextLinePanel();
  int Draw(CDC* dc, MapRendererBase* renderer, int a, int b, int c, int d, double zoom,
           const RotatedTransform* transform) override;

  // At most 254 characters of the text (none empties it). 0.
  int SetText(const WCHAR* text);
  // The line in the interface font of the status bar; nothing without dc
  // or renderer.
  int DrawLine(CDC* dc, MapRendererBase* renderer);

  WCHAR Text[kTextSize] = {};
};

// Type 7: direction and distance from the GPS position to a chosen
// bookmark.
class ArrowPanel : public ScreenPanel {
 public:
  ArrowPanel();
  int Draw(CDC* dc, MapRendererBase* renderer, int a, int b, int c, int d, double zoom,
           const RotatedTransform* transform) override;
  PanelTarget* GetTarget() override { return &Target; }

  PanelTarget Target;
};

// The direction from the +x axis, counter-clockwise, of (dx, dy) in whole
// degrees 0..359 (straight ahead, dx 0 and dy > 0, is 90).
int PointerAngle(double dx, double dy);

// A panel of one of the engine's types (kPanelGpsGauge, kPanelZoomSlider,
// kPanelScaleBar, kPanelTextLine, kPanelArrow), none for another.
std::unique_ptr<ScreenPanelBase> MakeScreenPanel(int type);
