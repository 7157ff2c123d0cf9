// Checks that every FixedValueArray passes whatever record it holds: run on
// a record made for the array's own tests and on the arrays the system
// declares.
#pragma once

#include <gtest/gtest.h>

namespace fixed_array_checks {

// Fills the array to its capacity, record i made by fill(record, i) with
// field set to i, then checks the count, the bounds of At and that the slots
// hold copies. The array stays full for the caller's own checks.
template <class Array, class Record, class Fill>
void ExpectHoldsCopies(Array& records, int Record::*field, Fill fill) {
  ASSERT_EQ(records.Count(), 0);
  EXPECT_EQ(records.At(0), nullptr);
  Record r;
  for (int i = 0; i < Array::kCapacity; ++i) {
    fill(r, i);
    r.*field = i;
    ASSERT_EQ(records.Add(r), 0) << i;
  }
  EXPECT_EQ(records.Add(r), -1);
  EXPECT_EQ(records.Count(), Array::kCapacity);
  EXPECT_EQ(records.At(Array::kCapacity - 1)->*field, Array::kCapacity - 1);
  EXPECT_EQ(records.At(Array::kCapacity), nullptr);
  EXPECT_EQ(records.At(-1), nullptr);
  r.*field = 77;  // copies, not references
  EXPECT_EQ(records.At(0)->*field, 0);
}

// A record of the derived kind is copied field by field (two fields checked);
// the slot keeps the array's own kind.
template <class Array, class Derived, class Record>
void ExpectCopiesFieldsButNotTheKind(int Record::*first, int Record::*second) {
  Array records;
  Derived derived;
  derived.*first = 12;
  derived.*second = 40;
  ASSERT_EQ(records.Add(derived), 0);
  Record* copy = records.At(0);
  EXPECT_EQ(copy->*first, 12);
  EXPECT_EQ(copy->*second, 40);
  EXPECT_EQ(dynamic_cast<Derived*>(copy), nullptr);
}

}  // namespace fixed_array_checks
