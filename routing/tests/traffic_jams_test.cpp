// Jam levels onto edges, the freshness status line and when the data are
// applied again, over a receiver that answers what the test sets.
#include "routing/traffic_jams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/service_slot.h"
#include "platform/text/utf.h"
#include "render/draw_pass.h"
#include "res/strings_routing.h"
#include "routing/tests/upi_test_util.h"
#include "routing/traffic_receiver_base.h"

namespace {

using upitest::Local;

// Answers the three queries of the jam code from public fields, so a test can switch off the
// receiver, its text or its time independently.
class FakeReceiver : public UpiReceiverBase {
 public:
  int IsEnabled() override { return enabled; }
  const char* GetJamText(int* length) override {
    if (!hasText) {
      if (length != nullptr) *length = 0;
      return nullptr;
    }
    // The length includes the terminator, 865 for 864 characters. JamLevelAt depends on this, as
    // it wraps slots by that length.
    if (length != nullptr) *length = static_cast<int>(text.size()) + 1;
    return text.c_str();
  }
  int GetJamTime(SYSTEMTIME* out) override {
    if (!hasTime) return -1;
    *out = time;
    return 0;
  }

  int enabled = 1;
  bool hasText = true;
  bool hasTime = true;
  std::string text = std::string(864, '0');
  SYSTEMTIME time = Local(2024, 4, 3, 9, 5);
};

// The sink holds a plain function pointer, which cannot carry a test object, so the lines go into
// a static list shared by the tests. The fixture's constructor empties it.
std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}
void RecordLine(const WCHAR* text, int step) {
  EXPECT_EQ(step, 0);
  Lines().push_back(Utf16ToUtf8(text));
}
MapStatusSink g_sink{&RecordLine};

// The default flags of 1 make the edge passable. A level given here stands for one left from
// earlier data, to show that it is overwritten.
RouteEdgeAttr Edge(std::int16_t slot, std::uint8_t flags = 1, std::int16_t level = 0) {
  RouteEdgeAttr a{};
  a.trafficSlot = slot;
  a.flags = flags;
  a.trafficLevel = level;
  return a;
}

class TrafficJamsTest : public ::testing::Test {
 protected:
  TrafficJamsTest() : scope_(&g_sink) { Lines().clear(); }

  // The time of the jam data in seconds. Tests give the current time as an offset from it, so At()
  // + 60 means data one minute old.
  std::int64_t At() const { return JamClockSeconds(receiver.time); }
  int Apply(std::int64_t now) {
    return ApplyJamLevels(edges.data(), static_cast<int>(edges.size()), &receiver, settings, now);
  }
  // Takes the settings by pointer, unlike Apply, because a refresh stores its time in lastJamTime.
  int Refresh(std::int64_t now) {
    return RefreshJamLevels(edges.data(), static_cast<int>(edges.size()), &receiver, &settings, now);
  }
  std::vector<int> Levels() const {
    std::vector<int> out;
    for (const RouteEdgeAttr& a : edges) out.push_back(a.trafficLevel);
    return out;
  }

  FakeReceiver receiver;
  JamSettings settings;
  std::vector<RouteEdgeAttr> edges;

 private:
  ScopedService<MapStatusSink> scope_;
};

TEST(JamClock, SecondsOfLocalTimes) {
  EXPECT_EQ(JamClockSeconds(Local(1970, 1, 1, 0, 0)), 0);
  // The fields are counted as they stand, with no time zone: 19816 days of 86400 seconds plus
  // 9:05:07 give this number whatever zone the machine is in.
  EXPECT_EQ(JamClockSeconds(Local(2024, 4, 3, 9, 5, 7)), 1712135107);
  EXPECT_EQ(JamClockSeconds(Local(2024, 2, 30, 0, 0)), -1);
  // A zeroed SYSTEMTIME has month 0 and day 0, so it is refused like the thirtieth of February.
  EXPECT_EQ(JamClockSeconds(SYSTEMTIME{}), -1);
  const std::int64_t now = JamClockNow();
  EXPECT_GT(now, JamClockSeconds(Local(2020, 1, 1, 0, 0)));
}

TEST(JamLevel, TheCharacterOfTheSlot) {
  std::string text(864, '0');
  // Slot 1000 lands here because slots wrap by the length with its terminator: 1000 - 865 = 135.
  // Wrapping by 864 would give 136 and level 0.
  text[135] = '3';
  text[7] = '2';
  text[8] = 'x';
  struct Case {
    int slot;
    int level;
  } cases[] = {{7, 2}, {135, 3}, {1000, 3}, {8, 0}, {864, 0}, {-1, 0}, {0, 0}};
  // The terminator counts in the length: slot 864 falls on it.
  for (const Case& c : cases) EXPECT_EQ(JamLevelAt(text.c_str(), 865, c.slot), c.level) << c.slot;
  EXPECT_EQ(JamLevelAt(nullptr, 865, 7), 0);
  // A length of 0 has to be caught before the slot is wrapped by it, as a remainder by 0 is
  // undefined.
  EXPECT_EQ(JamLevelAt(text.c_str(), 0, 7), 0);
}

