/*
 * Two modal dialogs edit the drawing style of a LayerRecord: DlgLayerSetup writes into the record
 * it is given, DlgLayerObjects into its own copy, which OnOK puts over the engine's record. The
 * constructors load the record into exchange members, DoDataExchange moves those to the controls
 * and back, and the index and code tables translate the fill and outline choices. Picked colours
 * and the font skip the exchange and reach the edited record at once. Painting the preview also
 * pulls the current choices into the record, so DlgLayerSetup changes it before OK and its caller
 * must pass a record it can discard.
 */
#include "ui/dialogs/layer_setup_dialog.h"

#include <iterator>

#include "core/resstring.h"
#include "mapdata/engine_holder.h"
#include "mapdata/layer_record.h"
#include "mapdata/map_engine.h"
#include "platform/fw/data_exchange.h"
#include "platform/text/wformat.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_combobox.h"
#include "platform/wm/ctl_edit.h"
#include "platform/wm/winuser.h"
#include "render/map_renderer_base.h"
#include "render/point_signs.h"
#include "res/strings_ui.h"
#include "ui/dialogs/chooser_calls.h"

namespace {

// The position here is the combo's index, so kFillTexts must keep the same order and length: index
// 3 is code -4 and shows kFillTrees.
constexpr std::int16_t kFillCodes[] = {-2, -1, -3, -4, -5, -6};
const TextEntry* const kFillTexts[] = {&txt::kFillNone,  &txt::kFillSolid,  &txt::kFillWater,
                                       &txt::kFillTrees, &txt::kFillBricks, &txt::kFillSand};
// OutlineIndexOf spells out the reverse of this table by hand, so a new style has to be added in
// both, and in kOutlineTexts.
constexpr std::int16_t kOutlineStyles[] = {0, 1, 5};
const TextEntry* const kOutlineTexts[] = {&txt::kOutlineSolid, &txt::kOutlineDashed, &txt::kOutlineNone};
constexpr int kSignExtent = 512;
constexpr int kMinWidth = 1;
constexpr int kMaxWidth = 255;
// The levels' rows by the record's level index: label 0, layer 3, sign 1.
constexpr int kLevelIndex[3] = {0, 3, 1};

// A valid width typed into the edit, or 0.
int ReadWidth(CWnd* dialog, int id) {
  WCHAR text[16] = {};
  if (CWnd* edit = dialog->GetDlgItem(id)) edit->GetWindowText(text, 16);
  WCHAR* end = nullptr;
  const long v = wcstol(text, &end, 10);
  // wcstol stops at the first character that is no digit, so "12x" gives 12, while end == text
  // means nothing was read. Text such as "300" or "0" gives 0, which lies below kMinWidth and so
  // can stand for no valid width.
  if (end == text || v < kMinWidth || v > kMaxWidth) return 0;
  return static_cast<int>(v);
}

// The range set here limits the arrows; a typed number is checked by the dialog's exchange. If the
// spin control cannot be attached, the edit still works without it.
void SetUpSpin(CSpinButtonCtrl* spin, CWnd* dialog, int spinId, int editId, int lower, int upper) {
  if (spin->m_hWnd == nullptr) spin->SubclassDlgItem(spinId, dialog);
  if (spin->m_hWnd == nullptr) return;
  spin->SetBuddy(dialog->GetDlgItem(editId));
  spin->SetRange32(lower, upper);
}

}  // namespace

int FillIndexOf(std::int16_t code) {
  for (int i = 0; i < static_cast<int>(std::size(kFillCodes)); ++i) {
    if (kFillCodes[i] == code) return i;
  }
  return -1;
}

std::int16_t FillCodeOf(int index, std::int16_t keep) {
  // Index 3 gives -4; -1 (no selection) or 6 gives keep, which lets an unlisted code survive a
  // save.
  return index >= 0 && index < static_cast<int>(std::size(kFillCodes)) ? kFillCodes[index] : keep;
}

// Unlike an unlisted fill code, an unlisted style is not kept: style 2 shows as index 0 and the
// next exchange that saves stores 0.
int OutlineIndexOf(std::int16_t style) { return style == 5 ? 2 : style == 1 ? 1 : 0; }

