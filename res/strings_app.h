// The texts of the application shell and the map view (see
// res/text_entry.h).
#pragma once

#include "res/text_entry.h"

// Messages and status texts of the view (the folder word of 41234 has a
// Latin "a"), the route ends shown in the status line, the command-bar
// tooltips (41523 to 41533 in button order), the items of the tap-and-hold
// menu (its cut item shows the tooltip 41524) and of the route-end menus,
// and the about box (its text line by line, its version line).
#define FWR_APP_TEXTS(X) \
  X(kObjectNotFound, 41232, "Объект не найден") \
  X(kCannotCopyHelp, 41234, "Невозможно перенести файлы справки '%s'\n в катaлог Windows") \
  X(kCannotPlanRoute, 41256, "Невозможно проложить маршрут") \
  X(kRouteLengthKm, 41257, " Длина маршрута: %d км %d м") \
  X(kRouteLengthM, 41258, " Длина маршрута: %d м") \
  X(kReady, 41259, "Готово") \
  X(kReplayEnded, 41261, "Закончено проигрывание GPS") \
  X(kGpsSwitchOnFailed, 41262, "Ошибка включения GPS") \
  X(kGpsReceiverMode, 41263, "Режим GPS приемника") \
  X(kStartAtGps, 41517, "Старт: GPS") \
  X(kFinishAtGps, 41518, "Финиш: GPS") \
  X(kStartPrefix, 41519, "Старт: ") \
  X(kFinishPrefix, 41520, "Финиш: ") \
  X(kFinishAtMap, 41521, "Финиш: Карта") \
  X(kStartAtMap, 41522, "Старт: Карта") \
  X(kTipMenu, 41523, "Вызвать меню") \
  X(kTipCutFragment, 41524, "Вырезать фрагмент") \
  X(kTipEditEdge, 41525, "Редактирование ребра маршрутной сети") \
  X(kTipSetBookmark, 41526, "Поставить закладку") \
  X(kTipZoomIn, 41527, "Увеличить масштаб") \
  X(kTipZoomOut, 41528, "Уменьшить масштаб") \
  X(kTipGeneralSearch, 41529, "Вызвать диалог 'Общий поиск'") \
  X(kTipStartOnMap, 41530, "Задание точки старта по карте") \
  X(kTipFinishOnMap, 41531, "Задание точки финиша по карте") \
  X(kTipPlanRoute, 41532, "Проложить маршрут") \
  X(kTipViewDialog, 41533, "Вызвать диалог 'Вид'") \
  X(kTapObjectInfo, 41534, "Справка...") \
  X(kTapGeneralSearch, 41535, "Общий поиск...") \
  X(kTapSetBookmark, 41536, "Поставить закладку") \
  X(kTapStart, 41537, "Старт") \
  X(kTapFinish, 41538, "Финиш") \
  X(kTapEditEdge, 41539, "Редактирование") \
  X(kTapGpsSetup, 41540, "Настройка GPS...") \
  X(kTapGuidance, 41541, "Сопровождение...") \
  X(kTapView, 41542, "Вид...") \
  X(kTapHardKeys, 41543, "Аппаратные кнопки...") \
  X(kTapMinimise, 41544, "Свернуть") \
  X(kTapExit, 41545, "Выход") \
  X(kEndAtAddress, 41587, "Адрес...") \
  X(kEndAtObject, 41588, "Объект...") \
  X(kEndAtBookmark, 41589, "Закладка...") \
  X(kEndAtCoords, 41590, "Координаты...") \
  X(kEndOnMap, 41591, "Карта") \
  X(kEndAtGps, 41592, "GPS") \
  X(kAboutText, 41600, \
    "Fellwayrover\n" \
    "карта города и навигация\n" \
    "\n" \
    "Карта, поиск адресов и объектов,\n" \
    "закладки, маршруты и сопровождение\n" \
    "по GPS для карманного компьютера.\n" \
    "\n" \
    "Сведения об издателе, о разработчиках\n" \
    "программы и карт и их адреса\n" \
    "приведены в документации к карте.") \
  X(kCannotAddRoutePoint, 41601, "Невозможно добавить точку маршрута") \
  X(kVersionLine, 41602, "Версия v 1.0")

// Built-in texts that differ from their table entry: none.
#define FWR_APP_VARIANTS(X)

FWR_DECLARE_TEXTS(FWR_APP_TEXTS)
FWR_DECLARE_TEXTS(FWR_APP_VARIANTS)

namespace txt {

// The command-bar tooltips in button order.
inline constexpr TextEntry kCommandBarTips[] = {kTipMenu,        kTipCutFragment, kTipEditEdge,      kTipSetBookmark,
                                                kTipZoomIn,      kTipZoomOut,     kTipGeneralSearch, kTipStartOnMap,
                                                kTipFinishOnMap, kTipPlanRoute,   kTipViewDialog};

}  // namespace txt
