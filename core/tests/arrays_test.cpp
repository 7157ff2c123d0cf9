/*
 * Exercises three containers: a pointer array that may own its elements, a growable array of
 * records and a fixed array of 32 slots. Elements append their id to one shared log as they are
 * destroyed, and the fixture empties it before each pointer-array test, so an expected log is the
 * exact order of deletion. The growable arrays are driven through growth by a step, refused
 * growth, removal and release, with 0 for success and 1 for failure. The fixed array is filled,
 * cleared and filled again, and its Add gives -1 once full.
 */
#include "core/arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/fixed_value_array.h"
#include "testkit/fixed_array_checks.h"

namespace {

// Objects that log their destruction, deleted through the base.
std::vector<int>& Deleted() {
  // One log serves the whole program, so it also collects the ids of stack elements that die at
  // the end of a test.
  static std::vector<int> log;
  return log;
}

struct Element {
  explicit Element(int id) : id(id) {}
  // Virtual, so deleting through Element* runs a derived destructor first; this body then logs the
  // id once for either kind.
  virtual ~Element() { Deleted().push_back(id); }
  int id;
};

struct DerivedElement : Element {
  explicit DerivedElement(int id, std::string* note) : Element(id), note(note) {}
  // Writes into the caller's string, which must outlive the object.
  ~DerivedElement() override { *note = "derived destructor ran"; }
  std::string* note;
};

class PtrArrayTest : public testing::Test {
 protected:
  void SetUp() override { Deleted().clear(); }
};

TEST_F(PtrArrayTest, GrowsByTheStepNotByDoubling) {
  PtrArray<Element> a;
  a.Reset();
  Element e(0);
  std::vector<int> capacities;
  for (int i = 0; i < 11; ++i) {
    // The same stack object fills every slot, which works only while the array does not own its
    // elements. The step is 5: adds 1 to 5 fit in 5 slots, the sixth grows to 10 and the eleventh
    // to 15.
    ASSERT_EQ(a.Add(&e), 0);
    capacities.push_back(a.Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int>{5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 15}));
  EXPECT_EQ(a.Count(), 11);

  PtrArray<Element> b;
  // The arguments are capacity, growth step and ownership. The 65th add finds 64 slots full and
  // grows to 64 + 128 = 192.
  ASSERT_EQ(b.Allocate(64, 128, 0), 0);
  for (int i = 0; i < 64; ++i) b.Add(&e);
  EXPECT_EQ(b.Capacity(), 64);
  b.Add(&e);
  EXPECT_EQ(b.Capacity(), 192);
  // New slots are empty.
  for (int i = 65; i < 192; ++i) EXPECT_EQ(b.Data()[i], nullptr);
}

TEST_F(PtrArrayTest, FailedGrowthLeavesTheArrayUnchanged) {
  Element e(0);
  PtrArray<Element> a;
  ASSERT_EQ(a.Allocate(2, 0, 0), 0);  // a growth step below 1
  a.Add(&e);
  a.Add(&e);
  Element** before = a.Data();
  EXPECT_EQ(a.Add(&e), 1);
  EXPECT_EQ(a.Count(), 2);
  EXPECT_EQ(a.Capacity(), 2);
  // The same block address shows that the refused growth neither moved nor freed the slots.
  EXPECT_EQ(a.Data(), before);

  PtrArray<Element> b;
  ASSERT_EQ(b.Allocate(1, INT_MAX, 0), 0);  // count + step would overflow
  b.Add(&e);
  EXPECT_EQ(b.Add(&e), 1);
  EXPECT_EQ(b.Count(), 1);
  // A negative capacity fails only after the array has been emptied, so the element held before is
  // gone too.
  EXPECT_EQ(b.Allocate(-1, 5, 1), 1);
  EXPECT_EQ(b.Count(), 0);
  EXPECT_EQ(b.Data(), nullptr);
}

TEST_F(PtrArrayTest, AllocateEmptiesFirstAndRecordsTheSettings) {
  PtrArray<Element> a;
  ASSERT_EQ(a.Allocate(3, 7, 1), 0);
  a.Add(new Element(1));
  a.Add(new Element(2));
  // The old elements go under the old ownership flag, last first, before the new flag 0 is
  // recorded. In the other order both would leak.
  ASSERT_EQ(a.Allocate(10, 2, 0), 0);
  EXPECT_EQ(Deleted(), (std::vector<int>{2, 1}));
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.Capacity(), 10);
  EXPECT_EQ(a.GrowStep(), 2);
  EXPECT_EQ(a.Owns(), 0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Data()[i], nullptr);
}

