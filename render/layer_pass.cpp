#include "render/layer_pass.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

#include "core/map_object_record.h"
#include "mapdata/bitset.h"
#include "mapdata/layer_data.h"
#include "mapdata/layer_record.h"
#include "mapdata/map_config.h"
#include "mapdata/map_engine.h"
#include "mapdata/object_iter.h"
#include "platform/gdi/gdi_surface.h"
#include "render/band_pool.h"
#include "render/label_cache.h"
#include "render/layer_style.h"
#include "render/map_renderer.h"
#include "render/map_renderer_base.h"
#include "render/point_signs.h"

namespace {

bool Cancelled(const std::uint8_t* cancel) { return cancel != nullptr && *cancel != 0; }

std::int32_t Saturate(std::int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

std::int32_t Divisor(const MapConfig& config, double mmPerPixel, double zoom) {
  const double v = static_cast<double>(config.ScaleNumber) * mmPerPixel * zoom * 0.001 *
                   static_cast<double>(config.ScaleFactor) * 10.0;
  const std::int32_t e = trunc32(v);
  return e < 1 ? 1 : e;
}

// A record names its object when its length byte is set and the text lies
// inside the file.
bool HasName(const BYTE* record, std::size_t avail) {
  return record != nullptr && avail > 0 && record[0] != 0 && GetRecordTail(record, avail) != nullptr;
}

bool InOrthoLayers(const MapEngine* engine, std::int32_t id) {
  for (std::int32_t entry : engine->OrthoLayerIds) {
    if (entry == id) return true;
  }
  return false;
}

// The objects of one layer, through the spatial index of the window or in
// file order. Both walks must accept the layer for it to be drawn.
class LayerWalk {
 public:
  LayerWalk(ObjectIterator* iterator, bool byWindow) : iterator_(iterator), byWindow_(byWindow) {}

  bool Begin(LayerData* data, const std::int32_t* window) {
    if (iterator_->Begin(data, window[0], window[1], window[2], window[3]) < 0) return false;
    return file_.Begin(data) == 0;
  }
  const BYTE* Next(ObjectId* id, IntRect* box) {
    return byWindow_ ? iterator_->NextInWindow(id, box) : file_.Next(id, box);
  }

 private:
  ObjectIterator* iterator_;
  LayerObjectWalk file_;
  bool byWindow_;
};

void CopyProgress(CDC* dc, CDC* progress, const RECT& clip, int x, int y) {
  if (progress != nullptr) BlitDC(dc, progress, x, y, clip.left, clip.top, clip.right, clip.bottom);
}

IntRect WindowRect(const std::int32_t* window) { return IntRect{window[0], window[1], window[2], window[3]}; }

// The layer's sign while the zoom lies in its sign range, else -1 (plain
// pixels).
int SignCodeAt(const LayerRecord* record, double zoom) {
  return LayerRangeHolds(record, kLevelSigns, zoom) ? record->SignCode : -1;
}

bool ListsAgree(const MapEngine* engine) { return engine->Layers.Count() == engine->LayerDataList.Count(); }

}  // namespace

bool LayerRangeHolds(const LayerRecord* record, int kind, double zoom) {
  if (record == nullptr || kind < 0 || kind > 3) return false;
  return static_cast<double>(record->OnLevels[kind]) <= zoom && zoom < static_cast<double>(record->OffLevels[kind]);
}

void ObjectExtentDivisors(const MapConfig& config, CDC* dc, double zoom, std::int32_t* ex, std::int32_t* ey) {
  if (ex != nullptr) *ex = Divisor(config, GetMmPerPixelX(dc), zoom);
  if (ey != nullptr) *ey = Divisor(config, GetMmPerPixelY(dc), zoom);
}

void ObjectPixelSize(const IntRect& bounds, std::int32_t ex, std::int32_t ey, int* width, int* height) {
  const std::int64_t dx = ex < 1 ? 1 : ex;
  const std::int64_t dy = ey < 1 ? 1 : ey;
  if (width != nullptr) *width = Saturate((static_cast<std::int64_t>(bounds.x2) - bounds.x1) * 10 / dx);
  if (height != nullptr) *height = Saturate((static_cast<std::int64_t>(bounds.y2) - bounds.y1) * 10 / dy);
}

namespace {

std::atomic<int> gBands{0};
// The objects the last pass met: a pass that met few is not worth the bands'
// set-up (the next view is much like the last).
std::atomic<std::size_t> gLastObjects{0};
constexpr std::size_t kFewObjects = 4000;

// One object of the layer's walk in the layer's style, or in the marked
// objects' style (marked), after which the layer's style is back.
void DrawOneObject(MapRendererBase* renderer, CDC* dc, const ScreenTransform& transform, const RECT& clip,
                   const IntRect& view, LayerRecord* record, LayerRecord* marked, const BYTE* object,
                   std::size_t avail, const IntRect& box, int sign, int width, int height) {
  const auto* head = reinterpret_cast<const MapObjectRecord*>(object);
  if (marked == nullptr) {
    renderer->DrawObject(dc, 0, transform, clip, 0, record->FillColour, head, avail, box, view, record, sign, width,
                         height);
    return;
  }
  renderer->SelectLayerStyle(dc, nullptr);
  renderer->SelectLayerStyle(dc, marked);
  renderer->DrawObject(dc, 0, transform, clip, 1, marked->FillColour, head, avail, box, view, marked, sign, width,
                       height);
  renderer->SelectLayerStyle(dc, nullptr);
  renderer->SelectLayerStyle(dc, record);
}

int DrawSequential(MapEngine* engine, CDC* dc, const std::int32_t* window, double zoom, ScreenTransform transform,
                   RECT clip, MapRendererBase* renderer, CDC* progress, int progressX, int progressY,
                   int walkByWindow, const std::uint8_t* cancel) {
  ObjectIterator iterator(&engine->VisitedSet, &engine->Config.Grid);
  LayerRecord* highlight = engine->GetStyleRecord0();
  std::int32_t ex = 1;
  std::int32_t ey = 1;
  ObjectExtentDivisors(engine->Config, dc, zoom, &ex, &ey);

  LabelCache* labels = engine->Labels.get();
  if (labels != nullptr) labels->BeginPass();

  const IntRect view = WindowRect(window);
  LayerWalk walk(&iterator, walkByWindow != 0);
  int drawn = 0;
  std::size_t met = 0;
  // The named objects of each layer as the walk met them: what a second
  // walk would meet again, for the names when the label cache overflows.
  thread_local std::vector<std::vector<const BYTE*>> named;
  named.resize(static_cast<std::size_t>(std::max(engine->Layers.Count(), 0)));
  for (std::vector<const BYTE*>& n : named) n.clear();
  for (int i = engine->Layers.Count() - 1; i >= 0; --i) {
    LayerRecord* record = engine->Layers.At(i);
    LayerData* data = engine->LayerDataList.At(i);
    if (record == nullptr || data == nullptr || !record->IsShown() || !walk.Begin(data, window)) continue;
    if (Cancelled(cancel)) return -1;
    if (!LayerRangeHolds(record, kLevelObjects, zoom)) continue;
    const int sign = SignCodeAt(record, zoom);
    renderer->SelectLayerStyle(dc, record);
    if (labels != nullptr) labels->BeginLayer(record->Id);

    ObjectId id = 0;
    IntRect box{};
    while (const BYTE* object = walk.Next(&id, &box)) {
      if (Cancelled(cancel)) break;
      ++met;
      int width = 0;
      int height = 0;
      ObjectPixelSize(box, ex, ey, &width, &height);
      const std::size_t avail = data->Avail(object);
      if (HasName(object, avail)) {
        if (labels != nullptr) labels->Add(LabelCacheEntry{id, {box.x1, box.y1, box.x2, box.y2}, object});
        named[static_cast<std::size_t>(i)].push_back(object);
      }
      const bool marked = highlight != nullptr && data->Marks.Test(ObjectOffset(id) >> 2) != 0;
      DrawOneObject(renderer, dc, transform, clip, view, record, marked ? highlight : nullptr, object, avail, box,
                    sign, width, height);
    }
    renderer->SelectLayerStyle(dc, nullptr);
    CopyProgress(dc, progress, clip, progressX, progressY);
    ++drawn;
  }
  if (drawn == 0) CopyProgress(dc, progress, clip, progressX, progressY);
  gLastObjects.store(met, std::memory_order_relaxed);

  // Names. Only the layers whose objects were drawn carry names, whether the
  // cache or a second walk supplies them.
  const bool trusted = labels != nullptr && !labels->Failed();
  for (int i = engine->Layers.Count() - 1; i >= 0; --i) {
    LayerRecord* record = engine->Layers.At(i);
    LayerData* data = engine->LayerDataList.At(i);
    if (record == nullptr || data == nullptr || !walk.Begin(data, window) || !record->IsShown()) continue;
    if (Cancelled(cancel)) return -1;
    if (!LayerRangeHolds(record, kLevelLabels, zoom) || !LayerRangeHolds(record, kLevelObjects, zoom)) continue;
    LabelCacheRun run{nullptr, 0, 0};
    if (trusted && labels->FindLayer(&run, record->Id) != 0) continue;
    renderer->CreateLabelFont(&record->LabelFont, dc, zoom, record->LabelColour);
    renderer->BeginLabelRun(dc);
    if (trusted) {
      for (std::int32_t k = 0; run.First != nullptr && k < run.Count; ++k) {
        if (Cancelled(cancel)) break;
        const BYTE* object = run.First[k].Record;
        const std::size_t avail = data->Avail(object);
        if (!HasName(object, avail)) continue;
        renderer->DrawObjectLabels(dc, transform, clip, reinterpret_cast<const MapObjectRecord*>(object), avail,
                                   nullptr);
      }
    } else {
      for (const BYTE* object : named[static_cast<std::size_t>(i)]) {
        if (Cancelled(cancel)) break;
        renderer->DrawObjectLabels(dc, transform, clip, reinterpret_cast<const MapObjectRecord*>(object),
                                   data->Avail(object), nullptr);
      }
    }
    renderer->EndLabelRun(dc);
    CopyProgress(dc, progress, clip, clip.left, clip.top);
  }
  return 0;
}


// ---------------------------------------------------------------------------
// The pass in bands. Two jobs walk the layers, each taking the next layer
// in the order the sequential pass walks them, and log every step of a
// layer in the layer's own log; the last to end fills the label cache in
// the layers' order and lists the names to draw. The others each draw the
// logged steps, layer by layer, into one band of rows, with a DC of their
// own on the surface and a renderer of their own, skipping what cannot
// reach their rows, then the names.

// How far past its object's screen box the drawing of an object reaches:
// the pen; for signs, a bitmap from the box's corner (signReach, its larger
// side) or a figure with a halo of up to about twice its box around it.
std::int64_t ObjectReach(const BYTE* object, const LayerRecord* record, const LayerRecord* highlight, int sign,
                         std::int64_t signReach, std::int32_t sx1, std::int32_t sy1, std::int32_t sx2,
                         std::int32_t sy2) {
  std::int64_t reach = std::max<std::int64_t>(record->PenWidth, highlight != nullptr ? highlight->PenWidth : 0) + 8;
  // Only points and two-point objects (also as parts) are drawn as signs;
  // sign 0 draws nothing.
  const int type = object[1];
  if (sign != -1 && sign != 0 && (type == kObjPoint || type == kObjSegment || type == kObjCompound)) {
    if (signReach >= 0) return reach + signReach;
    const std::int64_t w = std::abs(static_cast<std::int64_t>(sx2) - sx1);
    const std::int64_t h = std::abs(static_cast<std::int64_t>(sy2) - sy1);
    reach += 3 * (w + h) + 64;
  }
  return reach;
}

// The larger side of a sign's bitmap and a little, or -1 for a drawn sign.
std::int64_t SignBitmapReach(int sign) {
  if (!IsSignCommand(sign)) return -1;
  int w = 0, h = 0;
  if (GetSignBitmapSize(sign, &w, &h) != 0) return 16;
  return std::max<std::int64_t>(std::max(w, h), 0) + 16;
}

// How far a name reaches from its object's screen box: along a line, its
// runs lie along the line's chords, a cell or two beside them; a two-point
// object's name turns with it from its first point, as long as the whole
// text; other names stand upright at a point inside the box, a cell high.
// type and length: the record's type and name length bytes.
std::int64_t LabelReach(BYTE type, BYTE length, const TEXTMETRICW& tm) {
  const std::int64_t cell = std::max<std::int64_t>(tm.tmHeight, 1);
  const std::int64_t widest = std::max<std::int64_t>(tm.tmMaxCharWidth, cell);
  switch (type) {
    case kObjPolyline:
    case kObjLine8:
    case kObjLine16:
      return 2 * cell + widest + 8;
    case kObjSegment:
      return static_cast<std::int64_t>(std::min<int>(length, 128)) * widest + 2 * cell + 16;
    default:
      return cell * 3 / 2 + 8;
  }
}

// One step of a layer's walk.
struct WalkStep {
  enum Kind : std::uint8_t { kObject, kLayerBegins, kLayerEnds, kLayerSkipped };
  const BYTE* record;
  std::size_t avail;
  IntRect box;
  // The rows the object's drawing may reach: its screen box grown by its
  // reach, worked out once for every band.
  std::int64_t top;
  std::int64_t bottom;
  int layer;
  Kind kind;
  bool marked;
};

// A named object of a layer's walk: the label cache's entry, the rows of
// its screen box, and what the bands read of it without touching the
// record again.
struct NamedObject {
  const BYTE* record;
  std::size_t avail;  // in its layer's file
  ObjectId id;
  IntRect box;
  std::int32_t top;
  std::int32_t bottom;
  BYTE type;
  BYTE length;
};
// The names of one layer, in the order the sequential pass draws them: the
// walk's list of the layer that the label cache's run holds or, when the
// cache failed, of the layer itself.
struct NamesLayer {
  int layer;  // the style and the file
  int list;   // the layer whose walk's list is drawn
  std::size_t firstLine;  // the shared layout of the list's first line
};

bool IsLineType(BYTE type) { return type == kObjPolyline || type == kObjLine8 || type == kObjLine16; }

// The name of one line laid out by the first band that draws it, for every
// band it reaches.
struct SharedLine {
  static constexpr int kFree = 0;
  static constexpr int kBusy = 1;
  static constexpr int kDone = 2;
  std::atomic<int> state{kFree};
  int outcome = MapRenderer::kLabelNothing;
  CurvedLabel runs;
};

// The steps of one layer's walk, written by the job that walks it and read
// by the bands while it goes on; it ends with kLayerEnds or kLayerSkipped.
class StepLog {
 public:
  static constexpr std::size_t kChunk = 4096;
  static constexpr std::size_t kMaxChunks = 4096;
  static constexpr std::size_t kBatch = 1024;

