#include "render/label_cache.h"

#include <gtest/gtest.h>

namespace {

LabelCacheEntry Entry(ObjectId id) { return {id, {1, 2, 3, 4}, nullptr}; }

TEST(LabelCache, GroupsByLayerInDrawingOrder) {
  LabelCache cache;
  ASSERT_EQ(cache.Init(4, 16), 0);
  EXPECT_TRUE(cache.Failed());  // trusted only once a pass has begun
  cache.BeginPass();
  EXPECT_FALSE(cache.Failed());
  EXPECT_EQ(cache.BeginLayer(3), -1);
  EXPECT_EQ(cache.Add(Entry(0x03000000u)), 0);
  EXPECT_EQ(cache.Add(Entry(0x03000010u)), 0);
  cache.BeginLayer(5);
  cache.BeginLayer(7);
  EXPECT_EQ(cache.Add(Entry(0x07000004u)), 0);

  LabelCacheRun run;
  ASSERT_EQ(cache.FindLayer(&run, 3), 0);
  EXPECT_EQ(run.Count, 2);
  ASSERT_NE(run.First, nullptr);
  EXPECT_EQ(run.First[1].Id, 0x03000010u);
  EXPECT_EQ(run.Zero, 0);
  ASSERT_EQ(cache.FindLayer(&run, 7), 0);
  EXPECT_EQ(run.Count, 1);
  EXPECT_EQ(run.First->Id, 0x07000004u);
  EXPECT_EQ(run.First->Bounds[3], 4);
  // A layer begun without named objects: found, no entries.
  ASSERT_EQ(cache.FindLayer(&run, 5), 0);
  EXPECT_EQ(run.Count, 0);
  // A layer that was not begun in this pass gets no labels.
  EXPECT_EQ(cache.FindLayer(&run, 9), -1);
  EXPECT_EQ(run.First, nullptr);
  EXPECT_EQ(run.Count, 0);
  // The next pass starts empty.
  cache.BeginPass();
  EXPECT_EQ(cache.FindLayer(&run, 3), -1);
  EXPECT_EQ(cache.Entries().Count(), 0);
}

TEST(LabelCache, LayerBegunTwiceFindsTheFirstGroup) {
  LabelCache cache;
  ASSERT_EQ(cache.Init(4, 16), 0);
  cache.BeginPass();
  cache.BeginLayer(2);
  cache.Add(Entry(1));
  cache.BeginLayer(2);
  cache.Add(Entry(2));
  cache.Add(Entry(3));
  LabelCacheRun run;
  ASSERT_EQ(cache.FindLayer(&run, 2), 0);
  EXPECT_EQ(run.Count, 1);
  EXPECT_EQ(run.First->Id, 1u);
}

TEST(LabelCache, OverflowMarksTheCacheFailed) {
  LabelCache cache;
  ASSERT_EQ(cache.Init(2, 2048), 0);
  cache.BeginPass();
  cache.BeginLayer(1);
  for (int i = 0; i < 2048; ++i) ASSERT_EQ(cache.Add(Entry(static_cast<ObjectId>(i))), 0);
  EXPECT_FALSE(cache.Failed());
  EXPECT_EQ(cache.Add(Entry(2048)), -1);  // the 2049th
  EXPECT_TRUE(cache.Failed());
  // Nothing more is stored in this pass.
  cache.BeginLayer(2);
  EXPECT_EQ(cache.Add(Entry(1)), -1);
  // A third group does not fit: failed as well.
  LabelCache groups;
  ASSERT_EQ(groups.Init(1, 8), 0);
  groups.BeginPass();
  groups.BeginLayer(1);
  EXPECT_FALSE(groups.Failed());
  groups.BeginLayer(2);
  EXPECT_TRUE(groups.Failed());
}

TEST(LabelCache, WithoutGroupsOrRoomNothingIsStored) {
  LabelCache cache;
  ASSERT_EQ(cache.Init(4, 4), 0);
  cache.BeginPass();
  EXPECT_EQ(cache.Add(Entry(1)), -1);  // no group yet
  EXPECT_FALSE(cache.Failed());
  LabelCache never;  // not initialised: no room
  never.BeginPass();
  never.BeginLayer(1);
  EXPECT_TRUE(never.Failed());
  EXPECT_EQ(never.Add(Entry(1)), -1);
  LabelCache huge;
  EXPECT_EQ(huge.Init(-1, 10), -1);
  EXPECT_TRUE(huge.Failed());
}

}  // namespace
