// The map set's road graph in memory with everything known about the route
// being planned: the mapped "cdf.grf" and the edited attributes of its
// edges, the route's start and finish with their names, texts and marks
// among the bookmarks, the computed route, the current route ("marp.pmr")
// and the saved routes ("cdf.pmr").
//
// Where the parts live:
//   route_net.cpp              the graph: loading, unloading, export, the
//                              write-back of edits, the edges; the route's
//                              ends and their marks
//   route_planning.cpp         computing the route: the legs between the
//                              route's points, one search, the result
//   route_net_streets.cpp      the route's boxes and streets, the nearest
//                              edge, editing an edge, drawing
//   route_net_jams.cpp         the traffic levels of the jam data
#pragma once

#include <cstdint>

#include "core/stream.h"
#include "routing/graph_files.h"
#include "routing/route_net_base.h"
#include "routing/route_result.h"
#include "routing/route_search.h"
#include "routing/route_files.h"
#include "routing/traffic_jams.h"

class RouteNet : public RouteNetBase {
 public:
  RouteNet();
  ~RouteNet() override;

  // ---- The graph
  // Unloads, then maps the file and checks it whole (CheckDeviceGraph); 0,
  // or -1 with no graph. The current route's points are dropped.
  int LoadGraph(const WCHAR* path) override;
  int ExportGraph(const WCHAR* path, double factor) override;
  SavedRouteListBase* GetSavedRoutes() override { return &savedRoutes_; }
  SavedRouteBase* GetCurrentRoute() override { return &currentRoute_; }
  // Exports into the map folder's "export\kdf.grf", then writes the edited
  // edges into the loaded file. Afterwards the graph is not loaded (status
  // -1) until LoadGraph runs again. On failure a message shows; -1.
  int SaveGraphEdits() override;
  int GetLoadStatus() override { return loadStatus_; }
  int GetRouteState() override;
  int UnloadGraph() override;
  int GetEdge(RouteEdge* out, int index) override;
  int GetStreetCount() override { return graph_.nameCount; }
  const StreetName* GetStreetRecord(int index) override { return StreetRecord(graph_, index); }

  // ---- Planning (route_planning.cpp)
  int CalcRoute(SavedRouteBase* route) override;
  int Recalc() override { return CalcRoute(nullptr); }
  int ClearRoute() override;
  int ReverseRoute() override;
  // The legs between consecutive points of the route, each planned as one
  // search between the points' nodes (a leg whose two points lie on one node
  // is skipped), appended into the result; the via points' marks. 0, or -1
  // with the result empty.
  int RouteViaPoints(SavedRoute* route);
  // One search between the start node and the finish node into out; 0 or
  // -1.
  int FindRoute(RouteResult* out);
  // The node a map point is tied to; node count + 1 without a graph.
  std::int32_t SnapToNet(std::int32_t x, std::int32_t y);
  // Empties the result; the guide forgets its prompts and the listener
  // hears of it.
  void ClearResult();

  // ---- The route's geometry and streets (route_network_streets.cpp)
  int GetRouteExtent(double* x1, double* y1, double* x2, double* y2) override;
  int GetRouteBox(std::int32_t* x1, std::int32_t* y1, std::int32_t* x2, std::int32_t* y2) override;
  int GetNodeExtent(double* x1, double* y1, double* x2, double* y2) override;
  int GetNodeBox(std::int32_t* x1, std::int32_t* y1, std::int32_t* x2, std::int32_t* y2) override;
  int IsNearRoute(std::int32_t x, std::int32_t y, std::int32_t distance) override;
  int GetRouteNodeCount() override { return GetRouteState() == 2 ? result_.Count() : 0; }
  int GetResultNodeCount() override { return result_.Count(); }
  const IntPoint* GetRoutePoints() override { return GetRouteNodeCount() >= 1 ? result_.points.data : nullptr; }
  const RouteNodeEntry* GetRouteNodes() override { return GetRouteNodeCount() >= 1 ? result_.entries.data : nullptr; }
  RouteResult* GetRouteResult() override { return &result_; }
  const char* StreetNameNear(std::int32_t x, std::int32_t y, std::int32_t distance, WCHAR* text, int length) override;
  const char* GetEdgeStreetName(std::int32_t edge, WCHAR* text, int length) override;
  int CountRouteStreets() override;
  int GetRouteStreet(int run) override;
  const StreetName* GetRouteStreetName(int run) override;
  double GetRouteLength() override;
  int BuildManoeuvres(Manoeuvre* out) override;
  void SelectRouteStreet(int street, int run) override;
  void SetNodeBoxMode(int mode) override { nodeBoxMode_ = mode; }
  // The edge nearest to the point closer than distance, and the edge back
  // along it; edge count + 1 for none.
  void NearestEdges(std::int32_t x, std::int32_t y, std::int32_t distance, std::int32_t* e1, std::int32_t* e2);
  void EditEdgeAt(std::int32_t x, std::int32_t y, double distance, MapHost* host) override;
  void ClearSelectedEdge() override;
  int Draw(CDC* dc, const RouteNetStyle* style, const std::int32_t* clip, const std::int32_t* window,
           ScreenTransform transform) override;
  int DrawRotated(CDC* dc, const RouteNetStyle* style, const std::int32_t* clip, const std::int32_t* window,
                  RotatedTransform transform) override;

