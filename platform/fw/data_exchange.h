// Dialog data exchange: a dialog's DoDataExchange moves values between its
// controls and its members, one DDX_ call per control serving both ways.
// UpdateData(FALSE) fills the controls (CDialog::OnInitDialog does it);
// UpdateData(TRUE) reads and checks them (CDialog::OnOK does it and keeps the
// dialog open when that fails).
//
// A value that fails while saving (text that is no number, a number out of
// its range) shows a message box, puts the focus on its control (an edit's
// text selected) and fails the exchange; the value calls after a failure do
// nothing (DDX_Control still binds), so the first bad value is the one
// reported and the members after it keep their values. Numbers are decimal text in the C locale, whatever the
// process locale.
#pragma once

#include "platform/fw/cstring.h"
#include "platform/fw/wnd.h"
#include "platform/text/wintypes.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;  // TRUE: controls to members
  BOOL m_bFailed = FALSE;
  // The control, remembered as the one a failure points at; null (and the
  // exchange failed) when the dialog lacks it.
  HWND PrepareCtrl(int id);
  // The same for an edit, whose text a failure selects.
  HWND PrepareEditCtrl(int id);
  // Fails the exchange; while saving the focus goes to the last prepared
  // control.
  void Fail();

 private:
  HWND last_ = nullptr;
  bool lastIsEdit_ = false;
};

// Binds control id of the dialog to the object (subclassing it) the first
// time; fails when the dialog has no such control.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// The text of control id as a number: signed (int, and the system's 32-bit
// long), unsigned (UINT, DWORD; no minus sign) or a double (shown with 15
// significant digits). Blanks around the number are allowed; an empty text,
// other characters or a value beyond the type fail with "Введите целое
// число." or, for doubles, "Введите число.". C++ long and unsigned long, 64
// bits here, take the 32-bit range of the system's long.
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, unsigned long& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
// The text itself; into a buffer of size characters at most size - 1 of them
// and a terminating zero (an edit is also limited to that many).
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, LPWSTR value, int size);

// A check box's state: 0 unchecked, 1 checked, 2 indeterminate (others show
// unchecked).
void DDX_Check(CDataExchange* dx, int id, int& value);
// A group of radio buttons: the one at id and the radio buttons that follow
// it up to the next control with WS_GROUP. value is the index of the checked
// one among them, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// The index of a combo box's selected item, -1 for none.
void DDX_CBIndex(CDataExchange* dx, int id, int& value);

// While saving: value must lie in min..max, else "Введите целое число от
// min до max." and the exchange fails at the control of the DDX_Text before.
void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max);
