/*
 * Lets the user bind actions to hardware keys held in the working table Keys. MakeImages gives
 * each record its picture number, FillList then builds rows that carry pointers to the records,
 * and FillActions offers the actions for one of them. The focused row links the two controls:
 * tapping it reloads the actions, and choosing an action writes straight into its record. OnOK
 * therefore only has to store the switch.
 */
#include "ui/dialogs/hard_keys_dialog.h"

#include <iterator>

#include "core/resstring.h"
#include "platform/gdi/imagelist.h"
#include "platform/gdi/wingdi.h"
#include "platform/text/resources.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_combobox.h"
#include "platform/wm/ctl_listview.h"
#include "platform/wm/winuser.h"
#include "render/screen_transform.h"
#include "res/image_ids.h"
#include "res/strings_ui.h"
#include "ui/actions.h"
#include "ui/button_panel_base.h"

namespace {

constexpr int kPictureSize = 16;

// The picture's side in pixels: 16 at 96 dpi, in the screen's percent.
int PictureSide() {
  // A screen percent of 150 gives 24 pixels. A result of 0 or less would make an unusable image
  // list, so the base size replaces it.
  const int side = kPictureSize * GetScreenPercentX() / 100;
  return side > 0 ? side : kPictureSize;
}

}  // namespace

// The icon numbers must be consecutive, in the order left, up, right, down and from 0xC1 to 0xC4:
// key 0xC3 with an icon file gives kKeyApp1Icon + 2.
int HardKeyPicture(const HardKeyRecord& record) {
  switch (record.Key) {
    case VK_LEFT:
      return rid::kKeyLeftIcon;
    case VK_UP:
      return rid::kKeyLeftIcon + 1;
    case VK_RIGHT:
      return rid::kKeyLeftIcon + 2;
    case VK_DOWN:
      return rid::kKeyLeftIcon + 3;
    case VK_RETURN:
      return rid::kKeyEnterIcon;
    default:
      break;
  }
  if (record.Key >= 0xC1 && record.Key <= 0xC4 && record.IconFile[0] != 0) {
    return rid::kKeyApp1Icon + (record.Key - 0xC1);
  }
  return 0;
}

DlgHardKeys::DlgHardKeys(CWnd* parent) : SystemDialog(kTemplateId, parent) {}

DlgHardKeys::~DlgHardKeys() { Keys.Clear(); }

// Writes the Image field of each record, so it has to run before FillList, which copies that
// number into the rows. If the list cannot be created, the records keep the numbers they had.
void DlgHardKeys::MakeImages() {
  const int side = PictureSide();
  const int count = Keys.Count();
  if (!Images.Create(side, side, ILC_COLOR32 | ILC_MASK, count, count)) return;
  auto add = [this](int id) {
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
    if (icon == nullptr) return -1;
    const int index = Images.Add(icon);  // stretched to the list's size
    // The image list holds its own copy of the picture, so the loaded icon can go at once.
    DestroyIcon(icon);
    return index;
  };
  // Added first so that it gets index 0, the number used below for keys without a picture of their
  // own or whose icon fails to load.
  add(rid::kKeyAnyIcon);  // image 0
  for (int i = 0; i < count; ++i) {
    HardKeyRecord* record = Keys.At(i);
    const int id = HardKeyPicture(*record);
    const int index = id != 0 ? add(id) : -1;
    record->Image = index >= 0 ? index : 0;
  }
}

BOOL DlgHardKeys::OnInitDialog() {
  SystemDialog::OnInitDialog();
  List.SubclassDlgItem(kList, this);
  Actions.SubclassDlgItem(kActions, this);
  Actions.SetHorizontalExtent(kActionsExtent);
  MakeImages();
  if (List.m_hWnd == nullptr) return TRUE;
  if (Images.GetSafeHandle() != nullptr) List.SetImageList(&Images, LVSIL_SMALL);
  RECT client{};
  List.GetClientRect(&client);
  const int width = client.right - client.left;
  ResString key, action;
  key.Load(txt::kColumnKey);
  action.Load(txt::kColumnAction);
  List.InsertColumn(0, key.GetText(), LVCFMT_LEFT, width * 45 / 100);
  // Twice the list's width: in a 200 pixel list the columns are 90 and 400, so long action names
  // are reached by scrolling sideways.
  List.InsertColumn(1, action.GetText(), LVCFMT_LEFT, width * 2);
  FillList();
  if (List.GetItemCount() > 0) List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  const HardKeyRecord* first = Keys.At(0);
  // An empty table has no first record; action 0 is then looked up instead.
  FillActions(first != nullptr ? first->Action : 0);
  if (CWnd* use = GetDlgItem(kUseKeys)) use->SendMessage(BM_SETCHECK, Keys.Enabled != 0 ? BST_CHECKED : 0, 0);
  return TRUE;
}

