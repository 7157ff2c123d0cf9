// Class-library wrappers of the GDI: device contexts and drawing objects,
// thin over the calls of wingdi.h.
//
// A wrapper owns the handle it created or attached and deletes it when
// destroyed. FromHandle gives a temporary wrapper for a handle that no
// wrapper owns (as SelectObject returns for the previous object); those live
// until DeleteTempMap and never delete their handle.
#pragma once

#include <cstddef>

#include "platform/gdi/afxtypes.h"
#include "platform/gdi/wingdi.h"

class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;

  operator HGDIOBJ() const { return m_hObject; }  // NOLINT: as in the class library
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  // Deletes the handle (a handle still selected into a DC is freed when it
  // is deselected) and detaches it.
  BOOL DeleteObject();
  int GetObject(int size, LPVOID buffer) const;
  UINT GetObjectType() const;
  BOOL CreateStockObject(int index);

  static CGdiObject* FromHandle(HGDIOBJ object);
  // Frees the temporary wrappers made by FromHandle.
  static void DeleteTempMap();

 protected:
  bool temporary_ = false;
  template <class T>
  friend T* TempWrapper(HGDIOBJ object);
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color);
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }  // NOLINT
  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL CreatePenIndirect(const LOGPEN* lp);
  int GetLogPen(LOGPEN* lp) const;
  static CPen* FromHandle(HPEN pen);
};

class CBitmap;

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color);
  explicit CBrush(CBitmap* pattern);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }  // NOLINT
  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreatePatternBrush(CBitmap* pattern);
  BOOL CreateBrushIndirect(const LOGBRUSH* lb);
  int GetLogBrush(LOGBRUSH* lb) const;
  static CBrush* FromHandle(HBRUSH brush);
};

class CDC;

class CFont : public CGdiObject {
 public:
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }  // NOLINT
  BOOL CreateFontIndirect(const LOGFONTW* lf);
  // Size in tenths of a point, converted with the DC's (or the screen's)
  // LOGPIXELSY to a negative (em) height.
  BOOL CreatePointFont(int pointSize, LPCWSTR faceName, CDC* dc = nullptr);
  BOOL CreatePointFontIndirect(const LOGFONTW* lf, CDC* dc = nullptr);
  int GetLogFont(LOGFONTW* lf) const;
  static CFont* FromHandle(HFONT font);
};

class CBitmap : public CGdiObject {
 public:
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }  // NOLINT
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  BOOL CreateBitmapIndirect(const BITMAP* bm);
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  // A bitmap of the program's resources.
  BOOL LoadBitmap(UINT id);
  int GetBitmap(BITMAP* bm) const;
  static CBitmap* FromHandle(HBITMAP bitmap);
};

class CDC {
 public:
  CDC() = default;
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;

  operator HDC() const { return m_hDC; }  // NOLINT: as in the class library
  HDC GetSafeHdc() const { return m_hDC; }
  static CDC* FromHandle(HDC hdc);
  static void DeleteTempMap();
  BOOL Attach(HDC hdc);
  HDC Detach();
  BOOL DeleteDC();
  // A memory DC compatible with dc (null: the screen).
  BOOL CreateCompatibleDC(CDC* dc);
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  CGdiObject* SelectObject(CGdiObject* object);
  CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  int SetROP2(int rop2) { return ::SetROP2(m_hDC, rop2); }
  int GetROP2() const { return ::GetROP2(m_hDC); }
  int SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
  int GetPolyFillMode() const { return ::GetPolyFillMode(m_hDC); }
  COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  int GetBkMode() const { return ::GetBkMode(m_hDC); }
  CPoint SetBrushOrg(int x, int y);
  CPoint SetBrushOrg(POINT p) { return SetBrushOrg(p.x, p.y); }
  CPoint GetBrushOrg() const;

  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  CPoint GetCurrentPosition() const;
  BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
  BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  BOOL Rectangle(const RECT* r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
  BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
  BOOL Ellipse(const RECT* r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
  BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
  BOOL RoundRect(const RECT* r, POINT corner) {
    return RoundRect(r->left, r->top, r->right, r->bottom, corner.x, corner.y);
  }
  COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
  COLORREF SetPixel(POINT p, COLORREF c) { return SetPixel(p.x, p.y, c); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
  void FillRect(const RECT* r, CBrush* brush);
  // Fills l <= x < r, t <= y < b with a colour (the DC's state is left as it was).
  void FillSolidRect(const RECT* r, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);

  BOOL BitBlt(int x, int y, int width, int height, CDC* src, int sx, int sy, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int sx, int sy, int swidth, int sheight,
                  DWORD rop);
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }
  BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
  BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }

  BOOL TextOut(int x, int y, LPCWSTR text, int count) { return ::TextOutW(m_hDC, x, y, text, count); }
  BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* dx) {
    return ::ExtTextOutW(m_hDC, x, y, options, rect, text, count, dx);
  }
  CSize GetTextExtent(LPCWSTR text, int count) const;
  BOOL GetTextMetrics(TEXTMETRICW* tm) const { return ::GetTextMetricsW(m_hDC, tm); }
  int GetTextFace(int count, LPWSTR face) const { return ::GetTextFaceW(m_hDC, count, face); }

 protected:
  bool temporary_ = false;
  bool release_ = false;  // obtained with GetDC: released, not deleted
  HWND hwnd_ = nullptr;
};

// The DC of a window's client area (GetDC); null: the screen.
class CClientDC : public CDC {
 public:
  explicit CClientDC(HWND hwnd);
  explicit CClientDC(std::nullptr_t) : CClientDC(static_cast<HWND>(nullptr)) {}
  template <class W>
  explicit CClientDC(W* wnd) : CClientDC(wnd != nullptr ? wnd->GetSafeHwnd() : static_cast<HWND>(nullptr)) {}
  ~CClientDC() override;
};

// The DC of a whole window (GetWindowDC); null: the screen.
class CWindowDC : public CDC {
 public:
  explicit CWindowDC(HWND hwnd);
  explicit CWindowDC(std::nullptr_t) : CWindowDC(static_cast<HWND>(nullptr)) {}
  template <class W>
  explicit CWindowDC(W* wnd) : CWindowDC(wnd != nullptr ? wnd->GetSafeHwnd() : static_cast<HWND>(nullptr)) {}
  ~CWindowDC() override;
};
