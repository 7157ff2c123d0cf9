#include "res/string_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "platform/text/resources.h"
#include "platform/text/utf.h"
#include "res/action_table.h"
#include "res/app_resources.h"
#include "res/strings_app.h"
#include "res/strings_core.h"
#include "res/strings_gps.h"
#include "res/strings_mapdata.h"
#include "res/strings_render.h"
#include "res/strings_routing.h"
#include "res/strings_search.h"
#include "res/strings_ui.h"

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
    if (i > 0) {
      EXPECT_LT(items[i - 1].id, items[i].id) << "out of order at " << items[i].id;
    }
    std::string_view text(static_cast<const char*>(items[i].data), items[i].size);
    EXPECT_EQ(text.find('\0'), std::string_view::npos) << items[i].id;
    // Valid UTF-8 survives the round trip unchanged.
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text) << items[i].id;
  }
}

// Every named text of every subsystem, and every built-in text that differs
// from its table entry on purpose.
struct Named {
  const char* name;
  TextEntry entry;
};
#define FWR_NAMED(name, id, text) {#name, txt::name},
// clang-format off
constexpr Named kNamedTexts[] = {
    FWR_CORE_TEXTS(FWR_NAMED)
    FWR_MAPDATA_TEXTS(FWR_NAMED)
    FWR_RENDER_TEXTS(FWR_NAMED)
    FWR_APP_TEXTS(FWR_NAMED)
    FWR_SEARCH_TEXTS(FWR_NAMED)
    FWR_ROUTING_TEXTS(FWR_NAMED)
    FWR_GPS_TEXTS(FWR_NAMED)
    FWR_UI_TEXTS(FWR_NAMED)
    FWR_UI_COMMON_DIALOG_TEXTS(FWR_NAMED)
    FWR_UI_VIEW_TEXTS(FWR_NAMED)
    FWR_SEARCH_DIALOG_TEXTS(FWR_NAMED)
};
constexpr Named kVariants[] = {
    FWR_CORE_VARIANTS(FWR_NAMED)
    FWR_MAPDATA_VARIANTS(FWR_NAMED)
    FWR_RENDER_VARIANTS(FWR_NAMED)
    FWR_APP_VARIANTS(FWR_NAMED)
    FWR_SEARCH_VARIANTS(FWR_NAMED)
    FWR_ROUTING_VARIANTS(FWR_NAMED)
    FWR_GPS_VARIANTS(FWR_NAMED)
    FWR_UI_VARIANTS(FWR_NAMED)
    FWR_UI_COMMON_DIALOG_VARIANTS(FWR_NAMED)
};
// clang-format on
#undef FWR_NAMED

// A named text is one table entry: its id is named once, and the table gives
// its built-in text, so a missing table shows the same message.
TEST(StringTable, EveryNamedTextIsItsTableEntry) {
  ClearResources();
  RegisterAppResources();
  RegisterAppResources();  // twice does no harm
  std::set<int> ids;
  for (const Named& n : kNamedTexts) {
    EXPECT_GT(n.entry.id, 0) << n.name;
    EXPECT_TRUE(ids.insert(n.entry.id).second) << n.name << ": id " << n.entry.id << " is named twice";
    ASSERT_NE(n.entry.fallback, nullptr) << n.name;
    EXPECT_EQ(Load(n.entry.id), std::u16string(n.entry.fallback)) << n.name;
  }
  // A variant is shown for an id of the table when the table is missing, and
  // says something else (else it would be the named text itself).
  for (const Named& n : kVariants) {
    const std::u16string table = Load(n.entry.id);
    EXPECT_FALSE(table.empty()) << n.name;
    EXPECT_NE(table, std::u16string(n.entry.fallback)) << n.name;
  }
  ClearResources();
}

// Kinds 0, 1, 2 and then kind k at 41301 + k: the id between them is the
// bookmark sound list's first line, no sign name.
TEST_F(LoadedStrings, SignNamesByKind) {
  auto nameId = [](int kind) { return txt::kSignNamesFirstId + (kind < 3 ? kind : kind + 1); };
  for (int kind = 0; kind <= txt::kLastNamedSignKind; ++kind) {
    EXPECT_FALSE(Load(nameId(kind)).empty()) << "sign kind " << kind;
  }
  EXPECT_EQ(Load(41303), std::u16string(txt::kNoSound.fallback));
  EXPECT_EQ(Load(nameId(txt::kLastNamedSignKind + 1)), u"");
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
