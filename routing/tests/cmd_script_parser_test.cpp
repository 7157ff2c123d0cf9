// The command-sentence reader: a table of good and bad sentences, the field
// readers, and the list and route operations of the parsed objects.
#include "routing/cmd_script_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "mapdata/projection_params.h"
#include "routing/route_net_base.h"
#include "testkit/engine_fakes.h"
#include "testkit/map_fixture.h"

namespace {

// Gives the tests an engine with fake factories and a scale of 0.5, so one world unit is half a
// metre. The expected coordinates below depend on that factor: metres are doubled to get units,
// and units halved to get metres.
class Reader : public ::testing::Test {
 protected:
  Reader() {
    factories_ = engine_fakes::FakeFactories();
    engine = std::make_unique<MapEngine>(factories_);
    engine->Projection.MapProjection = 1;
    engine->Config.ScaleFactor = 0.5f;
  }
  // Feeds the text; the results of the steps that were not 0.
  std::vector<int> Feed(CmdScriptParser& p, const std::string& text) {
    // Steps that return 0 are dropped, so an empty vector means that no sentence was completed,
    // and the size is the number of sentences parsed.
    std::vector<int> out;
    for (char c : text) {
      const int r = p.Feed(c);
      if (r != 0) out.push_back(r);
    }
    return out;
  }
  int Parses(const std::string& text) {
    CmdScriptParser p(engine.get());
    return static_cast<int>(Feed(p, text).size());
  }

  std::unique_ptr<MapEngine> engine;

 private:
  EngineFactories factories_;
};

TEST_F(Reader, ParsesGoodSentencesAndRefusesBadOnes) {
  struct Case {
    const char* sentence;
    int parsed;
    std::uint32_t type;
  } cases[] = {
      {"$Erase,track1;", 1, ScriptObject::kErase},
      {"$EraseRoad;", 1, ScriptObject::kEraseRoad},
      {"$EraseRoads;", 0, 0},
      {"$drawmb,a,b,ff,1,1,0,0,5575000,3760000,x,y;", 0, 0},
      {"$DrawMB,a,b,ff,1,1,0,0,5575000,3760000,x,y;", 1, ScriptObject::kDrawMB},
      {"$DrawMB,a,b,ff,1,1,0,0,5575000,3760000,x,y,5576000,3761000,x;", 0, 0},  // last point lacks text B
      {"$DrawMB,a,b,ff,1,1,0,0;", 0, 0},                                        // no first point
      {"$DrawMB,a,b,zz,1,1,0,0,5575000,3760000,x,y;", 0, 0},                    // bad colour
      {"$DrawMB,a,b,ff,1,1,0,0,1e300,3760000,x,y;", 0, 0},                      // angle off the globe
      {"$ChoiceRoad,n,i,5575000,3760000,5576000,3761000,ff00,1;", 1, ScriptObject::kChoiceRoad},
      {"$ChoiceRoad,n,i,5575000,3760000,5576000;", 0, 0},
      {"junk$Era\r\nse,t;", 1, ScriptObject::kErase},  // bytes before '$' and line breaks are ignored
  };
  // A new parser for each row keeps the remains of a refused sentence from reaching the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    CmdScriptParser p(engine.get());
    EXPECT_EQ(static_cast<int>(Feed(p, c.sentence).size()), c.parsed);
    if (c.parsed != 0) {
      // An assertion that stops the test, because the next line reads through the pointer.
      ASSERT_NE(p.Object(), nullptr);
      EXPECT_EQ(p.Object()->type, c.type);
    } else {
      EXPECT_EQ(p.Object(), nullptr);
    }
  }
  // One parser takes both sentences: without an engine $Erase is refused but $EraseRoad still
  // parses, which also shows that a refusal does not block the sentence after it.
  CmdScriptParser none(nullptr);
  EXPECT_TRUE(Feed(none, "$Erase,t;").empty()) << "needs an engine";
  EXPECT_EQ(Feed(none, "$EraseRoad;"), (std::vector<int>{1}));
}

