/*
 * Moves values between dialog controls and variables, in the direction m_bSaveAndValidate gives.
 * UpdateData makes a CDataExchange on the stack and passes it through DoDataExchange, where the
 * DDX_ calls prepare their control first and then read or fill it. Preparing records the control,
 * so a later Fail, also one from a DDV_ check, knows where to put the focus. m_bFailed is the
 * state they share: once set it makes the following value calls return at once and becomes
 * UpdateData's answer.
 */
#include "platform/fw/data_exchange.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fw/win_app.h"
#include "platform/text/number_scan.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_combobox.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/ctl_edit.h"

namespace {

// The library's messages.
constexpr const char16_t* kNotAnInteger = u"Введите целое число.";
constexpr const char16_t* kNotANumber = u"Введите число.";
constexpr const char16_t* kOutOfRange = u"Введите целое число от %d до %d.";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

// The whole text as a decimal integer in min..max: blanks around it, an
// optional sign (a minus only when min < 0), digits.
bool ParseInteger(const std::u16string& text, long long min, long long max, long long* out) {
  const char16_t* p = text.c_str();
  bool negative = false;
  const char16_t* end = nullptr;
  if (min >= 0) {
    while (IsBlank(*p)) ++p;
    // Refused before parsing, so that even "-0" is no valid text for an unsigned value.
    if (*p == u'-') return false;
  }
  // The larger magnitude of the two bounds. For -2147483648..2147483647 it is 2147483648, which
  // admits the lowest value; a positive 2147483648 passes this limit too and is only caught by the
  // range check on v.
  const unsigned long long limit = static_cast<unsigned long long>(max > -min ? max : -min);
  const unsigned long long m =
      text_detail::ParseMagnitude(p, &end, 10, &negative, limit, [](char16_t c) { return IsBlank(c); });
  if (end == p) return false;
  while (IsBlank(*end)) ++end;
  // The magnitude is checked before the sign is applied, so the conversion to long long cannot
  // overflow.
  if (*end != 0 || m > limit) return false;
  const long long v = negative ? -static_cast<long long>(m) : static_cast<long long>(m);
  if (v < min || v > max) return false;
  *out = v;
  return true;
}

bool ParseNumber(const std::u16string& text, double* out) {
  const char16_t* p = text.c_str();
  while (IsBlank(*p)) ++p;
  char16_t* end = nullptr;
  const double v = wcstod(p, &end);
  if (end == p) return false;
  const char16_t* q = end;
  while (IsBlank(*q)) ++q;
  // Anything but blanks after the number fails the text, and so do infinities and NaN.
  if (*q != 0 || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

void SetText(HWND control, const char16_t* text) { SetWindowTextW(control, text); }

// The exchange of one integer of the range min..max.
template <class T>
void ExchangeInteger(CDataExchange* dx, int id, T& value, long long min, long long max) {
  if (dx == nullptr || dx->m_bFailed) return;
  HWND control = dx->PrepareEditCtrl(id);
  if (control == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    // Parsed into a local first, so a text that fails leaves the member as it was.
    long long v = 0;
    if (!ParseInteger(ctl::WindowText(control), min, max, &v)) {
      AfxMessageBox(kNotAnInteger);
      dx->Fail();
      return;
    }
    value = static_cast<T>(v);
  } else {
    // The longest 64-bit value takes 20 characters with its sign, so 32 leave room for the
    // terminator.
    WCHAR buf[32];
    swprintf(buf, std::size(buf), u"%lld", static_cast<long long>(value));
    SetText(control, buf);
  }
}

// Fixed 32-bit bounds rather than those of the C++ type, because long may be wider here.
constexpr long long kLongMin = INT32_MIN;
constexpr long long kLongMax = INT32_MAX;
constexpr long long kULongMax = UINT32_MAX;

}  // namespace

BOOL CWnd::UpdateData(BOOL save) {
  if (m_hWnd == nullptr) return FALSE;
  CDataExchange dx(this, save);
  DoDataExchange(&dx);
  return dx.m_bFailed ? FALSE : TRUE;
}

// A window that exchanges nothing inherits this, and its UpdateData succeeds as long as the window
// exists.
void CWnd::DoDataExchange(CDataExchange* dx) { (void)dx; }

HWND CDataExchange::PrepareCtrl(int id) {
  // A missing control sets the flag without a message box or a focus change, and last_ keeps the
  // control prepared before it.
  HWND h = m_pDlgWnd != nullptr ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
  if (h == nullptr) {
    m_bFailed = TRUE;
    return nullptr;
  }
  last_ = h;
  lastIsEdit_ = false;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND h = PrepareCtrl(id);
  // The control is asked for its abilities instead of its class name, so a subclassed edit is
  // recognised too.
  if (h != nullptr) lastIsEdit_ = (::SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0;
  return h;
}

void CDataExchange::Fail() {
  m_bFailed = TRUE;
  // While filling, only the flag is set. The window is tested again because callers show a message
  // box first, and messages handled meanwhile may have destroyed the control.
  if (!m_bSaveAndValidate || last_ == nullptr || !::IsWindow(last_)) return;
  ::SetFocus(last_);
  if (lastIsEdit_) ::SendMessageW(last_, EM_SETSEL, 0, static_cast<LPARAM>(-1));
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // A bound object has its handle already, so later exchanges pass over it. m_bFailed is not
  // consulted, which lets controls bind even after another call has failed.
  if (dx == nullptr || control.m_hWnd != nullptr) return;
  HWND h = dx->PrepareCtrl(id);
  if (h == nullptr) return;
  if (!control.SubclassWindow(h)) dx->Fail();
}

void DDX_Text(CDataExchange* dx, int id, int& value) { ExchangeInteger(dx, id, value, kLongMin, kLongMax); }

void DDX_Text(CDataExchange* dx, int id, UINT& value) { ExchangeInteger(dx, id, value, 0, kULongMax); }

void DDX_Text(CDataExchange* dx, int id, long& value) { ExchangeInteger(dx, id, value, kLongMin, kLongMax); }

void DDX_Text(CDataExchange* dx, int id, unsigned long& value) { ExchangeInteger(dx, id, value, 0, kULongMax); }

void DDX_Text(CDataExchange* dx, int id, double& value) {
  if (dx == nullptr || dx->m_bFailed) return;
  HWND control = dx->PrepareEditCtrl(id);
  if (control == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    double v = 0;
    if (!ParseNumber(ctl::WindowText(control), &v)) {
      AfxMessageBox(kNotANumber);
      dx->Fail();
      return;
    }
    value = v;
  } else {
    WCHAR buf[64];
    // Fifteen digits show 0.1 as "0.1", but filling and then saving can change the last bits of a
    // value that needs more digits.
    swprintf(buf, std::size(buf), u"%.15g", value);
    SetText(control, buf);
  }
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  if (dx == nullptr || dx->m_bFailed) return;
  HWND control = dx->PrepareEditCtrl(id);
  if (control == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    value = ctl::WindowText(control).c_str();
  } else {
    SetText(control, value);
  }
}

void DDX_Text(CDataExchange* dx, int id, LPWSTR value, int size) {
  if (dx == nullptr || dx->m_bFailed || value == nullptr || size <= 0) return;
  HWND control = dx->PrepareEditCtrl(id);
  if (control == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    const std::u16string text = ctl::WindowText(control);
    // One place is kept for the terminator: "abcdef" read with size 4 is stored as "abc" and a
    // zero.
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), value);
    value[n] = 0;
  } else {
    // The buffer need not be terminated within its size.
    std::u16string text;
    for (int i = 0; i < size && value[i] != 0; ++i) text.push_back(value[i]);
    // A buffer with no zero in it gives up its last character, so the shown text also fits the
    // limit of size - 1.
    if (text.size() == static_cast<std::size_t>(size)) text.pop_back();
    if ((::SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
      ::SendMessageW(control, EM_LIMITTEXT, static_cast<WPARAM>(size - 1), 0);
    }
    SetText(control, text.c_str());
  }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  if (dx == nullptr || dx->m_bFailed) return;
  HWND control = dx->PrepareCtrl(id);
  if (control == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
  } else {
    const int shown = value >= BST_UNCHECKED && value <= BST_INDETERMINATE ? value : BST_UNCHECKED;
    ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(shown), 0);
  }
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  if (dx == nullptr || dx->m_bFailed) return;
  HWND first = dx->PrepareCtrl(id);
  if (first == nullptr) return;
  std::vector<HWND> group;
  for (HWND h = first; h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
    // The first button is exempt because it normally carries WS_GROUP itself, as the start of its
    // group.
    if (h != first && (::GetWindowLongW(h, GWL_STYLE) & WS_GROUP) != 0) break;
    // Other controls between the buttons are passed over and do not count in the index.
    if ((::SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0) group.push_back(h);
  }
  if (dx->m_bSaveAndValidate) {
    value = -1;
    for (std::size_t i = 0; i < group.size(); ++i) {
      if (::SendMessageW(group[i], BM_GETCHECK, 0, 0) == BST_CHECKED) {
        value = static_cast<int>(i);
        break;
      }
    }
  } else {
    for (std::size_t i = 0; i < group.size(); ++i) {
      // Every button is set, so a value of -1 or one beyond the group clears them all.
      const bool on = static_cast<int>(i) == value;
      ::SendMessageW(group[i], BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& value) {
  if (dx == nullptr || dx->m_bFailed) return;
  HWND control = dx->PrepareCtrl(id);
  if (control == nullptr) return;
  // The value is widened with its sign when filling, so -1 arrives as -1 and clears the selection.
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
  } else {
    ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(static_cast<INT_PTR>(value)), 0);
  }
}

// Call it right after the DDX_Text of the same value: it prepares no control itself, so a failure
// points at the last one prepared. By then the member already holds the value that is out of
// range.
void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max) {
  if (dx == nullptr || dx->m_bFailed || !dx->m_bSaveAndValidate) return;
  if (value >= min && value <= max) return;
  WCHAR text[96];
  swprintf(text, std::size(text), kOutOfRange, min, max);
  AfxMessageBox(text);
  dx->Fail();
}
