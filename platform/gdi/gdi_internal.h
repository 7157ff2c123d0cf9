// Objects behind the GDI handles and the state of a device context. Only the
// files of the raster engine include this.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/recording_dc.h"
#include "platform/gdi/wingdi.h"

namespace gdi::detail {

enum class Kind : std::uint8_t { Pen = 1, Brush, Font, Bitmap, DC, Icon };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;
  std::atomic<int> selectCount{0};  // DCs that hold this object (not counted for stock objects)
  bool deletePending = false;   // deleted while selected: freed when released
};

struct Pen : Object {
  Pen() : Object(Kind::Pen) {}
  int style = PS_SOLID;
  int width = 1;  // as given; below 2 draws one pixel wide
  COLORREF color = 0;
};

struct Brush : Object {
  Brush() : Object(Kind::Brush) {}
  int style = BS_SOLID;
  COLORREF color = 0;
  // BS_PATTERN: own copy of the bitmap, 0x00RRGGBB; a monochrome pattern
  // keeps 0 / 0xFFFFFF and is drawn in the DC's text and background colours.
  int patternWidth = 0;
  int patternHeight = 0;
  bool monoPattern = false;
  std::vector<std::uint32_t> pattern;
};

struct FontObj : Object {
  FontObj() : Object(Kind::Font) {}
  LOGFONTW lf{};
  // The font engine's font; null when no usable face exists (tried again on
  // the next call).
  const gdi::Font* Resolve() const;
 private:
  mutable std::shared_ptr<const gdi::Font> resolved_;
};

struct Bitmap : Object {
  Bitmap() : Object(Kind::Bitmap) {}
  int width = 0;
  int height = 0;
  int bitsPixel = 32;  // reported; plain bitmaps are 1 or 32
  bool mono = false;   // stored as 0 / 0xFFFFFF in pixels
  std::vector<std::uint32_t> pixels;  // plain bitmaps, rows top-down
  // DIB sections keep the caller-visible layout.
  bool dib = false;
  std::vector<std::uint8_t> dibStore;
  int dibStride = 0;  // bytes per row
  bool topDown = false;
  BITMAPINFOHEADER header{};
  std::vector<RGBQUAD> palette;

  // True when the pixels are a 32-bit surface the engine draws on directly.
  bool Native() const { return !dib || (bitsPixel == 32 && topDown); }
  Surface NativeSurface() {
    if (dib) return Surface{reinterpret_cast<std::uint32_t*>(dibStore.data()), width, height, dibStride / 4};
    return Surface{pixels.data(), width, height, width};
  }
  // Row y (top-down) of a DIB section.
  std::uint8_t* DibRow(int y) { return dibStore.data() + static_cast<std::size_t>(topDown ? y : height - 1 - y) * dibStride; }
  // Conversions between the DIB layout and 0x00RRGGBB rows.
  void ReadDib(std::uint32_t* out);
  void WriteDib(const std::uint32_t* in);
};

struct Icon : Object {
  Icon() : Object(Kind::Icon) {}
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> color;  // 0x00RRGGBB; black under transparent pixels
  std::vector<std::uint8_t> mask;    // 1 = transparent
};

enum class DCKind { Memory, Screen, Window };

struct DC : Object {
  DC() : Object(Kind::DC) {}
  DCKind dcKind = DCKind::Memory;
  HWND hwnd = nullptr;
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;  // memory DCs
  // The objects behind the four handles, set with them by SelectObject: a
  // selected object lives at least until it is selected out, so drawing
  // calls need not look the handles up.
  Pen* penObject = nullptr;
  Brush* brushObject = nullptr;
  FontObj* fontObject = nullptr;
  Bitmap* bitmapObject = nullptr;
  int rop2 = R2_COPYPEN;
  int fillMode = ALTERNATE;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  POINT brushOrg{0, 0};
  POINT pos{0, 0};
  // Screen and window DCs: the pixels, the origin of the DC on them and the
  // clip rectangle, fixed when the DC is made.
  bool hasTarget = false;
  Surface target{};
  POINT origin{0, 0};
  RECT targetClip{0, 0, 0, 0};
  // Band DCs (CreateBandDC): shapes are laid out for this rectangle (the
  // whole surface) and only their pixels inside targetClip are drawn.
  bool hasLayout = false;
  RECT layoutClip{0, 0, 0, 0};
  // Recording DCs: the calls are appended here; rasterising is optional.
  std::vector<DrawCall>* record = nullptr;
  bool recordOnly = false;
  int recordWidth = 0;
  int recordHeight = 0;
};

