// The map engine: construction and its default buttons, closing in its fixed
// order, object lookups and marks, the display cache, the GPS poll and the
// small services.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/frame_fonts.h"
#include "core/shell_services.h"
#include "mapdata/tests/engine_fixture.h"
#include "res/strings_mapdata.h"
#include "tools/mapset/mapset_writer.h"

namespace {

using engine_fakes::Answers;
using engine_fakes::Events;
using engine_fakes::Log;
namespace fs = std::filesystem;

class MapEngineTest : public engine_fixture::EngineTest {};

TEST_F(MapEngineTest, FreshEngineIsClosedWithItsDefaultButtons) {
  auto engine = NewEngine();
  EXPECT_EQ(engine->Closed, 1);
  EXPECT_EQ(engine->SaveDisplay, 1);
  EXPECT_EQ(engine->GetLayerCount(), 0);
  ASSERT_EQ(engine->Buttons->Count(), 24);
  // Val is the action, which also picks the icon (see ButtonsTakeTheSizeOfTheirIcons). Index is a
  // separate numbering that uses each of 0 to 23 once, so a new button needs a value in both
  // tables.
  const int actions[24] = {30, 29, 31, 27, 50, 28, 12, 38, 18, 17, 1, 2, 25, 49, 40, 41, 42, 43, 47, 44, 39, 48, 45, 55};
  const int indexes[24] = {5, 4, 0, 3, 1, 2, 11, 6, 7, 8, 9, 10, 12, 13, 15, 16, 17, 18, 20, 19, 14, 21, 22, 23};
  for (int i = 0; i < 24; ++i) {
    SCOPED_TRACE(i);
    const ButtonPanelBase* button = engine->Buttons->At(i);
    EXPECT_EQ(button->Val, actions[i]);
    EXPECT_EQ(button->Index, indexes[i]);
    EXPECT_EQ(button->Show, i < 6 ? 1 : 0);
    // Rows of six, 39 pixels apart: a 32 pixel button and a gap of 7. Button 7 stands in the
    // second column of the second row, at 47, 47. Only the first row is shown at the start.
    EXPECT_EQ(button->X1, 8 + 39 * (i % 6));
    EXPECT_EQ(button->Y1, 8 + 39 * (i / 6));
    EXPECT_EQ(button->DX, 32);
    EXPECT_EQ(button->Engine, engine.get());
  }
  for (ScreenPanelBase* panel : {engine->GpsGauge.get(), engine->ArrowDial.get(), engine->TextLine.get(),
                             engine->ScaleBar.get(), engine->ZoomSlider.get()}) {
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Engine, engine.get());
  }
  EXPECT_EQ(engine->GpsGauge->Type, kPanelGpsGauge);
  EXPECT_EQ(engine->ZoomSlider->Type, kPanelZoomSlider);
  // -1 marks a slot without a layer.
  for (std::int32_t id : engine->OrthoLayerIds) EXPECT_EQ(id, -1);
  EXPECT_EQ(engine->CarMark.Kind, 1);
}

TEST_F(MapEngineTest, EngineWithoutFactoriesWorksWithoutTheHigherSubsystems) {
  // Every factory slot is empty, so the engine must check each subsystem for null before using it.
  auto engine = std::make_unique<MapEngine>(EngineFactories{});
  EXPECT_EQ(engine->Routes, nullptr);
  EXPECT_EQ(engine->GpsGauge, nullptr);
  EXPECT_EQ(engine->PollGps(nullptr), 0);
  EXPECT_EQ(engine->InvalidateRendererWindow(), -1);
  // A missing buffer has no image to forget and counts as success, whereas the renderer calls
  // around it report -1.
  EXPECT_EQ(engine->InvalidateMapBuffer(), 0);
  EXPECT_EQ(engine->SaveDisplayCache(), -1);
  EXPECT_EQ(engine->LoadDisplayCache(), -1);
  EXPECT_EQ(engine->CreateSurfaces(), -1);
  EXPECT_EQ(engine->ExportRouteNet(), -1);
  EXPECT_EQ(engine->Close(), 0);
  // Without route guidance a map set cannot be opened.
  WriteTown();
  EXPECT_EQ(engine->LoadConfiguration(ConfigPath().c_str(), ProgramPath().c_str()), -1);
  EXPECT_EQ(Messages().back(), Utf16ToUtf8(txt::kCannotLoadMap.fallback));
}

