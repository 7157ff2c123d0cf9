// The layer passes: order of layers and names, zoom ranges of objects,
// signs and names, the label cache and its fall-back walk, highlighted
// objects, progress copies, cancelling, and the heading-up pass.
#include "render/layer_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "render/label_cache.h"
#include "render/tests/pass_fixture.h"

namespace {

using pass_fixture::CountOf;
using pass_fixture::Events;
using pass_fixture::IndexOf;
using pass_fixture::Log;

constexpr std::int32_t kWholeMap[4] = {0, 0, 3999, 3999};
// The same size as canvas_, so the clip takes in the whole canvas.
constexpr RECT kClip{0, 0, 240, 320};

// The tests judge a pass by the fixture's log, where styles, objects, fonts and labels appear as
// text events in the order they happened. desc_ describes the map that Open() turns into an
// engine, so a test changes desc_ before it calls Open(). A test that draws twice with one engine
// clears the log in between, or it would count both passes.
class LayerPassTest : public pass_fixture::PassTest {
 public:
  // The transform that shows the map's lower-left kilometre at zoom 1.
  ScreenTransform TransformAt(MapEngine* engine, double zoom) {
    ScreenTransform t = kIdentityTransform;
    // The view's left and bottom are the map's origin, and 320 is the canvas height, which must
    // agree with kClip.
    MakeScreenTransform(&engine->Config, zoom, GetMmPerPixelX(canvas_.dc()), GetMmPerPixelY(canvas_.dc()), 0.0, 0.0,
                        0.0, 320.0, &t);
    return t;
  }
  // The defaults give a full pass walked by window, without progress copies or a cancel flag, so a
  // test names just what it varies. The result is 0 for a finished pass and -1 for one refused or
  // cancelled.
  int Draw(MapEngine* engine, double zoom, const std::int32_t* window = kWholeMap, int byWindow = 1,
           CDC* progress = nullptr, int px = 0, int py = 0, int keep = 0, const std::uint8_t* cancel = nullptr) {
    return DrawMapLayers(engine, canvas_.dc(), window, zoom, TransformAt(engine, zoom), kClip,
                         engine->Renderer.get(), progress, px, py, keep, byWindow, cancel);
  }
  // Puts a cache of the given room in place of the engine's own, to be called before drawing. Too
  // little room makes the cache fail during the pass, which is how the tests reach the fall-back
  // walk.
  static void ReplaceLabelCache(MapEngine* engine, int groups, int entries) {
    LabelCachePtr cache(new LabelCache(), LabelCacheDeleter{[](LabelCache* c) { delete c; }});
    cache->Init(groups, entries);
    engine->Labels = std::move(cache);
  }
  // The layer numbers of the drawn objects, in drawing order.
  static std::vector<std::string> ObjectNames() {
    std::vector<std::string> names;
    // The name lies between "obj " and the next space: in "obj R1 hl0 ..." that space is at 6, so
    // 6 - 4 = 2 characters are taken.
    for (const std::string& e : Events("obj ")) names.push_back(e.substr(4, e.find(' ', 4) - 4));
    return names;
  }
  static std::vector<std::string> LabelNames() {
    std::vector<std::string> names;
    for (const std::string& e : Events("label ")) names.push_back(e.substr(6));
    return names;
  }