  StepLog() : chunks_(new std::unique_ptr<WalkStep[]>[kMaxChunks]) {}

  void Reset() {
    size_ = 0;
    objects_ = 0;
    begun = false;
    lines = 0;
    named.clear();
    published_.store(0, std::memory_order_relaxed);
  }
  // The walking job's step; false when memory ran out.
  bool Push(const WalkStep& step) {
    const std::size_t chunk = size_ / kChunk;
    if (chunk >= kMaxChunks) return false;
    if (!chunks_[chunk]) {
      chunks_[chunk].reset(new (std::nothrow) WalkStep[kChunk]);
      if (!chunks_[chunk]) return false;
    }
    chunks_[chunk][size_ % kChunk] = step;
    ++size_;
    if (step.kind == WalkStep::kObject) ++objects_;
    // Published in batches and at the layer's end: the bands wait on the
    // count.
    if (size_ % kBatch == 0 || step.kind == WalkStep::kLayerEnds || step.kind == WalkStep::kLayerSkipped) {
      published_.store(size_, std::memory_order_release);
      published_.notify_all();
    }
    return true;
  }
  // Wakes the bands waiting on the log (after the pass failed).
  void Wake() {
    published_.fetch_add(1, std::memory_order_acq_rel);
    published_.notify_all();
  }
  // Step i once written; none when the pass failed first. *known: the
  // steps the caller knows to be written, brought up to date here.
  const WalkStep* Wait(std::size_t i, std::size_t* known, const std::atomic<bool>& failed) const {
    for (int spins = 0; i >= *known; ++spins) {
      const std::size_t seen = published_.load(std::memory_order_acquire);
      if (failed.load(std::memory_order_acquire)) return nullptr;
      *known = seen;
      if (i < seen) break;
      if (spins > 64) published_.wait(seen, std::memory_order_acquire);
    }
    return &chunks_[i / kChunk][i % kChunk];
  }
  // The objects logged (after the pass).
  std::size_t Objects() const { return objects_; }

