// The program's string table as registered by RegisterAppResources.
#pragma once

#include <cstddef>

#include "platform/text/resources.h"

// The entries (kind String, UTF-8 text without terminator) and their count,
// in id order.
const ResourceItem* GetStringTable(std::size_t* count);
