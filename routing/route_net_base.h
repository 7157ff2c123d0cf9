// The road graph and the routes as the map engine, the object queries and
// the route drawing reach them: the graph records, the drawing style, the
// fields the drawing reads, and an interface whose defaults behave as a net
// without a loaded graph.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/geometry.h"
#include "mapdata/transform_records.h"
#include "platform/gdi/gdi_types.h"
#include "platform/text/wintypes.h"

class CDC;
class MapEngine;
class MapHost;
class SavedRouteBase;
class SavedRouteListBase;

#pragma pack(push, 1)
// A node of the device road graph ("cdf.grf"), map units.
struct RouteNode {
  std::int32_t x;
  std::int32_t y;
  std::int32_t firstEdge;
  std::int32_t edgeCount;  // the drawing reads the low 16 bits, signed
};

// An edge of the device road graph, one per direction of travel. The
// reserved fields are carried from the exchange file.
struct RouteEdge {
  std::int32_t fromNode;  // node indices
  std::int32_t toNode;
  std::uint32_t reserved8;
  std::uint32_t reserved12;
  std::uint32_t street;  // index of the street name; shared by both directions of a road
  // By cost mode: 0 length (the map's length unit), 1 day speed, 2 night
  // speed, 3..6 weights 3 to 6.
  std::uint16_t costs[7];
  std::int16_t trafficSlot;  // the edge's character in the jam text; negative: none
  std::uint8_t flags;        // bit 0 passable, bit 1 jammed (set by hand), bit 2 closed to lorries
  std::uint8_t reserved37;
  std::uint16_t reserved38;
};

// What the net keeps per edge after loading: the edge's costs as edited and
// the traffic data that fell on it.
struct RouteEdgeAttr {
  std::uint16_t costs[7];
  std::uint8_t flags;
  std::uint8_t changed;
  std::int16_t trafficSlot;
  std::int16_t trafficLevel;  // 0..3
};

// One node of the computed route.
struct RouteNodeEntry {
  std::int32_t node;
  std::int16_t mark;  // 0: found by the route search; other parts use the second route pen
  std::int16_t value;
  std::int32_t street;
};
#pragma pack(pop)
static_assert(sizeof(RouteNode) == 16, "RouteNode is 16 bytes in the road graph");
static_assert(sizeof(RouteEdge) == 40, "RouteEdge is 40 bytes in the road graph");
static_assert(offsetof(RouteEdge, fromNode) == 0);
static_assert(offsetof(RouteEdge, toNode) == 4);
static_assert(offsetof(RouteEdge, reserved8) == 8);
static_assert(offsetof(RouteEdge, reserved12) == 12);
static_assert(offsetof(RouteEdge, street) == 16);
static_assert(offsetof(RouteEdge, costs) == 20);
static_assert(offsetof(RouteEdge, trafficSlot) == 34);
static_assert(offsetof(RouteEdge, flags) == 36);
static_assert(offsetof(RouteEdge, reserved37) == 37);
static_assert(offsetof(RouteEdge, reserved38) == 38);
static_assert(sizeof(RouteNodeEntry) == 12);

// Colours and widths of the road graph and route drawing, with their
// settings keys.
struct RouteNetStyle {
  COLORREF Unused[3] = {0x0000FF, 0x007F00, 0x0000C8};
  COLORREF EdgeColour = 0x0000FF;         // "Graf_Color"
  COLORREF JammedColour = 0x00007F;       // "Graf_ColorProb"
  COLORREF SelectedColour = 0x007F00;     // "Graf_ColorSel"
  COLORREF RouteColour = 0x0000C8;        // "Graf_ColorMarsh"
  COLORREF SecondRouteColour = 0xFF0000;
  COLORREF TrafficColour1 = 0x0000FF;     // "Graf_RPC"
  COLORREF TrafficColour2 = 0x00007F;     // "Graf_RPC3"
  std::int32_t TrafficWidth = 3;          // "Graf_RPWidth"
  std::int32_t EdgeWidth = 2;             // "Graf_Width"
  std::int32_t JammedWidth = 2;           // "Graf_WidthProb"
  std::int32_t RouteWidth = 2;            // "Graf_WidthMarsh"
  std::int32_t SelectedWidth = 2;         // "Graf_WidthSel"
  std::int32_t SecondRouteWidth = 3;
  std::int32_t Spare = 0;
  std::int32_t ShowMarkSigns = 0;         // "ShowZaklGraf"
  std::int32_t ShowMarkNames = 0;         // "ShowTextZaklGraf"
  std::int32_t ShowArrows = 0;            // "ShowStrelkaGraf"
};

class RouteNetBase {
 public:
  RouteNetBase() = default;
  RouteNetBase(const RouteNetBase&) = delete;
  RouteNetBase& operator=(const RouteNetBase&) = delete;
  virtual ~RouteNetBase() = default;

