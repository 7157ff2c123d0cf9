/*
 * Collects bytes into "$...;" sentences, turns each valid one into a ScriptObject, and applies
 * such objects to a track list, the route net and the map view. Feed gathers the text in buffer_
 * and calls ParseSentence at the ';'; that reads the fields back out of buffer_ and leaves the
 * result in object_ until it is taken. A sentence with one bad field yields no object at all. The
 * Apply functions share no state with the parser and consume the object they are given, whether or
 * not they succeed.
 */
#include "routing/cmd_script_parser.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/codepage.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "mapdata/projection_params.h"
#include "platform/os/files.h"
#include "routing/route_net_base.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sentence parts as the grammar numbers them: "DrawMB" points start here,
// four fields each.
constexpr int kFirstPointField = 8;

// Matches the whole field and its case, so "Erase" does not match "EraseRoad".
bool Keyword(const char* field, const char* keyword) { return std::strcmp(field, keyword) == 0; }

// The view's window and its inner part, 10 % in from each side.
struct Inner {
  // dx and dy are margin widths, not coordinates: a window from 0 to 200 gives dx = 20, so its
  // inner part runs from 20 to 180.
  double x1, y1, x2, y2, dx, dy;
};
bool ViewInner(MapHost* host, Inner* in) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (host->GetViewWindow(&x1, &y1, &x2, &y2) != 0) return false;
  *in = {x1, y1, x2, y2, (x2 - x1) * 0.1, (y2 - y1) * 0.1};
  return true;
}

// Moves the view for a stored track: to the reference point of a followed
// track outside the inner window (modes 1 and 3), or onto the box of a
// fitted track (mode 2).
void FollowTrack(MapHost* host, const ScriptObject& track) {
  MapEngine* engine = host->GetEngine();
  if (engine == nullptr || track.points.empty()) return;
  // Track points are in the world units GetPoint makes; the factor brings them to the units of the
  // view window they are compared with.
  const double f = static_cast<double>(engine->Config.ScaleFactor);
  Inner in{};
  if ((track.mergeMode == 1 || track.mergeMode == 3) && track.followFlag != 0) {
    // In mode 3 ApplyTrack puts the older points in front, so the last point is the newest one.
    const ScriptPoint& p = track.mergeMode == 1 ? track.points.front() : track.points.back();
    const double x = p.x * f, y = p.y * f;
    if (!ViewInner(host, &in)) return;
    const bool inside = in.x1 + in.dx < x && x < in.x2 - in.dx && in.y1 + in.dy < y && y < in.y2 - in.dy;
    if (!inside) host->ScrollTo(x, y);
  } else if (track.mergeMode == 2 && track.fitFlag != 0) {
    // The box grows from the first point, which exists because an empty track has returned above.
    double bx1 = track.points[0].x * f, by1 = track.points[0].y * f, bx2 = bx1, by2 = by1;
    for (const ScriptPoint& p : track.points) {
      bx1 = std::fmin(bx1, p.x * f);
      bx2 = std::fmax(bx2, p.x * f);
      by1 = std::fmin(by1, p.y * f);
      by2 = std::fmax(by2, p.y * f);
    }
    if (!ViewInner(host, &in)) return;
    const bool inside = bx1 > in.x1 + in.dx && bx2 < in.x2 - in.dx && by1 > in.y1 + in.dy && by2 < in.y2 - in.dy;
    // The margin comes from the present view, not from the box: with a view 200 wide, a box from
    // 500 to 900 is shown as 480 to 920.
    if (!inside) host->ZoomToRect(bx1 - in.dx, by1 - in.dy, bx2 + in.dx, by2 + in.dy);
  }
}

