/*
 * Edits the points of one route in place: order, names, removal, closing the loop and adding from
 * four sources. The opener sets Host, Route and MayPlan before the run. Lines stand in route
 * order, so a line number is also the point's index. Changes to the route end in Fill, which
 * rebuilds the lines, restores a selection and sets the buttons, and the four ways of adding meet
 * in InsertPoint. There is no working copy, so Cancel does not undo anything.
 */
#include "routing/dialogs/route_points_dialog.h"

#include <algorithm>
#include <cstring>

#include "core/codepage.h"
#include "core/resstring.h"
#include "dialogkit/input_panel.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/fw/menu.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_listbox.h"
#include "res/strings_app.h"
#include "res/strings_routing.h"
#include "routing/dialogs/route_dialog_services.h"
#include "routing/route_files.h"
#include "search/bookmark_store_base.h"
#include "search/dialogs/coord_search_dialog.h"

namespace {

constexpr int kListExtent = 1024;
constexpr int kNameChars = 256;

int Length8(const char* text, int size) { return static_cast<int>(strnlen(text, static_cast<std::size_t>(size))); }

// Metres to map units, truncated toward zero.
std::int32_t ToMapUnits(double metres, const MapEngine& engine) {
  return static_cast<std::int32_t>(metres * engine.InverseScale());
}

// Zeroes the whole point, so the fields a caller does not set and the bytes behind a short name
// have a defined value.
RoutePoint EmptyPoint() {
  RoutePoint point;
  std::memset(&point, 0, sizeof point);
  return point;
}

}  // namespace

DlgRoutePoints::DlgRoutePoints(CWnd* parent) : SystemDialog(kTemplateId, parent) {}

bool DlgRoutePoints::IsNoObject(ObjectId id) {
  // Besides 0 and all ones, an id whose low 24 bits are all set names no object: 0x05FFFFFF is
  // refused, 0x05000001 is accepted.
  return id == 0 || id == static_cast<ObjectId>(-1) || (id & 0xFFFFFF) == 0xFFFFFF;
}

BOOL DlgRoutePoints::OnInitDialog() {
  SystemDialog::OnInitDialog();
  List.SubclassDlgItem(kListId, this);
  List.SetHorizontalExtent(kListExtent);
  Fill(0);
  return TRUE;
}

void DlgRoutePoints::Fill(int sel) {
  if (List.m_hWnd == nullptr) return;
  List.ResetContent();
  if (Route != nullptr) {
    List.Reserve(Route->Count());
    WCHAR text[kNameChars + 1];
    for (std::int32_t i = 0; i < Route->Count(); ++i) {
      const RoutePoint* point = Route->At(i);
      ToWide(point->name, Length8(point->name, sizeof point->name), text, kNameChars + 1);
      // Inserting at i rather than by name keeps the line number equal to the point's index, which
      // the move, remove and rename actions depend on.
      List.InsertString(i, text, static_cast<DataListBox::Value>(i));
    }
  }
  const int count = List.GetCount();
  // A selection of -1, as when nothing was selected, becomes the first line.
  if (count > 0) List.SetCurSel(std::clamp(sel, 0, count - 1));
  UpdateButtons();
}

void DlgRoutePoints::UpdateButtons() {
  const int count = Route != nullptr ? Route->Count() : 0;
  const int sel = List.m_hWnd != nullptr ? List.GetCurSel() : -1;
  const bool selected = sel >= 0 && sel < count;
  auto enable = [this](int id, bool on) {
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(on ? TRUE : FALSE);
  };
  enable(kUpId, selected && sel >= 1);
  // With three points and the last one selected, Down is off and Up is on; a single point has
  // neither.
  enable(kDownId, selected && sel < count - 1);
  enable(kRemoveId, selected);
  enable(kNameId, selected && routedlg::HasInput());
  enable(kLoopId, count >= 1);
  // A route needs a start and an end, hence two points, while closing the loop needs only one to
  // copy.
  enable(kPlanId, count >= 2 && MayPlan != 0);
}

