// A computed route in terms of streets and geometry: its length, its runs
// of one street, the selection of a run, the box of its nodes, the
// manoeuvres from one street into the next, the nearest edge to a map point
// and whether a point lies near the route.
//
// A run is a maximal sequence of consecutive route entries with the same
// street; runs are numbered from 0 along the route.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "routing/graph_files.h"
#include "routing/route_net_base.h"

class RouteResult;

// Sum of the straight distances between consecutive points, times factor;
// 0.0 without points.
double RouteLength(const RouteResult& result, double factor);
// 0 without entries.
std::int32_t CountRouteStreets(const RouteResult& result);
// The street of run k, of the last run for k beyond it; -1 without entries
// or for k below 0.
std::int32_t RouteStreetOfRun(const RouteResult& result, std::int32_t k);
// From the second entry on: the selection flag is 1 for the entries of run k
// that have the street, else 0.
void SelectRouteStreet(RouteResult* result, std::int32_t street, std::int32_t k);
// The box by mode: 0 all points; 1 the points of every selected entry and
// of the entry before each; 2 ±100 units around the point before the first
// selected entry. Minima start at the largest i32 and maxima at 0. 0, or -1
// with fewer than 2 entries, nothing selected or another mode.
int RouteNodeBox(const RouteResult& result, int mode, std::int32_t* x1, std::int32_t* y1, std::int32_t* x2,
                 std::int32_t* y2);
// One record per run (CountRouteStreets of them) into out, which holds at
// least that many; returns the count.
std::int32_t BuildManoeuvres(const RoadGraph& graph, const RouteResult& result, Manoeuvre* out);
// The side of the turn at b on the way from a through b to c: 0 when nearly
// straight (cosine above 0.995), 1 for a positive cross product, -1 for the
// others, a U-turn and a point repeated included.
int TurnSign(IntPoint a, IntPoint b, IntPoint c);

// The edge nearest to the point, closer than distance to the line through
// it with the foot of the perpendicular strictly between its nodes (the
// first of equals in node and edge order), and the edge back along it; each
// edge count + 1 when there is none.
void NearestEdges(const RoadGraph& graph, std::int32_t x, std::int32_t y, std::int32_t distance, std::int32_t* e1,
                  std::int32_t* e2);
// 1 when the point lies closer than distance to a point of the route, or
// along a leg closer than 150 units to it (the fixed band of the route's
// corridor, whatever the distance) with the foot strictly inside the leg;
// 0 otherwise and with fewer than 2 points.
int IsNearRoute(const RouteResult& result, std::int32_t x, std::int32_t y, std::int32_t distance);
