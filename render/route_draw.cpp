/*
 * Draws a route net onto a device context and supplies the point buffer, line simplification and
 * arrowheads this needs. DrawRoute and DrawRouteRotated wrap their transform in a mapper, work out
 * map units per pixel and hand both to DrawRouteWith. That checks its input and paints in layers,
 * later ones on top: graph, start and finish circles, route line, picked edge, traffic. Arrows on
 * the route follow a simplified copy of the line whose entries remember the index of their source
 * point. Pens and brushes live for one drawing and must be deselected before they are deleted.
 */
#include "render/route_draw.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "mapdata/map_engine.h"
#include "routing/route_net_base.h"

// ---------------------------------------------------------------------------
// Point buffer

int PointBuffer::Allocate(std::int32_t n, std::int32_t step) {
  Free();
  // The old contents are already gone when a negative n is refused. With n = 0 no block is made,
  // and the first Add grows the buffer by step.
  if (n < 0) return 1;
  if (n > 0) {
    data_ = static_cast<PointEntry*>(std::calloc(static_cast<std::size_t>(n), sizeof(PointEntry)));
    if (data_ == nullptr) return 1;
  }
  capacity_ = n;
  step_ = step;
  return 0;
}

// The new capacity is count plus step, so a full buffer of 4 with step 2 grows to 6. A step below
// 1 makes the size fixed. The old block is freed after the copy, so a failure leaves the entries
// intact.
int PointBuffer::Grow() {
  if (step_ < 1 || count_ > std::numeric_limits<std::int32_t>::max() - step_) return 1;
  const std::int32_t capacity = count_ + step_;
  auto* block = static_cast<PointEntry*>(std::calloc(static_cast<std::size_t>(capacity), sizeof(PointEntry)));
  if (block == nullptr) return 1;
  if (count_ > 0) std::memcpy(block, data_, sizeof(PointEntry) * static_cast<std::size_t>(count_));
  std::free(data_);
  data_ = block;
  capacity_ = capacity;
  return 0;
}

// A null entry still takes a slot, holding the zeros calloc left there. The entry must not point
// into this buffer, because Grow frees the old block before the copy is made.
int PointBuffer::Add(const PointEntry* entry) {
  if (count_ >= capacity_ && Grow() != 0) return 1;
  if (entry != nullptr) data_[count_] = *entry;
  ++count_;
  return 0;
}

void PointBuffer::Free() {
  if (data_ == nullptr) return;
  std::free(data_);
  data_ = nullptr;
  count_ = 0;
  capacity_ = 0;
  // The buffer can be used again after this: the next Add allocates room for 5 entries.
  step_ = 5;
}

