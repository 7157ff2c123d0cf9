// Text runs on pixels: ink against measurement, rotation, clipping, sizes,
// antialiasing, underline and synthetic styles.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gdi::GetFont;
using gdi::test::MakeFont;

// Draws text runs into plain pixel blocks and checks where the ink falls. The usual path is to set
// the antialias switch, get a font from MakeFont's description, measure the run with Extent or
// Metrics, draw it on a white canvas and compare the ink with the measured box or with a second
// canvas drawn another way. The switch is shared by all fonts, so the fixture puts it back after
// each test. Groups cover measurement, rotation, clipping, sizes and caches, colour blending, and
// underline, italic and bold.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The bounds start inside out, so the first ink pixel sets all four. With no ink they keep those
// extreme values, so count should be looked at before the box is trusted.
struct Ink {
  long count = 0;
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // right and bottom exclusive
};

struct Canvas {
  // The order matters: members are initialised as declared, and px is sized from stride. With w =
  // 60 and pad = 7 each row takes 67 pixels, of which 60 are visible.
  int width, height, stride;
  std::vector<std::uint32_t> px;
  Canvas(int w, int h, std::uint32_t bg = kWhite, int pad = 0)
      : width(w), height(h), stride(w + pad), px(static_cast<std::size_t>(stride) * h, bg) {}
  // The result points into px, so it is valid only while this canvas lives and px is not resized.
  gdi::Surface Surface() { return gdi::Surface{px.data(), width, height, stride}; }
  std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y) * stride + x]; }
  Ink InkOf(std::uint32_t bg = kWhite) const {
    Ink ink;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Any pixel that differs from bg counts in full, so the faintest antialiased edge pixel
        // widens the box as much as a solid one.
        if (At(x, y) == bg) continue;
        ++ink.count;
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x + 1);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
    }
    return ink;
  }
};

int Len(const std::u16string& s) { return static_cast<int>(s.size()); }

// Restores the antialias switch, which every test here sets itself.
class FontDraw : public ::testing::Test {
 protected:
  // SetTextAntialias names no font or surface, so a value left behind would change the tests that
  // run later in the same process.
  void SetUp() override { saved_ = gdi::GetTextAntialias(); }
  void TearDown() override { gdi::SetTextAntialias(saved_); }
  bool saved_ = true;
};

// ---- ink against the measured cell ----

struct InkCase {
  const char16_t* text;
  LONG height;
  bool aa;
};

class FontInkInCell : public FontDraw, public ::testing::WithParamInterface<InkCase> {};

TEST_P(FontInkInCell, InkLiesInsideTheMeasuredBox) {
  const InkCase& c = GetParam();
  gdi::SetTextAntialias(c.aa);
  auto f = GetFont(MakeFont(c.height));
  ASSERT_TRUE(f);
  const std::u16string text = c.text;
  const int extent = f->Extent(text.data(), Len(text));
  const int cell = f->Metrics().height;
  // The canvas is larger than the run on each side: 17 columns to the left and 23 to the right, 11
  // rows above and 29 below. Ink that strays out of the box therefore lands on the canvas and is
  // caught instead of being clipped away.
  Canvas cv(extent + 40, cell + 40);
  auto s = cv.Surface();
  f->Draw(s, 17, 11, text.data(), Len(text), RGB(0, 0, 0), nullptr, nullptr);
  const Ink ink = cv.InkOf();
  ASSERT_GT(ink.count, 0);
  EXPECT_GE(ink.left, 17);
  EXPECT_LE(ink.right, 17 + extent);
  EXPECT_GE(ink.top, 11);
  EXPECT_LE(ink.bottom, 11 + cell);
  // The ink fills the run, not just its start.
  EXPECT_GT(ink.right, 17 + extent * 3 / 4);
}

// Readable names of the parameterised cases: letters and digits of a face,
// "m" for a minus sign.
std::string NameOf(const char16_t* text) {
  // GoogleTest case names may hold only ASCII letters, digits and underscores, so everything else
  // is dropped: "DejaVu Serif" becomes "DejaVuSerif". A Cyrillic text would come out empty, which
  // is why the ink cases are named by height.
  std::string out;
  for (; *text != 0; ++text) {
    if ((*text >= u'0' && *text <= u'9') || (*text >= u'A' && *text <= u'Z') || (*text >= u'a' && *text <= u'z')) {
      out += static_cast<char>(*text);
    }
  }
  return out;
}
// The value is widened before its sign is changed, because where long has 32 bits the lowest value
// has no positive counterpart. -13 gives "m13".
std::string NameOf(long n) { return n < 0 ? "m" + std::to_string(-static_cast<long long>(n)) : std::to_string(n); }
// An int converts to long and to bool equally well, so a call with a LONG that is an int would be
// ambiguous. Callers cast to long to pick the number form.
std::string NameOf(bool aa) { return aa ? "aa" : "mono"; }
// The printed parameter is the case's name too (CTest shows it).
std::string CaseName(const InkCase& c) { return "height" + NameOf(static_cast<long>(c.height)) + "_" + NameOf(c.aa); }
// GoogleTest finds PrintTo through the argument's namespace, so it has to stay beside InkCase.
// Without it the case would be printed as raw bytes.
void PrintTo(const InkCase& c, std::ostream* os) { *os << CaseName(c); }

