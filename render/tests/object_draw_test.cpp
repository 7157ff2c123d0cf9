// Drawing of single map objects by record type, north-up and heading-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/map_object_record.h"
#include "mapdata/layer_record.h"
#include "render/map_renderer.h"
#include "render/tests/render_test_util.h"

namespace {

using gdi::DrawOp;
using rtest::kBlack;
using rtest::kBlue;
using rtest::kGreen;
using rtest::kRed;
using rtest::kWhite;

// Record bytes: text length 0, the type, the geometry, padding to 4.
class Record {
 public:
  // Starts the two-byte head, so whatever is appended next begins at offset 2.
  explicit Record(int type) { bytes_ = {0, static_cast<std::uint8_t>(type)}; }
  // The cast keeps the low 8 bits: a step of -10 is stored as 0xF6, so callers can pass signed
  // values directly.
  Record& I8(int v) {
    bytes_.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  // Low byte first. -300 is 0xFED4 in 16 bits and goes out as D4, then FE.
  Record& I16(int v) {
    I8(v & 0xFF);
    return I8((v >> 8) & 0xFF);
  }
  Record& I32(std::int32_t v) {
    // Shifting an unsigned copy gives negative coordinates their two's complement bytes, lowest
    // first.
    const std::uint32_t u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) I8(static_cast<int>((u >> (8 * i)) & 0xFF));
    return *this;
  }
  // A point takes 2 + 8 = 10 bytes and grows to 12, so after Pad() size() can be larger than the
  // geometry needs. Tests that cut a record short therefore count its bytes themselves.
  Record& Pad() {
    while (bytes_.size() % 4 != 0) I8(0);
    return *this;
  }
  // Points into the vector: it holds only while this Record lives and nothing more is appended,
  // since growth may move the bytes.
  const MapObjectRecord* get() const { return reinterpret_cast<const MapObjectRecord*>(bytes_.data()); }
  std::size_t size() const { return bytes_.size(); }
  // Lets a test overwrite a byte of a finished record in place.
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Writes a 16-bit count at offset 2 and 32-bit coordinate pairs from offset 4, so three points end
// at 4 + 3 * 8 = 28. Keep pts at 32767 points or fewer; a larger size would be stored as a
// negative 16-bit count.
Record Poly(int type, const std::vector<POINT>& pts) {
  Record r(type);
  r.I16(static_cast<int>(pts.size()));
  for (const POINT& p : pts) r.I32(p.x).I32(p.y);
  return r.Pad();
}

// Start point and (dx, dy) steps, 8- or 16-bit.
Record Stepped(int type, POINT start, const std::vector<POINT>& steps) {
  // The width follows the type alone. Steps outside the range of the chosen width lose their high
  // bits, so 8-bit types need steps from -128 to 127.
  const bool wide = type == kObjArea16 || type == kObjLine16;
  Record r(type);
  // The count is that of the steps, so the shape has one point more than it says. Count and start
  // end at offset 12, where the steps begin.
  r.I16(static_cast<int>(steps.size())).I32(start.x).I32(start.y);
  for (const POINT& s : steps) {
    if (wide) {
      r.I16(s.x).I16(s.y);
    } else {
      r.I8(s.x).I8(s.y);
    }
  }
  return r.Pad();
}

void ExpectPoints(const gdi::DrawCall& c, const std::vector<POINT>& expected) {
  // Guards the indexing below. In a helper a failed ASSERT leaves only the helper; the calling
  // test goes on.
  ASSERT_EQ(c.points.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(c.points[i].x, expected[i].x) << "point " << i;
    EXPECT_EQ(c.points[i].y, expected[i].y) << "point " << i;
  }
}

class ObjectDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    // The base state is a filled area without masking. Tests switch to -2 for outline only and set
    // Transparent to 1 for masking.
    style_.FillStyle = -1;
    style_.Transparent = 0;
    // Fill, outline and the kRed passed as colour argument all differ, so the colour of a recorded
    // pixel tells which of them was used.
    style_.FillColour = kGreen;
    style_.OutlineColour = kBlue;
    rotated_.Reset();
    // With the offsets at zero the heading-up path gives back the stored coordinates, so tests can
    // hold both paths to the same expected points.
    rotated_.XOffset = 0.0;
    rotated_.YOffset = 0.0;
  }
  // The defaults ask for no sign and no simplification. The last two arguments are the object's
  // size as the renderer is told it; they are not worked out from the record.
  int Draw(const Record& r, int sign = -1, int simplify = 0, int w = 100, int h = 100) {
    return r_.DrawObject(rec_.dc(), simplify, t_, RECT{0, 0, 240, 320}, 0, kRed, r.get(), r.size(), IntRect{},
                         IntRect{}, &style_, sign, w, h);
  }
  // Same defaults as Draw, so a test can run one record through both paths and compare.
  int DrawRotated(const Record& r, int sign = -1, int simplify = 0, int w = 100, int h = 100) {
    return r_.DrawObjectRotated(rec_.dc(), simplify, rotated_, RECT{0, 0, 240, 320}, 0, kRed, r.get(), r.size(),
                                &style_, sign, w, h);
  }
  const gdi::DrawCall& Only() {
    // This check does not stop the test. With no call recorded the static empty one is returned,
    // which keeps the reference valid. Fetch it again after rec_.Clear(), because it refers to a
    // recorded entry.
    EXPECT_EQ(rec_.Calls().size(), 1u);
    static const gdi::DrawCall none{};
    return rec_.Calls().empty() ? none : rec_.Calls()[0];
  }

