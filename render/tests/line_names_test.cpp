#include "render/line_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gdi/recording_dc.h"
#include "platform/gdi/wingdi.h"
#include "render/curved_label.h"

namespace {

// Every character 10 pixels wide and 20 high; average width 10. With one
// millimetre per pixel the layout works in pixels: h = 10, M = 10, the
// minimum segment 20, the tolerances 5 and 2.5.
class FixedMeasure : public LabelTextMeasure {
 public:
  SIZE Extent(const WCHAR*, int count) override {
    ++calls;
    return SIZE{10 * count, count > 0 ? 20 : 0};
  }
  int AverageCharWidth() override { return 10; }
  int calls = 0;
};

struct LabelRun {
  std::u16string text;
  LONG x, y;
  int angle;
};

std::string Describe(const std::vector<LabelRun>& runs) {
  std::string s;
  for (const LabelRun& r : runs) {
    s += "[";
    for (char16_t c : r.text) s += static_cast<char>(c);
    s += "] (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.angle) + "; ";
  }
  return s;
}

LOGFONTW TestFont() {
  LOGFONTW lf{};
  lf.lfHeight = 20;
  const char16_t face[] = u"DejaVu Sans";
  for (int i = 0; face[i] != 0; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

const RECT kClip{-1000, -1000, 1000, 1000};

std::vector<LabelRun> LayOut(const std::vector<POINT>& line, const std::u16string& name, double mx = 1.0,
                        double my = 1.0, const RECT& clip = kClip) {
  FixedMeasure measure;
  CurvedLabel label;
  label.Init(TestFont(), {mx, my});
  LayOutCurvedLabel(&label, &measure, mx, my, line.data(), static_cast<int>(line.size()), name.data(),
                    static_cast<int>(name.size()), clip);
  std::vector<LabelRun> runs;
  for (std::uint32_t i = 0; i < label.Count(); ++i) {
    runs.push_back({label.Text(i), label.Position(i).x, label.Position(i).y, label.Angle(i)});
  }
  return runs;
}

void ExpectRuns(const std::vector<LabelRun>& got, const std::vector<LabelRun>& want, const char* name) {
  ASSERT_EQ(got.size(), want.size()) << name << ": " << Describe(got);
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].text, want[i].text) << name << " run " << i << ": " << Describe(got);
    EXPECT_EQ(got[i].x, want[i].x) << name << " run " << i << ": " << Describe(got);
    EXPECT_EQ(got[i].y, want[i].y) << name << " run " << i << ": " << Describe(got);
    EXPECT_EQ(got[i].angle, want[i].angle) << name << " run " << i << ": " << Describe(got);
  }
}

TEST(NamesAlongLines, FitAndCopies) {
  struct Case {
    const char* name;
    std::vector<POINT> line;
    std::u16string text;
    std::vector<LabelRun> runs;
  } cases[] = {
      {"name exactly as long as the line", {{0, 100}, {40, 100}}, u"abcd", {}},
      {"longer line, but the end allowances leave too little", {{0, 100}, {60, 100}}, u"abcd", {}},
      // Copies are placed from the line's first point, the gaps shared out of
      // the usable length.
      {"just fits between the end allowances", {{0, 100}, {62, 100}}, u"abcd", {{u"abcd", 1, 90, 1}}},
      // Usable length 2.5 W: one copy with gaps of (U - W) / 2 = 30.
      {"one copy", {{0, 100}, {120, 100}}, u"abcd", {{u"abcd", 30, 90, 1}}},
      // Usable length 8 W: two copies, gaps of 2 W = 80.
      {"two copies", {{0, 100}, {340, 100}}, u"abcd", {{u"abcd", 80, 90, 1}, {u"abcd", 200, 90, 1}}},
  };
  for (const Case& c : cases) ExpectRuns(LayOut(c.line, c.text), c.runs, c.name);
}

