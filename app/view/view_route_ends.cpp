// The view's route ends from every source but the search dialogs' own
// code: a map object, a point record, a bookmark, the GPS fix and a tap on
// the map; the route's status line; the current route restored when a map
// set opens; and the commands of the route menu's start and finish
// submenus with their update handlers.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/view/quor_view.h"
#include "core/codepage.h"
#include "core/resstring.h"
#include "gps/gps_receiver_base.h"
#include "mapdata/attr_db.h"
#include "mapdata/map_engine.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_toolbar.h"
#include "res/strings_app.h"
#include "routing/route_files_base.h"
#include "routing/route_net_base.h"
#include "search/bookmark_store_base.h"
#include "search/dialogs/coord_search_dialog.h"
#include "mapdata/dialog_factories.h"

namespace {

// Size in bytes of the label buffers, terminator included. Label receives a bare pointer and
// writes up to this size, so a caller's buffer must not be smaller.
constexpr int kLabelBytes = 192;

// The pointer input of the map is not built yet: the commands that wait for
// a tap on the map stay disabled until it is.
constexpr bool kMapTapsPlaceEnds = false;

// The label prefix's 8-bit text followed by name (8-bit), at most 191 bytes.
void Label(const TextEntry& prefix, const char* name, char* out) {
  ResString text;
  text.Load(prefix);
  const char* head = text.GetAnsi() != nullptr ? text.GetAnsi() : "";
  // A longer text is cut, and the result is terminated either way. A null prefix or name counts as
  // empty.
  std::snprintf(out, kLabelBytes, "%s%s", head, name != nullptr ? name : "");
}

// Scales and cuts towards zero: 1234.9 with an inverse of 0.5 gives 617.45 and then 617.
std::int32_t ToMapUnits(double metres, double inverse) {
  const double v = std::trunc(metres * inverse);
  // The negated test also catches NaN, for which both comparisons are false. A cast of a value
  // outside the 32-bit range would be undefined, so such values become 0.
  if (!(v > -2147483648.0 && v < 2147483647.0)) return 0;
  return static_cast<std::int32_t>(v);
}

void SetState(CCmdUI* ui, bool enabled, bool checked) {
  ui->Enable(enabled);
  ui->SetCheck(checked ? 1 : 0);
}

}  // namespace

// ---- Route ends from other sources

int CQuorView::SetRouteEndByObject(int which, ObjectId id) {
  MapEngine* engine = GetEngine();
  if (engine == nullptr || (which == 0 && GetRouteNet() == nullptr)) return -1;
  // Besides 0 and all ones, an id with its low 24 bits all set is refused whatever its top byte,
  // for example 0x05FFFFFF.
  if (id == 0 || id == 0xFFFFFFFFu || (id & 0x00FFFFFFu) == 0x00FFFFFFu) return -1;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (GetObjectGeometry(id, &x1, &y1, &x2, &y2) != 0) return -1;
  // The factor 2 folds the averaging of the two corners into the scaling. With ScaleFactor 2 and x
  // from 100 to 300, k is 0.25 and 400 * 0.25 gives 100, which is the midpoint 200 in map units.
  const double k = 1.0 / (static_cast<double>(engine->Config.ScaleFactor) * 2.0);
  const std::int32_t cx = ToMapUnits(x1 + x2, k);
  const std::int32_t cy = ToMapUnits(y1 + y2, k);
  WCHAR wide[129] = {};
  engine->Database.GetAnyText(id, wide, 129);
  char name[129] = {};
  FromWide(wide, static_cast<int>(wcslen(wide)), name, 129);
  char label[kLabelBytes];
  Label(which != 0 ? txt::kStartPrefix : txt::kFinishPrefix, name, label);
  SetRouteEnd(which, cx, cy, label, 1);
  return 0;
}

int CQuorView::SetRouteEndAtPoint(int which, const PointRecord* record) {
  if (record == nullptr) return -1;
  // The record's name may fill its field without a terminator. The buffer is one byte longer and
  // zeroed, so the copy always ends properly.
  char name[sizeof record->name + 1] = {};
  std::memcpy(name, record->name, sizeof record->name);
  char label[kLabelBytes];
  Label(which != 0 ? txt::kStartPrefix : txt::kFinishPrefix, name, label);
  // The record's coordinates are already in map units, so they are passed on without scaling.
  return SetRouteEnd(which, record->x, record->y, label, 1);
}

int CQuorView::SetRouteEndByBookmark(int which) {
  PointRecord record;
  PointRecord::Init(&record);
  if (ShowBookmarks(&record, 1, 0, nullptr) != 0) return -1;
  return SetRouteEndAtPoint(which, &record);
}

