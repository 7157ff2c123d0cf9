// The map view: the window in which the map is painted and through which
// every command, pointer and key input and every callback of the engine
// passes. ScrollXY keeps the scroll range and the origin in metres; the
// MapViewport base is the view's MapHost.
//
// Metres and pixels: the origin (X, Y) is the point at the client area's
// top-left corner; a client pixel (px, py) lies at
// (X + px * zoom * sx, Y - py * zoom * sy): y in metres grows upwards.
//
// CQuorView is defined over these files of app/view/:
//   quor_view.cpp      its life, painting, the framework's updates and the
//                      zoom commands
//   view_gps.cpp       the GPS commands
//   view_host.cpp      its answers to the engine and the panels: redrawing,
//                      the hint, full screen, the scroll bars, the tracking
//                      mode
//   view_route.cpp     route planning
//   view_search.cpp    the address and general searches
//   view_settings.cpp  its own settings keys
//   view_tap_menu.cpp  the tap-and-hold popup
//   view_tick.cpp      the periodic tick
//   view_zoom.cpp      metre and pixel geometry, zoom and centring
// ScrollXY and PointerTracker are defined in view_scroll.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "mapdata/viewport.h"
#include "platform/fw/view.h"
#include "platform/text/wintypes.h"

class AttrDatabase;
class BookmarkStoreBase;
class CQuorDoc;
class EngineHolder;
class GpsReceiverBase;
class MyRoutesStoreBase;
class RouteNetBase;
class SavedRouteBase;
class ScreenPanelBase;

// The view's scrolling base: the range and the origin in metres, the page
// (the client area in metres) and the two scroll bars over 0..30000. The
// view sets it up with an increasing horizontal and a decreasing vertical
// range (x0 = 0, x1 = map width, y0 = map height, y1 = 0).
class ScrollXY : public CView {
 public:
  static constexpr int kBarRange = 30000;

  ScrollXY() = default;

  // Stores the range and the page and derives the line steps, the units per
  // bar step and whether each axis scrolls; an axis that fits the page
  // snaps to its start. A range lower than the page keeps its bottom on
  // the window's bottom edge.
  void SetRange(double x0, double x1, double y0, double y1, double pageW, double pageH);
  // Clamps the point (given back clamped), makes it the origin and moves
  // the bars' thumbs. No repaint.
  void ScrollTo(double& x, double& y);
  // The value limited so that the page stays on the map; an axis that does
  // not scroll gives its start.
  double ClampX(double x) const;
  double ClampY(double y) const;

  // Bar position of a value in metres (truncated after + 0.5).
  int BarPosX(double x) const;
  int BarPosY(double y) const;

  double X0 = 0.0, Y0 = 0.0;
  double X1 = 0.0, Y1 = 0.0;
  double HUnit = 1.0, HBase = 0.0;
  double VUnit = 1.0, VBase = 0.0;
  double HLine = 10.0, VLine = 10.0;
  double PageW = 100.0, PageH = 100.0;
  double X = 0.0, Y = 0.0;  // the origin
  std::int32_t HActive = 0, VActive = 0;
  std::int32_t BarsShown = 0;

  // WS_HSCROLL and WS_VSCROLL follow the bars-shown flag.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  // Range, page and thumb of each bar from the present values.
  void UpdateBars();
};

// The pointer state of the view: the press, the moves and the release of
// the stylus, the panel that took the press, and the drag threshold.
struct PointerTracker {
  ScreenPanelBase* PressedPanel = nullptr;
  CWnd* Owner = nullptr;  // the window that takes the capture
  std::int32_t Captured = 0;
  std::int32_t Pressed = 0;
  std::int32_t PressX = 0, PressY = 0;
  DWORD PressTick = 0;
  std::int32_t PrevX = 0, PrevY = 0;
  std::int32_t CurX = 0, CurY = 0;
  std::int32_t ReleaseX = 0, ReleaseY = 0;
  DWORD LastTick = 0;
  std::int32_t Moved = 0;
  std::int32_t MaxMouseDelta = 10;
  std::int32_t FrameDrawn = 0;

