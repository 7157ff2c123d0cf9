// The north-up pass drawn in bands of rows at once gives the pixels of the
// pass drawn on one thread: objects and names across band edges, dashed and
// wide lines, fills, patterns, bitmap and drawn signs, marked objects, with
// the label cache working, failing or missing; and it leaves the label
// cache as the pass on one thread does, though its layers are walked on
// two threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "mapdata/layer_data.h"
#include "mapdata/map_engine.h"
#include "platform/gdi/gdi_surface.h"
#include "render/label_cache.h"
#include "render/layer_pass.h"
#include "render/map_renderer.h"
#include "render/point_signs.h"
#include "render/tests/pass_fixture.h"
#include "res/app_resources.h"
#include "tools/mapset/desc_parts.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;

// Restores the band setting at the end of a test.
class BandSetting {
 public:
  explicit BandSetting(int bands) : previous_(SetLayerPassBands(bands)) {}
  ~BandSetting() { SetLayerPassBands(previous_); }
  void Set(int bands) { SetLayerPassBands(bands); }

 private:
  int previous_;
};

class LayerBandsTest : public pass_fixture::PassTest {
 public:
  void SetUp() override {
    PassTest::SetUp();
    RegisterAppResources();
    ASSERT_EQ(LoadSignBitmapSet(&signs_, 207, 83, 0), 0);
    // The working renderer: the bands draw through copies of it.
    factories_.renderer = []() -> std::unique_ptr<MapRendererBase> { return CreateMapRenderer(); };
    desc_ = mapset::SampleTown();
    desc_.config.ScaleNumber = 10000;
    desc_.config.SizeUnit = 100;
    desc_.config.SizeX = 40;
    desc_.config.SizeY = 40;
    // Dashed fences across the town, and wells drawn as figures with halos.
    mapset::LayerDesc fences = mapset::MakeLayer(40, u"Заборы", u"fences");
    fences.record.PenStyle = PS_DASH;
    fences.record.PenWidth = 1;
    fences.record.OutlineColour = RGB(160, 0, 160);
    fences.objects = {mapset::MakeObject(kObjPolyline, {{100, 3900}, {3900, 150}, {3800, 3800}}, "Забор"),
                      mapset::MakeObject(kObjPolyline, {{300, 200}, {1900, 3700}}, "Ограда")};
    mapset::LayerDesc wells = mapset::MakeLayer(41, u"Колодцы", u"wells");
    wells.record.SignCode = 3;
    wells.record.OutlineColour = RGB(0, 90, 200);
    for (int k = 0; k < 12; ++k) {
      wells.objects.push_back(mapset::MakeObject(kObjPoint, {{300 + 290 * k, 400 + 270 * k}}, "Колодец"));
    }
    desc_.layers.insert(desc_.layers.begin(), wells);
    desc_.layers.insert(desc_.layers.begin(), fences);
  }

  // The pass over the map's window at the zoom, centred on (x, y) metres,
  // into a fresh white canvas; its pixels.
  std::vector<std::uint32_t> Draw(MapEngine* engine, double zoom, double x, double y, int* result) {
    rtest::Canvas canvas(kWidth, kHeight);
    const double mm = GetMmPerPixelX(canvas.dc());
    const double span = engine->Config.ScaleNumber * mm * zoom * 0.001;
    const double left = x - span * kWidth / 2, bottom = y - span * kHeight / 2;
    ScreenTransform t = kIdentityTransform;
    MakeScreenTransform(&engine->Config, zoom, mm, mm, left, bottom, 0.0, kHeight, &t);
    std::int32_t window[4];
    engine->ClampToMapUnits(left, bottom, left + span * kWidth, bottom + span * kHeight, window);
    *result = DrawMapLayers(engine, canvas.dc(), window, zoom, t, RECT{0, 0, kWidth, kHeight},
                            engine->Renderer.get(), nullptr, 0, 0, 0, 1, nullptr);
    gdi::Surface s{};
    EXPECT_TRUE(gdi::GetDCSurface(canvas.dc()->GetSafeHdc(), &s));
    std::vector<std::uint32_t> out;
    for (int row = 0; row < s.height; ++row) {
      out.insert(out.end(), s.pixels + row * s.stride, s.pixels + row * s.stride + s.width);
    }
    return out;
  }

