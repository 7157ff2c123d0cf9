// The texts of map rendering (see res/text_entry.h).
#pragma once

#include "res/text_entry.h"

// The guidance screen and boxes; the blanks are part of the layout.
#define FWR_RENDER_TEXTS(X) \
  X(kOffRoute, 41298, " УХОД ") \
  X(kEndOfRoute, 41299, " КОНЕЦ МАРШРУТА ")

// Built-in names of the sign kinds 0, 1 and 2, which differ from the table's
// "<Нет знака>", "Круг" and "Флаг".
#define FWR_RENDER_VARIANTS(X) \
  X(kNoSignName, 41300, "нет знака") \
  X(kCircleSignName, 41301, "круг") \
  X(kFlagSignName, 41302, "флаг")

FWR_DECLARE_TEXTS(FWR_RENDER_TEXTS)
FWR_DECLARE_TEXTS(FWR_RENDER_VARIANTS)

namespace txt {

// The sign names of the table: kind 0..2 at kSignNamesFirstId + kind, kind k
// of 3..85 at kSignNamesFirstId + 1 + k (41303 is not used).
inline constexpr int kSignNamesFirstId = 41300;
inline constexpr int kLastNamedSignKind = 85;

}  // namespace txt
