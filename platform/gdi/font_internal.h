// Internals of the font engine shared by its source files.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_ADVANCES_H

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/font_engine.h"

namespace gdi::font {

constexpr double kItalicSlant = 0.2126;  // synthetic oblique: tan 12 degrees

inline int RoundInt(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The FreeType library of the calling thread's face registry (created on
// first use, kept to the end).
FT_Library Library();

// The face registry of the calling thread's font caches (made by the face
// lookup on first use). A thread that ends hands its caches, registry
// included, to the next thread that draws text.
void*& ThreadRegistry();

// One face file loaded once and kept: its table values in font units.
struct FaceEntry {
  FT_Face face = nullptr;
  std::string file;
  int index = 0;
  std::vector<std::string> families;  // fontconfig family names, first is the primary
  int unitsPerEm = 2048;
  int winAscent = 0;       // cell above the baseline
  int winDescent = 0;      // cell below the baseline (positive)
  int avgCharWidth = 0;    // OS/2 average advance
  int lineGap = 0;         // external leading in font units
  int maxAdvance = 0;
  int underlinePosition = 0;  // centre of the stroke, negative below the baseline
  int underlineThickness = 0;
  int strikeoutPosition = 0;  // bottom of the stroke above the baseline
  int strikeoutThickness = 0;
  int bboxXMin = 0, bboxYMin = 0, bboxXMax = 0, bboxYMax = 0;
  WCHAR firstChar = 0x20;
  WCHAR lastChar = 0xFFFC;
  int weightClass = 400;  // OS/2 weight, or from the style flags
  bool slanted = false;   // italic or oblique design
  bool fixedPitch = false;
  bool serif = false;
  bool hasHinting = true;
};

// A face matched for one family and style, with what must be synthesised.
struct FaceMatch {
  FaceEntry* entry = nullptr;
  std::string family;  // the family the match answers to
  bool synthBold = false;
  bool synthItalic = false;
};

// Face lookup through fontconfig. family is a resolved name (after the
// substitution table). Null entry when nothing loads.
FaceMatch MatchFace(const std::string& family, bool bold, bool italic);

// The installed scalable family of this name (any case) as the font spells
// it; empty when there is none.
std::string InstalledFamily(const std::string& family);

// UTF-16 <-> UTF-8 for fontconfig names.
std::string ToUtf8(const std::u16string& s);
std::u16string FromUtf8(const std::string& s);

// A face set to one pixel size: its own FreeType size object, metrics and
// advance table. Shared by every font that differs only in escapement,
// underline or strike-out, so those measure alike.
class SizedFace {
 public:
  SizedFace(FaceEntry* entry, long emX64, long emY64, bool synthBold, bool hinted);
  ~SizedFace();
  SizedFace(const SizedFace&) = delete;
  SizedFace& operator=(const SizedFace&) = delete;

  bool Ok() const { return size_ != nullptr; }
  // Makes this size the face's current one before loading glyphs.
  void Activate() const;
  FaceEntry* Entry() const { return entry_; }
  FT_Face Face() const { return entry_->face; }
  bool Hinted() const { return hinted_; }
  bool SynthBold() const { return boldPx_ > 0; }
  int BoldPx() const { return boldPx_; }
  double ScaleX() const { return scaleX_; }  // pixels per font unit
  double ScaleY() const { return scaleY_; }
  double EmY() const { return emY64_ / 64.0; }

  FT_UInt GlyphIndex(WCHAR ch) const;
  // Known advances (every character after its first use) inline.
  int Advance(WCHAR ch) const {
    const Page* p = pages_[ch >> 8].get();
    const unsigned slot = ch & 0xFF;
    if (p != nullptr && p->known[slot]) return p->advance[slot];
    return FirstAdvance(ch);
  }

 private:
  struct Page {
    std::array<std::int32_t, 256> advance;
    std::array<FT_UInt, 256> glyph;
    std::array<bool, 256> known;
  };
  Page& PageFor(WCHAR ch) const;
  int FirstAdvance(WCHAR ch) const;
  void Fill(Page& p, unsigned slot, WCHAR ch) const;

  FaceEntry* entry_;
  FT_Size size_ = nullptr;
  long emX64_, emY64_;
  bool hinted_;
  int boldPx_ = 0;
  double scaleX_ = 0, scaleY_ = 0;
  mutable std::array<std::unique_ptr<Page>, 256> pages_;
};

struct SizeKey {
  FaceEntry* entry;
  long emX64, emY64;
  bool synthBold, hinted;
  bool operator==(const SizeKey&) const = default;
};
// Shared sized face for a key; null when FreeType cannot set the size.
std::shared_ptr<SizedFace> GetSizedFace(const SizeKey& key);

// Glyph coverage cached per font: 8-bit coverage (0..255) of a box placed
// relative to the glyph origin on the surface (y down).
// A row piece of a glyph's coverage: len pixels from (x, y) of the image,
// either all fully covered or all partly covered.
struct GlyphRun {
  int x = 0, y = 0, len = 0;
  bool full = false;
};

struct GlyphImage {
  int left = 0, top = 0, width = 0, height = 0;
  bool direct = false;  // too large to keep: drawn from the outline, clipped, each time
  std::vector<std::uint8_t> coverage;
  std::vector<GlyphRun> runs;  // the covered pixels, row by row, top first
};

// Clip box on the surface: left <= x < right, top <= y < bottom.
struct Box {
  int left, top, right, bottom;
  bool Empty() const { return left >= right || top >= bottom; }
};

}  // namespace gdi::font

namespace gdi {

class FontImpl {
 public:
  FontImpl(const LOGFONTW& lf, std::shared_ptr<font::SizedFace> sized, const font::FaceMatch& match);
  ~FontImpl();
  FontImpl(const FontImpl&) = delete;
  FontImpl& operator=(const FontImpl&) = delete;

