// The modal message box: a window with the text, an icon and the buttons of
// the box's type, run by its own message loop (timers keep firing).
#include <algorithm>
#include <string>
#include <vector>

#include "platform/os/message_box.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

namespace {

// GetMessageBoxButtons compares class names with this to tell a box from other windows, whose user
// data is not a Box.
const WCHAR kBoxClass[] = u"#MessageBox";

// State of one open box, shared by the layout, Paint and BoxProc. It lives on the stack of
// ShowModalMessageBox and the window holds a bare pointer to it, so that pointer must be cleared
// before the function returns. Entry i of buttons and entry i of buttonRects describe the same
// button.
struct Box {
  std::u16string text;
  UINT type = 0;
  std::vector<int> buttons;
  std::vector<RECT> buttonRects;
  std::vector<std::u16string> lines;
  // The button that Enter and Space choose; Paint gives it the thicker border.
  int defaultIndex = 0;
  // The button on which the current press began, or -1 when there is none.
  int pressed = -1;
  int result = 0;
  // Ends the message loop in ShowModalMessageBox.
  bool done = false;
  int lineHeight = 0;
  RECT textRect{0, 0, 0, 0};
  RECT iconRect{0, 0, 0, 0};
};

// The device's system language is Russian: the buttons speak it.
const char16_t* ButtonLabel(int id) {
  switch (id) {
    case IDOK:
      return u"ОК";
    case IDCANCEL:
      return u"Отмена";
    case IDABORT:
      return u"Прервать";
    case IDRETRY:
      return u"Повтор";
    case IDIGNORE:
      return u"Пропустить";
    case IDYES:
      return u"Да";
    case IDNO:
      return u"Нет";
    default:
      return u"";
  }
}

// Lists the buttons from left to right, the order in which the default button is counted too. An
// unknown type gets OK, so the list is never empty; CloseAnswer and the arrow keys rely on that.
std::vector<int> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    default:
      return {IDOK};
  }
}

// The answer of a box closed without a button: Cancel when it has one, else
// its last button.
int CloseAnswer(const Box& box) {
  for (int id : box.buttons) {
    if (id == IDCANCEL) return id;
  }
  // A Yes/No box therefore closes as No, and Abort/Retry/Ignore as Ignore.
  return box.buttons.back();
}

// Measures with the font selected in the DC, so the GUI font must be selected first for the result
// to match what Paint draws.
int Width(HDC dc, const std::u16string& s) {
  SIZE ext{0, 0};
  GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &ext);
  return ext.cx;
}

