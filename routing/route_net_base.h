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
class RouteResult;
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

// An edge of the device road graph, one per direction of travel.
struct RouteEdge {
  std::int32_t fromNode;  // node indices
  std::int32_t toNode;
  std::uint32_t reserved8;   // carried from the exchange file
  std::uint32_t reserved12;  // carried from the exchange file
  std::uint32_t street;      // index of its StreetName, shared by both directions
  std::uint16_t costs[7];   // length, day speed, night speed, weights 3 to 6
  std::int16_t trafficSlot;  // its character in the jam text; negative: none
  std::uint8_t flags;        // bit 0: may be driven in its direction; bit 1: jammed; bit 2: closed to lorries
  std::uint8_t reserved37;
  std::uint16_t reserved38;
};

// The name of a street of the road graph: 8-bit, terminated within the
// field.
struct StreetName {
  char name[39];
  std::uint8_t zero;
  std::uint16_t valueC;  // carried unchanged
  std::uint16_t valueD;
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
  std::int16_t mark;       // the selection flag: 0 found by the route search; others drawn with the second route pen
  std::int16_t edgeCount;  // edges leaving the node
  std::int32_t street;     // by which the node was reached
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
static_assert(sizeof(StreetName) == 44, "StreetName is 44 bytes in the road graph");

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
  std::int32_t ShowMarkSigns = 1;         // "ShowZaklGraf"
  std::int32_t ShowMarkNames = 0;         // "ShowTextZaklGraf"
  std::int32_t ShowArrows = 1;            // "ShowStrelkaGraf"
};

// The turn into one run of a route (a run: consecutive entries of one
// street).
struct Manoeuvre {
  const StreetName* street;  // none when the run's street has no record
  std::uint16_t crossings;   // crossings passed along the run
  std::int16_t turn;         // at the run's first node: 0 straight, 1 or -1 by side; 0 for the first run
  std::uint32_t node;        // where the run is entered; the start node for the first run
};

// The interface: its defaults behave as a net without a loaded graph, and
// the fields below are what the drawing reads.
class RouteNetBase {
 public:
  RouteNetBase() = default;
  RouteNetBase(const RouteNetBase&) = delete;
  RouteNetBase& operator=(const RouteNetBase&) = delete;
  virtual ~RouteNetBase() = default;

  // ---- The graph
  virtual void SetShowNet(std::int16_t show) { GraphShown = show; }
  // Maps "cdf.grf" and builds the tables; 0 or -1.
  virtual int LoadGraph(const WCHAR* /*path*/) { return -1; }
  // Writes the graph in the exchange layout with coordinates times factor;
  // 0 or a negative code.
  virtual int ExportGraph(const WCHAR* /*path*/, double /*factor*/) { return -1; }
  virtual SavedRouteListBase* GetSavedRoutes() { return nullptr; }
  virtual SavedRouteBase* GetCurrentRoute() { return nullptr; }
  // Never none.
  virtual RouteNetStyle* GetNetStyle() { return &style_; }
  // Exports the graph, then writes the edited edges into "cdf.grf"; 0 or -1.
  // The graph must be loaded again afterwards.
  virtual int SaveGraphEdits() { return -1; }
  // 0 while "cdf.grf" is loaded, else -1.
  virtual int GetLoadStatus() { return -1; }
  // 2 with a computed route, 1 with both ends set, 0 otherwise; -1 without
  // a net.
  virtual int GetRouteState() { return -1; }
  // Writes pending edits, forgets the graph and the route's ends; 0.
  virtual int UnloadGraph() { return -1; }

  // ---- Planning
  // Computes the route through the points of route (none: the current
  // route) and reports it to the listener; 0 when every leg was found.
  virtual int CalcRoute(SavedRouteBase* /*route*/) { return -1; }
  // CalcRoute of the current route.
  virtual int Recalc() { return -1; }
  // Empties the current route and the result; 0.
  virtual int ClearRoute() { return -1; }
  // The current route's points in reverse order; 0.
  virtual int ReverseRoute() { return -1; }

