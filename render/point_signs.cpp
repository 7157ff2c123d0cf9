/*
 * Converts between sign kinds and sign codes, keeps two published sets of sign bitmaps and draws
 * signs through GDI. LoadSignBitmapSet fills a set and publishes it in a slot that GetSignSet
 * reads, so picture codes show nothing until set 0 is loaded. The point methods turn a map point
 * into a pixel box and pass it to DrawSign, which copies a bitmap or draws a shape. DrawStyledSign
 * does so with an item's pen and brush selected. Pens, brushes and the copy DC are kept between
 * signs in the renderer's SignTools.
 */
#include "render/point_signs.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#include "mapdata/overlay_item.h"
#include "platform/text/resources.h"
#include "render/image_scale.h"
#include "render/map_renderer.h"
#include "render/screen_transform.h"
#include "platform/text/resources.h"
#include "res/strings_render.h"

// ---------------------------------------------------------------------------
// Sign vocabulary

int SignKindToCommand(int kind) {
  if (kind >= 0 && kind <= 2) return kind;
  if (kind >= 3 && kind <= 85) return kind + 1021;
  return 0;
}

int CommandToSignKind(int code) {
  if (code >= 0 && code <= 2) return code;
  if (code >= kFirstSignCode && code < kSignCodeEnd) return code - 1021;
  return 0;
}

bool IsSignCommand(int code) { return code >= kFirstSignCode && code < kSignCodeEnd; }

int GetSignKindCount() {
  SignSet* set = GetSignSet(0);
  return 3 + (set != nullptr ? set->Count() : 0);
}

unsigned GetSignKindNameId(int kind) {
  constexpr unsigned first = txt::kSignNamesFirstId;
  if (kind >= 0 && kind <= 2) return first + static_cast<unsigned>(kind);
  // The extra 1 leaves one id unused after the three fixed names: kind 2 gives first + 2, kind 3
  // gives first + 4.
  if (kind >= 3 && kind <= txt::kLastNamedSignKind) return first + 1 + static_cast<unsigned>(kind);
  return first;
}

const WCHAR* GetSignKindName(int kind, ResString* text) {
  if (text == nullptr) return nullptr;
  const WCHAR* fallback = txt::kNoSignName.fallback;
  if (kind == 1) {
    fallback = txt::kCircleSignName.fallback;
  } else if (kind == 2) {
    fallback = txt::kFlagSignName.fallback;
  } else if (kind >= 3 && kind <= 85) {
    fallback = u"???";
  }
  text->Load(GetSignKindNameId(kind), fallback);
  return text->GetText();
}

// ---------------------------------------------------------------------------
// Sign bitmaps and sets

SignBitmap::~SignBitmap() { Free(); }

void SignBitmap::Free() {
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  width_ = 0;
  height_ = 0;
}

// Freeing first means a failed load leaves the object empty. The handle stays local until its size
// has been read, after any scaling, so a failure can delete it without touching the members.
int SignBitmap::Load(int id) {
  Free();
  HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
  if (bitmap == nullptr) return -1;
  const int px = GetScreenPercentX();
  const int py = GetScreenPercentY();
  if (px != 100 || py != 100) ScaleBitmapPercent(bitmap, px, py);
  BITMAP bm{};
  if (GetObjectW(bitmap, sizeof bm, &bm) == 0) {
    DeleteObject(bitmap);
    return -1;
  }
  bitmap_ = bitmap;
  width_ = bm.bmWidth;
  height_ = bm.bmHeight;
  return 0;
}

namespace {

// Returns a reference so that callers can assign the slot as well as read it. Numbers other than 1
// land in slot 0, so LoadSignBitmapSet and GetSignSet check the range first.
SignSet*& Published(int setNumber) {
  static SignSet* sets[2] = {nullptr, nullptr};
  return sets[setNumber == 1 ? 1 : 0];
}

}  // namespace

SignSet::~SignSet() {
  for (int n = 0; n < 2; ++n) {
    // Clears a slot only if it holds this very set, so destroying an old set leaves a newer one
    // published.
    if (Published(n) == this) Published(n) = nullptr;
  }
}

