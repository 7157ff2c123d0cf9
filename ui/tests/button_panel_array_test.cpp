// The engine's command buttons over the core's fixed array.
#include <gtest/gtest.h>

#include "testkit/fixed_array_checks.h"
#include "ui/button_panel.h"

namespace {

// Checks the fixed array of command buttons and then which action numbers count as bindable. The
// generic copy rules go through two shared testkit templates, which get the array and button types
// and the fields to look at; the rest is tested here by hand. Clearing must bring default values
// back, and copying between arrays must write into the entries already there. Each test builds its
// own arrays, so none depends on another.
TEST(ButtonPanelArray, HoldsThirtyTwoCopies) {
  ButtonPanelArray panels;
  static_assert(ButtonPanelArray::kCapacity == 32);
  auto fill = [](ButtonPanelBase& b, int i) {
    b.Index = 100 + i;
    // Columns lie 39 apart, six to a row: i = 5 gives 203 and i = 6 starts again at 8.
    b.X1 = 8 + 39 * (i % 6);
  };
  fixed_array_checks::ExpectHoldsCopies<ButtonPanelArray, ButtonPanelBase>(panels, &ButtonPanelBase::Val, fill);
  EXPECT_EQ(panels.At(5)->X1, 8 + 39 * 5);
  EXPECT_EQ(panels.At(5)->Index, 105);
}

// A panel of a derived kind is copied field by field; the record keeps its
// own kind.
struct SpecialPanel : ButtonPanelBase {
  int extra = 5;
};

TEST(ButtonPanelArray, CopiesFieldsButNotTheKind) {
  fixed_array_checks::ExpectCopiesFieldsButNotTheKind<ButtonPanelArray, SpecialPanel, ButtonPanelBase>(
      &ButtonPanelBase::Val, &ButtonPanelBase::DX);
}

TEST(ButtonPanelArray, ClearRestoresDefaults) {
  ButtonPanelArray panels;
  ButtonPanelBase b;
  b.Show = 0;
  b.DX = 50;
  b.Val = 3;
  // Any non-null address serves here, since the test only compares the field with nullptr after
  // the clear.
  b.Engine = reinterpret_cast<MapEngine*>(&panels);
  panels.Add(b);
  panels.Add(b);
  panels.Clear();
  EXPECT_EQ(panels.Count(), 0);
  ASSERT_EQ(panels.Add(ButtonPanelBase()), 0);
  const ButtonPanelBase* p = panels.At(0);
  EXPECT_EQ(p->Type, 6);
  EXPECT_EQ(p->Show, 1);
  EXPECT_EQ(p->DX, 32);
  EXPECT_EQ(p->DY, 32);
  EXPECT_EQ(p->Val, 0);
  EXPECT_EQ(p->Engine, nullptr);
}

TEST(ButtonPanelArray, CopyFromCopiesTheButtonsInPlace) {
  ButtonPanelArray engine, working;
  for (int i = 0; i < 5; ++i) {
    ButtonPanelBase b;
    b.Val = 10 + i;
    engine.Add(b);
  }
  // Taken before the copies, so the comparison below proves that CopyFrom kept the entry's
  // address.
  ButtonPanelBase* const firstEntry = engine.At(0);
  ButtonPanelArray::CopyFrom(&working, &engine);
  ASSERT_EQ(working.Count(), 5);
  working.At(1)->Show = 0;
  working.At(4)->X1 = 77;
  ButtonPanelArray::CopyFrom(&engine, &working);
  EXPECT_EQ(engine.Count(), 5);
  EXPECT_EQ(engine.At(0), firstEntry) << "the entries stay where they were";
  EXPECT_EQ(engine.At(1)->Show, 0);
  EXPECT_EQ(engine.At(4)->X1, 77);
  EXPECT_EQ(engine.At(3)->Val, 13);

  // A shorter source leaves only its buttons; missing arrays and a copy onto
  // itself change nothing.
  ButtonPanelArray two;
  two.Add(ButtonPanelBase());
  two.Add(ButtonPanelBase());
  ButtonPanelArray::CopyFrom(&engine, &two);
  EXPECT_EQ(engine.Count(), 2);
  ButtonPanelArray::CopyFrom(&engine, &engine);
  ButtonPanelArray::CopyFrom(&engine, nullptr);
  ButtonPanelArray::CopyFrom(nullptr, &engine);
  EXPECT_EQ(engine.Count(), 2);
}

TEST(ButtonPanel, BindableActions) {
  int bindable = 0;
  for (int a = -1; a <= 60; ++a) {
    // The range 0 to 59 holds 60 numbers; without 7, 32 and 37 that leaves the 57 counted below.
    // The loop's ends, -1 and 60, test both borders.
    bool expect = a >= 0 && a <= 59 && a != 7 && a != 32 && a != 37;
    EXPECT_EQ(IsBindableAction(a), expect) << a;
    bindable += IsBindableAction(a);
  }
  EXPECT_EQ(bindable, 57);
}

}  // namespace