// Cuts the text at line feeds and between words so that lines fit.
std::vector<std::u16string> Wrap(HDC dc, const std::u16string& text, int maxWidth) {
  std::vector<std::u16string> out;
  std::size_t pos = 0;
  // One pass for each paragraph. The test is <= so that a final line feed still gives an empty
  // last line: "a\n" becomes "a" and "".
  while (pos <= text.size()) {
    std::size_t end = text.find(u'\n', pos);
    if (end == std::u16string::npos) end = text.size();
    std::u16string para = text.substr(pos, end - pos);
    // Takes the carriage return off text with CR LF line ends.
    if (!para.empty() && para.back() == u'\r') para.pop_back();
    std::u16string line;
    std::size_t i = 0;
    if (para.empty()) out.push_back(std::u16string());
    while (i < para.size()) {
      std::size_t wordEnd = para.find(u' ', i);
      if (wordEnd == std::u16string::npos) wordEnd = para.size();
      std::u16string word = para.substr(i, wordEnd - i);
      std::u16string candidate = line.empty() ? word : line + u" " + word;
      // A first word that is too wide on its own passes this test and is left to the cutting loop
      // below.
      if (!line.empty() && Width(dc, candidate) > maxWidth) {
        out.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      // A single word wider than the box is cut by characters.
      while (Width(dc, line) > maxWidth && line.size() > 1) {
        // Finds the longest prefix that fits, but at least one character, so the loop ends even
        // when a single character is wider than the box.
        std::size_t n = line.size();
        while (n > 1 && Width(dc, line.substr(0, n)) > maxWidth) --n;
        out.push_back(line.substr(0, n));
        line = line.substr(n);
      }
      // Steps over the space; after the last word it passes the end of the paragraph and stops the
      // loop.
      i = wordEnd + 1;
    }
    if (!line.empty()) out.push_back(line);
    if (end == text.size()) break;
    pos = end + 1;
  }
  // Text of a single space yields no line above. One empty line is added so that the result has at
  // least one entry.
  if (out.empty()) out.push_back(std::u16string());
  return out;
}

// Gives null until ShowModalMessageBox has stored the pointer, and again once it has cleared it,
// so users have to check.
Box* BoxOf(HWND hwnd) { return reinterpret_cast<Box*>(GetWindowLongPtrW(hwnd, GWL_USERDATA)); }

// Returns -1 outside the buttons, the same value that Box::pressed uses for none. Points are in
// client coordinates, like the rectangles.
int ButtonAt(const Box& box, POINT p) {
  for (std::size_t i = 0; i < box.buttonRects.size(); ++i) {
    if (PtInRect(&box.buttonRects[i], p)) return static_cast<int>(i);
  }
  return -1;
}

// Draws a filled circle with a white mark: red for the hand, amber for the exclamation, blue for
// the rest. It leaves the text colour white, so Paint sets its own colour afterwards.
void DrawIcon(HDC dc, const RECT& r, UINT type) {
  UINT icon = type & MB_ICONMASK;
  if (icon == 0) return;
  COLORREF fill = icon == MB_ICONHAND ? RGB(200, 0, 0) : icon == MB_ICONEXCLAMATION ? RGB(230, 180, 0) : RGB(0, 0, 180);
  const char16_t* mark = icon == MB_ICONHAND ? u"X" : icon == MB_ICONQUESTION ? u"?" : icon == MB_ICONEXCLAMATION ? u"!" : u"i";
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, 1, fill);
  HGDIOBJ ob = SelectObject(dc, brush);
  HGDIOBJ op = SelectObject(dc, pen);
  Ellipse(dc, r.left, r.top, r.right, r.bottom);
  // The old objects go back into the DC first, since a GDI object should not be deleted while it
  // is selected.
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(brush);
  DeleteObject(pen);
  SetTextColor(dc, RGB(255, 255, 255));
  std::u16string m(mark);
  SIZE ext{0, 0};
  GetTextExtentPoint32W(dc, m.c_str(), 1, &ext);
  TextOutW(dc, (r.left + r.right - ext.cx) / 2, (r.top + r.bottom - ext.cy) / 2, m.c_str(), 1);
}

