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

namespace {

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

}  // namespace