  // Written by the walking job; read after the walks.
  bool begun = false;  // the layer's objects were walked
  std::vector<NamedObject> named;
  std::size_t lines = 0;  // the named lines among them

 private:
  // Each on a cache line of its own: the bands poll the count while the
  // walking job writes its own fields at every step.
  alignas(64) std::unique_ptr<std::unique_ptr<WalkStep[]>[]> chunks_;
  alignas(64) std::size_t size_ = 0;
  std::size_t objects_ = 0;
  alignas(64) std::atomic<std::size_t> published_{0};
};

// The walks of a pass: a log per layer, the names to draw, the failure.
// Kept from one pass to the next.
class WalkLog {
 public:
  void Reset(int layers) {
    const auto count = static_cast<std::size_t>(std::max(layers, 0));
    while (logs_.size() < count) logs_.push_back(std::make_unique<StepLog>());
    for (std::size_t i = 0; i < count; ++i) logs_[i]->Reset();
    layers_ = count;
    names.clear();
    lines = nullptr;
    nextLayer.store(0, std::memory_order_relaxed);
    failed_.store(false, std::memory_order_relaxed);
    namesReady_.store(0, std::memory_order_relaxed);
  }
  StepLog& Layer(int i) { return *logs_[static_cast<std::size_t>(i)]; }
  const StepLog& Layer(int i) const { return *logs_[static_cast<std::size_t>(i)]; }
  // Marks the pass failed and wakes every band.
  void Fail() {
    failed_.store(true, std::memory_order_release);
    for (std::size_t i = 0; i < layers_; ++i) logs_[i]->Wake();
    namesReady_.store(1, std::memory_order_release);
    namesReady_.notify_all();
  }
  bool Failed() const { return failed_.load(std::memory_order_acquire); }
  const std::atomic<bool>& FailedFlag() const { return failed_; }
  // The names are listed (by the job whose walk ended last).
  void PublishNames() {
    namesReady_.store(1, std::memory_order_release);
    namesReady_.notify_all();
  }
  // Waits for the names; false when the pass failed.
  bool WaitNames() const {
    namesReady_.wait(0, std::memory_order_acquire);
    return !Failed();
  }
  std::size_t Objects() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < layers_; ++i) n += logs_[i]->Objects();
    return n;
  }

