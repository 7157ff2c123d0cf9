// The stylus on the view: a press on a panel goes to the panel (its own pen
// handling, a drag of a movable panel's frame, a tap); a press on the map
// drags the map or acts in the tap mode; a still press opens the tap-and-hold
// menu from the tick. Bookmarks and route points at a tap.
#include <cstdlib>

#include "app/view/quor_view.h"
#include "core/codepage.h"
#include "core/messages.h"
#include "core/resstring.h"
#include "mapdata/layer_record.h"
#include "mapdata/map_engine.h"
#include "platform/fw/wnd.h"
#include "platform/gdi/wingdi.h"
#include "platform/os/clock.h"
#include "platform/text/wstr.h"
#include "platform/wm/winuser.h"
#include "render/map_renderer_base.h"
#include "res/strings_app.h"
#include "res/strings_search.h"
#include "routing/my_routes_base.h"
#include "routing/route_net_base.h"
#include "search/bookmark_store_base.h"
#include "ui/screen_panel_base.h"

namespace {

// A fragment box wider or higher than this many pixels is zoomed into; a
// smaller one is a tap.
constexpr int kFragmentTapPixels = 10;

// The names of a bookmark or route point at a tap: at most 132 characters.
constexpr int kTapNamesSize = 133;

// World units of a metre value, truncated toward zero.
std::int32_t ToMapUnits(double metres, double inverse) { return trunc32(metres * inverse); }

}  // namespace

// ---------------------------------------------------------------------------
// Drawing on the window between paints

void CQuorView::InvertBox(int x1, int y1, int x2, int y2) {
  if (m_hWnd == nullptr) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  CDC* dc = CWnd::GetDC();
  if (dc == nullptr) return;
  PatBlt(dc->GetSafeHdc(), x1, y1, x2 - x1, y2 - y1, DSTINVERT);
  CWnd::ReleaseDC(dc);
}

// ---------------------------------------------------------------------------
// Pen down, move, up

void CQuorView::OnLButtonDown(UINT /*flags*/, CPoint point) {
  if (HoldSuppression > 0) --HoldSuppression;
  Tracker.Press(point.x, point.y, GetTickCount());
  MapEngine* engine = GetEngine();
  if (IsGuidanceActive() == 0 && engine != nullptr && engine->Panels != nullptr) {
    if (ScreenPanelBase* panel = engine->Panels->HitTest(point.x, point.y)) {
      panel->OnPenDown(point.x, point.y);
      Tracker.PressedPanel = panel;
      return;
    }
  }
  if (IsHeadingUpActive() != 0 || IsGuidanceActive() != 0 || HoldSuppression != 0) return;
  if (Mode == kTapObjectInfo) {
    ShowNamesAtPixel(point.x, point.y);
  } else if (Mode == kTapGpsCorrection) {
    CorrectGpsAtPixel(point.x, point.y);
  }
}