// Each row stores the address of its record, so adding, removing or reassigning records in Keys
// calls for another FillList before the rows are used again.
void DlgHardKeys::FillList() {
  if (List.m_hWnd == nullptr) return;
  List.DeleteAllItems();
  for (int i = 0; i < Keys.Count(); ++i) {
    HardKeyRecord* record = Keys.At(i);
    const int row = List.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, i, record->Name, 0, 0, record->Image,
                                    reinterpret_cast<LPARAM>(record));
    // After a failed insert the remaining keys are left out of the list, but stay in the table
    // with their bindings.
    if (row < 0) break;
    ResString name;
    List.SetItemText(row, 1, GetActionName(name, record->Action));
  }
}

void DlgHardKeys::FillActions(int action) {
  if (Actions.m_hWnd == nullptr) return;
  Actions.ResetContent();
  for (int code = 0; code < kActionCodeCount; ++code) {
    if (!IsBindableAction(code)) continue;
    ResString name;
    const int i = Actions.AddString(GetActionName(name, code));
    // The action code travels as item data, because list positions differ from codes: unbindable
    // ones are skipped and sorting reorders the rest.
    if (i >= 0) Actions.SetItemData(i, static_cast<DWORD_PTR>(code));
  }
  // The selection waits for a second pass, since sorted inserts may still shift positions during
  // the first. An action not in the list leaves nothing selected.
  for (int i = 0; i < Actions.GetCount(); ++i) {
    if (static_cast<int>(Actions.GetItemData(i)) == action) {
      Actions.SetCurSel(i);
      break;
    }
  }
}

// Goes by the focus, not the selection. The pointer is the one FillList stored and belongs to
// Keys, so callers must not free it.
HardKeyRecord* DlgHardKeys::FocusedRecord() {
  if (List.m_hWnd == nullptr) return nullptr;
  const int row = List.GetNextItem(-1, LVNI_FOCUSED);
  return row >= 0 ? reinterpret_cast<HardKeyRecord*>(List.GetItemData(row)) : nullptr;
}

void DlgHardKeys::OnListTap(NMHDR* /*header*/, LRESULT* result) {
  if (result != nullptr) *result = 0;
  if (const HardKeyRecord* record = FocusedRecord()) FillActions(record->Action);
}

void DlgHardKeys::OnActionChosen() {
  const int i = Actions.GetCurSel();
  if (i < 0) return;
  const int code = static_cast<int>(Actions.GetItemData(i));
  // Found with the same search as in FocusedRecord, so row and record belong together and the text
  // changes in the line whose record is changed.
  const int row = List.GetNextItem(-1, LVNI_FOCUSED);
  HardKeyRecord* record = FocusedRecord();
  if (IsBindableAction(code) && record != nullptr) {
    // Only the working table changes here; the row text is updated in place, so the list keeps its
    // focus and scroll position.
    record->Action = code;
    ResString name;
    List.SetItemText(row, 1, GetActionName(name, code));
  }
  List.SetFocus();
}

void DlgHardKeys::OnOK() {
  CWnd* use = GetDlgItem(kUseKeys);
  // A missing check box counts as unchecked and turns the keys off.
  Keys.Enabled = use != nullptr && use->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  EndDialog(IDOK);
}

const CommandTable* DlgHardKeys::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Notification<DlgHardKeys>(kList, NM_CLICK, &DlgHardKeys::OnListTap),
      Notification<DlgHardKeys>(kList, NM_DBLCLK, &DlgHardKeys::OnListTap),
      ControlNotify<DlgHardKeys>(kActions, CBN_SELCHANGE, &DlgHardKeys::OnActionChosen),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}
