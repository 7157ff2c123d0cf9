/*
 * Keeps one process-wide map from kind and id to resource items, filled by registration and read
 * by lookups under the same lock. The map holds pointers into the registered tables, not copies.
 * LoadStringW finds its item there and converts the UTF-8 text to UTF-16.
 */
#include "platform/text/resources.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/text/utf.h"

namespace {

struct Registry {
  std::mutex lock;
  // Key: kind in the high bits, id in the low 32.
  std::unordered_map<unsigned long long, const ResourceItem*> items;
};

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

unsigned long long KeyOf(ResKind kind, int id) {
  // Bitmap (1) with id 5 gives 0x100000005. The id goes through unsigned first, as a negative one
  // would otherwise spread its sign over the kind bits.
  return (static_cast<unsigned long long>(static_cast<unsigned>(kind)) << 32) | static_cast<unsigned>(id);
}

// The handle of the program's module: an address that is never a real object.
char g_moduleTag;

}  // namespace

void RegisterResources(const ResourceItem* items, std::size_t count) {
  if (items == nullptr) return;
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (std::size_t i = 0; i < count; ++i) {
    registry.items[KeyOf(items[i].kind, items[i].id)] = &items[i];
  }
}

void ClearResources() {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.items.clear();
}

const ResourceItem* FindResourceItem(ResKind kind, int id) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto it = registry.items.find(KeyOf(kind, id));
  return it == registry.items.end() ? nullptr : it->second;
}

HINSTANCE GetModuleHandleW(LPCWSTR name) {
  // Only the program itself is a module here.
  if (name != nullptr && name[0] != 0) return nullptr;
  return reinterpret_cast<HINSTANCE>(&g_moduleTag);
}

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buf, int max) {
  if (buf == nullptr || max <= 0) return 0;
  buf[0] = 0;
  if (module != nullptr && module != GetModuleHandleW(nullptr)) return 0;
  // A larger id would turn negative in the cast to int below.
  if (id > 0x7FFFFFFFu) return 0;
  const ResourceItem* item = FindResourceItem(ResKind::String, static_cast<int>(id));
  if (item == nullptr || item->data == nullptr || item->size == 0) return 0;
  const char* text = static_cast<const char*>(item->data);
  const void* nul = std::memchr(text, 0, item->size);
  // The text ends at the first zero byte, or at the item's size when there is none, so an
  // unterminated table entry is not read past its end.
  std::size_t length = nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : item->size;
  std::size_t n = Utf8ToUtf16(text, length, buf, static_cast<std::size_t>(max));
  return static_cast<int>(n);
}