std::int16_t OutlineStyleOf(int index, std::int16_t keep) {
  return index >= 0 && index < static_cast<int>(std::size(kOutlineStyles)) ? kOutlineStyles[index] : keep;
}

// Both combos must be attached before this call, and UpdateData(FALSE) must come after it, because
// selecting by index needs the entries. The entries carry no item data, so the lists must not be
// sorted by the control. Clearing first keeps a repeated call from doubling them.
void FillStyleCombos(CComboBox* fill, CComboBox* outline) {
  fill->ResetContent();
  for (const TextEntry* text : kFillTexts) {
    ResString s;
    s.Load(*text);
    fill->AddString(s.GetText());
  }
  outline->ResetContent();
  for (const TextEntry* text : kOutlineTexts) {
    ResString s;
    s.Load(*text);
    outline->AddString(s.GetText());
  }
}

// ---------------------------------------------------------------------------
// DlgLayerSetup

DlgLayerSetup::DlgLayerSetup(MapEngine* owner, LayerRecord* record, CWnd* parent)
    : SystemDialog(kTemplateId, parent), owner_(owner), record_(record) {
  // The rows follow the dialog's order, not the record's: row 1, the layer, reads OnLevels[3] and
  // OffLevels[3]. Saving uses the same mapping in reverse.
  for (int row = 0; row < 3; ++row) {
    Levels[row][0] = record_->OnLevels[kLevelIndex[row]];
    Levels[row][1] = record_->OffLevels[kLevelIndex[row]];
  }
  // Bit 0 of Flags holds the visibility; the other bits are left alone here and preserved on
  // saving.
  Shown = record_->Flags & 1;
  FillIndex = FillIndexOf(record_->FillStyle);
  OutlineIndex = OutlineIndexOf(record_->PenStyle);
  Width = record_->PenWidth;
  Transparent = record_->Transparent != 0 ? 1 : 0;
}

BOOL DlgLayerSetup::OnInitDialog() {
  SystemDialog::OnInitDialog();
  FillColour.SubclassDlgItem(kFillColour, this);
  OutlineColour.SubclassDlgItem(kOutlineColour, this);
  LabelColour.SubclassDlgItem(kLabelColour, this);
  FillColour.SetColour(record_->FillColour, 1);
  OutlineColour.SetColour(record_->OutlineColour, 1);
  LabelColour.SetColour(record_->LabelColour, 1);
  Fill.SubclassDlgItem(kFill, this);
  Outline.SubclassDlgItem(kOutline, this);
  Sign.SubclassDlgItem(kSign, this);

  Sign.SetHorizontalExtent(kSignExtent);
  Sign.ResetContent();
  // The record stores a sign code while the list works with kinds, so the code is converted here
  // and SelectedSign converts back.
  const int kind = CommandToSignKind(record_->SignCode);
  for (int k = 0; k < GetSignKindCount(); ++k) {
    ResString name;
    GetSignKindName(k, &name);
    const int i = Sign.AddString(name.GetText());
    if (i < 0) continue;
    // The kind travels as item data, so the entry's position in the list does not matter.
    Sign.SetItemData(i, static_cast<DWORD_PTR>(k));
  }
  // The selection waits until the list is complete, since an entry added later could shift
  // positions in a sorted combo. If no entry has the record's kind, nothing is selected and
  // SelectedSign falls back to the record's code.
  for (int i = 0; i < Sign.GetCount(); ++i) {
    if (static_cast<int>(Sign.GetItemData(i)) == kind) Sign.SetCurSel(i);
  }
  FillStyleCombos(&Fill, &Outline);

  SetUpSpin(&Spins[0], this, 1128, kWidth, kMinWidth, kMaxWidth);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 2; ++col) {
      // Spin 0 belongs to the width, and the level spins follow row by row: row 2, column 1 gives
      // 1 + 4 + 1 = 6, the last of the seven.
      SetUpSpin(&Spins[1 + row * 2 + col], this, kLevelSpins[row][col], kLevelEdits[row][col], 0, kMaxLevel);
    }
  }
  // Runs after the lists are filled, so that the fill and outline indexes have entries to select.
  UpdateData(FALSE);
  if (!HasColourChooser()) {
    for (int id : {kFillColour, kOutlineColour, kLabelColour}) GetDlgItem(id)->EnableWindow(FALSE);
  }
  if (!HasFontChooser()) GetDlgItem(kFont)->EnableWindow(FALSE);
  // Needs the sign list filled and selected. It sets the enabled state of the fill and outline
  // colour buttons again, which is why it tests HasColourChooser itself.
  ApplySignRule();
  GetDlgHelper().Init(this, 1);
  return TRUE;
}

