// Command ids of the menu, the toolbars and the accelerators of the main
// frame.
#pragma once

namespace cmd {

// Zoom.
inline constexpr unsigned kZoomOut = 32771;
// Apart from kToggleFullScreen, the ids here lie above 32767. They fit the unsigned 16-bit word in
// which WM_COMMAND carries a command id, but not a signed one: 32772 read as a signed short
// becomes -32764. Keep them in unsigned variables when comparing.
inline constexpr unsigned kZoomIn = 32772;
inline constexpr unsigned kFirstZoomStep = 32830;  // "0.05" .. "256"
// Inclusive end of the range: 32842 - 32830 + 1 makes thirteen steps, and id - kFirstZoomStep runs
// from 0 to 12. No other id of this header falls inside. A new one must stay out too, or a range
// test would take it for a zoom step.
inline constexpr unsigned kLastZoomStep = 32842;
// Map.
inline constexpr unsigned kCentreMap = 32773;
inline constexpr unsigned kLayers = 32778;
inline constexpr unsigned kAddressSearch = 32781;
inline constexpr unsigned kDatabaseSearch = 32782;
inline constexpr unsigned kClearMarks = 32784;
inline constexpr unsigned kMarkedObjects = 32794;
inline constexpr unsigned kCutFragment = 32797;
inline constexpr unsigned kEditEdge = 32809;
inline constexpr unsigned kBookmarkSearch = 32812;
inline constexpr unsigned kAddBookmark = 32814;
inline constexpr unsigned kBookmarkStyle = 32815;
inline constexpr unsigned kToolbarToggle = 32818;
inline constexpr unsigned kGeneralSearch = 32848;
inline constexpr unsigned kOpenMapSet = 32856;
inline constexpr unsigned kCoordSearch = 32864;
inline constexpr unsigned kAddLayer = 32865;
inline constexpr unsigned kDeleteLayer = 32866;
// Route ends.
inline constexpr unsigned kStartAddress = 32799;
// The finish ids stand at no fixed distance from their start ids: address and object are 2 apart
// (32800 and 32802), bookmark, tap and coordinates 1, GPS 3. Code that handles both ends needs
// each id by name, not the start id plus an offset.
inline constexpr unsigned kStartObject = 32800;
inline constexpr unsigned kFinishAddress = 32801;
inline constexpr unsigned kFinishObject = 32802;
inline constexpr unsigned kStartBookmark = 32816;
inline constexpr unsigned kFinishBookmark = 32817;
inline constexpr unsigned kStartGps = 32824;
inline constexpr unsigned kStartAtTap = 32825;
inline constexpr unsigned kFinishAtTap = 32826;
inline constexpr unsigned kFinishGps = 32827;
inline constexpr unsigned kStartCoords = 32891;
inline constexpr unsigned kFinishCoords = 32892;
// Route.
inline constexpr unsigned kReverseRoute = 32804;
inline constexpr unsigned kShowWholeRoute = 32805;
inline constexpr unsigned kRouteStreets = 32806;
inline constexpr unsigned kDeleteRoute = 32807;
inline constexpr unsigned kAvoidJams = 32808;
inline constexpr unsigned kCostDistance = 32868;
inline constexpr unsigned kCostDayTime = 32869;
// Last of the three costs; the vehicles follow without a gap at 32871 to 32873. A range test over
// the costs has to stop exactly here, as one id further is already kVehicleSpecial.
inline constexpr unsigned kCostNightTime = 32870;
inline constexpr unsigned kVehicleSpecial = 32871;
inline constexpr unsigned kVehicleTruck = 32872;
inline constexpr unsigned kVehicleCar = 32873;
inline constexpr unsigned kJamDisplay = 32876;
inline constexpr unsigned kTrafficPort = 32878;
inline constexpr unsigned kRouteNetDisplay = 32890;
inline constexpr unsigned kRecordRoute = 32893;
inline constexpr unsigned kChooseRoute = 32894;
inline constexpr unsigned kNewRoute = 32896;
inline constexpr unsigned kCurrentRoute = 32898;
// GPS.
inline constexpr unsigned kGpsOnOff = 32819;
inline constexpr unsigned kGpsCorrection = 32821;
inline constexpr unsigned kHelp = 32822;
inline constexpr unsigned kGpsInfo = 32823;
inline constexpr unsigned kGuidanceSettings = 32853;
inline constexpr unsigned kGpsSetup = 32860;
inline constexpr unsigned kAutoScale = 32897;
inline constexpr unsigned kGpsMarker = 32909;
inline constexpr unsigned kObjectsGps = 32900;  // in no menu
// Settings.
inline constexpr unsigned kCreateShortcuts = 32874;
inline constexpr unsigned kBackgroundColour = 32877;
inline constexpr unsigned kHardKeys = 32879;
inline constexpr unsigned kPanelZoom = 32880;
inline constexpr unsigned kPanelScaleBar = 32881;
inline constexpr unsigned kPanelTurn = 32882;
inline constexpr unsigned kPanelGpsGauge = 32883;
// Ends the unbroken run of panel ids from 32880. The next value, 32885, is kSoftButtons, and
// kPanelBookmark stands apart at 32895, so no single range covers just the panels.
inline constexpr unsigned kPanelHelp = 32884;
inline constexpr unsigned kViewDialog = 32886;
inline constexpr unsigned kMinimise = 32887;
inline constexpr unsigned kPanelBookmark = 32895;
inline constexpr unsigned kLangFonts = 32910;
inline constexpr unsigned kAddRoutePoint = 32911;
inline constexpr unsigned kMyRoutes = 32914;
inline constexpr unsigned kMyRoutesDisplay = 32915;
// Screen and navigation modes, sent by no menu or toolbar.
inline constexpr unsigned kToggleFullScreen = 115;
inline constexpr unsigned kTrackingOff = 32851;
inline constexpr unsigned kTrackingGuidance = 32852;
// The tracking modes are not one range either: 32853, between kTrackingGuidance and this id, is
// kGuidanceSettings, and kTrackingHeadingUp is 32862.
inline constexpr unsigned kTrackingCentred = 32854;
inline constexpr unsigned kScrollBars = 32861;
inline constexpr unsigned kTrackingHeadingUp = 32862;
inline constexpr unsigned kScrollBarsFullScreen = 32875;
inline constexpr unsigned kCycleScreenMode = 32888;
inline constexpr unsigned kSoftButtons = 32885;
// Sent by no menu, toolbar or accelerator either; kept in the view's
// command table.
inline constexpr unsigned kNothing1 = 32780;
inline constexpr unsigned kPlanRoute = 32803;
inline constexpr unsigned kMoveMapMode = 32810;
inline constexpr unsigned kNothing2 = 32813;
inline constexpr unsigned kVoiceSwitch = 32829;
inline constexpr unsigned kAutoPanel = 32845;
inline constexpr unsigned kNothing3 = 32847;
inline constexpr unsigned kReplanSwitch = 32863;
inline constexpr unsigned kExportRouteNet = 32867;
// The class library's own.
inline constexpr unsigned kAppAbout = 57664;
// This value and kAppAbout are fixed by the class library, so they cannot be renumbered here like
// the program's own ids.
inline constexpr unsigned kAppExit = 57665;

// The ten buttons of toolbars 128 and 464 in order; 459 adds kAppExit.
inline constexpr unsigned kToolbarButtons[10] = {kCutFragment, kEditEdge,   kAddBookmark, kZoomIn,       kZoomOut,
                                                 kGeneralSearch, kStartAtTap, kFinishAtTap, kAddRoutePoint, kViewDialog};

}  // namespace cmd
