#include "ui/ui_factories.h"

#include <memory>

#include "mapdata/engine_factories.h"
#include "ui/button_panel.h"
#include "ui/hard_keys.h"
#include "ui/keyboard_state.h"
#include "ui/panel_list.h"
#include "ui/panels.h"

namespace {

std::unique_ptr<PanelListBase> MakePanelList(MapEngine* /*engine*/) { return std::make_unique<PanelList>(); }

std::unique_ptr<ButtonPanelArrayBase> MakeButtons(MapEngine* /*engine*/) {
  return std::make_unique<ButtonPanelArray>();
}

std::unique_ptr<KeyboardStateBase> MakeKeyboardState(MapEngine* /*engine*/) {
  return std::make_unique<KeyboardState>();
}

std::unique_ptr<ScreenPanelBase> MakePanel(MapEngine* /*engine*/, int type) { return MakeScreenPanel(type); }

std::unique_ptr<HardKeyTableBase> MakeHardKeys(MapEngine* /*engine*/) { return std::make_unique<HardKeyTable>(); }

}  // namespace

void InstallUiFactories(EngineFactories* factories) {
  if (factories == nullptr) return;
  factories->panelList = &MakePanelList;
  factories->buttons = &MakeButtons;
  factories->keyboard = &MakeKeyboardState;
}

void InstallPanelAndKeyFactories(EngineFactories* factories) {
  if (factories == nullptr) return;
  factories->panel = &MakePanel;
  factories->hardKeys = &MakeHardKeys;
}
