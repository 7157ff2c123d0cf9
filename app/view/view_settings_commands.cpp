// The settings commands of the view: the automatic scale's dialog, the
// map's background colour and the start-menu shortcuts; and the commands
// that no menu, toolbar or accelerator sends.
#include <string>

#include "app/view/quor_view.h"
#include "dialogkit/common_dialogs.h"
#include "gps/gps_receiver_base.h"
#include "gps/route_guide_base.h"
#include "mapdata/map_engine.h"
#include "platform/os/files.h"
#include "platform/os/module.h"
#include "platform/shell/shell.h"
#include "render/map_buffer_base.h"
#include "render/map_renderer_base.h"
#include "routing/route_net_base.h"
#include "ui/dialogs/auto_scale_dialog.h"
#include "ui/panel_list_base.h"

namespace {

// Appended directly to a folder, which must therefore already end in a backslash.
constexpr const WCHAR* kShortcutName = u"Fellwayrover.lnk";

// Deletes the file at folder + name and writes a shortcut to target there.
void WriteShortcut(const std::u16string& folder, const std::u16string& target) {
  const std::u16string path = folder + kShortcutName;
  // MAX_PATH counts the terminating null, so 259 characters is the longest path accepted; a longer
  // one is skipped without a message.
  if (path.size() >= MAX_PATH) return;
  DeleteFileW(path.c_str());
  SHCreateShortcut(path.c_str(), target.c_str());
}

}  // namespace

void CQuorView::OnAutoScaleDialog() {
  GpsReceiverBase* gps = GetGpsReceiver();
  SpeedScaleTable* table = gps != nullptr ? gps->GetSpeedScale() : nullptr;
  if (table == nullptr) return;
  {
    DlgAutoScale dialog(this);
    // The dialog gets the receiver's own table by pointer, so the table has to be set before
    // DoModal. Any ending but OK skips the save and the rescaling below.
    dialog.Table = table;
    if (dialog.DoModal() != IDOK) return;
  }
  gps->SaveSettings();
  AutoScaleStep();
  Invalidate();
}

void CQuorView::OnUpdateAutoScaleDialog(CCmdUI* ui) {
  GpsReceiverBase* gps = GetGpsReceiver();
  ui->Enable(gps != nullptr && gps->GetSpeedScale() != nullptr);
  ui->SetCheck(0);
}

void CQuorView::OnBackgroundColour() {
  MapEngine* engine = GetEngine();
  if (engine == nullptr || engine->Renderer == nullptr) return;
  // White unless the renderer has a colour of its own.
  COLORREF colour = 0xFFFFFF;
  const COLORREF current = engine->Renderer->GetBackColor();
  // A plain RGB colour has a zero top byte. A larger value, such as CLR_INVALID, is no real
  // colour, and the dialog then starts from white.
  if (current <= 0xFFFFFF) colour = current;
  // A nonzero result means no colour was taken, and everything stays as it was.
  if (ChooseColour(&colour, this) != 0) return;
  engine->Renderer->SetBackColor(colour);
  // A whole-map buffer is drawn again on the new colour too.
  if (engine->ImageCache.BufferRenderer != nullptr) engine->ImageCache.BufferRenderer->SetBackColor(colour);
  if (engine->ImageCache.Buffer != nullptr) engine->ImageCache.Buffer->SetBackground(colour);
  // Invalidated only after the renderer and the buffer have the new colour, so that the redraw
  // below cannot reuse an image with the old one.
  engine->InvalidateMapBuffer();
  engine->InvalidateRendererWindow();
  RedrawNow();
}

void CQuorView::OnUpdateBackgroundColour(CCmdUI* ui) {
  MapEngine* engine = GetEngine();
  ui->Enable(engine != nullptr && engine->Renderer != nullptr);
  ui->SetCheck(0);
}

void CQuorView::CreateShortcuts() {
  if (GetEngine() == nullptr) return;
  WCHAR module[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
  // A length equal to MAX_PATH means that the module path was cut short, and a shortcut to it
  // would lead nowhere.
  if (length == 0 || length >= MAX_PATH) return;
  std::u16string target;
  target.reserve(length + 2);
  // The quotes keep a path with spaces together as one program name; the reserve above leaves room
  // for both.
  target.push_back(u'"');
  target.append(module, length);
  target.push_back(u'"');

  WCHAR folder[MAX_PATH] = {};
  // The last argument has the folder created if it does not exist. The folder comes without a
  // closing backslash, so one is added for WriteShortcut.
  if (SHGetSpecialFolderPath(nullptr, folder, CSIDL_PROGRAMS, TRUE)) WriteShortcut(std::u16string(folder) + u"\\", target);
  // The start menu itself: the Programs folder's parent.
  if (SHGetSpecialFolderPath(nullptr, folder, CSIDL_PROGRAMS, TRUE)) {
    std::u16string parent(folder);
    const std::size_t slash = parent.rfind(u'\\');
    // The cut keeps the backslash: "\Windows\Start Menu\Programs" becomes "\Windows\Start Menu\".
    // A path without a backslash has no parent here and gets no second shortcut.
    if (slash != std::u16string::npos) WriteShortcut(parent.substr(0, slash + 1), target);
  }
}

void CQuorView::OnUpdateCreateShortcuts(CCmdUI* ui) {
  ui->Enable(GetEngine() != nullptr);
  ui->SetCheck(0);
}

// ---------------------------------------------------------------------------
// The commands no menu sends

void CQuorView::OnPlanRouteCommand() {
  PlanRoute(1, nullptr);
  Invalidate();
  // Paints at once instead of waiting for the message queue to run empty.
  UpdateWindow();
}

void CQuorView::OnMoveMapTapMode() {
  // The old mode must be saved before it is overwritten. Running the command twice leaves
  // kTapMoveMap in both fields.
  ModeBak = Mode;
  Mode = kTapMoveMap;
  MapEngine* engine = GetEngine();
  if (engine != nullptr && engine->Routes != nullptr) engine->Routes->SetShowNet(0);
  RedrawNow();
}

void CQuorView::OnVoiceSwitch() {
  MapEngine* engine = GetEngine();
  RouteGuideBase* guide = engine != nullptr ? engine->Guide.get() : nullptr;
  // Any nonzero state counts as on, so the new state is strictly 0 or 1.
  if (guide != nullptr) guide->SetVoiceSwitch(guide->GetVoiceSwitch() != 0 ? 0 : 1);
}

void CQuorView::OnReplanSwitch() {
  MapEngine* engine = GetEngine();
  RouteGuideBase* guide = engine != nullptr ? engine->Guide.get() : nullptr;
  if (guide != nullptr) guide->SetReplanSwitch(guide->GetReplanSwitch() != 0 ? 0 : 1);
}

// A toggle: in full screen it only leaves it, and the panel page is shown on the way in alone.
void CQuorView::OnAutoPanel() {
  if (FullScreen != 0) {
    SetFullScreen(0);
    FullScreen = 0;
    return;
  }
  ShowPanelPage(-1, 0, 1);
  SetFullScreen(1);
  FullScreen = 1;
}

void CQuorView::OnExportRouteNet() {
  if (MapEngine* engine = GetEngine()) engine->ExportRouteNet();
}