  MapRenderer r_;
  rtest::Recorder rec_;
  ScreenTransform t_;  // identity
  RotatedTransform rotated_;
  LayerRecord style_;
};

TEST_F(ObjectDraw, PointIsAPixelOrASign) {
  const Record point = Record(kObjPoint).I32(30).I32(40).Pad();
  ASSERT_EQ(Draw(point), 0);
  EXPECT_EQ(Only().op, DrawOp::SetPixel);
  EXPECT_EQ(Only().points[0].x, 30);
  EXPECT_EQ(Only().points[0].y, 40);
  EXPECT_EQ(Only().color, kRed);  // the colour argument
  rec_.Clear();
  // Sign 1 is centred on the point: 5 pixels to either side of (30, 40) give the box 25..35 by
  // 35..45.
  ASSERT_EQ(Draw(point, 1), 0);
  EXPECT_EQ(Only().op, DrawOp::Ellipse);
  EXPECT_EQ(Only().rect.left, 25);
  EXPECT_EQ(Only().rect.top, 35);
  EXPECT_EQ(Only().rect.right, 35);
  EXPECT_EQ(Only().rect.bottom, 45);
  // The sign's own colour is red.
  rec_.Clear();
  ASSERT_EQ(Draw(point, 4), 0);
  ASSERT_EQ(rec_.Of(DrawOp::Polygon).size(), 2u);
  // A COLORREF has red in its lowest byte. The kRed argument cannot be told apart from the sign's
  // colour here.
  EXPECT_EQ(rec_.Of(DrawOp::Polygon)[0]->brush.lbColor, 0x0000FFu);
}

TEST_F(ObjectDraw, TwoPointsAreALineOrASignBetweenThem) {
  // Runs from the lower right to the upper left, so the line must keep the stored order while a
  // sign's box must have it sorted.
  const Record seg = Record(kObjSegment).I32(50).I32(60).I32(10).I32(20).Pad();
  ASSERT_EQ(Draw(seg), 0);
  EXPECT_EQ(Only().op, DrawOp::LineTo);
  ExpectPoints(Only(), {{50, 60}, {10, 20}});
  rec_.Clear();
  // Corners right to left reach DrawSign unordered; it orders them.
  ASSERT_EQ(Draw(seg, 3), 0);
  EXPECT_EQ(Only().op, DrawOp::Ellipse);
  EXPECT_EQ(Only().rect.left, 10);
  EXPECT_EQ(Only().rect.top, 20);
  EXPECT_EQ(Only().rect.right, 50);
  EXPECT_EQ(Only().rect.bottom, 60);
  rec_.Clear();
  ASSERT_EQ(Draw(seg, 6), 0);
  EXPECT_EQ(rec_.Of(DrawOp::Polygon).at(0)->brush.lbColor, kWhite);
}

