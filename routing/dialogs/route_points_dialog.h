// The points of a route ("Точки маршрута"): added by address, by object,
// from the bookmarks or by coordinates after the selected point, moved,
// renamed, removed, the route closed into a loop, and the route planned
// when the opener allows it. The route is edited in place; saving it is the
// opener's business.
#pragma once

#include <cstdint>

#include "dialogkit/data_list_box.h"
#include "dialogkit/system_dialog.h"
#include "mapdata/object_id.h"

class MapHost;
class SavedRoute;
struct RoutePoint;

class DlgRoutePoints : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 455;
  static constexpr int kListId = 1142;
  static constexpr int kUpId = 1000;
  static constexpr int kDownId = 1001;
  static constexpr int kRemoveId = 1002;
  static constexpr int kAddressId = 1003;
  static constexpr int kObjectId = 1004;
  static constexpr int kBookmarkId = 1005;
  static constexpr int kCoordsId = 1006;
  static constexpr int kNameId = 1007;
  static constexpr int kLoopId = 1008;
  static constexpr int kAddId = 1279;
  static constexpr int kPlanId = 1280;

  explicit DlgRoutePoints(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Plans as "Проложить" does, then closes with OK.
  void OnOK() override;

  // Set by the opener before the run.
  MapHost* Host = nullptr;
  SavedRoute* Route = nullptr;
  int MayPlan = 0;

  // The list filled from the route with the line sel (clamped, never below
  // 0) selected; then the buttons.
  void Fill(int sel);
  void UpdateButtons();

  // The actions of the buttons and of the add menu.
  void MoveUp();
  void MoveDown();
  void Remove();
  void Rename();
  void Loop();
  void Plan();
  void AddMenu();
  void AddByAddress();
  void AddByObject();
  void AddFromBookmark();
  void AddByCoords();

  // An id that names no object: 0, -1, or low 24 bits all set.
  static bool IsNoObject(ObjectId id);

  DataListBox List;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // The point goes after the selected one, or at the end without one; the
  // list is filled again with it selected (with the old selection when the
  // insertion failed).
  void InsertPoint(const RoutePoint& point);
  // The object's point: the centre of its rectangle in map units and its
  // database text; false when it has no geometry.
  bool ObjectPoint(ObjectId id, RoutePoint* point);
  // The route net has its graph loaded.
  bool GraphLoaded() const;
};
