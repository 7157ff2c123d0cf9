// The application shell's resources: menu 128, the accelerators, the
// toolbars with their image strips, the dialogs and the pictures, and the
// shell's texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/fw/templates.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/text/resources.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"
#include "res/app_resources.h"
#include "res/command_ids.h"
#include "res/dialog_table.h"
#include "res/shell_resources.h"
#include "res/strings_app.h"

namespace {

// Toolbar templates are cleared by a call of their own, so both clears run before registration and
// again afterwards. Each test thus starts from one fresh registration and leaves nothing behind
// for the next.
class ShellResources : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearResources();
    ClearToolbarTemplates();
    RegisterAppResources();
  }
  void TearDown() override {
    ClearResources();
    ClearToolbarTemplates();
  }
};

// LoadStringW returns the number of characters without the terminating null, and 0 for an id it
// cannot find, so a missing string comes back empty. Texts longer than 1023 characters would be
// cut to fit the buffer.
std::u16string Load(int id) {
  WCHAR buf[1024];
  const int n = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id), buf, 1024);
  return std::u16string(buf, buf + n);
}

// Every command of the menu with the path of drop-down names to it.
void Collect(HMENU menu, const std::u16string& path, std::multimap<UINT, std::u16string>* out) {
  for (const wm::MenuItemInfo& item : wm::DescribeMenu(menu)) {
    if (item.submenu != nullptr) {
      // A drop-down adds its name to the path and is not recorded itself. Its children get the
      // longer prefix, so a command two levels down reads like "Путь > Старт > Карта".
      Collect(item.submenu, path + item.text + u" > ", out);
    } else if (!item.separator) {
      out->emplace(item.id, path + item.text);
    }
  }
}

TEST_F(ShellResources, MainMenuCarriesEachCommandOnce) {
  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128));
  ASSERT_NE(menu, nullptr);
  std::vector<std::u16string> bar;
  // Only the top level is read here, in display order. An entry of the bar may itself be a
  // command: the help item has no drop-down, so its path below is just its name.
  for (const wm::MenuItemInfo& item : wm::DescribeMenu(menu)) bar.push_back(item.text);
  EXPECT_EQ(bar, (std::vector<std::u16string>{u"Меню", u"Поиск", u"Масштаб", u"Путь", u"Мои Маршруты", u"Настройка",
                                              u"Помощь"}));
  std::multimap<UINT, std::u16string> items;
  Collect(menu, u"", &items);
  // The multimap keeps repeated ids, which a plain map would silently merge; a command placed in
  // two drop-downs would give a count of 2.
  for (const auto& [id, path] : items) EXPECT_EQ(items.count(id), 1u) << id;
  struct Case {
    UINT id;
    const char16_t* path;
  } cases[] = {
      {cmd::kOpenMapSet, u"Меню > Открыть карту..."},
      {cmd::kAppAbout, u"Меню > О программе..."},
      {cmd::kAppExit, u"Меню > Выход"},
      {cmd::kAddressSearch, u"Поиск > Адресный поиск..."},
      {cmd::kBookmarkSearch, u"Поиск > Поиск по закладке..."},
      {cmd::kClearMarks, u"Поиск > Снять выделение"},
      {cmd::kZoomIn, u"Масштаб > Увеличить масштаб"},
      {cmd::kFirstZoomStep, u"Масштаб > 0.05"},
      {cmd::kLastZoomStep, u"Масштаб > 256"},
      {cmd::kStartAtTap, u"Путь > Старт > Карта"},
      {cmd::kFinishGps, u"Путь > Финиш > GPS"},
      {cmd::kCostNightTime, u"Путь > Критерий > Время(ночью)"},
      {cmd::kVehicleTruck, u"Путь > Вид транспорта > Грузовой а/т"},
      {cmd::kTrafficPort, u"Путь > Радио пробки > Настройка порта..."},
      {cmd::kShowWholeRoute, u"Путь > Просмотр > Показать весь"},
      {cmd::kMyRoutes, u"Мои Маршруты > Редактирование..."},
      {cmd::kLayers, u"Настройка > Карта > Слои..."},
      {cmd::kGpsOnOff, u"Настройка > GPS > GPS"},
      {cmd::kHardKeys, u"Настройка > Аппаратные кнопки... "},
      {cmd::kPanelBookmark, u"Настройка > Панель закладки ..."},
      {cmd::kHelp, u"Помощь"},
  };
  for (const Case& c : cases) {
    auto it = items.find(c.id);
    ASSERT_NE(it, items.end()) << c.id;
    EXPECT_EQ(it->second, c.path) << c.id;
  }
  // The thirteen zoom steps in order.
  const char16_t* steps[] = {u"0.05", u"0.1", u"0.25", u"0.5", u"1",  u"2",  u"4",
                             u"8",    u"16",  u"32",   u"64",  u"128", u"256"};
  // The step ids have to be consecutive: index 4 is kFirstZoomStep + 4 and must carry the text
  // "1".
  for (UINT i = 0; i < 13; ++i) EXPECT_EQ(items.find(cmd::kFirstZoomStep + i)->second, u"Масштаб > " + std::u16string(steps[i]));
  // DestroyMenu also frees the drop-downs attached to the menu.
  DestroyMenu(menu);
}