  // Maps "cdf.grf" and builds the tables; 0 or -1.
  virtual int LoadGraph(const WCHAR* /*path*/) { return -1; }
  // Writes the graph in the exchange layout with coordinates times factor;
  // 0 or a negative code.
  virtual int ExportGraph(const WCHAR* /*path*/, double /*factor*/) { return -1; }
  virtual SavedRouteListBase* GetSavedRoutes() { return nullptr; }
  virtual SavedRouteBase* GetCurrentRoute() { return nullptr; }
  // Never none.
  virtual RouteNetStyle* GetNetStyle() { return &style_; }
  // 0 while "cdf.grf" is loaded, else -1.
  virtual int GetLoadStatus() { return -1; }
  virtual void UnloadGraph() {}
  // Smallest and largest x and y of the current route (each output
  // optional); -1 without a route.
  virtual int GetRouteBox(std::int32_t* /*x1*/, std::int32_t* /*y1*/, std::int32_t* /*x2*/,
                          std::int32_t* /*y2*/) {
    return -1;
  }
  // Points of the found route, 0 without one.
  virtual int GetRouteNodeCount() { return 0; }
  virtual int GetResultNodeCount() { return 0; }
  // The route's points in route order, none without points.
  virtual const IntPoint* GetRoutePoints() { return nullptr; }
  // The graph, the route and the traffic onto the north-up or the heading-up
  // map; 0 when drawn.
  virtual int Draw(CDC* /*dc*/, const RouteNetStyle* /*style*/, const std::int32_t* /*clip*/,
                   const std::int32_t* /*window*/, ScreenTransform /*transform*/) {
    return -1;
  }
  virtual int DrawRotated(CDC* /*dc*/, const RouteNetStyle* /*style*/, const std::int32_t* /*clip*/,
                          const std::int32_t* /*window*/, RotatedTransform /*transform*/) {
    return -1;
  }
  // The street name of the nearest edge within the radius (map units) into
  // text (length characters); left empty when there is none.
  virtual void StreetNameNear(std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t /*radius*/, WCHAR* text,
                              int length) {
    if (text != nullptr && length > 0) text[0] = 0;
  }
  // Which traffic data is shown: 0 none, 1 towards the centre, 2 from the
  // centre, 3 all.
  virtual int GetJamKind() { return 0; }
  // Edge i with its values as edited; -1 without edges or for an index
  // outside them.
  virtual int GetEdge(RouteEdge* /*out*/, int /*index*/) { return -1; }

  // The route and its ends as the map view plans them. Ends are map units;
  // 0 means not set.
  // 2 with a computed route, 1 with both ends set, 0 otherwise; -1 without
  // a graph.
  virtual int GetRouteState() { return -1; }
  // Computes the route through the points of route (none: the current
  // route) and reports it to the listener; 0 when every leg was found.
  virtual int CalcRoute(SavedRouteBase* /*route*/) { return -1; }
  // Puts the start (or the finish) at the point with its name and second
  // text (each may be none); all zero clears the start. 0.
  virtual int InsertStartPoint(std::int32_t /*x*/, std::int32_t /*y*/, const char* /*name*/,
                               const char* /*text*/) {
    return -1;
  }
  virtual int AppendFinishPoint(std::int32_t /*x*/, std::int32_t /*y*/, const char* /*name*/,
                                const char* /*text*/) {
    return -1;
  }
  virtual std::int32_t GetStartX() { return 0; }
  virtual std::int32_t GetStartY() { return 0; }
  virtual std::int32_t GetFinishX() { return 0; }
  virtual std::int32_t GetFinishY() { return 0; }
  // 1 when the end is snapped to a node of the graph.
  virtual int IsStartNodeValid() { return 0; }
  virtual int IsFinishNodeValid() { return 0; }
  // The box of the route's nodes in metres (what the box mode selects); 0,
  // or non-zero without one.
  virtual int GetNodeExtent(double* /*x1*/, double* /*y1*/, double* /*x2*/, double* /*y2*/) { return -1; }
  // Which part of the route the node box covers: 0 the whole route.
  virtual void SetNodeBoxMode(int /*mode*/) {}
  // Selects a street run of the route; -1, -1 selects none.
  virtual void SelectRouteStreet(int /*street*/, int /*run*/) {}
  // Applies the traffic data when that is due; above 0 when the drawing
  // changed.
  virtual int RefreshJams() { return 0; }
  // The map view that hears of every computed and cleared route (none: no
  // one); not owned.
  virtual void SetListener(MapHost* /*listener*/) {}

  // The engine gives itself and its map-unit factor after the graph step.
  void SetEngine(MapEngine* engine, double factor) {
    Engine = engine;
    LengthFactor = factor;
  }

  MapEngine* Engine = nullptr;
  double LengthFactor = 1.0;

  // What the route drawing reads.
  std::int16_t GraphShown = 0;  // 1: the graph is drawn
  std::int32_t NodeCount = 0;
  const RouteNode* Nodes = nullptr;
  std::int32_t EdgeCount = 0;
  const RouteEdge* Edges = nullptr;
  const RouteEdgeAttr* EdgeAttrs = nullptr;  // parallel to Edges
  std::int32_t SelectedEdge[4] = {0, 0, 0, 0};  // x1, y1, x2, y2; x1 or x2 0: none
  std::int32_t StartNode = -1;
  std::int32_t FinishNode = -1;
  const RouteNodeEntry* ResultEntries = nullptr;
  std::int32_t ResultCount = 0;
  IntPointArray RoutePoints;  // one point per result entry

 protected:
  RouteNetStyle style_;
};
