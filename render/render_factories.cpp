#include "render/render_factories.h"

#include <memory>
#include <new>

#include "mapdata/engine_factories.h"
#include "render/label_cache.h"
#include "render/map_buffer.h"
#include "render/map_renderer.h"

namespace {

std::unique_ptr<MapRendererBase> MakeRenderer() { return CreateMapRenderer(); }

std::unique_ptr<MapBufferBase> MakeMapBuffer() { return CreateMapBuffer(); }

// The cache is kept even when its room cannot be had: it then stays failed
// and every pass walks the layers again for their labels.
void DestroyLabelCache(LabelCache* cache) { delete cache; }

LabelCachePtr MakeLabelCache(int groups, int entries) {
  LabelCachePtr cache(new (std::nothrow) LabelCache(), LabelCacheDeleter{&DestroyLabelCache});
  if (cache != nullptr) cache->Init(groups, entries);
  return cache;
}

}  // namespace

void InstallRenderFactories(EngineFactories* factories) {
  if (factories == nullptr) return;
  factories->renderer = &MakeRenderer;
  factories->mapBuffer = &MakeMapBuffer;
  factories->labelCache = &MakeLabelCache;
}
