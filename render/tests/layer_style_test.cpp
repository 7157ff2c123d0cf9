// Layer styles and the renderer's device-context helpers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mapdata/layer_record.h"
#include "render/layer_style.h"
#include "render/map_renderer.h"
#include "render/tests/render_test_util.h"

namespace {

using gdi::DrawOp;
using rtest::kBlack;
using rtest::kBlue;
using rtest::kGreen;
using rtest::kRed;
using rtest::kWhite;

// 8 x 8 patterns of the tests: a colour per pattern and a black pixel at (0, 0).
COLORREF PatternColour(int id) { return id == kFillPatternWater ? kBlue : id == kFillPatternTrees ? kGreen : id == kFillPatternBrick ? kRed : RGB(200, 200, 0); }

// The ids must stay consecutive from Water to Sand, since the loop registers every value between
// them. The fixture runs this before each of its tests, and a plain TEST that loads a pattern has
// to call it itself.
void RegisterPatterns() {
  for (int id = kFillPatternWater; id <= kFillPatternSand; ++id) {
    const COLORREF c = PatternColour(id);
    rtest::AddResource(ResKind::Bitmap, id,
                       rtest::MakeBmp(8, 8, [c](int x, int y) { return x == 0 && y == 0 ? kBlack : c; }));
  }
}

// Gives each test a renderer, a recording DC and a style with a solid red pen 3 wide and a solid
// green fill. Tests change the fields they care about, select the style and read the result back
// through Probe().
class LayerStyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPatterns();
    style_.PenStyle = 0;
    style_.PenWidth = 3;
    style_.OutlineColour = kRed;
    style_.FillStyle = -1;
    style_.FillColour = kGreen;
  }
  // The pen and brush of the next shape drawn.
  const gdi::DrawCall& Probe() {
    // Clearing first leaves the rectangle as the last call. The returned reference points into the
    // recorder's own list, so read it before the next Probe() clears that list.
    rec_.Clear();
    rec_.dc()->Rectangle(0, 0, 5, 5);
    return rec_.Calls().back();
  }
  // Declared before rec_, so it is destroyed after it: the recorder and its DC go first, and the
  // renderer never outlives a style still selected there by accident of order.
  MapRenderer r_;
  rtest::Recorder rec_;
  LayerRecord style_;
};

TEST_F(LayerStyleTest, SelectsThePenAndSolidBrush) {
  ASSERT_EQ(r_.SelectLayerStyle(rec_.dc(), &style_), 0);
  const gdi::DrawCall& c = Probe();
  EXPECT_EQ(c.pen.lopnStyle, static_cast<UINT>(PS_SOLID));
  EXPECT_EQ(c.pen.lopnWidth.x, 3);
  EXPECT_EQ(c.pen.lopnColor, kRed);
  EXPECT_EQ(c.brush.lbStyle, static_cast<UINT>(BS_SOLID));
  EXPECT_EQ(c.brush.lbColor, kGreen);
  // A null DC is an error, unlike a null style, which asks for a restore and returns 0.
  EXPECT_EQ(r_.SelectLayerStyle(nullptr, &style_), -1);
}

TEST_F(LayerStyleTest, PenStylesAndWidths) {
  struct Case {
    std::int16_t style;
    std::uint8_t width;
    UINT pen;
    LONG drawnWidth;
  };
  // Widths are unsigned bytes: read as signed, 200 would become -56 and 255 would become -1. Style
  // 5 draws no outline, yet its pen still carries the width asked for.
  const Case cases[] = {
      {0, 1, PS_SOLID, 1}, {1, 1, PS_DASH, 1},   {5, 4, PS_NULL, 4},
      {3, 2, PS_SOLID, 2},  // unknown styles draw solid
      {0, 200, PS_SOLID, 200},  // the dialog's widths above 127 stay wide
      {0, 255, PS_SOLID, 255},
  };
  for (const Case& c : cases) {
    style_.PenStyle = c.style;
    style_.PenWidth = c.width;
    ASSERT_EQ(r_.SelectLayerStyle(rec_.dc(), &style_), 0);
    const gdi::DrawCall& call = Probe();
    EXPECT_EQ(call.pen.lopnStyle, c.pen) << c.style;
    EXPECT_EQ(call.pen.lopnWidth.x, c.drawnWidth) << static_cast<int>(c.width);
  }
}

