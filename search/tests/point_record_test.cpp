// The point record array: growth and failures as its users rely on them,
// insertion and removal at the edges, copying, the name search with the
// language set's folding, and the length of a polyline.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "search/bookmark_store_base.h"
#include "search/tests/search_fixture.h"

namespace {

using search_test::Point;
using search_test::To8;

// Checks the record array through its x values: Fill puts numbered records in, an operation runs,
// and Xs reads the order back for comparison. Much of what is checked is the return codes, which
// differ between operations, and what stays in the array after a failure. The name search and the
// route length are then run over arrays built the same way. Names are converted with To8 and so
// depend on the language set chosen before.
std::vector<std::int32_t> Xs(const PointRecordArray& a) {
  std::vector<std::int32_t> xs;
  for (const PointRecord& r : a) xs.push_back(r.x);
  return xs;
}

// A failed ASSERT leaves only this helper, not the test that called it; the checks on the contents
// that follow would then fail as well.
void Fill(PointRecordArray* a, std::initializer_list<std::int32_t> xs) {
  for (std::int32_t x : xs) ASSERT_EQ(a->Add(Point(x, 0)), 0);
}

TEST(PointRecordTest, AFreshRecordHasRadius100AndNothingElse) {
  PointRecord r;
  // Filled with a pattern first, so that any byte Init leaves untouched shows up in the comparison
  // below.
  std::memset(&r, 0xAB, sizeof r);
  PointRecord::Init(&r);
  const PointRecord zero{};
  EXPECT_EQ(r.radius, 100);
  // The radius is the one field that is not zero. Once it is cleared, the whole record can be
  // compared with a zero one byte by byte.
  r.radius = 0;
  EXPECT_EQ(std::memcmp(&r, &zero, sizeof r), 0);
}

TEST(PointRecordArrayTest, GrowsByItsStepAndFailsWithout) {
  PointRecordArray a;
  EXPECT_EQ(a.Capacity(), 0);
  EXPECT_EQ(a.GrowStep(), 5);
  ASSERT_EQ(a.Add(Point(1, 0)), 0);
  EXPECT_EQ(a.Capacity(), 5);

  // Step 0 with the array full: nothing added, contents kept.
  ASSERT_EQ(a.Reserve(2, 0), 0);
  Fill(&a, {1, 2});
  EXPECT_EQ(a.Add(Point(3, 0)), 1);
  // With no room the insertion reports 1, unlike a bad index, which gives -1 in the next test.
  EXPECT_EQ(a.InsertAt(0, nullptr), 1);
  EXPECT_EQ(Xs(a), (std::vector<std::int32_t>{1, 2}));

  // Reserve empties; a negative capacity leaves the array empty and fails.
  EXPECT_EQ(a.Reserve(127, 127), 0);
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.Capacity(), 127);
  EXPECT_EQ(a.Reserve(-1, 5), 1);
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.Data(), nullptr);
}

TEST(PointRecordArrayTest, InsertsAndRemovesAtEveryPlace) {
  struct Case {
    const char* what;
    int index;
    int result;
    std::vector<std::int32_t> after;
  };
  // Valid places run from 0 to the count, here 3, since inserting at the count appends. Outside
  // them the result is -1 and the array is unchanged.
  const Case inserts[] = {
      {"front", 0, 0, {9, 1, 2, 3}},    {"middle", 2, 0, {1, 2, 9, 3}},  {"at count appends", 3, 0, {1, 2, 3, 9}},
      {"past count", 4, -1, {1, 2, 3}}, {"negative", -1, -1, {1, 2, 3}},
  };
  for (const Case& c : inserts) {
    PointRecordArray a;
    Fill(&a, {1, 2, 3});
    const PointRecord nine = Point(9, 0);
    EXPECT_EQ(a.InsertAt(c.index, &nine), c.result) << c.what;
    EXPECT_EQ(Xs(a), c.after) << c.what;
  }
  // Valid places end at count - 1 here, so 3 is already outside. The code for a bad index is 1,
  // not the -1 of InsertAt.
  const Case removals[] = {
      {"front", 0, 0, {2, 3}},
      {"last only shortens", 2, 0, {1, 2}},
      {"past the end", 3, 1, {1, 2, 3}},
      {"negative", -1, 1, {1, 2, 3}},
  };
  for (const Case& c : removals) {
    PointRecordArray a;
    Fill(&a, {1, 2, 3});
    EXPECT_EQ(a.RemoveAt(c.index), c.result) << c.what;
    EXPECT_EQ(Xs(a), c.after) << c.what;
  }
  // Inserting into a full array grows it.
  PointRecordArray full;
  ASSERT_EQ(full.Reserve(3, 1), 0);
  Fill(&full, {1, 2, 3});
  const PointRecord nine = Point(9, 0);
  EXPECT_EQ(full.InsertAt(1, &nine), 0);
  EXPECT_EQ(Xs(full), (std::vector<std::int32_t>{1, 9, 2, 3}));
  // Capacity 3 plus one step of 1.
  EXPECT_EQ(full.Capacity(), 4);
}

TEST(PointRecordArrayTest, SwapsOnlyRecordsThatExist) {
  PointRecordArray a;
  Fill(&a, {1, 2, 3});
  a.Swap(0, 2);
  EXPECT_EQ(Xs(a), (std::vector<std::int32_t>{3, 2, 1}));
  // An index equal to the count or below zero makes the call do nothing; there is no result to
  // tell so.
  a.Swap(0, 3);
  a.Swap(-1, 1);
  EXPECT_EQ(Xs(a), (std::vector<std::int32_t>{3, 2, 1}));
}

