// Face names to face files: the substitution table for the faces the system's
// data names, fontconfig matching, and the loaded faces.
#include <fontconfig/fontconfig.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/font_internal.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig loses a few bytes while parsing its configuration files; that
// is its own leak, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace gdi {
namespace font {
namespace {

// Turns a GDI face name into a loaded FreeType face in two stages. SubstituteFaceName maps the
// requested name to a family through the table, the code-page suffixes and the installed families;
// MatchFace then has fontconfig pick a file for that family and style, loads it and notes whether
// bold or italic must be synthesised. The results are kept in a Registry reached through the
// calling thread's slot, so repeated requests skip fontconfig. ReadTables gathers the face's
// values in font units, filling gaps so that later scaling has usable numbers.
constexpr const char* kDefaultFamily = "DejaVu Sans";
constexpr const char* kNarrowFamily = "DejaVu Sans Condensed";

// The faces map owns the entries, and matches holds plain pointers to them, so an entry must not
// be erased while a match names it. The unique_ptr keeps an entry's address fixed as the map
// grows.
struct Registry {
  FT_Library library = nullptr;
  bool fcReady = false;
  std::map<std::pair<std::string, int>, std::unique_ptr<FaceEntry>> faces;
  std::map<std::string, FaceMatch> matches;
  // Lower-case name to the font's own spelling; an empty value records a name that was looked up
  // and not found.
  std::map<std::string, std::string> installed;
};

// One per thread (a FreeType face may not be used by two threads at once),
// kept with the thread's font caches (ThreadRegistry) to the end of the
// process: fonts may be released by static destructors.
Registry& Reg() {
  void*& slot = ThreadRegistry();
  if (slot == nullptr) slot = new Registry();
  return *static_cast<Registry*>(slot);
}

bool FcReady() {
  Registry& r = Reg();
  // A failed FcInit is not remembered as final: the next call tries again.
  if (!r.fcReady) r.fcReady = FcInit() == FcTrue;
  return r.fcReady;
}

std::string Lower(const std::string& s) {
  std::string out = s;
  // std::tolower is undefined for negative values, which UTF-8 bytes above 0x7F would be where
  // char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  // The length test must come first, since the unsigned subtraction would wrap for a string
  // shorter than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Faces of the handheld's world, lower case, without code-page suffixes.
struct Substitution {
  const char* face;
  const char* family;
};
constexpr Substitution kTable[] = {
    {"tahoma", kNarrowFamily},
    {"arial", kNarrowFamily},
    {"arial narrow", kNarrowFamily},
    {"arial unicode ms", kNarrowFamily},
    {"ms sans serif", kDefaultFamily},
    {"ms shell dlg", kDefaultFamily},
    {"ms shell dlg 2", kDefaultFamily},
    {"microsoft sans serif", kDefaultFamily},
    {"system", kDefaultFamily},
    {"courier", kDefaultFamily},
    {"courier new", kDefaultFamily},
    {"times new roman", kDefaultFamily},
    {"times", kDefaultFamily},
    {"verdana", kDefaultFamily},
    {"helvetica", kDefaultFamily},
    {"nthelvetica/cyrillic", kDefaultFamily},
    {"segoe ui", kDefaultFamily},
    {"lucida console", kDefaultFamily},
};

// Code-page variants of a face ("Arial Cyr", "Times New Roman Baltic").
constexpr const char* kCodePageSuffixes[] = {" cyr", " ce", " baltic", " greek", " tur", " hebrew", " cyrillic"};

// Compares exactly, so the caller must pass a lower-cased name. Null means the table has no entry
// and the caller goes on to its next rule.
const char* LookUpTable(const std::string& lower) {
  for (const Substitution& s : kTable) {
    if (lower == s.face) return s.family;
  }
  return nullptr;
}

// Copies the value, because the pattern owns the string and is destroyed soon after. A missing
// value gives an empty string, which the loops over n take as the end of the list.
std::string FcString(FcPattern* p, const char* object, int n = 0) {
  FcChar8* v = nullptr;
  if (FcPatternGetString(p, object, n, &v) != FcResultMatch || v == nullptr) return {};
  return reinterpret_cast<const char*>(v);
}

int FcInt(FcPattern* p, const char* object, int fallback) {
  int v = 0;
  return FcPatternGetInteger(p, object, 0, &v) == FcResultMatch ? v : fallback;
}

// Works from general to specific: FreeType's header values first, then OS/2 values where that
// table is usable, then fallbacks for what is still missing. The order matters, as the line gap
// and the strike-out position are derived from the final cell ascent and descent.
void ReadTables(FaceEntry& e) {
  FT_Face f = e.face;
  e.unitsPerEm = f->units_per_EM > 0 ? f->units_per_EM : 2048;
  e.maxAdvance = f->max_advance_width;
  e.underlinePosition = f->underline_position;
  e.underlineThickness = f->underline_thickness;
  e.bboxXMin = static_cast<int>(f->bbox.xMin);
  e.bboxYMin = static_cast<int>(f->bbox.yMin);
  e.bboxXMax = static_cast<int>(f->bbox.xMax);
  e.bboxYMax = static_cast<int>(f->bbox.yMax);
  e.fixedPitch = FT_IS_FIXED_WIDTH(f);
  e.hasHinting = FT_IS_SFNT(f);
  e.weightClass = (f->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
  e.slanted = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  // FreeType's descender is normally negative, hence the sign change. With height 2400, ascender
  // 1900 and descender -400 the gap is 2400 - 2300 = 100.
  int hheaAscent = f->ascender, hheaDescent = -f->descender, hheaGap = f->height - (f->ascender - f->descender);
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA));
  if (hhea != nullptr) {
    hheaAscent = hhea->Ascender;
    hheaDescent = -hhea->Descender;
    hheaGap = hhea->Line_Gap;
  }
  // FreeType marks an absent OS/2 table with version 0xFFFF. A table whose ascent and descent are
  // both 0 is passed over too, as it would give a cell without height.
  if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    e.winAscent = os2->usWinAscent;
    e.winDescent = os2->usWinDescent;
    e.avgCharWidth = os2->xAvgCharWidth;
    e.strikeoutPosition = os2->yStrikeoutPosition;
    if (os2->usWeightClass >= 1 && os2->usWeightClass <= 1000) e.weightClass = os2->usWeightClass;
    // Bit 0 of fsSelection is italic and bit 9 oblique; either one means the design already
    // slants.
    if (os2->fsSelection & ((1u << 0) | (1u << 9))) e.slanted = true;
    e.strikeoutThickness = os2->yStrikeoutSize;
    // The high byte holds the class and the low byte the subclass, so 0x0502 gives class 5, which
    // counts as serif.
    int family = os2->sFamilyClass >> 8;
    e.serif = (family >= 1 && family <= 7);
  } else {
    e.winAscent = hheaAscent;
    e.winDescent = hheaDescent;
  }
  // Last resort for a cell without height: split the em 4 to 1, so 2048 units give 1638 above and
  // 409 below the baseline.
  if (e.winAscent + e.winDescent <= 0) {
    e.winAscent = e.unitsPerEm * 4 / 5;
    e.winDescent = e.unitsPerEm / 5;
  }
  // External leading: the line gap beyond what the cell already covers.
  e.lineGap = std::max(0, hheaGap - ((e.winAscent + e.winDescent) - (hheaAscent + hheaDescent)));
  if (e.avgCharWidth <= 0) {
    // No OS/2 average: the mean advance of the lower-case letters.
    long sum = 0;
    int count = 0;
    for (FT_ULong c = 'a'; c <= 'z'; ++c) {
      FT_UInt g = FT_Get_Char_Index(f, c);
      FT_Fixed adv = 0;
      // FT_LOAD_NO_SCALE returns the advance in font units, like the other fields, and needs no
      // size to be set. Letters without a glyph count in neither the sum nor the divisor.
      if (g != 0 && FT_Get_Advance(f, g, FT_LOAD_NO_SCALE, &adv) == 0) {
        sum += adv;
        ++count;
      }
    }
    e.avgCharWidth = count > 0 ? static_cast<int>(sum / count) : e.unitsPerEm / 2;
  }
  if (e.strikeoutThickness <= 0) e.strikeoutThickness = std::max(1, e.underlineThickness);
  if (e.strikeoutPosition <= 0) e.strikeoutPosition = e.winAscent / 3;
  if (e.underlineThickness <= 0) e.underlineThickness = std::max(1, e.unitsPerEm / 20);
  // The stroke must lie below the baseline, so zero or a positive value is replaced by a tenth of
  // the em: -204 for 2048 units.
  if (e.underlinePosition >= 0) e.underlinePosition = -e.unitsPerEm / 10;
  // Characters of the Basic Multilingual Plane the face maps.
  FT_UInt gi = 0;
  FT_ULong c = FT_Get_First_Char(f, &gi);
  bool any = false;
  WCHAR first = 0xFFFF, last = 0;
  // FreeType reports the end of the charmap with glyph index 0. Codes come in ascending order, so
  // the walk can stop at the first one above 0xFFFF, and the casts to WCHAR lose nothing.
  while (gi != 0 && c <= 0xFFFF) {
    any = true;
    first = std::min<WCHAR>(first, static_cast<WCHAR>(c));
    last = std::max<WCHAR>(last, static_cast<WCHAR>(c));
    c = FT_Get_Next_Char(f, c, &gi);
  }
  if (any) {
    e.firstChar = first;
    e.lastChar = last;
  }
}

// Loads a face once per file and index, since one collection file can hold several faces. The
// registry keeps ownership of the returned pointer. On a repeated call the families argument is
// ignored and the names from the first load stay.
FaceEntry* LoadFace(const std::string& file, int index, std::vector<std::string> families) {
  Registry& r = Reg();
  auto key = std::make_pair(file, index);
  auto it = r.faces.find(key);
  if (it != r.faces.end()) return it->second.get();
  FT_Face face = nullptr;
  if (FT_New_Face(Library(), file.c_str(), index, &face) != 0 || face == nullptr) return nullptr;
  // A bitmap-only face has no outlines to scale. It is released here because no registry entry
  // will own it.
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return nullptr;
  }
  // Must precede ReadTables, which looks up letters and walks character codes through the selected
  // charmap.
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  auto e = std::make_unique<FaceEntry>();
  e->face = face;
  e->file = file;
  e->index = index;
  e->families = std::move(families);
  if (e->families.empty() && face->family_name != nullptr) e->families.push_back(face->family_name);
  ReadTables(*e);
  FaceEntry* raw = e.get();
  r.faces.emplace(key, std::move(e));
  return raw;
}