TEST_F(ObjectDraw, StoredRunsOpenAndClosed) {
  // The last point repeats the first on purpose, to show that closing does not look at whether the
  // run is closed already: four stored points become five.
  const std::vector<POINT> pts = {{1, 2}, {30, 4}, {50, 60}, {1, 2}};
  ASSERT_EQ(Draw(Poly(kObjPolyline, pts)), 0);
  EXPECT_EQ(Only().op, DrawOp::Polyline);
  ExpectPoints(Only(), pts);
  rec_.Clear();
  // A polygon whose last point equals its first still gets the closing point.
  ASSERT_EQ(Draw(Poly(kObjPolygon, pts)), 0);
  EXPECT_EQ(Only().op, DrawOp::Polygon);
  ExpectPoints(Only(), {{1, 2}, {30, 4}, {50, 60}, {1, 2}, {1, 2}});
  rec_.Clear();
  ASSERT_EQ(DrawRotated(Poly(kObjPolygon, pts)), 0);
  ExpectPoints(Only(), {{1, 2}, {30, 4}, {50, 60}, {1, 2}, {1, 2}});
}

TEST_F(ObjectDraw, SteppedRunsSubtractTheirSteps) {
  struct Case {
    int type;
    DrawOp op;
  };
  const Case cases[] = {{kObjArea8, DrawOp::Polygon},
                        {kObjLine8, DrawOp::Polyline},
                        {kObjArea16, DrawOp::Polygon},
                        {kObjLine16, DrawOp::Polyline}};
  for (const Case& c : cases) {
    const bool wide = c.type == kObjArea16 || c.type == kObjLine16;
    // 1000 fits only a 16-bit step and 100 fits both widths, so reading a wide record as bytes
    // would give wrong points.
    const int big = wide ? 1000 : 100;
    // With steps of 1000: 5000 - (-1000) = 6000, then (6000 - 3, 6000 + 1000) = (5997, 7000), then
    // (5997 - 1000, 7000 - 7) = (4997, 6993). Adding the steps instead would move the shape the
    // other way.
    const Record r = Stepped(c.type, {5000, 6000}, {{-big, 0}, {3, -big}, {big, 7}});
    std::vector<POINT> expected = {{5000, 6000}, {5000 + big, 6000}, {4997 + big, 6000 + big}, {4997, 5993 + big}};
    // Areas get their start once more at the end; lines stay open.
    if (c.op == DrawOp::Polygon) expected.push_back(expected[0]);
    rec_.Clear();
    ASSERT_EQ(Draw(r), 0) << c.type;
    EXPECT_EQ(Only().op, c.op) << c.type;
    ExpectPoints(Only(), expected);
    rec_.Clear();
    ASSERT_EQ(DrawRotated(r), 0) << c.type;
    ExpectPoints(Only(), expected);
  }
}

TEST_F(ObjectDraw, QuadrilateralsByteAndWordSteps) {
  // Type 101: six bytes at 10..15.
  const Record q8 = Record(kObjQuad8).I32(100).I32(200).I8(-10).I8(0).I8(0).I8(-10).I8(10).I8(0).Pad();
  ASSERT_EQ(Draw(q8), 0);
  EXPECT_EQ(Only().op, DrawOp::Polygon);
  // 100 - (-10) = 110 in x, then 200 - (-10) = 210 in y, then 110 - 10 = 100 in x. The closing
  // point makes five.
  ExpectPoints(Only(), {{100, 200}, {110, 200}, {110, 210}, {100, 210}, {100, 200}});
  // Type 104: six int16 at 10..21, beyond the byte range.
  const Record q16 = Record(kObjQuad16).I32(100).I32(200).I16(-300).I16(0).I16(0).I16(-400).I16(300).I16(0).Pad();
  rec_.Clear();
  ASSERT_EQ(Draw(q16), 0);
  // -300 and -400 cannot be held in a byte, so these corners come out right only if the steps are
  // read as 16-bit values.
  ExpectPoints(Only(), {{100, 200}, {400, 200}, {400, 600}, {100, 600}, {100, 200}});
  // Five points written as they are, equal ones included.
  const Record flat = Record(kObjQuad8).I32(7).I32(7).I8(0).I8(0).I8(0).I8(0).I8(0).I8(0).Pad();
  rec_.Clear();
  ASSERT_EQ(Draw(flat), 0);
  // All five are (7, 7). Runs drop repeated screen points north-up, quadrilaterals do not.
  EXPECT_EQ(Only().points.size(), 5u);
}

