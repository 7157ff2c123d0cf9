// Helpers shared by the drawing of the guidance and the on-screen panels
// (the parts listed in render/guidance_draw.h). Not for use outside render/.
#pragma once

#include <cstdint>

#include "platform/gdi/afxgdi.h"
#include "platform/text/wstr.h"
#include "render/screen_transform.h"

namespace guidance_draw {

inline constexpr COLORREF kWhite = 0xFFFFFF;
inline constexpr COLORREF kBlack = 0x000000;

inline constexpr WCHAR kTahoma[] = u"Tahoma";

inline int Clamp32(std::int64_t v) {
  return static_cast<int>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

// The screen's vertical scale in percent, 100 when unknown.
inline int PercentY() {
  const int p = GetScreenPercentY();
  return p > 0 ? p : 100;
}

inline void Text(HDC hdc, int x, int y, const WCHAR* text) {
  if (text == nullptr) return;
  const int length = lstrlenW(text);
  if (length > 0) ExtTextOutW(hdc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

inline void Line(HDC hdc, int x0, int y0, int x1, int y1) {
  MoveToEx(hdc, x0, y0, nullptr);
  LineTo(hdc, x1, y1);
}

// A pen and a brush selected for one shape and put back afterwards; a null
// handle leaves the DC's own.
class PenBrush {
 public:
  PenBrush(HDC hdc, HPEN pen, HBRUSH brush) : hdc_(hdc), pen_(pen), brush_(brush) {
    if (pen_ != nullptr) oldPen_ = SelectObject(hdc_, pen_);
    if (brush_ != nullptr) oldBrush_ = SelectObject(hdc_, brush_);
  }
  ~PenBrush() {
    if (oldPen_ != nullptr) SelectObject(hdc_, oldPen_);
    if (oldBrush_ != nullptr) SelectObject(hdc_, oldBrush_);
    if (pen_ != nullptr) DeleteObject(pen_);
    if (brush_ != nullptr) DeleteObject(brush_);
  }
  PenBrush(const PenBrush&) = delete;
  PenBrush& operator=(const PenBrush&) = delete;

 private:
  HDC hdc_;
  HPEN pen_;
  HBRUSH brush_;
  HGDIOBJ oldPen_ = nullptr;
  HGDIOBJ oldBrush_ = nullptr;
};

// The translucent frame: the shape ANDed onto what lies below in the
// background colour; with bound the DC's own pen outlines it.
template <class Shape>
void TranslucentFrame(HDC hdc, COLORREF background, int bound, Shape shape) {
  const int oldRop = SetROP2(hdc, R2_MASKPEN);
  {
    PenBrush objects(hdc, bound != 0 ? nullptr : CreatePen(PS_SOLID, 1, background), CreateSolidBrush(background));
    shape();
  }
  if (oldRop != 0) SetROP2(hdc, oldRop);
}

// A font made for one box and selected while the box is drawn, with a
// transparent text background; everything is put back when it goes.
class BoxFont {
 public:
  BoxFont(CDC* dc, std::int64_t tenths, const WCHAR* face, bool bold, COLORREF colour) : hdc_(dc->GetSafeHdc()) {
    CFont point;
    if (point.CreatePointFont(Clamp32(tenths), face, dc)) {
      if (!bold) {
        font_.Attach(point.Detach());
      } else {
        LOGFONTW lf;
        if (point.GetLogFont(&lf) != 0) {
          lf.lfWeight = 700;
          font_.CreateFontIndirect(&lf);
        }
      }
    }
    if (font_.GetSafeHandle() != nullptr) oldFont_ = SelectObject(hdc_, font_.GetSafeHandle());
    oldMode_ = SetBkMode(hdc_, TRANSPARENT);
    oldColour_ = SetTextColor(hdc_, colour);
  }
  ~BoxFont() {
    SetTextColor(hdc_, oldColour_);
    if (oldMode_ != 0) SetBkMode(hdc_, oldMode_);
    if (oldFont_ != nullptr) SelectObject(hdc_, oldFont_);
    font_.DeleteObject();
  }
  BoxFont(const BoxFont&) = delete;
  BoxFont& operator=(const BoxFont&) = delete;

 private:
  HDC hdc_;
  CFont font_;
  HGDIOBJ oldFont_ = nullptr;
  int oldMode_ = 0;
  COLORREF oldColour_ = 0;
};

inline bool Usable(CDC* dc) { return dc != nullptr && dc->GetSafeHdc() != nullptr; }

}  // namespace guidance_draw
