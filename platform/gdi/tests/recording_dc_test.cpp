// The recording DC: calls with their coordinates as given and the state they
// were drawn with; optional rasterising.
#include <gtest/gtest.h>

#include "platform/gdi/recording_dc.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/gdi/wingdi.h"

namespace {

using namespace gdi::test;

// Each shape, text or pixel call adds one record holding the pen, brush, colours and modes in
// force at that moment. MoveToEx, SelectObject and the setters add none, which is why the many
// calls below come to six records.
TEST(RecordingDC, RecordsCallsWithCoordinatesAndState) {
  gdi::RecordingDC rec(320, 240);
  HDC dc = rec;
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 320);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 240);
  HPEN pen = CreatePen(PS_DASH, 3, kRed);
  HBRUSH brush = CreateSolidBrush(kBlue);
  HGDIOBJ op = SelectObject(dc, pen);
  HGDIOBJ ob = SelectObject(dc, brush);
  SetROP2(dc, R2_MASKPEN);
  // A start far outside the 320x240 area shows that coordinates are stored unclipped. It comes
  // back as points[0] of the LineTo record.
  MoveToEx(dc, -100000000, 5, nullptr);
  LineTo(dc, 7, 8);
  const POINT pts[] = {{1, 2}, {3, 4}, {5, -6}};
  Polygon(dc, pts, 3);
  // Changing the mode between shapes proves that state is captured per call: the line must still
  // report R2_MASKPEN and the rectangle R2_COPYPEN.
  SetROP2(dc, R2_COPYPEN);
  Rectangle(dc, 9, 8, 1, 2);
  RoundRect(dc, 0, 0, 10, 10, 4, 3);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kGreen);
  const RECT clip{1, 2, 3, 4};
  ExtTextOutW(dc, 11, 12, ETO_CLIPPED, &clip, u"Абв", 3, nullptr);
  SetPixel(dc, 2, 3, kBlack);
  // The old pen and brush go back first, because DeleteObject answers FALSE for an object still
  // selected. The checks below run after the deletion, so the records must carry pen and brush
  // values of their own.
  SelectObject(dc, op);
  SelectObject(dc, ob);
  DeleteObject(pen);
  DeleteObject(brush);

  // Fatal on mismatch, since the checks below index the records by position.
  ASSERT_EQ(rec.Calls().size(), 6u);
  const gdi::DrawCall& line = rec.Calls()[0];
  EXPECT_EQ(line.op, gdi::DrawOp::LineTo);
  ASSERT_EQ(line.points.size(), 2u);
  EXPECT_EQ(line.points[0].x, -100000000);
  EXPECT_EQ(line.points[1].y, 8);
  EXPECT_EQ(line.pen.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(line.pen.lopnWidth.x, 3);
  EXPECT_EQ(line.pen.lopnColor, kRed);
  EXPECT_EQ(line.rop2, R2_MASKPEN);
  const gdi::DrawCall& poly = rec.Calls()[1];
  EXPECT_EQ(poly.op, gdi::DrawOp::Polygon);
  ASSERT_EQ(poly.points.size(), 3u);
  EXPECT_EQ(poly.points[2].y, -6);
  EXPECT_EQ(poly.brush.lbColor, kBlue);
  const gdi::DrawCall& rect = rec.Calls()[2];
  EXPECT_EQ(rect.op, gdi::DrawOp::Rectangle);
  EXPECT_EQ(rect.rect.left, 9);  // as given, not normalised
  EXPECT_EQ(rect.rop2, R2_COPYPEN);
  EXPECT_EQ(rec.Calls()[3].corner.cy, 3);
  const gdi::DrawCall& text = rec.Calls()[4];
  EXPECT_EQ(text.op, gdi::DrawOp::TextOut);
  EXPECT_EQ(text.text, u"Абв");
  EXPECT_EQ(text.flags, static_cast<UINT>(ETO_CLIPPED));
  EXPECT_EQ(text.rect.bottom, 4);
  EXPECT_EQ(text.textColor, kGreen);
  EXPECT_EQ(text.bkMode, TRANSPARENT);
  EXPECT_EQ(rec.Count(gdi::DrawOp::SetPixel), 1u);
  EXPECT_EQ(rec.Of(gdi::DrawOp::SetPixel)[0]->color, kBlack);
  // Nothing is drawn and nothing can be read back.
  EXPECT_EQ(GetPixel(dc, 2, 3), CLR_INVALID);
  rec.Clear();
  EXPECT_TRUE(rec.Calls().empty());
}

TEST(RecordingDC, MeasuresWithRealFontsAndRecordsBlits) {
  gdi::RecordingDC rec;
  EXPECT_EQ(GetDeviceCaps(rec, HORZRES), gdi::GetScreenMetrics().width);
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32W(rec, u"Текст", 5, &size));
  // A loose bound, as the exact width depends on the font in use.
  EXPECT_GT(size.cx, 10);
  Canvas src(4, 4);
  BitBlt(rec, 1, 2, 3, 4, src.dc(), 5, 6, SRCCOPY);
  StretchBlt(rec, 0, 0, 8, 8, src.dc(), 0, 0, 4, 4, SRCCOPY);
  HICON icon = nullptr;
  ASSERT_EQ(rec.Count(gdi::DrawOp::BitBlt), 1u);
  const gdi::DrawCall& blit = rec.Calls()[0];
  EXPECT_EQ(blit.rect.left, 1);
  // Sizes are recorded as edges: x 1 plus width 3 gives right 4, and source y 6 plus height 4
  // gives bottom 10.
  EXPECT_EQ(blit.rect.right, 4);
  EXPECT_EQ(blit.source.top, 6);
  EXPECT_EQ(blit.source.bottom, 10);
  EXPECT_EQ(blit.object, src.dc());
  EXPECT_EQ(blit.rop, SRCCOPY);
  EXPECT_EQ(rec.Of(gdi::DrawOp::StretchBlt)[0]->source.right, 4);
  EXPECT_FALSE(DrawIcon(rec, 0, 0, icon));
}

TEST(RecordingDC, CanAlsoDraw) {
  gdi::RecordingDC rec(16, 16, true);
  ASSERT_NE(rec.Bitmap(), nullptr);
  EXPECT_EQ(GetPixel(rec, 5, 5), kWhite);
  Rectangle(rec, 2, 2, 10, 10);
  // The left outline, drawn with the DC's initial pen.
  EXPECT_EQ(GetPixel(rec, 2, 5), kBlack);
  EXPECT_EQ(rec.Count(gdi::DrawOp::Rectangle), 1u);
  Canvas copy(16, 16);
  BitBlt(copy.dc(), 0, 0, 16, 16, rec, 0, 0, SRCCOPY);
  // Right and bottom 10 are excluded, so the outline's last corner is (9, 9). Reading it from the
  // copy shows that the recorder also works as a blit source.
  EXPECT_EQ(copy.At(9, 9), kBlack);
}

}  // namespace
