// The string table entries of the application shell and the map view: (id, UTF-8 text), in id order.
#include "res/resource_parts.h"

namespace {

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

    // Messages of the view.
    FWR_STRING(41232, "Объект не найден"),
    FWR_STRING(41234, "Невозможно перенести файлы справки '%s'\n в катaлог Windows"),  // the second "a" of the folder word is Latin

    // Routes and GPS messages of the view.
    FWR_STRING(41256, "Невозможно проложить маршрут"),
    FWR_STRING(41257, " Длина маршрута: %d км %d м"),
    FWR_STRING(41258, " Длина маршрута: %d м"),
    FWR_STRING(41259, "Готово"),
    FWR_STRING(41261, "Закончено проигрывание GPS"),
    FWR_STRING(41262, "Ошибка включения GPS"),
    FWR_STRING(41263, "Режим GPS приемника"),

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

    // Items of the route-end menus.
    FWR_STRING(41587, "Адрес..."),
    FWR_STRING(41588, "Объект..."),
    FWR_STRING(41589, "Закладка..."),
    FWR_STRING(41590, "Координаты..."),
    FWR_STRING(41591, "Карта"),
    FWR_STRING(41592, "GPS"),

    // The about box and the route points.
    FWR_STRING(41600, "Fellwayrover\nкарта города и навигация\n\nКарта, поиск адресов и объектов,\nзакладки, маршруты и сопровождение\nпо GPS для карманного компьютера.\n\nСведения об издателе, о разработчиках\nпрограммы и карт и их адреса\nприведены в документации к карте."),  // the about box, line by line
    FWR_STRING(41601, "Невозможно добавить точку маршрута"),
    FWR_STRING(41602, "Версия v 1.0"),  // the about box's version line
};

}  // namespace

ResourcePart AppStrings() { return PartOf(kStrings); }
