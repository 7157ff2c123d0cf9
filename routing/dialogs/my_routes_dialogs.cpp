/*
 * Runs three dialogs: the list of route groups, the editor of one group's points, and the display
 * style of routes. The group list works on the store directly, so shown marks, deletions and the
 * choice of the current group stay even when it is cancelled. The point editor changes a private
 * copy, working_, and writes it to the group only on OK. The style dialog moves values between
 * Style and its controls in DoDataExchange. Group rows carry the group's address because they are
 * sorted by name, while a point's row number is its index in the route.
 */
#include "routing/dialogs/my_routes_dialogs.h"

#include <algorithm>
#include <cstring>

#include "core/codepage.h"
#include "core/settings.h"
#include "dialogkit/input_panel.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/fw/data_exchange.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_listbox.h"
#include "routing/dialogs/route_dialog_services.h"
#include "search/bookmark_store_base.h"
#include "search/dialogs/bookmark_dialogs.h"

namespace {

constexpr int kListExtent = 1024;

void EnableItem(CWnd* dialog, int id, bool on) {
  if (CWnd* w = dialog->GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

// strnlen keeps the read inside the field when a name fills it without a closing zero.
void GroupName(const RouteGroup& group, WCHAR (&out)[257]) {
  ToWide(group.Name, static_cast<int>(strnlen(group.Name, sizeof group.Name)), out, 257);
}

}  // namespace

// ---- The list of groups

DlgMyRoutes::DlgMyRoutes(MyRoutesStoreBase* store, MapEngine* engine, MapHost* host, CWnd* parent)
    : SystemDialog(kTemplateId, parent), store_(store), engine_(engine), host_(host) {}

// The address kept in the row counts only if the store still holds it, so callers get a live group
// or null. It is also null before the list has its window.
RouteGroup* DlgMyRoutes::Selected() const {
  if (store_ == nullptr || List.m_hWnd == nullptr) return nullptr;
  const int sel = List.GetCurSel();
  if (sel < 0 || sel >= List.GetCount()) return nullptr;
  auto* group = reinterpret_cast<RouteGroup*>(List.GetItemData(sel));
  return IndexOf(group) >= 0 ? group : nullptr;
}

// Compares addresses only and never reads through the pointer.
int DlgMyRoutes::IndexOf(const RouteGroup* group) const {
  if (store_ == nullptr || group == nullptr) return -1;
  for (int i = 0; i < store_->Groups.Count(); ++i) {
    if (store_->Groups.At(i) == group) return i;
  }
  return -1;
}

BOOL DlgMyRoutes::OnInitDialog() {
  SystemDialog::OnInitDialog();
  // The list needs its window before Fill, since Selected returns null without one.
  List.SubclassDlgItem(kListId, this);
  Fill(0);
  ShowCurrent();
  routedlg::SetChecked(this, kMeasureId, store_ != nullptr && store_->RulerMode != 0 ? 1 : 0);
  return TRUE;
}

void DlgMyRoutes::Fill(int sel) {
  List.ResetContent();
  if (store_ != nullptr) {
    List.Reserve(store_->Groups.Count());
    WCHAR name[257];
    for (int i = 0; i < store_->Groups.Count(); ++i) {
      RouteGroup* group = store_->Groups.At(i);
      if (group == nullptr) continue;
      GroupName(*group, name);
      routedlg::InsertSorted(List, name, reinterpret_cast<DataListBox::Value>(group));
    }
  }
  const int count = List.GetCount();
  // The clamp keeps a row selected after a deletion: with 4 rows and the last one deleted, sel 3
  // becomes 2.
  if (count > 0) List.SetCurSel(std::clamp(sel, 0, count - 1));
  // Needed for an empty list too, where it switches off the buttons that act on a group.
  SelectionChanged();
}

void DlgMyRoutes::SelectionChanged() {
  RouteGroup* group = Selected();
  routedlg::SetChecked(this, kShownId, group != nullptr && group->Shown != 0 ? 1 : 0);
  EnableItem(this, kEditId, group != nullptr);
  EnableItem(this, kDeleteId, group != nullptr);
  EnableItem(this, kActivateId, group != nullptr);
}

// OK is available only while there is a current group, so whatever changes Current or the current
// group's name has to call this.
void DlgMyRoutes::ShowCurrent() {
  RouteGroup* current = store_ != nullptr ? store_->GetCurrent() : nullptr;
  WCHAR name[257] = {};
  if (current != nullptr) GroupName(*current, name);
  SetDlgItemText(kCurrentId, name);
  EnableItem(this, IDOK, current != nullptr);
}

BOOL DlgMyRoutes::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == kListId) {
    if (code == LBN_SELCHANGE) {
      // Only a selection change reported by the list sets chosen_; the row that Fill selects does
      // not.
      chosen_ = Selected();
      SelectionChanged();
    }
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kShownId:
        // Goes straight into the group; Cancel does not take it back.
        if (RouteGroup* group = Selected()) group->Shown = static_cast<std::uint8_t>(routedlg::IsChecked(this, kShownId));
        return TRUE;
      case kMeasureId: return TRUE;  // taken when the dialog closes
      case kEditId: Edit(); return TRUE;
      case kDeleteId: Delete(); return TRUE;
      case kActivateId: ToggleCurrent(); return TRUE;
      default: break;
    }
  }
  return SystemDialog::OnCommand(wParam, lParam);
}

