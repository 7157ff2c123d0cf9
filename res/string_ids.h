// Ids of the string table.
#pragma once

namespace sid {

// Files and messages.
inline constexpr int kCannotOpenForWrite = 41249;  // "...'%s' для записи"
inline constexpr int kCannotOpenFile = 41250;      // "... файл %s"
inline constexpr int kCannotWriteFile = 41251;
inline constexpr int kCannotSeek = 41252;
inline constexpr int kError = 41253;               // message box caption

// GPS status texts of the drawing pass.
inline constexpr int kWaitingForGps = 41269;    // "Ожидание данных от GPS приемника"
inline constexpr int kCannotOpenGps = 41577;    // "Невозможно открыть GPS приемник"

// Guidance screen and boxes.
inline constexpr int kOffRoute = 41298;         // " УХОД "
inline constexpr int kEndOfRoute = 41299;       // " КОНЕЦ МАРШРУТА "

// Sign names: kinds 0, 1 and 2, then kind k (3..85) at kSignNameBase + k;
// 41303 is not used.
inline constexpr int kSignNameNone = 41300;     // "<Нет знака>"
inline constexpr int kSignNameCircle = 41301;   // "Круг"
inline constexpr int kSignNameFlag = 41302;     // "Флаг"
inline constexpr int kSignNameBase = 41301;
inline constexpr int kFirstBitmapSignKind = 3;
inline constexpr int kLastBitmapSignKind = 85;

// Texts of the map engine: position labels and the bookmark box caption.
inline constexpr int kLongitude = 41549;        // "Долг."
inline constexpr int kLatitude = 41550;         // "Шир."
inline constexpr int kDegrees = 41551;          // "гр."
inline constexpr int kMinutes = 41552;          // "мин."
inline constexpr int kSeconds = 41553;          // "сек."
inline constexpr int kBookmarkCaption = 41567;  // " Закладка"

// Names of the user actions; the comment gives the action code.
inline constexpr int kActNone = 41456;                 // 0
inline constexpr int kActZoomIn = 41457;               // 1
inline constexpr int kActZoomOut = 41458;              // 2
inline constexpr int kActPanUp = 41459;                // 3
inline constexpr int kActPanDown = 41460;              // 4
inline constexpr int kActPanLeft = 41461;              // 5
inline constexpr int kActPanRight = 41462;             // 6
inline constexpr int kActFullScreen = 41464;           // 7
inline constexpr int kActFollowCentre = 41465;         // 8
inline constexpr int kActFollowBottom = 41466;         // 9
inline constexpr int kActToggleFollowBottom = 41467;   // 32
inline constexpr int kActFollowPointer = 41468;        // 10
inline constexpr int kActFollowOff = 41469;            // 11
inline constexpr int kActGeneralSearch = 41470;        // 12
inline constexpr int kActAddressSearch = 41472;        // 13
inline constexpr int kActDatabaseSearch = 41473;       // 14
inline constexpr int kActBookmarkSearch = 41474;       // 15
inline constexpr int kActHardKeySetup = 41475;         // 16
inline constexpr int kActFinishAtBookmark = 41476;     // 17
inline constexpr int kActStartAtBookmark = 41477;      // 18
inline constexpr int kActFinishAtGps = 41478;          // 19
inline constexpr int kActStartAtGps = 41479;           // 20
inline constexpr int kActToggleAutoZoom = 41480;       // 54
inline constexpr int kActCoordinateSearch = 41481;     // 21
inline constexpr int kActRouteStreets = 41482;         // 22
inline constexpr int kActTrafficPortSetup = 41483;     // 23
inline constexpr int kActTrafficViewSetup = 41484;     // 24
inline constexpr int kActGuidanceSetup = 41485;        // 25
inline constexpr int kActGpsSetup = 41486;             // 26
inline constexpr int kActCancelRoute = 41487;          // 27
inline constexpr int kActToggleTurnPanel = 41488;      // 28
inline constexpr int kActToggleScaleBarPanel = 41489;  // 29
inline constexpr int kActToggleGpsGaugePanel = 41490;  // 33
inline constexpr int kActToggleZoomPanel = 41491;      // 34
inline constexpr int kActToggleHelpPanel = 41492;      // 35
inline constexpr int kActToggleSoftButtons = 41493;    // 36
inline constexpr int kActToggleAllPanels = 41494;      // 37
inline constexpr int kActMainMenu = 41495;             // 30
inline constexpr int kActChooseFinish = 41496;         // 31
inline constexpr int kActChooseStart = 41497;          // 38
inline constexpr int kActExit = 41498;                 // 39
inline constexpr int kActHelp = 41499;                 // 40
inline constexpr int kActSetBookmark = 41500;          // 41
inline constexpr int kActStartOnMap = 41501;           // 42
inline constexpr int kActFinishOnMap = 41502;          // 43
inline constexpr int kActMinimize = 41503;             // 44
inline constexpr int kActInterfaceViewDialog = 41504;  // 45
inline constexpr int kActSwitchInterfaceView = 41505;  // 46
inline constexpr int kActEditRoadGraph = 41506;        // 47
inline constexpr int kActSaveRoute = 41507;            // 53
inline constexpr int kActCutMapFragment = 41508;       // 48
inline constexpr int kActToggleFollowCentre = 41509;   // 49
inline constexpr int kActToggleFollowLow = 41510;      // 50
inline constexpr int kActToggleFollowPointer = 41511;  // 51
inline constexpr int kActSwitchFollowMode = 41512;     // 52
inline constexpr int kActToggleMyRoutes = 41516;       // 55
inline constexpr int kActShowWholeRoute = 41586;       // 56
inline constexpr int kActBookmarkHere = 41593;         // 57
inline constexpr int kActReopenGps = 41594;            // 58
inline constexpr int kActShowPanelsForSetup = 41595;   // 59

// The application shell.
inline constexpr int kFrameTitle = 128;               // the main frame's title
inline constexpr int kToolTipMenu = 41523;            // first of the 11 command-bar tooltips
inline constexpr int kAboutText = 41600;              // lines of the about box
inline constexpr int kCannotAddRoutePoint = 41601;    // "Невозможно добавить точку маршрута"
inline constexpr int kVersionLine = 41602;            // "Версия v 1.0" of the about box

}  // namespace sid
