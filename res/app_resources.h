// The program's own resources.
#pragma once

// Registers the program's resource tables (string table, later bitmaps,
// icons and templates) with the platform's resource registry. Calling it
// again does no harm.
void RegisterAppResources();
