// The road graph of the route net and the route's ends with their marks.
#include "routing/route_net.h"

#include <cstring>
#include <new>

#include "core/codepage.h"
#include "core/fileutil.h"
#include "core/messages.h"
#include "core/resstring.h"
#include "mapdata/map_engine.h"
#include "platform/text/wstr.h"
#include "res/strings_routing.h"
#include "search/bookmark_store_base.h"
#include "ui/screen_panel_base.h"

namespace {

constexpr int kStartRole = 1;
constexpr int kFinishRole = 2;
constexpr std::int16_t kStartSign = 1027;
constexpr std::int16_t kFinishSign = 1028;
// The bookmark pointer's target: the first 64 bytes of a point record, then
// the role of the records it points at.
constexpr std::size_t kTargetHead = 64;

// For fields of 128 bytes only, as the size is fixed here; a null text empties the field.
void CopyField(char* field, const char* text) { CopyText8(field, text != nullptr ? text : "", 128); }

}  // namespace

RouteNet::RouteNet() : result_(&RoutePoints) {}

RouteNet::~RouteNet() {
  // Unloading saves pending edits first, so destroying the object can write files and show a
  // message, and Engine must still be usable at this point.
  UnloadGraph();
  delete[] attrs_;
}

// ---- The graph

void RouteNet::PublishGraph() {
  // The public fields are plain copies of graph_, so this has to run after each change to it;
  // otherwise readers keep pointers into a file that is no longer mapped.
  NodeCount = graph_.nodeCount;
  Nodes = graph_.nodes;
  EdgeCount = graph_.edgeCount;
  Edges = graph_.edges;
  EdgeAttrs = Nodes != nullptr ? attrs_ : nullptr;
}

void RouteNet::PublishResult() {
  // Needed again whenever the result's entries change, for the same reason as in PublishGraph.
  ResultEntries = result_.entries.data;
  ResultCount = result_.entries.count;
}

void RouteNet::ForgetGraph() {
  // The graph's pointers lead into the mapped file and become invalid with it, so they are cleared
  // and published at once. The counts stay, because SaveGraphEdits still needs them after this
  // call.
  graphFile_.Close();
  graph_.nodes = nullptr;
  graph_.edges = nullptr;
  graph_.names = nullptr;
  PublishGraph();
}

int RouteNet::LoadGraph(const WCHAR* path) {
  // Pending edits of the previous graph are saved here, before graphPath_ is overwritten with the
  // new path.
  UnloadGraph();
  currentRoute_.Reserve(16);
  if (path == nullptr) return -1;
  lstrcpynW(graphPath_, path, 260);
  if (graphFile_.Open(path) != 0 || graphFile_.GetSize() <= 0) {
    UnloadGraph();
    return -1;
  }
  const BYTE* data = graphFile_.DataAt(0);
  const auto size = static_cast<std::size_t>(graphFile_.GetSize());
  if (data == nullptr) {
    UnloadGraph();
    return -1;
  }
  if (size >= 4) std::memcpy(&version_, data, 4);
  // The check fills a local graph, and graph_ stays empty until the attributes are allocated as
  // well, so a failed load publishes nothing.
  RoadGraph checked;
  // A damaged or foreign file stays mapped, unused, until the next unload.
  if (CheckDeviceGraph(data, size, &checked) != 0) return -1;
  // Costs and flags are copied out of the mapped file so that they can be changed; the mapped
  // edges keep their original values. One attribute belongs to each edge, at the same index.
  attrs_ = new (std::nothrow) RouteEdgeAttr[static_cast<std::size_t>(checked.edgeCount)];
  if (attrs_ == nullptr) return -1;
  for (std::int32_t e = 0; e < checked.edgeCount; ++e) {
    const RouteEdge& edge = checked.edges[e];
    RouteEdgeAttr& attr = attrs_[e];
    std::memcpy(attr.costs, edge.costs, sizeof attr.costs);
    attr.flags = edge.flags;
    attr.changed = 0;
    attr.trafficSlot = edge.trafficSlot;
    attr.trafficLevel = 0;
  }
  graph_ = checked;
  loadStatus_ = 0;
  // One past the count marks an end without a node: with 100 nodes the value is 101, outside the
  // range of valid indexes.
  StartNode = FinishNode = graph_.nodeCount + 1;
  PublishGraph();
  return 0;
}

int RouteNet::UnloadGraph() {
  // Saving comes first because it needs the path, the counts and the attributes that the lines
  // below clear.
  if (EditsPending != 0 && graph_.nodes != nullptr && graph_.edges != nullptr && graph_.names != nullptr) {
    if (SaveGraphEdits() == 0) EditsPending = 0;
  }
  ForgetGraph();
  delete[] attrs_;
  attrs_ = nullptr;
  graphPath_[0] = 0;
  version_ = 0;
  graph_ = RoadGraph{};
  std::memset(SelectedEdge, 0, sizeof SelectedEdge);
  avoidJammed_ = 0;
  nodeBoxMode_ = 0;
  StartNode = FinishNode = -1;
  startX_ = startY_ = finishX_ = finishY_ = 0;
  startName_[0] = finishName_[0] = startText_[0] = finishText_[0] = 0;
  loadStatus_ = -1;
  // The result's nodes belong to the graph that is gone.
  result_.Clear();
  PublishResult();
  PublishGraph();
  return 0;
}

