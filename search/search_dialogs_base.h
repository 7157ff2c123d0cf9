// The search and browse dialogs of the attribute database, as the map data
// reaches them: interface classes whose defaults behave as a dialog the user
// cancelled, made through the dialog factories (mapdata/dialog_factories.h).
#pragma once

#include "mapdata/object_id.h"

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
