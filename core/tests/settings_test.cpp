/*
 * Checks the settings text files from the tokenizer up to the pair of files that the program
 * keeps. A line is split into tokens, a loaded file becomes an ordered list of key and value
 * entries with remarks kept among them, and a save writes that list back in a uniform form. On top
 * of this, a pair routes each key to slot 0 or slot 1 by its name or by a mode. The getters can
 * write too: a default they hand out may be stored and reach the disk with the next save. Several
 * tests therefore depend on the order of their calls.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/tests/file_fixtures.h"
#include "platform/os/files.h"
#include "platform/text/wformat.h"
#include "res/strings_core.h"

namespace {

using file_fixtures::FileTest;
using file_fixtures::ProgramHome;
using test_support::ShownBoxes;

// Binary mode keeps the CR and LF bytes of the fixture as they are, which the line-reading tests
// need. A file that cannot be opened gives an empty string.
std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(FWR_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Token {
  SettingsTokenKind kind;
  std::string text;
};

// Tokens of a line until the line is finished.
std::vector<Token> Tokens(const char* line) {
  std::vector<Token> out;
  const char* p = line;
  // Twenty tokens are more than the lines below need; the bound ends the loop should the tokenizer
  // stop advancing.
  for (int guard = 0; guard < 20; ++guard) {
    char buf[16];
    // The tokenizer leaves the kind alone at a single slash, so it is preset to End for each call.
    // That is why "C:/x" yields an End token with the text "//" in the table below.
    SettingsTokenKind kind = SettingsTokenKind::End;
    const char* next = NextSettingsToken(p, buf, sizeof buf, &kind);
    // Stored before the null check, because the call that finishes the line still delivers a
    // token.
    out.push_back({kind, buf});
    if (next == nullptr) break;
    p = next;
  }
  return out;
}

TEST(NextSettingsToken, Table) {
  using K = SettingsTokenKind;
  struct Case {
    const char* line;
    std::vector<Token> tokens;
  };
  // A word that reaches the end of the line finishes it in the same call, so no End token follows
  // "60". A lone slash in the middle swallows the character after it, so the x of "C:/x" appears
  // nowhere. The long word is cut to 15 characters for the 16-byte buffer, and its remainder is
  // skipped, not returned as a second word.
  const std::vector<Case> cases = {
      {"Speed = 60", {{K::Word, "Speed"}, {K::Equals, "="}, {K::Word, "60"}}},
      {"  Speed=60  ", {{K::Word, "Speed"}, {K::Equals, "="}, {K::Word, "60"}}},
      {"a b = c d", {{K::Word, "a b"}, {K::Equals, "="}, {K::Word, "c d"}}},
      {"Path = C:/x", {{K::Word, "Path"}, {K::Equals, "="}, {K::Word, "C:"}, {K::End, "//"}, {K::End, ""}}},
      {"// note", {{K::Comment, "//"}, {K::Word, "note"}}},
      {"", {{K::End, ""}}},
      {"   \r\n", {{K::End, ""}}},
      {"x\r", {{K::Word, "x"}}},
      {"/", {{K::End, ""}}},
      // Words are cut to the buffer; blanks inside are kept.
      {"averyveryverylongword = 1", {{K::Word, "averyveryverylo"}, {K::Equals, "="}, {K::Word, "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<Token> got = Tokens(c.line);
    // Must be an ASSERT: the loop below indexes both lists by the size of the first.
    ASSERT_EQ(got.size(), c.tokens.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, c.tokens[i].kind) << i;
      EXPECT_EQ(got[i].text, c.tokens[i].text) << i;
    }
  }
}

TEST(NextSettingsToken, SingleSlashLeavesTheKind) {
  char buf[8];
  // Preset to a kind that a slash does not stand for, so the last check can tell that it was left
  // untouched.
  SettingsTokenKind kind = SettingsTokenKind::Equals;
  const char* line = "/x rest";
  // The result points past the slash and the x, and the buffer holds two slashes although the line
  // has one.
  EXPECT_EQ(NextSettingsToken(line, buf, sizeof buf, &kind), line + 2);
  EXPECT_STREQ(buf, "//");
  EXPECT_EQ(kind, SettingsTokenKind::Equals);
}

// ---------------------------------------------------------------------------

class SettingsTest : public FileTest {
 protected:
  // Copies the entries into standard pairs, so a test can compare the whole list, order included,
  // in one step.
  std::vector<std::pair<std::string, std::string>> Entries(const SettingsFile& f) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const SettingEntry& e : f.Entries()) out.emplace_back(e.key, e.value);
    return out;
  }
};

TEST_F(SettingsTest, LoadsTheLinesThatCarrySettings) {
  dir_.Write("set.txt", ReadFixture("settings_mixed.txt"));
  SettingsFile f;
  ASSERT_EQ(f.Load(P("set.txt").c_str(), 128, 64), 0);
  using E = std::vector<std::pair<std::string, std::string>>;
  // A remark is an entry with an empty key and its full text, leading blanks included, as the
  // value; this is how a save can put it back in its place.
  EXPECT_EQ(Entries(f), (E{
                            {"Speed", "70"},  // first position, last value
                            {"Speed2", "61"},
                            {"Name", "a"},
                            {"Path", "C:"},
                            {"", "   // three blanks and a remark"},
                            {"Remark", "5"},
                            {"AfterLoneLf", "1"},  // a lone LF does not end the reading
                            {"", "//"},
                            {"KestPath", "\\Storage Card\\Maps\\Town\\"},
                            {"\tTab", "1"},
                            {"Last", "end"},
                        }));
  EXPECT_EQ(std::u16string(f.Path()), P("set.txt"));
  EXPECT_EQ(f.Find("Empty"), nullptr);
  EXPECT_EQ(f.Find("NoEquals"), nullptr);
  EXPECT_EQ(f.IndexOf(""), -1);  // comments never match
  EXPECT_EQ(f.IndexOf("//"), -1);
  EXPECT_EQ(f.IndexOf("speed"), -1);  // case matters
  EXPECT_TRUE(ShownBoxes().empty());
}

TEST_F(SettingsTest, SaveWritesKeyEqualsValueLines) {
  dir_.Write("set.txt", ReadFixture("settings_mixed.txt"));
  SettingsFile f;
  // The fixture yields eleven entries, well above both numbers.
  ASSERT_EQ(f.Load(P("set.txt").c_str(), 4, 2), 0);  // small, so it grows
  ASSERT_EQ(f.Save(), 0);
  // The file comes back in a uniform shape: one blank on either side of the equals sign, CR LF
  // line ends, the repeated Speed merged into one line, and remarks written without an equals
  // sign.
  EXPECT_EQ(dir_.Read("set.txt"),
            "Speed = 70\r\nSpeed2 = 61\r\nName = a\r\nPath = C:\r\n   // three blanks and a remark\r\n"
            "Remark = 5\r\nAfterLoneLf = 1\r\n//\r\nKestPath = \\Storage Card\\Maps\\Town\\\r\n\tTab = 1\r\n"
            "Last = end\r\n");
  // A second round changes nothing.
  SettingsFile g;
  ASSERT_EQ(g.Load(P("set.txt").c_str(), 128, 64), 0);
  ASSERT_EQ(g.Save(P("copy.txt").c_str()), 0);
  EXPECT_EQ(dir_.Read("copy.txt"), dir_.Read("set.txt"));
  // Saving to another path does not change the path that the object remembers.
  EXPECT_EQ(std::u16string(g.Path()), P("set.txt"));
}

TEST_F(SettingsTest, LongTextIsCut) {
  std::string key(70, 'k');
  std::string value(200, 'v');
  std::string comment = "//" + std::string(300, 'c');
  // Lines are read into 256 bytes: the "=" of this one is lost with the cut.
  std::string cutLine = "Far" + std::string(260, ' ') + "= 1";
  dir_.Write("set.txt", key + " = 1\r\nV = " + value + "\r\n" + comment + "\r\n" + cutLine + "\r\nNext = 1\r\n");
  SettingsFile f;
  ASSERT_EQ(f.Load(P("set.txt").c_str(), 8, 8), 0);
  // The four are the long key, V, the remark and Next. The cut line adds no entry, and neither
  // does its remainder.
  ASSERT_EQ(f.Count(), 4);
  // Keys keep at most 63 characters; values and remarks keep 191.
  EXPECT_EQ(std::string(f.Entries().At(0)->key), std::string(63, 'k'));
  EXPECT_EQ(std::string(f.Entries().At(1)->value), std::string(191, 'v'));
  EXPECT_EQ(std::string(f.Entries().At(2)->value), comment.substr(0, 191));
  EXPECT_EQ(f.Find("Far"), nullptr);
  EXPECT_STREQ(f.Find("Next"), "1");
  // The 70-character key must find the entry stored under its first 63. Were it searched uncut, a
  // second entry would appear and the count would rise to 5.
  EXPECT_EQ(f.SetString(key.c_str(), std::string(300, 'w').c_str()), 0);
  EXPECT_EQ(f.Count(), 4);
  EXPECT_EQ(std::string(f.Entries().At(0)->value), std::string(191, 'w'));
}

TEST_F(SettingsTest, MissingFileStartsEmptyAndTheSaveCreatesIt) {
  SettingsFile f;
  // Set before the load, so the count of 0 below shows that a failed load also empties the list.
  f.SetString("x", "1");
  EXPECT_EQ(f.Load(P("set.txt").c_str(), 128, 64), -1);
  EXPECT_EQ(f.Count(), 0);
  EXPECT_TRUE(ShownBoxes().empty());
  // The last argument asks for the default to be stored, which gives the save below its one line.
  EXPECT_EQ(f.GetInt("Lang", 1, 1), 1);
  // The path was kept although the load failed, so the save knows where to create the file.
  ASSERT_EQ(f.Save(), 0);
  EXPECT_EQ(dir_.Read("set.txt"), "Lang = 1\r\n");
  // No path at all: nothing to save to.
  SettingsFile none;
  EXPECT_EQ(none.Save(), -1);
}

TEST_F(SettingsTest, FailedSaveKeepsTheOldFile) {
  dir_.Write("set.txt", "Lang = 2\r\n");
  SettingsFile f;
  ASSERT_EQ(f.Load(P("set.txt").c_str(), 128, 64), 0);
  // Changes the entry in memory; the file still says 2 until a save succeeds.
  f.SetInt("Lang", 3);
  {
    // Lives in a block of its own, so the disk has room again for the writes further down.
    ostest::FullDisk full;
    EXPECT_EQ(f.Save(), -1);
  }
  EXPECT_EQ(dir_.Read("set.txt"), "Lang = 2\r\n");
  // The listing also shows that no temporary file stays behind after the failure.
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"set.txt"}));
  // A folder that cannot take the temporary file.
  EXPECT_EQ(f.Save(P("none\\set.txt").c_str()), -1);
  ShownBoxes().clear();
  // The replace is refused: a non-empty folder stands where the file goes.
  dir_.MakeDir("dir.txt");
  dir_.Write("dir.txt/inside", "kept");
  EXPECT_EQ(f.Save(P("dir.txt").c_str()), -1);
  // The temporary file is gone here too, although this save failed at the later step of replacing
  // the target.
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"dir.txt", "set.txt"}));
  EXPECT_EQ(dir_.Read("dir.txt/inside"), "kept");
  ShownBoxes().clear();
}

TEST_F(SettingsTest, GettersStoreTheirDefaults) {
  // Wide text is stored in the bytes of the current language set, so the set is fixed before
  // Cyrillic goes in.
  SetLangSet(1);
  SettingsFile f;
  // With 0 as the last argument the default is returned but not stored.
  EXPECT_EQ(f.GetInt("NoStore", 5, 0), 5);
  EXPECT_EQ(f.Find("NoStore"), nullptr);
  EXPECT_EQ(f.GetInt("Store", 6, 1), 6);
  EXPECT_STREQ(f.Find("Store"), "6");
  EXPECT_STREQ(f.GetString("Str", "abc"), "abc");
  EXPECT_STREQ(f.Find("Str"), "abc");
  EXPECT_DOUBLE_EQ(f.GetDouble("Dbl", 0.4), 0.4);
  EXPECT_STREQ(f.Find("Dbl"), "0.400000");
  WCHAR out[8];
  // The output holds 7 characters and a terminator, yet the stored default is the whole
  // 13-character text: the cut applies to the caller's buffer, not to the entry.
  f.GetWideString("Wide", u"Карта-длинная", out, 8);
  EXPECT_EQ(std::u16string(out), u"Карта-д");
  ASSERT_NE(f.Find("Wide"), nullptr);
  char narrowed[32];
  FromWide(u"Карта-длинная", 13, narrowed, sizeof narrowed);
  EXPECT_STREQ(f.Find("Wide"), narrowed);
  // Stored values win over defaults afterwards.
  EXPECT_EQ(f.GetInt("Store", 99, 1), 6);
  EXPECT_STREQ(f.GetString("Str", "zzz"), "abc");
  // The default is now "x", so the old text shows that the stored entry was used and widened
  // again.
  f.GetWideString("Wide", u"x", out, 8);
  EXPECT_EQ(std::u16string(out), u"Карта-д");
}

// Doubles are written with "%f" and read back with a point, whatever the
// process locale.
void CheckDoubles(SettingsFile* f) {
  struct DoubleCase {
    double value;
    const char* text;
    double readBack;
  };
  // Six decimals are written, so the 0.0000004 in the last case is lost and the value reads back
  // as 1234567.
  const DoubleCase doubles[] = {
      {0.4, "0.400000", 0.4}, {-1.5, "-1.500000", -1.5}, {1234567.0000004, "1234567.000000", 1234567.0}};
  for (const DoubleCase& c : doubles) {
    f->SetDouble("D", c.value);
    EXPECT_STREQ(f->Find("D"), c.text);
    EXPECT_DOUBLE_EQ(f->GetDouble("D", 0), c.readBack);
  }
  f->SetString("D", "0.25");
  EXPECT_DOUBLE_EQ(f->GetDouble("D", 0), 0.25);
  // The exponent is read and the text after the number is ignored: 2.5e1 is 25.
  f->SetString("D", "2.5e1x");
  EXPECT_DOUBLE_EQ(f->GetDouble("D", 0), 25.0);
}

TEST_F(SettingsTest, NumbersInTheCLocale) {
  SettingsFile f;
  struct IntCase {
    const char* text;
    int value;
  };
  // Blanks and a sign may lead, reading stops at the first character that is not a digit, and
  // numbers too large for an int stop at its limits. The lowest int is written as a subtraction
  // because 2147483648 itself does not fit an int.
  const IntCase ints[] = {
      {"42", 42},
      {"  -7", -7},
      {"+3", 3},
      {"12abc", 12},
      {"abc", 0},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const IntCase& c : ints) {
    f.SetString("I", c.text);
    // "abc" must give 0 and not the default of -1: the default is for a missing key, not for text
    // without digits.
    EXPECT_EQ(f.GetInt("I", -1, 0), c.value) << c.text;
  }
  f.SetInt("I", -12);
  EXPECT_STREQ(f.Find("I"), "-12");
  CheckDoubles(&f);
}

// A process locale with a decimal comma changes nothing.
TEST_F(SettingsTest, NumbersIgnoreACommaLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, because the string that setlocale returns may be overwritten by the next call.
  std::string saved = old ? old : "C";
  if (std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") == nullptr) GTEST_SKIP() << "ru_RU.UTF-8 is not installed";
  // Makes sure that the comma is really in force; without it the checks below would prove nothing
  // about locales.
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  SettingsFile f;
  CheckDoubles(&f);
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(SettingsTest, OpenBesideProgram) {
  ProgramHome home(dir_.Native());
  // Asked before the file is written: a missing file gives no object, unlike Load, which leaves an
  // empty one that can be saved.
  EXPECT_EQ(SettingsFile::OpenBesideProgram(u"setglb.txt", 768, 384), nullptr);
  dir_.Write("setglb.txt", "KestPath = \\maps\\town\\config.cdf\r\n");
  std::unique_ptr<SettingsFile> f = SettingsFile::OpenBesideProgram(u"setglb.txt", 768, 768);
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->Find("KestPath"), "\\maps\\town\\config.cdf");
  EXPECT_EQ(std::u16string(f->Path()), P("setglb.txt"));
}

// ---------------------------------------------------------------------------

class SettingsPairTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    // Neither file has been written yet, so both slots start empty but remember their paths for a
    // later save.
    OpenSettingsFile(&pair_, 0, P("set.txt").c_str());
    OpenSettingsFile(&pair_, 1, P("setglb.txt").c_str());
  }
  SettingsPair pair_;
};

TEST_F(SettingsPairTest, GlobalKeysGoToTheProgramsFile) {
  EXPECT_EQ(OpenSettingsFile(&pair_, 2, P("x").c_str()), -1);
  EXPECT_EQ(GetSettingsFile(&pair_, 0), &pair_.files[0]);
  EXPECT_EQ(GetSettingsFile(&pair_, 1), &pair_.files[1]);
  EXPECT_EQ(GetSettingsFile(&pair_, 2), nullptr);
  EXPECT_EQ(GetSettingsFile(&pair_, -1), nullptr);
  struct Case {
    const char* key;
    int mode;
    int slot;
  };
  // Mode 1 forces slot 0 and mode 2 forces slot 1, while mode 0 goes by the key's name. Names are
  // compared with case: the spellings ending in Gps and GPS belong to slot 1, the one ending in
  // GPs does not.
  const Case cases[] = {
      {"FullScreen", 0, 1},
      {"FullScreen", 1, 0},
      {"FullScreen", 2, 1},
      {"Lang", 0, 0},
      {"Lang", 2, 1},
      {"Lang", 7, 0},
      {"MaxOffRedrawGps", 0, 1},
      {"MaxOffRedrawGPS", 0, 1},
      {"MaxOffRedrawGPs", 0, 0},
      {"fullscreen", 0, 0},
      {"HardKey000D", 0, 1},
      {"CQuorView_ModeBak", 0, 1},
      {"flOnPortTarvimex", 0, 0},
      {"KestPath", 0, 1},
      {"Graf_Color", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsSlotForKey(&pair_, c.key, c.mode), c.slot) << c.key << " " << c.mode;
  }
  EXPECT_EQ(GetSettingInt(&pair_, "Lang", 1, 1, 0), 1);
  SetSettingInt(&pair_, "FullScreen", 1, 0);
  // Mode 1 sends the same key to the other file, so the two files hold different values for it
  // side by side.
  SetSettingInt(&pair_, "FullScreen", 0, 1);
  ASSERT_EQ(SaveSettingsPair(&pair_), 0);
  // Lang comes first because its default was stored by the read, before FullScreen was set.
  EXPECT_EQ(dir_.Read("set.txt"), "Lang = 1\r\nFullScreen = 0\r\n");
  EXPECT_EQ(dir_.Read("setglb.txt"), "FullScreen = 1\r\n");
}

TEST_F(SettingsPairTest, TypedAccess) {
  int out = 0;
  // The result comes back twice, as the return value and through the pointer, and the default is
  // stored without being asked for.
  EXPECT_EQ(ReadIntKey(&pair_, "ModeMap", &out, 2, 0), 2);
  EXPECT_EQ(out, 2);
  EXPECT_STREQ(pair_.files[1].Find("ModeMap"), "2");
  EXPECT_EQ(GetSettingInt(&pair_, "Zoom", 3, 0, 0), 3);
  EXPECT_EQ(pair_.files[0].Find("Zoom"), nullptr);
  EXPECT_DOUBLE_EQ(GetSettingDouble(&pair_, "SmoothingAngle", 0.25, 0), 0.25);
  EXPECT_STREQ(pair_.files[1].Find("SmoothingAngle"), "0.250000");
  SetSettingDouble(&pair_, "MapScale", 2.5, 0);
  EXPECT_DOUBLE_EQ(GetSettingDouble(&pair_, "MapScale", 0, 0), 2.5);
  WCHAR path[64];
  GetSettingString(&pair_, "KestPath", u"\\maps\\", path, 64, 0);
  EXPECT_EQ(std::u16string(path), u"\\maps\\");
  SetSettingString(&pair_, "KestPath", u"\\Storage Card\\Карты\\", 0);
  // The empty default must not win over the stored path, and the Cyrillic part has to survive
  // being narrowed and widened again.
  GetSettingString(&pair_, "KestPath", u"", path, 64, 0);
  EXPECT_EQ(std::u16string(path), u"\\Storage Card\\Карты\\");
  EXPECT_STREQ(ReadStringKey(&pair_, "Name", "def", 0), "def");
  WriteStringKey(&pair_, "Name", "set", 0);
  EXPECT_STREQ(ReadStringKey(&pair_, "Name", "def", 0), "set");
  EXPECT_STREQ(pair_.files[0].Find("Name"), "set");
}

TEST_F(SettingsPairTest, Colours) {
  WriteColourKey(&pair_, "BGColor", RGB(1, 2, 3), 0);
  EXPECT_STREQ(pair_.files[0].Find("BGColor"), "010203");
  WriteColourKey(&pair_, "Red", RGB(255, 0, 0), 0);
  // The text is red, green, blue, whereas a COLORREF keeps red in its lowest byte. Printing the
  // number itself as hex would give 0000FF for this red.
  EXPECT_STREQ(pair_.files[0].Find("Red"), "FF0000");
  struct Case {
    const char* text;
    COLORREF colour;
  };
  const COLORREF def = RGB(7, 8, 9);
  // Hex digits may be in either case and may follow a blank. Short text counts from the right, so
  // "1" is blue 1, and text without a hex digit gives the default.
  const Case cases[] = {
      {"0A0B0C", RGB(10, 11, 12)},
      {"ff0000", RGB(255, 0, 0)},
      {" 0000FF", RGB(0, 0, 255)},
      {"1", RGB(0, 0, 1)},
      {"zz", def},
      {"-", def},
  };
  for (const Case& c : cases) {
    WriteStringKey(&pair_, "C", c.text, 0);
    COLORREF out = 0;
    EXPECT_EQ(ReadColourKey(&pair_, "C", &out, def, 0), c.colour) << c.text;
    EXPECT_EQ(out, c.colour);
  }
  // A missing key stores the default as text and gives it back unchanged.
  EXPECT_EQ(ReadColourKey(&pair_, "Graf_Color", nullptr, RGB(0, 0, 255), 0), RGB(0, 0, 255));
  EXPECT_STREQ(pair_.files[0].Find("Graf_Color"), "0000FF");
}

// Without a pair, the readers return their default and fill the output where there is one, the two
// writers tried here return 0, and the save reports -1.
TEST(SettingsWithoutPair, DefaultsAndNothingDone) {
  int out = 0;
  EXPECT_EQ(GetSettingInt(nullptr, "Lang", 4, 1, 0), 4);
  EXPECT_EQ(ReadIntKey(nullptr, "Lang", &out, 5, 0), 5);
  EXPECT_EQ(out, 5);
  EXPECT_DOUBLE_EQ(GetSettingDouble(nullptr, "x", 1.5, 0), 1.5);
  WCHAR buf[8];
  GetSettingString(nullptr, "x", u"abcdefghij", buf, 8, 0);
  // The default is still cut to the caller's buffer: 7 characters and a terminator.
  EXPECT_EQ(std::u16string(buf), u"abcdefg");
  EXPECT_STREQ(ReadStringKey(nullptr, "x", "d", 0), "d");
  COLORREF c = 0;
  EXPECT_EQ(ReadColourKey(nullptr, "x", &c, RGB(1, 2, 3), 0), RGB(1, 2, 3));
  EXPECT_EQ(c, RGB(1, 2, 3));
  EXPECT_EQ(SetSettingInt(nullptr, "x", 1, 0), 0);
  EXPECT_EQ(WriteColourKey(nullptr, "x", 0, 0), 0);
  EXPECT_EQ(SaveSettingsPair(nullptr), -1);
  EXPECT_EQ(GetSettingsFile(nullptr, 0), nullptr);
}

// A message of one path argument as ShowError builds it.
std::u16string Format(const WCHAR* format, const std::u16string& path) {
  WCHAR text[512];
  // Expected messages are built from the program's own format text, so a change of wording does
  // not break the tests.
  swprintf(text, 512, format, path.c_str());
  return text;
}

TEST_F(SettingsPairTest, SaveResultsAreCombined) {
  SetSettingInt(&pair_, "Lang", 1, 0);
  SetSettingInt(&pair_, "FullScreen", 1, 0);
  // The name with a trailing underscore is the temporary file of the second save, so that save
  // fails while the first can go through.
  Block("setglb.txt_");
  EXPECT_NE(SaveSettingsPair(&pair_), 0);
  // One failure makes the combined result nonzero but does not keep the other file from being
  // written.
  EXPECT_EQ(dir_.Read("set.txt"), "Lang = 1\r\n");
  EXPECT_FALSE(dir_.Exists("setglb.txt"));
  ASSERT_FALSE(ShownBoxes().empty());
  EXPECT_EQ(ShownBoxes().back().text, Format(txt::kSettingsNotSaved.fallback, P("setglb.txt")));
  ShownBoxes().clear();
}

// A full card: neither file can be written, the old ones stay, and one
// message says so instead of the settings vanishing without a word.
TEST_F(SettingsPairTest, AFullCardIsReportedOnce) {
  // Written after SetUp opened the pair, so the pair knows nothing of this line; it plays the old
  // content that must survive.
  dir_.Write("set.txt", "Lang = 2\r\n");
  SetSettingInt(&pair_, "Lang", 1, 0);
  SetSettingInt(&pair_, "FullScreen", 1, 0);
  {
    ostest::FullDisk full;
    EXPECT_NE(SaveSettingsPair(&pair_), 0);
  }
  EXPECT_EQ(dir_.Read("set.txt"), "Lang = 2\r\n");
  EXPECT_FALSE(dir_.Exists("setglb.txt"));
  // Both files fail, but a single message appears, and it names the file in slot 0.
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(ShownBoxes()[0].text, Format(txt::kSettingsNotSaved.fallback, P("set.txt")));
  ShownBoxes().clear();
}

}  // namespace