std::int16_t DlgLayerSetup::SelectedSign() const {
  // Before the combo is attached, or with nothing selected, the record's own code is the answer,
  // so storing the result changes nothing.
  const int i = Sign.m_hWnd != nullptr ? Sign.GetCurSel() : -1;
  if (i < 0) return record_->SignCode;
  return static_cast<std::int16_t>(SignKindToCommand(static_cast<int>(Sign.GetItemData(i))));
}

void DlgLayerSetup::DoDataExchange(CDataExchange* dx) {
  SystemDialog::DoDataExchange(dx);
  DDX_CBIndex(dx, kFill, FillIndex);
  DDX_CBIndex(dx, kOutline, OutlineIndex);
  DDX_Text(dx, kWidth, Width);
  DDV_MinMaxInt(dx, Width, kMinWidth, kMaxWidth);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 2; ++col) {
      DDX_Text(dx, kLevelEdits[row][col], Levels[row][col]);
      DDV_MinMaxInt(dx, Levels[row][col], 0, kMaxLevel);
    }
  }
  DDX_Check(dx, kShown, Shown);
  DDX_Check(dx, kTransparent, Transparent);
  // Loading the controls ends here, and so does a failed check. Everything below therefore runs on
  // values that have passed their ranges, and a rejected entry stores none of them.
  if (!dx->m_bSaveAndValidate || dx->m_bFailed) return;
  for (int row = 0; row < 3; ++row) {
    record_->OnLevels[kLevelIndex[row]] = static_cast<std::int16_t>(Levels[row][0]);
    record_->OffLevels[kLevelIndex[row]] = static_cast<std::int16_t>(Levels[row][1]);
  }
  // Replaces bit 0 alone: Flags 6 with Shown set becomes 7, and Flags 7 with Shown clear becomes
  // 6.
  record_->Flags = static_cast<std::uint8_t>((record_->Flags & ~1u) | (Shown != 0 ? 1u : 0u));
  record_->FillStyle = FillCodeOf(FillIndex, record_->FillStyle);
  record_->PenStyle = OutlineStyleOf(OutlineIndex, record_->PenStyle);
  record_->PenWidth = static_cast<std::uint8_t>(Width);
  record_->Transparent = static_cast<std::uint8_t>(Transparent != 0 ? 1 : 0);
  // The sign has no exchange member; it is read straight from the combo.
  record_->SignCode = SelectedSign();
}

// Called at start and after each change of the sign list. The label colour and the font stay
// available for both sorts of sign, so they are not touched here.
void DlgLayerSetup::ApplySignRule() {
  const bool bitmap = IsSignCommand(SelectedSign());
  for (int id : {kFillColour, kOutlineColour}) {
    if (CWnd* button = GetDlgItem(id)) {
      button->EnableWindow(!bitmap && HasColourChooser());
      button->ShowWindow(bitmap ? SW_HIDE : SW_SHOW);
    }
  }
  for (int id : {kFill, kOutline, kWidth}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(!bitmap);
  }
  RepaintPreview();
}

void DlgLayerSetup::RepaintPreview() {
  // No background erase is requested, because OnDrawItem fills the whole rectangle itself and an
  // erase would only add flicker.
  if (CWnd* preview = GetDlgItem(kPreview)) preview->Invalidate(FALSE);
}

void DlgLayerSetup::PickColour(int id) {
  // The chooser gets a pointer into the record, so an accepted colour is stored without waiting
  // for OK. An id other than the fill or outline button means the label colour.
  COLORREF* colour = id == kFillColour ? &record_->FillColour
                     : id == kOutlineColour ? &record_->OutlineColour
                                            : &record_->LabelColour;
  if (ChooseLayerColour(colour, this) != 0) return;
  ColourButton& button = id == kFillColour ? FillColour : id == kOutlineColour ? OutlineColour : LabelColour;
  button.SetColour(*colour, 1);
  if (id != kLabelColour) RepaintPreview();
}