void DlgMyRoutes::Edit() {
  RouteGroup* group = Selected();
  if (group == nullptr) return;
  INT_PTR result = IDCANCEL;
  {
    DlgRouteEdit edit(engine_, host_, group, this);
    result = edit.DoModal();
  }
  if (result != IDOK) return;
  // The row is removed and inserted again because a new name can change its place in the sorted
  // list.
  List.DeleteString(List.GetCurSel());
  WCHAR name[257];
  GroupName(*group, name);
  const int at = routedlg::InsertSorted(List, name, reinterpret_cast<DataListBox::Value>(group));
  if (at >= 0) List.SetCurSel(at);
  SelectionChanged();
  // The edited group may be the current one, whose name is shown apart from the list.
  ShowCurrent();
}

void DlgMyRoutes::Delete() {
  RouteGroup* group = Selected();
  const int index = IndexOf(group);
  if (index < 0) return;
  const int sel = List.GetCurSel();
  // Dropped before the group goes, so that OnOK and OnCancel do not look for a deleted group.
  if (group == chosen_) chosen_ = nullptr;
  // Current is an index and must follow the removal: with Current 3, deleting group 1 makes it 2,
  // deleting group 3 makes it -1, and deleting group 4 leaves it.
  if (index == store_->Current) {
    store_->Current = -1;
  } else if (index < store_->Current) {
    --store_->Current;
  }
  store_->Groups.RemoveAt(index);
  Fill(sel);
  ShowCurrent();
}

// Activating the group that is already current sets Current back to -1.
void DlgMyRoutes::ToggleCurrent() {
  const int index = IndexOf(Selected());
  if (index < 0) return;
  store_->Current = index == store_->Current ? -1 : index;
  ShowCurrent();
}

void DlgMyRoutes::OnOK() {
  if (store_ != nullptr) store_->RulerMode = routedlg::IsChecked(this, kMeasureId);
  // Turned into an index only now, because deletions while the dialog is open shift the indexes.
  // With no group chosen it is -1.
  Chosen = IndexOf(chosen_);
  EndDialog(IDOK);
}

// Keeps the ruler mode and the chosen group just as OnOK does; only the dialog result differs.
void DlgMyRoutes::OnCancel() {
  if (store_ != nullptr) store_->RulerMode = routedlg::IsChecked(this, kMeasureId);
  Chosen = IndexOf(chosen_);
  EndDialog(IDCANCEL);
}

// ---- One group

DlgRouteEdit::DlgRouteEdit(MapEngine* engine, MapHost* host, RouteGroup* group, CWnd* parent)
    : SystemDialog(kTemplateId, parent), engine_(engine), host_(host), group_(group) {}