TEST(JamStatus, ALinePerKind) {
  const SYSTEMTIME t = Local(2024, 4, 3, 9, 5);
  WCHAR line[128];
  const struct {
    int kind;
    std::u16string text;
  } cases[] = {
      {0, txt::kJamsNotShown},
      {1, u"Пробки: в центр 9ч.  5мин. 03.04.2024"},
      {2, u"Пробки: из центра 9ч.  5мин. 03.04.2024"},
      {3, u"Пробки: все 9ч.  5мин. 03.04.2024"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(FormatJamStatus(c.kind, t, line, 128));
    EXPECT_EQ(std::u16string(line), c.text);
  }
  // The line for kind 0 is 11 spaces, not an empty string.
  EXPECT_EQ(std::u16string(txt::kJamsNotShown).size(), 11u);
  EXPECT_FALSE(FormatJamStatus(4, t, line, 128));
  // The buffer still held the line of kind 3, so a refused kind must empty it.
  EXPECT_EQ(line[0], 0);
  EXPECT_FALSE(FormatJamStatus(-1, t, line, 128));
}

TEST_F(TrafficJamsTest, LevelsGoOntoPassableEdgesWithASlot) {
  receiver.text[7] = '2';
  receiver.text[135] = '3';
  receiver.text[20] = '1';
  // Flags of 6 are not zero but lack bit 0, so passable means that bit and not just any flag. The
  // last edge is passable and its slot holds '0', which replaces the old level 3.
  edges = {Edge(7), Edge(1000), Edge(20), Edge(7, 0, 3), Edge(-1, 1, 2), Edge(7, 6), Edge(40, 1, 3)};
  EXPECT_EQ(Apply(At()), 1);
  // Not passable (flags 0 and 6): 0 whatever the character; no slot: 0; an
  // old level is cleared.
  EXPECT_EQ(Levels(), (std::vector<int>{2, 3, 1, 0, 0, 0, 0}));
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0], "Пробки: в центр 9ч.  5мин. 03.04.2024");
}

TEST_F(TrafficJamsTest, DataOlderThanTheLimitAreRefused) {
  receiver.text[0] = '3';
  edges = {Edge(0)};
  // The default limit is three hours, 10800 seconds, and data of exactly that age still pass.
  EXPECT_EQ(Apply(At() + 10800), 1);
  EXPECT_EQ(Levels(), (std::vector<int>{3}));
  EXPECT_EQ(Apply(At() + 10801), -2);
  // The level 3 set by the call before is cleared, not kept, when the data are refused.
  EXPECT_EQ(Levels(), (std::vector<int>{0}));
  EXPECT_EQ(Lines().back(), Utf16ToUtf8(txt::kJamsOutOfDate));
  // A limit of its own.
  settings.jamLimit = 60;
  EXPECT_EQ(Apply(At() + 61), -2);
  EXPECT_EQ(Apply(At() + 60), 1);
}

