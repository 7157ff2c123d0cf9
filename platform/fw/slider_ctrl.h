// The class library's track bar: CSliderCtrl over the window layer's
// "msctls_trackbar32".
#pragma once

#include "platform/fw/wnd.h"
#include "platform/text/wintypes.h"
#include "platform/wm/ctl_trackbar.h"

class CSliderCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The position stays within the range.
  void SetRange(int minPos, int maxPos, BOOL redraw = FALSE);
  void GetRange(int& minPos, int& maxPos) const;
  void SetRangeMin(int minPos, BOOL redraw = FALSE);
  void SetRangeMax(int maxPos, BOOL redraw = FALSE);
  int GetRangeMin() const;
  int GetRangeMax() const;
  void SetPos(int pos);
  int GetPos() const;
  void SetTicFreq(int frequency);
  UINT GetNumTics() const;
  // The previous sizes.
  int SetPageSize(int size);
  int GetPageSize() const;
  int SetLineSize(int size);
  int GetLineSize() const;
  void GetThumbRect(RECT* rect) const;
  void GetChannelRect(RECT* rect) const;
};
