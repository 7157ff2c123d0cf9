/*
 * Keeps at most one open map engine: Open closes the old one first and stores the new one only
 * after its configuration has loaded, so a failed Open leaves the holder empty.
 */
#include "mapdata/engine_holder.h"

#include <new>

#include "mapdata/engine_factories.h"
#include "mapdata/map_engine.h"

EngineHolder::EngineHolder(const EngineFactories* factories) : factories_(factories) {}

EngineHolder::~EngineHolder() { Close(); }

int EngineHolder::Open(const WCHAR* configPath, const WCHAR* programPath) {
  Close();
  const EngineFactories& table = factories_ != nullptr ? *factories_ : GetService<EngineFactories>();
  std::unique_ptr<MapEngine> engine(new (std::nothrow) MapEngine(table));
  if (engine == nullptr) return -1;
  if (engine->LoadConfiguration(configPath, programPath) != 0) return -1;
  Engine = std::move(engine);
  return 0;
}

int EngineHolder::Close() {
  if (Engine != nullptr) {
    // The display cache is saved while the engine is still open.
    Engine->SaveDisplayCache();
    Engine->Close();
    Engine.reset();
  }
  Viewport = nullptr;
  return 0;
}

double EngineHolder::GetScaleFactor() const {
  // Without an engine the neutral factor 1.0 is returned.
  return Engine != nullptr ? static_cast<double>(Engine->Config.ScaleFactor) : 1.0;
}
