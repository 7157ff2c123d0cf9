// The map view's three screen modes (view layouts): 0 standard, 1 full
// screen with the buttons, 2 full screen without them. Each mode says
// whether it is full screen, which scroll bars it shows and which panels;
// the set holds the three, the selected one and the orientation the panels'
// present rectangles belong to. The records are stored in "setglb.txt" as
// "View" + element + the mode as "%03d" ("ViewFullScreen000" ..
// "ViewcFinish002"), the selected mode as "ModeViewMap".
#pragma once

#include <cstdint>

struct SettingsPair;

struct ScreenMode {
  // The stored elements in their order: the first three are screen
  // switches, the others the shown flags of the buttons and of the six other
  // panels.
  static constexpr int kElementCount = 10;
  static constexpr int kFirstPanelElement = 3;
  // One availability byte for the buttons and each of the six panels.
  static constexpr int kAvailableCount = 7;

  // Mode 2, full screen, both scroll-bar flags, every shown flag and every
  // availability byte 1, then the rules.
  void SetDefaults();
  // Mode 0: not full screen, no buttons. Mode 1: full screen, no scroll bars
  // in full screen, buttons. Mode 2: full screen, no scroll bars in full
  // screen, no buttons. Any other mode: nothing.
  void ApplyModeRules();
  // Loads (load non-zero; every key added when missing, with the default
  // table's value or the field's present one) then applies the rules, or
  // applies the rules then stores. The keys go to "setglb.txt". 0, or -1
  // without settings.
  int Settings(SettingsPair* pair, int load);

  // The field of element 0..9, none outside.
  std::int32_t* Element(int element);
  // The shown flag of a panel type (1 to 7, 6 the buttons), none for other
  // types; the index of its availability byte, -1 for other types.
  std::int32_t* ShownFlag(std::int32_t type);
  static int AvailableIndex(std::int32_t type);
  // The stored element's name ("FullScreen", "scrollBar", ...), none
  // outside 0..9.
  static const char* ElementName(int element);

  std::int32_t Mode = 2;
  std::int32_t FullScreen = 1;
  std::int32_t ScrollBar = 1;      // scroll bars in the normal window
  std::int32_t ScrollBarFull = 1;  // scroll bars in full screen
  std::int32_t Buttons = 1;        // "cBut"
  std::int32_t ScaleBar = 1;       // "cMashtab", panel type 4
  std::int32_t ZoomSlider = 1;     // "cScaleContr", type 3
  std::int32_t GpsGauge = 1;       // "cSputnikGPS", type 2
  std::int32_t TextLine = 1;       // "cStreet", type 5
  std::int32_t Turn = 1;           // "cStrelka", type 1
  std::int32_t Bookmark = 1;       // "cFinish", type 7
  // The panel exists (its check box can be used); buttons first, then the
  // panels in the order of the flags above. Not stored.
  std::uint8_t Available[kAvailableCount] = {1, 1, 1, 1, 1, 1, 1};
};

struct ScreenModeSet {
  static constexpr int kModeCount = 3;

  // Every record to its defaults, record i given mode i and its rules.
  ScreenModeSet();
  // The selected index and the three records; the orientation stays.
  void Assign(const ScreenModeSet& other);
  // The selected record, none when the index lies outside 0..2.
  ScreenMode* GetCurrent();

  ScreenMode Modes[kModeCount];
  std::int32_t Current = 0;
  // The orientation (0 portrait, 1 landscape) of the panels' present
  // rectangles; -1 until the view first lays them out.
  std::int32_t Orientation = -1;
};

// The default of a layout key: the table's value for "View<element><mode>"
// of the three modes (the modes 1 and 2 full screen, mode 0 with scroll
// bars, mode 1 with buttons and the GPS gauge, both with the text line; 0
// for the rest), else the caller's default.
int ViewLayoutDefault(const char* key, int defaultValue);
// Loads or stores "ModeViewMap" and the three records. A loaded index of 3 or
// more becomes 0; a negative one stays and selects no mode. -1 without
// settings, else 0.
int ViewLayout(ScreenModeSet* set, SettingsPair* pair, int load);