  // Shared layouts for the names along lines the bands draw; none when
  // they could not be had (every band then lays its lines out itself).
  // Written before the names are published.
  // Layouts kept from the last pass are freed by the band that takes
  // their slot, off the walk's path.
  SharedLine* SharedLines(std::size_t count) {
    for (std::size_t k = count; k < linesUsed_; ++k) lines_[k].runs.Free();
    linesUsed_ = std::min(linesUsed_, count);
    if (count > linesCapacity_) {
      lines_.reset(new (std::nothrow) SharedLine[count]);
      linesCapacity_ = lines_ ? count : 0;
      linesUsed_ = 0;
    }
    if (!lines_) return nullptr;
    for (std::size_t k = 0; k < count; ++k) lines_[k].state.store(SharedLine::kFree, std::memory_order_relaxed);
    linesUsed_ = count;
    return lines_.get();
  }
  SharedLine* lines = nullptr;
  std::vector<NamesLayer> names;  // written before the names are published
  std::atomic<int> nextLayer{0};  // the next layer to walk, counted in the walk's order
  std::atomic<int> walking{0};    // walking jobs not yet ended

 private:
  std::vector<std::unique_ptr<StepLog>> logs_;
  std::size_t layers_ = 0;
  std::unique_ptr<SharedLine[]> lines_;
  std::size_t linesCapacity_ = 0;
  std::size_t linesUsed_ = 0;
  std::atomic<bool> failed_{false};
  std::atomic<int> namesReady_{0};
};

// The work of the last banded pass by rows of its clip, from which the next
// pass over the same clip cuts bands of equal work (the next view is much
// like the last; any cut gives the same pixels). Each walking job counts
// in its own rows.
struct RowWork {
  static constexpr int kCounters = 2;
  RECT clip{0, 0, 0, 0};
  std::vector<std::uint32_t> rows[kCounters];  // per row from clip.top: objects and names centred there

