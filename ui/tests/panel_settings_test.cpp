// A panel's keys: the geometry kept at 96 dpi and rounded both ways, the
// layouts' defaults, the files each key goes to, the keys a type reads or
// leaves, and values out of range written back as they were read.
#include "ui/panel_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/button_panel.h"
#include "ui/panels.h"
#include "ui/tests/ui_fixture.h"

namespace {

using ui_fixture::SettingsTest;

// Percent of 96 dpi as the renderer computes it.
int PercentOf(int dpi) { return (dpi * 100 + 48) / 96; }

TEST(PanelPixels, ConvertWithRoundingToTheNearestPixel) {
  struct Case {
    int stored, percent, screen;
  } cases[] = {
      {199, 200, 398}, {6, 200, 12},  {80, 133, 106},  {199, 133, 265}, {25, 115, 29}, {-1, 133, -1}, {-1, 200, -2},
      {0, 133, 0},     {15, 150, 23}, {-15, 150, -23}, {37, 100, 37},   {37, 0, 37},   {37, -5, 37},  // a percent below
                                                                                                      // 1 counts as 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " at " + std::to_string(c.percent));
    EXPECT_EQ(ToScreenPixels(c.stored, c.percent), c.screen);
    EXPECT_EQ(ToStoredPixels(c.screen, c.percent), c.stored);
    EXPECT_EQ(ToScreenPixels(-c.stored, c.percent), -c.screen);
  }
  // Far values stay in range instead of wrapping.
  EXPECT_EQ(ToScreenPixels(INT32_MAX, 400), INT32_MAX);
  EXPECT_EQ(ToScreenPixels(INT32_MIN, 400), INT32_MIN);
}

// Every value a settings file can sensibly hold comes back unchanged from a
// read and a write at every density from 96 to 399 dpi.
TEST(PanelPixels, ReadAndWrittenBackNothingCreeps) {
  for (int dpi = 96; dpi <= 399; ++dpi) {
    const int p = PercentOf(dpi);
    for (int v = -1200; v <= 1199; ++v) {
      if (ToStoredPixels(ToScreenPixels(v, p), p) != v) {
        ADD_FAILURE() << v << " at " << dpi << " dpi comes back as " << ToStoredPixels(ToScreenPixels(v, p), p);
        return;
      }
    }
  }
}

class PanelKeys : public SettingsTest {};

TEST_F(PanelKeys, MissingKeysTakeTheDefaultsAt96DpiAndTheScreenGetsThemScaled) {
  ZoomSliderPanel slider;
  slider.PercentX = slider.PercentY = 200;
  ASSERT_EQ(PanelSettings(&slider, Pair(), 1), 0);
  EXPECT_EQ(slider.X1, 398);
  EXPECT_EQ(slider.Y1, 12);
  EXPECT_EQ(slider.DX, 50);
  EXPECT_EQ(slider.DY, 360);
  for (const PanelLayout& l : slider.Layouts) {
    EXPECT_EQ(l.X1, 398);
    EXPECT_EQ(l.DY, 360);
    EXPECT_EQ(l.Show, 1);
  }
  // Every key in "setglb.txt" at 96 dpi; none in "set.txt".
  struct Key {
    const char* key;
    const char* value;
  } keys[] = {{"Pan003_000X1", "199"},        {"Pan003_000Y1", "6"},          {"Pan003_000DX", "25"},
              {"Pan003_000DY", "180"},        {"Pan003_000X15", "199"},       {"Pan003_000DY0", "180"},
              {"Pan003_000Show3", "1"},       {"Pan003_000Alpha", "200"},     {"Pan003_000IndZ", "0"},
              {"Pan003_000Val", "0"},         {"Pan003_000Color1", "201010"}, {"Pan003_000Color2", "FF0000"},
              {"Pan003_000Color3", "FFFFFF"}, {"Pan003_000Fill", "0"}};
  for (const Key& k : keys) {
    EXPECT_EQ(Value(1, k.key), k.value) << k.key;
    EXPECT_EQ(Value(0, k.key), "(none)") << k.key;
  }
  // Written back, the file holds the 96-dpi values again.
  ASSERT_EQ(PanelSettings(&slider, Pair(), 0), 0);
  EXPECT_EQ(Value(1, "Pan003_000X1"), "199");
  EXPECT_EQ(Value(1, "Pan003_000DY4"), "180");
}

TEST_F(PanelKeys, StoredValuesComeBackAfterTenRunsAt96128And192Dpi) {
  for (int dpi : {96, 128, 192, 110, 120}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    for (int run = 0; run < 10; ++run) {
      TextLinePanel line;
      line.PercentX = line.PercentY = PercentOf(dpi);
      ASSERT_EQ(PanelSettings(&line, Pair(), 1), 0);
      if (run == 0) {
        // The user's place: a stored rectangle of odd values.
        line.X1 = ToScreenPixels(7, line.PercentX);
        line.Y1 = ToScreenPixels(199, line.PercentY);
        line.DX = ToScreenPixels(229, line.PercentX);
        line.DY = ToScreenPixels(21, line.PercentY);
        line.Layouts[3] = PanelLayout{line.X1, line.Y1, line.DX, line.DY, 0};
      }
      ASSERT_EQ(PanelSettings(&line, Pair(), 0), 0);
      Reopen();
    }
    EXPECT_EQ(Value(1, "Pan005_000X1"), "7");
    EXPECT_EQ(Value(1, "Pan005_000Y1"), "199");
    EXPECT_EQ(Value(1, "Pan005_000DX"), "229");
    EXPECT_EQ(Value(1, "Pan005_000DY"), "21");
    EXPECT_EQ(Value(1, "Pan005_000Y13"), "199");
    EXPECT_EQ(Value(1, "Pan005_000Show3"), "0");
    EXPECT_EQ(Value(1, "Pan005_000DX2"), "240");  // a layout never set keeps the default
  }
}

TEST_F(PanelKeys, ValuesOutOfRangeAreKeptAndWrittenBackAsRead) {
  const char* kStored[][2] = {{"Pan003_000X1", "-1"},  {"Pan003_000DY", "0"},      {"Pan003_000DX", "-40"},
                              {"Pan003_000DY1", "-3"}, {"Pan003_000Alpha", "999"}, {"Pan003_000IndZ", "-7"}};
  for (const auto& k : kStored) SetSettingInt(Pair(), k[0], std::atoi(k[1]), kSettingsGlobal);
  ZoomSliderPanel slider;
  slider.PercentX = slider.PercentY = PercentOf(128);
  ASSERT_EQ(PanelSettings(&slider, Pair(), 1), 0);
  EXPECT_EQ(slider.X1, -1);
  EXPECT_EQ(slider.DY, 0);
  EXPECT_EQ(slider.DX, -53);
  EXPECT_EQ(slider.Layouts[1].DY, -4);
  EXPECT_EQ(slider.Alpha, 999);
  ASSERT_EQ(PanelSettings(&slider, Pair(), 0), 0);
  for (const auto& k : kStored) EXPECT_EQ(Value(1, k[0]), k[1]) << k[0];
}

TEST_F(PanelKeys, AButtonKeepsTheActionOfItsTableThoughValIsWritten) {
  SetSettingInt(Pair(), "Pan006_004Val", 39, kSettingsGlobal);
  SetSettingInt(Pair(), "Pan006_004Stat", 1, kSettingsGlobal);
  ButtonPanel button;
  button.Index = 4;
  button.Val = 29;
  ASSERT_EQ(PanelSettings(&button, Pair(), 1), 0);
  EXPECT_EQ(button.Val, 29);
  EXPECT_EQ(button.Stat, 1);
  ASSERT_EQ(PanelSettings(&button, Pair(), 0), 0);
  EXPECT_EQ(Value(1, "Pan006_004Val"), "29");
  // Any other panel takes its Val from the file.
  SetSettingInt(Pair(), "Pan002_000Val", 5, kSettingsGlobal);
  GpsGaugePanel gauge;
  ASSERT_EQ(PanelSettings(&gauge, Pair(), 1), 0);
  EXPECT_EQ(gauge.Val, 5);
}

TEST_F(PanelKeys, TheBookmarkPointersTargetIsKeptWithTheMapSet) {
  ArrowPanel arrow;
  arrow.Target.x = 1200;
  arrow.Target.y = -3400;
  arrow.Target.sign = 1030;
  arrow.Target.role = 0;
  std::strcpy(arrow.Target.name, "Mill");
  ASSERT_EQ(PanelSettings(&arrow, Pair(), 0), 0);
  EXPECT_EQ(Value(0, "Pan007_000SelZX1"), "1200");
  EXPECT_EQ(Value(0, "Pan007_000SelZY1"), "-3400");
  EXPECT_EQ(Value(0, "Pan007_000SelZType"), "1030");
  EXPECT_EQ(Value(0, "Pan007_000SelZSysType"), "0");
  EXPECT_EQ(Value(0, "Pan007_000SelZName"), "Mill");
  EXPECT_EQ(Value(1, "Pan007_000SelZX1"), "(none)");
  EXPECT_EQ(Value(1, "Pan007_000Show"), "0");

  // A name longer than its field is cut to 53 bytes.
  WriteStringKey(Pair(), "Pan007_000SelZName", std::string(80, 'k').c_str(), kSettingsMap);
  ArrowPanel read;
  ASSERT_EQ(PanelSettings(&read, Pair(), 1), 0);
  EXPECT_EQ(read.Target.x, 1200);
  EXPECT_EQ(read.Target.y, -3400);
  EXPECT_EQ(read.Target.sign, 1030);
  EXPECT_EQ(read.Target.role, 0);
  EXPECT_EQ(std::string(read.Target.name), std::string(53, 'k'));

  // Panels without a target write no SelZ keys.
  ScaleBarPanel bar;
  ASSERT_EQ(PanelSettings(&bar, Pair(), 0), 0);
  EXPECT_EQ(Value(0, "Pan004_000SelZX1"), "(none)");
}

TEST_F(PanelKeys, WithoutSettingsOrPanelNothingIsDone) {
  ScaleBarPanel bar;
  EXPECT_EQ(PanelSettings(&bar, nullptr, 1), -1);
  EXPECT_EQ(PanelSettings(nullptr, Pair(), 1), -1);
  EXPECT_EQ(bar.PanelSettings(nullptr, 0), -1);
  EXPECT_EQ(bar.PanelSettings(Pair(), 0), 0);
  EXPECT_EQ(Value(1, "Pan004_000Alpha"), "255");
}

}  // namespace