// Folds a null host, a missing engine or net, and a net whose load status is not 0 into one null
// result for the callers to test.
RouteNetBase* LoadedRouteNet(MapHost* host) {
  MapEngine* engine = host != nullptr ? host->GetEngine() : nullptr;
  RouteNetBase* net = engine != nullptr ? engine->Routes.get() : nullptr;
  return net != nullptr && net->GetLoadStatus() == 0 ? net : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// ScriptObjectList

ScriptObject* ScriptObjectList::FindById(const char* id) const {
  for (const auto& o : objects_) {
    if (std::strcmp(o->id, id) == 0) return o.get();
  }
  return nullptr;
}

ScriptObject* ScriptObjectList::AddNew() {
  auto object = std::make_unique<ScriptObject>();
  object->points.reserve(128);
  objects_.push_back(std::move(object));
  return objects_.back().get();
}

// Finds the object by address and destroys it, so the caller's pointer is dead afterwards. An
// unknown pointer changes nothing.
void ScriptObjectList::Remove(ScriptObject* object) {
  for (auto it = objects_.begin(); it != objects_.end(); ++it) {
    if (it->get() == object) {
      objects_.erase(it);
      return;
    }
  }
}

// An object with a new id is appended whatever its mode. With a known id, mode 3 on mode 3 extends
// the track, other pairs with a new mode of 1 to 3 replace it, and any other new mode drops the
// new object and gives -1, though the map is still redrawn.
int ScriptObjectList::ApplyTrack(ScriptObjectList* list, MapHost* host, std::unique_ptr<ScriptObject> object) {
  if (object == nullptr || list == nullptr) return -1;
  int result = 0;
  ScriptObject* old = list->FindById(object->id);
  if (old != nullptr) {
    const int mode = object->mergeMode;
    if (mode == 3 && old->mergeMode == 3) {
      // Old points go in front: 5 old and 2 new make 7, the new ones last. The copy must come
      // before Remove, which destroys the old object; colours and flags are those of the new one.
      object->points.insert(object->points.begin(), old->points.begin(), old->points.end());
      list->Remove(old);
    } else if (mode == 1 || mode == 2 || mode == 3) {
      list->Remove(old);
    } else {
      object.reset();
      result = -1;
    }
  }
  ScriptObject* stored = nullptr;
  if (object != nullptr) {
    list->objects_.push_back(std::move(object));
    stored = list->objects_.back().get();
  }
  if (host == nullptr) return result;
  if (stored != nullptr) FollowTrack(host, *stored);
  host->RedrawNow();
  return result;
}

// An unknown id is no error: the result is 0 and nothing is redrawn.
int ScriptObjectList::ApplyErase(ScriptObjectList* list, MapHost* host, std::unique_ptr<ScriptObject> object) {
  if (object == nullptr || list == nullptr) return -1;
  ScriptObject* old = list->FindById(object->id);
  if (old != nullptr) {
    list->Remove(old);
    if (host != nullptr) host->RedrawNow();
  }
  return 0;
}

// Needs a loaded net and two points, start then finish; otherwise the route is left alone and the
// result is -1. Both ends are set before Recalc, so that it works from the new pair.
int ScriptObjectList::ApplyChoiceRoad(MapHost* host, std::unique_ptr<ScriptObject> object) {
  if (object == nullptr) return -1;
  RouteNetBase* net = LoadedRouteNet(host);
  if (net == nullptr || object->points.size() < 2) {
    if (host != nullptr) host->RedrawNow();
    return -1;
  }
  const ScriptPoint& s = object->points[0];
  const ScriptPoint& f = object->points[1];
  net->SetStartX(s.x);
  net->SetStartY(s.y);
  net->SetRouteStart("S");
  net->SetStartText("S");
  net->SetFinishX(f.x);
  net->SetFinishY(f.y);
  net->SetRouteFinish("F");
  // With flag set and the name "Depot" the label reads "F Depot"; the route finish itself stays
  // "F".
  std::string finish = "F";
  if (object->flag != 0) finish += std::string(" ") + object->name;
  net->SetFinishText(finish.c_str());
  net->Recalc();
  if (RouteNetStyle* style = net->GetNetStyle()) {
    style->RouteColour = object->lineColour;
    // The word before ShowMarkSigns, as the sentence's senders expect.
    style->Spare = 1;
  }
  host->FitRoute();
  return 0;
}

// Reads nothing from the object, which only has to exist. Without a loaded net there is no route
// to clear, and the result is still 0.
int ScriptObjectList::ApplyEraseRoad(MapHost* host, std::unique_ptr<ScriptObject> object) {
  if (object == nullptr) return -1;
  if (RouteNetBase* net = LoadedRouteNet(host)) {
    net->ClearRoute();
    net->SetStartX(0);
    net->SetStartY(0);
    net->SetRouteStart("");
    net->SetFinishX(0);
    net->SetFinishY(0);
    net->SetRouteFinish("");
  }
  if (host != nullptr) host->RedrawNow();
  return 0;
}

// ---------------------------------------------------------------------------
// CmdScriptParser

int CmdScriptParser::Open(const WCHAR* path) {
  // Cleared first, so that after a failed Open every ReadStep returns -1.
  opened_ = 0;
  const DWORD a = GetFileAttributesW(path);
  if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY) != 0) return -1;
  if (file_.OpenRead(path) != 0) return -1;
  buffer_.clear();
  buffer_.reserve(8192);
  opened_ = 1;
  return 0;
}