INSTANTIATE_TEST_SUITE_P(Runs, FontInkInCell,
                         ::testing::Values(InkCase{u"Moscow Street 12", -13, false},
                                           InkCase{u"Улица Ленина, 25", -13, false},
                                           InkCase{u"Улица Ленина, 25", -13, true},
                                           InkCase{u"ЙЁЩУДЖ йёщудж", 20, true}, InkCase{u"שלום עולם", -16, false},
                                           InkCase{u"Ąžuolų gatvė Šiauliai", -16, true},
                                           InkCase{u"0123456789", 9, false}, InkCase{u"Пр. Мира", -40, true},
                                           InkCase{u"Пр. Мира", 120, false}),
                         [](const ::testing::TestParamInfo<InkCase>& i) {
                           // The index keeps names unique: the first two cases share height -13
                           // and monochrome mode, and duplicate names are rejected.
                           return std::to_string(i.index) + "_" + CaseName(i.param);
                         });

TEST_F(FontDraw, LettersOfTheCodePagesHaveInk) {
  gdi::SetTextAntialias(false);
  auto f = GetFont(MakeFont(-13, u"Arial Cyr"));
  ASSERT_TRUE(f);
  std::u16string letters = u"ЁёЎўІіЇїЄєҐґ0123456789ĄąČčĘęĖėĮįŠšŲųŪūŽžĀāĒēĢģĪīĶķĻļŅņ";
  // The basic Russian letters have consecutive codes from А to я. Ё and ё lie outside that range,
  // so they are in the list above.
  for (char16_t c = u'А'; c <= u'я'; ++c) letters += c;
  for (char16_t c = u'א'; c <= u'ת'; ++c) letters += c;
  for (char16_t c : letters) {
    Canvas cv(40, 24);
    auto s = cv.Surface();
    f->Draw(s, 2, 2, &c, 1, RGB(0, 0, 0), nullptr, nullptr);
    EXPECT_GT(cv.InkOf().count, 3) << std::hex << static_cast<int>(c);
  }
}

// ---- measuring and drawing agree ----

class FontRunAgreement : public FontDraw, public ::testing::WithParamInterface<bool> {};

