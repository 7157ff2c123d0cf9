// The dialog templates: the parts of the subsystems joined in id order.
#include "res/dialog_table.h"

#include <vector>

#include "res/resource_parts.h"

const ResourceItem* GetDialogTable(std::size_t* count) {
  // Registered tables must outlive the program: this one is never freed.
  static const std::vector<ResourceItem>* const table = new std::vector<ResourceItem>(
      JoinParts({AppDialogs(), SearchDialogs(), RoutingDialogs(), GpsDialogs(), UiDialogs()}));
  if (count != nullptr) *count = table->size();
  return table->data();
}