TEST_F(ObjectDraw, OutlineOnlyAndMaskedAreas) {
  const Record area = Poly(kObjPolygon, {{0, 0}, {40, 0}, {40, 40}});
  // -2 turns the area into an open call over a closed list: three stored points and the first
  // again.
  style_.FillStyle = -2;
  ASSERT_EQ(Draw(area), 0);
  EXPECT_EQ(Only().op, DrawOp::Polyline);
  EXPECT_EQ(Only().points.size(), 4u);  // closed outline
  // Lines are lines whatever the fill.
  rec_.Clear();
  ASSERT_EQ(Draw(Poly(kObjPolyline, {{0, 0}, {40, 0}})), 0);
  EXPECT_EQ(Only().op, DrawOp::Polyline);

  style_.FillStyle = -1;
  style_.Transparent = 1;
  // Uses a mode other than the default R2_COPYPEN, so the later check can tell restoring the
  // caller's mode from resetting it.
  SetROP2(rec_.hdc(), R2_NOTXORPEN);
  rec_.Clear();
  ASSERT_EQ(Draw(area), 0);
  EXPECT_EQ(Only().op, DrawOp::Polygon);
  // The mode is recorded at the moment of the call. By the time DrawObject returns, the DC has its
  // former mode back.
  EXPECT_EQ(Only().rop2, R2_MASKPEN);
  EXPECT_EQ(GetROP2(rec_.hdc()), R2_NOTXORPEN);
  rec_.Clear();
  ASSERT_EQ(DrawRotated(area), 0);
  EXPECT_EQ(Only().rop2, R2_MASKPEN);
  EXPECT_EQ(GetROP2(rec_.hdc()), R2_NOTXORPEN);
  // Outline only wins over masking.
  style_.FillStyle = -2;
  rec_.Clear();
  ASSERT_EQ(Draw(area), 0);
  EXPECT_EQ(Only().op, DrawOp::Polyline);
}

TEST_F(ObjectDraw, EqualScreenPointsKeptOnceNorthUpOnly) {
  // At a tenth of the size 0, 1 and 5 land on pixel 0 while 10 and 11 land on pixel 1. Five stored
  // points thus share two pixels.
  t_ = ScreenTransform{0.1, 0.0, 0.1, 0.0, 400000.0};
  rotated_.XScale = 0.1;
  rotated_.YScale = 0.1;
  const Record line = Poly(kObjPolyline, {{0, 0}, {1, 1}, {5, 5}, {10, 10}, {11, 11}});
  ASSERT_EQ(Draw(line), 0);
  ExpectPoints(Only(), {{0, 0}, {1, 1}});
  rec_.Clear();
  ASSERT_EQ(DrawRotated(line), 0);
  // Heading-up keeps all five, so its point count depends on the record and the thinning step, not
  // on the scale.
  ExpectPoints(Only(), {{0, 0}, {0, 0}, {0, 0}, {1, 1}, {1, 1}});
}

// A run of n points that are all distinct on the screen.
std::vector<POINT> LongRun(int n) {
  std::vector<POINT> pts(static_cast<std::size_t>(n));
  // x equals the index, so a test can read from a drawn point which stored one it was. It also
  // rules out equal neighbours, so a lower count comes from thinning alone.
  for (int i = 0; i < n; ++i) pts[static_cast<std::size_t>(i)] = POINT{i, (i * 37) % 1000};
  return pts;
}

