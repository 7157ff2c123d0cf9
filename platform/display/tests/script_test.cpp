// The event script: every event form, key names, and the errors with their
// line numbers.
#include <gtest/gtest.h>

#include "platform/display/script.h"
#include "platform/wm/winuser.h"

using display::Event;

namespace {

// The script's 17 lines, less the comment and the blank one, give 15 events in script order.
TEST(Script, EveryEventForm) {
  const std::string text =
      "# demo\n"
      "\n"
      "tap 120 160\n"
      "press 10 20\r\n"
      "  move -5 30000\n"
      "release 11 21\n"
      "key F1\n"
      "key left down\n"
      "key 0xC3 up\n"
      "key ж\n"
      "command 32797\n"
      "command 0xE140\n"
      "wait 1100\n"
      "shot out/my shot.png  \n"
      "sip UP\n"
      "sip down\n"
      "pause 250\n";
  std::vector<Event> ev;
  std::string error;
  ASSERT_TRUE(display::ParseScript(text, &ev, &error)) << error;
  // Fatal on a mismatch, since the checks below index up to ev[14].
  ASSERT_EQ(ev.size(), 15u);
  EXPECT_EQ(ev[0].kind, Event::Kind::Tap);
  EXPECT_EQ(ev[0].x, 120);
  EXPECT_EQ(ev[0].y, 160);
  EXPECT_EQ(ev[0].line, 3);
  EXPECT_EQ(ev[1].kind, Event::Kind::Press);
  EXPECT_EQ(ev[2].kind, Event::Kind::Move);
  EXPECT_EQ(ev[2].x, -5);
  EXPECT_EQ(ev[2].y, 30000);
  EXPECT_EQ(ev[3].kind, Event::Kind::Release);
  EXPECT_EQ(ev[4].kind, Event::Kind::Key);
  EXPECT_EQ(ev[4].vk, static_cast<UINT>(VK_APP1));
  // A key without down or up is a whole stroke, so both flags are set; naming one leaves the other
  // false.
  EXPECT_TRUE(ev[4].down && ev[4].up);
  EXPECT_EQ(ev[5].vk, static_cast<UINT>(VK_LEFT));
  EXPECT_TRUE(ev[5].down);
  EXPECT_FALSE(ev[5].up);
  EXPECT_EQ(ev[6].vk, 0xC3u);
  EXPECT_FALSE(ev[6].down);
  EXPECT_TRUE(ev[6].up);
  EXPECT_EQ(ev[7].kind, Event::Kind::Char);
  EXPECT_EQ(ev[7].ch, u'ж');
  EXPECT_EQ(ev[8].id, 32797u);
  EXPECT_EQ(ev[9].id, 57664u);
  EXPECT_EQ(ev[10].kind, Event::Kind::Wait);
  EXPECT_EQ(ev[10].ms, 1100u);
  EXPECT_EQ(ev[11].kind, Event::Kind::Shot);
  // The space inside the path is kept, the two at the end are cut.
  EXPECT_EQ(ev[11].path, "out/my shot.png");
  EXPECT_EQ(ev[12].kind, Event::Kind::Sip);
  EXPECT_TRUE(ev[12].up);
  EXPECT_EQ(ev[13].kind, Event::Kind::Sip);
  EXPECT_FALSE(ev[13].up);
  EXPECT_EQ(ev[14].kind, Event::Kind::Pause);
  EXPECT_EQ(ev[14].ms, 250u);
}

// Each script has one bad line. In two of them valid lines come first, so the message must count
// lines and not just say 1.
TEST(Script, BadLinesSayWhereAndWhy) {
  struct Case {
    const char* text;
    const char* where;
  };
  // Several cases sit past a limit: command 70000 does not fit in 16 bits, and key 0x100 is one
  // more than a byte holds.
  const Case cases[] = {
      {"tap 1\n", "line 1"},
      {"tap 1 2 3\n", "line 1"},
      {"\n# c\npress x 2\n", "line 3"},
      {"move 1 99999\n", "line 1"},
      {"key\n", "line 1"},
      {"key NOSUCHKEY\n", "line 1"},
      {"key LEFT sideways\n", "line 1"},
      {"key a down\n", "line 1"},
      {"command 70000\n", "line 1"},
      {"command -1\n", "line 1"},
      {"wait soon\n", "line 1"},
      {"wait -5\n", "line 1"},
      {"pause\n", "line 1"},
      {"shot\n", "line 1"},
      {"tap 1 2\njump 3\n", "line 2"},
      {"key 0x100\n", "line 1"},
      {"sip\n", "line 1"},
      {"sip sideways\n", "line 1"},
      {"sip up now\n", "line 1"},
  };
  for (const Case& c : cases) {
    std::vector<Event> ev;
    std::string error;
    EXPECT_FALSE(display::ParseScript(c.text, &ev, &error)) << c.text;
    // rfind from position 0 can match only at the start, so the message must begin with the line
    // number.
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << " -> " << error;
  }
}

TEST(Script, KeyNames) {
  struct Case {
    const char* name;
    UINT vk;
  };
  // Names ignore case, and 0 means no such key: F5, a bare 0x and the empty name all give it.
  const Case cases[] = {
      {"APP1", VK_APP1}, {"app6", VK_APP6},    {"F2", VK_APP2},      {"f4", VK_APP4},   {"Up", VK_UP},
      {"DOWN", VK_DOWN}, {"Enter", VK_RETURN}, {"esc", VK_ESCAPE},   {"0x0d", VK_RETURN}, {"F5", 0},
      {"0x", 0},         {"", 0},              {"0xC1", VK_APP1},
  };
  for (const Case& c : cases) EXPECT_EQ(display::KeyFromName(c.name), c.vk) << c.name;
}

}  // namespace
