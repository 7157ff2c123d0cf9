// The service slots: a default until a service is installed, the previous
// one handed back, scopes that restore, and one slot per service type.
#include "core/service_slot.h"

#include <gtest/gtest.h>

namespace {

class Answer {
 public:
  virtual ~Answer() = default;
  virtual int Value() { return 0; }
};

class Other {
 public:
  virtual ~Other() = default;
  virtual int Value() { return -1; }
};

struct Fixed : Answer {
  explicit Fixed(int v) : v(v) {}
  int Value() override { return v; }
  int v;
};

struct Table {
  int (*make)() = nullptr;
};

TEST(ServiceSlot, DefaultsUntilInstalledAndHandsBackThePrevious) {
  EXPECT_EQ(GetService<Answer>().Value(), 0);
  Fixed one(1), two(2);
  EXPECT_EQ(InstallService<Answer>(&one), nullptr);  // the default was in place
  EXPECT_EQ(GetService<Answer>().Value(), 1);
  EXPECT_EQ(InstallService<Answer>(&two), &one);
  EXPECT_EQ(GetService<Answer>().Value(), 2);
  EXPECT_EQ(InstallService<Answer>(nullptr), &two);  // none: the default again
  EXPECT_EQ(GetService<Answer>().Value(), 0);
  EXPECT_EQ(InstallService<Answer>(nullptr), nullptr);
}

TEST(ServiceSlot, ScopesNestAndRestore) {
  Fixed outer(5), inner(6);
  {
    ScopedService<Answer> a(&outer);
    EXPECT_EQ(GetService<Answer>().Value(), 5);
    {
      ScopedService<Answer> b(&inner);
      EXPECT_EQ(GetService<Answer>().Value(), 6);
    }
    EXPECT_EQ(GetService<Answer>().Value(), 5);
  }
  EXPECT_EQ(GetService<Answer>().Value(), 0);
}

TEST(ServiceSlot, EachServiceTypeHasItsOwnSlot) {
  Fixed one(1);
  ScopedService<Answer> scope(&one);
  EXPECT_EQ(GetService<Other>().Value(), -1);
  EXPECT_EQ(GetService<Table>().make, nullptr);
  Table table{[] { return 7; }};
  ScopedService<Table> tables(&table);
  EXPECT_EQ(GetService<Table>().make(), 7);
  EXPECT_EQ(GetService<Answer>().Value(), 1);
}

}  // namespace
