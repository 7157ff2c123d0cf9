// Text calls over the font engine: drawing (transparent and opaque, clipped),
// measuring, metrics and font enumeration.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/pixel_ops.h"
#include "platform/gdi/raster.h"

namespace gdi::detail {

namespace {

// Limits a value to plus or minus 2 to the power of 30. That is far outside any real surface, yet
// leaves room to add glyph offsets to it without overflowing an int.
int SaturatedInt(std::int64_t v) {
  constexpr std::int64_t kLimit = std::int64_t{1} << 30;
  return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

void FillRectColor(const Target& t, std::int64_t l, std::int64_t tp, std::int64_t r, std::int64_t b,
                   std::uint32_t color) {
  // Clipping in 64 bits first makes the casts and the row pointer below valid. The colour is
  // stored as a finished pixel value, without brush or raster operation.
  l = std::max<std::int64_t>(l, t.clip.left);
  tp = std::max<std::int64_t>(tp, t.clip.top);
  r = std::min<std::int64_t>(r, t.clip.right);
  b = std::min<std::int64_t>(b, t.clip.bottom);
  for (std::int64_t y = tp; y < b; ++y) {
    if (l < r) FillPixels(Row(t.surface, static_cast<int>(y)) + l, r - l, color);
  }
}

void FillTextMetrics(const gdi::Font& f, TEXTMETRICW* tm) {
  const gdi::FontMetrics& m = f.Metrics();
  // Fields that are not set below read as zero.
  std::memset(tm, 0, sizeof(*tm));
  tm->tmHeight = m.height;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmInternalLeading = m.internalLeading;
  tm->tmExternalLeading = m.externalLeading;
  tm->tmAveCharWidth = m.aveCharWidth;
  tm->tmMaxCharWidth = m.maxCharWidth;
  tm->tmWeight = m.weight;
  tm->tmOverhang = m.overhang;
  tm->tmDigitizedAspectX = Screen().dpiX;
  tm->tmDigitizedAspectY = Screen().dpiY;
  tm->tmFirstChar = m.firstChar;
  tm->tmLastChar = m.lastChar;
  tm->tmDefaultChar = m.defaultChar;
  tm->tmBreakChar = m.breakChar;
  tm->tmItalic = m.italic ? 1 : 0;
  tm->tmUnderlined = m.underline ? 1 : 0;
  // Strikeout and character set come from the LOGFONT the font was made with, the other font
  // values from its metrics.
  tm->tmStruckOut = f.Log().lfStrikeOut;
  tm->tmPitchAndFamily = m.pitchAndFamily;
  tm->tmCharSet = f.Log().lfCharSet;
}

// Ignores case for the letters A to Z only; other characters must match exactly. The name b must
// end with a zero, while a is bounded by its size.
bool SameFaceName(const std::u16string& a, LPCWSTR b) {
  std::size_t i = 0;
  for (; b[i] != 0; ++i) {
    if (i >= a.size()) return false;
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
    if (x != y) return false;
  }
  // Reaching the end of b is not enough: a longer name that merely starts with b does not match.
  return i == a.size();
}

}  // namespace

}  // namespace gdi::detail

using namespace gdi::detail;

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* dx) {
  DC* dc = AsDC(hdc);
  if (dc == nullptr || (count > 0 && text == nullptr)) return FALSE;
  // The count is used as an int from here on, so larger values are refused.
  if (count > 0x7FFFFFFFu) return FALSE;
  const int n = static_cast<int>(count);
  if (dc->record != nullptr) {
    gdi::DrawCall c = MakeCall(dc, gdi::DrawOp::TextOut);
    c.points = {POINT{x, y}};
    if (n > 0) c.text.assign(text, text + n);
    if (dx != nullptr && n > 0) c.dx.assign(dx, dx + n);
    c.flags = options;
    if (rect != nullptr) c.rect = *rect;
    dc->record->push_back(std::move(c));
  }
  Target t(dc, true);
  if (!t.ok) return TRUE;
  // Without a font nothing is drawn, not even the opaque rectangle.
  const gdi::Font* font = n > 0 ? DCFont(dc)->Resolve() : nullptr;
  if (n > 0 && font == nullptr) return FALSE;
  RECT clip = t.clip;
  if (rect != nullptr) {
    const std::int64_t l = static_cast<std::int64_t>(rect->left) + t.origin.x;
    const std::int64_t tp = static_cast<std::int64_t>(rect->top) + t.origin.y;
    const std::int64_t r = static_cast<std::int64_t>(rect->right) + t.origin.x;
    const std::int64_t b = static_cast<std::int64_t>(rect->bottom) + t.origin.y;
    // This also runs when there is no text, so a call with an empty string and ETO_OPAQUE serves
    // as a plain rectangle fill. It is limited by the DC's clip only, since the rectangle is its
    // own limit.
    if ((options & ETO_OPAQUE) != 0) FillRectColor(t, l, tp, r, b, PixelFor(dc->bkColor, t.mono));
    if ((options & ETO_CLIPPED) != 0) {
      clip.left = static_cast<LONG>(std::max<std::int64_t>(clip.left, l));
      clip.top = static_cast<LONG>(std::max<std::int64_t>(clip.top, tp));
      clip.right = static_cast<LONG>(std::min<std::int64_t>(clip.right, r));
      clip.bottom = static_cast<LONG>(std::min<std::int64_t>(clip.bottom, b));
      // With nothing left of the clip, neither background nor glyphs can show.
      if (clip.left >= clip.right || clip.top >= clip.bottom) return TRUE;
    }
  }
  if (n == 0) return TRUE;
  const std::int64_t px = static_cast<std::int64_t>(x) + t.origin.x;
  const std::int64_t py = static_cast<std::int64_t>(y) + t.origin.y;
  if (dc->bkMode == OPAQUE) {
    double cx[4], cy[4];
    // The background is filled as a polygon from the four corners of the text's cell, so the box
    // need not be upright.
    font->CellBox(text, n, dx, cx, cy);
    FixPoint box[4];
    for (int i = 0; i < 4; ++i) {
      // The position is added before scaling to fixed point, so the fraction of a corner is kept
      // and rounded only once.
      box[i] = FixPoint{static_cast<std::int64_t>(std::llround((cx[i] + static_cast<double>(px)) * kFix)),
                        static_cast<std::int64_t>(std::llround((cy[i] + static_cast<double>(py)) * kFix))};
    }
    Paint bk;
    bk.color = PixelFor(dc->bkColor, t.mono);
    // This uses the narrowed clip, so ETO_CLIPPED holds for the background too. It must come
    // before the glyphs, which it would otherwise cover.
    FillPolygon(box, 4, false, clip,
                [&](int yy, int x0, int x1) { PaintSpan(t.surface, yy, x0, x1, bk, R2_COPYPEN); });
  }
  // Going through the target's pixel format and back turns the text colour into what a monochrome
  // target can hold.
  const COLORREF color = ToColorRef(PixelFor(dc->textColor, t.mono));
  // Monochrome bitmaps hold black and white only: no greys at glyph edges.
  if (t.mono) gdi::SetThreadTextAntialiasOff(true);
  font->Draw(t.surface, SaturatedInt(px), SaturatedInt(py), text, n, color, &clip, dx);
  // The setting belongs to the thread, not to the DC. A return added between the two calls would
  // leave later text on this thread without smoothing.
  if (t.mono) gdi::SetThreadTextAntialiasOff(false);
  return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
  // Must come before the cast: -1 would turn into 4294967295.
  if (count < 0) return FALSE;
  return ExtTextOutW(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size) {
  DC* dc = AsDC(hdc);
  if (dc == nullptr || size == nullptr || count < 0 || (count > 0 && text == nullptr)) return FALSE;
  // The font is needed even for an empty string, whose extent still has the font's height.
  const gdi::Font* font = DCFont(dc)->Resolve();
  if (font == nullptr) {
    *size = SIZE{0, 0};
    return FALSE;
  }
  size->cx = count > 0 ? font->Extent(text, count) : 0;
  size->cy = font->Metrics().height;
  return TRUE;
}

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, int* fit, int* partial, SIZE* size) {
  DC* dc = AsDC(hdc);
  if (dc == nullptr || size == nullptr || count < 0 || (count > 0 && text == nullptr)) return FALSE;
  const gdi::Font* font = DCFont(dc)->Resolve();
  if (font == nullptr) {
    if (fit != nullptr) *fit = 0;
    // The caller's partial array must have room for count entries, on failure as on success.
    if (partial != nullptr) std::fill(partial, partial + count, 0);
    *size = SIZE{0, 0};
    return FALSE;
  }
  int total = 0;
  int fits = 0;
  // Once a character goes past maxExtent, none after it counts as fitting. With advances 5, 5, 5
  // and a limit of 12, fit is 2 and partial holds 5, 10, 15.
  bool fitting = true;
  for (int i = 0; i < count; ++i) {
    total += font->Advance(text[i]);
    if (partial != nullptr) partial[i] = total;
    if (fitting && total <= maxExtent) {
      fits = i + 1;
    } else {
      fitting = false;
    }
  }
  if (fit != nullptr) *fit = fits;
  // The size covers the whole string, not just the part that fits.
  size->cx = total;
  size->cy = font->Metrics().height;
  return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* tm) {
  DC* dc = AsDC(hdc);
  if (dc == nullptr || tm == nullptr) return FALSE;
  const gdi::Font* font = DCFont(dc)->Resolve();
  if (font == nullptr) {
    // On failure the caller gets zeroes instead of whatever the structure held before.
    std::memset(tm, 0, sizeof(*tm));
    return FALSE;
  }
  FillTextMetrics(*font, tm);
  return TRUE;
}

