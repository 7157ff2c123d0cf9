// Sign kinds and codes, their names, the sign bitmap sets and the drawing of
// signs into boxes and at map positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mapdata/overlay_item.h"
#include "render/map_renderer.h"
#include "render/point_signs.h"
#include "render/tests/render_test_util.h"
#include "res/strings_render.h"

namespace {

using gdi::DrawOp;
using rtest::kBlack;
using rtest::kBlue;
using rtest::kGreen;
using rtest::kRed;
using rtest::kWhite;

// Kinds 0 to 2 are their own codes. From kind 3 on the code is the kind plus 1021: 3 gives 1024,
// 25 gives 1046 and 85 gives 1106. What lies outside gives 0 in both directions.
TEST(SignKinds, KindsAndCodes) {
  struct Case {
    int kind, code;
  };
  const Case toCommand[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1024}, {25, 1046}, {85, 1106}, {86, 0}, {-1, 0}};
  for (const Case& c : toCommand) EXPECT_EQ(SignKindToCommand(c.kind), c.code) << c.kind;
  // Here the first number is the expected kind and the second the code passed in. Code 1107 still
  // gives kind 86, although kind 86 gives no code, so the two functions are not full inverses.
  const Case toKind[] = {{0, 0},     {1, 1},    {2, 2},    {3, 1024}, {85, 1106}, {86, 1107},
                         {0, 1108},  {0, 1023}, {0, 3},    {0, 100},  {0, -1}};
  for (const Case& c : toKind) EXPECT_EQ(CommandToSignKind(c.code), c.kind) << c.code;
  // The range of sign commands is 1024 to 1107, both ends included; codes 1 and 2 are signs but
  // not commands.
  EXPECT_FALSE(IsSignCommand(1023));
  EXPECT_TRUE(IsSignCommand(1024));
  EXPECT_TRUE(IsSignCommand(1107));
  EXPECT_FALSE(IsSignCommand(1108));
  // 1107 is a sign command whose kind has no code of its own.
  EXPECT_EQ(SignKindToCommand(CommandToSignKind(1107)), 0);
}

TEST(SignKinds, NamesFromTheStringTableWithFallbacks) {
  // Kinds 0 to 2 have the ids from 41300 on. From kind 3 the id is 41301 plus the kind, so 41303
  // is passed over: 3 gives 41304 and 85 gives 41386. Kinds beyond the table share the id of kind
  // 0.
  const unsigned ids[][2] = {{0, 41300}, {1, 41301}, {2, 41302}, {3, 41304}, {85, 41386}, {86, 41300}, {900, 41300}};
  for (const auto& c : ids) EXPECT_EQ(GetSignKindNameId(static_cast<int>(c[0])), c[1]) << c[0];

  rtest::AddString(41304, "Буква M");
  rtest::AddString(41300, "<Нет знака>");
  ResString text;
  EXPECT_EQ(std::u16string(GetSignKindName(3, &text)), u"Буква M");
  EXPECT_EQ(std::u16string(GetSignKindName(86, &text)), u"<Нет знака>");
  // Missing texts.
  rtest::AddResource(ResKind::String, 41300, {});
  rtest::AddResource(ResKind::String, 41301, {});
  rtest::AddResource(ResKind::String, 41302, {});
  rtest::AddResource(ResKind::String, 41305, {});
  EXPECT_EQ(std::u16string(GetSignKindName(0, &text)), txt::kNoSignName.fallback);
  EXPECT_EQ(std::u16string(GetSignKindName(1, &text)), txt::kCircleSignName.fallback);
  EXPECT_EQ(std::u16string(GetSignKindName(2, &text)), txt::kFlagSignName.fallback);
  EXPECT_EQ(std::u16string(GetSignKindName(4, &text)), u"???");
  // A negative kind is treated as kind 0, in its fallback text too.
  EXPECT_EQ(std::u16string(GetSignKindName(-3, &text)), txt::kNoSignName.fallback);
  // The caller supplies the storage for the text; without it there is no name to return.
  EXPECT_EQ(GetSignKindName(0, nullptr), nullptr);
}

// Sign bitmaps of the tests: 18 x 20 in a colour of their own, from id
// 63000; id 63000 + 2 is 6 x 4.
constexpr int kFirstTestSign = 63000;

