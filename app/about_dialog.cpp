/*
 * Fills and lays out the about box. OnInitDialog does nearly all the work: it attaches the two
 * statics, sets their texts, cuts the about text into list lines, loads the picture and then
 * stacks the controls beneath it. The layout runs last and from top to bottom, because each
 * control's place is read from the edge of the one moved before it. The brush made there is handed
 * out by OnCtlColor and has the colour OnPaint fills with.
 */
#include "app/about_dialog.h"

#include <string>

#include "app/quor_doc.h"
#include "core/resstring.h"
#include "mapdata/map_engine.h"
#include "platform/fw/doc_template.h"
#include "platform/fw/paint_dc.h"
#include "platform/fw/win_app.h"
#include "platform/gdi/wingdi.h"
#include "platform/wm/ctl_listbox.h"
#include "platform/wm/ctl_static.h"
#include "render/image_scale.h"
#include "render/screen_transform.h"
#include "core/resstring.h"
#include "res/strings_app.h"

namespace {

// The title of the open map set: the first document of the first template.
const WCHAR* OpenMapTitle() {
  CWinApp* app = AfxGetApp();
  // Each link from the application down to the engine may be absent; null then tells the caller to
  // show an empty name.
  if (app == nullptr) return nullptr;
  POSITION pos = app->GetFirstDocTemplatePosition();
  CDocTemplate* tmpl = pos != nullptr ? app->GetNextDocTemplate(pos) : nullptr;
  if (tmpl == nullptr) return nullptr;
  POSITION docPos = tmpl->GetFirstDocPosition();
  auto* doc = docPos != nullptr ? dynamic_cast<CQuorDoc*>(tmpl->GetNextDoc(docPos)) : nullptr;
  if (doc == nullptr || doc->GetEngine() == nullptr) return nullptr;
  return doc->GetEngine()->GetMapTitle();
}

// Moves a child so that its top lies at top (client coordinates), keeping
// its left edge and size, or (keepBottom) its bottom edge.
void MoveTopTo(CWnd* child, CWnd* dialog, int top, bool keepBottom) {
  if (child == nullptr || child->m_hWnd == nullptr) return;
  RECT r{};
  child->GetWindowRect(&r);
  dialog->ScreenToClient(&r);
  // With keepBottom the height is what remains above the old bottom edge: a list from 100 to 180
  // moved to top 120 becomes 60 high. A top below that edge would give a negative height, which
  // becomes 0.
  const int height = keepBottom ? r.bottom - top : r.bottom - r.top;
  child->MoveWindow(r.left, top, r.right - r.left, height < 0 ? 0 : height, TRUE);
}

int BottomOf(CWnd* child, CWnd* dialog) {
  RECT r{};
  // A missing control counts as ending at 0, so whatever is placed after it moves to the top of
  // the dialog.
  if (child == nullptr || child->m_hWnd == nullptr) return 0;
  child->GetWindowRect(&r);
  dialog->ScreenToClient(&r);
  return r.bottom;
}

}  // namespace

DlgAbout::DlgAbout(CWnd* parent) : SystemDialog(kTemplateId, parent, Fonts::Own) {}

DlgAbout::~DlgAbout() {
  if (Brush != nullptr) DeleteObject(Brush);
  if (Picture != nullptr) DeleteObject(Picture);
  if (Version.m_hWnd != nullptr) Version.DestroyWindow();
  if (MapName.m_hWnd != nullptr) MapName.DestroyWindow();
}

BOOL DlgAbout::OnInitDialog() {
  SystemDialog::OnInitDialog();
  Brush = CreateSolidBrush(kBackColour);
  CenterWindow();
  Version.SubclassDlgItem(kVersionId, this);
  MapName.SubclassDlgItem(kMapNameId, this);
  if (Version.m_hWnd != nullptr) {
    ResString version;
    version.Load(txt::kVersionLine);
    Version.SetWindowText(version.GetText());
  }
  if (MapName.m_hWnd != nullptr) {
    const WCHAR* title = OpenMapTitle();
    MapName.SetWindowText(title != nullptr ? title : u"");
  }

  if (CWnd* list = GetDlgItem(kTextListId); list != nullptr && list->m_hWnd != nullptr) {
    list->SendMessage(LB_SETHORIZONTALEXTENT, 100, 0);
    ResString text;
    text.Load(txt::kAboutText);
    const std::u16string all = text.GetText();
    std::size_t start = 0;
    // The last piece is added even when it is empty: "a\nb" gives two entries, and "a\n" gives "a"
    // and an empty one.
    for (;;) {
      const std::size_t end = all.find(u'\n', start);
      const std::u16string line = all.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
      list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
      if (end == std::u16string::npos) break;
      start = end + 1;
    }
  }

  CWnd* picture = GetDlgItem(kPictureId);
  if (picture != nullptr && picture->m_hWnd != nullptr) {
    Picture = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kPictureBitmap));
    const int px = GetScreenPercentX();
    const int py = GetScreenPercentY();
    // Scaling comes before STM_SETIMAGE, so the static gets the bitmap in its final size, which
    // the layout below measures.
    if (Picture != nullptr && (px != 100 || py != 100)) ScaleBitmapPercent(Picture, px, py);
    if (Picture != nullptr) picture->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(Picture));
  }

  // The version line below the picture, the map name below it, the text
  // list from half a line below that down to where it ended.
  MoveTopTo(&Version, this, BottomOf(picture, this), false);
  MoveTopTo(&MapName, this, BottomOf(&Version, this), false);
  if (MapName.m_hWnd != nullptr) {
    RECT r{};
    MapName.GetWindowRect(&r);
    ScreenToClient(&r);
    // The name's height sets the gap: a name from 150 to 170 puts the list's top at 180.
    MoveTopTo(GetDlgItem(kTextListId), this, r.bottom + (r.bottom - r.top) / 2, true);
  }
  return TRUE;
}

void DlgAbout::OnPaint() {
  CPaintDC dc(this);
  RECT rc{};
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, kBackColour);
}

HBRUSH DlgAbout::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (ctlColor == CTLCOLOR_STATIC && Brush != nullptr) {
    // Transparent text mode lets the brush colour show behind the letters.
    dc->SetBkMode(TRANSPARENT);
    return Brush;
  }
  return SystemDialog::OnCtlColor(dc, wnd, ctlColor);
}
