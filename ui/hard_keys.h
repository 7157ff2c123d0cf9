// The engine's table of hardware-key bindings: the fifteen application keys
// the platform registry names ("\SOFTWARE\Microsoft\Shell\Keys\40C0" ..
// "40CE", values "Name" and "Icon"), then the four cursor keys and Enter,
// each bound to an action by "HardKey%04X"; "HardKeyOnOff" switches them
// all. The bound application keys are hot keys 1..15 of the map view.
#pragma once

#include <memory>

#include "ui/hard_keys_base.h"

class HardKeyTable : public HardKeyTableBase {
 public:
  static constexpr int kApplicationKeys = 15;
  static constexpr int kFirstApplicationKey = 0xC0;

  HardKeyTable() = default;
  HardKeyTable(const HardKeyTable&) = delete;
  HardKeyTable& operator=(const HardKeyTable&) = delete;

  // Frees the records; count and capacity 0, growth step 5.
  void Clear() override;
  // The owner's bindings: the switch, a record per application key the
  // registry names, the five cursor and Enter records. A stored action that
  // may not be bound loads as 0; a missing key is added with its default.
  // -1 without owner or settings or when the records cannot be had, else 0.
  int Load(MapEngine* engine) override;
  // "HardKeyOnOff" and every record's "HardKey%04X"; -1 without owner or
  // settings, else 0.
  int Save(MapEngine* engine) override;
  int RegisterAll(HWND window) override;
  int UnregisterAll(HWND window) override;
  const HardKeyRecord* Find(int key) override;
  int IsEnabled() override { return Enabled; }

  // A copy of the other table's records, its switch, and its owner when this
  // table has none; -1 without the other table, else 0.
  int Assign(const HardKeyTable* other);
  // Appends a copy of the record (a cleared one for none), growing by the
  // growth step; 1 when memory runs out (nothing added), else 0.
  int Add(const HardKeyRecord* record);
  // Clears the table and makes room for n records with the growth step; 1
  // when memory runs out, else 0.
  int Reserve(int n, int step);
  // Room for growth-step more records; 1 for a step below 1 or without
  // memory.
  int Grow();

  int Count() const { return count_; }
  HardKeyRecord* At(int i) { return i >= 0 && i < count_ ? &records_[i] : nullptr; }
  const HardKeyRecord* At(int i) const { return i >= 0 && i < count_ ? &records_[i] : nullptr; }

  MapEngine* Owner = nullptr;
  std::int32_t Enabled = 1;

 private:
  std::unique_ptr<HardKeyRecord[]> records_;
  int count_ = 0;
  int capacity_ = 0;
  int step_ = 5;
};

// Splits a registry "Icon" value, "file,index": at the last comma after the
// first character the index (decimal) is cut off and the blanks before the
// comma are removed; a value without such a comma is the file, index -1.
void SplitIconValue(const WCHAR* value, WCHAR* file, int fileSize, std::int32_t* index);

// The default action of a key: 0xC1 zoom in, 0xC2 zoom out, 0xC3 the
// interface view, 0xC4 finish at a bookmark, the cursor keys move the map;
// 0 for any other.
int DefaultKeyAction(int key);
