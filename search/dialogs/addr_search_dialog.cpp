/*
 * Finds streets by name, lists the houses of the selected street and hands back the key of the
 * place picked. Search fills Streets, ListHouses takes the key of the selected street and fills
 * Houses with the records under it, and ShowChoice turns the selection into chosen_. LineRecord
 * turns the offset held by a line back into a record, so it must be given the table that the list
 * was filled from. AddrSearchRun wraps the dialog for callers that know only DlgAddrSearchBase.
 */
#include "search/dialogs/addr_search_dialog.h"

#include <iterator>

#include "core/messages.h"
#include "core/resstring.h"
#include "core/settings.h"
#include "core/shell_services.h"
#include "core/wait_cursor.h"
#include "mapdata/attr_db.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/text/wstr.h"
#include "res/strings_search.h"
#include "search/search_lines.h"
#include "search/table_walkers.h"

namespace {

// The lists are made ready for this many lines of this many bytes.
constexpr int kListLines = 6000;
constexpr int kListLineBytes = 128;
// The text kept in memory between runs.
constexpr std::size_t kKeptTextLength = 128;

std::u16string& KeptText() {
  static std::u16string text;
  return text;
}

std::u16string ControlText(const CWnd& control, int size) {
  std::u16string text(static_cast<std::size_t>(size) + 1, u'\0');
  // GetWindowText counts the terminator in its limit, hence size + 1. A control with no window or
  // no text gives an empty string.
  const int n = control.m_hWnd != nullptr ? control.GetWindowText(text.data(), size + 1) : 0;
  text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  return text;
}

// The record of a list line: the offset it carries into the table.
const BYTE* LineRecord(const CListBox& list, int line, const TableFile* table) {
  if (line < 0 || table == nullptr) return nullptr;
  const LPARAM offset = list.GetItemData(line);
  std::int32_t length = 0;
  // GetItemData gives -1 (LB_ERR) for a line that does not exist, and the lower bound turns it
  // away; the upper bound keeps the cast to 32 bits from changing the offset.
  return offset >= 0 && offset <= INT32_MAX ? table->RecordAtCursor(static_cast<std::int32_t>(offset), &length)
                                            : nullptr;
}

// The dialog is a member, so its chosen key can still be read after DoModal has returned and the
// window is gone.
class AddrSearchRun : public DlgAddrSearchBase {
 public:
  AddrSearchRun(AttrDatabase* database, MapHost* host) : dialog_(database, host) {}
  void SetShowFlag(int show) override { dialog_.SetShowFlag(show); }
  int DoModal() override { return static_cast<int>(dialog_.DoModal()); }
  ObjectId GetResult() override { return dialog_.GetChosenKey(); }

 private:
  DlgAddrSearch dialog_;
};

}  // namespace

std::unique_ptr<DlgAddrSearchBase> MakeAddrSearchDialog(AttrDatabase* database, MapHost* host) {
  return std::make_unique<AddrSearchRun>(database, host);
}

DlgAddrSearch::DlgAddrSearch(AttrDatabase* database, MapHost* host, CWnd* parent)
    : SystemDialog(kTemplateId, parent), database_(database), host_(host) {}

const std::u16string& DlgAddrSearch::LastText() { return KeptText(); }

SettingsPair* DlgAddrSearch::Settings() const {
  MapEngine* engine = host_ != nullptr ? host_->GetEngine() : nullptr;
  return engine != nullptr ? engine->GetSettings() : nullptr;
}

