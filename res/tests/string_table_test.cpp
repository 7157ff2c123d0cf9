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
#include "res/tests/action_table.h"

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

TEST_F(LoadedStrings, EveryActionHasItsName) {
  std::set<int> ids;
  for (const res_test::ActionRow& a : res_test::kActions) {
    EXPECT_TRUE(ids.insert(a.nameId).second) << "action " << a.code;
    EXPECT_EQ(Load(a.nameId), a.name) << "action " << a.code;
  }
  EXPECT_EQ(res_test::kActionCount, 60u);
}

}  // namespace
