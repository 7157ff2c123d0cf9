// The string table entries of map rendering: (id, UTF-8 text).
#include "res/strings_render.h"

#include "res/resource_parts.h"

namespace {

// clang-format off
constexpr ResourceItem kStrings[] = {
    FWR_RENDER_TEXTS(FWR_TABLE_TEXT)

    // Sign names by sign kind: kinds 0..2, then kind k at 41301 + k.
    FWR_STRING(41300, "<Нет знака>"),  // kind 0
    FWR_STRING(41301, "Круг"),  // kind 1
    FWR_STRING(41302, "Флаг"),  // kind 2
    FWR_STRING(41304, "Буква M"),  // kind 3
    FWR_STRING(41305, "Аптека"),  // kind 4
    FWR_STRING(41306, "Красный крест"),  // kind 5
    FWR_STRING(41307, "Старт"),  // kind 6
    FWR_STRING(41308, "Финиш"),  // kind 7
    FWR_STRING(41309, "Гостиница"),  // kind 8
    FWR_STRING(41310, "Вода"),  // kind 9
    FWR_STRING(41311, "Ресторан"),  // kind 10
    FWR_STRING(41312, "Почта"),  // kind 11
    FWR_STRING(41313, "Автомойка"),  // kind 12
    FWR_STRING(41314, "Автосервис"),  // kind 13
    FWR_STRING(41315, "Больница"),  // kind 14
    FWR_STRING(41316, "АЗС"),  // kind 15
    FWR_STRING(41317, "ГАИ"),  // kind 16
    FWR_STRING(41318, "Место отдыха"),  // kind 17
    FWR_STRING(41319, "Кемпинг"),  // kind 18
    FWR_STRING(41320, "Мед.пункт"),  // kind 19
    FWR_STRING(41321, "Опасность"),  // kind 20
    FWR_STRING(41322, "Стоянка"),  // kind 21
    FWR_STRING(41323, "Стоп"),  // kind 22
    FWR_STRING(41324, "Кирпич"),  // kind 23
    FWR_STRING(41325, "Старт_финиш"),  // kind 24
    FWR_STRING(41326, "Контр. точка"),  // kind 25
    FWR_STRING(41327, "Церковь2"),  // kind 26
    FWR_STRING(41328, "Церковь"),  // kind 27
    FWR_STRING(41329, "Учебн.заведение2"),  // kind 28
    FWR_STRING(41330, "Учебн.заведение"),  // kind 29
    FWR_STRING(41331, "Туризм"),  // kind 30
    FWR_STRING(41332, "Театр"),  // kind 31
    FWR_STRING(41333, "Спорт"),  // kind 32
    FWR_STRING(41334, "Развлечения"),  // kind 33
    FWR_STRING(41335, "Посольства"),  // kind 34
    FWR_STRING(41336, "Парк"),  // kind 35
    FWR_STRING(41337, "Парикмахерская"),  // kind 36
    FWR_STRING(41338, "Обменник"),  // kind 37
    FWR_STRING(41339, "Нотариус"),  // kind 38
    FWR_STRING(41340, "Музей"),  // kind 39
    FWR_STRING(41341, "Милиция"),  // kind 40
    FWR_STRING(41342, "Метро"),  // kind 41
    FWR_STRING(41343, "Магазин"),  // kind 42
    FWR_STRING(41344, "Концерт"),  // kind 43
    FWR_STRING(41345, "Кладбище"),  // kind 44
    FWR_STRING(41346, "Кино"),  // kind 45
    FWR_STRING(41347, "Кафе"),  // kind 46
    FWR_STRING(41348, "Казино"),  // kind 47
    FWR_STRING(41349, "Интернет-кафе"),  // kind 48
    FWR_STRING(41350, "Зоопарк2"),  // kind 49
    FWR_STRING(41351, "Зоопарк"),  // kind 50
    FWR_STRING(41352, "Завод2"),  // kind 51
    FWR_STRING(41353, "Завод1"),  // kind 52
    FWR_STRING(41354, "Дискотека2"),  // kind 53
    FWR_STRING(41355, "Дискотека1"),  // kind 54
    FWR_STRING(41356, "Гостиница"),  // kind 55
    FWR_STRING(41357, "Гос.учереждение "),  // kind 56
    FWR_STRING(41358, "Боулинг-биллиард"),  // kind 57
    FWR_STRING(41359, "Библиотека"),  // kind 58
    FWR_STRING(41360, "Бассейн"),  // kind 59
    FWR_STRING(41361, "Бар"),  // kind 60
    FWR_STRING(41362, "Банк"),  // kind 61
    FWR_STRING(41363, "ЦТП тип 1"),  // kind 62
    FWR_STRING(41364, "РТС тип 2"),  // kind 63
    FWR_STRING(41365, "ЦТП тип 3 резерв"),  // kind 64
    FWR_STRING(41366, "ЦТП тип 2"),  // kind 65
    FWR_STRING(41367, "ЦТП тип 3"),  // kind 66
    FWR_STRING(41368, "ЦТП тип 1 резерв"),  // kind 67
    FWR_STRING(41369, "Водонапорная башня"),  // kind 68
    FWR_STRING(41370, "Пожарный гидрант"),  // kind 69
    FWR_STRING(41371, "Закрытый водоисточник"),  // kind 70
    FWR_STRING(41372, "Колодец"),  // kind 71
    FWR_STRING(41373, "Колонка пожарная"),  // kind 72
    FWR_STRING(41374, "Внутр. пожарн. кран"),  // kind 73
    FWR_STRING(41375, "Пирс"),  // kind 74
    FWR_STRING(41376, "Пожарный водоем"),  // kind 75
    FWR_STRING(41377, "Водонапорная башня (кр.)"),  // kind 76
    FWR_STRING(41378, "Вокзалы"),  // kind 77
    FWR_STRING(41379, "Ж/д станции"),  // kind 78
    FWR_STRING(41380, "Памятники"),  // kind 79
    FWR_STRING(41381, "Населенные пункты сельского типа"),  // kind 80
    FWR_STRING(41382, "Населенные пункты городского типа"),  // kind 81
    FWR_STRING(41383, "Метро"),  // kind 82
    FWR_STRING(41384, "Церкви -2 "),  // kind 83
    FWR_STRING(41385, "Административные центры"),  // kind 84
    FWR_STRING(41386, "Церкви"),  // kind 85
};
// clang-format on

}  // namespace

ResourcePart RenderStrings() { return PartOf(kStrings); }
