// The program's dialog templates as registered by RegisterAppResources.
#pragma once

#include <cstddef>

#include "platform/text/resources.h"

// The entries (kind Dialog, a DialogTemplate of the class library) and their
// count, in id order.
const ResourceItem* GetDialogTable(std::size_t* count);
