// Bookmark, route-mark and own-route overlays: what they hand to the
// renderer, in which order and in which style, for a few bookmarks, a
// route's marks and some own routes.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mapdata/map_engine.h"
#include "render/map_renderer.h"
#include "render/mark_overlays.h"
#include "render/point_signs.h"
#include "render/tests/render_test_util.h"
#include "routing/my_routes_base.h"
#include "routing/route_net_base.h"
#include "search/bookmark_store_base.h"

namespace {

using Log = std::vector<std::string>;

// The separate declaration carries the attribute, which GCC does not accept in this place on a
// definition. It lets the compiler check the arguments against the format string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  // Longer text is cut to 255 characters and still terminated, which leaves ample room for the
  // longest name used here.
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// A renderer that writes down the overlay operations it is asked for.
class LogRenderer : public MapRendererBase {
 public:
  // The log belongs to the caller and must outlive the drawing calls, since only its address is
  // kept.
  explicit LogRenderer(Log* log) : log_(log) {}
  // The point is logged as it was passed in, before any transform, so the expected lines hold map
  // coordinates while the box is in pixels.
  int DrawPointSign(CDC*, ScreenTransform, int code, COLORREF colour, const std::int32_t* p, int w, int h) override {
    log_->push_back(Format("sign %d at %d,%d %dx%d colour %06X", code, p[0], p[1], w, h, colour));
    return 0;
  }
  // The word in front is the only difference from the upright twin, and the heading-up test relies
  // on it.
  int DrawPointSignRotated(CDC*, RotatedTransform, int code, COLORREF colour, const std::int32_t* p, int w,
                           int h) override {
    log_->push_back(Format("turned sign %d at %d,%d %dx%d colour %06X", code, p[0], p[1], w, h, colour));
    return 0;
  }
  int DrawPointText(CDC*, ScreenTransform, const std::int32_t* p, const char* text, int dx, int dy) override {
    log_->push_back(Format("text '%s' at %d,%d +%d,%d", text, p[0], p[1], dx, dy));
    return 0;
  }
  int DrawPointTextRotated(CDC*, RotatedTransform, const std::int32_t* p, const char* text, int dx, int dy) override {
    log_->push_back(Format("turned text '%s' at %d,%d +%d,%d", text, p[0], p[1], dx, dy));
    return 0;
  }
  // Only the number of points is logged; which route a path belongs to has to be read from its
  // colour and width.
  int DrawPointPath(CDC*, const PointRecordArray* points, ScreenTransform, COLORREF colour, int width) override {
    log_->push_back(Format("path %d points colour %06X width %d", points->Count(), colour, width));
    return 0;
  }
  int DrawPointPathRotated(CDC*, const PointRecordArray* points, RotatedTransform, COLORREF colour,
                           int width) override {
    log_->push_back(Format("turned path %d points colour %06X width %d", points->Count(), colour, width));
    return 0;
  }
  // A null style is how the overlays put the DC back after their signs, so it gets a line of its
  // own.
  int SelectLayerStyle(CDC*, const LayerRecord* style) override {
    log_->push_back(style != nullptr ? Format("style %d", style->Id) : "style none");
    return 0;
  }
  // Returns 1 for success, as the real renderer's method does.
  int CreateLabelFont(const LOGFONTW* lf, CDC*, double factor, COLORREF colour) override {
    log_->push_back(Format("font %d factor %.1f colour %06X", static_cast<int>(lf->lfHeight), factor, colour));
    return 1;
  }

