// The program's own resources.
#pragma once

// Registers the program's resource tables (the string table, the dialog
// templates, the embedded bitmaps and icons, the shell's menu, accelerators,
// toolbars and pictures) with the platform's resource registry. Calling it
// again does no harm.
void RegisterAppResources();
