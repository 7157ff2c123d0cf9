/*
 * Converts a point both ways between six degree, minute and second fields and the map's metres,
 * and marks it on the map. On opening, the fields take the centre of the current view. Both OK and
 * the map button go through ShowPoint, which reads and projects the fields, may scroll the map,
 * and then replaces the contents of the engine's second overlay list with one mark. X and Y keep
 * the result for the opener and change when a point was read successfully.
 */
#include "search/dialogs/coord_search_dialog.h"

#include <climits>
#include <cmath>
#include <iterator>

#include "core/messages.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "mapdata/projection_params.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "res/strings_search.h"

namespace {

// Same order as Fields: 0 to 2 are the latitude's parts, 3 to 5 the longitude's. The ids
// themselves don't run in that order, so they can't be computed from the index.
constexpr int kFieldIds[6] = {DlgCoordSearch::kLatDegrees, DlgCoordSearch::kLatMinutes, DlgCoordSearch::kLatSeconds,
                              DlgCoordSearch::kLonDegrees, DlgCoordSearch::kLonMinutes, DlgCoordSearch::kLonSeconds};
constexpr int kFieldLength = 80;
constexpr double kPi = 3.14159265358979323846;

// The mark: a centred ellipse of 3 x 3 mm, red outline two pixels wide,
// light red fill.
constexpr std::int16_t kMarkSign = 3;
// COLORREF holds red in its lowest byte: 196 is red 196 with no green or blue, and 0x8080FF is red
// 255, green 128, blue 128.
constexpr COLORREF kMarkPen = 196;
constexpr COLORREF kMarkFill = 0x8080FF;

// Metres to world units, truncated; false outside the map's units.
bool ToWorldUnits(double metres, double inverse, std::int32_t* out) {
  const double v = std::trunc(metres * inverse);
  // Written as a negated test so that a NaN, for which both comparisons are false, is refused as
  // well.
  if (!(v >= 0.0 && v <= static_cast<double>(INT32_MAX))) return false;
  *out = static_cast<std::int32_t>(v);
  return true;
}

// One angle's three parts: minutes below 60, seconds up to 60 (the fields'
// own rounding can show 60.00), the whole angle within limit degrees.
bool AngleInRange(double degrees, double minutes, double seconds, double limit) {
  if (!std::isfinite(degrees) || !std::isfinite(minutes) || !std::isfinite(seconds)) return false;
  if (std::fabs(minutes) >= 60.0 || std::fabs(seconds) > 60.0) return false;
  // The sum is tested, not the degrees alone: 90 0 0 passes as a latitude, 90 0 36, which is
  // 90.01, doesn't.
  return std::fabs(degrees + minutes / 60.0 + seconds / 3600.0) <= limit;
}

}  // namespace

DlgCoordSearch::DlgCoordSearch(MapHost* host, CWnd* parent) : SystemDialog(kTemplateId, parent), host_(host) {}

