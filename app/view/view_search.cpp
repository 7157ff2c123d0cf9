// The searches of the "Поиск" menu: the address search (32781), the
// database search (32782), the bookmark list (32812) and the general search
// (32848); and the bookmark list as the MapHost offers it to the dialogs.
#include <cmath>
#include <memory>

#include "app/view/quor_view.h"
#include "core/service_slot.h"
#include "mapdata/attr_db.h"
#include "mapdata/dialog_factories.h"
#include "mapdata/map_engine.h"
#include "platform/fw/cmd_target.h"
#include "res/command_ids.h"
#include "search/bookmark_store_base.h"
#include "search/dialogs/bookmark_dialogs.h"
#include "search/dialogs/global_search_dialog.h"

namespace {

// A database that is loaded and has its house and street tables.
bool HasAddressTables(AttrDatabase* database) {
  // The null test must come first, as the other two calls go through the pointer. A load state of
  // 0 means loaded.
  return database != nullptr && database->GetLoadState() == 0 && database->IsAddressReady() != 0;
}

// The sign of new bookmarks: the circle.
constexpr std::int16_t kNewBookmarkSign = 1;

// Scales by inverse and drops the fraction towards zero: 12.5 with an inverse of 100 gives 1250.
std::int32_t ToMapUnits(double metres, double inverse) {
  const double v = std::trunc(metres * inverse);
  // Written as a negated range test so that NaN, which fails both comparisons, also gives 0.
  // Without it the cast of a value outside 32 bits would be undefined.
  if (!(v > -2147483648.0 && v < 2147483647.0)) return 0;
  return static_cast<std::int32_t>(v);
}

}  // namespace

void CQuorView::OnAddressSearch() {
  AttrDatabase* database = GetAttrDatabase();
  if (!HasAddressTables(database)) return;
  ObjectId id = static_cast<ObjectId>(-1);
  // The id is used only when the search returns 0; with any other result nothing is shown.
  if (database->RunAddressSearch(this, &id, 1) == 0) ShowObjectInfo(id);
}

void CQuorView::OnUpdateAddressSearch(CCmdUI* ui) {
  ui->Enable(HasAddressTables(GetAttrDatabase()));
  ui->SetCheck(0);
}

void CQuorView::OnGeneralSearch() {
  AttrDatabase* database = GetAttrDatabase();
  BookmarkStoreBase* bookmarks = GetBookmarkStore();
  if (database == nullptr || bookmarks == nullptr) return;
  {
    DlgGlobalSearch dialog(this, database, bookmarks, this);
    dialog.DoModal();
  }
  Invalidate();
}

void CQuorView::OnUpdateGeneralSearch(CCmdUI* ui) {
  // Besides needing both data sources, the command is greyed while heading-up or guidance is
  // active.
  ui->Enable(GetAttrDatabase() != nullptr && GetBookmarkStore() != nullptr && IsHeadingUpActive() == 0 &&
             IsGuidanceActive() == 0);
  ui->SetCheck(0);
}

// Runs the bookmark list and returns 0 only when it ended with OK on an existing bookmark,
// otherwise -1. A record, if given, receives a copy of the pick, and a nonzero show also displays
// it on the map.
int CQuorView::ShowBookmarks(PointRecord* record, int show, int /*index*/, CWnd* parent) {
  MapEngine* engine = GetEngine();
  BookmarkStoreBase* store = GetBookmarkStore();
  if (engine == nullptr || store == nullptr) return -1;
  const double inverse = engine->InverseScale();
  int chosen = -1;
  INT_PTR ended = IDCANCEL;
  {
    DlgBookmarks dialog(kNewBookmarkSign, store, &chosen, ToMapUnits(GetCentreX(), inverse),
                        ToMapUnits(GetCentreY(), inverse), engine->GetSettings(), engine,
                        parent != nullptr ? parent : this);
    ended = dialog.DoModal();
  }
  int result = -1;
  // Looked up after the dialog has closed, as the list may have been edited in it. The pointer
  // belongs to the store, so it is used before Save below.
  const PointRecord* picked = store->Points().At(chosen);
  if (ended == IDOK && picked != nullptr) {
    if (record != nullptr) *record = *picked;
    if (show != 0) ShowPointRecord(picked);
    result = 0;
  }
  Invalidate();
  // Edits made in the list are saved even when it was cancelled or nothing was picked; only in
  // those cases is the full redraw done here.
  if (store->Modified != 0) {
    if (result != 0) RedrawNow();
    store->Save(nullptr);
  }
  return result;
}

void CQuorView::OnDatabaseSearch() {
  AttrDatabase* db = GetAttrDatabase();
  // Unlike the address search, this needs only a loaded database, not the house and street tables.
  if (db == nullptr || db->GetLoadState() != 0) return;
  db->RunBaseSearch(this, nullptr, 1, 1);
}

void CQuorView::OnUpdateDatabaseSearch(CCmdUI* ui) {
  AttrDatabase* db = GetAttrDatabase();
  ui->Enable(GetService<DialogFactories>().baseSearch != nullptr && db != nullptr && db->GetLoadState() == 0);
  ui->SetCheck(0);
}

// No record is wanted back; the pick is only shown on the map, and the view itself becomes the
// dialog's parent.
void CQuorView::OnBookmarkSearch() { ShowBookmarks(nullptr, 1, 0, nullptr); }

void CQuorView::OnUpdateBookmarkSearch(CCmdUI* ui) {
  ui->Enable(GetBookmarkStore() != nullptr);
  ui->SetCheck(0);
}
