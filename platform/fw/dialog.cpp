/*
 * Builds dialogs from templates and runs them modally, modelessly or as pages inside another
 * window. CreateFromTemplate makes the hidden window, sizes it, adds font and controls and sends
 * WM_INITDIALOG before anything is shown. DoModal wraps this with disabling the owner, a message
 * loop and the cleanup. Keys, the close box and the modal hook are turned into WM_COMMAND
 * messages, which OnCommand leads to OnOK or OnCancel and so to EndDialog. EndDialog only records
 * result_ and ended_ for a modal dialog; DoModal sees them and destroys the window.
 */
#include "platform/fw/dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fw/win_app.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/text/utf.h"
#include "platform/wm/ctl_common.h"

namespace {

// One hook for the whole program. DoModal asks it after the dialog is built and before its loop
// would start.
ModalDialogHook g_modalHook = nullptr;

std::u16string Wide(const char* utf8) {
  return utf8 != nullptr ? Utf8ToUtf16(std::string_view(utf8)) : std::u16string();
}

HFONT MakeTemplateFont(const DialogTemplate* t) {
  if (t->fontFace == nullptr || t->fontFace[0] == 0 || t->fontPoints <= 0) return nullptr;
  LOGFONTW lf{};
  const int dpi = gdi::GetScreenMetrics().dpiY > 0 ? gdi::GetScreenMetrics().dpiY : 96;
  // Points become pixels with rounding, since 36 is half of 72: 8 points at 96 dpi give (768 + 36)
  // / 72 = 11. The minus sign asks for character height instead of cell height.
  lf.lfHeight = -((t->fontPoints * dpi + 36) / 72);
  lf.lfWeight = FW_NORMAL;
  const std::u16string face = Wide(t->fontFace);
  // One unit stays free, and since the structure starts zeroed it terminates a cut name.
  const std::size_t n = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
  for (std::size_t i = 0; i < n; ++i) lf.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&lf);
}

bool TakesFocus(HWND h) {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
  return (style & WS_TABSTOP) != 0 && IsWindowVisible(h) && IsWindowEnabled(h);
}

// The controls of a dialog in tab order; the controls of a child with
// WS_EX_CONTROLPARENT follow it in its place.
void AddControls(HWND parent, int depth, std::vector<HWND>* out) {
  for (HWND w = GetWindow(parent, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    out->push_back(w);
    // The depth limit bounds the recursion; children nested deeper are left out of the tab order.
    if (depth < 8 && (static_cast<DWORD>(GetWindowLongW(w, GWL_EXSTYLE)) & WS_EX_CONTROLPARENT) != 0) {
      AddControls(w, depth + 1, out);
    }
  }
}

std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> out;
  AddControls(dialog, 0, &out);
  return out;
}

// A page's style: a child without caption, frame or placement of its own.
DWORD PageStyle(DWORD style) {
  // Visibility is removed as well, so a page stays hidden until other code shows it.
  style &= ~(WS_POPUP | WS_CAPTION | WS_BORDER | WS_DLGFRAME | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_CENTER);
  return style | WS_CHILD | DS_CONTROL;
}

}  // namespace

BOOL RegisterDialogClass() {
  WNDCLASSW wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hbrBackground = GetSysColorBrush(COLOR_STATIC);
  wc.lpszClassName = WC_DIALOGW;
  return AfxRegisterClass(&wc);
}

// Returns the previous hook so that a caller can put it back.
ModalDialogHook SetModalDialogHook(ModalDialogHook hook) {
  ModalDialogHook old = g_modalHook;
  g_modalHook = hook;
  return old;
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
  // The window goes before the font, because its controls still use the font until they are
  // destroyed.
  if (m_hWnd != nullptr) DestroyWindow();
  if (font_ != nullptr) DeleteObject(font_);
}