TEST_F(MapEngineTest, CloseSavesInItsOrder) {
  auto engine = Open();
  ASSERT_EQ(engine->Closed, 0);
  // Taken now, because Guide is null after Close.
  ScreenPanelBase* guidePanel = engine->Guide->GetPanel();
  // Without this flag the bookmarks are not saved; the next test closes an unmodified store and
  // expects no such event.
  engine->Bookmarks->Modified = 1;
  Log().clear();
  EXPECT_EQ(engine->Close(), 0);
  const std::vector<std::string> expected = {
      "net.UnloadGraph",      "route.Save marp.pmr",     "traffic.Close",   "traffic.delete",
      "bookmarks.Save (kept)", "myroutes.Save (kept)",   "hardkeys.Save",   "guide.LoadSaveParams 0",
      "renderer0.Close",      "renderer0.delete",        "guide.Release",   "guide.delete",
  };
  // Compares the whole log, so an extra or repeated call fails as well as a wrong order. Close
  // comes before deletion for the receiver and the renderer, and Release before deletion for the
  // guide.
  EXPECT_EQ(Log(), expected);
  EXPECT_EQ(engine->Closed, 1);
  EXPECT_EQ(engine->Renderer, nullptr);
  EXPECT_EQ(engine->Guide, nullptr);
  EXPECT_EQ(engine->TrafficReceiver, nullptr);
  EXPECT_EQ(engine->Links.Count, 0);
  EXPECT_EQ(engine->Panels->IndexOf(guidePanel), -1);
  EXPECT_EQ(engine->MapFolder[0], 0);
  EXPECT_EQ(engine->Folders.Count, 0);
  // Layers stay until the next load.
  EXPECT_EQ(engine->GetLayerCount(), 6);
  // The keys of the hardware keys and the guidance are in the saved files.
  const std::vector<unsigned char> map = map_fixture::ReadFile(Town("set.txt"));
  // Finding both keys proves that the settings files are written after the hardware keys and the
  // guide have put their values into them.
  const std::vector<unsigned char> global = map_fixture::ReadFile(Prog("setglb.txt"));
  EXPECT_NE(std::string(map.begin(), map.end()).find("HardKeysSaved = 1"), std::string::npos);
  EXPECT_NE(std::string(global.begin(), global.end()).find("GuideSaved = 1"), std::string::npos);

  // A second close and the destruction save nothing more.
  Log().clear();
  // Closed is already 1, so this call and the destructor after it must not touch the subsystems.
  EXPECT_EQ(engine->Close(), 0);
  engine.reset();
  EXPECT_TRUE(Log().empty());
}

TEST_F(MapEngineTest, DestroyingAnOpenEngineSavesAsCloseDoes) {
  auto engine = Open();
  Log().clear();
  engine.reset();
  // The same order as an explicit Close, without the bookmarks, which nobody has modified.
  const std::vector<std::string> expected = {
      "net.UnloadGraph",     "route.Save marp.pmr", "traffic.Close",  "traffic.delete",
      "myroutes.Save (kept)", "hardkeys.Save",      "guide.LoadSaveParams 0",
      "renderer0.Close",     "renderer0.delete",    "guide.Release",  "guide.delete",
  };
  EXPECT_EQ(Log(), expected);
}

