/*
 * Answers name and icon queries from the action table. The getters share one range check, so a
 * code outside the table gives a blank name or icon 0 and never indexes past the end.
 */
#include "ui/actions.h"

#include "res/action_table.h"

namespace {

const res::ActionInfo* Find(int code) {
  if (code < 0 || code >= res::kActionCount) return nullptr;
  return &res::kActionTable[code];
}

}  // namespace

const WCHAR* GetActionName(ResString& text, int code) {
  const res::ActionInfo* action = Find(code);
  if (action == nullptr) {
    text.Load(0, u" ");
  } else {
    text.Load(action->NameId, action->Fallback);
  }
  return text.GetText();
}

int GetActionIconLarge(int code) {
  const res::ActionInfo* action = Find(code);
  return action != nullptr ? action->LargeIcon : 0;
}

int GetActionIconSmall(int code) {
  const res::ActionInfo* action = Find(code);
  return action != nullptr ? action->SmallIcon : 0;
}