  void Begin(const RECT& c) {
    clip = c;
    const auto height = static_cast<std::size_t>(std::max<LONG>(c.bottom - c.top, 0));
    for (std::vector<std::uint32_t>& r : rows) r.assign(height, 0);
  }
  void Add(int counter, std::int32_t y1, std::int32_t y2, std::uint32_t work) {
    std::vector<std::uint32_t>& r = rows[counter];
    if (r.empty()) return;
    const std::int64_t mid = (static_cast<std::int64_t>(y1) + y2) / 2 - clip.top;
    const auto last = static_cast<std::int64_t>(r.size()) - 1;
    r[static_cast<std::size_t>(std::clamp<std::int64_t>(mid, 0, last))] += work;
  }
  // The row edges of count bands over c: cut at equal shares of the work
  // when it was taken over the same clip, else at equal heights; every band
  // at least one row (count is at most the rows).
  void Cut(const RECT& c, int count, std::vector<LONG>* edges) const {
    const LONG height = c.bottom - c.top;
    edges->assign(static_cast<std::size_t>(count) + 1, 0);
    const bool same = clip.left == c.left && clip.top == c.top && clip.right == c.right && clip.bottom == c.bottom &&
                      rows[0].size() == static_cast<std::size_t>(height);
    std::vector<std::uint64_t> sums;  // work above each row edge
    if (same) {
      sums.assign(static_cast<std::size_t>(height) + 1, 0);
      for (std::size_t r = 0; r < static_cast<std::size_t>(height); ++r) {
        std::uint64_t w = 0;
        for (const std::vector<std::uint32_t>& counter : rows) w += counter[r];
        sums[r + 1] = sums[r] + w;
      }
    }
    const std::uint64_t total = sums.empty() ? 0 : sums.back();
    LONG row = 0;
    for (int k = 1; k < count; ++k) {
      LONG edge = static_cast<LONG>(static_cast<std::int64_t>(height) * k / count);
      if (total > 0) {
        const std::uint64_t share = total * static_cast<std::uint64_t>(k) / static_cast<std::uint64_t>(count);
        while (row < height && sums[static_cast<std::size_t>(row) + 1] <= share) ++row;
        edge = row;
      }
      const LONG before = (*edges)[static_cast<std::size_t>(k) - 1];
      edge = std::clamp<LONG>(edge, before + 1, height - (count - k));
      (*edges)[static_cast<std::size_t>(k)] = edge;
    }
    (*edges)[static_cast<std::size_t>(count)] = height;
  }
};

struct BandStore {
  std::mutex lock;  // one banded pass at a time
  WalkLog log;
  RowWork work;
  BitSet seen;  // the visited set of the second walking job
};

BandStore& Store() {
  static auto* store = new BandStore;  // lives to the end of the process
  return *store;
}

// After the walks: the label cache filled as the sequential walk fills it,
// and the names to draw listed.
void ListNames(MapEngine* engine, const std::int32_t* window, double zoom, LayerWalk* walk, WalkLog* log) {
  LabelCache* labels = engine->Labels.get();
  if (labels != nullptr) labels->BeginPass();
  // The layer of each group of the label cache, in the order they began.
  std::vector<int> groupLayers;
  for (int i = engine->Layers.Count() - 1; i >= 0; --i) {
    const StepLog& steps = log->Layer(i);
    if (!steps.begun) continue;
    if (labels != nullptr) {
      labels->BeginLayer(engine->Layers.At(i)->Id);
      for (const NamedObject& n : steps.named) {
        labels->Add(LabelCacheEntry{n.id, {n.box.x1, n.box.y1, n.box.x2, n.box.y2}, n.record});
      }
    }
    groupLayers.push_back(i);
  }
  const bool trusted = labels != nullptr && !labels->Failed();
  for (int i = engine->Layers.Count() - 1; i >= 0; --i) {
    LayerRecord* record = engine->Layers.At(i);
    LayerData* data = engine->LayerDataList.At(i);
    if (record == nullptr || data == nullptr || !walk->Begin(data, window) || !record->IsShown()) continue;
    if (!LayerRangeHolds(record, kLevelLabels, zoom) || !LayerRangeHolds(record, kLevelObjects, zoom)) continue;
    int list = i;
    if (trusted) {
      // The run FindLayer gives: the first group of the layer's number.
      // While the cache holds, its groups are the layers begun, each with
      // the named objects of the layer's walk.
      LabelCacheRun run{nullptr, 0, 0};
      if (labels->FindLayer(&run, record->Id) != 0) continue;
      const LabelCacheGroup* groups = labels->Groups().Data();
      std::size_t g = 0;
      while (g < groupLayers.size() && groups[g].Layer != record->Id) ++g;
      if (g == groupLayers.size()) continue;
      list = groupLayers[g];
    }
    log->names.push_back(NamesLayer{i, list, 0});
  }
  std::size_t lines = 0;
  for (NamesLayer& n : log->names) {
    n.firstLine = lines;
    lines += log->Layer(n.list).lines;
  }
  log->lines = log->SharedLines(lines);
}

