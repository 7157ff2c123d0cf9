/*
 * Hands out opaque numbers for shared kernel objects and turns them back into the objects.
 * Inserting takes a freed slot or appends one, and the number packs the slot's index with its
 * generation. Lookup and removal unpack it and compare generations, so an old number for a reused
 * slot finds nothing. One mutex guards the table; close notifications run after it is released.
 */
#include "platform/os/handle_table.h"

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/os/error.h"
#include "platform/os/handles.h"

namespace {

// Index, generation and the two low zero bits take 24 + 16 + 2 = 42 bits, so a pointer has to be
// 64 bits wide.
constexpr std::uintptr_t kIndexBits = 24;
constexpr std::uintptr_t kIndexMask = (std::uintptr_t{1} << kIndexBits) - 1;
constexpr std::uintptr_t kGenerationMask = 0xFFFF;

struct Slot {
  std::shared_ptr<KernelObject> object;
  std::uint32_t generation = 1;
};

struct Table {
  std::mutex lock;
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free;
};

Table& TheTable() {
  static Table* table = new Table;  // outlives every static destructor
  return *table;
}

// value = ((generation << 24) | (index + 1)) << 2: never null, never all ones.
HANDLE Encode(std::uint32_t index, std::uint32_t generation) {
  // Example: index 0 with generation 1 gives 0x1000001, shifted to 0x4000004.
  std::uintptr_t v = ((static_cast<std::uintptr_t>(generation & kGenerationMask) << kIndexBits) |
                      (static_cast<std::uintptr_t>(index) + 1))
                     << 2;
  return reinterpret_cast<HANDLE>(v);
}

bool Decode(HANDLE handle, std::uint32_t* index, std::uint32_t* generation) {
  std::uintptr_t v = reinterpret_cast<std::uintptr_t>(handle);
  // Tested before the shift, which would drop the two low bits. An all-ones value is refused here.
  if (v == 0 || (v & 3) != 0) return false;
  v >>= 2;
  std::uintptr_t i = v & kIndexMask;
  std::uintptr_t g = v >> kIndexBits;
  if (i == 0 || g > kGenerationMask) return false;
  *index = static_cast<std::uint32_t>(i - 1);
  *generation = static_cast<std::uint32_t>(g);
  return true;
}

}  // namespace

HANDLE InsertHandle(std::shared_ptr<KernelObject> object) {
  if (!object) return nullptr;
  Table& t = TheTable();
  std::lock_guard<std::mutex> guard(t.lock);
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    // Keeps index + 1 below the all-ones value of its 24 bits.
    if (t.slots.size() >= kIndexMask - 1) return nullptr;
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  Slot& s = t.slots[index];
  s.object = std::move(object);
  return Encode(index, s.generation);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
  std::uint32_t index, generation;
  if (!Decode(handle, &index, &generation)) return nullptr;
  Table& t = TheTable();
  std::lock_guard<std::mutex> guard(t.lock);
  if (index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[index];
  if ((s.generation & kGenerationMask) != generation) return nullptr;
  // A free slot holds an empty pointer, so even a number with the right generation yields null.
  return s.object;
}

std::shared_ptr<KernelObject> RemoveHandle(HANDLE handle) {
  std::uint32_t index, generation;
  if (!Decode(handle, &index, &generation)) return nullptr;
  Table& t = TheTable();
  std::shared_ptr<KernelObject> object;
  {
    std::lock_guard<std::mutex> guard(t.lock);
    if (index >= t.slots.size()) return nullptr;
    Slot& s = t.slots[index];
    if ((s.generation & kGenerationMask) != generation || !s.object) return nullptr;
    object = std::move(s.object);
    s.object.reset();
    // Raising the generation makes remaining copies of the handle stale before the slot is offered
    // for reuse. After 0xFFFF it continues at 1, skipping 0.
    s.generation = (s.generation + 1) & kGenerationMask;
    if (s.generation == 0) s.generation = 1;
    t.free.push_back(index);
  }
  return object;
}

// Of two threads closing the same handle, one gets the object and the other gets the error.
// OnClose runs when the handle can no longer be looked up and the table lock is free.
BOOL CloseHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> object = RemoveHandle(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->OnClose();
  return TRUE;
}
