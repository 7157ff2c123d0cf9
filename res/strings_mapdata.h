// The texts of the map engine and its map data (see res/text_entry.h).
#pragma once

#include "platform/text/wintypes.h"
#include "res/text_entry.h"

// Loading a map set, the search scopes, the position labels and the
// bookmark box caption, and the GPS status texts the engine keeps for the
// drawing pass.
#define FWR_MAPDATA_TEXTS(X) \
  X(kMissingLayer, 41216, "Отсутствует слой: %s") \
  X(kCannotOpenDatabase, 41219, "Невозможно открыть базу данных") \
  X(kCannotOpenLayerLinks, 41220, "Невозможно открыть файл связи слоев с базами данных") \
  X(kCannotOpenBookmarks, 41221, "Невозможно открыть файл закладок") \
  X(kCannotOpenRouteNet, 41222, "Невозможно открыть файл с маршрутной сетью") \
  X(kCannotUseNavigation, 41223, "Невозможно использовать Навигацию") \
  X(kCannotUseGuidance, 41224, "Невозможно использовать Сопровождение") \
  X(kCannotLoadMap, 41225, "Невозможно загрузить карту") \
  X(kMissingTable, 41226, "Загрузка файла '%s'\nВ базе данных отсутствует таблица %s") \
  X(kCannotSaveDisplay, 41228, "Невозможно сохранить настройки отображения") \
  X(kCannotLoadTable, 41229, "Невозможно загрузить таблицу %s") \
  X(kTooManyTables, 41231, "Превышен предел таблиц нельзя открыть таблицу %s") \
  X(kWaitingForGps, 41269, "Ожидание данных от GPS приемника") \
  X(kScopeWholeMap, 41272, "По всей карте без ограничений") \
  X(kScopeWindow, 41273, "В видимой части окна карты") \
  X(kScopeCentre, 41274, "В окрестности центра окна") \
  X(kScopeBookmark, 41275, "В окрестноти закладки") \
  X(kScopeRoute, 41276, "В окрестности маршрута") \
  X(kNoData, 41548, " - нет данных") \
  X(kLongitude, 41549, "Долг.") \
  X(kLatitude, 41550, "Шир.") \
  X(kDegrees, 41551, "гр.") \
  X(kMinutes, 41552, "мин.") \
  X(kSeconds, 41553, "сек.") \
  X(kBookmarkCaption, 41567, " Закладка") \
  X(kCannotOpenGps, 41577, "Невозможно открыть GPS приемник")

// Built-in texts that differ from their table entry: none.
#define FWR_MAPDATA_VARIANTS(X)

FWR_DECLARE_TEXTS(FWR_MAPDATA_TEXTS)
FWR_DECLARE_TEXTS(FWR_MAPDATA_VARIANTS)

namespace txt {

// A text of the interface without a string id: the first line of an
// address.
inline constexpr WCHAR kAddressPrefix[] = u"Адрес: ";

}  // namespace txt