  rtest::Canvas canvas_{240, 320};
};

// The order of objects within one layer is not part of what these tests demand, so names are
// compared sorted. The order of the layers is checked by position.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The fixture's list holds L10 with the points P1 and P2, then L11 with the roads R1 and R2, then
// L12 with the areas A1 and A2. The pass walks it from the end.
TEST_F(LayerPassTest, DrawsTheLastLayerFirstOneStyleEachThenTheNames) {
  auto engine = Open();
  ASSERT_NE(engine, nullptr);
  ASSERT_EQ(Draw(engine.get(), 1.0), 0);

  // Areas (last in the list) lie undermost, signs on top.
  const std::vector<std::string> objects = ObjectNames();
  // The checks below index up to objects[5], so a wrong count has to end the test here.
  ASSERT_EQ(objects.size(), 6u);
  EXPECT_EQ(Sorted({objects[0], objects[1]}), (std::vector<std::string>{"A1", "A2"}));
  EXPECT_EQ(Sorted({objects[2], objects[3]}), (std::vector<std::string>{"R1", "R2"}));
  EXPECT_EQ(Sorted({objects[4], objects[5]}), (std::vector<std::string>{"P1", "P2"}));
  // The style is selected once per layer and put back after it.
  EXPECT_EQ(Events("style "), (std::vector<std::string>{"style L12", "style none", "style L11", "style none",
                                                         "style L10", "style none"}));
  // Names follow every object, layer by layer in the same order, each
  // layer in its own label colour at the pass's zoom.
  EXPECT_GT(IndexOf("font"), IndexOf("obj P"));
  const std::vector<std::string> labels = LabelNames();
  ASSERT_EQ(labels.size(), 6u);
  EXPECT_EQ(Sorted({labels[0], labels[1]}), (std::vector<std::string>{"A1", "A2"}));
  EXPECT_EQ(Sorted({labels[4], labels[5]}), (std::vector<std::string>{"P1", "P2"}));
  // The colours are COLORREF values in hex, with blue in the highest byte: 005a00 is RGB(0, 90, 0)
  // and 800000 is RGB(0, 0, 128).
  EXPECT_EQ(Events("font"), (std::vector<std::string>{"font c005a00 f1.000000", "font c000000 f1.000000",
                                                       "font c800000 f1.000000"}));
}

// One layer's three ranges against the zoom: objects, signs and names.
struct RangeCase {
  const char* what;
  std::int16_t objectsOn, objectsOff;
  std::int16_t signsOn, signsOff;
  std::int16_t labelsOn, labelsOff;
  double zoom;
  bool drawn;
  // The sign number expected in the object's event, -1 when the sign's range is off. It is not
  // looked at when drawn is false, since there are then no events to check.
  int sign;
  bool named;
};

// A range holds when on <= zoom < off. At zoom 2.0 an on level of 2 therefore holds, while an off
// level of 2 or an on level of 3 does not. In the last case the label range 0..257 holds, but the
// objects start at 3, so the names stay off too.
const RangeCase kRangeCases[] = {
    {"all ranges hold", 0, 257, 0, 257, 0, 257, 2.0, true, 1024, true},
    {"objects from their on level", 2, 257, 0, 257, 0, 257, 2.0, true, 1024, true},
    {"objects up to before their off level", 0, 2, 0, 257, 0, 257, 2.0, false, 0, false},
    {"sign off at its off level", 0, 257, 0, 2, 0, 257, 2.0, true, -1, true},
    {"sign below its on level", 0, 257, 3, 257, 0, 257, 2.0, true, -1, true},
    {"names off at their off level", 0, 257, 0, 257, 0, 2, 2.0, true, 1024, false},
    {"names without objects", 3, 257, 0, 257, 0, 257, 2.0, false, 0, false},
};

TEST_F(LayerPassTest, EachRangeHoldsFromItsOnLevelToBeforeItsOffLevel) {
  // The names of a layer whose objects are not drawn stay off whichever
  // way the label pass finds them: cache, failed cache or no cache.
  for (const RangeCase& c : kRangeCases) {
    // 0 keeps the engine's own cache, 1 gives one that fails and 2 removes it.
    for (int cache = 0; cache < 3; ++cache) {
      SCOPED_TRACE(std::string(c.what) + " cache " + std::to_string(cache));
      LayerRecord& r = desc_.layers[0].record;
      r.OnLevels[kLevelObjects] = c.objectsOn;
      r.OffLevels[kLevelObjects] = c.objectsOff;
      r.OnLevels[kLevelSigns] = c.signsOn;
      r.OffLevels[kLevelSigns] = c.signsOff;
      r.OnLevels[kLevelLabels] = c.labelsOn;
      r.OffLevels[kLevelLabels] = c.labelsOff;
      auto engine = Open();
      ASSERT_NE(engine, nullptr);
      // Room for one group and one name cannot hold three layers, so the cache fails during the
      // pass.
      if (cache == 1) ReplaceLabelCache(engine.get(), 1, 1);
      if (cache == 2) engine->Labels.reset();
      ASSERT_EQ(Draw(engine.get(), c.zoom), 0);
      const std::vector<std::string> points = Events("obj P");
      EXPECT_EQ(points.size(), c.drawn ? 2u : 0u);
      for (const std::string& e : points) {
        // The spaces on both sides make the whole number match, so that a longer number with the
        // same first digits is not accepted.
        EXPECT_NE(e.find(" sign" + std::to_string(c.sign) + " "), std::string::npos) << e;
      }
      EXPECT_EQ(CountOf("label P"), c.named ? 2 : 0);
      // The other layers keep all their names.
      EXPECT_EQ(CountOf("label R"), 2);
      EXPECT_EQ(CountOf("label A"), 2);
    }
  }
}

TEST_F(LayerPassTest, AFailedOrMissingLabelCacheStillYieldsEveryName) {
  auto engine = Open();
  ASSERT_NE(engine, nullptr);
  ASSERT_EQ(Draw(engine.get(), 1.0), 0);
  const std::vector<std::string> cached = LabelNames();
  ASSERT_EQ(cached.size(), 6u);

  // Room for one name only: the cache fails in the pass.
  ReplaceLabelCache(engine.get(), 3, 1);
  // Without this the names of the first pass would be counted again.
  Log().clear();
  ASSERT_EQ(Draw(engine.get(), 1.0), 0);
  EXPECT_TRUE(engine->Labels->Failed());
  // Compared as sets: the fall-back walk has to yield the same names, not the same order within a
  // layer.
  EXPECT_EQ(Sorted(LabelNames()), Sorted(cached));

  engine->Labels.reset();
  Log().clear();
  ASSERT_EQ(Draw(engine.get(), 1.0), 0);
  EXPECT_EQ(Sorted(LabelNames()), Sorted(cached));
}

TEST_F(LayerPassTest, ObjectsWithoutNamesGetNoLabels) {
  // Layer 2 of the list holds the areas. The log shows an object without a name as "?".
  for (mapset::ObjectDesc& o : desc_.layers[2].objects) o.name.clear();
  for (int cache = 0; cache < 2; ++cache) {
    auto engine = Open();
    ASSERT_NE(engine, nullptr);
    if (cache == 1) engine->Labels.reset();
    ASSERT_EQ(Draw(engine.get(), 1.0), 0);
    EXPECT_EQ(CountOf("obj ?"), 2);
    EXPECT_EQ(CountOf("label ?"), 0);
    // Two roads and two points keep their names.
    EXPECT_EQ(CountOf("label "), 4);
  }
}

TEST_F(LayerPassTest, AMarkedObjectIsDrawnInTheHighlightStyleAndTheLayerStyleReturns) {
  auto engine = Open();
  ASSERT_NE(engine, nullptr);
  // Layer index 1, object 0 is R1.
  ASSERT_GE(engine->SetObjectMark(mapset::ObjectIdOf(desc_, 1, 0), 1), 0);
  // Leaves only the pass's own events, so that the positions checked below lie within it.
  Log().clear();
  ASSERT_EQ(Draw(engine.get(), 1.0), 0);

  const int at = IndexOf("obj R1");
  // Guards the look back at log[at - 2].
  ASSERT_GE(at, 2);
  const std::vector<std::string>& log = Log();
  // The layer's style is taken off before the highlight style goes on, and the highlight before
  // the layer's style returns, so two styles are never selected at once around R1.
  EXPECT_EQ(log[at - 2], "style none");
  EXPECT_EQ(log[at - 1], "style hl");
  // A marked object takes its colour from style record 0. The last word is the style in force when
  // the object was drawn, "hl" here and L11 for the unmarked R2.
  EXPECT_EQ(log[at], "obj R1 hl1 sign0 c" + pass_fixture::Hex(engine->GetStyleRecord0()->FillColour) + " hl");
  EXPECT_EQ(log[at + 1], "style none");
  EXPECT_EQ(log[at + 2], "style L11");
  const std::vector<std::string> other = Events("obj R2");
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0], "obj R2 hl0 sign0 c000000 L11");
}