TEST_F(ShellResources, AcceleratorsHoldOnlyTheCentringCommand) {
  const AcceleratorTable* table = FindAcceleratorTable(128);
  ASSERT_NE(table, nullptr);
  // The count is asserted before the first entry is read.
  ASSERT_EQ(table->count, 1u);
  EXPECT_EQ(table->entries[0].cmd, cmd::kCentreMap);
}

TEST_F(ShellResources, ToolbarsAndTheirStrips) {
  struct Case {
    int id;
    int size;
    std::size_t count;
  } cases[] = {{128, 16, 10}, {459, 16, 11}, {464, 32, 10}};
  for (const Case& c : cases) {
    const ToolbarTemplate* t = FindToolbarTemplate(c.id);
    ASSERT_NE(t, nullptr) << c.id;
    EXPECT_EQ(t->imageWidth, c.size);
    EXPECT_EQ(t->imageHeight, c.size);
    // An ASSERT, because the loops below index the commands by this count.
    ASSERT_EQ(t->count, c.count);
    // The three toolbars share their first ten commands in the order of kToolbarButtons. Only
    // toolbar 459 has an eleventh, the exit command, checked below.
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(t->commands[i], cmd::kToolbarButtons[i]) << c.id << " " << i;
    if (c.count == 11) {
      EXPECT_EQ(t->commands[10], cmd::kAppExit);
    }
    const ResourceItem* strip = FindResourceItem(ResKind::Bitmap, t->bitmapId);
    ASSERT_NE(strip, nullptr) << c.id;
    gdi::Image image;
    ASSERT_TRUE(gdi::DecodeImage(strip->data, strip->size, &image));
    // The strip is one row of square cells, one for each command: toolbar 459 needs 16 * 11 = 176
    // pixels, toolbar 464 needs 32 * 10 = 320.
    EXPECT_EQ(image.width, c.size * static_cast<int>(c.count));
    EXPECT_EQ(image.height, c.size);
    // Each cell holds a picture: some pixel that is not the key colour.
    for (std::size_t cell = 0; cell < c.count; ++cell) {
      int drawn = 0;
      for (int y = 0; y < c.size; ++y) {
        for (int x = 0; x < c.size; ++x) {
          // Row start, then cell start, then column: in a strip 160 wide with 16-pixel cells,
          // pixel (3, 1) of cell 2 is 160 + 32 + 3 = 195. The mask drops the alpha byte so that
          // only the colour is compared with the key.
          const std::uint32_t v = image.argb[static_cast<std::size_t>(y * image.width) + cell * c.size + x] & 0xFFFFFFu;
          if (v != 0xFF00FFu) ++drawn;
        }
      }
      // A 16-pixel cell needs more than 16 drawn pixels out of 256, so a blank cell or a few stray
      // dots fail.
      EXPECT_GT(drawn, c.size) << c.id << " cell " << cell;
    }
  }
}