int LoadSignBitmapSet(SignSet* set, int firstId, int n, int setNumber) {
  const bool publish = setNumber == 0 || setNumber == 1;
  // The slot is emptied before the array changes, so a null set or a failed load leaves nothing
  // published instead of a half-filled set.
  if (publish) Published(setNumber) = nullptr;
  if (set == nullptr) return -1;
  if (n < 1) {
    set->RemoveAll();
    if (publish) Published(setNumber) = set;
    return 0;
  }
  if (set->Allocate(n, n, 1) != 0) return -1;
  for (int i = 0; i < n; ++i) {
    SignBitmap* bitmap = new (std::nothrow) SignBitmap;
    // The tests run in order: Load is skipped after a failed new, and Add after a failed Load. In
    // each case the bitmap is still owned here, so it is deleted below.
    if (bitmap == nullptr || bitmap->Load(firstId + i) != 0 || set->Add(bitmap) != 0) {
      delete bitmap;
      set->RemoveAll();
      return -1;
    }
  }
  if (publish) Published(setNumber) = set;
  return 0;
}

SignSet* GetSignSet(int setNumber) {
  if (setNumber != 0 && setNumber != 1) return nullptr;
  return Published(setNumber);
}

// Code 1024 is element 0 of set 0. The handle stays owned by its SignBitmap, so callers must not
// delete it.
HBITMAP GetSignBitmap(int code) {
  if (!IsSignCommand(code)) return nullptr;
  SignSet* set = GetSignSet(0);
  if (set == nullptr) return nullptr;
  SignBitmap* element = set->At(code - kFirstSignCode);
  return element != nullptr ? element->GetHandle() : nullptr;
}

int GetSignBitmapSize(int code, int* width, int* height) {
  HBITMAP bitmap = GetSignBitmap(code);
  if (bitmap == nullptr) return -1;
  BITMAP bm{};
  if (GetObjectW(bitmap, sizeof bm, &bm) == 0) return -1;
  if (width != nullptr) *width = bm.bmWidth;
  if (height != nullptr) *height = bm.bmHeight;
  return 0;
}

SignSet* GetManoeuvreSet() { return GetSignSet(1); }

int ManoeuvrePictureIndex(int turnClass) {
  // Entry 0 belongs to class -1, hence the shift by one: class 3 reads entry 4 and gives picture
  // 1.
  static const int kPicture[7] = {0, 2, 4, 6, 1, 3, 5};
  if (turnClass < -1 || turnClass > 5) return 0;
  return kPicture[turnClass + 1];
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

constexpr COLORREF kHaloGrey = 0xB4B4B4;

int Clamp32(long long v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int>(v);
}

// An ellipse that darkens what lies under it (destination AND grey).
void DrawHalo(HDC hdc, HPEN pen, HBRUSH brush, long long left, long long top, long long right, long long bottom) {
  // This mode ANDs the grey with each colour channel: white, 255 AND 180, becomes 180, and black
  // stays black. The old mode must come back below, or later shapes would be masked too.
  const int oldRop = SetROP2(hdc, R2_MASKPEN);
  HGDIOBJ oldPen = pen != nullptr ? SelectObject(hdc, pen) : nullptr;
  HGDIOBJ oldBrush = brush != nullptr ? SelectObject(hdc, brush) : nullptr;
  Ellipse(hdc, Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom));
  if (oldRop != 0) SetROP2(hdc, oldRop);
  if (oldPen != nullptr) SelectObject(hdc, oldPen);
  if (oldBrush != nullptr) SelectObject(hdc, oldBrush);
}

// A point of the figure given in thousandths of the half box.
POINT FigurePoint(long long cx, long long cy, long long w, long long h, int a, int b) {
  // Amounts to the centre plus a * w / 2000 with the fraction cut off: for w = 100, a = 350 lands
  // 17 to the right and a = -350 lands 17 to the left, which keeps the figure symmetric.
  return POINT{Clamp32(cx - trunc32(a * static_cast<double>(w) * -0.0005)),
               Clamp32(cy - trunc32(b * static_cast<double>(h) * -0.0005))};
}

