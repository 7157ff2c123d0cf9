// Font engine: faces matched through fontconfig, glyphs rendered with FreeType
// into 32-bit xRGB surfaces. Measuring and drawing use the same integer
// advances, so a measured run covers exactly what is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

namespace gdi {

struct FontMetrics {
  int height;           // ascent + descent
  int ascent;
  int descent;
  int internalLeading;  // height - em size
  int externalLeading;
  int aveCharWidth;     // OS/2 average width, scaled
  int maxCharWidth;
  int weight;           // the requested weight, 400 for 0; 600 and above use the bold face
  bool italic;
  bool underline;
  // Extra fields for TEXTMETRICW.
  int overhang;         // always 0: synthetic emboldening is counted in the advances
  int emHeight;         // pixel em size the face was set to
  WCHAR firstChar;
  WCHAR lastChar;
  WCHAR defaultChar;
  WCHAR breakChar;
  BYTE pitchAndFamily;  // GDI's bits: 1 variable pitch, 2 vector, 4 TrueType; family in the high nibble
};

class FontImpl;

// One resolved font; immutable once made and shared between callers.
class Font {
 public:
  explicit Font(std::unique_ptr<FontImpl> impl);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const LOGFONTW& Log() const;
  const FontMetrics& Metrics() const;
  // Advance of one character in whole pixels; measuring and drawing use this value.
  int Advance(WCHAR ch) const;
  // Sum of Advance over n characters.
  int Extent(const WCHAR* text, int n) const;
  // True when the face has a glyph for ch (otherwise the default glyph is drawn).
  bool HasGlyph(WCHAR ch) const;
  // Family name of the face the font resolved to ("DejaVu Sans Condensed").
  const std::string& FaceFamily() const;
  // Orientation of the run in tenths of a degree, counter-clockwise, 0..3599.
  int EscapementTenths() const;

  // Draws n characters; (x, y) is the top-left of the first cell (TA_TOP|TA_LEFT);
  // the run turns about it by the font's escapement. dx: optional per-character
  // advances (n values). clip: optional rectangle in surface pixels (intersected
  // with the surface). Only glyph pixels change (transparent background);
  // underline and strike-out are drawn when the font has them.
  void Draw(const Surface& s, int x, int y, const WCHAR* text, int n, COLORREF color, const RECT* clip,
            const int* dx) const;

  // The four corners of the run's cell box (width = sum of advances or dx,
  // height = cell height), turned by the escapement, in surface coordinates
  // relative to (x, y) = (0, 0). Used to fill OPAQUE backgrounds.
  void CellBox(const WCHAR* text, int n, const int* dx, double cornersX[4], double cornersY[4]) const;

 private:
  std::unique_ptr<FontImpl> impl_;
};

// Resolves a LOGFONTW; the result is cached by the structure's bytes.
// lfHeight 0 gives the default size; unknown faces fall back to the default face.
// Null only when the system has no usable font file at all.
std::shared_ptr<const Font> GetFont(const LOGFONTW& lf);

// While set, no face matches: a font not already cached resolves to null, as
// on a system without a usable font file. For tests of that failure path.
void SetFacesHidden(bool on);

// Greyscale antialiasing (default) or monochrome rendering (exact pixels),
// for every thread. GetTextAntialias also answers false while the calling
// thread draws without it (text on a monochrome bitmap).
void SetTextAntialias(bool on);
bool GetTextAntialias();
// The calling thread's own switch-off, beside the setting for all threads.
void SetThreadTextAntialiasOff(bool off);

// The face a LOGFONTW face name resolves to, after the substitution table
// ("Tahoma" -> "DejaVu Sans Condensed"). Empty or unknown names give the default.
std::string SubstituteFaceName(const std::u16string& faceName);

// Default cell height (pixels) used when lfHeight is 0.
constexpr int kDefaultFontHeight = 16;

// Font families for EnumFontFamiliesW: one entry per family installed
// (regular style), with LOGFONTW and TEXTMETRIC-like data at a default size.
struct FontFamilyInfo {
  std::u16string faceName;  // at most LF_FACESIZE - 1 characters
  LOGFONTW logFont;         // lfHeight = cell height of the sample, lfFaceName = faceName
  FontMetrics metrics;      // metrics of the sample at that height
  bool scalable;            // outline (TRUETYPE_FONTTYPE) rather than bitmap
};
// Families sorted by name, without duplicates. Built on first use.
const std::vector<FontFamilyInfo>& FontFamilies();

// Drops the calling thread's cached fonts and glyphs (fonts in use stay
// valid). Fonts, their faces and glyph caches belong to the thread that made
// them: each thread that draws text has caches of its own.
void ClearFontCaches();

// Bytes of glyph images all fonts keep together; caches are dropped beyond it.
constexpr std::size_t kGlyphCacheBudget = 24u << 20;

// Counters for benchmarks and tests, of the calling thread's caches.
struct FontCacheStats {
  std::uint64_t fontLookups;
  std::uint64_t fontCreations;
  std::uint64_t glyphRenders;  // outlines rasterised (cache misses and large glyphs drawn directly)
  std::uint64_t glyphHits;
  std::uint64_t glyphCacheBytes;  // bytes held by the glyph caches now
};
FontCacheStats GetFontCacheStats();

}  // namespace gdi