void CQuorView::OnMouseMove(UINT /*flags*/, CPoint point) {
  const DWORD now = GetTickCount();
  Tracker.Move(point.x, point.y, now);
  if (Tracker.Pressed == 0) return;
  PointerTracker& t = Tracker;
  if (ScreenPanelBase* panel = t.PressedPanel) {
    if (panel->IsDragging() != 0) {
      panel->OnPenMove(point.x, point.y);
    } else if (panel->GetMove() != 0 && t.Moved != 0) {
      // The frame follows the pen: the last one erased, the new one drawn.
      if (t.FrameDrawn != 0) {
        const int dx = t.PrevX - t.PressX, dy = t.PrevY - t.PressY;
        InvertBox(panel->X1 + dx, panel->Y1 + dy, panel->X1 + panel->DX + dx, panel->Y1 + panel->DY + dy);
      } else {
        t.FrameDrawn = 1;
      }
      const int dx = t.CurX - t.PressX, dy = t.CurY - t.PressY;
      InvertBox(panel->X1 + dx, panel->Y1 + dy, panel->X1 + panel->DX + dx, panel->Y1 + panel->DY + dy);
    }
    return;
  }
  if (HoldSuppression != 0) return;
  if (now - t.PressTick > HoldTime && t.Moved == 0) return;  // a hold: the tick's
  if (IsHeadingUpActive() != 0 || IsGuidanceActive() != 0) return;
  if (Mode == kTapFragment) {
    InvertBox(t.PressX, t.PressY, t.PrevX, t.PrevY);
    InvertBox(t.PressX, t.PressY, t.CurX, t.CurY);
  } else if (Mode == kTapMoveMap && t.Moved != 0) {
    MapEngine* engine = GetEngine();
    MapRendererBase* renderer = engine != nullptr ? engine->Renderer.get() : nullptr;
    if (renderer == nullptr || m_hWnd == nullptr) return;
    CDC* dc = CWnd::GetDC();
    if (dc == nullptr) return;
    RECT client{};
    GetClientRect(&client);
    dc->FillSolidRect(&client, GetBkColor(dc->GetSafeHdc()));
    renderer->BlitToDC(dc, t.PressX - t.CurX, t.PressY - t.CurY, 0, 0, client.right, client.bottom);
    CWnd::ReleaseDC(dc);
  }
}

void CQuorView::OnLButtonUp(UINT /*flags*/, CPoint point) {
  PointerTracker& t = Tracker;
  t.ReleaseX = point.x;
  t.ReleaseY = point.y;
  t.LastTick = GetTickCount();
  if (t.Captured != 0) {
    ReleaseCapture();
    t.Captured = 0;
  }
  const bool wasPressed = t.Pressed != 0;
  t.Pressed = 0;
  if (HoldSuppression > 0) {
    --HoldSuppression;
    return;
  }
  if (!wasPressed) return;
  if (ScreenPanelBase* panel = t.PressedPanel) {
    PenUpOnPanel(panel, point.x, point.y);
    return;
  }
  PenUpOnMap(point.x, point.y);
}

void CQuorView::PenUpOnPanel(ScreenPanelBase* panel, int x, int y) {
  PointerTracker& t = Tracker;
  MapEngine* engine = GetEngine();
  PanelListBase* list = engine != nullptr ? engine->Panels.get() : nullptr;
  if (panel->IsDragging() != 0) {
    panel->OnPenUp(x, y);
    t.PressedPanel = nullptr;
    if (list != nullptr) list->BringToFront(panel);
    return;
  }
  if (panel->GetMove() != 0 && t.Moved != 0) {
    // The panel lands where the frame was drawn last but one: at the
    // second-to-last reported stylus position.
    panel->X1 += t.PrevX - t.PressX;
    panel->Y1 += t.PrevY - t.PressY;
  } else if ((panel->GetMove() != 0 || panel->HitTest(t.ReleaseX, t.ReleaseY) != 0) && panel->HintShown == 0) {
    CDC* dc = m_hWnd != nullptr ? CWnd::GetDC() : nullptr;
    panel->OnTap(dc, t.PressX, t.PressY);
    if (dc != nullptr) CWnd::ReleaseDC(dc);
  }
  if (panel->HintShown != 0) {
    panel->HintShown = 0;
    ShowHint(nullptr, 0, 0);
  }
  t.PressedPanel = nullptr;
  // The action may have closed the map set.
  engine = GetEngine();
  if (engine != nullptr && engine->Panels != nullptr) engine->Panels->BringToFront(panel);
  Invalidate();
}