TEST_F(PtrArrayTest, RemoveAtDisposesAndClosesTheGap) {
  PtrArray<Element> a;
  ASSERT_EQ(a.Allocate(4, 4, 1), 0);
  for (int i = 1; i <= 4; ++i) a.Add(new Element(i));
  EXPECT_EQ(a.RemoveAt(4), 1);  // index == count
  EXPECT_EQ(a.RemoveAt(-1), 1);
  EXPECT_EQ(a.Count(), 4);
  EXPECT_TRUE(Deleted().empty());
  // Removing index 1 from ids 1, 2, 3, 4 deletes 2 and moves 3 and 4 down. The vacated slot 3 is
  // cleared, so no second pointer to element 4 stays behind.
  EXPECT_EQ(a.RemoveAt(1), 0);
  EXPECT_EQ(Deleted(), (std::vector<int>{2}));
  ASSERT_EQ(a.Count(), 3);
  EXPECT_EQ(a[0]->id, 1);
  EXPECT_EQ(a[1]->id, 3);
  EXPECT_EQ(a[2]->id, 4);
  EXPECT_EQ(a.At(3), nullptr);
  EXPECT_EQ(a.Data()[3], nullptr);

  PtrArray<Element> one;
  ASSERT_EQ(one.Allocate(1, 5, 1), 0);
  one.Add(new Element(9));
  EXPECT_EQ(one.RemoveAt(0), 0);
  EXPECT_EQ(one.Count(), 0);
  EXPECT_EQ(Deleted().back(), 9);
}

TEST_F(PtrArrayTest, RemoveFindsTheFirstSlot) {
  Element x(1), y(2);
  PtrArray<Element> a;  // not owning
  a.Add(&x);
  a.Add(&y);
  a.Add(&x);
  EXPECT_EQ(a.Remove(nullptr), 1);
  Element z(3);
  EXPECT_EQ(a.Remove(&z), 1);
  // x sits in slots 0 and 2; only the first goes, which leaves y, x.
  EXPECT_EQ(a.Remove(&x), 0);
  ASSERT_EQ(a.Count(), 2);
  EXPECT_EQ(a[0], &y);
  EXPECT_EQ(a[1], &x);
  EXPECT_TRUE(Deleted().empty());  // nothing owned, nothing deleted
}