int GetTextFaceW(HDC hdc, int count, LPWSTR face) {
  DC* dc = AsDC(hdc);
  if (dc == nullptr) return 0;
  const FontObj* f = DCFont(dc);
  std::u16string name;
  // The bound matters because a name that fills the whole array has no closing zero.
  for (int i = 0; i < LF_FACESIZE && f->lf.lfFaceName[i] != 0; ++i) name.push_back(f->lf.lfFaceName[i]);
  // A name asked for in the LOGFONT is returned as it stands, even if the font engine chose
  // another face. Only an empty name is answered from the resolved font.
  if (name.empty()) {
    const gdi::Font* font = f->Resolve();
    if (font == nullptr) {
      if (face != nullptr && count > 0) face[0] = 0;
      return 0;
    }
    // The cast through unsigned char keeps bytes above 127 from being sign-extended into wrong
    // characters.
    for (char c : font->FaceFamily()) name.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  }
  // Without a buffer the answer is the size needed, closing zero included.
  if (face == nullptr) return static_cast<int>(name.size()) + 1;
  if (count <= 0) return 0;
  // One place is kept for the zero: "Arial" with a count of 4 gives "Ari" and returns 4.
  const int n = std::min<int>(count - 1, static_cast<int>(name.size()));
  std::copy(name.begin(), name.begin() + n, face);
  face[n] = 0;
  return n + 1;
}