int PointBuffer::FindBySource(std::int32_t s) const {
  for (std::int32_t i = 0; i < count_; ++i) {
    if (data_[i].source == s) return i;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Distances

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

std::int32_t Clamp32(std::int64_t v) {
  if (v > kInt32Max) return static_cast<std::int32_t>(kInt32Max);
  if (v < kInt32Min) return static_cast<std::int32_t>(kInt32Min);
  return static_cast<std::int32_t>(v);
}

// The lowest 64-bit value must not come in, as its negation overflows; differences of 32-bit
// coordinates stay far from it.
std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

}  // namespace

// Approximates the length without a square root, as a third of x + y + 2 * max. For (3, 4) this
// gives 15 / 3 = 5, and for (10, 10) it gives 13 where the true length is about 14.1. It is zero
// only when both parts are.
std::int64_t OctagonalLength(std::int64_t a, std::int64_t b) {
  const std::int64_t x = Abs64(a);
  const std::int64_t y = Abs64(b);
  return (x + y + 2 * (x > y ? x : y)) / 3;
}

std::int64_t OctagonalDistance(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  return OctagonalLength(x1 - x0, y1 - y0);
}

// ---------------------------------------------------------------------------
// Simplification

int SimplifyPolyline(const IntPoint* points, std::int32_t n, PointBuffer* out, std::int32_t tolerance) {
  if (points == nullptr || n <= 0 || out == nullptr) return -1;
  const std::int64_t T = Abs64(tolerance);
  const std::int64_t endT = (T * 4) / 3;
  // Chords ending in the first or last few points get the wider tolerance.
  std::int64_t h = (8 * static_cast<std::int64_t>(n)) / 100;
  // For n = 50, h = 4 and e = 46, so chords ending at points 4 to 45 use T and the others a third
  // more. For n = 200, h is capped at 8 and e is 184.
  if (h < 1) h = 1;
  if (h > 8) h = 8;
  std::int64_t e = (92 * static_cast<std::int64_t>(n)) / 100;
  if (e <= 0) {
    e = n - 1;
  } else if (h > n - 8) {
    h = n - 8;
  }

  PointEntry first{points[0].x, points[0].y, 0};
  if (out->Add(&first) != 0) return -1;
  std::int32_t k = 0;
  std::int64_t lastT = T;
  // Here k is the last kept point and i the end of the chord under test. The chord starts two
  // points on, since neighbours have nothing between them to test.
  std::int32_t i = 2;
  while (i < n) {
    const std::int64_t kx = points[k].x;
    const std::int64_t ky = points[k].y;
    const std::int64_t dx = points[i].x - kx;
    const std::int64_t dy = points[i].y - ky;
    const std::int64_t L = OctagonalLength(dx, dy);
    // The line has come back to the kept point. Such a chord has no direction and would divide by
    // zero below, so a longer one is tried.
    if (L == 0) {
      ++i;
      continue;
    }
    const std::int64_t t = (h <= i && i < e) ? T : endT;
    lastT = t;
    IntRect box{points[k].x, points[k].y, points[i].x, points[i].y};
    NormalizeBounds(&box);
    // The offsets below measure distance across the chord's line and miss a point lying far beyond
    // either end; this widened box catches it.
    InflateBounds(&box, Clamp32(t));

    std::int64_t S = 0;
    std::int64_t A = 0;
    std::int32_t j = k + 1;
    for (; j < i; ++j) {
      const std::int32_t xj = points[j].x;
      const std::int32_t yj = points[j].y;
      if (xj < box.x1 || xj > box.x2 || yj < box.y1 || yj > box.y2) break;
      // The cross product over the chord length gives the signed offset. For the chord (0, 0) to
      // (10, 0) and the point (5, 3), c = 30, L = 10 and o = 3. With t = 4 the point passes, but a
      // second one like it brings the sum S to 6 and breaks the chord.
      const std::int64_t c = (yj - ky) * dx - (xj - kx) * dy;
      if (c == 0) continue;  // on the chord
      const std::int64_t o = c / L;
      if (o <= -t || o >= t) break;
      S += o;
      if (S <= -t || S >= t) break;
      A += Abs64(o);
      // S adds signed offsets and A their sizes, so the two agree as long as no offsets of
      // opposite sign have met. From the seventh point on this ends a chord along a shallow bend
      // that stays within the tolerance.
      if (j - k >= 7 && Abs64(S) == A) break;  // every offset on one side
    }
    if (j >= i) {
      ++i;  // the chord holds: try a longer one
      continue;
    }
    // The point that failed the test is kept, not the one before the chord's end. As j is at least
    // k + 1, the search moves forward each time and the sources rise.
    PointEntry kept{points[j].x, points[j].y, j};
    if (out->Add(&kept) != 0) return -1;
    k = j;
    i = j + 2;
  }

  const PointEntry* last = out->At(out->Count() - 1);
  const IntPoint& end = points[n - 1];
  // An end closer to the last kept point than the last tolerance used is left out, so the
  // simplified line may stop short of the real one.
  if (OctagonalDistance(last->x, last->y, end.x, end.y) >= lastT) {
    PointEntry tail{end.x, end.y, n - 1};
    if (out->Add(&tail) != 0) return -1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Arrowheads

namespace {

// A wing point: tip minus trunc(v * -length) on each axis.
POINT Wing(std::int32_t x, std::int32_t y, double vx, double vy, double length) {
  return POINT{Clamp32(static_cast<std::int64_t>(x) - trunc32(vx * -length)),
               Clamp32(static_cast<std::int64_t>(y) - trunc32(vy * -length))};
}

// The two wings of a head on (x1, y1) whose unit vector back along the
// segment is (ux, uy), at the angle with cosine c and sine s.
void Wings(std::int32_t x1, std::int32_t y1, double ux, double uy, double c, double s, POINT* a, POINT* b) {
  *a = Wing(x1, y1, ux * c - uy * s, uy * c + ux * s, 15.0);
  *b = Wing(x1, y1, uy * s + ux * c, uy * c - ux * s, 15.0);
}

}  // namespace

// Fills a triangle with its tip at (x1, y1), using the pen and brush selected in the DC. From (0,
// 0) to (100, 0) the unit vector back is (-1, 0) and the wings land on (86, -5) and (86, 5). A
// segment of zero length has no direction and gives FALSE.
BOOL ArrowHead(CDC* dc, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  if (dc == nullptr || dc->GetSafeHdc() == nullptr) return FALSE;
  const double dx = static_cast<double>(x1) - x0;
  const double dy = static_cast<double>(y1) - y0;
  const double square = dx * dx + dy * dy;
  if (!(square > 0.0)) return FALSE;
  const double r = 1.0 / std::sqrt(square);
  const double ux = (static_cast<double>(x0) - x1) * r;
  const double uy = (static_cast<double>(y0) - y1) * r;
  POINT p[4];
  Wings(x1, y1, ux, uy, 0.9397, 0.342, &p[0], &p[2]);
  p[1] = POINT{x1, y1};
  p[3] = p[0];
  return ::Polygon(dc->GetSafeHdc(), p, 4);
}

// ---------------------------------------------------------------------------
// Route and graph

namespace {

// Both mappers are called the same way, so the drawing templates below serve either transform.
struct NorthUpMapper {
  ScreenTransform t;
  POINT operator()(std::int32_t x, std::int32_t y) const { return t.Map(x, y); }
};

struct HeadingUpMapper {
  RotatedTransform t;
  POINT operator()(std::int32_t x, std::int32_t y) const { return ApplyRotatedTransform(t, x, y); }
};

// Map units per pixel from the pixel distance that 1000 map units cover on
// one axis; a distance below one pixel counts as one.
double UnitsPerPixel(std::int64_t pixels) {
  if (pixels < 0) pixels = -pixels;
  // If 1000 units cover 250 pixels the result is 4. The floor of one pixel avoids dividing by zero
  // and caps the result at 1000.
  if (pixels < 1) pixels = 1;
  return 1000.0 / static_cast<double>(pixels);
}

// A pen or brush made for one drawing and deleted after it.
class OwnedObject {
 public:
  // The object may be null after a failed creation; Select and Restore then leave the DC as it is.
  // It must be deselected before this goes out of scope.
  explicit OwnedObject(HGDIOBJ object) : object_(object) {}
  ~OwnedObject() {
    if (object_ != nullptr) DeleteObject(object_);
  }
  OwnedObject(const OwnedObject&) = delete;
  OwnedObject& operator=(const OwnedObject&) = delete;
  HGDIOBJ get() const { return object_; }

 private:
  HGDIOBJ object_;
};

// Selects the object and gives what it replaced (none when nothing was
// selected).
HGDIOBJ Select(HDC hdc, const OwnedObject& object) {
  return object.get() != nullptr ? SelectObject(hdc, object.get()) : nullptr;
}
void Restore(HDC hdc, HGDIOBJ previous) {
  if (previous != nullptr) SelectObject(hdc, previous);
}

void Line(HDC hdc, POINT a, POINT b) {
  MoveToEx(hdc, a.x, a.y, nullptr);
  LineTo(hdc, b.x, b.y);
}

bool Inside(const std::int32_t* window, const RouteNode& node) {
  return window[0] < node.x && node.x < window[2] && window[1] < node.y && node.y < window[3];
}

// The node's edges as the drawing reads them: the low 16 bits, signed.
int NodeEdgeCount(const RouteNode& node) {
  // A stored count of 0x10003 reads as 3, and 0xFFFF reads as -1, for which the edge loops do not
  // run.
  return static_cast<std::int16_t>(static_cast<std::uint32_t>(node.edgeCount) & 0xFFFFu);
}

// The index of edge k of the node, or -1 when it lies outside the edges.
std::int32_t EdgeIndex(const RouteNetBase& net, const RouteNode& node, int k) {
  const std::int64_t e = static_cast<std::int64_t>(node.firstEdge) + k;
  return e >= 0 && e < net.EdgeCount ? static_cast<std::int32_t>(e) : -1;
}

bool ValidNode(const RouteNetBase& net, std::int64_t index) { return index >= 0 && index < net.NodeCount; }

// Graph edges in two passes: every edge (arrowhead where it may be driven),
// then the jammed ones over them.
template <class Mapper>
void DrawGraph(RouteNetBase* net, CDC* dc, const RouteNetStyle& style, const std::int32_t* window, const Mapper& map,
               const OwnedObject& edgePen, const OwnedObject& jamPen) {
  HDC hdc = dc->GetSafeHdc();
  OwnedObject edgeBrush(CreateSolidBrush(style.EdgeColour));
  OwnedObject jamBrush(CreateSolidBrush(style.JammedColour));
  if (net->Nodes == nullptr) return;
  // The second pass goes over the whole net again so that no ordinary edge drawn later can cover a
  // jammed one.
  for (int pass = 1; pass <= 2; ++pass) {
    const HGDIOBJ oldPen = Select(hdc, pass == 1 ? edgePen : jamPen);
    const HGDIOBJ oldBrush = Select(hdc, pass == 1 ? edgeBrush : jamBrush);
    for (std::int32_t n = 0; n < net->NodeCount; ++n) {
      const RouteNode& node = net->Nodes[n];
      // Only the start node is tested: an edge leaving the window is drawn whole, while one coming
      // in from a node outside is skipped.
      if (!Inside(window, node)) continue;
      const int count = NodeEdgeCount(node);
      for (int k = 0; k < count; ++k) {
        const std::int32_t e = EdgeIndex(*net, node, k);
        if (e < 0) continue;
        RouteEdge edge;
        if (net->GetEdge(&edge, e) != 0) continue;
        const std::int32_t target = edge.toNode;
        if (!ValidNode(*net, target)) continue;
        const bool jammed = (edge.flags & 2) != 0;
        if (pass == 2 && !jammed) continue;
        const POINT a = map(node.x, node.y);
        const POINT b = map(net->Nodes[target].x, net->Nodes[target].y);
        Line(hdc, a, b);
        if (pass == 2 || (edge.flags & 1) != 0) ArrowHead(dc, a.x, a.y, b.x, b.y);
      }
    }
    Restore(hdc, oldBrush);
    Restore(hdc, oldPen);
  }
}

void NodeCircle(HDC hdc, POINT p) {
  const std::int64_t x = p.x;
  const std::int64_t y = p.y;
  Ellipse(hdc, Clamp32(x - 3), Clamp32(y - 3), Clamp32(x + 3), Clamp32(y + 3));
}

// The route as a full polyline; arrows stand on the simplified line, at
// least 31 octagonal pixels apart.
template <class Mapper>
void DrawRouteLine(RouteNetBase* net, CDC* dc, const RouteNetStyle& style, const Mapper& map, double ux, double uy,
                   const OwnedObject& routePen, const OwnedObject& secondPen) {
  const IntPoint* points = net->RoutePoints.data;
  std::int32_t n = net->GetResultNodeCount();
  if (points == nullptr || n <= 0) return;
  // The result count and the stored points are separate, so the smaller of the two bounds the loop
  // below.
  if (n > net->RoutePoints.count) n = net->RoutePoints.count;
  if (n <= 0) return;
  HDC hdc = dc->GetSafeHdc();
  OwnedObject routeBrush(CreateSolidBrush(style.RouteColour));
  OwnedObject secondBrush(CreateSolidBrush(style.SecondRouteColour));
  const HGDIOBJ oldPen = Select(hdc, routePen);
  const HGDIOBJ oldBrush = Select(hdc, routeBrush);
  bool routePair = true;

  POINT lastArrow = map(points[0].x, points[0].y);
  PointBuffer kept;
  // The tolerance comes to about 12 pixels: at 4 units per pixel on both axes it is 8 * 7.5 * 0.8
  // = 48 map units. If the buffer cannot be had, kept stays empty and the route is drawn without
  // arrows.
  if (kept.Allocate(n, 1024) == 0) {
    SimplifyPolyline(points, n, &kept, trunc32((uy + ux) * 7.5 * 0.8));
  }
  // The kept sources rise along the line, so the entry of point i is found
  // by walking forward from the last one.
  std::int32_t cursor = 0;
  for (std::int32_t i = 1; i < n; ++i) {
    // The mark of entry i decides the colours of the segment ending at point i.
    const bool marked = net->ResultEntries != nullptr && i < net->ResultCount && net->ResultEntries[i].mark != 0;
    if (marked && routePair) {
      // What these calls replace is ignored, because oldPen and oldBrush already hold the objects
      // to put back at the end.
      Select(hdc, secondPen);
      Select(hdc, secondBrush);
      routePair = false;
    } else if (!marked && !routePair) {
      Select(hdc, routePen);
      Select(hdc, routeBrush);
      routePair = true;
    }
    Line(hdc, map(points[i - 1].x, points[i - 1].y), map(points[i].x, points[i].y));
    if (style.ShowArrows == 0) continue;
    while (cursor < kept.Count() && kept.At(cursor)->source < i) ++cursor;
    // j is the entry made from point i, or -1 if the simplification dropped that point. An arrow
    // also needs the entry before it, for its direction.
    const std::int32_t j = cursor < kept.Count() && kept.At(cursor)->source == i ? cursor : -1;
    if (j - 1 < 0 || j >= kept.Count()) continue;
    const PointEntry* from = kept.At(j - 1);
    const PointEntry* to = kept.At(j);
    const POINT a = map(from->x, from->y);
    const POINT b = map(to->x, to->y);
    // Measured from the last arrow drawn, or from the route's start, so skipped stretches add up:
    // on a straight line with kept points 20 pixels apart, the first gets no arrow and the second,
    // at 40, does.
    if (OctagonalDistance(lastArrow.x, lastArrow.y, b.x, b.y) > 30) {
      ArrowHead(dc, a.x, a.y, b.x, b.y);
      lastArrow = b;
    }
  }
  Restore(hdc, oldBrush);
  Restore(hdc, oldPen);
}

// Roads with traffic data, level 2 and 3 in their two colours, with a
// direction triangle at the target end of segments longer than 30 pixels.
template <class Mapper>
void DrawTraffic(RouteNetBase* net, CDC* dc, const RouteNetStyle& style, const std::int32_t* window, const Mapper& map,
                 int kind) {
  if (net->Nodes == nullptr || net->Edges == nullptr || net->EdgeAttrs == nullptr) return;
  HDC hdc = dc->GetSafeHdc();
  OwnedObject pen1(CreatePen(PS_SOLID, style.TrafficWidth, style.TrafficColour1));
  OwnedObject pen2(CreatePen(PS_SOLID, style.TrafficWidth, style.TrafficColour2));
  OwnedObject brush1(CreateSolidBrush(style.TrafficColour1));
  OwnedObject brush2(CreateSolidBrush(style.TrafficColour2));
  // The pen is chosen per edge inside the loop, so the one to restore is fetched here instead of
  // being taken from a first Select.
  const HGDIOBJ oldPen = GetCurrentObject(hdc, OBJ_PEN);
  const HGDIOBJ oldBrush = Select(hdc, brush1);
  for (std::int32_t n = 0; n < net->NodeCount; ++n) {
    const RouteNode& node = net->Nodes[n];
    if (!Inside(window, node)) continue;
    const int count = NodeEdgeCount(node);
    for (int k = 0; k < count; ++k) {
      const std::int32_t e = EdgeIndex(*net, node, k);
      if (e < 0) continue;
      const std::int32_t target = net->Edges[e].toNode;
      if (!ValidNode(*net, target)) continue;
      const RouteEdgeAttr& attr = net->EdgeAttrs[e];
      const int level = attr.trafficLevel;
      const int side = attr.trafficSlot % 2;
      // Kind 1 shows even slots, kind 2 odd ones and kind 3 both. An edge with level 2 and slot 5
      // has side 1, so it appears for kinds 2 and 3.
      const bool shown = level > 0 && (kind == 3 || (kind == 1 && side == 0) || (kind == 2 && side == 1));
      // Only levels 2 and 3 have a colour.
      if (!shown || (level != 2 && level != 3)) continue;
      Select(hdc, level == 2 ? pen1 : pen2);
      const POINT a = map(node.x, node.y);
      const POINT b = map(net->Nodes[target].x, net->Nodes[target].y);
      Line(hdc, a, b);
      const double dx = static_cast<double>(a.x) - b.x;
      const double dy = static_cast<double>(a.y) - b.y;
      const double length = std::sqrt(dx * dx + dy * dy);
      // Leaves room for a triangle whose sides are about 15 pixels long, and also keeps a zero
      // length out of the divisions below.
      if (!(length > 30.0)) continue;
      POINT corner[3];
      Wings(b.x, b.y, dx / length, dy / length, 0.939, 0.342, &corner[0], &corner[2]);
      corner[1] = b;
      Select(hdc, level == 2 ? brush1 : brush2);
      Polygon(hdc, corner, 3);
    }
  }
  Restore(hdc, oldBrush);
  Restore(hdc, oldPen);
}

template <class Mapper>
int DrawRouteWith(RouteNetBase* net, CDC* dc, const RouteNetStyle* style, const std::int32_t* window, const Mapper& map,
                  double ux, double uy) {
  if (net == nullptr || dc == nullptr || dc->GetSafeHdc() == nullptr || style == nullptr || window == nullptr) {
    return -1;
  }
  if (net->GetLoadStatus() != 0) return -1;
  // Subtracting in 64 bits keeps extreme corners from overflowing. An empty or reversed window
  // gives -1 before anything is drawn.
  if (static_cast<std::int64_t>(window[2]) - window[0] <= 0 || static_cast<std::int64_t>(window[3]) - window[1] <= 0) {
    return -1;
  }
  HDC hdc = dc->GetSafeHdc();
  const HGDIOBJ originalPen = GetCurrentObject(hdc, OBJ_PEN);
  const HGDIOBJ originalBrush = GetCurrentObject(hdc, OBJ_BRUSH);
  OwnedObject edgePen(CreatePen(PS_SOLID, style->EdgeWidth, style->EdgeColour));
  OwnedObject jamPen(CreatePen(PS_SOLID, style->JammedWidth, style->JammedColour));
  OwnedObject selectedPen(CreatePen(PS_SOLID, style->SelectedWidth, style->SelectedColour));
  OwnedObject routePen(CreatePen(PS_SOLID, style->RouteWidth, style->RouteColour));
  OwnedObject secondPen(CreatePen(PS_SOLID, style->SecondRouteWidth, style->SecondRouteColour));
  // The node circles are drawn with this pen; DrawGraph puts it back after each of its passes.
  Select(hdc, routePen);

  if (net->GraphShown == 1) DrawGraph(net, dc, *style, window, map, edgePen, jamPen);

  if (net->Nodes != nullptr) {
    if (ValidNode(*net, net->StartNode)) {
      const RouteNode& node = net->Nodes[net->StartNode];
      NodeCircle(hdc, map(node.x, node.y));
    }
    if (ValidNode(*net, net->FinishNode)) {
      const RouteNode& node = net->Nodes[net->FinishNode];
      NodeCircle(hdc, map(node.x, node.y));
    }
  }

  DrawRouteLine(net, dc, *style, map, ux, uy, routePen, secondPen);

  const std::int32_t* picked = net->SelectedEdge;
  // A zero x at either end counts as no picked edge.
  if (net->GraphShown == 1 && picked[0] != 0 && picked[2] != 0) {
    Select(hdc, selectedPen);
    const POINT a = map(picked[0], picked[1]);
    const POINT b = map(picked[2], picked[3]);
    Line(hdc, a, b);
    OwnedObject brush(CreateSolidBrush(style->SelectedColour));
    const HGDIOBJ oldBrush = Select(hdc, brush);
    ArrowHead(dc, a.x, a.y, b.x, b.y);
    // The brush ends with this block, so it has to be deselected here and not with the others at
    // the end.
    Restore(hdc, oldBrush);
  }

  const int kind = net->GetJamKind();
  if (kind > 0) DrawTraffic(net, dc, *style, window, map, kind);

  // Nothing made here stays selected when it is deleted.
  Restore(hdc, originalPen);
  Restore(hdc, originalBrush);
  return 0;
}

}  // namespace

int DrawRoute(RouteNetBase* net, CDC* dc, const RouteNetStyle* style, const std::int32_t* /*clip*/,
              const std::int32_t* window, ScreenTransform transform) {
  const NorthUpMapper map{transform};
  // Taking the mapped origin away removes the offset: a scale of 0.25 with offset 10 gives 260 -
  // 10 = 250 pixels, so 4 units per pixel.
  const double ux = UnitsPerPixel(static_cast<std::int64_t>(trunc32(1000.0 * transform.XScale + transform.XOffset)) -
                                  trunc32(transform.XOffset));
  const double uy = UnitsPerPixel(static_cast<std::int64_t>(trunc32(1000.0 * transform.YScale + transform.YOffset)) -
                                  trunc32(transform.YOffset));
  return DrawRouteWith(net, dc, style, window, map, ux, uy);
}

int DrawRouteRotated(RouteNetBase* net, CDC* dc, const RouteNetStyle* style, const std::int32_t* /*clip*/,
                     const std::int32_t* window, RotatedTransform transform) {
  const HeadingUpMapper map{transform};
  const POINT p0 = map(0, 0);
  const POINT p1 = map(1000, 1000);
  const std::int64_t dx = static_cast<std::int64_t>(p1.x) - p0.x;
  const std::int64_t dy = static_cast<std::int64_t>(p1.y) - p0.y;
  double ux = UnitsPerPixel(dx);
  double uy = UnitsPerPixel(dy);
  // Turned onto one screen axis (a heading near a multiple of 45 degrees) the
  // other axis gives no scale: take both from the diagonal's length instead.
  if (dx == 0 || dy == 0) {
    // The diagonal of a 1000 by 1000 square is about 1414 units. Turned by 45 degrees at scale 1
    // it maps to roughly (0, 1414), and dividing the two lengths gives about 1 for both axes. A
    // diagonal shorter than a pixel gives 1000, the same cap as in UnitsPerPixel.
    const double length = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
    ux = uy = length >= 1.0 ? 1000.0 * std::sqrt(2.0) / length : 1000.0;
  }
  return DrawRouteWith(net, dc, style, window, map, ux, uy);
}

int DrawRouteOverlay(MapEngine* engine, CDC* dc, const std::int32_t* window, ScreenTransform transform,
                     const std::int32_t* clip) {
  // Having no engine or no route net is not an error: nothing is drawn and the result is still 0.
  // The engine keeps ownership of the net.
  if (engine == nullptr || engine->Routes == nullptr) return 0;
  RouteNetBase* net = engine->Routes.get();
  net->Draw(dc, net->GetNetStyle(), clip, window, transform);
  return 0;
}
