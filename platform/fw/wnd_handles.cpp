// CWnd objects and their windows: the maps from handles to objects,
// attaching and subclassing.
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/fw/wnd.h"
#include "platform/fw/wnd_internal.h"

using fw::detail::SuperProcOf;

namespace {

// Every CWnd object that exists.
std::unordered_set<const CWnd*>& Live() {
  static std::unordered_set<const CWnd*> live;
  return live;
}

// Does not own the objects. Attach adds an entry; Detach and the destructor remove it.
std::unordered_map<HWND, CWnd*>& Permanent() {
  static std::unordered_map<HWND, CWnd*> map;
  return map;
}

// Owns the wrappers that FromHandle makes, until DeleteTempMap or an Attach of the same handle
// removes them.
std::unordered_map<HWND, std::unique_ptr<CWnd>>& Temporary() {
  static std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
  return map;
}

}  // namespace

CWnd::CWnd() { Live().insert(this); }

CWnd::~CWnd() {
  Live().erase(this);
  // A temporary wrapper does not own its window and must not destroy it.
  if (temporary_ || m_hWnd == nullptr) return;
  HWND h = m_hWnd;
  if (subclassed_ && IsWindow(h) && m_pfnSuper != nullptr) {
    SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  }
  // The entry goes before the window is destroyed, so the messages of that destruction no longer
  // reach this half-destroyed object. OnDestroy, OnNcDestroy and PostNcDestroy therefore do not
  // run on this path.
  auto it = Permanent().find(h);
  if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  m_hWnd = nullptr;
  if (IsWindow(h)) ::DestroyWindow(h);
}

// Compares the address without reading through it, so a pointer to a deleted object may be passed.
// A new object at the same address counts as live.
bool CWnd::IsLive(const CWnd* wnd) { return wnd != nullptr && Live().count(wnd) != 0; }

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  auto it = Permanent().find(hwnd);
  return it != Permanent().end() ? it->second : nullptr;
}

// The result may be a temporary wrapper, so don't keep it past the next DeleteTempMap.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  if (CWnd* w = FromHandlePermanent(hwnd)) return w;
  if (!::IsWindow(hwnd)) return nullptr;
  std::unique_ptr<CWnd>& slot = Temporary()[hwnd];
  if (!slot) {
    slot = std::make_unique<CWnd>();
    slot->temporary_ = true;
    slot->m_hWnd = hwnd;
  }
  return slot.get();
}

void CWnd::DeleteTempMap() {
  for (auto& [h, w] : Temporary()) w->m_hWnd = nullptr;
  Temporary().clear();
}

// Keeps the pairing one to one: fails if this object has a window or the handle has a permanent
// object.
BOOL CWnd::Attach(HWND hwnd) {
  if (hwnd == nullptr || m_hWnd != nullptr) return FALSE;
  if (FromHandlePermanent(hwnd) != nullptr) return FALSE;
  m_hWnd = hwnd;
  Permanent()[hwnd] = this;
  // A temporary wrapper made before would shadow nothing now.
  auto t = Temporary().find(hwnd);
  // Pointers to this wrapper that FromHandle gave out earlier end here.
  if (t != Temporary().end()) {
    t->second->m_hWnd = nullptr;
    Temporary().erase(t);
  }
  return TRUE;
}

// Leaves the window procedure alone; callers that need the old one back must restore it first, as
// subclassed_ is cleared here.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h != nullptr) {
    auto it = Permanent().find(h);
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hWnd = nullptr;
  subclassed_ = false;
  return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!::IsWindow(hwnd) || !Attach(hwnd)) return FALSE;
  const auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  // The window already routes through AfxWndProc. Storing that as m_pfnSuper would make default
  // processing call itself without end, so the class's own procedure is looked up, and subclassed_
  // stays false because there is nothing to restore.
  if (old == AfxWndProc) {
    m_pfnSuper = SuperProcOf(hwnd);
    return TRUE;
  }
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
  m_pfnSuper = old;
  subclassed_ = true;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (parent == nullptr || parent->m_hWnd == nullptr) return FALSE;
  HWND item = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  return item != nullptr && SubclassWindow(item);
}

// The window lives on and its handle goes back to the caller; null means there was none.
HWND CWnd::UnsubclassWindow() {
  if (m_hWnd == nullptr) return nullptr;
  if (subclassed_ && m_pfnSuper != nullptr) {
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  }
  m_pfnSuper = nullptr;
  return Detach();
}
