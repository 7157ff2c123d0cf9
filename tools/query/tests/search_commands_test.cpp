// fwr-query address and find on the sample town: the lines they print,
// what they find from the start or anywhere, and their exit codes; the map
// set is left as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/codepage.h"
#include "platform/os/path.h"
#include "tools/mapset/mapset_writer.h"
#include "tools/mapset/temp_folder.h"

namespace {

// A status of -1 stands for a run that gave no exit code.
struct Outcome {
  int status = -1;
  std::string out;
};

// Runs the tool through a shell and collects its standard output. Because the shell splits the
// arguments, a test can pass an empty one by writing two single quotes.
Outcome Query(const std::string& arguments) {
  Outcome r;
  std::FILE* p = ::popen((std::string(FWR_QUERY) + " " + arguments + " 2>/dev/null").c_str(), "r");
  if (p == nullptr) return r;
  char buf[512];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = ::pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Every test gets its own temporary folder with a freshly written town, extended by one street
// without a place and one bookmark.
class QuerySearch : public testing::Test {
 protected:
  void SetUp() override {
    SetLangSet(1);
    mapset::MapSetDesc town = mapset::SampleTown();
    // A street whose key names no object.
    town.streets.push_back({{-1, -1, 0x09000010}, "Лесопарковая улица"});
    town.markForm = mapset::kMarkZk11;
    mapset::BookmarkDesc garden;
    garden.at = {2600, 1500};
    garden.name = "Школьный сад";
    town.bookmarks.push_back(garden);
    ASSERT_EQ(mapset::WriteMapSet(town, folder_.Folder().c_str()), 0);
  }
  // The rest is not quoted, so a space in it separates arguments: "Садовая 5" arrives as a street
  // text and a house text.
  std::string Args(const std::string& rest) { return folder_.Native() + " " + rest; }
  // Counts directories as well as files, at every depth. Comparing two counts shows entries added
  // or removed, but not a file rewritten in place.
  std::size_t Files() {
    std::size_t n = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(folder_.Native());
         it != std::filesystem::recursive_directory_iterator(); ++it) {
      ++n;
    }
    return n;
  }

  mapset::TempFolder folder_{"fwr-query-"};
};

TEST_F(QuerySearch, AddressListsTheStreetsAndTheHousesWithTheirPlaces) {
  // Taken after SetUp has written the map set, so only the queries below can change the count.
  const std::size_t files = Files();
  Outcome r = Query("address " + Args("лес"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "street Лесная улица x=1000 y=1500\nstreet Лесопарковая улица x=- y=-\n");
  // Without --anywhere the text must begin the name, and no street here begins with this word.
  EXPECT_EQ(Query("address " + Args("улица")).out, "");
  // The same ending matched inside the names finds all five streets. They are not in alphabetical
  // order, and the street added in SetUp comes last.
  EXPECT_EQ(Query("address " + Args("ица --anywhere")).out,
            "street Садовая улица x=2000 y=1000\nstreet Речная улица x=2000 y=2000\nstreet Лесная улица x=1000 y=1500\n"
            "street Школьная улица x=2500 y=1500\nstreet Лесопарковая улица x=- y=-\n");
  r = Query("address " + Args("Садовая 5"));
  EXPECT_EQ(r.out, "house Садовая улица 5 x=1230 y=1050\n");
  EXPECT_EQ(Query("address " + Args("Школьная 1А")).out, "house Школьная улица 1а x=2560 y=320\n")
      << "the house text matched whatever its case";
  // The empty street text matches every street, so the house text alone selects, giving one line
  // for each street that has a house 3.
  EXPECT_EQ(Query("address " + Args("'' 3")).out,
            "house Садовая улица 3 x=530 y=1050\nhouse Речная улица 3 x=1230 y=2050\n"
            "house Школьная улица 3 x=2560 y=620\n");
  EXPECT_EQ(Files(), files) << "nothing is written into the map set";
}

TEST_F(QuerySearch, FindListsStreetsThenObjectsOfEveryTableThenBookmarks) {
  const std::size_t files = Files();
  // The lower-case text finds capitalised names, so case is ignored. One query covers all three
  // kinds of result, which fixes their order in the output.
  Outcome r = Query("find " + Args("школ"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "street Школьная улица x=2500 y=1500\n"
            "object Школа x=2750 y=1250\n"
            "object Школьный двор x=2750 y=1250\n"
            "bookmark Школьный сад x=2600 y=1500\n");
  // The text begins one name and ends the other, and --anywhere accepts both.
  EXPECT_EQ(Query("find " + Args("сад --anywhere")).out,
            "street Садовая улица x=2000 y=1000\nbookmark Школьный сад x=2600 y=1500\n");
  EXPECT_EQ(Files(), files) << "nothing is written into the map set";
  // The names that contain this text have it further in, so the search from the start is empty;
  // the next query finds them with --anywhere, in upper case.
  EXPECT_EQ(Query("find " + Args("парк")).out, "");
  EXPECT_EQ(Query("find " + Args("ПАРК --anywhere")).out,
            "street Лесопарковая улица x=- y=-\nobject Городской парк x=1400 y=1300\n"
            "object Пруд в парке x=1360 y=1280\n");
}

TEST_F(QuerySearch, Failures) {
  EXPECT_EQ(Query("find " + Args("''")).status, 2) << "an empty text is refused";
  // Here the text is missing altogether, while the line above passes one that is present but
  // empty.
  EXPECT_EQ(Query("find " + Args("")).status, 2);
  EXPECT_EQ(Query("address " + Args("")).status, 2);
  // Three words after the folder are more than the street and house the command takes. Wrong usage
  // gives 2, a folder that cannot be opened gives 1.
  EXPECT_EQ(Query("address " + Args("a b c")).status, 2);
  EXPECT_EQ(Query("address /no/such/folder Лесная").status, 1);
  EXPECT_EQ(Query("find /no/such/folder Лесная").status, 1);
}

}  // namespace
