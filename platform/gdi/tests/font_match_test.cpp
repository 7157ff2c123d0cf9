// Face matching, metrics, measuring, the font caches and the family list.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gdi::GetFont;
using gdi::test::MakeFont;

// Keeps the low byte of each UTF-16 unit, so the result is meaningful for ASCII names alone: u'A'
// (0x0041) stays 'A', while a Cyrillic u'А' (0x0410) would become 0x10.
std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += static_cast<char>(c);
  return out;
}

// ---- substitution and matching ----

struct FaceCase {
  // The name as it would stand in lfFaceName; it may be empty or have blanks around it.
  const char16_t* face;
  const char* family;
};

class FontFaceSubstitution : public ::testing::TestWithParam<FaceCase> {};

// Checks the name mapping and the opened font separately, because a right answer from
// SubstituteFaceName would not show that GetFont loads a face of that family.
TEST_P(FontFaceSubstitution, ResolvesToTheTableFamily) {
  const FaceCase& c = GetParam();
  EXPECT_EQ(gdi::SubstituteFaceName(c.face), c.family);
  auto f = GetFont(MakeFont(-13, c.face));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->FaceFamily(), c.family);
}

// Readable names of the parameterised cases: the letters and digits of a face.
std::string NameOf(const char16_t* face) {
  std::string out;
  for (; *face != 0; ++face) {
    // gtest accepts only ASCII letters, digits and underscores in a parameterised test's name, so
    // blanks and the slash of "NTHelvetica/Cyrillic" are dropped.
    if ((*face >= u'0' && *face <= u'9') || (*face >= u'A' && *face <= u'Z') || (*face >= u'a' && *face <= u'z')) {
      out += static_cast<char>(*face);
    }
  }
  // A test name may not be empty either, and the empty face would produce one.
  return out.empty() ? "none" : out;
}
// The printed parameter is the case's name too (CTest shows it).
void PrintTo(const FaceCase& c, std::ostream* os) { *os << NameOf(c.face); }

// The table pins down several rules: case and surrounding blanks do not matter, script suffixes
// such as " Cyr" follow their base face, an installed family is found under its own name, and an
// empty or unknown face falls back to DejaVu Sans.
INSTANTIATE_TEST_SUITE_P(
    Faces, FontFaceSubstitution,
    ::testing::Values(FaceCase{u"Tahoma", "DejaVu Sans Condensed"}, FaceCase{u"TAHOMA", "DejaVu Sans Condensed"},
                      FaceCase{u"Arial", "DejaVu Sans Condensed"}, FaceCase{u"Arial Cyr", "DejaVu Sans Condensed"},
                      FaceCase{u"Arial Baltic", "DejaVu Sans Condensed"},
                      FaceCase{u" Tahoma ", "DejaVu Sans Condensed"}, FaceCase{u"MS Sans Serif", "DejaVu Sans"},
                      FaceCase{u"Courier New", "DejaVu Sans"}, FaceCase{u"Times New Roman", "DejaVu Sans"},
                      FaceCase{u"Times New Roman Cyr", "DejaVu Sans"}, FaceCase{u"NTHelvetica/Cyrillic", "DejaVu Sans"},
                      FaceCase{u"", "DejaVu Sans"}, FaceCase{u"No Such Face 123", "DejaVu Sans"},
                      FaceCase{u"DejaVu Serif", "DejaVu Serif"}, FaceCase{u"dejavu sans mono", "DejaVu Sans Mono"}),
    // The index keeps " Tahoma " apart from "Tahoma".
    [](const ::testing::TestParamInfo<FaceCase>& i) { return std::to_string(i.index) + "_" + NameOf(i.param.face); });

TEST(FontMatch, InstalledFamilyKeepsItsOwnFace) {
  auto serif = GetFont(MakeFont(-20, u"DejaVu Serif"));
  auto sans = GetFont(MakeFont(-20, u"DejaVu Sans"));
  auto mono = GetFont(MakeFont(-20, u"DejaVu Sans Mono"));
  // The serif face is only required to open; the width checks below tell the fixed-pitch face from
  // the proportional one.
  ASSERT_TRUE(serif && sans && mono);
  EXPECT_EQ(mono->Advance(u'i'), mono->Advance(u'W'));  // really the fixed-pitch face
  EXPECT_NE(sans->Advance(u'i'), sans->Advance(u'W'));
}

