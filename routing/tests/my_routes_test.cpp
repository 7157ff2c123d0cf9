// The user's own routes in "gmar.cdf": the empty file written for a missing
// one, the round trip, the refusals (magic, record size, counts beyond the
// file, cuts) with what stays read, the current index clamped, the ruler
// emptied with the measure mode off, a refused file kept aside at the first
// save, a failed save keeping the old file, and the free names.
#include "routing/my_routes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/resstring.h"
#include "res/strings_search.h"
#include "routing/tests/routing_fixture.h"
#include "gps/sound_player_base.h"
#include "search/mapped_file_cache.h"

using namespace routing_fixture;

namespace {

// Expected messages are read from the resource entry itself, so rewording a string breaks no test.
// The UTF-16 text is converted because Messages() is compared as plain strings.
std::string Text(const TextEntry& entry) {
  ResString text;
  text.Load(entry);
  return Utf16ToUtf8(text.GetText());
}

// Init runs first so that the fields not set here have defined values, since the whole record goes
// into the test files as raw bytes. The name and the sound are copied without a length check, so
// both must fit their fields.
PointRecord Record(std::int32_t x, std::int32_t y, const char* name, const char* sound = "") {
  PointRecord r;
  PointRecord::Init(&r);
  r.x = x;
  r.y = y;
  std::strcpy(r.name, name);
  std::strcpy(r.sound, sound);
  return r;
}

// Little-endian pieces of a file.
std::string U32(std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string Rec(const PointRecord& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }
// One group is a 4-byte point count, the name in a zero-filled 256-byte field, the shown byte,
// seven reserved bytes and then the records. The part before the points takes 268 bytes, so a
// group with one 332-byte record is 600 bytes long.
std::string GroupBytes(const char* name, std::uint8_t shown, const std::vector<PointRecord>& points) {
  std::string bytes = U32(static_cast<std::uint32_t>(points.size()));
  char field[256] = {};
  std::strcpy(field, name);
  // The reserved bytes all differ, so a save that clears or reorders them fails the round trip.
  bytes += std::string(field, 256) + std::string(1, static_cast<char>(shown)) + std::string("\x01\x02\x03\x04\x05\x06\x07", 7);
  for (const PointRecord& p : points) bytes += Rec(p);
  return bytes;
}
// Magic, record size, current index and measure mode take 16 bytes, which puts the ruler's point
// count at offset 16. The size is a parameter so that a case can give a record size that Load
// refuses.
std::string Header(std::int32_t current, std::int32_t measure, std::uint32_t size = 332) {
  return "gm11" + U32(size) + U32(static_cast<std::uint32_t>(current)) + U32(static_cast<std::uint32_t>(measure));
}
// Two fields are moved off their defaults, which lets a test tell a style read from the file from
// one made by SetDefaults.
std::string StyleBytes() {
  RouteDisplayStyle s;
  s.SetDefaults();
  s.ActiveWidth = 7;
  s.RulerColour = 0x123456;
  return std::string(reinterpret_cast<const char*>(&s), sizeof s);
}

std::vector<std::string> GroupNames(const MyRoutesStore& store) {
  std::vector<std::string> names;
  for (int i = 0; i < store.Groups.Count(); ++i) names.push_back(store.Groups.At(i)->Name);
  return names;
}

class MyRoutesTest : public FileTest {};

std::unique_ptr<SoundPlayerBase> MakeSilentPlayer() { return std::make_unique<SoundPlayerBase>(); }

// Load treats a missing file as success: it returns 0, shows no message and leaves a valid file
// behind.
TEST_F(MyRoutesTest, AMissingFileIsWrittenEmpty) {
  MyRoutesStore store;
  ASSERT_EQ(store.Load(P("gmar.cdf").c_str(), nullptr), 0);
  RouteDisplayStyle defaults;
  defaults.SetDefaults();
  // The two zero counts stand for the ruler's points and the groups; the style follows them as 44
  // raw bytes, 68 bytes in all.
  EXPECT_EQ(dir_.Read("gmar.cdf"),
            Header(-1, 0) + U32(0) + U32(0) + std::string(reinterpret_cast<const char*>(&defaults), 44));
  EXPECT_EQ(store.Current, -1);
  EXPECT_EQ(store.Style.ActiveColour, 0x0000FFu);
  EXPECT_EQ(store.Style.OtherColour, 0xFF0000u);
  EXPECT_EQ(store.Style.RulerColour, 0x00FF00u);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MyRoutesTest, RoundTrip) {
  // The measure mode must be 1 here, because a save with mode 0 drops the ruler points and the
  // bytes would no longer match.
  dir_.Write("gmar.cdf", Header(1, 1) + U32(2) + Rec(Record(1, 2, "r1")) + Rec(Record(3, 4, "r2")) + U32(2) +
                             GroupBytes("Дача", 1, {Record(10, 20, "a"), Record(30, 40, "b")}) +
                             GroupBytes("Работа", 0, {Record(50, 60, "c")}) + StyleBytes());
  MyRoutesStore store;
  ASSERT_EQ(store.Load(P("gmar.cdf").c_str(), nullptr), 0);
  EXPECT_EQ(store.Current, 1);
  EXPECT_EQ(store.RulerMode, 1);
  EXPECT_EQ(store.Ruler.Points.Count(), 2);
  ASSERT_EQ(GroupNames(store), (std::vector<std::string>{"Дача", "Работа"}));
  EXPECT_EQ(store.Groups.At(0)->Points.Count(), 2);
  EXPECT_EQ(store.Groups.At(1)->Shown, 0);
  EXPECT_EQ(store.Groups.At(1)->Reserved[6], 7);
  EXPECT_EQ(store.GetCurrent(), store.Groups.At(1));
  EXPECT_EQ(store.Style.ActiveWidth, 7);
  EXPECT_EQ(store.Style.RulerColour, 0x123456u);
  const std::string before = dir_.Read("gmar.cdf");
  // A null path saves to the file that Load was given.
  ASSERT_EQ(store.Save(nullptr), 0);
  EXPECT_EQ(dir_.Read("gmar.cdf"), before);
}

TEST_F(MyRoutesTest, RefusedFiles) {
  const std::string group = GroupBytes("G", 1, {Record(1, 1, "p")});
  struct Case {
    const char* name;
    std::string bytes;
    int groupsRead;
  };
  // A wrong magic, a wrong record size or a count the file cannot hold leaves no groups. A cut
  // inside the second group leaves two: 300 bytes end 32 bytes into its only point and 100 bytes
  // end within its name, yet the group itself stays in the list.
  const Case cases[] = {
      {"wrong magic", "gm10" + U32(332) + U32(0) + U32(0) + U32(0) + U32(0), 0},
      {"64-byte records", Header(-1, 0, 64) + U32(0) + U32(0), 0},
      {"cut in the header", "gm11" + U32(332), 0},
      {"ruler count beyond the file", Header(-1, 1) + U32(0x7FFFFFFF), 0},
      {"group count beyond the file", Header(-1, 0) + U32(0) + U32(0xFFFFFFFF), 0},
      {"second group cut in its points", Header(0, 0) + U32(0) + U32(2) + group + group.substr(0, 300), 2},
      {"second group cut in its name", Header(0, 0) + U32(0) + U32(2) + group + group.substr(0, 100), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorded messages outlive a case, so they are cleared for the exact comparison below.
    Messages().clear();
    dir_.Write("gmar.cdf", c.bytes);
    MyRoutesStore store;
    EXPECT_EQ(store.Load(P("gmar.cdf").c_str(), nullptr), -1);
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(txt::kCannotLoadBookmarks)});
    EXPECT_EQ(store.Groups.Count(), c.groupsRead);
    EXPECT_TRUE(store.Rejected());
    if (c.groupsRead > 0) {
      // The group before the cut keeps its point.
      EXPECT_EQ(store.Groups.At(0)->Points.Count(), 1);
    }
  }
}

TEST_F(MyRoutesTest, ARefusedFileIsKeptAsideAtTheFirstSave) {
  // Fifty bytes hold the group's point count and 46 bytes of its name field.
  const std::string damaged = Header(0, 0) + U32(0) + U32(1) + GroupBytes("G", 1, {}).substr(0, 50);
  dir_.Write("gmar.cdf", damaged);
  MyRoutesStore store;
  EXPECT_EQ(store.Load(P("gmar.cdf").c_str(), nullptr), -1);
  Messages().clear();
  // The first save after a refusal copies the damaged bytes to "gmar.cdf.bad", tells the user once
  // and then writes a file that loads again.
  ASSERT_EQ(store.Save(nullptr), 0);
  EXPECT_EQ(dir_.Read("gmar.cdf.bad"), damaged);
  EXPECT_EQ(Messages().size(), 1u);
  MyRoutesStore again;
  EXPECT_EQ(again.Load(P("gmar.cdf").c_str(), nullptr), 0);
  // Later saves replace the file as usual.
  Messages().clear();
  ASSERT_EQ(store.Save(nullptr), 0);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MyRoutesTest, AFailedSaveKeepsTheOldFile) {
  MyRoutesStore store;
  ASSERT_EQ(store.Load(P("gmar.cdf").c_str(), nullptr), 0);
  const std::string before = dir_.Read("gmar.cdf");
  RouteGroup* group = store.GetOrAddGroup();
  // Forty records of 332 bytes come to 13280 bytes, well past the 2000 given to FullDisk, so the
  // save fails partway through its data.
  for (int i = 0; i < 40; ++i) group->Points.Add(Record(i, i, "p"));
  Messages().clear();
  {
    FullDisk full(2000);
    EXPECT_EQ(store.Save(nullptr), -1);
  }
  EXPECT_EQ(Messages(), std::vector<std::string>{Text(txt::kCannotSaveBookmarks)});
  EXPECT_EQ(dir_.Read("gmar.cdf"), before);
  // A store that has loaded nothing has no file to fall back on, and an empty path is refused.
  EXPECT_EQ(MyRoutesStore().Save(u""), -1);
}

TEST_F(MyRoutesTest, CurrentIndexIsClamped) {
  // An index past the end becomes the last group, so 5 of 2 loads as 1. With no groups the result
  // is -1, and a stored -1 stays as it is even when groups exist.
  const struct {
    std::int32_t stored;
    int groups;
    std::int32_t loaded;
  } cases[] = {{3, 0, -1}, {-1, 2, -1}, {5, 2, 1}, {0, 2, 0}};
  for (const auto& c : cases) {
    std::string bytes = Header(c.stored, 0) + U32(0) + U32(static_cast<std::uint32_t>(c.groups));
    for (int k = 0; k < c.groups; ++k) bytes += GroupBytes(k == 0 ? "A" : "B", 1, {});
    dir_.Write("gmar.cdf", bytes + StyleBytes());
    MyRoutesStore store;
    ASSERT_EQ(store.Load(P("gmar.cdf").c_str(), nullptr), 0);
    EXPECT_EQ(store.Current, c.loaded) << c.stored << " of " << c.groups;
  }
}

TEST_F(MyRoutesTest, AShortStyleKeepsTheDefaultsForTheRest) {
  // Only the first six bytes of the style are in the file. Load still succeeds and takes what is
  // there over the defaults.
  dir_.Write("gmar.cdf", Header(-1, 0) + U32(0) + U32(0) + StyleBytes().substr(0, 6));
  MyRoutesStore store;
  ASSERT_EQ(store.Load(P("gmar.cdf").c_str(), nullptr), 0);
  // The mask limits the check to the low 16 bits of the width.
  EXPECT_EQ(store.Style.ActiveWidth & 0xFFFF, 7);
  EXPECT_EQ(store.Style.OtherColour, 0xFF0000u);
}

TEST_F(MyRoutesTest, SavingWithTheMeasureModeOffEmptiesTheRuler) {
  MyRoutesStore store;
  ASSERT_EQ(store.Load(P("gmar.cdf").c_str(), nullptr), 0);
  store.Ruler.Points.Add(Record(1, 1, "r"));
  store.RulerMode = 1;
  ASSERT_EQ(store.Save(nullptr), 0);
  // Offset 16 is the ruler's point count, right after the 16-byte header.
  EXPECT_EQ(dir_.Read("gmar.cdf").substr(16, 4), U32(1));
  // Turning the mode off changes nothing until the save, which writes a count of 0 and also
  // empties the ruler in memory.
  store.RulerMode = 0;
  ASSERT_EQ(store.Save(nullptr), 0);
  EXPECT_EQ(dir_.Read("gmar.cdf").substr(16, 4), U32(0));
  EXPECT_EQ(store.Ruler.Points.Count(), 0);
}

TEST_F(MyRoutesTest, VoiceNotesOpenThroughTheCacheOnlyWithAName) {
  dir_.MakeDir("soundz");
  dir_.Write("soundz/note.wav", std::string("RIFF") + U32(4) + "WAVE");
  // The cache is declared before the store, so it is destroyed after it.
  MappedFileCache cache(&MakeSilentPlayer);
  ASSERT_EQ(cache.SetFolder((P("soundz") + u"\\").c_str()), 0);
  PointRecord noted = Record(1, 1, "a", "note.wav");
  PointRecord silent = Record(2, 2, "b");
  // These two fields hold run-time state that means nothing in a file. Load has to reset them, or
  // the stale handle would pass for an open sound.
  silent.soundHandle = 0xDEADBEEF;
  silent.inside = 1;
  dir_.Write("gmar.cdf", Header(0, 0) + U32(0) + U32(1) + GroupBytes("G", 1, {noted, silent}) + StyleBytes());
  MyRoutesStore store;
  ASSERT_EQ(store.Load(P("gmar.cdf").c_str(), &cache), 0);
  const PointRecordArray& points = store.Groups.At(0)->Points;
  EXPECT_NE(points.At(0)->soundHandle, 0u);
  EXPECT_EQ(points.At(1)->soundHandle, 0u);
  EXPECT_EQ(points.At(1)->inside, 0);
}

TEST_F(MyRoutesTest, FreeNames) {
  // The lowest free number is taken, so N1 and N3 give N2. Case is ignored, so n1 blocks N1, and a
  // group called N10 blocks N1 as well.
  const struct {
    std::vector<const char*> groups;
    const char* free;
  } cases[] = {{{}, "N1"}, {{"N1", "N3"}, "N2"}, {{"N10"}, "N2"}, {{"n1"}, "N2"}, {{"Дом", "N2"}, "N1"}};
  for (const auto& c : cases) {
    MyRoutesStore store;
    for (const char* name : c.groups) {
      auto* g = new RouteGroup;
      std::strcpy(g->Name, name);
      store.Groups.Add(g);
    }
    RouteGroup fresh;
    store.MakeFreeGroupName(&fresh);
    EXPECT_STREQ(fresh.Name, c.free);
  }
  // A new group when none is current; the current one otherwise.
  MyRoutesStore store;
  RouteGroup* first = store.GetOrAddGroup();
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->Name, "N1");
  EXPECT_EQ(store.Current, 0);
  EXPECT_EQ(store.GetOrAddGroup(), first);
  // With no current group a second one is added. N1 is in use, so it is named N2 and becomes
  // current at index 1.
  store.Current = -1;
  EXPECT_STREQ(store.GetOrAddGroup()->Name, "N2");
  EXPECT_EQ(store.Current, 1);
  // Point names within one group.
  first->Points.Add(Record(0, 0, "Мост"));
  PointRecord same = Record(1, 1, "Мост");
  // A name already used in the group is replaced by a free one. The same name in another group is
  // left alone, and an empty name is always filled in.
  EXPECT_EQ(MyRoutesStore::EnsurePointName(first, &same), 0);
  EXPECT_STREQ(same.name, "N1");
  PointRecord other = Record(1, 1, "Мост");
  MyRoutesStore::EnsurePointName(store.Groups.At(1), &other);
  EXPECT_STREQ(other.name, "Мост");
  PointRecord unnamed = Record(1, 1, "");
  MyRoutesStore::EnsurePointName(store.Groups.At(1), &unnamed);
  EXPECT_STREQ(unnamed.name, "N1");
}

TEST_F(MyRoutesTest, GroupCopy) {
  RouteGroup from, to;
  std::strcpy(from.Name, "Из");
  from.Points.Add(Record(1, 2, "a"));
  from.Points.Add(Record(3, 4, "b"));
  to.Points.Add(Record(9, 9, "old"));
  to.Shown = 0;
  // SetFrom replaces the name and the points, so the old point is gone, but the target's Shown
  // stays 0.
  EXPECT_EQ(to.SetFrom(&from), 0);
  EXPECT_STREQ(to.Name, "Из");
  EXPECT_EQ(to.Points.Count(), 2);
  EXPECT_STREQ(to.Points.At(0)->name, "a");
  EXPECT_EQ(to.Shown, 0);
  EXPECT_EQ(to.SetFrom(nullptr), -1);
}

}  // namespace