// Handle table. Handles are never reused for another object while the
// process runs long enough to matter (a generation count per slot).
// Every GDI call looks its handles up: the lookup is inline and takes no
// lock. Slots live in chunks that never move, so threads drawing at once
// (each with its own objects) may create and delete handles while others
// look theirs up; creation and deletion take the table's lock.
struct HandleSlot {
  std::atomic<Object*> object{nullptr};  // owned
  std::atomic<std::uint32_t> generation{0};
};
struct HandleTable {
  static constexpr std::uint32_t kChunkBits = 12;
  static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
  static constexpr std::uint32_t kMaxChunks = 1u << 14;
  std::atomic<HandleSlot*> chunks[kMaxChunks] = {};
  // Every lookup reads the count: it keeps a cache line to itself, away from
  // the lock that creation and deletion write.
  alignas(64) std::atomic<std::uint32_t> count{0};  // slots made
  alignas(64) std::mutex lock;
  std::vector<std::uint32_t> free;
  // Slot index of a made chunk.
  HandleSlot& Slot(std::uint32_t index) const {
    return chunks[index >> kChunkBits].load(std::memory_order_relaxed)[index & (kChunkSize - 1)];
  }
};
// The table is made before any code runs (constant initialisation: no
// guard on each lookup) and never destroyed, so that objects deleted by
// static destructors still find it.
union HandleTableStore {
  constexpr HandleTableStore() : table() {}
  ~HandleTableStore() {}
  HandleTable table;
};
inline constinit HandleTableStore gHandleTableStore;
inline HandleTable& Handles() { return gHandleTableStore.table; }
HGDIOBJ Insert(std::unique_ptr<Object> object);
inline Object* Lookup(const void* handle) {
  const std::uintptr_t v = reinterpret_cast<std::uintptr_t>(handle);
  const std::uint32_t low = static_cast<std::uint32_t>(v & 0xFFFFFFFFu);
  if (low == 0) return nullptr;
  const HandleTable& t = Handles();
  const std::uint32_t index = low - 1;
  if (index >= t.count.load(std::memory_order_acquire)) return nullptr;
  const HandleSlot& s = t.Slot(index);
  if (s.generation.load(std::memory_order_relaxed) != static_cast<std::uint32_t>(v >> 32)) return nullptr;
  return s.object.load(std::memory_order_acquire);
}
template <class T>
T* As(const void* handle, Kind kind) {
  Object* o = Lookup(handle);
  return o != nullptr && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
inline DC* AsDC(HDC h) { return As<DC>(h, Kind::DC); }
inline Pen* AsPen(HGDIOBJ h) { return As<Pen>(h, Kind::Pen); }
inline Brush* AsBrush(HGDIOBJ h) { return As<Brush>(h, Kind::Brush); }
inline FontObj* AsFont(HGDIOBJ h) { return As<FontObj>(h, Kind::Font); }
inline Bitmap* AsBitmap(HGDIOBJ h) { return As<Bitmap>(h, Kind::Bitmap); }
inline Icon* AsIcon(HICON h) { return As<Icon>(h, Kind::Icon); }
void Erase(const void* handle);
// Objects in the table (stock objects and DCs included).
std::size_t LiveObjectCount();

HGDIOBJ StockObject(int index);
HBITMAP StockBitmap();  // the 1x1 monochrome bitmap of new memory DCs

// Objects selected into a DC (never null once the DC exists).
inline Pen* DCPen(DC* dc) {
  Pen* p = dc->penObject;
  return p != nullptr ? p : AsPen(StockObject(BLACK_PEN));
}
inline Brush* DCBrush(DC* dc) {
  Brush* b = dc->brushObject;
  return b != nullptr ? b : AsBrush(StockObject(WHITE_BRUSH));
}
inline FontObj* DCFont(DC* dc) {
  FontObj* f = dc->fontObject;
  return f != nullptr ? f : AsFont(StockObject(SYSTEM_FONT));
}
// Drops one DC's hold on an object (frees it when it was deleted meanwhile).
void ReleaseSelected(HGDIOBJ h);

// A new blank bitmap; null when the size is out of range.
HBITMAP NewBitmap(int width, int height, bool mono);
// A new icon of that size, all transparent.
Icon* NewIcon(int width, int height, HICON* handle);

// The pixels a DC draws on, for the duration of one call. Bitmaps in other
// layouts (DIB sections of 1 to 24 bits) are converted to a scratch surface
// and written back when the access ends, if it wrote.
// The common part of two rectangles, empty (not inverted) when they miss.
inline RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
         a.bottom < b.bottom ? a.bottom : b.bottom};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

