// Window handles: slots with generations (a stale handle finds nothing),
// the platform's flag bit, and proxies of other processes' windows.
#include <memory>

#include "platform/wm/window_internal.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

namespace {

// Turns window handles into slot lookups. A handle packs a slot index and a 12-bit generation;
// Decode takes it apart, and GetAny compares the generation with the slot's current one. Get goes
// through GetAny and also rejects proxies of remote windows. Callers that may hold a flagged
// handle clear the bit with StripForm first, because Decode refuses a handle with any of its low
// four bits set.
constexpr std::uintptr_t kHandleShift = 4;  // bit 0 stays free for the platform's flag
constexpr std::uint32_t kIndexBits = 20;

// Storing index plus one keeps the low field nonzero, so no slot yields a null handle: index 0
// with generation 1 gives 0x100001 << 4 = 0x1000010.
HWND MakeHandle(std::uint32_t index, std::uint32_t generation) {
  std::uintptr_t v = ((static_cast<std::uintptr_t>(generation & 0xFFF) << kIndexBits) | (index + 1)) << kHandleShift;
  return reinterpret_cast<HWND>(v);
}

bool Decode(HWND hwnd, std::uint32_t* index, std::uint32_t* generation) {
  std::uintptr_t v = reinterpret_cast<std::uintptr_t>(hwnd);
  if (v == 0 || (v & ((1u << kHandleShift) - 1)) != 0) return false;
  v >>= kHandleShift;
  std::uintptr_t i = v & ((1u << kIndexBits) - 1);
  if (i == 0) return false;
  *index = static_cast<std::uint32_t>(i - 1);
  *generation = static_cast<std::uint32_t>((v >> kIndexBits) & 0xFFF);
  return true;
}

}  // namespace

HWND NewSlot(std::unique_ptr<Window> w) {
  State& s = St();
  std::uint32_t index;
  if (!s.freeSlots.empty()) {
    index = s.freeSlots.back();
    s.freeSlots.pop_back();
  } else {
    // Decode reads 20 bits for index plus one, so the slot count is capped to keep that sum from
    // spilling into the generation.
    if (s.slots.size() >= (1u << kIndexBits) - 2) return nullptr;
    index = static_cast<std::uint32_t>(s.slots.size());
    s.slots.emplace_back();
    s.generations.push_back(1);
  }
  HWND h = MakeHandle(index, s.generations[index]);
  w->handle = h;
  s.slots[index] = std::move(w);
  return h;
}

Window* Get(HWND hwnd) {
  Window* w = GetAny(hwnd);
  if (w == nullptr || w->remote) return nullptr;
  return w;
}

Window* GetAny(HWND hwnd) {
  std::uint32_t index, generation;
  if (!Decode(hwnd, &index, &generation)) return nullptr;
  State& s = St();
  if (index >= s.slots.size() || !s.slots[index]) return nullptr;
  if ((s.generations[index] & 0xFFF) != generation) return nullptr;
  return s.slots[index].get();
}

HWND StripForm(HWND hwnd) {
  if (hwnd == HWND_BROADCAST) return hwnd;
  return reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(hwnd) & ~static_cast<std::uintptr_t>(1));
}

void FreeWindowSlot(HWND hwnd) {
  std::uint32_t index, generation;
  if (!Decode(hwnd, &index, &generation)) return;
  State& s = St();
  if (index >= s.slots.size()) return;
  s.slots[index].reset();
  // The new generation makes outstanding handles to this slot stale; it runs from 1 to 4095 and
  // skips 0 on the wrap.
  s.generations[index] = (s.generations[index] + 1) & 0xFFF;
  if (s.generations[index] == 0) s.generations[index] = 1;
  s.freeSlots.push_back(index);
}

HWND NewRemoteProxy(int pid, std::uint64_t handle, const std::u16string& cls) {
  State& s = St();
  // A window already known by process and remote handle keeps its proxy, so asking again returns
  // the same local handle.
  for (auto& w : s.slots) {
    if (w && w->remote && w->remotePid == pid && w->remoteHandle == handle) return w->handle;
  }
  auto w = std::make_unique<Window>();
  w->remote = true;
  w->remotePid = pid;
  w->remoteHandle = handle;
  w->remoteClass = cls;
  return NewSlot(std::move(w));
}

}  // namespace wm::detail
