// The dialogs of the user's own routes: the list of groups ("Мои
// Маршруты"), one group's name and points ("Редактирование маршрута") and
// their display style ("Настройка отображения").
#pragma once

#include <cstdint>

#include "dialogkit/colour_button.h"
#include "dialogkit/data_list_box.h"
#include "dialogkit/system_dialog.h"
#include "platform/fw/spin_button_ctrl.h"
#include "routing/my_routes_base.h"

class MapEngine;
class MapHost;

// Changes the store in place: shown flags, deletions, the current group
// and, when it closes either way, the measure mode. Deleting a group below
// the current one moves the current index down with it, so the current
// route stays the same route.
class DlgMyRoutes : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 506;
  static constexpr int kListId = 1284, kCurrentId = 1287;
  static constexpr int kEditId = 3, kDeleteId = 4, kActivateId = 5;
  static constexpr int kShownId = 1278, kMeasureId = 1279;

  DlgMyRoutes(MyRoutesStoreBase* store, MapEngine* engine, MapHost* host, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // The groups by name with the line sel (clamped) selected.
  void Fill(int sel);
  // The current group's name and the buttons that depend on it.
  void ShowCurrent();
  void Edit();
  void Delete();
  void ToggleCurrent();

  // After the run: the store index of the group the user last selected, -1
  // when none was (or it was deleted): the opener then shows the current
  // group.
  int Chosen = -1;
  DataListBox List;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  RouteGroup* Selected() const;
  int IndexOf(const RouteGroup* group) const;
  void SelectionChanged();

  MyRoutesStoreBase* store_;
  MapEngine* engine_;
  MapHost* host_;
  RouteGroup* chosen_ = nullptr;
};

// Edits a working copy of one group; only OK writes it back.
class DlgRouteEdit : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 507;
  static constexpr int kNameId = 1286, kListId = 1285;
  static constexpr int kDeleteId = 4, kEditId = 5, kAddId = 6, kUpId = 7, kDownId = 8;

  DlgRouteEdit(MapEngine* engine, MapHost* host, RouteGroup* group, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The points by name in route order with the line sel (clamped) selected.
  void Fill(int sel);
  void UpdateButtons();
  void Remove();
  void EditPoint();
  void AddBookmark();
  void Move(int delta);

  const RouteGroup& Working() const { return working_; }
  DataListBox List;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  MapEngine* engine_;
  MapHost* host_;
  RouteGroup* group_;
  RouteGroup working_;
};

// Edits a working copy of the style; widths are taken as typed (text that
// is no number is refused with the class library's message).
class DlgRouteDisplay : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 508;
  static constexpr int kActiveColourId = 1290, kActiveWidthId = 1288, kActiveSpinId = 1289;
  static constexpr int kOtherColourId = 1293, kOtherWidthId = 1291, kOtherSpinId = 1292;
  static constexpr int kRulerColourId = 1296, kRulerWidthId = 1294, kRulerSpinId = 1295;
  static constexpr int kShowId = 1278;

  explicit DlgRouteDisplay(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  RouteDisplayStyle Style;
  ColourButton Swatches[3];  // current, others, ruler

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CSpinButtonCtrl spins_[3];
};