// The subsystems' parts join into one table: each id once, each template
// found by its id once registered.
TEST_F(ShellResources, DialogTableHoldsEachTemplateOnce) {
  std::size_t count = 0;
  const ResourceItem* items = GetDialogTable(&count);
  ASSERT_GT(count, 0u);
  std::set<int> ids;
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(items[i].kind, ResKind::Dialog) << items[i].id;
    EXPECT_TRUE(ids.insert(items[i].id).second) << "dialog " << items[i].id << " is given twice";
    const auto* t = static_cast<const DialogTemplate*>(items[i].data);
    ASSERT_NE(t, nullptr) << items[i].id;
    // Compares pointers, not contents: the lookup must return the very template the table refers
    // to.
    EXPECT_EQ(FindDialogTemplate(items[i].id), t) << items[i].id;
    // A template may have no controls, and only then may its item pointer be null.
    EXPECT_TRUE(t->count == 0 || t->items != nullptr) << items[i].id;
  }
  // is_sorted alone would accept equal neighbours. Together with the uniqueness check above, the
  // ids must rise strictly, so a new dialog has to join the table in id order.
  EXPECT_TRUE(std::is_sorted(items, items + count,
                             [](const ResourceItem& a, const ResourceItem& b) { return a.id < b.id; }));
}

TEST_F(ShellResources, DialogsOfTheShell) {
  struct Case {
    int id;
    const char* caption;  // null: none
    std::vector<int> controls;
  } cases[] = {
      {100, "О программе ", {1217, 1150, 1214, 1216, 1}},
      {147, nullptr, {1126}},
      {184, "Открыть карту", {1169, 1, 2}},
      {541, nullptr, {1295}},
  };
  for (const Case& c : cases) {
    const DialogTemplate* t = FindDialogTemplate(c.id);
    ASSERT_NE(t, nullptr) << c.id;
    if (c.caption == nullptr) {
      EXPECT_EQ(t->caption, nullptr) << c.id;
    } else {
      ASSERT_NE(t->caption, nullptr);
      EXPECT_STREQ(t->caption, c.caption);
    }
    std::vector<int> ids;
    for (std::size_t i = 0; i < t->count; ++i) ids.push_back(t->items[i].id);
    // The vectors are compared in template order, so moving a control within its dialog fails here
    // even if no id changes. The lookups by position below depend on the same order: in dialog
    // 184, item 0 is control 1169 and item 2 is control 2.
    EXPECT_EQ(ids, c.controls) << c.id;
  }
  const DialogTemplate* chooser = FindDialogTemplate(184);
  EXPECT_STREQ(chooser->items[2].text, "Отмена");
  EXPECT_EQ(chooser->items[0].style & 0x0002u, 0u);  // not sorted
  const DialogTemplate* hint = FindDialogTemplate(147);
  ASSERT_NE(hint->fontFace, nullptr);
  EXPECT_STREQ(hint->fontFace, "MS Sans Serif");
  EXPECT_EQ(hint->fontPoints, 8);
}

TEST_F(ShellResources, AboutAndStartUpPictures) {
  struct Case {
    int id, width, height;
  } cases[] = {{546, 160, 60}, {547, 168, 115}};
  for (const Case& c : cases) {
    const ResourceItem* item = FindResourceItem(ResKind::Bitmap, c.id);
    ASSERT_NE(item, nullptr) << c.id;
    gdi::Image image;
    ASSERT_TRUE(gdi::DecodeImage(item->data, item->size, &image));
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    std::set<std::uint32_t> colours(image.argb.begin(), image.argb.end());
    // More than four distinct pixel values are required, so a blank or flat picture of the right
    // size does not pass.
    EXPECT_GT(colours.size(), 4u) << c.id;
  }
}

// The shell's table-only texts (its named texts are checked with every
// other named text).
TEST_F(ShellResources, TextsOfTheShell) {
  struct Case {
    int id;
    const char16_t* text;
  } cases[] = {
      {128, u"Fellwayrover"},
      {32856, u"\nОткрыть карту"},
      {32818, u"Вывод и скрытие панели инструментов"},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(c.id), c.text) << c.id;
  // The folder word of the help message has a Latin "a".
  const std::u16string help = Load(txt::kCannotCopyHelp.id);
  // The literal is split around the Latin letter to make it visible in the source; the compiler
  // joins the three pieces into one word. The next check makes sure the all-Cyrillic spelling,
  // which looks the same on screen, does not occur, so retyping the word in the message breaks
  // this test.
  EXPECT_NE(help.find(u"кат" u"a" u"лог"), std::u16string::npos);
  EXPECT_EQ(help.find(u"каталог"), std::u16string::npos);
}

}  // namespace