  static void MarkEveryThird(MapEngine* engine) {
    for (int i = 0; i < engine->LayerDataList.Count(); ++i) {
      LayerData* data = engine->LayerDataList.At(i);
      for (std::uint32_t bit = 0; bit < 4000; bit += 3) data->Marks.Set(bit);
    }
  }

  SignSet signs_;
};

struct View {
  const char* what;
  double zoom;
  double x;
  double y;
};
const View kViews[] = {
    {"whole town", 8.0, 2000.0, 2000.0},
    {"streets and park", 3.0, 1800.0, 1500.0},
    {"close to a crossing", 1.0, 2500.0, 2000.0},
};

TEST_F(LayerBandsTest, BandsGiveTheSequentialPixels) {
  enum Cache { kWorking, kFailing, kNone };
  BandSetting setting(1);
  for (Cache cache : {kWorking, kFailing, kNone}) {
    for (bool marked : {false, true}) {
      auto engine = Open();
      ASSERT_NE(engine, nullptr);
      if (cache == kFailing) {
        LabelCachePtr small(new LabelCache(), LabelCacheDeleter{[](LabelCache* c) { delete c; }});
        small->Init(4, 5);
        engine->Labels = std::move(small);
      }
      if (cache == kNone) engine->Labels.reset();
      if (marked) MarkEveryThird(engine.get());
      for (const View& v : kViews) {
        SCOPED_TRACE(std::string(v.what) + " cache " + std::to_string(cache) + (marked ? " marked" : ""));
        int result = -1;
        setting.Set(1);
        const std::vector<std::uint32_t> expected = Draw(engine.get(), v.zoom, v.x, v.y, &result);
        ASSERT_EQ(result, 0);
        ASSERT_LT(std::count(expected.begin(), expected.end(), 0xFFFFFFu), static_cast<long>(expected.size()) - 2000);
        // Bands of odd heights, one row and more; after the first, cut by
        // the work of the pass before (also of another view).
        for (int bands : {2, 7, 13, kHeight}) {
          SCOPED_TRACE(std::to_string(bands) + " bands");
          setting.Set(bands);
          EXPECT_EQ(Draw(engine.get(), v.zoom, v.x, v.y, &result), expected);
          EXPECT_EQ(result, 0);
        }
      }
    }
  }
}

TEST_F(LayerBandsTest, TheLabelCacheEndsAsAfterTheSequentialPass) {
  BandSetting setting(1);
  auto engine = Open();
  ASSERT_NE(engine, nullptr);
  int result = -1;
  Draw(engine.get(), 3.0, 1800.0, 1500.0, &result);
  ASSERT_NE(engine->Labels, nullptr);
  const LabelCache& labels = *engine->Labels;
  std::vector<std::string> groups;
  for (const LabelCacheGroup& g : labels.Groups()) {
    groups.push_back(std::to_string(g.Layer) + ":" + std::to_string(g.Count));
  }
  std::vector<const BYTE*> records;
  for (const LabelCacheEntry& e : labels.Entries()) records.push_back(e.Record);
  ASSERT_FALSE(records.empty());

  setting.Set(7);
  Draw(engine.get(), 3.0, 1800.0, 1500.0, &result);
  std::vector<std::string> bandGroups;
  for (const LabelCacheGroup& g : labels.Groups()) {
    bandGroups.push_back(std::to_string(g.Layer) + ":" + std::to_string(g.Count));
  }
  std::vector<const BYTE*> bandRecords;
  for (const LabelCacheEntry& e : labels.Entries()) bandRecords.push_back(e.Record);
  EXPECT_EQ(bandGroups, groups);
  EXPECT_EQ(bandRecords, records);
  EXPECT_FALSE(labels.Failed());
}

}  // namespace
