/*
 * Fills a one-column list with the bindable buttons of the caller's array and edits their Show
 * flags plus one Move flag. Each item carries a pointer to its button as item data, so sorting,
 * focus lookup and the check box handler reach the button itself whatever row it lands on. A focus
 * change refreshes the box from the button, and a click on the box writes straight back into it,
 * while Move is read only in OnOK. The buttons must stay in place while the list holds items,
 * since the items own nothing.
 */
#include "ui/dialogs/soft_buttons_dialog.h"

#include <iterator>

#include "core/resstring.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_listview.h"
#include "render/map_renderer_base.h"
#include "render/screen_transform.h"
#include "res/strings_ui.h"
#include "ui/actions.h"
#include "ui/button_panel_base.h"

namespace {

// The width of the column: 250 % of the list's client width.
constexpr int kColumnPercent = 250;

// Items by their buttons' action names, plain UTF-16 order.
int CompareNames(LPARAM first, LPARAM second, LPARAM /*sortParam*/) {
  // Null pointers sort first and equal each other, so the order stays consistent for SortItems.
  const auto* a = reinterpret_cast<const ButtonPanelBase*>(first);
  const auto* b = reinterpret_cast<const ButtonPanelBase*>(second);
  if (a == nullptr || b == nullptr) return a == b ? 0 : a == nullptr ? -1 : 1;
  ResString na, nb;
  const WCHAR* ta = GetActionName(na, a->Val);
  const WCHAR* tb = GetActionName(nb, b->Val);
  // A missing name compares as empty text and so goes ahead of the named ones.
  return wcscmp(ta != nullptr ? ta : u"", tb != nullptr ? tb : u"");
}

void SetChecked(CWnd* dialog, int id, int on) {
  if (CWnd* b = dialog->GetDlgItem(id)) b->SendMessage(BM_SETCHECK, on != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}

int IsChecked(CWnd* dialog, int id) {
  CWnd* b = dialog->GetDlgItem(id);
  // A missing box reads as 0, like any state other than BST_CHECKED.
  return b != nullptr && b->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

}  // namespace

DlgSoftButtons::DlgSoftButtons(ButtonPanelArrayBase* buttons, IconTable* icons, int move, CWnd* parent)
    : SystemDialog(kTemplateId, parent), Move(move), Buttons(buttons), Icons(icons) {}

BOOL DlgSoftButtons::OnInitDialog() {
  SystemDialog::OnInitDialog();
  if (List.m_hWnd == nullptr) List.SubclassDlgItem(kList, this);
  if (List.m_hWnd == nullptr || Buttons == nullptr || Icons == nullptr) return TRUE;

  // The icon side follows the screen scale: 150 % gives 16 * 150 / 100 = 24 pixels. A result of 0
  // falls back to 16.
  const int side = 16 * GetScreenPercentX() / 100;
  if (Images.m_hImageList == nullptr) Images.Create(side > 0 ? side : 16, side > 0 ? side : 16, ILC_MASK, 0, 4);
  for (int i = 0; i < Buttons->Count(); ++i) {
    ButtonPanelBase* button = Buttons->At(i);
    if (button == nullptr) continue;
    // Reset first, because the index lives in the button and one from an earlier image list would
    // pick a wrong picture.
    button->ImageIndex = -1;
    const int action = button->Val;
    // The action code is the index into Entries, so both bounds are tested before the entry is
    // read.
    if (action >= 0 && action < Icons->Count && action < IconTable::kCapacity && Icons->Entries[action].Small != nullptr &&
        Images.m_hImageList != nullptr) {
      button->ImageIndex = Images.Add(Icons->Entries[action].Small);
    }
  }
  List.SetImageList(&Images, LVSIL_SMALL);

  List.DeleteAllItems();
  // Deleting column 0 moves the next one into its place; the loop ends when no column is left to
  // delete.
  while (List.DeleteColumn(0)) {
  }
  ResString header;
  header.Load(txt::kColumnKey);
  RECT client{};
  List.GetClientRect(&client);
  List.InsertColumn(0, header.GetText(), LVCFMT_LEFT, (client.right - client.left) * kColumnPercent / 100);
  int row = 0;
  for (int i = 0; i < Buttons->Count(); ++i) {
    ButtonPanelBase* button = Buttons->At(i);
    if (button == nullptr || !IsBindableAction(button->Val)) continue;
    ResString name;
    const WCHAR* text = GetActionName(name, button->Val);
    // The row advances only after a successful insert, so a failed one leaves no gap.
    if (List.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, row, text != nullptr ? text : u"", 0, 0,
                        button->ImageIndex, reinterpret_cast<LPARAM>(button)) >= 0) {
      ++row;
    }
  }
  // Sorting comes before the selection, so item 0 is the first name in order.
  List.SortItems(&CompareNames, 0);
  if (List.GetItemCount() > 0) List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // Needed for an empty list too: without a focused item the box is cleared.
  ShowFocused();
  SetChecked(this, kMove, Move);
  return TRUE;
}

ButtonPanelBase* DlgSoftButtons::FocusedButton() const {
  if (List.m_hWnd == nullptr) return nullptr;
  const int item = List.GetNextItem(-1, LVNI_FOCUSED);
  return item >= 0 ? reinterpret_cast<ButtonPanelBase*>(List.GetItemData(item)) : nullptr;
}

void DlgSoftButtons::ShowFocused() {
  const ButtonPanelBase* button = FocusedButton();
  SetChecked(this, kShow, button != nullptr ? button->Show : 0);
}

void DlgSoftButtons::OnListClick(NMHDR* /*header*/, LRESULT* result) {
  if (result != nullptr) *result = 0;
  ShowFocused();
}

void DlgSoftButtons::OnListChanged(NMHDR* header, LRESULT* result) {
  if (result != nullptr) *result = 0;
  // The focus moved by a key: the box follows it, as after a click.
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // A move from one row to another also reports the row that loses the focus; only the one gaining
  // it counts.
  if (change != nullptr && (change->uChanged & LVIF_STATE) != 0 && (change->uNewState & LVIS_FOCUSED) != 0) {
    ShowFocused();
  }
}

void DlgSoftButtons::OnShowClicked() {
  if (ButtonPanelBase* button = FocusedButton()) button->Show = IsChecked(this, kShow);
  if (List.m_hWnd != nullptr) List.SetFocus();
}

void DlgSoftButtons::OnOK() {
  Move = IsChecked(this, kMove);
  EndDialog(IDOK);
}

const CommandTable* DlgSoftButtons::GetCommandTable() const {
  // Static, because the caller receives a pointer that must outlive this call. The base class's
  // table is chained in last.
  static const CommandEntry entries[] = {
      Command<DlgSoftButtons>(kShow, &DlgSoftButtons::OnShowClicked),
      Notification<DlgSoftButtons>(kList, NM_CLICK, &DlgSoftButtons::OnListClick),
      Notification<DlgSoftButtons>(kList, LVN_ITEMCHANGED, &DlgSoftButtons::OnListChanged),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}
