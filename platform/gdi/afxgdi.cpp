/*
 * Wraps GDI handles and device contexts in objects and forwards drawing calls to GDI. Attach
 * enters an owning object in a permanent map; FromHandle looks there first and otherwise hands out
 * a temporary wrapper that does not own its handle. Owning objects delete or release their handle
 * when destroyed. The SelectObject methods return the previous object through the same lookup, so
 * a caller can select it back. One lock guards the maps, and pointers to temporary wrappers are
 * good until DeleteTempMap.
 */
#include "platform/gdi/afxgdi.h"

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// The maps below are shared by threads that draw at once.
std::recursive_mutex& MapLock() {
  // Allocated and not freed, as are the maps below, so that objects with static lifetime can still
  // detach while the program exits.
  static auto* m = new std::recursive_mutex;
  return *m;
}

std::unordered_map<const void*, CGdiObject*>& PermanentObjects() {
  static auto* m = new std::unordered_map<const void*, CGdiObject*>;
  return *m;
}

std::unordered_map<const void*, CDC*>& PermanentDCs() {
  static auto* m = new std::unordered_map<const void*, CDC*>;
  return *m;
}

// Holds one function for each wrapper type used so far, because each type keeps its own map inside
// TempWrapper.
std::vector<std::function<void()>>& TempClearers() {
  static auto* v = new std::vector<std::function<void()>>;
  return *v;
}

}  // namespace

// Finds or makes the object for a handle. A permanent object comes back if it has the wanted type;
// otherwise the map for T supplies a temporary one.
template <class T>
T* TempWrapper(HGDIOBJ object) {
  if (object == nullptr) return nullptr;
  const std::lock_guard<std::recursive_mutex> hold(MapLock());
  auto it = PermanentObjects().find(object);
  if (it != PermanentObjects().end()) {
    // The cast fails when, for example, a plain CGdiObject holds a pen and a CPen is wanted; a
    // temporary CPen then wraps the same handle.
    if (T* t = dynamic_cast<T*>(it->second)) return t;
  }
  // Runs once for each T and registers the clearing of this map, so DeleteTempMap reaches it
  // without knowing the type.
  static auto* temps = [] {
    auto* m = new std::unordered_map<const void*, std::unique_ptr<T>>;
    TempClearers().push_back([m] {
      for (auto& [h, w] : *m) w->m_hObject = nullptr;
      m->clear();
    });
    return m;
  }();
  std::unique_ptr<T>& slot = (*temps)[object];
  if (!slot) {
    slot = std::make_unique<T>();
    // Set directly, since Attach on an object not yet marked temporary would enter it in the
    // permanent map.
    slot->m_hObject = object;
    slot->temporary_ = true;
  }
  return slot.get();
}

CGdiObject::~CGdiObject() {
  // The handle of a temporary wrapper belongs to someone else.
  if (!temporary_) DeleteObject();
}

// A null handle gives FALSE, which is how the Create methods report a failed GDI call. An object
// that holds a handle takes no second one, so call DeleteObject or Detach before creating again.
BOOL CGdiObject::Attach(HGDIOBJ object) {
  const std::lock_guard<std::recursive_mutex> hold(MapLock());
  if (object == nullptr || m_hObject != nullptr) return FALSE;
  m_hObject = object;
  if (!temporary_) PermanentObjects()[object] = this;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  const std::lock_guard<std::recursive_mutex> hold(MapLock());
  HGDIOBJ h = m_hObject;
  if (h != nullptr && !temporary_) {
    auto it = PermanentObjects().find(h);
    // Attach overwrites an existing entry, so the one found may belong to another object and must
    // then stay.
    if (it != PermanentObjects().end() && it->second == this) PermanentObjects().erase(it);
  }
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  // Detach runs first, so the map entry is gone before GDI can give the same handle value to a new
  // object.
  return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int size, LPVOID buffer) const { return ::GetObjectW(m_hObject, size, buffer); }

UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }

// Stock handles are shared, so a second object made for the same index takes over the map entry.
BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) { return TempWrapper<CGdiObject>(object); }

void CGdiObject::DeleteTempMap() {
  const std::lock_guard<std::recursive_mutex> hold(MapLock());
  for (auto& clear : TempClearers()) clear();
}

// A constructor cannot report failure; m_hObject is null if the pen was not made.
CPen::CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }

BOOL CPen::CreatePenIndirect(const LOGPEN* lp) { return Attach(::CreatePenIndirect(lp)); }

int CPen::GetLogPen(LOGPEN* lp) const { return ::GetObjectW(m_hObject, sizeof(LOGPEN), lp); }

CPen* CPen::FromHandle(HPEN pen) { return TempWrapper<CPen>(pen); }

CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }

CBrush::CBrush(CBitmap* pattern) { CreatePatternBrush(pattern); }

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }

