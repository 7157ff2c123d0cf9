// The base of every panel drawn over the map (turn box, GPS gauge, zoom
// slider, scale bar, text line, buttons, bookmark pointer) as the lower
// subsystems reach it: the fields every panel has and its eleven
// operations, whose defaults behave as a panel that draws nothing and takes
// no input.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_types.h"

class CDC;
class MapEngine;
class MapHost;
class MapRendererBase;
struct RotatedTransform;
struct SettingsPair;

// Panel types.
inline constexpr std::int32_t kPanelGuide = 1;
inline constexpr std::int32_t kPanelGpsGauge = 2;
inline constexpr std::int32_t kPanelZoomSlider = 3;
inline constexpr std::int32_t kPanelScaleBar = 4;
inline constexpr std::int32_t kPanelTextLine = 5;
inline constexpr std::int32_t kPanelButton = 6;
inline constexpr std::int32_t kPanelArrow = 7;

// The bookmark pointer's target, 66 packed bytes: the first 64 are those of
// a PointRecord, its role that of the record.
#pragma pack(push, 1)
struct PanelTarget {
  std::int32_t x = 0;  // world units
  std::int32_t y = 0;
  std::int16_t sign = 0;
  char name[54] = {};  // 8-bit text, at most 53 and a terminator
  std::int8_t role = 2;
  std::int8_t spare = 0;
};
#pragma pack(pop)
static_assert(sizeof(PanelTarget) == 66, "a panel target is 66 bytes");

// One layout rectangle of a panel: screen pixels and the shown flag.
struct PanelLayout {
  std::int32_t X1 = 0;
  std::int32_t Y1 = 0;
  std::int32_t DX = 80;
  std::int32_t DY = 80;
  std::int32_t Show = 1;
};

class ScreenPanelBase {
 public:
  static constexpr int kLayoutCount = 6;

  ScreenPanelBase() = default;
  ScreenPanelBase(const ScreenPanelBase&) = default;
  ScreenPanelBase& operator=(const ScreenPanelBase&) = default;
  virtual ~ScreenPanelBase() = default;

  // 1 when the point lies on the panel, its right and bottom edges included.
  virtual int HitTest(int x, int y) { return X1 <= x && x <= X1 + DX && Y1 <= y && y <= Y1 + DY ? 1 : 0; }
  // Draws the panel through the renderer; the four integers come from the
  // drawing pass; transform is the heading-up rotation or none.
  virtual int Draw(CDC* /*dc*/, MapRendererBase* /*renderer*/, int /*a*/, int /*b*/, int /*c*/, int /*d*/,
                   double /*zoom*/, const RotatedTransform* /*transform*/) {
    return -1;
  }
  virtual int OnTap(CDC* /*dc*/, int /*x*/, int /*y*/) { return 0; }
  virtual int GetMove() { return Move; }
  // Reads (read non-zero) or writes the panel's settings keys; -1 without
  // a settings pair. The panel list reads and writes every panel's keys
  // through PanelSettings (ui/panel_settings.h), which the panels of ui/
  // also give here.
  virtual int PanelSettings(SettingsPair* settings, int /*read*/) { return settings == nullptr ? -1 : 0; }
  // 1 when the panel takes the following pen moves.
  virtual int OnPenDown(int /*x*/, int /*y*/) { return 0; }
  virtual int OnPenMove(int /*x*/, int /*y*/) { return 0; }
  virtual int OnPenUp(int /*x*/, int /*y*/) { return 0; }
  virtual int IsDragging() { return 0; }
  // The bookmark pointer's target record, none for other panels.
  virtual PanelTarget* GetTarget() { return nullptr; }
  // The turn panel's own object, none for other panels.
  virtual ScreenPanelBase* GetGuideBox() { return nullptr; }
  // The guide box's small size ("DXb", "DYb"): 0, or -1 for a panel that
  // has none (nothing read or written).
  virtual int GetSmallSize(std::int32_t* /*dx*/, std::int32_t* /*dy*/) { return -1; }
  virtual int SetSmallSize(std::int32_t /*dx*/, std::int32_t /*dy*/) { return -1; }
  // The map view's host, handed to the panels that work through it (the
  // zoom slider and the buttons) each time the view paints; the others
  // ignore it.
  virtual void SetHost(MapHost* /*host*/) {}

  PanelLayout Layouts[kLayoutCount];
  std::int32_t Type = 0;
  std::int32_t Index = 0;  // instance number; part of the settings prefix
  std::int32_t IndZ = 0;   // place in the panel list, 0 on top
  std::int32_t Show = 1;
  std::int32_t Move = 0;
  std::int32_t Val = 0;
  std::int32_t Stat = 0;
  std::int32_t X1 = 0;
  std::int32_t Y1 = 0;
  std::int32_t DX = 80;
  std::int32_t DY = 80;
  std::int32_t Alpha = 200;
  std::int32_t Bound = 1;
  std::int32_t Cross = 1;
  COLORREF Color1 = 0x0000FF;
  COLORREF Color2 = 0x4040FF;
  COLORREF Color3 = 0xFFFFFF;
  std::int32_t Fill = 0;
  std::int32_t PercentX = 100;  // screen scale in percent of 96 dpi
  std::int32_t PercentY = 100;
  std::int32_t HintShown = 0;
  MapEngine* Engine = nullptr;  // owner engine, set by the engine
};
