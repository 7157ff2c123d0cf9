/*
 * Checks where, at what angle and in what colour MapRenderer writes object names, by building raw
 * records and reading back the text calls kept by a recording DC. The fixture creates the label
 * font first and then sets the DC to black and opaque, values a label does not use, so changes
 * left behind by a draw are visible. Draws within a test share one DC and one renderer: calls pile
 * up until dc.Clear(), and the label font stays at its last angle. The tests go from single
 * anchored names to runs of labels, names along lines and layouts handed from one renderer to
 * another.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/map_object_record.h"
#include "core/shell_services.h"
#include "platform/gdi/afxgdi.h"
#include "platform/gdi/recording_dc.h"
#include "render/map_renderer.h"

namespace {

// A map object record built field by field, little-endian.
class Rec {
 public:
  // The length goes in at once, but the name itself has to wait for Done(), as it follows the
  // geometry. One byte holds the length, so names must stay within 255 characters.
  Rec(std::uint8_t type, const std::string& name) : name_(name) {
    bytes_.push_back(static_cast<std::uint8_t>(name.size()));
    bytes_.push_back(type);
  }
  Rec& U8(int v) {
    bytes_.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Rec& I16(int v) {
    U8(v & 0xFF);
    return U8((v >> 8) & 0xFF);
  }
  // Writes the low 32 bits, lowest byte first; negative values come out in two's complement.
  Rec& I32(std::int64_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<int>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  Rec& Pt(std::int64_t x, std::int64_t y) { return I32(x).I32(y); }
  // Appends the name and the padding.
  std::vector<std::uint8_t> Done() {
    // Appends to the same buffer, so calling Done() twice would add the name a second time.
    for (char c : name_) bytes_.push_back(static_cast<std::uint8_t>(c));
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
    return bytes_;
  }
  // The bytes without name and padding, as needed for a part placed inside a compound record.
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  std::string name_;
  std::vector<std::uint8_t> bytes_;
};

// Only a view: the vector must outlive the pointer and must not be resized while it is in use.
const MapObjectRecord* AsRecord(const std::vector<std::uint8_t>& b) {
  return reinterpret_cast<const MapObjectRecord*>(b.data());
}

// Lets a test choose the screen kind and system version the renderer is told. It answers nothing
// until it is installed as the service.
class ShellAnswers : public ShellServices {
 public:
  int IsSmallScreen() override { return small; }
  int GetOsMajorVersion() override { return os; }
  int small = 0;
  int os = 0;
};

class ObjectLabels : public ::testing::Test {
 protected:
  ObjectLabels() : dc(1000, 1000) {}
  void SetUp() override {
    cdc.Attach(dc.hdc());
    // A negative lfHeight asks for a character height, here 120 units, rather than a cell height.
    labelFont.lfHeight = -120;
    const char16_t face[] = u"DejaVu Sans";
    // The terminator is not copied; the zero-initialised LOGFONTW already supplies it.
    for (int i = 0; face[i] != 0; ++i) labelFont.lfFaceName[i] = face[i];
    renderer.CreateLabelFont(&labelFont, &cdc, 1.0, kColour);
    // Set after CreateLabelFont, which is given both the DC and the label colour, so that the
    // starting colour is known whatever that call does.
    cdc.SetTextColor(0x000000);
    cdc.SetBkMode(OPAQUE);
  }
  void TearDown() override {
    cdc.Detach();
    // The installed service may be a local of the test body and is gone by now, so the pointer
    // must not stay registered for later tests. TearDown also runs when an ASSERT ended the test
    // early.
    InstallService<ShellServices>(nullptr);
  }
  int Draw(const std::vector<std::uint8_t>& rec, const ScreenTransform& t = ScreenTransform{},
           const char* name = nullptr) {
    // With a null name the record's own is used. The record's full size is passed as the limit for
    // reading it.
    return renderer.DrawObjectLabels(&cdc, t, RECT{0, 0, 1000, 1000}, AsRecord(rec), rec.size(), name);
  }
  // The pointers refer to calls held by the recorder, so copy what has to outlive the next
  // Clear().
  std::vector<const gdi::DrawCall*> Texts() const { return dc.Of(gdi::DrawOp::TextOut); }

  static constexpr COLORREF kColour = 0x123456;
  LOGFONTW labelFont{};
  gdi::RecordingDC dc;
  CDC cdc;
  MapRenderer renderer;
};

TEST_F(ObjectLabels, StraightNamesAtTheirAnchors) {
  // x = 0.5 * 100 + 10 = 60 and y = -0.5 * 200 + 300 = 200 for the point (100, 200). The negative
  // factor turns y over.
  ScreenTransform half{0.5, 10.0, -0.5, 300.0, 400000.0};
  // Brings 2e9 back to 200 on the screen, so an overflowing sum (three times 2e9 is 6e9) would
  // show as a misplaced label.
  ScreenTransform tiny{1e-7, 0.0, 1e-7, 0.0, 400000.0};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> rec;
    ScreenTransform t;
    // The angle is in tenths of a degree, counter-clockwise. From (0, 0) to (10, 10) the line
    // falls on a screen whose y grows downwards, hence -450.
    LONG x, y, angle;
  } cases[] = {
      {"point", Rec(kObjPoint, "Pochta").Pt(100, 200).Done(), half, 60, 200, 0},
      {"two points, angle counter-clockwise", Rec(kObjSegment, "Most").Pt(0, 0).Pt(10, 10).Done(), {}, 0, 0, -450},
      {"two points on one pixel", Rec(kObjSegment, "Most").Pt(4, 4).Pt(4, 4).Done(), half, 12, 298, 0},
      {"polygon at the mean of its points",
       Rec(kObjPolygon, "Park").I16(4).Pt(0, 0).Pt(100, 0).Pt(100, 100).Pt(0, 100).Done(), half, 35, 275, 0},
      // World sums beyond 32 bits: the mean is still 2e9.
      {"polygon far out",
       Rec(kObjPolygon, "Les").I16(3).Pt(2000000000, 1000).Pt(2000000000, 1000).Pt(2000000000, 1000).Done(), tiny, 200,
       0, 0},
      {"area, 8-bit steps far out: world sums beyond 32 bits",
       Rec(kObjArea8, "Les").I16(2).Pt(2000000000, 1000).U8(0).U8(0).U8(0).U8(0).Done(), tiny, 200, 0, 0},
      {"area, 16-bit steps far out: screen sums beyond 32 bits",
       Rec(kObjArea16, "Les").I16(2).Pt(2000000000, 0).I16(0).I16(0).I16(0).I16(0).Done(), {}, 2000000000, 0, 0},
      {"quadrilateral, 8-bit steps: four corners",
       Rec(kObjQuad8, "Dom").Pt(100, 100).U8(-10).U8(0).U8(0).U8(-10).U8(10).U8(0).Done(), {}, 105, 105, 0},
      {"quadrilateral, 16-bit steps: first corner twice",
       Rec(kObjQuad16, "Dom").Pt(100, 100).I16(-10).I16(0).I16(0).I16(-10).I16(10).I16(0).Done(), {}, 104, 104, 0},
      {"area, 8-bit steps: mean of the running points",
       Rec(kObjArea8, "Pole").I16(2).Pt(0, 0).U8(-10).U8(0).U8(-11).U8(0).Done(), {}, 10, 0, 0},
      {"area, 16-bit steps: screen mean with the closing point",
       Rec(kObjArea16, "Pole").I16(2).Pt(0, 0).I16(-10).I16(0).I16(0).I16(-10).Done(), {}, 5, 2, 0},
  };
  // The four area kinds average different point sets. The 8-bit quadrilateral gives (100 + 110 +
  // 110 + 100) / 4 = 105, the 16-bit one counts its first corner again: 520 / 5 = 104. The 8-bit
  // area takes 0, 10 and 21, so 31 / 3 = 10. The 16-bit area adds its start at the end: 20 / 4 = 5
  // and 10 / 4 = 2, fractions dropped.
  for (const Case& c : cases) {
    dc.Clear();
    ASSERT_EQ(Draw(c.rec, c.t), 0) << c.name;
    auto texts = Texts();
    // Stops the test before texts[0] is used when no label came out.
    ASSERT_EQ(texts.size(), 1u) << c.name;
    EXPECT_EQ(texts[0]->points[0].x, c.x) << c.name;
    EXPECT_EQ(texts[0]->points[0].y, c.y) << c.name;
    EXPECT_EQ(texts[0]->font.lfEscapement, c.angle) << c.name;
    EXPECT_EQ(texts[0]->bkMode, TRANSPARENT) << c.name;
    EXPECT_EQ(texts[0]->textColor, kColour) << c.name;
    EXPECT_EQ(texts[0]->flags, 0u) << c.name;
  }
}

TEST_F(ObjectLabels, CompoundUsesItsArea) {
  std::vector<std::uint8_t> rec = Rec(kObjCompound, "Zavod").I16(0).I32(8).Done();
  // The part replaces the bytes from 8 on: the name comes after its geometry.
  rec.resize(8);
  // Bytes() leaves the part without name or padding: 2 + 2 + 8 + 4 = 16 bytes, so the name starts
  // at offset 8 + 16 = 24. Its length is still the one in the outer head.
  std::vector<std::uint8_t> part = Rec(kObjArea8, "").I16(2).Pt(30, 30).U8(-10).U8(0).U8(-10).U8(0).Bytes();
  rec.insert(rec.end(), part.begin(), part.end());
  for (char c : std::string("Zavod")) rec.push_back(static_cast<std::uint8_t>(c));
  while (rec.size() % 4 != 0) rec.push_back(0);
  ASSERT_EQ(Draw(rec), 0);
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, u"Zavod");
  // The running x values are 30, 40 and 50, with the mean 40.
  EXPECT_EQ(texts[0]->points[0].x, 40);
  EXPECT_EQ(texts[0]->points[0].y, 30);
}

TEST_F(ObjectLabels, StateOfTheDCIsRestored) {
  // Taken before the draw, to compare handles afterwards.
  HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
  ASSERT_EQ(Draw(Rec(kObjPoint, "Pochta").Pt(100, 200).Done()), 0);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetTextColor(dc), 0x000000u);
  // The holder keeps the angle it was last given.
  ASSERT_EQ(Draw(Rec(kObjSegment, "Most").Pt(0, 0).Pt(10, 10).Done()), 0);
  // The DC gets its old font back, but the renderer's own font is not turned back. Later upright
  // names must therefore set their angle themselves.
  EXPECT_EQ(renderer.GetLabelFont().LogFont.lfEscapement, -450);
}

// Names drawn inside a run come out as drawn one by one (also when a name
// turns the font between two others), and the end of the run puts the DC
// back as it was.
TEST_F(ObjectLabels, RunOfNamesDrawsAsSingleNames) {
  const std::vector<std::vector<std::uint8_t>> recs = {
      Rec(kObjPoint, "Pochta").Pt(100, 200).Done(),
      Rec(kObjSegment, "Most").Pt(0, 0).Pt(10, 10).Done(),
      Rec(kObjPoint, "Vokzal").Pt(30, 40).Done(),
      Rec(kObjQuad8, "Dom").Pt(100, 100).U8(-10).U8(0).U8(0).U8(-10).U8(10).U8(0).Done(),
  };
  // Draws the same records with or without a surrounding run and returns the texts for comparison.
  auto drawAll = [&](bool run) {
    dc.Clear();
    if (run) {
      EXPECT_EQ(renderer.BeginLabelRun(&cdc), 1);
    }
    for (const auto& rec : recs) EXPECT_EQ(Draw(rec), 0);
    if (run) {
      EXPECT_EQ(renderer.EndLabelRun(&cdc), 1);
    }
    std::vector<gdi::DrawCall> texts;
    // Copies the calls, since the next drawAll clears the recorder and the pointers from Texts()
    // would no longer hold.
    for (const gdi::DrawCall* c : Texts()) texts.push_back(*c);
    return texts;
  };
  HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
  const std::vector<gdi::DrawCall> single = drawAll(false);
  const std::vector<gdi::DrawCall> inRun = drawAll(true);
  ASSERT_EQ(single.size(), recs.size());
  ASSERT_EQ(inRun.size(), single.size());
  for (std::size_t i = 0; i < single.size(); ++i) {
    EXPECT_EQ(inRun[i].text, single[i].text) << i;
    EXPECT_EQ(inRun[i].points[0].x, single[i].points[0].x) << i;
    EXPECT_EQ(inRun[i].points[0].y, single[i].points[0].y) << i;
    EXPECT_EQ(inRun[i].font.lfEscapement, single[i].font.lfEscapement) << i;
    EXPECT_EQ(inRun[i].font.lfHeight, single[i].font.lfHeight) << i;
    EXPECT_EQ(inRun[i].bkMode, TRANSPARENT) << i;
    EXPECT_EQ(inRun[i].textColor, kColour) << i;
  }
  // Checked after EndLabelRun: the state may stay changed between the names of a run but not
  // beyond its end.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetTextColor(dc), 0x000000u);
  // A run ends only on its own DC.
  CDC other;
  EXPECT_EQ(renderer.BeginLabelRun(&cdc), 1);
  // A refused end returns 0 and leaves the run open, which is why ending it on the right DC still
  // returns 1.
  EXPECT_EQ(renderer.EndLabelRun(&other), 0);
  EXPECT_EQ(renderer.EndLabelRun(&cdc), 1);
}

TEST_F(ObjectLabels, NamesAndTheirSources) {
  std::vector<std::uint8_t> rec = Rec(kObjPoint, "Pochta").Pt(10, 10).Done();
  ASSERT_EQ(Draw(rec, {}, "Vokzal"), 0);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0]->text, u"Vokzal") << "a given name replaces the record's";

  dc.Clear();
  // Longer than the 128-character buffer. One place goes to the terminator, so 127 characters are
  // drawn and the rest is cut off without an error.
  const std::string longName(200, 'a');
  ASSERT_EQ(Draw(rec, {}, longName.c_str()), 0);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0]->text.size(), 127u) << "widened into 128 characters";
}

TEST_F(ObjectLabels, NoLabel) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> rec;
    // 12 falls inside the name: the point's geometry ends at byte 10 and the six letters at 16.
    std::size_t avail;  // 0: the whole record
  } cases[] = {
      {"no name", Rec(kObjPoint, "").Pt(1, 1).Done(), 0},
      {"unknown type", Rec(7, "Nechto").Pt(1, 1).Done(), 0},
      {"polygon without points", Rec(kObjPolygon, "Park").I16(0).Done(), 0},
      {"negative count", Rec(kObjLine16, "Reka").I16(-3).Pt(0, 0).Done(), 0},
      {"record cut short by the end of the file", Rec(kObjPolygon, "Park").I16(4).Pt(0, 0).Pt(9, 9).Done(), 0},
      {"name beyond the end of the file", Rec(kObjPoint, "Pochta").Pt(1, 1).Done(), 12},
      {"compound without its part", Rec(kObjCompound, "Zavod").I16(0).I32(400).Done(), 0},
  };
  for (const Case& c : cases) {
    dc.Clear();
    const std::size_t avail = c.avail != 0 ? c.avail : c.rec.size();
    // All of these give 0, unknown types included: having nothing to label is not an error, and no
    // call of any kind reaches the DC.
    EXPECT_EQ(renderer.DrawObjectLabels(&cdc, {}, RECT{0, 0, 1000, 1000}, AsRecord(c.rec), avail, nullptr), 0)
        << c.name;
    EXPECT_TRUE(dc.Calls().empty()) << c.name;
  }
  std::vector<std::uint8_t> rec = Rec(kObjPoint, "Pochta").Pt(1, 1).Done();
  // -1 is for a missing target: a null CDC, or below it one with no DC attached.
  EXPECT_EQ(renderer.DrawObjectLabels(nullptr, {}, RECT{0, 0, 10, 10}, AsRecord(rec), rec.size(), nullptr), -1);
  CDC empty;
  EXPECT_EQ(renderer.DrawObjectLabels(&empty, {}, RECT{0, 0, 10, 10}, AsRecord(rec), rec.size(), nullptr), -1);
}

std::vector<std::uint8_t> Polyline(int count, const std::string& name) {
  Rec r(kObjPolyline, name);
  r.I16(count);
  // x equals the index on a level line, so a point found in the work buffer tells which stored one
  // it was.
  for (int i = 0; i < count; ++i) r.Pt(i, 500);
  return r.Done();
}

TEST_F(ObjectLabels, LinesAreNamedAlongTheirShape) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> rec;
  } cases[] = {
      {"polyline", Rec(kObjPolyline, "Lenina").I16(3).Pt(0, 500).Pt(500, 500).Pt(999, 500).Done()},
      {"line, 8-bit steps", Rec(kObjLine8, "Lenina").I16(2).Pt(100, 500).U8(-100).U8(0).U8(-100).U8(0).Done()},
      {"line, 16-bit steps", Rec(kObjLine16, "Lenina").I16(1).Pt(0, 500).I16(-900).I16(0).Done()},
  };
  for (const Case& c : cases) {
    dc.Clear();
    ASSERT_EQ(Draw(c.rec), 0) << c.name;
    auto texts = Texts();
    // A line may carry its name more than once, so the checks run over all the texts instead of
    // expecting one.
    ASSERT_FALSE(texts.empty()) << c.name;
    for (const gdi::DrawCall* t : texts) {
      EXPECT_EQ(t->text, u"Lenina") << c.name;
      // Names along a line get 1 where a straight label would have 0, which also shows that the
      // curved path was taken.
      EXPECT_EQ(t->font.lfEscapement, 1) << c.name << ": a horizontal run";
      EXPECT_EQ(t->bkMode, TRANSPARENT) << c.name;
      EXPECT_EQ(t->textColor, kColour) << c.name;
      EXPECT_LT(t->points[0].y, 500) << c.name << ": the text sits across the line";
    }
  }
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetTextColor(dc), 0x000000u);
}

// A line's name laid out by one renderer and drawn by another (as bands of
// one pass share a layout) gives what DrawObjectLabels draws and leaves the
// label font turned as it does.
TEST_F(ObjectLabels, LaidOutOnceDrawsAsDrawObjectLabels) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> rec;
    int outcome;
  } cases[] = {
      {"long polyline", Rec(kObjPolyline, "Lenina").I16(3).Pt(0, 500).Pt(500, 500).Pt(999, 500).Done(),
       MapRenderer::kLabelRuns},
      {"line, 8-bit steps", Rec(kObjLine8, "Lenina").I16(2).Pt(100, 500).U8(-100).U8(0).U8(-100).U8(0).Done(),
       MapRenderer::kLabelRuns},
      {"line shorter than its name", Rec(kObjLine16, "Lenina").I16(1).Pt(0, 500).I16(-5).I16(0).Done(),
       MapRenderer::kLabelUpright},
      {"line without points", Rec(kObjLine16, "Reka").I16(-3).Pt(0, 0).Done(), MapRenderer::kLabelNothing},
      {"no name", Rec(kObjPolyline, "").I16(2).Pt(0, 500).Pt(999, 500).Done(), MapRenderer::kLabelNothing},
      {"point", Rec(kObjPoint, "Pochta").Pt(100, 200).Done(), MapRenderer::kLabelNotLine},
  };
  // Drawn first to leave the label font at -450, so a case that turns it and one that leaves it
  // alone end differently.
  const std::vector<std::uint8_t> turning = Rec(kObjSegment, "Most").Pt(0, 0).Pt(10, 10).Done();
  const std::vector<std::uint8_t> after = Rec(kObjPoint, "Pochta").Pt(300, 300).Done();
  const RECT clip{0, 0, 1000, 1000};
  struct Drawn {
    LONG x, y, escapement;
    std::u16string text;
    COLORREF colour;
    int mode;
    // Lets EXPECT_EQ compare whole vectors of drawn texts, field by field.
    bool operator==(const Drawn&) const = default;
  };
  auto drawn = [&] {
    std::vector<Drawn> out;
    for (const gdi::DrawCall* t : Texts()) {
      out.push_back({t->points[0].x, t->points[0].y, t->font.lfEscapement, t->text, t->textColor, t->bkMode});
    }
    return out;
  };
  for (const Case& c : cases) {
    dc.Clear();
    Draw(turning);
    Draw(c.rec);
    // Read before the next name is drawn, because that one may turn the font again.
    const LONG turn = renderer.GetLabelFont().LogFont.lfEscapement;
    Draw(after);
    const std::vector<Drawn> expected = drawn();

    MapRenderer layout;  // another band's renderer, upright
    layout.CreateLabelFont(&labelFont, &cdc, 1.0, kColour);
    // Creating the second font was given the same DC, so the starting colour is set again for a
    // fair comparison.
    cdc.SetTextColor(0x000000);
    dc.Clear();
    // Goes through renderer, not layout: the drawing renderer starts from the turned font while
    // the layout was made by one that never turned.
    Draw(turning);
    CurvedLabel runs;
    const int outcome = layout.LayOutObjectLabel(&cdc, {}, clip, AsRecord(c.rec), c.rec.size(), &runs);
    EXPECT_EQ(outcome, c.outcome) << c.name;
    // The one text is the turning name drawn just before.
    EXPECT_TRUE(Texts().size() == 1u) << c.name << ": the layout draws nothing";
    // Objects that are not lines have no layout to draw and go through the normal call instead.
    if (outcome == MapRenderer::kLabelNotLine) {
      Draw(c.rec);
    } else {
      renderer.DrawLaidOutLabel(&cdc, outcome, runs);
    }
    EXPECT_EQ(renderer.GetLabelFont().LogFont.lfEscapement, turn) << c.name << ": the label font turned alike";
    Draw(after);
    // Also covers the name drawn afterwards, which would come out at a wrong angle if the font had
    // been left in another state.
    EXPECT_EQ(drawn(), expected) << c.name;
  }
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetTextColor(dc), 0x000000u);
}

TEST_F(ObjectLabels, LongLinesAreThinned) {
  POINT* work = renderer.WorkPoints();
  const POINT sentinel{-7, -7};
  // Stored x values start at 0, so a slot still holding -7 has not been written. This shows how
  // many points were taken, which the drawn text would not.
  for (int i = 0; i < MapRenderer::kWorkPointCount; ++i) work[i] = sentinel;
  // 16000 stored points: every second one, 8000 in all.
  ASSERT_EQ(Draw(Polyline(16000, "Reka")), 0);
  EXPECT_EQ(work[1].x, 2);
  EXPECT_EQ(work[7999].x, 15998);
  // The buffer goes on past 8000 points, but this slot stays untouched: the labels take 8000 at
  // the most here, and the last stored point, 15999, is not added.
  EXPECT_EQ(work[8000].x, sentinel.x);

  // An 8-bit line takes its start and at most 7999 running points.
  Rec r(kObjLine8, "Reka");
  r.I16(9000).Pt(0, 500);
  for (int i = 0; i < 9000; ++i) r.U8(-1).U8(0);
  for (int i = 0; i < MapRenderer::kWorkPointCount; ++i) work[i] = sentinel;
  ASSERT_EQ(Draw(r.Done()), 0);
  // x goes up by 1 with each step, so 7999 in slot 7999 means the run was cut off there, not
  // thinned like the polyline.
  EXPECT_EQ(work[7999].x, 7999);
  EXPECT_EQ(work[8000].x, sentinel.x);
}

TEST_F(ObjectLabels, NoLineNamesOnOldSmallScreens) {
  ShellAnswers shell;
  // The local object outlives the draws below, and TearDown removes the pointer.
  InstallService<ShellServices>(&shell);
  const std::vector<std::uint8_t> line = Rec(kObjPolyline, "Lenina").I16(2).Pt(0, 500).Pt(999, 500).Done();
  shell.small = 1;
  shell.os = 2;
  ASSERT_EQ(Draw(line), 0);
  EXPECT_TRUE(Texts().empty());
  // Version 3 on the same small screen brings the names back, so the limit lies between 2 and 3.
  shell.os = 3;
  ASSERT_EQ(Draw(line), 0);
  EXPECT_FALSE(Texts().empty());
  dc.Clear();
  // Straight names are not affected.
  shell.os = 2;
  ASSERT_EQ(Draw(Rec(kObjPoint, "Pochta").Pt(1, 1).Done()), 0);
  EXPECT_EQ(Texts().size(), 1u);
}

}  // namespace