// Paints from back to front: halo, rectangle, head, body. The rectangle uses the pen and brush
// already selected in the DC, while head and body are filled with colour. In a box from 0 to 100
// the head spans heights 5 to 25 and the body 30 to 95.
void DrawFigure(HDC hdc, MapRenderer::SignTools& tools, long long l, long long t, long long r, long long b,
                COLORREF colour) {
  static const int kHead[7][2] = {{0, -900}, {350, -800}, {350, -600}, {0, -500},
                                  {-350, -600}, {-350, -800}, {0, -900}};
  static const int kBody[9][2] = {{-600, -400}, {-300, -200}, {-300, 700}, {-600, 900}, {600, 900},
                                  {300, 700},   {300, -200},  {600, -400}, {-600, -400}};
  const long long w = r - l + 1;
  const long long h = b - t + 1;
  // The halo reaches 140 percent of the box size past each side: a box from 0 to 9 has w = 10 and
  // rx = 14, so the ellipse runs from -14 to 23.
  const long long rx = w * 140 / 100;
  const long long ry = h * 140 / 100;
  DrawHalo(hdc, tools.HaloPen(), tools.HaloBrush(), l - rx, t - ry, r + rx, b + ry);
  Rectangle(hdc, Clamp32(l), Clamp32(t), Clamp32(r), Clamp32(b));
  const long long cx = (l + r) / 2;
  const long long cy = (t + b) / 2;
  const long long W = r - l;
  const long long H = b - t;
  HBRUSH brush = tools.FigureBrush(colour);
  HGDIOBJ oldBrush = brush != nullptr ? SelectObject(hdc, brush) : nullptr;
  POINT head[7];
  for (int i = 0; i < 7; ++i) head[i] = FigurePoint(cx, cy, W, H, kHead[i][0], kHead[i][1]);
  Polygon(hdc, head, 7);
  POINT body[9];
  for (int i = 0; i < 9; ++i) body[i] = FigurePoint(cx, cy, W, H, kBody[i][0], kBody[i][1]);
  Polygon(hdc, body, 9);
  if (oldBrush != nullptr) SelectObject(hdc, oldBrush);
}

// The box's left edge is the pole and its upper half the cloth. The halo is centred on the foot of
// the pole at (l, b), not on the box. The cloth is filled with the brush selected in the DC.
void DrawFlag(HDC hdc, MapRenderer::SignTools& tools, long long l, long long t, long long r, long long b) {
  const long long w = r - l + 1;
  const long long h = b - t + 1;
  const long long rx = w * 180 / 100;
  const long long ry = h * 180 / 100;
  DrawHalo(hdc, tools.HaloPen(), tools.HaloBrush(), l - rx, b - ry, l + rx, b + ry);
  const long long mid = t + (b - t) / 2;
  const POINT flag[6] = {{Clamp32(l), Clamp32(b)},   {Clamp32(l), Clamp32(t)},   {Clamp32(r), Clamp32(t)},
                         {Clamp32(r), Clamp32(mid)}, {Clamp32(l), Clamp32(mid)}, {Clamp32(l), Clamp32(b)}};
  Polygon(hdc, flag, 6);
}

// The bitmap is selected only for the copy: the set may be freed between signs.
void CopySignBitmap(HDC hdc, MapRenderer::SignTools& tools, int code, int left, int top) {
  HBITMAP bitmap = GetSignBitmap(code);
  int w = 0, h = 0;
  if (bitmap == nullptr || GetSignBitmapSize(code, &w, &h) != 0) return;
  HDC memory = tools.SourceDC();
  if (memory == nullptr) return;
  HGDIOBJ old = SelectObject(memory, bitmap);
  // Null means the selection failed; copying then would show whatever the memory DC already holds.
  if (old != nullptr) {
    BitBlt(hdc, left, top, w, h, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
  }
}

}  // namespace

MapRenderer::SignTools::~SignTools() {
  if (source_ != nullptr) DeleteDC(source_);
  for (KeptPen* p : {&haloPen_, &itemPen_}) {
    if (p->pen != nullptr) DeleteObject(p->pen);
  }
  for (KeptBrush* b : {&haloBrush_, &figureBrush_, &itemBrush_}) {
    if (b->brush != nullptr) DeleteObject(b->brush);
  }
}