BOOL DlgCoordSearch::OnInitDialog() {
  SystemDialog::OnInitDialog();
  for (int i = 0; i < 6; ++i) {
    if (Fields[i].m_hWnd == nullptr) Fields[i].SubclassDlgItem(kFieldIds[i], this);
  }
  RECT r{};
  GetWindowRect(&r);
  MoveWindow(r.left + 3, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  GetDlgHelper().Init(this, 1);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (host_ != nullptr) host_->GetViewWindow(&x1, &y1, &x2, &y2);
  WriteFields((x1 + x2) / 2.0, (y1 + y2) / 2.0);
  if (MapButtonFlag == 0) {
    CWnd* map = GetDlgItem(kMap);
    if (map != nullptr) map->EnableWindow(FALSE);
  }
  return TRUE;
}

int DlgCoordSearch::ReadFields(double* x, double* y) {
  *x = 0.0;
  *y = 0.0;
  MapEngine* engine = host_ != nullptr ? host_->GetEngine() : nullptr;
  if (engine == nullptr) return kNoEngine;
  double v[6];
  for (int i = 0; i < 6; ++i) {
    WCHAR text[kFieldLength + 1] = {};
    if (Fields[i].m_hWnd != nullptr) Fields[i].GetWindowText(text, kFieldLength + 1);
    // wcstod takes the number at the start of the text, and an empty field counts as 0.
    v[i] = wcstod(text, nullptr);
  }
  if (!AngleInRange(v[0], v[1], v[2], 90.0) || !AngleInRange(v[3], v[4], v[5], 180.0)) return kBadPoint;
  double latitude = 0, longitude = 0;
  DmsToRadians(v[0], v[1], v[2], &latitude);
  DmsToRadians(v[3], v[4], v[5], &longitude);
  double px = 0, py = 0;
  ProjectForward(engine->Projection, latitude, longitude, 0.0, &px, &py, nullptr);
  std::int32_t wx = 0, wy = 0;
  const double inverse = engine->InverseScale();
  // The point must also fit the overlay's integer units, since ShowPoint stores it in them; the
  // converted values themselves are dropped here.
  if (!std::isfinite(px) || !std::isfinite(py) || !ToWorldUnits(px, inverse, &wx) || !ToWorldUnits(py, inverse, &wy)) {
    return kBadPoint;
  }
  *x = px;
  *y = py;
  return 0;
}

void DlgCoordSearch::WriteFields(double x, double y) {
  MapEngine* engine = host_ != nullptr ? host_->GetEngine() : nullptr;
  if (engine == nullptr) return;
  double latitude = 0, longitude = 0;
  ProjectInverse(engine->Projection, x, y, 0.0, &latitude, &longitude, nullptr);
  const double angles[2] = {latitude, longitude};
  for (int a = 0; a < 2; ++a) {
    double d = 0, m = 0, s = 0;
    if (std::isfinite(angles[a])) RadiansToDms(angles[a], &d, &m, &s);
    WCHAR text[3][64];
    swprintf(text[0], 64, u"%03d", static_cast<int>(d));
    swprintf(text[1], 64, u"%02d", static_cast<int>(m));
    swprintf(text[2], 64, u"%02.2f", s);
    for (int i = 0; i < 3; ++i) {
      CEdit& field = Fields[a * 3 + i];
      if (field.m_hWnd != nullptr) field.SetWindowText(text[i]);
    }
  }
}

int DlgCoordSearch::ShowPoint(int centre) {
  if (host_ == nullptr) return kNoEngine;
  MapEngine* engine = host_->GetEngine();
  // The pointer is null without an engine, but ReadFields then returns kNoEngine before the list
  // is used.
  OverlayList* list = engine != nullptr ? &engine->OverlayItems2 : nullptr;
  double x = 0, y = 0;
  const int read = ReadFields(&x, &y);
  if (read != 0) return read;
  X = x;
  Y = y;
  list->Empty();
  if (centre != 0) {
    host_->ScrollTo(X, Y);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The view's reported centre replaces the typed point, so the mark and the fields agree with
    // what the map shows; if the call fails, the typed point stays.
    if (host_->GetViewWindow(&x1, &y1, &x2, &y2) == 0) {
      X = (x1 + x2) / 2.0;
      Y = (y1 + y2) / 2.0;
    }
    WriteFields(X, Y);
  }
  OverlayItem item;
  item.Init();
  const double inverse = engine->InverseScale();
  // X and Y may have moved since ReadFields checked them, so the range is tested again; outside it
  // no mark is added, and the result is still 0.
  if (ToWorldUnits(X, inverse, &item.x) && ToWorldUnits(Y, inverse, &item.y)) {
    item.sign = kMarkSign;
    item.penWidth = 2;
    item.width = 3;
    item.height = 3;
    item.penColour = kMarkPen;
    item.brushColour = kMarkFill;
    list->Empty();
    list->Append(item);
  }
  host_->RedrawNow();
  return 0;
}

void DlgCoordSearch::OnMap() {
  if (ShowPoint(1) == kBadPoint) ShowError(txt::kBadCoordinates);
}

void DlgCoordSearch::OnOK() {
  if (ShowPoint(CentreFlag) == kBadPoint) {
    ShowError(txt::kBadCoordinates);
    return;
  }
  EndDialog(IDOK);
}

const CommandTable* DlgCoordSearch::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<DlgCoordSearch>(kMap, &DlgCoordSearch::OnMap),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}
