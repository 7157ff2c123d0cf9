// The string table entries of the interface: (id, UTF-8 text). The action
// names are reached through the action table (res/action_table.cpp), which
// holds their built-in texts.
#include "res/strings_ui.h"

#include "res/resource_parts.h"

namespace {

// clang-format off
constexpr ResourceItem kStrings[] = {
    FWR_UI_TEXTS(FWR_TABLE_TEXT)
    FWR_UI_COMMON_DIALOG_TEXTS(FWR_TABLE_TEXT)

    // The font dialog's character sets.
    FWR_STRING(41568, "Системный"),
    FWR_STRING(41569, "Арабский"),
    FWR_STRING(41570, "Восточная Европа"),
    FWR_STRING(41571, "Иврит"),
    FWR_STRING(41572, "Греческий"),
    FWR_STRING(41573, "Киррилица"),
    FWR_STRING(41574, "Турецкий"),
    FWR_STRING(41575, "Тайский"),
    FWR_STRING(41576, "Вьетнамский"),

    // Action names; the comment gives the action code.
    FWR_STRING(41456, "<Нет>"),  // action 0
    FWR_STRING(41457, "Увеличить масштаб"),  // action 1
    FWR_STRING(41458, "Уменьшить масштаб"),  // action 2
    FWR_STRING(41459, "Сдвинуть карту вверх"),  // action 3
    FWR_STRING(41460, "Сдвинуть карту вниз"),  // action 4
    FWR_STRING(41461, "Сдвинуть карту влево"),  // action 5
    FWR_STRING(41462, "Сдвинуть карту вправо"),  // action 6
    FWR_STRING(41464, "Перейти в полный/обычный экран"),  // action 7
    FWR_STRING(41465, "Вкл. сопровождение GPS 'В центре'"),  // action 8
    FWR_STRING(41466, "Вкл. сопровождение GPS 'Снизу'"),  // action 9
    FWR_STRING(41467, "Вкл./выкл. сопровождение GPS 'Снизу'"),  // action 32
    FWR_STRING(41468, "Вкл. сопровождение GPS 'Указатель'"),  // action 10
    FWR_STRING(41469, "Вкл. сопровождение GPS 'Отключено'"),  // action 11
    FWR_STRING(41470, "Диалог 'Общий поиск'"),  // action 12
    FWR_STRING(41472, "Диалог 'Поиск по адресу'"),  // action 13
    FWR_STRING(41473, "Диалог 'Поиск по базе'"),  // action 14
    FWR_STRING(41474, "Диалог 'Поиск по закладке'"),  // action 15
    FWR_STRING(41475, "Диалог 'Настройка аппаратных кнопок'"),  // action 16
    FWR_STRING(41476, "Поставить финиш по закладке"),  // action 17
    FWR_STRING(41477, "Поставить старт по закладке"),  // action 18
    FWR_STRING(41478, "Поставить финиш по GPS"),  // action 19
    FWR_STRING(41479, "Поставить старт по GPS"),  // action 20
    FWR_STRING(41480, "Вкл./выкл. режим автоматического масштабирования"),  // action 54
    FWR_STRING(41481, "Диалог 'Поиск по координатам'"),  // action 21
    FWR_STRING(41482, "Диалог 'Улицы маршрута'"),  // action 22
    FWR_STRING(41483, "Диалог 'Настройка порта радио-пробок'"),  // action 23
    FWR_STRING(41484, "Диалог 'Настройка отображения радио-пробок'"),  // action 24
    FWR_STRING(41485, "Диалог 'Настройка сопровождения'"),  // action 25
    FWR_STRING(41486, "Диалог 'Настройки GPS'"),  // action 26
    FWR_STRING(41487, "Отменить маршрут"),  // action 27
    FWR_STRING(41488, "Показать/Скрыть панель поворота"),  // action 28
    FWR_STRING(41489, "Показать/Скрыть панель линейки масштаба"),  // action 29
    FWR_STRING(41490, "Показать/Скрыть панель шкалы GPS"),  // action 33
    FWR_STRING(41491, "Показать/Скрыть панель текущего масштаба"),  // action 34
    FWR_STRING(41492, "Показать/Скрыть панель справки"),  // action 35
    FWR_STRING(41493, "Показать/Скрыть программные кнопки"),  // action 36
    FWR_STRING(41494, "Показать/Скрыть все панели"),  // action 37
    FWR_STRING(41495, "Вызвать основное меню"),  // action 30
    FWR_STRING(41496, "Выбрать вариант финиша"),  // action 31
    FWR_STRING(41497, "Выбрать вариант старта"),  // action 38
    FWR_STRING(41498, "Выйти из программы"),  // action 39
    FWR_STRING(41499, "Вызов справочной системы"),  // action 40
    FWR_STRING(41500, "Поставить закладку"),  // action 41
    FWR_STRING(41501, "Поставить старт по карте"),  // action 42
    FWR_STRING(41502, "Поставить финишь по карте"),  // action 43
    FWR_STRING(41503, "Свернуть программу"),  // action 44
    FWR_STRING(41504, "Диалог 'Вид интерфейса'"),  // action 45
    FWR_STRING(41505, "Переключить вид интерфейса"),  // action 46
    FWR_STRING(41506, "Редактирование маршрутной сети"),  // action 47
    FWR_STRING(41507, "Сохранить маршрут"),  // action 53
    FWR_STRING(41508, "Вырезать фрагмент карты"),  // action 48
    FWR_STRING(41509, "Вкл./выкл. сопровождение GPS 'В центре'"),  // action 49
    FWR_STRING(41510, "Вкл./выкл. сопровождение GPS 'Внизу'"),  // action 50
    FWR_STRING(41511, "Вкл./выкл. сопровождение GPS 'Указатель'"),  // action 51
    FWR_STRING(41512, "Переключить режим сопровождения"),  // action 52
    FWR_STRING(41516, "Вкл./выкл.  режим  'Мои Маршруты/Линейка'"),  // action 55
    FWR_STRING(41586, "Показать весь маршрут"),  // action 56
    FWR_STRING(41593, "Поставить закладку по текущему GPS или по центру карты"),  // action 57
    FWR_STRING(41594, "Переоткрыть порт GPS"),  // action 58
    FWR_STRING(41595, "Показать все панели для настройки"),  // action 59

    // The layer dialogs, the language sets and the interface elements.
    FWR_UI_LAYER_TEXTS(FWR_TABLE_TEXT)
    FWR_UI_AUTOSCALE_TEXTS(FWR_TABLE_TEXT)

    // The interface view and the soft buttons.
    FWR_UI_VIEW_TEXTS(FWR_TABLE_TEXT)
};
// clang-format on

}  // namespace

ResourcePart UiStrings() { return PartOf(kStrings); }
