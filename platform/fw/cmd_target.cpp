/*
 * Routes a command id and code to a member function, and lets the same tables decide how the
 * command looks. DoUpdate passes its CCmdUI to OnCmdMsg, and the handler answers through Enable,
 * SetCheck or SetText, whose Apply hooks change the menu item. QueryCommandState does this with a
 * scratch CCmdUI that has no menu, so only the recorded state changes.
 */
#include "platform/fw/cmd_target.h"

#include "platform/fw/menu.h"
#include "platform/wm/winuser.h"

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // The object's own table comes before its base tables, so the first fitting entry wins. An entry
  // without the needed handler is skipped, which lets a later or base entry serve the id.
  for (const CommandTable* t = GetCommandTable(); t != nullptr; t = t->base) {
    for (std::size_t i = 0; i < t->count; ++i) {
      const CommandEntry& e = t->entries[i];
      if (id < e.first || id > e.last) continue;
      if (code == CN_UPDATE_COMMAND_UI) {
        if (e.update == nullptr) continue;
        if (handlerInfo != nullptr) {
          handlerInfo->pTarget = this;
          return TRUE;
        }
        (this->*e.update)(static_cast<CCmdUI*>(extra));
        return TRUE;
      }
      if (e.code != code || (e.execute == nullptr && e.executeId == nullptr && e.notify == nullptr)) continue;
      if (handlerInfo != nullptr) {
        handlerInfo->pTarget = this;
        return TRUE;
      }
      if (e.notify != nullptr) {
        const auto* info = static_cast<const NotifyInfo*>(extra);
        if (info == nullptr) continue;
        (this->*e.notify)(info->header, info->result);
      } else if (e.execute != nullptr) {
        (this->*e.execute)();
      } else {
        (this->*e.executeId)(id);
      }
      return TRUE;
    }
  }
  return FALSE;
}

void CCmdUI::Enable(BOOL on) {
  // Set even if the state stays the same, as it tells DoUpdate that the handler decided.
  m_bEnableChanged = TRUE;
  m_bEnabled = on ? TRUE : FALSE;
  ApplyEnable(m_bEnabled);
}

void CCmdUI::SetCheck(int check) {
  m_nCheck = check;
  ApplyCheck(check);
}

void CCmdUI::SetText(LPCWSTR text) { ApplyText(text); }

void CCmdUI::ApplyEnable(BOOL on) {
  if (m_pMenu == nullptr) return;
  // A submenu's item and a plain item are both addressed by position.
  m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}

void CCmdUI::ApplyCheck(int check) {
  if (m_pMenu == nullptr || m_pSubMenu != nullptr) return;
  m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check != 0 ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::ApplyText(LPCWSTR text) {
  if (m_pMenu == nullptr || m_pSubMenu != nullptr || text == nullptr) return;
  // ModifyMenu replaces the flags along with the text, so the grey and check bits are read first
  // and carried over.
  const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
  if (state == static_cast<UINT>(-1)) return;
  m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), m_nID,
                      text);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  if (target == nullptr) return FALSE;
  m_bEnableChanged = FALSE;
  const BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  // A handler that only called SetCheck leaves the flag clear. The probe then decides: enabled if
  // an execute handler exists, greyed if not.
  if (disableIfNoHandler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{nullptr};
    const BOOL hasHandler = target->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(hasHandler);
  }
  return handled;
}

BOOL QueryCommandState(CCmdTarget* target, UINT id, BOOL* enabled, int* checked, BOOL disableIfNoHandler) {
  CCmdUI ui;
  ui.m_nID = id;
  BOOL any = FALSE;
  if (target != nullptr) {
    any = ui.DoUpdate(target, disableIfNoHandler);
    // A command with an execute handler but no update handler still counts as found.
    if (!any) {
      AFX_CMDHANDLERINFO info{nullptr};
      any = target->OnCmdMsg(id, CN_COMMAND, &ui, &info);
    }
  } else {
    ui.m_bEnabled = FALSE;
  }
  if (enabled != nullptr) *enabled = ui.m_bEnabled;
  if (checked != nullptr) *checked = ui.m_nCheck;
  return any;
}
