// Lines through point records, texts at map points and overlay items.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "mapdata/overlay_item.h"
#include "render/map_renderer.h"
#include "render/tests/render_test_util.h"
#include "search/bookmark_store_base.h"

namespace {

using gdi::DrawCall;
using gdi::DrawOp;
using rtest::kBlack;
using rtest::kBlue;
using rtest::kGreen;
using rtest::kRed;

// Only the position matters to the path tests; the other fields keep what Init gave them.
PointRecord Record(std::int32_t x, std::int32_t y) {
  PointRecord r;
  PointRecord::Init(&r);
  r.x = x;
  r.y = y;
  return r;
}

// Appends without clearing, so a second call lengthens the path. The first test below relies on
// this.
void Fill(PointRecordArray* list, std::initializer_list<IntPoint> points) {
  for (const IntPoint& p : points) {
    const PointRecord r = Record(p.x, p.y);
    list->Append(r);
  }
}

// Doubles every coordinate and moves it by (5, 7).
constexpr ScreenTransform kDouble{2.0, 5.0, 2.0, 7.0, 0.0};

// A path of n records is drawn as n - 1 separate polylines of two points each, not as one long
// one. A single record has no pair and draws nothing, which still counts as success.
TEST(PointPath, OneSegmentPerPairOfRecords) {
  MapRenderer r;
  rtest::Recorder rec;
  PointRecordArray list;
  Fill(&list, {{10, 10}});
  EXPECT_EQ(r.DrawPointPath(rec.dc(), &list, kDouble, kRed, 3), 0);
  EXPECT_TRUE(rec.Calls().empty());

  // The list now holds (10, 10), (20, 10) and (20, 30). Doubled and moved they are (25, 27), (45,
  // 27) and (45, 67), so the second line starts where the first one ends.
  Fill(&list, {{20, 10}, {20, 30}});
  EXPECT_EQ(r.DrawPointPath(rec.dc(), &list, kDouble, kRed, 3), 0);
  const auto lines = rec.Of(DrawOp::Polyline);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->points.size(), 2u);
  EXPECT_EQ(lines[0]->points[0].x, 25);
  EXPECT_EQ(lines[0]->points[0].y, 27);
  EXPECT_EQ(lines[0]->points[1].x, 45);
  EXPECT_EQ(lines[1]->points[0].x, 45);
  EXPECT_EQ(lines[1]->points[1].y, 67);
  EXPECT_EQ(lines[1]->pen.lopnColor, kRed);
  EXPECT_EQ(lines[1]->pen.lopnWidth.x, 3);
  EXPECT_EQ(lines[1]->pen.lopnStyle, static_cast<UINT>(PS_SOLID));

  // The DC gets its own pen back; a missing list draws nothing.
  const HGDIOBJ pen = GetCurrentObject(rec.hdc(), OBJ_PEN);
  // Emptied so that the check below sees only what the call without a list does.
  rec.Clear();
  EXPECT_EQ(r.DrawPointPath(rec.dc(), nullptr, kDouble, kRed, 3), 0);
  EXPECT_TRUE(rec.Calls().empty());
  EXPECT_EQ(GetCurrentObject(rec.hdc(), OBJ_PEN), pen);
}

// With a cosine of 0 and a sine of 1 the turn is a quarter circle: two points 10 apart along x
// have to end on one vertical line.
TEST(PointPath, HeadingUpTurnsThePoints) {
  MapRenderer r;
  rtest::Recorder rec;
  PointRecordArray list;
  Fill(&list, {{10, 0}, {20, 0}});
  RotatedTransform turn;
  turn.XOffset = 0.0;
  turn.YOffset = 0.0;
  turn.TargetX = 100.0;
  turn.TargetY = 100.0;
  turn.Cos = 0.0;
  turn.Sin = 1.0;
  EXPECT_EQ(r.DrawPointPathRotated(rec.dc(), &list, turn, kGreen, 1), 0);
  const auto lines = rec.Of(DrawOp::Polyline);
  ASSERT_EQ(lines.size(), 1u);
  // The expected points come from the shared transform function, so this checks that the path uses
  // it, not which way it turns. Only the last comparison, of a.x with b.x, is independent of it.
  const POINT a = ApplyRotatedTransform(turn, 10, 0);
  const POINT b = ApplyRotatedTransform(turn, 20, 0);
  EXPECT_EQ(lines[0]->points[0].x, a.x);
  EXPECT_EQ(lines[0]->points[0].y, a.y);
  EXPECT_EQ(lines[0]->points[1].x, b.x);
  EXPECT_EQ(lines[0]->points[1].y, b.y);
  EXPECT_EQ(a.x, b.x);
}

// DrawPointText takes neither a font nor a colour; it uses those of the last CreateLabelFont.
// SetUp therefore makes a blue label font before each test.
class PointTextTest : public testing::Test {
 protected:
  void SetUp() override {
    LOGFONTW lf{};
    // The height is in tenths of a point: 240 is 24 points, which at 96 dpi is 24 * 96 / 72 = 32
    // pixels.
    lf.lfHeight = -240;
    // Copies seven units, the terminator included. A byte copy is used because the literal's
    // character type need not be that of the field.
    std::memcpy(lf.lfFaceName, u"Tahoma", sizeof(u"Tahoma"));
    r_.CreateLabelFont(&lf, rec_.dc(), 1.0, kBlue);
  }
  MapRenderer r_;
  rtest::Recorder rec_;
};

