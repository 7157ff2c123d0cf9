// The address search (dialog 148 "Адресный поиск"): the streets of the
// street table whose names match the typed text (from their start, or
// anywhere with "везде"; an empty text lists them all), the houses of the
// chosen street in numeric order, and the key of the chosen house or
// street, which it can also show on the map.
//
// Each list line carries the byte offset of its record in its table. The
// typed text is kept for the next run, in memory and in the map set's
// settings ("AddrSearchEditStr", with "везде" in "AddrSearchFlSub").
#pragma once

#include <memory>
#include <string>

#include "dialogkit/keyboard_edit.h"
#include "dialogkit/system_dialog.h"
#include "mapdata/object_id.h"
#include "platform/fw/controls.h"
#include "search/search_dialogs_base.h"

class AttrDatabase;
class MapHost;
struct SettingsPair;

class DlgAddrSearch : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 148;
  static constexpr int kStreetList = 1036;
  static constexpr int kEdit = 1037;
  static constexpr int kHouseList = 1039;
  static constexpr int kShow = 1040;
  static constexpr int kSearch = 1110;
  static constexpr int kAnywhere = 1111;
  static constexpr int kKeyboard = 1122;

  DlgAddrSearch(AttrDatabase* database, MapHost* host, CWnd* parent = nullptr);

  // Whether "Показать" and OK show the chosen place on the map (1 at
  // first).
  void SetShowFlag(int show) { show_ = show; }
  // The key of the chosen house or street; 0 while none was chosen.
  ObjectId GetChosenKey() const { return chosen_; }

  BOOL OnInitDialog() override;
  // The show step, the typed text kept in memory; ends with 1 (also when
  // nothing was chosen, after saying so).
  void OnOK() override;

  // "Искать": the streets matching the text; a single one is chosen and
  // its houses listed.
  void Search();
  // The houses of the chosen street.
  void ListHouses();
  // "Показать" and the double taps: the chosen house, else the chosen
  // street, becomes the chosen key and is shown when it changed.
  void ShowChoice();
  // "...": the virtual keyboard on the text, then the search after its OK.
  void TypeOnKeyboard();

  // The text kept from the last run's OK.
  static const std::u16string& LastText();

  CListBox Streets;
  CListBox Houses;
  KeyboardEdit Edit;
  CButton Anywhere;

 protected:
  const CommandTable* GetCommandTable() const override;
  // Stores the text and "везде" in the settings and empties the lists.
  void OnDestroy() override;

 private:
  SettingsPair* Settings() const;

  AttrDatabase* database_;
  MapHost* host_;
  ObjectId chosen_ = 0;
  int show_ = 1;
};

// The dialog as the attribute database runs it.
std::unique_ptr<DlgAddrSearchBase> MakeAddrSearchDialog(AttrDatabase* database, MapHost* host);
