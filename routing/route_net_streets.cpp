// The route net's route in map terms: its boxes, its streets and
// manoeuvres, the street under a point, editing an edge, and drawing.
#include <climits>
#include <cmath>
#include <cstring>

#include "core/codepage.h"
#include "mapdata/maphost.h"
#include "render/route_draw.h"
#include "routing/route_net.h"
#include "routing/route_streets.h"

namespace {

// A nonzero result goes straight back and the outputs stay untouched. A null output is skipped, so
// a caller may ask for part of the box.
int ScaledBox(int result, const std::int32_t box[4], double factor, double* x1, double* y1, double* x2, double* y2) {
  if (result != 0) return result;
  if (x1 != nullptr) *x1 = box[0] * factor;
  if (y1 != nullptr) *y1 = box[1] * factor;
  if (x2 != nullptr) *x2 = box[2] * factor;
  if (y2 != nullptr) *y2 = box[3] * factor;
  return 0;
}

}  // namespace

int RouteNet::GetRouteBox(std::int32_t* x1, std::int32_t* y1, std::int32_t* x2, std::int32_t* y2) {
  // The box is seeded from the first point, so a route of one point gives a box of zero size. On
  // -1 the outputs keep their values.
  if (GetRouteNodeCount() < 1 || result_.points.count < 1) return -1;
  const IntPoint* p = result_.points.data;
  std::int32_t bx1 = p[0].x, by1 = p[0].y, bx2 = p[0].x, by2 = p[0].y;
  for (std::int32_t i = 1; i < result_.points.count; ++i) {
    if (p[i].x < bx1) bx1 = p[i].x;
    if (p[i].y < by1) by1 = p[i].y;
    if (p[i].x > bx2) bx2 = p[i].x;
    if (p[i].y > by2) by2 = p[i].y;
  }
  if (x1 != nullptr) *x1 = bx1;
  if (y1 != nullptr) *y1 = by1;
  if (x2 != nullptr) *x2 = bx2;
  if (y2 != nullptr) *y2 = by2;
  return 0;
}

int RouteNet::GetRouteExtent(double* x1, double* y1, double* x2, double* y2) {
  std::int32_t box[4] = {0, 0, 0, 0};
  return ScaledBox(GetRouteBox(box, box + 1, box + 2, box + 3), box, LengthFactor, x1, y1, x2, y2);
}

int RouteNet::GetNodeBox(std::int32_t* x1, std::int32_t* y1, std::int32_t* x2, std::int32_t* y2) {
  return RouteNodeBox(result_, nodeBoxMode_, x1, y1, x2, y2);
}

int RouteNet::GetNodeExtent(double* x1, double* y1, double* x2, double* y2) {
  std::int32_t box[4] = {0, 0, 0, 0};
  return ScaledBox(GetNodeBox(box, box + 1, box + 2, box + 3), box, LengthFactor, x1, y1, x2, y2);
}

int RouteNet::IsNearRoute(std::int32_t x, std::int32_t y, std::int32_t distance) {
  // The global qualifier is needed: inside the class the bare name would find this method itself.
  return ::IsNearRoute(result_, x, y, distance);
}

// ---- Streets

const char* RouteNet::GetEdgeStreetName(std::int32_t edge, WCHAR* text, int length) {
  if (loadStatus_ != 0 || edge < 0 || edge >= graph_.edgeCount) return nullptr;
  const StreetName* street = StreetRecord(graph_, graph_.edges[edge].street);
  if (street == nullptr) return nullptr;
  if (text != nullptr && length > 0) {
    // The length is capped at the size of the field, so a name that fills it without a terminator
    // is not read beyond its end.
    ToWide(street->name, static_cast<int>(strnlen(street->name, sizeof street->name)), text, length);
  }
  return street->name;
}

const char* RouteNet::StreetNameNear(std::int32_t x, std::int32_t y, std::int32_t distance, WCHAR* text,
                                         int length) {
  // Emptied first, so that a search without a hit does not leave old text in the buffer.
  if (text != nullptr && length > 0) text[0] = 0;
  std::int32_t nearest = 0, reverse = 0;
  NearestEdges(x, y, distance, &nearest, &reverse);
  if (nearest >= graph_.edgeCount) return nullptr;
  const char* name = GetEdgeStreetName(nearest, text, length);
  // When the first edge has no name, the second one found is tried and its name replaces the text.
  // The result can still be null or an empty string.
  if (name == nullptr || name[0] == 0) name = GetEdgeStreetName(reverse, text, length);
  return name;
}

int RouteNet::CountRouteStreets() { return ::CountRouteStreets(result_); }

int RouteNet::GetRouteStreet(int run) { return RouteStreetOfRun(result_, run); }

