/*
 * Edits a live ScreenPanelBase through one dialog class, which RunPanelSetup starts with the
 * template for the panel's type. OnInitDialog loads the panel into the controls and the working
 * colours, the colour and bookmark commands change just the working members, and OnOK writes the
 * controls and colours back. A chosen bookmark stays in Target for the opener to collect. Where
 * the panel has a guide box, DX and DY carry that box's small size in both directions.
 */
#include "ui/dialogs/panel_setup_dialog.h"

#include <cstdint>
#include <cstring>
#include <iterator>

#include "core/codepage.h"
#include "mapdata/maphost.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_button.h"
#include "search/bookmark_store_base.h"
#include "ui/dialogs/chooser_calls.h"

namespace {

// Decimal text of a field is read up to this many characters.
constexpr int kFieldLength = 128;

struct PanelTemplate {
  int type;
  UINT templateId;
};
constexpr PanelTemplate kTemplates[] = {
    {kPanelGuide, 344}, {kPanelGpsGauge, 376}, {kPanelZoomSlider, 373},
    {kPanelScaleBar, 374}, {kPanelTextLine, 375}, {kPanelArrow, 437},
};

void CheckButton(CWnd* dialog, int id, std::int32_t value) {
  // Bit 0 alone decides: 3 shows checked and 2 unchecked. IsChecked later returns plain 0 or 1.
  if (CWnd* b = dialog->GetDlgItem(id)) b->SendMessage(BM_SETCHECK, (value & 1) != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}
std::int32_t IsChecked(CWnd* dialog, int id) {
  CWnd* b = dialog->GetDlgItem(id);
  return b != nullptr && b->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void ShowNumber(CEdit& edit, std::int32_t value) {
  WCHAR text[24];
  swprintf(text, 24, u"%d", value);
  edit.SetWindowText(text);
}

// The field's decimal value within [low, high]; a text without digits
// reads as 0 (and so as low when low is above 0).
std::int32_t ReadNumber(const CEdit& edit, long low, long high) {
  WCHAR text[kFieldLength + 1] = {};
  if (edit.m_hWnd != nullptr) edit.GetWindowText(text, kFieldLength + 1);
  // wcstol saturates on overflow, and the limits are applied while the value is still a long, so
  // the cast below fits. An opacity typed as "300" becomes 255, and a size typed as "abc" becomes
  // 15.
  long v = wcstol(text, nullptr, 10);
  if (v < low) v = low;
  if (v > high) v = high;
  return static_cast<std::int32_t>(v);
}

void SetUpField(CDialog* dialog, CEdit* edit, CSpinButtonCtrl* spin, int editId, int spinId, int low, int high,
                std::int32_t value) {
  edit->SubclassDlgItem(editId, dialog);
  spin->SubclassDlgItem(spinId, dialog);
  // Attaching can fail if the template lacks a control, so each part is used only when it has a
  // window.
  if (spin->m_hWnd != nullptr) {
    spin->SetBuddy(edit);
    spin->SetRange32(low, high);
  }
  if (edit->m_hWnd != nullptr) ShowNumber(*edit, value);
}

}  // namespace

UINT DlgPanelSetup::TemplateOf(int type) {
  for (const PanelTemplate& t : kTemplates) {
    if (t.type == type) return t.templateId;
  }
  // No panel type uses template 0, so RunPanelSetup can take it to mean there is no dialog to
  // show.
  return 0;
}

DlgPanelSetup::DlgPanelSetup(UINT templateId, ScreenPanelBase* panel, CWnd* parent)
    : SystemDialog(templateId, parent), panel_(panel) {}

BOOL DlgPanelSetup::OnInitDialog() {
  SystemDialog::OnInitDialog();
  if (panel_ == nullptr) return TRUE;
  Colours[0] = panel_->Color1;
  Colours[1] = panel_->Color2;
  const int swatches[2] = {kColour1, kColour2};
  for (int i = 0; i < 2; ++i) {
    Swatches[i].SetColour(Colours[i], 0);
    Swatches[i].SubclassDlgItem(swatches[i], this);
  }
  // The turn panel's dialog edits its small size.
  if (ScreenPanelBase* box = panel_->GetGuideBox()) {
    std::int32_t dx = 0, dy = 0;
    // A result of 0 means the size was delivered. It has to be in DX and DY before the width and
    // height fields are filled from them below.
    if (box->GetSmallSize(&dx, &dy) == 0) {
      panel_->DX = dx;
      panel_->DY = dy;
    }
  }
  SetUpField(this, &Alpha, &AlphaSpin, kAlpha, kAlphaSpin, kMinAlpha, kMaxAlpha, panel_->Alpha);
  SetUpField(this, &Width, &WidthSpin, kWidth, kWidthSpin, kMinSize, kMaxSize, panel_->DX);
  SetUpField(this, &Height, &HeightSpin, kHeight, kHeightSpin, kMinSize, kMaxSize, panel_->DY);
  CheckButton(this, kShow, panel_->Show);
  CheckButton(this, kMove, panel_->Move);
  CheckButton(this, kBound, panel_->Bound);
  CheckButton(this, kCross, panel_->Cross);
  if (panel_->Type == kPanelArrow) ShowTargetName();
  return TRUE;
}

void DlgPanelSetup::ShowTargetName() {
  CWnd* field = GetDlgItem(kTargetName);
  if (field == nullptr) return;
  // One wide character per byte of the name plus a terminator. strnlen keeps the read inside the
  // array when the name fills it.
  WCHAR name[sizeof Target.name + 1] = {};
  ToWide(Target.name, static_cast<int>(strnlen(Target.name, sizeof Target.name)), name, std::size(name));
  field->SetWindowText(name);
}

void DlgPanelSetup::PickColour(int which) {
  // The chooser works on a local copy, so a cancelled choice leaves both the working colour and
  // the swatch as they were.
  COLORREF colour = Colours[which];
  if (ChooseLayerColour(&colour, this) != 0) return;
  Colours[which] = colour;
  Swatches[which].SetColour(colour, 1);
}

void DlgPanelSetup::OnBookmark() {
  if (Host == nullptr || panel_ == nullptr || panel_->Type != kPanelArrow) return;
  PointRecord record;
  PointRecord::Init(&record);
  // A nonzero result means no bookmark was taken, and the previous target stays.
  if (Host->ShowBookmarks(&record, 0, 0, this) != 0) return;
  Target.x = record.x;
  Target.y = record.y;
  Target.sign = record.sign;
  // Copies the full size of Target.name, so record.name must be at least that long. The last byte
  // is then forced to 0, which shortens a name that fills the array by one character.
  std::memcpy(Target.name, record.name, sizeof Target.name);
  Target.name[sizeof Target.name - 1] = 0;
  Target.role = static_cast<std::int8_t>(record.role);
  ShowTargetName();
}

void DlgPanelSetup::OnOK() {
  // EndDialog only marks the modal loop to finish; the controls exist until this handler returns
  // and can still be read below.
  EndDialog(IDOK);
  if (panel_ == nullptr) return;
  // A hidden field still holds the panel's value, so reading it keeps that.
  panel_->Alpha = ReadNumber(Alpha, kMinAlpha, kMaxAlpha);
  // A typed 1500 is kept although the arrows stop at 1000, while 5 is raised to 15.
  panel_->DX = ReadNumber(Width, kMinSize, INT32_MAX);
  panel_->DY = ReadNumber(Height, kMinSize, INT32_MAX);
  panel_->Show = IsChecked(this, kShow);
  panel_->Move = IsChecked(this, kMove);
  panel_->Bound = IsChecked(this, kBound);
  panel_->Cross = IsChecked(this, kCross);
  panel_->Color1 = Colours[0];
  panel_->Color2 = Colours[1];
  // Comes after DX and DY are stored, since it passes them on to the guide box.
  if (ScreenPanelBase* box = panel_->GetGuideBox()) box->SetSmallSize(panel_->DX, panel_->DY);
}

const CommandTable* DlgPanelSetup::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<DlgPanelSetup>(kColour1, &DlgPanelSetup::OnColour1),
      Command<DlgPanelSetup>(kColour2, &DlgPanelSetup::OnColour2),
      Command<DlgPanelSetup>(kBookmark, &DlgPanelSetup::OnBookmark),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}

int RunPanelSetup(ScreenPanelBase* panel, CWnd* parent) {
  if (panel == nullptr) return 0;
  const UINT templateId = DlgPanelSetup::TemplateOf(panel->Type);
  if (templateId == 0) return 0;
  DlgPanelSetup dialog(templateId, panel, parent);
  return dialog.DoModal() == IDOK ? 1 : 0;
}
