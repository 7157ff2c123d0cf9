// The two small modeless windows of the shell: the start-up picture and the
// popup hint over the map. Being modeless, neither holds the modal guard
// (the frame keeps the hint for the whole run); both swallow the input
// panel's setting change.
#pragma once

#include "platform/fw/controls.h"
#include "platform/fw/dialog.h"
#include "platform/text/wintypes.h"

// Dialog resource 541: bitmap 547 centred on the screen.
class SplashPicture : public CDialog {
 public:
  static constexpr UINT kTemplateId = 541;
  static constexpr int kPictureId = 1295;
  static constexpr int kBitmapId = 547;

  SplashPicture();
  ~SplashPicture() override;
  // Makes the modeless window; FALSE when it could not be made.
  BOOL CreateSplash(CWnd* parent);

  // No interface font: the picture has no text.
  BOOL OnInitDialog() override;
  HBITMAP GetBitmap() const { return bitmap_; }

 protected:
  void OnSize(UINT type, int cx, int cy) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HBITMAP bitmap_ = nullptr;
};

// Dialog resource 147: a one-line text near a point that hides itself
// after DisplayTime seconds (plus up to one).
class PopupHint : public CDialog {
 public:
  static constexpr UINT kTemplateId = 147;
  static constexpr int kTextId = 1126;
  static constexpr UINT_PTR kTimerId = 2;

  PopupHint();
  ~PopupHint() override;
  // Makes the modeless window; FALSE when it could not be made.
  BOOL CreateHint(CWnd* parent);

  // Shows text at (x, y) with the width (below 1: the current one). 0.
  int ShowText(const WCHAR* text, int x, int y, int width);
  void GetSize(int* width, int* height) const;

  // The interface font on the text, the place at the main window's top
  // right corner, the second timer.
  BOOL OnInitDialog() override;

  int Remaining = 0;    // seconds left
  int DisplayTime = 3;  // seconds
  CStatic Text;

 protected:
  void OnTimer(UINT_PTR id) override;
  void OnSize(UINT type, int cx, int cy) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
