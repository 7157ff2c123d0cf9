#include "res/string_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "platform/text/resources.h"
#include "platform/text/utf.h"
#include "res/app_resources.h"
#include "res/fallback_texts.h"
#include "res/string_ids.h"
#include "res/action_table.h"

namespace {

// The text of string id, as a dialog or box would load it ("" when missing).
std::u16string Load(int id) {
  WCHAR buf[256];
  const int n = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id), buf, 256);
  return std::u16string(buf, buf + n);
}

class LoadedStrings : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearResources();
    RegisterAppResources();
  }
  void TearDown() override { ClearResources(); }
};

TEST(StringTable, EntriesAreUniqueValidUtf8Strings) {
  std::size_t count = 0;
  const ResourceItem* items = GetStringTable(&count);
  ASSERT_GT(count, 0u);
  std::set<int> ids;
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(items[i].kind, ResKind::String);
    EXPECT_TRUE(ids.insert(items[i].id).second) << "duplicate id " << items[i].id;
    std::string_view text(static_cast<const char*>(items[i].data), items[i].size);
    EXPECT_EQ(text.find('\0'), std::string_view::npos) << items[i].id;
    // Valid UTF-8 survives the round trip unchanged.
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text) << items[i].id;
  }
}

// The texts the table gives, and the built-in texts that code passes with
// the same ids, as the program's messages show them.
TEST(StringTable, FoundationMessagesAndTheirFallbacks) {
  struct Case {
    int id;
    const char16_t* table;
    const WCHAR* fallback;  // when the built-in text is the table's text
  } cases[] = {
      {sid::kCannotOpenForWrite, u"Невозможно открыть файл '%s' для записи", fallback::kCannotOpenForWrite},
      {sid::kCannotOpenFile, u"Невозможно открыть файл %s", fallback::kCannotOpenFile},
      {sid::kCannotWriteFile, u"Нельзя записать файл", fallback::kCannotWriteFile},
      {sid::kCannotSeek, u"Нельзя  переместить позицию в файле", fallback::kCannotSeek},
      {sid::kError, u"Ошибка", fallback::kError},
  };
  ClearResources();
  RegisterAppResources();
  RegisterAppResources();  // twice does no harm
  for (const Case& c : cases) {
    WCHAR buf[128];
    EXPECT_GT(LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(c.id), buf, 128), 0) << c.id;
    EXPECT_EQ(std::u16string(buf), c.table) << c.id;
    EXPECT_EQ(std::u16string(c.fallback), c.table) << c.id;
  }
  // The variant shown when patching a file in place ends with a blank.
  EXPECT_EQ(std::u16string(fallback::kCannotOpenFileAt), u"Нельзя открыть файл %s ");
  ClearResources();
}

// Every built-in text that code passes with an id says what the table says
// for that id, so a missing table entry shows the same message.
TEST_F(LoadedStrings, BuiltInTextsMatchTheirTableEntries) {
  struct Case {
    int id;
    const WCHAR* text;
  } cases[] = {
      {41216, fallback::kMissingLayer},       {41219, fallback::kCannotOpenDatabase},
      {41220, fallback::kCannotOpenLayerLinks}, {41221, fallback::kCannotOpenBookmarks},
      {41222, fallback::kCannotOpenRouteNet}, {41223, fallback::kCannotUseNavigation},
      {41224, fallback::kCannotUseGuidance},  {41225, fallback::kCannotLoadMap},
      {41226, fallback::kMissingTable},       {41228, fallback::kCannotSaveDisplay},
      {41229, fallback::kCannotLoadTable},    {41231, fallback::kTooManyTables},
      {41232, fallback::kObjectNotFound},     {41261, fallback::kReplayEnded},
      {41262, fallback::kGpsSwitchOnFailed},  {41263, fallback::kGpsReceiverMode},
      {41269, fallback::kWaitingForGps},      {41272, fallback::kScopeWholeMap},
      {41273, fallback::kScopeWindow},        {41274, fallback::kScopeCentre},
      {41275, fallback::kScopeBookmark},      {41276, fallback::kScopeRoute},
      {41298, fallback::kOffRoute},           {41299, fallback::kEndOfRoute},
      {41524, fallback::kTapCutFragment},     {41534, fallback::kTapObjectInfo},
      {41535, fallback::kTapGeneralSearch},   {41536, fallback::kTapSetBookmark},
      {41537, fallback::kTapStart},           {41538, fallback::kTapFinish},
      {41539, fallback::kTapEditEdge},        {41540, fallback::kTapGpsSetup},
      {41541, fallback::kTapGuidance},        {41542, fallback::kTapView},
      {41543, fallback::kTapHardKeys},        {41544, fallback::kTapMinimise},
      {41545, fallback::kTapExit},            {41548, fallback::kNoData},
      {41549, fallback::kLongitude},          {41550, fallback::kLatitude},
      {41551, fallback::kDegrees},            {41552, fallback::kMinutes},
      {41553, fallback::kSeconds},            {41567, fallback::kBookmarkCaption},
      {41577, fallback::kCannotOpenGps},      {41236, fallback::kCannotOpenReplay},
      {41237, fallback::kCannotOpenGpsPort},  {41238, fallback::kCannotOpenGpsLog},
      {41254, fallback::kGpsCounters},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(c.id), std::u16string(c.text)) << c.id;
}

