// The texts of routing and traffic (see res/text_entry.h).
#pragma once

#include "res/text_entry.h"

// Saving the edited road graph; the lines of the route streets dialog (its
// length, the first and the next streets, the turns); the names of the
// route's end marks; a route name that must not be empty; what the traffic
// port dialog says of a port the GPS receiver holds; the captions and
// prompts of recording and renaming a route and renaming one of its points.
#define FWR_ROUTING_TEXTS(X) \
  X(kCannotSaveRouteNet, 41235, "Невозможно сохранить изменения маршрутной сети") \
  X(kRouteLengthLine, 41283, "Длина %ld м.") \
  X(kFirstStreetLine, 41284, "Нач. %s") \
  X(kNextStreetLine, 41285, " на %s") \
  X(kTurnLeftLine, 41286, "На %d - налево") \
  X(kStraightOnLine, 41287, "На %d - прямо") \
  X(kTurnRightLine, 41288, "На %d - направо") \
  X(kEnterRouteName, 41449, "Введите имя маршрута") \
  X(kFinishMark, 41546, "Финиш") \
  X(kStartMark, 41547, "Старт") \
  X(kPortChosenByGps, 41578, "выбр. GPS") \
  X(kPortUsedByGps, 41579, "занят GPS") \
  X(kPortInUse, 41580, "занят") \
  X(kRecordRouteCaption, 41581, "Запись маршрута") \
  X(kRouteNamePrompt, 41582, "Имя маршрута") \
  X(kRenameRouteCaption, 41583, "Переименовать маршрут") \
  X(kRenamePointCaption, 41584, "Переименовать точку") \
  X(kPointNamePrompt, 41585, "Имя точки")

// Built-in texts that differ from their table entry: the point name that
// must not be empty says so when the table lacks 41449, whose table text
// asks for a route name.
#define FWR_ROUTING_VARIANTS(X) X(kEnterPointName, 41449, "Введите имя точки")

FWR_DECLARE_TEXTS(FWR_ROUTING_TEXTS)
FWR_DECLARE_TEXTS(FWR_ROUTING_VARIANTS)

// Texts that have no string of their own.
namespace txt {

// The name of a via point's mark, formatted with its number.
inline constexpr WCHAR kViaPointName[] = u"Точка маршр. %3d";

// The name a route recorded without asking takes, with the first free
// number.
inline constexpr WCHAR kAutoRouteName[] = u"Маршрут N %3d";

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
