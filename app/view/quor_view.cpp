// The map view: its life, painting, the framework's updates and the zoom
// commands.
#include "app/view/quor_view.h"

#include <iterator>

#include "app/main_frame.h"
#include "app/quor_doc.h"
#include "core/fileutil.h"
#include "mapdata/engine_holder.h"
#include "mapdata/map_engine.h"
#include "platform/fw/frame_wnd.h"
#include "platform/os/clock.h"
#include "platform/wm/ctl_toolbar.h"
#include "platform/wm/winuser.h"
#include "res/command_ids.h"
#include "routing/route_net_base.h"
#include "ui/button_panel.h"
#include "ui/panel_list.h"
#include "ui/screen_panel_base.h"

namespace {

// Runs the map window on top of a scrolling base view: its creation and teardown, a periodic tick,
// painting, panel layouts, zoom and the table that sends command ids to handlers. OnCreate starts
// the tick timer, whose callback finds the view through the file-wide g_tickView, and OnDestroy
// undoes both. OnUpdate ties the viewport to the document's engine holder and loads the settings,
// and OnDraw paints the map, or plain white when it cannot. The map engine is reached through
// GetEngine, and a null result is treated as having no map yet, so the accessors return null and
// the zoom commands are disabled.
void SetPanelHosts(MapEngine* engine, MapHost* host);

// The view the tick's timer callback runs on.
CQuorView* g_tickView = nullptr;

// The timer belongs to no window, so Windows calls this function directly while the message loop
// dispatches, and passes nothing that identifies the view. That is why the view comes from
// g_tickView, which is null when no view is there to tick.
void TickTimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD tick) {
  (void)hwnd;
  (void)msg;
  (void)id;
  (void)tick;
  if (g_tickView != nullptr) g_tickView->OnTick();
}

}  // namespace

// The tracker gets its back pointer here, before a window or document is attached.
CQuorView::CQuorView() { Tracker.Owner = this; }

// Clears g_tickView here as well as in OnDestroy, so the callback cannot reach a deleted view even
// if the window messages never ran. The comparison leaves the pointer alone when another view has
// taken it over since.
CQuorView::~CQuorView() {
  if (g_tickView == this) g_tickView = nullptr;
  DrawState = 0;
  StatusBuffer.reset();
}

CQuorView* CQuorView::GetTickView() { return g_tickView; }

// The cast yields null both when no document is attached and when the attached one is of another
// type, so callers have to test the result.
CQuorDoc* CQuorView::GetDocument() const { return dynamic_cast<CQuorDoc*>(ScrollXY::GetDocument()); }

// The pointer leads to the holder the document hands out by reference, so it is not the caller's
// to delete.
EngineHolder* CQuorView::GetHolder() const {
  CQuorDoc* doc = GetDocument();
  return doc != nullptr ? &doc->GetHolder() : nullptr;
}

// ---------------------------------------------------------------------------
// Window

BOOL CQuorView::PreCreateWindow(CREATESTRUCT& cs) {
  // CS_DBLCLKS is needed for the window to receive double-click messages at all. The two redraw
  // styles invalidate the whole client area on a change of width or height, so a resize repaints
  // the full map and not just the uncovered strip.
  cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr, GetSysColorBrush(COLOR_WINDOW),
                                     nullptr);
  if (!ScrollXY::PreCreateWindow(cs)) return FALSE;
  // The border is removed after the base call, so one added by the base class goes too.
  cs.style &= ~WS_BORDER;
  return TRUE;
}

// Returns -1, which makes the framework abandon the window, only if the base class fails. A timer
// that cannot be started leaves TickTimerId at 0 and the view is still created, just without ticks
// from the callback.
int CQuorView::OnCreate(LPCREATESTRUCT cs) {
  if (ScrollXY::OnCreate(cs) == -1) return -1;
  g_tickView = this;
  // With a null window the id argument is ignored and Windows picks one, so the returned value
  // must be kept: it is what KillTimer needs later.
  TickTimerId = ::SetTimer(nullptr, 0, kTickMs, TickTimerProc);
  RegisterHotKeys();
  return 0;
}