  // Stylus down at (x, y): press, previous and current point there, the
  // pointer captured by the owner.
  void Press(int x, int y, DWORD tick);
  // Stylus moved; moved is set once it leaves the threshold square.
  void Move(int x, int y, DWORD tick);
  // The press ends at the current point; the capture is released.
  void EndPress(DWORD tick);
};

// Tap modes of the view.
enum TapMode : std::int32_t {
  kTapCentre = 1,
  kTapObjectInfo = 2,
  kTapFragment = 3,
  kTapStartAtTap = 4,
  kTapFinishAtTap = 5,
  kTapEdgeEdit = 6,
  kTapMoveMap = 7,
  kTapAddBookmark = 8,
  kTapGpsCorrection = 9,
  kTapAddRoutePoint = 10,
};

// Command ids the view handles or puts in its popup.
inline constexpr UINT kCmdObjectInfo = 116;
inline constexpr UINT kCmdZoomOut = 32771;
inline constexpr UINT kCmdZoomIn = 32772;
inline constexpr UINT kCmdMinimise = 32887;
inline constexpr UINT kCmdGpsOnOff = 32819;
inline constexpr UINT kCmdExit = 57665;

class GpsTickAccess;
class MapEngine;
struct SettingsPair;

class CQuorView : public ScrollXY, public MapViewport {
 public:
  static constexpr UINT kTickMs = 1100;
  static constexpr int kStatusBufferSize = 512;

  CQuorView();
  ~CQuorView() override;

  CQuorDoc* GetDocument() const;
  // The document's engine holder, or none.
  EngineHolder* GetHolder() const;
  // The view that the tick's timer callback runs on, or none.
  static CQuorView* GetTickView();

  // ---- Framework
  void OnDraw(CDC* dc) override;
  // The framework's initial update, then the view becomes the main frame's
  // view host and is painted.
  void OnInitialUpdate() override;
  // Attaches to the document's engine, lays the scroll range out, loads the
  // view settings and registers the hot keys.
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  const CommandTable* GetCommandTable() const override;
  // Scroll-bar styles as ScrollXY sets them, no border, and the view's own
  // window class.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Focus: a view that regains the focus after losing it re-applies full
  // screen; WM_SETFOCUS is answered here.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // ---- Geometry (metres)
  double GetMapWidth() const;
  double GetMapHeight() const;
  // Metres spanned by the pixel rectangle: (x2 - x1 + 1) by (y2 - y1 + 1)
  // pixels at the present zoom; each output only when asked for.
  void PixelSpanToWorld(int x1, int y1, int x2, int y2, double* w, double* h) const;
  // The point at the client pixel.
  void PixelToWorld(int px, int py, double* x, double* y) const;
  // Centre and far corner of the visible area.
  double GetCentreX() const;
  double GetCentreY() const;
  double GetFarX() const;
  double GetFarY() const;
  // Page from the client rectangle, then the range (x0 0, x1 map width, y0
  // map height, y1 0).
  void LayoutScrollBars();
  // Puts the point at the centre of the client area; no redraw.
  void MoveMapStep(double x, double y);

  // ---- Commands
  void ZoomIn();
  void ZoomOut();
  void OnUpdateZoomIn(CCmdUI* ui);
  void OnUpdateZoomOut(CCmdUI* ui);
  // Enabled state of zoom in (in non-zero) or zoom out; neither is ever
  // checked.
  int GetZoomState(int in);
  // Command 32887: leaves full screen, gives the keys back and minimises.
  void Minimise();
  void OnUpdateMinimise(CCmdUI* ui);
  // Closes the main window (and with it the program).
  void Exit();
  // The state of a command as its update handler gives it.
  void QueryCommand(UINT id, BOOL* enabled, int* checked);
  // Command 32781: the address search, then the chosen place shown;
  // enabled with a loaded database that has its address tables.
  void OnAddressSearch();
  void OnUpdateAddressSearch(CCmdUI* ui);
  // Command 32848: the general search, then the view invalidated; enabled
  // with the database and the bookmarks while the map is neither drawn
  // heading-up nor the guidance screen shown.
  void OnGeneralSearch();
  void OnUpdateGeneralSearch(CCmdUI* ui);

  // ---- Full screen and scroll bars
  void ToggleFullScreen();
  // Both scroll bars shown or hidden by ShowScrollBar.
  void ApplyScrollBars();

