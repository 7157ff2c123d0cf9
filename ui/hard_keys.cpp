/*
 * Keeps the key bindings in a growable array and turns the application keys among them into system
 * hot keys. Load rebuilds the array from the platform registry and the engine's settings, and Save
 * writes the switch and the actions back under the same key names. RegisterAll reads the loaded
 * records and notes each hot key id in its record. UnregisterAll relies on those ids, so call it
 * before Clear, Load or Reserve drops the records.
 */
#include "ui/hard_keys.h"

#include <algorithm>
#include <new>

#include "core/registry.h"
#include "core/resstring.h"
#include "core/settings.h"
#include "mapdata/map_engine.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "platform/wm/winuser.h"
#include "res/strings_ui.h"
#include "ui/button_panel_base.h"

namespace {

constexpr int kRegistryValueSize = 1024;

// The records made after the application keys: key, name, default action.
struct FixedKey {
  int key;
  const TextEntry* name;
};

const FixedKey kFixedKeys[] = {
    {VK_LEFT, &txt::kKeyLeft}, {VK_RIGHT, &txt::kKeyRight},  {VK_UP, &txt::kKeyUp},
    {VK_DOWN, &txt::kKeyDown}, {VK_RETURN, &txt::kKeyEnter},
};

// Pads the key to four hex digits, so 0xC1 gives "HardKey00C1". LoadAction and Save both build the
// name here, which keeps reading and writing on the same setting.
void ActionKey(char* key, int size, int vk) { FormatText8(key, size, "HardKey%04X", vk); }

// The record's action from its key, the default written when missing; an
// action that may not be bound becomes 0.
void LoadAction(SettingsPair* pair, HardKeyRecord* record) {
  char key[32];
  ActionKey(key, sizeof key, record->Key);
  const int action = GetSettingInt(pair, key, DefaultKeyAction(record->Key), 1, kSettingsByKey);
  // Only the record gets the 0 here; the stored setting changes when Save next writes the record's
  // action.
  record->Action = IsBindableAction(action) ? action : 0;
}

bool IsApplicationKey(int key) {
  return key >= HardKeyTable::kFirstApplicationKey &&
         key < HardKeyTable::kFirstApplicationKey + HardKeyTable::kApplicationKeys;
}

}  // namespace

int DefaultKeyAction(int key) {
  switch (key) {
    case 0xC1:
      return 1;
    case 0xC2:
      return 2;
    case 0xC3:
      return 45;
    case 0xC4:
      return 17;
    case VK_LEFT:
      return 5;
    case VK_RIGHT:
      return 6;
    case VK_UP:
      return 3;
    case VK_DOWN:
      return 4;
    default:
      return 0;
  }
}

// Works on the copy in file, so value stays untouched and the result is cut to fileSize - 1
// characters. For "app.exe ,-101" the comma is found at 8, the index becomes -101, and clearing
// the comma and the blank at 7 leaves "app.exe".
void SplitIconValue(const WCHAR* value, WCHAR* file, int fileSize, std::int32_t* index) {
  if (index != nullptr) *index = -1;
  if (file == nullptr || fileSize < 1) return;
  lstrcpynW(file, value != nullptr ? value : u"", fileSize);
  // Searches backwards, so earlier commas stay part of the file name. An empty text starts at -1
  // and leaves through the check below.
  int comma = lstrlenW(file) - 1;
  while (comma > 0 && file[comma] != u',') --comma;
  if (comma < 1) return;  // no comma after the first character: the whole text
  if (index != nullptr) {
    std::int64_t n = 0;
    int i = comma + 1;
    while (file[i] == u' ') ++i;
    bool negative = false;
    if (file[i] == u'-') {
      negative = true;
      ++i;
    }
    // The limit on n stops after at most nine significant digits, so the value fits in 32 bits. No
    // digits after the comma gives index 0.
    for (; file[i] >= u'0' && file[i] <= u'9' && n < 100000000; ++i) n = n * 10 + (file[i] - u'0');
    *index = static_cast<std::int32_t>(negative ? -n : n);
  }
  file[comma] = 0;
  for (int i = comma - 1; i >= 0 && file[i] == u' '; --i) file[i] = 0;
}

void HardKeyTable::Clear() {
  records_.reset();
  count_ = 0;
  capacity_ = 0;
  step_ = 5;
}

// The old records go first, so a failed allocation leaves an empty table with growth step 5 rather
// than the old contents.
int HardKeyTable::Reserve(int n, int step) {
  Clear();
  if (n < 0) n = 0;
  records_.reset(new (std::nothrow) HardKeyRecord[static_cast<std::size_t>(n)]);
  if (records_ == nullptr) return 1;
  capacity_ = n;
  step_ = step;
  return 0;
}

// The new array is filled before it replaces the old one, so a failure leaves the table as it was.
// Success moves the records, and pointers obtained from Find or At are then no longer valid.
int HardKeyTable::Grow() {
  if (step_ < 1) return 1;
  const int capacity = count_ + step_;
  std::unique_ptr<HardKeyRecord[]> grown(new (std::nothrow) HardKeyRecord[static_cast<std::size_t>(capacity)]);
  if (grown == nullptr) return 1;
  std::copy(records_.get(), records_.get() + count_, grown.get());
  records_ = std::move(grown);
  capacity_ = capacity;
  return 0;
}

