// The program's embedded pictures as registered by RegisterAppResources.
#pragma once

#include <cstddef>

#include "platform/text/resources.h"

// The entries (kind Bitmap or Icon, PNG file bytes) and their count; the
// table is generated at build time from the PNG files of res/images.
const ResourceItem* GetImageTable(std::size_t* count);
