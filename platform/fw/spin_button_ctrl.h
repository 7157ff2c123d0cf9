// The class library's up-down control: CSpinButtonCtrl over the window
// layer's "msctls_updown32".
#pragma once

#include "platform/fw/wnd.h"
#include "platform/text/wintypes.h"
#include "platform/wm/ctl_updown.h"

class CSpinButtonCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The previous buddy (a temporary object for a window without its own).
  CWnd* SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const;
  // The up arrow moves toward upper; lower may be the larger.
  void SetRange(short lower, short upper);
  void SetRange32(int lower, int upper);
  DWORD GetRange() const;  // MAKELONG(upper, lower)
  void GetRange(int& lower, int& upper) const;
  void GetRange32(int& lower, int& upper) const;
  // The previous position. GetPos answers MAKELONG(pos, error).
  int SetPos(int pos);
  int GetPos() const;
  int SetPos32(int pos);
  int GetPos32(BOOL* error = nullptr) const;
  // 10 or 16; the previous base, 0 for another.
  int SetBase(int base);
  UINT GetBase() const;
};