HDC MapRenderer::SignTools::SourceDC() {
  if (source_ == nullptr) source_ = CreateCompatibleDC(nullptr);
  return source_;
}

// Reuses the slot's pen while width and colour match; otherwise the former pen is deleted, so it
// must not be selected in a DC at that moment. A failed creation leaves null, which callers test
// for and the next call tries again.
HPEN MapRenderer::SignTools::Pen(KeptPen* kept, int width, COLORREF colour) {
  if (kept->pen != nullptr && kept->width == width && kept->colour == colour) return kept->pen;
  if (kept->pen != nullptr) DeleteObject(kept->pen);
  kept->pen = CreatePen(PS_SOLID, width, colour);
  kept->width = width;
  kept->colour = colour;
  return kept->pen;
}

HBRUSH MapRenderer::SignTools::Brush(KeptBrush* kept, COLORREF colour) {
  if (kept->brush != nullptr && kept->colour == colour) return kept->brush;
  if (kept->brush != nullptr) DeleteObject(kept->brush);
  kept->brush = CreateSolidBrush(colour);
  kept->colour = colour;
  return kept->brush;
}

// Halo, figure and item tools need separate slots: DrawStyledSign keeps the item pen and brush
// selected while DrawSign asks for the others, and a shared slot would delete a selected object.
HPEN MapRenderer::SignTools::HaloPen() { return Pen(&haloPen_, 1, kHaloGrey); }
HBRUSH MapRenderer::SignTools::HaloBrush() { return Brush(&haloBrush_, kHaloGrey); }
HBRUSH MapRenderer::SignTools::FigureBrush(COLORREF colour) { return Brush(&figureBrush_, colour); }
HPEN MapRenderer::SignTools::ItemPen(int width, COLORREF colour) { return Pen(&itemPen_, width, colour); }
HBRUSH MapRenderer::SignTools::ItemBrush(COLORREF colour) { return Brush(&itemBrush_, colour); }

// Gives -1 for a missing DC or an unlisted code, and 0 otherwise, even when a picture code has no
// bitmap. The colour argument matters for codes 4 and 6 alone; other shapes use what the DC has
// selected.
int MapRenderer::DrawSign(CDC* dc, int code, int left, int top, int right, int bottom, COLORREF colour) {
  if (dc == nullptr || dc->GetSafeHdc() == nullptr) return -1;
  HDC hdc = dc->GetSafeHdc();
  long long l = left, t = top, r = right, b = bottom;
  // Corners may arrive in either order, for instance from a negative scale; the shapes below need
  // l <= r and t <= b.
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (IsSignCommand(code)) {
    CopySignBitmap(hdc, signTools_, code, static_cast<int>(l), static_cast<int>(t));
    return 0;
  }
  switch (code) {
    case 0:
      return 0;
    case 1:
    case 3:
      Ellipse(hdc, static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b));
      return 0;
    case 2: {
      // With t = 0 and b = 20 the tip lies at height 5, the cloth meets the pole again at 10, and
      // the pole runs on down to 20.
      const long long h = b - t;
      const POINT pennant[5] = {{Clamp32(l), Clamp32(b)},
                                {Clamp32(l), Clamp32(t)},
                                {Clamp32(r), Clamp32(t + h / 4)},
                                {Clamp32(l), Clamp32(t + h / 2)},
                                {Clamp32(l), Clamp32(b)}};
      Polygon(hdc, pennant, 5);
      return 0;
    }
    case 4:
    case 6:
      DrawFigure(hdc, signTools_, l, t, r, b, colour);
      return 0;
    case 5:
      DrawFlag(hdc, signTools_, l, t, r, b);
      return 0;
    case 100:
      MoveToEx(hdc, static_cast<int>(l), static_cast<int>(t), nullptr);
      LineTo(hdc, static_cast<int>(r), static_cast<int>(b));
      return 0;
    default:
      return -1;
  }
}