void CQuorView::OnDestroy() {
  // A tick already on its way finds no view.
  if (g_tickView == this) g_tickView = nullptr;
  // Zeroing the id after the kill means a second pass through here does not kill a timer that may
  // by then belong to someone else.
  if (TickTimerId != 0) {
    ::KillTimer(nullptr, TickTimerId);
    TickTimerId = 0;
  }
  // The holder's viewport is cleared only while it is still this view, so one that has replaced it
  // stays attached.
  if (Holder != nullptr && Holder->Viewport == this) Holder->Viewport = nullptr;
  ScrollXY::OnDestroy();
}

// Handles the focus and colour messages ahead of the base class. The loss of focus and the colour
// change still go on to the base class, while a gain of focus ends here.
LRESULT CQuorView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KILLFOCUS:
      // -1 marks a focus that was held and lost. On the next WM_SETFOCUS it lets full screen be
      // applied again, after which the state becomes 1, so a further WM_SETFOCUS without a loss in
      // between does not repeat it.
      FocusState = -1;
      break;
    case WM_SETFOCUS:
      // Only a view that had the focus and lost it re-applies full screen.
      if (FocusState == -1 && RestoreFullScreenOnFocus != 0) SetFullScreenSip();
      FocusState = 1;
      return 0;
    case WM_SYSCOLORCHANGE: {
      MapEngine* engine = GetEngine();
      // The engine's surfaces are created anew before the base class sees the colour change.
      if (engine != nullptr) engine->CreateSurfaces();
      break;
    }
    default:
      break;
  }
  return ScrollXY::WindowProc(message, wParam, lParam);
}

BOOL CQuorView::OnEraseBkgnd(CDC* dc) {
  (void)dc;
  // TRUE tells Windows the background is already dealt with. OnDraw covers the whole client area,
  // with the map or with white, so erasing first would only add flicker.
  return TRUE;
}

// Window timer messages lead to the same tick as the timer callback, whatever their id.
void CQuorView::OnTimer(UINT_PTR id) {
  (void)id;
  OnTick();
}

// ---------------------------------------------------------------------------
// Updates from the framework

void CQuorView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
  (void)sender;
  (void)hint;
  (void)hintObject;
  // Before the window exists there is no device context to borrow, and Attach gets null. When
  // there is one it is lent for the Attach call only and released straight after it.
  CDC* dc = m_hWnd != nullptr ? CWnd::GetDC() : nullptr;
  MapViewport::Attach(GetHolder(), dc);
  if (dc != nullptr) CWnd::ReleaseDC(dc);
  // The route net reports its computed and cleared routes to the view.
  if (RouteNetBase* net = GetRouteNet()) net->SetListener(this);
  LayoutScrollBars();
  LoadSettings(1);
  RegisterHotKeys();
}

// The frame learns of its view host only after the base class has done its initial update.
// UpdateWindow then has any pending paint handled at once instead of waiting for the message queue
// to run empty.
void CQuorView::OnInitialUpdate() {
  ScrollXY::OnInitialUpdate();
  CMainFrame* frame = ::GetMainFrame();
  if (frame != nullptr) frame->SetViewHost(this);
  if (m_hWnd != nullptr) UpdateWindow();
}

void CQuorView::OnSize(UINT type, int cx, int cy) {
  // The panels keep one rectangle per orientation: those of the one left
  // are kept, those of the present one come back.
  if (GetEngine() != nullptr) {
    // -1 means no layout has been loaded yet, so there is nothing to keep. Otherwise the store
    // must come before the load: if Orientation holds 0 and IsLandscape now gives 1, the panels
    // are first saved under 0 and then replaced by those saved for 1, and 1 is remembered. Loading
    // first would overwrite the rectangles before they were saved.
    if (ScreenModes.Orientation != -1) {
      StorePanelLayout(ScreenModes.Current, ScreenModes.Orientation, PanelList::kAllPanels);
    }
    ScreenModes.Orientation = LoadPanelLayout(ScreenModes.Current, PanelList::kAllPanels);
  }
  ScrollXY::OnSize(type, cx, cy);
  double w = 0, h = 0;
  // The page size follows from the new client size, so the scroll range is set again on every
  // resize, even without an engine.
  PageForRect(cx, cy, &w, &h);
  SetRange(0.0, GetMapWidth(), GetMapHeight(), 0.0, w, h);
}

// ---------------------------------------------------------------------------
// Painting

