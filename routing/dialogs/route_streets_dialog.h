// Two small dialogs over the route net: the planned route as streets and
// turns with its length ("Улицы  маршрута"), showing a chosen street or turn
// on the map; and one road-graph edge in both directions ("Ребро").
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "dialogkit/data_list_box.h"
#include "dialogkit/system_dialog.h"
#include "routing/route_net_base.h"

// Even lines are streets (street k at line 2k), odd lines the turns between
// them, the last line the route's length.
class DlgRouteStreets : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 161;
  static constexpr int kListId = 1134;
  static constexpr int kShowId = 1000;

  // The dialog moves itself to the top right of the view (parent) when it
  // has one.
  DlgRouteStreets(RouteNetBase* net, CWnd* view);

  BOOL OnInitDialog() override;

  // Shows the selected street or turn: selects it in the route net with
  // its box mode, then fits the map to it. Nothing without a selection or
  // on the length line.
  void ShowSelected();

  // The view's fit of the map to the route's selected nodes; set by the
  // opener.
  std::function<void()> FitToSelection;

  DataListBox List;
  // The manoeuvres, held while the window lives.
  const std::vector<Manoeuvre>& Manoeuvres() const { return manoeuvres_; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

 private:
  void Fill();

  RouteNetBase* net_;
  CWnd* view_;
  std::vector<Manoeuvre> manoeuvres_;
};

// Edits both records of an edge in place on "Сохранить": passable and jam
// flags (bits 0 and 1), closed to lorries (bit 2) and the day and night
// speeds (their low 16 bits as typed). Closing without a change, or with
// every value back as it was, is a cancel and writes nothing.
class DlgEdge : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 162;
  static constexpr int kForwardPassId = 1135;
  static constexpr int kForwardJamId = 1136;
  static constexpr int kBackwardPassId = 1138;
  static constexpr int kBackwardJamId = 1139;
  static constexpr int kForwardLorryId = 1189;
  static constexpr int kBackwardLorryId = 1190;
  static constexpr int kForwardDayId = 1191;
  static constexpr int kBackwardDayId = 1192;
  static constexpr int kForwardNightId = 1193;
  static constexpr int kBackwardNightId = 1194;

  DlgEdge(RouteEdge* forward, RouteEdge* backward, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // The save.
  void OnOK() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // A direction's record and its flags as they are and as they were.
  struct Side {
    RouteEdge* edge;
    int pass, jam, pass0, jam0;
  };
  void InitSide(const Side& side, int passId, int jamId, int lorryId, int dayId, int nightId);
  // The typed speed's low 16 bits; 0 for text that is no number.
  std::uint16_t ReadSpeed(int id);
  int IsChecked(int id);

  Side sides_[2];
};
