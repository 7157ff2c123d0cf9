// The DC of a WM_PAINT: BeginPaint in the constructor, EndPaint in the
// destructor; m_ps.rcPaint is the rectangle being painted.
#pragma once

#include "platform/gdi/afxgdi.h"
#include "platform/text/wintypes.h"
#include "platform/wm/winuser.h"

class CWnd;

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps{};

 private:
  HWND paintWnd_ = nullptr;
};

// Whether the DC is a CPaintDC (a view's OnDraw gets one from WM_PAINT).
inline CPaintDC* AsPaintDC(CDC* dc) { return dynamic_cast<CPaintDC*>(dc); }