void DlgLayerSetup::OnFont() { ChooseLayerFont(&record_->LabelFont, this); }

// Reads each control by itself instead of calling UpdateData, which would raise range messages in
// the middle of painting. The levels and the two check boxes are not taken; they reach the record
// through the exchange.
void DlgLayerSetup::TakeQuietly() {
  if (Fill.m_hWnd != nullptr) record_->FillStyle = FillCodeOf(Fill.GetCurSel(), record_->FillStyle);
  if (Outline.m_hWnd != nullptr) record_->PenStyle = OutlineStyleOf(Outline.GetCurSel(), record_->PenStyle);
  // A result of 0 skips the store, so while the edit is empty or holds "300" the preview keeps the
  // last valid width.
  if (const int width = ReadWidth(this, kWidth)) record_->PenWidth = static_cast<std::uint8_t>(width);
  record_->SignCode = SelectedSign();
}

void DlgLayerSetup::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  if (id != kPreview || dis == nullptr || dis->hDC == nullptr) {
    SystemDialog::OnDrawItem(id, dis);
    return;
  }
  CDC* dc = CDC::FromHandle(dis->hDC);
  const RECT& r = dis->rcItem;
  // Painted before the renderer is looked up, so without one the preview is a blank field rather
  // than stale pixels.
  dc->FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
  // A preview never asks: values that are not valid yet are left out.
  TakeQuietly();
  MapRendererBase* renderer = owner_ != nullptr ? owner_->Renderer.get() : nullptr;
  if (renderer == nullptr) return;
  // A fifth of the width is taken off all four sides: a 100 by 60 area gives an inset of 20 and a
  // box from (20, 20) to (80, 40).
  const int inset = (r.right - r.left) / 5;
  const RECT box{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
  // Each path from here reaches the closing call with nullptr; keep that so when adding a return,
  // since the device context is borrowed from the draw message.
  renderer->SelectLayerStyle(dc, record_);
  if (record_->SignCode == 0) {
    // Without a sign the preview shows the fill and the outline.
    dc->Rectangle(&box);
  } else {
    renderer->DrawSign(dc, record_->SignCode, box.left, box.top, box.right, box.bottom, record_->LabelColour);
  }
  renderer->SelectLayerStyle(dc, nullptr);
}

