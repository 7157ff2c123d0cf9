// The drawing's slots of the map engine's factory table: the working
// renderer, map buffer and label cache.
#pragma once

struct EngineFactories;

// Fills the renderer, map buffer and label cache slots of the table.
void InstallRenderFactories(EngineFactories* factories);
