// What the control classes share: their registration, the interface font,
// the colours of the plain handheld look and a few drawing helpers.
#pragma once

#include <string>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/wingdi.h"
#include "platform/text/wintypes.h"
#include "platform/wm/winuser.h"

// Class names of the controls.
#define WC_STATICW u"STATIC"
#define WC_BUTTONW u"BUTTON"
#define WC_LISTBOXW u"LISTBOX"
#define WC_SCROLLBARW u"SCROLLBAR"
#define STATUSCLASSNAMEW u"msctls_statusbar32"
#define TOOLBARCLASSNAMEW u"ToolbarWindow32"
#define TOOLTIPS_CLASSW u"tooltips_class32"
#define WC_COMMANDBARW u"CommandBar"

// Styles shared by the bars (status bar, toolbar): where they place
// themselves in their parent.
#define CCS_TOP 0x0001u
#define CCS_NOMOVEY 0x0002u
#define CCS_BOTTOM 0x0003u
#define CCS_NORESIZE 0x0004u
#define CCS_NOPARENTALIGN 0x0008u
#define CCS_ADJUSTABLE 0x0020u
#define CCS_NODIVIDER 0x0040u

// WM_GETDLGCODE answers: what a control wants of the dialog's keys.
#define DLGC_WANTARROWS 0x0001u
#define DLGC_WANTTAB 0x0002u
#define DLGC_WANTALLKEYS 0x0004u
#define DLGC_WANTMESSAGE 0x0004u
#define DLGC_HASSETSEL 0x0008u
#define DLGC_DEFPUSHBUTTON 0x0010u
#define DLGC_UNDEFPUSHBUTTON 0x0020u
#define DLGC_RADIOBUTTON 0x0040u
#define DLGC_WANTCHARS 0x0080u
#define DLGC_STATIC 0x0100u
#define DLGC_BUTTON 0x2000u

// Common control notifications' shared header (WM_NOTIFY).
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};

// The control classes to make available.
struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
#define ICC_LISTVIEW_CLASSES 0x00000001u
#define ICC_TREEVIEW_CLASSES 0x00000002u
#define ICC_BAR_CLASSES 0x00000004u
#define ICC_TAB_CLASSES 0x00000008u
#define ICC_UPDOWN_CLASS 0x00000010u
#define ICC_PROGRESS_CLASS 0x00000020u
#define ICC_DATE_CLASSES 0x00000100u
#define ICC_COOL_CLASSES 0x00000400u

// Registers every control class that is not registered yet. TRUE when all
// are available.
BOOL RegisterControlClasses();
// The same for the common controls; the size must be 8. Classes this layer
// does not have are ignored.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
void InitCommonControls();

namespace ctl {

// The interface font at the screen's resolution (Tahoma 8 pt at 96 dpi,
// which the fonts fall back from). Owned by the layer; never delete it.
HFONT InterfaceFont();
// The font a control draws with: the one set by WM_SETFONT, else the
// interface font.
inline HFONT FontOr(HFONT set) { return set != nullptr ? set : InterfaceFont(); }

// Sizes designed for 96 dpi, scaled to the screen (vertical resolution).
int ScaleY(int pixels96);
int ScaleX(int pixels96);

// The plain look: white faces, black text and one-pixel black frames.
constexpr COLORREF kFace = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kFrame = RGB(0, 0, 0);
constexpr COLORREF kGrayText = RGB(128, 128, 128);
constexpr COLORREF kHighlight = RGB(0, 0, 128);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);
constexpr COLORREF kBarFace = RGB(212, 208, 200);  // bars and button faces
constexpr COLORREF kShadow = RGB(128, 128, 128);

void FillSolid(HDC dc, const RECT& r, COLORREF color);
// A one-pixel frame just inside r.
void FrameSolid(HDC dc, const RECT& r, COLORREF color);
// Raised (up) or sunken edge of a button face: light top-left, dark
// bottom-right, or the reverse.
void Edge3D(HDC dc, const RECT& r, bool raised);
// The face of a bar (status bar, toolbar): the bar colour, with the line
// that parts the bar from what is above it.
void PaintBarFace(HDC dc, const RECT& r);

