// Fonts from LOGFONTW: sizes, metrics, advances and the font caches.
#include "platform/gdi/font_engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <list>
#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

#include "platform/gdi/font_internal.h"

namespace gdi {
namespace font {
namespace {

// Turns a LOGFONTW into a shared Font and answers measuring and drawing calls on it. GetFont
// normalises the description, looks it up in a least-recently-used cache, and on a miss matches a
// face, works out the em size, gets a SizedFace and builds a FontImpl, to which Font forwards.
// SizedFace holds one FreeType size of a face and the character advances at that size, and may
// serve several fonts. The caches belong to the calling thread and are reached through St(); only
// the antialias and hidden-faces settings are shared, as atomics. Fonts register themselves with
// their thread's State so that one byte budget can cover the glyphs of them all.
constexpr long kMaxPixelSize = 16384;      // largest em or cell height made
constexpr double kHintedMaxEm = 256.0;     // larger sizes are drawn from unhinted outlines
// Fonts kept per thread; beyond this GetFont drops the least recently used. A dropped font lives
// on while a caller still holds its shared_ptr.
constexpr std::size_t kFontCacheSize = 256;


// A font's description as the cache key: its bytes, after normalising.
struct FontKey {
  unsigned char bytes[sizeof(LOGFONTW)];
  // Takes the raw bytes, so the description must have gone through Normalised first: leftovers
  // after the name's terminator would make equal fonts compare as different.
  explicit FontKey(const LOGFONTW& lf) { std::memcpy(bytes, &lf, sizeof bytes); }
  bool operator==(const FontKey& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
};
struct FontKeyHash {
  std::size_t operator()(const FontKey& k) const {
    // FNV-1a over 32-bit words (the description is a whole number of them).
    static_assert(sizeof(LOGFONTW) % 4 == 0);
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < sizeof k.bytes; i += 4) {
      std::uint32_t w;
      std::memcpy(&w, k.bytes + i, 4);
      h = (h ^ w) * 0x100000001b3ull;
    }
    // Folds the high bits into the low ones, since a multiplication carries changes upwards only
    // and a table may pick its bucket from the low bits.
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

// The index holds iterators into the list, which stay valid when other entries are moved or
// erased. Both must change together: an entry erased from the list alone would leave a dangling
// iterator.
struct FontCache {
  using Entry = std::pair<FontKey, std::shared_ptr<const Font>>;
  std::list<Entry> lru;  // most recent first
  std::unordered_map<FontKey, std::list<Entry>::iterator, FontKeyHash> index;
};

// Settings shared by every thread.
std::atomic<bool> gAntialias{true};
// While set, GetFont finds no face for a description it has not cached; fonts already cached are
// still returned.
std::atomic<bool> gFacesHidden{false};

// The caches of one thread: FreeType faces may not be used by two threads
// at once, so each drawing thread has its own faces, fonts and glyphs.
struct State {
  FontCache fonts;
  // Weak, so that a size lives only as long as some font uses it; GetSizedFace removes the expired
  // entries as it scans.
  std::vector<std::pair<SizeKey, std::weak_ptr<SizedFace>>> sizes;
  // Raw pointers, kept valid by the FontImpl constructor adding itself and the destructor removing
  // itself.
  std::unordered_set<const FontImpl*> live;
  // Running total for the glyphs of all live fonts, checked against kGlyphCacheBudget in
  // ReserveGlyphBytes.
  std::size_t glyphBytes = 0;
  FontCacheStats stats{};
};

// The caches of a thread and its face registry. Kept to the end of the
// process (fonts may be released by static destructors): those of a thread
// that ends wait for the next thread that draws text.
struct ThreadCaches {
  State* state = nullptr;
  void* registry = nullptr;
};

struct Spares {
  std::mutex lock;
  std::vector<ThreadCaches> caches;
};

// Allocated once and never deleted, so a thread that ends during process shutdown still finds the
// lock and the list.
Spares& Spare() {
  static auto* spares = new Spares;
  return *spares;
}

thread_local ThreadCaches tCaches;

// Hands the caches of a thread that ends to the spares. The main thread
// keeps its own: static destructors may still use them.
struct CachesReturn {
  ~CachesReturn() {
    Spares& spares = Spare();
    const std::lock_guard<std::mutex> hold(spares.lock);
    spares.caches.push_back(tCaches);
    // Cleared once handed over, so this thread cannot go on using a state that another thread may
    // already have taken.
    tCaches = ThreadCaches{};
  }
};

// On Linux the first thread's id equals the process id.
bool IsMainThread() { return static_cast<pid_t>(syscall(SYS_gettid)) == getpid(); }

// Finds the calling thread's caches, on first use adopting a spare set, with its fonts and faces
// still warm, before making a new one. The lock covers only the spares; the adopted state then
// belongs to this thread alone and needs none.
ThreadCaches& Caches() {
  if (tCaches.state == nullptr) {
    {
      Spares& spares = Spare();
      const std::lock_guard<std::mutex> hold(spares.lock);
      if (!spares.caches.empty()) {
        tCaches = spares.caches.back();
        spares.caches.pop_back();
      }
    }
    if (tCaches.state == nullptr) tCaches.state = new State();
    if (!IsMainThread()) {
      // Constructed the first time a thread gets here, which is what registers its destructor to
      // run at thread exit. Threads that never touch fonts hand nothing back.
      thread_local CachesReturn handBack;
      (void)handBack;
    }
  }
  return tCaches;
}

State& St() { return *Caches().state; }

// Zeroes everything after the first null in the face name and forces a terminator in the last
// slot. A name buffer holding "Arial", a null and then "xyz" thus gives the same key as one padded
// with zeros.
LOGFONTW Normalised(const LOGFONTW& lf) {
  LOGFONTW out;
  std::memcpy(&out, &lf, sizeof out);
  bool end = false;
  for (WCHAR& c : out.lfFaceName) {
    if (end) c = 0;
    if (c == 0) end = true;
  }
  out.lfFaceName[LF_FACESIZE - 1] = 0;
  return out;
}

std::u16string FaceName(const LOGFONTW& lf) {
  std::u16string s;
  for (WCHAR c : lf.lfFaceName) {
    if (c == 0) break;
    s += c;
  }
  return s;
}

}  // namespace

// Returned by reference so the caller can store its pointer here; the registry then travels with
// the caches to the next thread that adopts them.
void*& ThreadRegistry() { return Caches().registry; }

void RegisterFont(const FontImpl* f) { St().live.insert(f); }

// Works on the calling thread's State, so a font has to be released where that same State is in
// use. The subtraction is capped because the total is unsigned and would wrap below zero.
void UnregisterFont(const FontImpl* f, std::size_t bytes) {
  State& s = St();
  s.live.erase(f);
  s.glyphBytes -= std::min(bytes, s.glyphBytes);
}

// Call before storing the glyph: when the budget would be exceeded, every live font of the thread
// is emptied, the caller's own included, so no reference to a cached glyph may be held across this
// call. A request larger than the whole budget is still accepted after the flush.
void ReserveGlyphBytes(std::size_t bytes) {
  State& s = St();
  if (s.glyphBytes + bytes > kGlyphCacheBudget) {
    for (const FontImpl* f : s.live) f->ClearGlyphs();
    s.glyphBytes = 0;
  }
  s.glyphBytes += bytes;
}

void ReleaseGlyphBytes(std::size_t bytes) {
  State& s = St();
  s.glyphBytes -= std::min(bytes, s.glyphBytes);
}

void CountGlyphRender() { ++St().stats.glyphRenders; }
void CountGlyphHit() { ++St().stats.glyphHits; }
void CountGlyphHits(long long n) { St().stats.glyphHits += static_cast<std::uint64_t>(n); }

// ---- SizedFace ----

SizedFace::SizedFace(FaceEntry* entry, long emX64, long emY64, bool synthBold, bool hinted)
    : entry_(entry), emX64_(emX64), emY64_(emY64), hinted_(hinted) {
  // A size object of its own lets several SizedFaces share one FreeType face. On either failure
  // the constructor returns before size_ is set, and GetSizedFace discards the object through
  // Ok().
  FT_Size size = nullptr;
  if (FT_New_Size(entry->face, &size) != 0) return;
  // FT_Set_Char_Size changes the face's active size, so the new one must be activated first or
  // another SizedFace would be resized.
  FT_Activate_Size(size);
  // At 72 dpi a point is a pixel, so the 26.6 values are pixels times 64: a 12 pixel em is passed
  // as 768.
  if (FT_Set_Char_Size(entry->face, emX64, emY64, 72, 72) != 0) {
    FT_Done_Size(size);
    return;
  }
  size_ = size;
  // Pixels per font unit: a 16 pixel em on a 2048-unit face gives 1024 / 64 / 2048 = 0.0078125.
  scaleX_ = emX64 / 64.0 / entry->unitsPerEm;
  scaleY_ = emY64 / 64.0 / entry->unitsPerEm;
  // Emboldening grows with the em, one pixel per 24 and at least one: a 48 pixel em gets 2.
  if (synthBold) boldPx_ = std::max(1, RoundInt(emY64 / 64.0 / 24.0));
}

SizedFace::~SizedFace() {
  if (size_ != nullptr) FT_Done_Size(size_);
}

void SizedFace::Activate() const { FT_Activate_Size(size_); }

// Splits the 16-bit character into a page of 256 and a slot, allocating pages on first use: U+0416
// is slot 0x16 of page 4.
SizedFace::Page& SizedFace::PageFor(WCHAR ch) const {
  auto& p = pages_[ch >> 8];
  if (!p) {
    p = std::make_unique<Page>();
    p->known.fill(false);
  }
  return *p;
}

void SizedFace::Fill(Page& p, unsigned slot, WCHAR ch) const {
  FT_UInt g = FT_Get_Char_Index(entry_->face, ch);
  FT_Fixed adv = 0;
  // The face may have been left at another SizedFace's size, and the advance depends on the active
  // one.
  Activate();
  FT_Int32 flags = FT_LOAD_NO_BITMAP | (hinted_ ? FT_LOAD_DEFAULT : FT_LOAD_NO_HINTING);
  if (FT_Get_Advance(entry_->face, g, flags, &adv) != 0) adv = 0;
  // Rounds 16.16 fixed point to whole pixels: 0x78000 (7.5) plus 0x8000 is 0x80000, giving 8.
  long px = static_cast<long>((adv + 0x8000) >> 16);
  p.advance[slot] = static_cast<std::int32_t>(std::clamp<long>(px + boldPx_, 0, 1 << 24));
  // A character the face lacks gets index 0 from FreeType and is cached like the others, so it is
  // not looked up again.
  p.glyph[slot] = g;
  p.known[slot] = true;
}

FT_UInt SizedFace::GlyphIndex(WCHAR ch) const {
  Page& p = PageFor(ch);
  unsigned slot = ch & 0xFF;
  if (!p.known[slot]) Fill(p, slot, ch);
  return p.glyph[slot];
}

int SizedFace::FirstAdvance(WCHAR ch) const {
  Page& p = PageFor(ch);
  unsigned slot = ch & 0xFF;
  if (!p.known[slot]) Fill(p, slot, ch);
  return p.advance[slot];
}

std::shared_ptr<SizedFace> GetSizedFace(const SizeKey& key) {
  State& s = St();
  for (auto it = s.sizes.begin(); it != s.sizes.end();) {
    if (it->second.expired()) {
      it = s.sizes.erase(it);
      continue;
    }
    // Returns at the first match, so expired entries further on stay until a later scan passes
    // them.
    if (it->first == key) return it->second.lock();
    ++it;
  }
  auto sized = std::make_shared<SizedFace>(key.entry, key.emX64, key.emY64, key.synthBold, key.hinted);
  // A failed size is not stored, so the next request tries again.
  if (!sized->Ok()) return nullptr;
  s.sizes.emplace_back(key, sized);
  return sized;
}

}  // namespace font

// ---- FontImpl ----

FontImpl::FontImpl(const LOGFONTW& lf, std::shared_ptr<font::SizedFace> sized, const font::FaceMatch& match)
    : log_(lf), sized_(std::move(sized)), family_(match.family), synthItalic_(match.synthItalic) {
  const font::FaceEntry& e = *match.entry;
  // Brings the angle, in tenths of a degree, into 0 to 3599: -900 becomes 2700 and 4500 becomes
  // 900.
  int esc = static_cast<int>(static_cast<long long>(lf.lfEscapement) % 3600);
  if (esc < 0) esc += 3600;
  escapement_ = esc;
  rightAngle_ = esc % 900 == 0;
  // Quarter turns get exact values, as std::cos of a rounded pi/2 is not quite zero and would skew
  // upright and sideways text.
  switch (esc) {
    case 0: cos_ = 1; sin_ = 0; break;
    case 900: cos_ = 0; sin_ = 1; break;
    case 1800: cos_ = -1; sin_ = 0; break;
    case 2700: cos_ = 0; sin_ = -1; break;
    default: {
      double a = esc * (3.14159265358979323846 / 1800.0);
      cos_ = std::cos(a);
      sin_ = std::sin(a);
    }
  }

  // Cell: a positive height is the cell, a negative one the em, 0 the default cell.
  const int cellUnits = e.winAscent + e.winDescent;
  FontMetrics m{};
  long long h = lf.lfHeight;
  double em;
  // Example with 2048 units per em, winAscent 1854 and winDescent 434: height 20 gives an em of
  // 17.9, ascent 16, descent 4 and internal leading 2. Descent is the remainder, so the cell is
  // exactly the height asked for.
  if (h >= 0) {
    long cell = h == 0 ? kDefaultFontHeight : static_cast<long>(std::min<long long>(h, font::kMaxPixelSize));
    em = static_cast<double>(cell) * e.unitsPerEm / cellUnits;
    m.height = static_cast<int>(cell);
    m.ascent = std::clamp(font::RoundInt(static_cast<double>(cell) * e.winAscent / cellUnits), 0, m.height);
    m.descent = m.height - m.ascent;
    m.internalLeading = std::max(0, m.height - font::RoundInt(em));
  } else {
    // With the same face, height -16 gives ascent 14, descent 3, so a 17 pixel cell with internal
    // leading 1. The cell follows from the em here, not the reverse.
    long emPx = static_cast<long>(std::min<long long>(-h, font::kMaxPixelSize));
    em = static_cast<double>(emPx);
    m.ascent = font::RoundInt(em * e.winAscent / e.unitsPerEm);
    m.descent = font::RoundInt(em * e.winDescent / e.unitsPerEm);
    m.height = std::max(1, m.ascent + m.descent);
    m.internalLeading = std::max(0, m.height - static_cast<int>(emPx));
  }
  const double sx = sized_->ScaleX(), sy = sized_->ScaleY();
  const int bold = sized_->BoldPx();
  m.externalLeading = font::RoundInt(e.lineGap * sy);
  m.aveCharWidth = std::max(1, font::RoundInt(e.avgCharWidth * sx) + bold);
  m.maxCharWidth = std::max(m.aveCharWidth, font::RoundInt(e.maxAdvance * sx) + bold);
  m.weight = lf.lfWeight == 0 ? FW_NORMAL : std::clamp(static_cast<int>(lf.lfWeight), 1, 1000);
  m.italic = lf.lfItalic != 0;
  m.underline = lf.lfUnderline != 0;
  m.overhang = 0;
  m.emHeight = std::max(1, font::RoundInt(em));
  m.firstChar = e.firstChar;
  m.lastChar = e.lastChar;
  m.defaultChar = e.firstChar;
  m.breakChar = 0x20;
  // GDI's quirk: the low bit set means a variable pitch. Outline and TrueType bits, then the family.
  m.pitchAndFamily = static_cast<BYTE>((e.fixedPitch ? 0 : 1) | 2 | 4 | (e.fixedPitch ? 0x30 : e.serif ? 0x10 : 0x20));
  metrics_ = m;

  // Underline and strike-out strokes, kept inside the cell where they fit.
  underlineThick_ = std::max(1, font::RoundInt(e.underlineThickness * sy));
  // The position is negative below the baseline and taken as the middle of the stroke: 3 pixels
  // down and 2 thick starts at 2.
  underlineTop_ = std::max(0, font::RoundInt(-e.underlinePosition * sy - underlineThick_ / 2.0));
  // Moves the stroke up when it would leave the cell: with descent 4, a start of 3 and thickness 2
  // becomes a start of 2.
  if (underlineTop_ + underlineThick_ > m.descent) underlineTop_ = std::max(0, m.descent - underlineThick_);
  strikeThick_ = std::max(1, font::RoundInt(e.strikeoutThickness * sy));
  strikeTop_ = font::RoundInt(e.strikeoutPosition * sy) + strikeThick_;

  // Farthest ink from a glyph origin, for skipping glyphs far outside the clip.
  double reach = 0;
  const double xs[2] = {e.bboxXMin * sx, e.bboxXMax * sx};
  const double ys[2] = {e.bboxYMin * sy, e.bboxYMax * sy};
  for (double bx : xs) {
    for (double by : ys) {
      // The slant moves a point sideways in proportion to its height, so it is applied to each
      // corner before measuring. A distance from the origin holds at any escapement.
      double x = bx + (synthItalic_ ? font::kItalicSlant * by : 0.0);
      reach = std::max(reach, std::hypot(x, by));
    }
  }
  reach_ = reach + bold + 4.0;
  font::RegisterFont(this);
}

FontImpl::~FontImpl() { font::UnregisterFont(this, glyphBytes_); }

// Leaves the thread's total alone; ReserveGlyphBytes and ClearFontCaches reset it themselves after
// emptying all live fonts.
std::size_t FontImpl::ClearGlyphs() const {
  std::size_t freed = glyphBytes_;
  recent_.fill(Recent{});
  glyphs_.clear();
  glyphBytes_ = 0;
  return freed;
}

double FontImpl::RunPen(const WCHAR* text, int n, const int* dx) const {
  long long pen = 0;
  // Given spacings replace the font's advances entirely, so text is not read when dx is set.
  for (int i = 0; i < n; ++i) pen += dx != nullptr ? dx[i] : Advance(text[i]);
  return static_cast<double>(pen);
}

void FontImpl::CellBox(const WCHAR* text, int n, const int* dx, double cx[4], double cy[4]) const {
  const double w = (n > 0 && (text != nullptr || dx != nullptr)) ? RunPen(text, n, dx) : 0.0;
  const double h = metrics_.height;
  // Along the baseline (cos, -sin) and down the cell (sin, cos), on a y-down surface.
  const double u[4] = {0, w, w, 0};
  const double v[4] = {0, 0, h, h};
  for (int i = 0; i < 4; ++i) {
    // At 900 (cos 0, sin 1) the corner (w, 0) lands at (0, -w), so the text runs upwards, and (0,
    // h) lands at (h, 0).
    cx[i] = u[i] * cos_ + v[i] * sin_;
    cy[i] = -u[i] * sin_ + v[i] * cos_;
  }
}

// ---- Font ----

Font::Font(std::unique_ptr<FontImpl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;
const LOGFONTW& Font::Log() const { return impl_->Log(); }
const FontMetrics& Font::Metrics() const { return impl_->Metrics(); }
int Font::Advance(WCHAR ch) const { return impl_->Advance(ch); }
bool Font::HasGlyph(WCHAR ch) const { return impl_->HasGlyph(ch); }
const std::string& Font::FaceFamily() const { return impl_->Family(); }
int Font::EscapementTenths() const { return impl_->Escapement(); }

int Font::Extent(const WCHAR* text, int n) const {
  if (text == nullptr || n <= 0) return 0;
  long long sum = 0;
  for (int i = 0; i < n; ++i) {
    sum += impl_->Advance(text[i]);
    // Saturates instead of overflowing the int result on very long text.
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  }
  return static_cast<int>(sum);
}

void Font::Draw(const Surface& s, int x, int y, const WCHAR* text, int n, COLORREF color, const RECT* clip,
                const int* dx) const {
  impl_->Draw(s, x, y, text, n, color, clip, dx);
}

void Font::CellBox(const WCHAR* text, int n, const int* dx, double cornersX[4], double cornersY[4]) const {
  impl_->CellBox(text, n, dx, cornersX, cornersY);
}

// ---- the caches ----

std::shared_ptr<const Font> GetFont(const LOGFONTW& lfIn) {
  font::State& st = font::St();
  ++st.stats.fontLookups;
  const LOGFONTW lf = font::Normalised(lfIn);
  const font::FontKey key(lf);
  auto& cache = st.fonts;
  auto hit = cache.index.find(key);
  if (hit != cache.index.end()) {
    // Splicing moves the node without copying it, so the iterator stored in the index stays right.
    cache.lru.splice(cache.lru.begin(), cache.lru, hit->second);
    return hit->second->second;
  }

  const bool bold = lf.lfWeight >= 600;
  const bool italic = lf.lfItalic != 0;
  font::FaceMatch match = font::gFacesHidden.load(std::memory_order_relaxed)
                              ? font::FaceMatch{}
                              : font::MatchFace(SubstituteFaceName(font::FaceName(lf)), bold, italic);
  // Failures are not cached, so the same description can succeed later, for instance once faces
  // are no longer hidden.
  if (match.entry == nullptr) return nullptr;
  const font::FaceEntry& e = *match.entry;

  long long h = lf.lfHeight;
  double em;
  // Must stay in step with the em computed in the FontImpl constructor, or the reported metrics
  // would not fit the glyphs drawn.
  if (h >= 0) {
    long cell = h == 0 ? kDefaultFontHeight : static_cast<long>(std::min<long long>(h, font::kMaxPixelSize));
    em = static_cast<double>(cell) * e.unitsPerEm / (e.winAscent + e.winDescent);
  } else {
    em = static_cast<double>(std::min<long long>(-h, font::kMaxPixelSize));
  }
  long emY64 = std::clamp<long>(std::lround(em * 64.0), 64, font::kMaxPixelSize * 64);
  long emX64 = emY64;
  // A width asks for an average character width and stretches only the horizontal em; its sign is
  // ignored. Width 10 on a face of 2048 units per em averaging 1024 gives a 20 pixel em, 1280 in
  // 26.6.
  if (lf.lfWidth != 0 && e.avgCharWidth > 0) {
    double w = std::fabs(static_cast<double>(lf.lfWidth));
    emX64 = std::clamp<long>(std::lround(w * e.unitsPerEm / e.avgCharWidth * 64.0), 64, font::kMaxPixelSize * 64 * 4);
  }
  const bool hinted = e.hasHinting && emY64 <= static_cast<long>(font::kHintedMaxEm * 64);
  auto sized = font::GetSizedFace(font::SizeKey{match.entry, emX64, emY64, match.synthBold, hinted});
  if (!sized) return nullptr;

  auto f = std::make_shared<const Font>(std::make_unique<FontImpl>(lf, std::move(sized), match));
  ++st.stats.fontCreations;
  cache.lru.emplace_front(key, f);
  cache.index[key] = cache.lru.begin();
  // The index entry goes first, because its key is read from the list node that pop_back destroys.
  while (cache.lru.size() > font::kFontCacheSize) {
    cache.index.erase(cache.lru.back().first);
    cache.lru.pop_back();
  }
  return f;
}

void SetTextAntialias(bool on) { font::gAntialias.store(on, std::memory_order_relaxed); }
void SetFacesHidden(bool on) { font::gFacesHidden.store(on, std::memory_order_relaxed); }
namespace {
thread_local bool tAntialiasOff = false;
}  // namespace
// The thread's switch can only turn antialiasing off; it cannot override a global setting that is
// off.
bool GetTextAntialias() { return !tAntialiasOff && font::gAntialias.load(std::memory_order_relaxed); }
void SetThreadTextAntialiasOff(bool off) { tAntialiasOff = off; }

void ClearFontCaches() {
  font::State& st = font::St();
  // Dropping the cached fonts first lets those nobody else holds unregister themselves; the loop
  // below then empties the glyphs of the fonts callers still hold.
  st.fonts.lru.clear();
  st.fonts.index.clear();
  for (const FontImpl* f : st.live) f->ClearGlyphs();
  st.glyphBytes = 0;
}

// Reports the calling thread's caches only, including counts made by an earlier thread whose State
// it adopted.
FontCacheStats GetFontCacheStats() {
  FontCacheStats out = font::St().stats;
  out.glyphCacheBytes = font::St().glyphBytes;
  return out;
}

}  // namespace gdi
