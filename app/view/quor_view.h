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
//   view_layer_commands.cpp  the layer dialogs, the language set and
//                      fonts, the object information at a tap
//   view_host.cpp      its answers to the engine and the panels: redrawing,
//                      the hint, full screen, the scroll bars, the tracking
//                      mode
//   view_modes.cpp     the commands of the screen and navigation modes, the
//                      scroll-bar switches, the automatic scale's switch
//   view_autoscale.cpp following the GPS position, the automatic scale
//   view_actions.cpp   the action dispatcher, the actions' states, their
//                      popup menus, the panels shown and arranged, the
//                      tracking mode's toggles
//   view_keys.cpp      key releases, the hardware keys' hot keys
//   view_pointer.cpp   the stylus on the panels and the map in every tap
//                      mode, bookmarks and route points at a tap
//   view_points.cpp    names, centring, dragging, zooming and the GPS
//                      correction at a pixel; the text-line panel
//   view_route.cpp     route planning
//   view_screen_modes.cpp  the screen modes and the panels' layouts
//   view_interface.cpp the interface view and the soft-button dialogs
//   view_search.cpp    the address and general searches
//   view_settings.cpp  its own settings keys
//   view_settings_commands.cpp  the automatic scale's dialog, the map's
//                      background colour, the start-menu shortcuts, the
//                      commands that no menu sends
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
#include "ui/screen_modes.h"

