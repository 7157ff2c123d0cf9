/*
 * Runs three settings dialogs on plain public members that the opener fills beforehand and reads
 * after OK. The route net and traffic dialogs pass them through DoDataExchange, which fills the
 * controls on the way in and reads them on the way out, storing nothing unless the whole input is
 * accepted. Colours live in the swatches, and the font in a working copy, until then. The port
 * dialog has no exchange: it fills its two combo boxes itself and reads their item data in OnOK.
 */
#include "routing/dialogs/route_display_dialogs.h"

#include <iterator>

#include "core/resstring.h"
#include "platform/fw/data_exchange.h"
#include "platform/text/wformat.h"
#include "platform/wm/ctl_button.h"
#include "res/strings_routing.h"
#include "routing/dialogs/route_dialog_services.h"
#include "routing/route_net_base.h"

namespace {

// Binds the spin to its edit with the range; the edit keeps the number the
// data exchange wrote.
void BindSpin(CSpinButtonCtrl& spin, CWnd* dialog, int spinId, int editId, int lower, int upper) {
  // An already attached spin is not attached twice, and without the spin control the edit still
  // works alone.
  if (spin.m_hWnd == nullptr && !spin.SubclassDlgItem(spinId, dialog)) return;
  // The text is read before the buddy and range are set, since a spin that writes its position to
  // its buddy could replace it; it goes back in as the last step.
  WCHAR text[32] = {};
  ::GetDlgItemTextW(dialog->m_hWnd, editId, text, 32);
  spin.SetBuddy(dialog->GetDlgItem(editId));
  spin.SetRange32(lower, upper);
  ::SetDlgItemTextW(dialog->m_hWnd, editId, text);
}

// A click on a swatch: the colour chooser on its colour.
void PickColour(ColourButton& swatch, CWnd* parent) {
  COLORREF colour = swatch.GetColour();
  // The new colour stays in the swatch and reaches the dialog's member only with an accepted save,
  // so Cancel drops it.
  if (routedlg::ChooseColour(&colour, parent) == 0) swatch.SetColour(colour, 1);
}

void EnableItem(CWnd* dialog, int id, bool on) {
  if (CWnd* w = dialog->GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

}  // namespace

// ---- The route net

DlgRouteNet::DlgRouteNet(CWnd* parent) : SystemDialog(kTemplateId, parent) {}

// To be called before the dialog runs, because the controls are filled from these members at the
// start.
void DlgRouteNet::LoadFrom(const RouteNetStyle& style) {
  EdgeColour = style.EdgeColour;
  JammedColour = style.JammedColour;
  SelectedColour = style.SelectedColour;
  RouteColour = style.RouteColour;
  EdgeWidth = style.EdgeWidth;
  JammedWidth = style.JammedWidth;
  SelectedWidth = style.SelectedWidth;
  RouteWidth = style.RouteWidth;
  ShowMarkSigns = style.ShowMarkSigns;
  ShowMarkNames = style.ShowMarkNames;
  ShowArrows = style.ShowArrows;
}

// Copies whatever the members hold, so after a cancelled run it writes back the values loaded
// before.
void DlgRouteNet::StoreTo(RouteNetStyle* style) const {
  if (style == nullptr) return;
  style->EdgeColour = EdgeColour;
  style->JammedColour = JammedColour;
  style->SelectedColour = SelectedColour;
  style->RouteColour = RouteColour;
  style->EdgeWidth = EdgeWidth;
  style->JammedWidth = JammedWidth;
  style->SelectedWidth = SelectedWidth;
  style->RouteWidth = RouteWidth;
  style->ShowMarkSigns = ShowMarkSigns;
  style->ShowMarkNames = ShowMarkNames;
  style->ShowArrows = ShowArrows;
}

void DlgRouteNet::DoDataExchange(CDataExchange* dx) {
  const int swatchIds[5] = {kEdgeColourId, kJammedColourId, kSelectedColourId, kRouteColourId, kLabelColourId};
  // The order of the ids fixes which swatch is which; the colours read below, those set in
  // OnInitDialog and the clicks in OnCommand all rely on the same indices.
  for (int i = 0; i < 5; ++i) DDX_Control(dx, swatchIds[i], Swatches[i]);
  struct {
    int id;
    int* value;
  } widths[] = {{kEdgeWidthId, &EdgeWidth},
                {kJammedWidthId, &JammedWidth},
                {kSelectedWidthId, &SelectedWidth},
                {kRouteWidthId, &RouteWidth}};
  // Read into copies first, so that a refused width leaves every member as
  // it was.
  int values[4];
  for (int i = 0; i < 4; ++i) {
    // On the way in this is the number shown; on the way out the typed number replaces it.
    values[i] = *widths[i].value;
    DDX_Text(dx, widths[i].id, values[i]);
    // The range check directly follows the exchange of its own edit, because a refusal returns the
    // user to the edit exchanged last.
    DDV_MinMaxInt(dx, values[i], kMinWidth, kMaxWidth);
  }
  // Only the lowest bit counts: a stored 2 shows as not ticked, a 3 as ticked, and an accepted
  // save turns them into 0 and 1.
  int flags[3] = {ShowMarkSigns & 1, ShowMarkNames & 1, ShowArrows & 1};
  DDX_Check(dx, kSignsId, flags[0]);
  DDX_Check(dx, kNamesId, flags[1]);
  DDX_Check(dx, kArrowsId, flags[2]);
  // A refusal anywhere keeps everything: 40 typed as the last width, above the limit of 32, leaves
  // the other widths, the flags, the colours and the font unchanged too.
  if (dx->m_bSaveAndValidate && !dx->m_bFailed) {
    for (int i = 0; i < 4; ++i) *widths[i].value = values[i];
    ShowMarkSigns = flags[0];
    ShowMarkNames = flags[1];
    ShowArrows = flags[2];
    EdgeColour = Swatches[0].GetColour();
    JammedColour = Swatches[1].GetColour();
    SelectedColour = Swatches[2].GetColour();
    RouteColour = Swatches[3].GetColour();
    LabelColour = Swatches[4].GetColour();
    LabelFont = font_;
  }
}

BOOL DlgRouteNet::OnInitDialog() {
  // The font chooser works on this copy, so a font picked before Cancel never reaches LabelFont.
  font_ = LabelFont;
  SystemDialog::OnInitDialog();
  const COLORREF colours[5] = {EdgeColour, JammedColour, SelectedColour, RouteColour, LabelColour};
  // The swatches are bound to their controls by the exchange, so the colours are set after the
  // base class has started the dialog.
  for (int i = 0; i < 5; ++i) Swatches[i].SetColour(colours[i], 1);
  const int spinIds[4] = {kEdgeSpinId, kJammedSpinId, kSelectedSpinId, kRouteSpinId};
  const int editIds[4] = {kEdgeWidthId, kJammedWidthId, kSelectedWidthId, kRouteWidthId};
  // The range limits only the arrows' steps; a number typed by hand is checked by the exchange.
  for (int i = 0; i < 4; ++i) BindSpin(spins_[i], this, spinIds[i], editIds[i], kMinWidth, kMaxWidth);
  const bool chooser = routedlg::HasColourChooser();
  for (int id : {kEdgeColourId, kJammedColourId, kSelectedColourId, kRouteColourId, kLabelColourId}) {
    EnableItem(this, id, chooser);
  }
  EnableItem(this, kFontId, routedlg::HasFontChooser());
  GetDlgHelper().Init(this, 1);
  return TRUE;
}

void DlgRouteNet::OnOK() { SystemDialog::OnOK(); }

BOOL DlgRouteNet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kEdgeColourId: PickColour(Swatches[0], this); return TRUE;
      case kJammedColourId: PickColour(Swatches[1], this); return TRUE;
      case kSelectedColourId: PickColour(Swatches[2], this); return TRUE;
      case kRouteColourId: PickColour(Swatches[3], this); return TRUE;
      case kLabelColourId: PickColour(Swatches[4], this); return TRUE;
      // The result needs no test: the chooser leaves the font unchanged unless the user confirms,
      // and the copy is stored only on save.
      case kFontId: routedlg::ChooseFont(&font_, this); return TRUE;
      default: break;
    }
  }
  return SystemDialog::OnCommand(wParam, lParam);
}