int CmdScriptParser::ReadStep() {
  BYTE b = 0;
  if (opened_ == 0 || file_.ReadByte(&b) != 0) return -1;
  return Feed(static_cast<char>(b));
}

// An empty buffer_ means "outside a sentence", where bytes are ignored until a '$'. A '$' inside a
// sentence starts over, so "$Era$Erase,7;" parses as "$Erase,7;". Line breaks are skipped, so a
// sentence may span lines.
int CmdScriptParser::Feed(char b) {
  if (b == '\r' || b == '\n') return 0;
  if (b == '$') {
    buffer_.clear();
    buffer_.push_back('$');
    return 0;
  }
  if (b == ';') {
    if (buffer_.empty()) return 0;
    buffer_.push_back(';');
    buffer_.push_back(0);
    const int parsed = ParseSentence();
    // Emptied at once: a second ';' without a new '$' parses nothing.
    buffer_.clear();
    return parsed;
  }
  if (buffer_.empty()) return 0;
  if (buffer_.size() >= kMaxSentence) {
    buffer_.clear();  // over-long: dropped whole
    return 0;
  }
  buffer_.push_back(b);
  return 0;
}

// Field 0 is the keyword and field n follows the n-th comma: in "$Erase,7;" field 1 is "7" and
// field 2 fails. An empty field exists and gives "". Text too long for the buffer is cut to size -
// 1 characters and still succeeds, so ids alike in their first 63 characters are one id to the
// list.
int CmdScriptParser::GetField(int n, char* out, int size) const {
  if (size < 1 || buffer_.empty() || buffer_[0] != '$') return 0;
  const std::size_t end = buffer_.size();
  std::size_t at = 1;
  for (int k = 0; k < n; ++k) {
    while (at < end && buffer_[at] != ',' && buffer_[at] != ';' && buffer_[at] != 0) ++at;
    if (at >= end || buffer_[at] != ',') return 0;
    ++at;
  }
  int len = 0;
  while (at < end && buffer_[at] != ',' && buffer_[at] != ';' && buffer_[at] != 0) {
    if (len < size - 1) out[len++] = buffer_[at];
    ++at;
  }
  out[len] = 0;
  return 1;
}

