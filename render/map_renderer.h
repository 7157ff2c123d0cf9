// The map renderer: the one object through which the map view draws. It owns
// three screen-sized off-screen surfaces (0 the map image, 1 the full-window
// guidance screen, 2 the composed picture), the font of object labels, the
// pen and brush of the layer being drawn, the table of button icons and the
// record of what surface 0 shows.
//
// MapRendererBase (render/map_renderer_base.h) lists the 47 operations in
// their fixed order with empty defaults; MapRenderer is the working one,
// defined over these files of render/:
//   map_renderer.cpp   set-up, surfaces and transfers, the view window, the
//                      label font
//   layer_style.cpp    the layer's pen and brush
//   object_draw.cpp    map objects, north-up and heading-up
//   object_labels.cpp  object labels
//   point_signs.cpp    signs, also styled and at points
//   point_paths.cpp    point paths and point texts
//   overlay_items.cpp  the overlay item lists
//   guidance_draw.cpp  the guidance screen and the guidance, manoeuvre and
//                      bookmark boxes
//   car_symbol_draw.cpp   the car symbol and the GPS marks
//   panel_boxes_draw.cpp  level bars, the scale box, the zoom slider and
//                         text boxes
//   icon_button_draw.cpp  icon buttons
//   bar_charts_draw.cpp   bar charts
//   display_cache.cpp  the display cache file
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/geometry.h"
#include "platform/gdi/afxgdi.h"
#include "render/line_names.h"
#include "render/map_renderer_base.h"
#include "render/screen_transform.h"

// The service slot (core/service_slot.h) of the icon resource ids of the
// action codes 0..59 (0: none), as the interface gives them; the application
// fills it at start-up. Without them every entry of the icon table is empty.
struct ActionIconSource {
  int (*Large)(int action) = nullptr;
  int (*Small)(int action) = nullptr;
};

// The font of object labels: the description it was made from (height
// converted to pixels), the DC it was made for and its text colour.
class LabelFontHolder {
 public:
  LabelFontHolder();
  LabelFontHolder(const LabelFontHolder&) = delete;
  LabelFontHolder& operator=(const LabelFontHolder&) = delete;

  // Turns the font to angle (tenths of a degree): nothing when it already
  // has that escapement (1); otherwise escapement and orientation set and
  // the font made again; whether a font is attached.
  int SetAngle(int angle);
  // Deletes the font and makes it again from the description; whether
  // attached.
  int Remake();

  CFont Font;
  CDC* Dc = nullptr;
  LOGFONTW LogFont;
  COLORREF TextColour = 0;
  // Names along lines are measured with the upright font.
  FontTextMeasure Measure;
};

// One off-screen surface: a memory DC, its bitmap, the bitmap the DC held
// before and the background colour of ClearSurface.
struct RenderSurface {
  CDC Dc;
  CBitmap Bitmap;
  HGDIOBJ Replaced = nullptr;
  COLORREF Background = 0xFFFFFF;
};

class FileHandle;

class MapRenderer : public MapRendererBase {
 public:
  static constexpr int kSurfaceCount = 3;
  // Screen points shared by object and label drawing; valid during one call.
  static constexpr int kWorkPointCount = 18000;
  // The marker icon's resource.
  static constexpr int kMarkerIconId = 365;

  MapRenderer();
  ~MapRenderer() override;
  MapRenderer(const MapRenderer&) = delete;
  MapRenderer& operator=(const MapRenderer&) = delete;