  // ---- Navigation modes
  // 0 off, 1 centred north up, 2 heading up, 3 guidance screen: read from
  // the flags of the receiver and the guide.
  int GetTrackingMode();
  void SetTrackingMode(int mode);
  // 1 with an engine whose receiver has an open source.
  int IsGpsActive();
  // 1 while the GPS source is active and the map is drawn heading-up.
  int IsHeadingUpActive();
  // 1 while the GPS source is active and the guidance screen is shown.
  int IsGuidanceActive();
  // 1 while the receiver is active, switched on and the map follows it.
  int IsTrackingGps();
  // True when the route start follows the GPS: the receiver's flag, or a
  // guide that re-plans.
  bool StartFollowsGps();
  // Opens the receiver; arms the re-plan from the first fix when the route
  // start follows the GPS or the guide asks for re-planning. The open
  // result.
  int GpsOn(GpsTickAccess* receiver);
  // Command 32819: closes an active receiver, else switches it on; then
  // the map is drawn again. Enabled with an engine, checked while the
  // receiver is active.
  void OnGpsOnOff();
  void OnUpdateGpsOnOff(CCmdUI* ui);
  // "Корректировка": the next tap moves the GPS position (tap mode 9), or
  // back to the tap mode before.
  void OnGpsCorrection();
  void OnUpdateGpsCorrection(CCmdUI* ui);
  // "Помощь": the map set's help document opened in the desktop's viewer.
  void OnHelp();
  void ShowHelp() override { OnHelp(); }

  // ---- Route ends and planning
  // Places the route start (which non-zero) or finish at (x, y), map
  // units, with its label when given is non-zero; then moves a GPS-bound
  // other end to the fix and plans when it can. 0; -1 without a usable
  // route net.
  int SetRouteEnd(int which, std::int32_t x, std::int32_t y, const char* label, int given);
  // Computes the route (none: the current one) inside the modal guard; a
  // found route is fitted into the view when fit is set and the map does
  // not follow the GPS.
  void PlanRoute(int fit, SavedRouteBase* route);
  void PlanRoute() override { PlanRoute(1, nullptr); }
  // The whole route in view; nothing without a usable route net.
  void ShowWholeRoute();
  int FitRoute() override {
    ShowWholeRoute();
    return 0;
  }
  // The zoom at which the route's node box fits the view, centred on it.
  void FitToRoute();
  // The route ends from the other sources (view_route_ends.cpp): a map
  // object's centre, a point record, a chosen bookmark, the GPS fix, each
  // with its label (the start or finish prefix and the name, or the GPS
  // label).
  int SetStartByObject(ObjectId id) override { return SetRouteEndByObject(1, id); }
  int SetFinishByObject(ObjectId id) override { return SetRouteEndByObject(0, id); }
  int SetRouteEndByObject(int which, ObjectId id);
  int SetStartAtPoint(const PointRecord* record) override { return SetRouteEndAtPoint(1, record); }
  int SetFinishAtPoint(const PointRecord* record) override { return SetRouteEndAtPoint(0, record); }
  int SetRouteEndAtPoint(int which, const PointRecord* record);
  int SetRouteEndByBookmark(int which);
  // The coordinate search gives the end; its preview mark is taken away
  // after it. -1 without an engine or when the dialog was not left with OK.
  int SetRouteEndByCoords(int which);
  int SetRouteEndAtGps(int which);
  // A tap on the map places the end the tap mode waits for; 0, or -1 when
  // the mode places none.
  int PlaceRouteEndAtTap(int px, int py);
  // The route's length or the failure in the status line (flag 0: ready).
  void RouteStatus(int flag) override { ShowRouteStatus(flag); }
  void ShowRouteStatus(int flag);
  // The current route of the map set: planned again when both its ends are
  // set, otherwise its start and finish restored from its points.
  void RestoreCurrentRoute();
  // Commands of the route menu's start and finish submenus.
  void OnStartAtMap() { ToggleRouteEndTap(kRouteStartTap); }
  void OnFinishAtMap() { ToggleRouteEndTap(kRouteFinishTap); }
  void OnStartByAddress() { RouteEndBySearch(1, true); }
  void OnFinishByAddress() { RouteEndBySearch(0, true); }
  void OnStartByObject() { RouteEndBySearch(1, false); }
  void OnFinishByObject() { RouteEndBySearch(0, false); }
  void OnStartByBookmark() { SetRouteEndByBookmark(1); }
  void OnFinishByBookmark() { SetRouteEndByBookmark(0); }
  void OnStartByCoords() { SetRouteEndByCoords(1); }
  void OnFinishByCoords() { SetRouteEndByCoords(0); }
  void OnStartAtGps() { ToggleGpsEnd(1); }
  void OnFinishAtGps() { ToggleGpsEnd(0); }
  void OnUpdateStartAtMap(CCmdUI* ui) { UpdateRouteEndTap(ui, kRouteStartTap); }
  void OnUpdateFinishAtMap(CCmdUI* ui) { UpdateRouteEndTap(ui, kRouteFinishTap); }
  void OnUpdateByAddress(CCmdUI* ui);
  void OnUpdateByObject(CCmdUI* ui);
  void OnUpdateByBookmark(CCmdUI* ui);
  void OnUpdateByCoords(CCmdUI* ui);
  // ---- Map commands (view_map_commands.cpp)
  // "Масштаб": the zoom of the step; enabled between the minimum and the
  // fit zoom, checked for the step the zoom shows.
  void OnZoomStep(UINT id);
  void OnUpdateZoomStep(CCmdUI* ui);
  // The tap mode set (toggle: back to moving the map when it is set); the
  // road graph hidden and the map redrawn when there is a net.
  void SetTapMode(int mode, bool toggle);
  void OnCentreMode();
  void OnFragmentMode();
  void OnAddBookmarkMode();
  void OnAddRoutePointMode();
  // Edge editing shows the road graph; leaving it after an edit shows the
  // whole route again unless the view follows the GPS.
  void OnEdgeEditMode();
  void OnUpdateCentreMode(CCmdUI* ui);
  void OnUpdateFragmentMode(CCmdUI* ui);
  void OnUpdateAddBookmarkMode(CCmdUI* ui);
  void OnUpdateAddRoutePointMode(CCmdUI* ui);
  void OnUpdateEdgeEditMode(CCmdUI* ui);
  // "Снять выделение".
  void OnClearObjectMarks();
  // The length of the ruler line (measure mode) or of the current own route
  // in the status line; -1 without store, engine or group.
  int ShowMyRouteLength();

