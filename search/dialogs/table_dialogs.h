// Browsing the attribute tables: the table choice (dialog 152 "Выбор базы
// для просмотра"), which lists every table by its title, the house table
// and the street table first, and the records of one table (dialog 151) in
// a list view, a double tap showing a record's object on the map.
#pragma once

#include "dialogkit/data_list_box.h"
#include "dialogkit/system_dialog.h"
#include "platform/fw/list_ctrl.h"
#include "search/search_dialogs_base.h"

class AttrDatabase;
class MapHost;
class TableRecords;

class DlgBaseChoose : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 152;
  static constexpr int kList = 1124;

  DlgBaseChoose(AttrDatabase* db, MapHost* host, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // With a selected line its table is chosen; without one a message, and
  // the dialog stays.
  void OnOK() override;

  TableRecords* GetChosen() const { return chosen_; }

  DataListBox List;  // lines carry their tables

 protected:
  void OnDestroy() override;

 private:
  AttrDatabase* db_;
  MapHost* host_;
  TableRecords* chosen_ = nullptr;
};

class DlgTableRecords : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 151;
  static constexpr int kList = 1123;
  // A cell's text at most.
  static constexpr int kCellChars = 512;

  // Without a table nothing is listed and the caption stays empty.
  DlgTableRecords(TableRecords* table, MapHost* host, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  CListCtrl List;  // rows carry their records

 protected:
  const CommandTable* GetCommandTable() const override;
  void OnDestroy() override;

 private:
  void Fill();
  void OnDoubleTap(NMHDR* header, LRESULT* result);

  TableRecords* table_;
  MapHost* host_;
};

// The two dialogs as the attribute database runs them.
class BaseChooseRun : public DlgBaseChooseBase {
 public:
  BaseChooseRun(AttrDatabase* db, MapHost* host) : dialog_(db, host) {}
  int DoModal() override { return static_cast<int>(dialog_.DoModal()); }
  TableRecords* GetChosen() override { return dialog_.GetChosen(); }

 private:
  DlgBaseChoose dialog_;
};

class TableRecordsRun : public DlgTableRecordsBase {
 public:
  TableRecordsRun(TableRecords* table, MapHost* host) : dialog_(table, host) {}
  int DoModal() override { return static_cast<int>(dialog_.DoModal()); }

 private:
  DlgTableRecords dialog_;
};
