// The searches of the "Поиск" menu: the address search (32781) and the
// general search (32848).
#include "app/view/quor_view.h"
#include "mapdata/attr_db.h"
#include "platform/fw/cmd_target.h"
#include "res/command_ids.h"
#include "search/bookmark_store_base.h"
#include "search/dialogs/global_search_dialog.h"

namespace {

// The view adds no bookmark for a caller yet (MapHost::AddBookmarkAt keeps
// its default), so the general search offers no "Закладка".
constexpr bool kAddBookmarkAtBuilt = false;

// A database that is loaded and has its house and street tables.
bool HasAddressTables(AttrDatabase* database) {
  return database != nullptr && database->GetLoadState() == 0 && database->IsAddressReady() != 0;
}

}  // namespace

void CQuorView::OnAddressSearch() {
  AttrDatabase* database = GetAttrDatabase();
  if (!HasAddressTables(database)) return;
  ObjectId id = static_cast<ObjectId>(-1);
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
    dialog.BookmarkStep = kAddBookmarkAtBuilt ? 1 : 0;
    dialog.DoModal();
  }
  Invalidate();
}

void CQuorView::OnUpdateGeneralSearch(CCmdUI* ui) {
  ui->Enable(GetAttrDatabase() != nullptr && GetBookmarkStore() != nullptr && IsHeadingUpActive() == 0 &&
             IsGuidanceActive() == 0);
  ui->SetCheck(0);
}