BOOL DlgRoutePoints::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == kListId) {
    // The list box sends this only for the user's own selection, not for SetCurSel, which is why
    // Fill updates the buttons itself.
    if (code == LBN_SELCHANGE) UpdateButtons();
    return TRUE;  // a double tap does nothing
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kUpId: MoveUp(); return TRUE;
      case kDownId: MoveDown(); return TRUE;
      case kRemoveId: Remove(); return TRUE;
      case kNameId: Rename(); return TRUE;
      case kLoopId: Loop(); return TRUE;
      case kAddId: AddMenu(); return TRUE;
      case kPlanId: Plan(); return TRUE;
      case kAddressId: AddByAddress(); return TRUE;
      case kObjectId: AddByObject(); return TRUE;
      case kBookmarkId: AddFromBookmark(); return TRUE;
      case kCoordsId: AddByCoords(); return TRUE;
      default: break;
    }
  }
  return SystemDialog::OnCommand(wParam, lParam);
}

void DlgRoutePoints::MoveUp() {
  if (Route == nullptr) return;
  const int sel = List.GetCurSel();
  if (sel < 1 || sel >= Route->Count()) return;
  Route->Swap(sel, sel - 1);
  // The selection follows the moved point, so repeated clicks carry the same point further up.
  Fill(sel - 1);
}

void DlgRoutePoints::MoveDown() {
  if (Route == nullptr) return;
  const int sel = List.GetCurSel();
  if (sel < 0 || sel >= Route->Count() - 1) return;
  Route->Swap(sel, sel + 1);
  Fill(sel + 1);
}

void DlgRoutePoints::Remove() {
  if (Route == nullptr) return;
  const int sel = List.GetCurSel();
  if (sel < 0 || Route->RemoveAt(sel) != 0) return;
  // The same line number now selects the point that followed the removed one, or the new last
  // point if the end was removed.
  Fill(sel);
}

void DlgRoutePoints::Rename() {
  if (Route == nullptr) return;
  const int sel = List.GetCurSel();
  RoutePoint* point = Route->At(sel);
  if (point == nullptr) return;
  WCHAR text[kNameChars + 1];
  ToWide(point->name, Length8(point->name, sizeof point->name), text, kNameChars + 1);
  ResString caption, prompt;
  caption.Load(txt::kRenamePointCaption);
  prompt.Load(txt::kPointNamePrompt);
  if (!routedlg::AskName(caption.GetText(), prompt.GetText(), text, kNameChars + 1, txt::kEnterPointName.id,
                         txt::kEnterPointName.fallback)) {
    return;
  }
  // Clears the whole field first, so nothing of a longer old name remains behind a shorter new
  // one.
  std::memset(point->name, 0, sizeof point->name);
  point->SetName(text, static_cast<int>(wcslen(text)));
  Fill(sel);
}

void DlgRoutePoints::Loop() {
  if (Route == nullptr || Route->Count() < 1) return;
  // The copy is taken before the array grows and moves its points.
  const RoutePoint first = *Route->At(0);
  // Points A, B, C become A, B, C, A. If the route refuses the copy, the old selection is shown
  // again.
  if (Route->Add(&first) != 0) {
    Fill(List.GetCurSel());
    return;
  }
  Fill(Route->Count() - 1);
}

void DlgRoutePoints::Plan() {
  // With MayPlan at 0 nothing is planned, and OK then merely closes the dialog.
  if (Host == nullptr || Route == nullptr || MayPlan == 0) return;
  Host->PlanRoute(1, Route);
}

void DlgRoutePoints::OnOK() {
  Plan();
  EndDialog(IDOK);
}

void DlgRoutePoints::AddMenu() {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  const struct {
    UINT id;
    const TextEntry* text;
  } items[] = {
      {kAddressId, &txt::kEndAtAddress},
      {kObjectId, &txt::kEndAtObject},
      {kBookmarkId, &txt::kEndAtBookmark},
      {kCoordsId, &txt::kEndAtCoords},
  };
  for (const auto& item : items) {
    ResString text;
    text.Load(*item.text);
    menu.AppendMenu(MF_STRING, item.id, text.GetText());
  }
  RECT r{};
  if (CWnd* button = GetDlgItem(kAddId)) button->GetWindowRect(&r);
  // The chosen id is returned here instead of being sent as a command, so OnCommand does not add a
  // point a second time. A menu closed without a choice gives 0 and falls to the default. The menu
  // opens at the button's lower right corner.
  const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, r.right,
                                                            r.bottom, this));
  switch (chosen) {
    case kAddressId: AddByAddress(); break;
    case kObjectId: AddByObject(); break;
    case kBookmarkId: AddFromBookmark(); break;
    case kCoordsId: AddByCoords(); break;
    default: break;
  }
}