TEST_F(TrafficJamsTest, WithoutDataOrReceiverTheLevelsAreCleared) {
  struct Case {
    const char* name;
    int enabled;
    bool hasText, hasTime;
    SYSTEMTIME time;
    int result;
    const WCHAR* line;  // none: no status line
  };
  // A receiver that is off gives -1 and stays silent, while one that is on but lacks usable data
  // gives -3 and says so. Month 13 counts as no time at all.
  const Case cases[] = {
      {"switched off", 0, true, true, Local(2024, 4, 3, 9, 5), -1, nullptr},
      {"no jam text", 1, false, true, Local(2024, 4, 3, 9, 5), -3, txt::kJamsMissing},
      {"no time", 1, true, false, Local(2024, 4, 3, 9, 5), -3, txt::kJamsMissing},
      {"a time that is no date", 1, true, true, Local(2024, 13, 3, 9, 5), -3, txt::kJamsMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines().clear();
    receiver.enabled = c.enabled;
    receiver.hasText = c.hasText;
    receiver.hasTime = c.hasTime;
    receiver.time = c.time;
    receiver.text[0] = '3';
    edges = {Edge(0, 1, 2)};
    // One minute after the usual data time, so age cannot be the reason for a refusal.
    EXPECT_EQ(Apply(JamClockSeconds(Local(2024, 4, 3, 9, 6))), c.result);
    EXPECT_EQ(Levels(), (std::vector<int>{0}));
    if (c.line == nullptr) {
      EXPECT_TRUE(Lines().empty());
    } else {
      ASSERT_EQ(Lines().size(), 1u);
      EXPECT_EQ(Lines()[0], Utf16ToUtf8(c.line));
    }
  }
  edges = {Edge(0, 1, 2)};
  EXPECT_EQ(ApplyJamLevels(edges.data(), 1, nullptr, settings, At()), -1);
  EXPECT_EQ(Levels(), (std::vector<int>{0}));
  EXPECT_EQ(ApplyJamLevels(nullptr, 0, &receiver, settings, At()), -1);
}

TEST_F(TrafficJamsTest, AnUnknownKindAppliesWithoutALine) {
  receiver.text[0] = '2';
  edges = {Edge(0)};
  // Both kinds lie outside 0 to 3, so no status line can be formatted, but the levels do not
  // depend on that.
  for (int kind : {4, -1}) {
    settings.jamKind = kind;
    EXPECT_EQ(Apply(At()), 1);
    EXPECT_EQ(Levels(), (std::vector<int>{2}));
  }
  EXPECT_TRUE(Lines().empty());
  settings.jamKind = 0;
  EXPECT_EQ(Apply(At()), 1);
  EXPECT_EQ(Lines().back(), "           ");
}

TEST_F(TrafficJamsTest, RefreshIsDueAfterAMinuteOrForNewData) {
  receiver.text[0] = '3';
  edges = {Edge(0)};
  const std::int64_t t0 = At() + 5;
  // The last time starts at 0: the first refresh is due.
  EXPECT_EQ(Refresh(t0), 1);
  EXPECT_EQ(settings.lastJamTime, static_cast<std::uint32_t>(t0));
  EXPECT_EQ(Levels(), (std::vector<int>{3}));
  // Within a minute with the same data: nothing.
  EXPECT_EQ(Refresh(t0 + 30), 0);
  // More than 60 seconds must have passed: 60 is not due, 61 is.
  EXPECT_EQ(Refresh(t0 + 60), 0);
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Refresh(t0 + 61), 1);
  EXPECT_EQ(settings.lastJamTime, static_cast<std::uint32_t>(t0 + 61));
  // Data that came at least 11 seconds after the last application are new.
  receiver.time = Local(2024, 4, 3, 9, 6, 16);  // t0 + 61 + 10
  EXPECT_EQ(Refresh(t0 + 75), 0);
  receiver.time = Local(2024, 4, 3, 9, 6, 17);  // t0 + 61 + 11
  EXPECT_EQ(Refresh(t0 + 76), 1);
}

TEST_F(TrafficJamsTest, DataOlderThanTheLastApplicationAreNotNew) {
  // With unsigned differences, old data would look new on every tick.
  edges = {Edge(0)};
  settings.lastJamTime = static_cast<std::uint32_t>(At() + 3600);
  // The data are 3600 seconds older than the last application. As an unsigned 32-bit difference
  // that would be 4294963696, far above the 11 seconds that mark new data.
  EXPECT_FALSE(JamRefreshDue(settings, &receiver, At() + 3610));
  EXPECT_TRUE(JamRefreshDue(settings, &receiver, At() + 3661));
  // A clock put back before the last application is no minute passed.
  EXPECT_FALSE(JamRefreshDue(settings, &receiver, At() + 1000));
}

TEST_F(TrafficJamsTest, NeitherShownNorUsedOnlyTheTimeIsKept) {
  receiver.text[0] = '3';
  edges = {Edge(0)};
  settings.jamKind = 0;
  settings.useJams = 0;
  EXPECT_EQ(Refresh(At()), 0);
  // The time is stored although nothing was applied, so the next refresh falls due a minute later,
  // here at At() + 61.
  EXPECT_EQ(settings.lastJamTime, static_cast<std::uint32_t>(At()));
  EXPECT_EQ(Levels(), (std::vector<int>{0}));
  EXPECT_TRUE(Lines().empty());
  // Used but not shown: applied.
  settings.useJams = 1;
  EXPECT_EQ(Refresh(At() + 61), 1);
  EXPECT_EQ(Levels(), (std::vector<int>{3}));
}

TEST_F(TrafficJamsTest, ClearingShownLevelsAsksForARedraw) {
  receiver.text[0] = '3';
  edges = {Edge(0)};
  EXPECT_EQ(Refresh(At()), 1);
  // Out of date: the levels go, and the drawing with them.
  EXPECT_EQ(Refresh(At() + 10801), 1);
  EXPECT_EQ(Levels(), (std::vector<int>{0}));
  EXPECT_EQ(Lines().back(), Utf16ToUtf8(txt::kJamsOutOfDate));
  // Nothing left to clear: the failure is the result.
  EXPECT_EQ(Refresh(At() + 10862), -2);
}

}  // namespace
