// The engine's command buttons over the core's fixed array.
#include <gtest/gtest.h>

#include "testkit/fixed_array_checks.h"
#include "ui/button_panel.h"

namespace {

TEST(ButtonPanelArray, HoldsThirtyTwoCopies) {
  ButtonPanelArray panels;
  static_assert(ButtonPanelArray::kCapacity == 32);
  fixed_array_checks::ExpectHoldsCopies(panels, &ButtonPanelBase::Val, [](ButtonPanelBase& b, int i) {
    b.Index = 100 + i;
    b.X1 = 8 + 39 * (i % 6);
  });
  EXPECT_EQ(panels.At(5)->X1, 8 + 39 * 5);
  EXPECT_EQ(panels.At(5)->Index, 105);
}

// A panel of a derived kind is copied field by field; the record keeps its
// own kind.
struct SpecialPanel : ButtonPanelBase {
  int extra = 5;
};

TEST(ButtonPanelArray, CopiesFieldsButNotTheKind) {
  fixed_array_checks::ExpectCopiesFieldsButNotTheKind<ButtonPanelArray, SpecialPanel>(&ButtonPanelBase::Val,
                                                                                      &ButtonPanelBase::DX);
}

TEST(ButtonPanelArray, ClearRestoresDefaults) {
  ButtonPanelArray panels;
  ButtonPanelBase b;
  b.Show = 0;
  b.DX = 50;
  b.Val = 3;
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

TEST(ButtonPanel, BindableActions) {
  int bindable = 0;
  for (int a = -1; a <= 60; ++a) {
    bool expect = a >= 0 && a <= 59 && a != 7 && a != 32 && a != 37;
    EXPECT_EQ(IsBindableAction(a), expect) << a;
    bindable += IsBindableAction(a);
  }
  EXPECT_EQ(bindable, 57);
}

}  // namespace
