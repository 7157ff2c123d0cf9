// Image lists: pictures kept as 0x00RRGGBB pixels with a transparency mask,
// drawn straight onto the DC's pixels.
#include "platform/gdi/imagelist.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi_internal.h"

namespace gdi::detail {

namespace {

// Caps a picture at 2^20 pixels, so kMaxPixels leaves room for 64 of the largest, and area times
// an int count fits easily in a 64-bit size.
constexpr int kMaxSide = 1024;
// Pixels of all pictures of one list together (about 320 MB of storage).
constexpr std::size_t kMaxPixels = std::size_t{1} << 26;
constexpr std::uint32_t kHighlight = 0x000080u;  // RGB(0, 0, 128) as a pixel

// Pictures lie one after another in two parallel arrays. Both must hold count * Area() entries
// between calls, since drawing checks the index against count and then reads the arrays without a
// further test.
struct ImageListObj {
  int cx = 0;
  int cy = 0;
  bool masked = false;
  // CLR_NONE means that transparent pixels leave the destination as it is.
  COLORREF background = CLR_NONE;
  int count = 0;
  // Picture i occupies [i * cx * cy, (i + 1) * cx * cy), rows top-down.
  std::vector<std::uint32_t> color;
  std::vector<std::uint8_t> mask;  // 1 = transparent; all 0 for lists without a mask

