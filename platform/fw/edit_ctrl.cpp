/*
 * Turns CEdit calls into window messages to the edit control and converts arguments and replies
 * between the class's types and those of the messages. No text, selection or limit is stored in
 * the object here; the getters ask the window, so Create has to succeed before they mean anything.
 */
#include "platform/fw/edit_ctrl.h"

#include "platform/wm/ctl_common.h"

namespace {

// Widens with the sign, so -1 arrives as a WPARAM with all bits set and still reads as -1, which
// EM_LINEINDEX takes as the current line.
WPARAM Index(int i) { return static_cast<WPARAM>(static_cast<INT_PTR>(i)); }

}  // namespace

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The window cannot be made before its class is registered.
  if (!RegisterControlClasses()) return FALSE;
  return CWnd::Create(WC_EDITW, u"", style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL noScroll) {
  SendMessage(EM_SETSEL, Index(start), end);
  if (!noScroll) SendMessage(EM_SCROLLCARET);
}

void CEdit::SetSel(DWORD selection, BOOL noScroll) {
  // Each half is read as signed, so 0xFFFF becomes -1: MAKELONG(0, -1) is 0xFFFF0000 and selects
  // the whole text. Positive positions in this form go up to 32767.
  SetSel(static_cast<SHORT>(LOWORD(selection)), static_cast<SHORT>(HIWORD(selection)), noScroll);
}

// Start and end share one DWORD with 16 bits each; the overload below carries 32 bits for each.
DWORD CEdit::GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }

void CEdit::GetSel(int& start, int& end) const {
  DWORD from = 0;
  DWORD to = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  start = static_cast<int>(from);
  end = static_cast<int>(to);
}

void CEdit::ReplaceSel(LPCWSTR text, BOOL canUndo) {
  // A null text is sent as an empty string, which removes the selected text.
  SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text != nullptr ? text : u""));
}

void CEdit::Clear() { SendMessage(WM_CLEAR); }
void CEdit::Copy() { SendMessage(WM_COPY); }
void CEdit::Cut() { SendMessage(WM_CUT); }
void CEdit::Paste() { SendMessage(WM_PASTE); }
BOOL CEdit::CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
BOOL CEdit::Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
void CEdit::EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }

// A negative max is sent as 0, the value for no limit.
void CEdit::LimitText(int max) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(max > 0 ? max : 0)); }
void CEdit::SetLimitText(UINT max) { SendMessage(EM_SETLIMITTEXT, max); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
BOOL CEdit::SetReadOnly(BOOL readOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly ? 1 : 0)); }
void CEdit::SetPasswordChar(WCHAR ch) { SendMessage(EM_SETPASSWORDCHAR, ch); }
WCHAR CEdit::GetPasswordChar() const { return static_cast<WCHAR>(SendMessage(EM_GETPASSWORDCHAR)); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL modified) { SendMessage(EM_SETMODIFY, modified ? 1 : 0); }

int CEdit::GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
int CEdit::LineIndex(int line) const { return static_cast<int>(SendMessage(EM_LINEINDEX, Index(line))); }
int CEdit::LineLength(int index) const { return static_cast<int>(SendMessage(EM_LINELENGTH, Index(index))); }
int CEdit::LineFromChar(int index) const { return static_cast<int>(SendMessage(EM_LINEFROMCHAR, Index(index))); }

int CEdit::GetLine(int line, LPWSTR buf) const {
  if (buf == nullptr) return 0;
  return static_cast<int>(SendMessage(EM_GETLINE, Index(line), reinterpret_cast<LPARAM>(buf)));
}

int CEdit::GetLine(int line, LPWSTR buf, int max) const {
  if (buf == nullptr || max <= 0) return 0;
  // EM_GETLINE reads the buffer's size from its first WORD, so it must be written before the call.
  // A WORD holds at most 65535, so a max of 70000 is cut to that.
  buf[0] = static_cast<WCHAR>(max > 0xFFFF ? 0xFFFF : max);
  const int n = GetLine(line, buf);
  // With max 4, a line of 3 characters gets its terminator at buf[3], while 4 copied characters
  // fill the buffer and leave no room for one.
  if (n < max) buf[n] = 0;
  return n;
}

int CEdit::GetFirstVisibleLine() const { return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE)); }
// The message takes characters first and lines second, the reverse of this method.
void CEdit::LineScroll(int lines, int chars) { SendMessage(EM_LINESCROLL, Index(chars), lines); }
void CEdit::GetRect(RECT* rect) const { SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(rect)); }

CPoint CEdit::PosFromChar(UINT index) const {
  const auto r = static_cast<std::uintptr_t>(SendMessage(EM_POSFROMCHAR, index));
  // The halves are signed because a character scrolled out of view can have negative coordinates:
  // 0xFFF0 is -16.
  return CPoint(static_cast<SHORT>(LOWORD(r)), static_cast<SHORT>(HIWORD(r)));
}

int CEdit::CharFromPos(CPoint point) const {
  return static_cast<int>(
      SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y))));
}