void Paint(HWND hwnd, HDC dc) {
  Box* box = BoxOf(hwnd);
  if (box == nullptr) return;
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_STATIC));
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  DrawIcon(dc, box->iconRect, box->type);
  SetTextColor(dc, GetSysColor(COLOR_STATICTEXT));
  for (std::size_t i = 0; i < box->lines.size(); ++i) {
    const std::u16string& line = box->lines[i];
    TextOutW(dc, box->textRect.left, box->textRect.top + static_cast<int>(i) * box->lineHeight, line.c_str(),
             static_cast<int>(line.size()));
  }
  for (std::size_t i = 0; i < box->buttons.size(); ++i) {
    RECT r = box->buttonRects[i];
    bool down = static_cast<int>(i) == box->pressed;
    // The whole button is filled with the frame colour, then a smaller rectangle with the face
    // colour; the rim left over is the border, 2 pixels for the default button and 1 for others.
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT inner = r;
    int border = static_cast<int>(i) == box->defaultIndex ? 2 : 1;
    InflateRect(&inner, -border, -border);
    FillRect(dc, &inner, GetSysColorBrush(down ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    std::u16string label = ButtonLabel(box->buttons[i]);
    SIZE ext{0, 0};
    GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &ext);
    SetTextColor(dc, GetSysColor(down ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    TextOutW(dc, (r.left + r.right - ext.cx) / 2, (r.top + r.bottom - ext.cy) / 2, label.c_str(),
             static_cast<int>(label.size()));
  }
  SelectObject(dc, oldFont);
}

// Only records the answer. The loop in ShowModalMessageBox sees the flag once the current message
// has been dispatched, and destroys the window there.
void Finish(Box* box, int result) {
  box->result = result;
  box->done = true;
}

LRESULT CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Box* box = BoxOf(hwnd);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased, because Paint fills the whole client area itself and a
      // separate erase would flicker.
      return 1;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and has to work like a plain
    // press.
    case WM_LBUTTONDBLCLK:
      if (box != nullptr) {
        box->pressed = ButtonAt(*box, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // With the capture, the release reaches this window even when the pointer has left it.
        if (box->pressed >= 0) SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (box != nullptr && box->pressed >= 0) {
        int hit = ButtonAt(*box, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // Kept aside, because the field is reset so that the repaint shows the button up again.
        int pressed = box->pressed;
        box->pressed = -1;
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        // A press counts only if it ends on the button where it began; sliding off cancels it.
        if (hit == pressed) Finish(box, box->buttons[static_cast<std::size_t>(hit)]);
      }
      return 0;
    case WM_KEYDOWN:
      if (box == nullptr) return 0;
      if (wParam == VK_RETURN || wParam == VK_SPACE) {
        Finish(box, box->buttons[static_cast<std::size_t>(box->defaultIndex)]);
      } else if (wParam == VK_ESCAPE) {
        for (int id : box->buttons) {
          // Escape picks Cancel, or the OK of a box with that button alone. A Yes/No box ignores
          // it.
          if (id == IDCANCEL || (box->buttons.size() == 1 && id == IDOK)) Finish(box, id);
        }
      } else if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_TAB) {
        int n = static_cast<int>(box->buttons.size());
        // Going left adds n - 1 rather than subtracting 1, which keeps the sum from going
        // negative: with three buttons, left from 0 gives 2.
        box->defaultIndex = (box->defaultIndex + (wParam == VK_LEFT ? n - 1 : 1)) % n;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_CLOSE:
      // The window is not destroyed here; the modal loop does that after it has seen the answer.
      if (box != nullptr) Finish(box, CloseAnswer(*box));
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

int MessageBoxThroughWindowLayer(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return wm::ShowModalMessageBox(owner, text, caption, type);
}

}  // namespace

}  // namespace wm::detail

namespace wm {

std::vector<RECT> GetMessageBoxButtons(HWND box) {
  // The class is checked before the user data is taken for a Box pointer.
  const detail::Box* b = GetClassName(box) == detail::kBoxClass ? detail::BoxOf(box) : nullptr;
  return b != nullptr ? b->buttonRects : std::vector<RECT>{};
}

// Measures the text and buttons, places the box in the work area, disables the owner and runs a
// nested message loop until an answer is there. Returns the id of the chosen button, or
// DefaultMessageBoxResult when the class or the window can't be made.
int ShowModalMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  using namespace detail;
  NoteWindowThread();
  WNDCLASSW wc{};
  wc.lpfnWndProc = BoxProc;
  wc.lpszClassName = kBoxClass;
  if (detail::RegisterSystemClass(&wc) == 0) return DefaultMessageBoxResult(type);
  Box box;
  box.text = ToU16(text);
  box.type = type;
  box.buttons = ButtonsOf(type);
  // The mask leaves the default button's number in bits 8 and up: MB_DEFBUTTON2 gives index 1. An
  // index past the last button falls back to 0, as with MB_DEFBUTTON3 on a Yes/No box.
  int def = static_cast<int>((type & MB_DEFMASK) >> 8);
  box.defaultIndex = def < static_cast<int>(box.buttons.size()) ? def : 0;

  int sw = GetSystemMetrics(SM_CXSCREEN);
  int sh = GetSystemMetrics(SM_CYSCREEN);
  int pad = ScaleToDpi(8);
  int iconSize = (type & MB_ICONMASK) ? ScaleToDpi(24) : 0;
  int buttonH = ScaleToDpi(22);
  int maxWidth = std::max(ScaleToDpi(120), sw - ScaleToDpi(16));
  // A memory DC is enough for measuring, as no window exists yet. It takes the same font as Paint,
  // or the line breaks would not suit the drawn text.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  box.lineHeight = std::max<int>(1, tm.tmHeight);
  // The last 2 are the window's side borders. At 96 dpi on a 240-pixel screen with an icon: 224 -
  // 16 - 32 - 2 = 174.
  int textMax = maxWidth - 2 * pad - (iconSize ? iconSize + pad : 0) - 2;
  box.lines = Wrap(dc, box.text, std::max(textMax, ScaleToDpi(40)));
  int textW = 0;
  for (const auto& l : box.lines) textW = std::max(textW, Width(dc, l));
  std::u16string title = ToU16(caption);
  int captionW = Width(dc, title) + 2 * pad;
  std::vector<int> labelW;
  for (int id : box.buttons) labelW.push_back(Width(dc, ButtonLabel(id)));
  SelectObject(dc, oldFont);
  DeleteDC(dc);

  // Each button takes its label with a margin, at least the standard width;
  // a row too long for the screen drops the standard width, then narrows
  // the gaps.
  const int count = static_cast<int>(box.buttons.size());
  const int room = maxWidth - 2 - 2 * pad;
  std::vector<int> buttonW(labelW.size());
  int gap = pad;
  auto rowWidth = [&] {
    int w = (count - 1) * gap;
    for (int b : buttonW) w += b;
    return w;
  };
  // Example at 96 dpi with room 206 and three labels of 58: widths of 70 make a row of 226, widths
  // of 66 make 214, and the 2-pixel gap brings it to 202, which fits.
  for (std::size_t i = 0; i < labelW.size(); ++i) buttonW[i] = std::max(ScaleToDpi(56), labelW[i] + pad + 4);
  if (rowWidth() > room) {
    for (std::size_t i = 0; i < labelW.size(); ++i) buttonW[i] = labelW[i] + pad;
  }
  if (rowWidth() > room) gap = ScaleToDpi(2);
  const int buttonsW = rowWidth();
  // The widest of the text with its icon, the button row and the caption decides.
  int clientW = std::max({2 * pad + (iconSize ? iconSize + pad : 0) + textW, 2 * pad + buttonsW, captionW});
  clientW = std::min(clientW, maxWidth - 2);
  int textH = static_cast<int>(box.lines.size()) * box.lineHeight;
  int bodyH = std::max(textH, iconSize);
  int clientH = pad + bodyH + pad + buttonH + pad;
  int captionH = GetSystemMetrics(SM_CYCAPTION);
  int winW = clientW + 2;
  int winH = clientH + captionH + 2;
  if (winH > sh) winH = sh;
  box.iconRect = RECT{pad, pad, pad + iconSize, pad + iconSize};
  // The shorter of text and icon sets no height; the text is centred against the icon, so one
  // 13-pixel line beside a 24-pixel icon starts 5 pixels lower.
  box.textRect = RECT{pad + (iconSize ? iconSize + pad : 0), pad + (bodyH - textH) / 2, clientW - pad, pad + bodyH};
  int bx = (clientW - buttonsW) / 2;
  int by = clientH - pad - buttonH;
  for (std::size_t i = 0; i < box.buttons.size(); ++i) {
    box.buttonRects.push_back(RECT{bx, by, bx + buttonW[i], by + buttonH});
    bx += buttonW[i] + gap;
  }
  RECT wa{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
  int x = wa.left + ((wa.right - wa.left) - winW) / 2;
  int y = wa.top + ((wa.bottom - wa.top) - winH) / 2;
  // Keeps the caption on the screen when the box is taller than the work area.
  if (y < 0) y = 0;

  HWND ownerTop = owner != nullptr ? TopLevelOf(StripForm(owner)) : nullptr;
  // Remembers whether the owner was enabled, so that a box over an already disabled owner does not
  // enable it on closing.
  bool reenable = ownerTop != nullptr && IsWindowEnabled(ownerTop);
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, kBoxClass, title.c_str(), WS_POPUP | WS_CAPTION, x, y, winW, winH,
                              ownerTop, nullptr, nullptr, nullptr);
  // The owner has not been disabled yet at this point, so there is nothing to undo.
  if (hwnd == nullptr) return DefaultMessageBoxResult(type);
  if (reenable) EnableWindow(ownerTop, FALSE);
  // Stored after creation, so messages sent during it find no Box, but before the window is shown,
  // so the first paint finds one.
  SetWindowLongPtrW(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&box));
  ShowWindow(hwnd, SW_SHOW);
  SetFocus(hwnd);
  // The null filter in GetMessageW takes messages for the thread's other windows too, which keeps
  // them and their timers running. The IsWindow test ends the loop if something else destroys the
  // box.
  while (!box.done && IsWindow(hwnd)) {
    MSG m;
    if (!GetMessageW(&m, nullptr, 0, 0)) {
      // WM_QUIT is posted again because this loop has consumed it and the outer loop needs to see
      // it.
      PostQuitMessage(static_cast<int>(m.wParam));
      Finish(&box, CloseAnswer(box));
      break;
    }
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  // Reached without an answer when the window was destroyed from outside.
  if (!box.done) box.result = CloseAnswer(box);
  // The owner is enabled before the box goes, the usual order for a modal window, so that
  // activation can return to it.
  if (reenable && IsWindow(ownerTop)) EnableWindow(ownerTop, TRUE);
  if (IsWindow(hwnd)) {
    // Cuts the link to the stack object, so messages sent during destruction find null.
    SetWindowLongPtrW(hwnd, GWL_USERDATA, 0);
    DestroyWindow(hwnd);
  }
  return box.result;
}

void InstallMessageBox() {
  // The hook is swapped out to learn its value and put back if there was one, so a hook installed
  // earlier wins and a repeated call changes nothing.
  MessageBoxHook current = SetMessageBoxHook(nullptr);
  SetMessageBoxHook(current != nullptr ? current : &detail::MessageBoxThroughWindowLayer);
}

}  // namespace wm