int RouteNet::ExportGraph(const WCHAR* path, double factor) {
  if (loadStatus_ != 0 || path == nullptr) return -1;
  // The attributes go along with the graph, so the exported file can carry the edited costs and
  // flags.
  return WriteExchangeGraph(path, graph_, attrs_, style_.Unused, factor);
}

int RouteNet::SaveGraphEdits() {
  if (Engine == nullptr || graph_.nodes == nullptr || graph_.edges == nullptr) {
    ShowError(txt::kCannotSaveRouteNet);
    return -1;
  }
  WCHAR folder[260];
  WCHAR exchange[260];
  lstrcpynW(folder, Engine->DataFolder, 260);
  const std::size_t used = wcslen(folder);
  // The rest of the buffer is passed as the limit: a folder of 20 characters leaves 240 places,
  // terminator included.
  lstrcpynW(folder + used, u"export", static_cast<int>(260 - used));
  if (FileExists(folder) == 0) CreateDir(folder);
  lstrcpynW(exchange, folder, 260);
  const std::size_t at = wcslen(exchange);
  lstrcpynW(exchange + at, u"\\kdf.grf", static_cast<int>(260 - at));
  // The export has to run while the graph is still mapped. Its result is not looked at, so a
  // failed export does not keep the edits from being written.
  ExportGraph(exchange, Engine->InverseScale());

  // The mapping is released before WriteEdgeEdits works on the same path, so the file is not held
  // open by this object meanwhile.
  ForgetGraph();
  // The pointers are gone: nothing reads the graph until it is loaded again.
  loadStatus_ = -1;
  int result = 0;
  if (attrs_ != nullptr) result = WriteEdgeEdits(graphPath_, graph_.nodeCount, graph_.edgeCount, attrs_);
  // The graph is unloaded by now on success and failure alike, and callers have to load it again
  // before using it.
  if (result != 0) {
    ShowError(txt::kCannotSaveRouteNet);
    return -1;
  }
  return 0;
}

int RouteNet::GetRouteState() {
  // A result outranks the ends: 2 with a result, 1 when both ends are set, else 0. An x of 0 means
  // that an end is not set.
  if (result_.Count() >= 1) return 2;
  return startX_ != 0 && finishX_ != 0 ? 1 : 0;
}

int RouteNet::GetEdge(RouteEdge* out, int index) {
  if (out == nullptr || loadStatus_ != 0 || index < 0 || index >= graph_.edgeCount) return -1;
  *out = graph_.edges[index];
  // The mapped edge supplies the fixed fields, and the working copies of costs and flags are laid
  // over it so that the caller sees edited values.
  std::memcpy(out->costs, attrs_[index].costs, sizeof out->costs);
  out->flags = attrs_[index].flags;
  return 0;
}

SearchOptions RouteNet::Options() const {
  SearchOptions options;
  options.costMode = CostMode;
  options.vehicle = VehicleKind;
  options.avoidJammed = avoidJammed_;
  options.useJams = UseJams;
  return options;
}

// ---- The route's ends

void RouteNet::SetStartText(const char* text) { CopyField(startText_, text); }
void RouteNet::SetFinishText(const char* text) { CopyField(finishText_, text); }
void RouteNet::SetStartName(const char* name) { CopyField(startName_, name); }
void RouteNet::SetFinishName(const char* name) { CopyField(finishName_, name); }

void RouteNet::SetRouteStart(const char* name) {
  if (GetLoadStatus() != 0) return;
  // The coordinates must be set before this call. With an x of 0 the start counts as removed, and
  // PlaceMark then deletes its mark.
  if (startX_ != 0) {
    SetStartName(name);
    // The node is found before PlaceMark runs, which reads StartNode to decide where the mark
    // goes.
    StartNode = SnapToNet(startX_, startY_);
  } else {
    StartNode = graph_.nodeCount + 1;
  }
  PlaceMark(kStartRole, name != nullptr);
}

void RouteNet::SetRouteFinish(const char* name) {
  if (GetLoadStatus() != 0) return;
  if (finishX_ != 0) {
    SetFinishName(name);
    FinishNode = SnapToNet(finishX_, finishY_);
  } else {
    FinishNode = graph_.nodeCount + 1;
  }
  // A null name still moves or creates the mark, but leaves the text of an existing mark as it is.
  PlaceMark(kFinishRole, name != nullptr);
}

