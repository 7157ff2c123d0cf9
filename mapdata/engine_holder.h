// The document's owner of the map engine: opens a map set in a new engine,
// and at the end saves the display cache, closes the engine (which saves
// its settings and files) and deletes it.
#pragma once

#include <memory>

#include "platform/text/wintypes.h"

class MapEngine;
class MapViewport;
struct EngineFactories;

class EngineHolder {
 public:
  // New engines are made with the table (none: the program's table).
  explicit EngineHolder(const EngineFactories* factories = nullptr);
  EngineHolder(const EngineHolder&) = delete;
  EngineHolder& operator=(const EngineHolder&) = delete;
  // Closes.
  virtual ~EngineHolder();

  // Closes the engine held, then opens the map set in a new engine; 0, or
  // -1 with no engine when memory runs out or the load fails.
  int Open(const WCHAR* configPath, const WCHAR* programPath);
  // With an engine: saves or deletes the display cache, closes and deletes
  // the engine. Forgets the attached viewport either way. 0.
  int Close();
  // ScaleFactor of the open map set; 1.0 without an engine.
  double GetScaleFactor() const;

  MapEngine* GetEngine() const { return Engine.get(); }

  std::unique_ptr<MapEngine> Engine;
  // Attached by MapViewport::Attach; not owned.
  MapViewport* Viewport = nullptr;

 private:
  const EngineFactories* factories_;
};
