/*
 * Keeps the on/off switches of each screen mode and moves them to and from the settings. One table
 * ties a stored name to a record field and a panel type, and loading, storing and lookups by type
 * all go through it. ViewLayout handles the selected mode, then lets each record process its own
 * keys. The mode rules run after a load and before a store, so the fields a mode fixes override
 * whatever was read or set.
 */
#include "ui/screen_modes.h"

#include <cstdio>
#include <cstring>

#include "core/settings.h"
#include "ui/screen_panel_base.h"

namespace {

// The elements in their stored order, each with its field and the panel type
// whose shown flag it is (0 for the screen switches).
struct Element {
  const char* name;
  // A pointer to member, so one table serves every record.
  std::int32_t ScreenMode::*field;
  std::int32_t panelType;
};

// The order matters: the screen switches must come first, the columns of kDefaults follow it, and
// AvailableIndex is computed from it. The names are part of the stored keys, so a renamed one no
// longer finds its old value.
constexpr Element kElements[ScreenMode::kElementCount] = {
    {"FullScreen", &ScreenMode::FullScreen, 0},
    {"scrollBar", &ScreenMode::ScrollBar, 0},
    {"scrollBarFull", &ScreenMode::ScrollBarFull, 0},
    {"cBut", &ScreenMode::Buttons, kPanelButton},
    {"cMashtab", &ScreenMode::ScaleBar, kPanelScaleBar},
    {"cScaleContr", &ScreenMode::ZoomSlider, kPanelZoomSlider},
    {"cSputnikGPS", &ScreenMode::GpsGauge, kPanelGpsGauge},
    {"cStreet", &ScreenMode::TextLine, kPanelTextLine},
    {"cStrelka", &ScreenMode::Turn, kPanelGuide},
    {"cFinish", &ScreenMode::Bookmark, kPanelArrow},
};

// The default table of the three modes, element by element.
constexpr std::int32_t kDefaults[ScreenModeSet::kModeCount][ScreenMode::kElementCount] = {
    {0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 0, 1, 0, 0, 1, 1, 0, 0},
    {1, 0, 0, 0, 0, 0, 0, 1, 0, 0},
};

// The longest name makes a key of 20 characters plus the terminator; even an 11-character mode
// number fits.
constexpr int kKeySize = 40;

// "View" + element + mode as "%03d".
void LayoutKey(char* key, const char* element, int mode) { std::snprintf(key, kKeySize, "View%s%03d", element, mode); }

int ElementOfType(std::int32_t type) {
  if (type == 0) return -1;
  // Starts past the screen switches, whose type 0 means no panel. The GPS gauge is found at 6,
  // which gives availability index 3.
  for (int i = ScreenMode::kFirstPanelElement; i < ScreenMode::kElementCount; ++i) {
    if (kElements[i].panelType == type) return i;
  }
  return -1;
}

}  // namespace

void ScreenMode::SetDefaults() {
  Mode = 2;
  FullScreen = 1;
  ScrollBar = 1;
  ScrollBarFull = 1;
  for (int i = kFirstPanelElement; i < kElementCount; ++i) *Element(i) = 1;
  for (std::uint8_t& a : Available) a = 1;
  // Must come last: mode 2 clears ScrollBarFull and Buttons, which were just set to 1.
  ApplyModeRules();
}

// Fields a mode does not name keep their values; mode 0, for instance, leaves ScrollBarFull alone.
void ScreenMode::ApplyModeRules() {
  switch (Mode) {
    case 0:
      FullScreen = 0;
      Buttons = 0;
      break;
    case 1:
      FullScreen = 1;
      ScrollBarFull = 0;
      Buttons = 1;
      break;
    case 2:
      FullScreen = 1;
      ScrollBarFull = 0;
      Buttons = 0;
      break;
    default:
      break;
  }
}

// The pointer leads into this record, so writing through it changes the mode directly and it must
// not outlive the record.
std::int32_t* ScreenMode::Element(int element) {
  if (element < 0 || element >= kElementCount) return nullptr;
  return &(this->*kElements[element].field);
}

// An unknown type becomes element -1, which Element turns into null.
std::int32_t* ScreenMode::ShownFlag(std::int32_t type) { return Element(ElementOfType(type)); }

int ScreenMode::AvailableIndex(std::int32_t type) {
  const int element = ElementOfType(type);
  return element < 0 ? -1 : element - kFirstPanelElement;
}

const char* ScreenMode::ElementName(int element) {
  return element >= 0 && element < kElementCount ? kElements[element].name : nullptr;
}

int ScreenMode::Settings(SettingsPair* pair, int load) {
  if (pair == nullptr) return -1;
  if (load == 0) ApplyModeRules();
  for (int i = 0; i < kElementCount; ++i) {
    char key[kKeySize];
    LayoutKey(key, kElements[i].name, Mode);
    std::int32_t* field = Element(i);
    if (load != 0) {
      int value = *field;
      // For modes 0 to 2 the default comes from the table; the field's present value serves only
      // for another mode number.
      ReadIntKey(pair, key, &value, ViewLayoutDefault(key, *field), kSettingsGlobal);
      *field = value;
    } else {
      SetSettingInt(pair, key, *field, kSettingsGlobal);
    }
  }
  // Stored values may contradict the mode, such as FullScreen 1 under mode 0, so the rules correct
  // them after the read.
  if (load != 0) ApplyModeRules();
  return 0;
}

ScreenModeSet::ScreenModeSet() {
  for (int i = 0; i < kModeCount; ++i) {
    Modes[i].SetDefaults();
    // SetDefaults leaves Mode at 2 with that mode's rules applied, so the index is set afterwards
    // and the rules run again; for record 1 this turns Buttons back on.
    Modes[i].Mode = i;
    Modes[i].ApplyModeRules();
  }
}

void ScreenModeSet::Assign(const ScreenModeSet& other) {
  Current = other.Current;
  // Copies whole records, availability bytes included.
  for (int i = 0; i < kModeCount; ++i) Modes[i] = other.Modes[i];
}

// Callers must handle null, since a negative index can come from the settings.
ScreenMode* ScreenModeSet::GetCurrent() { return Current >= 0 && Current < kModeCount ? &Modes[Current] : nullptr; }

// Rebuilds each table key and compares it exactly, case included. "ViewcSputnikGPS001" matches
// mode 1, element 6 and gives 1; "ModeViewMap" matches none, so the caller's value returns.
int ViewLayoutDefault(const char* key, int defaultValue) {
  if (key == nullptr) return defaultValue;
  for (int mode = 0; mode < ScreenModeSet::kModeCount; ++mode) {
    for (int i = 0; i < ScreenMode::kElementCount; ++i) {
      char name[kKeySize];
      LayoutKey(name, kElements[i].name, mode);
      if (std::strcmp(name, key) == 0) return kDefaults[mode][i];
    }
  }
  return defaultValue;
}

int ViewLayout(ScreenModeSet* set, SettingsPair* pair, int load) {
  if (pair == nullptr || set == nullptr) return -1;
  if (load != 0) {
    int current = GetSettingInt(pair, "ModeViewMap", ViewLayoutDefault("ModeViewMap", set->Current), 1,
                                kSettingsByKey);
    if (current >= ScreenModeSet::kModeCount) current = 0;
    set->Current = current;
  } else {
    SetSettingInt(pair, "ModeViewMap", set->Current, kSettingsByKey);
  }
  // Each record forms its keys from its own Mode, not its place in the array, so two records with
  // the same Mode would share keys.
  for (ScreenMode& mode : set->Modes) mode.Settings(pair, load);
  return 0;
}