  std::size_t Area() const { return static_cast<std::size_t>(cx) * cy; }
  // Room for n pictures; false (nothing changed) when memory is short.
  bool Resize(int n) {
    if (n < 0 || Area() * static_cast<std::size_t>(n) > kMaxPixels) return false;
    // The first resize may succeed and the second throw, so the handler cuts both arrays back to
    // the old count. Shrinking a vector needs no new memory.
    try {
      color.resize(Area() * static_cast<std::size_t>(n), 0u);
      // Only added entries get the fill value, so a masked list gains fully transparent pictures
      // while existing ones keep their masks.
      mask.resize(Area() * static_cast<std::size_t>(n), masked ? 1 : 0);
    } catch (const std::bad_alloc&) {
      color.resize(Area() * static_cast<std::size_t>(count));
      mask.resize(Area() * static_cast<std::size_t>(count));
      return false;
    }
    count = n;
    return true;
  }
};

// Lists by handle value. Values count up from 1 and are never reused.
struct ListTable {
  // The lists are held by pointer, so a pointer from AsList survives growth of the map and goes
  // stale only when its list is erased.
  std::unordered_map<std::uintptr_t, std::unique_ptr<ImageListObj>> lists;
  // Starting at 1 keeps 0 free, so a null handle never matches a list.
  std::uintptr_t next = 1;
};

ListTable& Lists() {
  static ListTable table;
  return table;
}

// Returns null for a null, unknown or destroyed handle. As values are not reused, an old handle
// cannot reach a newer list.
ImageListObj* AsList(HIMAGELIST handle) {
  auto& lists = Lists().lists;
  auto it = lists.find(reinterpret_cast<std::uintptr_t>(handle));
  return it != lists.end() ? it->second.get() : nullptr;
}

// The pixels of a bitmap, top-down, 0x00RRGGBB (monochrome: 0 / 0xFFFFFF).
struct BitmapPixels {
  int width = 0;
  int height = 0;
  bool mono = false;
  std::vector<std::uint32_t> px;
};

// Takes a copy of the pixels, which lets callers delete the bitmap afterwards. False covers a bad
// handle, an empty bitmap and lack of memory.
bool ReadBitmap(HBITMAP handle, BitmapPixels* out) {
  Bitmap* b = AsBitmap(handle);
  if (b == nullptr || b->width < 1 || b->height < 1) return false;
  out->width = b->width;
  out->height = b->height;
  out->mono = b->mono;
  try {
    if (b->dib) {
      out->px.resize(static_cast<std::size_t>(b->width) * b->height);
      b->ReadDib(out->px.data());
    } else {
      out->px = b->pixels;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  // StorePicture indexes px by width and height without looking at its size, so a bitmap whose
  // pixel count does not match is refused here.
  return out->px.size() == static_cast<std::size_t>(b->width) * b->height;
}

// How a source pixel becomes transparent.
struct MaskSource {
  const BitmapPixels* bitmap = nullptr;  // white (non-zero) = transparent
  // A key takes precedence over a mask bitmap in StorePicture; a list without a mask uses neither.
  bool keyed = false;
  std::uint32_t key = 0;
};

// Writes picture `at` from the strip's picture k (its left edge at k * cx).
void StorePicture(ImageListObj* list, int at, const BitmapPixels& image, int k, const MaskSource& mask) {
  const std::size_t base = list->Area() * static_cast<std::size_t>(at);
  for (int y = 0; y < list->cy; ++y) {
    for (int x = 0; x < list->cx; ++x) {
      const std::size_t i = base + static_cast<std::size_t>(y) * list->cx + x;
      const long long sx = static_cast<long long>(k) * list->cx + x;
      // Cells that the source does not cover become blank: a 10-pixel-wide image in a list of
      // 16-pixel pictures leaves columns 10 to 15 black, and transparent if the list is masked.
      if (sx >= image.width || y >= image.height) {
        list->color[i] = 0;
        list->mask[i] = list->masked ? 1 : 0;
        continue;
      }
      const std::uint32_t p = image.px[static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(sx)];
      bool transparent = false;
      if (list->masked && mask.keyed) {
        transparent = p == mask.key;
      } else if (list->masked && mask.bitmap != nullptr) {
        const BitmapPixels& m = *mask.bitmap;
        // Where the mask bitmap is smaller than the image, the uncovered pixels count as opaque.
        if (sx < m.width && y < m.height) {
          const std::uint32_t v = m.px[static_cast<std::size_t>(y) * m.width + static_cast<std::size_t>(sx)];
          transparent = (m.mono ? v : ToMonoPixel(v)) != 0;
        }
      }
      // The colour is kept under transparent pixels too, because ILD_IMAGE draws it regardless of
      // the mask.
      list->color[i] = p;
      list->mask[i] = transparent ? 1 : 0;
    }
  }
}

// Appends the pictures of a horizontal strip and returns the index of the first, or -1. Both
// bitmaps are read before the list grows, so a failure leaves its pictures and count unchanged.
int AddStrip(HIMAGELIST handle, HBITMAP image, const MaskSource& maskIn, HBITMAP maskBitmap) {
  ImageListObj* list = AsList(handle);
  BitmapPixels px;
  if (list == nullptr || !ReadBitmap(image, &px)) return -1;
  BitmapPixels maskPx;
  MaskSource mask = maskIn;
  if (maskBitmap != nullptr && list->masked) {
    if (!ReadBitmap(maskBitmap, &maskPx)) return -1;
    mask.bitmap = &maskPx;
  }
  // Only whole pictures are taken: a strip 40 wide with cx 16 gives 2 and drops the last 8
  // columns. A strip narrower than cx still gives one, padded by StorePicture.
  const int n = std::max(1, px.width / list->cx);
  const int first = list->count;
  // The limit is tested by subtraction because adding first could overflow int.
  if (list->count > 0x7FFFFFFF - n || !list->Resize(list->count + n)) return -1;
  for (int k = 0; k < n; ++k) StorePicture(list, first + k, px, k, mask);
  return first;
}

// Adding 2 before the division rounds to nearest. With a weight of 1, channel values 0 and 255
// give (0 + 255 + 2) / 4 = 64. The weight must lie between 0 and 4, or the unsigned arithmetic
// wraps.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int bWeight4) {
  // bWeight4 quarters of b, the rest of a, per channel.
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t ca = (a >> shift) & 0xFFu, cb = (b >> shift) & 0xFFu;
    out |= (((ca * (4 - bWeight4) + cb * bWeight4) + 2) / 4) << shift;
  }
  return out;
}

}  // namespace

}  // namespace gdi::detail