TEST_F(PointTextTest, DrawsInTheLabelFontAtTheMovedPoint) {
  const std::int32_t point[2] = {10, 20};
  // Green differs from the blue of the label font, so one value shows both that the text is drawn
  // in blue and that the DC gets its own colour back.
  const COLORREF colourBefore = SetTextColor(rec_.hdc(), kGreen);
  const int modeBefore = GetBkMode(rec_.hdc());
  const HGDIOBJ fontBefore = GetCurrentObject(rec_.hdc(), OBJ_FONT);
  EXPECT_EQ(r_.DrawPointText(rec_.dc(), kDouble, point, "Kirov", 8, -2), 0);
  const auto texts = rec_.Of(DrawOp::TextOut);
  ASSERT_EQ(texts.size(), 1u);
  const DrawCall* t = texts[0];
  EXPECT_EQ(t->text, u"Kirov");
  // The point (10, 20) becomes (25, 47) first and the offset (8, -2) is added afterwards in
  // pixels. Were it doubled too, x would be 41 instead of 33.
  EXPECT_EQ(t->points[0].x, 25 + 8);
  EXPECT_EQ(t->points[0].y, 47 - 2);
  EXPECT_EQ(t->textColor, kBlue);
  EXPECT_EQ(t->bkMode, TRANSPARENT);
  EXPECT_EQ(t->font.lfHeight, 32);  // 24 points at 96 dpi
  EXPECT_EQ(t->flags, 0u);
  // Everything is put back.
  EXPECT_EQ(GetTextColor(rec_.hdc()), kGreen);
  EXPECT_EQ(GetBkMode(rec_.hdc()), modeBefore);
  EXPECT_EQ(GetCurrentObject(rec_.hdc(), OBJ_FONT), fontBefore);
  SetTextColor(rec_.hdc(), colourBefore);
}

// Green and OPAQUE are the opposite of what drawing a text sets, so even a passing change that was
// not undone would show. An empty and a missing text both count as success.
TEST_F(PointTextTest, AnEmptyTextLeavesTheDcUntouched) {
  const std::int32_t point[2] = {10, 20};
  SetTextColor(rec_.hdc(), kGreen);
  SetBkMode(rec_.hdc(), OPAQUE);
  EXPECT_EQ(r_.DrawPointText(rec_.dc(), kDouble, point, "", 0, 0), 0);
  EXPECT_EQ(r_.DrawPointText(rec_.dc(), kDouble, point, nullptr, 0, 0), 0);
  EXPECT_TRUE(rec_.Calls().empty());
  EXPECT_EQ(GetTextColor(rec_.hdc()), kGreen);
  EXPECT_EQ(GetBkMode(rec_.hdc()), OPAQUE);
}

TEST_F(PointTextTest, LongTextsAreCutAt127Characters) {
  char text[300];
  // 299 letters and a terminator, well above the limit. The text goes through the rotated variant,
  // which has to cut it as well.
  std::memset(text, 'a', sizeof text - 1);
  text[sizeof text - 1] = '\0';
  const std::int32_t point[2] = {0, 0};
  r_.DrawPointTextRotated(rec_.dc(), RotatedTransform{}, point, text, 0, 0);
  ASSERT_EQ(rec_.Of(DrawOp::TextOut).size(), 1u);
  EXPECT_EQ(rec_.Of(DrawOp::TextOut)[0]->text.size(), 127u);
}

// Width and height are in millimetres, the pen width is not. The four colours differ, so a pen,
// brush, sign or text colour used in the wrong place is noticed.
OverlayItem Item(std::int32_t x, std::int32_t y, int sign, int widthMm, int heightMm) {
  OverlayItem item;
  item.Init();
  item.x = x;
  item.y = y;
  item.sign = static_cast<std::int16_t>(sign);
  item.width = static_cast<std::int16_t>(widthMm);
  item.height = static_cast<std::int16_t>(heightMm);
  item.penWidth = 2;
  item.penColour = kBlack;
  item.brushColour = kGreen;
  item.signColour = kRed;
  item.textColour = kBlue;
  return item;
}