TEST_F(LayerPassTest, RefusesWithoutRendererOrWithListsOfDifferentLength) {
  auto engine = Open();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(DrawMapLayers(engine.get(), canvas_.dc(), kWholeMap, 1.0, TransformAt(engine.get(), 1.0), kClip,
                          nullptr, nullptr, 0, 0, 0, 1, nullptr),
            -1);
  EXPECT_EQ(DrawMapLayers(nullptr, canvas_.dc(), kWholeMap, 1.0, kIdentityTransform, kClip,
                          engine->Renderer.get(), nullptr, 0, 0, 0, 1, nullptr),
            -1);
  // The layers and their data are paired by index, so a list that is one entry short must be
  // refused as a whole, by both passes.
  engine->LayerDataList.RemoveAt(2);
  EXPECT_EQ(Draw(engine.get(), 1.0), -1);
  const RotatedTransform turn;
  EXPECT_EQ(DrawMapLayersRotated(engine.get(), canvas_.dc(), kWholeMap, 1.0, turn, kClip, nullptr), -1);
  // The refusals come before anything is drawn: not even a style was selected.
  EXPECT_TRUE(Log().empty());
}

TEST_F(LayerPassTest, TheCancelFlagStopsThePass) {
  auto engine = Open();
  ASSERT_NE(engine, nullptr);
  // A flag raised beforehand stops the pass before its first style.
  std::uint8_t cancel = 1;
  EXPECT_EQ(Draw(engine.get(), 1.0, kWholeMap, 1, nullptr, 0, 0, 0, &cancel), -1);
  EXPECT_TRUE(Log().empty());

  // Set after the first object: that layer ends with its style put back,
  // the next layer is not begun and no names are drawn.
  cancel = 0;
  // The fixture raises this flag once an object is drawn. It points to a local variable, so it is
  // good only for drawing within this test.
  pass_fixture::State().cancelAfterObject = &cancel;
  EXPECT_EQ(Draw(engine.get(), 1.0, kWholeMap, 1, nullptr, 0, 0, 0, &cancel), -1);
  // L12 has two objects, so a count of one shows that the flag is also looked at between the
  // objects of a layer.
  EXPECT_EQ(CountOf("obj "), 1);
  EXPECT_EQ(Events("style "), (std::vector<std::string>{"style L12", "style none"}));
  EXPECT_EQ(CountOf("label"), 0);
}

