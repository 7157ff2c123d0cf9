// The resources of the application shell: menu 128, accelerators 128, the
// toolbars 128, 459 and 464 with their image strips, the dialogs of the
// shell (100 about, 147 hint, 184 map set chooser, 541 start-up picture)
// and the about (546) and start-up (547) pictures.
#pragma once

#include <cstddef>

#include "platform/text/resources.h"

// Menus, accelerators and dialogs (kinds Menu, Accel and Dialog).
const ResourceItem* GetShellTemplates(std::size_t* count);
// Registers the templates, then the toolbars and the pictures made from the
// program's icons (the icons must be registered first).
void RegisterShellResources();
