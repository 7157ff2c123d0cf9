// The lines of the general search over a small town's tables and a few
// bookmarks: what each kind of hit shows, their order, and the records the
// hits lead back to.
#include "search/search_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "platform/text/utf.h"
#include "res/strings_search.h"
#include "tools/mapset/mapset_writer.h"
#include "tools/mapset/temp_folder.h"

namespace {

// Runs the general search over a sample town written to a temporary folder and loaded back, plus
// two bookmarks made here. Lines() turns a text into a pattern, collects the hits and returns
// their display lines, while the hits themselves stay in the fixture. The tests then follow those
// hits back to table records or bookmarks, so Lines() has to be called before hits is used.
PointRecord Bookmark(const char* utf8, std::int32_t x, std::int32_t y) {
  PointRecord p;
  PointRecord::Init(&p);
  p.x = x;
  p.y = y;
  const std::u16string wide = Utf8ToUtf16(utf8);
  FromWide(wide.c_str(), static_cast<int>(wide.size()), p.name, sizeof p.name);
  return p;
}

class GeneralHits : public ::testing::Test {
 protected:
  void SetUp() override {
    // The files must be written before LoadList can read them; both steps use the same folder.
    ASSERT_EQ(mapset::WriteMapSet(mapset::SampleTown(), folder_.Folder().c_str()), 0);
    ASSERT_EQ(database.LoadList(folder_.Folder().c_str(), u"bases.txt", &groups), 0);
    bookmarks.Append(Bookmark("Школьный сад", 10, 20));
    bookmarks.Append(Bookmark("Дача", 30, 40));
  }
  std::vector<std::string> Lines(const char* text, int anywhere) {
    // Emptied here, so that hits holds the result of the latest call only.
    hits.clear();
    const std::string pattern = SearchPattern(Utf8ToUtf16(text).c_str());
    CollectSearchHits(&database, &bookmarks, pattern.c_str(), anywhere, &hits);
    std::vector<std::string> lines;
    for (const SearchHit& hit : hits) lines.push_back(Utf16ToUtf8(hit.line));
    return lines;
  }

  mapset::TempFolder folder_{"fwr-search-"};
  KeyGroups groups;
  AttrDatabase database;
  PointRecordArray bookmarks;
  std::vector<SearchHit> hits;
};

TEST_F(GeneralHits, StreetsObjectsAndBookmarksEachCarryTheirKind) {
  const std::string address = " (" + Utf16ToUtf8(txt::kAddressKind.fallback) + ") ";
  const std::string bookmark = Utf16ToUtf8(txt::kBookmarkHitSuffix.fallback);
  // Streets come first, then objects, then bookmarks. The lower-case pattern finds names with a
  // capital, because SearchPattern raises it to upper case and the search folds case.
  EXPECT_EQ(Lines("школ", 0), (std::vector<std::string>{"Школьная улица" + address, "Школа (Объекты) ",
                                                        "Школьный двор (Объекты) ", "Школьный сад" + bookmark}));
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].kind, SearchHit::kStreet);
  EXPECT_EQ(hits[1].kind, SearchHit::kObject);
  EXPECT_EQ(hits[3].kind, SearchHit::kBookmark);
  EXPECT_EQ(Utf16ToUtf8(hits[3].name), "Школьный сад");
  // Each hit leads back to its record.
  EXPECT_EQ(HitRecord(&database, hits[0]), database.Streets()->Start() + hits[0].offset);
  EXPECT_EQ(HitRecord(&database, hits[2]), database.GetObjectTable(0)->Start() + hits[2].offset);
  EXPECT_EQ(StreetLine(database.Streets(), HitRecord(&database, hits[0])), u"Школьная улица");
  EXPECT_EQ(HitBookmark(&bookmarks, hits[3]), bookmarks.At(0));
  // Each lookup answers only for its own kinds: a street hit has no bookmark, and a bookmark hit
  // has no table record.
  EXPECT_EQ(HitBookmark(&bookmarks, hits[0]), nullptr);
  EXPECT_EQ(HitRecord(&database, hits[3]), nullptr);
}

TEST_F(GeneralHits, AnywhereFindsTheMiddleOfNamesInEveryTable) {
  // No name begins with these letters. Searched anywhere, they turn up in names from two different
  // object tables.
  EXPECT_EQ(Lines("пар", 0), std::vector<std::string>{});
  EXPECT_EQ(Lines("пар", 1), (std::vector<std::string>{"Городской парк (Объекты) ", "Пруд в парке (Водоёмы) "}));
  EXPECT_EQ(Lines("ДАЧ", 1), (std::vector<std::string>{"Дача" + Utf16ToUtf8(txt::kBookmarkHitSuffix.fallback)}));
}

TEST_F(GeneralHits, AHitNoLongerInItsTableLeadsNowhere) {
  // Called for the hits it leaves behind: 1 is an object and 3 a bookmark.
  Lines("школ", 0);
  SearchHit gone = hits[1];
  // An offset of 1048576, far past the end of a small town's table.
  gone.offset = 1 << 20;
  EXPECT_EQ(HitRecord(&database, gone), nullptr);
  gone = hits[1];
  gone.table = 9;
  EXPECT_EQ(HitRecord(&database, gone), nullptr);
  gone = hits[3];
  // With two bookmarks the places 0 and 1 exist, so 2 is the first one outside.
  gone.offset = 2;
  EXPECT_EQ(HitBookmark(&bookmarks, gone), nullptr);
}

TEST(SearchText, IsNarrowedToAtMost132BytesInUpperCase) {
  EXPECT_EQ(SearchPattern(nullptr), "");
  // Each letter takes one byte in the 8-bit form, so 200 letters are cut to 132.
  const std::string pattern = SearchPattern(std::u16string(200, u'ы').c_str());
  EXPECT_EQ(pattern.size(), 132u);
  // One byte for the letter and one for the terminator. Converting it here keeps the check
  // independent of the code page in use.
  char expected[2] = {};
  FromWide(u"Ы", 1, expected, 2);
  EXPECT_EQ(pattern[0], expected[0]);
}

}  // namespace