TEST_F(PtrArrayTest, RemoveAllDeletesLastFirstThroughTheVirtualDestructor) {
  std::string note;
  {
    PtrArray<Element> a;
    ASSERT_EQ(a.Allocate(2, 3, 1), 0);
    a.Add(new Element(1));
    a.Add(new DerivedElement(2, &note));
    a.Add(new Element(3));
    // Besides deleting, this drops the block and puts the settings back: ownership from 1 to 0 and
    // the step from 3 to 5. Anything added afterwards belongs to the caller.
    a.RemoveAll();
    EXPECT_EQ(Deleted(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(note, "derived destructor ran");
    EXPECT_EQ(a.Owns(), 0);
    EXPECT_EQ(a.GrowStep(), 5);
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(a.Data(), nullptr);
    a.Add(new Element(4));  // not owned any more: the test deletes it
    // The slot still holds the dead pointer, so the array's destructor must not dispose of it;
    // ownership 0 ensures that.
    delete a[0];
  }
  EXPECT_EQ(Deleted().back(), 4);
}

TEST_F(PtrArrayTest, RemoveAllWithoutABlockChangesNothing) {
  PtrArray<Element> a;
  // Capacity 0 creates no block, so RemoveAll has nothing to release and keeps step 9 and
  // ownership 1.
  ASSERT_EQ(a.Allocate(0, 9, 1), 0);
  a.RemoveAll();
  EXPECT_EQ(a.GrowStep(), 9);
  EXPECT_EQ(a.Owns(), 1);
  ASSERT_EQ(a.Add(new Element(1)), 0);  // the first growth uses the step
  EXPECT_EQ(a.Capacity(), 9);
}

TEST_F(PtrArrayTest, DestructorDisposesOfOwnedElements) {
  {
    PtrArray<Element> a;
    ASSERT_EQ(a.Allocate(1, 1, 1), 0);
    a.Add(new Element(1));
    a.Add(new Element(2));
  }
  // Checked after the inner scope closes, since the deletions happen in the array's destructor.
  EXPECT_EQ(Deleted(), (std::vector<int>{2, 1}));
}

// Plain blocks (the text-line kind) are freed; run under the sanitizers this
// also shows that nothing leaks or is freed twice.
TEST_F(PtrArrayTest, BlocksAreFreed) {
  PtrArray<char> lines;
  // One slot and a step of 2 make five lines grow the array twice, from 1 to 3 to 5.
  ASSERT_EQ(lines.Allocate(1, 2, 1), 0);
  for (int i = 0; i < 5; ++i) {
    char* line = static_cast<char*>(std::malloc(1024));
    ASSERT_NE(line, nullptr);
    std::snprintf(line, 1024, "line %d", i);
    ASSERT_EQ(lines.Add(line), 0);
  }
  EXPECT_STREQ(lines[4], "line 4");
  EXPECT_EQ(lines.RemoveAt(0), 0);
  EXPECT_STREQ(lines[0], "line 1");
  int n = 0;
  for (char* line : lines) n += line != nullptr;
  EXPECT_EQ(n, 4);
  lines.RemoveAll();
  EXPECT_EQ(lines.Count(), 0);

  // The block comes from calloc, so the disposal that frees is named explicitly for this element
  // type.
  PtrArray<int, FreeBlock> blocks;
  ASSERT_EQ(blocks.Allocate(2, 2, 1), 0);
  blocks.Add(static_cast<int*>(std::calloc(4, sizeof(int))));
}

struct Record {
  int key;
  char name[12];
};

TEST(TypedArray, AppendCopiesAndGrows) {
  TypedArray<Record> a;
  EXPECT_EQ(a.GrowStep(), 5);
  Record r{7, "seven"};
  for (int i = 0; i < 6; ++i) {
    r.key = i;
    ASSERT_EQ(a.Append(&r), 0);
  }
  EXPECT_EQ(a.Count(), 6);
  EXPECT_EQ(a.Capacity(), 10);
  r.key = 99;  // the array holds copies
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(a.At(i)->key, i);
    EXPECT_STREQ(a.At(i)->name, "seven");
  }
  EXPECT_EQ(a.At(6), nullptr);
  EXPECT_EQ(a.At(-1), nullptr);
}

TEST(TypedArray, AppendWithoutRecordTakesTheSlotAsItIs) {
  TypedArray<Record> a;
  ASSERT_EQ(a.Allocate(2, 2), 0);
  Record r{5, "x"};
  a.Append(r);
  // Slot 1 is allocated but not yet counted. The pattern shows that appending without a record
  // only raises the count and writes nothing.
  std::memset(a.Data() + 1, 0x5A, sizeof(Record));  // what the slot holds
  ASSERT_EQ(a.Append(nullptr), 0);
  EXPECT_EQ(a.Count(), 2);
  EXPECT_EQ(a.Data()[1].key, 0x5A5A5A5A);
  ASSERT_EQ(a.Append(nullptr), 0);  // grows: the new slot reads as zero
  EXPECT_EQ(a.Count(), 3);
  EXPECT_EQ(a.Data()[2].key, 0);
  EXPECT_EQ(a.Data()[1].key, 0x5A5A5A5A);  // the old slots were copied
}

TEST(TypedArray, GrowFailuresLeaveItUnchanged) {
  TypedArray<int> a;
  ASSERT_EQ(a.Allocate(1, 0), 0);
  a.Append(1);
  int* before = a.Data();
  EXPECT_EQ(a.Append(2), 1);
  EXPECT_EQ(a.Grow(), 1);
  EXPECT_EQ(a.Count(), 1);
  EXPECT_EQ(a.Capacity(), 1);
  EXPECT_EQ(a.Data(), before);
  // 1 + INT_MAX does not fit an int and a step of -4 is below 1, so both growths are refused.
  a.SetGrowStep(INT_MAX);
  EXPECT_EQ(a.Grow(), 1);
  a.SetGrowStep(-4);
  EXPECT_EQ(a.Grow(), 1);
  EXPECT_EQ(a.Allocate(-1, 5), 1);
  EXPECT_EQ(a.Data(), nullptr);
}

TEST(TypedArray, FreeResetsOnlyWithABlock) {
  TypedArray<int> a;
  a.SetGrowStep(9);
  // Without a block the step set by hand survives; with one, Free restores the default of 5.
  a.Free();  // never had a block
  EXPECT_EQ(a.GrowStep(), 9);
  ASSERT_EQ(a.Allocate(3, 9), 0);
  a.Append(4);
  a.Free();
  EXPECT_EQ(a.GrowStep(), 5);
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.Capacity(), 0);
  EXPECT_EQ(a.Data(), nullptr);
}