TEST_F(LayerPassTest, ProgressCopiesFollowEveryLayer) {
  auto engine = Open();
  ASSERT_NE(engine, nullptr);
  struct Case {
    int keep;
    int x, y;
    int objectX, objectY;  // source point of the copies after object layers
  };
  // With keep 0 the copies after the object layers are taken from (0, 0), with keep 1 from the
  // given point (5, 7). The copies after the names start at (0, 0) either way.
  for (const Case& c : {Case{0, 5, 7, 0, 0}, Case{1, 5, 7, 5, 7}}) {
    rtest::Recorder progress;
    ASSERT_EQ(Draw(engine.get(), 1.0, kWholeMap, 1, progress.dc(), c.x, c.y, c.keep), 0);
    const auto copies = progress.Of(gdi::DrawOp::BitBlt);
    // Three layers of objects, then three of names.
    ASSERT_EQ(copies.size(), 6u);
    for (std::size_t i = 0; i < copies.size(); ++i) {
      const bool names = i >= 3;
      EXPECT_EQ(copies[i]->source.left, names ? 0 : c.objectX);
      EXPECT_EQ(copies[i]->source.top, names ? 0 : c.objectY);
      // One more than the clip's width of 240.
      EXPECT_EQ(copies[i]->rect.right - copies[i]->rect.left, 241);
    }
  }
  // Nothing drawn: one copy all the same.
  for (mapset::LayerDesc& l : desc_.layers) l.record.Flags = 0;
  auto hidden = Open();
  ASSERT_NE(hidden, nullptr);
  rtest::Recorder progress;
  ASSERT_EQ(Draw(hidden.get(), 1.0, kWholeMap, 1, progress.dc()), 0);
  EXPECT_EQ(progress.Of(gdi::DrawOp::BitBlt).size(), 1u);
  EXPECT_EQ(CountOf("obj "), 0);
}

