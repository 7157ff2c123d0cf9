// The layer and display dialogs of the "Настройка > Карта" menu (32778
// layers, 32794 highlighted objects, 32815 bookmarks, 32865 add layer,
// 32866 delete layer), the language set and fonts (32910) and the object
// information at a tap (116, 32798).
#include <utility>

#include "app/view/quor_view.h"
#include "core/frame_fonts.h"
#include "core/shell_services.h"
#include "mapdata/engine_holder.h"
#include "mapdata/dialog_factories.h"
#include "mapdata/fonts_file.h"
#include "mapdata/layer_list.h"
#include "mapdata/map_engine.h"
#include "platform/fw/cmd_target.h"
#include "routing/route_net_base.h"
#include "ui/dialogs/lang_fonts_dialog.h"
#include "ui/dialogs/layer_add_dialog.h"
#include "ui/dialogs/layer_list_dialog.h"
#include "ui/dialogs/layer_setup_dialog.h"
#include "ui/dialogs/object_info_dialog.h"

// OK calls RedrawNow, and any other result leaves the map as it was. Invalidate runs in both
// cases, after the inner block has destroyed the dialog.
void CQuorView::OnLayers() {
  EngineHolder* holder = GetHolder();
  if (holder == nullptr) return;
  {
    DlgLayerList dialog(holder, this);
    if (dialog.DoModal() == IDOK) RedrawNow();
  }
  Invalidate();
}

void CQuorView::OnUpdateLayers(CCmdUI* ui) {
  ui->Enable(GetHolder() != nullptr);
  ui->SetCheck(0);
}

// The dialog takes just the holder, but the command also needs an engine and returns without one.
void CQuorView::OnMarkedObjects() {
  EngineHolder* holder = GetHolder();
  if (holder == nullptr || GetEngine() == nullptr) return;
  {
    DlgLayerObjects dialog(holder, this);
    if (dialog.DoModal() == IDOK) RedrawNow();
  }
  Invalidate();
}

void CQuorView::OnBookmarkStyle() {
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return;
  // OnUpdateBookmarkStyle doesn't check for a style record, so an enabled command can still find
  // none and do nothing.
  LayerRecord* record = engine->GetStyleRecord1();
  if (record == nullptr) return;
  // Zero is the result that saves and redraws here, unlike the IDOK test of the other dialogs.
  if (EditLayerStyle(engine, record, this) == 0) {
    engine->SaveDisplaySettings();
    RedrawNow();
  }
}

void CQuorView::OnUpdateBookmarkStyle(CCmdUI* ui) {
  ui->Enable(GetEngine() != nullptr && GetService<DialogFactories>().layerSetup != nullptr);
  ui->SetCheck(0);
}

// The shared body of the add and delete commands. Dialog must be constructible from two pointers
// to the view and return IDOK from DoModal when it changed something worth saving; any other
// result skips the save and just repaints.
template <class Dialog>
void CQuorView::RunLayerDialog() {
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return;
  {
    Dialog dialog(this, this);
    if (dialog.DoModal() == IDOK) {
      engine->SaveDisplaySettings();
      RedrawNow();
    }
  }
  Invalidate();
}

void CQuorView::OnAddLayer() { RunLayerDialog<DlgLayerAdd>(); }
void CQuorView::OnDeleteLayer() { RunLayerDialog<DlgLayerDelete>(); }

void CQuorView::OnUpdateLayerDialogs(CCmdUI* ui) {
  ui->Enable(GetEngine() != nullptr);
  ui->SetCheck(0);
}

void CQuorView::OnLangFonts() {
  MapEngine* engine = GetEngine();
  FrameFonts* fonts = GetFrameFonts();
  if (engine == nullptr || fonts == nullptr) return;
  DlgLangFonts dialog(this);
  // The dialog works on the frame's font set through this pointer, so it must be set before
  // DoModal.
  dialog.Fonts = fonts;
  if (dialog.DoModal() != IDOK) return;
  // The fonts are created from the accepted settings first, then saved, and applied to the frame
  // last.
  CreateFrameFonts(fonts);
  engine->SaveFonts();
  ApplyFrameFont();
}

void CQuorView::OnUpdateLangFonts(CCmdUI* ui) {
  ui->Enable(GetEngine() != nullptr && GetFrameFonts() != nullptr);
  ui->SetCheck(0);
}

void CQuorView::ShowObjectInfoAt(int x, int y) {
  AttrDatabase* database = GetAttrDatabase();
  if (database == nullptr) return;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The search box reaches one pixel to each side of the tap: a tap at (100, 50) spans pixels (99,
  // 49) to (101, 51).
  PixelToWorld(x - 1, y - 1, &x1, &y1);
  PixelToWorld(x + 1, y + 1, &x2, &y2);
  // The two corners may come back in either order on each axis; the dialog gets the smaller value
  // first.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  {
    DlgObjectInfo dialog(database, this, Zoom, x1, y1, x2, y2, this);
    dialog.DoModal();
  }
  Invalidate();
}

// Uses the point of the last press, which is also where the tap menu opens, not the pen's position
// when the command is chosen.
void CQuorView::OnObjectInfo() { ShowObjectInfoAt(Tracker.PressX, Tracker.PressY); }

void CQuorView::OnUpdateObjectInfo(CCmdUI* ui) {
  ui->Enable(GetAttrDatabase() != nullptr);
  ui->SetCheck(0);
}

// Doesn't toggle, unlike SetTapMode with its flag set. OnLButtonDown shows the names in this mode,
// and PenUpOnMap has no case for it, so it lasts until another command changes Mode.
void CQuorView::OnObjectInfoTapMode() {
  ModeBak = Mode;
  Mode = kTapObjectInfo;
  MapEngine* engine = GetEngine();
  if (engine != nullptr && engine->Routes != nullptr) engine->Routes->SetShowNet(0);
  RedrawNow();
}