TEST(NamesAlongLines, ReadsLeftToRight) {
  struct Case {
    const char* name;
    std::vector<POINT> line;
    std::vector<LabelRun> runs;
  } cases[] = {
      {"drawn left to right", {{0, 100}, {200, 100}}, {{u"abcd", 70, 90, 1}}},
      // Placed backward from the copy's end: upright, reading from x = 90.
      {"drawn right to left", {{200, 100}, {0, 100}}, {{u"abcd", 90, 90, 1}}},
      {"drawn upward", {{100, 200}, {100, 0}}, {{u"abcd", 90, 130, 900}}},
      // Straight down still counts as forward and reads downward.
      {"drawn downward", {{100, 0}, {100, 200}}, {{u"abcd", 110, 70, 2700}}},
  };
  for (const Case& c : cases) ExpectRuns(LayOut(c.line, u"abcd"), c.runs, c.name);
}

TEST(NamesAlongLines, RunsOverSeveralSegments) {
  struct Case {
    const char* name;
    std::vector<POINT> line;
    std::u16string text;
    std::vector<LabelRun> runs;
  } cases[] = {
      // Right, down, right with 90-degree vertices (allowance h = 10): the
      // first run is flush against the allowance before the second point,
      // the middle run is a whole word centred in its room, the last run
      // starts at the allowance after the third point.
      {"centred middle word",
       {{0, 100}, {110, 100}, {110, 160}, {210, 160}},
       u"ab cd ef",
       {{u"ab ", 70, 90, 1}, {u"cd ", 120, 115, 2700}, {u"ef", 120, 150, 1}}},
      {"middle run starting a word is flush right",
       {{0, 100}, {110, 100}, {110, 160}, {210, 160}},
       u"ab cdefg",
       {{u"ab ", 70, 90, 1}, {u"cde", 120, 120, 2700}, {u"fg", 120, 150, 1}}},
      {"middle run ending a word is flush left",
       {{0, 100}, {100, 100}, {100, 160}, {200, 160}},
       u"abcd efg",
       {{u"ab", 70, 90, 1}, {u"cd ", 110, 110, 2700}, {u"efg", 110, 150, 1}}},
      {"letters spread within a word",
       {{0, 100}, {110, 100}, {110, 160}, {210, 160}},
       u"abcdefgh",
       {{u"abc", 70, 90, 1}, {u"d", 120, 110, 2700}, {u"e", 120, 125, 2700}, {u"f", 120, 140, 2700},
        {u"gh", 120, 150, 1}}},
      {"words spread",
       {{0, 100}, {100, 100}, {100, 190}, {200, 190}},
       u"abc de fgh",
       {{u"ab", 70, 90, 1}, {u"c", 110, 110, 2700}, {u"de", 110, 135, 2700}, {u"f", 110, 170, 2700},
        {u"gh", 110, 180, 1}}},
      // Left, up-left, left: the copy reads backward from its end, so its
      // first run lies on the slanted segment and its rest on the first.
      {"backward over two segments",
       {{246, 148}, {146, 148}, {110, 100}, {0, 100}},
       u"ab cd ef",
       {{u"ab c", 127, 106, 3069}, {u"d ef", 151, 138, 1}}},
      // Turning back on itself: allowance 0 at the hairpin, so the first run
      // reaches the turn, and the rest runs back upside down.
      {"hairpin", {{0, 100}, {120, 100}, {20, 100}}, u"abcdefgh", {{u"abcde", 70, 90, 1}, {u"fgh", 120, 110, 1800}}},
  };
  for (const Case& c : cases) ExpectRuns(LayOut(c.line, c.text), c.runs, c.name);
}

TEST(NamesAlongLines, SmoothsTheLine) {
  // Points within an eighth of the text height of the chord collapse to the
  // two ends, so the name lies straight.
  std::vector<POINT> wobble{{0, 100}, {50, 102}, {100, 98}, {150, 101}, {200, 100}};
  ExpectRuns(LayOut(wobble, u"abcd"), {{u"abcd", 70, 90, 1}}, "slight wobble");

  // A zigzag of short segments within a quarter of the text height goes too,
  // although the all-vertex tolerance alone would keep it.
  std::vector<POINT> zigzag;
  for (int x = 0; x <= 200; x += 10) zigzag.push_back({x, x == 0 || x == 200 ? 100 : (x / 10) % 2 ? 104 : 96});
  ExpectRuns(LayOut(zigzag, u"abcd"), {{u"abcd", 70, 90, 1}}, "short zigzag");

  // The same zigzag with long segments is a real shape and is kept.
  std::vector<POINT> wide;
  for (const POINT& p : zigzag) wide.push_back({p.x * 4, p.y});
  std::vector<LabelRun> runs = LayOut(wide, u"abcd");
  ASSERT_FALSE(runs.empty());
  EXPECT_NE(runs[0].angle, 1);
}

