// The screen modes: the rules of each mode, a new set, the keys of the three
// records with their defaults, the stored index's range, and a round trip.
#include "ui/screen_modes.h"

#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "ui/screen_panel_base.h"

namespace {

// Seeds the fields with values the rules would have to overwrite, applies the rules once for each
// mode, and compares all four fields.
TEST(ScreenModes, TheRulesFixFullScreenAndButtonsPerMode) {
  struct Case {
    int mode;
    int fullScreen, scrollBarFull, buttons;
  } cases[] = {
      {0, 0, 1, 0},
      {1, 1, 0, 1},
      {2, 1, 0, 0},
      {5, 7, 7, 7},   // no rules: as set
      {-1, 7, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ScreenMode m;
    m.Mode = c.mode;
    // No rule yields 7, so a 7 that is still there for modes 5 and -1 shows the field was not
    // written.
    m.FullScreen = m.ScrollBarFull = m.Buttons = 7;
    // Mode 0 starts from 1 and expects 1, so its case shows that a set flag survives, while modes
    // 1 and 2 must turn 7 into 0.
    if (c.mode == 0) m.ScrollBarFull = 1;
    m.ScrollBar = 3;
    m.ApplyModeRules();
    EXPECT_EQ(m.FullScreen, c.fullScreen);
    EXPECT_EQ(m.ScrollBarFull, c.scrollBarFull);
    EXPECT_EQ(m.Buttons, c.buttons);
    EXPECT_EQ(m.ScrollBar, 3) << "never a rule";
  }
}

TEST(ScreenModes, ANewSetHasTheThreeModes) {
  ScreenModeSet set;
  EXPECT_EQ(set.Current, 0);
  EXPECT_EQ(set.Orientation, -1);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const ScreenMode& m = set.Modes[i];
    EXPECT_EQ(m.Mode, i);
    EXPECT_EQ(m.FullScreen, i == 0 ? 0 : 1);
    EXPECT_EQ(m.ScrollBar, 1);
    EXPECT_EQ(m.ScrollBarFull, 0) << "the defaults are those of mode 2";
    EXPECT_EQ(m.Buttons, i == 1 ? 1 : 0);
    // The button panel is left out because its flag differs by mode and is checked above.
    for (std::int32_t type : {kPanelGuide, kPanelGpsGauge, kPanelZoomSlider, kPanelScaleBar, kPanelTextLine,
                              kPanelArrow}) {
      // The cast is well defined because set itself is not const. The result is dereferenced
      // unchecked, so only types that have a flag may be listed.
      EXPECT_EQ(*const_cast<ScreenMode&>(m).ShownFlag(type), 1);
    }
    for (std::uint8_t a : m.Available) EXPECT_EQ(a, 1);
  }
  // Current is a plain field that takes any number; GetCurrent does the range check and gives null
  // on both sides of 0 to 2.
  set.Current = 3;
  EXPECT_EQ(set.GetCurrent(), nullptr);
  set.Current = -1;
  EXPECT_EQ(set.GetCurrent(), nullptr);
  set.Current = 2;
  EXPECT_EQ(set.GetCurrent(), &set.Modes[2]);
}

TEST(ScreenModes, PanelTypesMapToTheirFlagsAndAvailabilityBytes) {
  ScreenMode m;
  struct Case {
    std::int32_t type;
    std::int32_t* flag;
    int available;
    const char* element;
  } cases[] = {
      {kPanelButton, &m.Buttons, 0, "cBut"},        {kPanelScaleBar, &m.ScaleBar, 1, "cMashtab"},
      {kPanelZoomSlider, &m.ZoomSlider, 2, "cScaleContr"}, {kPanelGpsGauge, &m.GpsGauge, 3, "cSputnikGPS"},
      {kPanelTextLine, &m.TextLine, 4, "cStreet"},  {kPanelGuide, &m.Turn, 5, "cStrelka"},
      {kPanelArrow, &m.Bookmark, 6, "cFinish"},     {0, nullptr, -1, nullptr},
      {8, nullptr, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Compares addresses, not values, so two flags holding the same number cannot hide a wrong
    // mapping.
    EXPECT_EQ(m.ShownFlag(c.type), c.flag);
    EXPECT_EQ(ScreenMode::AvailableIndex(c.type), c.available);
    if (c.element != nullptr) {
      // Three elements come before the panel flags, so availability byte 0 is element 3 (cBut) and
      // byte 6 is element 9 (cFinish).
      EXPECT_STREQ(ScreenMode::ElementName(c.available + 3), c.element);
    }
  }
  EXPECT_EQ(m.Element(10), nullptr);
  EXPECT_EQ(m.Element(-1), nullptr);
  EXPECT_EQ(ScreenMode::ElementName(10), nullptr);
}

TEST(ScreenModes, EmptySettingsGetTheDefaultKeysInTheProgramsFile) {
  SettingsPair pair;
  ScreenModeSet set;
  // A last argument of 1 loads and 0 stores. Loading from an empty pair also writes the missing
  // keys, into file 1 only.
  ASSERT_EQ(ViewLayout(&set, &pair, 1), 0);
  // The keys whose default is 1; the other 23 of the 30 must be 0.
  const char* ones[] = {"ViewFullScreen001", "ViewFullScreen002", "ViewcBut001", "ViewcSputnikGPS001",
                        "ViewcStreet001",    "ViewscrollBar000",  "ViewcStreet002"};
  int count = 0;
  for (int mode = 0; mode < 3; ++mode) {
    for (int e = 0; e < ScreenMode::kElementCount; ++e) {
      // Mode 2 with cStreet gives ViewcStreet002. The fixed two zeros work because the mode is a
      // single digit.
      const std::string key = std::string("View") + ScreenMode::ElementName(e) + "00" + std::to_string(mode);
      bool one = false;
      for (const char* k : ones) one = one || key == k;
      const char* value = pair.files[1].Find(key.c_str());
      ASSERT_NE(value, nullptr) << key;
      EXPECT_STREQ(value, one ? "1" : "0") << key;
      EXPECT_EQ(pair.files[0].Find(key.c_str()), nullptr) << key;
      // For example, a new set shows the scale bar, yet ViewcMashtab000 loads as 0.
      EXPECT_EQ(*set.Modes[mode].Element(e), one ? 1 : 0) << key << ": the table's value, not the present one";
      ++count;
    }
  }
  EXPECT_EQ(count, 30);
  EXPECT_STREQ(pair.files[1].Find("ModeViewMap"), "0");
  EXPECT_EQ(set.Current, 0);
}

// The fallback 9 is no default, so getting it back means the key was not found. Letter case, the
// three-digit suffix and a mode below 3 must all match, and ModeViewMap is not in the table.
TEST(ScreenModes, TheDefaultTableAnswersOnlyItsOwnKeys) {
  struct Case {
    const char* key;
    int fallback;
    int expected;
  } cases[] = {
      {"ViewFullScreen000", 9, 0}, {"ViewFullScreen001", 9, 1}, {"ViewcFinish002", 9, 0},
      {"ViewcStreet002", 9, 1},    {"ModeViewMap", 2, 2},       {"ViewcBut003", 9, 9},
      {"viewcbut001", 9, 9},       {"ViewcBut01", 9, 9},        {"", 4, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(ViewLayoutDefault(c.key, c.fallback), c.expected) << c.key;
  EXPECT_EQ(ViewLayoutDefault(nullptr, 6), 6);
}

// Only the upper side is corrected: 3 and 5 become 0, but negative numbers pass through. A loaded
// set can therefore have no current record, since GetCurrent gives null for -1.
TEST(ScreenModes, TheStoredIndexIsKeptInRange) {
  struct Case {
    const char* stored;
    int expected;
  } cases[] = {{"1", 1}, {"2", 2}, {"3", 0}, {"5", 0}, {"-1", -1}, {"-7", -7}};
  for (const Case& c : cases) {
    SettingsPair pair;
    pair.files[1].SetString("ModeViewMap", c.stored);
    ScreenModeSet set;
    ViewLayout(&set, &pair, 1);
    EXPECT_EQ(set.Current, c.expected) << c.stored;
    EXPECT_STREQ(pair.files[1].Find("ModeViewMap"), c.stored) << "the file keeps what it held";
  }
}

TEST(ScreenModes, StoringAndLoadingGiveTheSameRecords) {
  SettingsPair pair;
  ScreenModeSet set;
  set.Current = 2;
  set.Modes[0].ScrollBar = 0;
  set.Modes[0].FullScreen = 1;  // mode 0 never is: stored as 0
  set.Modes[1].ScaleBar = 0;
  set.Modes[1].ScrollBar = 0;
  set.Modes[2].Turn = 0;
  set.Modes[2].ScrollBarFull = 1;  // stored as 0
  set.Modes[2].Available[3] = 0;  // not stored
  ASSERT_EQ(ViewLayout(&set, &pair, 0), 0);
  EXPECT_STREQ(pair.files[1].Find("ModeViewMap"), "2");
  EXPECT_STREQ(pair.files[1].Find("ViewFullScreen000"), "0");
  EXPECT_STREQ(pair.files[1].Find("ViewscrollBarFull002"), "0");

  ScreenModeSet loaded;
  ASSERT_EQ(ViewLayout(&loaded, &pair, 1), 0);
  EXPECT_EQ(loaded.Current, 2);
  for (int mode = 0; mode < 3; ++mode) {
    for (int e = 0; e < ScreenMode::kElementCount; ++e) {
      // Mode 0 was given FullScreen 1 but loads 0, so this equality holds only because storing
      // also applies the rules to the source set itself.
      EXPECT_EQ(*loaded.Modes[mode].Element(e), *set.Modes[mode].Element(e)) << mode << " " << e;
    }
  }
  // The 1 comes from the new set, as loading has no key for the availability bytes.
  EXPECT_EQ(loaded.Modes[2].Available[3], 1);
  EXPECT_EQ(ViewLayout(&loaded, nullptr, 1), -1);
  EXPECT_EQ(loaded.Modes[0].Settings(nullptr, 0), -1);
}

TEST(ScreenModes, AssignTakesTheIndexAndTheRecordsButNotTheOrientation) {
  ScreenModeSet a, b;
  a.Current = 1;
  a.Orientation = 1;
  a.Modes[1].GpsGauge = 0;
  a.Modes[1].Available[5] = 0;
  // Differs from both the 1 in a and the initial -1, so a 0 afterwards shows the field was neither
  // copied nor reset.
  b.Orientation = 0;
  b.Assign(a);
  EXPECT_EQ(b.Current, 1);
  EXPECT_EQ(b.Orientation, 0);
  EXPECT_EQ(b.Modes[1].GpsGauge, 0);
  // Assign does carry the availability bytes, unlike a round trip through the settings.
  EXPECT_EQ(b.Modes[1].Available[5], 0);
}

}  // namespace