BOOL CDialog::CreateFromTemplate(HWND owner, TemplateUse use) {
  const DialogTemplate* t = FindDialogTemplate(static_cast<int>(m_nIDTemplate));
  // A template may have no items, but a count without an array is refused before a window exists.
  if (t == nullptr || (t->items == nullptr && t->count != 0)) return FALSE;
  if (!RegisterControlClasses() || !RegisterDialogClass()) return FALSE;
  const bool modal = use == TemplateUse::Modal;
  const bool page = use == TemplateUse::Page;
  // Reset on each creation, so one object can be opened again after it was closed.
  modal_ = modal;
  ended_ = false;
  result_ = IDCANCEL;
  // The visible bit is held back so the dialog does not appear half built; it is looked up again
  // in the template at the end.
  const DWORD style = page ? PageStyle(t->style) : t->style & ~WS_VISIBLE;
  // The extended style makes AddControls descend into the page, which puts its controls into the
  // tab order of the dialog around it.
  const DWORD exStyle = page ? t->exStyle | WS_EX_CONTROLPARENT : t->exStyle;
  const bool child = (style & WS_CHILD) != 0;
  if (child && owner == nullptr) return FALSE;
  const int cw = ctl::ScaleX(t->cx);
  const int ch = ctl::ScaleY(t->cy);
  const std::u16string caption = Wide(t->caption);
  if (!CreateEx(exStyle, WC_DIALOGW, caption.c_str(), style, 0, 0, cw, ch, owner, nullptr, nullptr)) {
    return FALSE;
  }
  // The template gives the client area; the window adds its frame.
  RECT wr{};
  RECT cr{};
  ::GetWindowRect(m_hWnd, &wr);
  ::GetClientRect(m_hWnd, &cr);
  // The window was created with the client size as its outer size, and the difference between the
  // two rectangles is the frame. With cw 200 and a client area that came out 194 wide, the width
  // becomes 206.
  const int w = cw + (wr.right - wr.left) - (cr.right - cr.left);
  const int h = ch + (wr.bottom - wr.top) - (cr.bottom - cr.top);
  int x = page ? 0 : ctl::ScaleX(t->x);
  int y = page ? 0 : ctl::ScaleY(t->y);
  // A child's position is already relative to its parent; other dialogs are placed from the
  // owner's corner, or from the work area without an owner.
  if (!child) {
    RECT base{};
    if (owner != nullptr) {
      ::GetWindowRect(owner, &base);
    } else {
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &base, 0);
    }
    x += base.left;
    y += base.top;
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  if ((t->style & DS_CENTER) != 0 && !child) CenterWindow();

  // Left over from an earlier creation of the same object.
  if (font_ != nullptr) DeleteObject(font_);
  font_ = MakeTemplateFont(t);
  HFONT font = font_ != nullptr ? font_ : ctl::InterfaceFont();
  ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  for (std::size_t i = 0; i < t->count; ++i) {
    const DialogItemTemplate& item = t->items[i];
    const std::u16string cls = Wide(item.className);
    const std::u16string text = Wide(item.text);
    // The id passes through UINT so that a negative one is not sign-extended into the wider menu
    // handle.
    HWND c = ::CreateWindowExW(item.exStyle, cls.c_str(), text.c_str(), item.style | WS_CHILD, ctl::ScaleX(item.x),
                               ctl::ScaleY(item.y), ctl::ScaleX(item.cx), ctl::ScaleY(item.cy), m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(static_cast<UINT>(item.id))),
                               AfxGetInstanceHandle(), nullptr);
    // One control that cannot be made fails the whole dialog, and destroying the window takes the
    // controls made so far with it.
    if (c == nullptr) {
      DestroyWindow();
      return FALSE;
    }
    ::SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  }
  HWND first = nullptr;
  for (HWND c : Children(m_hWnd)) {
    // Only the style is tested: the dialog is still hidden, so TakesFocus would reject its
    // controls as not visible.
    if ((GetWindowLongW(c, GWL_STYLE) & WS_TABSTOP) != 0) {
      first = c;
      break;
    }
  }
  const LRESULT focusDefault = ::SendMessageW(m_hWnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0);
  // OnInitDialog may have destroyed the window.
  if (m_hWnd == nullptr) return FALSE;
  const bool show = modal || (!page && (t->style & WS_VISIBLE) != 0);
  if (show) ShowWindow(SW_SHOW);
  // A zero answer from OnInitDialog means it has set the focus itself, which must not be
  // overridden.
  if (focusDefault != 0 && show) FocusFirst();
  return TRUE;
}

BOOL CDialog::CreateModalWindow(HWND owner) { return CreateFromTemplate(owner, TemplateUse::Modal); }

