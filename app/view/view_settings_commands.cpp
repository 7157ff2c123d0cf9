// The settings commands of the view: the automatic scale's dialog, the
// map's background colour and the start-menu shortcuts.
#include <cstring>

#include "app/view/quor_view.h"
#include "dialogkit/common_dialogs.h"
#include "gps/gps_receiver_base.h"
#include "mapdata/map_engine.h"
#include "platform/os/files.h"
#include "platform/os/module.h"
#include "platform/shell/shell.h"
#include "platform/text/wstr.h"
#include "render/map_renderer_base.h"
#include "ui/dialogs/auto_scale_dialog.h"

namespace {

constexpr const WCHAR* kShortcutName = u"Fellwayrover.lnk";

// Deletes the file at folder + name and writes a shortcut to target there.
void WriteShortcut(const std::u16string& folder, const std::u16string& target) {
  const std::u16string path = folder + kShortcutName;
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
  if (current <= 0xFFFFFF) colour = current;
  if (ChooseColour(&colour, this) != 0) return;
  engine->Renderer->SetBackColor(colour);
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
  if (length == 0 || length >= MAX_PATH) return;
  const std::u16string target = u"\"" + std::u16string(module) + u"\"";

  WCHAR folder[MAX_PATH] = {};
  if (SHGetSpecialFolderPath(nullptr, folder, CSIDL_PROGRAMS, TRUE)) WriteShortcut(std::u16string(folder) + u"\\", target);
  // The start menu itself: the Programs folder's parent.
  if (SHGetSpecialFolderPath(nullptr, folder, CSIDL_PROGRAMS, TRUE)) {
    std::u16string parent(folder);
    const std::size_t slash = parent.rfind(u'\\');
    if (slash != std::u16string::npos) WriteShortcut(parent.substr(0, slash + 1), target);
  }
}

void CQuorView::OnUpdateCreateShortcuts(CCmdUI* ui) {
  ui->Enable(GetEngine() != nullptr);
  ui->SetCheck(0);
}