void RouteNet::PlaceMark(int role, bool named) {
  const bool start = role == kStartRole;
  const std::int32_t x = start ? startX_ : finishX_;
  const std::int32_t y = start ? startY_ : finishY_;
  const std::int32_t node = start ? StartNode : FinishNode;
  BookmarkStoreBase* store = Engine != nullptr ? Engine->Bookmarks.get() : nullptr;
  ScreenPanelBase* arrow = Engine != nullptr ? Engine->ArrowDial.get() : nullptr;
  auto* target = arrow != nullptr ? static_cast<BYTE*>(arrow->GetTarget()) : nullptr;
  // The arrow is followed only if it points at this end; with the arrow on the finish, changing
  // the start leaves it alone.
  const bool arrowOnRole = target != nullptr && static_cast<std::int8_t>(target[kTargetHead]) == role;

  if (x == 0) {
    if (store != nullptr) {
      PointRecordArray& marks = store->Points();
      // Counted downwards, so that removing an entry does not shift the ones still to be checked.
      for (int i = marks.Count() - 1; i >= 0; --i) {
        if (marks.At(i)->role == role) marks.RemoveAt(i);
      }
    }
    // Only the first 8 bytes are cleared. The role byte at offset 64 stays, so the arrow follows
    // again once this end gets a new position.
    if (arrowOnRole) std::memset(target, 0, 8);
    return;
  }
  if (store == nullptr) return;
  PointRecordArray& marks = store->Points();
  PointRecord* mark = nullptr;
  for (int i = 0; i < marks.Count() && mark == nullptr; ++i) {
    // An existing mark of this role is reused, so moving an end does not add a second mark.
    if (marks.At(i)->role == role) mark = marks.At(i);
  }
  if (mark == nullptr) {
    PointRecord fresh;
    PointRecord::Init(&fresh);
    fresh.role = static_cast<std::uint8_t>(role);
    if (marks.Add(&fresh) != 0) return;
    // The changes below have to reach the record in the store, not the local one it was added
    // from.
    mark = marks.At(marks.Count() - 1);
  }
  mark->sign = start ? kStartSign : kFinishSign;
  mark->x = x;
  mark->y = y;
  // The mark sits on the road net when a node was found, while the end keeps the position given:
  // with x at 500 and the node at 512, the mark shows 512 and startX_ stays 500.
  if (ValidNode(node)) {
    mark->x = graph_.nodes[node].x;
    mark->y = graph_.nodes[node].y;
  }
  if (named) {
    ResString text;
    // The mark gets the fixed start or finish text from the resources; the caller's name decides
    // only whether it is written.
    text.Load(start ? txt::kStartMark : txt::kFinishMark);
    CopyText8(mark->name, text.GetAnsi() != nullptr ? text.GetAnsi() : "", sizeof mark->name);
  }
  // Done last, so that the arrow receives the final position and name.
  if (arrowOnRole) std::memcpy(target, mark, kTargetHead);
}

int RouteNet::InsertStartPoint(std::int32_t x, std::int32_t y, const char* name, const char* text) {
  // Clearing the start of an empty route must not create a point. When the route has points, the
  // same call with zeros and null texts resets its start point instead.
  if (x != 0 || y != 0 || name != nullptr || text != nullptr || currentRoute_.Count() > 0) {
    if (RoutePoint* point = currentRoute_.StartPoint()) point->Set(x, y, name, text);
  }
  SetStartX(x);
  SetStartY(y);
  SetStartText(text);
  // Comes after the coordinates, which it reads to find the node and place the mark. The ends are
  // set even if no route point could be made.
  SetRouteStart(name);
  return 0;
}

int RouteNet::AppendFinishPoint(std::int32_t x, std::int32_t y, const char* name, const char* text) {
  if (x != 0 || y != 0 || name != nullptr || text != nullptr || currentRoute_.Count() > 0) {
    // FinishPoint adds a point if the only one already serves as the start, so setting the finish
    // does not overwrite the start.
    if (RoutePoint* point = currentRoute_.FinishPoint()) point->Set(x, y, name, text);
  }
  SetFinishX(x);
  SetFinishY(y);
  SetFinishText(text);
  SetRouteFinish(name);
  return 0;
}

int RouteNet::StartAtFirstPoint() {
  const RoutePoint* point = currentRoute_.At(0);
  // Uses the point already there and inserts nothing; an empty route gives -1 and changes nothing.
  if (point == nullptr) return -1;
  SetStartX(point->x);
  SetStartY(point->y);
  SetStartText(point->text);
  SetRouteStart(point->name);
  currentRoute_.FirstIsStart = 1;
  return 0;
}

int RouteNet::FinishAtLastPoint() {
  // For an empty route the index is -1, for which no point is returned. With a single point, this
  // and StartAtFirstPoint make it both ends.
  const RoutePoint* point = currentRoute_.At(currentRoute_.Count() - 1);
  if (point == nullptr) return -1;
  SetFinishX(point->x);
  SetFinishY(point->y);
  SetFinishText(point->text);
  SetRouteFinish(point->name);
  currentRoute_.LastIsFinish = 1;
  return 0;
}
