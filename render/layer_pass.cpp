#include "render/layer_pass.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/map_object_record.h"
#include "mapdata/layer_data.h"
#include "mapdata/layer_record.h"
#include "mapdata/map_config.h"
#include "mapdata/map_engine.h"
#include "mapdata/object_iter.h"
#include "render/label_cache.h"
#include "render/layer_style.h"
#include "render/map_renderer_base.h"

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

int DrawMapLayers(MapEngine* engine, CDC* dc, const std::int32_t* window, double zoom, ScreenTransform transform,
                  RECT clip, MapRendererBase* renderer, CDC* progress, int progressX, int progressY, int keepPoint,
                  int walkByWindow, const std::uint8_t* cancel) {
  if (engine == nullptr || window == nullptr) return -1;
  ObjectIterator iterator(&engine->VisitedSet, &engine->Config.Grid);
  LayerRecord* highlight = engine->GetStyleRecord0();
  if (progress != nullptr && keepPoint == 0) {
    progressX = clip.left;
    progressY = clip.top;
  }
  if (!ListsAgree(engine)) return -1;
  std::int32_t ex = 1;
  std::int32_t ey = 1;
  ObjectExtentDivisors(engine->Config, dc, zoom, &ex, &ey);
  if (renderer == nullptr || Cancelled(cancel)) return -1;

  LabelCache* labels = engine->Labels.get();
  if (labels != nullptr) labels->BeginPass();

  const IntRect view = WindowRect(window);
  LayerWalk walk(&iterator, walkByWindow != 0);
  int drawn = 0;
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
      int width = 0;
      int height = 0;
      ObjectPixelSize(box, ex, ey, &width, &height);
      const std::size_t avail = data->Avail(object);
      if (HasName(object, avail)) {
        if (labels != nullptr) labels->Add(LabelCacheEntry{id, {box.x1, box.y1, box.x2, box.y2}, object});
        named[static_cast<std::size_t>(i)].push_back(object);
      }
      const auto* head = reinterpret_cast<const MapObjectRecord*>(object);
      if (highlight != nullptr && data->Marks.Test(ObjectOffset(id) >> 2) != 0) {
        renderer->SelectLayerStyle(dc, nullptr);
        renderer->SelectLayerStyle(dc, highlight);
        renderer->DrawObject(dc, 0, transform, clip, 1, highlight->FillColour, head, avail, box, view, highlight,
                             sign, width, height);
        renderer->SelectLayerStyle(dc, nullptr);
        renderer->SelectLayerStyle(dc, record);
      } else {
        renderer->DrawObject(dc, 0, transform, clip, 0, record->FillColour, head, avail, box, view, record, sign,
                             width, height);
      }
    }
    renderer->SelectLayerStyle(dc, nullptr);
    CopyProgress(dc, progress, clip, progressX, progressY);
    ++drawn;
  }
  if (drawn == 0) CopyProgress(dc, progress, clip, progressX, progressY);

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
