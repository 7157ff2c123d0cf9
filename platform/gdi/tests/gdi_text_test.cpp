// Text through the GDI calls: drawing modes, clipping, measuring against
// drawn ink, rotation about the reference point, metrics and enumeration.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/afxgdi.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/gdi/wingdi.h"

namespace {

using namespace gdi::test;

// Starts from an all-zero description, and copying stops at LF_FACESIZE - 1, so a longer name is
// cut and still ends in a zero. An empty name leaves lfFaceName empty.
LOGFONTW Face(const char16_t* face, int height, int escapement = 0, int weight = FW_NORMAL) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfEscapement = lf.lfOrientation = escapement;
  for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

// Antialiasing is switched off around each test so that glyph pixels carry exactly the text
// colour; the colour counts below rely on it. The setting outlives a test, so the value found in
// SetUp is put back in TearDown.
class Text : public testing::Test {
 protected:
  void SetUp() override {
    antialias_ = gdi::GetTextAntialias();
    gdi::SetTextAntialias(false);
  }
  void TearDown() override { gdi::SetTextAntialias(antialias_); }
  bool antialias_ = true;
};

const std::u16string kSample = u"Москва 1957 Ёжик";

TEST_F(Text, TransparentTextInksInsideItsMeasuredBox) {
  // Positive heights ask for the cell height; -20 asks for the em size, so tmHeight is not
  // compared with it further down.
  for (int height : {9, 16, 25, -20}) {
    Canvas c(260, 60);
    LOGFONTW lf = Face(u"Tahoma", height);
    HFONT font = CreateFontIndirectW(&lf);
    // Declared after the canvas and so destroyed before it: the font leaves the DC and is deleted
    // while the DC still exists.
    Selected s(c.dc(), font);
    SetBkMode(c.dc(), TRANSPARENT);
    SetTextColor(c.dc(), kRed);
    SIZE ext{};
    ASSERT_TRUE(GetTextExtentPoint32W(c.dc(), kSample.data(), static_cast<int>(kSample.size()), &ext));
    ASSERT_TRUE(ExtTextOutW(c.dc(), 10, 12, 0, nullptr, kSample.data(), static_cast<UINT>(kSample.size()), nullptr));
    const RECT ink = c.InkBox();
    EXPECT_GT(c.Count(kRed), 20) << height;
    EXPECT_EQ(c.Ink(), c.Count(kRed)) << height;  // only the text colour, no background
    EXPECT_GE(ink.left, 10) << height;
    EXPECT_GE(ink.top, 12) << height;
    EXPECT_LE(ink.right, 10 + ext.cx) << height;
    EXPECT_LE(ink.bottom, 12 + ext.cy) << height;
    // The run fills most of its measured width.
    EXPECT_GT(ink.right - ink.left, ext.cx * 8 / 10) << height;
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(c.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, ext.cy);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    if (height > 0) {
      EXPECT_EQ(tm.tmHeight, height);
    }
  }
}

// A new DC starts in OPAQUE mode, which the test confirms instead of setting it.
TEST_F(Text, OpaqueModeFillsTheCellWithTheBackgroundColour) {
  Canvas c(200, 40);
  LOGFONTW lf = Face(u"Arial", 18);
  HFONT font = CreateFontIndirectW(&lf);
  Selected s(c.dc(), font);
  SetBkColor(c.dc(), kBlue);
  SetTextColor(c.dc(), kRed);
  EXPECT_EQ(GetBkMode(c.dc()), OPAQUE);
  const std::u16string text = u"Проспект";
  SIZE ext{};
  GetTextExtentPoint32W(c.dc(), text.data(), static_cast<int>(text.size()), &ext);
  ExtTextOutW(c.dc(), 5, 7, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
  // Within the cell a pixel is either background or text colour, so the two counts add up to its
  // area. A blended edge pixel or a gap in the fill would break the sum.
  EXPECT_EQ(c.Count(kBlue) + c.Count(kRed), ext.cx * ext.cy);
  const RECT box = c.InkBox();
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 7);
  EXPECT_EQ(box.right, 5 + ext.cx);
  EXPECT_EQ(box.bottom, 7 + ext.cy);
}

TEST_F(Text, ClippedAndOpaqueRectangles) {
  LOGFONTW lf = Face(u"Tahoma", 30, 0, FW_BOLD);
  const std::u16string text = u"ШИРОКИЙ";
  {
    Canvas c(200, 50);
    HFONT font = CreateFontIndirectW(&lf);
    Selected s(c.dc(), font);
    // Without this the background fill would count as ink and hide whether any glyph was drawn.
    SetBkMode(c.dc(), TRANSPARENT);
    // The run starts at (10, 5), left of and above this rectangle, so the big bold glyphs have to
    // be cut for the ink to stay within it.
    const RECT clip{20, 10, 60, 25};
    ExtTextOutW(c.dc(), 10, 5, ETO_CLIPPED, &clip, text.data(), static_cast<UINT>(text.size()), nullptr);
    const RECT ink = c.InkBox();
    EXPECT_GT(c.Ink(), 0);
    EXPECT_GE(ink.left, clip.left);
    EXPECT_GE(ink.top, clip.top);
    EXPECT_LE(ink.right, clip.right);
    EXPECT_LE(ink.bottom, clip.bottom);
  }
  {
    // ETO_OPAQUE fills its rectangle in any background mode, even without text.
    Canvas c(40, 40);
    SetBkMode(c.dc(), TRANSPARENT);
    SetBkColor(c.dc(), kGreen);
    // Right and bottom are exclusive: 13 - 3 = 10 wide and 9 - 4 = 5 high, hence the 50 green
    // pixels expected.
    const RECT r{3, 4, 13, 9};
    ExtTextOutW(c.dc(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    EXPECT_EQ(c.Count(kGreen), 50);
    EXPECT_EQ(c.InkBox().right, 13);
  }
}

TEST_F(Text, FitCountAndPartialExtentsFollowTheAdvances) {
  Canvas c(10, 10);
  LOGFONTW lf = Face(u"Tahoma", 14);
  HFONT font = CreateFontIndirectW(&lf);
  Selected s(c.dc(), font);
  const std::u16string text = u"ул. Ленина";
  const int n = static_cast<int>(text.size());
  // prefix[i] is the width of the first i + 1 characters, each measured by a separate call, and
  // serves as the reference for the single call that returns all partial extents.
  std::vector<int> prefix(n);
  for (int i = 0; i < n; ++i) {
    SIZE sz{};
    GetTextExtentPoint32W(c.dc(), text.data(), i + 1, &sz);
    prefix[i] = sz.cx;
  }
  struct Case {
    int maxExtent;
    int fit;
  };
  // The fit is the number of prefixes not wider than the limit. A limit equal to prefix[4] admits
  // five characters, and one pixel more still gives five because the sixth needs more than that.
  const std::vector<Case> cases = {
      {-1, 0}, {0, 0}, {prefix[0] - 1, 0}, {prefix[0], 1}, {prefix[4], 5}, {prefix[4] + 1, 5}, {prefix[n - 1], n},
      {100000, n},
  };
  for (const Case& k : cases) {
    // The starting values -7 and -1 are not valid results, so an output the call leaves untouched
    // fails the comparison.
    int fit = -7;
    std::vector<int> partial(n, -1);
    SIZE total{};
    ASSERT_TRUE(GetTextExtentExPointW(c.dc(), text.data(), n, k.maxExtent, &fit, partial.data(), &total));
    EXPECT_EQ(fit, k.fit) << k.maxExtent;
    // The limit affects only the fit: partial extents and the total cover the whole string even
    // when nothing fits.
    EXPECT_EQ(partial, prefix);
    EXPECT_EQ(total.cx, prefix[n - 1]);
  }
  // A zero count succeeds with no width but the height of the font's cell, while a negative count
  // is an error.
  SIZE empty{};
  EXPECT_TRUE(GetTextExtentPoint32W(c.dc(), text.data(), 0, &empty));
  EXPECT_EQ(empty.cx, 0);
  EXPECT_GT(empty.cy, 0);
  EXPECT_FALSE(GetTextExtentPoint32W(c.dc(), text.data(), -1, &empty));
}

// Hides the installed faces for the scope, as on a system without fonts.
struct NoFaces {
  // The caches are emptied before hiding, so that a face resolved by earlier work cannot still be
  // served from them.
  NoFaces() {
    gdi::ClearFontCaches();
    gdi::SetFacesHidden(true);
  }
  ~NoFaces() { gdi::SetFacesHidden(false); }
};

TEST_F(Text, WithoutAUsableFaceTextCallsFailAndDrawNothing) {
  Canvas c(60, 30);
  LOGFONTW named = Face(u"Tahoma", 14);
  LOGFONTW unnamed = Face(u"", 15);
  HFONT font = CreateFontIndirectW(&named);
  HFONT nameless = CreateFontIndirectW(&unnamed);
  // Selected by hand because two fonts take turns in this DC; the old object goes back before both
  // are deleted.
  HGDIOBJ old = SelectObject(c.dc(), font);
  const std::u16string text = u"Ёж 12";
  const int n = static_cast<int>(text.size());
  {
    NoFaces hidden;
    RECT box{0, 0, 60, 30};
    SetBkMode(c.dc(), OPAQUE);
    SetBkColor(c.dc(), kRed);
    EXPECT_FALSE(ExtTextOutW(c.dc(), 2, 2, ETO_OPAQUE | ETO_CLIPPED, &box, text.data(), n, nullptr));
    EXPECT_FALSE(TextOutW(c.dc(), 2, 2, text.data(), n));
    EXPECT_EQ(c.Ink(), 0);  // not even the opaque rectangle
    // A run of no characters needs no face.
    EXPECT_TRUE(ExtTextOutW(c.dc(), 2, 2, 0, nullptr, text.data(), 0, nullptr));

    // Outputs are preloaded with nonzero values here and below, to show that a failing call clears
    // them rather than leaving them alone.
    SIZE size{5, 5};
    EXPECT_FALSE(GetTextExtentPoint32W(c.dc(), text.data(), n, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    int fit = 3;
    std::vector<int> partial(n, 9);
    size = SIZE{5, 5};
    EXPECT_FALSE(GetTextExtentExPointW(c.dc(), text.data(), n, 100, &fit, partial.data(), &size));
    EXPECT_EQ(fit, 0);
    EXPECT_EQ(partial, std::vector<int>(n, 0));
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    TEXTMETRICW tm;
    std::memset(&tm, 0x55, sizeof tm);
    EXPECT_FALSE(GetTextMetricsW(c.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, 0);
    EXPECT_EQ(tm.tmAveCharWidth, 0);

    // The face name comes from the font's own name when it has one.
    WCHAR face[LF_FACESIZE] = {u'?'};
    // The returned length includes the terminator: six letters of Tahoma plus one. The nameless
    // font gives 0 and an empty string.
    EXPECT_EQ(GetTextFaceW(c.dc(), LF_FACESIZE, face), 7);
    SelectObject(c.dc(), nameless);
    face[0] = u'?';
    EXPECT_EQ(GetTextFaceW(c.dc(), LF_FACESIZE, face), 0);
    EXPECT_EQ(face[0], 0);
    SelectObject(c.dc(), font);
  }
  // The same font resolves once faces are found again.
  SIZE size{};
  // The scope's end only unhides the faces and clears no cache, so this succeeds only if the
  // earlier failure was not remembered for the font.
  EXPECT_TRUE(GetTextExtentPoint32W(c.dc(), text.data(), n, &size));
  EXPECT_GT(size.cx, 0);
  EXPECT_TRUE(TextOutW(c.dc(), 2, 2, text.data(), n));
  EXPECT_GT(c.Ink(), 0);
  SelectObject(c.dc(), old);
  DeleteObject(font);
  DeleteObject(nameless);
}

// True when (px, py) lies in the convex quadrilateral (corners in order).
bool InQuad(const double* qx, const double* qy, double px, double py) {
  // The point is inside when it lies on the same side of all four edges. The first nonzero sign
  // sets the side, so the corners may run in either direction.
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    // For an edge from (0, 0) to (10, 0) and the point (5, 3) this gives 10 * 3 - 0 * 5 = 30, a
    // positive side.
    const double cross = (qx[j] - qx[i]) * (py - qy[i]) - (qy[j] - qy[i]) * (px - qx[i]);
    const int s = cross > 1e-9 ? 1 : cross < -1e-9 ? -1 : 0;
    // A point on an edge's line, within the tolerance, has no side and is not rejected by that
    // edge.
    if (s == 0) continue;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return true;
}

TEST_F(Text, RotatedRunsTurnAboutTheReferencePoint) {
  const std::u16string text = u"Улица";
  // Escapements are tenths of a degree. 300 is a 30 degree slant, which only the quadrilateral
  // test can judge.
  for (int esc : {0, 300, 900, 1800, 2700}) {
    Canvas c(200, 200);
    LOGFONTW lf = Face(u"Tahoma", 20, esc);
    HFONT font = CreateFontIndirectW(&lf);
    Selected s(c.dc(), font);
    SetBkMode(c.dc(), TRANSPARENT);
    SIZE ext{};
    GetTextExtentPoint32W(c.dc(), text.data(), static_cast<int>(text.size()), &ext);
    const int x0 = 100, y0 = 100;
    ExtTextOutW(c.dc(), x0, y0, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
    ASSERT_GT(c.Ink(), 30) << esc;
    // The measured cell box turned counter-clockwise about (x0, y0), with a
    // pixel of slack for rounding.
    const double a = esc / 10.0 * std::acos(-1.0) / 180.0;
    // The sine is negated because y grows downwards. At 900 the baseline vector is (0, -1), up the
    // screen, and the cell vector is (1, 0), to the right.
    const double ux = std::cos(a), uy = -std::sin(a);  // along the baseline
    const double vx = std::sin(a), vy = std::cos(a);   // down the cell
    const double w = ext.cx + 2, h = ext.cy + 2;
    // The corner moves back one pixel along both axes while the sides grow by two, which leaves
    // one pixel of slack on each side.
    const double ox = x0 - ux - vx, oy = y0 - uy - vy;
    const double qx[4] = {ox, ox + ux * w, ox + ux * w + vx * h, ox + vx * h};
    const double qy[4] = {oy, oy + uy * w, oy + uy * w + vy * h, oy + vy * h};
    int outside = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        // The pixel's centre is tested, not its top left corner.
        if (c.At(x, y) != kWhite && !InQuad(qx, qy, x + 0.5, y + 0.5)) ++outside;
      }
    }
    EXPECT_EQ(outside, 0) << esc;
    const RECT ink = c.InkBox();
    // Quarter turns are checked again with plain coordinates, independent of the sine and cosine
    // above.
    switch (esc) {
      case 900:  // runs upwards, cell to the right of the reference point
        EXPECT_LE(ink.bottom, y0 + 1);
        EXPECT_GE(ink.left, x0 - 1);
        break;
      case 1800:  // upside down, to the left and above
        EXPECT_LE(ink.right, x0 + 1);
        EXPECT_LE(ink.bottom, y0 + 1);
        break;
      case 2700:  // runs downwards, cell to the left
        EXPECT_GE(ink.top, y0 - 1);
        EXPECT_LE(ink.right, x0 + 1);
        break;
      default:
        break;
    }
  }
}

TEST_F(Text, TextIgnoresTheRasterOperation) {
  Canvas c(100, 30);
  // R2_NOP leaves the destination unchanged for pens and brushes, so any ink shows that text does
  // not go through it.
  SetROP2(c.dc(), R2_NOP);
  SetBkMode(c.dc(), TRANSPARENT);
  TextOutW(c.dc(), 2, 2, u"Текст", 5);
  EXPECT_GT(c.Ink(), 10);  // drawn with the default font
}

TEST_F(Text, MonochromeBitmapsGetNoGreyEdges) {
  // Overrides the fixture's setting, since grey edges could not appear with antialiasing off;
  // TearDown restores the saved value.
  gdi::SetTextAntialias(true);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateBitmap(80, 24, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(dc, mono);
  // A bitmap created without initial bits has undefined contents, so it is whitened before black
  // pixels are counted.
  PatBlt(dc, 0, 0, 80, 24, WHITENESS);
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, 2, 2, u"Ёлка 42", 7);
  int black = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 80; ++x) {
      const COLORREF p = GetPixel(dc, x, y);
      ASSERT_TRUE(p == kWhite || p == kBlack) << x << "," << y;
      black += p == kBlack ? 1 : 0;
    }
  }
  EXPECT_GT(black, 20);
  // Drawing on a monochrome target must not switch the global setting off as a side effect.
  EXPECT_TRUE(gdi::GetTextAntialias());
  // The bitmap has to leave the DC first, as a selected bitmap cannot be deleted.
  SelectObject(dc, old);
  DeleteObject(mono);
  DeleteDC(dc);
}

TEST_F(Text, FontsAreMatchedAndEnumerated) {
  Canvas c(4, 4);
  LOGFONTW lf = Face(u"Tahoma", 12);
  HFONT font = CreateFontIndirectW(&lf);
  Selected s(c.dc(), font);
  WCHAR face[LF_FACESIZE] = {};
  EXPECT_EQ(GetTextFaceW(c.dc(), LF_FACESIZE, face), 7);
  EXPECT_EQ(std::u16string(face), u"Tahoma");

  struct Seen {
    std::vector<std::u16string> names;
    int stopAfter;
  };
  // The callback captures nothing, so it converts to a plain function pointer; its state travels
  // through the LPARAM.
  auto proc = [](const LOGFONTW* f, const TEXTMETRICW* tm, DWORD type, LPARAM p) -> int {
    Seen* seen = reinterpret_cast<Seen*>(p);
    seen->names.emplace_back(f->lfFaceName);
    EXPECT_GT(tm->tmHeight, 0);
    EXPECT_NE(type, 0u);
    // Zero ends the enumeration. With stopAfter 1 the first call already has one name, 1 < 1 is
    // false, and it stops; 1 << 30 is a limit too high to be reached.
    return static_cast<int>(seen->names.size()) < seen->stopAfter ? 1 : 0;
  };
  Seen all{{}, 1 << 30};
  EnumFontFamiliesW(c.dc(), nullptr, proc, reinterpret_cast<LPARAM>(&all));
  bool dejavu = false;
  for (const auto& n : all.names) dejavu = dejavu || n == u"DejaVu Sans";
  EXPECT_TRUE(dejavu);
  Seen one{{}, 1};
  // The enumeration returns the callback's last value, here the 0 that stopped it.
  EXPECT_EQ(EnumFontFamiliesW(c.dc(), nullptr, proc, reinterpret_cast<LPARAM>(&one)), 0);
  EXPECT_EQ(one.names.size(), 1u);
  Seen named{{}, 1 << 30};
  // The name is matched without regard to case, and the callback receives the face's own spelling.
  EnumFontFamiliesW(c.dc(), u"dejavu sans", proc, reinterpret_cast<LPARAM>(&named));
  ASSERT_EQ(named.names.size(), 1u);
  EXPECT_EQ(named.names[0], u"DejaVu Sans");
}

TEST_F(Text, PointFontsConvertTenthsOfAPointWithTheScreenResolution) {
  const gdi::ScreenMetrics saved = gdi::GetScreenMetrics();
  struct Case {
    int dpi, tenths, height;
  };
  // The height is -(tenths * dpi / 720), rounded: 120 * 96 / 720 = 16, and 100 * 192 / 720 = 26.7
  // gives 27. One tenth at 96 dpi would round to 0, which means a default height, so -1 is
  // expected.
  for (const Case& k : {Case{96, 120, -16}, Case{96, 240, -32}, Case{192, 100, -27}, Case{96, 1, -1}}) {
    // Set before the font is created, because the conversion to pixels happens in CreatePointFont.
    // The metrics are shared, so the saved ones return after the loop.
    gdi::SetScreenMetrics({240, 320, k.dpi, k.dpi});
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(k.tenths, u"Tahoma"));
    LOGFONTW lf{};
    font.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, k.height) << k.dpi << " " << k.tenths;
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"Tahoma");
  }
  gdi::SetScreenMetrics(saved);
}

}  // namespace