const CommandTable* DlgLayerSetup::GetCommandTable() const {
  // EN_CHANGE arrives with each edit of the width, also when the exchange fills it. The handler
  // just invalidates the preview, and the values are read later, at paint time.
  static const CommandEntry entries[] = {
      Command<DlgLayerSetup>(kFillColour, &DlgLayerSetup::OnFillColour),
      Command<DlgLayerSetup>(kOutlineColour, &DlgLayerSetup::OnOutlineColour),
      Command<DlgLayerSetup>(kLabelColour, &DlgLayerSetup::OnLabelColour),
      Command<DlgLayerSetup>(kFont, &DlgLayerSetup::OnFont),
      ControlNotify<DlgLayerSetup>(kSign, CBN_SELCHANGE, &DlgLayerSetup::OnSignChange),
      ControlNotify<DlgLayerSetup>(kFill, CBN_SELCHANGE, &DlgLayerSetup::OnStyleChange),
      ControlNotify<DlgLayerSetup>(kOutline, CBN_SELCHANGE, &DlgLayerSetup::OnStyleChange),
      ControlNotify<DlgLayerSetup>(kWidth, EN_CHANGE, &DlgLayerSetup::OnStyleChange),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}

namespace {
// The dialog behind the interface the map data runs it through.
class LayerSetupRun : public DlgLayerSetupBase {
 public:
  // Wraps the dialog by value, so the caller holding the base pointer owns the dialog and its
  // controls through it. The record and owner are borrowed and must outlive the run.
  LayerSetupRun(MapEngine* owner, LayerRecord* record, CWnd* parent) : dialog_(owner, record, parent) {}
  int DoModal() override { return static_cast<int>(dialog_.DoModal()); }

 private:
  DlgLayerSetup dialog_;
};
}  // namespace

std::unique_ptr<DlgLayerSetupBase> MakeLayerSetupDialog(MapEngine* owner, LayerRecord* record, CWnd* parent) {
  // The dialog's constructor reads the record straight away, so a missing one has to be turned
  // down before it is built.
  if (record == nullptr) return nullptr;
  return std::make_unique<LayerSetupRun>(owner, record, parent);
}

// ---------------------------------------------------------------------------
// DlgLayerObjects

DlgLayerObjects::DlgLayerObjects(EngineHolder* holder, CWnd* parent)
    : SystemDialog(kTemplateId, parent), holder_(holder), working_(std::make_unique<LayerRecord>()) {
  MapEngine* engine = holder_ != nullptr ? holder_->GetEngine() : nullptr;
  // style_ stays the engine's property and is written again in OnOK. Without an engine or a style
  // record the dialog still opens on a fresh LayerRecord, and OnOK then stores nothing.
  style_ = engine != nullptr ? engine->GetStyleRecord0() : nullptr;
  if (style_ != nullptr) LayerRecord::Copy(working_.get(), style_);
  // What is stored is what the dialog shows.
  FillIndex = FillIndexOf(working_->FillStyle);
  OutlineIndex = OutlineIndexOf(working_->PenStyle);
  Width = working_->PenWidth;
}

// Defined here because the header only declares LayerRecord, and unique_ptr needs the complete
// type to delete it.
DlgLayerObjects::~DlgLayerObjects() = default;

BOOL DlgLayerObjects::OnInitDialog() {
  SystemDialog::OnInitDialog();
  FillColour.SubclassDlgItem(kFillColour, this);
  OutlineColour.SubclassDlgItem(kOutlineColour, this);
  FillColour.SetColour(working_->FillColour, 1);
  OutlineColour.SetColour(working_->OutlineColour, 1);
  Fill.SubclassDlgItem(kFill, this);
  Outline.SubclassDlgItem(kOutline, this);
  // The same order as in DlgLayerSetup: attach the combos, fill them, then let UpdateData select
  // by index.
  FillStyleCombos(&Fill, &Outline);
  SetUpSpin(&Spin, this, kSpin, kWidth, kMinWidth, kMaxWidth);
  UpdateData(FALSE);
  if (!HasColourChooser()) {
    for (int id : {kFillColour, kOutlineColour}) GetDlgItem(id)->EnableWindow(FALSE);
  }
  GetDlgHelper().Init(this, 1);
  return TRUE;
}

void DlgLayerObjects::DoDataExchange(CDataExchange* dx) {
  SystemDialog::DoDataExchange(dx);
  DDX_CBIndex(dx, kFill, FillIndex);
  DDX_CBIndex(dx, kOutline, OutlineIndex);
  DDX_Text(dx, kWidth, Width);
  DDV_MinMaxInt(dx, Width, kMinWidth, kMaxWidth);
  // The working record changes only after a successful check; the engine's style is untouched
  // until OnOK.
  if (!dx->m_bSaveAndValidate || dx->m_bFailed) return;
  working_->PenWidth = static_cast<std::uint8_t>(Width);
  working_->FillStyle = FillCodeOf(FillIndex, working_->FillStyle);
  working_->PenStyle = OutlineStyleOf(OutlineIndex, working_->PenStyle);
}

void DlgLayerObjects::OnOK() {
  // Runs DoDataExchange; a width out of range returns here with the dialog still open.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
  MapEngine* engine = holder_ != nullptr ? holder_->GetEngine() : nullptr;
  if (engine == nullptr || style_ == nullptr) return;
  // The contents are copied into the engine's existing record, so pointers to it stay valid. The
  // copy must precede the save for the new style to be written.
  LayerRecord::Copy(style_, working_.get());
  engine->SaveDisplaySettings();
}

void DlgLayerObjects::PickColour(int id) {
  // The choice lands in the working record, so Cancel drops it together with the copy.
  COLORREF* colour = id == kFillColour ? &working_->FillColour : &working_->OutlineColour;
  if (ChooseLayerColour(colour, this) != 0) return;
  (id == kFillColour ? FillColour : OutlineColour).SetColour(*colour, 1);
}

const CommandTable* DlgLayerObjects::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<DlgLayerObjects>(kFillColour, &DlgLayerObjects::OnFillColour),
      Command<DlgLayerObjects>(kOutlineColour, &DlgLayerObjects::OnOutlineColour),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}
