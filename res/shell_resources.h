// The resources of the application shell besides its strings and dialogs:
// menu 128, accelerators 128, the toolbars 128, 459 and 464 with their image
// strips and the about (546) and start-up (547) pictures.
#pragma once

#include <cstddef>

#include "platform/text/resources.h"

// Menus and accelerators (kinds Menu and Accel).
const ResourceItem* GetShellTemplates(std::size_t* count);
// Registers the templates, then the toolbars and the pictures made from the
// program's icons (the icons must be registered first).
void RegisterShellResources();
