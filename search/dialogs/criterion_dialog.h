// The search criterion (dialog 166 "Критерий отбора"): the restriction of
// the database searches, edited on a copy of the search area's settings
// and written back by OK: the scope, the radius in metres (its edit steps
// by 10 up to 32765, and its text is read by its digits alone, "2 500 м"
// being 2500) and, for the bookmark scope, the bookmark, which the area
// then keeps by its place and name as well as by its index.
#pragma once

#include <cstdint>

#include "dialogkit/system_dialog.h"
#include "mapdata/search_area.h"
#include "platform/fw/combo_box.h"
#include "platform/fw/edit_ctrl.h"
#include "platform/fw/spin_button_ctrl.h"

class MapHost;
struct PointRecord;

class DlgCriterion : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 166;
  static constexpr int kBookmark = 1000;
  static constexpr int kScope = 1145;
  static constexpr int kRadius = 1146;
  static constexpr int kSpin = 1148;
  static constexpr int kBookmarkName = 1149;
  static constexpr int kSpinStep = 10;

  DlgCriterion(SearchArea* area, MapHost* host, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The record at index of the area's bookmarks, none outside the list or
  // for a record without a sign.
  const PointRecord* GetBookmark(std::int32_t index) const;
  const SearchAreaSettings& GetEdited() const { return edited_; }

  CComboBox Scope;
  CEdit Radius;
  CSpinButtonCtrl Spin;

 protected:
  const CommandTable* GetCommandTable() const override;

 private:
  // The radius edit and the bookmark button follow the scope.
  void EnablingRule();
  void ShowBookmarkName();
  void OnScopeChange();
  void OnChooseBookmark();
  void OnSpinDelta(NMHDR* header, LRESULT* result);

  SearchArea* area_;
  MapHost* host_;
  SearchAreaSettings edited_;
};

// Runs the dialog on the area: 0 after OK, 1 otherwise, -1 without an area.
int RunCriterionDialog(SearchArea* area, MapHost* host, CWnd* parent);

// The digits of the text, in their order, as a decimal number, cut to
// kMaxSearchRadius (as the search area cuts it).
std::int32_t DigitsValue(const WCHAR* text);