void CQuorView::OnDraw(CDC* dc) {
  RECT client{};
  GetClientRect(&client);
  MapEngine* engine = GetEngine();
  // The hosts are set on every paint, so panels created since the last one have theirs before the
  // map is drawn.
  if (engine != nullptr) SetPanelHosts(engine, this);
  bool drawn = false;
  // DrawState 0 means the map may not be drawn, and only the white fill below happens. State 1
  // asks for the display cache to be loaded first, which happens on one paint only because the
  // state moves to 2, and it moves on even when there is no engine.
  if (DrawState != 0) {
    if (DrawState == 1) {
      if (engine != nullptr) engine->LoadDisplayCache();
      DrawState = 2;
    }
    // The whole view is drawn from its own origin; a paint DC clips the
    // transfer to the part being repainted, so a partial repaint matches
    // what is already on the screen.
    if (DrawMap(dc, client, client, X, Y) == 0) {
      PaintState = 2;
      drawn = true;
    }
  }
  if (!drawn) dc->FillSolidRect(&client, RGB(255, 255, 255));
  // The time is taken after the drawing and also for a white paint, so it marks the end of the
  // last paint rather than the last map shown.
  LastPaintTime = GetTickCount();
}

// ---------------------------------------------------------------------------
// Panels

namespace {

// The zoom slider and every button panel of the engine take the host.
void SetPanelHosts(MapEngine* engine, MapHost* host) {
  if (engine->ZoomSlider != nullptr) engine->ZoomSlider->SetHost(host);
  if (engine->Buttons == nullptr) return;
  for (int i = 0; i < engine->Buttons->Count(); ++i) engine->Buttons->At(i)->Host = host;
}

}  // namespace

// A negative orientation stands for the present one. OnSize passes the previous orientation
// explicitly, because by then IsLandscape already describes the new one.
void CQuorView::StorePanelLayout(int mode, int orientation, int filter) {
  MapEngine* engine = GetEngine();
  if (engine == nullptr || engine->Panels == nullptr) return;
  if (orientation < 0) orientation = IsLandscape();
  engine->Panels->StoreLayout(mode, orientation, filter);
}

// Returns the present orientation even when there are no panels to load, so OnSize can always
// record it.
int CQuorView::LoadPanelLayout(int mode, int filter) {
  const int orientation = IsLandscape();
  MapEngine* engine = GetEngine();
  if (engine != nullptr && engine->Panels != nullptr) engine->Panels->LoadLayout(mode, orientation, filter);
  return orientation;
}

// ---------------------------------------------------------------------------
// Zoom commands

void CQuorView::ZoomIn() {
  SetZoom(Zoom * 0.5);
  RedrawNow();
}

void CQuorView::ZoomOut() {
  SetZoom(Zoom * 2.0);
  RedrawNow();
}

// Gives 1 when the step is allowed and 0 when not; both directions are off without an engine and
// during guidance. Zooming in needs Zoom to be above the minimum and zooming out needs it to be
// below the fit zoom. With a minimum of 1 and a fit zoom of 64, a Zoom of 1 can only go out, 64
// can only go in, and 8 can do both.
int CQuorView::GetZoomState(int in) {
  if (GetEngine() == nullptr || IsGuidanceActive() != 0) return 0;
  if (in != 0) return GetMinZoom() >= Zoom ? 0 : 1;
  return GetFitZoom() <= Zoom ? 0 : 1;
}

namespace {

// The state goes to the command's interface and, for a toolbar button, to
// the button itself.
void ApplyZoomState(CCmdUI* ui, int enabled) {
  ui->Enable(enabled != 0);
  ui->SetCheck(0);
  if (ui->IsToolbar() && ui->m_pOther != nullptr) {
    ui->m_pOther->SendMessage(TB_CHECKBUTTON, ui->m_nID, MAKELONG(0, 0));
    ui->m_pOther->SendMessage(TB_ENABLEBUTTON, ui->m_nID, MAKELONG(enabled != 0 ? 1 : 0, 0));
  }
}

}  // namespace

void CQuorView::OnUpdateZoomIn(CCmdUI* ui) { ApplyZoomState(ui, GetZoomState(1)); }
void CQuorView::OnUpdateZoomOut(CCmdUI* ui) { ApplyZoomState(ui, GetZoomState(0)); }