TEST_F(LayerStyleTest, FillStylesPickPatternsOrSolid) {
  struct Case {
    std::int16_t fill;
    int pattern;
  };
  // Resource 0 means no pattern, so the fill is solid in FillColour; -1, -2, 0 and the
  // out-of-range -7 all end there. The ids do not follow the order of the styles: -4 gives 159 and
  // -5 gives 158.
  const Case cases[] = {{-1, 0}, {-2, 0}, {0, 0}, {-7, 0}, {-3, 157}, {-4, 159}, {-5, 158}, {-6, 160}};
  for (const Case& c : cases) {
    EXPECT_EQ(FillPatternResource(c.fill), c.pattern);
    style_.FillStyle = c.fill;
    // Selected over the previous case's style with no restore between, so a solid case must also
    // replace whatever brush was left before it.
    ASSERT_EQ(r_.SelectLayerStyle(rec_.dc(), &style_), 0);
    const gdi::DrawCall& call = Probe();
    if (c.pattern == 0) {
      EXPECT_EQ(call.brush.lbStyle, static_cast<UINT>(BS_SOLID)) << c.fill;
      EXPECT_EQ(call.brush.lbColor, kGreen);
    } else {
      EXPECT_EQ(call.brush.lbStyle, static_cast<UINT>(BS_PATTERN)) << c.fill;
    }
  }
}

// Style 5 gives a null pen, and GDI then fills one pixel less to the right and below, so a
// rectangle to 17 covers exactly the 16 x 16 canvas. That holds four 8 x 8 tiles, each with one
// black pixel: (0, 0), (8, 0), (0, 8) and (8, 8).
TEST_F(LayerStyleTest, PatternBrushKeepsItsOwnCopy) {
  style_.FillStyle = -4;
  style_.PenStyle = 5;
  rtest::Canvas canvas(16, 16, kWhite);
  ASSERT_EQ(r_.SelectLayerStyle(canvas.dc(), &style_), 0);
  // The pattern bitmap is gone; the brush still paints it.
  canvas.dc()->Rectangle(0, 0, 17, 17);
  EXPECT_EQ(canvas.At(0, 0), kBlack);
  EXPECT_EQ(canvas.At(8, 8), kBlack);
  EXPECT_EQ(canvas.At(3, 5), kGreen);
  EXPECT_EQ(canvas.Count(kBlack), 4);
  // Takes the style's objects out of the DC while the canvas still exists; the canvas is a local
  // and goes before the renderer does.
  r_.SelectLayerStyle(canvas.dc(), nullptr);
}

TEST_F(LayerStyleTest, MissingPatternLeavesTheBrush) {
  // An entry with no bytes replaces the Sand bitmap, so style -6 still maps to a resource but
  // loading it yields nothing. The select is expected to succeed all the same, with the old brush
  // handle left in place.
  rtest::AddResource(ResKind::Bitmap, kFillPatternSand, {});
  style_.FillStyle = -6;
  const HGDIOBJ brush = GetCurrentObject(rec_.hdc(), OBJ_BRUSH);
  ASSERT_EQ(r_.SelectLayerStyle(rec_.dc(), &style_), 0);
  EXPECT_EQ(GetCurrentObject(rec_.hdc(), OBJ_BRUSH), brush);
  EXPECT_EQ(Probe().pen.lopnColor, kRed);  // the pen was still taken
  r_.SelectLayerStyle(rec_.dc(), nullptr);
  // Puts the Sand bitmap back in place of the empty entry.
  RegisterPatterns();
}