// Draws the same text in three ways: as one run, one character at a time at the summed advances,
// and as a run whose dx array repeats those advances. Equal pixels mean that Draw spaces glyphs
// exactly as Advance reports. The sum must also equal Extent, so a spacing adjustment between
// pairs in only one of them would fail here.
TEST_P(FontRunAgreement, RunDrawsLikeItsCharactersAtTheirAdvances) {
  gdi::SetTextAntialias(GetParam());
  for (LONG h : {-11, -13, 17, -30}) {
    auto f = GetFont(MakeFont(h));
    ASSERT_TRUE(f);
    const std::u16string text = u"Улица Ленина, д. 25 / Ąžuolų";
    const int extent = f->Extent(text.data(), Len(text));
    Canvas run(extent + 20, 60), single(extent + 20, 60), withDx(extent + 20, 60);
    auto s1 = run.Surface(), s2 = single.Surface(), s3 = withDx.Surface();
    f->Draw(s1, 5, 4, text.data(), Len(text), RGB(20, 40, 200), nullptr, nullptr);
    std::vector<int> dx;
    int x = 5;
    for (char16_t c : text) {
      f->Draw(s2, x, 4, &c, 1, RGB(20, 40, 200), nullptr, nullptr);
      x += f->Advance(c);
      dx.push_back(f->Advance(c));
    }
    f->Draw(s3, 5, 4, text.data(), Len(text), RGB(20, 40, 200), nullptr, dx.data());
    EXPECT_EQ(x - 5, extent);
    EXPECT_TRUE(run.px == single.px) << h;
    EXPECT_TRUE(run.px == withDx.px) << h;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FontRunAgreement, ::testing::Values(false, true));

TEST_F(FontDraw, DxPlacesEachCharacter) {
  gdi::SetTextAntialias(false);
  auto f = GetFont(MakeFont(-14));
  ASSERT_TRUE(f);
  const std::u16string text = u"ЖЖЖ";
  // The characters start at x = 3, 43 and 68. The last entry only moves the position after the
  // final character, so 0 has no visible effect.
  const int dx[3] = {40, 25, 0};
  Canvas spaced(140, 30), single(140, 30);
  auto s1 = spaced.Surface(), s2 = single.Surface();
  f->Draw(s1, 3, 3, text.data(), 3, RGB(0, 0, 0), nullptr, dx);
  // The comma expression adds dx[i] before i goes up, so each step uses the entry of the character
  // just drawn.
  for (int i = 0, x = 3; i < 3; x += dx[i], ++i) f->Draw(s2, x, 3, &text[i], 1, RGB(0, 0, 0), nullptr, nullptr);
  EXPECT_TRUE(spaced.px == single.px);
  EXPECT_GT(spaced.InkOf().right, 3 + 65);
}

// ---- rotation ----

struct TurnCase {
  // Tenths of a degree, counterclockwise from the x axis: 900 makes the text run straight up.
  LONG escapement;
  bool aa;
};

class FontRotation : public FontDraw, public ::testing::WithParamInterface<TurnCase> {};

// Every ink pixel lies in the cell turned about the reference point, and the
// ink runs the whole measured length along the turned baseline.
TEST_P(FontRotation, InkLiesInTheTurnedCell) {
  const TurnCase& c = GetParam();
  gdi::SetTextAntialias(c.aa);
  auto f = GetFont(MakeFont(-16, u"Tahoma", c.escapement));
  ASSERT_TRUE(f);
  const std::u16string text = u"Набережная Фонтанки";
  const double extent = f->Extent(text.data(), Len(text));
  const double cell = f->Metrics().height;
  // The reference point is in the middle of the canvas, so a run has the same room in whichever
  // direction it is turned.
  const int rx = 200, ry = 200;
  Canvas cv(400, 400);
  auto s = cv.Surface();
  f->Draw(s, rx, ry, text.data(), Len(text), RGB(0, 0, 0), nullptr, nullptr);
  // For 900 this gives a quarter circle: the baseline direction becomes (0, -1), up the surface,
  // and the cell's downward direction becomes (1, 0), to the right.
  const double a = c.escapement * 3.14159265358979323846 / 1800.0;
  const double dirX = std::cos(a), dirY = -std::sin(a);  // along the baseline on a y-down surface
  const double downX = std::sin(a), downY = std::cos(a);
  double umin = 1e9, umax = -1e9;
  long count = 0;
  for (int y = 0; y < cv.height; ++y) {
    for (int x = 0; x < cv.width; ++x) {
      if (cv.At(x, y) == kWhite) continue;
      ++count;
      // Measures from the pixel's centre. Projected on the two directions, u is the distance along
      // the run and v the distance from the top of the cell, whatever the angle.
      const double px = x + 0.5 - rx, py = y + 0.5 - ry;
      const double u = px * dirX + py * dirY, v = px * downX + py * downY;
      // The 1.5 pixels of slack on every side allow for rounding and for pixels that the turned
      // edge only touches, whose centres lie just outside the cell.
      EXPECT_GE(u, -1.5) << x << "," << y;
      EXPECT_LE(u, extent + 1.5) << x << "," << y;
      EXPECT_GE(v, -1.5) << x << "," << y;
      EXPECT_LE(v, cell + 1.5) << x << "," << y;
      umin = std::min(umin, u);
      umax = std::max(umax, u);
    }
  }
  ASSERT_GT(count, 100);
  // The bounds above would also hold for a run that was cut short. These two make the ink begin
  // and end near the measured ends, with a few pixels left for the blank margins of the first and
  // last letters.
  EXPECT_LT(umin, 3.0);
  EXPECT_GT(umax, extent - 4.0);
}

std::string CaseName(const TurnCase& c) {
  return "escapement" + NameOf(static_cast<long>(c.escapement)) + "_" + NameOf(c.aa);
}
void PrintTo(const TurnCase& c, std::ostream* os) { *os << CaseName(c); }

// 4500 and -900 lie outside a single full turn and must act like 900 and 2700. The expected
// directions follow by themselves, since sine and cosine repeat.
INSTANTIATE_TEST_SUITE_P(Angles, FontRotation,
                         ::testing::Values(TurnCase{0, false}, TurnCase{900, false}, TurnCase{1800, false},
                                           TurnCase{2700, false}, TurnCase{300, false}, TurnCase{300, true},
                                           TurnCase{900, true}, TurnCase{1350, true}, TurnCase{2250, false},
                                           TurnCase{3300, true}, TurnCase{4500, false}, TurnCase{-900, true}),
                         [](const ::testing::TestParamInfo<TurnCase>& i) { return CaseName(i.param); });

// At right angles the box of the run is exact: the cell turned about (x, y).
TEST_F(FontDraw, RightAngleRunsFillTheTurnedBox) {
  gdi::SetTextAntialias(false);
  const std::u16string text = u"Вверх и вниз";
  auto flat = GetFont(MakeFont(-14));
  ASSERT_TRUE(flat);
  // The size comes from the unturned font, so the turned fonts are checked against a measurement
  // that does not depend on their own.
  const int e = flat->Extent(text.data(), Len(text)), h = flat->Metrics().height;
  const int x = 150, y = 150;
  struct Box {
    LONG esc;
    int l, t, r, b;
  };
  // At 900 the length e goes up from y and the height h goes right from x. At 1800 the text is
  // upside down, so the whole box lies left of and above the reference point.
  for (Box want : {Box{0, x, y, x + e, y + h}, Box{900, x, y - e, x + h, y}, Box{1800, x - e, y - h, x, y},
                   Box{2700, x - h, y, x, y + e}}) {
    auto f = GetFont(MakeFont(-14, u"Tahoma", want.esc));
    ASSERT_TRUE(f);
    Canvas cv(300, 300);
    auto s = cv.Surface();
    f->Draw(s, x, y, text.data(), Len(text), RGB(0, 0, 0), nullptr, nullptr);
    const Ink ink = cv.InkOf();
    ASSERT_GT(ink.count, 0) << want.esc;
    EXPECT_GE(ink.left, want.l) << want.esc;
    EXPECT_GE(ink.top, want.t) << want.esc;
    EXPECT_LE(ink.right, want.r) << want.esc;
    EXPECT_LE(ink.bottom, want.b) << want.esc;
  }
}

// Letters with flat feet end exactly on the baseline, ascent pixels from the
// top of the cell, whichever way the run is turned.
TEST_F(FontDraw, FlatLettersSitOnTheBaseline) {
  gdi::SetTextAntialias(false);
  // None of these letters has a descender or a round bottom, which could put ink below the
  // baseline and spoil the exact comparison.
  const std::u16string text = u"НЕТ HILT";
  for (LONG h : {-11, -16, 20, -40}) {
    for (LONG esc : {0, 900, 1800, 2700}) {
      auto f = GetFont(MakeFont(h, u"Tahoma", esc));
      ASSERT_TRUE(f);
      const int asc = f->Metrics().ascent, x = 150, y = 150;
      Canvas cv(300, 300);
      auto s = cv.Surface();
      f->Draw(s, x, y, text.data(), Len(text), RGB(0, 0, 0), nullptr, nullptr);
      const Ink ink = cv.InkOf();
      ASSERT_GT(ink.count, 0);
      // The feet point down, right, up and left in turn, so a different side of the ink box marks
      // the baseline each time. Bottom and right are exclusive and thus fall on the baseline
      // itself.
      switch (esc) {
        case 0: EXPECT_EQ(ink.bottom, y + asc) << h; break;
        case 900: EXPECT_EQ(ink.right, x + asc) << h; break;
        case 1800: EXPECT_EQ(ink.top, y - asc) << h; break;
        default: EXPECT_EQ(ink.left, x - asc) << h; break;
      }
    }
  }
}

// A quarter turn draws the flat run's pixels turned: the same advances and
// rounding. The rasterisers are not exactly symmetric, so a few pixels of a
// grey or two, or a stray monochrome pixel, may differ; a shifted glyph would not.
TEST_F(FontDraw, QuarterTurnIsTheFlatRunTurned) {
  for (bool aa : {false, true}) {
    gdi::SetTextAntialias(aa);
    const std::u16string text = u"Кольцевая 7";
    auto flat = GetFont(MakeFont(-15));
    auto up = GetFont(MakeFont(-15, u"Tahoma", 900));
    ASSERT_TRUE(flat && up);
    // The position leaves room for both runs: the compared area of 120 by 30 covers rows 130 to
    // 159 of the flat canvas and rows 10 to 129 of the turned one, so no read leaves the 160
    // pixels.
    const int x = 10, y = 130;
    Canvas a(160, 160), b(160, 160);
    auto sa = a.Surface(), sb = b.Surface();
    flat->Draw(sa, x, y, text.data(), Len(text), RGB(0, 0, 0), nullptr, nullptr);
    up->Draw(sb, x, y, text.data(), Len(text), RGB(0, 0, 0), nullptr, nullptr);
    // Flat pixel at (x + u, y + v) lands at (x + v, y - 1 - u) in the turned run.
    long differ = 0, ink = 0;
    for (int v = 0; v < 30; ++v) {
      for (int u = 0; u < 120; ++u) {
        // For u = v = 0, the flat pixel (10, 130) is compared with (10, 129). The extra 1 is there
        // because a pixel extends downwards from its own y, while the turned run lies above the
        // reference point.
        const std::uint32_t p = a.At(x + u, y + v), q = b.At(x + v, y - 1 - u);
        if (p != kWhite) ++ink;
        // Black on white keeps the three channels equal, so comparing the lowest byte is enough.
        if (std::abs(static_cast<int>(p & 0xFF) - static_cast<int>(q & 0xFF)) > 8) ++differ;
      }
    }
    EXPECT_GT(ink, 200);
    // The limit is one pixel in a hundred, rounded down. With more than 200 ink pixels required
    // above, at least two may differ.
    EXPECT_LE(differ, ink / 100) << (aa ? "aa" : "mono");
  }
}

// ---- clipping and surfaces ----

struct ClipCase {
  RECT clip;
  bool aa;
};

class FontClip : public FontDraw, public ::testing::WithParamInterface<ClipCase> {};

// Draws the run with and without a clip and compares every pixel. A clip may only leave pixels
// out: it must not move a glyph or change the shade of an edge pixel inside the box. The run is
// turned by 15 degrees, so slanted glyph edges meet the box's straight sides.
TEST_P(FontClip, ClippedRunIsTheFullRunInsideTheBox) {
  const ClipCase& c = GetParam();
  gdi::SetTextAntialias(c.aa);
  auto f = GetFont(MakeFont(-20, u"Tahoma", 150));
  ASSERT_TRUE(f);
  const std::u16string text = u"Садовое кольцо";
  Canvas full(120, 80), clipped(120, 80);
  auto sf = full.Surface(), sc = clipped.Surface();
  f->Draw(sf, 4, 30, text.data(), Len(text), RGB(200, 0, 0), nullptr, nullptr);
  f->Draw(sc, 4, 30, text.data(), Len(text), RGB(200, 0, 0), &c.clip, nullptr);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 120; ++x) {
      // Right and bottom are exclusive. For the inverted box no x is both at least 70 and below
      // 20, so a blank canvas is expected.
      const bool inside = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
      ASSERT_EQ(clipped.At(x, y), inside ? full.At(x, y) : kWhite) << x << "," << y;
    }
  }
}

