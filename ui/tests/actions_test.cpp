// The action table as buttons and keys read it: names with their built-in
// texts and icons, and the codes outside the table.
#include "ui/actions.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/resources.h"
#include "res/app_resources.h"

namespace {

std::u16string Name(int code) {
  ResString text;
  return GetActionName(text, code);
}

TEST(Actions, CodesOutsideTheTableHaveABlankNameAndNoIcons) {
  for (int code : {-1, 60, 1000}) {
    EXPECT_EQ(Name(code), u" ") << code;
    EXPECT_EQ(GetActionIconLarge(code), 0) << code;
    EXPECT_EQ(GetActionIconSmall(code), 0) << code;
  }
}

TEST(Actions, NamesComeFromTheStringTableAndElseFromTheBuiltInTexts) {
  struct Case {
    int code;
    const char16_t* loaded;
    const char16_t* builtIn;
  };
  const Case cases[] = {
      {1, u"Увеличить масштаб", u"Увеличить масштаб"},
      {8, u"Вкл. сопровождение GPS 'В центре'", u"Вкл. сопровождение GPS \"В центре\""},
      {55, u"Вкл./выкл.  режим  'Мои Маршруты/Линейка'", u"Вкл./выкл. режим \"Мои Маршруты/Линейка\""},
  };
  ClearResources();
  RegisterAppResources();
  for (const Case& c : cases) EXPECT_EQ(Name(c.code), c.loaded) << c.code;
  ClearResources();
  for (const Case& c : cases) EXPECT_EQ(Name(c.code), c.builtIn) << c.code;
}

}  // namespace