TEST(FontMatch, NarrowFacesMeasureNarrowerThanPlainOnes) {
  const std::u16string text = u"Проспект Мира";
  auto narrow = GetFont(MakeFont(-20, u"Tahoma"));
  auto plain = GetFont(MakeFont(-20, u"MS Sans Serif"));
  ASSERT_TRUE(narrow && plain);
  const int n = static_cast<int>(text.size());
  // Asks for a clear gap, not a rounding difference: the condensed run must be more than 5%
  // shorter. If the plain run were 200 pixels, the limit would be 190 and the narrow run could be
  // at most 189.
  EXPECT_LT(narrow->Extent(text.data(), n), plain->Extent(text.data(), n) * 95 / 100);
}

struct StyleCase {
  const char16_t* face;
  // The weight requested for the bold font. One case uses 800, not FW_BOLD (700), so a font that
  // reported plain "bold" for any heavy request would fail.
  LONG weight;
  BYTE italic;
};

class FontStyles : public ::testing::TestWithParam<StyleCase> {};

// Bold widens the run (a bold face or emboldening); the reported weight follows the request.
TEST_P(FontStyles, BoldWidensAndReportsTheWeight) {
  const StyleCase& c = GetParam();
  // A face that substitutes to another family would test that family's styles instead, so the case
  // is skipped. The comparison is exact, including case.
  if (gdi::SubstituteFaceName(c.face) != Narrow(c.face)) GTEST_SKIP() << "face not installed";
  // Both fonts share the italic flag, so the weight is the one difference between the two runs
  // measured below.
  auto regular = GetFont(MakeFont(-24, c.face, 0, FW_NORMAL, c.italic));
  auto bold = GetFont(MakeFont(-24, c.face, 0, c.weight, c.italic));
  ASSERT_TRUE(regular && bold);
  const std::u16string text = u"Ленинградское шоссе";
  const int n = static_cast<int>(text.size());
  EXPECT_GT(bold->Extent(text.data(), n), regular->Extent(text.data(), n));
  EXPECT_EQ(bold->Metrics().weight, c.weight);
  EXPECT_EQ(regular->Metrics().weight, FW_NORMAL);
  EXPECT_EQ(bold->Metrics().italic, c.italic != 0);
}

// Gives names such as "DejaVuSansCondensed_weight700_italic". The weight and slant are part of the
// name so that cases on one face stay distinct.
std::string CaseName(const StyleCase& c) {
  return NameOf(c.face) + "_weight" + std::to_string(c.weight) + (c.italic ? "_italic" : "");
}
void PrintTo(const StyleCase& c, std::ostream* os) { *os << CaseName(c); }

INSTANTIATE_TEST_SUITE_P(Faces, FontStyles,
                         ::testing::Values(StyleCase{u"DejaVu Sans", FW_BOLD, 0},
                                           StyleCase{u"DejaVu Sans Condensed", FW_BOLD, 1},
                                           StyleCase{u"DejaVu Serif", 800, 0},
                                           // no bold design: emboldened
                                           StyleCase{u"DejaVu Sans Light", FW_BOLD, 0},
                                           StyleCase{u"DejaVu Math TeX Gyre", FW_BOLD, 1}),
                         [](const ::testing::TestParamInfo<StyleCase>& i) { return CaseName(i.param); });

// ---- metrics ----

class FontPositiveHeight : public ::testing::TestWithParam<int> {};