using namespace gdi::detail;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  (void)grow;
  if (cx < 1 || cy < 1 || cx > kMaxSide || cy > kMaxSide) return nullptr;
  auto list = std::make_unique<ImageListObj>();
  list->cx = cx;
  list->cy = cy;
  // ILC_MASK is the one flag that matters here; pixels are stored as 32-bit values whatever depth
  // is asked for.
  list->masked = (flags & ILC_MASK) != 0;
  if (initial > 0) {
    try {
      // The reservation is capped at 256 pictures so that a large hint cannot claim memory on its
      // own. The count stays 0 either way.
      const std::size_t room = list->Area() * static_cast<std::size_t>(std::min(initial, 256));
      list->color.reserve(room);
      list->mask.reserve(room);
    } catch (const std::bad_alloc&) {
      // Only a hint.
    }
  }
  ListTable& t = Lists();
  const std::uintptr_t id = t.next++;
  t.lists.emplace(id, std::move(list));
  return reinterpret_cast<HIMAGELIST>(id);
}

// Frees the pictures with the list. A second call with the same handle finds nothing and returns
// FALSE.
BOOL ImageList_Destroy(HIMAGELIST list) {
  return Lists().lists.erase(reinterpret_cast<std::uintptr_t>(list)) != 0 ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
  ImageListObj* list = AsList(handle);
  return list != nullptr ? list->count : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST handle, UINT count) {
  ImageListObj* list = AsList(handle);
  // The count arrives unsigned, so values beyond the int range are refused before the cast.
  if (list == nullptr || count > 0x7FFFFFFFu) return FALSE;
  const int n = static_cast<int>(count);
  // Shrinking drops pictures from the end, and the rest keep their indices. Growing goes through
  // Resize, which can fail on the pixel limit or on memory.
  if (n <= list->count) {
    list->count = n;
    list->color.resize(list->Area() * static_cast<std::size_t>(n));
    list->mask.resize(list->Area() * static_cast<std::size_t>(n));
    return TRUE;
  }
  // Blank pictures: black and transparent (opaque black without a mask).
  return list->Resize(n) ? TRUE : FALSE;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
  ImageListObj* list = AsList(handle);
  if (list == nullptr) return FALSE;
  if (cx != nullptr) *cx = list->cx;
  if (cy != nullptr) *cy = list->cy;
  return TRUE;
}

// Discards the pictures even when the size is unchanged, since their place in the arrays depends
// on cx and cy. The mask setting and background colour remain.
BOOL ImageList_SetIconSize(HIMAGELIST handle, int cx, int cy) {
  ImageListObj* list = AsList(handle);
  if (list == nullptr || cx < 1 || cy < 1 || cx > kMaxSide || cy > kMaxSide) return FALSE;
  list->cx = cx;
  list->cy = cy;
  list->count = 0;
  list->color.clear();
  list->mask.clear();
  return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) { return AddStrip(list, image, MaskSource{}, mask); }

// The key is converted to pixel order because it is compared with stored pixels, and only an exact
// match is transparent. In a list without a mask the key has no effect.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF key) {
  MaskSource mask;
  mask.keyed = true;
  mask.key = ToPixel(key);
  return AddStrip(list, image, mask, nullptr);
}

// Loads a bitmap strip and cuts it into pictures as tall as the bitmap. CLR_NONE makes a list
// without a mask; any other mask value becomes the transparent key.
HIMAGELIST ImageList_LoadImageW(HINSTANCE module, LPCWSTR name, int cx, int grow, COLORREF mask, UINT type,
                                UINT flags) {
  if (type != IMAGE_BITMAP) return nullptr;
  HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(module, name, IMAGE_BITMAP, 0, 0, flags));
  Bitmap* b = AsBitmap(bitmap);
  if (b == nullptr) return nullptr;
  // Without a width the pictures are square: a 64 by 16 strip gives four of 16 by 16.
  if (cx <= 0) cx = b->height;
  HIMAGELIST list =
      ImageList_Create(cx, b->height, mask == CLR_NONE ? ILC_COLOR : ILC_MASK, std::max(1, b->width / cx), grow);
  const int first = list == nullptr           ? -1
                    : mask == CLR_NONE ? ImageList_Add(list, bitmap, nullptr)
                                       : ImageList_AddMasked(list, bitmap, mask);
  // The list holds copies, so the bitmap is deleted whether or not adding worked.
  DeleteObject(bitmap);
  // Adding can fail after the list was created; the empty list is then destroyed and null
  // returned.
  if (first < 0 && list != nullptr) {
    ImageList_Destroy(list);
    list = nullptr;
  }
  return list;
}