// The green part 255 - i differs for every bitmap up to 89, so a pixel tells which one was drawn.
// The red and blue parts pass 255 from i = 26 and i = 37 and are cut to a byte by RGB.
COLORREF SignColour(int i) { return RGB(10 * i, 255 - i, 7 * i); }

// The resources outlive a test, so the static counter registers each only once: a first call with
// 90 adds ids 63000 to 63089, and a repeated one adds nothing.
void RegisterSignBitmaps(int n) {
  static int registered = 0;
  for (; registered < n; ++registered) {
    const int i = registered;
    // One bitmap of another size shows that sizes are looked up for each sign and not once for the
    // set.
    const int w = i == 2 ? 6 : 18;
    const int h = i == 2 ? 4 : 20;
    rtest::AddResource(ResKind::Bitmap, kFirstTestSign + i, rtest::MakeBmp(w, h, rtest::Solid(SignColour(i))));
  }
}

// Loading a set publishes it beyond the fixture, and the first test expects that none is published
// when it starts. The sets are therefore members that end with the test.
class SignSets : public ::testing::Test {
 protected:
  void SetUp() override { RegisterSignBitmaps(90); }
  void TearDown() override {
    set0_.RemoveAll();
    set1_.RemoveAll();
  }
  SignSet set0_;
  SignSet set1_;
};

TEST_F(SignSets, LoadPublishAndLookUp) {
  // Without a set only the kinds 0, 1 and 2 exist. With 83 bitmaps loaded the count becomes 3 + 83
  // = 86.
  EXPECT_EQ(GetSignKindCount(), 3);
  ASSERT_EQ(LoadSignBitmapSet(&set0_, kFirstTestSign, 83, 0), 0);
  EXPECT_EQ(GetSignSet(0), &set0_);
  EXPECT_EQ(set0_.Count(), 83);
  EXPECT_EQ(GetSignKindCount(), 86);
  int w = 0, h = 0;
  ASSERT_EQ(GetSignBitmapSize(1024, &w, &h), 0);
  EXPECT_EQ(w, 18);
  EXPECT_EQ(h, 20);
  // Code 1024 + i stands for bitmap i, so 1026 is the small one of 6 x 4. Either measure may be
  // left out by passing null.
  ASSERT_EQ(GetSignBitmapSize(1026, &w, nullptr), 0);
  EXPECT_EQ(w, 6);
  // 1106 is index 82, the last of the 83.
  EXPECT_NE(GetSignBitmap(1106), nullptr);
  EXPECT_EQ(GetSignBitmap(1107), nullptr);  // beyond the 83 loaded
  EXPECT_EQ(GetSignBitmap(1023), nullptr);
  EXPECT_EQ(GetSignBitmapSize(1107, &w, &h), -1);

  // Set number 1 has a place of its own: publishing it leaves set 0 alone.
  ASSERT_EQ(LoadSignBitmapSet(&set1_, kFirstTestSign + 83, 7, 1), 0);
  EXPECT_EQ(GetManoeuvreSet(), &set1_);
  EXPECT_EQ(GetSignSet(0), &set0_);
  // A set that is destroyed is no longer published.
  {
    SignSet temporary;
    ASSERT_EQ(LoadSignBitmapSet(&temporary, kFirstTestSign, 2, 1), 0);
    EXPECT_EQ(GetManoeuvreSet(), &temporary);
  }
  // The temporary set had taken the place of set1_. That one still holds its bitmaps but does not
  // come back by itself; it would have to be loaded again.
  EXPECT_EQ(GetManoeuvreSet(), nullptr);
}

TEST_F(SignSets, AFailingBitmapEmptiesTheSet) {
  ASSERT_EQ(LoadSignBitmapSet(&set0_, kFirstTestSign, 3, 0), 0);
  // 63090 is not registered.
  EXPECT_EQ(LoadSignBitmapSet(&set0_, kFirstTestSign + 85, 10, 0), -1);
  EXPECT_EQ(set0_.Count(), 0);
  EXPECT_EQ(GetSignSet(0), nullptr);
  EXPECT_EQ(GetSignKindCount(), 3);
  EXPECT_EQ(GetSignBitmap(1024), nullptr);
  // Other set numbers publish nothing; an empty count publishes the empty set.
  EXPECT_EQ(LoadSignBitmapSet(&set1_, kFirstTestSign, 2, 5), 0);
  EXPECT_EQ(GetSignSet(0), nullptr);
  EXPECT_EQ(GetSignSet(1), nullptr);
  EXPECT_EQ(set1_.Count(), 2);
  // A count of 0 succeeds. The set is published although it is empty, and the number of kinds
  // stays at 3.
  EXPECT_EQ(LoadSignBitmapSet(&set0_, kFirstTestSign, 0, 0), 0);
  EXPECT_EQ(GetSignSet(0), &set0_);
  EXPECT_EQ(GetSignKindCount(), 3);
  EXPECT_EQ(LoadSignBitmapSet(nullptr, kFirstTestSign, 2, 0), -1);
}

