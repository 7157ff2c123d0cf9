// The texts of routing and traffic (see res/text_entry.h).
#pragma once

#include "res/text_entry.h"

// Saving the edited road graph; the names of the route's end marks; a route
// name that must not be empty; the caption and prompt of route recording.
#define FWR_ROUTING_TEXTS(X) \
  X(kCannotSaveRouteNet, 41235, "Невозможно сохранить изменения маршрутной сети") \
  X(kEnterRouteName, 41449, "Введите имя маршрута") \
  X(kFinishMark, 41546, "Финиш") \
  X(kStartMark, 41547, "Старт") \
  X(kRecordRouteCaption, 41581, "Запись маршрута") \
  X(kRouteNamePrompt, 41582, "Имя маршрута")

// Built-in texts that differ from their table entry: none.
#define FWR_ROUTING_VARIANTS(X)

FWR_DECLARE_TEXTS(FWR_ROUTING_TEXTS)
FWR_DECLARE_TEXTS(FWR_ROUTING_VARIANTS)

// Texts that have no string of their own.
namespace txt {

// The name of a via point's mark, formatted with its number.
inline constexpr WCHAR kViaPointName[] = u"Точка маршр. %3d";

// The traffic receiver's port that cannot be opened.
inline constexpr WCHAR kCannotOpenTrafficPort[] = u"Невозможно открыть УПИ порт COM%d";

// The traffic status line: data too old, none, no jam kind (eleven blanks),
// and the time of the data (hour, minute, day, month, year) by the jam kind
// shown: towards the centre, from the centre, all.
inline constexpr WCHAR kJamsOutOfDate[] = u"Пробки: информация устарела";
inline constexpr WCHAR kJamsMissing[] = u"Пробки: информация недоступна";
inline constexpr WCHAR kJamsNotShown[] = u"           ";
inline constexpr WCHAR kJamsInbound[] = u"Пробки: в центр %dч. %2dмин. %02d.%02d.%4d";
inline constexpr WCHAR kJamsOutbound[] = u"Пробки: из центра %dч. %2dмин. %02d.%02d.%4d";
inline constexpr WCHAR kJamsAll[] = u"Пробки: все %dч. %2dмин. %02d.%02d.%4d";

}  // namespace txt