// Reads up to the first character that is no digit of the base: "12x" in base 16 gives 18. An
// empty field gives 0 and succeeds, while "x" fails.
int CmdScriptParser::GetDigitsField(int n, int base, std::uint32_t* value) const {
  char text[65];
  if (GetField(n, text, sizeof text) == 0) return 0;
  const char* p = text;
  while (*p == ' ') ++p;
  std::uint32_t v = 0;
  bool any = p != text;
  for (;; ++p) {
    int d = -1;
    if (*p >= '0' && *p <= '9') d = *p - '0';
    if (base == 16 && *p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
    if (base == 16 && *p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
    if (d < 0 || d >= base) break;
    v = v * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
    any = true;
  }
  if (*p != 0 && !any) return 0;
  *value = v;
  return 1;
}

int CmdScriptParser::GetHexField(int n, std::uint32_t* value) const { return GetDigitsField(n, 16, value); }
int CmdScriptParser::GetBinaryField(int n, std::uint32_t* value) const { return GetDigitsField(n, 2, value); }

// Text without a number gives 0 and succeeds, unlike GetDoubleField, which refuses it.
int CmdScriptParser::GetIntField(int n, std::int32_t* value) const {
  char text[65];
  if (GetField(n, text, sizeof text) == 0) return 0;
  *value = static_cast<std::int32_t>(std::strtol(text, nullptr, 10));
  return 1;
}

int CmdScriptParser::GetDoubleField(int n, double* value, int* length) const {
  char text[132];
  if (GetField(n, text, sizeof text) == 0) return 0;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text) return 0;
  *value = v;
  if (length != nullptr) *length = static_cast<int>(std::strlen(text));
  return 1;
}

// 5500000 is 55 degrees, about 0.95993 radians.
int CmdScriptParser::GetAngleField(int n, double* radians) const {
  double v = 0;
  if (GetDoubleField(n, &v) == 0) return 0;
  *radians = v * 1e-5 * kPi / 180.0;
  return 1;
}

// "013005" gives (1 * 60 + 30) * 60 + 5 = 5405. Characters after the sixth are ignored.
int CmdScriptParser::GetTimeField(int n, std::int32_t* seconds) const {
  char text[65];
  if (GetField(n, text, sizeof text) == 0 || std::strlen(text) < 6) return 0;
  auto two = [&](int at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
  *seconds = (two(0) * 60 + two(2)) * 60 + two(4);
  return 1;
}

int CmdScriptParser::GetPoint(int latField, int lonField, std::int32_t* x, std::int32_t* y) const {
  double lat = 0, lon = 0;
  if (engine_ == nullptr || GetAngleField(latField, &lat) == 0 || GetAngleField(lonField, &lon) == 0) return 0;
  // Angles beyond the globe or projected values outside the world units
  // fail the sentence instead of converting undefined.
  if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > kPi / 2 || std::fabs(lon) > kPi) return 0;
  double px = 0, py = 0;
  ProjectForward(engine_->Projection, lat, lon, 0.0, &px, &py, nullptr);
  const double inverse = engine_->InverseScale();
  // Cuts toward zero, -12.9 to -12, before the range test, so the test sees the very values that
  // are cast.
  const double wx = std::trunc(px * inverse), wy = std::trunc(py * inverse);
  if (!std::isfinite(wx) || !std::isfinite(wy) || std::fabs(wx) > 2147483647.0 || std::fabs(wy) > 2147483647.0) {
    return 0;
  }
  *x = static_cast<std::int32_t>(wx);
  *y = static_cast<std::int32_t>(wy);
  return 1;
}

// Drops the previous object first, even when this sentence then fails, so a caller must take each
// object before feeding on.
int CmdScriptParser::ParseSentence() {
  object_.reset();
  char keyword[32];
  if (GetField(0, keyword, sizeof keyword) == 0) return 0;
  auto o = std::make_unique<ScriptObject>();
  o->points.reserve(128);
  std::uint32_t type = ScriptObject::kNone;
  bool ok = false;
  if (Keyword(keyword, "DrawMB")) {
    type = ScriptObject::kDrawMB;
    std::uint32_t colour = 0, flag = 0;
    std::int32_t merge = 0, fit = 0, follow = 0;
    ok = engine_ != nullptr && GetField(1, o->name, 64) && GetField(2, o->id, 64) && GetHexField(3, &colour) &&
         GetIntField(4, &merge) && GetBinaryField(5, &flag) && GetIntField(6, &fit) && GetIntField(7, &follow);
    if (ok) {
      o->lineColour = o->textColour = colour;
      o->mergeMode = static_cast<std::uint8_t>(merge);
      o->flag = static_cast<std::uint8_t>(flag);
      o->fitFlag = static_cast<std::uint8_t>(fit);
      o->followFlag = static_cast<std::uint8_t>(follow);
      char probe[2];
      for (int k = 0;; ++k) {
        const int f = kFirstPointField + 4 * k;
        // The first point is required, so only later ones are probed: point 2 starts at field 16,
        // and if that is missing the track ends. A comma after the last point makes an empty field
        // that exists, fails as a latitude and so drops the sentence.
        if (k >= 1 && GetField(f, probe, sizeof probe) == 0) break;
        ScriptPoint p{};
        if (!GetPoint(f, f + 1, &p.x, &p.y) || !GetField(f + 2, p.textA, sizeof p.textA) ||
            !GetField(f + 3, p.textB, sizeof p.textB)) {
          ok = false;
          break;
        }
        o->points.push_back(p);
      }
    }
  } else if (Keyword(keyword, "Erase")) {
    type = ScriptObject::kErase;
    ok = engine_ != nullptr && GetField(1, o->id, 64);
  } else if (Keyword(keyword, "ChoiceRoad")) {
    type = ScriptObject::kChoiceRoad;
    ScriptPoint a{}, b{};
    std::uint32_t colour = 0, flag = 0;
    ok = engine_ != nullptr && GetField(1, o->name, 64) && GetField(2, o->id, 64) && GetPoint(3, 4, &a.x, &a.y) &&
         GetPoint(5, 6, &b.x, &b.y) && GetHexField(7, &colour) && GetBinaryField(8, &flag);
    if (ok) {
      o->points.push_back(a);
      o->points.push_back(b);
      o->lineColour = o->textColour = colour;
      o->flag = static_cast<std::uint8_t>(flag);
    }
  } else if (Keyword(keyword, "EraseRoad")) {
    type = ScriptObject::kEraseRoad;
    ok = true;
  }
  if (!ok) return 0;
  o->type = type;
  object_ = std::move(o);
  return 1;
}