// The restore must return to the objects found before the first select. If the second select saved
// what it found, it would save the first style's pen and brush, and the handle comparisons below
// would fail.
TEST_F(LayerStyleTest, RestoreAfterRepeatedSelects) {
  const HGDIOBJ pen = GetCurrentObject(rec_.hdc(), OBJ_PEN);
  const HGDIOBJ brush = GetCurrentObject(rec_.hdc(), OBJ_BRUSH);
  ASSERT_EQ(r_.SelectLayerStyle(rec_.dc(), &style_), 0);
  style_.FillStyle = -3;
  style_.OutlineColour = kBlue;
  ASSERT_EQ(r_.SelectLayerStyle(rec_.dc(), &style_), 0);
  EXPECT_EQ(Probe().pen.lopnColor, kBlue);
  ASSERT_EQ(r_.SelectLayerStyle(rec_.dc(), nullptr), 0);
  EXPECT_EQ(GetCurrentObject(rec_.hdc(), OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(rec_.hdc(), OBJ_BRUSH), brush);
  // A second restore changes nothing.
  ASSERT_EQ(r_.SelectLayerStyle(rec_.dc(), nullptr), 0);
  EXPECT_EQ(GetCurrentObject(rec_.hdc(), OBJ_PEN), pen);
}

// The inner scope destroys the renderer while its pen and brush are still selected in the
// longer-lived canvas DC, so its destructor must leave them usable there.
TEST_F(LayerStyleTest, RendererGoneWhileItsStyleIsSelected) {
  rtest::Canvas canvas(8, 8, kWhite);
  {
    MapRenderer r;
    ASSERT_EQ(r.SelectLayerStyle(canvas.dc(), &style_), 0);
  }
  // The DC still draws with the style's objects until they are replaced.
  canvas.dc()->Rectangle(0, 0, 8, 8);
  EXPECT_EQ(canvas.At(4, 4), kGreen);
  EXPECT_EQ(canvas.At(0, 0), kRed);
  // With the renderer gone nobody can restore the DC, so stock objects push the style's pen and
  // brush out by hand.
  canvas.dc()->SelectStockObject(BLACK_PEN);
  canvas.dc()->SelectStockObject(WHITE_BRUSH);
}

TEST(DcHelpers, RectangleInsetKeepsThickOutlinesInside) {
  rtest::Recorder rec;
  struct Case {
    int width;
    RECT drawn;
  };
  // Each side moves in by width / 2, rounded down: 5 gives 2, so left 10 becomes 12 and right 30
  // becomes 28. Widths 0 and 1 leave the box as it is.
  const Case cases[] = {{5, {12, 22, 28, 38}}, {1, {10, 20, 30, 40}}, {4, {12, 22, 28, 38}}, {0, {10, 20, 30, 40}}};
  for (const Case& c : cases) {
    rec.Clear();
    EXPECT_TRUE(RectangleInset(rec.dc(), 10, 20, 30, 40, c.width));
    const RECT r = rec.Calls().at(0).rect;
    EXPECT_EQ(r.left, c.drawn.left) << c.width;
    EXPECT_EQ(r.top, c.drawn.top);
    EXPECT_EQ(r.right, c.drawn.right);
    EXPECT_EQ(r.bottom, c.drawn.bottom);
  }
  HPEN pen = CreatePen(PS_SOLID, 7, kRed);
  HGDIOBJ old = SelectObject(rec.hdc(), pen);
  EXPECT_EQ(CurrentPenWidth(rec.dc()), 7);
  rec.Clear();
  // Takes the width from the pen selected in the DC: 7 / 2 = 3, so left becomes 13.
  EXPECT_TRUE(RectangleCurrentPen(rec.dc(), RECT{10, 20, 30, 40}));
  EXPECT_EQ(rec.Calls().at(0).rect.left, 13);
  rec.Clear();
  // Draws with a pen of width 1 instead of the selected 7, hence no inset, and must select the
  // caller's pen again afterwards.
  EXPECT_TRUE(RectangleBorderPen(rec.dc(), RECT{10, 20, 30, 40}));
  EXPECT_EQ(rec.Calls().at(0).rect.left, 10);
  EXPECT_EQ(rec.Calls().at(0).pen.lopnWidth.x, 1);
  EXPECT_EQ(GetCurrentObject(rec.hdc(), OBJ_PEN), pen);
  // GDI does not delete a pen while it is selected, so the old one goes back first.
  SelectObject(rec.hdc(), old);
  DeleteObject(pen);
}

TEST(DcHelpers, PolylineAlignedShiftsToOneSide) {
  // A horizontal, a vertical and a diagonal segment.
  const POINT pts[] = {{0, 0}, {10, 0}, {10, 10}, {20, 20}};
  struct Case {
    int flags, width;
    POINT horizontal, vertical;  // shift of each kind of segment
  };
  // 0x10 and 0x20 move steep segments right and left; 0x40 and 0x80 move flat ones down and up.
  // Right and down shift by width / 2, so 4 gives 2; with the even widths here, left and up shift
  // one less, so 4 gives 1 and 6 gives 2.
  const Case cases[] = {
      {0x10 | 0x40, 4, {0, 2}, {2, 0}},
      {0x20 | 0x80, 4, {0, -1}, {-1, 0}},
      {0x20 | 0x10, 5, {0, 0}, {2, 0}},  // the later bit wins
      {0x80, 6, {0, -2}, {0, 0}},
  };
  for (const Case& c : cases) {
    rtest::Recorder rec;
    EXPECT_EQ(PolylineAligned(rec.dc(), pts, 4, c.flags, c.width), 1);
    // Aligned lines are drawn segment by segment, since neighbours may shift differently: four
    // points give three polylines of two points each.
    const std::vector<const gdi::DrawCall*> segments = rec.Of(DrawOp::Polyline);
    ASSERT_EQ(segments.size(), 3u) << c.flags;
    for (const gdi::DrawCall* s : segments) ASSERT_EQ(s->points.size(), 2u);
    EXPECT_EQ(segments[0]->points[0].x, 0 + c.horizontal.x) << c.flags;
    EXPECT_EQ(segments[0]->points[1].y, 0 + c.horizontal.y) << c.flags;
    EXPECT_EQ(segments[1]->points[0].x, 10 + c.vertical.x) << c.flags;
    EXPECT_EQ(segments[1]->points[1].y, 10 + c.vertical.y) << c.flags;
    // Equal extents count as steep.
    EXPECT_EQ(segments[2]->points[1].x, 20 + c.vertical.x) << c.flags;
  }
  rtest::Recorder rec;
  // 0x01 holds none of the alignment bits, so the line goes out whole as one polyline of four
  // points.
  EXPECT_EQ(PolylineAligned(rec.dc(), pts, 4, 0x01, 9), 1);
  ASSERT_EQ(rec.Of(DrawOp::Polyline).size(), 1u);
  EXPECT_EQ(rec.Of(DrawOp::Polyline)[0]->points.size(), 4u);
  rec.Clear();
  // A single point has no segment: nothing is drawn, yet the call still reports success.
  EXPECT_EQ(PolylineAligned(rec.dc(), pts, 1, 0x10, 9), 1);
  EXPECT_TRUE(rec.Calls().empty());
  EXPECT_EQ(PolylineBorderPen(rec.dc(), pts, 2, 0x10), 1);
  EXPECT_EQ(rec.Of(DrawOp::Polyline).at(0)->points[0].x, 0);  // border width 1: 1 / 2 = 0
}

TEST(DcHelpers, BlitDcCopiesTheInclusiveBox) {
  rtest::Canvas from(10, 10, kRed);
  rtest::Canvas to(10, 10, kWhite);
  EXPECT_EQ(BlitDC(from.dc(), to.dc(), 0, 0, 1, 1, 3, 4), 0);
  // Corners (1, 1) and (3, 4) both count, giving 3 x 4 = 12 pixels; an exclusive box would copy
  // only 2 x 3 = 6.
  EXPECT_EQ(to.Count(kRed), 3 * 4);
  EXPECT_EQ(BlitDC(nullptr, to.dc(), 0, 0, 1, 1, 3, 4), -1);
  EXPECT_EQ(BlitDC(from.dc(), nullptr, 0, 0, 1, 1, 3, 4), -1);
  CBitmap bitmap;
  RegisterPatterns();
  EXPECT_TRUE(LoadBitmapResource(&bitmap, kFillPatternWater));
  EXPECT_EQ(rtest::BitmapInfo(static_cast<HBITMAP>(bitmap.GetSafeHandle())).bmWidth, 8);
  // A failed load also drops the bitmap the object held from the load before, leaving its handle
  // null.
  EXPECT_FALSE(LoadBitmapResource(&bitmap, 64999));
  EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
}

// Each test owns one temporary file: SetUp creates it, Write() replaces its contents as often as
// needed, and TearDown removes it.
class BmpFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkstemp writes the final name over the X's, so this must be a writable array. It also
    // creates the file; only the name is kept, and the descriptor is closed.
    char name[] = "/tmp/fwr_bmp_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = name;
  }
  void TearDown() override { std::remove(path_.c_str()); }
  std::u16string Write(const std::vector<std::uint8_t>& bytes) {
    FILE* f = std::fopen(path_.c_str(), "wb");
    if (f != nullptr) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    // The system's form of the path.
    std::u16string wide;
    // Widening byte by byte is enough because the path is plain ASCII.
    for (char ch : path_) wide.push_back(ch == '/' ? u'\\' : static_cast<char16_t>(ch));
    return wide;
  }
  static COLORREF Pattern(int x, int y) { return (x + y) % 2 == 0 ? kRed : kBlue; }
  std::string path_;
};