TEST(PointRecordArrayTest, CopiesIntoStorageOfItsOwn) {
  PointRecordArray empty;
  PointRecordArray target;
  EXPECT_EQ(target.CopyFrom(&empty), 0);
  // A target that had no storage gets room for 64 records and a step of 64, even when the source
  // is empty.
  EXPECT_EQ(target.Capacity(), 64);
  EXPECT_EQ(target.GrowStep(), 64);

  PointRecordArray source;
  Fill(&source, {4, 5, 6});
  PointRecordArray kept;
  // This target has storage already, but only for 2 records, so it must grow to take 3, and its
  // old record 7 must go.
  ASSERT_EQ(kept.Reserve(2, 1), 0);
  Fill(&kept, {7});
  EXPECT_EQ(kept.CopyFrom(&source), 0);
  EXPECT_EQ(Xs(kept), (std::vector<std::int32_t>{4, 5, 6}));
  EXPECT_NE(kept.Data(), source.Data());

  // Without room to grow: what fitted is kept and 1 reported.
  PointRecordArray tight;
  ASSERT_EQ(tight.Reserve(2, 0), 0);
  EXPECT_EQ(tight.CopyFrom(&source), 1);
  EXPECT_EQ(Xs(tight), (std::vector<std::int32_t>{4, 5}));

  EXPECT_EQ(kept.CopyFrom(nullptr), -1);
  // Copying an array to itself has to keep its records; emptying the target first would lose them.
  EXPECT_EQ(kept.CopyFrom(&kept), 0);
  EXPECT_EQ(Xs(kept), (std::vector<std::int32_t>{4, 5, 6}));
}

TEST(PointRecordArrayTest, FindsNamesByPrefixOrAnywhereWithCaseFolded) {
  // Has to come before the names are made, since both their 8-bit form and the case folding follow
  // the language set.
  SetLangSet(1);
  PointRecordArray a;
  for (const char* name : {"N10", "", "ул. Лесная", "Лесничество", "N2"}) ASSERT_EQ(a.Add(Point(0, 0, name)), 0);
  struct Case {
    const char* pattern;
    int anywhere;
    int start;
    int found;  // index, -1 for none
  };
  // The columns are pattern, anywhere, start, found. "лесн" is found inside record 2 when searched
  // anywhere, but as a prefix only in record 3. An empty pattern matches the record at the start,
  // a start of 5 is past the last record, and a start of -3 counts from the front.
  const Case cases[] = {
      {"N1", 0, 0, 0},   {"n1", 0, 0, 0},     {"N1", 0, 1, -1},     {"", 0, 1, 1},    {"", 1, 4, 4},  {"лесн", 1, 0, 2},
      {"лесн", 0, 0, 3}, {"ЛЕСНАЯ", 1, 0, 2}, {"Лесная", 0, 0, -1}, {"N3", 1, 0, -1}, {"", 0, 5, -1}, {"N", 0, -3, 0},
  };
  for (const Case& c : cases) {
    int index = c.start;
    const std::string pattern = To8(c.pattern);
    const PointRecord* r = a.FindByName(pattern.c_str(), &index, c.anywhere);
    const std::string what = std::string(c.pattern) + " from " + std::to_string(c.start);
    if (c.found < 0) {
      EXPECT_EQ(r, nullptr) << what;
      // A miss leaves the index alone, while a hit moves it one past the record found, which is
      // what lets a caller repeat the call.
      EXPECT_EQ(index, c.start) << what;
    } else {
      EXPECT_EQ(r, a.At(c.found)) << what;
      EXPECT_EQ(index, c.found + 1) << what;
    }
  }
  // Repeated calls walk every match.
  std::vector<int> walked;
  int index = 0;
  const std::string pattern = To8("лес");
  while (const PointRecord* r = a.FindByName(pattern.c_str(), &index, 1))
    walked.push_back(static_cast<int>(r - a.Data()));
  EXPECT_EQ(walked, (std::vector<int>{2, 3}));
}

TEST(PointRecordArrayTest, FindByNameStopsAtTheEndOfAnUnterminatedName) {
  PointRecordArray a;
  PointRecord r = Point(0, 0);
  // The name has no terminator, and the radius behind it is filled with the same letter. A search
  // that ran on past the field would match a pattern one letter too long.
  std::memset(r.name, 'A', sizeof r.name);
  std::memset(&r.radius, 'A', sizeof r.radius);
  ASSERT_EQ(a.Add(r), 0);
  int index = 0;
  const std::string all(sizeof r.name, 'A');
  EXPECT_NE(a.FindByName(all.c_str(), &index, 0), nullptr);
  index = 0;
  EXPECT_EQ(a.FindByName((all + "A").c_str(), &index, 0), nullptr);
}

TEST(RouteLengthTest, SumsTheStepsTimesTheFactor) {
  struct Case {
    std::vector<IntPoint> points;
    double factor;
    double length;
  };
  // The steps from (0,0) to (3,4) and on to (3,0) are 5 and 4 long, 9 together, and 18 with factor
  // 2. The last case spans 2^32 - 1, which a 32-bit subtraction could not hold.
  const Case cases[] = {
      {{}, 1.0, 0.0},
      {{{5, 5}}, 1.0, 0.0},
      {{{0, 0}, {3, 4}, {3, 0}}, 1.0, 9.0},
      {{{0, 0}, {3, 4}, {3, 0}}, 2.0, 18.0},
      // Steps wider than 32 bits of difference.
      {{{INT_MIN, 0}, {INT_MAX, 0}}, 1.0, 4294967295.0},
  };
  for (const Case& c : cases) {
    PointRecordArray a;
    for (IntPoint p : c.points) ASSERT_EQ(a.Add(Point(p.x, p.y)), 0);
    EXPECT_DOUBLE_EQ(RouteLength(a, c.factor), c.length) << c.points.size() << " points, factor " << c.factor;
  }
}

}  // namespace
