/*
 * Looks up templates by id from two sources. Toolbars come from a map filled by
 * RegisterToolbarTemplates and guarded by a mutex in each function that touches it; dialogs and
 * accelerator tables come from the program's resource items.
 */
#include "platform/fw/templates.h"

#include <mutex>
#include <unordered_map>

#include "platform/text/resources.h"

namespace {

struct Toolbars {
  std::mutex lock;
  std::unordered_map<int, const ToolbarTemplate*> byId;
};

Toolbars& GetToolbars() {
  // Made on first use, so tables can be registered even during static initialization.
  static Toolbars toolbars;
  return toolbars;
}

}  // namespace

void RegisterToolbarTemplates(const ToolbarResource* items, std::size_t count) {
  if (items == nullptr) return;
  Toolbars& t = GetToolbars();
  std::lock_guard<std::mutex> guard(t.lock);
  for (std::size_t i = 0; i < count; ++i) {
    // Only the pointer is stored, which is why the toolbar templates must stay in place.
    if (items[i].toolbar != nullptr) t.byId[items[i].id] = items[i].toolbar;
  }
}

void ClearToolbarTemplates() {
  Toolbars& t = GetToolbars();
  std::lock_guard<std::mutex> guard(t.lock);
  t.byId.clear();
}

const ToolbarTemplate* FindToolbarTemplate(int id) {
  Toolbars& t = GetToolbars();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.byId.find(id);
  return it != t.byId.end() ? it->second : nullptr;
}

const DialogTemplate* FindDialogTemplate(int id) {
  const ResourceItem* item = FindResourceItem(ResKind::Dialog, id);
  // The item's data is untyped, so its size is compared with the template's before the cast.
  if (item == nullptr || item->data == nullptr || item->size != sizeof(DialogTemplate)) return nullptr;
  return static_cast<const DialogTemplate*>(item->data);
}

const AcceleratorTable* FindAcceleratorTable(int id) {
  const ResourceItem* item = FindResourceItem(ResKind::Accel, id);
  if (item == nullptr || item->data == nullptr || item->size != sizeof(AcceleratorTable)) return nullptr;
  return static_cast<const AcceleratorTable*>(item->data);
}