TEST_F(LayerPassTest, TheWindowWalkVisitsOnlyObjectsMeetingTheWindow) {
  auto engine = Open();
  ASSERT_NE(engine, nullptr);
  // A2 and P2 lie outside this corner, while both roads reach into it.
  const std::int32_t corner[4] = {0, 0, 1500, 1500};
  ASSERT_EQ(Draw(engine.get(), 1.0, corner, 1), 0);
  EXPECT_EQ(Sorted(ObjectNames()), (std::vector<std::string>{"A1", "P1", "R1", "R2"}));
  EXPECT_EQ(Sorted(LabelNames()), (std::vector<std::string>{"A1", "P1", "R1", "R2"}));
  Log().clear();
  // With byWindow 0 the same window no longer limits the walk, so all six objects are drawn.
  ASSERT_EQ(Draw(engine.get(), 1.0, corner, 0), 0);
  EXPECT_EQ(ObjectNames().size(), 6u);
}

TEST_F(LayerPassTest, TheHeadingUpPassDrawsOnlyItsLayersAndNoNames) {
  auto engine = Open();
  ASSERT_NE(engine, nullptr);
  // -1 marks a free slot. The one layer is put in slot 17 behind a row of free ones, so the pass
  // must not stop at the first -1.
  for (std::int32_t& id : engine->OrthoLayerIds) id = -1;
  engine->OrthoLayerIds[17] = 11;
  ASSERT_GE(engine->SetObjectMark(mapset::ObjectIdOf(desc_, 1, 1), 1), 0);
  Log().clear();
  RotatedTransform turn;
  // The turn stays as Reset() leaves it. Scales and offsets are those of the north-up transform at
  // zoom 1.
  turn.Reset();
  const ScreenTransform t = TransformAt(engine.get(), 1.0);
  turn.XScale = t.XScale;
  turn.XOffset = t.XOffset;
  turn.YScale = t.YScale;
  turn.YOffset = t.YOffset;
  rtest::Recorder progress;
  ASSERT_EQ(DrawMapLayersRotated(engine.get(), canvas_.dc(), kWholeMap, 1.0, turn, kClip, progress.dc()), 0);
  EXPECT_EQ(Sorted(Events("rot ")), (std::vector<std::string>{"rot R1 hl0 L11", "rot R2 hl1 hl"}));
  EXPECT_EQ(CountOf("obj "), 0);
  EXPECT_EQ(CountOf("font"), 0);
  EXPECT_EQ(CountOf("label"), 0);
  // This pass copies once for the whole drawing, unlike the north-up pass, which copies after
  // every layer.
  EXPECT_EQ(progress.Of(gdi::DrawOp::BitBlt).size(), 1u);
  // The marked object switches styles and the layer's style returns.
  const int at = IndexOf("rot R2");
  ASSERT_GE(at, 2);
  EXPECT_EQ(Log()[at - 1], "style hl");
  EXPECT_EQ(Log()[at + 2], "style L11");
}