// A positive lfHeight is the height of the whole cell, so ascent and descent must add up to it
// exactly, even where rounding each on its own would miss by a pixel.
TEST_P(FontPositiveHeight, IsTheCellHeight) {
  const int h = GetParam();
  for (const char16_t* face : {u"Tahoma", u"MS Sans Serif"}) {
    auto f = GetFont(MakeFont(h, face));
    ASSERT_TRUE(f);
    const gdi::FontMetrics& m = f->Metrics();
    EXPECT_EQ(m.height, h);
    EXPECT_EQ(m.ascent + m.descent, h);
    EXPECT_GE(m.descent, 0);
    EXPECT_GE(m.internalLeading, 0);
    // In very small cells the internal leading may round down to nothing, so a real gap is
    // demanded from 10 pixels up.
    if (h >= 10) {
      EXPECT_GT(m.internalLeading, 0);
    }
    // The floor of 2 keeps the bound usable at tiny sizes: for h = 1 or 2, h / 3 is 0, which no
    // leading could be below. For h = 100 the leading must stay under 33.
    EXPECT_LT(m.internalLeading, std::max(2, h / 3));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FontPositiveHeight, ::testing::Values(1, 2, 5, 8, 13, 16, 20, 32, 100, 1000));

class FontNegativeHeight : public ::testing::TestWithParam<int> {};

// A negative lfHeight is the em height, which is the cell without its internal leading.
TEST_P(FontNegativeHeight, IsTheEmHeight) {
  const int em = GetParam();
  auto f = GetFont(MakeFont(-em, u"Tahoma"));
  ASSERT_TRUE(f);
  const gdi::FontMetrics& m = f->Metrics();
  EXPECT_EQ(m.height - m.internalLeading, em);
  EXPECT_EQ(m.ascent + m.descent, m.height);
  EXPECT_GT(m.height, em - 1);
  // The same font asked for by its cell height measures the same.
  auto byCell = GetFont(MakeFont(m.height, u"Tahoma"));
  // Goes the other way round: the cell height just measured is requested as a positive height and
  // must lead back to the same size.
  ASSERT_TRUE(byCell);
  EXPECT_EQ(byCell->Metrics().ascent, m.ascent);
  // The tolerance grows with the size: 1 pixel at an em of 9, 5 at 240 and 41 at 2000.
  EXPECT_NEAR(byCell->Advance(u'Ж'), f->Advance(u'Ж'), 1 + em / 50);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FontNegativeHeight, ::testing::Values(1, 2, 9, 11, 16, 32, 240, 2000));

TEST(FontMetricsTest, ZeroHeightGivesTheDefaultSize) {
  auto f = GetFont(MakeFont(0, u"Tahoma"));
  // The second font asks for the default by its value, so a zero height must match it in ascent
  // and advances as well as in height.
  auto g = GetFont(MakeFont(gdi::kDefaultFontHeight, u"Tahoma"));
  ASSERT_TRUE(f && g);
  EXPECT_EQ(f->Metrics().height, gdi::kDefaultFontHeight);
  EXPECT_EQ(f->Metrics().ascent, g->Metrics().ascent);
  EXPECT_EQ(f->Advance(u'a'), g->Advance(u'a'));
}

TEST(FontMetricsTest, ExtremeHeightsAreClampedNotBroken) {
  // INT_MIN has no positive counterpart in an int, so turning an em height positive by plain
  // negation would overflow there.
  for (LONG h : {LONG{INT_MIN}, LONG{-100000}, LONG{100000}, LONG{INT_MAX}}) {
    auto f = GetFont(MakeFont(h, u"Tahoma"));
    ASSERT_TRUE(f) << h;
    // The bounds leave the exact limit open: the size must stay large and finite, and glyphs must
    // still have a width.
    EXPECT_GT(f->Metrics().height, 1000) << h;
    EXPECT_LE(f->Metrics().height, 40000) << h;
    EXPECT_GT(f->Advance(u'W'), 0) << h;
  }
}

// Reads the values GDI's metrics are defined from straight out of the font file.
struct FileTables {
  // All four values are in the font's design units. Zero means not found, which ReadTables relies
  // on for its result.
  int unitsPerEm = 0, winAscent = 0, winDescent = 0, avgCharWidth = 0;
};

// Walks the table directory of a TrueType file and picks the needed fields out of "head" and
// "OS/2". A file that cannot be opened reads as empty and gives false.
bool ReadTables(const char* path, FileTables& t) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Font files are big-endian, so the bytes are put together by hand. A read past the end yields
  // 0.
  auto u16 = [&](std::size_t o) { return o + 2 <= d.size() ? (d[o] << 8) | d[o + 1] : 0; };
  auto u32 = [&](std::size_t o) {
    return o + 4 <= d.size() ? (std::uint32_t{d[o]} << 24) | (d[o + 1] << 16) | (d[o + 2] << 8) | d[o + 3] : 0u;
  };
  if (d.size() < 12) return false;
  const int tables = u16(4);
  for (int i = 0; i < tables; ++i) {
    // The directory follows a 12-byte header in records of 16 bytes, so record 2 starts at 12 + 32
    // = 44. The tag comes first and the table's offset sits 8 bytes in.
    const std::size_t rec = 12 + 16 * static_cast<std::size_t>(i);
    const std::string tag(reinterpret_cast<const char*>(d.data() + rec), 4);
    const std::size_t off = u32(rec + 8);
    if (tag == "head") t.unitsPerEm = u16(off + 18);
    if (tag == "OS/2") {
      // The average width is a signed field, while u16 returns 0 to 65535; the cast restores the
      // sign.
      t.avgCharWidth = static_cast<std::int16_t>(u16(off + 2));
      t.winAscent = u16(off + 74);
      t.winDescent = u16(off + 76);
    }
  }
  // Demands a value from each of the two tables, so a file lacking either one skips the test
  // instead of dividing by zero or comparing with 0.
  return t.unitsPerEm > 0 && t.winAscent > 0;
}