std::string CaseName(const ClipCase& c) {
  const RECT& r = c.clip;
  return NameOf(static_cast<long>(r.left)) + "_" + NameOf(static_cast<long>(r.top)) + "_" +
         NameOf(static_cast<long>(r.right)) + "_" + NameOf(static_cast<long>(r.bottom)) + "_" + NameOf(c.aa);
}
void PrintTo(const ClipCase& c, std::ostream* os) { *os << CaseName(c); }

// Besides ordinary boxes, the list has some that reach past the canvas or miss it. The last spans
// the whole int range, so its width does not fit in an int and must not be computed as one.
INSTANTIATE_TEST_SUITE_P(Boxes, FontClip,
                         ::testing::Values(ClipCase{{20, 10, 70, 45}, false}, ClipCase{{20, 10, 70, 45}, true},
                                           ClipCase{{-50, -50, 40, 500}, true}, ClipCase{{60, 0, 1000, 1000}, false},
                                           ClipCase{{70, 45, 20, 10}, true},  // inverted: empty
                                           ClipCase{{500, 500, 600, 600}, false},
                                           ClipCase{{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, true}),
                         [](const ::testing::TestParamInfo<ClipCase>& i) { return CaseName(i.param); });

TEST_F(FontDraw, RunsFarOffTheSurfaceDrawNothing) {
  gdi::SetTextAntialias(true);
  const std::u16string text(3000, u'Ш');
  Canvas cv(50, 50);
  auto s = cv.Surface();
  for (LONG esc : {0, 450, 900, 1800, 2700}) {
    // Bold, italic, underline and strikeout are all on, so the long lines along the run are put
    // through the same extreme positions as the glyphs.
    LOGFONTW lf = MakeFont(-16, u"Tahoma", esc, FW_BOLD, 1, 1);
    lf.lfStrikeOut = 1;
    auto f = GetFont(lf);
    ASSERT_TRUE(f);
    // From INT_MAX, adding even one advance overflows an int, so positions have to be kept in a
    // wider type or limited before the sum.
    for (auto [x, y] : {std::pair{-100000000, 10}, std::pair{10, 100000000}, std::pair{INT_MAX, INT_MAX},
                        std::pair{INT_MIN, INT_MIN}, std::pair{INT_MIN, 20}, std::pair{20, INT_MAX}}) {
      f->Draw(s, x, y, text.data(), Len(text), RGB(0, 0, 0), nullptr, nullptr);
    }
  }
  EXPECT_EQ(cv.InkOf().count, 0);
}

TEST_F(FontDraw, RunEnteringFromFarLeftDrawsItsTail) {
  gdi::SetTextAntialias(false);
  auto f = GetFont(MakeFont(-16));
  ASSERT_TRUE(f);
  const std::u16string text = std::u16string(5000, u'ж') + u"Конец";
  const int extent = f->Extent(text.data(), Len(text));
  Canvas cv(200, 30), tail(200, 30);
  auto s = cv.Surface(), st = tail.Surface();
  // The start is chosen so that the run ends at x = 100. Thousands of characters pass to the left
  // of the surface before the first visible one.
  f->Draw(s, 100 - extent, 5, text.data(), Len(text), RGB(0, 0, 0), nullptr, nullptr);
  // The last characters, starting well left of the surface, drawn where the run puts them.
  const std::u16string end = std::u16string(20, u'ж') + u"Конец";
  const int endExtent = f->Extent(end.data(), Len(end));
  // The short run must start more than one widest character to the left of the surface. Otherwise
  // its first letter could be visible and the comparison would not be about the tail alone.
  ASSERT_LT(100 - endExtent, -f->Metrics().maxCharWidth);
  f->Draw(st, 100 - endExtent, 5, end.data(), Len(end), RGB(0, 0, 0), nullptr, nullptr);
  EXPECT_GT(cv.InkOf().count, 0);
  EXPECT_TRUE(cv.px == tail.px);
}

TEST_F(FontDraw, StrideIsRespectedAndPaddingUntouched) {
  gdi::SetTextAntialias(true);
  auto f = GetFont(MakeFont(-30));
  ASSERT_TRUE(f);
  const std::u16string text = u"ЖЖЖЖЖЖЖЖ";
  Canvas cv(60, 40, kWhite, 7);
  for (int y = 0; y < cv.height; ++y) {
    // Marks the 7 padding pixels of each row, indexes 60 to 66, with a value that neither the
    // background nor black text produces.
    for (int p = cv.width; p < cv.stride; ++p) cv.px[static_cast<std::size_t>(y) * cv.stride + p] = 0x123456;
  }
  auto s = cv.Surface();
  // Starting 10 pixels left of the surface also tests the left edge: a glyph column written at a
  // negative x would land in the padding of the row before.
  f->Draw(s, -10, 0, text.data(), Len(text), RGB(0, 0, 0), nullptr, nullptr);
  EXPECT_GT(cv.InkOf().count, 100);
  for (int y = 0; y < cv.height; ++y) {
    for (int p = cv.width; p < cv.stride; ++p) ASSERT_EQ(cv.px[static_cast<std::size_t>(y) * cv.stride + p], 0x123456u);
  }
}

TEST_F(FontDraw, BadArgumentsDrawNothing) {
  auto f = GetFont(MakeFont(-16));
  ASSERT_TRUE(f);
  Canvas cv(40, 40);
  auto s = cv.Surface();
  const char16_t* t = u"Ж";
  // Each call breaks one condition and leaves the others valid: zero and negative length, null
  // text, null pixels, zero width, and a stride of 10 that is shorter than the width of 40.
  f->Draw(s, 5, 5, t, 0, 0, nullptr, nullptr);
  f->Draw(s, 5, 5, t, -1, 0, nullptr, nullptr);
  f->Draw(s, 5, 5, nullptr, 3, 0, nullptr, nullptr);
  f->Draw(gdi::Surface{nullptr, 40, 40, 40}, 5, 5, t, 1, 0, nullptr, nullptr);
  f->Draw(gdi::Surface{cv.px.data(), 0, 40, 40}, 5, 5, t, 1, 0, nullptr, nullptr);
  f->Draw(gdi::Surface{cv.px.data(), 40, 40, 10}, 5, 5, t, 1, 0, nullptr, nullptr);
  EXPECT_EQ(cv.InkOf().count, 0);
}

// ---- sizes ----

TEST_F(FontDraw, TinySizesStayInTheirCell) {
  for (bool aa : {false, true}) {
    gdi::SetTextAntialias(aa);
    for (LONG h : {1, 2, -1, -2, 3}) {
      auto f = GetFont(MakeFont(h));
      ASSERT_TRUE(f);
      const std::u16string text = u"Тест test";
      const int extent = f->Extent(text.data(), Len(text));
      Canvas cv(80, 20);
      auto s = cv.Surface();
      f->Draw(s, 10, 8, text.data(), Len(text), RGB(0, 0, 0), nullptr, nullptr);
      const Ink ink = cv.InkOf();
      // At one or two pixels of height a run may leave no ink at all, which is accepted. If there
      // is ink, it may stray one pixel from the cell.
      if (ink.count == 0) continue;
      EXPECT_GE(ink.left, 9) << h;
      EXPECT_LE(ink.right, 10 + extent + 1) << h;
      EXPECT_GE(ink.top, 8 - 1) << h;
      EXPECT_LE(ink.bottom, 8 + f->Metrics().height + 1) << h;
    }
  }
}

// A huge glyph drawn into a small window gives exactly that window of the whole glyph.
TEST_F(FontDraw, HugeGlyphWindowMatchesTheWholeGlyph) {
  for (bool aa : {false, true}) {
    gdi::SetTextAntialias(aa);
    auto f = GetFont(MakeFont(-2000));
    ASSERT_TRUE(f);
    const char16_t ch = u'Ж';
    const int w = f->Advance(ch) + 40, h = f->Metrics().height;
    Canvas whole(w, h);
    auto sw = whole.Surface();
    f->Draw(sw, 20, 0, &ch, 1, RGB(0, 90, 0), nullptr, nullptr);
    ASSERT_GT(whole.InkOf().count, 100000);
    // The windows include both ends of the canvas, the top left corner and the last 64 columns and
    // rows, as well as places inside the glyph's cell.
    for (auto [wx, wy] : {std::pair{300, 900}, std::pair{1000, 1500}, std::pair{0, 0}, std::pair{w - 64, h - 64}}) {
      Canvas win(64, 64);
      auto s = win.Surface();
      // Shifting the origin back by the window's position makes window pixel (0, 0) show whole
      // pixel (wx, wy). For the window at 300, 900 the glyph is drawn at -280, -900.
      f->Draw(s, 20 - wx, -wy, &ch, 1, RGB(0, 90, 0), nullptr, nullptr);
      bool same = true;
      for (int y = 0; y < 64 && same; ++y) {
        for (int x = 0; x < 64 && same; ++x) same = win.At(x, y) == whole.At(wx + x, wy + y);
      }
      EXPECT_TRUE(same) << wx << "," << wy << (aa ? " aa" : " mono");
    }
  }
}

// Only the glyph over the surface is rasterised, and only that part of it.
TEST_F(FontDraw, HugeRunRastersOnlyWhatReachesTheSurface) {
  gdi::SetTextAntialias(true);
  for (LONG esc : {0, 900}) {
    auto f = GetFont(MakeFont(-3000, u"Tahoma", esc));
    ASSERT_TRUE(f);
    const std::u16string text(200, u'Ш');
    const int adv = f->Advance(u'Ш');
    // The middle of glyph 100 lies over the surface, the baseline 8 pixels past
    // it, so the surface sits in the glyph's foot bar.
    const int along = 32 - 100 * adv - adv / 2;
    // Puts the baseline at across + ascent = 72, 8 pixels beyond the 64-pixel surface.
    const int across = 72 - f->Metrics().ascent;
    const int x = esc == 0 ? along : across;
    // At 900 the run climbs, so its length counts upwards from y. The middle of glyph 100 is 100 *
    // adv + adv / 2 above y, which comes to row 32, the centre of the surface.
    const int y = esc == 0 ? across : 64 - along;
    Canvas cv(64, 64);
    auto s = cv.Surface();
    // The counter covers earlier drawing too, so only the difference between the two readings
    // belongs to this call.
    const auto before = gdi::GetFontCacheStats();
    f->Draw(s, x, y, text.data(), Len(text), RGB(0, 0, 0), nullptr, nullptr);
    const auto after = gdi::GetFontCacheStats();
    EXPECT_GT(cv.InkOf().count, 0) << esc;
    // One glyph of this size is far wider than the surface, so a single rendering is enough. Zero
    // is allowed too, for a glyph that is already cached.
    EXPECT_LE(after.glyphRenders - before.glyphRenders, 1u) << esc;
  }
}

TEST_F(FontDraw, GlyphCachesStayWithinTheirBudget) {
  gdi::SetTextAntialias(true);
  auto f = GetFont(MakeFont(-250, u"MS Sans Serif"));
  ASSERT_TRUE(f);
  Canvas cv(300, 300);
  auto s = cv.Surface();
  std::uint64_t peak = 0;
  for (char16_t c = 0x21; c < 0x500; ++c) {
    if (!f->HasGlyph(c)) continue;
    f->Draw(s, 10, 0, &c, 1, RGB(0, 0, 0), nullptr, nullptr);
    // Read after every draw, because the total can fall when glyphs are dropped and a single
    // reading at the end could miss a higher value.
    peak = std::max(peak, gdi::GetFontCacheStats().glyphCacheBytes);
  }
  EXPECT_LE(peak, gdi::kGlyphCacheBudget);
  EXPECT_GT(peak, gdi::kGlyphCacheBudget / 2);  // the cache is used, not bypassed
  // Drawing again after the caches were dropped gives the same pixels.
  Canvas a(300, 300), b(300, 300);
  auto sa = a.Surface(), sb = b.Surface();
  const char16_t z = u'Ж';
  f->Draw(sa, 10, 0, &z, 1, RGB(0, 0, 0), nullptr, nullptr);
  // Forces the second drawing to render the glyph anew. The font is still held by f, so a font in
  // use must survive the clearing of the caches.
  gdi::ClearFontCaches();
  f->Draw(sb, 10, 0, &z, 1, RGB(0, 0, 0), nullptr, nullptr);
  EXPECT_TRUE(a.px == b.px);
}

// ---- antialiasing, colour, transparency ----

TEST_F(FontDraw, AntialiasSwitchChangesTheEdges) {
  auto f = GetFont(MakeFont(-18, u"Tahoma", 300));
  ASSERT_TRUE(f);
  const std::u16string text = u"Ломоносова";
  const COLORREF colour = RGB(10, 20, 30);
  // The same colour in the surface's order. A COLORREF keeps red in its lowest byte, here
  // 0x1E140A, while a surface pixel keeps blue there, so Draw has to swap the two.
  const std::uint32_t pixel = 0x0A141E;
  for (bool aa : {false, true}) {
    gdi::SetTextAntialias(aa);
    EXPECT_EQ(gdi::GetTextAntialias(), aa);
    Canvas cv(200, 200);
    auto s = cv.Surface();
    f->Draw(s, 20, 120, text.data(), Len(text), colour, nullptr, nullptr);
    long full = 0, partial = 0;
    for (std::uint32_t p : cv.px) {
      // Sorts the pixels into solid text colour and mixtures with the background. Monochrome
      // drawing must leave no mixtures, while antialiased slanted strokes must leave some.
      if (p == pixel) ++full;
      else if (p != kWhite) ++partial;
    }
    EXPECT_GT(full, 20);
    if (aa) {
      EXPECT_GT(partial, 20);
    } else {
      EXPECT_EQ(partial, 0);
    }
  }
}

TEST_F(FontDraw, BackgroundIsTransparent) {
  for (bool aa : {false, true}) {
    gdi::SetTextAntialias(aa);
    auto f = GetFont(MakeFont(-22, u"Tahoma", 0, FW_BOLD));
    ASSERT_TRUE(f);
    const std::u16string text = u"Фон не тронут";
    Canvas cv(200, 40), before(200, 40);
    for (int i = 0; i < static_cast<int>(cv.px.size()); ++i) {
      // Gives each pixel its own background with g from 40 to 239. The first has g = 40, which
      // makes the pixel 0x28D714. None equals the text colour, so every solidly painted pixel
      // shows up as changed.
      const std::uint32_t g = static_cast<std::uint32_t>((i * 37) % 200 + 40);
      cv.px[i] = (g << 16) | ((255 - g) << 8) | (g / 2);
    }
    before.px = cv.px;
    auto s = cv.Surface();
    const COLORREF colour = RGB(250, 0, 5);
    f->Draw(s, 3, 5, text.data(), Len(text), colour, nullptr, nullptr);
    long changed = 0;
    for (std::size_t i = 0; i < cv.px.size(); ++i) {
      const std::uint32_t p = cv.px[i], b = before.px[i];
      if (p == b) continue;
      ++changed;
      if (!aa) {
        ASSERT_EQ(p, 0xFA0005u);
        continue;
      }
      // Blending must not spill into the unused top byte, which a surface pixel keeps at zero.
      ASSERT_EQ(p >> 24, 0u);
      for (int shift : {16, 8, 0}) {  // each channel lies between the old pixel and the text colour
        const int v = (p >> shift) & 0xFF, o = (b >> shift) & 0xFF;
        // Picks the text colour's red, green or blue to go with the shift. If the old red is 40, a
        // blended red has to lie between 39 and 251, the extra 1 at each end being for rounding.
        const int t = shift == 16 ? 250 : shift == 8 ? 0 : 5;
        ASSERT_GE(v, std::min(o, t) - 1);
        ASSERT_LE(v, std::max(o, t) + 1);
      }
    }
    EXPECT_GT(changed, 100);
  }
}

// ---- underline and styles ----

TEST_F(FontDraw, UnderlineSpansTheRunBelowTheBaseline) {
  gdi::SetTextAntialias(false);
  for (LONG h : {-11, -16, 40}) {
    // The two fonts differ only in the underline flag, so every pixel that differs between the
    // canvases belongs to the line.
    auto plain = GetFont(MakeFont(h));
    auto under = GetFont(MakeFont(h, u"Tahoma", 0, FW_NORMAL, 0, 1));
    ASSERT_TRUE(plain && under);
    const std::u16string text = u"Подчёркнуто";
    const int e = under->Extent(text.data(), Len(text));
    const gdi::FontMetrics& m = under->Metrics();
    Canvas a(e + 20, m.height + 20), b(e + 20, m.height + 20);
    auto sa = a.Surface(), sb = b.Surface();
    plain->Draw(sa, 10, 10, text.data(), Len(text), RGB(0, 0, 0), nullptr, nullptr);
    under->Draw(sb, 10, 10, text.data(), Len(text), RGB(0, 0, 0), nullptr, nullptr);
    // Added ink: rows below the baseline inside the cell, every column of the run.
    std::vector<bool> column(e, false);
    for (int y = 0; y < b.height; ++y) {
      for (int x = 0; x < b.width; ++x) {
        if (a.At(x, y) == b.At(x, y)) continue;
        ASSERT_GE(y, 10 + m.ascent) << h;
        ASSERT_LT(y, 10 + m.height) << h;
        ASSERT_GE(x, 10) << h;
        ASSERT_LT(x, 10 + e) << h;
        column[x - 10] = true;
      }
    }
    // Looks at the underlined canvas itself and not at the difference. Where the tail of р or у
    // already covers the line's rows, the two canvases agree although the line is there.
    for (int x = 0; x < e; ++x) {
      bool below = false;
      for (int y = 10 + m.ascent; y < 10 + m.height; ++y) below = below || b.At(10 + x, y) != kWhite;
      EXPECT_TRUE(below) << h << " column " << x;
    }
  }
}

TEST_F(FontDraw, TurnedUnderlineStaysInTheTurnedCell) {
  gdi::SetTextAntialias(true);
  auto f = GetFont(MakeFont(-16, u"Tahoma", 600, FW_NORMAL, 0, 1));
  ASSERT_TRUE(f);
  const std::u16string text = u"Наклонная линия";
  const double e = f->Extent(text.data(), Len(text)), h = f->Metrics().height;
  Canvas cv(300, 300);
  auto s = cv.Surface();
  f->Draw(s, 50, 250, text.data(), Len(text), RGB(0, 0, 0), nullptr, nullptr);
  const double a = 60 * 3.14159265358979323846 / 180;
  double umax = -1;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 300; ++x) {
      if (cv.At(x, y) == kWhite) continue;
      const double px = x + 0.5 - 50, py = y + 0.5 - 250;
      // The same projection as in the rotation test, with the minus sign of the upward direction
      // written out: u runs along the baseline and v across the cell.
      const double u = px * std::cos(a) - py * std::sin(a), v = px * std::sin(a) + py * std::cos(a);
      ASSERT_GE(u, -1.5);
      ASSERT_LE(u, e + 1.5);
      ASSERT_GE(v, -1.5);
      ASSERT_LE(v, h + 1.5);
      umax = std::max(umax, u);
    }
  }
  EXPECT_GT(umax, e - 1.5);  // the underline reaches the end of the run
}