// Overwrites one picture with an icon stretched to the list's size, or appends it for index -1.
// Returns the index written, or -1.
int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON icon) {
  ImageListObj* list = AsList(handle);
  Icon* ic = AsIcon(icon);
  if (list == nullptr || ic == nullptr || index < -1 || index >= list->count) return -1;
  if (index == -1) {
    if (list->count == 0x7FFFFFFF || !list->Resize(list->count + 1)) return -1;
    // Resize has already raised count, so the new picture is the last one.
    index = list->count - 1;
  }
  // Stretched by pixel centres, as DrawIconEx does.
  const std::size_t base = list->Area() * static_cast<std::size_t>(index);
  for (int y = 0; y < list->cy; ++y) {
    const int sy = static_cast<int>((2LL * y + 1) * ic->height / (2LL * list->cy));
    for (int x = 0; x < list->cx; ++x) {
      const int sx = static_cast<int>((2LL * x + 1) * ic->width / (2LL * list->cx));
      const std::size_t s = static_cast<std::size_t>(sy) * ic->width + sx;
      const std::size_t d = base + static_cast<std::size_t>(y) * list->cx + x;
      list->color[d] = ic->color[s];
      // Without a mask the icon's transparent pixels are stored opaque, in whatever colour the
      // icon holds for them.
      list->mask[d] = list->masked && ic->mask[s] != 0 ? 1 : 0;
    }
  }
  return index;
}

// Uses only the leftmost picture of the image. With no mask bitmap, the part the image covers
// becomes opaque even in a masked list.
BOOL ImageList_Replace(HIMAGELIST handle, int index, HBITMAP image, HBITMAP maskBitmap) {
  ImageListObj* list = AsList(handle);
  BitmapPixels px;
  if (list == nullptr || index < 0 || index >= list->count || !ReadBitmap(image, &px)) return FALSE;
  BitmapPixels maskPx;
  MaskSource mask;
  if (maskBitmap != nullptr && list->masked) {
    if (!ReadBitmap(maskBitmap, &maskPx)) return FALSE;
    mask.bitmap = &maskPx;
  }
  StorePicture(list, index, px, 0, mask);
  return TRUE;
}

// Index -1 empties the list. Removing a single picture moves the later ones down, so indices a
// caller has kept above it shift by one.
BOOL ImageList_Remove(HIMAGELIST handle, int index) {
  ImageListObj* list = AsList(handle);
  if (list == nullptr || index < -1 || index >= list->count) return FALSE;
  if (index == -1) {
    list->count = 0;
    list->color.clear();
    list->mask.clear();
    return TRUE;
  }
  // With 16 by 16 pictures, index 2 erases entries 512 to 767. The same range must go from both
  // arrays to keep them in step.
  const auto from = static_cast<std::ptrdiff_t>(list->Area() * static_cast<std::size_t>(index));
  const auto n = static_cast<std::ptrdiff_t>(list->Area());
  list->color.erase(list->color.begin() + from, list->color.begin() + from + n);
  list->mask.erase(list->mask.begin() + from, list->mask.begin() + from + n);
  --list->count;
  return TRUE;
}

// Returns the former colour. CLR_NONE is both the answer for a bad handle and a list's initial
// background, so it does not prove failure.
COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color) {
  ImageListObj* list = AsList(handle);
  if (list == nullptr) return CLR_NONE;
  const COLORREF old = list->background;
  list->background = color;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
  ImageListObj* list = AsList(handle);
  return list != nullptr ? list->background : CLR_NONE;
}