TEST_F(MapEngineTest, ObjectLookupsGoThroughTheLayerOfTheId) {
  auto engine = Open();
  // Layer 1, object 14. The id carries the layer, so the engine finds the object without being
  // told where to look.
  const ObjectId kiosk = mapset::ObjectIdOf(desc_, 1, 14);  // houses: 8-bit quadrilateral
  std::int32_t b[4] = {};
  ASSERT_EQ(engine->GetObjectBounds(kiosk, b), 0);
  EXPECT_EQ(b[0], 2600);
  EXPECT_EQ(b[1], 1040);
  EXPECT_EQ(b[2], 2620);
  EXPECT_EQ(b[3], 1055);
  const MapObjectRecord* record = engine->GetObjectRecord(kiosk);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->type, kObjQuad8);
  EXPECT_EQ(engine->GetObjectLayer(kiosk), engine->GetLayer(1));
  // Shows which entry the layer scale is taken from.
  engine->GetLayer(1)->OffLevels[3] = -3;
  EXPECT_DOUBLE_EQ(engine->GetObjectLayerScale(kiosk), -3.0);

  // Bounds are whole map units; the rectangle is multiplied by the factor: 2600 * 0.5 = 1300 and
  // 1055 * 0.5 = 527.5.
  engine->Config.ScaleFactor = 0.5f;
  double r[4] = {};
  ASSERT_EQ(engine->GetObjectRect(kiosk, &r[0], &r[1], &r[2], &r[3]), 0);
  EXPECT_DOUBLE_EQ(r[0], 1300.0);
  EXPECT_DOUBLE_EQ(r[3], 527.5);

  // Ids of no open layer, or pointing inside no record.
  for (ObjectId bad : {MakeObjectId(9, 0), MakeObjectId(2, 0xFFFFFC), kiosk + 2}) {
    // Three ways to be wrong: a layer that is not open, an offset past the layer's data, and an
    // offset two bytes into a valid record.
    SCOPED_TRACE(bad);
    EXPECT_EQ(engine->GetObjectBounds(bad, b), -1);
    EXPECT_EQ(engine->GetObjectRecord(bad), nullptr);
    EXPECT_EQ(engine->GetObjectRect(bad, &r[0], &r[1], &r[2], &r[3]), -1);
  }
  // An unknown layer gives a neutral scale, not an error value.
  EXPECT_DOUBLE_EQ(engine->GetObjectLayerScale(MakeObjectId(9, 0)), 1.0);
}

TEST_F(MapEngineTest, MarksAreBitsOfTheLayerData) {
  auto engine = Open();
  const ObjectId a = mapset::ObjectIdOf(desc_, 4, 0);
  // The nearest id tried here, four above a. Setting or clearing one mark must leave the other
  // alone.
  const ObjectId b = a + 4;
  EXPECT_EQ(engine->GetObjectMark(a), 0);
  EXPECT_EQ(engine->SetObjectMark(a, 1), 0);
  // The mark is promised only to be nonzero, not to be 1.
  EXPECT_NE(engine->GetObjectMark(a), 0);
  EXPECT_EQ(engine->GetObjectMark(b), 0);
  EXPECT_EQ(engine->SetObjectMark(b, 1), 0);
  EXPECT_EQ(engine->SetObjectMark(a, 0), 0);
  EXPECT_EQ(engine->GetObjectMark(a), 0);
  EXPECT_NE(engine->GetObjectMark(b), 0);
  EXPECT_EQ(engine->SetObjectMark(MakeObjectId(9, 0), 1), -1);
  // -1 is nonzero too, so a caller that merely tests for nonzero would take an id of no open layer
  // as marked.
  EXPECT_EQ(engine->GetObjectMark(MakeObjectId(9, 0)), -1);

  engine->OverlayItems2.Append(nullptr);
  Log().clear();
  EXPECT_EQ(engine->ClearObjectMarks(), 0);
  EXPECT_EQ(engine->GetObjectMark(b), 0);
  EXPECT_EQ(engine->OverlayItems2.Count(), 0);
  EXPECT_EQ(engine->OverlayItems2.Capacity(), 32);
  // Clearing the marks also has to make the renderer drop its view window; a null window with zoom
  // -1 is how the engine asks for that.
  EXPECT_EQ(Log(), std::vector<std::string>{"renderer0.SetViewWindow none -1.000000"});
}

