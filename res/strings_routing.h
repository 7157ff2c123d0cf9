// The texts of routing and traffic (see res/text_entry.h).
#pragma once

#include "res/text_entry.h"

// A route name that must not be empty; the caption and prompt of route
// recording.
#define FWR_ROUTING_TEXTS(X) \
  X(kEnterRouteName, 41449, "Введите имя маршрута") \
  X(kRecordRouteCaption, 41581, "Запись маршрута") \
  X(kRouteNamePrompt, 41582, "Имя маршрута")

// Built-in texts that differ from their table entry: none.
#define FWR_ROUTING_VARIANTS(X)

FWR_DECLARE_TEXTS(FWR_ROUTING_TEXTS)
FWR_DECLARE_TEXTS(FWR_ROUTING_VARIANTS)

namespace txt {

// The traffic receiver's port that cannot be opened; the text has no string
// of its own.
inline constexpr WCHAR kCannotOpenTrafficPort[] = u"Невозможно открыть УПИ порт COM%d";

}  // namespace txt
