/*
 * Implements two modeless dialogs, one showing a scaled, centred picture and one a text that hides
 * itself. Creating either leads to its OnInitDialog, which prepares the child control and places
 * the window; later size changes reach OnSize, which stretches that child over the client area.
 * The hint then lives on a repeating one-second timer: ShowText reloads Remaining, and OnTimer
 * counts it down and hides the window without destroying it, so it can be shown again.
 */
#include "app/startup_windows.h"

#include "app/main_frame.h"
#include "core/fileutil.h"
#include "dialogkit/child_fonts.h"
#include "dialogkit/input_panel.h"
#include "platform/fw/win_app.h"
#include "platform/gdi/wingdi.h"
#include "platform/wm/ctl_static.h"
#include "platform/wm/winuser.h"
#include "render/image_scale.h"
#include "render/screen_transform.h"

// ---------------------------------------------------------------------------
// SplashPicture

SplashPicture::SplashPicture() = default;

SplashPicture::~SplashPicture() {
  // The window goes first because its picture control still refers to the bitmap.
  if (m_hWnd != nullptr) DestroyWindow();
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

BOOL SplashPicture::CreateSplash(CWnd* parent) { return Create(kTemplateId, parent); }

BOOL SplashPicture::OnInitDialog() {
  CDialog::OnInitDialog();
  // The size used when the picture control or the bitmap is missing; otherwise the bitmap's size
  // after scaling replaces it.
  int width = 200;
  int height = 200;
  if (CWnd* picture = GetDlgItem(kPictureId); picture != nullptr && picture->m_hWnd != nullptr) {
    bitmap_ = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kBitmapId));
    if (bitmap_ != nullptr) {
      const int px = GetScreenPercentX();
      const int py = GetScreenPercentY();
      if (px != 100 || py != 100) ScaleBitmapPercent(bitmap_, px, py);
      BITMAP info{};
      if (bitmap_ != nullptr && GetObjectW(bitmap_, sizeof info, &info) != 0) {
        width = info.bmWidth;
        height = info.bmHeight;
      }
      picture->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap_));
    }
  }
  int screenW = 240;
  int screenH = 320;
  if (GetScreenSize(&screenW, &screenH) != 0) {
    screenW = 240;
    screenH = 320;
  }
  // Centres the window: 200 by 200 on a 240 by 320 screen lands at (20, 60).
  MoveWindow((screenW - width) / 2, (screenH - height) / 2, width, height, TRUE);
  return TRUE;
}

void SplashPicture::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (CWnd* picture = GetDlgItem(kPictureId); picture != nullptr && picture->m_hWnd != nullptr) {
    picture->MoveWindow(0, 0, cx, cy, TRUE);
  }
}

LRESULT SplashPicture::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsInputPanelChange(message, wParam)) return 0;
  return CDialog::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// PopupHint

PopupHint::PopupHint() = default;

PopupHint::~PopupHint() {
  if (m_hWnd != nullptr) DestroyWindow();
  if (Text.m_hWnd != nullptr) Text.DestroyWindow();
}

BOOL PopupHint::CreateHint(CWnd* parent) { return Create(kTemplateId, parent); }

BOOL PopupHint::OnInitDialog() {
  CDialog::OnInitDialog();
  SetChildFonts(this);
  Text.SubclassDlgItem(kTextId, this);
  // Top right corner of the main window, the size unchanged.
  CWnd* main = GetMainFrame();
  if (main == nullptr) main = AfxGetMainWnd();
  if (main != nullptr && main->m_hWnd != nullptr && main != this) {
    RECT mainRect{};
    RECT own{};
    main->GetWindowRect(&mainRect);
    GetWindowRect(&own);
    const int w = own.right - own.left;
    // Aligns the right edges: with the main window ending at 240 and a hint 100 wide, the left
    // edge is 140.
    MoveWindow(mainRect.right - w, mainRect.top, w, own.bottom - own.top, FALSE);
  }
  SetTimer(kTimerId, 1000);
  return TRUE;
}

int PopupHint::ShowText(const WCHAR* text, int x, int y, int width) {
  // Set before the window test, so the count restarts even without a window. The timer itself is
  // not restarted.
  Remaining = DisplayTime;
  if (m_hWnd == nullptr) return 0;
  if (Text.m_hWnd != nullptr) Text.SetWindowText(text != nullptr ? text : u"");
  RECT own{};
  GetWindowRect(&own);
  const int w = width < 1 ? own.right - own.left : width;
  // The height ignores the current one: 18 pixels at 100 percent, 27 at 150.
  MoveWindow(x, y, w, 18 * GetScreenPercentY() / 100, TRUE);
  // The hint never takes the activation from the map.
  ShowWindow(SW_SHOWNOACTIVATE);
  InvalidateRect(nullptr, TRUE);
  UpdateWindow();
  return 0;
}

void PopupHint::GetSize(int* width, int* height) const {
  RECT r{};
  if (m_hWnd != nullptr) GetWindowRect(&r);
  if (width != nullptr) *width = r.right - r.left;
  if (height != nullptr) *height = r.bottom - r.top;
}

void PopupHint::OnTimer(UINT_PTR id) {
  if (id != kTimerId) {
    CDialog::OnTimer(id);
    return;
  }
  // Hides on the tick after the count reaches 0. Moving on to -1 makes this happen once; later
  // ticks go further below zero until ShowText reloads the count.
  if (Remaining == 0) {
    Remaining = -1;
    ShowWindow(SW_HIDE);
  } else {
    --Remaining;
  }
}

void PopupHint::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (Text.m_hWnd != nullptr) Text.MoveWindow(0, 0, cx, cy, TRUE);
}

LRESULT PopupHint::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsInputPanelChange(message, wParam)) return 0;
  return CDialog::WindowProc(message, wParam, lParam);
}
