// The string table entries of the application shell and the map view: (id,
// UTF-8 text).
#include "res/strings_app.h"

#include "res/resource_parts.h"

namespace {

// clang-format off
constexpr ResourceItem kStrings[] = {
    FWR_APP_TEXTS(FWR_TABLE_TEXT)

    // The main frame and its document template.
    FWR_STRING(128, "Fellwayrover"),

    // Prompts of commands, by command id.
    FWR_STRING(32773, "Центровка карты"),
    FWR_STRING(32797, "Вырезать фрагмент"),
    FWR_STRING(32809, "Редактирование ребра маршрутной сети"),
    FWR_STRING(32814, "Добавить закладку"),
    FWR_STRING(32818, "Вывод и скрытие панели инструментов"),
    FWR_STRING(32819, "Включение или выключение режима GPS"),
    FWR_STRING(32856, "\nОткрыть карту"),  // no prompt, the tooltip
};
// clang-format on

}  // namespace

ResourcePart AppStrings() { return PartOf(kStrings); }