TEST_F(ObjectDraw, LongRunsAreThinnedButKeptWhole) {
  struct Case {
    int type;
    int n;
    std::size_t northUp;  // points handed to the device
    std::size_t headingUp;
  };
  const Case cases[] = {
      {kObjPolyline, 8000, 8000, 8000},
      {kObjPolyline, 10000, 5001, 10000},  // step 2 north-up, 1 heading-up
      {kObjPolyline, 20000, 6668, 10001},  // steps 3 and 2
      {kObjPolygon, 7999, 8000, 8000},
      {kObjPolygon, 8000, 4002, 8001},
      {kObjPolygon, 32767, 6556, 8194},  // steps 5 and 4
  };
  // The count is the points taken by the step, plus the last one if the step misses it, plus the
  // closing one for areas. For 32767 points with step 5 that is 6554 (up to index 32765), the last
  // at 32766 and the closing point: 6556. An area of 8000 needs step 2 north-up because closing it
  // would make 8001.
  for (const Case& c : cases) {
    const std::vector<POINT> pts = LongRun(c.n);
    const Record r = Poly(c.type, pts);
    const bool closed = c.type == kObjPolygon;
    for (bool north : {true, false}) {
      rec_.Clear();
      ASSERT_EQ(north ? Draw(r) : DrawRotated(r), 0);
      const gdi::DrawCall& call = Only();
      EXPECT_EQ(call.points.size(), north ? c.northUp : c.headingUp) << c.n << " " << north;
      ASSERT_GE(call.points.size(), 3u);
      // Upper limits for the list handed to the device, closing point included: changing the step
      // rule must keep the counts within them.
      EXPECT_LE(call.points.size(), north ? 8000u : 18000u);
      // The first and the last stored points are there, and an area is
      // closed by its first point after its last.
      EXPECT_EQ(call.points[0].x, 0);
      // In an area the closing point comes last, so the last stored point is one before it.
      const std::size_t last = call.points.size() - (closed ? 2 : 1);
      EXPECT_EQ(call.points[last].x, c.n - 1) << c.n << " " << north;
      EXPECT_EQ(call.points[last].y, ((c.n - 1) * 37) % 1000);
      if (closed) {
        EXPECT_EQ(call.points.back().x, 0);
      }
    }
  }
}

TEST_F(ObjectDraw, LongSteppedRunsKeepTheirEnd) {
  // 9000 steps of (-1, 0): the line runs from x = 0 to x = 9000.
  std::vector<POINT> steps(9000, POINT{-1, 0});
  for (int type : {kObjLine8, kObjArea8, kObjLine16, kObjArea16}) {
    const Record r = Stepped(type, {0, 5}, steps);
    const bool closed = type == kObjArea8 || type == kObjArea16;
    for (bool north : {true, false}) {
      rec_.Clear();
      ASSERT_EQ(north ? Draw(r) : DrawRotated(r), 0);
      const gdi::DrawCall& call = Only();
      // The record gives 9001 points, over the north-up limit of 8000. That path has to thin them
      // and still reach the end, while heading-up may pass them all.
      EXPECT_LE(call.points.size(), 8000u + (north ? 0u : 2000u)) << type;
      const std::size_t last = call.points.size() - (closed ? 2 : 1);
      EXPECT_EQ(call.points[last].x, 9000) << type << " " << north;
      if (closed) {
        EXPECT_EQ(call.points.back().x, 0);
      }
    }
  }
}