  // ---- The route's geometry
  // The route's box in metres (each output optional); -1 without a route.
  virtual int GetRouteExtent(double* /*x1*/, double* /*y1*/, double* /*x2*/, double* /*y2*/) { return -1; }
  // The route's box in map units; -1 without a route.
  virtual int GetRouteBox(std::int32_t* /*x1*/, std::int32_t* /*y1*/, std::int32_t* /*x2*/,
                          std::int32_t* /*y2*/) {
    return -1;
  }
  // The box of the route's nodes that the box mode selects, in metres; 0,
  // or -1 without one.
  virtual int GetNodeExtent(double* /*x1*/, double* /*y1*/, double* /*x2*/, double* /*y2*/) { return -1; }
  virtual int GetNodeBox(std::int32_t* /*x1*/, std::int32_t* /*y1*/, std::int32_t* /*x2*/, std::int32_t* /*y2*/) {
    return -1;
  }
  // 1 when the point lies near the route: closer than distance to one of
  // its points, or closer than 150 units to a leg.
  virtual int IsNearRoute(std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t /*distance*/) { return 0; }
  // Points of the found route, 0 without one.
  virtual int GetRouteNodeCount() { return 0; }
  virtual int GetResultNodeCount() { return 0; }
  // The route's points and entries in route order, none without a route.
  virtual const IntPoint* GetRoutePoints() { return nullptr; }
  virtual const RouteNodeEntry* GetRouteNodes() { return nullptr; }
  virtual RouteResult* GetRouteResult() { return nullptr; }

  // ---- The route's ends, map units; 0 means not set
  virtual std::int32_t GetStartX() { return 0; }
  virtual std::int32_t GetStartY() { return 0; }
  virtual std::int32_t GetFinishX() { return 0; }
  virtual std::int32_t GetFinishY() { return 0; }
  virtual void SetStartX(std::int32_t /*x*/) {}
  virtual void SetStartY(std::int32_t /*y*/) {}
  virtual void SetFinishX(std::int32_t /*x*/) {}
  virtual void SetFinishY(std::int32_t /*y*/) {}
  // Snaps the end to the graph and places its mark among the bookmarks (a
  // start of x 0 removes the start and via marks).
  virtual void SetRouteStart(const char* /*name*/) {}
  virtual void SetRouteFinish(const char* /*name*/) {}
  virtual void SetStartText(const char* /*text*/) {}
  virtual void SetFinishText(const char* /*text*/) {}
  // Puts the start (or the finish) at the point with its name and second
  // text (each may be none) into the current route and sets it; all zero
  // clears the start. 0.
  virtual int InsertStartPoint(std::int32_t /*x*/, std::int32_t /*y*/, const char* /*name*/,
                               const char* /*text*/) {
    return -1;
  }
  // The current route's first point becomes the start; -1 without one.
  virtual int StartAtFirstPoint() { return -1; }
  virtual int AppendFinishPoint(std::int32_t /*x*/, std::int32_t /*y*/, const char* /*name*/,
                                const char* /*text*/) {
    return -1;
  }
  virtual int FinishAtLastPoint() { return -1; }
  virtual const char* GetStartText() { return nullptr; }
  virtual const char* GetFinishText() { return nullptr; }
  // 1 when both ends are snapped to one node.
  virtual int IsStartFinishSame() { return -1; }
  virtual void SetStartName(const char* /*name*/) {}
  virtual void SetFinishName(const char* /*name*/) {}
  // The name while the end is set, else empty.
  virtual const char* GetStartName() { return nullptr; }
  virtual const char* GetFinishName() { return nullptr; }
  // 1 when the end is snapped to a node of the graph.
  virtual int IsStartNodeValid() { return 0; }
  virtual int IsFinishNodeValid() { return 0; }
  virtual void ClearSelectedEdge() {}

  // ---- Drawing: the graph, the route and the traffic onto the north-up or
  // the heading-up map; 0 when drawn
  virtual int Draw(CDC* /*dc*/, const RouteNetStyle* /*style*/, const std::int32_t* /*clip*/,
                   const std::int32_t* /*window*/, ScreenTransform /*transform*/) {
    return -1;
  }
  virtual int DrawRotated(CDC* /*dc*/, const RouteNetStyle* /*style*/, const std::int32_t* /*clip*/,
                          const std::int32_t* /*window*/, RotatedTransform /*transform*/) {
    return -1;
  }