// The bitmaps are made for 96 dpi. At 144 dpi the factor is 1.5, so 18 x 20 becomes 27 x 30.
TEST_F(SignSets, BitmapsAreScaledToTheScreen) {
  rtest::ScreenScope screen(240, 320, 144);
  SignBitmap b;
  ASSERT_EQ(b.Load(kFirstTestSign), 0);
  EXPECT_EQ(b.Width(), 27);
  EXPECT_EQ(b.Height(), 30);
  // Id 63095 does not exist. A failed load also gives up the bitmap held before, so handle and
  // width are back to nothing.
  EXPECT_EQ(b.Load(kFirstTestSign + 95), -1);
  EXPECT_EQ(b.GetHandle(), nullptr);
  EXPECT_EQ(b.Width(), 0);
}

// Classes 0, 1 and 2 give the even pictures 2, 4 and 6; classes 3, 4 and 5 the odd ones 1, 3 and
// 5. The remaining values, -2, -1 and 6, give picture 0.
TEST(ManoeuvrePictures, ByTurnClass) {
  const int cases[][2] = {{-1, 0}, {0, 2}, {1, 4}, {2, 6}, {3, 1}, {4, 3}, {5, 5}, {6, 0}, {-2, 0}};
  for (const auto& c : cases) EXPECT_EQ(ManoeuvrePictureIndex(c[0]), c[1]) << c[0];
}

// Each test has a renderer and a recorder of its own, so no pen, brush or recorded call is left
// from another test.
class DrawSignTest : public ::testing::Test {
 protected:
  MapRenderer r_;
  rtest::Recorder rec_;
};

// The pennant of code 2 starts at its foot (10, 44), goes up to (10, 20), out to the tip a quarter
// of the height down, 20 + 24 / 4 = 26, back to the staff at half height, 20 + 24 / 2 = 32, and
// down to the foot. Code 100 is a plain diagonal of the box.
TEST_F(DrawSignTest, ShapesByCode) {
  struct Case {
    int code;
    DrawOp op;
    std::vector<POINT> points;  // for polygons and lines
  };
  // Box (10, 20)-(30, 44): h = 24, w = 21 x 25 inclusive.
  const Case cases[] = {
      {1, DrawOp::Ellipse, {}},
      {3, DrawOp::Ellipse, {}},
      {2, DrawOp::Polygon, {{10, 44}, {10, 20}, {30, 26}, {10, 32}, {10, 44}}},
      {100, DrawOp::LineTo, {{10, 20}, {30, 44}}},
  };
  for (const Case& c : cases) {
    rec_.Clear();
    EXPECT_EQ(r_.DrawSign(rec_.dc(), c.code, 10, 20, 30, 44, kRed), 0) << c.code;
    ASSERT_EQ(rec_.Calls().size(), 1u) << c.code;
    const gdi::DrawCall& call = rec_.Calls()[0];
    EXPECT_EQ(call.op, c.op) << c.code;
    if (c.op == DrawOp::Ellipse) {
      EXPECT_EQ(call.rect.left, 10);
      EXPECT_EQ(call.rect.bottom, 44);
    } else {
      ASSERT_EQ(call.points.size(), c.points.size());
      for (std::size_t i = 0; i < c.points.size(); ++i) {
        EXPECT_EQ(call.points[i].x, c.points[i].x) << c.code << " " << i;
        EXPECT_EQ(call.points[i].y, c.points[i].y) << c.code << " " << i;
      }
    }
  }
  // Code 0 means no sign and succeeds without drawing. Codes that belong to no sign fail, and they
  // too must leave the DC without a call.
  rec_.Clear();
  EXPECT_EQ(r_.DrawSign(rec_.dc(), 0, 10, 20, 30, 44, kRed), 0);
  EXPECT_EQ(r_.DrawSign(rec_.dc(), 7, 10, 20, 30, 44, kRed), -1);
  EXPECT_EQ(r_.DrawSign(rec_.dc(), 1023, 10, 20, 30, 44, kRed), -1);
  EXPECT_EQ(r_.DrawSign(rec_.dc(), -1, 10, 20, 30, 44, kRed), -1);
  EXPECT_TRUE(rec_.Calls().empty());
  EXPECT_EQ(r_.DrawSign(nullptr, 1, 10, 20, 30, 44, kRed), -1);
}

