// The string table: (id, UTF-8 text), in id order.
#include "res/string_table.h"

#include "platform/text/resources.h"

namespace {

#define FWR_STRING(id, text) {ResKind::String, id, text, sizeof(text) - 1}

constexpr ResourceItem kStrings[] = {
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

    // Loading a map set.
    FWR_STRING(41216, "Отсутствует слой: %s"),
    FWR_STRING(41219, "Невозможно открыть базу данных"),
    FWR_STRING(41220, "Невозможно открыть файл связи слоев с базами данных"),
    FWR_STRING(41221, "Невозможно открыть файл закладок"),
    FWR_STRING(41222, "Невозможно открыть файл с маршрутной сетью"),
    FWR_STRING(41223, "Невозможно использовать Навигацию"),
    FWR_STRING(41224, "Невозможно использовать Сопровождение"),
    FWR_STRING(41225, "Невозможно загрузить карту"),
    FWR_STRING(41226, "Загрузка файла '%s'\nВ базе данных отсутствует таблица %s"),
    FWR_STRING(41228, "Невозможно сохранить настройки отображения"),
    FWR_STRING(41229, "Невозможно загрузить таблицу %s"),
    FWR_STRING(41231, "Превышен предел таблиц нельзя открыть таблицу %s"),
    FWR_STRING(41232, "Объект не найден"),
    FWR_STRING(41233, "Невозможно добавить закладку"),
    FWR_STRING(41234, "Невозможно перенести файлы справки '%s'\n в катaлог Windows"),  // the second "a" of the folder word is Latin
    FWR_STRING(41235, "Невозможно сохранить изменения маршрутной сети"),

    // Files and messages.
    FWR_STRING(41249, "Невозможно открыть файл '%s' для записи"),
    FWR_STRING(41250, "Невозможно открыть файл %s"),
    FWR_STRING(41251, "Нельзя записать файл"),
    FWR_STRING(41252, "Нельзя  переместить позицию в файле"),
    FWR_STRING(41253, "Ошибка"),

    // Routes and GPS messages of the view.
    FWR_STRING(41256, "Невозможно проложить маршрут"),
    FWR_STRING(41257, " Длина маршрута: %d км %d м"),
    FWR_STRING(41258, " Длина маршрута: %d м"),
    FWR_STRING(41259, "Готово"),
    FWR_STRING(41261, "Закончено проигрывание GPS"),
    FWR_STRING(41262, "Ошибка включения GPS"),
    FWR_STRING(41263, "Режим GPS приемника"),

    // GPS status of the drawing pass.
    FWR_STRING(41269, "Ожидание данных от GPS приемника"),

    // Search scopes.
    FWR_STRING(41272, "По всей карте без ограничений"),
    FWR_STRING(41273, "В видимой части окна карты"),
    FWR_STRING(41274, "В окрестности центра окна"),
    FWR_STRING(41275, "В окрестноти закладки"),
    FWR_STRING(41276, "В окрестности маршрута"),

    // Guidance screen and boxes.
    FWR_STRING(41298, " УХОД "),
    FWR_STRING(41299, " КОНЕЦ МАРШРУТА "),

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

    // Names that must not be empty.
    FWR_STRING(41449, "Введите имя маршрута"),

    // Action names.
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

    // Route ends shown in the status line, the command-bar tooltips (41523
    // to 41533) and the items of the tap-and-hold menu.
    FWR_STRING(41517, "Старт: GPS"),
    FWR_STRING(41518, "Финиш: GPS"),
    FWR_STRING(41519, "Старт: "),
    FWR_STRING(41520, "Финиш: "),
    FWR_STRING(41521, "Финиш: Карта"),
    FWR_STRING(41522, "Старт: Карта"),
    FWR_STRING(41523, "Вызвать меню"),
    FWR_STRING(41524, "Вырезать фрагмент"),
    FWR_STRING(41525, "Редактирование ребра маршрутной сети"),
    FWR_STRING(41526, "Поставить закладку"),
    FWR_STRING(41527, "Увеличить масштаб"),
    FWR_STRING(41528, "Уменьшить масштаб"),
    FWR_STRING(41529, "Вызвать диалог 'Общий поиск'"),
    FWR_STRING(41530, "Задание точки старта по карте"),
    FWR_STRING(41531, "Задание точки финиша по карте"),
    FWR_STRING(41532, "Проложить маршрут"),
    FWR_STRING(41533, "Вызвать диалог 'Вид'"),
    FWR_STRING(41534, "Справка..."),
    FWR_STRING(41535, "Общий поиск..."),
    FWR_STRING(41536, "Поставить закладку"),
    FWR_STRING(41537, "Старт"),
    FWR_STRING(41538, "Финиш"),
    FWR_STRING(41539, "Редактирование"),
    FWR_STRING(41540, "Настройка GPS..."),
    FWR_STRING(41541, "Сопровождение..."),
    FWR_STRING(41542, "Вид..."),
    FWR_STRING(41543, "Аппаратные кнопки..."),
    FWR_STRING(41544, "Свернуть"),
    FWR_STRING(41545, "Выход"),
    // Names of the route's end marks among the bookmarks.
    FWR_STRING(41546, "Финиш"),
    FWR_STRING(41547, "Старт"),

    // Position labels and the bookmark box caption of the map engine.
    FWR_STRING(41548, " - нет данных"),
    FWR_STRING(41549, "Долг."),
    FWR_STRING(41550, "Шир."),
    FWR_STRING(41551, "гр."),
    FWR_STRING(41552, "мин."),
    FWR_STRING(41553, "сек."),
    FWR_STRING(41567, " Закладка"),

    // GPS status of the drawing pass.
    FWR_STRING(41577, "Невозможно открыть GPS приемник"),

    // Route recording and the route-end menus.
    FWR_STRING(41581, "Запись маршрута"),
    FWR_STRING(41582, "Имя маршрута"),

    // Action names (later additions).
    FWR_STRING(41586, "Показать весь маршрут"),  // action 56
    FWR_STRING(41587, "Адрес..."),
    FWR_STRING(41588, "Объект..."),
    FWR_STRING(41589, "Закладка..."),
    FWR_STRING(41590, "Координаты..."),
    FWR_STRING(41591, "Карта"),
    FWR_STRING(41592, "GPS"),
    FWR_STRING(41593, "Поставить закладку по текущему GPS или по центру карты"),  // action 57
    FWR_STRING(41594, "Переоткрыть порт GPS"),  // action 58
    FWR_STRING(41595, "Показать все панели для настройки"),  // action 59

    // The application shell.
    FWR_STRING(41600, "Fellwayrover\nкарта города и навигация\n\nКарта, поиск адресов и объектов,\nзакладки, маршруты и сопровождение\nпо GPS для карманного компьютера.\n\nСведения об издателе, о разработчиках\nпрограммы и карт и их адреса\nприведены в документации к карте."),  // the about box, line by line
    FWR_STRING(41601, "Невозможно добавить точку маршрута"),
    FWR_STRING(41602, "Версия v 1.0"),  // the about box's version line
};

#undef FWR_STRING

}  // namespace

const ResourceItem* GetStringTable(std::size_t* count) {
  if (count != nullptr) *count = sizeof kStrings / sizeof kStrings[0];
  return kStrings;
}