TEST(NamesAlongLines, ScaleConvertsBetweenPixelsAndMillimetres) {
  // 0.5 mm per pixel: the name is 20 mm wide, the line 60 mm long, and runs
  // come back in pixels.
  ExpectRuns(LayOut({{0, 100}, {120, 100}}, u"abcd", 0.5, 0.5), {{u"abcd", 30, 90, 1}}, "half millimetre");
  // Different scales on the axes turn a diagonal differently on screen than
  // in the layout plane; the angle is the screen's.
  std::vector<LabelRun> runs = LayOut({{0, 200}, {200, 0}}, u"abcd", 1.0, 0.5);
  ASSERT_EQ(runs.size(), 2u) << "447 mm of line hold two copies";
  for (const LabelRun& r : runs) EXPECT_EQ(r.angle, 450);
}

TEST(NamesAlongLines, ClipsRuns) {
  const std::vector<POINT> line{{0, 100}, {110, 100}, {110, 160}, {210, 160}};
  // Only the last run touches a clip rectangle around the last segment.
  ExpectRuns(LayOut(line, u"ab cd ef", 1.0, 1.0, RECT{115, 147, 300, 200}), {{u"ef", 120, 150, 1}}, "clip");
}

TEST(NamesAlongLines, NothingForUnusableInput) {
  const std::vector<POINT> line{{0, 100}, {200, 100}};
  EXPECT_TRUE(LayOut(line, u"").empty());
  EXPECT_TRUE(LayOut({{0, 100}}, u"abcd").empty());
  EXPECT_TRUE(LayOut(line, u"abcd", 0.0, 1.0).empty());
  EXPECT_TRUE(LayOut(line, u"abcd", 1.0, -1.0).empty());
  EXPECT_TRUE(LayOut({{5, 5}, {5, 5}, {5, 5}}, u"abcd").empty());

  class NoWidth : public LabelTextMeasure {
   public:
    SIZE Extent(const WCHAR*, int) override { return SIZE{0, 20}; }
    int AverageCharWidth() override { return 0; }
  } noWidth;
  CurvedLabel label;
  label.Init(TestFont(), {1.0, 1.0});
  LayOutCurvedLabel(&label, &noWidth, 1.0, 1.0, line.data(), 2, u"abcd", 4, kClip);
  EXPECT_EQ(label.Count(), 0u) << "a name without width shows nothing";
}

TEST(DrawCurvedLabel, DrawsRunsAndRestoresTheFont) {
  gdi::RecordingDC dc(400, 400);
  HGDIOBJ before = GetCurrentObject(dc, OBJ_FONT);
  const std::vector<POINT> line{{0, 100}, {110, 100}, {110, 160}, {210, 160}};
  LOGFONTW font = TestFont();
  font.lfEscapement = 450;  // the measuring font is always upright
  FixedMeasure measure;
  DrawCurvedLabel(dc.hdc(), 1.0, 1.0, line.data(), 4, font, u"ab cd ef", 8, RECT{0, 0, 400, 400}, &measure);
  EXPECT_GT(measure.calls, 0);
  auto texts = dc.Of(gdi::DrawOp::TextOut);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1]->text, u"cd ");
  EXPECT_EQ(texts[1]->points[0].x, 120);
  EXPECT_EQ(texts[1]->points[0].y, 115);
  EXPECT_EQ(texts[1]->font.lfEscapement, 2700);
  EXPECT_EQ(texts[1]->font.lfHeight, 20);
  EXPECT_EQ(texts[0]->font.lfEscapement, 1);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), before);
}

