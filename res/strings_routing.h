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

namespace txt {

// The name of a via point's mark, formatted with its number; it has no
// string of its own.
inline constexpr WCHAR kViaPointName[] = u"Точка маршр. %3d";

}  // namespace txt
