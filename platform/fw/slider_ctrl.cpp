/*
 * Turns each call into one or two TBM_ messages to the track bar window and casts the answer back.
 * The object keeps no copy of the range, position or sizes: the control holds them all, so the
 * window must exist before the other methods are of use.
 */
#include "platform/fw/slider_ctrl.h"

#include "platform/wm/ctl_common.h"

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The window class has to be registered before a window of it can be made.
  if (!RegisterControlClasses()) return FALSE;
  return CWnd::Create(TRACKBAR_CLASSW, u"", style, rect, parent, id);
}

void CSliderCtrl::SetRange(int minPos, int maxPos, BOOL redraw) {
  // The minimum goes first without a redraw, so the control repaints at most once, with both ends
  // of the range in place.
  SendMessage(TBM_SETRANGEMIN, FALSE, minPos);
  SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), maxPos);
}

void CSliderCtrl::GetRange(int& minPos, int& maxPos) const {
  minPos = GetRangeMin();
  maxPos = GetRangeMax();
}

void CSliderCtrl::SetRangeMin(int minPos, BOOL redraw) {
  SendMessage(TBM_SETRANGEMIN, static_cast<WPARAM>(redraw), minPos);
}

void CSliderCtrl::SetRangeMax(int maxPos, BOOL redraw) {
  SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), maxPos);
}

int CSliderCtrl::GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
int CSliderCtrl::GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
// TRUE asks for the thumb to be redrawn at its new position.
void CSliderCtrl::SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
int CSliderCtrl::GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }

void CSliderCtrl::SetTicFreq(int frequency) {
  SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(static_cast<INT_PTR>(frequency)));
}

UINT CSliderCtrl::GetNumTics() const { return static_cast<UINT>(SendMessage(TBM_GETNUMTICS)); }
int CSliderCtrl::SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
int CSliderCtrl::GetPageSize() const { return static_cast<int>(SendMessage(TBM_GETPAGESIZE)); }
int CSliderCtrl::SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
int CSliderCtrl::GetLineSize() const { return static_cast<int>(SendMessage(TBM_GETLINESIZE)); }
// The control writes the rectangle through the pointer sent in lParam.
void CSliderCtrl::GetThumbRect(RECT* rect) const { SendMessage(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(rect)); }

void CSliderCtrl::GetChannelRect(RECT* rect) const {
  SendMessage(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(rect));
}
