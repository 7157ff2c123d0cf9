/*
 * Has the installer fill an empty factory table, then builds a renderer, a map buffer and a label
 * cache through it and uses each one briefly, so an entry that yields an unusable object fails
 * here.
 */
#include "render/render_factories.h"

#include <gtest/gtest.h>

#include "mapdata/engine_factories.h"
#include "render/label_cache.h"

namespace {

TEST(RenderFactories, MakeTheWorkingObjects) {
  EngineFactories table;
  InstallRenderFactories(&table);
  ASSERT_NE(table.renderer, nullptr);
  std::unique_ptr<MapRendererBase> renderer = table.renderer();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->Init(0), 0);
  EXPECT_NE(renderer->GetIconTable(), nullptr);

  std::unique_ptr<MapBufferBase> buffer = table.mapBuffer();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->Create(2.0, 1.0, 64, 0xFFFFFF), 0);
  EXPECT_NE(buffer->GetDC(), nullptr);

  // Sized without growth: one group, two entries.
  LabelCachePtr cache = table.labelCache(1, 2);
  ASSERT_NE(cache, nullptr);
  EXPECT_TRUE(cache->Failed());
  cache->BeginPass();
  cache->BeginLayer(4);
  EXPECT_EQ(cache->Add(LabelCacheEntry{}), 0);
  EXPECT_EQ(cache->Add(LabelCacheEntry{}), 0);
  EXPECT_EQ(cache->Add(LabelCacheEntry{}), -1);
  // Layer 4 took the only group, so a second layer cannot fit.
  cache->BeginLayer(5);
  EXPECT_TRUE(cache->Failed());
}

}  // namespace