BOOL CBrush::CreatePatternBrush(CBitmap* pattern) {
  if (pattern == nullptr) return FALSE;
  return Attach(::CreatePatternBrush(static_cast<HBITMAP>(pattern->m_hObject)));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lb) { return Attach(::CreateBrushIndirect(lb)); }

int CBrush::GetLogBrush(LOGBRUSH* lb) const { return ::GetObjectW(m_hObject, sizeof(LOGBRUSH), lb); }

CBrush* CBrush::FromHandle(HBRUSH brush) { return TempWrapper<CBrush>(brush); }

BOOL CFont::CreateFontIndirect(const LOGFONTW* lf) { return Attach(::CreateFontIndirectW(lf)); }

// The size is in tenths of a point: 120 means 12 points.
BOOL CFont::CreatePointFont(int pointSize, LPCWSTR faceName, CDC* dc) {
  LOGFONTW lf{};
  lf.lfHeight = pointSize;
  lf.lfWeight = FW_NORMAL;
  if (faceName != nullptr) {
    // Copies up to LF_FACESIZE - 1 characters; the rest stays zero from the initialisation, so a
    // longer name is cut but still terminated.
    for (int i = 0; i < LF_FACESIZE - 1 && faceName[i] != 0; ++i) lf.lfFaceName[i] = faceName[i];
  }
  return CreatePointFontIndirect(&lf, dc);
}

// Reads lfHeight as tenths of a point and turns it into pixels for the given device, or for the
// screen without one. The caller's structure is not changed.
BOOL CFont::CreatePointFontIndirect(const LOGFONTW* lf, CDC* dc) {
  if (lf == nullptr) return FALSE;
  LOGFONTW copy = *lf;
  HDC hdc = dc != nullptr ? dc->m_hDC : nullptr;
  const bool own = hdc == nullptr;
  if (own) hdc = ::GetDC(nullptr);
  const long long dpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
  if (own) ::ReleaseDC(nullptr, hdc);
  // The sign is dropped, and widening first keeps the negation of the smallest LONG from
  // overflowing.
  const long long tenths = copy.lfHeight < 0 ? -static_cast<long long>(copy.lfHeight) : copy.lfHeight;
  // An inch has 720 tenths of a point, and adding 360 rounds to the nearest pixel: 120 at 96 dpi
  // gives (11520 + 360) / 720 = 16.
  long long pixels = (tenths * dpi + 360) / 720;
  // A height of 0 would ask for a default size, so a tiny font gets 1 pixel: 3 at 96 dpi gives 648
  // / 720 = 0, then 1.
  if (pixels < 1 && tenths > 0) pixels = 1;
  // A negative height asks for the character height, a positive one for the cell height with
  // internal leading.
  copy.lfHeight = -static_cast<LONG>(pixels);
  return CreateFontIndirect(&copy);
}

int CFont::GetLogFont(LOGFONTW* lf) const { return ::GetObjectW(m_hObject, sizeof(LOGFONTW), lf); }

CFont* CFont::FromHandle(HFONT font) { return TempWrapper<CFont>(font); }

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bm) { return Attach(::CreateBitmapIndirect(bm)); }

// Pass the window's or screen's context: a new memory context holds a monochrome bitmap, and a
// bitmap compatible with it is monochrome too.
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc != nullptr ? dc->m_hDC : nullptr, width, height));
}

BOOL CBitmap::LoadBitmap(UINT id) { return Attach(::LoadBitmapW(nullptr, MAKEINTRESOURCEW(id))); }

int CBitmap::GetBitmap(BITMAP* bm) const { return ::GetObjectW(m_hObject, sizeof(BITMAP), bm); }

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return TempWrapper<CBitmap>(bitmap); }

namespace {

std::unordered_map<const void*, std::unique_ptr<CDC>>& TempDCs() {
  static auto* m = new std::unordered_map<const void*, std::unique_ptr<CDC>>;
  return *m;
}

// A CDC that wraps a handle it does not own.
class TempDC : public CDC {
 public:
  explicit TempDC(HDC hdc) {
    // Set without Attach, which would enter the wrapper in the permanent map.
    m_hDC = hdc;
    temporary_ = true;
  }
};

}  // namespace

// Ends the context the way it was obtained: a wrapper leaves it alone, one from GetDC or
// GetWindowDC is released, another is deleted.
CDC::~CDC() {
  if (temporary_) return;
  if (release_) {
    // Detached before the release, so the map no longer holds the handle when the system can hand
    // it out again.
    HDC h = Detach();
    ::ReleaseDC(hwnd_, h);
    return;
  }
  DeleteDC();
}

CDC* CDC::FromHandle(HDC hdc) {
  if (hdc == nullptr) return nullptr;
  const std::lock_guard<std::recursive_mutex> hold(MapLock());
  auto it = PermanentDCs().find(hdc);
  // A permanent object wins, so the caller gets the very CDC that owns the handle.
  if (it != PermanentDCs().end()) return it->second;
  std::unique_ptr<CDC>& slot = TempDCs()[hdc];
  if (!slot) slot = std::make_unique<TempDC>(hdc);
  return slot.get();
}

