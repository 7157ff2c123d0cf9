// The search and browse dialogs of the attribute database, as the map data
// reaches them: interface classes whose defaults behave as a dialog the user
// cancelled, made through factories that the application fills at start-up
// (tests fill them with fakes). A factory left empty, or one that returns
// none, means the dialog cannot be created.
#pragma once

#include <memory>

#include "mapdata/object_id.h"

class AttrDatabase;
class MapHost;
class TableRecords;

// "Адресный поиск": picks a house or street.
class DlgAddrSearchBase {
 public:
  virtual ~DlgAddrSearchBase() = default;
  // Stored before the dialog runs: non-zero when the chosen address is to be
  // shown on the map.
  virtual void SetShowFlag(int /*show*/) {}
  // 1 (OK) when the user chose an address.
  virtual int DoModal() { return 0; }
  // The chosen key (0 when nothing was chosen).
  virtual ObjectId GetResult() { return 0; }
};

// "Поиск в базе": picks an object of the tables.
class DlgBaseSearchBase {
 public:
  virtual ~DlgBaseSearchBase() = default;
  // Stored before the dialog runs: show the chosen object when the dialog
  // ends with OK, and offer the button that shows it on the map.
  virtual void SetFlags(int /*showOnOk*/, int /*mapButton*/) {}
  virtual int DoModal() { return 0; }
  virtual ObjectId GetResult() { return 0; }
};

// "Выбор базы для просмотра": picks one table.
class DlgBaseChooseBase {
 public:
  virtual ~DlgBaseChooseBase() = default;
  virtual int DoModal() { return 0; }
  // The chosen table's records, none when nothing was chosen.
  virtual TableRecords* GetChosen() { return nullptr; }
};

// The list of a table's records (none: an empty list).
class DlgTableRecordsBase {
 public:
  virtual ~DlgTableRecordsBase() = default;
  virtual int DoModal() { return 0; }
};

struct SearchDialogFactories {
  std::unique_ptr<DlgAddrSearchBase> (*addrSearch)(AttrDatabase* db, MapHost* host) = nullptr;
  std::unique_ptr<DlgBaseSearchBase> (*baseSearch)(AttrDatabase* db, MapHost* host) = nullptr;
  std::unique_ptr<DlgBaseChooseBase> (*baseChoose)(AttrDatabase* db, MapHost* host) = nullptr;
  std::unique_ptr<DlgTableRecordsBase> (*tableRecords)(TableRecords* table, MapHost* host) = nullptr;
};

// The program's one table of search dialog factories.
inline SearchDialogFactories& GetSearchDialogFactories() {
  static SearchDialogFactories factories;
  return factories;
}
