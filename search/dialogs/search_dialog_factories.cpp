/*
 * Connects the attribute database to the concrete search dialogs: three maker functions each build
 * one dialog and hand it over as its base class, and InstallSearchDialogFactories stores their
 * addresses in the factory slots.
 */
#include "search/dialogs/search_dialog_factories.h"

#include <memory>

#include "mapdata/dialog_factories.h"
#include "search/dialogs/base_search_dialog.h"
#include "search/dialogs/table_dialogs.h"

namespace {

std::unique_ptr<DlgBaseSearchBase> MakeBaseSearch(AttrDatabase* db, MapHost* host) {
  return std::make_unique<BaseSearchRun>(db, host);
}
std::unique_ptr<DlgBaseChooseBase> MakeBaseChoose(AttrDatabase* db, MapHost* host) {
  return std::make_unique<BaseChooseRun>(db, host);
}
std::unique_ptr<DlgTableRecordsBase> MakeTableRecords(TableRecords* table, MapHost* host) {
  return std::make_unique<TableRecordsRun>(table, host);
}

}  // namespace

void InstallSearchDialogFactories(DialogFactories* factories) {
  // Null is ignored; otherwise the three slots are overwritten, whatever they held.
  if (factories == nullptr) return;
  factories->baseSearch = &MakeBaseSearch;
  factories->baseChoose = &MakeBaseChoose;
  factories->tableRecords = &MakeTableRecords;
}
