/*
 * Checks the functions that measure, decode and hit-test binary map records. Rec and the helpers
 * after it build the bytes, good or damaged, and the tests pass them on with the number of bytes
 * available, which bounds what may be read. Sizes, boxes and texts are tested first, then the
 * decoding of stepped points, then the two questions asked of a whole record: does a tap hit it,
 * and does it touch a window. Damaged records must get a plain refusal (0, -1 or null, depending
 * on the function). Stepped shapes are decoded into a PointListBuffer that the caller supplies and
 * may reuse.
 */
#include "core/objtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/map_object_record.h"

namespace {

// Record bytes built field by field, as a layer file stores them.
class Rec {
 public:
  // The text length is byte 0 and the type is byte 1, the reverse of the parameter order. The
  // length is only stored here; the text itself must be added with Text() after the shape's
  // fields, and a test may let the two disagree to make a damaged record.
  explicit Rec(std::uint8_t type, std::uint8_t textLength = 0) {
    b_.push_back(textLength);
    b_.push_back(type);
  }
  Rec& I8(int v) {
    b_.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Rec& I16(int v) {
    // The low byte goes first, and negative values keep their two's complement form: -300 is
    // stored as D4 FE.
    b_.push_back(static_cast<std::uint8_t>(v));
    b_.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
  }
  // The 64-bit parameter lets a caller pass an unsigned offset such as 0xFFFFFFF0 as well as
  // negative coordinates; only the low 32 bits are stored.
  Rec& I32(std::int64_t v) {
    for (int i = 0; i < 4; ++i) b_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Rec& Pt(std::int32_t x, std::int32_t y) { return I32(x).I32(y); }
  Rec& Text(const std::string& t) {
    b_.insert(b_.end(), t.begin(), t.end());
    return *this;
  }
  // Records are filled up to a multiple of 4 bytes. This must come after the text, since zeros
  // added earlier would be taken for the text's start.
  Rec& Pad() {
    while (b_.size() % 4 != 0) b_.push_back(0);
    return *this;
  }
  Rec& Append(const Rec& other) {
    b_.insert(b_.end(), other.b_.begin(), other.b_.end());
    return *this;
  }
  const std::uint8_t* data() const { return b_.data(); }
  std::size_t size() const { return b_.size(); }
  // Gives write access so that a test can change a byte, such as the text length, in a record
  // already built.
  std::vector<std::uint8_t>& bytes() { return b_; }

 private:
  std::vector<std::uint8_t> b_;
};

Rec Point(std::int32_t x, std::int32_t y) { return Rec(kObjPoint).Pt(x, y).Pad(); }

// Points are stored in full, 8 bytes each after a 4-byte head, so n points take 4 + 8n bytes.
Rec Poly(std::uint8_t type, std::vector<IntPoint> pts) {
  Rec r(type);
  r.I16(static_cast<int>(pts.size()));
  for (const IntPoint& p : pts) r.Pt(p.x, p.y);
  return r.Pad();
}

// A stepped area or line: origin and steps (each next point = previous - step).
Rec Stepped(std::uint8_t type, IntPoint origin, std::vector<IntPoint> steps, const std::string& text = "") {
  Rec r(type, static_cast<std::uint8_t>(text.size()));
  // The count is that of the steps, not the points: n steps describe n + 1 points, the origin
  // included. The steps start at byte 12, after 2 bytes of head, 2 of count and 8 of origin.
  r.I16(static_cast<int>(steps.size())).Pt(origin.x, origin.y);
  bool bytes = type == kObjArea8 || type == kObjLine8;
  for (const IntPoint& s : steps) {
    if (bytes) {
      r.I8(s.x).I8(s.y);
    } else {
      r.I16(s.x).I16(s.y);
    }
  }
  return r.Text(text).Pad();
}

// A compound record whose part sits at offset 12 (or right after its own 8
// bytes).
Rec Compound(const Rec& part, std::uint8_t textLength = 0, bool partAt8 = false) {
  Rec r(kObjCompound, textLength);
  // Bytes 2 and 3 are filler here and the part's offset is at byte 4, counted from the start of
  // the compound. With the offset at 12, four more filler bytes are needed to fill the gap.
  r.I16(0).I32(partAt8 ? 8 : 12);
  if (!partAt8) r.I32(0);
  return r.Append(part);
}

// A square ring of the given stepped type with 8-bit-sized steps: (0,0) start.
Rec SquareArea(std::uint8_t type, std::int32_t x0, std::int32_t y0, int side) {
  // Steps are subtracted: going right means dx = -side.
  return Stepped(type, {x0, y0}, {{-side, 0}, {0, -side}, {side, 0}});
}

TEST(RecordSize, PaddingAndTypes) {
  struct Case {
    const char* name;
    Rec rec;
    std::uint32_t expected;
  };
  std::vector<Case> cases;
  // A point takes 10 bytes before its text. Lengths 5 and 6 give 15 and 16, both rounded to 16;
  // length 7 gives 17, rounded to 20; no text gives 10, rounded to 12.
  for (int L : {5, 6, 7, 0}) {
    Rec r(kObjPoint, static_cast<std::uint8_t>(L));
    r.Pt(1, 2).Text(std::string(static_cast<std::size_t>(L), 'a')).Pad();
    cases.push_back({"point", r, L == 0 ? 12u : (L == 7 ? 20u : 16u)});
  }
  cases.push_back({"segment", Rec(kObjSegment).Pt(0, 0).Pt(1, 1).Pad(), 20});
  cases.push_back({"polyline of 3", Poly(kObjPolyline, {{0, 0}, {1, 1}, {2, 2}}), 28});
  cases.push_back({"polygon of 0", Poly(kObjPolygon, {}), 4});
  cases.push_back({"quad8", Rec(kObjQuad8).Pt(0, 0).I8(1).I8(1).I8(1).I8(1).I8(1).I8(1).Pad(), 16});
  cases.push_back({"quad16", Rec(kObjQuad16).Pt(0, 0).I16(1).I16(1).I16(1).I16(1).I16(1).I16(1).Pad(), 24});
  cases.push_back({"area8 of 3 steps", Stepped(kObjArea8, {0, 0}, {{1, 1}, {1, 1}, {1, 1}}), 20});
  // 12 bytes up to the steps, 3 steps of 4 bytes and 2 of text make 26, rounded to 28.
  cases.push_back({"line16 of 3 steps", Stepped(kObjLine16, {0, 0}, {{1, 1}, {1, 1}, {1, 1}}, "ab"), 28});
  // The size follows the part's own text length, although the compound's byte 0 is 0 here: 12 for
  // the compound, then 12 + 2 + 3 = 17 for the part, together 29, rounded to 32.
  cases.push_back({"compound", Compound(Stepped(kObjArea8, {0, 0}, {{1, 1}}, "xyz")), 12 + 20});
  cases.push_back({"compound with its part at 8", Compound(Stepped(kObjArea8, {0, 0}, {{1, 1}}, "xyz"), 3, true),
                   8 + 20});
  for (Case& c : cases) {
    EXPECT_EQ(GetRecordSize(c.rec.data(), c.rec.size()), c.expected) << c.name;
  }
}

TEST(RecordSize, UnusableRecords) {
  struct Case {
    const char* name;
    Rec rec;
    std::size_t cut;  // bytes taken away from the end
  };
  // Each record is refused for one reason. Where it is a length, the need exceeds what is there:
  // the shortened point has 8 bytes left of the 10 it needs, the polyline claims 4 + 8000 bytes in
  // a record of 12, and the text of 200 bytes would start at byte 10 of a record of 16.
  std::vector<Case> cases = {
      {"unknown type", Rec(50).Pt(0, 0).Pad(), 0},
      {"compound with a type-103 part", Compound(Stepped(kObjLine8, {0, 0}, {{1, 1}})), 0},
      {"compound pointing past the end", Rec(kObjCompound).I16(0).I32(4000).I32(0), 0},
      // The part would overlap the compound's own head: from byte 2 on it
      // reads as a type-102 record of two steps.
      {"compound whose part starts inside its head",
       Rec(kObjCompound).I8(0).I8(kObjArea8).I32(2).I32(0).I32(0).I32(0), 0},
      {"negative point count", Rec(kObjPolyline).I16(-2).Pt(0, 0).Pad(), 0},
      {"negative step count", Rec(kObjArea16).I16(-1).Pt(0, 0).Pad(), 0},
      {"point cut short", Point(1, 2), 4},
      {"polyline count beyond the file", Rec(kObjPolyline).I16(1000).Pt(0, 0).Pad(), 0},
      {"text running past the end", Rec(kObjPoint, 200).Pt(0, 0).Text("abc").Pad(), 0},
      {"two bytes only", Rec(kObjPoint), 0},
  };
  for (Case& c : cases) {
    ASSERT_LE(c.cut, c.rec.size());
    std::size_t avail = c.rec.size() - c.cut;
    // The size, box and tail functions must agree that a record is unusable, so that a caller may
    // rely on whichever it asks first.
    EXPECT_EQ(GetRecordSize(c.rec.data(), avail), 0u) << c.name;
    IntRect box;
    EXPECT_EQ(GetRecordBounds(c.rec.data(), avail, &box), -1) << c.name;
    EXPECT_EQ(GetRecordTail(c.rec.data(), avail), nullptr) << c.name;
  }
  EXPECT_EQ(GetRecordSize(nullptr, 100), 0u);
}

TEST(RecordSize, MissingPaddingAtTheEndOfTheFile) {
  Rec r(kObjPoint, 3);
  r.Pt(7, 8).Text("abc");  // 13 bytes, no padding
  // The size is the rounded one, 3 more than the 13 bytes available. Code that steps through a
  // file by this size can therefore land past its end and must compare with the end rather than
  // test for equality.
  EXPECT_EQ(GetRecordSize(r.data(), r.size()), 16u);
  const std::uint8_t* text = nullptr;
  EXPECT_EQ(GetRecordText(r.data(), r.size(), &text), 3);
  EXPECT_EQ(std::memcmp(text, "abc", 3), 0);
}

TEST(RecordBounds, ByType) {
  struct Case {
    const char* name;
    Rec rec;
    IntRect expected;
  };
  // Boxes include their borders, with the smaller coordinates first whatever the order of the
  // points. For area16 the start is (100,100); subtracting (10,-5) gives (90,105) and subtracting
  // (-20,0) gives (110,105), hence 90 to 110 across and 100 to 105 down.
  std::vector<Case> cases = {
      {"point", Point(5, -7), {5, -7, 5, -7}},
      {"segment", Rec(kObjSegment).Pt(10, 0).Pt(2, 30).Pad(), {2, 0, 10, 30}},
      {"polygon", Poly(kObjPolygon, {{5, 5}, {-3, 9}, {7, 1}}), {-3, 1, 7, 9}},
      {"area8 with no steps", Stepped(kObjArea8, {42, 43}, {}), {42, 43, 42, 43}},
      {"area16", Stepped(kObjArea16, {100, 100}, {{10, -5}, {-20, 0}}), {90, 100, 110, 105}},
      {"quad8", Rec(kObjQuad8).Pt(0, 0).I8(-10).I8(0).I8(0).I8(-5).I8(10).I8(0).Pad(), {0, 0, 10, 5}},
      {"quad16", Rec(kObjQuad16).Pt(0, 0).I16(-1000).I16(0).I16(0).I16(1000).I16(1000).I16(0).Pad(),
       {0, -1000, 1000, 0}},
      {"compound", Compound(Stepped(kObjArea8, {50, 60}, {{-2, -3}})), {50, 60, 52, 63}},
  };
  for (Case& c : cases) {
    IntRect box{};
    ASSERT_EQ(GetRecordBounds(c.rec.data(), c.rec.size(), &box), 0) << c.name;
    EXPECT_EQ(box.x1, c.expected.x1) << c.name;
    EXPECT_EQ(box.y1, c.expected.y1) << c.name;
    EXPECT_EQ(box.x2, c.expected.x2) << c.name;
    EXPECT_EQ(box.y2, c.expected.y2) << c.name;
  }
  // A shape without points is not damaged, but it has no place on the map, so it gets -1 instead
  // of a box at zero.
  Rec empty = Poly(kObjPolyline, {});
  IntRect box;
  EXPECT_EQ(GetRecordBounds(empty.data(), empty.size(), &box), -1);
  EXPECT_EQ(GetRecordBounds(empty.data(), empty.size(), nullptr), -1);
}

TEST(RecordText, TailAndCompoundLength) {
  Rec named = Stepped(kObjLine8, {0, 0}, {{1, 1}, {2, 2}}, "Main");
  const std::uint8_t* tail = GetRecordTail(named.data(), named.size());
  ASSERT_NE(tail, nullptr);
  // The text starts right after the steps: 12 bytes plus 2 steps of 2 bytes.
  EXPECT_EQ(tail - named.data(), 16);
  EXPECT_EQ(std::memcmp(tail, "Main", 4), 0);
  Rec unnamed = Point(1, 1);
  EXPECT_EQ(GetRecordTail(unnamed.data(), unnamed.size()), nullptr);

  // A compound's text follows its part's steps; its length is the
  // compound's own byte 0.
  Rec part = Stepped(kObjArea8, {0, 0}, {{1, 1}}, "Park");
  Rec compound = Compound(part, 4);
  tail = GetRecordTail(compound.data(), compound.size());
  ASSERT_NE(tail, nullptr);
  // The part starts at byte 12 and its steps end 14 bytes further on, at 12 + 2.
  EXPECT_EQ(tail - compound.data(), 12 + 14);
  const std::uint8_t* text = nullptr;
  EXPECT_EQ(GetRecordText(compound.data(), compound.size(), &text), 4);
  EXPECT_EQ(std::memcmp(text, "Park", 4), 0);
  // The compound's own length may differ from its part's: its readers take
  // that many bytes after the part's steps, so they must lie in the file.
  compound.bytes()[0] = 6;
  // The compound is 32 bytes long with its padding, and its text starts at byte 26. A length of 6
  // ends exactly at 32 and is accepted, padding included; the length of 200 set below would end at
  // 226 and makes the whole record unusable.
  EXPECT_EQ(GetRecordText(compound.data(), compound.size(), &text), 6);
  ASSERT_NE(GetRecordTail(compound.data(), compound.size()), nullptr);
  compound.bytes()[0] = 200;
  EXPECT_EQ(GetRecordText(compound.data(), compound.size(), &text), 0);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(GetRecordTail(compound.data(), compound.size()), nullptr);
  EXPECT_EQ(GetRecordSize(compound.data(), compound.size()), 0u);
  compound.bytes()[0] = 4;

  std::size_t partAvail = 0;
  const std::uint8_t* p = GetCompoundPart(compound.data(), compound.size(), &partAvail);
  ASSERT_EQ(p, compound.data() + 12);
  EXPECT_EQ(partAvail, compound.size() - 12);
  // A plain area is not a compound, so there is no part to return. The last argument may be null
  // here.
  EXPECT_EQ(GetCompoundPart(part.data(), part.size(), nullptr), nullptr);
  Rec wrongPart = Compound(Stepped(kObjLine8, {0, 0}, {{1, 1}}, "x"), 1);
  EXPECT_EQ(GetCompoundPart(wrongPart.data(), wrongPart.size(), nullptr), nullptr);
  EXPECT_EQ(GetRecordTail(wrongPart.data(), wrongPart.size()), nullptr);
}

TEST(DecodeDeltaPoints, CountsAndSteps) {
  auto buffer = std::make_unique<PointListBuffer>();
  Rec r = Stepped(kObjArea16, {100, 100}, {{10, -5}, {-20, 0}});
  // The decoders start at the step count, so the two head bytes are left out of both the pointer
  // and the length. Two steps give three points.
  ASSERT_EQ(DecodeDeltaPoints16(r.data() + 2, r.size() - 2, buffer.get()), 3);
  EXPECT_EQ(buffer->count, 3);
  const IntPoint want[] = {{100, 100}, {90, 105}, {110, 105}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(int{buffer->points[i].x}, int{want[i].x});
    EXPECT_EQ(int{buffer->points[i].y}, int{want[i].y});
  }
  // More than 4096 points: only the first 4096 are produced.
  std::vector<IntPoint> steps(5000, IntPoint{-1, 0});
  Rec longLine = Stepped(kObjLine8, {0, 0}, steps);
  // 5000 steps describe 5001 points, but the buffer's limit stops the decoding at 4096. Each step
  // adds 1 to x, so the last point kept, at index 4095, has x = 4095.
  EXPECT_EQ(DecodeDeltaPoints8(longLine.data() + 2, longLine.size() - 2, buffer.get()), 4096);
  EXPECT_EQ(int{buffer->points[4095].x}, 4095);
  // A step count whose n + 1 wraps to a negative 16-bit value gives none.
  Rec wrapped = Rec(kObjLine8).I16(32767).Pt(0, 0);
  EXPECT_EQ(DecodeDeltaPoints8(wrapped.data() + 2, wrapped.size() - 2, buffer.get()), 0);
  EXPECT_EQ(buffer->count, 0);
  // Steps beyond the available bytes give none.
  Rec cut = Stepped(kObjLine16, {0, 0}, {{1, 1}, {1, 1}});
  // Of the 20 bytes, 14 are passed on: 10 for count and origin and 4 for one step of the two. The
  // result is 0, not the two points that could still be read.
  EXPECT_EQ(DecodeDeltaPoints16(cut.data() + 2, cut.size() - 2 - 4, buffer.get()), 0);
}

TEST(DecodeQuad, EightAndSixteenBitSteps) {
  Rec q8 = Rec(kObjQuad8).Pt(10, 10).I8(-5).I8(0).I8(0).I8(-5).I8(5).I8(0).Pad();
  IntPoint out[4];
  // No length is passed, so the caller must already know that the record is whole, and out must
  // have room for four points. Each step is taken from the point before it: (10,10) less (-5,0) is
  // (15,10), less (0,-5) is (15,15), less (5,0) is (10,15).
  DecodeQuad8(q8.data() + 2, out);
  const IntPoint want[] = {{10, 10}, {15, 10}, {15, 15}, {10, 15}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(int{out[i].x}, int{want[i].x});
    EXPECT_EQ(int{out[i].y}, int{want[i].y});
  }
  Rec q16 = Rec(kObjQuad16).Pt(0, 0).I16(-300).I16(0).I16(0).I16(-300).I16(300).I16(0).Pad();
  DecodeQuad16(q16.data() + 2, out);
  EXPECT_EQ(int{out[2].x}, 300);
  EXPECT_EQ(int{out[2].y}, 300);
  EXPECT_EQ(int{out[3].x}, 0);
}

// Builds three squares around the tap at (x, y), one for each kind of shape, reaching the given
// distance to each side. PickAt(12, 12, 0, 0, 2) has a point square from 10 to 14, while the other
// two shrink to the tap itself.
PickQuery PickAt(std::int32_t x, std::int32_t y, std::int32_t area, std::int32_t line, std::int32_t point) {
  return {{x - area, y - area, x + area, y + area},
          {x - line, y - line, x + line, y + line},
          {x - point, y - point, x + point, y + point}};
}

TEST(MapObjectHitTest, ByType) {
  auto buffer = std::make_unique<PointListBuffer>();
  struct Case {
    const char* name;
    Rec rec;
    PickQuery pick;
    int expected;
  };
  // A 100 x 100 square ring from (0,0).
  std::vector<IntPoint> ring = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  // Borders count as hits: a segment at y = 0 is hit by a tap at y = 3 with reach 3 (0 to 6) and
  // missed at y = 4 (1 to 7). The misses often have a larger reach for the other kinds, which
  // shows that a shape is tested against the square of its own kind only. A compound answers for
  // an area part, but not for a line part.
  std::vector<Case> cases = {
      {"point on the border of the point rectangle", Point(10, 10), PickAt(12, 12, 0, 0, 2), 1},
      {"point just outside", Point(10, 10), PickAt(13, 12, 9, 9, 2), 0},
      {"segment through the line rectangle", Rec(kObjSegment).Pt(0, 0).Pt(100, 0).Pad(), PickAt(50, 3, 0, 3, 0), 1},
      {"segment past the line rectangle", Rec(kObjSegment).Pt(0, 0).Pt(100, 0).Pad(), PickAt(50, 4, 9, 3, 9), 0},
      {"polyline", Poly(kObjPolyline, {{0, 0}, {0, 50}, {50, 50}}), PickAt(25, 52, 0, 2, 0), 1},
      {"polygon, tap inside", Poly(kObjPolygon, ring), PickAt(50, 50, 5, 0, 0), 1},
      // The area rectangle contains the whole polygon: no corner lies inside.
      {"polygon inside the area rectangle", Poly(kObjPolygon, ring), PickAt(50, 50, 500, 500, 500), 0},
      {"quad8", Rec(kObjQuad8).Pt(10, 10).I8(-5).I8(0).I8(0).I8(-5).I8(5).I8(0).Pad(), PickAt(12, 12, 1, 0, 0), 1},
      {"quad16 miss", Rec(kObjQuad16).Pt(0, 0).I16(-300).I16(0).I16(0).I16(-300).I16(300).I16(0).Pad(),
       PickAt(400, 400, 5, 5, 5), 0},
      {"area8", SquareArea(kObjArea8, 0, 0, 100), PickAt(50, 50, 1, 0, 0), 1},
      {"area16 outside", SquareArea(kObjArea16, 0, 0, 100), PickAt(150, 50, 1, 60, 60), 0},
      {"line8 with no steps is its point", Stepped(kObjLine8, {30, 30}, {}), PickAt(31, 31, 0, 1, 0), 1},
      {"line8 with no steps, missed", Stepped(kObjLine8, {30, 30}, {}), PickAt(33, 33, 9, 1, 9), 0},
      {"line16", Stepped(kObjLine16, {0, 0}, {{-1000, 0}}), PickAt(500, 2, 0, 2, 0), 1},
      {"compound", Compound(SquareArea(kObjArea8, 0, 0, 100)), PickAt(50, 50, 1, 0, 0), 1},
      {"compound with a line part", Compound(Stepped(kObjLine8, {0, 0}, {{-100, 0}})), PickAt(50, 0, 5, 5, 5), 0},
      {"unknown type", Rec(77).Pt(0, 0).Pad(), PickAt(0, 0, 5, 5, 5), 0},
  };
  for (Case& c : cases) {
    EXPECT_EQ(MapObjectHitTest(c.rec.data(), c.rec.size(), &c.pick, buffer.get()), c.expected) << c.name;
  }
  PickQuery pick = PickAt(0, 0, 1, 1, 1);
  EXPECT_EQ(MapObjectHitTest(nullptr, 0, &pick, buffer.get()), 0);
}

TEST(MapObjectHitTest, BufferHoldsSteppedPointsOnly) {
  auto buffer = std::make_unique<PointListBuffer>();
  PickQuery pick = PickAt(50, 50, 1, 1, 1);
  Rec area = SquareArea(kObjArea8, 0, 0, 100);
  MapObjectHitTest(area.data(), area.size(), &pick, buffer.get());
  ASSERT_EQ(buffer->count, 4);
  EXPECT_EQ(int{buffer->points[1].x}, 100);
  EXPECT_EQ(int{buffer->points[2].y}, 100);
  Rec poly = Poly(kObjPolygon, {{0, 0}, {100, 0}, {100, 100}});
  MapObjectHitTest(poly.data(), poly.size(), &pick, buffer.get());
  // Polygons hold full coordinates and need no decoding, so the count goes from 4 back to 0.
  // Otherwise a caller that reads the buffer afterwards would take the previous record's points
  // for this one's.
  EXPECT_EQ(buffer->count, 0);
  Rec compound = Compound(SquareArea(kObjArea8, 0, 0, 100));
  MapObjectInRect(compound.data(), compound.size(), 0, 0, 10, 10, buffer.get());
  // For a compound the buffer holds the points of its part.
  EXPECT_EQ(buffer->count, 4);
  MapObjectInRect(poly.data(), poly.size(), 0, 0, 10, 10, buffer.get());
  EXPECT_EQ(buffer->count, 0);
}

TEST(MapObjectInRect, ByType) {
  auto buffer = std::make_unique<PointListBuffer>();
  struct Case {
    const char* name;
    Rec rec;
    IntRect window;
    int expected;
  };
  std::vector<IntPoint> ring = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  // An overlapping bounding box is not enough: the polyline bends round the window without
  // touching it and gives 0. An area must also be found when no edge meets the window, as with 400
  // to 500 inside a ring of 0 to 1000. The narrow polygon, 5 to 8 wide, has no corner in the
  // window and holds none of the window's corners, so only its crossing edges reveal it.
  std::vector<Case> cases = {
      {"point on the window border", Point(10, 10), {10, 0, 20, 10}, 1},
      {"point outside", Point(10, 10), {11, 0, 20, 10}, 0},
      {"segment crossing", Rec(kObjSegment).Pt(-50, 5).Pt(50, 5).Pad(), {0, 0, 10, 10}, 1},
      {"polyline around the window, boxes overlap", Poly(kObjPolyline, {{-5, -5}, {-5, 20}, {20, 20}}),
       {0, 0, 10, 10}, 0},
      {"polygon containing the window", Poly(kObjPolygon, ring), {400, 400, 500, 500}, 1},
      {"polygon inside the window", Poly(kObjPolygon, ring), {-10, -10, 2000, 2000}, 1},
      {"polygon crossing an edge", Poly(kObjPolygon, {{5, -10}, {8, -10}, {8, 30}, {5, 30}}), {0, 0, 10, 10}, 1},
      {"quad apart", Rec(kObjQuad8).Pt(100, 100).I8(-5).I8(0).I8(0).I8(-5).I8(5).I8(0).Pad(), {0, 0, 10, 10}, 0},
      {"area16 containing the window", SquareArea(kObjArea16, 0, 0, 1000), {10, 10, 20, 20}, 1},
      {"line8 through", Stepped(kObjLine8, {-20, 5}, {{-100, 0}}), {0, 0, 10, 10}, 1},
      {"compound with a line part", Compound(Stepped(kObjLine8, {-20, 5}, {{-100, 0}})), {0, 0, 10, 10}, 0},
  };
  for (Case& c : cases) {
    const IntRect& w = c.window;
    EXPECT_EQ(MapObjectInRect(c.rec.data(), c.rec.size(), w.x1, w.y1, w.x2, w.y2, buffer.get()), c.expected)
        << c.name;
  }
  // Without the bounding-box step the same shape tests apply.
  Rec seg = Rec(kObjSegment).Pt(-50, 5).Pt(50, 5).Pad();
  EXPECT_EQ(MapObjectShapeInRect(seg.data(), seg.size(), 0, 0, 10, 10, buffer.get()), 1);
  // The segment lies at y = 5, just above a window that starts at y = 6.
  EXPECT_EQ(MapObjectShapeInRect(seg.data(), seg.size(), 0, 6, 10, 10, buffer.get()), 0);
  EXPECT_EQ(MapObjectShapeInRect(nullptr, 0, 0, 0, 10, 10, buffer.get()), 0);
}

TEST(MapObjectTests, DamagedRecordsAnswerZero) {
  auto buffer = std::make_unique<PointListBuffer>();
  PickQuery pick = PickAt(0, 0, 100, 100, 100);
  // A polygon that claims more points than the file holds.
  Rec claim = Rec(kObjPolygon).I16(30000).Pt(0, 0).Pt(10, 0).Pt(10, 10);
  // 30000 points would need 240004 bytes and only 28 are there. The record is refused as a whole,
  // although its first three points would fall within the tap's reach.
  EXPECT_EQ(MapObjectHitTest(claim.data(), claim.size(), &pick, buffer.get()), 0);
  EXPECT_EQ(MapObjectInRect(claim.data(), claim.size(), -5, -5, 5, 5, buffer.get()), 0);
  // A compound whose part offset is huge.
  Rec far = Rec(kObjCompound).I16(0).I32(0xFFFFFFF0u).I32(0);
  // The offset is close to the top of the 32-bit range, so adding a small length to it in 32 bits
  // would wrap round to a small number. The answer must still be 0, with nothing read at that
  // place.
  EXPECT_EQ(MapObjectHitTest(far.data(), far.size(), &pick, buffer.get()), 0);
  EXPECT_EQ(MapObjectShapeInRect(far.data(), far.size(), -5, -5, 5, 5, buffer.get()), 0);
}

}  // namespace
