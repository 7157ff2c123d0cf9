// The bookmarks as the program makes them: a map set opens with its
// "mark.cdf" without a message, the own routes get the bookmarks' sound
// cache, a damaged file is told and kept beside the next save, the GPS poll
// sounds a bookmark's voice note (seen in the headless log) once per entry
// into its circle for unit factors 1 and 2 and never with the alert
// switched off, and closing writes back what changed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tests/app_test_util.h"
#include "core/service_slot.h"
#include "mapdata/engine_factories.h"
#include "platform/audio/mmsystem.h"
#include "search/bookmark_store.h"
#include "testkit/engine_fakes.h"

namespace {

using apptest::Sys;

// The own routes, which note the sound cache they were handed.
MappedFileCache* g_routeSounds = nullptr;
class NotingRoutes : public MyRoutesStoreBase {
 public:
  int Load(const WCHAR*, MappedFileCache* sounds) override {
    g_routeSounds = sounds;
    return 0;
  }
  int Save(const WCHAR*) override { return 0; }
};

class BookmarksInTheProgram : public apptest::AppTest {
 protected:
  BookmarksInTheProgram() {
    engine_fakes::ResetFakes();
    g_routeSounds = nullptr;
    town_ = tmp.path + "/town";
  }
  ~BookmarksInTheProgram() override {
    engine_.reset();
    sndPlaySoundW(nullptr, 0);
  }

  // The sample town with that unit factor (metres per world unit) and two
  // bookmarks: one at (1000, 1000) world units with a 100 m circle and a
  // voice note, one far off without a note.
  void WriteTown(float factor, int markForm = mapset::kMarkZk11) {
    mapset::MapSetDesc desc = mapset::SampleTown();
    desc.config.ScaleFactor = factor;
    desc.markForm = markForm;
    desc.bookmarks = {{{1000, 1000}, 2, "Дом", 100, "ksnd0001.wav"}, {{3000, 3000}, 1, "Дача", 100, ""}};
    desc.sounds = {{"ksnd0001.wav", 400}};
    std::filesystem::create_directories(town_);
    ASSERT_EQ(mapset::WriteMapSet(desc, (Sys(town_) + u"\\").c_str()), 0);
  }
  // Opens the town in an engine made by the program's factories, with a
  // fake receiver whose fix the test sets.
  void Open() {
    EngineFactories factories = GetService<EngineFactories>();
    factories.gpsReceiver = [](MapEngine*) -> std::unique_ptr<GpsReceiverBase> {
      return std::make_unique<engine_fakes::FakeGps>();
    };
    factories.myRoutes = [](MapEngine*) -> std::unique_ptr<MyRoutesStoreBase> {
      return std::make_unique<NotingRoutes>();
    };
    engine_ = std::make_unique<MapEngine>(factories);
    ASSERT_EQ(engine_->LoadConfiguration(Sys(town_ + "/config.cdf").c_str(), Sys(home + "/fwr.exe").c_str()), 0);
  }
  // A fix at (x, y) metres through the engine's poll; the sounds logged so
  // far.
  std::vector<std::string> FixAt(double x, double y) {
    engine_fakes::Answers().gpsHasFix = 1;
    engine_fakes::Answers().fix.x = x;
    engine_fakes::Answers().fix.y = y;
    engine_fakes::Answers().fix.time = 36000;
    engine_->PollGps(nullptr);
    std::vector<std::string> sounds;
    for (const std::string& line : driver.Log()) {
      if (line.rfind("sound ", 0) == 0) sounds.push_back(line);
    }
    return sounds;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : driver.MessageBoxes()) texts.push_back(Utf16ToUtf8(box.text));
    return texts;
  }

  std::string town_;
  std::unique_ptr<MapEngine> engine_;
};

TEST_F(BookmarksInTheProgram, OpenWithTheirFileAndShareTheSoundCache) {
  WriteTown(1.0f);
  Open();
  for (const std::string& box : Boxes()) {
    EXPECT_EQ(box.find("закладок"), std::string::npos) << box;
  }
  ASSERT_NE(engine_->Bookmarks, nullptr);
  EXPECT_EQ(engine_->Bookmarks->Points().Count(), 2);
  ASSERT_NE(engine_->Bookmarks->GetSoundCache(), nullptr);
  EXPECT_EQ(g_routeSounds, engine_->Bookmarks->GetSoundCache());
  EXPECT_EQ(engine_->Bookmarks->AlertOn, 1);
  EXPECT_TRUE(std::filesystem::is_directory(town_ + "/soundz"));
}