// ---- The traffic display

DlgJamDisplay::DlgJamDisplay(CWnd* parent) : SystemDialog(kTemplateId, parent) {}

void DlgJamDisplay::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kCongestionId, Swatches[0]);
  DDX_Control(dx, kJamId, Swatches[1]);
  // Local copies, for the same reason as in the route net dialog: a refused minute count must not
  // leave a new width behind.
  int width = Width, minutes = Minutes;
  DDX_Text(dx, kWidthId, width);
  DDV_MinMaxInt(dx, width, kMinWidth, kMaxWidth);
  DDX_Text(dx, kMinutesId, minutes);
  DDV_MinMaxInt(dx, minutes, kMinMinutes, kMaxMinutes);
  // A kind outside 0..3 shows its two low bits.
  int inbound = Kind & 1, outbound = (Kind >> 1) & 1, use = UseJams != 0 ? 1 : 0;
  DDX_Check(dx, kInboundId, inbound);
  DDX_Check(dx, kOutboundId, outbound);
  DDX_Check(dx, kUseId, use);
  if (dx->m_bSaveAndValidate && !dx->m_bFailed) {
    Width = width;
    Minutes = minutes;
    // Only outbound ticked gives 2, both give 3. A kind of 6 shows as outbound alone and is saved
    // as 2.
    Kind = 2 * outbound + inbound;
    UseJams = use;
    CongestionColour = Swatches[0].GetColour();
    JamColour = Swatches[1].GetColour();
  }
}