TEST_F(LayerPassTest, OnTheRecordingDcShapesComeInLayerOrderWithTheirPensThenTheNames) {
  auto engine = Open();
  ASSERT_NE(engine, nullptr);
  // This test reads the drawing calls that reach the DC, not the fixture's log, so it sees the
  // pens, brushes and text colours really in use.
  rtest::Recorder rec(240, 320);
  ASSERT_EQ(DrawMapLayers(engine.get(), rec.dc(), kWholeMap, 4.0, TransformAt(engine.get(), 4.0), kClip,
                          engine->Renderer.get(), nullptr, 0, 0, 0, 1, nullptr),
            0);
  // The index only grows, so plain assignment keeps the last position, while the first ones need a
  // minimum starting from INT_MAX.
  int lastArea = -1;
  int firstRoad = INT_MAX;
  int lastShape = -1;
  int firstText = INT_MAX;
  const std::vector<gdi::DrawCall>& calls = rec.Calls();
  for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
    const gdi::DrawCall& c = calls[static_cast<std::size_t>(i)];
    if (c.op == gdi::DrawOp::Polygon) {
      EXPECT_EQ(c.brush.lbColor, RGB(0, 160, 0));
      lastArea = i;
      lastShape = i;
    } else if (c.op == gdi::DrawOp::Polyline && c.pen.lopnColor == RGB(200, 0, 0)) {
      EXPECT_EQ(c.pen.lopnWidth.x, 3);
      firstRoad = std::min(firstRoad, i);
      lastShape = i;
    } else if (c.op == gdi::DrawOp::TextOut) {
      firstText = std::min(firstText, i);
    }
  }
  ASSERT_GE(lastArea, 0);
  // The last polygon comes before the first road line, so every area lies beneath every road.
  EXPECT_LT(lastArea, firstRoad);
  EXPECT_LT(lastShape, firstText);
  // Each name is set in its layer's label colour.
  std::vector<COLORREF> colours;
  for (const gdi::DrawCall* c : rec.Of(gdi::DrawOp::TextOut)) {
    // Neighbouring texts of one colour are merged into one entry. A layer's two names thus give a
    // single entry, and going back to an earlier colour would add a fourth and fail the
    // comparison.
    if (colours.empty() || colours.back() != c->textColor) colours.push_back(c->textColor);
  }
  EXPECT_EQ(colours, (std::vector<COLORREF>{RGB(0, 90, 0), RGB(0, 0, 0), RGB(0, 0, 128)}));
}

TEST(ObjectPixelSize, EstimatesInSixtyFourBitsAndSaturates) {
  struct Case {
    IntRect bounds;
    std::int32_t ex, ey;
    int width, height;
  };
  // The estimate is side * 10 / divisor: 100 * 10 / 10 = 100, and with a divisor counted as 1 it
  // is 1000. 2000000000 * 10 / 1 exceeds an int and is held at INT_MAX. In the last case the side
  // itself, 4000000000, no longer fits 32 bits, yet 4000000000 * 10 / 1000 = 40000000 must come
  // out exact.
  const Case cases[] = {
      {{0, 0, 100, 50}, 10, 10, 100, 50},
      {{0, 0, 100, 50}, 0, -5, 1000, 500},  // divisors below 1 count as 1
      {{0, 0, 2000000000, 2000000000}, 1, 1, INT_MAX, INT_MAX},
      {{0, 0, 2000000000, 2000000000}, 100, 1000, 200000000, 20000000},
      {{-2000000000, 0, 2000000000, 7}, 1000, 7, 40000000, 10},
  };
  for (const Case& c : cases) {
    int w = 0;
    int h = 0;
    ObjectPixelSize(c.bounds, c.ex, c.ey, &w, &h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  }
}

}  // namespace