 private:
  Log* log_;
};

// A route net whose load status a test can switch: 0 means loaded, -1 not loaded.
class LoadedNet : public RouteNetBase {
 public:
  int GetLoadStatus() override { return loaded ? 0 : -1; }
  bool loaded = true;
};

void Add(PointRecordArray* list, std::int32_t x, std::int32_t y, int sign, const char* name) {
  PointRecord r;
  // Init gives the fields not set below a defined value before the record is appended.
  PointRecord::Init(&r);
  r.x = x;
  r.y = y;
  r.sign = static_cast<std::int16_t>(sign);
  std::snprintf(r.name, sizeof r.name, "%s", name);
  list->Append(r);
}

// Styles 1 and 2 are told apart by their ids and colours.
void SetStyle(LayerRecord* s, int id, COLORREF fill, COLORREF label, int fontHeight) {
  s->Id = static_cast<std::int16_t>(id);
  s->FillColour = fill;
  s->LabelColour = label;
  s->LabelFont.lfHeight = fontHeight;
}

// An engine with a logging renderer, empty stores and two distinct styles. The tests fill the
// stores, call one of the drawers and compare the log line by line.
class MarkOverlays : public testing::Test {
 protected:
  MarkOverlays() {
    engine_.Renderer = std::make_unique<LogRenderer>(&log_);
    engine_.Bookmarks = std::make_unique<BookmarkStoreBase>();
    auto net = std::make_unique<LoadedNet>();
    // The engine takes ownership of the net, so the plain pointer is taken before the move; it
    // stays valid as long as the engine keeps the net.
    net_ = net.get();
    engine_.Routes = std::move(net);
    engine_.MyRoutes = std::make_unique<MyRoutesStoreBase>();
    SetStyle(engine_.GetStyleRecord1(), 1, 0x0000AA, 0x0000BB, -100);
    SetStyle(engine_.GetStyleRecord2(), 2, 0x0000CC, 0x0000DD, -120);
  }
  // Bookmarks and route marks live in this one list. The two drawers tell them apart only by the
  // sign code.
  PointRecordArray& Marks() { return engine_.Bookmarks->Points(); }
  LayerRecord* Style1() { return engine_.GetStyleRecord1(); }
  int Bookmarks(double zoom = 10.0) {
    return DrawBookmarkSigns(&engine_, dc(), zoom, kWindow, kIdentityTransform, kClip);
  }
  int RouteMarks() { return DrawRouteMarks(&engine_, dc(), 10.0, kWindow, kIdentityTransform, kClip); }
  int MyRoutes(double zoom = 10.0) { return DrawMyRoutes(&engine_, dc(), zoom, kWindow, kIdentityTransform, kClip); }
  CDC* dc() { return rec_.dc(); }

  static constexpr std::int32_t kWindow[4] = {0, 0, 100000, 100000};
  static constexpr std::int32_t kClip[4] = {0, 0, 240, 320};

