/*
 * Fills three slots of the engine's factory table with functions that each make a new interface
 * object and pass its ownership to the caller as a base-class pointer, without using the engine
 * argument.
 */
#include "ui/ui_factories.h"

#include <memory>

#include "mapdata/engine_factories.h"
#include "ui/button_panel.h"
#include "ui/keyboard_state.h"
#include "ui/panel_list.h"

namespace {

std::unique_ptr<PanelListBase> MakePanelList(MapEngine* /*engine*/) { return std::make_unique<PanelList>(); }

std::unique_ptr<ButtonPanelArrayBase> MakeButtons(MapEngine* /*engine*/) {
  return std::make_unique<ButtonPanelArray>();
}

std::unique_ptr<KeyboardStateBase> MakeKeyboardState(MapEngine* /*engine*/) {
  return std::make_unique<KeyboardState>();
}

}  // namespace

void InstallUiFactories(EngineFactories* factories) {
  // With no table, nothing is installed.
  if (factories == nullptr) return;
  factories->panelList = &MakePanelList;
  factories->buttons = &MakeButtons;
  factories->keyboard = &MakeKeyboardState;
}