TEST_F(BookmarksInTheProgram, AMissingFileIsMadeEmptyWithoutAMessage) {
  WriteTown(1.0f, mapset::kMarkNone);
  Open();
  for (const std::string& box : Boxes()) {
    EXPECT_EQ(box.find("закладок"), std::string::npos) << box;
  }
  EXPECT_EQ(apptest::ReadText(town_ + "/mark.cdf"), std::string("zk11\x4C\x01\0\0", 8));
}

TEST_F(BookmarksInTheProgram, ADamagedFileIsToldTwiceAndKeptBesideTheNextSave) {
  WriteTown(1.0f);
  std::string damaged = apptest::ReadText(town_ + "/mark.cdf");
  damaged += '\0';
  apptest::WriteText(town_ + "/mark.cdf", damaged);
  Open();
  std::vector<std::string> told;
  for (const std::string& box : Boxes()) {
    if (box.find("закладок") != std::string::npos) told.push_back(box);
  }
  EXPECT_EQ(told,
            (std::vector<std::string>{" Невозможно загрузить файл закладок ", "Невозможно открыть файл закладок"}));
  // The map set opens all the same, with no bookmarks; one made now is saved
  // at closing beside the file that could not be read.
  EXPECT_EQ(engine_->Bookmarks->Points().Count(), 0);
  PointRecord added;
  PointRecord::Init(&added);
  ASSERT_NE(engine_->Bookmarks->Add(&added), nullptr);
  engine_->Close();
  EXPECT_EQ(apptest::ReadText(town_ + "/mark.cdf.bad"), damaged);
  EXPECT_EQ(std::filesystem::file_size(town_ + "/mark.cdf"), 8u + 332u);
}

TEST_F(BookmarksInTheProgram, TheNoteSoundsOncePerEntryIntoTheCircle) {
  // Metres east of the bookmark, each a whole number of units for both
  // factors, and the sounds logged after each fix: the circle of 100 m is
  // 100 units wide with factor 1 and 50 with factor 2, its edge inside.
  struct Step {
    double east;
    std::size_t sounds;
  };
  const Step drive[] = {{300, 0},  {102, 0}, {100, 1}, {0, 1},    {-100, 1},
                        {-102, 1}, {-98, 2}, {50, 2},  {1000, 2}, {0, 3}};
  for (float factor : {1.0f, 2.0f}) {
    SCOPED_TRACE(factor);
    engine_.reset();
    WriteTown(factor);
    Open();
    const std::size_t before = FixAt(1e6, 1e6).size();
    for (const Step& step : drive) {
      const std::vector<std::string> sounds = FixAt(1000.0 * factor + step.east, 1000.0 * factor);
      ASSERT_EQ(sounds.size() - before, step.sounds) << "at " << step.east << " m";
      if (step.sounds > 0) {
        EXPECT_EQ(sounds.back(), "sound ksnd0001.wav 400 ms");
      }
    }
  }
}

TEST_F(BookmarksInTheProgram, NothingSoundsWithTheAlertOffAndClosingKeepsTheSwitchAndTheEdits) {
  WriteTown(1.0f);
  apptest::WriteText(home + "/setglb.txt", "SoundZakl = 0\r\n");
  Open();
  EXPECT_EQ(engine_->Bookmarks->AlertOn, 0);
  EXPECT_TRUE(FixAt(1000, 1000).empty());
  EXPECT_EQ(engine_->Bookmarks->Points().At(0)->inside, 0);

  PointRecord added;
  PointRecord::Init(&added);
  added.x = 5;
  added.y = 6;
  CopyText8(added.name, "new", static_cast<int>(sizeof added.name));
  ASSERT_NE(engine_->Bookmarks->Add(&added), nullptr);
  engine_->Close();
  EXPECT_EQ(Setting(home + "/setglb.txt", "SoundZakl"), "0");
  EXPECT_EQ(std::filesystem::file_size(town_ + "/mark.cdf"), 8u + 3u * 332u);
}

}  // namespace