TEST(FontMetricsTest, CellAndAverageWidthComeFromTheFontTables) {
  // This is the file behind the family that "Tahoma" resolves to; the font opened below and the
  // tables read here must belong together.
  const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf";
  FileTables t;
  if (!ReadTables(path, t)) GTEST_SKIP() << "no " << path;
  for (int em : {8, 13, 16, 27, 64, 500}) {
    auto f = GetFont(MakeFont(-em, u"Tahoma"));
    ASSERT_TRUE(f);
    const gdi::FontMetrics& m = f->Metrics();
    // Pixels per design unit. With 2048 units to the em, an em of 16 gives 1/128, so a value of
    // 1901 units becomes 14.85 and rounds to 15 through floor(x + 0.5).
    const double s = static_cast<double>(em) / t.unitsPerEm;
    EXPECT_EQ(m.ascent, static_cast<int>(std::floor(t.winAscent * s + 0.5))) << em;
    EXPECT_EQ(m.descent, static_cast<int>(std::floor(t.winDescent * s + 0.5))) << em;
    EXPECT_EQ(m.aveCharWidth, static_cast<int>(std::floor(t.avgCharWidth * s + 0.5))) << em;
    EXPECT_EQ(m.externalLeading, 0);
  }
}

TEST(FontMetricsTest, FlagsAndMaxWidthFollowTheFont) {
  LOGFONTW lf = MakeFont(-16, u"Tahoma", 0, FW_BOLD, 1);
  lf.lfUnderline = 1;
  auto f = GetFont(lf);
  ASSERT_TRUE(f);
  const gdi::FontMetrics& m = f->Metrics();
  EXPECT_TRUE(m.italic);
  EXPECT_TRUE(m.underline);
  EXPECT_EQ(m.weight, FW_BOLD);
  // A weight of 0 means "don't care" and is reported as normal, not as 0.
  EXPECT_EQ(GetFont(MakeFont(-16, u"Tahoma", 0, 0))->Metrics().weight, FW_NORMAL);
  int widest = 0;
  // Samples wide Latin and Cyrillic letters of the bold italic font; the reported maximum must
  // cover them all.
  for (char16_t c : std::u16string(u"WMШЩЖюmw@%")) widest = std::max(widest, f->Advance(c));
  EXPECT_GE(m.maxCharWidth, widest);
  EXPECT_GE(m.maxCharWidth, m.aveCharWidth);
  EXPECT_EQ(m.overhang, 0);
  EXPECT_LE(m.firstChar, u' ');
  EXPECT_GE(m.lastChar, u'я');
}

TEST(FontMetricsTest, WidthScalesTheAdvances) {
  auto natural = GetFont(MakeFont(-20, u"Tahoma"));
  ASSERT_TRUE(natural);
  LOGFONTW wide = MakeFont(-20, u"Tahoma");
  // lfWidth is a requested average character width, so twice the natural average should stretch
  // the advances to double while the height stays as it was.
  wide.lfWidth = natural->Metrics().aveCharWidth * 2;
  auto f = GetFont(wide);
  ASSERT_TRUE(f);
  EXPECT_NEAR(f->Metrics().aveCharWidth, wide.lfWidth, 1);
  EXPECT_EQ(f->Metrics().height, natural->Metrics().height);
  const std::u16string text = u"Садовая";
  const int n = static_cast<int>(text.size());
  // Allows one pixel of rounding for each character, 7 for this word.
  EXPECT_NEAR(f->Extent(text.data(), n), 2 * natural->Extent(text.data(), n), n);
}

// ---- measuring ----

