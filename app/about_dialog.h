// The about box (dialog 100 "О программе "): the picture, the version line,
// the open map set's title and the program's about text.
#pragma once

#include "dialogkit/system_dialog.h"
#include "platform/fw/controls.h"
#include "platform/text/wintypes.h"

class DlgAbout : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 100;
  static constexpr int kVersionId = 1150;
  static constexpr int kMapNameId = 1214;
  static constexpr int kTextListId = 1216;
  static constexpr int kPictureId = 1217;
  static constexpr int kPictureBitmap = 546;
  static constexpr COLORREF kBackColour = 0xD6BEBD;

  // A modal dialog that keeps its template's fonts.
  explicit DlgAbout(CWnd* parent = nullptr);
  ~DlgAbout() override;

  BOOL OnInitDialog() override;

  HBITMAP Picture = nullptr;
  HBRUSH Brush = nullptr;
  CStatic Version;
  CStatic MapName;

 protected:
  void OnPaint() override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
};