  // At 96 DPI, 5 * 96 / 25.4 is 18.9, rounded to 19. The scope comes before the recorder because
  // members are built in order, so the recorder is made while this screen is in force.
  rtest::ScreenScope screen_{240, 320, 96};  // a 5 mm box is 19 pixels
  rtest::Recorder rec_;
  MapEngine engine_{EngineFactories{}};
  LoadedNet* net_ = nullptr;
  Log log_;
};

TEST_F(MarkOverlays, BookmarksWithoutTheRouteMarks) {
  Add(&Marks(), 10, 20, 1, "Home");
  Add(&Marks(), 30, 40, kRouteStartSign, "Start");
  Add(&Marks(), 50, 60, 2, "Work");
  Add(&Marks(), 70, 80, kRouteFinishSign, "Finish");
  Add(&Marks(), 90, 95, kRouteViaSign, "Via");
  EXPECT_EQ(Bookmarks(), 0);
  // All signs come before the first name, so no later sign can cover a name. The style is selected
  // for the signs and put back before the font is made, and both passes keep the list order.
  const Log expected = {
      "style 1",
      "sign 1 at 10,20 19x19 colour 0000AA",
      "sign 2 at 50,60 19x19 colour 0000AA",
      "style none",
      "font -100 factor 1.0 colour 0000BB",
      "text 'Home' at 10,20 +8,0",
      "text 'Work' at 50,60 +8,0",
  };
  EXPECT_EQ(log_, expected);
}

TEST_F(MarkOverlays, BookmarkZoomRanges) {
  Add(&Marks(), 10, 20, 1, "Home");
  struct Case {
    const char* what;
    std::int16_t objectsOn, objectsOff, signsOn, signsOff, labelsOn, labelsOff;
    std::uint8_t flags;
    bool signs, names;
  };
  // At zoom 10 a start of 11 hides and an end of 10 hides too, so the end is exclusive. The
  // objects' range and the flag rule signs and names together; the signs' end leaves the names
  // alone, and the signs' start is not looked at.
  const Case cases[] = {
      {"all shown", 0, 257, 0, 257, 0, 257, 1, true, true},
      {"hidden layer", 0, 257, 0, 257, 0, 257, 0, false, false},
      {"below the objects", 11, 257, 0, 257, 0, 257, 1, false, false},
      {"at the objects' end", 0, 10, 0, 257, 0, 257, 1, false, false},
      {"at the signs' end", 0, 257, 0, 10, 0, 257, 1, false, true},
      {"below the signs' start: no effect", 0, 257, 20, 257, 0, 257, 1, true, true},
      {"below the labels", 0, 257, 0, 257, 11, 257, 1, true, false},
      {"at the labels' end", 0, 257, 0, 257, 0, 10, 1, true, false},
  };
  for (const Case& c : cases) {
    log_.clear();
    LayerRecord* s = Style1();
    // Index 3 holds the range of the objects, 1 that of the signs and 0 that of the labels. All
    // three are set for each row because the style is shared by the whole loop.
    s->OnLevels[3] = c.objectsOn;
    s->OffLevels[3] = c.objectsOff;
    s->OnLevels[1] = c.signsOn;
    s->OffLevels[1] = c.signsOff;
    s->OnLevels[0] = c.labelsOn;
    s->OffLevels[0] = c.labelsOff;
    s->Flags = c.flags;
    Bookmarks(10.0);
    bool signs = false, names = false;
    for (const std::string& e : log_) {
      // Searching backwards from position 0 can only match at the start, so this is a prefix test.
      signs = signs || e.rfind("sign", 0) == 0;
      names = names || e.rfind("text", 0) == 0;
    }
    EXPECT_EQ(signs, c.signs) << c.what;
    EXPECT_EQ(names, c.names) << c.what;
  }
}

TEST_F(MarkOverlays, NamesStandClearOfBitmapSigns) {
  // A 30-pixel bitmap sign: its name stands 15 + 3 pixels to the right.
  rtest::AddResource(ResKind::Bitmap, 64300, rtest::MakeBmp(30, 10, rtest::Solid(rtest::kRed)));
  SignSet set;
  // The set is not passed to the drawer, which finds the bitmap by its sign code: the one bitmap
  // loaded here answers to 1024, and 1025 has none.
  ASSERT_EQ(LoadSignBitmapSet(&set, 64300, 1, 0), 0);
  Add(&Marks(), 10, 20, 1024, "Cafe");
  Add(&Marks(), 30, 40, 1025, "Nothing loaded");
  Bookmarks();
  // Without a bitmap the name falls back to the usual 8 pixels.
  EXPECT_EQ(log_.back(), "text 'Nothing loaded' at 30,40 +8,0");
  EXPECT_EQ(log_[log_.size() - 2], "text 'Cafe' at 10,20 +18,0");
  // Emptied at the end so that the bitmap does not stay available to the tests that follow.
  set.RemoveAll();
}

TEST_F(MarkOverlays, ANameFillingItsFieldIsCut) {
  PointRecord r;
  PointRecord::Init(&r);
  // Fills the whole field and leaves no terminator, so the drawer has to bound the name by itself.
  std::memset(r.name, 'n', sizeof r.name);
  r.radius = 0x41414141;  // would follow an unterminated name
  Marks().Append(r);
  Bookmarks();
  // A read past the field would add letters A from the radius to the 53 expected ones.
  EXPECT_EQ(log_.back(), "text '" + std::string(53, 'n') + "' at 0,0 +8,0");
}

TEST_F(MarkOverlays, SignBoxOfFiveMillimetres) {
  Add(&Marks(), 1, 2, 1, "A");
  struct Case {
    int dpi;
    const char* box;
  };
  // 0.25 mm pixels give 20; 2 mm pixels give 3, raised to 4.
  const Case cases[] = {{102, "20x20"}, {13, "4x4"}, {96, "19x19"}};
  for (const Case& c : cases) {
    rtest::ScreenScope screen(240, 320, c.dpi);
    // A new recorder is made under the new screen, because the fixture's own DC was created at 96
    // DPI.
    rtest::Recorder rec;
    log_.clear();
    DrawBookmarkSigns(&engine_, rec.dc(), 10.0, kWindow, kIdentityTransform, kClip);
    // The next check reads the second entry, the sign after its style line, so the test must stop
    // here if it is missing.
    ASSERT_GE(log_.size(), 2u);
    EXPECT_NE(log_[1].find(c.box), std::string::npos) << c.dpi << ": " << log_[1];
  }
}

TEST_F(MarkOverlays, RouteMarksNeedALoadedGraph) {
  Add(&Marks(), 10, 20, kRouteStartSign, "Start");
  // Both flags are on before the first call, so the load status alone can be the reason for the
  // empty log.
  net_->GetNetStyle()->ShowMarkSigns = 1;
  net_->GetNetStyle()->ShowMarkNames = 1;
  net_->loaded = false;
  EXPECT_EQ(RouteMarks(), 0);
  EXPECT_TRUE(log_.empty());
  net_->loaded = true;
  RouteMarks();
  const Log expected = {
      "style 2",
      "sign 1027 at 10,20 19x19 colour 0000CC",
      "style none",
      "font -120 factor 1.0 colour 0000DD",
      "text 'Start' at 10,20 +8,0",
  };
  EXPECT_EQ(log_, expected);
  // The bookmark drawer never draws them.
  log_.clear();
  Bookmarks();
  // With nothing to draw, the style and the font are still selected; only signs and names must be
  // absent.
  for (const std::string& e : log_) EXPECT_TRUE(e.rfind("style", 0) == 0 || e.rfind("font", 0) == 0) << e;
}

TEST_F(MarkOverlays, StartAndFinishOnOnePointShareASign) {
  net_->GetNetStyle()->ShowMarkSigns = 1;
  struct Case {
    const char* what;
    std::int32_t finishX;
    int sign;
  };
  // The points must be equal in both coordinates: 100 against 100 shares the sign, 100 against 101
  // does not. A sign of -1 means that each mark keeps its own.
  const Case cases[] = {{"same point", 100, kRouteStartFinishSign}, {"one unit apart", 101, -1}};
  for (const Case& c : cases) {
    // The list is emptied for each row; marks left from the row before would be drawn again.
    Marks().Free();
    log_.clear();
    Add(&Marks(), 100, 200, kRouteStartSign, "Start");
    Add(&Marks(), c.finishX, 200, kRouteFinishSign, "Finish");
    RouteMarks();
    // The four entries are the style, two signs and the reset. A shared point is still drawn
    // twice, both times with the combined sign.
    ASSERT_EQ(log_.size(), 4u) << c.what;
    const int start = c.sign > 0 ? c.sign : kRouteStartSign;
    const int finish = c.sign > 0 ? c.sign : kRouteFinishSign;
    EXPECT_EQ(log_[1], Format("sign %d at 100,200 19x19 colour 0000CC", start)) << c.what;
    EXPECT_EQ(log_[2], Format("sign %d at %d,200 19x19 colour 0000CC", finish, c.finishX)) << c.what;
  }
}

TEST_F(MarkOverlays, ViaPointsOnAnEndAreHiddenButNamed) {
  net_->GetNetStyle()->ShowMarkSigns = 1;
  net_->GetNetStyle()->ShowMarkNames = 1;
  Add(&Marks(), 100, 200, kRouteStartSign, "Old start");
  // This via point stands before the start that hides it, so the ends must be known before the
  // first sign is drawn. One pass over the list would show it.
  Add(&Marks(), 500, 500, kRouteViaSign, "Via 1");  // on the later start
  Add(&Marks(), 100, 200, kRouteViaSign, "Via 2");  // on the first start only
  Add(&Marks(), 500, 500, kRouteStartSign, "Start");
  Add(&Marks(), 900, 900, kRouteFinishSign, "Finish");
  Add(&Marks(), 900, 900, kRouteViaSign, "Via 3");  // on the finish
  Add(&Marks(), 300, 300, kRouteViaSign, "Via 4");
  RouteMarks();
  // Of the four via points only Via 2 and Via 4 get a sign, while all seven marks keep their
  // names. Via 2 shows that an earlier start no longer hides anything once a later one has
  // replaced it.
  const Log expected = {
      "style 2",
      "sign 1027 at 100,200 19x19 colour 0000CC",  // both starts are drawn
      "sign 1046 at 100,200 19x19 colour 0000CC",  // only the later start counts
      "sign 1027 at 500,500 19x19 colour 0000CC",
      "sign 1028 at 900,900 19x19 colour 0000CC",
      "sign 1046 at 300,300 19x19 colour 0000CC",
      "style none",
      "font -120 factor 1.0 colour 0000DD",
      "text 'Old start' at 100,200 +8,0",
      "text 'Via 1' at 500,500 +8,0",
      "text 'Via 2' at 100,200 +8,0",
      "text 'Start' at 500,500 +8,0",
      "text 'Finish' at 900,900 +8,0",
      "text 'Via 3' at 900,900 +8,0",
      "text 'Via 4' at 300,300 +8,0",
  };
  EXPECT_EQ(log_, expected);
}

TEST_F(MarkOverlays, RouteMarkFlagsAreSeparate) {
  Add(&Marks(), 10, 20, kRouteFinishSign, "Finish");
  net_->GetNetStyle()->ShowMarkSigns = 0;
  net_->GetNetStyle()->ShowMarkNames = 1;
  RouteMarks();
  // With the signs off the style is not selected at all, so the log starts with the font.
  EXPECT_EQ(log_, (Log{"font -120 factor 1.0 colour 0000DD", "text 'Finish' at 10,20 +8,0"}));
  log_.clear();
  net_->GetNetStyle()->ShowMarkNames = 0;
  RouteMarks();
  // With both flags off not even the font is made.
  EXPECT_TRUE(log_.empty());
}

// Adds three groups of two points each and a ruler. Each kind of path has its own colour and
// width, since the log identifies a path by nothing else.
class OwnRoutes : public MarkOverlays {
 protected:
  OwnRoutes() {
    MyRoutesStoreBase& store = *engine_.MyRoutes;
    store.Style.ActiveColour = 0x00A000;
    store.Style.ActiveWidth = 3;
    store.Style.OtherColour = 0x00B000;
    store.Style.OtherWidth = 1;
    store.Style.RulerColour = 0x00C000;
    store.Style.RulerWidth = 2;
    // The list owns its groups and deletes them, which is why the groups made below are not freed
    // here.
    store.Groups.Allocate(3, 5, 1);  // owning
    for (int g = 0; g < 3; ++g) {
      auto* group = new RouteGroup;
      // The group number sets the x coordinate, so 0, 100 and 200 tell in the log which group a
      // sign belongs to.
      Add(&group->Points, g * 100, 0, 1, Format("g%d a", g).c_str());
      Add(&group->Points, g * 100, 10, 2, Format("g%d b", g).c_str());
      store.Groups.Add(group);
    }
    // The ruler's points have names only to show that these are never drawn.
    Add(&store.Ruler.Points, 1, 1, 0, "r1");
    Add(&store.Ruler.Points, 2, 2, 0, "r2");
  }
  MyRoutesStoreBase& Store() { return *engine_.MyRoutes; }
};

TEST_F(OwnRoutes, RulerCurrentThenOtherShownGroups) {
  Store().RulerMode = 1;
  Store().Current = 1;
  Store().Groups.At(1)->Shown = 0;  // the current group is drawn anyway
  Store().Groups.At(2)->Shown = 0;  // another hidden group is not
  EXPECT_EQ(MyRoutes(), 0);
  // Each path is followed at once by its own signs, so a later route lies over an earlier one. The
  // names come after all the routes, in the same order of groups: the current one, then the
  // others.
  const Log expected = {
      "path 2 points colour 00C000 width 2",
      "style 1",
      "sign 0 at 1,1 19x19 colour 0000AA",
      "sign 0 at 2,2 19x19 colour 0000AA",
      "style none",
      "path 2 points colour 00A000 width 3",
      "style 1",
      "sign 1 at 100,0 19x19 colour 0000AA",
      "sign 2 at 100,10 19x19 colour 0000AA",
      "style none",
      "path 2 points colour 00B000 width 1",
      "style 1",
      "sign 1 at 0,0 19x19 colour 0000AA",
      "sign 2 at 0,10 19x19 colour 0000AA",
      "style none",
      // The ruler has no names.
      "font -100 factor 1.0 colour 0000BB",
      "text 'g1 a' at 100,0 +8,0",
      "text 'g1 b' at 100,10 +8,0",
      "text 'g0 a' at 0,0 +8,0",
      "text 'g0 b' at 0,10 +8,0",
  };
  EXPECT_EQ(log_, expected);
}

TEST_F(OwnRoutes, NoCurrentGroupNoRuler) {
  // Valid indexes are 0 to 2 here. An index outside them must not be used to reach a group, and no
  // path may get the active colour.
  Store().Current = 7;  // outside the list: every shown group is an other one
  MyRoutes();
  std::vector<std::string> paths;
  for (const std::string& e : log_) {
    if (e.rfind("path", 0) == 0) paths.push_back(e);
  }
  // The ruler mode is left alone, so a ruler path would show up as a fourth entry.
  EXPECT_EQ(paths, (std::vector<std::string>(3, "path 2 points colour 00B000 width 1")));
  // Hidden style: nothing at all.
  log_.clear();
  // The flag of the bookmark style governs the own routes too, with their paths and not just their
  // signs.
  Style1()->Flags = 0;
  MyRoutes();
  EXPECT_TRUE(log_.empty());
}

TEST_F(OwnRoutes, HeadingUpTwinsUseTheTurnedOperations) {
  Store().Current = 0;
  Add(&Marks(), 5, 6, 1, "Home");
  net_->GetNetStyle()->ShowMarkSigns = 1;
  Add(&Marks(), 7, 8, kRouteStartSign, "Start");
  // The transform's values do not matter, because the logging renderer does not look at them.
  RotatedTransform t;
  DrawBookmarkSignsRotated(&engine_, dc(), 10.0, kWindow, t, kClip);
  DrawRouteMarksRotated(&engine_, dc(), 10.0, kWindow, t, kClip);
  DrawMyRoutesRotated(&engine_, dc(), 10.0, kWindow, t, kClip);
  int turned = 0;
  for (const std::string& e : log_) {
    // Styles and fonts are selected by the same calls in both views, so they carry no mark and are
    // left out.
    if (e.rfind("style", 0) == 0 || e.rfind("font", 0) == 0) continue;
    EXPECT_EQ(e.rfind("turned ", 0), 0u) << e;
    ++turned;
  }
  // Two for the bookmark's sign and name, one for the route mark's sign as names are off, three
  // groups with a path and two signs each, and six names: 18 in all.
  EXPECT_EQ(turned, 2 + 1 + 3 * 3 + 6);
}

TEST(MarkOverlaysEngine, NothingWithoutARenderer) {
  MapEngine engine{EngineFactories{}};
  engine.Bookmarks = std::make_unique<BookmarkStoreBase>();
  // There is a bookmark to draw, so the empty recording is due to the missing renderer and not to
  // an empty list.
  Add(&engine.Bookmarks->Points(), 1, 1, 1, "x");
  rtest::Recorder rec;
  const std::int32_t w[4] = {0, 0, 10, 10};
  EXPECT_EQ(DrawBookmarkSigns(&engine, rec.dc(), 1.0, w, kIdentityTransform, w), 0);
  EXPECT_EQ(DrawRouteMarks(&engine, rec.dc(), 1.0, w, kIdentityTransform, w), 0);
  EXPECT_EQ(DrawMyRoutes(&engine, rec.dc(), 1.0, w, kIdentityTransform, w), 0);
  // A null engine is accepted in the same way and also returns 0.
  EXPECT_EQ(DrawBookmarkSigns(nullptr, rec.dc(), 1.0, w, kIdentityTransform, w), 0);
  EXPECT_TRUE(rec.Calls().empty());
}

TEST(MarkOverlaysEngine, DrawnByTheRealRenderer) {
  // End to end: a circle bookmark and its name on a recording DC.
  rtest::ScreenScope screen(240, 320, 96);
  MapEngine engine{EngineFactories{}};
  engine.Renderer = std::make_unique<MapRenderer>();
  engine.Bookmarks = std::make_unique<BookmarkStoreBase>();
  Add(&engine.Bookmarks->Points(), 100, 100, 1, "Home");
  // At 96 DPI this is 240 * 96 / 720 = 32 pixels, the height checked at the end.
  engine.GetStyleRecord1()->LabelFont.lfHeight = -240;
  engine.GetStyleRecord1()->LabelColour = rtest::kBlue;
  rtest::Recorder rec;
  const std::int32_t w[4] = {0, 0, 240, 320};
  // Turns y over, since map coordinates grow upwards and pixels downwards: y 100 becomes 300 - 100
  // = 200, while x stays 100.
  const ScreenTransform t{1.0, 0.0, -1.0, 300.0, 0.0};
  DrawBookmarkSigns(&engine, rec.dc(), 50.0, w, t, w);
  const auto circles = rec.Of(gdi::DrawOp::Ellipse);
  ASSERT_EQ(circles.size(), 1u);
  // The 19-pixel box starts 19 / 2 = 9 whole pixels left of and above the point, at 91 and 191.
  EXPECT_EQ(circles[0]->rect.left, 100 - 9);
  EXPECT_EQ(circles[0]->rect.top, 200 - 9);
  const auto texts = rec.Of(gdi::DrawOp::TextOut);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, u"Home");
  // The offset of 8 is in pixels and is added after the transform, so the name starts at 100 + 8.
  EXPECT_EQ(texts[0]->points[0].x, 108);
  EXPECT_EQ(texts[0]->points[0].y, 200);
  EXPECT_EQ(texts[0]->textColor, rtest::kBlue);
  // The name keeps its size at any zoom.
  EXPECT_EQ(texts[0]->font.lfHeight, 32);
}

}  // namespace
