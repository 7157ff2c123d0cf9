// The string table entries of routing and traffic: (id, UTF-8 text), in id order.
#include "res/resource_parts.h"

namespace {

constexpr ResourceItem kStrings[] = {
    // Names that must not be empty.
    FWR_STRING(41449, "Введите имя маршрута"),

    // Route recording.
    FWR_STRING(41581, "Запись маршрута"),
    FWR_STRING(41582, "Имя маршрута"),
};

}  // namespace

ResourcePart RoutingStrings() { return PartOf(kStrings); }