// Texts of the drawing pass, the guidance boxes and the map engine; the
// blanks around some of them are part of the layout.
TEST_F(LoadedStrings, GuidanceStatusAndEngineTexts) {
  struct Case {
    int id;
    const char16_t* text;
  } cases[] = {
      {sid::kOffRoute, u" УХОД "},
      {sid::kEndOfRoute, u" КОНЕЦ МАРШРУТА "},
      {sid::kWaitingForGps, u"Ожидание данных от GPS приемника"},
      {sid::kCannotOpenGps, u"Невозможно открыть GPS приемник"},
      {sid::kBookmarkCaption, u" Закладка"},
      {sid::kLongitude, u"Долг."},
      {sid::kLatitude, u"Шир."},
      {sid::kDegrees, u"гр."},
      {sid::kMinutes, u"мин."},
      {sid::kSeconds, u"сек."},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(c.id), c.text) << c.id;
}

// Kinds 0, 1, 2 and then kind k at 41301 + k: the id between them is unused.
TEST_F(LoadedStrings, SignNamesByKind) {
  auto nameId = [](int kind) { return kind < 3 ? sid::kSignNameNone + kind : sid::kSignNameBase + kind; };
  for (int kind = 0; kind <= sid::kLastBitmapSignKind; ++kind) {
    EXPECT_FALSE(Load(nameId(kind)).empty()) << "sign kind " << kind;
  }
  EXPECT_EQ(Load(41303), u"");
  EXPECT_EQ(Load(sid::kSignNameBase + sid::kLastBitmapSignKind + 1), u"");
  struct Case {
    int kind;
    const char16_t* name;
  } cases[] = {
      {0, u"<Нет знака>"},
      {1, u"Круг"},
      {2, u"Флаг"},
      {3, u"Буква M"},
      {4, u"Аптека"},
      {24, u"Старт_финиш"},
      {56, u"Гос.учереждение "},
      {76, u"Водонапорная башня (кр.)"},
      {80, u"Населенные пункты сельского типа"},
      {83, u"Церкви -2 "},
      {85, u"Церкви"},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(nameId(c.kind)), c.name) << "sign kind " << c.kind;
  // Two kinds share a display name; each has its own entry.
  EXPECT_EQ(Load(nameId(8)), Load(nameId(55)));
  EXPECT_EQ(Load(nameId(41)), Load(nameId(82)));
}

// Each action's name is its own string; the built-in text is the same with
// double quotes for single ones (and single spaces in the one with doubles).
TEST_F(LoadedStrings, EveryActionHasItsNameAndItsBuiltInText) {
  std::set<UINT> ids;
  for (int code = 0; code < res::kActionCount; ++code) {
    const res::ActionInfo& a = res::kActionTable[code];
    EXPECT_TRUE(ids.insert(a.NameId).second) << "action " << code;
    std::u16string loaded = Load(static_cast<int>(a.NameId));
    ASSERT_FALSE(loaded.empty()) << "action " << code;
    std::u16string expected;
    for (char16_t c : loaded) {
      if (c == u' ' && !expected.empty() && expected.back() == u' ') continue;
      expected.push_back(c == u'\'' ? u'"' : c);
    }
    EXPECT_EQ(std::u16string(a.Fallback), expected) << "action " << code;
  }
}

}  // namespace