  const LOGFONTW& Log() const { return log_; }
  const FontMetrics& Metrics() const { return metrics_; }
  const std::string& Family() const { return family_; }
  int Escapement() const { return escapement_; }
  int Advance(WCHAR ch) const { return sized_->Advance(ch); }
  bool HasGlyph(WCHAR ch) const { return sized_->GlyphIndex(ch) != 0; }

  void Draw(const Surface& s, int x, int y, const WCHAR* text, int n, COLORREF color, const RECT* clip,
            const int* dx) const;
  void CellBox(const WCHAR* text, int n, const int* dx, double cx[4], double cy[4]) const;

  // Drops the cached glyph images; returns the bytes freed.
  std::size_t ClearGlyphs() const;

 private:
  const font::GlyphImage* Glyph(FT_UInt gid, bool aa) const;
  bool LoadOutline(FT_UInt gid, bool aa) const;  // into the face's glyph slot, transformed
  void TransformOutline(FT_Outline* o) const;
  void DrawLine(const Surface& s, const font::Box& c, double ox, double oy, std::int64_t length, int top, int thick,
                std::uint32_t pixel, bool aa) const;
  double RunPen(const WCHAR* text, int n, const int* dx) const;

  LOGFONTW log_;
  FontMetrics metrics_;
  std::shared_ptr<font::SizedFace> sized_;
  std::string family_;
  int escapement_;
  double cos_, sin_;
  bool synthItalic_;
  bool rightAngle_;
  int underlineTop_ = 0, underlineThick_ = 0;  // below the baseline, pixels
  int strikeTop_ = 0, strikeThick_ = 0;        // top of the stroke above the baseline, pixels
  double reach_ = 0;  // no ink farther than this from a glyph origin
  mutable std::unordered_map<std::uint64_t, font::GlyphImage> glyphs_;
  mutable std::size_t glyphBytes_ = 0;
  // The glyphs of the characters drawn last, by the character's low byte:
  // names repeat their letters, and this spares the character and glyph
  // lookups. Emptied with the glyphs.
  struct Recent {
    WCHAR ch = 0;
    bool aa = false;
    const font::GlyphImage* image = nullptr;
  };
  mutable std::array<Recent, 256> recent_{};
};

namespace font {
// Book-keeping of the glyph caches of all live fonts under one budget.
void RegisterFont(const FontImpl* f);
void UnregisterFont(const FontImpl* f, std::size_t bytes);
// Called before a glyph image of this many bytes is kept; may clear caches.
void ReserveGlyphBytes(std::size_t bytes);
void ReleaseGlyphBytes(std::size_t bytes);
void CountGlyphRender();
void CountGlyphHit();
void CountGlyphHits(long long n);
}  // namespace font

}  // namespace gdi
