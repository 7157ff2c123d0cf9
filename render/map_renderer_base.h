// The operations of the map renderer in their fixed order, with empty
// defaults: the interface through which the map engine and the drawing code
// hold a renderer. MapRenderer (render/map_renderer.h) is the working one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/geometry.h"
#include "mapdata/transform_records.h"
#include "platform/gdi/afxgdi.h"

class BarChartArray;
class LayerRecord;
class OverlayItemArray;
class PointRecordArray;
struct GuideState;
struct MapObjectRecord;
struct OverlayItem;

// Button icons by action code: the large (32 x 32 at 96 dpi) and small
// (16 x 16) icon and the large icon's size after scaling (0 x 0 without one).
struct IconEntry {
  HICON Large;
  HICON Small;
  std::int32_t Width;
  std::int32_t Height;
};

struct IconTable {
  static constexpr int kCapacity = 96;
  IconEntry Entries[kCapacity] = {};
  std::int32_t Count = 0;
};

// Rectangles are left, top, right, bottom in pixels of the DC given unless
// said otherwise; world points are two int32 (x, y) in map units.
class MapRendererBase {
 public:
  // Releases the surfaces; 0.
  virtual int Close() { return 0; }
  virtual ~MapRendererBase() = default;
  // Close; fills the icon table and loads the marker icon (once); with a
  // non-zero flag makes the surfaces and returns that result, else 0.
  virtual int Init(int /*createSurfaces*/) { return 0; }
  // A point sign in a box; 0 drawn or nothing to draw, -1 for an unknown code.
  virtual int DrawSign(CDC* /*dc*/, int /*code*/, int /*left*/, int /*top*/, int /*right*/, int /*bottom*/,
                       COLORREF /*colour*/) {
    return -1;
  }
  // Background colour of surface 0.
  virtual int SetBackColor(COLORREF /*colour*/) { return -1; }
  virtual COLORREF GetBackColor() { return static_cast<COLORREF>(-1); }
  // The car symbol or a direction arrow at a world point, turned by angle
  // (radians, counter-clockwise).
  virtual int DrawCarSymbolAt(CDC* /*dc*/, ScreenTransform /*transform*/, int /*kind*/, COLORREF /*colour1*/,
                              COLORREF /*colour2*/, const std::int32_t* /*point*/, int /*width*/, int /*height*/,
                              double /*angle*/) {
    return -1;
  }
  // The item's sign with the item's own pen and brush.
  virtual int DrawStyledSign(CDC* /*dc*/, const OverlayItem* /*item*/, int /*left*/, int /*top*/, int /*right*/,
                             int /*bottom*/) {
    return -1;
  }
  virtual int DrawGuidanceScreen(CDC* /*dc*/, const GuideState* /*state*/, int /*left*/, int /*top*/,
                                 int /*right*/, int /*bottom*/) {
    return -1;
  }
  virtual int DrawGuidanceBox(CDC* /*dc*/, const GuideState* /*state*/, int /*left*/, int /*top*/, int /*right*/,
                              int /*bottom*/, COLORREF /*background*/, COLORREF /*arrow*/, COLORREF /*text*/,
                              int /*noFrame*/, int /*cross*/) {
    return -1;
  }
  virtual int DrawManoeuvreBox(CDC* /*dc*/, const GuideState* /*state*/, int /*left*/, int /*top*/,
                               int /*right*/, int /*bottom*/) {
    return -1;
  }
  virtual int DrawBookmarkBox(CDC* /*dc*/, const WCHAR* /*name*/, int /*angle*/, int /*distance*/, int /*left*/,
                              int /*top*/, int /*right*/, int /*bottom*/, COLORREF /*background*/,
                              COLORREF /*arrow*/, COLORREF /*text*/, int /*noFrame*/, int /*cross*/) {
    return -1;
  }
  virtual int DrawLevelBar(CDC* /*dc*/, int /*a*/, int /*b*/, int /*cells*/, int /*left*/, int /*top*/,
                           int /*right*/, int /*bottom*/, COLORREF /*background*/, COLORREF /*second*/,
                           COLORREF /*first*/, int /*noFrame*/) {
    return -1;
  }
  virtual int DrawScaleBox(CDC* /*dc*/, double /*metres*/, int /*left*/, int /*top*/, int /*right*/,
                           int /*bottom*/, COLORREF /*background*/, COLORREF /*text*/, COLORREF /*bar*/,
                           int /*noFrame*/, int /*showBar*/) {
    return -1;
  }
  virtual int DrawZoomSlider(CDC* /*dc*/, int /*percent*/, double /*low*/, double /*high*/, double /*value*/,
                             int /*left*/, int /*top*/, int /*right*/, int /*bottom*/, COLORREF /*background*/,
                             COLORREF /*track*/, COLORREF /*plus*/, COLORREF /*minus*/, COLORREF /*knob*/,
                             int /*noFrame*/, int /*unused*/, std::int32_t* /*knobLeft*/,
                             std::int32_t* /*knobTop*/, std::int32_t* /*knobRight*/,
                             std::int32_t* /*knobBottom*/) {
    return -1;
  }
  virtual int DrawTextBox(CDC* /*dc*/, const WCHAR* /*text*/, int /*left*/, int /*top*/, int /*right*/,
                          int /*bottom*/, int /*unused1*/, COLORREF /*background*/, COLORREF /*textColour*/,
                          int /*noFrame*/, int /*unused2*/, const WCHAR* /*face*/) {
    return -1;
  }
  // Round button with the large icon of icon-table entry index.
  virtual int DrawIconButton(CDC* /*dc*/, int /*index*/, int /*pressed*/, int /*left*/, int /*top*/,
                             int /*right*/, int /*bottom*/, int /*grey*/) {
    return -1;
  }
  virtual int Spare1() { return 0; }
  virtual IconTable* GetIconTable() { return nullptr; }
  virtual int DrawBarCharts(CDC* /*dc*/, ScreenTransform /*transform*/, const BarChartArray* /*charts*/) {
    return -1;
  }
  // Signs and texts of overlay items; -1 without a list.
  virtual int DrawOverlayItems(CDC* /*dc*/, ScreenTransform /*transform*/, int /*left*/, int /*top*/,
                               int /*right*/, int /*bottom*/, const OverlayItemArray* /*items*/) {
    return -1;
  }
  virtual int Spare2() { return -1; }
  // A line through the records' positions.
  virtual int DrawPointPath(CDC* /*dc*/, const PointRecordArray* /*points*/, ScreenTransform /*transform*/,
                            COLORREF /*colour*/, int /*width*/) {
    return -1;
  }
  virtual int DrawPointPathRotated(CDC* /*dc*/, const PointRecordArray* /*points*/,
                                   RotatedTransform /*transform*/, COLORREF /*colour*/, int /*width*/) {
    return -1;
  }
  // A sign (or, for code -1, one pixel) at a world point.
  virtual int DrawPointSign(CDC* /*dc*/, ScreenTransform /*transform*/, int /*code*/, COLORREF /*colour*/,
                            const std::int32_t* /*point*/, int /*width*/, int /*height*/) {
    return -1;
  }
  // 8-bit text in the label font at a world point, moved by (dx, dy).
  virtual int DrawPointText(CDC* /*dc*/, ScreenTransform /*transform*/, const std::int32_t* /*point*/,
                            const char* /*text*/, int /*dx*/, int /*dy*/) {
    return -1;
  }
  virtual int DrawPointSignRotated(CDC* /*dc*/, RotatedTransform /*transform*/, int /*code*/,
                                   COLORREF /*colour*/, const std::int32_t* /*point*/, int /*width*/,
                                   int /*height*/) {
    return -1;
  }
  virtual int DrawPointTextRotated(CDC* /*dc*/, RotatedTransform /*transform*/, const std::int32_t* /*point*/,
                                   const char* /*text*/, int /*dx*/, int /*dy*/) {
    return -1;
  }
  // Selects the layer's pen and brush (null: puts the previous ones back);
  // -1 without dc.
  virtual int SelectLayerStyle(CDC* /*dc*/, const LayerRecord* /*style*/) { return -1; }
  // One map object on the heading-up map. The record has avail bytes from
  // its start to the end of its file.
  virtual int DrawObjectRotated(CDC* /*dc*/, int /*simplify*/, RotatedTransform /*transform*/, RECT /*clip*/,
                                int /*highlight*/, COLORREF /*colour*/, const MapObjectRecord* /*record*/,
                                std::size_t /*avail*/, const LayerRecord* /*style*/, int /*signCode*/,
                                int /*width*/, int /*height*/) {
    return -1;
  }
  // The GPS mark of the heading-up map, pointing up; -1 without dc.
  virtual int DrawCarMarker(CDC* /*dc*/, int /*kind*/, COLORREF /*fill*/, COLORREF /*outline*/, int /*left*/,
                            int /*top*/, int /*right*/, int /*bottom*/) {
    return -1;
  }
  // One map object on the north-up map; bounds and window are world
  // rectangles (not consulted by the drawing).
  virtual int DrawObject(CDC* /*dc*/, int /*simplify*/, ScreenTransform /*transform*/, RECT /*clip*/,
                         int /*highlight*/, COLORREF /*colour*/, const MapObjectRecord* /*record*/,
                         std::size_t /*avail*/, IntRect /*bounds*/, IntRect /*window*/,
                         const LayerRecord* /*style*/, int /*signCode*/, int /*width*/, int /*height*/) {
    return -1;
  }
  // The name of one object (name: 8-bit text, or none for the record's own
  // name); -1 without dc.
  virtual int DrawObjectLabels(CDC* /*dc*/, ScreenTransform /*transform*/, RECT /*clip*/,
                               const MapObjectRecord* /*record*/, std::size_t /*avail*/, const char* /*name*/) {
    return -1;
  }
  // Makes the label font from lf (height in tenths of a point) for dc at a
  // size factor, with its text colour; 1.
  virtual int CreateLabelFont(const LOGFONTW* /*lf*/, CDC* /*dc*/, double /*factor*/, COLORREF /*colour*/) {
    return -1;
  }
  // Between these two, names drawn on dc may leave the label font, its
  // colour and the transparent background set for the next name; the end
  // puts back what dc had at the beginning.
  virtual int BeginLabelRun(CDC* /*dc*/) { return 0; }
  virtual int EndLabelRun(CDC* /*dc*/) { return 0; }
  virtual int Spare3() { return -1; }
  // The DC of surface 0, 1 or 2; none for another index.
  virtual CDC* GetSurface(int /*index*/) { return nullptr; }
  // Fills surface index (-1: all three) with its background colour.
  virtual int ClearSurface(int /*index*/) { return -1; }
  // The same, except the rectangle kept, which a copy is about to cover.
  virtual int ClearSurfaceOutside(int index, const RECT& /*kept*/) { return ClearSurface(index); }
  virtual int GetWidth() { return -1; }
  virtual int GetHeight() { return -1; }
  // Forgets the cached window and frees the surfaces.
  virtual int ReleaseSurfaces() { return -1; }
  // Makes the three surfaces at the screen's size.
  virtual int CreateSurfaces() { return -1; }
  // Copies (right - left + 1) x (bottom - top + 1) pixels of surface index at
  // (sx, sy) to (left, top) of dst; -1 without dst.
  virtual int BlitSurface(int /*index*/, CDC* /*dst*/, int /*sx*/, int /*sy*/, int /*left*/, int /*top*/,
                          int /*right*/, int /*bottom*/) {
    return -1;
  }
  // The same from surface 0.
  virtual int BlitToDC(CDC* /*dst*/, int /*sx*/, int /*sy*/, int /*left*/, int /*top*/, int /*right*/,
                       int /*bottom*/) {
    return -1;
  }
  // Records the world window (four int32, none: zero) and zoom that surface
  // 0 shows; returns the stored zoom.
  virtual double* SetViewWindow(const std::int32_t* /*window*/, double /*zoom*/) { return nullptr; }
  // Reads the record; either pointer may be null.
  virtual void GetViewWindow(std::int32_t* /*window*/, double* /*zoom*/) {}
  // Surface 0 and its record from or to the display cache file.
  virtual int LoadDisplayCache(const WCHAR* /*path*/) { return -1; }
  virtual int SaveDisplayCache(const WCHAR* /*path*/) { return -1; }
};