  // ---- Streets
  // The street name of the nearest edge within the distance (map units),
  // 8-bit, and into text (length characters; left empty without one).
  virtual const char* StreetNameNear(std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t /*distance*/, WCHAR* text,
                                     int length) {
    if (text != nullptr && length > 0) text[0] = 0;
    return nullptr;
  }
  // The name of the edge's street, 8-bit and into text; none without one.
  virtual const char* GetEdgeStreetName(std::int32_t /*edge*/, WCHAR* /*text*/, int /*length*/) { return nullptr; }
  // The runs of one street along the route.
  virtual int CountRouteStreets() { return 0; }
  virtual int GetRouteStreet(int /*run*/) { return 0; }
  virtual const StreetName* GetRouteStreetName(int /*run*/) { return nullptr; }
  // Metres; -1.0 without a net.
  virtual double GetRouteLength() { return -1.0; }
  // One record per run into out (CountRouteStreets of them); their count.
  virtual int BuildManoeuvres(Manoeuvre* /*out*/) { return -1; }
  virtual int GetStreetCount() { return 0; }
  virtual const StreetName* GetStreetRecord(int /*index*/) { return nullptr; }

  // ---- Edges, jams and options
  // Picks the edge nearest to the point and has the host edit it.
  virtual void EditEdgeAt(std::int32_t /*x*/, std::int32_t /*y*/, double /*distance*/, MapHost* /*host*/) {}
  // Edge i with its values as edited; -1 without edges or for an index
  // outside them.
  virtual int GetEdge(RouteEdge* /*out*/, int /*index*/) { return -1; }
  virtual int GetAvoidJamFlag() { return 0; }
  virtual void SetAvoidJamFlag(int /*avoid*/) {}
  // Which part of the route the node box covers: 0 the whole route.
  virtual void SetNodeBoxMode(int /*mode*/) {}
  // Selects a street run of the route; -1, -1 selects none.
  virtual void SelectRouteStreet(int /*street*/, int /*run*/) {}
  virtual int GetUseJams() { return UseJams; }
  virtual void SetUseJams(int use) { UseJams = use; }
  // Which traffic data is shown: 0 none, 1 towards the centre, 2 from the
  // centre, 3 all.
  virtual int GetJamKind() { return JamKind; }
  virtual void SetJamKind(int kind) { JamKind = kind; }
  // Puts the traffic levels of the jam data onto the edges; 0.
  virtual int ApplyJams() { return 0; }
  virtual void SetJamLimit(int seconds) { JamLimit = seconds; }
  virtual int GetJamLimit() { return JamLimit; }
  // Applies the traffic data when that is due; above 0 when the drawing
  // changed.
  virtual int RefreshJams() { return 0; }
  // The map view that hears of every computed and cleared route (none: no
  // one); not owned.
  virtual void SetListener(MapHost* listener) { Listener = listener; }

  // The engine gives itself and its map-unit factor after the graph step.
  void SetEngine(MapEngine* engine, double factor) {
    Engine = engine;
    LengthFactor = factor;
  }

  // The router's switches.
  std::int32_t CostMode = 0;     // 0 distance, 1 day time, 2 night time, 3 to 6 weights ("Graf_CritMarsh")
  std::int32_t VehicleKind = 0;  // 0 car, 1 lorry, 2 special vehicle ("Graf_TypeTransp")
  std::uint32_t LastJamTime = 0;
  std::int32_t JamKind = 1;       // "Graf_RPShow"
  std::int32_t UseJams = 1;       // "Graf_RPUse"
  std::int32_t JamLimit = 10800;  // seconds, "Graf_RPortTime"
  std::int16_t EditsPending = 0;
  std::int16_t SelectedEdgeShown = 0;
  MapEngine* Engine = nullptr;
  MapHost* Listener = nullptr;
  double LengthFactor = 1.0;  // map units to metres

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