// Links command ids to a handler and, where one is given, an update handler that sets the state of
// the menu item or button. Several ids share an update handler, such as the start and finish by
// address, so a change to one of those affects each command that uses it. Entries made with
// CommandRange send a run of ids to one handler, and a new id placed inside such a run would go
// there too.
const CommandTable* CQuorView::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<CQuorView>(kCmdZoomIn, &CQuorView::ZoomIn, &CQuorView::OnUpdateZoomIn),
      Command<CQuorView>(kCmdZoomOut, &CQuorView::ZoomOut, &CQuorView::OnUpdateZoomOut),
      Command<CQuorView>(kCmdMinimise, &CQuorView::Minimise, &CQuorView::OnUpdateMinimise),
      Command<CQuorView>(kCmdGpsOnOff, &CQuorView::OnGpsOnOff, &CQuorView::OnUpdateGpsOnOff),
      Command<CQuorView>(cmd::kGpsCorrection, &CQuorView::OnGpsCorrection, &CQuorView::OnUpdateGpsCorrection),
      Command<CQuorView>(cmd::kHelp, &CQuorView::OnHelp),
      Command<CQuorView>(cmd::kGpsSetup, &CQuorView::OnGpsSetup, &CQuorView::OnUpdateGpsSetup),
      Command<CQuorView>(cmd::kGpsInfo, &CQuorView::OnGpsInfo, &CQuorView::OnUpdateGpsInfo),
      Command<CQuorView>(cmd::kGpsMarker, &CQuorView::OnGpsMarker, &CQuorView::OnUpdateGpsMarker),
      Command<CQuorView>(cmd::kObjectsGps, &CQuorView::OnObjectsGps, &CQuorView::OnUpdateObjectsGps),
      Command<CQuorView>(cmd::kGuidanceSettings, &CQuorView::OnGuidanceSettings,
                         &CQuorView::OnUpdateGuidanceSettings),
      Command<CQuorView>(cmd::kStartAtTap, &CQuorView::OnStartAtMap, &CQuorView::OnUpdateStartAtMap),
      Command<CQuorView>(cmd::kStartAddress, &CQuorView::OnStartByAddress, &CQuorView::OnUpdateByAddress),
      Command<CQuorView>(cmd::kStartObject, &CQuorView::OnStartByObject, &CQuorView::OnUpdateByObject),
      Command<CQuorView>(cmd::kStartBookmark, &CQuorView::OnStartByBookmark, &CQuorView::OnUpdateByBookmark),
      Command<CQuorView>(cmd::kStartCoords, &CQuorView::OnStartByCoords, &CQuorView::OnUpdateByCoords),
      Command<CQuorView>(cmd::kStartGps, &CQuorView::OnStartAtGps, &CQuorView::OnUpdateStartAtGps),
      Command<CQuorView>(cmd::kFinishAtTap, &CQuorView::OnFinishAtMap, &CQuorView::OnUpdateFinishAtMap),
      Command<CQuorView>(cmd::kFinishAddress, &CQuorView::OnFinishByAddress, &CQuorView::OnUpdateByAddress),
      Command<CQuorView>(cmd::kFinishObject, &CQuorView::OnFinishByObject, &CQuorView::OnUpdateByObject),
      Command<CQuorView>(cmd::kFinishBookmark, &CQuorView::OnFinishByBookmark, &CQuorView::OnUpdateByBookmark),
      Command<CQuorView>(cmd::kFinishCoords, &CQuorView::OnFinishByCoords, &CQuorView::OnUpdateByCoords),
      Command<CQuorView>(cmd::kFinishGps, &CQuorView::OnFinishAtGps, &CQuorView::OnUpdateFinishAtGps),
      Command<CQuorView>(cmd::kDatabaseSearch, &CQuorView::OnDatabaseSearch, &CQuorView::OnUpdateDatabaseSearch),
      Command<CQuorView>(cmd::kBookmarkSearch, &CQuorView::OnBookmarkSearch, &CQuorView::OnUpdateBookmarkSearch),
      Command<CQuorView>(cmd::kAddressSearch, &CQuorView::OnAddressSearch, &CQuorView::OnUpdateAddressSearch),
      Command<CQuorView>(cmd::kGeneralSearch, &CQuorView::OnGeneralSearch, &CQuorView::OnUpdateGeneralSearch),
      Command<CQuorView>(cmd::kCoordSearch, &CQuorView::OnCoordSearch, &CQuorView::OnUpdateCoordSearch),
      CommandRange<CQuorView>(cmd::kFirstZoomStep, cmd::kFirstZoomStep + 12, &CQuorView::OnZoomStep,
                              &CQuorView::OnUpdateZoomStep),
      Command<CQuorView>(cmd::kCentreMap, &CQuorView::OnCentreMode, &CQuorView::OnUpdateCentreMode),
      Command<CQuorView>(cmd::kCutFragment, &CQuorView::OnFragmentMode, &CQuorView::OnUpdateFragmentMode),
      Command<CQuorView>(cmd::kAddBookmark, &CQuorView::OnAddBookmarkMode, &CQuorView::OnUpdateAddBookmarkMode),
      Command<CQuorView>(cmd::kAddRoutePoint, &CQuorView::OnAddRoutePointMode, &CQuorView::OnUpdateAddRoutePointMode),
      Command<CQuorView>(cmd::kEditEdge, &CQuorView::OnEdgeEditMode, &CQuorView::OnUpdateEdgeEditMode),
      Command<CQuorView>(cmd::kClearMarks, &CQuorView::OnClearObjectMarks),
      Command<CQuorView>(cmd::kReverseRoute, &CQuorView::OnReverseRoute, &CQuorView::OnUpdateComputedRoute),
      Command<CQuorView>(cmd::kShowWholeRoute, &CQuorView::OnShowWholeRoute, &CQuorView::OnUpdateComputedRoute),
      CommandRange<CQuorView>(cmd::kCostDistance, cmd::kCostNightTime, &CQuorView::OnCostMode,
                              &CQuorView::OnUpdateCostMode),
      CommandRange<CQuorView>(cmd::kVehicleSpecial, cmd::kVehicleCar, &CQuorView::OnVehicle,
                              &CQuorView::OnUpdateVehicle),
      Command<CQuorView>(cmd::kAvoidJams, &CQuorView::OnAvoidJams, &CQuorView::OnUpdateAvoidJams),
      Command<CQuorView>(cmd::kDeleteRoute, &CQuorView::DeleteRoute, &CQuorView::OnUpdateDeleteRoute),
      Command<CQuorView>(cmd::kRecordRoute, &CQuorView::OnRecordRoute, &CQuorView::OnUpdateRecordRoute),
      Command<CQuorView>(cmd::kRouteStreets, &CQuorView::OnRouteStreets, &CQuorView::OnUpdateRouteStreets),
      Command<CQuorView>(cmd::kChooseRoute, &CQuorView::OnChooseRoute, &CQuorView::OnUpdateChooseRoute),
      Command<CQuorView>(cmd::kNewRoute, &CQuorView::OnNewRoute, &CQuorView::OnUpdateNewRoute),
      Command<CQuorView>(cmd::kCurrentRoute, &CQuorView::OnCurrentRoute, &CQuorView::OnUpdateCurrentRoute),
      Command<CQuorView>(cmd::kRouteNetDisplay, &CQuorView::OnRouteNetDisplay, &CQuorView::OnUpdateRouteNetDisplay),
      Command<CQuorView>(cmd::kJamDisplay, &CQuorView::OnJamDisplay, &CQuorView::OnUpdateTrafficDialog),
      Command<CQuorView>(cmd::kTrafficPort, &CQuorView::OnTrafficPort, &CQuorView::OnUpdateTrafficDialog),
      Command<CQuorView>(cmd::kMyRoutes, &CQuorView::OnMyRoutes, &CQuorView::OnUpdateMyRoutes),
      Command<CQuorView>(cmd::kMyRoutesDisplay, &CQuorView::OnMyRoutesDisplay, &CQuorView::OnUpdateMyRoutes),
      Command<CQuorView>(cmd::kLayers, &CQuorView::OnLayers, &CQuorView::OnUpdateLayers),
      Command<CQuorView>(cmd::kMarkedObjects, &CQuorView::OnMarkedObjects, &CQuorView::OnUpdateLayerDialogs),
      Command<CQuorView>(cmd::kBookmarkStyle, &CQuorView::OnBookmarkStyle, &CQuorView::OnUpdateBookmarkStyle),
      Command<CQuorView>(cmd::kAddLayer, &CQuorView::OnAddLayer, &CQuorView::OnUpdateLayerDialogs),
      Command<CQuorView>(cmd::kDeleteLayer, &CQuorView::OnDeleteLayer, &CQuorView::OnUpdateLayerDialogs),
      Command<CQuorView>(cmd::kLangFonts, &CQuorView::OnLangFonts, &CQuorView::OnUpdateLangFonts),
      Command<CQuorView>(cmd::kAutoScale, &CQuorView::OnAutoScaleDialog, &CQuorView::OnUpdateAutoScaleDialog),
      Command<CQuorView>(cmd::kBackgroundColour, &CQuorView::OnBackgroundColour,
                         &CQuorView::OnUpdateBackgroundColour),
      Command<CQuorView>(cmd::kCreateShortcuts, &CQuorView::CreateShortcuts, &CQuorView::OnUpdateCreateShortcuts),
      Command<CQuorView>(cmd::kNothing1, &CQuorView::OnNothing),
      Command<CQuorView>(cmd::kNothing2, &CQuorView::OnNothing),
      Command<CQuorView>(cmd::kNothing3, &CQuorView::OnNothing),
      Command<CQuorView>(cmd::kPlanRoute, &CQuorView::OnPlanRouteCommand),
      Command<CQuorView>(cmd::kMoveMapMode, &CQuorView::OnMoveMapTapMode),
      Command<CQuorView>(cmd::kVoiceSwitch, &CQuorView::OnVoiceSwitch),
      Command<CQuorView>(cmd::kReplanSwitch, &CQuorView::OnReplanSwitch),
      Command<CQuorView>(cmd::kAutoPanel, &CQuorView::OnAutoPanel),
      Command<CQuorView>(cmd::kExportRouteNet, &CQuorView::OnExportRouteNet),
      Command<CQuorView>(kCmdObjectInfo, &CQuorView::OnObjectInfo, &CQuorView::OnUpdateObjectInfo),
      Command<CQuorView>(kCmdObjectInfoMode, &CQuorView::OnObjectInfoTapMode, &CQuorView::OnUpdateLayerDialogs),
      CommandRange<CQuorView>(cmd::kPanelZoom, cmd::kPanelHelp, &CQuorView::OnPanelSetup, &CQuorView::OnUpdatePanelSetup),
      CommandRange<CQuorView>(cmd::kPanelBookmark, cmd::kPanelBookmark, &CQuorView::OnPanelSetup,
                              &CQuorView::OnUpdatePanelSetup),
      Command<CQuorView>(cmd::kHardKeys, &CQuorView::OnHardKeys, &CQuorView::OnUpdateHardKeys),
  };
  // The mode commands are linked in as a further table behind these entries. Both statics are
  // built on the first call and live until the program ends, so the returned address stays valid
  // and is the same for each view.
  static const CommandTable table{entries, std::size(entries), ModeCommandTable()};
  return &table;
}