BOOL DlgRouteEdit::OnInitDialog() {
  SystemDialog::OnInitDialog();
  RECT r{};
  GetWindowRect(&r);
  SetWindowPos(nullptr, r.left + 3, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // From here on the edits touch working_ alone, so Cancel needs no undo.
  if (group_ != nullptr) working_.SetFrom(group_);
  List.SubclassDlgItem(kListId, this);
  List.SetHorizontalExtent(kListExtent);
  WCHAR name[261] = {};
  ToWide(working_.Name, static_cast<int>(strnlen(working_.Name, sizeof working_.Name)), name, 261);
  SetDlgItemText(kNameId, name);
  Fill(0);
  GetDlgHelper().Init(this, 1);
  return TRUE;
}

// Rows stay in route order, so row i is point i. Remove, EditPoint, AddBookmark and Move rely on
// this when they use the selected row as an index, and each refills the list after a change to
// keep it true.
void DlgRouteEdit::Fill(int sel) {
  List.ResetContent();
  const PointRecordArray& points = working_.Points;
  List.Reserve(points.Count());
  WCHAR name[55];
  for (int i = 0; i < points.Count(); ++i) {
    const PointRecord* p = points.At(i);
    ToWide(p->name, static_cast<int>(strnlen(p->name, sizeof p->name)), name, 55);
    List.InsertString(i, name, static_cast<DataListBox::Value>(i));
  }
  const int count = List.GetCount();
  if (count > 0) List.SetCurSel(std::clamp(sel, 0, count - 1));
  UpdateButtons();
}

// Of three rows, the first can only go down and the last only up.
void DlgRouteEdit::UpdateButtons() {
  const int sel = List.GetCurSel();
  const int count = List.GetCount();
  const bool selected = sel >= 0 && sel < count;
  EnableItem(this, kUpId, selected && sel >= 1);
  EnableItem(this, kDownId, selected && sel < count - 1);
  EnableItem(this, kDeleteId, selected);
  EnableItem(this, kEditId, selected);
  EnableItem(this, kAddId, host_ != nullptr);
}

BOOL DlgRouteEdit::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == kListId) {
    if (code == LBN_SELCHANGE) UpdateButtons();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kDeleteId: Remove(); return TRUE;
      case kEditId: EditPoint(); return TRUE;
      case kAddId: AddBookmark(); return TRUE;
      case kUpId: Move(-1); return TRUE;
      case kDownId: Move(1); return TRUE;
      default: break;
    }
  }
  return SystemDialog::OnCommand(wParam, lParam);
}

void DlgRouteEdit::Remove() {
  const int sel = List.GetCurSel();
  // A nonzero result means that nothing was removed, so the list is left as it is.
  if (sel < 0 || working_.Points.RemoveAt(sel) != 0) return;
  Fill(sel);
}

void DlgRouteEdit::EditPoint() {
  const int sel = List.GetCurSel();
  PointRecord* point = working_.Points.At(sel);
  if (point == nullptr) return;
  // The editor gets a copy, so a cancelled edit leaves the point in the route as it was.
  PointRecord copy;
  std::memcpy(&copy, point, sizeof copy);
  SettingsPair* settings = engine_ != nullptr ? engine_->GetSettings() : nullptr;
  int formSound = GetSettingInt(settings, "FormSound", 0, 0, kSettingsByKey);
  BookmarkStoreBase* store = engine_ != nullptr ? engine_->Bookmarks.get() : nullptr;
  bool accepted = false;
  // A point editor supplied through routedlg goes before the bookmark properties dialog. Either
  // one starts from the stored sound setting, and its new value is saved only when the edit is
  // accepted.
  if (routedlg::HasPointEditor()) {
    accepted = routedlg::EditPoint(&copy, store, &formSound, this) == 1;
  } else {
    DlgBookmarkProps props(store, &copy, this);
    props.SetEngine(engine_);
    props.SetWaveFormat(formSound);
    accepted = props.DoModal() == IDOK;
    if (accepted) formSound = props.GetWaveFormat();
  }
  if (!accepted) return;
  SetSettingInt(settings, "FormSound", formSound, kSettingsByKey);
  // Cleared whatever the editor left there.
  copy.inside = 0;
  std::memcpy(point, &copy, sizeof copy);
  Fill(sel);
}

void DlgRouteEdit::AddBookmark() {
  if (host_ == nullptr) return;
  const int sel = List.GetCurSel();
  if (sel < 0 || sel >= working_.Points.Count()) return;
  PointRecord record;
  PointRecord::Init(&record);
  // Any result but 0 leaves the route unchanged.
  if (host_->ShowBookmarks(&record, 0, 0, this) != 0) return;
  // The new point goes in at the selected row's index, and Fill then selects that row.
  if (working_.Points.InsertAt(sel, &record) != 0) return;
  Fill(sel);
}