// A pen or brush that could not be made leaves the DC's own in use. The result of DrawSign is
// dropped, so an unlisted sign code still gives 0.
int MapRenderer::DrawStyledSign(CDC* dc, const OverlayItem* item, int left, int top, int right, int bottom) {
  if (dc == nullptr || dc->GetSafeHdc() == nullptr || item == nullptr) return -1;
  HDC hdc = dc->GetSafeHdc();
  HPEN pen = signTools_.ItemPen(item->penWidth, item->penColour);
  HBRUSH brush = signTools_.ItemBrush(item->brushColour);
  HGDIOBJ oldPen = pen != nullptr ? SelectObject(hdc, pen) : nullptr;
  HGDIOBJ oldBrush = brush != nullptr ? SelectObject(hdc, brush) : nullptr;
  DrawSign(dc, item->sign, left, top, right, bottom, item->signColour);
  if (oldPen != nullptr) SelectObject(hdc, oldPen);
  if (oldBrush != nullptr) SelectObject(hdc, oldBrush);
  return 0;
}

namespace {

// The box of a sized sign around the mapped point: a flag stands on it,
// every other sign is centred on it.
void SizedBox(int code, int x, int y, int width, int height, long long box[4]) {
  // Halving drops an odd pixel: a 15 by 21 sign at (100, 100) has hw = 7 and hh = 10. The flag
  // gets 100, 80, 114, 100 and other signs get 93, 90, 107, 110.
  const long long hw = width / 2;
  const long long hh = height / 2;
  if (code == 2) {
    box[0] = x;
    box[1] = y - 2 * hh;
    box[2] = x + 2 * hw;
    box[3] = y;
  } else {
    box[0] = x - hw;
    box[1] = y - hh;
    box[2] = x + hw;
    box[3] = y + hh;
  }
}

}  // namespace

int MapRenderer::DrawPointSign(CDC* dc, ScreenTransform transform, int code, COLORREF colour,
                               const std::int32_t* point, int width, int height) {
  if (dc == nullptr || dc->GetSafeHdc() == nullptr || point == nullptr) return -1;
  const std::int32_t x = point[0];
  const std::int32_t y = point[1];
  if (code == -1) {
    dc->SetPixel(transform.MapX(x), transform.MapY(y), colour);
    return 0;
  }
  if (code == 100) return 0;
  long long box[4];
  // Without a usable size the box is 16 map units across and grows with the zoom: at XScale = 0.5
  // and no offset, x = 100 gives 46 to 54. Here the flag is centred on the point too.
  if (width < 1 || height < 1) {
    box[0] = trunc32((x - 8.0) * transform.XScale + transform.XOffset);
    box[1] = trunc32((y - 8.0) * transform.YScale + transform.YOffset);
    box[2] = trunc32((x + 8.0) * transform.XScale + transform.XOffset);
    box[3] = trunc32((y + 8.0) * transform.YScale + transform.YOffset);
  } else {
    SizedBox(code, transform.MapX(x), transform.MapY(y), width, height, box);
  }
  DrawSign(dc, code, Clamp32(box[0]), Clamp32(box[1]), Clamp32(box[2]), Clamp32(box[3]), 0xFFFFFF);
  return 0;
}

int MapRenderer::DrawPointSignRotated(CDC* dc, RotatedTransform transform, int code, COLORREF colour,
                                      const std::int32_t* point, int width, int height) {
  if (dc == nullptr || dc->GetSafeHdc() == nullptr || point == nullptr) return -1;
  const POINT p = ApplyRotatedTransform(transform, point[0], point[1]);
  if (code == -1) {
    dc->SetPixel(p.x, p.y, colour);
    return 0;
  }
  if (code == 100) return 0;
  long long box[4];
  if (width < 1 || height < 1) {
    // Half the box is 4 map units in pixels, so XScale = 2 gives 8 pixels on each side. The box
    // stays upright on the screen whatever the rotation, and the sign of the scale is dropped.
    const long long a = std::llabs(trunc32(4.0 * transform.XScale));
    const long long b = std::llabs(trunc32(4.0 * transform.YScale));
    box[0] = p.x - a;
    box[1] = p.y - b;
    box[2] = p.x + a;
    box[3] = p.y + b;
  } else {
    SizedBox(code, p.x, p.y, width, height, box);
  }
  DrawSign(dc, code, Clamp32(box[0]), Clamp32(box[1]), Clamp32(box[2]), Clamp32(box[3]), 0xFFFFFF);
  return 0;
}
