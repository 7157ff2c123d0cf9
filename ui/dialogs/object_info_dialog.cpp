/*
 * Lists the engine's text about objects in a rectangle. OnInitDialog passes the dialog itself as
 * the LineSink, with text_ as the buffer, and lines come back through AddLine. The list must be
 * attached before that call, because AddLine drops lines without it.
 */
#include "ui/dialogs/object_info_dialog.h"

#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"

namespace {
constexpr int kListExtent = 1600;
}  // namespace

DlgObjectInfo::DlgObjectInfo(AttrDatabase* database, MapHost* host, double zoom, double x1, double y1, double x2,
                             double y2, CWnd* parent)
    : SystemDialog(kTemplateId, parent),
      database_(database),
      host_(host),
      zoom_(zoom),
      x1_(x1),
      y1_(y1),
      x2_(x2),
      y2_(y2) {}

BOOL DlgObjectInfo::OnInitDialog() {
  SystemDialog::OnInitDialog();
  if (List.m_hWnd == nullptr) List.SubclassDlgItem(kList, this);
  if (database_ == nullptr || host_ == nullptr) return TRUE;
  MapEngine* engine = host_->GetEngine();
  if (engine == nullptr) return TRUE;
  List.SetHorizontalExtent(kListExtent);
  text_[0] = 0;
  engine->ObjectInfoText(this, text_, kTextSize, zoom_, x1_, y1_, x2_, y2_);
  return TRUE;
}

void DlgObjectInfo::AddLine(const WCHAR* text) {
  if (List.m_hWnd == nullptr || text == nullptr) return;
  // Index -1 appends at the end, keeping the order of arrival.
  List.InsertString(-1, text, 0);
}
