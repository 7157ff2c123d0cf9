// The bindings of the hardware keys to user actions as the map engine
// reaches them: an interface whose defaults behave as a table without
// bindings.
#pragma once

class MapEngine;

class HardKeyTableBase {
 public:
  virtual ~HardKeyTableBase() = default;
  // Forgets every binding.
  virtual void Clear() {}
  // Reads the bindings from the engine's settings and the platform registry;
  // 0.
  virtual int Load(MapEngine* /*engine*/) { return 0; }
  // Writes "HardKeyOnOff" and the "HardKey%04X" keys into the engine's
  // settings; 0.
  virtual int Save(MapEngine* /*engine*/) { return 0; }
};
