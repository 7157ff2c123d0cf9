#include "dialogkit/input_panel.h"

#include "platform/fw/win_app.h"
#include "platform/fw/wnd.h"
#include "platform/shell/shell.h"

namespace {

// The shell's information record of the handheld: 48 bytes (its last
// field a 32-bit pointer); the shell fills no more than that.
constexpr DWORD kSipInfoSize = 48;
static_assert(kSipInfoSize <= sizeof(SIPINFO));

}  // namespace

int IsSipVisible() {
  SIPINFO info{};
  info.cbSize = kSipInfoSize;
  if (!SHSipInfo(SPI_GETSIPINFO, 0, &info, 0)) return 0;
  return (info.fdwFlags & SIPF_ON) != 0 ? 1 : 0;
}

void SetSipPreference(int up, CWnd* window) {
  if (window == nullptr) window = AfxGetMainWnd();
  SHSipPreference(window != nullptr ? window->m_hWnd : nullptr, up != 0 ? SIP_UP : SIP_FORCEDOWN);
}

DlgHelper::~DlgHelper() { SetSipPreference(0); }

int DlgHelper::Init(CWnd* dialog, int up) {
  SetSipPreference(up);
  return KeepPosition(dialog);
}

int DlgHelper::KeepPosition(CWnd* dialog) {
  if (dialog == nullptr || dialog->m_hWnd == nullptr) return -1;
  RECT r{};
  dialog->GetWindowRect(&r);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // A dialog inside another window is placed in its parent's client area.
  CWnd* parent = (dialog->GetStyle() & WS_CHILD) != 0 ? dialog->GetParent() : nullptr;
  if (parent != nullptr) parent->ScreenToClient(&r);
  if (IsSipVisible() != 0) {
    left_ = r.left;
    top_ = r.top;
    dialog->MoveWindow(left_, top_, width, height, TRUE);
  } else if (left_ != -1 || top_ != -1) {
    dialog->MoveWindow(left_, top_, width, height, TRUE);
  }
  return 0;
}