int CQuorView::SetRouteEndByCoords(int which) {
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return -1;
  double x = 0, y = 0;
  INT_PTR result = 0;
  {
    DlgCoordSearch dialog(this, this);
    result = dialog.DoModal();
    // The coordinates are copied while the dialog still exists; they are needed after its block
    // has ended.
    x = dialog.X;
    y = dialog.Y;
  }
  // Comes before the result is tested, so the overlay list is emptied after a cancel too.
  engine->ClearOverlayList();
  if (result != IDOK) return -1;
  ResString prefix;
  prefix.Load(which != 0 ? txt::kStartPrefix : txt::kFinishPrefix);
  char label[kLabelBytes];
  // The label shows the coordinates as entered, with three decimals, so 12.5 reads 12.500; the end
  // itself gets the scaled values.
  std::snprintf(label, sizeof label, "%s %3.3f %3.3f", prefix.GetAnsi() != nullptr ? prefix.GetAnsi() : "", x, y);
  const double inverse = engine->InverseScale();
  return SetRouteEnd(which, ToMapUnits(x, inverse), ToMapUnits(y, inverse), label, 1);
}

void CQuorView::OnCoordSearch() {
  if (GetEngine() == nullptr) return;
  {
    DlgCoordSearch dialog(this, this);
    dialog.DoModal();
  }
  Invalidate();
}

void CQuorView::OnUpdateCoordSearch(CCmdUI* ui) { SetState(ui, GetEngine() != nullptr, false); }

// Places one end at the present fix, and returns -1 when the engine, the net, the receiver or the
// fix is missing. SetRouteEnd then plans the route if the other end is valid.
int CQuorView::SetRouteEndAtGps(int which) {
  MapEngine* engine = GetEngine();
  GpsReceiverBase* gps = GetGpsReceiver();
  if (engine == nullptr || GetRouteNet() == nullptr || gps == nullptr || gps->HasFix() == 0) return -1;
  const GpsFix* fix = gps->GetFix();
  if (fix == nullptr) return -1;
  const double inverse = engine->InverseScale();
  ResString text;
  text.Load(which != 0 ? txt::kStartAtGps : txt::kFinishAtGps);
  return SetRouteEnd(which, ToMapUnits(fix->x, inverse), ToMapUnits(fix->y, inverse), text.GetAnsi(), 1);
}

int CQuorView::PlaceRouteEndAtTap(int px, int py) {
  // Only the two tap modes place an end; other modes get -1, and the tap is left to the caller.
  // The mode is not reset here, so another tap can place the same end again.
  if (Mode != kTapStartAtTap && Mode != kTapFinishAtTap) return -1;
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return -1;
  const int which = Mode == kTapStartAtTap ? 1 : 0;
  double x = 0, y = 0;
  PixelToWorld(px, py, &x, &y);
  const double inverse = engine->InverseScale();
  ResString text;
  text.Load(which != 0 ? txt::kStartAtMap : txt::kFinishAtMap);
  return SetRouteEnd(which, ToMapUnits(x, inverse), ToMapUnits(y, inverse), text.GetAnsi(), 1);
}

// ---- Status

void CQuorView::ShowRouteStatus(int flag) {
  RouteNetBase* net = GetRouteNet();
  if (net == nullptr) return;
  WCHAR text[255];
  text[0] = 0;
  ResString format;
  if (flag == 0) {
    format.Load(txt::kReady);
    lstrcpynW(text, format.GetText(), 255);
  } else {
    const int state = net->GetRouteState();
    if (state == 0 || state == 1) {
      SavedRouteBase* route = net->GetCurrentRoute();
      // A route with fewer than two points cannot be planned yet, so the text stays empty instead
      // of reporting a failure. A missing route object does report one.
      if (route == nullptr || route->GetPointCount() >= 2) {
        format.Load(txt::kCannotPlanRoute);
        lstrcpynW(text, format.GetText(), 255);
      }
    } else if (state == 2) {
      const auto metres = static_cast<int>(std::trunc(net->GetRouteLength()));
      // Below one kilometre the metres stand alone: 850 gives km 0 and the metre text. 12045 gives
      // 12 and 45, so leading zeros of the second number are up to the format text.
      const int km = metres / 1000;
      if (km == 0) {
        format.Load(txt::kRouteLengthM);
        swprintf(text, 255, format.GetText(), metres);
      } else {
        format.Load(txt::kRouteLengthKm);
        swprintf(text, 255, format.GetText(), km, metres % 1000);
      }
    }
  }
  ShowStatusText(text, 0, 0);
}

// ---- The current route of a map set that opens