int EnumFontFamiliesW(HDC hdc, LPCWSTR family, FONTENUMPROCW proc, LPARAM lParam) {
  if (AsDC(hdc) == nullptr || proc == nullptr) return 0;
  // This is the answer when no family matches and the callback is not called at all.
  int result = 1;
  for (const gdi::FontFamilyInfo& info : gdi::FontFamilies()) {
    // A null or empty family name lists all families.
    if (family != nullptr && family[0] != 0 && !SameFaceName(info.faceName, family)) continue;
    // Both structures live for one round of the loop, so a callback that wants to keep them has to
    // copy them. Fields not set below are zero.
    ENUMLOGFONTW elf{};
    elf.elfLogFont = info.logFont;
    // A long name is cut so that the last element stays zero and ends the string.
    const std::size_t n = std::min<std::size_t>(info.faceName.size(), LF_FULLFACESIZE - 1);
    std::copy(info.faceName.begin(), info.faceName.begin() + static_cast<std::ptrdiff_t>(n), elf.elfFullName);
    const char16_t style[] = u"Regular";
    // The size includes the closing zero of the literal.
    std::memcpy(elf.elfStyle, style, sizeof(style));
    NEWTEXTMETRICW ntm{};
    const gdi::FontMetrics& m = info.metrics;
    ntm.tm.tmHeight = m.height;
    ntm.tm.tmAscent = m.ascent;
    ntm.tm.tmDescent = m.descent;
    ntm.tm.tmInternalLeading = m.internalLeading;
    ntm.tm.tmExternalLeading = m.externalLeading;
    ntm.tm.tmAveCharWidth = m.aveCharWidth;
    ntm.tm.tmMaxCharWidth = m.maxCharWidth;
    ntm.tm.tmWeight = m.weight;
    ntm.tm.tmOverhang = m.overhang;
    ntm.tm.tmDigitizedAspectX = Screen().dpiX;
    ntm.tm.tmDigitizedAspectY = Screen().dpiY;
    ntm.tm.tmFirstChar = m.firstChar;
    ntm.tm.tmLastChar = m.lastChar;
    ntm.tm.tmDefaultChar = m.defaultChar;
    ntm.tm.tmBreakChar = m.breakChar;
    ntm.tm.tmItalic = m.italic ? 1 : 0;
    ntm.tm.tmUnderlined = m.underline ? 1 : 0;
    ntm.tm.tmPitchAndFamily = m.pitchAndFamily;
    ntm.ntmSizeEM = static_cast<UINT>(m.emHeight);
    ntm.ntmCellHeight = static_cast<UINT>(m.height);
    ntm.ntmAvgWidth = static_cast<UINT>(m.aveCharWidth);
    const DWORD type = info.scalable ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
    result = proc(&elf.elfLogFont, &ntm.tm, type, lParam);
    // A callback that returns 0 ends the listing. The caller gets the value of the last callback
    // made.
    if (result == 0) break;
  }
  return result;
}
