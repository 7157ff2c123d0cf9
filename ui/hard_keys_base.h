// The bindings of the hardware keys to user actions as the map engine and
// the map view reach them: one record per key, and an interface whose
// defaults behave as a table without bindings. HardKeyTable
// (ui/hard_keys.h) is the working one.
#pragma once

#include <cstdint>

#include "platform/text/wintypes.h"

class MapEngine;

// One bound key.
struct HardKeyRecord {
  static constexpr int kNameSize = 80;
  static constexpr int kIconFileSize = 256;

  std::int32_t Key = 0;      // virtual key: 0xC0..0xCE application keys, 0x25..0x28 cursor keys, 0x0D Enter
  std::int32_t HotKey = -1;  // id of the registered hot key (1..15), -1 none
  WCHAR Name[kNameSize] = {};
  std::int32_t Action = 0;  // bound action code, 0 none
  WCHAR IconFile[kIconFileSize] = {};
  std::int32_t IconIndex = -1;
  std::int32_t Image = 0;  // the key's picture in the key-binding dialog

  // Key 0, no hot key, no name, no action, no icon.
  void Clear() { *this = HardKeyRecord{}; }
};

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
  // Registers the bound application keys as hot keys of the window, and
  // gives back those no longer bound; 0.
  virtual int RegisterAll(HWND /*window*/) { return 0; }
  // Gives back every hot key the table registered with the window; 0.
  virtual int UnregisterAll(HWND /*window*/) { return 0; }
  // The first record of the key, or none.
  virtual const HardKeyRecord* Find(int /*key*/) { return nullptr; }
  // The switch "HardKeyOnOff": 0 while no key runs anything.
  virtual int IsEnabled() { return 0; }
};