struct SlantCase {
  const char16_t* face;
};

class FontItalic : public FontDraw, public ::testing::WithParamInterface<SlantCase> {};

// Italic ink leans right: the top of an upright stroke lies right of its foot.
TEST_P(FontItalic, InkLeansRight) {
  gdi::SetTextAntialias(false);
  const char16_t* face = GetParam().face;
  auto upright = GetFont(MakeFont(-60, face));
  auto italic = GetFont(MakeFont(-60, face, 0, FW_NORMAL, 1));
  ASSERT_TRUE(upright && italic);
  auto lean = [](const gdi::Font& f) {
    Canvas cv(f.Metrics().maxCharWidth + 60, f.Metrics().height + 20);
    auto s = cv.Surface();
    const char16_t stroke = u'I';
    f.Draw(s, 20, 10, &stroke, 1, RGB(0, 0, 0), nullptr, nullptr);
    const Ink ink = cv.InkOf();
    auto meanX = [&](int y0, int y1) {
      double sum = 0;
      long n = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < cv.width; ++x) {
          if (cv.At(x, y) != kWhite) {
            sum += x;
            ++n;
          }
        }
      }
      // Without ink in the rows the sum cannot be divided, so the mean falls back to 0.
      return n > 0 ? sum / n : 0.0;
    };
    EXPECT_GT(ink.count, 100);
    // Quarters of the ink's own height are used, not of the cell, so the empty rows above and
    // below the letter do not enter the means.
    const int q = (ink.bottom - ink.top) / 4;
    return meanX(ink.top, ink.top + q) - meanX(ink.bottom - q, ink.bottom);
  };
  EXPECT_NEAR(lean(*upright), 0.0, 1.0);
  EXPECT_GT(lean(*italic), 5.0);
}