TEST_F(ObjectDraw, CompoundDrawsItsEmbeddedArea) {
  // Head: text length 0, type 107, 2 bytes, offset 8 of the part; the part is a type-102 area.
  Record r(kObjCompound);
  // The head takes 2 + 2 + 4 = 8 bytes, so the offset 8 points right behind it, at the part's own
  // length byte.
  r.I16(0).I32(8);
  const Record part = Stepped(kObjArea8, {10, 10}, {{-20, 0}, {0, -20}});
  const std::uint8_t* partBytes = reinterpret_cast<const std::uint8_t*>(part.get());
  for (std::size_t i = 0; i < part.size(); ++i) r.I8(partBytes[i]);
  // The part's steps are subtracted as in an area on its own: (10, 10), (30, 10), (30, 30), then
  // closed.
  const std::vector<POINT> expected = {{10, 10}, {30, 10}, {30, 30}, {10, 10}};
  ASSERT_EQ(Draw(r), 0);
  EXPECT_EQ(Only().op, DrawOp::Polygon);
  ExpectPoints(Only(), expected);
  rec_.Clear();
  ASSERT_EQ(DrawRotated(r), 0);
  ExpectPoints(Only(), expected);
  // A part of another type draws nothing.
  r.bytes()[9] = kObjLine8;
  rec_.Clear();
  // An unsuitable part still counts as success: 0 with nothing drawn. -1 is kept for damaged and
  // unknown records.
  EXPECT_EQ(Draw(r), 0);
  EXPECT_EQ(DrawRotated(r), 0);
  EXPECT_TRUE(rec_.Calls().empty());
}

TEST_F(ObjectDraw, EmptyDamagedAndUnknownRecords) {
  for (int type : {kObjPolyline, kObjPolygon}) {
    for (int count : {0, -3}) {
      Record r(type);
      // No points follow, so a zero or negative count has to end the work before any coordinate is
      // read. Both give 0, not an error.
      r.I16(count).Pad();
      EXPECT_EQ(Draw(r), 0);
      EXPECT_EQ(DrawRotated(r), 0);
    }
  }
  for (int type : {kObjArea8, kObjLine16}) {
    Record r(type);
    r.I16(0).I32(5).I32(5).Pad();
    EXPECT_EQ(Draw(r), 0);
  }
  EXPECT_TRUE(rec_.Calls().empty());

  // Geometry beyond the record's bytes: nothing is read or drawn.
  struct Cut {
    Record r;
    std::size_t avail;
  };
  std::vector<Cut> cuts;
  // Each of these limits is one byte short of the geometry: a point needs 2 + 8 = 10 bytes and
  // gets 9. The vector itself holds the full record, so a bounds check that is off by one shows up
  // as a drawn shape.
  cuts.push_back({Record(kObjPoint).I32(1).I32(2).Pad(), 9});
  cuts.push_back({Record(kObjSegment).I32(1).I32(2).I32(3).I32(4).Pad(), 17});
  cuts.push_back({Poly(kObjPolyline, {{1, 1}, {2, 2}, {3, 3}}), 4 + 8 * 3 - 1});
  cuts.push_back({Stepped(kObjArea16, {1, 1}, {{1, 1}, {2, 2}}), 12 + 4 * 2 - 1});
  cuts.push_back({Stepped(kObjLine8, {1, 1}, {{1, 1}, {2, 2}}), 12 + 2 * 2 - 1});
  cuts.push_back({Record(kObjQuad16).I32(1).I32(1).I16(1).I16(1).I16(1).I16(1).I16(1).I16(1).Pad(), 21});
  cuts.push_back({Record(kObjQuad8).I32(1).I32(1).I8(1).I8(1).I8(1).I8(1).I8(1).I8(1).Pad(), 15});
  // A count that claims far more points than there are.
  Record liar(kObjPolygon);
  // 30000 points would need 4 + 240000 bytes and the record has 12. The check must compare the
  // claimed size with what is there before reading.
  liar.I16(30000).I32(1).I32(1).Pad();
  cuts.push_back({liar, liar.size()});
  for (const Cut& c : cuts) {
    // The pointer comes from the stored copy, and avail replaces the record's size as the limit.
    EXPECT_EQ(r_.DrawObject(rec_.dc(), 0, t_, RECT{}, 0, kRed, c.r.get(), c.avail, IntRect{}, IntRect{}, &style_,
                            -1, 100, 100),
              -1)
        << static_cast<int>(c.r.get()->type);
    EXPECT_EQ(r_.DrawObjectRotated(rec_.dc(), 0, rotated_, RECT{}, 0, kRed, c.r.get(), c.avail, &style_, -1, 100,
                                   100),
              -1);
  }
  EXPECT_TRUE(rec_.Calls().empty());

  // Unknown types are refused with -1, although these records have bytes enough for a point.
  EXPECT_EQ(Draw(Record(77).I32(0).I32(0).Pad()), -1);
  EXPECT_EQ(DrawRotated(Record(4).I32(0).I32(0).Pad()), -1);
  // The temporary Record lives until the end of the full expression, so its pointer is good for
  // the whole call.
  EXPECT_EQ(r_.DrawObject(nullptr, 0, t_, RECT{}, 0, 0, Record(0).I32(0).I32(0).get(), 10, IntRect{}, IntRect{},
                          &style_, -1, 1, 1),
            -1);
  EXPECT_EQ(r_.DrawObject(rec_.dc(), 0, t_, RECT{}, 0, 0, nullptr, 0, IntRect{}, IntRect{}, &style_, -1, 1, 1), -1);
  EXPECT_TRUE(rec_.Calls().empty());
}