int HardKeyTable::Add(const HardKeyRecord* record) {
  if (count_ >= capacity_ && Grow() != 0) return 1;
  records_[count_] = record != nullptr ? *record : HardKeyRecord{};
  ++count_;
  return 0;
}

const HardKeyRecord* HardKeyTable::Find(int key) {
  for (int i = 0; i < count_; ++i) {
    if (records_[i].Key == key) return &records_[i];
  }
  return nullptr;
}

int HardKeyTable::Assign(const HardKeyTable* other) {
  if (other == nullptr) return -1;
  if (other == this) return 0;
  count_ = 0;
  // Storage is reserved only when this table has none; otherwise the old records are overwritten
  // in place and Add grows the array when it is full.
  if (capacity_ < 1 && other->capacity_ > 0 && Reserve(other->capacity_, other->capacity_) != 0) return 0;
  if (Owner == nullptr) Owner = other->Owner;
  Enabled = other->Enabled;
  for (int i = 0; i < other->count_; ++i) {
    if (Add(&other->records_[i]) != 0) break;
  }
  return 0;
}

int HardKeyTable::Load(MapEngine* engine) {
  Owner = engine;
  SettingsPair* pair = engine != nullptr ? engine->GetSettings() : nullptr;
  // Without settings the function returns before Reserve, so the present records stay. The 32
  // places exceed the 20 records added below (15 application keys and 5 fixed ones), so Add does
  // not have to grow here.
  if (pair == nullptr || Reserve(32, 32) != 0) return -1;
  Enabled = GetSettingInt(pair, "HardKeyOnOff", Enabled, 1, kSettingsByKey);

  for (int i = 0; i < kApplicationKeys; ++i) {
    WCHAR path[64];
    // The registry number and the key code run in step: i = 3 reads "40C3" and makes the record
    // for key 0xC3.
    swprintf(path, 64, u"\\SOFTWARE\\Microsoft\\Shell\\Keys\\%4X", 0x40C0 + i);
    // Longer values are cut: the name to 80 characters, the icon to 255.
    WCHAR value[kRegistryValueSize];
    HardKeyRecord record;
    // A key without a name gets no record, so a record's position says nothing about its key and
    // lookups must compare Key.
    if (RegReadValue(path, u"Name", value, kRegistryValueSize) != 0 || value[0] == 0) continue;
    lstrcpynW(record.Name, value, HardKeyRecord::kNameSize);
    record.Key = kFirstApplicationKey + i;
    if (RegReadValue(path, u"Icon", value, kRegistryValueSize) == 0 && value[0] != 0) {
      value[HardKeyRecord::kIconFileSize - 1] = 0;
      SplitIconValue(value, record.IconFile, HardKeyRecord::kIconFileSize, &record.IconIndex);
    }
    // Key must be set before this call, since both the setting's name and the default action come
    // from it.
    LoadAction(pair, &record);
    Add(&record);
  }
  for (const FixedKey& fixed : kFixedKeys) {
    HardKeyRecord record;
    record.Key = fixed.key;
    ResString name;
    name.Load(*fixed.name);
    lstrcpynW(record.Name, name.GetText(), HardKeyRecord::kNameSize);
    LoadAction(pair, &record);
    Add(&record);
  }
  return 0;
}

int HardKeyTable::Save(MapEngine* engine) {
  // The engine passed in counts only while the table has no owner; otherwise the owner's settings
  // are written.
  if (Owner == nullptr) Owner = engine;
  SettingsPair* pair = Owner != nullptr ? Owner->GetSettings() : nullptr;
  if (pair == nullptr) return -1;
  SetSettingInt(pair, "HardKeyOnOff", Enabled, kSettingsByKey);
  for (int i = 0; i < count_; ++i) {
    char key[32];
    ActionKey(key, sizeof key, records_[i].Key);
    SetSettingInt(pair, key, records_[i].Action, kSettingsByKey);
  }
  return 0;
}

// Can be called again after bindings or the switch change: bound keys are registered anew, and
// keys now unbound or switched off are released. Cursor keys and Enter lie outside the scanned
// range.
int HardKeyTable::RegisterAll(HWND window) {
  for (int i = 0; i < kApplicationKeys; ++i) {
    HardKeyRecord* record = nullptr;
    for (int r = 0; r < count_ && record == nullptr; ++r) {
      if (records_[r].Key == kFirstApplicationKey + i) record = &records_[r];
    }
    if (record == nullptr) continue;
    if (Enabled != 0 && record->Action != 0) {
      // Ids start at 1, so key 0xC3 (i = 3) gets id 4. The id is released first so that a repeated
      // call replaces the earlier registration.
      record->HotKey = i + 1;
      UnregisterHotKey(window, i + 1);
      RegisterHotKey(window, i + 1, MOD_WIN, static_cast<UINT>(kFirstApplicationKey + i));
    } else if (record->HotKey != -1) {
      UnregisterHotKey(window, record->HotKey);
      record->HotKey = -1;
    }
  }
  return 0;
}

// The window must be the one given to RegisterAll, because the system identifies a hot key by
// window and id together. Setting HotKey to -1 makes a second call do nothing.
int HardKeyTable::UnregisterAll(HWND window) {
  for (int r = 0; r < count_; ++r) {
    HardKeyRecord& record = records_[r];
    if (!IsApplicationKey(record.Key) || record.HotKey == -1) continue;
    UnregisterHotKey(window, record.HotKey);
    record.HotKey = -1;
  }
  return 0;
}