class AttrDatabase;
class BookmarkStoreBase;
class CMenu;
class CQuorDoc;
class EngineHolder;
class GpsReceiverBase;
class MyRoutesStoreBase;
class RouteNetBase;
class SavedRouteBase;
class ScreenPanelBase;
class TextLinePanel;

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
inline constexpr UINT kCmdObjectInfoMode = 32798;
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
  // Command 115: full screen on or off; always disabled.
  void OnUpdateToggleFullScreen(CCmdUI* ui);
  // Both scroll bars shown or hidden by ShowScrollBar.
  void ApplyScrollBars();
  // Command 32861: the scroll bars of the normal window on or off; enabled
  // with an engine outside full screen, checked while they are shown.
  void OnScrollBars();
  void OnUpdateScrollBars(CCmdUI* ui);
  // Command 32875: the scroll bars of full screen on or off, applied at
  // once in full screen; enabled with an engine, checked while wanted.
  void OnScrollBarsFullScreen();
  void OnUpdateScrollBarsFullScreen(CCmdUI* ui);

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
  // Commands 32851, 32854, 32862, 32852: tracking mode 0, 1, 2, 3, then a
  // redraw. Enabled with an engine, checked in their mode.
  void OnTrackingCommand(UINT id);
  void OnUpdateTrackingCommand(CCmdUI* ui);
  // Action 54: the automatic scale's use flag inverted and the receiver's
  // settings saved, then one step; the new flag, -1 without a receiver or
  // its table.
  int ToggleAutoScale();
  // After a new fix (the receiver's poll): FollowPosition, then
  // AutoScaleStep; the first's result.
  int AutoScale(const GpsFix* fix, const GpsFix* lastDrawn, int follow, double heading, int headingUp,
                double factor) override;
  // Redraws when the mark moved more than the receiver's threshold (times
  // factor) since it was last drawn, and centres the map on the position
  // when it leaves the inner part of a north-up window or moves past the
  // second threshold heading-up. 1 when it redrew north up, else 0.
  int FollowPosition(double x, double y, double lastX, double lastY, int follow, double heading, int headingUp,
                     double factor);
  // While the view tracks the GPS and the receiver's speed table is used:
  // the zoom to the top of the speed's band when it lies outside it. 0.
  int AutoScaleStep();
  // Opens the receiver; arms the re-plan from the first fix when the route
  // start follows the GPS or the guide asks for re-planning. The open
  // result.
  int GpsOn(GpsTickAccess* receiver);
  // Command 32819: closes an active receiver, else switches it on; then
  // the map is drawn again. Enabled with an engine, checked while the
  // receiver is active.
  void OnGpsOnOff();
  void OnUpdateGpsOnOff(CCmdUI* ui);
  // Action 58: the receiver closed when it is switched off, else opened
  // unless it replays a log already; then a repaint.
  void ApplyGpsSetting();
  // "Корректировка": the next tap moves the GPS position (tap mode 9), or
  // back to the tap mode before.
  void OnGpsCorrection();
  void OnUpdateGpsCorrection(CCmdUI* ui);
  // "Настройка GPS...": the receiver's port and logs; the receiver is
  // switched off, reopened or left running as the new settings ask.
  void OnGpsSetup();
  void OnUpdateGpsSetup(CCmdUI* ui);
  // "Информация GPS...": what the status line shows of the GPS.
  void OnGpsInfo();
  void OnUpdateGpsInfo(CCmdUI* ui);
  // "Знак GPS...": the look of the position mark.
  void OnGpsMarker();
  void OnUpdateGpsMarker(CCmdUI* ui);
  // The user's objects given the GPS position, then "baseobj.txt" saved.
  void OnObjectsGps();
  void OnUpdateObjectsGps(CCmdUI* ui);
  // "Сопровождение...": the guide's switches, the tracking mode and the
  // re-planning distances.
  void OnGuidanceSettings();
  void OnUpdateGuidanceSettings(CCmdUI* ui);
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
  void PlanRoute(int fit, SavedRouteBase* route) override;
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
  // ---- Route commands (view_route_commands.cpp)
  // "Обратно": start and finish exchanged and the route planned again.
  void OnReverseRoute();
  // Enabled while a route is computed (reverse, show whole, streets).
  void OnUpdateComputedRoute(CCmdUI* ui);
  void OnShowWholeRoute() { ShowWholeRoute(); }
  // "Критерий" (32868 distance, 32869 day, 32870 night) and "Вид
  // транспорта" (32873 car, 32872 lorry, 32871 special): set, then the
  // route computed again.
  void OnCostMode(UINT id);
  void OnUpdateCostMode(CCmdUI* ui);
  void OnVehicle(UINT id);
  void OnUpdateVehicle(CCmdUI* ui);
  // "Пробки": the avoidance of jammed roads switched; planned again when an
  // end is set.
  void OnAvoidJams();
  void OnUpdateAvoidJams(CCmdUI* ui);
  // "Отмена": both ends cleared.
  void DeleteRoute();
  void OnUpdateDeleteRoute(CCmdUI* ui);
  // "Запись...": the current route stored under a name asked for (ask 1)
  // or the first free "Маршрут N" name, and the saved routes written.
  void RecordRoute(int ask);
  void OnRecordRoute() { RecordRoute(1); }
  void OnUpdateRecordRoute(CCmdUI* ui);
  // "Улицы": the route's streets; the street selection cleared after it.
  void OnRouteStreets();
  void OnUpdateRouteStreets(CCmdUI* ui);
  // "Выбор...": the saved routes, written after the chooser.
  void OnChooseRoute();
  void OnUpdateChooseRoute(CCmdUI* ui);
  // "Новый маршрут..." and "Текущий маршрут...": the points of a new route
  // (the saved routes written after it) or of a copy of the current one.
  void EditRoutePoints(bool copyCurrent);
  void OnNewRoute() { EditRoutePoints(false); }
  void OnCurrentRoute() { EditRoutePoints(true); }
  void OnUpdateNewRoute(CCmdUI* ui);
  void OnUpdateCurrentRoute(CCmdUI* ui);
  // "Отображение...": the road graph's display and the route marks' label.
  void OnRouteNetDisplay();
  void OnUpdateRouteNetDisplay(CCmdUI* ui);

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

  // ---- Routing and traffic dialogs (view_routing_dialogs.cpp)
  // The traffic display ("Отображение") and the traffic receiver's port.
  void OnJamDisplay();
  void OnTrafficPort();
  void OnUpdateTrafficDialog(CCmdUI* ui);
  // The user's own routes and their display.
  void OnMyRoutes();
  void OnMyRoutesDisplay();
  void OnUpdateMyRoutes(CCmdUI* ui);
  // Fits the map to the ruler line (-2), the current group (-1) or the
  // group at that index, then shows the length; 0, or -1 without the line
  // or its points.
  int FitMyRoute(int which);
  // The edge dialog on an edge and its reverse; 0 when accepted.
  int EditEdge(RouteEdge* edge, RouteEdge* reverse) override;
  // ---- Layers, fonts and the object information (view_layer_commands.cpp)
  // 32778: the layer list (empty without a map set); OK redraws. Enabled
  // with the document.
  void OnLayers();
  void OnUpdateLayers(CCmdUI* ui);
  // 32865, 32866: the layer add and delete dialogs; OK saves the display
  // settings and redraws. Enabled with an engine.
  void OnAddLayer();
  void OnDeleteLayer();
  // 32794: the highlighted objects' style; OK redraws.
  void OnMarkedObjects();
  // 32815: the bookmarks' style in the layer setup; saved and redrawn after
  // the dialog. Enabled with an engine and the layer setup dialog.
  void OnBookmarkStyle();
  void OnUpdateBookmarkStyle(CCmdUI* ui);
  void OnUpdateLayerDialogs(CCmdUI* ui);
  // 32910: the language set and fonts; OK re-creates the frame's fonts,
  // writes "fonts.cdf" and applies them. Enabled with an engine and the
  // frame's fonts.
  void OnLangFonts();
  void OnUpdateLangFonts(CCmdUI* ui);
  // The objects at the client point, one pixel around it, in the object
  // information dialog; nothing without a database.
  void ShowObjectInfoAt(int x, int y);
  // 116 (the tap menu): the object information at the press point.
  void OnObjectInfo();
  void OnUpdateObjectInfo(CCmdUI* ui);
  // 32798: the tap mode becomes ObjectInfo; the road graph is hidden.
  void OnObjectInfoTapMode();
  // ---- The panels' settings and the hardware keys (view_panel_commands.cpp)
  // 32880..32884, 32895: the settings dialog of the first panel of the
  // command's type (current scale, scale bar, turn, GPS gauge, text line,
  // bookmark pointer), the pointer's target copied back on OK; OK redraws.
  // Enabled while that panel is in the panel list.
  void OnPanelSetup(UINT id);
  void OnUpdatePanelSetup(CCmdUI* ui);
  // 32879: the key bindings on a copy of the engine's table, taken back and
  // registered again on OK. Enabled with the table.
  void OnHardKeys();
  void OnUpdateHardKeys(CCmdUI* ui);

  // ---- Settings commands (view_settings_commands.cpp)
  // 32897: the automatic scale's dialog on the receiver's table; OK saves
  // the receiver's settings and runs one automatic scale step. Enabled with
  // the receiver and its table.
  void OnAutoScaleDialog();
  void OnUpdateAutoScaleDialog(CCmdUI* ui);
  // 32877: the colour dialog on the renderer's background colour; OK sets
  // it, has the next paint draw the map afresh and redraws. Enabled with the
  // renderer.
  void OnBackgroundColour();
  void OnUpdateBackgroundColour(CCmdUI* ui);
  // 32874: "Fellwayrover.lnk" naming the program, in quotes, written afresh
  // in the start menu's Programs folder and in the start menu itself.
  // Enabled with an engine.
  void CreateShortcuts();
  void OnUpdateCreateShortcuts(CCmdUI* ui);
  // Sent by no menu, toolbar or accelerator. 32780, 32813, 32847: nothing.
  void OnNothing() {}
  // 32803: the route planned, then the view invalidated and updated.
  void OnPlanRouteCommand();
  // 32810: the tap mode becomes MoveMap (the previous one kept); the road
  // graph hidden; redrawn.
  void OnMoveMapTapMode();
  // 32829, 32863: the guide's voice and re-planning switches toggled.
  void OnVoiceSwitch();
  void OnReplanSwitch();
  // 32845: every panel shown and full screen; the next time, full screen
  // left again.
  void OnAutoPanel();
  // 32867: the road graph written into "export\kdf.grf".
  void OnExportRouteNet();

  // ---- Panels
  // The panels' rectangles into (from) the layouts of mode m and the
  // orientation (negative: the present one); the filter as
  // PanelList::LoadLayout. Loading returns the orientation used.
  void StorePanelLayout(int mode, int orientation, int filter);
  int LoadPanelLayout(int mode, int filter);
  // Type -1: every panel shown; type 6: the buttons shown (value 0 or 1) or
  // toggled (value < 0); another type: that panel shown, hidden or toggled,
  // then brought to the top and into the window when shown. Redraws.
  void ShowPanelPage(int type, int index, int value) override;
  // Every panel kept inside the client area and made movable.
  void LayoutButtonPanel() override;
  // The guide's turn panel shown or hidden, then a redraw.
  void ToggleTurnPanel();
  // The text-line panel of the list when the panels are shown and it is,
  // else none.
  TextLinePanel* GetShownTextLine();

  // ---- Point actions (client pixels)
  // The names of the objects under the pen (or the position there) into
  // the names text and the status line.
  void ShowNamesAtPixel(int x, int y);
  // The place at the GPS fix into the status line while "ShowStatusGPS" is
  // 1.
  void ShowPlaceAtGps();
  void CentreAtPixel(int x, int y);
  // The map moved with the pen by (dx, dy) pixels, then redrawn.
  void DragMap(int dx, int dy);
  // The dragged box (corners in any order) fills the window.
  void ZoomToPixelRect(int x1, int y1, int x2, int y2);
  // The GPS position moved to the pixel; back to moving the map.
  void CorrectGpsAtPixel(int x, int y);
  // Shows the text in the text-line panel at once.
  void SetPanelText(const WCHAR* text) override;
  int AddBookmarkAt(ObjectId id, const WCHAR* name, const PointRecord* record, int show) override;
  // A point of the user's route (or of the ruler line) at the pixel; 0, -1
  // without a route to take it.
  int AddRoutePointAt(int x, int y);

  // ---- Actions and keys
  // Runs action 0..59 (panel: the button it came from, or none); 0, -1 for
  // any other code.
  int RunAction(int action, ScreenPanelBase* panel) override;
  // Whether the action is available and on; 0 for the actions that have a
  // state, -1 (both 0) for the others.
  int RunStateAction(int action, int* enabled, int* active) override;
  // The first drop-down of the main window's menu, and the six ways to
  // place the route start (which non-zero) or finish, as popups at the
  // panel's corner or the bottom left of the view.
  void ShowMainMenu(ScreenPanelBase* panel);
  void ShowEndMenu(int which, ScreenPanelBase* panel);
  // The action bound to the released key, when flags mark a real release.
  void RunKeyAction(UINT key, UINT repeat, UINT flags);
  void RegisterHotKeys() override;
  void UnregisterHotKeys() override;
  // Tracking mode k on, or off when it is on; the next mode; heading up on,
  // or back to the mode before it. Each redraws.
  void ToggleTrackingMode(int k);
  void CycleTrackingMode();
  void ToggleHeadingUp();

  // ---- Screen modes (none of them does anything without an engine and
  // its panel list, nor for a selected mode outside 0..2)
  // The panels' rectangles into the selected mode's layouts of the
  // orientation (negative: the present one), then its buttons, scroll-bar
  // and full-screen switches from the live state.
  void CaptureScreenMode(int orientation);
  // The selected mode made live: its switches, the panels of the filter from
  // its layouts, full screen on or off; then a redraw.
  void ApplyScreenMode(int filter);
  // Command 32888 and action 46: the present state kept in the mode left,
  // the next mode (after 2 the first) applied.
  void CycleScreenMode();
  void OnUpdateCycleScreenMode(CCmdUI* ui);
  // The six panels' shown flags and availability in the three modes from
  // the panels' layouts of the orientation, and back.
  void ScreenModesFromPanels(int orientation);
  void PanelsFromScreenModes(int orientation);
  // Every mode's buttons flag from ShowButPanel, then its rules.
  void SyncButtonFlags();
  // Command 32886 and action 45: the interface view (dialog 427) over the
  // present state and the panels' shown flags; OK makes the chosen mode
  // live (the buttons' places kept), Cancel only repaints. Enabled with an
  // engine.
  void OnViewDialog();
  void OnUpdateViewDialog(CCmdUI* ui);
  // The soft-button dialog (385) on a copy of the engine's buttons, with the
  // renderer's icons and whether every button may be moved; OK copies the
  // buttons back and sets their Move, and redraws when notify is set.
  void EditSoftButtons(int notify) override;
  // Command 32885 (sent by no menu): EditSoftButtons with a redraw; enabled
  // with the buttons, the panel list and the renderer's icons.
  void OnSoftButtons();
  void OnUpdateSoftButtons(CCmdUI* ui);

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
  ScreenModeSet ScreenModes;  // the three modes, the selected one, the panels' orientation
  std::int32_t FocusState = -2;  // -2 never focused, -1 lost, 1 focused
  std::int32_t RestoreFullScreenOnFocus = 1;
  std::uint8_t TickBusy = 0;
  WCHAR NamesText[256] = {};  // the names under the pen last shown

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  // A WM_TIMER of the view runs the tick as well.
  void OnTimer(UINT_PTR id) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  // A double tap is two single presses.
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  // The tap-and-hold menu at once.
  void OnRButtonDown(UINT flags, CPoint point) override;
  void OnRButtonUp(UINT flags, CPoint point) override;
  void OnKeyUp(UINT vk, UINT repeat, UINT flags) override;
  // Activated: the hot keys again and a repaint.
  void OnActivate(UINT state, CWnd* other, BOOL minimized) override;

 private:
  // The commands of the screen and navigation modes; its base is the
  // scrolling base's table.
  const CommandTable* ModeCommandTable() const;
  static constexpr int kRouteStartTap = kTapStartAtTap;
  static constexpr int kRouteFinishTap = kTapFinishAtTap;
  void ToggleRouteEndTap(int mode);
  void UpdateRouteEndTap(CCmdUI* ui, int mode);
  void RouteEndBySearch(int which, bool address);
  void ToggleGpsEnd(int which);
  void UpdateGpsEnd(CCmdUI* ui, int which);
  template <class Dialog>
  void RunLayerDialog();
  void LoadViewSettings(MapEngine* engine, SettingsPair* pair);
  void StoreViewSettings(MapEngine* engine, SettingsPair* pair);
  // Page of the client rectangle (or of cx by cy pixels) at the zoom.
  void PageForClient(double* w, double* h) const;
  void PageForRect(int cx, int cy, double* w, double* h) const;
  // Pen up over the pressed panel, and on the map in the tap mode.
  void PenUpOnPanel(ScreenPanelBase* panel, int x, int y);
  void PenUpOnMap(int x, int y);
  // Places the route end of the StartAtTap or FinishAtTap mode at the pixel.
  void RouteEndAtTap(int x, int y);
  // The road-graph edge at the pixel edited (EdgeEdit mode), the route
  // planned again when the edge was taken and both ends are on the graph.
  void EditEdgeAtPixel(int x, int y);
  // A bookmark at the pixel in the AddBookmark mode.
  void AddBookmarkAtPixel(int x, int y);
  // A point record at the pixel: its world units, the names of the objects
  // within 3 pixels (when there are any) and the sign of new bookmarks.
  void MakeTapPoint(int x, int y, PointRecord* point);
  // Inverts the rectangle between the corners on the window.
  void InvertBox(int x1, int y1, int x2, int y2);
  // The names of the objects in the square of half-side pixels around the
  // pixel into text (length characters); 1 when one was found.
  int NamesAround(int x, int y, int half, WCHAR* text, int length);
  // A popup menu tracked at the panel's corner (or the bottom left of the
  // view) with the main window as owner.
  void TrackPopupAt(CMenu* menu, ScreenPanelBase* panel);
};

// The zoom, doubled from zoom up to cap, at which a box of w x h metres
// fits inside a page of pageW x pageH metres at zoom.
double ZoomToTake(double w, double h, double pageW, double pageH, double zoom, double cap);

class SpeedScaleTable;
// The band of the speed-to-scale table that holds the speed: the first
// entry whose speed is at least it and above the entry before (the first
// entry's band starts above 0) gives the scale; the lower scale is that of
// the entry before it, or, when that is greater, of the nearest earlier entry
// whose scale is smaller (0.0 when there is none). 1 with both, 0 (outputs
// untouched) when no entry holds the speed.
int SpeedScaleLookup(const SpeedScaleTable* table, int speed, double* lowerScale, double* scale);
