// Ids of the program's bitmaps and icons.
#pragma once

namespace rid {

// State pictures of the check lists: clear and ticked.
inline constexpr int kCheckClear = 132;
inline constexpr int kCheckTicked = 133;

// 8 x 8 fill patterns of layer areas.
inline constexpr int kPatternWater = 157;   // "Вода"
inline constexpr int kPatternBricks = 158;  // "Кирпичи"
inline constexpr int kPatternTrees = 159;   // "Деревья"
inline constexpr int kPatternSand = 160;    // "Песок"

// Point-sign pictures: sign kind k (3..85) is bitmap k + kSignKindOffset.
inline constexpr int kFirstSignBitmap = 207;
inline constexpr int kSignBitmapCount = 83;
inline constexpr int kSignKindOffset = 204;

// Manoeuvre pictures of the guidance box, by picture index: straight on,
// slight right, slight left, right, left, sharp right, sharp left.
inline constexpr int kFirstManoeuvreBitmap = 530;
inline constexpr int kManoeuvreCount = 7;

// Pictures of the hardware keys, 16 x 16: the cursor keys left, up, right,
// down and Enter; any key (image 0 of the key list); the application keys
// 1 to 4.
inline constexpr int kKeyLeftIcon = 347;
inline constexpr int kKeyEnterIcon = 351;
inline constexpr int kKeyAnyIcon = 352;
inline constexpr int kKeyApp1Icon = 353;

// The car marker.
inline constexpr int kMarkerIcon = 365;

// Action icons, 32 x 32 (large) and 16 x 16 (small).
inline constexpr int kIconTurnPanelLarge = 386;
inline constexpr int kIconScaleBarPanelLarge = 387;
inline constexpr int kIconCancelRouteLarge = 388;
inline constexpr int kIconFollowLowLarge = 389;
inline constexpr int kIconChooseFinishLarge = 390;
inline constexpr int kIconMainMenuLarge = 391;
inline constexpr int kIconFollowCentreLarge = 392;
inline constexpr int kIconGeneralSearchLarge = 393;
inline constexpr int kIconGuidanceSetupLarge = 394;
inline constexpr int kIconSetBookmarkLarge = 395;
inline constexpr int kIconStartOnMapLarge = 396;
inline constexpr int kIconFinishOnMapLarge = 397;
inline constexpr int kIconStartAtBookmarkLarge = 398;
inline constexpr int kIconFinishAtBookmarkLarge = 399;
inline constexpr int kIconExitLarge = 400;
inline constexpr int kIconHelpLarge = 401;
inline constexpr int kIconMinimizeLarge = 402;
inline constexpr int kIconZoomOutLarge = 403;
inline constexpr int kIconZoomInLarge = 404;
inline constexpr int kIconChooseFinishSmall = 406;
inline constexpr int kIconCancelRouteSmall = 407;
inline constexpr int kIconScaleBarPanelSmall = 408;
inline constexpr int kIconTurnPanelSmall = 409;
inline constexpr int kIconFollowLowSmall = 410;
inline constexpr int kIconMainMenuSmall = 411;
inline constexpr int kIconChooseStartLarge = 412;
inline constexpr int kIconChooseStartSmall = 413;
inline constexpr int kIconStartAtBookmarkSmall = 414;
inline constexpr int kIconFinishAtBookmarkSmall = 415;
inline constexpr int kIconZoomOutSmall = 416;
inline constexpr int kIconZoomInSmall = 417;
inline constexpr int kIconGeneralSearchSmall = 418;
inline constexpr int kIconGuidanceSetupSmall = 419;
inline constexpr int kIconFollowCentreSmall = 420;
inline constexpr int kIconFinishOnMapSmall = 421;
inline constexpr int kIconStartOnMapSmall = 422;
inline constexpr int kIconExitSmall = 423;
inline constexpr int kIconHelpSmall = 424;
inline constexpr int kIconSetBookmarkSmall = 425;
inline constexpr int kIconMinimizeSmall = 426;
inline constexpr int kIconEditRoadGraphSmall = 428;
inline constexpr int kIconEditRoadGraphLarge = 429;
inline constexpr int kIconCutMapLarge = 430;
inline constexpr int kIconCutMapSmall = 431;
inline constexpr int kIconInterfaceViewLarge = 433;
inline constexpr int kIconInterfaceViewSmall = 434;
inline constexpr int kIconMyRoutesLarge = 518;
inline constexpr int kIconMyRoutesSmall = 519;
inline constexpr int kIconReopenGpsLarge = 537;
inline constexpr int kIconReopenGpsSmall = 538;

}  // namespace rid