TEST(FontExtent, IsTheSumOfAdvances) {
  auto f = GetFont(MakeFont(-13, u"Tahoma"));
  ASSERT_TRUE(f);
  // Mixes scripts and ends with a control character and U+FFFF, so characters that are unlikely to
  // have a glyph must also count the same in Advance and in Extent.
  const std::u16string text = u"ул. Большая Морская, 12 — שלום Ąžuolų\x0001\xFFFF";
  int sum = 0;
  for (char16_t c : text) {
    EXPECT_GE(f->Advance(c), 0);
    sum += f->Advance(c);
  }
  // Equality with the plain sum rules out kerning and rounding of the whole run; callers can add
  // up advances themselves and get the same length.
  EXPECT_EQ(f->Extent(text.data(), static_cast<int>(text.size())), sum);
  EXPECT_EQ(f->Extent(text.data(), 0), 0);
  // A negative count and a null text both measure as 0.
  EXPECT_EQ(f->Extent(text.data(), -5), 0);
  EXPECT_EQ(f->Extent(nullptr, 3), 0);
  EXPECT_GT(f->Advance(u' '), 0);
}

TEST(FontExtent, DoesNotDependOnEscapementOrUnderline) {
  auto flat = GetFont(MakeFont(-15, u"Arial Cyr"));
  ASSERT_TRUE(flat);
  for (LONG esc : {1, 300, 900, 1800, 2700, 3599, -450, 7200}) {
    LOGFONTW lf = MakeFont(-15, u"Arial Cyr", esc);
    // Underlines the odd angles, 1 and 3599, so both properties are varied in one loop.
    lf.lfUnderline = esc & 1;
    auto turned = GetFont(lf);
    ASSERT_TRUE(turned);
    for (char16_t c : std::u16string(u"Невский проспект 28")) EXPECT_EQ(turned->Advance(c), flat->Advance(c)) << esc;
  }
}

TEST(FontExtent, EscapementIsNormalisedToOneTurn) {
  struct Case {
    LONG in;
    int out;
  };
  // The result lies in 0 to 3599: 4500 - 3600 = 900, -900 + 3600 = 2700, and -3601 needs two turns
  // added, giving 3599.
  for (Case c : {Case{0, 0}, Case{900, 900}, Case{3600, 0}, Case{4500, 900}, Case{-900, 2700}, Case{-3601, 3599}}) {
    auto f = GetFont(MakeFont(-12, u"Tahoma", c.in));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->EscapementTenths(), c.out) << c.in;
  }
}

TEST(FontExtent, GlyphCoverageOfTheCodePages) {
  auto f = GetFont(MakeFont(-13, u"Tahoma"));
  ASSERT_TRUE(f);
  // Letters that the two ranges below do not reach. Ё and ё are here because they lie outside the
  // block from А to я in Unicode.
  std::u16string letters = u"ЁёЎўІіЇїЄєҐґ0123456789ĄąČčĘęĖėĮįŠšŲųŪūŽžĀāĒēĢģĪīĶķĻļŅņŌōŖŗ";
  for (char16_t c = u'А'; c <= u'я'; ++c) letters += c;
  for (char16_t c = u'א'; c <= u'ת'; ++c) letters += c;
  for (char16_t c : letters) EXPECT_TRUE(f->HasGlyph(c)) << std::hex << static_cast<int>(c);
  EXPECT_FALSE(f->HasGlyph(0xE000));  // private use
}

TEST(FontExtent, CellBoxTurnsWithTheRun) {
  const std::u16string text = u"Ул. Мира";
  const int n = static_cast<int>(text.size());
  auto flat = GetFont(MakeFont(-13, u"Tahoma"));
  ASSERT_TRUE(flat);
  const double e = flat->Extent(text.data(), n), h = flat->Metrics().height;
  struct Corner {
    double x, y;
  };
  struct Turn {
    LONG esc;
    // With y growing downwards, a quarter turn anticlockwise takes (x, y) to (y, -x): at 900 the
    // bottom-right corner (e, h) lands on (h, -e).
    Corner c[4];  // top-left, top-right, bottom-right, bottom-left of the cell
  };
  for (const Turn& t : {Turn{0, {{0, 0}, {e, 0}, {e, h}, {0, h}}}, Turn{900, {{0, 0}, {0, -e}, {h, -e}, {h, 0}}},
                        Turn{1800, {{0, 0}, {-e, 0}, {-e, -h}, {0, -h}}},
                        Turn{2700, {{0, 0}, {0, e}, {-h, e}, {-h, 0}}}}) {
    auto f = GetFont(MakeFont(-13, u"Tahoma", t.esc));
    ASSERT_TRUE(f);
    double cx[4], cy[4];
    // A null dx makes the box use the font's own advances, which is why its length is compared
    // with Extent.
    f->CellBox(text.data(), n, nullptr, cx, cy);
    for (int i = 0; i < 4; ++i) {
      // The small tolerance allows for sine and cosine not being exact at quarter turns.
      EXPECT_NEAR(cx[i], t.c[i].x, 1e-9) << t.esc << " corner " << i;
      EXPECT_NEAR(cy[i], t.c[i].y, 1e-9) << t.esc << " corner " << i;
    }
  }
  // With dx the box is as long as the advances given.
  const int dx[3] = {10, 20, 30};
  double cx[4], cy[4];
  flat->CellBox(text.data(), 3, dx, cx, cy);
  // 10 + 20 + 30 = 60, whatever the three characters would measure by themselves; the height still
  // comes from the font.
  EXPECT_DOUBLE_EQ(cx[1], 60.0);
  EXPECT_DOUBLE_EQ(cy[2], h);
}

