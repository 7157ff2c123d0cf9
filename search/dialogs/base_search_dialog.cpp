/*
 * Searches one object table or all of them by name and lists the records that also pass an area
 * filter. Lines of Tables carry table numbers and lines of Hits carry pointers to the records, so
 * sorting the lines does not lose what they stand for. Search turns the typed text into an
 * upper-case 8-bit pattern and runs SearchTable for each table wanted; OnHitChange and ShowStep go
 * from the selected hit back to its key. OnInitDialog and OnDestroy carry the text, the two check
 * boxes and the table line between runs through the settings.
 */
#include "search/dialogs/base_search_dialog.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/codepage.h"
#include "core/shell_services.h"
#include "core/settings.h"
#include "core/wait_cursor.h"
#include "mapdata/attr_db.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "mapdata/search_area.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_listbox.h"
#include "search/dialogs/criterion_dialog.h"
#include "search/dialogs/sorted_lines.h"

namespace {

// The search text of the last run, for the next one.
WCHAR g_lastText[128] = {};

constexpr int kTableExtent = 384;
constexpr int kHitExtent = 1600;
constexpr int kAddressChars = 80;

// The object table records carry their key as the first 32 bits.
ObjectId KeyOf(const BYTE* record) { return static_cast<ObjectId>(static_cast<std::uint32_t>(TableFile::Key(record))); }

}  // namespace

DlgBaseSearch::DlgBaseSearch(AttrDatabase* db, MapHost* host, CWnd* parent)
    : SystemDialog(kTemplateId, parent),
      db_(db),
      host_(host),
      area_(db != nullptr ? db->GetSearchArea() : nullptr) {}

DlgBaseSearch::~DlgBaseSearch() = default;

SettingsPair* DlgBaseSearch::Settings() const {
  MapEngine* engine = host_ != nullptr ? host_->GetEngine() : nullptr;
  return engine != nullptr ? engine->GetSettings() : nullptr;
}