BOOL DlgAddrSearch::OnInitDialog() {
  SystemDialog::OnInitDialog();
  Streets.SubclassDlgItem(kStreetList, this);
  Houses.SubclassDlgItem(kHouseList, this);
  Edit.SubclassDlgItem(kEdit, this);
  Anywhere.SubclassDlgItem(kAnywhere, this);
  RECT r{};
  GetWindowRect(&r);
  // MoveWindow wants a width and a height, not the right and bottom edges: a window from 10 to 250
  // goes to 13 and stays 240 wide.
  MoveWindow(r.left + 3, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  GetDlgHelper().Init(this, 1);
  Streets.SetHorizontalExtent(1024);
  Houses.SetHorizontalExtent(384);
  SettingsPair* settings = Settings();
  Anywhere.SetCheck(GetSettingInt(settings, "AddrSearchFlSub", 1, 1, kSettingsByKey) != 0 ? BST_CHECKED
                                                                                          : BST_UNCHECKED);
  WCHAR text[kSearchLineSize + 1] = {};
  GetSettingString(settings, "AddrSearchEditStr", KeptText().c_str(), text, kSearchLineSize + 1, kSettingsByKey);
  Edit.SetWindowText(text);
  if (GetService<ShellServices>().IsSmallScreen() != 0) {
    if (CWnd* keyboard = GetDlgItem(kKeyboard)) keyboard->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

void DlgAddrSearch::Search() {
  WaitCursor wait;
  Streets.ResetContent();
  Houses.ResetContent();
  Streets.InitStorage(kListLines, kListLines * kListLineBytes);
  const std::u16string text = ControlText(Edit, kSearchLineSize);
  const int anywhere = Anywhere.GetCheck() == BST_CHECKED ? 1 : 0;
  const std::string pattern = SearchPattern(text.c_str());
  const StreetTable* table = database_ != nullptr ? database_->Streets() : nullptr;
  // Both lists are empty by now, so a search without a table leaves them blank. This return must
  // stay ahead of SetRedraw(FALSE), or the street list would be left with its painting off.
  if (table == nullptr || table->Start() == nullptr) return;
  Streets.SetRedraw(FALSE);
  std::int32_t position = 0;
  std::int32_t offset = 0;
  while (const BYTE* record = FindNextStreetByName(table, pattern.c_str(), &position, anywhere, &offset)) {
    const int line = Streets.AddString(StreetLine(table, record).c_str());
    // The offset goes to the line AddString reports, which in a sorted list need not be the last;
    // a negative result means the line was not added.
    if (line >= 0) Streets.SetItemData(line, offset);
  }
  Streets.SetRedraw(TRUE);
  // Selecting by code sends no LBN_SELCHANGE, so the houses must be listed by a direct call.
  if (Streets.GetCount() == 1) {
    Streets.SetCurSel(0);
    ListHouses();
  }
}

void DlgAddrSearch::ListHouses() {
  WaitCursor wait;
  Houses.ResetContent();
  if (database_ == nullptr) return;
  const BYTE* street = LineRecord(Streets, Streets.GetCurSel(), database_->Streets());
  if (street == nullptr) return;
  const std::int32_t key = TableFile::Key(street);
  const HouseTable* houses = database_->Houses();
  Houses.EnableWindow(FALSE);
  std::int32_t position = 0;
  std::int32_t offset = 0;
  while (const BYTE* house = FindNextRecordByKey(houses, key, &position, &offset)) {
    const int line = Houses.AddString(HouseLine(houses, house).c_str());
    if (line >= 0) Houses.SetItemData(line, offset);
  }
  Houses.EnableWindow(TRUE);
}

void DlgAddrSearch::ShowChoice() {
  const BYTE* record = nullptr;
  if (database_ != nullptr) {
    record = LineRecord(Houses, Houses.GetCurSel(), database_->Houses());
    // A house goes before its street. ListHouses empties the house list, so after a new street is
    // selected the street itself is the choice until a house is picked.
    if (record == nullptr) record = LineRecord(Streets, Streets.GetCurSel(), database_->Streets());
  }
  if (record == nullptr) {
    ResString caption;
    caption.Load(txt::kAttention);
    ResString message;
    message.Load(txt::kNoStreetChosen);
    ShowMessageFmt(caption.GetText(), u"%s", message.GetText());
    return;
  }
  const auto key = static_cast<ObjectId>(TableFile::Key(record));
  // The comparison comes before chosen_ is set, so pressing the button and then OK on the same
  // place shows it once.
  if (key != chosen_ && host_ != nullptr && show_ != 0) host_->ShowObjectInfo(key);
  chosen_ = key;
}

void DlgAddrSearch::TypeOnKeyboard() {
  if (RunVirtualKeyboard(&Edit, this) == 1) Search();
}

// The text is read while the control still exists. IDOK does not prove that a place was chosen, so
// the caller has to look at the key as well.
void DlgAddrSearch::OnOK() {
  ShowChoice();
  KeptText() = ControlText(Edit, kSearchLineSize).substr(0, kKeptTextLength);
  EndDialog(IDOK);
}

// Runs however the dialog is closed, so the settings take the text even on a cancel, while
// KeptText changes only in OnOK.
void DlgAddrSearch::OnDestroy() {
  if (SettingsPair* settings = Settings()) {
    SetSettingInt(settings, "AddrSearchFlSub", Anywhere.GetCheck() == BST_CHECKED ? 1 : 0, kSettingsByKey);
    SetSettingString(settings, "AddrSearchEditStr", ControlText(Edit, kSearchLineSize).c_str(), kSettingsByKey);
  }
  if (Streets.m_hWnd != nullptr) Streets.ResetContent();
  if (Houses.m_hWnd != nullptr) Houses.ResetContent();
  SystemDialog::OnDestroy();
}

const CommandTable* DlgAddrSearch::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<DlgAddrSearch>(kSearch, &DlgAddrSearch::Search),
      Command<DlgAddrSearch>(kShow, &DlgAddrSearch::ShowChoice),
      Command<DlgAddrSearch>(kKeyboard, &DlgAddrSearch::TypeOnKeyboard),
      ControlNotify<DlgAddrSearch>(kStreetList, LBN_SELCHANGE, &DlgAddrSearch::ListHouses),
      ControlNotify<DlgAddrSearch>(kStreetList, LBN_DBLCLK, &DlgAddrSearch::ShowChoice),
      ControlNotify<DlgAddrSearch>(kHouseList, LBN_DBLCLK, &DlgAddrSearch::ShowChoice),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}