  int Close() override;
  int Init(int createSurfaces) override;
  int DrawSign(CDC* dc, int code, int left, int top, int right, int bottom, COLORREF colour) override;
  int SetBackColor(COLORREF colour) override;
  COLORREF GetBackColor() override;
  int DrawCarSymbolAt(CDC* dc, ScreenTransform transform, int kind, COLORREF colour1, COLORREF colour2,
                      const std::int32_t* point, int width, int height, double angle) override;
  // Defined with the point signs (point_signs.cpp).
  int DrawStyledSign(CDC* dc, const OverlayItem* item, int left, int top, int right, int bottom) override;
  // Again with the guidance screen, boxes and marks.
  int DrawGuidanceScreen(CDC* dc, const GuideState* state, int left, int top, int right, int bottom) override;
  // bound: the DC's current pen outlines the box (else a pen of the
  // background colour, so no frame shows).
  int DrawGuidanceBox(CDC* dc, const GuideState* state, int left, int top, int right, int bottom,
                      COLORREF background, COLORREF arrow, COLORREF text, int bound, int cross) override;
  int DrawManoeuvreBox(CDC* dc, const GuideState* state, int left, int top, int right, int bottom) override;
  int DrawBookmarkBox(CDC* dc, const WCHAR* name, int angle, int distance, int left, int top, int right,
                      int bottom, COLORREF background, COLORREF arrow, COLORREF text, int bound,
                      int cross) override;
  int DrawLevelBar(CDC* dc, int a, int b, int cells, int left, int top, int right, int bottom,
                   COLORREF background, COLORREF second, COLORREF first, int bound) override;
  int DrawScaleBox(CDC* dc, double metres, int left, int top, int right, int bottom, COLORREF background,
                   COLORREF text, COLORREF bar, int bound, int showBar) override;
  // The knob rectangle drawn is written to the four outputs (each may be
  // null); a range with high <= low puts the knob at the top of the track.
  int DrawZoomSlider(CDC* dc, int percent, double low, double high, double value, int left, int top, int right,
                     int bottom, COLORREF background, COLORREF track, COLORREF plus, COLORREF minus,
                     COLORREF knob, int bound, int unused, std::int32_t* knobLeft, std::int32_t* knobTop,
                     std::int32_t* knobRight, std::int32_t* knobBottom) override;
  int DrawTextBox(CDC* dc, const WCHAR* text, int left, int top, int right, int bottom, int unused1,
                  COLORREF background, COLORREF textColour, int bound, int unused2, const WCHAR* face) override;
  int DrawIconButton(CDC* dc, int index, int pressed, int left, int top, int right, int bottom,
                     int grey) override;
  int Spare1() override { return 0; }
  IconTable* GetIconTable() override { return &icons_; }
  int DrawBarCharts(CDC* dc, ScreenTransform transform, const BarChartArray* charts) override;
  int DrawOverlayItems(CDC* dc, ScreenTransform transform, int left, int top, int right, int bottom,
                       const OverlayItemArray* items) override;
  int Spare2() override { return 0; }
  int DrawPointPath(CDC* dc, const PointRecordArray* points, ScreenTransform transform, COLORREF colour,
                    int width) override;
  int DrawPointPathRotated(CDC* dc, const PointRecordArray* points, RotatedTransform transform, COLORREF colour,
                           int width) override;
  int DrawPointSign(CDC* dc, ScreenTransform transform, int code, COLORREF colour, const std::int32_t* point,
                    int width, int height) override;
  int DrawPointText(CDC* dc, ScreenTransform transform, const std::int32_t* point, const char* text, int dx,
                    int dy) override;
  int DrawPointSignRotated(CDC* dc, RotatedTransform transform, int code, COLORREF colour,
                           const std::int32_t* point, int width, int height) override;
  int DrawPointTextRotated(CDC* dc, RotatedTransform transform, const std::int32_t* point, const char* text,
                           int dx, int dy) override;
  int SelectLayerStyle(CDC* dc, const LayerRecord* style) override;
  int DrawObjectRotated(CDC* dc, int simplify, RotatedTransform transform, RECT clip, int highlight,
                        COLORREF colour, const MapObjectRecord* record, std::size_t avail, const LayerRecord* style,
                        int signCode, int width, int height) override;
  int DrawCarMarker(CDC* dc, int kind, COLORREF fill, COLORREF outline, int left, int top, int right,
                    int bottom) override;
  int DrawObject(CDC* dc, int simplify, ScreenTransform transform, RECT clip, int highlight, COLORREF colour,
                 const MapObjectRecord* record, std::size_t avail, IntRect bounds, IntRect window,
                 const LayerRecord* style, int signCode, int width, int height) override;
  int DrawObjectLabels(CDC* dc, ScreenTransform transform, RECT clip, const MapObjectRecord* record,
                       std::size_t avail, const char* name) override;
  int CreateLabelFont(const LOGFONTW* lf, CDC* dc, double factor, COLORREF colour) override;
  int BeginLabelRun(CDC* dc) override;
  int EndLabelRun(CDC* dc) override;
  int Spare3() override { return 0; }
  CDC* GetSurface(int index) override;
  int ClearSurface(int index) override;
  int ClearSurfaceOutside(int index, const RECT& kept) override;
  int GetWidth() override { return width_; }
  int GetHeight() override { return height_; }
  int ReleaseSurfaces() override;
  int CreateSurfaces() override;
  int BlitSurface(int index, CDC* dst, int sx, int sy, int left, int top, int right, int bottom) override;
  int BlitToDC(CDC* dst, int sx, int sy, int left, int top, int right, int bottom) override;
  double* SetViewWindow(const std::int32_t* window, double zoom) override;
  void GetViewWindow(std::int32_t* window, double* zoom) override;
  int LoadDisplayCache(const WCHAR* path) override;
  int SaveDisplayCache(const WCHAR* path) override;

