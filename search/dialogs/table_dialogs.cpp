/*
 * Lets the user pick an attribute table and browse its records. DlgBaseChoose lists the tables
 * sorted by title with each table's pointer as its line's data, so OnOK reads the choice back
 * whatever the order, and GetChosen hands it out afterwards. DlgTableRecords builds a column per
 * field and a row per record in Fill, and a double tap passes the record's key to the host.
 */
#include "search/dialogs/table_dialogs.h"

#include <cstdint>
#include <iterator>

#include "core/messages.h"
#include "mapdata/attr_db.h"
#include "mapdata/maphost.h"
#include "platform/wm/ctl_listview.h"
#include "res/strings_search.h"
#include "search/dialogs/sorted_lines.h"

namespace {

constexpr int kChooseExtent = 512;

}  // namespace

// ---------------------------------------------------------------------------
// The table choice

DlgBaseChoose::DlgBaseChoose(AttrDatabase* db, MapHost* host, CWnd* parent)
    : SystemDialog(kTemplateId, parent), db_(db), host_(host) {}

BOOL DlgBaseChoose::OnInitDialog() {
  SystemDialog::OnInitDialog();
  List.SubclassDlgItem(kList, this);
  List.SetHorizontalExtent(kChooseExtent);
  // Without a database the list stays empty, and OnOK then ends in its message.
  const int count = db_ != nullptr ? db_->GetTableCount() : 0;
  List.Reserve(count);
  for (int i = 0; i < count; ++i) {
    if (TableRecords* table = db_->GetTableRecords(i)) {
      InsertSorted(List, table->DisplayName(), reinterpret_cast<DataListBox::Value>(table));
    }
  }
  return TRUE;
}

void DlgBaseChoose::OnOK() {
  const int line = List.GetCurSel();
  if (line < 0) {
    ShowError(txt::kNoTableChosen);
    return;
  }
  // Set nowhere else, so after a cancel GetChosen still gives null.
  chosen_ = reinterpret_cast<TableRecords*>(List.GetItemData(line));
  EndDialog(IDOK);
}

void DlgBaseChoose::OnDestroy() {
  if (List.m_hWnd != nullptr) List.ResetContent();
  SystemDialog::OnDestroy();
}

// ---------------------------------------------------------------------------
// A table's records

DlgTableRecords::DlgTableRecords(TableRecords* table, MapHost* host, CWnd* parent)
    : SystemDialog(kTemplateId, parent), table_(table), host_(host) {}

BOOL DlgTableRecords::OnInitDialog() {
  SystemDialog::OnInitDialog();
  List.SubclassDlgItem(kList, this);
  Fill();
  return TRUE;
}

void DlgTableRecords::Fill() {
  if (table_ == nullptr) return;
  SetWindowText(table_->DisplayName());
  List.DeleteAllItems();
  const int columns = table_->FieldCount();
  for (int c = 0; c < columns; ++c) List.InsertColumn(c, table_->FieldName(c), LVCFMT_LEFT, table_->FieldPixelWidth(c));
  WCHAR cell[kCellChars];
  std::int32_t cursor = 0;
  int row = 0;
  while (const BYTE* record = table_->NextRecord(&cursor)) {
    // A table without fields has no column for the text, so its first record already ends the
    // loop.
    if (columns < 1) break;
    // Emptied first, so that a field whose text is not written shows as blank and not as the cell
    // before it.
    cell[0] = 0;
    table_->FieldText(record, 0, cell, kCellChars);
    // The row keeps the record's address for OnDoubleTap, so the record must stay in memory while
    // the dialog is open.
    const int at = List.InsertItem(LVIF_TEXT | LVIF_PARAM, row, cell, 0, 0, 0, reinterpret_cast<LPARAM>(record));
    if (at < 0) break;
    for (int c = 1; c < columns; ++c) {
      cell[0] = 0;
      table_->FieldText(record, c, cell, kCellChars);
      List.SetItemText(at, c, cell);
    }
    ++row;
  }
}

void DlgTableRecords::OnDoubleTap(NMHDR* /*header*/, LRESULT* result) {
  if (result != nullptr) *result = 0;
  // The row comes from the list's focus, not from the notification's header.
  const int row = List.GetNextItem(-1, LVNI_FOCUSED);
  if (row < 0 || host_ == nullptr) return;
  const auto* record = reinterpret_cast<const BYTE*>(List.GetItemData(row));
  if (record == nullptr) return;
  host_->ShowObjectInfo(static_cast<ObjectId>(static_cast<std::uint32_t>(TableFile::Key(record))));
}

void DlgTableRecords::OnDestroy() {
  if (List.m_hWnd != nullptr) List.DeleteAllItems();
  SystemDialog::OnDestroy();
}

const CommandTable* DlgTableRecords::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Notification<DlgTableRecords>(kList, NM_DBLCLK, &DlgTableRecords::OnDoubleTap),
  };
  // Static because the caller gets its address; the base dialog's table is linked in behind these
  // entries.
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}