  // "Поиск по координатам...": the point shown and marked.
  void OnCoordSearch();
  void OnUpdateCoordSearch(CCmdUI* ui);
  // "Поиск в базе..." and "Поиск по закладке..." (view_search.cpp).
  void OnDatabaseSearch();
  void OnUpdateDatabaseSearch(CCmdUI* ui);
  void OnBookmarkSearch();
  void OnUpdateBookmarkSearch(CCmdUI* ui);
  void OnUpdateStartAtGps(CCmdUI* ui) { UpdateGpsEnd(ui, 1); }
  void OnUpdateFinishAtGps(CCmdUI* ui) { UpdateGpsEnd(ui, 0); }

  // ---- Panels
  // The panels' rectangles into (from) the layouts of mode m and the
  // orientation (negative: the present one); the filter as
  // PanelList::LoadLayout. Loading returns the orientation used.
  void StorePanelLayout(int mode, int orientation, int filter);
  int LoadPanelLayout(int mode, int filter);

  // ---- Accessors, each none without an open engine
  // The engine's route net while its road graph is loaded.
  RouteNetBase* GetRouteNet();
  AttrDatabase* GetAttrDatabase();
  BookmarkStoreBase* GetBookmarkStore();
  MyRoutesStoreBase* GetMyRoutesStore();
  GpsReceiverBase* GetGpsReceiver();

