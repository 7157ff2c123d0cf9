/*
 * Checks the in-memory route points and the two route files, "marp.pmr" with one route and
 * "cdf.pmr" with a list. Test files are built by the mapset writer, written to the test folder,
 * loaded and saved again, and the saved bytes must equal the writer's. Damaged input is made by
 * cutting those bytes or overwriting a field, so the offsets in the tests depend on the layout: a
 * 4-byte magic, then for a route a 4-byte count, a 256-byte name, two flag bytes and 264 bytes per
 * point. Loading may keep fewer routes or points than a damaged file claims, and saving must not
 * destroy a file that could not be read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "routing/tests/routing_fixture.h"
#include "routing/route_points.h"
#include "routing/route_files.h"
#include "tools/mapset/route_files_writer.h"

namespace {

using routing_fixture::FileTest;
using routing_fixture::FullDisk;
using routing_fixture::Messages;

// The bytes are copied by range, so zeros inside the data are kept.
std::string Str(const std::vector<BYTE>& b) { return std::string(b.begin(), b.end()); }

// The record is cleared before Set, so the bytes behind the short texts are zero and not whatever
// was on the stack.
RoutePoint Point(std::int32_t x, std::int32_t y, const char* name) {
  RoutePoint p;
  std::memset(&p, 0, sizeof p);
  p.Set(x, y, name, "t");
  return p;
}

std::vector<std::int32_t> Xs(const RoutePointArray& a) {
  std::vector<std::int32_t> xs;
  for (std::int32_t i = 0; i < a.Count(); ++i) xs.push_back(a.At(i)->x);
  return xs;
}

// Point i lies at x = 100 * i + 1, so the third point has x 201. The two flags differ, which would
// reveal a loader that swaps them.
mapset::RouteDesc Route(const std::string& name, int points) {
  mapset::RouteDesc r;
  r.name = name;
  r.firstIsStart = 1;
  r.lastIsFinish = 0;
  for (int i = 0; i < points; ++i) r.points.push_back({{100 * i + 1, 7}, "point " + std::to_string(i), "text"});
  return r;
}

// Overwrites a field in place. memcpy is used because the offset need not be aligned for T; the
// caller must keep at + sizeof(T) within the string.
template <class T>
void Poke(std::string* b, std::size_t at, T value) {
  std::memcpy(b->data() + at, &value, sizeof(T));
}

// ---- The point array

TEST(RoutePointArrayTest, InsertRemoveSwapReverse) {
  RoutePointArray a;
  for (int i = 1; i <= 3; ++i) {
    const RoutePoint p = Point(i, 0, "p");
    ASSERT_EQ(a.Add(&p), 0);
  }
  const RoutePoint nine = Point(9, 0, "nine");
  EXPECT_EQ(a.InsertAt(0, &nine), 0);
  EXPECT_EQ(a.InsertAt(4, &nine), 0) << "at the count: appended";
  // The array holds five points by now, so 6 lies past the count and is refused, while an index
  // equal to the count appends.
  EXPECT_EQ(a.InsertAt(6, &nine), -1);
  EXPECT_EQ(a.InsertAt(-1, &nine), -1);
  EXPECT_EQ(Xs(a), (std::vector<std::int32_t>{9, 1, 2, 3, 9}));
  EXPECT_EQ(a.RemoveAt(0), 0);
  // Four points are left, so index 4 is out of range: RemoveAt returns 1 and removes nothing.
  EXPECT_EQ(a.RemoveAt(4), 1);
  a.Swap(0, 3);
  // An index outside the array leaves the order unchanged.
  a.Swap(0, 7);
  EXPECT_EQ(Xs(a), (std::vector<std::int32_t>{9, 2, 3, 1}));
  a.Reverse();
  EXPECT_EQ(Xs(a), (std::vector<std::int32_t>{1, 3, 2, 9}));
  // Adding null appends a zeroed point.
  ASSERT_EQ(a.Add(nullptr), 0);
  EXPECT_EQ(a.At(4)->x, 0);
  EXPECT_EQ(a.At(4)->name[0], 0);
  // Reserve also empties the array.
  EXPECT_EQ(a.Reserve(3), 0);
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.Step(), 16);
  a.Free();
  EXPECT_EQ(a.Step(), 5);
  // A name longer than its field is cut to 127 bytes.
  RoutePoint p;
  p.Set(1, 2, std::string(300, 'n').c_str(), nullptr);
  EXPECT_EQ(std::strlen(p.name), 127u);
  EXPECT_EQ(p.text[0], 0);
}

TEST(SavedRouteTest, StartAndFinishPoints) {
  SavedRoute r;
  RoutePoint* s = r.StartPoint();
  ASSERT_NE(s, nullptr);
  s->x = 5;
  EXPECT_EQ(r.FirstIsStart, 1);
  EXPECT_EQ(r.StartPoint(), r.At(0)) << "the first point is the start already: the same point";
  EXPECT_EQ(r.Count(), 1);
  // A route whose only point is its finish gets a new first point.
  SavedRoute f;
  // On an empty route this adds the point and marks it as the finish.
  RoutePoint* finish = f.FinishPoint();
  ASSERT_NE(finish, nullptr);
  finish->x = 8;
  // The start is inserted in front and the finish moves to index 1, so the old finish pointer no
  // longer refers to it and the checks go through At.
  RoutePoint* start = f.StartPoint();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(f.Count(), 2);
  EXPECT_EQ(f.At(1)->x, 8);
  EXPECT_EQ(start, f.At(0));
  EXPECT_EQ(f.FinishPoint(), f.At(1));
  // CopyFrom takes the name, the flags and the points.
  f.SetName(u"Домой");
  SavedRoute copy;
  ASSERT_EQ(copy.CopyFrom(&f), 0);
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.LastIsFinish, 1);
  EXPECT_STREQ(copy.Name, f.Name);
  // Copying from null fails and also empties the target.
  EXPECT_EQ(copy.CopyFrom(nullptr), -1);
  EXPECT_EQ(copy.Count(), 0);
}

// ---- "marp.pmr"

class RouteFilesTest : public FileTest {};

TEST_F(RouteFilesTest, CurrentRouteRoundTrip) {
  const mapset::RouteDesc desc = Route("Дорога домой", 3);
  dir_.Write("marp.pmr", Str(mapset::CurrentRouteBytes(desc)));
  SavedRoute r;
  ASSERT_EQ(r.Load(P("marp.pmr").c_str()), 0);
  EXPECT_EQ(r.Count(), 3);
  EXPECT_EQ(r.FirstIsStart, 1);
  EXPECT_EQ(r.LastIsFinish, 0);
  EXPECT_EQ(r.At(2)->x, 201);
  EXPECT_STREQ(r.At(1)->name, "point 1");
  ASSERT_EQ(r.Save(P("copy.pmr").c_str()), 0);
  EXPECT_EQ(dir_.Read("copy.pmr"), dir_.Read("marp.pmr"));

  // No points: the magic alone, and back to an empty route.
  SavedRoute empty;
  ASSERT_EQ(empty.Save(P("empty.pmr").c_str()), 0);
  EXPECT_EQ(dir_.Read("empty.pmr"), "cm11");
  // Loading a file without points succeeds and clears the three points r still held.
  ASSERT_EQ(r.Load(P("empty.pmr").c_str()), 0);
  EXPECT_EQ(r.Count(), 0);

  // A name of 256 characters keeps 255.
  r.SetName8(std::string(300, 'x').c_str());
  EXPECT_EQ(std::strlen(r.Name), 255u);
}

TEST_F(RouteFilesTest, DamagedCurrentRoutes) {
  const std::string sound = Str(mapset::CurrentRouteBytes(Route("r", 2)));
  struct Case {
    const char* what;
    std::string bytes;
    int result;
    int points;
  };
  // The count lies at offset 4, right after the magic.
  std::string hugeCount = sound;
  Poke(&hugeCount, 4, static_cast<std::int32_t>(0x7FFFFFFF));
  std::string negative = sound;
  Poke(&negative, 4, static_cast<std::int32_t>(-5));
  std::string unterminated = sound;
  // The name field fills bytes 8 to 263 and the two flags follow, so the first point starts at
  // 266. Its texts begin 8 bytes later, after x and y, and these writes leave no terminator in any
  // of the three fields.
  std::memset(unterminated.data() + 8, 'n', 256);
  std::memset(unterminated.data() + 266 + 8, 'p', 256);
  // A cut in the name or the flags is an error, while a bad count or a cut in the points loads as
  // an empty route with result 0. One missing byte drops both points, the complete one included.
  const Case cases[] = {
      {"empty", "", -1, 0},
      {"foreign magic", "mr11" + sound.substr(4), -1, 0},
      {"magic alone", "cm11", 0, 0},
      {"count cut", sound.substr(0, 6), 0, 0},
      {"negative count", negative, 0, 0},
      {"name cut", sound.substr(0, 100), -1, 0},
      {"flags cut", sound.substr(0, 265), -1, 0},
      {"points cut", sound.substr(0, sound.size() - 1), 0, 0},
      {"a count far beyond the file", hugeCount, 0, 0},
      {"texts that fill their fields", unterminated, 0, 2},
  };
  for (const Case& c : cases) {
    dir_.Write("marp.pmr", c.bytes);
    SavedRoute r;
    EXPECT_EQ(r.Load(P("marp.pmr").c_str()), c.result) << c.what;
    EXPECT_EQ(r.Count(), c.points) << c.what;
    // Memory must not be reserved from the count alone, or 0x7FFFFFFF points would be asked for.
    EXPECT_LE(r.Capacity(), 16) << c.what << ": no room beyond what the file holds";
    EXPECT_LT(std::strlen(r.Name), 256u) << c.what;
    if (r.Count() > 0) {
      EXPECT_EQ(std::strlen(r.At(0)->name), 127u) << c.what << ": texts are terminated in their fields";
      EXPECT_EQ(std::strlen(r.At(0)->text), 127u) << c.what;
    }
  }
  SavedRoute r;
  EXPECT_EQ(r.Load(P("missing.pmr").c_str()), -1);
  EXPECT_TRUE(Messages().empty()) << "a missing file is not reported";
}

TEST_F(RouteFilesTest, FailedSaveKeepsTheOldFile) {
  dir_.Write("marp.pmr", "old");
  SavedRoute r;
  const RoutePoint p = Point(1, 2, "a");
  ASSERT_EQ(r.Add(&p), 0);
  {
    // One point makes a file of 530 bytes, so 100 bytes cannot hold it.
    FullDisk full(100);
    EXPECT_EQ(r.Save(P("marp.pmr").c_str()), -1);
  }
  EXPECT_EQ(dir_.Read("marp.pmr"), "old");
}

TEST_F(RouteFilesTest, ADamagedFileIsNotReplacedByAnEmptyRoute) {
  // 300 bytes end 34 bytes into the first point.
  const std::string cut = Str(mapset::CurrentRouteBytes(Route("r", 2))).substr(0, 300);
  for (const std::string& bytes : {cut, std::string("mr11xxxx"), cut.substr(0, 100)}) {
    dir_.Write("marp.pmr", bytes);
    SavedRoute r;
    // The result is not checked because it differs: 0 for the cut in the points, -1 for the other
    // two.
    r.Load(P("marp.pmr").c_str());
    ASSERT_EQ(r.Count(), 0);
    // The save reports success although it writes nothing.
    EXPECT_EQ(r.Save(P("marp.pmr").c_str()), 0);
    EXPECT_EQ(dir_.Read("marp.pmr"), bytes) << "kept for the user";
    EXPECT_EQ(r.Save(P("other.pmr").c_str()), 0);
    EXPECT_EQ(dir_.Read("other.pmr"), "cm11") << "another file is written";
    const RoutePoint p = Point(1, 2, "a");
    r.Add(&p);
    ASSERT_EQ(r.Save(P("marp.pmr").c_str()), 0);
    EXPECT_EQ(dir_.Read("marp.pmr").size(), 4u + 4 + 256 + 2 + 264) << "a route with points is written";
  }
}

// ---- "cdf.pmr"

TEST_F(RouteFilesTest, SavedRoutesRoundTrip) {
  const std::vector<mapset::RouteDesc> routes = {Route("ДОМ", 2), Route("Работа", 3), Route("пустой", 0)};
  dir_.Write("cdf.pmr", Str(mapset::SavedRoutesBytes(routes)));
  SavedRouteList list;
  ASSERT_EQ(list.Load(P("cdf.pmr").c_str()), 0);
  ASSERT_EQ(list.Routes().Count(), 2) << "a route without points is not in the file";
  char dom[8];
  // The stored name is in capitals.
  FromWide(u"Дом", 3, dom, 8);
  EXPECT_EQ(list.FindByName(dom), 0) << "names compare ignoring case";
  EXPECT_EQ(list.FindByName("nothing"), -1);
  EXPECT_EQ(list.Routes().At(1)->Count(), 3);
  // Save takes no path and writes to the file that was loaded.
  ASSERT_EQ(list.Save(), 0);
  EXPECT_EQ(dir_.Read("cdf.pmr"), Str(mapset::SavedRoutesBytes(routes)));

  // A route emptied in the list disappears when the list is saved.
  list.Routes().At(0)->Empty();
  ASSERT_EQ(list.Save(), 0);
  SavedRouteList back;
  ASSERT_EQ(back.Load(P("cdf.pmr").c_str()), 0);
  EXPECT_EQ(back.Routes().Count(), 1);

  // Without the end mark every route loads.
  dir_.Write("cdf.pmr", Str(mapset::SavedRoutesBytes(routes, false)));
  // The list held one route from the load before; a count of 2 shows that Load replaces the list
  // and does not add to it.
  ASSERT_EQ(back.Load(P("cdf.pmr").c_str()), 0);
  EXPECT_EQ(back.Routes().Count(), 2);
}

TEST_F(RouteFilesTest, DamagedSavedRoutes) {
  const std::string sound = Str(mapset::SavedRoutesBytes({Route("a", 2), Route("b", 2)}));
  // Offset of the second route's count: magic 4, count 4, name and flags 258 and two points of
  // 264, which gives 794.
  const std::size_t second = 4 + 4 + 258 + 2 * 264;
  std::string hugeCount = sound;
  Poke(&hugeCount, second, static_cast<std::int32_t>(0x7FFFFFFF));
  struct Case {
    const char* what;
    std::string bytes;
    int result;
    int routes;
  };
  // The first route survives each cut in the second. The result is -1 only when the name or flags
  // are incomplete; 257 bytes, for example, include one of the two flags.
  const Case cases[] = {
      {"empty", "", -1, 0},
      {"foreign magic", "cm11" + sound.substr(4), -1, 0},
      {"magic alone", "mr11", 0, 0},
      {"cut inside the second route's points", sound.substr(0, second + 4 + 258 + 100), 0, 1},
      {"cut inside the second route's name", sound.substr(0, second + 4 + 10), -1, 1},
      {"cut inside the second route's flags", sound.substr(0, second + 4 + 257), -1, 1},
      {"cut inside the second count", sound.substr(0, second + 2), 0, 1},
      {"a count far beyond the file", hugeCount, 0, 1},
  };
  for (const Case& c : cases) {
    dir_.Write("cdf.pmr", c.bytes);
    SavedRouteList list;
    EXPECT_EQ(list.Load(P("cdf.pmr").c_str()), c.result) << c.what;
    EXPECT_EQ(list.Routes().Count(), c.routes) << c.what;
    for (int i = 0; i < list.Routes().Count(); ++i) {
      EXPECT_LE(list.Routes().At(i)->Capacity(), 16) << c.what;
    }
  }
  SavedRouteList list;
  EXPECT_EQ(list.Load(P("missing.pmr").c_str()), -1);
  EXPECT_EQ(std::u16string(list.Path()), P("missing.pmr")) << "the path is kept for the save";
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
