/*
 * Keeps accelerator tables behind handles and matches key messages against them. A handle is the
 * address of an AccelObject that the live map owns, while the loaded map only remembers which
 * handle a resource id last got. Destroying and translating look the handle up in live first, so
 * an unknown one gives FALSE and is not dereferenced.
 */
#include "platform/fw/accel.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace {

struct AccelObject {
  std::vector<ACCEL> entries;
  bool loaded = false;
  const AcceleratorTable* source = nullptr;  // the resource it was loaded from
};

struct Tables {
  std::unordered_map<HACCEL, std::unique_ptr<AccelObject>> live;
  std::unordered_map<int, HACCEL> loaded;
};

Tables& GetTables() {
  static Tables tables;
  return tables;
}

HACCEL Keep(std::unique_ptr<AccelObject> object) {
  // The address is read before the move empties the pointer. It stays valid as the map grows,
  // because the object itself does not move.
  HACCEL h = reinterpret_cast<HACCEL>(object.get());
  GetTables().live[h] = std::move(object);
  return h;
}

AccelObject* Find(HACCEL table) {
  auto& live = GetTables().live;
  auto it = live.find(table);
  return it != live.end() ? it->second.get() : nullptr;
}

bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name) {
  (void)instance;
  if (name == nullptr || !IS_INTRESOURCE(name)) return nullptr;
  const int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
  Tables& t = GetTables();
  const AcceleratorTable* table = FindAcceleratorTable(id);
  // A cached handle is reused only while its source is still the registered table. Otherwise a new
  // object takes over the id, and the old handle stays live for those who hold it.
  auto it = t.loaded.find(id);
  // The resource may have been registered anew since it was loaded.
  if (it != t.loaded.end() && Find(it->second) != nullptr && Find(it->second)->source == table) return it->second;
  if (table == nullptr || (table->entries == nullptr && table->count != 0)) return nullptr;
  auto object = std::make_unique<AccelObject>();
  object->entries.assign(table->entries, table->entries + table->count);
  object->loaded = true;
  object->source = table;
  HACCEL h = Keep(std::move(object));
  t.loaded[id] = h;
  return h;
}

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count) {
  if (entries == nullptr || count <= 0) return nullptr;
  auto object = std::make_unique<AccelObject>();
  object->entries.assign(entries, entries + count);
  return Keep(std::move(object));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  AccelObject* object = Find(table);
  if (object == nullptr) return FALSE;
  // A loaded table is shared by every load of its id, so it is kept, yet the call reports TRUE.
  if (!object->loaded) GetTables().live.erase(table);
  return TRUE;
}

int TranslateAcceleratorW(HWND hwnd, HACCEL table, const MSG* msg) {
  AccelObject* object = Find(table);
  if (object == nullptr || msg == nullptr || hwnd == nullptr) return FALSE;
  const UINT m = msg->message;
  const bool key = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
  const bool chr = m == WM_CHAR || m == WM_SYSCHAR;
  if (!key && !chr) return FALSE;
  const bool shift = Down(VK_SHIFT);
  const bool control = Down(VK_CONTROL);
  const bool alt = Down(VK_MENU) || m == WM_SYSKEYDOWN || m == WM_SYSCHAR;
  for (const ACCEL& a : object->entries) {
    bool match = false;
    // Virtual-key entries need the exact modifiers: Ctrl+Shift+N does not match an entry with
    // FCONTROL alone.
    if ((a.fVirt & FVIRTKEY) != 0) {
      match = key && a.key == static_cast<WORD>(msg->wParam) && ((a.fVirt & FSHIFT) != 0) == shift &&
              ((a.fVirt & FCONTROL) != 0) == control && ((a.fVirt & FALT) != 0) == alt;
    } else {
      // Shift and Ctrl are not compared, as they have already shaped the character.
      match = chr && a.key == static_cast<WORD>(msg->wParam) && ((a.fVirt & FALT) != 0) == alt;
    }
    if (match) {
      // For cmd 0xE140 wParam is 0x1E140. The handler may destroy this table, so no entry is read
      // after the send.
      SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
      return TRUE;
    }
  }
  return FALSE;
}
