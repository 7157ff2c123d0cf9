// The interface view (command 32886, action 45) over the view's screen
// modes, and the soft buttons (the interface view's "Настройка кнопок...",
// command 32885) on a copy of the engine's buttons.
#include <memory>

#include "app/view/quor_view.h"
#include "core/fileutil.h"
#include "mapdata/map_engine.h"
#include "platform/fw/cmd_target.h"
#include "platform/wm/winuser.h"
#include "render/map_renderer_base.h"
#include "ui/button_panel.h"
#include "ui/dialogs/interface_dialog.h"
#include "ui/dialogs/soft_buttons_dialog.h"
#include "ui/panel_list_base.h"

namespace {

// The renderer's icon table, none without the renderer or its table.
IconTable* IconsOf(MapEngine* engine) {
  return engine != nullptr && engine->Renderer != nullptr ? engine->Renderer->GetIconTable() : nullptr;
}

// The window the soft buttons' dialog belongs to: a dialog open over the
// view's frame (the interface view, when it runs the soft buttons), else the
// view. Owned by that dialog, it hands the activation back to it, not to
// the frame under it, when it ends.
CWnd* SoftButtonsParent(CWnd* view) {
  HWND frame = view->GetSafeHwnd();
  while (frame != nullptr && (::GetWindowLongW(frame, GWL_STYLE) & WS_CHILD) != 0 && ::GetParent(frame) != nullptr) {
    frame = ::GetParent(frame);
  }
  HWND active = ::GetActiveWindow();
  if (frame != nullptr && active != nullptr && active != frame && ::GetWindow(active, GW_OWNER) == frame) {
    return CWnd::FromHandle(active);
  }
  return view;
}

}  // namespace

void CQuorView::OnViewDialog() {
  MapEngine* engine = GetEngine();
  if (engine == nullptr || engine->Panels == nullptr) return;
  const int orientation = IsLandscape();
  {
    DlgInterface dialog(this);
    CaptureScreenMode(orientation);
    ScreenModesFromPanels(orientation);
    dialog.Modes.Assign(ScreenModes);
    dialog.Host = this;
    if (dialog.DoModal() != IDOK) {
      Invalidate();
      return;
    }
    ScreenModes.Assign(dialog.Modes);
  }
  PanelsFromScreenModes(orientation);
  ApplyScreenMode(PanelListBase::kOtherPanels);
}

void CQuorView::OnUpdateViewDialog(CCmdUI* ui) {
  ui->Enable(GetEngine() != nullptr);
  ui->SetCheck(0);
}

void CQuorView::EditSoftButtons(int notify) {
  auto working = std::make_unique<ButtonPanelArray>();
  MapEngine* engine = GetEngine();
  if (engine == nullptr || engine->Buttons == nullptr || engine->Panels == nullptr) return;
  ButtonPanelArray::CopyFrom(working.get(), engine->Buttons.get());
  IconTable* icons = IconsOf(engine);
  if (icons == nullptr) return;
  DlgSoftButtons dialog(working.get(), icons, engine->Panels->ButtonsMovable(), SoftButtonsParent(this));
  if (dialog.DoModal() != IDOK) return;
  ButtonPanelArray::CopyFrom(engine->Buttons.get(), working.get());
  engine->Panels->SetButtonsMove(dialog.Move);
  if (notify != 0) RedrawNow();
}

void CQuorView::OnSoftButtons() { EditSoftButtons(1); }

void CQuorView::OnUpdateSoftButtons(CCmdUI* ui) {
  MapEngine* engine = GetEngine();
  ui->Enable(engine != nullptr && engine->Buttons != nullptr && engine->Panels != nullptr && IconsOf(engine) != nullptr);
  ui->SetCheck(0);
}
