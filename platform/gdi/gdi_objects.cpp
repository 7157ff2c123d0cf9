// GDI objects: the handle table, stock objects, pens, brushes and fonts,
// selection into device contexts and deletion.
#include <cstring>
#include <new>

#include "platform/gdi/gdi_internal.h"

namespace gdi::detail {

// Creates, looks up, selects and frees the objects behind GDI handles. The creation calls build an
// object in a unique_ptr and pass it to Insert, which gives the handle table ownership and packs
// slot and generation into the handle. SelectObject stores both handle and object pointer in the
// DC and counts the hold on objects that are not stock; ReleaseSelected takes it back.
// DeleteObject goes through Erase at once when nobody holds the object, otherwise it only marks
// it, and the last release erases it. Stock objects are made on first use, skip the counting and
// are not freed by DeleteObject.
static_assert(sizeof(void*) == 8, "handles pack a slot and a generation into a pointer");

// Reuses the most recently freed slot if there is one, otherwise takes the next new one. Returns
// null when the table is full or a chunk cannot be allocated; the object is then destroyed with
// the parameter.
HGDIOBJ Insert(std::unique_ptr<Object> object) {
  HandleTable& t = Handles();
  const std::lock_guard<std::mutex> hold(t.lock);
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = t.count.load(std::memory_order_relaxed);
    // The upper bits of the index pick the chunk, the lower 12 the slot in it: index 4096 is slot
    // 0 of chunk 1.
    const std::uint32_t chunk = index >> HandleTable::kChunkBits;
    if (chunk >= HandleTable::kMaxChunks) return nullptr;
    if (t.chunks[chunk].load(std::memory_order_relaxed) == nullptr) {
      HandleSlot* made = new (std::nothrow) HandleSlot[HandleTable::kChunkSize];
      if (made == nullptr) return nullptr;
      // Relaxed is enough here: a lookup reads the chunk pointer only after an acquire load of a
      // count that covers the slot, and that count is stored below with release.
      t.chunks[chunk].store(made, std::memory_order_relaxed);
    }
  }
  HandleSlot& s = t.Slot(index);
  // Raising the generation on each use of a slot makes handles to its earlier objects fail the
  // comparison in Lookup.
  const std::uint32_t generation = s.generation.load(std::memory_order_relaxed) + 1;
  s.object.store(object.release(), std::memory_order_release);
  s.generation.store(generation, std::memory_order_relaxed);
  // Publishes the chunk and the slot to lookups on other threads.
  if (index == t.count.load(std::memory_order_relaxed)) t.count.store(index + 1, std::memory_order_release);
  // The low half is the index plus one, so it is not 0, which Lookup takes as no object. Slot 0 on
  // first use gives 0x100000001; after an erase and reuse it gives 0x200000001.
  const std::uintptr_t v = (static_cast<std::uintptr_t>(generation) << 32) | (index + 1u);
  return reinterpret_cast<HGDIOBJ>(v);
}

std::size_t LiveObjectCount() {
  HandleTable& t = Handles();
  const std::lock_guard<std::mutex> hold(t.lock);
  return t.count.load(std::memory_order_relaxed) - t.free.size();
}

// The first lookup, without the lock, drops null, stale and out-of-range handles, so the index
// computed next is valid.
void Erase(const void* handle) {
  if (Lookup(handle) == nullptr) return;
  const std::uintptr_t v = reinterpret_cast<std::uintptr_t>(handle);
  const std::uint32_t index = static_cast<std::uint32_t>(v & 0xFFFFFFFFu) - 1;
  HandleTable& t = Handles();
  Object* dying = nullptr;
  {
    const std::lock_guard<std::mutex> hold(t.lock);
    HandleSlot& s = t.Slot(index);
    // Checked again under the lock, since another thread may have erased the object and refilled
    // the slot after the lookup above.
    if (s.generation.load(std::memory_order_relaxed) != static_cast<std::uint32_t>(v >> 32)) return;
    // The generation stays as it is until the slot is reused; the null pointer is what makes the
    // old handle fail until then.
    dying = s.object.exchange(nullptr, std::memory_order_acq_rel);
    if (dying == nullptr) return;
    t.free.push_back(index);
  }
  // Runs after the lock is released, so freeing large pixel buffers does not hold up other threads
  // creating or deleting handles.
  delete dying;
}