TEST(DrawCurvedLabel, MeasuresWithTheDevice) {
  gdi::RecordingDC dc(1000, 200);
  const LOGFONTW font = TestFont();
  SIZE name{0, 0}, em{0, 0};
  HFONT f = CreateFontIndirectW(&font);
  HGDIOBJ old = SelectObject(dc, f);
  GetTextExtentPoint32W(dc, u"Lenina", 6, &name);
  GetTextExtentPoint32W(dc, u"M", 1, &em);
  SelectObject(dc, old);
  DeleteObject(f);
  ASSERT_GT(name.cx, 0);

  const std::vector<POINT> line{{0, 100}, {1000, 100}};
  DrawCurvedLabel(dc.hdc(), 0.25, 0.25, line.data(), 2, font, u"Lenina", 6, RECT{0, 0, 1000, 200});
  // On a straight line the copies follow from the device's widths alone.
  const double w = name.cx, usable = 1000.0 - 2.0 * em.cx;
  const int copies = std::max(1, static_cast<int>((usable - 2 * w) / (3 * w)));
  const double gap = (usable - copies * w) / (copies + 1);
  auto texts = dc.Of(gdi::DrawOp::TextOut);
  ASSERT_EQ(texts.size(), static_cast<std::size_t>(copies));
  for (int c = 0; c < copies; ++c) {
    EXPECT_EQ(texts[c]->text, u"Lenina");
    EXPECT_EQ(texts[c]->font.lfEscapement, 1);
    EXPECT_NEAR(texts[c]->points[0].x, gap + c * (gap + w), 1.0) << c;
    EXPECT_NEAR(texts[c]->points[0].y, 100 - name.cy * 0.5, 1.0) << c;
  }
}

TEST(FontTextMeasure, MeasuresAsTheDeviceWithTheUprightFont) {
  gdi::RecordingDC dc(100, 100);
  FontTextMeasure measure;
  EXPECT_FALSE(measure.Ready());
  EXPECT_EQ(measure.Extent(u"ab", 2).cx, 0);
  for (int height : {20, 9}) {
    LOGFONTW font = TestFont();
    font.lfHeight = height;
    HFONT f = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(dc, f);
    SIZE device{0, 0};
    GetTextExtentPoint32W(dc, u"Lenina", 6, &device);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    DeleteObject(f);

    font.lfEscapement = font.lfOrientation = 900;  // measured upright all the same
    ASSERT_TRUE(measure.SetFont(font)) << height;
    EXPECT_TRUE(measure.Ready());
    const SIZE own = measure.Extent(u"Lenina", 6);
    EXPECT_EQ(own.cx, device.cx) << height;
    EXPECT_EQ(own.cy, device.cy) << height;
    EXPECT_EQ(measure.AverageCharWidth(), tm.tmAveCharWidth) << height;
  }
}

TEST(NamesAlongLines, TheLayoutLengthIsThePathInMillimetres) {
  const std::vector<POINT> line{{0, 0}, {30, 40}, {30, 100}};
  EXPECT_DOUBLE_EQ(LayoutLength(line.data(), 3, 1.0, 1.0), 110.0);
  EXPECT_DOUBLE_EQ(LayoutLength(line.data(), 3, 0.5, 0.5), 220.0);
  EXPECT_DOUBLE_EQ(LayoutLength(line.data(), 2, 1.0, 2.0), std::hypot(30.0, 20.0));
  EXPECT_EQ(LayoutLength(line.data(), 1, 1.0, 1.0), 0.0);
  // A name exactly as long as the line is not laid out; a shorter one is.
  const std::vector<POINT> straight{{0, 100}, {60, 100}};
  EXPECT_TRUE(LayOut(straight, u"abcdef").empty());
  EXPECT_FALSE(LayOut(straight, u"ab").empty());
}

// Characters of different widths; every part asked for is noted.
class NotingMeasure : public LabelTextMeasure {
 public:
  explicit NotingMeasure(const char16_t* name) : name_(name) {}
  SIZE Extent(const WCHAR* text, int count) override {
    asked.push_back({static_cast<int>(text - name_), count});
    LONG width = 0;
    for (int i = 0; i < count; ++i) width += 6 + text[i] % 7;
    return SIZE{width, count > 0 ? 20 : 0};
  }
  int AverageCharWidth() override { return 10; }
  std::vector<std::pair<int, int>> asked;  // first, count

