// The string table entries of core services: (id, UTF-8 text), in id order.
#include "res/resource_parts.h"

namespace {

constexpr ResourceItem kStrings[] = {
    // Files and messages.
    FWR_STRING(41249, "Невозможно открыть файл '%s' для записи"),
    FWR_STRING(41250, "Невозможно открыть файл %s"),
    FWR_STRING(41251, "Нельзя записать файл"),
    FWR_STRING(41252, "Нельзя  переместить позицию в файле"),
    FWR_STRING(41253, "Ошибка"),
};

}  // namespace

ResourcePart CoreStrings() { return PartOf(kStrings); }