TEST_F(ObjectDraw, SmallObjectSimplification) {
  struct Case {
    Record r;
    int w, h;
    DrawOp op;
    COLORREF colour;  // for pixels
    RECT box;         // rectangle, or the line's two ends
  };
  // The points span 5 by 10 units while the table claims other sizes, so the expected boxes can
  // only come from the size passed in.
  const Record line = Poly(kObjPolyline, {{10, 20}, {15, 22}, {12, 30}});
  const Record area = Stepped(kObjArea8, {10, 20}, {{-5, 0}, {0, -5}});
  const Record quad = Record(kObjQuad8).I32(10).I32(20).I8(-3).I8(0).I8(0).I8(-3).I8(3).I8(0).Pad();
  const Record seg = Record(kObjSegment).I32(10).I32(20).I32(40).I32(50).Pad();
  const Case cases[] = {
      {line, 1, 1, DrawOp::SetPixel, kGreen, {10, 20, 0, 0}},
      {line, 3, 2, DrawOp::LineTo, 0, {10, 20, 13, 20}},
      {line, 2, 3, DrawOp::LineTo, 0, {10, 20, 10, 23}},
      {area, 1, 0, DrawOp::SetPixel, kGreen, {10, 20, 0, 0}},
      {area, 3, 3, DrawOp::Rectangle, 0, {10, 20, 13, 23}},
      {quad, 1, 1, DrawOp::SetPixel, kBlue, {10, 20, 0, 0}},
      {quad, 3, 2, DrawOp::FillRect, 0, {10, 20, 13, 22}},
      {seg, 2, 2, DrawOp::SetPixel, kRed, {10, 20, 0, 0}},
  };
  // For the line, a size of 3 by 2 gives a level stroke to x = 10 + 3 and 2 by 3 an upright one to
  // y = 20 + 3. Pixels take the fill colour for runs, the outline colour for a quadrilateral and
  // the colour argument for a segment.
  for (const Case& c : cases) {
    rec_.Clear();
    ASSERT_EQ(Draw(c.r, -1, 1, c.w, c.h), 0);
    const gdi::DrawCall& call = Only();
    EXPECT_EQ(call.op, c.op) << static_cast<int>(c.r.get()->type) << " " << c.w << "x" << c.h;
    if (c.op == DrawOp::SetPixel) {
      EXPECT_EQ(call.points[0].x, c.box.left);
      EXPECT_EQ(call.points[0].y, c.box.top);
      EXPECT_EQ(call.color, c.colour);
    } else if (c.op == DrawOp::LineTo) {
      ExpectPoints(call, {{c.box.left, c.box.top}, {c.box.right, c.box.bottom}});
    } else {
      EXPECT_EQ(call.rect.left, c.box.left);
      EXPECT_EQ(call.rect.top, c.box.top);
      EXPECT_EQ(call.rect.right, c.box.right);
      EXPECT_EQ(call.rect.bottom, c.box.bottom);
    }
  }
  // Larger objects are drawn in full, thinned by their screen size.
  rec_.Clear();
  ASSERT_EQ(Draw(Poly(kObjPolyline, LongRun(100)), -1, 1, 10, 4), 0);
  EXPECT_EQ(Only().op, DrawOp::Polyline);
  // Indices 0, 10, ... 90 give ten points, and 99 is added so the end is not lost.
  EXPECT_EQ(Only().points.size(), 11u);  // step 10, and the last point
  // Without simplification nothing is simplified.
  rec_.Clear();
  // A size of 1 by 1 would give a single pixel if the flag were set.
  ASSERT_EQ(Draw(line, -1, 0, 1, 1), 0);
  EXPECT_EQ(Only().op, DrawOp::Polyline);
}