  // ---- MapHost
  // Invalidates the whole view and paints it before returning.
  void RedrawNow() override;
  // Invalidates the whole view; painted at the next WM_PAINT.
  void Invalidate() override;
  int SetFullScreenSip() override;
  double GetFitZoom() override;
  double GetMinZoom() override { return 0.5; }
  // Clamped to the fit and the minimum zoom, keeping the centre; no redraw.
  double SetZoom(double zoom) override;
  int ShowObjectInfo(ObjectId id) override;
  int ZoomToRect(double x1, double y1, double x2, double y2) override;
  int ScrollTo(double x, double y) override;
  // The slot that moves the map to a point record.
  int MoveMap(const PointRecord* record) override { return ShowPointRecord(record); }
  int ShowPointRecord(const PointRecord* record);
  // The bookmark list (dialog 164) with new bookmarks at the view's
  // centre: 0 with the chosen record copied out (and shown with show), -1
  // when none was chosen. A changed store is saved.
  int ShowBookmarks(PointRecord* record, int show, int index, CWnd* parent) override;
  int GetViewWindow(double* x1, double* y1, double* x2, double* y2) override;
  int IsHeadingUp() override { return IsHeadingUpActive(); }
  void ShowHint(const WCHAR* text, int x, int y) override;
  void ApplyFullScreen() override;
  int IsFullScreen() override { return FullScreen; }
  int SetFullScreen(int on) override;
  // Loads (1) or stores (0) the view's settings.
  void LoadSettings(int flag) override;

  // ---- Status output: the main frame's status line, nothing without one
  virtual void ShowStatusText(const WCHAR* text, int step, DWORD interval);

  // ---- The periodic tick
  // The guarded entry of one tick.
  void OnTick();
  // The work of one tick.
  void GpsTick();
  // The tap-and-hold menu at the client point.
  void ShowTapMenu(int x, int y);

  // ---- State
  std::unique_ptr<WCHAR[]> StatusBuffer;
  DWORD LastByteCount = 0;
  DWORD SilentTicks = 0;
  std::int32_t ShowStatusGPS = 1;
  DWORD TickShowStatusGPS = 4000;
  std::int32_t PrevTrackingMode = -1;
  PointerTracker Tracker;
  std::int32_t FullScreen = 0;
  std::int32_t ShowScrollBar = 1;
  std::int32_t ShowScrollBarBak = 0;
  std::int32_t ShowScrollBarFullScreen = 0;
  std::int32_t Mode = kTapMoveMap;     // tap mode
  std::int32_t ModeBak = kTapMoveMap;  // previous tap mode
  std::int32_t PaintState = 1;         // 2 once a paint drew the map
  std::int32_t DrawState = 0;          // 0 settings not loaded, 1 loaded, 2 painted since
  std::int32_t GpsReplanArmed = -1;
  UINT_PTR TickTimerId = 0;
  DWORD LastPaintTime = 0;
  std::int32_t SleepOff = 1;
  std::int32_t EnableDlgStreet = 1;
  std::int32_t EnableDlgRadioProb = 1;
  DWORD HoldTime = 900;
  std::int32_t MenuBusy = 0;
  std::int32_t HoldSuppression = 0;
  std::int32_t ScreenModeIndex = 0;    // current screen mode 0..2
  std::int32_t PanelOrientation = -1;  // orientation of the panels' rectangles; -1 none yet
  std::int32_t FocusState = -2;  // -2 never focused, -1 lost, 1 focused
  std::int32_t RestoreFullScreenOnFocus = 1;
  std::uint8_t TickBusy = 0;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  // A WM_TIMER of the view runs the tick as well.
  void OnTimer(UINT_PTR id) override;

 private:
  static constexpr int kRouteStartTap = kTapStartAtTap;
  static constexpr int kRouteFinishTap = kTapFinishAtTap;
  void ToggleRouteEndTap(int mode);
  void UpdateRouteEndTap(CCmdUI* ui, int mode);
  void RouteEndBySearch(int which, bool address);
  void ToggleGpsEnd(int which);
  void UpdateGpsEnd(CCmdUI* ui, int which);
  void LoadViewSettings(MapEngine* engine, SettingsPair* pair);
  void StoreViewSettings(MapEngine* engine, SettingsPair* pair);
  // Page of the client rectangle (or of cx by cy pixels) at the zoom.
  void PageForClient(double* w, double* h) const;
  void PageForRect(int cx, int cy, double* w, double* h) const;
};

// The zoom, doubled from zoom up to cap, at which a box of w x h metres
// fits inside a page of pageW x pageH metres at zoom.
double ZoomToTake(double w, double h, double pageW, double pageH, double zoom, double cap);