TEST_F(DrawSignTest, ABoxGivenBackwardsDrawsTheSame) {
  for (int code : {1, 2, 4, 5, 100}) {
    rec_.Clear();
    r_.DrawSign(rec_.dc(), code, 10, 20, 30, 44, kGreen);
    // A copy, because the recorder is emptied before the second run.
    const std::vector<gdi::DrawCall> forward = rec_.Calls();
    rec_.Clear();
    // The same corners exchanged in both directions. The box has to be put in order before
    // anything is derived from it, or pennants and halos would come out mirrored.
    r_.DrawSign(rec_.dc(), code, 30, 44, 10, 20, kGreen);
    const std::vector<gdi::DrawCall>& backward = rec_.Calls();
    ASSERT_EQ(forward.size(), backward.size()) << code;
    for (std::size_t i = 0; i < forward.size(); ++i) {
      EXPECT_EQ(forward[i].op, backward[i].op);
      EXPECT_EQ(forward[i].rect.left, backward[i].rect.left);
      EXPECT_EQ(forward[i].rect.bottom, backward[i].rect.bottom);
      ASSERT_EQ(forward[i].points.size(), backward[i].points.size());
      for (std::size_t k = 0; k < forward[i].points.size(); ++k) {
        EXPECT_EQ(forward[i].points[k].x, backward[i].points[k].x);
        EXPECT_EQ(forward[i].points[k].y, backward[i].points[k].y);
      }
    }
  }
}