namespace {

HGDIOBJ MakeStock(int index) {
  std::unique_ptr<Object> o;
  switch (index) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH: {
      static const COLORREF colors[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                                        RGB(0, 0, 0)};
      auto b = std::make_unique<Brush>();
      // Indexing works because the five solid brush constants run from 0 to 4 in the order of the
      // table.
      b->color = colors[index];
      o = std::move(b);
      break;
    }
    case NULL_BRUSH: {
      auto b = std::make_unique<Brush>();
      b->style = BS_NULL;
      o = std::move(b);
      break;
    }
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN: {
      auto p = std::make_unique<Pen>();
      p->width = 1;
      p->color = index == WHITE_PEN ? RGB(255, 255, 255) : RGB(0, 0, 0);
      p->style = index == NULL_PEN ? PS_NULL : PS_SOLID;
      o = std::move(p);
      break;
    }
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
      auto f = std::make_unique<FontObj>();
      f->lf.lfHeight = index == SYSTEM_FONT ? kDefaultFontHeight : -12;
      f->lf.lfWeight = FW_NORMAL;
      const char16_t face[] = u"Tahoma";
      std::memcpy(f->lf.lfFaceName, face, sizeof(face));
      o = std::move(f);
      break;
    }
    default:
      return nullptr;
  }
  // Set before Insert, so the object is already marked when its handle first exists.
  o->stock = true;
  return Insert(std::move(o));
}

}  // namespace

HGDIOBJ StockObject(int index) {
  // Made together on first use, so that threads drawing at once share them.
  struct Stock {
    HGDIOBJ objects[DEFAULT_GUI_FONT + 1] = {};
    Stock() {
      for (int i = 0; i <= DEFAULT_GUI_FONT; ++i) objects[i] = MakeStock(i);
    }
  };
  // Initialised once even when several threads arrive together. Indexes MakeStock does not know
  // hold null, so they give the same result as an index out of range.
  static const Stock stock;
  if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
  return stock.objects[index];
}

HBITMAP StockBitmap() {
  static HBITMAP stock = [] {
    HBITMAP h = NewBitmap(1, 1, true);
    // From here on selecting the bitmap is not counted and DeleteObject leaves it alone, so all
    // new memory DCs can share it.
    AsBitmap(h)->stock = true;
    return h;
  }();
  return stock;
}