TEST_F(Reader, ASecondSemicolonParsesNothingAndAnOverlongSentenceIsDropped) {
  CmdScriptParser p(engine.get());
  // Three semicolons give a single result, since the first one ends the sentence and empties the
  // buffer.
  EXPECT_EQ(Feed(p, "$Erase,track1;;;"), (std::vector<int>{1}));
  EXPECT_TRUE(p.Buffer().empty());
  // The prefix adds 7 characters to kMaxSentence letters, so the limit is passed before any
  // semicolon arrives.
  std::string big = "$Erase," + std::string(CmdScriptParser::kMaxSentence, 'a');
  EXPECT_TRUE(Feed(p, big).empty());
  EXPECT_LE(p.Buffer().size(), CmdScriptParser::kMaxSentence);
  EXPECT_TRUE(Feed(p, ";").empty()) << "the over-long sentence was dropped whole";
  // The same parser must recover: the next '$' begins a sentence that parses normally.
  EXPECT_EQ(Feed(p, "$Erase,b;"), (std::vector<int>{1}));
}

TEST_F(Reader, FieldsAndTheDrawMBObject) {
  CmdScriptParser p(engine.get());
  ASSERT_EQ(Feed(p, "$DrawMB,Trip,t1,0000ff,3,101,1,1,5575000,3760000,abcdefghijkl,B;").size(), 1u);
  const ScriptObject* o = p.Object();
  EXPECT_STREQ(o->name, "Trip");
  EXPECT_STREQ(o->id, "t1");
  // The sentence has one colour field, 0000ff, and both colours of the object take its value.
  EXPECT_EQ(o->lineColour, 0xFFu);
  EXPECT_EQ(o->textColour, 0xFFu);
  EXPECT_EQ(o->mergeMode, 3);
  EXPECT_EQ(o->flag, 5) << "base 2";
  ASSERT_EQ(o->points.size(), 1u);
  EXPECT_STREQ(o->points[0].textA, "abcdefghij") << "cut to 10";
  double x = 0, y = 0;
  // The angle fields hold degrees times 100000, so 5575000 is 55.75 degrees and 3760000 is 37.6.
  // The projected metres are divided by the scale of 0.5, hence the factor 2, and truncated
  // towards zero.
  ProjectForward(engine->Projection, 55.75 * M_PI / 180, 37.6 * M_PI / 180, 0, &x, &y, nullptr);
  EXPECT_EQ(o->points[0].x, static_cast<std::int32_t>(std::trunc(x * 2)));
  EXPECT_EQ(o->points[0].y, static_cast<std::int32_t>(std::trunc(y * 2)));

  // Field readers over one sentence, as the reader holds it.
  CmdScriptParser f(engine.get());
  // No semicolon is fed, so the sentence stays in the buffer for the field readers. Field 0 is $K,
  // and the six commas make field 6 the last.
  for (char c : std::string("$K, 1f,g1,,5575000,101,123456")) f.Feed(c);
  std::uint32_t v = 99;
  // The blank before 1f is skipped, and hexadecimal 1f is 31. The next field fails because g is no
  // hexadecimal digit.
  EXPECT_EQ(f.GetHexField(1, &v), 1);
  EXPECT_EQ(v, 31u);
  EXPECT_EQ(f.GetHexField(2, &v), 0);
  // An empty field reads as 0 with success in hexadecimal, while GetDoubleField refuses the same
  // field at the end of this test.
  EXPECT_EQ(f.GetHexField(3, &v), 1);
  EXPECT_EQ(v, 0u);
  double a = 0;
  // 55.75 degrees come back in radians: 55.75 * pi / 180 is about 0.97302.
  EXPECT_EQ(f.GetAngleField(4, &a), 1);
  EXPECT_NEAR(a, 0.97302, 5e-6);
  EXPECT_EQ(f.GetBinaryField(5, &v), 1);
  EXPECT_EQ(v, 5u);
  std::int32_t t = 0;
  // The digits are read as hours, minutes and seconds: 123456 is 12:34:56, or 45296 seconds.
  EXPECT_EQ(f.GetTimeField(6, &t), 1);
  EXPECT_EQ(t, (12 * 60 + 34) * 60 + 56);
  char text[8];
  EXPECT_EQ(f.GetField(7, text, 8), 0) << "beyond the last comma";
  EXPECT_EQ(f.GetDoubleField(3, &a), 0) << "empty";
}

