/*
 * Paints a command button, passes its taps to the host and fills the array that holds the buttons.
 * Each draw first asks the host for the action's state, so Stat is as fresh as the last paint.
 */
#include "ui/button_panel.h"

#include <cstdint>

#include "mapdata/maphost.h"
#include "render/map_renderer_base.h"
#include "render/screen_transform.h"
#include "ui/panel_settings.h"

namespace {

// The grey of a darkened button.
constexpr int kDarkGrey = 160;

}  // namespace

ButtonPanel::ButtonPanel() {
  PercentX = GetScreenPercentX();
  PercentY = GetScreenPercentY();
}

int ButtonPanel::Draw(CDC* dc, MapRendererBase* renderer, int, int, int, int, double, const RotatedTransform*) {
  if (Engine == nullptr || renderer == nullptr || dc == nullptr) return -1;
  if (Host != nullptr) {
    int enabled = 0, active = 0;
    if (Host->RunStateAction(Val, &enabled, &active) == 0) Stat = active != 0 ? 0 : 1;
  }
  // The sums are made in 64 bits because corner plus size can pass the 32-bit range: 2147483647 +
  // 32 is held at INT32_MAX instead of overflowing.
  const std::int64_t right = std::int64_t{X1} + DX;
  const std::int64_t bottom = std::int64_t{Y1} + DY;
  renderer->DrawIconButton(dc, Val, Stat, X1, Y1, right > INT32_MAX ? INT32_MAX : static_cast<int>(right),
                           bottom > INT32_MAX ? INT32_MAX : static_cast<int>(bottom), kDarkGrey);
  return 0;
}

// Returns 0 even when nothing was run.
int ButtonPanel::OnTap(CDC* dc, int, int) {
  if (Engine != nullptr && Host != nullptr && dc != nullptr) Host->RunAction(Val, this);
  return 0;
}

int ButtonPanel::PanelSettings(SettingsPair* settings, int read) { return ::PanelSettings(this, settings, read); }

int ButtonPanelArray::Add(const ButtonPanelBase& button) {
  ButtonPanel entry;
  const std::int32_t px = entry.PercentX;
  const std::int32_t py = entry.PercentY;
  // Assigns the base part only, so the entry remains a ButtonPanel whatever class the argument
  // has.
  static_cast<ButtonPanelBase&>(entry) = button;
  entry.PercentX = px;
  entry.PercentY = py;
  return buttons_.Add(entry);
}

void ButtonPanelArray::CopyFrom(ButtonPanelArrayBase* destination, ButtonPanelArrayBase* source) {
  // Copying an array onto itself must stop here, since Clear would empty the source before it is
  // read.
  if (destination == nullptr || source == nullptr || destination == source) return;
  destination->Clear();
  for (int i = 0; i < source->Count(); ++i) {
    const ButtonPanelBase* button = source->At(i);
    if (button == nullptr || destination->Add(*button) != 0) break;
  }
}
