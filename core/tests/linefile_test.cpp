/*
 * Checks LineFile through files in the fixture's folder: text is written there, loaded, edited
 * through the returned line pointers and compared byte for byte after a save. The first line of a
 * file is its header and stays apart from the list, so Count() and Lines() leave it out. A save
 * needs an earlier Load on the same object, because Load is what sets the path.
 */
#include "core/linefile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/tests/file_fixtures.h"

namespace {

using file_fixtures::FileTest;
using test_support::ShownBoxes;

class LineFileTest : public FileTest {
 protected:
  static std::vector<std::string> Lines(const LineFile& f) {
    std::vector<std::string> out;
    for (char* line : f) out.emplace_back(line);
    return out;
  }
};

TEST_F(LineFileTest, LoadDropsLinesWithoutText) {
  dir_.Write("baseobj.txt", "header 1\r\n\r\n   \r\nA\r\n\t\t\r\n\nB \x01\nlast");
  LineFile f;
  // A line may end in CR LF, in a lone LF or with the file itself: "last" has no line end and is
  // still kept.
  ASSERT_EQ(f.Load(P("baseobj.txt").c_str()), 0);
  EXPECT_STREQ(f.Header(), "header 1");
  // The lone LF line is skipped and reading goes on.
  EXPECT_EQ(Lines(f), (std::vector<std::string>{"A", "B \x01", "last"}));
  EXPECT_EQ(std::u16string(f.Path()), P("baseobj.txt"));
}

TEST_F(LineFileTest, LongLinesAreCut) {
  std::string longLine(2000, 'z');
  dir_.Write("b.txt", std::string(1500, 'h') + "\r\n" + longLine + "\r\nnext\r\n");
  LineFile f;
  ASSERT_EQ(f.Load(P("b.txt").c_str()), 0);
  EXPECT_EQ(std::string(f.Header()), std::string(1023, 'h'));
  // The 977 characters cut from the z line are dropped, so they do not become a line of their own
  // before "next".
  EXPECT_EQ(Lines(f), (std::vector<std::string>{std::string(1023, 'z'), "next"}));
}

TEST_F(LineFileTest, MissingOrEmptyFile) {
  LineFile f;
  EXPECT_EQ(f.Load(P("none.txt").c_str()), -1);
  EXPECT_EQ(f.Count(), 0);
  EXPECT_TRUE(ShownBoxes().empty());
  dir_.Write("empty.txt", "");
  EXPECT_EQ(f.Load(P("empty.txt").c_str()), 0);
  EXPECT_EQ(f.Count(), 0);
  EXPECT_STREQ(f.Header(), "");
}

TEST_F(LineFileTest, SaveWritesHeaderAndLines) {
  LineFile f;
  // This load finds no file, yet it leaves the path behind for Save.
  f.Load(P("baseobj.txt").c_str());
  char* a = f.NewLine();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(a[1023], 0);
  std::strcpy(a, "first");
  std::strcpy(f.NewLine(), "second");
  // An empty header still gives its line.
  ASSERT_EQ(f.Save(), 0);
  EXPECT_EQ(dir_.Read("baseobj.txt"), "\r\nfirst\r\nsecond\r\n");
  std::strcpy(f.Header(), "objects");
  f.RemoveLine(a);
  char stranger[8] = "x";
  // A pointer that is not from the list, or null, leaves the list as it is.
  f.RemoveLine(stranger);
  f.RemoveLine(nullptr);
  ASSERT_EQ(f.Save(), 0);
  EXPECT_EQ(dir_.Read("baseobj.txt"), "objects\r\nsecond\r\n");
}

TEST_F(LineFileTest, EmptiedListIsSaved) {
  dir_.Write("baseobj.txt", "objects\r\nA\r\nB\r\n");
  LineFile f;
  ASSERT_EQ(f.Load(P("baseobj.txt").c_str()), 0);
  while (f.Count() > 0) f.RemoveLine(f.At(0));
  ASSERT_EQ(f.Save(), 0);
  // The deleted lines do not come back at the next load.
  EXPECT_EQ(dir_.Read("baseobj.txt"), "objects\r\n");
  LineFile g;
  ASSERT_EQ(g.Load(P("baseobj.txt").c_str()), 0);
  EXPECT_EQ(g.Count(), 0);
}

TEST_F(LineFileTest, FailedSaveKeepsTheOldFile) {
  dir_.Write("baseobj.txt", "objects\r\nA\r\n");
  LineFile f;
  ASSERT_EQ(f.Load(P("baseobj.txt").c_str()), 0);
  std::strcpy(f.NewLine(), "B");
  {
    ostest::FullDisk full;
    EXPECT_EQ(f.Save(), -1);
  }
  EXPECT_EQ(dir_.Read("baseobj.txt"), "objects\r\nA\r\n");
  // No half-written file may stay beside the old one.
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"baseobj.txt"}));
  // Without a Load there is no path to save to.
  LineFile never;
  EXPECT_EQ(never.Save(), -1);
}

TEST_F(LineFileTest, LinesMadeBeforeALoadAreFreed) {
  // Under the sanitizers a leak shows here.
  LineFile f;
  std::strcpy(f.NewLine(), "kept");
  EXPECT_EQ(f.Count(), 1);
}

}  // namespace