TEST_F(Reader, OpensAFileAndReadsItToTheEnd) {
  map_fixture::TempFolder folder;
  // The file ends right at the last semicolon, so the final sentence must be delivered before the
  // end is reported.
  map_fixture::WriteText(folder.Native("s.txt"), "$Erase,a;\r\n$EraseRoad;");
  CmdScriptParser p(engine.get());
  EXPECT_EQ(p.Open(folder.Path("missing.txt").c_str()), -1);
  ASSERT_EQ(p.Open(folder.Path("s.txt").c_str()), 0);
  std::vector<int> results;
  // ReadStep gives -1 at the end of the file and 0 for a step that completes nothing; with other
  // values an object is ready, and TakeObject hands it over before reading goes on.
  for (int r; (r = p.ReadStep()) != -1;) {
    if (r != 0) results.push_back(static_cast<int>(p.TakeObject()->type));
  }
  EXPECT_EQ(results, (std::vector<int>{2, 4}));
}

// Logs the calls made on the map, in order, as short texts. The view is fixed at 0 to 1000 metres
// both ways, which decides whether a followed point makes the map scroll. Coordinates are cut to
// whole numbers so that the texts compare exactly.
class Host : public MapHost {
 public:
  MapEngine* GetEngine() override { return engine; }
  int GetViewWindow(double* x1, double* y1, double* x2, double* y2) override {
    *x1 = 0;
    *y1 = 0;
    *x2 = 1000;
    *y2 = 1000;
    return 0;
  }
  int ScrollTo(double x, double y) override {
    calls.push_back("scroll " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
    return 0;
  }
  int ZoomToRect(double x1, double y1, double x2, double y2) override {
    calls.push_back("zoom " + std::to_string(static_cast<int>(x1)) + " " + std::to_string(static_cast<int>(y1)) + " " +
                    std::to_string(static_cast<int>(x2)) + " " + std::to_string(static_cast<int>(y2)));
    return 0;
  }
  int FitRoute() override {
    calls.push_back("fit");
    return 0;
  }
  void RedrawNow() override { calls.push_back("redraw"); }
  MapEngine* engine = nullptr;
  std::vector<std::string> calls;
};

// Builds an object without going through the parser. The type is kDrawMB even where the last test
// hands the object to ApplyChoiceRoad.
std::unique_ptr<ScriptObject> Track(const char* id, int mode, std::vector<std::pair<int, int>> points) {
  auto o = std::make_unique<ScriptObject>();
  std::strcpy(o->id, id);
  o->type = ScriptObject::kDrawMB;
  o->mergeMode = static_cast<std::uint8_t>(mode);
  for (auto [x, y] : points) o->points.push_back(ScriptPoint{x, y, {}, {}});
  return o;
}

TEST_F(Reader, TracksMergeReplaceFollowAndFit) {
  Host host;
  host.engine = engine.get();  // 0.5 m a world unit
  ScriptObjectList list;
  // The host is null in these first calls: merging and replacing work on the list alone.
  EXPECT_EQ(ScriptObjectList::ApplyTrack(&list, nullptr, Track("a", 3, {{1, 1}, {2, 2}})), 0);
  EXPECT_EQ(ScriptObjectList::ApplyTrack(&list, nullptr, Track("a", 3, {{3, 3}})), 0);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.At(0)->points.size(), 3u) << "mode 3 on mode 3: the old points first";
  EXPECT_EQ(list.At(0)->points[0].x, 1);
  EXPECT_EQ(ScriptObjectList::ApplyTrack(&list, nullptr, Track("a", 1, {{9, 9}})), 0);
  EXPECT_EQ(list.At(0)->points.size(), 1u) << "mode 1 replaces";
  EXPECT_EQ(ScriptObjectList::ApplyTrack(&list, nullptr, Track("a", 7, {{5, 5}})), -1);
  EXPECT_EQ(list.At(0)->points[0].x, 9) << "an unknown mode keeps the old track";