TEST_F(ObjectDraw, HeadingUpTurnsThePoints) {
  rotated_.CentreX = 100;
  rotated_.CentreY = 100;
  rotated_.TargetX = 120;
  rotated_.TargetY = 200;
  rotated_.Cos = 0.0;
  rotated_.Sin = 1.0;  // a quarter turn
  // The difference from the centre is turned and then added to the target: (120 + 0, 200 + 10) and
  // (120 - 30, 200 + 0).
  ASSERT_EQ(DrawRotated(Poly(kObjPolyline, {{110, 100}, {100, 130}})), 0);
  // (10, 0) from the centre -> (0, 10); (0, 30) -> (-30, 0).
  ExpectPoints(Only(), {{120, 210}, {90, 200}});
}

TEST_F(ObjectDraw, AreasFarOffTheSurfaceFillIt) {
  rtest::Canvas canvas(32, 24, kWhite);
  HBRUSH brush = CreateSolidBrush(kGreen);
  // Without a visible outline, the pixels counted below come from the fill alone.
  HPEN pen = CreatePen(PS_NULL, 1, 0);
  HGDIOBJ oldBrush = SelectObject(canvas.hdc(), brush);
  HGDIOBJ oldPen = SelectObject(canvas.hdc(), pen);
  // The corners land at (-2e9, -1.5e9), (1.5e9, -1.5e9) and (0, 2e9). Each coordinate fits 32
  // bits, but the width of 3.5e9 does not, so filling has to cope with such differences.
  t_ = ScreenTransform{1000.0, -5e8, -1000.0, 5e8, 400000.0};
  // A triangle whose corners map to about +-2e9 pixels.
  const Record huge = Poly(kObjPolygon, {{-1500000, 2000000}, {2000000, 2000000}, {500000, -1500000}});
  ASSERT_EQ(r_.DrawObject(canvas.dc(), 0, t_, RECT{}, 0, 0, huge.get(), huge.size(), IntRect{}, IntRect{}, &style_,
                          -1, 0, 0),
            0);
  EXPECT_EQ(canvas.Count(kGreen), 32 * 24);
  // Masked: the ground shows through, darkened by the brush.
  canvas.Fill(RGB(200, 160, 90));
  style_.Transparent = 1;
  const Record square = Poly(kObjPolygon, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  t_ = ScreenTransform{};
  ASSERT_EQ(r_.DrawObject(canvas.dc(), 0, t_, RECT{}, 0, 0, square.get(), square.size(), IntRect{}, IntRect{},
                          &style_, -1, 0, 0),
            0);
  // R2_MASKPEN combines brush and ground bit by bit with AND: a green brush keeps the green part,
  // 160, and clears the others.
  EXPECT_EQ(canvas.At(5, 5), RGB(200 & 0, 160 & 255, 90 & 0));
  EXPECT_EQ(canvas.At(20, 20), RGB(200, 160, 90));
  // The old objects go back first, because GDI objects should not be deleted while selected into a
  // DC.
  SelectObject(canvas.hdc(), oldBrush);
  SelectObject(canvas.hdc(), oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

}  // namespace