// A derived array that clears its records, as the settings entries do.
struct Entry {
  char key[4];
  char value[4];
};
class EntryArray : public TypedArray<Entry> {
 public:
  int AllocateEntries(int capacity, int step) {
    if (Allocate(capacity, step) != 0) return 1;
    // Runs over the capacity, not the count, so slots not yet appended hold empty texts too. It
    // must follow a successful Allocate, which sets both fields.
    for (int i = 0; i < capacity_; ++i) {
      data_[i].key[0] = 0;
      data_[i].value[0] = 0;
    }
    return 0;
  }
};

TEST(TypedArray, DerivedArraysReachTheFields) {
  EntryArray a;
  ASSERT_EQ(a.AllocateEntries(4, 2), 0);
  EXPECT_EQ(a.Capacity(), 4);
  EXPECT_EQ(a.Data()[3].key[0], 0);
}

// A record as the button panels are: a virtual table, defaults from the
// constructor and from SetDefaults. Each SetDefaults call is logged by slot.
struct Slot {
  // Constructing logs an entry as well, while the defaulted copies do not.
  Slot() { SetDefaults(); }
  Slot(const Slot&) = default;
  Slot& operator=(const Slot&) = default;
  virtual ~Slot() = default;
  void SetDefaults() {
    value = -1;
    size = 32;
    Reset().push_back(this);
  }
  // Returns the log and resets nothing itself. Its addresses are only compared, so entries for
  // dead slots do no harm.
  static std::vector<const Slot*>& Reset() {
    static std::vector<const Slot*> log;
    return log;
  }
  int value;
  int size;
};

// Copying one into a Slot slot keeps value and size but loses extra and the derived type.
struct DerivedSlot : Slot {
  int extra = 5;
};

using SlotArray = FixedValueArray<Slot, 32>;

TEST(FixedValueArray, HoldsThirtyTwoCopies) {
  SlotArray records;
  static_assert(SlotArray::kCapacity == 32);
  fixed_array_checks::ExpectHoldsCopies(records, &Slot::value, [](Slot&, int) {});
}

TEST(FixedValueArray, CopiesFieldsButNotTheKind) {
  fixed_array_checks::ExpectCopiesFieldsButNotTheKind<SlotArray, DerivedSlot>(&Slot::value, &Slot::size);
}

TEST(FixedValueArray, ClearPutsEverySlotBackToItsDefaults) {
  SlotArray records;
  Slot r;
  r.value = 3;
  r.size = 50;
  for (int i = 0; i < 32; ++i) records.Add(r);
  // Building the array and r has already logged their constructors; dropping those entries leaves
  // only the calls made by Clear.
  Slot::Reset().clear();
  records.Clear();
  EXPECT_EQ(records.Count(), 0);
  // All 32 slots, used or not, each once.
  std::vector<const Slot*> reset = Slot::Reset();
  ASSERT_EQ(reset.size(), 32u);
  std::sort(reset.begin(), reset.end());
  // 32 entries without equal neighbours after sorting mean 32 different slots.
  EXPECT_EQ(std::adjacent_find(reset.begin(), reset.end()), reset.end());
  // The array is usable again to the full count.
  for (int i = 0; i < 32; ++i) ASSERT_EQ(records.Add(r), 0) << i;
  EXPECT_EQ(records.Add(r), -1);
}

}  // namespace
