// The slots of the engine's factory table that the user interface fills:
// the panel list, the command buttons and the keyboard state; and, in a
// second step, the engine's own panels and its hardware-key table.
#pragma once

struct EngineFactories;

void InstallUiFactories(EngineFactories* factories);
// The panel slot (GPS gauge, zoom slider, scale bar, text line, bookmark
// pointer) and the hardware-key table.
void InstallPanelAndKeyFactories(EngineFactories* factories);