// One walking job: the layers it takes walked as the sequential pass walks
// them, drawing nothing; the job that ends last lists the names.
void WalkAndLog(MapEngine* engine, const std::int32_t* window, double zoom, const ScreenTransform& transform,
                int walkByWindow, BitSet* seen, int counter, WalkLog* log, RowWork* work) {
  ObjectIterator iterator(seen, &engine->Config.Grid);
  LayerRecord* highlight = engine->GetStyleRecord0();
  LayerWalk walk(&iterator, walkByWindow != 0);
  const int count = engine->Layers.Count();
  for (;;) {
    const int taken = log->nextLayer.fetch_add(1, std::memory_order_relaxed);
    if (taken >= count || log->Failed()) break;
    const int i = count - 1 - taken;
    StepLog& steps = log->Layer(i);
    LayerRecord* record = engine->Layers.At(i);
    LayerData* data = engine->LayerDataList.At(i);
    if (record == nullptr || data == nullptr || !record->IsShown() || !walk.Begin(data, window) ||
        !LayerRangeHolds(record, kLevelObjects, zoom)) {
      if (!steps.Push(WalkStep{nullptr, 0, {}, 0, 0, i, WalkStep::kLayerSkipped, false})) log->Fail();
      continue;
    }
    steps.begun = true;
    const int sign = SignCodeAt(record, zoom);
    const std::int64_t signReach = SignBitmapReach(sign);
    bool pushed = steps.Push(WalkStep{nullptr, 0, {}, 0, 0, i, WalkStep::kLayerBegins, false});
    ObjectId id = 0;
    IntRect box{};
    while (pushed) {
      const BYTE* object = walk.Next(&id, &box);
      if (object == nullptr) break;
      const std::size_t avail = data->Avail(object);
      const POINT a = transform.Map(box.x1, box.y1);
      const POINT b = transform.Map(box.x2, box.y2);
      const bool named = HasName(object, avail);
      if (named) {
        if (IsLineType(object[1])) ++steps.lines;
        steps.named.push_back(
            NamedObject{object, avail, id, box, std::min(a.y, b.y), std::max(a.y, b.y), object[1], object[0]});
      }
      work->Add(counter, a.y, b.y, named ? 2 : 1);
      const bool marked = highlight != nullptr && data->Marks.Test(ObjectOffset(id) >> 2) != 0;
      const std::int64_t reach =
          ObjectReach(object, record, marked ? highlight : nullptr, sign, signReach, a.x, a.y, b.x, b.y);
      const std::int64_t top = static_cast<std::int64_t>(std::min(a.y, b.y)) - reach;
      const std::int64_t bottom = static_cast<std::int64_t>(std::max(a.y, b.y)) + reach;
      pushed = steps.Push(WalkStep{object, avail, box, top, bottom, i, WalkStep::kObject, marked});
    }
    if (!pushed || !steps.Push(WalkStep{nullptr, 0, {}, 0, 0, i, WalkStep::kLayerEnds, false})) log->Fail();
  }
  if (log->walking.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (log->Failed()) return;
  ListNames(engine, window, zoom, &walk, log);
  log->PublishNames();
}

struct BandJob {
  MapEngine* engine;
  double zoom;
  ScreenTransform transform;
  RECT clip;
  IntRect view;
  std::int32_t ex;
  std::int32_t ey;
  const WalkLog* log;
};

// Draws the logged pass into the band's rows.
void DrawBand(const BandJob& job, CDC* dc, MapRenderer* renderer, LONG top, LONG bottom) {
  MapEngine* engine = job.engine;
  const ScreenTransform& transform = job.transform;
  LayerRecord* highlight = engine->GetStyleRecord0();
  LayerRecord* record = nullptr;
  int sign = -1;
  for (int layer = engine->Layers.Count() - 1; layer >= 0; --layer) {
    const StepLog& steps = job.log->Layer(layer);
    std::size_t known = 0;
    for (std::size_t i = 0;; ++i) {
      const WalkStep* step = steps.Wait(i, &known, job.log->FailedFlag());
      if (step == nullptr) return;
      if (step->kind == WalkStep::kLayerSkipped) break;
      if (step->kind == WalkStep::kLayerBegins) {
        record = engine->Layers.At(step->layer);
        sign = SignCodeAt(record, job.zoom);
        renderer->SelectLayerStyle(dc, record);
        continue;
      }
      if (step->kind == WalkStep::kLayerEnds) {
        renderer->SelectLayerStyle(dc, nullptr);
        break;
      }
      if (step->bottom < top || step->top >= bottom) continue;
      const IntRect& box = step->box;
      LayerRecord* marked = step->marked ? highlight : nullptr;
      int width = 0;
      int height = 0;
      ObjectPixelSize(box, job.ex, job.ey, &width, &height);
      DrawOneObject(renderer, dc, transform, job.clip, job.view, record, marked, step->record, step->avail, box,
                    sign, width, height);
    }
  }
  if (!job.log->WaitNames()) return;

  HDC hdc = dc->GetSafeHdc();
  for (const NamesLayer& names : job.log->names) {
    LayerRecord* layer = engine->Layers.At(names.layer);
    LayerData* data = engine->LayerDataList.At(names.layer);
    renderer->CreateLabelFont(&layer->LabelFont, dc, job.zoom, layer->LabelColour);
    TEXTMETRICW tm{};
    HGDIOBJ font = renderer->GetLabelFont().Font.GetSafeHandle();
    HGDIOBJ old = font != nullptr ? ::SelectObject(hdc, font) : nullptr;
    ::GetTextMetricsW(hdc, &tm);
    if (old != nullptr) ::SelectObject(hdc, old);
    renderer->BeginLabelRun(dc);
    // A list of another layer (of the same number) is read in this layer's
    // file, as the sequential pass reads the cache's run.
    const bool own = names.list == names.layer;
    std::size_t line = names.firstLine;
    for (const NamedObject& n : job.log->Layer(names.list).named) {
      // Every band counts the lines of the whole list alike.
      SharedLine* shared = job.log->lines != nullptr && IsLineType(n.type) ? &job.log->lines[line++] : nullptr;
      const std::int64_t reach = LabelReach(n.type, n.length, tm);
      if (n.bottom + reach < top || n.top - reach >= bottom) continue;
      const std::size_t avail = own ? n.avail : data->Avail(n.record);
      if (!own && !HasName(n.record, avail)) continue;
      const auto* object = reinterpret_cast<const MapObjectRecord*>(n.record);
      if (shared == nullptr) {
        renderer->DrawObjectLabels(dc, transform, job.clip, object, avail, nullptr);
        continue;
      }
      int state = SharedLine::kFree;
      if (shared->state.compare_exchange_strong(state, SharedLine::kBusy, std::memory_order_acquire)) {
        shared->runs.Free();
        shared->outcome = renderer->LayOutObjectLabel(dc, transform, job.clip, object, avail, &shared->runs);
        shared->state.store(SharedLine::kDone, std::memory_order_release);
        shared->state.notify_all();
      } else {
        while ((state = shared->state.load(std::memory_order_acquire)) != SharedLine::kDone) {
          shared->state.wait(state, std::memory_order_acquire);
        }
      }
      if (shared->outcome == MapRenderer::kLabelNotLine) {
        renderer->DrawObjectLabels(dc, transform, job.clip, object, avail, nullptr);
      } else {
        renderer->DrawLaidOutLabel(dc, shared->outcome, shared->runs);
      }
    }
    renderer->EndLabelRun(dc);
  }
}

// The jobs that walk the layers of a banded pass.
int WalkingJobs() { return band_pool::ThreadCount() >= 4 ? 2 : 1; }

// Bands of rows of the clip for the pass's threads besides the walking ones;
// 1 for the sequential pass.
int BandCount(const RECT& clip) {
  const int setting = gBands.load(std::memory_order_relaxed);
  const LONG rows = clip.bottom - clip.top;
  if (setting == 1 || rows < 2 || clip.right <= clip.left) return 1;
  if (setting > 1) return static_cast<int>(std::min<LONG>(setting, rows));
  if (gLastObjects.load(std::memory_order_relaxed) < kFewObjects) return 1;
  constexpr LONG kMinRows = 48;
  const int bands = static_cast<int>(std::min<LONG>(band_pool::ThreadCount() - WalkingJobs(), rows / kMinRows));
  return bands < 2 ? 1 : bands;
}

// The pass in bands drawn at once. False, before anything is drawn, when
// the bands cannot be set up (the caller then draws on one thread); the
// pass's result otherwise.
bool DrawBanded(MapEngine* engine, CDC* dc, const std::int32_t* window, double zoom, ScreenTransform transform,
                RECT clip, MapRenderer* renderer, int walkByWindow, int bands, int* result) {
  BandStore& store = Store();
  const std::lock_guard<std::mutex> one(store.lock);
  const auto count = static_cast<std::size_t>(bands);
  struct Setup {
    CDC dc;
    std::unique_ptr<MapRenderer> renderer;
    RECT rows{};
  };
  std::vector<Setup> setups(count);
  std::vector<LONG> edges;
  store.work.Cut(clip, bands, &edges);
  store.work.Begin(clip);
  HDC source = dc->GetSafeHdc();
  for (std::size_t k = 0; k < count; ++k) {
    Setup& s = setups[k];
    s.rows = RECT{clip.left, clip.top + edges[k], clip.right, clip.top + edges[k + 1]};
    HDC hdc = gdi::CreateBandDC(source, s.rows);
    if (hdc == nullptr) return false;
    s.dc.Attach(hdc);
    s.renderer = renderer->MakeBandRenderer();
    if (s.renderer == nullptr) return false;
  }
  // The second walking job's own visited set, of the engine's size.
  int walkers = WalkingJobs();
  const std::uint32_t seenBytes = engine->VisitedSet.ByteCount();
  if (walkers > 1 && store.seen.ByteCount() != seenBytes) {
    if (seenBytes == 0) {
      store.seen.Free();
    } else if (store.seen.Allocate((seenBytes - 1) * 8) != 0) {
      walkers = 1;
    }
  }
  BitSet* seen[RowWork::kCounters] = {&engine->VisitedSet, &store.seen};
  WalkLog& log = store.log;
  log.Reset(engine->Layers.Count());
  log.walking.store(walkers, std::memory_order_relaxed);
  BandJob job{engine, zoom, transform, clip, WindowRect(window), 1, 1, &log};
  ObjectExtentDivisors(engine->Config, dc, zoom, &job.ex, &job.ey);
  // Lazily cached state the bands read, made before they start.
  CacheScreenCaps();
  const HGDIOBJ held[3] = {::GetCurrentObject(source, OBJ_PEN), ::GetCurrentObject(source, OBJ_BRUSH),
                           ::GetCurrentObject(source, OBJ_FONT)};
  // The walking jobs, taken first, never wait for the bands.
  band_pool::Run(bands + walkers, [&](int k) {
    if (k < walkers) {
      WalkAndLog(engine, window, zoom, transform, walkByWindow, seen[k], k, &log, &store.work);
      return;
    }
    Setup& s = setups[static_cast<std::size_t>(k - walkers)];
    DrawBand(job, &s.dc, s.renderer.get(), s.rows.top, s.rows.bottom);
    s.renderer->SelectLayerStyle(&s.dc, nullptr);
    for (HGDIOBJ o : held) {
      if (o != nullptr) ::SelectObject(s.dc.GetSafeHdc(), o);
    }
    // Fonts and faces belong to the thread that made them: the band's
    // renderer goes on its own thread.
    s.renderer.reset();
  });
  // What the sequential pass leaves in the renderer and on the DC: the style
  // released and the label font of the last layer whose names it drew made,
  // its colour the DC's text colour. The font is left upright (the
  // sequential pass leaves the angle of its last name; every user of the
  // font makes it afresh first).
  renderer->SelectLayerStyle(dc, nullptr);
  if (!log.Failed() && !log.names.empty()) {
    LayerRecord* last = engine->Layers.At(log.names.back().layer);
    renderer->CreateLabelFont(&last->LabelFont, dc, zoom, last->LabelColour);
  }
  gLastObjects.store(log.Objects(), std::memory_order_relaxed);
  *result = log.Failed() ? -1 : 0;
  return true;
}

}  // namespace