bool DlgRoutePoints::GraphLoaded() const {
  MapEngine* engine = Host != nullptr ? Host->GetEngine() : nullptr;
  return engine != nullptr && engine->Routes != nullptr && engine->Routes->GetLoadStatus() == 0;
}

bool DlgRoutePoints::ObjectPoint(ObjectId id, RoutePoint* point) {
  MapEngine* engine = Host->GetEngine();
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  if (engine == nullptr || Host->GetObjectGeometry(id, &x1, &y1, &x2, &y2) != 0) return false;
  *point = EmptyPoint();
  // The point is placed midway between the two positions: 100 and 140 metres give 120, which is
  // then scaled to map units. Host must be set here; the callers have checked it.
  point->x = ToMapUnits((x1 + x2) / 2.0, *engine);
  point->y = ToMapUnits((y1 + y2) / 2.0, *engine);
  WCHAR text[129] = {};
  engine->Database.GetText(id, text, 129, -1, 0);
  text[128] = 0;
  point->SetName(text, static_cast<int>(wcslen(text)));
  return true;
}

void DlgRoutePoints::AddByAddress() {
  if (Host == nullptr || Route == nullptr || !GraphLoaded()) return;
  ObjectId id = 0;
  const int result = Host->GetEngine()->Database.RunAddressSearch(Host, &id, 0);
  SetActiveWindow();
  RoutePoint point;
  // The order matters: the id is looked up only after the search succeeded and gave a real object,
  // and point has no usable content until ObjectPoint returns true.
  if (result != 0 || IsNoObject(id) || !ObjectPoint(id, &point)) return;
  InsertPoint(point);
}

void DlgRoutePoints::AddByObject() {
  if (Host == nullptr || Route == nullptr || !GraphLoaded()) return;
  // Starts as "no object", because the search's result is not looked at and the id alone tells
  // whether something was chosen.
  ObjectId id = static_cast<ObjectId>(-1);
  Host->GetEngine()->Database.RunBaseSearch(Host, &id, 0, 0);
  SetActiveWindow();
  RoutePoint point;
  if (IsNoObject(id) || !ObjectPoint(id, &point)) return;
  InsertPoint(point);
}

void DlgRoutePoints::AddFromBookmark() {
  // The loaded graph is not required here, nor for coordinates, unlike for the address and object
  // searches.
  if (Host == nullptr || Route == nullptr) return;
  PointRecord record;
  PointRecord::Init(&record);
  SetSipPreference(0, this);
  const int result = Host->ShowBookmarks(&record, 0, 0, this);
  SetSipPreference(0, this);
  if (result != 0) return;
  RoutePoint point = EmptyPoint();
  // The bookmark's position is taken over as it is, without the scaling from metres that the other
  // sources need.
  point.x = record.x;
  point.y = record.y;
  CopyText8(point.name, record.name, 128);
  InsertPoint(point);
}

void DlgRoutePoints::AddByCoords() {
  if (Host == nullptr || Route == nullptr) return;
  MapEngine* engine = Host->GetEngine();
  if (engine == nullptr) return;
  double x = 0.0, y = 0.0;
  INT_PTR result = 0;
  {
    DlgCoordSearch search(Host, this);
    search.CentreFlag = 0;
    result = search.DoModal();
    // The position is copied out before the search dialog goes out of scope.
    x = search.X;
    y = search.Y;
  }
  // Runs before the result is tested, so the overlay list is emptied after Cancel as well.
  engine->ClearOverlayList();
  if (result != IDOK) return;
  RoutePoint point = EmptyPoint();
  point.x = ToMapUnits(x, *engine);
  point.y = ToMapUnits(y, *engine);
  WCHAR text[129] = {};
  // Given 128 for a buffer of 129, leaving the last element for the terminating zero set below.
  engine->FormatPosition(text, 128, x, y, 0);
  text[128] = 0;
  point.SetName(text, static_cast<int>(wcslen(text)));
  InsertPoint(point);
}

// Relies on its callers having checked Route.
void DlgRoutePoints::InsertPoint(const RoutePoint& point) {
  const int sel = List.GetCurSel();
  const std::int32_t at = sel >= 0 && sel < Route->Count() ? sel + 1 : Route->Count();
  if (Route->InsertAt(at, &point) != 0) {
    Fill(sel);
    return;
  }
  // Selecting the new point makes the next one go behind it, so points added in a row keep their
  // order.
  Fill(at);
}
