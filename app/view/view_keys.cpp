// Keys of the view: a released key runs the action bound to it in the
// hardware-key table; the bound application keys are hot keys of the view
// while it is active. A hot key's press (WM_HOTKEY) runs nothing.
#include "app/view/quor_view.h"
#include "mapdata/map_engine.h"
#include "ui/hard_keys_base.h"

void CQuorView::RunKeyAction(UINT key, UINT /*repeat*/, UINT flags) {
  // A real release always carries its transition flags.
  if (flags == 0) return;
  MapEngine* engine = GetEngine();
  HardKeyTableBase* keys = engine != nullptr ? engine->HardKeys.get() : nullptr;
  if (keys == nullptr || keys->IsEnabled() == 0) return;
  if (const HardKeyRecord* record = keys->Find(static_cast<int>(key))) RunAction(record->Action, nullptr);
}

void CQuorView::OnKeyUp(UINT vk, UINT repeat, UINT flags) {
  ScrollXY::OnKeyUp(vk, repeat, flags);
  RunKeyAction(vk, repeat, flags);
}

void CQuorView::RegisterHotKeys() {
  MapEngine* engine = GetEngine();
  if (engine != nullptr && engine->HardKeys != nullptr && m_hWnd != nullptr) engine->HardKeys->RegisterAll(m_hWnd);
}

void CQuorView::UnregisterHotKeys() {
  MapEngine* engine = GetEngine();
  if (engine != nullptr && engine->HardKeys != nullptr && m_hWnd != nullptr) engine->HardKeys->UnregisterAll(m_hWnd);
}

void CQuorView::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  ScrollXY::OnActivate(state, other, minimized);
  if (state == WA_ACTIVE || state == WA_CLICKACTIVE) {
    RegisterHotKeys();
    Invalidate();
  }
}
