/*
 * Searches one text across the database tables and the bookmarks and acts on the line the user
 * picks. Search fills hits_ and the hit list together, each line carrying an index into hits_;
 * picking a street makes ListHouses fill the second list with record offsets. The step commands
 * share one path: RunStep has TakeChoice turn the selected lines into records and a key, then
 * calls the host. They close the dialog when RunStep returns true. The text and the check box are
 * loaded from the settings at opening and stored on destruction.
 */
#include "search/dialogs/global_search_dialog.h"

#include <cstring>
#include <iterator>

#include "core/codepage.h"
#include "core/messages.h"
#include "core/resstring.h"
#include "core/settings.h"
#include "core/wait_cursor.h"
#include "mapdata/attr_db.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/text/wstr.h"
#include "res/strings_search.h"
#include "routing/route_net_base.h"
#include "search/bookmark_store_base.h"
#include "search/table_walkers.h"

namespace {

constexpr int kListLines = 6000;
constexpr int kListLineBytes = 128;

// Takes at most size characters; the extra place holds the terminator, which the final resize cuts
// off. A control without a window gives an empty text.
std::u16string ControlText(const CWnd& control, int size) {
  std::u16string text(static_cast<std::size_t>(size) + 1, u'\0');
  const int n = control.m_hWnd != nullptr ? control.GetWindowText(text.data(), size + 1) : 0;
  text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  return text;
}

std::u16string Widened(const char* text) {
  if (text == nullptr) return u"";
  WCHAR wide[kSearchLineSize] = {};
  ToWide(text, static_cast<int>(std::strlen(text)), wide, kSearchLineSize);
  return wide;
}

}  // namespace

DlgGlobalSearch::DlgGlobalSearch(MapHost* host, AttrDatabase* database, BookmarkStoreBase* bookmarks, CWnd* parent)
    : SystemDialog(kTemplateId, parent), host_(host), database_(database), bookmarks_(bookmarks) {}

SettingsPair* DlgGlobalSearch::Settings() const {
  MapEngine* engine = host_ != nullptr ? host_->GetEngine() : nullptr;
  return engine != nullptr ? engine->GetSettings() : nullptr;
}