  // Puts back the pen and brush that the last SelectLayerStyle replaced and
  // deletes the style's own.
  void ReleaseLayerStyle(CDC* dc);

  // A renderer for one band of a pass drawn on several threads: it shares
  // this one's icons and view record (neither is freed by it), has no
  // surfaces and keeps a drawing state of its own (pen, brush, label font,
  // work points). Made, used and destroyed on the band's thread; none when
  // memory runs out.
  std::unique_ptr<MapRenderer> MakeBandRenderer() const;

  LabelFontHolder& GetLabelFont() { return labelFont_; }
  // The working point array of kWorkPointCount points.
  POINT* WorkPoints() { return points_.get(); }
  // The marker icon (none until Init loaded it).
  HICON GetMarkerIcon() const { return marker_; }

  // The drawing objects of signs (point_signs.cpp), each made on first use
  // and kept, a pen or brush of a given colour until another is asked for.
  class SignTools {
   public:
    SignTools() = default;
    ~SignTools();
    SignTools(const SignTools&) = delete;
    SignTools& operator=(const SignTools&) = delete;
    // The memory DC that sign bitmaps are copied from; none when it cannot be made.
    HDC SourceDC();
    HPEN HaloPen();
    HBRUSH HaloBrush();
    HBRUSH FigureBrush(COLORREF colour);
    HPEN ItemPen(int width, COLORREF colour);
    HBRUSH ItemBrush(COLORREF colour);

   private:
    struct KeptPen {
      HPEN pen = nullptr;
      int width = 0;
      COLORREF colour = 0;
    };
    struct KeptBrush {
      HBRUSH brush = nullptr;
      COLORREF colour = 0;
    };
    static HPEN Pen(KeptPen* kept, int width, COLORREF colour);
    static HBRUSH Brush(KeptBrush* kept, COLORREF colour);
    HDC source_ = nullptr;
    KeptPen haloPen_, itemPen_;
    KeptBrush haloBrush_, figureBrush_, itemBrush_;
  };

 private:
  // The display cache after its file was opened; whether surface 0 and the
  // view record were replaced.
  bool ReadDisplayCache(FileHandle* file);

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  IconTable icons_;
  HICON marker_ = nullptr;
  RenderSurface surfaces_[kSurfaceCount];
  std::int32_t cachedWindow_[4] = {0, 0, 0, 0};
  double cachedZoom_ = 0.0;
  std::unique_ptr<POINT[]> points_;
  LabelFontHolder labelFont_;
  // The DC of the run of labels begun, and what it had before.
  struct LabelRun {
    CDC* dc = nullptr;
    HGDIOBJ font = nullptr;
    COLORREF colour = 0;
    int mode = 0;
  };
  LabelRun labelRun_;
  CPen stylePen_;
  HGDIOBJ replacedPen_ = nullptr;
  CBrush brushObject_;
  CBitmap patternBitmap_;
  HBRUSH styleBrush_ = nullptr;
  HGDIOBJ replacedBrush_ = nullptr;
  SignTools signTools_;
};

// Caches the screen's resolution, then makes a renderer (none when memory
// runs out). The caller then runs Init.
std::unique_ptr<MapRenderer> CreateMapRenderer();
