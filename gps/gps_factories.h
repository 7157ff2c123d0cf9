// The GPS slots the application fills: the receiver of the engine's factory
// table, and the provider of the view tick's operations on it.
#pragma once

struct EngineFactories;
struct GpsTickAccessProvider;

// Fills the receiver slot of the table.
void InstallGpsFactories(EngineFactories* factories);

// The provider that answers for an engine's own receiver (none without one).
GpsTickAccessProvider* GpsTickProvider();