// ---------------------------------------------------------------------------
// Accessors

RouteNetBase* CQuorView::GetRouteNet() {
  MapEngine* engine = GetEngine();
  if (engine == nullptr || engine->Routes == nullptr) return nullptr;
  return engine->Routes->GetLoadStatus() == 0 ? engine->Routes.get() : nullptr;
}

// The database is a member of the engine, so the result is null only without an engine. The
// pointers from the store and receiver accessors below can also be null when the engine has no
// such object, and in each case the engine keeps ownership.
AttrDatabase* CQuorView::GetAttrDatabase() {
  MapEngine* engine = GetEngine();
  return engine != nullptr ? &engine->Database : nullptr;
}

BookmarkStoreBase* CQuorView::GetBookmarkStore() {
  MapEngine* engine = GetEngine();
  return engine != nullptr ? engine->Bookmarks.get() : nullptr;
}

MyRoutesStoreBase* CQuorView::GetMyRoutesStore() {
  MapEngine* engine = GetEngine();
  return engine != nullptr ? engine->MyRoutes.get() : nullptr;
}

GpsReceiverBase* CQuorView::GetGpsReceiver() {
  MapEngine* engine = GetEngine();
  return engine != nullptr ? engine->Gps.get() : nullptr;
}

// Without a main frame the text is dropped silently, so callers need not check for one.
void CQuorView::ShowStatusText(const WCHAR* text, int step, DWORD interval) {
  CMainFrame* frame = ::GetMainFrame();
  if (frame != nullptr) frame->ShowStatusText(text, step, interval);
}