void DlgRouteEdit::Move(int delta) {
  const int sel = List.GetCurSel();
  const int to = sel + delta;
  if (sel < 0 || to < 0 || to >= working_.Points.Count()) return;
  working_.Points.Swap(sel, to);
  // The selection follows the moved point, so pressing the button again carries it further.
  Fill(to);
}

void DlgRouteEdit::OnOK() {
  WCHAR name[261] = {};
  ::GetDlgItemTextW(m_hWnd, kNameId, name, 261);
  // Clears the whole field, so no rest of a longer old name stays behind a shorter one.
  std::memset(working_.Name, 0, sizeof working_.Name);
  FromWide(name, static_cast<int>(wcslen(name)), working_.Name, sizeof working_.Name);
  // Fills the existing group in place; its address, which the group list keeps in its row, stays
  // the same.
  if (group_ != nullptr) group_->SetFrom(&working_);
  EndDialog(IDOK);
}

// ---- The display style

DlgRouteDisplay::DlgRouteDisplay(CWnd* parent) : SystemDialog(kTemplateId, parent) {}

// Serves both directions: the locals carry Style to the controls, or the controls' values back.
void DlgRouteDisplay::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kActiveColourId, Swatches[0]);
  DDX_Control(dx, kOtherColourId, Swatches[1]);
  DDX_Control(dx, kRulerColourId, Swatches[2]);
  int other = Style.OtherWidth, ruler = Style.RulerWidth, active = Style.ActiveWidth;
  int show = Style.ShowFlag != 0 ? 1 : 0;
  DDX_Text(dx, kOtherWidthId, other);
  DDX_Text(dx, kRulerWidthId, ruler);
  DDX_Text(dx, kActiveWidthId, active);
  DDX_Check(dx, kShowId, show);
  // One width that fails leaves the whole Style as it was, colours included.
  if (dx->m_bSaveAndValidate && !dx->m_bFailed) {
    Style.OtherWidth = other;
    Style.RulerWidth = ruler;
    Style.ActiveWidth = active;
    Style.ShowFlag = static_cast<std::uint16_t>(show);
    Style.ActiveColour = Swatches[0].GetColour();
    Style.OtherColour = Swatches[1].GetColour();
    Style.RulerColour = Swatches[2].GetColour();
  }
}

BOOL DlgRouteDisplay::OnInitDialog() {
  SystemDialog::OnInitDialog();
  // The swatches are tied to their controls in DoDataExchange, so the colours are set after the
  // base class has done its part.
  Swatches[0].SetColour(Style.ActiveColour, 1);
  Swatches[1].SetColour(Style.OtherColour, 1);
  Swatches[2].SetColour(Style.RulerColour, 1);
  const int spinIds[3] = {kActiveSpinId, kOtherSpinId, kRulerSpinId};
  const int editIds[3] = {kActiveWidthId, kOtherWidthId, kRulerWidthId};
  for (int i = 0; i < 3; ++i) {
    if (!spins_[i].SubclassDlgItem(spinIds[i], this)) continue;
    // The width is read before the spin is set up and written back after, so the edit shows the
    // value it had, even one outside 1 to 255.
    WCHAR text[32] = {};
    ::GetDlgItemTextW(m_hWnd, editIds[i], text, 32);
    spins_[i].SetBuddy(GetDlgItem(editIds[i]));
    spins_[i].SetRange32(1, 255);
    SetDlgItemText(editIds[i], text);
  }
  const bool chooser = routedlg::HasColourChooser();
  for (int id : {kActiveColourId, kOtherColourId, kRulerColourId}) EnableItem(this, id, chooser);
  GetDlgHelper().Init(this, 1);
  return TRUE;
}

BOOL DlgRouteDisplay::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    int k = -1;
    switch (LOWORD(wParam)) {
      case kActiveColourId: k = 0; break;
      case kOtherColourId: k = 1; break;
      case kRulerColourId: k = 2; break;
      default: break;
    }
    if (k >= 0) {
      COLORREF colour = Swatches[k].GetColour();
      // A result of 0 means a colour was chosen. It stays in the swatch until DoDataExchange saves
      // it, so Style is unchanged if the dialog is cancelled.
      if (routedlg::ChooseColour(&colour, this) == 0) Swatches[k].SetColour(colour, 1);
      return TRUE;
    }
  }
  return SystemDialog::OnCommand(wParam, lParam);
}