void PrintTo(const SlantCase& c, std::ostream* os) { *os << NameOf(c.face); }

INSTANTIATE_TEST_SUITE_P(Faces, FontItalic,
                         ::testing::Values(SlantCase{u"Tahoma"}, SlantCase{u"DejaVu Serif"},
                                           SlantCase{u"DejaVu Math TeX Gyre"}),  // no italic design: slanted
                         [](const ::testing::TestParamInfo<SlantCase>& i) { return NameOf(i.param.face); });

TEST_F(FontDraw, BoldInksMore) {
  gdi::SetTextAntialias(false);
  for (const char16_t* face : {u"Tahoma", u"DejaVu Math TeX Gyre"}) {
    const std::u16string text = u"Bold font";
    long inks[2];
    for (int i = 0; i < 2; ++i) {
      auto f = GetFont(MakeFont(-20, face, 0, i == 0 ? FW_NORMAL : FW_BOLD));
      ASSERT_TRUE(f);
      // Measured again for each weight, as bold letters may be wider. The check on ink.right then
      // holds bold ink to the bold run's own extent, including strokes that were thickened.
      const int e = f->Extent(text.data(), Len(text));
      Canvas cv(e + 20, 80);
      auto s = cv.Surface();
      f->Draw(s, 5, 5, text.data(), Len(text), RGB(0, 0, 0), nullptr, nullptr);
      const Ink ink = cv.InkOf();
      EXPECT_LE(ink.right, 5 + e);
      inks[i] = ink.count;
    }
    // Bold must have over a fifth more ink: against 500 normal pixels it needs more than 600.
    EXPECT_GT(inks[1], inks[0] * 6 / 5);
  }
}

}  // namespace