// Asks fontconfig for the closest scalable font, which may belong to another family than the one
// requested. The entry stays null when fontconfig fails, names no file or the file does not load.
FaceMatch DoMatch(const std::string& family, bool bold, bool italic) {
  FaceMatch out;
  if (!FcReady()) return out;
  FcPattern* p = FcPatternCreate();
  if (p == nullptr) return out;
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(p, FC_SCALABLE, FcTrue);
  // FcFontMatch expects a pattern that has been through both the configuration's rules and the
  // default values; without them the choice can be wrong.
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult res = FcResultNoMatch;
  FcPattern* m = FcFontMatch(nullptr, p, &res);
  FcPatternDestroy(p);
  if (m == nullptr) return out;
  std::string file = FcString(m, FC_FILE);
  int index = FcInt(m, FC_INDEX, 0);
  std::vector<std::string> families;
  for (int i = 0;; ++i) {
    std::string f = FcString(m, FC_FAMILY, i);
    if (f.empty()) break;
    families.push_back(f);
  }
  FcPatternDestroy(m);
  if (file.empty()) return out;
  out.entry = LoadFace(file, index, families);
  if (out.entry == nullptr) return out;
  // Starts with the primary name, then prefers the listed name equal to the request in any case. A
  // request for "dejavu sans condensed" on a face listing "DejaVu Sans" and "DejaVu Sans
  // Condensed" thus reports the second.
  out.family = out.entry->families.empty() ? family : out.entry->families.front();
  for (const std::string& f : out.entry->families) {
    if (Lower(f) == Lower(family)) out.family = f;
  }
  // fontconfig reports the requested style for synthesised faces: judge by the file's own tables.
  out.synthBold = bold && out.entry->weightClass < 600;
  // A design that already slants is left alone, so it is not slanted twice.
  out.synthItalic = italic && !out.entry->slanted;
  return out;
}

}  // namespace