void CQuorView::RestoreCurrentRoute() {
  RouteNetBase* net = GetRouteNet();
  if (net == nullptr) return;
  SavedRouteBase* route = net->GetCurrentRoute();
  if (route == nullptr) return;
  // With both ends present the route is computed directly. PlanRoute is not used, so opening a map
  // set neither moves the view to the route nor plays the sound for a missing one.
  if (route->IsFirstStart() != 0 && route->IsLastFinish() != 0) {
    net->CalcRoute(nullptr);
    return;
  }
  if (route->IsFirstStart() != 0) net->StartAtFirstPoint();
  if (route->IsLastFinish() != 0) net->FinishAtLastPoint();
}

// ---- Commands

void CQuorView::ToggleRouteEndTap(int mode) {
  RouteNetBase* net = GetRouteNet();
  if (Mode != mode) {
    if (net != nullptr) net->SetShowNet(0);
    RedrawNow();
    ModeBak = Mode;
    Mode = mode;
  } else {
    ModeBak = mode;
    Mode = kTapMoveMap;
    if (net != nullptr) net->SetShowNet(0);
    RedrawNow();
  }
}

void CQuorView::UpdateRouteEndTap(CCmdUI* ui, int mode) {
  const bool free = IsHeadingUpActive() == 0 && IsGuidanceActive() == 0;
  const bool enabled = kMapTapsPlaceEnds && GetRouteNet() != nullptr && free;
  // The start's check carries the view's condition, the finish's does not.
  const bool checked = Mode == mode && (mode == kTapFinishAtTap || free);
  if (ui->IsToolbar() && ui->m_pOther != nullptr) {
    // A toolbar button is also set by direct messages that name it by command id; the low word of
    // the last argument carries the state.
    ui->m_pOther->SendMessage(TB_CHECKBUTTON, ui->m_nID, MAKELONG(checked ? 1 : 0, 0));
    ui->m_pOther->SendMessage(TB_ENABLEBUTTON, ui->m_nID, MAKELONG(enabled ? 1 : 0, 0));
  }
  SetState(ui, enabled, checked);
}

void CQuorView::RouteEndBySearch(int which, bool address) {
  MapEngine* engine = GetEngine();
  if (engine == nullptr || (address && GetRouteNet() == nullptr)) return;
  ObjectId id = 0;
  const int result = address ? engine->Database.RunAddressSearch(this, &id, 1)
                             : engine->Database.RunBaseSearch(this, &id, 1, 0);
  // The id starts at 0, so a search that succeeds without choosing an object ends here as well.
  if (result != 0 || id == 0) return;
  if (which != 0) {
    SetStartByObject(id);
  } else {
    SetFinishByObject(id);
  }
}

void CQuorView::OnUpdateByAddress(CCmdUI* ui) {
  MapEngine* engine = GetEngine();
  // The command needs a registered dialog factory as well as address data that is ready, so it
  // stays disabled while either is missing.
  const bool dialog = GetService<DialogFactories>().addrSearch != nullptr;
  SetState(ui, dialog && engine != nullptr && GetRouteNet() != nullptr && engine->Database.IsAddressReady() != 0,
           false);
}

void CQuorView::OnUpdateByObject(CCmdUI* ui) {
  const bool dialog = GetService<DialogFactories>().baseSearch != nullptr;
  SetState(ui, dialog && GetRouteNet() != nullptr, false);
}

void CQuorView::OnUpdateByBookmark(CCmdUI* ui) {
  SetState(ui, GetRouteNet() != nullptr && GetBookmarkStore() != nullptr, false);
}

void CQuorView::OnUpdateByCoords(CCmdUI* ui) { SetState(ui, GetEngine() != nullptr && GetRouteNet() != nullptr, false); }

// Only flips the binding and neither moves the end nor plans. SetRouteEnd reads the flag when the
// opposite end is placed and then moves the bound end to the fix.
void CQuorView::ToggleGpsEnd(int which) {
  GpsReceiverBase* gps = GetGpsReceiver();
  if (GetEngine() == nullptr || GetRouteNet() == nullptr || gps == nullptr) return;
  if (which != 0) {
    gps->SetFlagStartGPS(gps->GetFlagStartGPS() != 0 ? 0 : 1);
  } else {
    gps->SetFlagFinishGPS(gps->GetFlagFinishGPS() != 0 ? 0 : 1);
  }
}

void CQuorView::UpdateGpsEnd(CCmdUI* ui, int which) {
  GpsReceiverBase* gps = GetGpsReceiver();
  const bool loaded = GetRouteNet() != nullptr && gps != nullptr;
  const int flag = gps == nullptr ? 0 : (which != 0 ? gps->GetFlagStartGPS() : gps->GetFlagFinishGPS());
  // Enabling needs a fix, the check mark does not, so a bound end stays checked while the fix is
  // lost. The test of loaded comes first because gps may be null.
  SetState(ui, loaded && gps->HasFix() != 0, loaded && flag != 0);
}
