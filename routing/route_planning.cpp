// Computing the route of the route net: the legs between the points of a
// route, one search between the route's ends, and the result.
#include <cstring>

#include "core/modal_guard.h"
#include "core/codepage.h"
#include "gps/route_guide_base.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/text/wformat.h"
#include "res/strings_routing.h"
#include "routing/route_net.h"
#include "search/bookmark_store_base.h"

namespace {

constexpr std::int16_t kViaSign = 1046;

}  // namespace

void RouteNet::ClearResult() {
  // The result is emptied before it is published, so what goes out is the empty route. The
  // listener hears 0 here and 1 at the end of CalcRoute.
  result_.Clear();
  PublishResult();
  if (Engine != nullptr && Engine->Guide != nullptr) Engine->Guide->ResetPrompts();
  if (Listener != nullptr) Listener->RouteStatus(0);
}

int RouteNet::ClearRoute() {
  ModalGuard::Enter();
  currentRoute_.FirstIsStart = 0;
  currentRoute_.LastIsFinish = 0;
  currentRoute_.Name[0] = 0;
  currentRoute_.Empty();
  ClearResult();
  ModalGuard::Leave();
  return 0;
}

int RouteNet::ReverseRoute() {
  currentRoute_.Reverse();
  return 0;
}

std::int32_t RouteNet::SnapToNet(std::int32_t x, std::int32_t y) {
  if (loadStatus_ != 0) return graph_.nodeCount + 1;
  return ::SnapToNet(graph_, x, y);
}

int RouteNet::FindRoute(RouteResult* out) {
  // The search runs between StartNode and FinishNode as they stand, so both ends must be set
  // before the call.
  if (out == nullptr || loadStatus_ != 0) return -1;
  // Has to come before the search, which picks its path from the edge values as they are at that
  // moment.
  if (GetUseJams() != 0) ApplyJams();
  return FindPath(graph_, attrs_, Options(), StartNode, FinishNode, out);
}

int RouteNet::CalcRoute(SavedRouteBase* given) {
  ModalGuard::Enter();
  // Null means the current route. An object that is not a SavedRoute casts to null: nothing is
  // computed and the result stays -1, but the guide and the listener are still told.
  SavedRoute* route = given != nullptr ? dynamic_cast<SavedRoute*>(given) : &currentRoute_;
  int result = -1;
  if (route != nullptr) {
    result = RouteViaPoints(route);
    if (result == 0) route->FirstIsStart = route->LastIsFinish = 1;
    // Copied even when routing failed, so the current route holds the points that were asked for.
    if (route != &currentRoute_) currentRoute_.CopyFrom(route);
  }
  if (currentRoute_.Count() == 0) {
    currentRoute_.FirstIsStart = currentRoute_.LastIsFinish = 0;
  } else if (currentRoute_.Count() == 1) {
    currentRoute_.FirstIsStart = 1;
    currentRoute_.LastIsFinish = 0;
    // RouteViaPoints has cleared both ends and returned -1 for a single point; the point is put
    // back as the start, while the result stays -1.
    const RoutePoint* point = currentRoute_.At(0);
    SetStartX(point->x);
    SetStartY(point->y);
    SetStartText(point->text);
    SetRouteStart(point->name);
  }
  if (Engine != nullptr && Engine->Guide != nullptr) Engine->Guide->ResetPrompts();
  if (Listener != nullptr) Listener->RouteStatus(1);
  ModalGuard::Leave();
  return result;
}

int RouteNet::RouteViaPoints(SavedRoute* route) {
  // The old result and both ends go before the count is checked, so a failed call leaves no
  // earlier route behind.
  ClearResult();
  SetStartX(0);
  SetStartY(0);
  SetStartText(nullptr);
  SetRouteStart(nullptr);
  SetFinishX(0);
  SetFinishY(0);
  SetFinishText(nullptr);
  SetRouteFinish(nullptr);
  const std::int32_t n = route->Count();
  if (n < 2) return -1;
  // Room is made once, with a large step, so that joining legs does not grow the arrays by the
  // default step of 5.
  if (result_.entries.capacity == 0) result_.Reserve(1024, 4096);

  auto setStart = [&](const RoutePoint* p) {
    SetStartX(p->x);
    SetStartY(p->y);
    SetStartText(p->text);
    SetRouteStart(p->name);
  };
  auto setFinish = [&](const RoutePoint* p) {
    SetFinishX(p->x);
    SetFinishY(p->y);
    SetFinishText(p->text);
    SetRouteFinish(p->name);
  };
  RouteResult leg;
  std::int32_t lonelyNode = -1;
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    setStart(route->At(i));
    setFinish(route->At(i + 1));
    // Two points on one node: nothing to travel on this leg.
    if (ValidNode(StartNode) && StartNode == FinishNode) {
      lonelyNode = StartNode;
      continue;
    }
    leg.Clear();
    // One failed leg drops the whole route. The node shared by two legs is stored twice: 4, 7, 9
    // and 9, 12 join to 4, 7, 9, 9, 12.
    if (FindRoute(&leg) != 0 || result_.Append(leg) != 0) {
      ClearResult();
      return -1;
    }
  }
  if (result_.Count() == 0 && lonelyNode >= 0) {
    // Every leg stood on one node: the route is that node.
    const RouteNode& node = graph_.nodes[lonelyNode];
    if (result_.entries.Add(RouteNodeEntry{lonelyNode, 0, static_cast<std::int16_t>(NodeEdgeCount(node)), -1}) != 0 ||
        result_.points.Add(IntPoint{node.x, node.y}) != 0) {
      ClearResult();
      return -1;
    }
  }
  PublishResult();
  // The loop leaves the ends of the last leg set; with more than two points they are put back to
  // those of the whole route.
  if (n > 2) {
    setStart(route->At(0));
    setFinish(route->At(n - 1));
  }
  BookmarkStoreBase* store = Engine != nullptr ? Engine->Bookmarks.get() : nullptr;
  if (store != nullptr && n >= 3) {
    char format[32];
    FromWide(txt::kViaPointName, static_cast<int>(sizeof txt::kViaPointName / sizeof(WCHAR)) - 1, format,
             sizeof format);
    // The two ends get no bookmark: with n = 4, points 1 and 2 are marked, and the number goes
    // into the name.
    for (std::int32_t i = 1; i + 1 < n; ++i) {
      PointRecord mark;
      PointRecord::Init(&mark);
      mark.role = 1;
      mark.sign = kViaSign;
      mark.x = route->At(i)->x;
      mark.y = route->At(i)->y;
      FormatText8(mark.name, sizeof mark.name, format, static_cast<int>(i));
      store->Points().Add(&mark);
    }
  }
  return 0;
}
