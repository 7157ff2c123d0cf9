// The general search (dialog 181 "Общий поиск"): one text searched at once
// in the street table, in every object table and in the bookmarks; the hits
// in one sorted list, the houses of a street hit below it; the chosen place
// shown on the map, made the route start or finish, or added as a
// bookmark, each through the view's MapHost.
//
// Each hit line carries the index of its hit, a small record of the dialog
// that says its kind and where its record lies; each house line the offset
// of its record. The typed text and "везде" are kept in the map set's
// settings ("GlbSearchEditStr", "GlbSearchFlSub").
#pragma once

#include <vector>

#include "dialogkit/keyboard_edit.h"
#include "dialogkit/system_dialog.h"
#include "platform/fw/controls.h"
#include "search/search_lines.h"

class AttrDatabase;
class BookmarkStoreBase;
class MapHost;
struct PointRecord;
struct SettingsPair;

class DlgGlobalSearch : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 181;
  static constexpr int kSearch = 1000;
  static constexpr int kStart = 1001;
  static constexpr int kFinish = 1002;
  static constexpr int kBookmark = 1003;
  static constexpr int kHitList = 1142;
  static constexpr int kAnywhere = 1157;
  static constexpr int kEdit = 1158;
  static constexpr int kHouseList = 1159;

  DlgGlobalSearch(MapHost* host, AttrDatabase* database, BookmarkStoreBase* bookmarks, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // The place shown; ends with 1. Without a choice it says so and stays.
  void OnOK() override;

  // "Искать": the hits of the text (an empty text is refused with a
  // message); a single hit is chosen, and its houses listed for a street.
  void Search();
  // The houses of the chosen hit when it is a street.
  void ListHouses();
  // "Старт", "Финиш", "Закладка": the step, then the end with 1; without a
  // choice a message, and the dialog stays.
  void SetStart();
  void SetFinish();
  void AddBookmark();

  CListBox Hits;
  CListBox Houses;
  KeyboardEdit Edit;
  CButton Anywhere;

 protected:
  const CommandTable* GetCommandTable() const override;
  // Stores the text and "везде" in the settings.
  void OnDestroy() override;

 private:
  // What the steps act on: the first of bookmark, object, house and street
  // that the chosen lines give.
  struct Choice {
    const PointRecord* bookmark = nullptr;
    const BYTE* object = nullptr;
    const BYTE* house = nullptr;
    const BYTE* street = nullptr;
    const ObjectTable* objectTable = nullptr;
    // The key of the object, house or street; 0 for a bookmark.
    ObjectId key = 0;
  };
  enum class Step { kShow, kStart, kFinish, kBookmark };

  // false (after message 41213) without a choice.
  bool TakeChoice(Choice* choice) const;
  // The step on the choice; false without one.
  bool RunStep(Step step);
  const SearchHit* ChosenHit() const;
  SettingsPair* Settings() const;

  MapHost* host_;
  AttrDatabase* database_;
  BookmarkStoreBase* bookmarks_;
  std::vector<SearchHit> hits_;
};