BOOL DlgJamDisplay::OnInitDialog() {
  SystemDialog::OnInitDialog();
  Swatches[0].SetColour(CongestionColour, 1);
  Swatches[1].SetColour(JamColour, 1);
  BindSpin(spins_[0], this, kWidthSpinId, kWidthId, kMinWidth, kMaxWidth);
  BindSpin(spins_[1], this, kMinutesSpinId, kMinutesId, kMinMinutes, kMaxMinutes);
  const bool colours = routedlg::HasColourChooser();
  EnableItem(this, kCongestionId, colours);
  EnableItem(this, kJamId, colours);
  GetDlgHelper().Init(this, 1);
  return TRUE;
}

void DlgJamDisplay::OnOK() { SystemDialog::OnOK(); }

BOOL DlgJamDisplay::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kCongestionId: PickColour(Swatches[0], this); return TRUE;
      case kJamId: PickColour(Swatches[1], this); return TRUE;
      default: break;
    }
  }
  return SystemDialog::OnCommand(wParam, lParam);
}

// ---- The traffic receiver's port

DlgDevicePort::DlgDevicePort(CWnd* parent) : SystemDialog(kTemplateId, parent) {}

BOOL DlgDevicePort::OnInitDialog() {
  SystemDialog::OnInitDialog();
  Ports.SubclassDlgItem(kPortId, this);
  Rates.SubclassDlgItem(kRateId, this);
  ResString chosen, used, busy;
  chosen.Load(txt::kPortChosenByGps);
  used.Load(txt::kPortUsedByGps);
  busy.Load(txt::kPortInUse);
  WCHAR text[64];
  // Numbers run from COM0 to COM9, and n is also the index of the port's mark.
  for (int n = 0; n < kPortCount; ++n) {
    const std::uint8_t mark = PortMarks[n];
    if (mark == 0) {
      swprintf(text, 64, u"COM%d:", n);
    } else {
      // The note only informs: a marked port is listed and can be chosen like a free one.
      const WCHAR* note = mark == kChosenByGps ? chosen.GetText() : (mark == kUsedByGps ? used.GetText() : busy.GetText());
      swprintf(text, 64, u"COM%d:%s", n, note);
    }
    const int at = Ports.AddString(text);
    if (at >= 0) {
      // The number is kept with the entry, so OnOK does not depend on where the combo box placed
      // it.
      Ports.SetItemData(at, static_cast<DWORD_PTR>(n));
      if (n == Settings.portNumber) Ports.SetCurSel(at);
    }
  }
  for (int rate : kRates) {
    swprintf(text, 64, u"%d", rate);
    const int at = Rates.AddString(text);
    if (at >= 0) {
      Rates.SetItemData(at, static_cast<DWORD_PTR>(rate));
      // A rate that is not in the table selects nothing, and OnOK then keeps it as it was.
      if (rate == Settings.baudRate) Rates.SetCurSel(at);
    }
  }
  routedlg::SetChecked(this, kOnId, Settings.switchedOn & 1);
  GetDlgHelper().KeepPosition(this);
  return TRUE;
}

void DlgDevicePort::OnOK() {
  const int port = Ports.GetCurSel();
  // No selection reads as -1; the guard keeps that from being used as an entry and overwriting the
  // old port.
  if (port >= 0) Settings.portNumber = static_cast<std::int32_t>(Ports.GetItemData(port));
  const int rate = Rates.GetCurSel();
  if (rate >= 0) Settings.baudRate = static_cast<std::int32_t>(Rates.GetItemData(rate));
  Settings.switchedOn = routedlg::IsChecked(this, kOnId);
  EndDialog(IDOK);
}