// Text alignment for DrawLabel.
enum class Align { Left, Center, Right };
// Draws one line of text in r (vertically centred, clipped to r) in the
// given colour and font, transparent background.
void DrawLabel(HDC dc, const RECT& r, LPCWSTR text, int length, HFONT font, COLORREF color, Align align);
// Draws text wrapped at word boundaries inside r from its top; lines that
// do not fit are cut. Returns the height used.
int DrawWrapped(HDC dc, const RECT& r, LPCWSTR text, int length, HFONT font, COLORREF color, Align align);
// Height of one line of the font (ascent + descent).
int LineHeight(HFONT font);
int TextWidth(HFONT font, LPCWSTR text, int length);

// The text of a window as a wide string.
std::u16string WindowText(HWND hwnd);

// Sends WM_COMMAND (id, code, hwnd) to the control's parent.
void NotifyParent(HWND control, WORD code);

// Where a scroll bar's code moves a position: by line or page, to the
// thumb's position pos, to 0 or to last; current for other codes.
int ScrollTarget(int code, int pos, int current, int line, int page, int last);
// The item a list's movement key (arrows, page keys, Home, End) goes to from
// the current one (-1 none: the first item) in a list of count items with
// page items a page, clamped into the list; -1 for any other key or an empty
// list.
int ListKeyTarget(UINT vk, int current, int count, int page);

// Asks the parent for the colours of a control (WM_CTLCOLORSTATIC,
// WM_CTLCOLORBTN, ...). The parent may change the DC's text and background
// colours and mode and answer a brush; without an answer the brush is
// the face colour's.
HBRUSH ControlColor(HWND control, HDC dc, UINT message);

// The state pointer a control keeps in its first extra window bytes.
template <class T>
T* StateOf(HWND hwnd) {
  return reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, 0));
}
inline void SetState(HWND hwnd, void* state) { SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(state)); }

// The painting of a control in WM_PAINT: BeginPaint when made, EndPaint when
// it goes. dc is null when there is nothing to paint; client is the client
// area.
class ControlPaint {
 public:
  explicit ControlPaint(HWND hwnd) : hwnd_(hwnd) {
    dc = BeginPaint(hwnd, &ps_);
    if (dc != nullptr) GetClientRect(hwnd, &client);
  }
  ~ControlPaint() {
    if (dc != nullptr) EndPaint(hwnd_, &ps_);
  }
  ControlPaint(const ControlPaint&) = delete;
  ControlPaint& operator=(const ControlPaint&) = delete;

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};

 public:
  HDC dc = nullptr;
  RECT client{};
};

// Releases the pointer capture when the control holds it.
inline void DropCapture(HWND hwnd) {
  if (GetCapture() == hwnd) ReleaseCapture();
}

// Makes a control's state at WM_NCCREATE and deletes it at WM_NCDESTROY,
// after release(state) has let go of what it holds (the state may be null
// then). True when msg was one of the two; *result is then the answer.
template <class T, class Release>
bool KeepState(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result, Release release) {
  if (msg == WM_NCCREATE) {
    SetState(hwnd, new T);
  } else if (msg == WM_NCDESTROY) {
    T* st = StateOf<T>(hwnd);
    release(st);
    delete st;
    SetState(hwnd, nullptr);
  } else {
    return false;
  }
  *result = DefWindowProcW(hwnd, msg, wParam, lParam);
  return true;
}

template <class T>
bool KeepState(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return KeepState<T>(hwnd, msg, wParam, lParam, result, [](T*) {});
}

// WM_SETFONT and WM_GETFONT over the font a control keeps (null: the
// interface font). True when msg was one of them.
bool FontMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, HFONT* font, LRESULT* result);

// What the controls that show their window text (static, button) answer
// alike: the font messages, a repaint after WM_SETTEXT and WM_ENABLE, and
// WM_ERASEBKGND as done, since they paint their whole face. True when msg was
// one of them.
bool TextControlMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, HFONT* font, LRESULT* result);

// Registers one of the layer's own classes, whose windows keep a state
// pointer; TRUE when it is (or already was) registered.
BOOL EnsureClass(LPCWSTR name, WNDPROC proc, UINT style, HBRUSH background);

}  // namespace ctl