class Target {
 public:
  // Every drawing call makes one: the common cases, a 32-bit bitmap and a
  // window's pixels, are inline.
  Target(DC* dc, bool write) : write_(write) {
    if (dc == nullptr || dc->recordOnly) return;
    // The clip is made in a local and stored once: reading it back from the
    // members just written piecewise would stall the copy into the layout.
    RECT box;
    if (dc->dcKind == DCKind::Memory) {
      Bitmap* b = dc->bitmapObject;
      if (b == nullptr) return;
      if (b->Native()) {
        surface = b->NativeSurface();
      } else if (!Convert(b)) {
        return;
      }
      box = RECT{0, 0, b->width, b->height};
      mono = b->mono;
    } else {
      if (!dc->hasTarget) return;
      surface = dc->target;
      box = Intersect(dc->targetClip, RECT{0, 0, surface.width, surface.height});
      origin = dc->origin;
    }
    clip = box;
    layout = dc->hasLayout ? dc->layoutClip : box;
    ok = surface.pixels != nullptr && box.left < box.right && box.top < box.bottom;
  }
  ~Target() {
    if (converted_ != nullptr && write_) WriteBack();
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  bool ok = false;
  Surface surface{};
  RECT clip{0, 0, 0, 0};  // surface pixels; empty when nothing can be drawn
  // What shapes are laid out for where their pieces are cut away early (the
  // chords of curves, the parts of wide strokes): the clip, but the whole
  // surface on band DCs, so that a band gets the pixels of the whole.
  RECT layout{0, 0, 0, 0};
  POINT origin{0, 0};     // surface position of the DC's (0, 0)
  bool mono = false;

 private:
  // A bitmap of another layout, drawn on as a 32-bit copy written back at the end.
  bool Convert(Bitmap* b);
  void WriteBack();

  Bitmap* converted_ = nullptr;
  bool write_ = false;
  std::vector<std::uint32_t> scratch_;
};

// Colours in the surface format.
inline std::uint32_t ToPixel(COLORREF c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF ToColorRef(std::uint32_t p) {
  return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}
// Black or white for monochrome bitmaps, by brightness.
inline std::uint32_t ToMonoPixel(std::uint32_t p) {
  const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return (r * 30 + g * 59 + b * 11) >= 128 * 100 ? 0xFFFFFFu : 0u;
}
inline std::uint32_t PixelFor(COLORREF c, bool mono) {
  const std::uint32_t p = ToPixel(c);
  return mono ? ToMonoPixel(p) : p;
}

// A recorded call of this DC with its current state; the caller fills in
// the geometry.
gdi::DrawCall MakeCall(DC* dc, gdi::DrawOp op);

// Screen settings read from the environment.
const ScreenMetrics& Screen();
// The screen settings FWR_SCREEN ("480x640") and FWR_DPI ("192") give; null,
// malformed or out-of-range values leave the defaults (240x320, 96 dpi).
ScreenMetrics ParseScreenSettings(const char* screen, const char* dpi);

}  // namespace gdi::detail