const StreetName* RouteNet::GetRouteStreetName(int run) {
  const std::int32_t street = GetRouteStreet(run);
  // -1 has to be caught before the cast, which would turn it into 4294967295.
  return street == -1 ? nullptr : StreetRecord(graph_, static_cast<std::uint32_t>(street));
}

double RouteNet::GetRouteLength() { return RouteLength(result_, LengthFactor); }

int RouteNet::BuildManoeuvres(Manoeuvre* out) {
  if (loadStatus_ != 0) return 0;
  return ::BuildManoeuvres(graph_, result_, out);
}

void RouteNet::SelectRouteStreet(int street, int run) { ::SelectRouteStreet(&result_, street, run); }

// ---- Edges

void RouteNet::NearestEdges(std::int32_t x, std::int32_t y, std::int32_t distance, std::int32_t* e1,
                                std::int32_t* e2) {
  if (loadStatus_ != 0) {
    // edgeCount + 1 lies past each valid index, so the range checks in GetEdgeStreetName,
    // StreetNameNear and EditEdgeAt take it as no edge.
    if (e1 != nullptr) *e1 = graph_.edgeCount + 1;
    if (e2 != nullptr) *e2 = graph_.edgeCount + 1;
    return;
  }
  ::NearestEdges(graph_, x, y, distance, e1, e2);
}

void RouteNet::ClearSelectedEdge() { std::memset(SelectedEdge, 0, sizeof SelectedEdge); }

void RouteNet::EditEdgeAt(std::int32_t x, std::int32_t y, double distance, MapHost* host) {
  // A call made while another edit is still open returns at once. The paths below must reach the
  // reset at the end, or editing stays blocked.
  if (editBusy_ != 0) return;
  editBusy_ = 1;
  // The cast below is defined only for values that fit 32 bits, so the distance is first brought
  // into range: -5 gives 0, 3e9 gives 2147483647, and NaN or infinity gives 0.
  const double clamped = std::isfinite(distance) ? std::fmin(std::fmax(distance, 0.0), 2147483647.0) : 0.0;
  const auto reach = static_cast<std::int32_t>(clamped);
  // Both start as no edge. With a null host they stay so, and the block that uses host is skipped.
  std::int32_t e1 = graph_.edgeCount + 1, e2 = graph_.edgeCount + 1;
  if (host != nullptr) NearestEdges(x, y, reach, &e1, &e2);
  RouteEdge edges[2];
  if (e1 >= 0 && e1 < graph_.edgeCount && GetEdge(&edges[0], e1) == 0) {
    const RouteNode& from = graph_.nodes[edges[0].fromNode];
    const RouteNode& to = graph_.nodes[edges[0].toNode];
    SelectedEdge[0] = from.x;
    SelectedEdge[1] = from.y;
    SelectedEdge[2] = to.x;
    SelectedEdge[3] = to.y;
    SelectedEdgeShown = 0;
    // The host works on copies, and attrs_ is written only after it returns 0. On another result
    // the selected edge stays marked as not shown.
    if (GetEdge(&edges[1], e2) == 0 && host->EditEdge(&edges[0], &edges[1]) == 0) {
      bool changed = false;
      const std::int32_t index[2] = {e1, e2};
      for (int k = 0; k < 2; ++k) {
        RouteEdge fresh;
        if (GetEdge(&fresh, index[k]) != 0) continue;
        const RouteEdge& edited = edges[k];
        // An edge counts as edited when its flags or one of its first three costs differ from the
        // values just read again; an untouched edge is not marked as changed.
        if (edited.flags == fresh.flags && std::memcmp(edited.costs, fresh.costs, 3 * sizeof(std::uint16_t)) == 0) {
          continue;
        }
        // The edit goes into attrs_, which FindRoute passes to the search, so the next route
        // computed takes it into account.
        RouteEdgeAttr& attr = attrs_[index[k]];
        attr.changed = 1;
        std::memcpy(attr.costs, edited.costs, sizeof attr.costs);
        attr.flags = edited.flags;
        changed = true;
      }
      SelectedEdgeShown = 1;
      if (changed) EditsPending = 1;
    }
  }
  editBusy_ = 0;
}

// ---- Drawing

int RouteNet::Draw(CDC* dc, const RouteNetStyle* style, const std::int32_t* clip, const std::int32_t* window,
                       ScreenTransform transform) {
  return DrawRoute(this, dc, style, clip, window, transform);
}

int RouteNet::DrawRotated(CDC* dc, const RouteNetStyle* style, const std::int32_t* clip,
                              const std::int32_t* window, RotatedTransform transform) {
  return DrawRouteRotated(this, dc, style, clip, window, transform);
}