// 4 mm are 15.1 pixels and become 15. 2 mm would be only 7.6, yet the height expected is 10, the
// same as for the circle of 0 mm: small sizes are raised to ten pixels.
TEST(OverlayItems, BoxesStandOnOrAroundThePoint) {
  // 96 dpi: 12 px are 3.175 mm.
  rtest::ScreenScope screen(240, 320, 96);
  MapRenderer r;
  rtest::Recorder rec;
  OverlayItemArray items;
  items.Append(Item(100, 100, 2, 3, 3));  // 11.3 px -> 11: a flag stands on the point
  items.Append(Item(50, 60, 1, 0, 0));    // a 0 mm circle gets 10 x 10
  items.Append(Item(20, 30, 3, 4, 2));    // 15 x 10 circle, centred
  EXPECT_EQ(r.DrawOverlayItems(rec.dc(), kIdentityTransform, 0, 0, 240, 320, &items), 0);

  const auto flags = rec.Of(DrawOp::Polygon);
  ASSERT_EQ(flags.size(), 1u);
  // The pennant spans the box (100, 89, 111, 100).
  EXPECT_EQ(flags[0]->points[0].x, 100);
  EXPECT_EQ(flags[0]->points[0].y, 100);
  EXPECT_EQ(flags[0]->points[1].y, 89);
  EXPECT_EQ(flags[0]->points[2].x, 111);
  EXPECT_EQ(flags[0]->pen.lopnWidth.x, 2);
  EXPECT_EQ(flags[0]->pen.lopnColor, kBlack);
  EXPECT_EQ(flags[0]->brush.lbColor, kGreen);

  const auto circles = rec.Of(DrawOp::Ellipse);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(circles[0]->rect.left, 45);
  EXPECT_EQ(circles[0]->rect.top, 55);
  EXPECT_EQ(circles[0]->rect.right, 55);
  EXPECT_EQ(circles[0]->rect.bottom, 65);
  // Half of 15 is cut to 7, so the box runs from 13 to 28 and the odd pixel falls to the right of
  // the point.
  EXPECT_EQ(circles[1]->rect.left, 20 - 7);
  EXPECT_EQ(circles[1]->rect.right, 20 - 7 + 15);
  EXPECT_EQ(circles[1]->rect.top, 30 - 5);
  EXPECT_EQ(circles[1]->rect.bottom, 30 + 5);
  // Init leaves the text empty, and an item without text makes no text call.
  EXPECT_TRUE(rec.Of(DrawOp::TextOut).empty());
}

// The size is rounded, not cut: 11 pixels would put the top at 89 and the tip at 111.
TEST(OverlayItems, AFlagOfTwelvePixels) {
  // At 152 dpi 2 mm are 11.97 pixels, rounded to 12.
  rtest::ScreenScope screen(240, 320, 152);
  MapRenderer r;
  rtest::Recorder rec;
  OverlayItemArray items;
  items.Append(Item(100, 100, 2, 2, 2));
  r.DrawOverlayItems(rec.dc(), kIdentityTransform, 0, 0, 240, 320, &items);
  const auto flags = rec.Of(DrawOp::Polygon);
  ASSERT_EQ(flags.size(), 1u);
  // The box (100, 88, 112, 100).
  EXPECT_EQ(flags[0]->points[0].x, 100);
  EXPECT_EQ(flags[0]->points[0].y, 100);
  EXPECT_EQ(flags[0]->points[1].y, 88);
  EXPECT_EQ(flags[0]->points[2].x, 112);
}

TEST(OverlayItems, TextInTheDcsFontAndTheItemsColour) {
  MapRenderer r;
  rtest::Recorder rec;
  OverlayItemArray items;
  // Sign 0 draws no figure, so the text is the only thing to look for.
  OverlayItem item = Item(40, 50, 0, 5, 5);
  std::strcpy(item.text, "Found");
  items.Append(item);
  // No label font is made here: overlay texts use whatever font the DC holds, unlike
  // DrawPointText. Its height is read beforehand for the comparison.
  const HGDIOBJ font = GetCurrentObject(rec.hdc(), OBJ_FONT);
  LOGFONTW dcFont{};
  GetObjectW(font, sizeof dcFont, &dcFont);
  EXPECT_EQ(r.DrawOverlayItems(rec.dc(), kIdentityTransform, 0, 0, 240, 320, &items), 0);
  const auto texts = rec.Of(DrawOp::TextOut);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, u"Found");
  EXPECT_EQ(texts[0]->points[0].x, 40);
  EXPECT_EQ(texts[0]->points[0].y, 50);
  EXPECT_EQ(texts[0]->textColor, kBlue);
  EXPECT_EQ(texts[0]->bkMode, TRANSPARENT);
  EXPECT_EQ(texts[0]->font.lfHeight, dcFont.lfHeight);

  // A text filling its whole field without a terminator stops at the field.
  rec.Clear();
  // This changes the item held by the list, not the local one, and overwrites the terminator as
  // well. The drawing has to stop by the size of the field.
  std::memset(items.At(0)->text, 'x', sizeof item.text);
  r.DrawOverlayItems(rec.dc(), kIdentityTransform, 0, 0, 240, 320, &items);
  ASSERT_EQ(rec.Of(DrawOp::TextOut).size(), 1u);
  EXPECT_EQ(rec.Of(DrawOp::TextOut)[0]->text.size(), sizeof item.text);

  // A missing list is a failure here, whereas DrawPointPath takes one as nothing to draw and
  // returns 0.
  EXPECT_EQ(r.DrawOverlayItems(rec.dc(), kIdentityTransform, 0, 0, 240, 320, nullptr), -1);
}

}  // namespace
