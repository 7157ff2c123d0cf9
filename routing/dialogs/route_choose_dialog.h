// The saved routes ("Выбрать маршрут"): plan one, rename it, delete it or
// edit its points. The list changes in place; the opener saves "cdf.pmr"
// afterwards, and point edits are saved at once.
#pragma once

#include "dialogkit/data_list_box.h"
#include "dialogkit/system_dialog.h"

class MapHost;
class RouteNetBase;
class SavedRouteList;
class SavedRoute;

class DlgRouteChoose : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 436;
  static constexpr int kListId = 1259;
  static constexpr int kDeleteId = 1000;
  static constexpr int kRenameId = 1001;
  static constexpr int kPlanId = 1002;
  static constexpr int kEditId = 1003;

  explicit DlgRouteChoose(MapHost* host, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Plans as "Проложить" does, then closes with OK.
  void OnOK() override;

  // The list by name with the line sel (clamped, never below 0) selected;
  // empty without a loaded graph. Then the buttons.
  void Fill(int sel);
  void UpdateButtons();
  void Plan();
  void Delete();
  void Rename();
  void Edit();

  DataListBox List;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // The route net with its graph loaded, none otherwise.
  RouteNetBase* Net() const;
  SavedRouteList* Routes() const;
  // The selected route, none without one.
  SavedRoute* Selected() const;

  MapHost* host_;
};