FT_Library Library() {
  Registry& r = Reg();
  if (r.library == nullptr) FT_Init_FreeType(&r.library);
  return r.library;
}

std::string ToUtf8(const std::u16string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::uint32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
      // second unit is consumed here as well.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      // A surrogate without its partner has no UTF-8 form, so the replacement character stands in
      // for it.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // The lead byte takes the bits above the low six, and the next byte the rest: U+00E9 becomes
      // C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string FromUtf8(const std::string& s) {
  std::u16string out;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    std::uint32_t c = 0xFFFD;
    // The lead byte's high bits give the sequence length. 0 marks a byte that cannot start one,
    // such as a stray continuation byte.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      ++i;
    } else {
      c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
      bool ok = true;
      for (int k = 1; k < len; ++k) {
        unsigned char t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) ok = false;
        c = (c << 6) | (t & 0x3F);
      }
      // After a malformed sequence only the lead byte is skipped, so a good character behind it
      // survives: C3 41 gives U+FFFD and then "A".
      i += ok ? len : 1;
      if (!ok || c > 0x10FFFF) c = 0xFFFD;
    }
    if (c >= 0x10000) {
      // Leaves a 20-bit value to split over two surrogates: 0x1F600 becomes 0xF600, giving D83D
      // and DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// Uses FcFontList, which returns only fonts matching the pattern, whereas the matching in DoMatch
// settles for the nearest one. An empty result therefore does tell that the family is absent.
std::string InstalledFamily(const std::string& family) {
  if (family.empty() || !FcReady()) return {};
  Registry& r = Reg();
  std::string key = Lower(family);
  auto it = r.installed.find(key);
  if (it != r.installed.end()) return it->second;
  std::string found;
  FcPattern* p = FcPatternCreate();
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
  if (p != nullptr && os != nullptr) {
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    FcFontSet* set = FcFontList(nullptr, p, os);
    if (set != nullptr) {
      // The family as the font spells it.
      for (int i = 0; i < set->nfont && found.empty(); ++i) {
        for (int k = 0;; ++k) {
          std::string f = FcString(set->fonts[i], FC_FAMILY, k);
          if (f.empty()) break;
          if (Lower(f) == key) {
            found = f;
            break;
          }
        }
      }
      FcFontSetDestroy(set);
    }
  }
  if (os != nullptr) FcObjectSetDestroy(os);
  if (p != nullptr) FcPatternDestroy(p);
  // Misses are stored too, so an unknown name costs one listing per registry. A family installed
  // later is not noticed once its miss is stored.
  r.installed.emplace(key, found);
  return found;
}

FaceMatch MatchFace(const std::string& family, bool bold, bool italic) {
  Registry& r = Reg();
  // Style is part of the key: "Tahoma" in bold italic gives "tahoma|bi", in regular "tahoma|r".
  std::string key = Lower(family) + (bold ? "|b" : "|r") + (italic ? "i" : "");
  auto it = r.matches.find(key);
  if (it != r.matches.end()) return it->second;
  FaceMatch m = DoMatch(family, bold, italic);
  // The default family is tried only if it was not the one that just failed. Its match is then
  // stored under the name first asked for.
  if (m.entry == nullptr && Lower(family) != Lower(kDefaultFamily)) m = DoMatch(kDefaultFamily, bold, italic);
  // Failures are not stored, so a later call tries fontconfig again.
  if (m.entry != nullptr) r.matches.emplace(key, m);
  return m;
}

}  // namespace font

// The rules run in order and the first hit wins, so a face in the table is replaced even if a font
// of that name is installed. " Arial Cyr " is trimmed and lower-cased, misses the table, loses "
// cyr" and then finds "arial", giving the narrow family.
std::string SubstituteFaceName(const std::u16string& faceName) {
  std::string name = font::Trim(font::ToUtf8(faceName));
  if (name.empty()) return font::kDefaultFamily;
  std::string lower = font::Lower(name);
  if (const char* f = font::LookUpTable(lower)) return f;
  for (const char* suffix : font::kCodePageSuffixes) {
    if (font::EndsWith(lower, suffix)) {
      std::string base = lower.substr(0, lower.size() - std::string(suffix).size());
      // A base name the table does not know falls through, and the later rules see the full name
      // with its suffix.
      if (const char* f = font::LookUpTable(base)) return f;
    }
  }
  // Other faces of that world: the Arial family is narrow, the rest plain.
  if (lower.rfind("arial", 0) == 0) return font::kNarrowFamily;
  std::string installed = font::InstalledFamily(name);
  if (!installed.empty()) return installed;
  return font::kDefaultFamily;
}

}  // namespace gdi