void CQuorView::PenUpOnMap(int x, int y) {
  PointerTracker& t = Tracker;
  if (t.LastTick - t.PressTick >= HoldTime && t.Moved == 0) return;  // the tick showed the menu
  if (IsHeadingUpActive() != 0 || IsGuidanceActive() != 0) return;
  MapEngine* engine = GetEngine();
  switch (Mode) {
    case kTapCentre:
      CentreAtPixel(x, y);
      break;
    case kTapFragment:
      InvertBox(t.PressX, t.PressY, t.CurX, t.CurY);
      ModeBak = kTapFragment;
      Mode = kTapMoveMap;
      if (std::abs(t.PressX - t.CurX) > kFragmentTapPixels || std::abs(t.PressY - t.CurY) > kFragmentTapPixels) {
        ZoomToPixelRect(t.PressX, t.PressY, t.CurX, t.CurY);
      } else {
        ShowNamesAtPixel(x, y);
        Invalidate();
      }
      break;
    case kTapStartAtTap:
    case kTapFinishAtTap:
      RouteEndAtTap(x, y);
      break;
    case kTapEdgeEdit:
      if (engine != nullptr && GetRouteNet() != nullptr) EditEdgeAtPixel(x, y);
      break;
    case kTapMoveMap:
      if (t.Moved != 0) {
        DragMap(t.ReleaseX - t.PressX, t.ReleaseY - t.PressY);
      } else {
        ShowNamesAtPixel(x, y);
      }
      break;
    case kTapAddBookmark:
      AddBookmarkAtPixel(x, y);
      break;
    case kTapAddRoutePoint:
      AddRoutePointAt(x, y);
      RedrawNow();
      break;
    default:
      break;
  }
}

void CQuorView::RouteEndAtTap(int x, int y) {
  const int mode = Mode;
  const int before = ModeBak;
  PlaceRouteEndAtTap(x, y);
  ModeBak = mode;
  Mode = kTapMoveMap;
  if (before != kTapStartAtTap && before != kTapFinishAtTap) {
    if (RouteNetBase* net = GetRouteNet()) net->SetShowNet(0);
    RedrawNow();
  }
}

void CQuorView::OnLButtonDblClk(UINT flags, CPoint point) { ScrollXY::OnLButtonDblClk(flags, point); }

void CQuorView::OnRButtonDown(UINT /*flags*/, CPoint point) {
  if (HoldSuppression > 0) --HoldSuppression;
  const DWORD now = GetTickCount();
  Tracker.Press(point.x, point.y, now);
  if (MenuBusy != 0 || HoldSuppression != 0) return;
  MenuBusy = 1;
  if (Tracker.Pressed != 0 && Tracker.Moved == 0) {
    Tracker.EndPress(now);
    ShowTapMenu(Tracker.PressX, Tracker.PressY);
  }
  MenuBusy = 0;
}

void CQuorView::OnRButtonUp(UINT /*flags*/, CPoint point) {
  Tracker.ReleaseX = point.x;
  Tracker.ReleaseY = point.y;
  Tracker.LastTick = GetTickCount();
  if (Tracker.Captured != 0) {
    ReleaseCapture();
    Tracker.Captured = 0;
  }
  Tracker.Pressed = 0;
  if (HoldSuppression > 0) --HoldSuppression;
}

// ---------------------------------------------------------------------------
// Bookmarks and route points

void CQuorView::EditEdgeAtPixel(int x, int y) {
  MapEngine* engine = GetEngine();
  RouteNetBase* net = GetRouteNet();
  if (engine == nullptr || net == nullptr) return;
  double wx = 0, wy = 0;
  PixelToWorld(x, y, &wx, &wy);
  const double inverse = engine->InverseScale();
  // Seven pixels along x; but where those are shorter than seven along y,
  // two along y.
  double tolerance = Zoom * MetresPerPixelX * 7.0;
  if (tolerance < Zoom * MetresPerPixelY * 7.0) tolerance = Zoom * MetresPerPixelY * 2.0;
  net->EditEdgeAt(ToMapUnits(wx, inverse), ToMapUnits(wy, inverse), tolerance, this);
  if (net->SelectedEdgeShown == 1 && net->IsStartNodeValid() != 0 && net->IsFinishNodeValid() != 0) PlanRoute(0, nullptr);
  RedrawNow();
}