HBITMAP NewBitmap(int width, int height, bool mono) {
  if (width < 1 || height < 1 || width > 65535 || height > 65535) return nullptr;
  // Multiplied in 64 bits because two sides within the limit can overflow an int. 16384 x 16384 is
  // exactly 2^28 pixels and passes; 65535 x 65535 is refused.
  if (static_cast<std::int64_t>(width) * height > (std::int64_t{1} << 28)) return nullptr;
  try {
    auto b = std::make_unique<Bitmap>();
    b->width = width;
    b->height = height;
    b->mono = mono;
    b->bitsPixel = mono ? 1 : 32;
    // Monochrome bitmaps also take 32 bits per pixel here; bitsPixel is only the depth reported.
    // Zero is black in both.
    b->pixels.assign(static_cast<std::size_t>(width) * height, 0u);
    return static_cast<HBITMAP>(Insert(std::move(b)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

Icon* NewIcon(int width, int height, HICON* handle) {
  *handle = nullptr;
  if (width < 1 || height < 1 || width > 4096 || height > 4096) return nullptr;
  try {
    auto ic = std::make_unique<Icon>();
    ic->width = width;
    ic->height = height;
    ic->color.assign(static_cast<std::size_t>(width) * height, 0u);
    ic->mask.assign(static_cast<std::size_t>(width) * height, 1u);
    Icon* raw = ic.get();
    *handle = static_cast<HICON>(Insert(std::move(ic)));
    return raw;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

const gdi::Font* FontObj::Resolve() const {
  // Fonts belong to the thread that made them (the font engine's caches are
  // per thread); stock fonts, shared by every thread, are looked up each time.
  // The thread's font cache keeps the font at least until the caller has
  // drawn with it.
  if (stock) return gdi::GetFont(lf).get();
  // A null result is not kept as final: the next call asks the font engine again. Once found, the
  // shared pointer keeps the font alive as long as this object.
  if (!resolved_) resolved_ = gdi::GetFont(lf);
  return resolved_.get();
}


// Drops one DC's hold on an object; frees it when it was deleted meanwhile.
void ReleaseSelected(HGDIOBJ h) {
  Object* o = Lookup(h);
  if (o == nullptr) return;
  // Stock objects live for the process and are shared by every thread:
  // their holds are not counted.
  if (o->stock) return;
  int held = o->selectCount.load(std::memory_order_relaxed);
  // A failed exchange reloads held, so the loop retries with the current count and stops at 0
  // instead of going negative.
  while (held > 0 && !o->selectCount.compare_exchange_weak(held, held - 1, std::memory_order_acq_rel)) {
  }
  // With two DCs holding a deleted object, the first release leaves 1 and keeps it; the second
  // reaches 0 and erases it.
  if (o->deletePending && o->selectCount.load(std::memory_order_acquire) == 0) Erase(h);
}

}  // namespace gdi::detail

using namespace gdi::detail;

HGDIOBJ GetStockObject(int index) { return StockObject(index); }

HPEN CreatePen(int style, int width, COLORREF color) {
  auto p = std::make_unique<Pen>();
  p->style = style & 0x0F;
  // A negative width counts by its size: -3 becomes 3.
  p->width = width < 0 ? -width : width;
  p->color = color & 0x00FFFFFFu;
  return static_cast<HPEN>(Insert(std::move(p)));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (lp == nullptr) return nullptr;
  return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_unique<Brush>();
  b->color = color & 0x00FFFFFFu;
  return static_cast<HBRUSH>(Insert(std::move(b)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  Bitmap* bm = AsBitmap(bitmap);
  if (bm == nullptr) return nullptr;
  try {
    auto b = std::make_unique<Brush>();
    b->style = BS_PATTERN;
    b->patternWidth = bm->width;
    b->patternHeight = bm->height;
    b->monoPattern = bm->mono;
    if (!bm->dib) {
      // The brush gets its own copy of the pixels, so the bitmap may be changed or deleted
      // afterwards without affecting it.
      b->pattern = bm->pixels;
    } else {
      b->pattern.resize(static_cast<std::size_t>(bm->width) * bm->height);
      bm->ReadDib(b->pattern.data());
    }
    return static_cast<HBRUSH>(Insert(std::move(b)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (lb == nullptr) return nullptr;
  switch (lb->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(lb->lbColor);
    case BS_NULL: {
      auto b = std::make_unique<Brush>();
      b->style = BS_NULL;
      return static_cast<HBRUSH>(Insert(std::move(b)));
    }
    case BS_PATTERN:
      // For pattern brushes lbHatch carries the bitmap handle.
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default:
      return nullptr;
  }
}

HFONT CreateFontIndirectW(const LOGFONTW* lf) {
  if (lf == nullptr) return nullptr;
  auto f = std::make_unique<FontObj>();
  // Only the description is stored; the face is looked up by Resolve, so creation succeeds even
  // when no usable face exists.
  f->lf = *lf;
  return static_cast<HFONT>(Insert(std::move(f)));
}

DWORD GetGuiResources(HANDLE /*process*/, DWORD flags) {
  return flags == GR_GDIOBJECTS ? static_cast<DWORD>(gdi::detail::LiveObjectCount()) : 0;
}

DWORD GetObjectType(HGDIOBJ obj) {
  Object* o = Lookup(obj);
  if (o == nullptr) return 0;
  switch (o->kind) {
    case Kind::Pen:
      return OBJ_PEN;
    case Kind::Brush:
      return OBJ_BRUSH;
    case Kind::Font:
      return OBJ_FONT;
    case Kind::Bitmap:
      return OBJ_BITMAP;
    case Kind::DC:
      return static_cast<DC*>(o)->dcKind == DCKind::Memory ? OBJ_MEMDC : OBJ_DC;
    case Kind::Icon:
      return 0;
  }
  return 0;
}

namespace {

// A null buffer asks for the size needed; a buffer that is too small gets nothing and 0 is
// returned, with no partial copy.
template <class T>
int CopyOut(const T& value, int size, LPVOID buffer) {
  if (buffer == nullptr) return static_cast<int>(sizeof(T));
  if (size < static_cast<int>(sizeof(T))) return 0;
  std::memcpy(buffer, &value, sizeof(T));
  return static_cast<int>(sizeof(T));
}

}  // namespace

int GetObjectW(HGDIOBJ obj, int size, LPVOID buffer) {
  Object* o = Lookup(obj);
  if (o == nullptr) return 0;
  switch (o->kind) {
    case Kind::Pen: {
      const Pen* p = static_cast<Pen*>(o);
      LOGPEN lp{static_cast<UINT>(p->style), {p->width, 0}, p->color};
      return CopyOut(lp, size, buffer);
    }
    case Kind::Brush: {
      const Brush* b = static_cast<Brush*>(o);
      LOGBRUSH lb{static_cast<UINT>(b->style), b->color, 0};
      return CopyOut(lb, size, buffer);
    }
    case Kind::Font: {
      const FontObj* f = static_cast<FontObj*>(o);
      if (buffer == nullptr) return static_cast<int>(sizeof(LOGFONTW));
      // Unlike the other kinds, a font description may be cut short: a smaller buffer gets the
      // first n bytes.
      const int n = size < static_cast<int>(sizeof(LOGFONTW)) ? size : static_cast<int>(sizeof(LOGFONTW));
      if (n <= 0) return 0;
      std::memcpy(buffer, &f->lf, static_cast<std::size_t>(n));
      return n;
    }
    case Kind::Bitmap: {
      Bitmap* b = static_cast<Bitmap*>(o);
      BITMAP bm{};
      bm.bmType = 0;
      bm.bmWidth = b->width;
      bm.bmHeight = b->height;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = static_cast<WORD>(b->bitsPixel);
      if (b->dib) {
        bm.bmWidthBytes = b->dibStride;
        // Points into the bitmap's own storage, so it is valid only while the bitmap lives.
        bm.bmBits = b->dibStore.data();
        // Only a buffer with room for a DIBSECTION gets the header too; a smaller one, or a size
        // query, is answered with the plain BITMAP.
        if (buffer != nullptr && size >= static_cast<int>(sizeof(DIBSECTION))) {
          DIBSECTION ds{};
          ds.dsBm = bm;
          ds.dsBmih = b->header;
          return CopyOut(ds, size, buffer);
        }
      } else {
        // Rows are reported rounded up to 16 bits: 17 monochrome pixels give (17 + 15) / 16 = 2
        // words, 4 bytes. The pixels are not stored that way, and bmBits stays null.
        bm.bmWidthBytes = ((b->width * b->bitsPixel + 15) / 16) * 2;
      }
      return CopyOut(bm, size, buffer);
    }
    case Kind::DC:
    case Kind::Icon:
      return 0;
  }
  return 0;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  DC* dc = AsDC(hdc);
  Object* o = Lookup(obj);
  // An object waiting for deletion cannot be selected again, so its count can only fall to the
  // release that frees it.
  if (dc == nullptr || o == nullptr || o->deletePending) return nullptr;
  HGDIOBJ* slot = nullptr;
  switch (o->kind) {
    case Kind::Pen:
      slot = reinterpret_cast<HGDIOBJ*>(&dc->pen);
      break;
    case Kind::Brush:
      slot = reinterpret_cast<HGDIOBJ*>(&dc->brush);
      break;
    case Kind::Font:
      slot = reinterpret_cast<HGDIOBJ*>(&dc->font);
      break;
    case Kind::Bitmap: {
      if (dc->dcKind != DCKind::Memory) return nullptr;
      // Unlike on the handheld, several memory DCs may hold one bitmap (to
      // draw on it from several threads, or copy from it).
      slot = reinterpret_cast<HGDIOBJ*>(&dc->bitmap);
      break;
    }
    case Kind::DC:
    case Kind::Icon:
      return nullptr;
  }
  HGDIOBJ previous = *slot;
  // Selecting the same object again must not add a second hold, as the DC will release it only
  // once.
  if (previous == obj) return previous;
  *slot = obj;
  switch (o->kind) {
    case Kind::Pen:
      dc->penObject = static_cast<Pen*>(o);
      break;
    case Kind::Brush:
      dc->brushObject = static_cast<Brush*>(o);
      break;
    case Kind::Font:
      dc->fontObject = static_cast<FontObj*>(o);
      break;
    default:
      // Only bitmaps get here; DCs and icons returned in the first switch.
      dc->bitmapObject = static_cast<Bitmap*>(o);
      break;
  }
  if (!o->stock) o->selectCount.fetch_add(1, std::memory_order_relaxed);
  // Comes last, once the DC no longer points at the old object, because this may free it. The
  // handle returned then no longer resolves.
  ReleaseSelected(previous);
  return previous;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DC* dc = AsDC(hdc);
  if (dc == nullptr) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return dc->pen;
    case OBJ_BRUSH:
      return dc->brush;
    case OBJ_FONT:
      return dc->font;
    case OBJ_BITMAP:
      return dc->bitmap;
    default:
      return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ obj) {
  Object* o = Lookup(obj);
  if (o == nullptr || o->kind == Kind::DC || o->kind == Kind::Icon) return FALSE;
  // Reports success without freeing, so callers may delete stock objects like their own.
  if (o->stock) return TRUE;
  if (o->selectCount > 0) {
    // Still selected: freed when the last DC lets go of it.
    o->deletePending = true;
    return FALSE;
  }
  Erase(obj);
  return TRUE;
}