// Zero sizes mean the full picture, and the CLR_DEFAULT values select the list's background and
// the highlight blend colour.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

// Resolves background, blend and style into a few flags first, then clips and decides pixel by
// pixel. A DC without pixels counts as success.
BOOL ImageList_DrawEx(HIMAGELIST handle, int index, HDC hdc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF blend, UINT style) {
  ImageListObj* list = AsList(handle);
  DC* dc = AsDC(hdc);
  if (list == nullptr || dc == nullptr || index < 0 || index >= list->count || dx < 0 || dy < 0) return FALSE;
  // dx and dy crop the picture from its top left corner; they do not stretch it, and larger values
  // are cut to the picture's size.
  const int w = dx > 0 ? std::min(dx, list->cx) : list->cx;
  const int h = dy > 0 ? std::min(dy, list->cy) : list->cy;
  Target t(dc, true);
  if (!t.ok) return TRUE;

  // What transparent pixels become: left alone, or a colour.
  COLORREF fill = background == CLR_DEFAULT ? list->background : background;
  // The style overrides both the background argument and the list's own colour.
  if ((style & ILD_TRANSPARENT) != 0) fill = CLR_NONE;
  // A value with its top byte set is a special marker and not a colour, so it leaves transparent
  // pixels alone just as CLR_NONE does.
  const bool fillTransparent = fill != CLR_NONE && (fill & 0xFF000000u) == 0;
  // Blending: quarters of the blend colour mixed in.
  const int weight = (style & ILD_BLEND50) != 0 ? 2 : (style & ILD_BLEND25) != 0 ? 1 : 0;
  // CLR_NONE blends with what is already on the destination. blendPixel then holds the highlight
  // colour but is not used.
  const bool blendUnder = blend == CLR_NONE;
  const std::uint32_t blendPixel = blend == CLR_DEFAULT || (blend & 0xFF000000u) != 0 ? kHighlight : ToPixel(blend);
  const bool maskOnly = (style & ILD_MASK) != 0;
  const bool imageOnly = (style & ILD_IMAGE) != 0;

  const std::int64_t left = static_cast<std::int64_t>(x) + t.origin.x;
  const std::int64_t top = static_cast<std::int64_t>(y) + t.origin.y;
  const std::int64_t x0 = std::max<std::int64_t>(left, t.clip.left);
  const std::int64_t y0 = std::max<std::int64_t>(top, t.clip.top);
  const std::int64_t x1 = std::min<std::int64_t>(left + w, t.clip.right);
  const std::int64_t y1 = std::min<std::int64_t>(top + h, t.clip.bottom);
  const std::size_t base = list->Area() * static_cast<std::size_t>(index);
  const std::uint32_t fillPixel = fillTransparent ? ToPixel(fill) : 0u;
  for (std::int64_t py = y0; py < y1; ++py) {
    std::uint32_t* row = t.surface.pixels + static_cast<std::ptrdiff_t>(py) * t.surface.stride;
    // Counted from the unclipped top: with top at -3 and the clip starting at 0, the first row
    // drawn is row 3 of the picture.
    const std::size_t srow = base + static_cast<std::size_t>(py - top) * list->cx;
    for (std::int64_t px = x0; px < x1; ++px) {
      const std::size_t i = srow + static_cast<std::size_t>(px - left);
      const bool transparent = list->mask[i] != 0;
      std::uint32_t v;
      // The order sets the precedence: ILD_MASK wins over ILD_IMAGE, and a background fill is
      // never blended.
      if (maskOnly) {
        v = transparent ? 0xFFFFFFu : 0u;
      } else if (transparent && !imageOnly) {
        if (!fillTransparent) continue;
        v = fillPixel;
      } else {
        v = list->color[i];
        // The destination is read before it is overwritten below, and its top byte is cleared so
        // that only the three colour channels take part.
        if (weight > 0) v = Mix(v, blendUnder ? (row[px] & 0xFFFFFFu) : blendPixel, weight);
      }
      row[px] = t.mono ? ToMonoPixel(v) : v;
    }
  }
  return TRUE;
}
