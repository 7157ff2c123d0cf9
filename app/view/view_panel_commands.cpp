// The view's commands that open the panels' settings and the hardware-key
// bindings.
#include <iterator>

#include "app/view/quor_view.h"
#include "mapdata/map_engine.h"
#include "platform/fw/cmd_target.h"
#include "res/command_ids.h"
#include "ui/dialogs/hard_keys_dialog.h"
#include "ui/dialogs/panel_setup_dialog.h"
#include "ui/hard_keys.h"
#include "ui/panel_list_base.h"

namespace {

struct PanelCommand {
  UINT command;
  int type;
};
// The pairs don't follow the names: kPanelZoom opens the setup of kPanelScaleBar, and
// kPanelScaleBar that of kPanelZoomSlider. Look a type up here instead of inferring it from the
// command.
constexpr PanelCommand kPanelCommands[] = {
    {cmd::kPanelZoom, kPanelScaleBar},     {cmd::kPanelScaleBar, kPanelZoomSlider}, {cmd::kPanelTurn, kPanelGuide},
    {cmd::kPanelGpsGauge, kPanelGpsGauge}, {cmd::kPanelHelp, kPanelTextLine},       {cmd::kPanelBookmark, kPanelArrow},
};

int PanelTypeOfCommand(UINT command) {
  for (const PanelCommand& c : kPanelCommands) {
    if (c.command == command) return c.type;
  }
  return 0;
}

// The first panel of the command's type, none without it or without a
// dialog for it.
ScreenPanelBase* PanelOfCommand(MapEngine* engine, UINT command) {
  const int type = PanelTypeOfCommand(command);
  if (engine == nullptr || engine->Panels == nullptr || DlgPanelSetup::TemplateOf(type) == 0) return nullptr;
  return engine->Panels->Find(type, 0);
}

// The engine holds the table by its base type, but the dialog copies a HardKeyTable. A table of
// another type gives null, which disables the command.
HardKeyTable* KeyTable(MapEngine* engine) {
  return engine != nullptr ? dynamic_cast<HardKeyTable*>(engine->HardKeys.get()) : nullptr;
}

}  // namespace

void CQuorView::OnPanelSetup(UINT id) {
  ScreenPanelBase* panel = PanelOfCommand(GetEngine(), id);
  if (panel == nullptr) return;
  INT_PTR result = IDCANCEL;
  {
    DlgPanelSetup dialog(DlgPanelSetup::TemplateOf(panel->Type), panel, this);
    // Only an arrow panel has its target edited. The dialog works on a copy, written back after
    // OK, so cancelling leaves the panel's target as it was.
    PanelTarget* target = panel->Type == kPanelArrow ? panel->GetTarget() : nullptr;
    if (target != nullptr) {
      dialog.Host = this;
      dialog.Target = *target;
    }
    result = dialog.DoModal();
    if (result == IDOK && target != nullptr) *target = dialog.Target;
  }
  if (result == IDOK) RedrawNow();
  Invalidate();
}

void CQuorView::OnUpdatePanelSetup(CCmdUI* ui) {
  // The same lookup as in OnPanelSetup, so a command is enabled exactly when its handler would
  // find a panel to set up.
  ui->Enable(PanelOfCommand(GetEngine(), ui->m_nID) != nullptr);
  ui->SetCheck(0);
}

void CQuorView::OnHardKeys() {
  MapEngine* engine = GetEngine();
  HardKeyTable* keys = KeyTable(engine);
  if (keys == nullptr) return;
  {
    DlgHardKeys dialog(this);
    // The dialog edits its own copy of the bindings; the engine's table changes only on OK.
    dialog.Keys.Assign(keys);
    if (dialog.DoModal() == IDOK) {
      keys->Assign(&dialog.Keys);
      // Registers the new bindings at once; otherwise they would wait for the view's next
      // activation.
      if (m_hWnd != nullptr) keys->RegisterAll(m_hWnd);
    }
  }
  Invalidate();
}

void CQuorView::OnUpdateHardKeys(CCmdUI* ui) {
  ui->Enable(KeyTable(GetEngine()) != nullptr);
  ui->SetCheck(0);
}
