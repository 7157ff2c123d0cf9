// The class library's edit control: CEdit over the window layer's "EDIT".
#pragma once

#include "platform/fw/wnd.h"
#include "platform/gdi/afxtypes.h"
#include "platform/text/wintypes.h"
#include "platform/wm/ctl_edit.h"

class CEdit : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The selection: start and end (the caret); -1 as the end selects to the
  // end of the text. Unless noScroll, the caret is then scrolled into view.
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void SetSel(DWORD selection, BOOL noScroll = FALSE);  // MAKELONG(start, end)
  DWORD GetSel() const;
  void GetSel(int& start, int& end) const;
  void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE);
  void Clear();
  void Copy();
  void Cut();
  void Paste();
  BOOL CanUndo() const;
  BOOL Undo();
  void EmptyUndoBuffer();

  // 0: no limit.
  void LimitText(int max = 0);
  void SetLimitText(UINT max);
  UINT GetLimitText() const;
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  void SetPasswordChar(WCHAR ch);
  WCHAR GetPasswordChar() const;
  BOOL GetModify() const;
  void SetModify(BOOL modified = TRUE);

  // Lines (one for a one-line edit). LineLength takes a character position.
  int GetLineCount() const;
  int LineIndex(int line = -1) const;
  int LineLength(int index = -1) const;
  int LineFromChar(int index = -1) const;
  // The line's characters, not terminated; buf's first WORD holds its size.
  int GetLine(int line, LPWSTR buf) const;
  // The same for a buffer of max characters; terminated when there is room.
  int GetLine(int line, LPWSTR buf, int max) const;
  int GetFirstVisibleLine() const;
  void LineScroll(int lines, int chars = 0);
  void GetRect(RECT* rect) const;
  CPoint PosFromChar(UINT index) const;
  // The character nearest to a client point (low word) and its line (high).
  int CharFromPos(CPoint point) const;
};