// Ends the wrappers that FromHandle made, including those from CWnd::GetDC.
void CDC::DeleteTempMap() {
  const std::lock_guard<std::recursive_mutex> hold(MapLock());
  for (auto& [h, dc] : TempDCs()) dc->m_hDC = nullptr;
  TempDCs().clear();
}

// Same rules as CGdiObject::Attach: one handle at a time, and null is refused.
BOOL CDC::Attach(HDC hdc) {
  const std::lock_guard<std::recursive_mutex> hold(MapLock());
  if (hdc == nullptr || m_hDC != nullptr) return FALSE;
  m_hDC = hdc;
  if (!temporary_) PermanentDCs()[hdc] = this;
  return TRUE;
}

HDC CDC::Detach() {
  const std::lock_guard<std::recursive_mutex> hold(MapLock());
  HDC h = m_hDC;
  if (h != nullptr && !temporary_) {
    auto it = PermanentDCs().find(h);
    if (it != PermanentDCs().end() && it->second == this) PermanentDCs().erase(it);
  }
  m_hDC = nullptr;
  return h;
}

BOOL CDC::DeleteDC() {
  if (m_hDC == nullptr) return FALSE;
  return ::DeleteDC(Detach());
}

// Without a context the new one is compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc != nullptr ? dc->m_hDC : nullptr)); }

// Returns the pen selected before. Select it back before deleting the new pen, as GDI objects must
// not be deleted while selected. A null argument changes nothing; the overloads below work alike.
CPen* CDC::SelectObject(CPen* pen) {
  if (pen == nullptr) return nullptr;
  return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen->m_hObject)));
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (brush == nullptr) return nullptr;
  return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush->m_hObject)));
}

CFont* CDC::SelectObject(CFont* font) {
  if (font == nullptr) return nullptr;
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->m_hObject)));
}

// GDI takes bitmaps into memory contexts only, and each into one context at a time.
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  if (bitmap == nullptr) return nullptr;
  return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->m_hObject)));
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  if (object == nullptr) return nullptr;
  return CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject));
}

CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }

CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const {
  return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

// Returns the previous origin, so a caller can restore it.
CPoint CDC::SetBrushOrg(int x, int y) {
  POINT old{0, 0};
  ::SetBrushOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::GetBrushOrg() const {
  POINT p{0, 0};
  ::GetBrushOrgEx(m_hDC, &p);
  return CPoint(p);
}

// Draws nothing and returns the previous position.
CPoint CDC::MoveTo(int x, int y) {
  POINT old{0, 0};
  ::MoveToEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::GetCurrentPosition() const {
  POINT p{0, 0};
  ::GetCurrentPositionEx(m_hDC, &p);
  return CPoint(p);
}

// The right and bottom edges are not painted, as usual for GDI rectangles.
void CDC::FillRect(const RECT* r, CBrush* brush) {
  if (r == nullptr || brush == nullptr) return;
  ::FillRect(m_hDC, r, static_cast<HBRUSH>(brush->m_hObject));
}

void CDC::FillSolidRect(const RECT* r, COLORREF color) {
  if (r == nullptr) return;
  // The brush goes straight to FillRect without being selected, so it can be deleted right after.
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(m_hDC, r, brush);
  ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  // x = 10 and cx = 5 give a right edge of 15, which paints columns 10 to 14.
  const RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, color);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int sx, int sy, DWORD rop) {
  // A null source suits raster operations that read no source, such as PATCOPY.
  return ::BitBlt(m_hDC, x, y, width, height, src != nullptr ? src->m_hDC : nullptr, sx, sy, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int sx, int sy, int swidth, int sheight,
                     DWORD rop) {
  return ::StretchBlt(m_hDC, x, y, width, height, src != nullptr ? src->m_hDC : nullptr, sx, sy, swidth, sheight,
                      rop);
}

// Measures count characters, so the text needs no terminating null.
CSize CDC::GetTextExtent(LPCWSTR text, int count) const {
  SIZE s{0, 0};
  ::GetTextExtentPoint32W(m_hDC, text, count, &s);
  return CSize(s);
}

// Covers the client area. release_ makes the CDC destructor call ReleaseDC with hwnd_ and not
// DeleteDC.
CClientDC::CClientDC(HWND hwnd) {
  hwnd_ = hwnd;
  release_ = true;
  Attach(::GetDC(hwnd));
}

// Nothing to do here, as the base destructor releases the context.
CClientDC::~CClientDC() = default;

// Covers the whole window with its frame and title bar, with the origin at the window's top-left
// corner.
CWindowDC::CWindowDC(HWND hwnd) {
  hwnd_ = hwnd;
  release_ = true;
  Attach(::GetWindowDC(hwnd));
}

CWindowDC::~CWindowDC() = default;
