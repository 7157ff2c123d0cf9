// The database search (dialog 149 "Поиск в базе"): objects found by name in
// one or all object tables of the attribute database, kept only when they
// lie in the engine's search area, shown with their address and, on demand,
// on the map. The chosen object's key is the result.
//
// Settings (on the engine's settings pair, none without an engine):
// "BaseSearchFlSub" (match anywhere), "BaseSearchEditStr" (the search
// text), "BaseSearchFlAll" (all tables), "BaseSearchIndSel" (the selected
// table line).
#pragma once

#include <cstdint>

#include "dialogkit/data_list_box.h"
#include "dialogkit/system_dialog.h"
#include "mapdata/object_id.h"
#include "platform/fw/controls.h"
#include "dialogkit/keyboard_edit.h"
#include "search/search_dialogs_base.h"

class AttrDatabase;
class MapHost;
class SearchArea;
struct SettingsPair;

class DlgBaseSearch : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 149;
  static constexpr int kCriterion = 1000;
  static constexpr int kText = 1113;
  static constexpr int kHits = 1114;
  static constexpr int kSearch = 1115;
  static constexpr int kMap = 1116;
  static constexpr int kTables = 1118;
  static constexpr int kAddress = 1119;
  static constexpr int kKeyboard = 1120;
  static constexpr int kAnywhere = 1121;
  static constexpr int kCount = 1122;
  static constexpr int kAllTables = 1151;
  // The longest search text and hit line.
  static constexpr int kTextChars = 132;

  DlgBaseSearch(AttrDatabase* db, MapHost* host, CWnd* parent = nullptr);
  ~DlgBaseSearch() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  // Set by the opener before the run.
  void SetFlags(int showOnOk, int mapButton) {
    showOnOk_ = showOnOk;
    mapButton_ = mapButton;
  }
  ObjectId GetResult() const { return chosen_; }

  // "Искать": the hits of the search text in the tables chosen.
  void Search();
  // The selected hit's key becomes the result, shown on the map first when
  // show is set and the key is new.
  void ShowStep(int show);

  KeyboardEdit Text;
  DataListBox Hits;    // lines carry their records
  DataListBox Tables;  // lines carry object table indexes
  CButton Anywhere;
  CButton AllTables;

 protected:
  const CommandTable* GetCommandTable() const override;
  void OnDestroy() override;

 private:
  // Check box 1151 decides: set, the table list loses its selection (its
  // index kept); clear, the kept line is selected again.
  void TableSelectionRule();
  int SearchTable(int table, const char* pattern, int anywhere);
  void OnAllTables() { TableSelectionRule(); }
  void OnTableChange();
  void OnHitChange();
  void OnShowOnMap() { ShowStep(1); }
  void OnCriterion();
  // "...": the virtual keyboard on the search text, then the search.
  void OnKeyboard();
  SettingsPair* Settings() const;

  ObjectId chosen_ = 0;
  AttrDatabase* db_;
  MapHost* host_;
  SearchArea* area_;
  int selected_ = 0;
  int showOnOk_ = 1;
  int mapButton_ = 1;
};

// The dialog as the attribute database runs it.
class BaseSearchRun : public DlgBaseSearchBase {
 public:
  BaseSearchRun(AttrDatabase* db, MapHost* host) : dialog_(db, host) {}
  void SetFlags(int showOnOk, int mapButton) override { dialog_.SetFlags(showOnOk, mapButton); }
  int DoModal() override { return static_cast<int>(dialog_.DoModal()); }
  ObjectId GetResult() override { return dialog_.GetResult(); }
  DlgBaseSearch& Dialog() { return dialog_; }

 private:
  DlgBaseSearch dialog_;
};