TEST_F(MapEngineTest, MapBufferForgetsItsImage) {
  auto engine = Open();
  // Put in by hand, so that the test needs no drawing to have a buffer.
  engine->ImageCache.Buffer = std::make_unique<engine_fakes::FakeBuffer>();
  Log().clear();
  EXPECT_EQ(engine->InvalidateMapBuffer(), 0);
  // Scale -1 and a window starting at -1 replace the state the buffer held.
  EXPECT_EQ(Log(), std::vector<std::string>{"buffer.SetState -1.000000 -1"});
}

TEST_F(MapEngineTest, DisplayCacheIsSavedOrDeleted) {
  auto engine = Open();
  Log().clear();
  EXPECT_EQ(engine->SaveDisplayCache(), 0);
  EXPECT_EQ(engine->LoadDisplayCache(), 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"renderer0.SaveDisplayCache _td.dat", "renderer0.LoadDisplayCache _td.dat"}));

  // The fake renderer writes no file, so one is made here for the engine to delete.
  map_fixture::WriteText(Town("_td.dat"), "cache");
  engine->SaveDisplay = 0;
  EXPECT_EQ(engine->SaveDisplayCache(), 0);
  EXPECT_FALSE(fs::exists(Town("_td.dat")));
  EXPECT_EQ(engine->SaveDisplayCache(), 0);  // a missing file is no error
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MapEngineTest, ClampToMapUnitsOrdersAndClamps) {
  auto engine = NewEngine();
  struct Case {
    float scale;
    double in[4];
    std::int32_t out[4];
  };
  // The cases are x, y, x, y and are divided by the factor. With 0.5, x values 10.4 and 1.2 become
  // 20.8 and 2.4, cut to 20 and 2 and swapped into order. Negative values go to 0, large ones to
  // the 32-bit maximum. NaN becomes 0, which must be decided before the conversion, since
  // converting NaN to an integer is undefined.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {1.0f, {100, -5, 20, 9e12}, {20, 0, 100, 2147483647}},
      {0.5f, {10.4, 3, 1.2, 1}, {2, 2, 20, 6}},
      {2.0f, {nan, -nan, 1e300, -1e300}, {0, 0, 2147483647, 0}},
  };
  for (const Case& c : cases) {
    engine->Config.ScaleFactor = c.scale;
    // -7 is not a possible result, so an element left unwritten is noticed.
    std::int32_t out[4] = {-7, -7, -7, -7};
    EXPECT_EQ(engine->ClampToMapUnits(c.in[0], c.in[1], c.in[2], c.in[3], out), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.out[i]) << c.scale << " " << i;
  }
}