  // ---- The route's ends
  std::int32_t GetStartX() override { return startX_; }
  std::int32_t GetStartY() override { return startY_; }
  std::int32_t GetFinishX() override { return finishX_; }
  std::int32_t GetFinishY() override { return finishY_; }
  void SetStartX(std::int32_t x) override { startX_ = x; }
  void SetStartY(std::int32_t y) override { startY_ = y; }
  void SetFinishX(std::int32_t x) override { finishX_ = x; }
  void SetFinishY(std::int32_t y) override { finishY_ = y; }
  void SetRouteStart(const char* name) override;
  void SetRouteFinish(const char* name) override;
  void SetStartText(const char* text) override;
  void SetFinishText(const char* text) override;
  int InsertStartPoint(std::int32_t x, std::int32_t y, const char* name, const char* text) override;
  int StartAtFirstPoint() override;
  int AppendFinishPoint(std::int32_t x, std::int32_t y, const char* name, const char* text) override;
  int FinishAtLastPoint() override;
  const char* GetStartText() override { return startText_; }
  const char* GetFinishText() override { return finishText_; }
  int IsStartFinishSame() override { return StartNode == FinishNode ? 1 : 0; }
  void SetStartName(const char* name) override;
  void SetFinishName(const char* name) override;
  const char* GetStartName() override { return startX_ != 0 ? startName_ : ""; }
  const char* GetFinishName() override { return finishX_ != 0 ? finishName_ : ""; }
  int IsStartNodeValid() override { return ValidNode(StartNode) ? 1 : 0; }
  int IsFinishNodeValid() override { return ValidNode(FinishNode) ? 1 : 0; }

  // ---- Options
  int GetAvoidJamFlag() override { return avoidJammed_; }
  void SetAvoidJamFlag(int avoid) override { avoidJammed_ = avoid; }

  // ---- Traffic jams (route_net_jams.cpp)
  // The engine's traffic receiver's levels onto the edges, with the status
  // line (ApplyJamLevels).
  int ApplyJams() override;
  // The levels again when that is due (RefreshJamLevels); above 0 when the
  // drawing changed.
  int RefreshJams() override;
  // The jam fields as the jam functions take them.
  JamSettings JamFields() const;

  // The search's switches from the router's.
  SearchOptions Options() const;
  const RoadGraph& Graph() const { return graph_; }
  RouteEdgeAttr* Attributes() { return attrs_; }
  const WCHAR* GraphPath() const { return graphPath_; }
  int NodeBoxMode() const { return nodeBoxMode_; }

 private:
  bool ValidNode(std::int64_t node) const { return node >= 0 && node < graph_.nodeCount && loadStatus_ == 0; }
  // The drawing's fields from the graph and the result.
  void PublishGraph();
  void PublishResult();
  // Forgets the mapping and the arrays.
  void ForgetGraph();
  // The end's mark among the bookmarks: placed at the end (role 1 start,
  // 2 finish; named with the mark text of its end when the end has a name) or, with
  // the end cleared, removed with every mark of its role.
  void PlaceMark(int role, bool named);

  MappedFileStream graphFile_;
  WCHAR graphPath_[260] = {};
  std::uint32_t version_ = 0;
  RoadGraph graph_;
  RouteEdgeAttr* attrs_ = nullptr;
  int loadStatus_ = -1;
  int avoidJammed_ = 0;
  int nodeBoxMode_ = 0;
  int editBusy_ = 0;
  std::int32_t startX_ = 0;
  std::int32_t startY_ = 0;
  std::int32_t finishX_ = 0;
  std::int32_t finishY_ = 0;
  char startName_[128] = {};
  char finishName_[128] = {};
  char startText_[128] = {};
  char finishText_[128] = {};
  RouteResult result_;
  SavedRouteList savedRoutes_;
  SavedRoute currentRoute_;
};
