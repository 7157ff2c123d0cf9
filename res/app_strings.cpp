// The string table: (id, UTF-8 text).
#include "res/app_resources.h"
#include "res/string_table.h"

#include "platform/text/resources.h"

namespace {

#define FWR_STRING(id, text) {ResKind::String, id, text, sizeof(text) - 1}

constexpr ResourceItem kStrings[] = {
    FWR_STRING(41249, "Невозможно открыть файл '%s' для записи"),
    FWR_STRING(41250, "Невозможно открыть файл %s"),
    FWR_STRING(41251, "Нельзя записать файл"),
    FWR_STRING(41252, "Нельзя  переместить позицию в файле"),
    FWR_STRING(41253, "Ошибка"),
};

#undef FWR_STRING

}  // namespace

const ResourceItem* GetStringTable(std::size_t* count) {
  if (count != nullptr) *count = sizeof kStrings / sizeof kStrings[0];
  return kStrings;
}

void RegisterAppResources() {
  std::size_t count = 0;
  const ResourceItem* table = GetStringTable(&count);
  RegisterResources(table, count);
}
