// The view's GPS commands and its help.
#include <string>

#include "app/view/quor_view.h"
#include "app/view/view_tick.h"
#include "core/settings.h"
#include "gps/gps_receiver_base.h"
#include "mapdata/map_engine.h"
#include "platform/fw/cmd_target.h"
#include "platform/os/files.h"
#include "platform/shell/shell.h"

void CQuorView::OnGpsOnOff() {
  // This is reset before the engine is checked, so it happens on every call.
  GpsReplanArmed = -1;
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return;
  GpsReceiverBase* gps = engine->Gps.get();
  if (gps != nullptr && gps->IsActive() != 0) {
    gps->Close();
  } else {
    GpsOn(GetGpsTickAccess(engine));
  }
  // The renderer's window is invalidated first because RedrawNow paints before it returns.
  engine->InvalidateRendererWindow();
  RedrawNow();
}

void CQuorView::OnUpdateGpsOnOff(CCmdUI* ui) {
  MapEngine* engine = GetEngine();
  ui->Enable(engine != nullptr);
  ui->SetCheck(engine != nullptr && IsGpsActive() != 0 ? 1 : 0);
}

void CQuorView::OnGpsCorrection() {
  MapEngine* engine = GetEngine();
  if (engine == nullptr || IsGpsActive() == 0) return;
  if (Mode != kTapGpsCorrection) {
    ModeBak = Mode;
    Mode = kTapGpsCorrection;
  } else {
    // ModeBak holds the tap mode to return to: from kTapMoveMap the first call enters the
    // correction and the second restores kTapMoveMap. The test keeps the command from restoring
    // the correction itself, which would leave no way out.
    Mode = ModeBak != kTapGpsCorrection ? ModeBak : kTapMoveMap;
    ModeBak = kTapGpsCorrection;
  }
}

void CQuorView::OnUpdateGpsCorrection(CCmdUI* ui) {
  MapEngine* engine = GetEngine();
  bool usable = false;
  if (engine != nullptr && GetSettingInt(engine->GetSettings(), "CorectOnOff", 1, 1, kSettingsByKey) != 0) {
    GpsReceiverBase* gps = engine->Gps.get();
    usable = gps != nullptr && gps->IsActive() != 0 && gps->HasFix() != 0;
  }
  // Heading up and guidance grey the command, but the check mark below does not depend on them.
  ui->Enable(usable && IsHeadingUpActive() == 0 && IsGuidanceActive() == 0);
  ui->SetCheck(usable && Mode == kTapGpsCorrection ? 1 : 0);
}

namespace {

// A path that does not exist answers false here and in IsFile alike.
bool IsFolder(const std::u16string& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFile(const std::u16string& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

void CQuorView::OnHelp() {
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return;
  // The help of the first of the engine's folders that has one, opened
  // where it lies.
  for (int i = 0; i < engine->Folders.Count && i < 2; ++i) {
    const WCHAR* folder = engine->Folders.Entries[i];
    // Skipping empty names also guarantees that back() below has a character to read.
    if (folder == nullptr || folder[0] == 0) continue;
    std::u16string help = folder;
    if (help.back() != u'\\') help += u'\\';
    help += u"HelpCE";
    // Only a missing help folder moves the search on; once one is found the loop ends, whichever
    // document is opened.
    if (!IsFolder(help)) continue;
    std::u16string document = help + u"\\kestrom.htm";
    if (!IsFile(document)) document = help + u"\\kestrom.htc";
    // CreateProcessW takes its command line as a writable buffer, hence data() on a local string.
    CreateProcessW(u"PegHelp.exe", document.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr);
    return;
  }
}
