// Dialog data exchange: a dialog's DoDataExchange moves values between its
// controls and its members.
#pragma once

#include "platform/fw/wnd.h"
#include "platform/text/wintypes.h"

// Data exchange between a dialog's controls and its members.
class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
  BOOL m_bFailed = FALSE;
  // The control, null (and the exchange failed) when the dialog lacks it.
  HWND PrepareCtrl(int id);
  void Fail() { m_bFailed = TRUE; }
};

// Binds control id of the dialog to the object (subclassing it) the first
// time; fails when the dialog has no such control.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