BOOL DlgBaseSearch::OnInitDialog() {
  SystemDialog::OnInitDialog();
  Text.SubclassDlgItem(kText, this);
  Hits.SubclassDlgItem(kHits, this);
  Tables.SubclassDlgItem(kTables, this);
  Anywhere.SubclassDlgItem(kAnywhere, this);
  AllTables.SubclassDlgItem(kAllTables, this);
  RECT r{};
  GetWindowRect(&r);
  SetWindowPos(nullptr, r.left + 3, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // "..." (hidden by the template) stays hidden on a small screen.
  if (IsSmallScreen() != 0) {
    if (CWnd* keyboard = GetDlgItem(kKeyboard)) keyboard->ShowWindow(SW_HIDE);
  }
  Tables.SetHorizontalExtent(kTableExtent);
  Hits.SetHorizontalExtent(kHitExtent);
  const int count = db_ != nullptr ? db_->GetObjectTableCount() : 0;
  Tables.Reserve(count);
  for (int i = 0; i < count; ++i) {
    if (ObjectTable* table = db_->GetObjectTable(i)) InsertSorted(Tables, table->DisplayName(), static_cast<DataListBox::Value>(i));
  }
  Text.SetLimitText(kTextChars);
  SettingsPair* pair = Settings();
  Anywhere.SetCheck(GetSettingInt(pair, "BaseSearchFlSub", 1, 1, kSettingsByKey) != 0 ? BST_CHECKED : BST_UNCHECKED);
  WCHAR text[kTextChars + 1] = {};
  // wcsncpy adds no terminator when the source fills the count, so the last, zeroed character is
  // left out of the copy.
  wcsncpy(text, g_lastText, kTextChars);
  GetSettingString(pair, "BaseSearchEditStr", g_lastText, text, kTextChars + 1, kSettingsByKey);
  Text.SetWindowText(text);
  AllTables.SetCheck(GetSettingInt(pair, "BaseSearchFlAll", 1, 1, kSettingsByKey) != 0 ? BST_CHECKED : BST_UNCHECKED);
  selected_ = GetSettingInt(pair, "BaseSearchIndSel", 0, 1, kSettingsByKey);
  // Needs the filled list, the state of the box and selected_, so it comes after all three.
  TableSelectionRule();
  if (CWnd* map = GetDlgItem(kMap)) map->EnableWindow(mapButton_ != 0);
  GetDlgHelper().Init(this, 1);
  return TRUE;
}

void DlgBaseSearch::TableSelectionRule() {
  if (AllTables.GetCheck() == BST_CHECKED) {
    selected_ = Tables.GetCurSel();
    Tables.SetCurSel(-1);
    return;
  }
  if (selected_ < 0) selected_ = 0;
  Tables.SetCurSel(selected_);
}

void DlgBaseSearch::OnTableChange() {
  AllTables.SetCheck(BST_UNCHECKED);
  selected_ = Tables.GetCurSel();
}

void DlgBaseSearch::OnHitChange() {
  WCHAR address[kAddressChars + 1] = {};
  const int line = Hits.GetCurSel();
  // The record is pointed to, not copied, so the table data must stay in place for as long as the
  // list holds its lines.
  const auto* record = reinterpret_cast<const BYTE*>(line >= 0 ? Hits.GetItemData(line) : 0);
  if (db_ == nullptr || record == nullptr || db_->GetAddressText(KeyOf(record), address, kAddressChars + 1) == 0 ||
      address[0] == 0) {
    // Without this a hit that has no address would leave the address of the previous hit on show.
    wcscpy(address, u" ");
  }
  SetDlgItemText(kAddress, address);
}

int DlgBaseSearch::SearchTable(int table, const char* pattern, int anywhere) {
  ObjectTable* objects = db_ != nullptr ? db_->GetObjectTable(table) : nullptr;
  if (objects == nullptr) return 0;
  AreaFilter* filter = area_ != nullptr ? area_->GetFilter(host_) : nullptr;
  const WCHAR* title = objects->DisplayName();
  const int titleLength = static_cast<int>(wcslen(title));
  Hits.EnableWindow(FALSE);
  int listed = 0;
  std::int32_t cursor = 0;
  char name[kTextChars + 1];
  WCHAR line[kTextChars + 1];
  while (const BYTE* record = objects->NextRecord(&cursor)) {
    objects->RecordText8(record, name, sizeof name);
    if (MatchText8(name, pattern, anywhere) != 0) continue;
    // Without a filter every record is passed over, so a dialog that has no search area finds
    // nothing.
    if (filter == nullptr || filter->Test(KeyOf(record)) == 0) continue;
    const int nameLength = static_cast<int>(std::strlen(name));
    // A title of 20 characters takes 24 with its spaces and brackets, while 30 are kept free for
    // it, so the joined line ends at least 6 short of kTextChars. Titles of 122 characters or more
    // are left out.
    if (titleLength < 122) {
      // The name leaves room for " (", the title and ") ".
      ToWide(name, nameLength, line, kTextChars - (titleLength + 10));
      wcscat(line, u" (");
      wcscat(line, title);
      wcscat(line, u") ");
    } else {
      ToWide(name, nameLength, line, kTextChars);
    }
    if (InsertSorted(Hits, line, reinterpret_cast<DataListBox::Value>(record)) >= 0) ++listed;
  }
  Hits.EnableWindow(TRUE);
  return listed;
}

void DlgBaseSearch::Search() {
  WaitCursor wait;
  WCHAR text[kTextChars + 1] = {};
  Text.GetWindowText(text, kTextChars + 1);
  const int anywhere = Anywhere.GetCheck() == BST_CHECKED ? 1 : 0;
  Hits.ResetContent();
  SetDlgItemText(kAddress, u" ");
  char pattern[kTextChars + 1];
  FromWide(text, static_cast<int>(wcslen(text)), pattern, sizeof pattern);
  UpperText8(pattern);
  int count = 0;
  if (AllTables.GetCheck() == BST_CHECKED) {
    for (int line = 0; line < Tables.GetCount(); ++line) {
      // The loop goes over lines and the value of each gives the table, so tables are searched in
      // the order of the list. Three tables with 4, 0 and 7 hits show 11.
      count += SearchTable(static_cast<int>(Tables.GetItemData(line)), pattern, anywhere);
    }
  } else {
    const int line = Tables.GetCurSel();
    if (line < 0) return;
    count = SearchTable(static_cast<int>(Tables.GetItemData(line)), pattern, anywhere);
  }
  WCHAR shown[16];
  swprintf(shown, 16, u"%d", count);
  SetDlgItemText(kCount, shown);
}

// With show 0 the key is still taken and only the map is left alone. With no hit selected, chosen_
// keeps its earlier value.
void DlgBaseSearch::ShowStep(int show) {
  const int line = Hits.GetCurSel();
  const auto* record = reinterpret_cast<const BYTE*>(line >= 0 ? Hits.GetItemData(line) : 0);
  if (record == nullptr) return;
  const ObjectId key = KeyOf(record);
  if (key != chosen_ && host_ != nullptr && show != 0) host_->ShowObjectInfo(key);
  chosen_ = key;
}

void DlgBaseSearch::OnCriterion() {
  // SearchTable asks area_ for its filter on every run, so a changed criterion acts from the next
  // search; the hits already listed stay as they are.
  if (area_ != nullptr) RunCriterionDialog(area_, host_, this);
}

void DlgBaseSearch::OnKeyboard() {
  if (RunVirtualKeyboard(&Text, this) == 1) Search();
}

void DlgBaseSearch::OnOK() {
  ShowStep(showOnOk_);
  Text.GetWindowText(g_lastText, static_cast<int>(std::size(g_lastText)));
  g_lastText[std::size(g_lastText) - 1] = 0;
  EndDialog(IDOK);
}

void DlgBaseSearch::OnDestroy() {
  // Without a window behind Text the controls were not bound in OnInitDialog, and saving would put
  // their blank state over the stored settings.
  if (Text.m_hWnd != nullptr) {
    SettingsPair* pair = Settings();
    WCHAR text[kTextChars + 1] = {};
    Text.GetWindowText(text, kTextChars + 1);
    SetSettingInt(pair, "BaseSearchFlSub", Anywhere.GetCheck() == BST_CHECKED ? 1 : 0, kSettingsByKey);
    SetSettingString(pair, "BaseSearchEditStr", text, kSettingsByKey);
    SetSettingInt(pair, "BaseSearchFlAll", AllTables.GetCheck() == BST_CHECKED ? 1 : 0, kSettingsByKey);
    SetSettingInt(pair, "BaseSearchIndSel", selected_, kSettingsByKey);
    Hits.ResetContent();
    Tables.ResetContent();
  }
  SystemDialog::OnDestroy();
}

const CommandTable* DlgBaseSearch::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<DlgBaseSearch>(kSearch, &DlgBaseSearch::Search),
      Command<DlgBaseSearch>(kMap, &DlgBaseSearch::OnShowOnMap),
      Command<DlgBaseSearch>(kCriterion, &DlgBaseSearch::OnCriterion),
      Command<DlgBaseSearch>(kKeyboard, &DlgBaseSearch::OnKeyboard),
      ControlNotify<DlgBaseSearch>(kAllTables, BN_CLICKED, &DlgBaseSearch::OnAllTables),
      ControlNotify<DlgBaseSearch>(kTables, LBN_SELCHANGE, &DlgBaseSearch::OnTableChange),
      ControlNotify<DlgBaseSearch>(kHits, LBN_SELCHANGE, &DlgBaseSearch::OnHitChange),
      ControlNotify<DlgBaseSearch>(kHits, LBN_DBLCLK, &DlgBaseSearch::OnShowOnMap),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}
