// The string table: the parts of the subsystems joined in id order.
#include "res/string_table.h"

#include <vector>

#include "res/resource_parts.h"

const ResourceItem* GetStringTable(std::size_t* count) {
  // Registered tables must outlive the program: this one is never freed.
  static const std::vector<ResourceItem>* const table =
      new std::vector<ResourceItem>(JoinParts({CoreStrings(), MapdataStrings(), RenderStrings(), AppStrings(),
                                               SearchStrings(), RoutingStrings(), GpsStrings(), UiStrings()}));
  if (count != nullptr) *count = table->size();
  return table->data();
}
