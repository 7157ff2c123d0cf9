// The engine holder: opening in a new engine, closing with the display cache
// first, and what a failed open leaves.
#include "mapdata/engine_holder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapdata/tests/engine_fixture.h"
#include "mapdata/viewport.h"

namespace {

using engine_fakes::Events;
using engine_fakes::Log;

class EngineHolderTest : public engine_fixture::EngineTest {};

TEST_F(EngineHolderTest, OpensTheMapSetInANewEngine) {
  WriteTown();
  EngineHolder holder(&factories_);
  EXPECT_EQ(holder.GetEngine(), nullptr);
  // Without an open map set the factor is a neutral 1.
  EXPECT_EQ(holder.GetScaleFactor(), 1.0);
  ASSERT_EQ(holder.Open(ConfigPath().c_str(), ProgramPath().c_str()), 0);
  ASSERT_NE(holder.GetEngine(), nullptr);
  EXPECT_EQ(holder.GetEngine()->Closed, 0);
  EXPECT_EQ(holder.GetEngine()->GetLayerCount(), 6);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(EngineHolderTest, TheScaleFactorIsTheOpenMapSets) {
  // 0.25 is exact both as float and as double, so the tests below may compare for equality; 0.1
  // would not survive the widening.
  desc_.config.ScaleFactor = 0.25f;
  WriteTown();
  EngineHolder holder(&factories_);
  ASSERT_EQ(holder.Open(ConfigPath().c_str(), ProgramPath().c_str()), 0);
  EXPECT_EQ(holder.GetScaleFactor(), 0.25);
  holder.Close();
  EXPECT_EQ(holder.GetScaleFactor(), 1.0);
}

TEST_F(EngineHolderTest, CloseSavesTheDisplayCacheThenClosesAndDeletesTheEngine) {
  WriteTown();
  EngineHolder holder(&factories_);
  ASSERT_EQ(holder.Open(ConfigPath().c_str(), ProgramPath().c_str()), 0);
  MapViewport view;
  // Attaching links both sides, the holder to the view and the view to the holder. Close has to
  // cut both links, or the view would keep a pointer to a deleted engine.
  view.Attach(&holder, nullptr);
  ASSERT_EQ(holder.Viewport, &view);
  Log().clear();
  EXPECT_EQ(holder.Close(), 0);
  // A copy, as the log is cleared again further down.
  const std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), "renderer0.SaveDisplayCache _td.dat");
  EXPECT_EQ(log[1], "net.UnloadGraph");
  EXPECT_EQ(log.back(), "guide.delete");
  EXPECT_EQ(holder.GetEngine(), nullptr);
  EXPECT_EQ(holder.Viewport, nullptr);
  EXPECT_EQ(view.GetEngine(), nullptr);

  // Nothing more to close.
  Log().clear();
  EXPECT_EQ(holder.Close(), 0);
  EXPECT_TRUE(Log().empty());
}

TEST_F(EngineHolderTest, OpeningAgainClosesAndSavesTheOldEngineFirst) {
  WriteTown();
  EngineHolder holder(&factories_);
  ASSERT_EQ(holder.Open(ConfigPath().c_str(), ProgramPath().c_str()), 0);
  Log().clear();
  ASSERT_EQ(holder.Open(ConfigPath().c_str(), ProgramPath().c_str()), 0);
  const std::vector<std::string> log = Log();
  // Position of the first matching event, or -1 if it is absent.
  const auto at = [&](const std::string& e) {
    for (std::size_t i = 0; i < log.size(); ++i) {
      if (log[i] == e) return static_cast<int>(i);
    }
    return -1;
  };
  // Checked first, because an absent event gives -1, which would pass as "earlier" below. In the
  // later comparisons a missing right-hand event fails by itself.
  ASSERT_GE(at("renderer0.SaveDisplayCache _td.dat"), 0);
  EXPECT_LT(at("renderer0.SaveDisplayCache _td.dat"), at("renderer0.delete"));
  EXPECT_LT(at("renderer0.delete"), at("renderer1.Init 1"));
  EXPECT_NE(holder.GetEngine(), nullptr);
}

TEST_F(EngineHolderTest, AFailedOpenLeavesNoEngine) {
  WriteTown();
  EngineHolder holder(&factories_);
  // A good open comes first: the failed one then has to drop the old engine too, not fall back to
  // it.
  ASSERT_EQ(holder.Open(ConfigPath().c_str(), ProgramPath().c_str()), 0);
  const std::u16string missing = temp_.Path("nowhere/config.cdf");
  EXPECT_EQ(holder.Open(missing.c_str(), ProgramPath().c_str()), -1);
  EXPECT_EQ(holder.GetEngine(), nullptr);
  EXPECT_FALSE(Messages().empty());
  // Destroying the holder with no engine does nothing.
  Log().clear();
}

TEST_F(EngineHolderTest, DestroyingTheHolderClosesItsEngine) {
  WriteTown();
  {
    // The inner scope ends the holder's life before the log is examined; no Close is called here.
    EngineHolder holder(&factories_);
    ASSERT_EQ(holder.Open(ConfigPath().c_str(), ProgramPath().c_str()), 0);
    Log().clear();
  }
  ASSERT_FALSE(Log().empty());
  EXPECT_EQ(Log().front(), "renderer0.SaveDisplayCache _td.dat");
  // Exactly one deletion, so the destructor neither skips the engine nor closes it twice.
  EXPECT_EQ(Events("guide.delete").size(), 1u);
}

}  // namespace