 private:
  const char16_t* name_;
};

std::vector<LabelRun> LayOutNoting(const std::vector<POINT>& line, const std::u16string& name,
                                   NotingMeasure* measure) {
  CurvedLabel label;
  label.Init(TestFont(), {1.0, 1.0});
  LayOutCurvedLabel(&label, measure, 1.0, 1.0, line.data(), static_cast<int>(line.size()), name.data(),
                    static_cast<int>(name.size()), RECT{-100000, -100000, 100000, 100000});
  std::vector<LabelRun> runs;
  for (std::uint32_t i = 0; i < label.Count(); ++i) {
    runs.push_back({label.Text(i), label.Position(i).x, label.Position(i).y, label.Angle(i)});
  }
  return runs;
}

// Copies over square steps, each split over the steps' corners: the parts
// of the name are measured once per layout however many copies ask for
// them, and a layout of another name of the same length measures afresh.
TEST(NamesAlongLines, EachPartOfTheNameIsMeasuredOncePerLayout) {
  std::vector<POINT> steps;
  for (int k = 0; k < 40; ++k) {
    steps.push_back({k * 70, (k % 2) * 70});
    steps.push_back({k * 70, ((k + 1) % 2) * 70});
  }
  const std::u16string first = u"Nab river quay";
  const std::u16string second = u"Zorro's wharfs";
  ASSERT_EQ(first.size(), second.size());
  NotingMeasure alone(second.c_str());
  const std::vector<LabelRun> expected = LayOutNoting(steps, second, &alone);
  NotingMeasure before(first.c_str());
  const std::vector<LabelRun> runs = LayOutNoting(steps, first, &before);
  EXPECT_GT(runs.size(), 20u);  // many copies, most of them split
  std::vector<std::pair<int, int>> asked = before.asked;
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(std::adjacent_find(asked.begin(), asked.end()), asked.end()) << "a part measured twice";
  NotingMeasure again(second.c_str());
  ExpectRuns(LayOutNoting(steps, second, &again), expected, "the second name after the first");
  EXPECT_EQ(again.asked, alone.asked) << "widths kept from one layout to the next";
}

// The layout keeps its working arrays from one line to the next: what a
// line gives must not depend on what was laid out before it, longer or
// shorter, with more or fewer points kept by the smoothing.
TEST(NamesAlongLines, ALayoutDoesNotDependOnTheLinesBeforeIt) {
  std::vector<POINT> winding;  // short steps: the smoothing keeps few points
  for (int i = 0; i < 3000; ++i) {
    winding.push_back({i / 2, static_cast<LONG>(std::lround(300 * std::sin(i * 0.004)))});
  }
  std::vector<POINT> steps;  // nothing dropped
  for (int k = 0; k < 30; ++k) {
    steps.push_back({k * 70, (k % 2) * 70});
    steps.push_back({k * 70, ((k + 1) % 2) * 70});
  }
  const std::u16string name = u"Nab river quay";
  // Each laid out first on a thread of its own.
  std::vector<LabelRun> windingAlone, stepsAlone;
  std::thread([&] { windingAlone = LayOut(winding, name); }).join();
  std::thread([&] { stepsAlone = LayOut(steps, name); }).join();
  ASSERT_FALSE(windingAlone.empty());
  ASSERT_GT(stepsAlone.size(), 10u);
  ExpectRuns(LayOut(winding, name), windingAlone, "the winding line");
  ExpectRuns(LayOut(steps, name), stepsAlone, "the steps after the winding line");
  ExpectRuns(LayOut(winding, name), windingAlone, "the winding line after the steps");
}

TEST(DrawCurvedLabel, NothingWithoutADC) {
  const std::vector<POINT> line{{0, 100}, {200, 100}};
  FixedMeasure measure;
  DrawCurvedLabel(static_cast<HDC>(nullptr), 1.0, 1.0, line.data(), 2, TestFont(), u"abcd", 4, kClip, &measure);
  DrawCurvedLabel(static_cast<CDC*>(nullptr), 1.0, 1.0, line.data(), 2, TestFont(), u"abcd", 4, kClip, &measure);
  EXPECT_EQ(measure.calls, 0);
}

}  // namespace