INT_PTR CDialog::DoModal() {
  // An object serves one window at a time, so a second call while it is open answers -1.
  if (m_hWnd != nullptr) return -1;
  CWnd* parent = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
  HWND owner = nullptr;
  if (parent != nullptr && parent->m_hWnd != nullptr) {
    owner = parent->m_hWnd;
    // Climbs from a child window to its top-level window, since that is the one to disable: a view
    // as parent leads to its frame.
    while ((::GetWindowLongW(owner, GWL_STYLE) & WS_CHILD) != 0 && ::GetParent(owner) != nullptr) {
      owner = ::GetParent(owner);
    }
  }
  HWND focusBefore = ::GetFocus();
  // An owner that is already disabled, for instance by another modal dialog, is left so afterwards
  // too.
  const bool disableOwner = owner != nullptr && ::IsWindowEnabled(owner);
  modal_ = true;
  ended_ = false;
  // Stays the answer when the window disappears without EndDialog.
  result_ = IDCANCEL;
  if (!CreateModalWindow(owner)) {
    modal_ = false;
    if (m_hWnd != nullptr) DestroyWindow();
    return -1;
  }
  // Done after creation, so a dialog that fails to open leaves the owner untouched.
  if (disableOwner) ::EnableWindow(owner, FALSE);
  bool runLoop = true;
  if (g_modalHook != nullptr) {
    // An answer of 0 or more is the id of the button to press and replaces the loop; a negative
    // one lets the user decide.
    const int answer = g_modalHook(this, m_nIDTemplate);
    if (answer >= 0) {
      runLoop = false;
      if (!ended_ && m_hWnd != nullptr) PressButton(answer);
      // A dialog that refused the answer cannot wait for a user here.
      if (!ended_) EndDialog(IDCANCEL);
    }
  }
  // OnInitDialog may already have called EndDialog, and then no message is fetched.
  while (runLoop && !ended_ && m_hWnd != nullptr) {
    MSG msg{};
    if (!::GetMessageW(&msg, nullptr, 0, 0)) {
      // The program ends: the quit goes on to the main loop.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      if (!ended_) EndDialog(IDCANCEL);
      break;
    }
    // The dialog's keys are handled in this walk; only messages nobody took are translated and
    // dispatched.
    if (!CWnd::WalkPreTranslateTree(m_hWnd, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  // The owner must be enabled before the dialog is hidden, or the system may activate some other
  // window.
  if (disableOwner && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
  if (m_hWnd != nullptr) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (owner != nullptr && ::IsWindow(owner)) ::SetActiveWindow(owner);
    DestroyWindow();
  }
  // The focus goes back where it was (the view, typically).
  if (focusBefore != nullptr && ::IsWindow(focusBefore) && ::IsWindowVisible(focusBefore)) ::SetFocus(focusBefore);
  modal_ = false;
  return result_;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  if (m_hWnd != nullptr) return FALSE;
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  CWnd* owner = parent != nullptr ? parent : AfxGetMainWnd();
  // Returns with the window still open, and EndDialog later merely hides it; destroying it is left
  // to the owner of the object or the destructor.
  return CreateFromTemplate(owner != nullptr ? owner->m_hWnd : nullptr, TemplateUse::Modeless);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  // A modal window is not touched here, because the handler that called this is still running on
  // it.
  if (!modal_ && m_hWnd != nullptr) ShowWindow(SW_HIDE);
}

void CDialog::PressButton(int id) {
  if (m_hWnd == nullptr) return;
  HWND button = ::GetDlgItem(m_hWnd, id);
  // A disabled button blocks the command, but a missing one does not: Escape works in a dialog
  // without a Cancel button, and lParam is then null.
  if (button != nullptr && !::IsWindowEnabled(button)) return;
  ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void CDialog::PressControl(HWND button) {
  HWND parent = ::GetParent(button);
  // A button on a nested page reports to its own parent, so the page handles the click and not
  // this dialog.
  if (parent == m_hWnd) {
    PressButton(::GetDlgCtrlID(button));
  } else if (parent != nullptr && ::IsWindowEnabled(button)) {
    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(button)), BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
  }
}

void CDialog::FocusFirst() {
  for (HWND c : Children(m_hWnd)) {
    if (TakesFocus(c)) {
      ::SetFocus(c);
      return;
    }
  }
  ::SetFocus(m_hWnd);
}

void CDialog::NextDlgCtrl() {
  const std::vector<HWND> all = Children(m_hWnd);
  if (all.empty()) return;
  HWND focus = ::GetFocus();
  std::size_t at = 0;
  while (at < all.size() && all[at] != focus) ++at;
  // The steps wrap around and end at the starting control: from index 4 of 5 the first one tried
  // is (4 + 1) % 5 = 0.
  for (std::size_t k = 1; k <= all.size(); ++k) {
    HWND c = all[(at + k) % all.size()];
    if (TakesFocus(c)) {
      ::SetFocus(c);
      return;
    }
  }
}

void CDialog::PrevDlgCtrl() {
  const std::vector<HWND> all = Children(m_hWnd);
  if (all.empty()) return;
  HWND focus = ::GetFocus();
  std::size_t at = 0;
  while (at < all.size() && all[at] != focus) ++at;
  // With the focus outside the list, counting back from 0 begins at the last control.
  if (at == all.size()) at = 0;
  for (std::size_t k = 1; k <= all.size(); ++k) {
    // Adding the size first keeps the unsigned difference from wrapping below zero: index 0 of 5
    // goes to (0 + 5 - 1) % 5 = 4.
    HWND c = all[(at + all.size() - k) % all.size()];
    if (TakesFocus(c)) {
      ::SetFocus(c);
      return;
    }
  }
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control != nullptr && control->m_hWnd != nullptr) ::SetFocus(control->m_hWnd);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (msg == nullptr || m_hWnd == nullptr || msg->message != WM_KEYDOWN) return FALSE;
  // Messages for windows outside this dialog are left alone.
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  const UINT code =
      msg->hwnd != m_hWnd
          ? static_cast<UINT>(::SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)))
          : 0u;
  // The focused control decides first: one that wants all keys gets even Enter and Escape.
  if ((code & DLGC_WANTALLKEYS) != 0) return FALSE;
  switch (msg->wParam) {
    case VK_RETURN: {
      HWND button = nullptr;
      // A focused push button takes Enter for itself; otherwise the dialog's default button is
      // searched for, and without one the key counts as IDOK.
      if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
        button = msg->hwnd;
      } else {
        for (HWND c : Children(m_hWnd)) {
          if ((::SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
            button = c;
            break;
          }
        }
      }
      if (button != nullptr) {
        PressControl(button);
      } else {
        PressButton(IDOK);
      }
      return TRUE;
    }
    case VK_ESCAPE:
      PressButton(IDCANCEL);
      return TRUE;
    case VK_TAB:
      // Returning FALSE hands the key on to the control, which can then process the tab itself.
      if ((code & DLGC_WANTTAB) != 0) return FALSE;
      if ((GetKeyState(VK_SHIFT) & 0x8000) != 0) {
        PrevDlgCtrl();
      } else {
        NextDlgCtrl();
      }
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Answered directly, so OnInitDialog's result reaches CreateFromTemplate as the focus decision.
  if (message == WM_INITDIALOG) return OnInitDialog();
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The base class goes first, so a handler found there for IDOK or IDCANCEL replaces the default
  // treatment below.
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  if (HIWORD(wParam) != BN_CLICKED) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK:
      OnOK();
      return TRUE;
    case IDCANCEL:
      OnCancel();
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CDialog::OnEraseBkgnd(CDC* dc) {
  if (dc == nullptr) return FALSE;
  // Asked as a message of its own, so OnCtlColor overrides see it.
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessage(WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc->m_hDC), reinterpret_cast<LPARAM>(m_hWnd)));
  // Without a brush from the message the background matches the one the window class was
  // registered with.
  if (brush == nullptr) brush = GetSysColorBrush(COLOR_STATIC);
  RECT rc{};
  GetClientRect(&rc);
  ::FillRect(dc->m_hDC, &rc, brush);
  return TRUE;
}

// Takes the same path as Escape, so a disabled Cancel button also keeps the close box from ending
// the dialog.
void CDialog::OnClose() { PressButton(IDCANCEL); }
