// The slots of the engine's factory table that the user interface fills:
// the panel list, the command buttons and the keyboard state.
#pragma once

struct EngineFactories;

void InstallUiFactories(EngineFactories* factories);
