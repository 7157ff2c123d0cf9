/*
 * Types into another dialog's edit control by rewriting its whole text on each key. OnCommand
 * passes button clicks to Press, which either changes the keyboard state, ends the dialog, or
 * reads the target's text, alters its end and hands it to SetTargetText. Captions do double duty:
 * they label the buttons and also decide which character a key types. Layout and case live outside
 * the dialog, so a change must be followed by RenewCaptions. The target is held as a bare pointer
 * and must outlive the dialog.
 */
#include "ui/dialogs/keyboard_dialog.h"

#include <algorithm>
#include <vector>

#include "platform/fw/wnd.h"
#include "platform/shell/shell.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_edit.h"
#include "platform/wm/winuser.h"
#include "res/keyboard_table.h"

namespace {

// The row of a control id, -1 for none.
int RowOfControl(int id) {
  for (int row = 0; row < res::kKeyboardKeyCount; ++row) {
    if (res::kKeyboardKeys[row].Control == id) return row;
  }
  return -1;
}

// The bottom of the screen that a window can be seen above: the top of an
// input panel that is up, else the screen's bottom.
int VisibleBottom() {
  const int screen = GetSystemMetrics(SM_CYSCREEN);
  SIPINFO info{};
  // The structure's size has to be set before the call, which uses it to recognise the structure.
  info.cbSize = sizeof info;
  if (SHSipInfo(SPI_GETSIPINFO, 0, &info, 0) && (info.fdwFlags & SIPF_ON) != 0) {
    return std::min(screen, static_cast<int>(info.rcSipRect.top));
  }
  return screen;
}

}  // namespace

DlgKeyboard::DlgKeyboard(CWnd* target, CWnd* parent) : SystemDialog(kTemplateId, parent), target_(target) {}

int DlgKeyboard::KeyCount() { return res::kKeyboardKeyCount; }

const WCHAR* DlgKeyboard::KeyCaption(int row) {
  if (row < 0 || row >= res::kKeyboardKeyCount) return u"";
  if (GetLayout() < 0 || GetLayout() > 2) SetLayout(0);
  // Each row holds its captions in pairs, one pair per layout: layout 1 with caps 1 reads index 3.
  // The line above keeps the layout within 0..2.
  return res::kKeyboardKeys[row].Captions[2 * GetLayout() + GetCaps()];
}

int DlgKeyboard::KeyControl(int row) {
  return row >= 0 && row < res::kKeyboardKeyCount ? res::kKeyboardKeys[row].Control : 0;
}

BOOL DlgKeyboard::OnInitDialog() {
  SystemDialog::OnInitDialog();
  PlaceByTarget();
  RenewCaptions();
  return TRUE;
}

void DlgKeyboard::PlaceByTarget() {
  if (target_ == nullptr || target_->m_hWnd == nullptr) return;
  RECT field{};
  target_->GetWindowRect(&field);
  RECT own{};
  GetWindowRect(&own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int bottom = VisibleBottom();
  int x = field.left;
  // Shifts the keyboard left just enough to fit: on a screen 240 wide, a width of 200 at x 100
  // moves to 40. The maximum keeps the left edge visible when the keyboard is wider than the
  // screen.
  if (x + width > screenWidth) x = std::max(0, screenWidth - width);
  // Below the field; above it when the keys would leave the screen there;
  // at the bottom when neither has room.
  int y = field.bottom + kGap;
  // With bottom 320, height 120 and a field from 200 to 220, y starts at 224 and would end at 344,
  // so it becomes 200 - 4 - 120 = 76.
  if (y + height > bottom) {
    y = field.top - kGap - height;
    if (y < 0) y = std::max(0, bottom - height);
  }
  MoveWindow(x, y, width, height, TRUE);
}

void DlgKeyboard::RenewCaptions() {
  for (int row = 0; row < KeyCount(); ++row) SetDlgItemText(KeyControl(row), KeyCaption(row));
}

BOOL DlgKeyboard::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // The range runs over the character keys and the command keys together. An id inside it that has
  // no row gets an empty caption in Press and types nothing.
  if (HIWORD(wParam) == BN_CLICKED && id >= kFirstKey && id <= kKeyCaps) {
    Press(id);
    return TRUE;
  }
  return SystemDialog::OnCommand(wParam, lParam);
}

void DlgKeyboard::Press(int id) {
  switch (id) {
    case kKeyDel:
      SetTargetText(u"", 0);
      return;
    case kKeyLayout:
      SetLayout(GetLayout() >= 2 ? 0 : GetLayout() + 1);
      RenewCaptions();
      return;
    case kKeyCaps:
      SetCaps(GetCaps() != 0 ? 0 : 1);
      RenewCaptions();
      return;
    case kKeyOk:
      EndDialog(IDOK);
      return;
    default:
      break;
  }
  if (target_ == nullptr || target_->m_hWnd == nullptr) return;
  const int length = target_->GetWindowTextLength();
  // Room for the text, one typed character in place of its terminator, and a zero after that.
  std::vector<WCHAR> text(static_cast<std::size_t>(length) + 2, 0);
  target_->GetWindowText(text.data(), length + 1);
  if (id == kKeyBack) {
    // Cuts the last character wherever the caret stands; an empty text stays empty.
    SetTargetText(text.data(), length > 0 ? length - 1 : 0);
    return;
  }
  const WCHAR* caption = KeyCaption(RowOfControl(id));
  WCHAR typed = 0;
  // A button caption doubles the ampersand to show it once, so this caption types a single one.
  // Other captions type only when they are exactly one character long.
  if (wcscmp(caption, u"&&") == 0) {
    typed = u'&';
  } else if (caption[0] != 0 && caption[1] == 0) {
    typed = caption[0];
  }
  if (typed == 0) return;
  // The edit's own limit is the only one (0: none).
  const LRESULT limit = target_->SendMessage(EM_GETLIMITTEXT);
  if (limit > 0 && length >= limit) {
    // The text goes back unchanged, which still returns the caret to the end and the focus to the
    // field.
    SetTargetText(text.data(), length);
    return;
  }
  text[static_cast<std::size_t>(length)] = typed;
  SetTargetText(text.data(), length + 1);
}

void DlgKeyboard::SetTargetText(const WCHAR* text, int length) {
  if (target_ == nullptr || target_->m_hWnd == nullptr) return;
  // Copied because the text need not end at length: the back key passes a longer text with a
  // smaller length.
  std::vector<WCHAR> whole(text, text + length);
  whole.push_back(0);
  target_->SetWindowText(whole.data());
  target_->SendMessage(EM_SETSEL, static_cast<WPARAM>(length), length);
  target_->SetFocus();
}

int RunKeyboard(CWnd* target, CWnd* parent) {
  DlgKeyboard dialog(target, parent);
  const INT_PTR result = dialog.DoModal();
  // A negative result from DoModal means the dialog did not run; callers get 2 for it, the value
  // of a cancel.
  return result < 0 ? 2 : static_cast<int>(result);
}