TEST_F(DrawSignTest, FigureOnAGreyHalo) {
  // A blue pen of width 2 can be told from the halo's grey one, which shows where the DC's own pen
  // is back in use.
  HPEN pen = CreatePen(PS_SOLID, 2, kBlue);
  HGDIOBJ oldPen = SelectObject(rec_.hdc(), pen);
  // Codes 4 and 6 are expected to give the same drawing.
  for (int code : {4, 6}) {
    rec_.Clear();
    // Box (100, 100)-(120, 140): w = 21, h = 41, rx = 29, ry = 57.
    ASSERT_EQ(r_.DrawSign(rec_.dc(), code, 100, 100, 120, 140, kRed), 0);
    // The order is halo, box, head, body; each later figure covers part of the one before.
    ASSERT_EQ(rec_.Calls().size(), 4u);
    const gdi::DrawCall& halo = rec_.Calls()[0];
    EXPECT_EQ(halo.op, DrawOp::Ellipse);
    // The halo reaches past the box by rx and ry on every side: 100 - 29 = 71 and 120 + 29 = 149
    // across, 100 - 57 = 43 and 140 + 57 = 197 down.
    EXPECT_EQ(halo.rect.left, 71);
    EXPECT_EQ(halo.rect.top, 43);
    EXPECT_EQ(halo.rect.right, 149);
    EXPECT_EQ(halo.rect.bottom, 197);
    // R2_MASKPEN combines the grey with the ground by AND. Only the halo uses it; the box is
    // already drawn with the normal operation again.
    EXPECT_EQ(halo.rop2, R2_MASKPEN);
    EXPECT_EQ(halo.pen.lopnColor, 0xB4B4B4u);
    EXPECT_EQ(halo.pen.lopnWidth.x, 1);
    EXPECT_EQ(halo.brush.lbColor, 0xB4B4B4u);
    const gdi::DrawCall& box = rec_.Calls()[1];
    EXPECT_EQ(box.op, DrawOp::Rectangle);
    EXPECT_EQ(box.rop2, R2_COPYPEN);
    EXPECT_EQ(box.pen.lopnColor, kBlue);  // the DC's pen again
    // White is the DC's own brush here; the sign colour is used for head and body only.
    EXPECT_EQ(box.brush.lbColor, kWhite);
    const gdi::DrawCall& head = rec_.Calls()[2];
    ASSERT_EQ(head.points.size(), 7u);
    // Centre (110, 120), W = 20, H = 40: (0, -900) -> (110, 120 - 18).
    EXPECT_EQ(head.points[0].x, 110);
    EXPECT_EQ(head.points[0].y, 102);
    EXPECT_EQ(head.points[1].x, 113);  // 350 * 20 * 0.0005 = 3.5 -> 3
    EXPECT_EQ(head.points[1].y, 104);
    EXPECT_EQ(head.brush.lbColor, kRed);
    EXPECT_EQ(head.pen.lopnColor, kBlue);
    const gdi::DrawCall& body = rec_.Calls()[3];
    ASSERT_EQ(body.points.size(), 9u);
    // Points 0 and 4 lie 6 pixels left and right of the centre line at x = 110; the body ends 18
    // below the centre, as far as the head reaches above it.
    EXPECT_EQ(body.points[0].x, 104);
    EXPECT_EQ(body.points[0].y, 112);
    EXPECT_EQ(body.points[4].x, 116);
    EXPECT_EQ(body.points[4].y, 138);
  }
  // Afterwards the DC has its own pen, brush and raster operation.
  EXPECT_EQ(GetROP2(rec_.hdc()), R2_COPYPEN);
  EXPECT_EQ(GetCurrentObject(rec_.hdc(), OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(rec_.hdc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  // The blue pen has to leave the DC first, because a selected pen cannot be deleted.
  SelectObject(rec_.hdc(), oldPen);
  DeleteObject(pen);
}

// Unlike the figure's, this halo is centred on the foot of the staff, (50, 80): 50 - 19 = 31 and
// 50 + 19 = 69 across, 80 - 37 = 43 and 80 + 37 = 117 down. The flag itself is a rectangle over
// the upper half of the box, not a pennant.
TEST_F(DrawSignTest, FlagOnAHaloAtItsFoot) {
  // w = 11, h = 21: rx = 19, ry = 37.
  ASSERT_EQ(r_.DrawSign(rec_.dc(), 5, 50, 60, 60, 80, kRed), 0);
  ASSERT_EQ(rec_.Calls().size(), 2u);
  const gdi::DrawCall& halo = rec_.Calls()[0];
  EXPECT_EQ(halo.rect.left, 31);
  EXPECT_EQ(halo.rect.top, 43);
  EXPECT_EQ(halo.rect.right, 69);
  EXPECT_EQ(halo.rect.bottom, 117);
  const std::vector<POINT> flag = {{50, 80}, {50, 60}, {60, 60}, {60, 70}, {50, 70}, {50, 80}};
  const gdi::DrawCall& poly = rec_.Calls()[1];
  ASSERT_EQ(poly.points.size(), flag.size());
  for (std::size_t i = 0; i < flag.size(); ++i) {
    EXPECT_EQ(poly.points[i].x, flag[i].x);
    EXPECT_EQ(poly.points[i].y, flag[i].y);
  }
}

// A canvas is used here because the recorder shows calls, not pixels, and the effect lies in the
// mixing with the ground.
TEST_F(DrawSignTest, TheHaloDarkensWithoutHiding) {
  rtest::Canvas canvas(60, 60, RGB(200, 100, 255));
  // The box is as large as in the test above, so the halo spans 19 by 37 pixels around the foot
  // (30, 40).
  ASSERT_EQ(r_.DrawSign(canvas.dc(), 5, 30, 20, 40, 40, kRed), 0);
  // Beside the flag, inside the halo: the ground AND the grey.
  EXPECT_EQ(canvas.At(24, 40), RGB(200 & 0xB4, 100 & 0xB4, 255 & 0xB4));
  // Far outside: untouched.
  EXPECT_EQ(canvas.At(2, 2), RGB(200, 100, 255));
}

// Loads 83 pictures, so the codes 1024 to 1106 have one and 1107, though a sign command, has none.
// The set is a member and stays published for the whole test.
class DrawBitmapSign : public DrawSignTest {
 protected:
  void SetUp() override {
    RegisterSignBitmaps(90);
    ASSERT_EQ(LoadSignBitmapSet(&set_, kFirstTestSign, 83, 0), 0);
  }
  SignSet set_;
};

TEST_F(DrawBitmapSign, CopiedAtItsOwnSizeAtTheBoxCorner) {
  rtest::Canvas canvas(60, 60, kWhite);
  // The box is larger and given backwards: the 18 x 20 picture is not stretched.
  ASSERT_EQ(r_.DrawSign(canvas.dc(), 1024, 50, 40, 5, 7, kRed), 0);
  // The box is put in order first, so the corner is (5, 7). From there 18 x 20 pixels reach to
  // (22, 26); the two white pixels checked are the first ones outside.
  EXPECT_EQ(canvas.At(5, 7), SignColour(0));
  EXPECT_EQ(canvas.At(22, 26), SignColour(0));
  EXPECT_EQ(canvas.At(23, 26), kWhite);
  EXPECT_EQ(canvas.At(22, 27), kWhite);
  EXPECT_EQ(canvas.Count(SignColour(0)), 18 * 20);

  ASSERT_EQ(r_.DrawSign(rec_.dc(), 1026, 0, 0, 50, 50, kRed), 0);
  ASSERT_EQ(rec_.Of(DrawOp::BitBlt).size(), 1u);
  const gdi::DrawCall* blit = rec_.Of(DrawOp::BitBlt)[0];
  EXPECT_EQ(blit->rect.right, 6);
  EXPECT_EQ(blit->rect.bottom, 4);
  EXPECT_EQ(blit->rop, SRCCOPY);
  // 1107 with 83 pictures: nothing, and no failure.
  rec_.Clear();
  // A valid code without a picture is no error, unlike code 7 above, which belongs to no sign.
  EXPECT_EQ(r_.DrawSign(rec_.dc(), 1107, 0, 0, 50, 50, kRed), 0);
  EXPECT_TRUE(rec_.Calls().empty());
}

// The renderer's copy DC holds no sign bitmap between signs: a set freed and
// loaded again is drawn from the new bitmaps.
TEST_F(DrawBitmapSign, ASetLoadedAgainIsDrawnFromItsNewBitmaps) {
  rtest::Canvas canvas(60, 60, kWhite);
  ASSERT_EQ(r_.DrawSign(canvas.dc(), 1024, 0, 0, 50, 50, kRed), 0);
  EXPECT_EQ(canvas.At(0, 0), SignColour(0));
  SignSet again;
  // The new set begins one bitmap later and takes the place of set_, so the same code 1024 now
  // means picture 1. It has to stay alive while it is drawn from.
  ASSERT_EQ(LoadSignBitmapSet(&again, kFirstTestSign + 1, 83, 0), 0);
  ASSERT_EQ(r_.DrawSign(canvas.dc(), 1024, 30, 30, 50, 50, kRed), 0);
  EXPECT_EQ(canvas.At(30, 30), SignColour(1));
  EXPECT_EQ(canvas.At(0, 0), SignColour(0));
}

// The item's pen and brush are selected for the one sign only; the DC must have its former objects
// back, compared here by handle.
TEST_F(DrawSignTest, StyledSignUsesTheItemsPenAndBrush) {
  OverlayItem item;
  item.Init();
  item.sign = 1;
  item.penWidth = 3;
  item.penColour = kBlue;
  item.brushColour = kGreen;
  item.signColour = kRed;
  const HGDIOBJ pen = GetCurrentObject(rec_.hdc(), OBJ_PEN);
  const HGDIOBJ brush = GetCurrentObject(rec_.hdc(), OBJ_BRUSH);
  ASSERT_EQ(r_.DrawStyledSign(rec_.dc(), &item, 1, 2, 11, 12), 0);
  ASSERT_EQ(rec_.Calls().size(), 1u);
  EXPECT_EQ(rec_.Calls()[0].op, DrawOp::Ellipse);
  EXPECT_EQ(rec_.Calls()[0].pen.lopnWidth.x, 3);
  EXPECT_EQ(rec_.Calls()[0].pen.lopnColor, kBlue);
  EXPECT_EQ(rec_.Calls()[0].brush.lbColor, kGreen);
  EXPECT_EQ(GetCurrentObject(rec_.hdc(), OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(rec_.hdc(), OBJ_BRUSH), brush);
  // The sign colour reaches the figure.
  rec_.Clear();
  // Sign 4 consists of several parts, so both colours can be seen: the box takes the item's brush,
  // the head its sign colour.
  item.sign = 4;
  r_.DrawStyledSign(rec_.dc(), &item, 10, 10, 20, 20);
  ASSERT_EQ(rec_.Calls().size(), 4u);
  EXPECT_EQ(rec_.Calls()[1].brush.lbColor, kGreen);
  EXPECT_EQ(rec_.Calls()[2].brush.lbColor, kRed);
  EXPECT_EQ(r_.DrawStyledSign(rec_.dc(), nullptr, 10, 10, 20, 20), -1);
}

// The renderer keeps its sign pens and brushes between signs: each sign
// still gets its own item's colours and width, whatever came before.
TEST_F(DrawSignTest, KeptPensAndBrushesFollowEachItem) {
  struct Case {
    int width;
    COLORREF pen, brush, sign;
  };
  // The order is chosen to catch a kept object used once too often: an exact repeat, then a new
  // width and sign colour, then the pen colour alone, then width, brush and sign colour, and at
  // last the first case again.
  const Case cases[] = {{3, kBlue, kGreen, kRed}, {3, kBlue, kGreen, kRed}, {1, kBlue, kGreen, kBlue},
                        {1, kRed, kGreen, kBlue}, {2, kRed, kWhite, kGreen}, {3, kBlue, kGreen, kRed}};
  OverlayItem item;
  item.Init();
  item.sign = 4;
  for (const Case& c : cases) {
    item.penWidth = c.width;
    item.penColour = c.pen;
    item.brushColour = c.brush;
    item.signColour = c.sign;
    rec_.Clear();
    ASSERT_EQ(r_.DrawStyledSign(rec_.dc(), &item, 10, 10, 20, 20), 0);
    ASSERT_EQ(rec_.Calls().size(), 4u);
    EXPECT_EQ(rec_.Calls()[0].pen.lopnColor, 0xB4B4B4u);  // the halo
    EXPECT_EQ(rec_.Calls()[0].brush.lbColor, 0xB4B4B4u);
    // Starts at 1 to pass over the halo, which keeps its own grey pen whatever the item says.
    for (int k = 1; k < 4; ++k) {
      EXPECT_EQ(rec_.Calls()[k].pen.lopnWidth.x, c.width) << k;
      EXPECT_EQ(rec_.Calls()[k].pen.lopnColor, c.pen) << k;
    }
    EXPECT_EQ(rec_.Calls()[1].brush.lbColor, c.brush);
    EXPECT_EQ(rec_.Calls()[2].brush.lbColor, c.sign);
  }
}

// The vertical scale is negative, as on a map whose y grows upwards. Boxes worked out in map units
// therefore arrive upside down and need ordering.
class PointSign : public DrawSignTest {
 protected:
  // x' = 2x + 10, y' = -2y + 300.
  ScreenTransform t_{2.0, 10.0, -2.0, 300.0, 400000.0};
  const std::int32_t at_[2] = {50, 40};  // (110, 220) on the screen

  // An EXPECT is used because a function with a result cannot contain an ASSERT. The empty
  // rectangle keeps the test from reading a call that is not there.
  RECT OnlyBox() {
    EXPECT_EQ(rec_.Calls().size(), 1u);
    return rec_.Calls().empty() ? RECT{} : rec_.Calls()[0].rect;
  }
};

// Half the size is cut to whole pixels and taken on both sides, so sizes are in effect even: 7 x 9
// reaches 3 and 4 pixels from the point and gives 6 x 8. A flag of 11 x 13 equals one of 10 x 12.
TEST_F(PointSign, SizedBoxes) {
  struct Case {
    int code, w, h;
    RECT box;
  };
  const Case cases[] = {
      {2, 10, 12, {110, 208, 120, 220}},  // the flag stands on the point
      {2, 11, 13, {110, 208, 120, 220}},
      {1, 10, 12, {105, 214, 115, 226}},
      {3, 7, 9, {107, 216, 113, 224}},
  };
  for (const Case& c : cases) {
    rec_.Clear();
    ASSERT_EQ(r_.DrawPointSign(rec_.dc(), t_, c.code, kRed, at_, c.w, c.h), 0);
    const std::vector<const gdi::DrawCall*> calls = rec_.Of(c.code == 2 ? DrawOp::Polygon : DrawOp::Ellipse);
    ASSERT_EQ(calls.size(), 1u);
    if (c.code == 2) {
      // Of the pennant's points, 0 is the foot, 1 the top of the staff and 2 the tip; together
      // they give the four sides of the box.
      EXPECT_EQ(calls[0]->points[0].x, c.box.left);
      EXPECT_EQ(calls[0]->points[0].y, c.box.bottom);
      EXPECT_EQ(calls[0]->points[2].x, c.box.right);
      EXPECT_EQ(calls[0]->points[1].y, c.box.top);
    } else {
      EXPECT_EQ(calls[0]->rect.left, c.box.left);
      EXPECT_EQ(calls[0]->rect.top, c.box.top);
      EXPECT_EQ(calls[0]->rect.right, c.box.right);
      EXPECT_EQ(calls[0]->rect.bottom, c.box.bottom);
    }
  }
}

TEST_F(PointSign, UnsizedBoxIsSixteenWorldUnits) {
  // A width of 0 is enough to make the sign unsized; the height of 5 is then ignored. The box
  // reaches 8 map units from the point each way and grows with the scale.
  ASSERT_EQ(r_.DrawPointSign(rec_.dc(), t_, 1, kRed, at_, 0, 5), 0);
  // (42, 32) and (58, 48) map to (94, 236) and (126, 204); ordered by DrawSign.
  const RECT box = OnlyBox();
  EXPECT_EQ(box.left, 94);
  EXPECT_EQ(box.top, 204);
  EXPECT_EQ(box.right, 126);
  EXPECT_EQ(box.bottom, 236);
}

TEST_F(PointSign, PixelOrNothing) {
  // Code -1 marks the point with a single pixel, whatever size is given.
  ASSERT_EQ(r_.DrawPointSign(rec_.dc(), t_, -1, kGreen, at_, 30, 30), 0);
  ASSERT_EQ(rec_.Calls().size(), 1u);
  EXPECT_EQ(rec_.Calls()[0].op, DrawOp::SetPixel);
  EXPECT_EQ(rec_.Calls()[0].points[0].x, 110);
  EXPECT_EQ(rec_.Calls()[0].points[0].y, 220);
  EXPECT_EQ(rec_.Calls()[0].color, kGreen);
  rec_.Clear();
  // DrawSign draws a line for code 100, but at a map point the same code draws nothing and
  // succeeds.
  ASSERT_EQ(r_.DrawPointSign(rec_.dc(), t_, 100, kGreen, at_, 30, 30), 0);
  EXPECT_TRUE(rec_.Calls().empty());
  EXPECT_EQ(r_.DrawPointSign(rec_.dc(), t_, 1, kGreen, nullptr, 30, 30), -1);
}

TEST_F(PointSign, RotatedUnsizedBoxIsFourUnitsAtTheScale) {
  RotatedTransform t;
  t.XScale = 2.6;
  t.XOffset = 0.0;
  t.YScale = -1.5;
  t.YOffset = 100.0;
  // No turn: (50, 40) lands on (130, 40).
  ASSERT_EQ(r_.DrawPointSignRotated(rec_.dc(), t, 1, kRed, at_, 0, 0), 0);
  // Here the box reaches 4 units each way, not 8 as without rotation, each cut to whole pixels
  // after scaling: 130 - 10 to 130 + 10 across and 40 - 6 to 40 + 6 down. Taking the absolute
  // value keeps the negative scale from turning the box over.
  const RECT box = OnlyBox();  // a = |trunc(10.4)| = 10, b = |trunc(-6.0)| = 6
  EXPECT_EQ(box.left, 120);
  EXPECT_EQ(box.top, 34);
  EXPECT_EQ(box.right, 140);
  EXPECT_EQ(box.bottom, 46);
  rec_.Clear();
  // With a size given the scale no longer matters: the flag is 12 pixels high and stands on the
  // point.
  ASSERT_EQ(r_.DrawPointSignRotated(rec_.dc(), t, 2, kRed, at_, 10, 12), 0);
  ASSERT_EQ(rec_.Of(DrawOp::Polygon).size(), 1u);
  EXPECT_EQ(rec_.Of(DrawOp::Polygon)[0]->points[1].y, 28);  // Y - 12
  rec_.Clear();
  ASSERT_EQ(r_.DrawPointSignRotated(rec_.dc(), t, -1, kBlue, at_, 0, 0), 0);
  ASSERT_EQ(rec_.Calls().size(), 1u);
  EXPECT_EQ(rec_.Calls()[0].points[0].x, 130);
  EXPECT_EQ(rec_.Calls()[0].color, kBlue);
}

}  // namespace