int SetLayerPassBands(int bands) { return gBands.exchange(bands < 0 ? 0 : bands, std::memory_order_relaxed); }

int DrawMapLayers(MapEngine* engine, CDC* dc, const std::int32_t* window, double zoom, ScreenTransform transform,
                  RECT clip, MapRendererBase* renderer, CDC* progress, int progressX, int progressY, int keepPoint,
                  int walkByWindow, const std::uint8_t* cancel) {
  if (engine == nullptr || window == nullptr) return -1;
  if (progress != nullptr && keepPoint == 0) {
    progressX = clip.left;
    progressY = clip.top;
  }
  if (!ListsAgree(engine)) return -1;
  if (renderer == nullptr || Cancelled(cancel)) return -1;
  // Without a progress copy or a cancel flag, a tall enough clip is drawn in
  // bands at once, with the same pixels. Only through the working renderer
  // itself: the bands draw through copies of it.
  if (progress == nullptr && cancel == nullptr && dc != nullptr && typeid(*renderer) == typeid(MapRenderer)) {
    const int bands = BandCount(clip);
    int result = 0;
    if (bands > 1 && DrawBanded(engine, dc, window, zoom, transform, clip, static_cast<MapRenderer*>(renderer),
                                walkByWindow, bands, &result)) {
      return result;
    }
  }
  return DrawSequential(engine, dc, window, zoom, transform, clip, renderer, progress, progressX, progressY,
                        walkByWindow, cancel);
}

