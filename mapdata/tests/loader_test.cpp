// The configuration loader end to end on map sets from the map-set writer,
// with the higher subsystems as recording fakes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_fonts.h"
#include "core/shell_services.h"
#include "mapdata/tests/engine_fixture.h"
#include "res/strings_mapdata.h"

namespace {

using engine_fakes::Answers;
using engine_fakes::Events;
using engine_fakes::Log;
using map_fixture::ReadFile;
using map_fixture::WriteText;

namespace fs = std::filesystem;

// A message as the recorder keeps it.
std::string Said(const TextEntry& text) { return Utf16ToUtf8(text.fallback); }

// Returns the file's bytes as a string, so that key lines can be searched for and whole contents
// compared.
std::string Text(const std::string& native) {
  std::vector<unsigned char> bytes = ReadFile(native);
  return std::string(bytes.begin(), bytes.end());
}

// Tests that alter files call WriteTown first, then change the town, and open it last, since
// writing the town again would undo the change. What the higher subsystems answer is set in
// Answers() before the load; what they were asked to do is read from Log() afterwards, and what
// the user was told from Messages().
class LoaderTest : public engine_fixture::EngineTest {
 protected:
  // A load abandoned at the guide step (no guide), its renderer still held.
  std::unique_ptr<MapEngine> OpenAbandoned() {
    // The guide is made after the renderer, so refusing it stops the load at a point where the
    // engine already holds a renderer that somebody has to free.
    Answers().makeGuide = false;
    int result = 0;
    auto engine = Open(&result);
    EXPECT_EQ(result, -1);
    EXPECT_NE(engine->Renderer, nullptr);
    return engine;
  }
};

TEST_F(LoaderTest, CompleteMapSetOpensWithEveryMember) {
  // Starting from -1 means that a result which Open did not set cannot pass for success.
  int result = -1;
  auto engine = Open(&result);
  ASSERT_EQ(result, 0);
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  EXPECT_EQ(engine->Closed, 0);

  // Folders: upper-cased, ending in one backslash, the data folder a copy.
  std::u16string upper = MapFolder();
  _wcsupr(upper.data());
  EXPECT_EQ(std::u16string(engine->MapFolder), upper);
  EXPECT_EQ(std::u16string(engine->DataFolder), upper);
  std::u16string program = temp_.Path("prog") + u"\\";
  _wcsupr(program.data());
  EXPECT_EQ(std::u16string(engine->ProgramFolder), program);
  ASSERT_EQ(engine->Folders.Count, 2);
  EXPECT_EQ(engine->Folders.Entries[0], engine->DataFolder);
  EXPECT_EQ(engine->Folders.Entries[1], engine->ProgramFolder);

  // Layers and their data, parallel.
  ASSERT_EQ(engine->Layers.Count(), 6);
  ASSERT_EQ(engine->LayerDataList.Count(), 6);
  // The two lists are paired by index alone, so each place must hold the same layer number in
  // both.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(engine->LayerDataList.At(i)->LayerNumber, engine->Layers.At(i)->Id);
  const std::uint32_t largest = static_cast<std::uint32_t>(GetLargestLayerSize(engine->LayerDataList));
  // One visited set serves the layers in turn, so it is sized for the largest: one bit for each
  // four bytes, plus a spare byte.
  EXPECT_EQ(engine->VisitedSet.ByteCount(), largest / 4 / 8 + 1);

  // Attribute tables and links in the order of the layers (3, 4, 5).
  EXPECT_EQ(engine->Database.GetObjectTableCount(), 2);
  ASSERT_EQ(engine->Links.Count, 3);
  EXPECT_EQ(engine->Links.Entries[0].Layer, 3);
  EXPECT_EQ(engine->Links.Entries[1].Layer, 4);
  EXPECT_EQ(engine->Links.Entries[2].Layer, 5);

  // The higher subsystems, the overlay lists and the panels.
  EXPECT_NE(engine->Renderer, nullptr);
  EXPECT_NE(engine->Guide, nullptr);
  EXPECT_NE(engine->TrafficReceiver, nullptr);
  EXPECT_EQ(engine->ImageCache.Buffer, nullptr);
  // One label group for each layer; the map set without layers further down gets none.
  EXPECT_EQ(Answers().labelGroups, 6);
  EXPECT_EQ(Answers().labelEntries, 2048);
  EXPECT_EQ(Answers().rendererColour, 0xFFFFFFu);
  EXPECT_EQ(engine->OverlayItems.Capacity(), 1024);
  EXPECT_EQ(engine->OverlayItems.Count(), 0);
  EXPECT_EQ(engine->OverlayItems2.Capacity(), 32);
  // Five panels of the engine itself and, last, the one of the guide. A guide without a panel
  // leaves five.
  ASSERT_EQ(engine->Panels->Count(), 6);
  EXPECT_EQ(engine->Panels->At(0), engine->GpsGauge.get());
  EXPECT_EQ(engine->Panels->At(4), engine->ZoomSlider.get());
  EXPECT_EQ(engine->Panels->At(5), engine->Guide->GetPanel());
  EXPECT_EQ(std::u16string(engine->MapTitle), u"Заречный");

  // The order of the loads the fakes saw.
  const std::vector<std::string> expected = {
      "bookmarks.Load mark.cdf", "myroutes.Load gmar.cdf", "net.LoadGraph cdf.grf", "routes.Load cdf.pmr",
      "route.Load marp.pmr",     "renderer0.Init 1",       "gps.LoadSettings",      "guide.Create",
      "hardkeys.Load",
  };
  // The whole log is compared, so a load that is added, lost or moved fails here. The road graph
  // comes before the routes, and the renderer before the guide.
  EXPECT_EQ(Log(), expected);
  EXPECT_TRUE(fs::is_directory(Town("soundz")));
  auto* bookmarks = static_cast<engine_fakes::FakeBookmarks*>(engine->Bookmarks.get());
  // Only the map folder part is upper-cased; the folder name is appended as it is written.
  EXPECT_EQ(bookmarks->soundFolderSeen, upper + u"soundz\\");
  EXPECT_EQ(engine->Routes->Engine, engine.get());
  EXPECT_DOUBLE_EQ(engine->Routes->LengthFactor, 1.0);
}

TEST_F(LoaderTest, AbandonedLoadLeavesTheEngineClosedAndSavesNothing) {
  struct Case {
    const char* name;
    std::function<void(LoaderTest*)> damage;
    std::vector<std::string> messages;
  };
  // The first four cases stop with the general message alone. The guide case says first what was
  // wrong and then that the map cannot be loaded. An empty "mvect.cdf" abandons the whole load,
  // whereas a missing one only drops its layer, as a later test shows.
  const std::vector<Case> cases = {
      {"missing config.cdf", [](LoaderTest* t) { fs::remove(t->Town("config.cdf")); }, {Said(txt::kCannotLoadMap)}},
      {"bad configuration header",
       [](LoaderTest* t) {
         std::vector<unsigned char> bytes = ReadFile(t->Town("config.cdf"));
         bytes[0] = 'X';
         map_fixture::WriteFile(t->Town("config.cdf"), bytes);
       },
       {Said(txt::kCannotLoadMap)}},
      {"unreadable layer list", [](LoaderTest* t) { WriteText(t->Town("layers.cdf"), "not a layer list"); },
       {Said(txt::kCannotLoadMap)}},
      {"layer data that cannot be mapped", [](LoaderTest* t) { WriteText(t->Town("streets/mvect.cdf"), ""); },
       {Said(txt::kCannotLoadMap)}},
      {"no route guidance", [](LoaderTest*) { Answers().makeGuide = false; },
       {Said(txt::kCannotUseGuidance), Said(txt::kCannotLoadMap)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The answers, messages and files of one case must not reach the next. The town is rebuilt
    // from nothing, and "setglb.txt" is removed separately because it lies in the program folder.
    engine_fakes::ResetFakes();
    Messages().clear();
    fs::remove_all(Town());
    fs::remove(Prog("setglb.txt"));
    WriteTown();
    c.damage(this);
    auto engine = NewEngine();
    const int result = engine->LoadConfiguration(ConfigPath().c_str(), ProgramPath().c_str());
    EXPECT_EQ(result, -1);
    EXPECT_EQ(engine->Closed, 1);
    EXPECT_EQ(Messages(), c.messages);
    // Destroying an engine that loaded well writes its settings, so the files can be checked only
    // after this point.
    engine.reset();
    // Nothing of the failed map set is saved.
    EXPECT_FALSE(fs::exists(Town("set.txt")));
    EXPECT_FALSE(fs::exists(Prog("setglb.txt")));
    EXPECT_TRUE(Events("route.Save").empty());
  }
}

TEST_F(LoaderTest, DestroyingAfterAnAbandonedLoadFreesTheRenderer) {
  auto engine = OpenAbandoned();
  // The helper's own checks do not stop this test. Without this line it would go on with an engine
  // that is not in the abandoned state.
  ASSERT_FALSE(HasFailure());
  Log().clear();
  engine.reset();
  // The renderer is closed before it is deleted. The log was cleared just before, so it holds the
  // work of the destructor alone.
  EXPECT_EQ(Log(), (std::vector<std::string>{"renderer0.Close", "renderer0.delete"}));
}

TEST_F(LoaderTest, LoadAfterAnAbandonedLoadFreesTheOldRendererFirst) {
  auto engine = OpenAbandoned();
  ASSERT_FALSE(HasFailure());
  Answers().makeGuide = true;
  Log().clear();
  ASSERT_EQ(engine->LoadConfiguration(ConfigPath().c_str(), ProgramPath().c_str()), 0);
  // The old renderer is closed and deleted before the new one starts, so the two are not in use
  // together. The digit counts the renderers made: renderer0 belongs to the abandoned load,
  // renderer1 to the second.
  EXPECT_EQ(Events("renderer"), (std::vector<std::string>{"renderer0.Close", "renderer0.delete", "renderer1.Init 1"}));
  // Nothing of the abandoned load is saved.
  EXPECT_TRUE(Events("route.Save").empty());
  EXPECT_FALSE(fs::exists(Town("set.txt")));
}

TEST_F(LoaderTest, ScreenRendererThatCannotStartIsDroppedAndTheLoadGoesOn) {
  WriteTown();
  // The size asks for the map buffer, which brings a second renderer. That shows the refusal of
  // the screen renderer to be confined to it.
  WriteText(Prog("setglb.txt"), "MaxSizeBMPBuf = 512\r\n");
  Answers().screenRendererInit = -1;
  int result = -1;
  auto engine = Open(&result);
  ASSERT_EQ(result, 0);
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  EXPECT_EQ(engine->Renderer, nullptr);
  // A renderer whose Init failed is still closed before it is deleted.
  EXPECT_EQ(Events("renderer0"), (std::vector<std::string>{"renderer0.Init 1", "renderer0.Close", "renderer0.delete"}));
  // The buffer's own renderer has its own answer.
  EXPECT_NE(engine->ImageCache.BufferRenderer, nullptr);
  EXPECT_EQ(Events("renderer1"), std::vector<std::string>{"renderer1.Init 0"});
}

TEST_F(LoaderTest, WarningsShowAndTheLoadGoesOn) {
  struct Case {
    const char* name;
    std::function<void(LoaderTest*)> setup;
    std::vector<std::string> messages;
    int panels = 6;
  };
  // Both 1 and -1 appear as failing answers, as a result other than 0 counts as a failure. The
  // last case expects five panels, since the guide has none to add.
  const std::vector<Case> cases = {
      {"bookmarks", [](LoaderTest*) { Answers().bookmarksLoad = 1; }, {Said(txt::kCannotOpenBookmarks)}},
      {"road graph", [](LoaderTest*) { Answers().graphLoad = -1; }, {Said(txt::kCannotOpenRouteNet)}},
      {"GPS settings", [](LoaderTest*) { Answers().gpsSettings = 1; }, {Said(txt::kCannotUseNavigation)}},
      {"layer links", [](LoaderTest* t) { fs::remove(t->Town("layrbase.txt")); },
       {Said(txt::kCannotOpenLayerLinks)}},
      // Silent: both may be missing.
      {"no traffic receiver", [](LoaderTest*) { Answers().makeTraffic = false; }, {}},
      {"guide without a panel", [](LoaderTest*) { Answers().guidePanel = false; }, {}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_fakes::ResetFakes();
    Messages().clear();
    fs::remove_all(Town());
    WriteTown();
    // The setup has to follow the reset and WriteTown, which would otherwise wipe its answers or
    // bring back the file it removes.
    c.setup(this);
    int result = -1;
    auto engine = Open(&result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(engine->Closed, 0);
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(engine->TrafficReceiver != nullptr, Answers().makeTraffic);
    EXPECT_EQ(engine->Panels->Count(), c.panels);
  }
}

TEST_F(LoaderTest, MissingDatabaseWarnsAndItsLinksAreReportedMissing) {
  WriteTown();
  fs::remove(Town("bases.txt"));
  int result = -1;
  auto engine = Open(&result);
  ASSERT_EQ(result, 0);
  // One message for the database and one for each of the three links, whose tables can no longer
  // be found.
  ASSERT_EQ(Messages().size(), 4u);
  EXPECT_EQ(Messages()[0], Said(txt::kCannotOpenDatabase));
  for (int i = 1; i < 4; ++i) {
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning of the message and leaves the table name open.
    EXPECT_EQ(Messages()[i].rfind("Загрузка файла 'layrbase.txt'\nВ базе данных отсутствует таблица ", 0), 0u);
  }
  EXPECT_NE(Messages()[1].find("OBJECTS.TBL"), std::string::npos);
  EXPECT_EQ(engine->Links.Count, 0);
}

TEST_F(LoaderTest, LayerWithMissingDataIsDroppedInMemoryOnly) {
  WriteTown();
  fs::remove(Town("river/mvect.cdf"));
  const std::vector<unsigned char> listBefore = ReadFile(Town("layers.cdf"));
  int result = -1;
  auto engine = Open(&result);
  ASSERT_EQ(result, 0);
  // The message gives the display name of the layer and not its folder, unlike the one for a
  // folder that could not be added.
  EXPECT_EQ(Messages(), std::vector<std::string>{"Отсутствует слой: Река"});
  ASSERT_EQ(engine->Layers.Count(), 5);
  ASSERT_EQ(engine->LayerDataList.Count(), 5);
  const std::int16_t expected[] = {1, 2, 4, 5, 6};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(engine->Layers.At(i)->Id, expected[i]);
    // The record and the data of the layer must both go. If only one went, the entries behind it
    // would be paired with the wrong layer.
    EXPECT_EQ(engine->LayerDataList.At(i)->LayerNumber, expected[i]);
  }
  EXPECT_EQ(engine->FindLayer(3), -1);
  // The link of the dropped layer is not made.
  EXPECT_EQ(engine->Links.Find(3), -1);
  // The list on disk still names the layer, so it can come back once its data is there again.
  EXPECT_EQ(ReadFile(Town("layers.cdf")), listBefore);
}

TEST_F(LoaderTest, LayerWithARefusedFolderIsReportedAsMissing) {
  WriteTown();
  // The third record of the list names a folder above the map folder.
  std::vector<unsigned char> list = ReadFile(Town("layers.cdf"));
  // Two whole records of 322 bytes are skipped to reach the third, and its folder name starts 49
  // bytes in: 128 + 2 + 644 + 49 = 823.
  const std::size_t stem = 128 + 2 + 2 * 322 + 49;
  ASSERT_GT(list.size(), stem + 9);
  // Confirms that the offset really points at the folder name. If the layout of the list changed,
  // the test would stop here and not damage some other field.
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(&list[stem])), "river");
  // Eight characters and the closing zero fill the nine bytes exactly, so the copy below replaces
  // the whole name and touches nothing behind it.
  const char bad[9] = "..\\river";
  std::memcpy(&list[stem], bad, sizeof bad);
  map_fixture::WriteFile(Town("layers.cdf"), list);
  int result = -1;
  auto engine = Open(&result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(engine->Closed, 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Отсутствует слой: Река"});
  ASSERT_EQ(engine->Layers.Count(), 5);
  EXPECT_EQ(engine->FindLayer(3), -1);
  EXPECT_EQ(engine->LayerDataList.Count(), 5);
  EXPECT_EQ(ReadFile(Town("layers.cdf")), list);
}

TEST_F(LoaderTest, MapSetWithoutLayersLoadsWithoutTheLayerWarnings) {
  desc_.layers.clear();
  desc_.houses.clear();
  desc_.streets.clear();
  desc_.objectTables.clear();
  desc_.layerBases.clear();
  WriteTown();
  // Each of these three losses gives a warning in a map set with layers. Here none of them may
  // show a message.
  fs::remove(Town("bases.txt"));
  fs::remove(Town("layrbase.txt"));
  Answers().graphLoad = -1;
  int result = -1;
  auto engine = Open(&result);
  ASSERT_EQ(result, 0);
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  EXPECT_EQ(engine->Layers.Count(), 0);
  // Room for a visited set of 65535 bytes of records.
  EXPECT_EQ(engine->VisitedSet.ByteCount(), 65535u / 4 / 8 + 1);
  EXPECT_EQ(Answers().labelGroups, 0);
}

TEST_F(LoaderTest, FoldersComeFromThePaths) {
  struct Case {
    const char16_t* config;
    const char16_t* program;
    const char16_t* mapFolder;
    const char16_t* programFolder;
  };
  // A last part "config.cdf" in any case is cut off, while another last part, such as "Town", is
  // taken as a folder and gets its backslash. Two closing backslashes become one. A program path
  // always loses its last part: "\rover.exe" leaves the root, and a bare "rover.exe" leaves
  // nothing.
  const Case cases[] = {
      {u"\\Storage Card\\Maps\\Town\\config.cdf", u"\\Program Files\\Rover\\rover.exe", u"\\STORAGE CARD\\MAPS\\TOWN\\",
       u"\\PROGRAM FILES\\ROVER\\"},
      {u"\\Maps\\Town", u"\\rover.exe", u"\\MAPS\\TOWN\\", u"\\"},
      {u"\\Maps\\Town\\\\", nullptr, u"\\MAPS\\TOWN\\", u""},
      {u"\\maps\\город\\Config.CDF", u"rover.exe", u"\\MAPS\\ГОРОД\\", u""},
      {nullptr, nullptr, u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.mapFolder));
    auto engine = NewEngine();
    // There is no map set at these paths, so the load fails, but the folders are already set by
    // then and can be checked.
    EXPECT_EQ(engine->LoadConfiguration(c.config, c.program), -1);
    EXPECT_EQ(std::u16string(engine->MapFolder), c.mapFolder);
    EXPECT_EQ(std::u16string(engine->ProgramFolder), c.programFolder);
  }
}

TEST_F(LoaderTest, SettingsKeysAreReadAndStoredWhenMissing) {
  WriteTown();
  WriteText(Town("set.txt"),
            "Lang = 3\r\nindLangVKB = 7\r\nflCaps = 1\r\nSaveDisplay = 0\r\nIdLayOrto05 = 0\r\nTypeCar = 1\r\n"
            "CarColor1 = 00FF00\r\nBGColor = 102030\r\n");
  int result = -1;
  auto engine = Open(&result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(GetLangSet(), 3);
  ASSERT_NE(engine->Keyboard, nullptr);
  // The layout 7 from the file is not accepted and becomes 2, which is also the value stored on
  // closing.
  EXPECT_EQ(engine->Keyboard->GetLayout(), 2);
  EXPECT_EQ(engine->Keyboard->GetCaps(), 1);
  EXPECT_EQ(engine->SaveDisplay, 0);
  EXPECT_EQ(engine->CarMark.Kind, 0);
  // The colours are written as red, green, blue in hexadecimal. "CarColor1" belongs to the arrow
  // and "CarColor0" to the car. The latter is missing from the file, so the car keeps its default
  // 0x0000FF, red as a COLORREF, which is later stored as "FF0000".
  EXPECT_EQ(engine->CarMark.Arrow.Fill, RGB(0, 0xFF, 0));
  EXPECT_EQ(engine->CarMark.Car.Fill, 0x0000FFu);
  EXPECT_EQ(Answers().rendererColour, RGB(0x10, 0x20, 0x30));
  // Every number but 5 is drawn heading-up.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(engine->OrthoLayerIds[i], i);
  // The numbers are packed without a gap. With 5 left out, each later one moves up a place, so 254
  // stands at index 253 and -1 closes the list.
  EXPECT_EQ(engine->OrthoLayerIds[5], 6);
  EXPECT_EQ(engine->OrthoLayerIds[253], 254);
  EXPECT_EQ(engine->OrthoLayerIds[254], -1);

  // Destroying the engine writes both settings files, so they are read only after this.
  engine.reset();
  const std::string map = Text(Town("set.txt"));
  // The lines show the values in use and not those first read: the layout went in as 7 and the car
  // type as 1, and they come out as 2 and 0.
  for (const char* line : {"Lang = 3", "indLangVKB = 2", "flCaps = 1", "TypeCar = 0", "CarColor0 = FF0000",
                           "CarColorPen0 = 000000", "CarColor1 = 00FF00", "SaveDisplay = 0", "BGColor = 102030"}) {
    EXPECT_NE(map.find(line), std::string::npos) << line;
  }
  // The ortho keys are read without being stored.
  EXPECT_EQ(map.find("IdLayOrto00"), std::string::npos);
  const std::string global = Text(Prog("setglb.txt"));
  EXPECT_NE(global.find("SoundZakl = 1"), std::string::npos);
  EXPECT_NE(global.find("MaxSizeBMPBuf = 0"), std::string::npos);
}

// The panel list, the buttons and the keyboard state are made through the
// table; without them a map set opens and closes all the same, its keyboard
// keys read but left as the file had them.
TEST_F(LoaderTest, WithoutPanelListButtonsAndKeyboardTheMapSetOpensAndCloses) {
  factories_.panelList = nullptr;
  factories_.buttons = nullptr;
  factories_.keyboard = nullptr;
  WriteTown();
  // With a keyboard, 7 would be stored as 2. Finding it unchanged after Close shows that the
  // missing keyboard state leaves the keys alone.
  WriteText(Town("set.txt"), "indLangVKB = 7\r\nflCaps = 1\r\n");
  int result = -1;
  auto engine = Open(&result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(engine->Panels, nullptr);
  EXPECT_EQ(engine->Buttons, nullptr);
  EXPECT_EQ(engine->Keyboard, nullptr);
  EXPECT_NE(engine->ZoomSlider, nullptr);
  // With no panel list and no buttons there is nothing to refresh, and that counts as success.
  EXPECT_EQ(engine->RefreshButtonPanels(), 0);
  EXPECT_EQ(engine->Close(), 0);
  const std::string map = Text(Town("set.txt"));
  for (const char* line : {"indLangVKB = 7", "flCaps = 1"}) EXPECT_NE(map.find(line), std::string::npos) << line;
}

TEST_F(LoaderTest, TypeCarKeepsOnlyTheArrowAndTheCar) {
  // Only 2 is kept as it is; 1 and 7 both fall back to 0.
  const std::pair<const char*, int> cases[] = {{"0", 0}, {"1", 0}, {"2", 2}, {"7", 0}};
  for (const auto& [value, kind] : cases) {
    SCOPED_TRACE(value);
    // The engine of the previous round wrote its own "set.txt" when it was destroyed, so the town
    // is built anew.
    fs::remove_all(Town());
    WriteTown();
    WriteText(Town("set.txt"), std::string("TypeCar = ") + value + "\r\n");
    auto engine = Open();
    EXPECT_EQ(engine->CarMark.Kind, kind);
  }
}

TEST_F(LoaderTest, ExchangeGraphIsImportedOnce) {
  struct Case {
    const char* name;
    int import;
    int load;
    bool graphLoaded;
    std::vector<std::string> events;
    const char* deviceAfter;  // content of "cdf.grf" afterwards, none: gone
  };
  // The exchange graph is moved to "export" in each case, even if the import fails. A failed
  // import leaves the old graph in place, and it is loaded. An imported graph that does not load
  // is given up for the old one, hence the second LoadGraph; the fake refuses that too, so no
  // graph is loaded. After a good import the old graph is gone, and the fake importer puts no file
  // in its place.
  const Case cases[] = {
      {"import and load",
       0,
       0,
       true,
       {"importGraph kdf.grf cdf.grf", "net.LoadGraph cdf.grf", "routes.Load cdf.pmr", "route.Load marp.pmr"},
       nullptr},
      {"failed import",
       -1,
       0,
       true,
       {"importGraph kdf.grf cdf.grf", "net.LoadGraph cdf.grf", "routes.Load cdf.pmr", "route.Load marp.pmr"},
       "old graph"},
      {"imported graph that does not load",
       0,
       -1,
       false,
       {"importGraph kdf.grf cdf.grf", "net.LoadGraph cdf.grf", "net.LoadGraph cdf.grf", "routes.Load cdf.pmr",
        "route.Load marp.pmr"},
       "old graph"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_fakes::ResetFakes();
    Messages().clear();
    fs::remove_all(Town());
    WriteTown();
    WriteText(Town("kdf.grf"), "exchange");
    WriteText(Town("cdf.grf"), "old graph");
    fs::create_directories(Town("export"));
    WriteText(Town("export/kdf.grf"), "older exchange");
    Answers().importResult = c.import;
    Answers().graphLoad = c.load;
    auto engine = Open();
    std::vector<std::string> seen;
    for (const std::string& e : Log()) {
      // The prefix "route" takes in the events of both "routes" and "route". The rest of the load
      // is left out, as its order is checked elsewhere.
      if (e.rfind("import", 0) == 0 || e.rfind("net.LoadGraph", 0) == 0 || e.rfind("route", 0) == 0) {
        seen.push_back(e);
      }
    }
    EXPECT_EQ(seen, c.events);
    EXPECT_EQ(engine->Routes->GetLoadStatus() == 0, c.graphLoaded);
    EXPECT_FALSE(fs::exists(Town("kdf.grf")));
    // The newer exchange file replaces the one already lying in "export".
    EXPECT_EQ(Text(Town("export/kdf.grf")), "exchange");
    EXPECT_FALSE(fs::exists(Town("cdf.grf_")));
    if (c.deviceAfter == nullptr) {
      EXPECT_FALSE(fs::exists(Town("cdf.grf")));
    } else {
      EXPECT_EQ(Text(Town("cdf.grf")), c.deviceAfter);
    }
  }
}

TEST_F(LoaderTest, ExchangeGraphStaysWithoutAnImporter) {
  WriteTown();
  WriteText(Town("kdf.grf"), "exchange");
  // With nothing to convert the exchange graph, it must stay where it is for a later opening, and
  // the device's own graph is loaded as usual.
  factories_.importGraph = nullptr;
  auto engine = Open();
  EXPECT_TRUE(Events("import").empty());
  EXPECT_EQ(Text(Town("kdf.grf")), "exchange");
  EXPECT_EQ(Events("net.LoadGraph"), std::vector<std::string>{"net.LoadGraph cdf.grf"});
}

TEST_F(LoaderTest, LayerBaseLinksSkipUnknownTablesAndStopAtTheTableSize) {
  WriteTown();
  std::string links = "// links\r\n4\r\nmissing.tbl\r\n";
  // More links than the table can hold, all alike: equal links are each entered and not merged.
  // The spaces after the name must not keep the table from being found.
  for (int i = 0; i < 130; ++i) links += "5\r\nobjects.tbl   \r\n";
  links += "9\r\nobjects.tbl\r\n";  // a layer that is not in the list
  links += "3\r\n";                 // without its partner
  WriteText(Town("layrbase.txt"), links);
  int result = -1;
  auto engine = Open(&result);
  ASSERT_EQ(result, 0);
  // Only the unknown table is reported. The links beyond the table size, the layer that is not in
  // the list and the number without its partner pass in silence.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("MISSING.TBL"), std::string::npos);
  EXPECT_EQ(engine->Links.Count, TableLinks::kCapacity);
  for (int i = 0; i < engine->Links.Count; ++i) EXPECT_EQ(engine->Links.Entries[i].Layer, 5);
  EXPECT_EQ(engine->Links.Find(9), -1);
}

TEST_F(LoaderTest, MapBufferIsMadeOnlyWhenAsked) {
  // These values give the buffer's proportions expected below: 400 * 10 / 2 = 2000 across and 300
  // * 10 / 2 = 1500 down.
  desc_.config.SizeX = 400;
  desc_.config.SizeY = 300;
  desc_.config.SizeUnit = 10;
  desc_.config.ScaleFactor = 2.0f;
  struct Case {
    const char* name;
    const char* size;
    int create;
    int rendererInit;
    bool made;
    std::vector<std::string> events;
  };
  // The buffer's bitmap is created first and its renderer is started on it. When the renderer is
  // refused, the two are taken down in reverse order, renderer before bitmap. A refused bitmap is
  // still released and deleted, and no second renderer is started.
  const Case cases[] = {
      {"none by default", nullptr, 0, 0, false, {}},
      {"made", "512", 0, 0, true, {"buffer.Create", "renderer1.Init 0"}},
      {"bitmap refused", "512", -1, 0, false, {"buffer.Create", "buffer.Release", "buffer.delete"}},
      {"buffer renderer refused",
       "512",
       0,
       -1,
       false,
       {"buffer.Create", "renderer1.Init 0", "renderer1.Close", "renderer1.delete", "buffer.Release", "buffer.delete"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_fakes::ResetFakes();
    fs::remove_all(Town());
    // A closed engine leaves a "setglb.txt" with its own buffer size, which would stand in for the
    // missing key of a case that writes none.
    fs::remove(Prog("setglb.txt"));
    WriteTown();
    if (c.size != nullptr) WriteText(Prog("setglb.txt"), std::string("MaxSizeBMPBuf = ") + c.size + "\r\n");
    Answers().bufferCreate = c.create;
    Answers().bufferRendererInit = c.rendererInit;
    auto engine = Open();
    std::vector<std::string> seen;
    for (const std::string& e : Log()) {
      if (e.rfind("buffer", 0) == 0 || e.rfind("renderer1", 0) == 0) seen.push_back(e);
    }
    EXPECT_EQ(seen, c.events);
    EXPECT_EQ(engine->ImageCache.Buffer != nullptr, c.made);
    EXPECT_EQ(engine->ImageCache.BufferRenderer != nullptr, c.made);
    // The screen renderer does not share the buffer renderer's answer.
    EXPECT_NE(engine->Renderer, nullptr);
    if (c.made) {
      EXPECT_DOUBLE_EQ(Answers().bufferAspectX, 2000.0);
      EXPECT_DOUBLE_EQ(Answers().bufferAspectY, 1500.0);
      EXPECT_EQ(Answers().bufferKilobytes, 512);
      EXPECT_EQ(Answers().bufferColour, 0xFFFFFFu);
    }
  }
}

TEST_F(LoaderTest, FontsAreReadAndWrittenBackWhenTheFrameHasThem) {
  struct Shell : ShellServices {
    FrameFonts* GetFrameFonts() override { return &fonts; }
    int ApplyFrameFont() override {
      ++applied;
      return 0;
    }
    FrameFonts fonts;
    int applied = 0;
  } shell;
  // The shell lives on the stack of this test, so the previous service is put back as soon as the
  // town is open.
  ShellServices* previous = InstallService<ShellServices>(&shell);
  desc_.writeFonts = false;
  auto engine = Open();
  InstallService<ShellServices>(previous);
  EXPECT_EQ(shell.applied, 1);
  // The town was written without a fonts file, so the one found here was made during the load.
  EXPECT_EQ(ReadFile(Town("fonts.cdf")).size(), 180u);
  EXPECT_NE(shell.fonts.fonts[0].Get(), nullptr);
  EXPECT_EQ(shell.fonts.specs[0].lfHeight, 80);
}

TEST_F(LoaderTest, SecondLoadSavesTheFirstMapSet) {
  auto engine = Open();
  Log().clear();
  ASSERT_EQ(engine->LoadConfiguration(ConfigPath().c_str(), ProgramPath().c_str()), 0);
  const std::vector<std::string>& log = Log();
  ASSERT_GE(log.size(), 3u);
  // The map set that is open is put away before anything of the new one is loaded: first the graph
  // is unloaded, then the route is saved.
  EXPECT_EQ(log[0], "net.UnloadGraph");
  EXPECT_EQ(log[1], "route.Save marp.pmr");
  EXPECT_TRUE(fs::exists(Town("set.txt")));
  EXPECT_EQ(Events("bookmarks.Load").size(), 1u);
  EXPECT_EQ(engine->Layers.Count(), 6);
  // The second load fills the panel list anew; adding to the old one would give twelve.
  EXPECT_EQ(engine->Panels->Count(), 6);
}

}  // namespace
