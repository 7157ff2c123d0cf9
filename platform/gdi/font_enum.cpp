// The installed font families, for EnumFontFamiliesW.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/font_internal.h"

namespace gdi {
namespace {

// Lists the installed scalable font families with a sample LOGFONTW and metrics for use in
// enumeration. Names come from fontconfig as UTF-8, are turned into UTF-16, sorted without regard
// to ASCII case and stripped of duplicates. Build then resolves a name through GetFont, so the
// metrics are those of a face that really loaded. FontFamilies runs this on its first call and
// hands out the same list afterwards.
std::vector<std::string> ScalableFamilyNames() {
  std::vector<std::string> names;
  if (FcInit() != FcTrue) return names;
  FcPattern* p = FcPatternCreate();
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
  if (p != nullptr && os != nullptr) {
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    if (FcFontSet* set = FcFontList(nullptr, p, os)) {
      for (int i = 0; i < set->nfont; ++i) {
        FcChar8* v = nullptr;
        // A font can carry several family names; k walks them until fontconfig reports no further
        // value. The string belongs to the pattern, so it is copied before the set is destroyed.
        for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &v) == FcResultMatch; ++k) {
          if (v != nullptr) names.emplace_back(reinterpret_cast<const char*>(v));
        }
      }
      FcFontSetDestroy(set);
    }
  }
  if (os != nullptr) FcObjectSetDestroy(os);
  if (p != nullptr) FcPatternDestroy(p);
  return names;
}

bool LessNoCase(const std::u16string& a, const std::u16string& b) {
  auto low = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char16_t x, char16_t y) { return low(x) < low(y); });
}

std::vector<FontFamilyInfo> Build() {
  std::vector<std::u16string> names;
  for (const std::string& n : ScalableFamilyNames()) {
    std::u16string w = font::FromUtf8(n);
    // A face name must fit LOGFONTW with its terminating zero to be chosen again.
    if (w.empty() || w.size() >= LF_FACESIZE) continue;
    names.push_back(std::move(w));
  }
  std::sort(names.begin(), names.end(), LessNoCase);
  // std::unique drops neighbours only, so it depends on the sort above using the same order. Two
  // names are equal when neither sorts before the other.
  names.erase(std::unique(names.begin(), names.end(),
                          [](const std::u16string& a, const std::u16string& b) {
                            return !LessNoCase(a, b) && !LessNoCase(b, a);
                          }),
              names.end());
  std::vector<FontFamilyInfo> out;
  for (const std::u16string& name : names) {
    FontFamilyInfo info{};
    info.faceName = name;
    LOGFONTW& lf = info.logFont;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = kDefaultFontHeight;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = 1;  // default character set
    std::copy(name.begin(), name.end(), lf.lfFaceName);
    auto f = GetFont(lf);
    if (!f) continue;  // listed by fontconfig but not loadable
    info.metrics = f->Metrics();
    lf.lfHeight = info.metrics.height;
    lf.lfOutPrecision = 3;   // stroke precision, as outline faces report
    lf.lfClipPrecision = 2;  // stroke clipping
    lf.lfQuality = 1;        // draft
    // The metrics' bit 1 means variable pitch, while LOGFONTW uses 1 for fixed and 2 for variable:
    // 0x27 becomes 0x22.
    const bool fixed = (info.metrics.pitchAndFamily & 1) == 0;
    lf.lfPitchAndFamily = static_cast<BYTE>((fixed ? 1 : 2) | (info.metrics.pitchAndFamily & 0xF0));
    info.scalable = true;
    out.push_back(std::move(info));
  }
  return out;
}

}  // namespace

const std::vector<FontFamilyInfo>& FontFamilies() {
  // Never deleted, so the returned reference stays valid even while static destructors run.
  static const std::vector<FontFamilyInfo>* list = new std::vector<FontFamilyInfo>(Build());
  return *list;
}

}  // namespace gdi