int DrawMapLayersRotated(MapEngine* engine, CDC* dc, const std::int32_t* window, double zoom,
                         const RotatedTransform& transform, RECT clip, CDC* progress) {
  if (engine == nullptr || window == nullptr) return -1;
  ObjectIterator iterator(&engine->VisitedSet, &engine->Config.Grid);
  LayerRecord* highlight = engine->GetStyleRecord0();
  MapRendererBase* renderer = engine->Renderer.get();
  if (renderer == nullptr || !ListsAgree(engine)) return -1;
  std::int32_t ex = 1;
  std::int32_t ey = 1;
  ObjectExtentDivisors(engine->Config, dc, zoom, &ex, &ey);

  auto copyProgress = [&]() {
    if (progress == nullptr) return;
    renderer->BlitToDC(progress, clip.left, clip.top, clip.left, clip.top, clip.right, clip.bottom);
  };
  int drawn = 0;
  for (int i = engine->Layers.Count() - 1; i >= 0; --i) {
    LayerRecord* record = engine->Layers.At(i);
    LayerData* data = engine->LayerDataList.At(i);
    if (record == nullptr || data == nullptr || !record->IsShown() || !InOrthoLayers(engine, record->Id)) continue;
    if (iterator.Begin(data, window[0], window[1], window[2], window[3]) < 0) continue;
    if (!LayerRangeHolds(record, kLevelObjects, zoom)) continue;
    const int sign = SignCodeAt(record, zoom);
    renderer->SelectLayerStyle(dc, record);
    ObjectId id = 0;
    IntRect box{};
    while (const BYTE* object = iterator.NextInWindow(&id, &box)) {
      int width = 0;
      int height = 0;
      ObjectPixelSize(box, ex, ey, &width, &height);
      const std::size_t avail = data->Avail(object);
      const auto* head = reinterpret_cast<const MapObjectRecord*>(object);
      if (highlight != nullptr && data->Marks.Test(ObjectOffset(id) >> 2) != 0) {
        renderer->SelectLayerStyle(dc, nullptr);
        renderer->SelectLayerStyle(dc, highlight);
        renderer->DrawObjectRotated(dc, 0, transform, clip, 1, highlight->FillColour, head, avail, highlight, sign,
                                    width, height);
        renderer->SelectLayerStyle(dc, nullptr);
        renderer->SelectLayerStyle(dc, record);
      } else {
        renderer->DrawObjectRotated(dc, 0, transform, clip, 0, record->FillColour, head, avail, record, sign, width,
                                    height);
      }
    }
    renderer->SelectLayerStyle(dc, nullptr);
    copyProgress();
    ++drawn;
  }
  if (drawn == 0) copyProgress();
  return 0;
}
