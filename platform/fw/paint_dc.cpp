/*
 * Pairs BeginPaint with EndPaint on a window handle saved at construction, detaching the DC before
 * EndPaint releases it.
 */
#include "platform/fw/paint_dc.h"

#include "platform/fw/wnd.h"

CPaintDC::CPaintDC(CWnd* wnd) {
  paintWnd_ = wnd != nullptr ? wnd->m_hWnd : nullptr;
  Attach(::BeginPaint(paintWnd_, &m_ps));
}

CPaintDC::~CPaintDC() {
  Detach();
  ::EndPaint(paintWnd_, &m_ps);
}