  auto followed = Track("b", 1, {{1900, 400}});  // 950 m: outside the inner 100..900
  followed->followFlag = 1;
  ScriptObjectList::ApplyTrack(&list, &host, std::move(followed));
  // 1000 units are 500 metres, inside the inner window, so this track causes a redraw but no
  // scroll.
  auto inside = Track("c", 1, {{1000, 1000}});
  inside->followFlag = 1;
  ScriptObjectList::ApplyTrack(&list, &host, std::move(inside));
  // In metres the points are (0, 200) and (200, 500). The expected zoom adds 100 on each side,
  // giving -100, 100, 300 and 600.
  auto fitted = Track("d", 2, {{0, 400}, {400, 1000}});
  fitted->fitFlag = 1;
  ScriptObjectList::ApplyTrack(&list, &host, std::move(fitted));
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"scroll 950 200", "redraw", "redraw", "zoom -100 100 300 600", "redraw"}));
  host.calls.clear();
  // Only the id is filled in, because the track to erase is found by it.
  auto erase = std::make_unique<ScriptObject>();
  std::strcpy(erase->id, "b");
  EXPECT_EQ(ScriptObjectList::ApplyErase(&list, &host, std::move(erase)), 0);
  EXPECT_EQ(list.FindById("b"), nullptr);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"redraw"}));
}

// Stands in for the route net and logs the calls it overrides. Only the x setters are logged, so
// the expected lists below say nothing of y.
class RouteRecorder : public RouteNetBase {
 public:
  int GetLoadStatus() override { return 0; }
  void SetStartX(std::int32_t x) override { log.push_back("sx " + std::to_string(x)); }
  void SetFinishX(std::int32_t x) override { log.push_back("fx " + std::to_string(x)); }
  void SetFinishText(const char* t) override { log.push_back(std::string("ft ") + t); }
  int Recalc() override {
    log.push_back("recalc");
    return 0;
  }
  int ClearRoute() override {
    log.push_back("clear");
    return 0;
  }
  std::vector<std::string> log;
};

TEST_F(Reader, RouteRequestsSetTheEndsAndClearTheRoute) {
  Host host;
  host.engine = engine.get();
  auto net = std::make_unique<RouteRecorder>();
  // The engine takes ownership of the net below, so this plain pointer is valid only while
  // engine->Routes holds it.
  RouteRecorder* r = net.get();
  engine->Routes = std::move(net);
  auto road = Track("r", 0, {{10, 0}, {20, 0}});
  std::strcpy(road->name, "Home");
  road->flag = 1;
  road->lineColour = 0x00FF00;
  EXPECT_EQ(ScriptObjectList::ApplyChoiceRoad(&host, std::move(road)), 0);
  // The order matters: both ends and the finish text are set before the recalculation that uses
  // them.
  EXPECT_EQ(r->log, (std::vector<std::string>{"sx 10", "fx 20", "ft F Home", "recalc"}));
  EXPECT_EQ(r->GetNetStyle()->RouteColour, 0x00FF00u);
  EXPECT_EQ(r->GetNetStyle()->Spare, 1);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"fit"}));
  r->log.clear();
  host.calls.clear();
  // A route needs two ends. With one point the net is not touched at all, yet the map is still
  // redrawn.
  EXPECT_EQ(ScriptObjectList::ApplyChoiceRoad(&host, Track("r", 0, {{1, 1}})), -1) << "one point";
  EXPECT_TRUE(r->log.empty());
  EXPECT_EQ(host.calls, (std::vector<std::string>{"redraw"}));
  EXPECT_EQ(ScriptObjectList::ApplyEraseRoad(&host, std::make_unique<ScriptObject>()), 0);
  // The route is cleared first, then the ends go back to 0.
  EXPECT_EQ(r->log, (std::vector<std::string>{"clear", "sx 0", "fx 0"}));
}

}  // namespace