BOOL DlgGlobalSearch::OnInitDialog() {
  SystemDialog::OnInitDialog();
  Hits.SubclassDlgItem(kHitList, this);
  Houses.SubclassDlgItem(kHouseList, this);
  Edit.SubclassDlgItem(kEdit, this);
  Anywhere.SubclassDlgItem(kAnywhere, this);
  RECT r{};
  GetWindowRect(&r);
  MoveWindow(r.left + 3, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  GetDlgHelper().Init(this, 1);
  Hits.SetHorizontalExtent(1600);
  Houses.SetHorizontalExtent(384);
  Edit.SetFocus();
  // The route ends need a loaded road graph.
  MapEngine* engine = host_ != nullptr ? host_->GetEngine() : nullptr;
  const BOOL routes = engine != nullptr && engine->Routes != nullptr && engine->Routes->GetLoadStatus() == 0;
  if (CWnd* start = GetDlgItem(kStart)) start->EnableWindow(routes);
  if (CWnd* finish = GetDlgItem(kFinish)) finish->EnableWindow(routes);
  SettingsPair* settings = Settings();
  Anywhere.SetCheck(GetSettingInt(settings, "GlbSearchFlSub", 1, 1, kSettingsByKey) != 0 ? BST_CHECKED : BST_UNCHECKED);
  WCHAR text[kSearchLineSize + 1] = {};
  GetSettingString(settings, "GlbSearchEditStr", u"", text, kSearchLineSize + 1, kSettingsByKey);
  Edit.SetWindowText(text);
  // FALSE tells the dialog manager that the focus was already set; TRUE would move it from the
  // edit to the default control.
  return FALSE;
}

void DlgGlobalSearch::Search() {
  const int anywhere = Anywhere.GetCheck() == BST_CHECKED ? 1 : 0;
  Hits.ResetContent();
  Houses.ResetContent();
  // hits_ must be emptied along with the lists, because the lines hold indexes into it.
  hits_.clear();
  Hits.InitStorage(kListLines, kListLines * kListLineBytes);
  WaitCursor wait;
  const std::u16string text = ControlText(Edit, kSearchLineSize);
  const std::string pattern = SearchPattern(text.c_str());
  if (pattern.empty()) {
    // The normal cursor comes back before the message box waits for the user. Redrawing hasn't
    // been switched off yet, so this early return leaves the list painting normally.
    wait.Restore();
    ResString caption;
    caption.Load(txt::kAttention);
    ResString message;
    message.Load(txt::kNoSearchText);
    ShowMessageFmt(caption.GetText(), u"%s", message.GetText());
    return;
  }
  Hits.SetRedraw(FALSE);
  CollectSearchHits(database_, bookmarks_ != nullptr ? &bookmarks_->Points() : nullptr, pattern.c_str(), anywhere,
                    &hits_);
  for (std::size_t i = 0; i < hits_.size(); ++i) {
    const int line = Hits.AddString(hits_[i].line.c_str());
    // The list may place a line elsewhere than at i, so the hit is tied to the line by its item
    // data.
    if (line >= 0) Hits.SetItemData(line, static_cast<LPARAM>(i));
  }
  Hits.SetRedraw(TRUE);
  if (Hits.GetCount() == 1) {
    // SetCurSel sends no LBN_SELCHANGE, so the houses have to be listed explicitly.
    Hits.SetCurSel(0);
    ListHouses();
  }
}

// Goes from the selected line through its item data to the hit; no selection or an index out of
// range gives null. The pointer lasts until the next Search, which clears hits_.
const SearchHit* DlgGlobalSearch::ChosenHit() const {
  const int line = Hits.m_hWnd != nullptr ? Hits.GetCurSel() : -1;
  if (line < 0) return nullptr;
  const LPARAM index = Hits.GetItemData(line);
  return index >= 0 && static_cast<std::size_t>(index) < hits_.size() ? &hits_[static_cast<std::size_t>(index)]
                                                                      : nullptr;
}

void DlgGlobalSearch::ListHouses() {
  Houses.ResetContent();
  const SearchHit* hit = ChosenHit();
  if (hit == nullptr || hit->kind != SearchHit::kStreet) return;
  const BYTE* street = HitRecord(database_, *hit);
  if (street == nullptr) return;
  const HouseTable* houses = database_->Houses();
  Houses.EnableWindow(FALSE);
  std::int32_t position = 0;
  std::int32_t offset = 0;
  // Walks the houses that carry the street's key, with position and offset keeping the place
  // between calls. The offset of each find is stored with its line so that TakeChoice can fetch
  // the record again without another walk.
  while (const BYTE* house = FindNextRecordByKey(houses, TableFile::Key(street), &position, &offset)) {
    const int line = Houses.AddString(HouseLine(houses, house).c_str());
    if (line >= 0) Houses.SetItemData(line, offset);
  }
  Houses.EnableWindow(TRUE);
}

bool DlgGlobalSearch::TakeChoice(Choice* choice) const {
  const SearchHit* hit = ChosenHit();
  if (hit != nullptr) {
    switch (hit->kind) {
      case SearchHit::kBookmark:
        choice->bookmark = HitBookmark(bookmarks_ != nullptr ? &bookmarks_->Points() : nullptr, *hit);
        break;
      case SearchHit::kObject:
        choice->object = HitRecord(database_, *hit);
        choice->objectTable = database_->GetObjectTable(hit->table);
        break;
      case SearchHit::kStreet: {
        choice->street = HitRecord(database_, *hit);
        const int line = Houses.GetCurSel();
        std::int32_t length = 0;
        if (choice->street != nullptr && line >= 0) {
          const LPARAM offset = Houses.GetItemData(line);
          // Item data can be wider than the 32-bit record cursor, and is negative when the list
          // reports an error, so it's checked before being narrowed.
          if (offset >= 0 && offset <= INT32_MAX) {
            choice->house = database_->Houses()->RecordAtCursor(static_cast<std::int32_t>(offset), &length);
          }
        }
        break;
      }
    }
  }
  // The most specific record gives the key: a street with a selected house line yields the house's
  // key, without one the street's own.
  const BYTE* keyed = choice->object != nullptr  ? choice->object
                      : choice->house != nullptr ? choice->house
                                                 : choice->street;
  if (choice->bookmark == nullptr && keyed == nullptr) {
    ShowError(txt::kNoObjectChosen);
    return false;
  }
  if (choice->bookmark == nullptr) choice->key = static_cast<ObjectId>(TableFile::Key(keyed));
  return true;
}

bool DlgGlobalSearch::RunStep(Step step) {
  Choice choice;
  if (!TakeChoice(&choice)) return false;
  // Without a host nothing is carried out, yet the step counts as done and the caller closes the
  // dialog.
  if (host_ == nullptr) return true;
  if (step == Step::kBookmark) {
    if (choice.bookmark != nullptr) {
      host_->AddBookmarkAt(0, nullptr, choice.bookmark, 1);
      return true;
    }
    std::u16string name;
    if (choice.object != nullptr) {
      name = Widened(RecordName(choice.objectTable, choice.object));
    } else {
      // The street can't be null here: TakeChoice succeeded with neither a bookmark nor an object,
      // and a house is taken only under a street.
      name = Widened(RecordName(database_->Streets(), choice.street));
      if (choice.house != nullptr) {
        name += u' ';
        name += Widened(HouseText(database_->Houses(), choice.house));
      }
    }
    host_->AddBookmarkAt(choice.key, name.c_str(), nullptr, 1);
    return true;
  }
  if (choice.bookmark != nullptr) {
    // A bookmark has no key in the choice, so the host gets its record, while the other kinds go
    // by key. Start and finish show the place on the map first, then set the route end.
    host_->MoveMap(choice.bookmark);
    if (step == Step::kStart) host_->SetStartAtPoint(choice.bookmark);
    if (step == Step::kFinish) host_->SetFinishAtPoint(choice.bookmark);
    return true;
  }
  host_->ShowObjectInfo(choice.key);
  if (step == Step::kStart) host_->SetStartByObject(choice.key);
  if (step == Step::kFinish) host_->SetFinishByObject(choice.key);
  return true;
}

void DlgGlobalSearch::OnOK() {
  if (RunStep(Step::kShow)) EndDialog(IDOK);
}

void DlgGlobalSearch::SetStart() {
  if (RunStep(Step::kStart)) EndDialog(IDOK);
}

void DlgGlobalSearch::SetFinish() {
  if (RunStep(Step::kFinish)) EndDialog(IDOK);
}

void DlgGlobalSearch::AddBookmark() {
  if (!RunStep(Step::kBookmark)) return;
  // The input panel goes down before the map shows the new bookmark.
  GetDlgHelper().Init(nullptr, 0);
  EndDialog(IDOK);
}

// Runs however the dialog is closed, so a cancelled search keeps its text too. The controls are
// read before the base handler, while their windows still exist.
void DlgGlobalSearch::OnDestroy() {
  if (SettingsPair* settings = Settings()) {
    SetSettingInt(settings, "GlbSearchFlSub", Anywhere.GetCheck() == BST_CHECKED ? 1 : 0, kSettingsByKey);
    SetSettingString(settings, "GlbSearchEditStr", ControlText(Edit, kSearchLineSize).c_str(), kSettingsByKey);
  }
  SystemDialog::OnDestroy();
}

const CommandTable* DlgGlobalSearch::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<DlgGlobalSearch>(kSearch, &DlgGlobalSearch::Search),
      Command<DlgGlobalSearch>(kStart, &DlgGlobalSearch::SetStart),
      Command<DlgGlobalSearch>(kFinish, &DlgGlobalSearch::SetFinish),
      Command<DlgGlobalSearch>(kBookmark, &DlgGlobalSearch::AddBookmark),
      ControlNotify<DlgGlobalSearch>(kHitList, LBN_SELCHANGE, &DlgGlobalSearch::ListHouses),
      ControlNotify<DlgGlobalSearch>(kHitList, LBN_DBLCLK, &DlgGlobalSearch::ListHouses),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}
