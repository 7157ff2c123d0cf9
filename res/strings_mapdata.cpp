// The string table entries of the map engine and its map data: (id, UTF-8 text), in id order.
#include "res/resource_parts.h"

namespace {

constexpr ResourceItem kStrings[] = {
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

    // The first GPS status text of the drawing pass, loaded by the engine.
    FWR_STRING(41269, "Ожидание данных от GPS приемника"),

    // Search scopes.
    FWR_STRING(41272, "По всей карте без ограничений"),
    FWR_STRING(41273, "В видимой части окна карты"),
    FWR_STRING(41274, "В окрестности центра окна"),
    FWR_STRING(41275, "В окрестноти закладки"),
    FWR_STRING(41276, "В окрестности маршрута"),

    // Position labels and the bookmark box caption.
    FWR_STRING(41548, " - нет данных"),
    FWR_STRING(41549, "Долг."),
    FWR_STRING(41550, "Шир."),
    FWR_STRING(41551, "гр."),
    FWR_STRING(41552, "мин."),
    FWR_STRING(41553, "сек."),
    FWR_STRING(41567, " Закладка"),

    // The other GPS status text.
    FWR_STRING(41577, "Невозможно открыть GPS приемник"),
};

}  // namespace

ResourcePart MapdataStrings() { return PartOf(kStrings); }