void CQuorView::AddBookmarkAtPixel(int x, int y) {
  BookmarkStoreBase* store = GetBookmarkStore();
  if (store == nullptr) return;
  PointRecord point;
  MakeTapPoint(x, y, &point);
  if (store->CanAdd() == 0) return;
  store->EnsureName(&point);
  if (store->Add(&point) == nullptr) {
    ShowError(txt::kCannotAddBookmark);
    return;
  }
  ModeBak = kTapAddBookmark;
  Mode = kTapMoveMap;
  RedrawNow();
}

int CQuorView::AddBookmarkAt(ObjectId id, const WCHAR* name, const PointRecord* record, int show) {
  BookmarkStoreBase* store = GetBookmarkStore();
  if (store == nullptr || store->CanAdd() == 0) return -1;
  MapEngine* engine = GetEngine();
  PointRecord point;
  PointRecord::Init(&point);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (record != nullptr) {
    point = *record;
    // A copy of a route mark is the user's own point: as a mark it would be
    // left out of the bookmark file and go with the route's end.
    point.role = 0;
  } else if (GetObjectGeometry(id, &x1, &y1, &x2, &y2) == 0 && engine != nullptr) {
    // The middle of the object's box, its metres truncated first.
    const double inverse = engine->InverseScale();
    const std::int64_t mx = (static_cast<std::int64_t>(trunc32(x1)) + trunc32(x2)) / 2;
    const std::int64_t my = (static_cast<std::int64_t>(trunc32(y1)) + trunc32(y2)) / 2;
    point.x = ToMapUnits(static_cast<double>(mx), inverse);
    point.y = ToMapUnits(static_cast<double>(my), inverse);
    if (name != nullptr) FromWide(name, lstrlenW(name), point.name, static_cast<int>(sizeof point.name));
  } else {
    // An object that cannot be found has no place for its bookmark.
    ShowError(txt::kCannotAddBookmark);
    return -1;
  }
  store->EnsureName(&point);
  if (engine != nullptr) {
    if (const LayerRecord* style = engine->GetStyleRecord1()) point.sign = style->SignCode;
  }
  const PointRecord* stored = store->Add(&point);
  if (stored == nullptr) {
    ShowError(txt::kCannotAddBookmark);
    return -1;
  }
  if (show != 0) ShowPointRecord(stored);
  return 0;
}

int CQuorView::AddRoutePointAt(int x, int y) {
  MapEngine* engine = GetEngine();
  MyRoutesStoreBase* store = engine != nullptr ? engine->MyRoutes.get() : nullptr;
  RouteGroup* target = nullptr;
  if (store != nullptr) target = store->RulerMode != 0 ? &store->Ruler : store->GetOrAddGroup();
  if (target == nullptr) {
    RedrawNow();
    return -1;
  }
  PointRecord point;
  MakeTapPoint(x, y, &point);
  store->EnsurePointName(target, &point);
  if (target->Points.Append(&point) != 0) {
    ShowError(txt::kCannotAddRoutePoint);
  } else {
    ShowMyRouteLength();
  }
  RedrawNow();
  return 0;
}

void CQuorView::MakeTapPoint(int x, int y, PointRecord* point) {
  PointRecord::Init(point);
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return;
  double wx = 0, wy = 0;
  PixelToWorld(x, y, &wx, &wy);
  const double inverse = engine->InverseScale();
  point->x = ToMapUnits(wx, inverse);
  point->y = ToMapUnits(wy, inverse);
  WCHAR names[kTapNamesSize] = {};
  if (NamesAround(x, y, 3, names, kTapNamesSize) != 0 && names[0] != 0) {
    FromWide(names, lstrlenW(names), point->name, static_cast<int>(sizeof point->name));
  }
  if (const LayerRecord* style = engine->GetStyleRecord1()) point->sign = style->SignCode;
}
