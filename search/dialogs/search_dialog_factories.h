// The search dialogs as the attribute database makes them (the dialog
// factories' slots of mapdata/dialog_factories.h).
#pragma once

struct DialogFactories;

// Fills the database search, table choice and table records slots.
void InstallSearchDialogFactories(DialogFactories* factories);