TEST_F(BmpFile, ReadsAValidFile) {
  for (bool zeroSize : {false, true}) {
    const std::u16string path = Write(rtest::MakeBmp(5, 3, Pattern, 0, 0, zeroSize));
    HBITMAP b = LoadBmpFile(path.c_str(), nullptr);
    ASSERT_NE(b, nullptr) << zeroSize;
    EXPECT_EQ(rtest::BitmapInfo(b).bmWidth, 5);
    EXPECT_EQ(rtest::BitmapInfo(b).bmHeight, 3);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) EXPECT_EQ(GetPixel(dc, x, y), Pattern(x, y)) << x << "," << y;
    }
    // The bitmap has to leave the memory DC before either of them is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b);
  }
}

// Each case starts from a copy of one valid file and damages it in one respect, so a failure's
// index i points to the check that let it through.
TEST_F(BmpFile, DamagedFilesGiveNone) {
  const std::vector<std::uint8_t> good = rtest::MakeBmp(5, 3, Pattern);
  std::vector<std::vector<std::uint8_t>> bad;
  bad.push_back(std::vector<std::uint8_t>(good.begin(), good.end() - 1));  // a pixel byte short
  bad.push_back(std::vector<std::uint8_t>(good.begin(), good.begin() + 30));  // header cut
  bad.push_back(std::vector<std::uint8_t>(good.begin(), good.begin() + 10));
  std::vector<std::uint8_t> offset = good;
  // Near the top of the signed 32-bit range: adding just 16 to this offset passes 0x7FFFFFFF, so a
  // bounds check done in signed 32-bit arithmetic would overflow.
  rtest::Put32(offset, 10, 0x7FFFFFF0u);  // pixels beyond the file
  bad.push_back(offset);
  std::vector<std::uint8_t> size = good;
  rtest::Put32(size, 34, 100000);  // more pixels than the file holds
  bad.push_back(size);
  std::vector<std::uint8_t> header = good;
  rtest::Put32(header, 14, 0x10000);  // header larger than the file
  bad.push_back(header);
  std::vector<std::uint8_t> palette = good;
  rtest::Put16(palette, 28, 8);  // 8 bits: a 256-colour table that is not there
  // Leaves 40 bytes after the 54 bytes of headers, where 256 colours of 4 bytes each need 1024.
  // The image size is then set to 0, so that field cannot be what gets the file refused.
  palette.resize(54 + 40);
  rtest::Put32(palette, 34, 0);
  bad.push_back(palette);
  std::vector<std::uint8_t> padded = good;
  // The file really grows by 4096 bytes, so a check against the file's length alone passes; only
  // comparing with the 5 x 3 bitmap's own size refuses it.
  padded.resize(good.size() + 4096, 0);
  rtest::Put32(padded, 34, 4096);  // more pixels than the bitmap it makes, all inside the file
  bad.push_back(padded);
  std::vector<std::uint8_t> fields = good;
  rtest::Put32(fields, 30, 3);  // BI_BITFIELDS: not a plain colour layout
  bad.push_back(fields);
  for (std::size_t i = 0; i < bad.size(); ++i) {
    const std::u16string path = Write(bad[i]);
    EXPECT_EQ(LoadBmpFile(path.c_str(), nullptr), nullptr) << i;
  }
  EXPECT_EQ(LoadBmpFile(u"\\no\\such\\file.bmp", nullptr), nullptr);
  EXPECT_EQ(LoadBmpFile(nullptr, nullptr), nullptr);
}

}  // namespace