// ---- caches ----

TEST(FontCache, SameDescriptionGivesTheSameFont) {
  LOGFONTW a = MakeFont(-17, u"Tahoma");
  LOGFONTW b = a;
  b.lfFaceName[10] = u'x';  // after the terminator: not part of the name
  auto fa = GetFont(a);
  // Taken after the first request, which may have to create the font; the two that follow must
  // count as lookups without any creation.
  const auto before = gdi::GetFontCacheStats();
  auto fb = GetFont(b);
  auto fc = GetFont(a);
  const auto after = gdi::GetFontCacheStats();
  EXPECT_EQ(fa.get(), fb.get());
  EXPECT_EQ(fa.get(), fc.get());
  EXPECT_EQ(after.fontCreations, before.fontCreations);
  EXPECT_EQ(after.fontLookups, before.fontLookups + 2);
  EXPECT_EQ(fa->Log().lfFaceName[10], 0);
  EXPECT_EQ(fa->Log().lfHeight, -17);
}

TEST(FontCache, StaysBoundedAndKeepsFontsInUse) {
  // Held across the whole test, so it can show that neither eviction nor clearing harms a font
  // still in use.
  auto kept = GetFont(MakeFont(-14, u"Tahoma", 1234));
  ASSERT_TRUE(kept);
  const int advance = kept->Advance(u'Щ');
  const auto before = gdi::GetFontCacheStats();
  // The angles 0 to 1999 are all below one turn, so no two of them normalise to the same
  // description.
  for (int i = 0; i < 2000; ++i) ASSERT_TRUE(GetFont(MakeFont(-14, u"Tahoma", i)));
  const auto after = gdi::GetFontCacheStats();
  EXPECT_GE(after.fontCreations - before.fontCreations, 1000u);  // the cache does not keep them all
  EXPECT_EQ(kept->Advance(u'Щ'), advance);
  EXPECT_EQ(kept->EscapementTenths(), 1234);
  gdi::ClearFontCaches();
  // Measuring after the clear must still work, and must not put glyph bytes back: the counter is
  // read after this call and has to be 0.
  EXPECT_EQ(kept->Advance(u'Щ'), advance);
  EXPECT_EQ(gdi::GetFontCacheStats().glyphCacheBytes, 0u);
}

// ---- the family list ----

TEST(FontFamilyList, ListsTheInstalledFamiliesOnce) {
  const auto& list = gdi::FontFamilies();
  ASSERT_FALSE(list.empty());
  std::set<std::string> seen;
  for (const gdi::FontFamilyInfo& fam : list) {
    const std::string name = Narrow(fam.faceName);
    EXPECT_TRUE(seen.insert(name).second) << name;
    // Strictly less, because lfFaceName also has to hold the terminator.
    ASSERT_LT(fam.faceName.size(), static_cast<std::size_t>(LF_FACESIZE));
    EXPECT_EQ(std::u16string(fam.logFont.lfFaceName), fam.faceName);
    // The listed height is positive, so it asks for the cell height and agrees with the metrics
    // given beside it.
    EXPECT_EQ(fam.logFont.lfHeight, fam.metrics.height);
    EXPECT_TRUE(fam.scalable);
    // Choosing the listed face gives that face back.
    auto f = GetFont(fam.logFont);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->FaceFamily(), name);
  }
  // The substitution cases above depend on these two families being present.
  EXPECT_TRUE(seen.count("DejaVu Sans"));
  EXPECT_TRUE(seen.count("DejaVu Sans Condensed"));
}

}  // namespace