TEST_F(MapEngineTest, GpsPollHandsThePositionOn) {
  struct Case {
    const char* name;
    bool open;  // with traffic receiver and guidance
    int poll;
    int hasFix;
    bool group;
    int result;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"closed engine, no fix", false, 0, 0, false, 0, {"gps.Poll"}},
      {"closed engine, fix", false, 0, 1, false, 0, {"gps.Poll", "bookmarks.CheckProximity 247 -20 0.500000 bookmarks"}},
      {"open, fix and a current group",
       true,
       0,
       1,
       true,
       0,
       {"traffic.Poll", "gps.Poll", "bookmarks.CheckProximity 247 -20 0.500000 bookmarks",
        "bookmarks.CheckProximity 247 -20 0.500000 group", "guide.OnGpsUpdate"}},
      {"open, end of the replayed log", true, 1, 0, false, 3, {"traffic.Poll", "gps.Poll", "guide.OnGpsUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to precede the engine, which must start with an empty log and default answers. The
    // engine of the previous round is already gone.
    engine_fakes::ResetFakes();
    std::unique_ptr<MapEngine> engine = c.open ? Open() : NewEngine();
    // Set after Open, because loading a map set fills Config.
    engine->Config.ScaleFactor = 0.5f;
    if (c.group) {
      engine->MyRoutes->Groups.Allocate(1, 1, 1);
      engine->MyRoutes->Groups.Add(new RouteGroup());
      engine->MyRoutes->Current = 0;
    }
    Answers().gpsPoll = c.poll;
    Answers().gpsHasFix = c.hasFix;
    Answers().fix.Reset();
    // 123.9 / 0.5 = 247.8 and -10.2 / 0.5 = -20.4 reach the bookmarks as 247 and -20: cut towards
    // zero, and not clamped at 0 as in ClampToMapUnits.
    Answers().fix.x = 123.9;
    Answers().fix.y = -10.2;
    // Drops the events of opening, so only those of the poll are compared.
    Log().clear();
    // The guide is told of a poll even without a fix, but the proximity checks need one. A poll
    // answer of 1 comes back as 3.
    EXPECT_EQ(engine->PollGps(nullptr), c.result);
    EXPECT_EQ(Log(), c.events);
  }
}

TEST_F(MapEngineTest, ButtonsTakeTheSizeOfTheirIcons) {
  auto engine = Open();
  // A borrowed pointer, valid until the renderer is reset below.
  auto* renderer = static_cast<engine_fakes::FakeRenderer*>(engine->Renderer.get());
  // Entries 0 to 30 are valid. Action 30 takes 40 by 36, action 29 takes its zero size as it is,
  // and action 31 lies outside, so its button keeps 32.
  renderer->icons.Count = 31;
  renderer->icons.Entries[30] = IconEntry{nullptr, nullptr, 40, 36};
  renderer->icons.Entries[29] = IconEntry{nullptr, nullptr, 0, 0};
  EXPECT_EQ(engine->RefreshButtonPanels(), 0);
  EXPECT_EQ(engine->Buttons->At(0)->DX, 40);  // action 30
  EXPECT_EQ(engine->Buttons->At(0)->DY, 36);
  EXPECT_EQ(engine->Buttons->At(1)->DX, 0);   // action 29 without an icon
  EXPECT_EQ(engine->Buttons->At(2)->DX, 32);  // action 31 beyond the table
  engine->Renderer.reset();
  // An odd value, to show that without a renderer the sizes are left alone.
  engine->Buttons->At(0)->DX = 5;
  EXPECT_EQ(engine->RefreshButtonPanels(), 0);
  EXPECT_EQ(engine->Buttons->At(0)->DX, 5);
}

TEST_F(MapEngineTest, RouteNetIsExportedOnlyWhenLoaded) {
  // Set before Open, so the graph already fails to load with the map set. The export then stops
  // before it makes its folder.
  Answers().graphLoad = -1;
  auto engine = Open();
  EXPECT_EQ(engine->ExportRouteNet(), -1);
  EXPECT_FALSE(fs::exists(Town("export")));

  Answers().graphLoad = 0;
  ASSERT_EQ(engine->Routes->LoadGraph(u"x"), 0);
  engine->Config.ScaleFactor = 0.25f;
  Answers().exportResult = -3;
  // The net's own result is passed through unchanged.
  EXPECT_EQ(engine->ExportRouteNet(), -3);
  EXPECT_TRUE(fs::is_directory(Town("export")));
  auto* net = static_cast<engine_fakes::FakeRouteNet*>(engine->Routes.get());
  // The net gets the reciprocal of the map's factor: 1 / 0.25 = 4.
  EXPECT_DOUBLE_EQ(net->exportFactor, 4.0);
  EXPECT_EQ(net->exportPath, std::u16string(engine->DataFolder) + u"export\\kdf.grf");
}

TEST_F(MapEngineTest, FontsAreSavedOnlyWithTheFramesFonts) {
  auto engine = Open();
  // Removes any copy from the map folder, so a file found later can only come from SaveFonts.
  fs::remove(Town("fonts.cdf"));
  EXPECT_EQ(engine->SaveFonts(), 0);
  EXPECT_FALSE(fs::exists(Town("fonts.cdf")));
  struct Shell : ShellServices {
    FrameFonts* GetFrameFonts() override { return &fonts; }
    FrameFonts fonts;
  } shell;
  ShellServices* previous = InstallService<ShellServices>(&shell);
  EXPECT_EQ(engine->SaveFonts(), 0);
  // The shell is a local object, so the earlier service must be put back before the test returns,
  // or the registry would point at a dead object.
  InstallService<ShellServices>(previous);
  EXPECT_EQ(map_fixture::ReadFile(Town("fonts.cdf")).size(), 180u);
}

TEST_F(MapEngineTest, ImageCacheReleasesTheRendererBeforeTheBuffer) {
  MapImageCache cache;
  EXPECT_EQ(cache.Views[0].Zoom, -1.0);
  EXPECT_EQ(cache.Views[1].Transform.Fifth, 400000.0);
  cache.Release();  // nothing held
  EXPECT_TRUE(Log().empty());
  // Created without the factory and numbered by hand, so the log names this renderer clearly.
  cache.BufferRenderer = std::make_unique<engine_fakes::FakeRenderer>(7);
  cache.Buffer = std::make_unique<engine_fakes::FakeBuffer>();
  cache.Release();
  EXPECT_EQ(Log(), (std::vector<std::string>{"renderer7.Close", "renderer7.delete", "buffer.Release", "buffer.delete"}));
  Log().clear();
  // Releasing twice is harmless: the first call has emptied both pointers.
  cache.Release();
  EXPECT_TRUE(Log().empty());
}

TEST(TableLinks, AddFindSwapAndLayerOrder) {
  TableLinks links;
  for (int i = 0; i < TableLinks::kCapacity; ++i) ASSERT_EQ(links.Add(i, i), 0);
  // A full table refuses the link and does not grow.
  EXPECT_EQ(links.Add(1, 1), -1);
  links.Clear();
  EXPECT_EQ(links.Entries[5].Table, -1);

  // Layer 2 appears twice, at places 2 and 4, and Find gives the first. With five links the valid
  // places are 0 to 4, so a swap with 5 or -1 is refused.
  for (std::int32_t layer : {1, 9, 2, 3, 2}) links.Add(layer, layer * 10);
  EXPECT_EQ(links.Find(2), 2);
  EXPECT_EQ(links.Find(4), -1);
  EXPECT_EQ(links.Swap(0, 5), -1);
  EXPECT_EQ(links.Swap(-1, 0), -1);
  // Without a list there is nothing to order by, and that is no error.
  EXPECT_EQ(links.OrderByLayers(nullptr), 0);

  LayerList list;
  list.Allocate(4, 4, 1);
  for (std::int16_t id : {3, 4, 2, 1}) {
    auto* record = new LayerRecord();
    record->Id = id;
    list.Add(record);
  }
  EXPECT_EQ(links.OrderByLayers(&list), 0);
  // 3, (4 has none), 2, 1; then the second link of 2 and the link of a
  // layer that is not in the list.
  const std::int32_t order[] = {3, 2, 1};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(links.Entries[i].Layer, order[i]);
  // The order of the leftover links is not promised, so both arrangements pass; what matters is
  // that neither is lost.
  EXPECT_TRUE((links.Entries[3].Layer == 9 && links.Entries[4].Layer == 2) ||
              (links.Entries[3].Layer == 2 && links.Entries[4].Layer == 9));
}

TEST(FolderList, TakesTheNonEmptyFoldersInOrder) {
  FolderList list;
  SetFolderList(&list, u"\\A\\", u"\\B\\");
  EXPECT_EQ(list.Count, 2);
  SetFolderList(&list, u"\\A\\", u"");
  EXPECT_EQ(list.Count, 1);
  SetFolderList(&list, u"", u"\\B\\");
  EXPECT_EQ(list.Count, 0);
  // Null is accepted for both folders and leaves a null first entry.
  SetFolderList(&list, nullptr, nullptr);
  EXPECT_EQ(list.Count, 0);
  EXPECT_EQ(list.Entries[0], nullptr);
}

TEST(EngineTexts, FallBackToTheBuiltInTexts) {
  EngineTexts texts;
  LoadEngineTexts(&texts);
  EXPECT_EQ(std::u16string(texts.Longitude), txt::kLongitude.fallback);
  EXPECT_EQ(std::u16string(texts.Bookmark), txt::kBookmarkCaption.fallback);
  EXPECT_EQ(std::u16string(texts.CannotOpenGps), txt::kCannotOpenGps.fallback);
}

}  // namespace
