// The object queries of the map engine: the name of an object at a tap, the
// information lines of the objects in a rectangle and the geographic
// position of a point.
#include "mapdata/object_query.h"

#include <cmath>
#include <utility>

#include "core/codepage.h"
#include "core/geometry.h"
#include "core/resstring.h"
#include "mapdata/engine_util.h"
#include "mapdata/map_engine.h"
#include "mapdata/object_iter.h"
#include "mapdata/projection_params.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "res/strings_mapdata.h"

using engine_util::ClampToMapUnit;

// Answers what lies at a place on the map: object names, information lines, lists of ids and the
// geographic position. A world rectangle is turned into map units and widened into three pick
// rectangles; an ObjectIterator then walks a layer within the widest one, and MapObjectHitTest
// judges the objects it yields. For linked layers and for lookups by id the attribute database is
// asked before the layer name and the object's own text are used. The walks share the engine's
// VisitedSet and run one after another, not nested. Text goes into buffers of the caller, and a
// query that finds nothing leaves them empty or with the position alone.
void BuildPickQuery(double x1, double y1, double x2, double y2, double inverseScale, PickQuery* query, double* cx,
                    double* cy) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const double centreX = (x1 + x2) * 0.5;
  const double centreY = (y1 + y2) * 0.5;
  if (cx != nullptr) *cx = centreX;
  if (cy != nullptr) *cy = centreY;
  // The centre is delivered before this test, so a caller can ask for it alone by passing a null
  // query.
  if (query == nullptr) return;
  const double mx = centreX * inverseScale;
  const double my = centreY * inverseScale;
  const double hx = (x2 - centreX) * inverseScale;
  const double hy = (y2 - centreY) * inverseScale;
  IntRect* rects[3] = {&query->areas, &query->lines, &query->points};
  const double factors[3] = {1.0, 3.0, 5.0};
  for (int i = 0; i < 3; ++i) {
    // Corners (10, 20) and (40, 60) with inverseScale 2 give the map-unit centre (50, 80) and half
    // sizes 30 and 40. In x, areas get 20..80, lines -40..140 clamped to 0..140, and points
    // -100..200 clamped to 0..200. The points rectangle contains the other two, and the layer
    // walks depend on that.
    const double m = factors[i];
    *rects[i] = IntRect{ClampToMapUnit(mx - m * hx), ClampToMapUnit(my - m * hy), ClampToMapUnit(mx + m * hx),
                        ClampToMapUnit(my + m * hy)};
  }
}

namespace {

// 8-bit object text converted after what the buffer holds.
void AppendLabel(WCHAR* text, int length, const BYTE* record, std::size_t avail) {
  const std::uint8_t* label = nullptr;
  const int n = GetRecordText(record, avail, &label);
  const int used = static_cast<int>(wcslen(text));
  // One place is kept for the terminator: with length 10 and 9 characters present nothing is
  // added. The buffer must already be zero-terminated, as wcslen reads it first.
  if (n <= 0 || label == nullptr || used >= length - 1) return;
  ToWide(reinterpret_cast<const char*>(label), n, text + used, length - used);
}

// A whole angle split into degrees, minutes and seconds after rounding to
// hundredths of a second, so that the seconds never show 60.00. A negative
// angle gives negative parts.
struct Dms {
  int degrees;
  int minutes;
  double seconds;
};

Dms SplitAngle(double radians) {
  double degrees = radians * 180.0 / 3.14159265358979323846;
  const bool negative = degrees < 0.0;
  if (negative) degrees = -degrees;
  // NaN, infinite and huge angles become 0 here, because llround and the conversion to int are
  // defined only for values that fit. At the limit of 1e9 degrees the product below is 3.6e14,
  // well within long long.
  if (!std::isfinite(degrees) || degrees > 1.0e9) degrees = 0.0;
  const long long hundredths = std::llround(degrees * 360000.0);
  // All three parts come from one rounded integer, so a carry reaches the degrees: 10.99999999
  // degrees is 3959999.9964 hundredths, rounded to 3960000, which splits into 11, 0 and 0.00.
  Dms out{static_cast<int>(hundredths / 360000), static_cast<int>(hundredths / 6000 % 60),
          static_cast<double>(hundredths % 6000) / 100.0};
  // The sign goes on all the parts, so -0.5 degrees is kept as 0, -30, 0 and its sign sits in the
  // minutes alone.
  if (negative) {
    out.degrees = -out.degrees;
    out.minutes = -out.minutes;
    out.seconds = -out.seconds;
  }
  return out;
}

// The working list of ids, emptied for every layer without losing its block.
class IdList : public TypedArray<ObjectId> {
 public:
  void Empty() { count_ = 0; }
};

}  // namespace

// Stops at the first object in walk order that passes the hit test, which need not be the nearest
// one. The id is written only on a hit; a layer without data and a walk that cannot begin both
// count as no hit.
bool MapEngine::FirstHit(int index, const PickQuery& query, ObjectId* id) {
  LayerData* data = LayerDataList.At(index);
  if (data == nullptr) return false;
  ObjectIterator walk(&VisitedSet, &Config.Grid);
  // The walk uses the points rectangle because it is the widest; a narrower window could pass over
  // points and lines that the hit test would accept.
  if (walk.Begin(data, query.points.x1, query.points.y1, query.points.x2, query.points.y2) != 0) return false;
  ObjectId found = 0;
  IntRect box{};
  while (const BYTE* record = walk.NextInWindow(&found, &box)) {
    if (MapObjectHitTest(record, data->Avail(record), &query, &PickPoints) != 0) {
      *id = found;
      return true;
    }
  }
  return false;
}

// Builds "layer name: object text". The callers have already checked text and length. An object
// without a record still gives the layer name and returns 1, while an unknown layer returns 0
// before the buffer is touched.
int MapEngine::OwnName(ObjectId id, WCHAR* text, int length) {
  const LayerRecord* layer = GetObjectLayer(id);
  if (layer == nullptr) return 0;
  text[0] = 0;
  AppendWide(text, length, layer->Name);
  AppendWide(text, length, u": ");
  std::size_t avail = 0;
  const BYTE* record = GetObjectData(id, &avail);
  if (record != nullptr) AppendLabel(text, length, record, avail);
  return 1;
}

int MapEngine::ObjectNamesInRect(WCHAR* text, int length, double zoom, double x1, double y1, double x2, double y2) {
  if (text == nullptr || length < 1) return 0;
  text[0] = 0;
  PickQuery query{};
  BuildPickQuery(x1, y1, x2, y2, InverseScale(), &query, nullptr, nullptr);

  // Layers linked to a table first, in the order of the links.
  for (int i = 0; i < Links.Count; ++i) {
    const TableLinks::Entry& link = Links.Entries[i];
    const int index = FindLayer(link.Layer);
    const LayerRecord* record = Layers.At(index);
    // Written as a negated comparison so that a NaN zoom also skips the layer.
    if (record == nullptr || !(zoom < record->OffLevels[3])) continue;
    ObjectId id = 0;
    if (!FirstHit(index, query, &id)) continue;
    // Only the table of this link is asked. If it has no text for the object, OwnName empties the
    // buffer and starts again, and the search ends with this object either way.
    if (Database.GetText(id, text, length, link.Table, 1) > 0) return 1;
    return OwnName(id, text, length);
  }
  // A linked layer with a hit has already returned above, so this pass serves the layers that the
  // links gave no answer for, in layer order.
  for (int index = 0; index < Layers.Count(); ++index) {
    const LayerRecord* record = Layers.At(index);
    if (record == nullptr || !(zoom < record->OffLevels[3])) continue;
    ObjectId id = 0;
    if (FirstHit(index, query, &id)) return OwnName(id, text, length);
  }
  return 0;
}

int MapEngine::ObjectNamesAtPoint(WCHAR* text, int length, double x, double y, double zoom) {
  if (text == nullptr || length < 1) return 0;
  // A street name from loaded route data takes precedence over the map objects. The point and the
  // distance of 110 world units are converted to map units first, and an empty buffer afterwards
  // means that no street was found.
  if (Routes != nullptr && Routes->GetLoadStatus() == 0) {
    text[0] = 0;
    const double inv = InverseScale();
    Routes->StreetNameNear(trunc32(x * inv), trunc32(y * inv), trunc32(110.0 * inv), text, length);
    if (text[0] != 0) return 0;
  }
  // The half size of 15 world units becomes a reach of 15 for areas, 45 for lines and 75 for
  // points. The result is dropped: this method returns 0 on every path, and the caller learns the
  // outcome from the text.
  ObjectNamesInRect(text, length, zoom, x - 15.0, y - 15.0, x + 15.0, y + 15.0);
  return 0;
}

int MapEngine::FormatPosition(WCHAR* text, int length, double x, double y, int format) {
  if (text == nullptr) return -1;
  // Returns 0 with nothing written, so a caller must check the length itself before it reads the
  // buffer, as ObjectInfoText does.
  if (length < 1) return 0;
  double latitude = 0.0;
  double longitude = 0.0;
  ProjectInverse(Projection, x, y, 0.0, &latitude, &longitude, nullptr);
  const Dms lon = SplitAngle(longitude);
  const Dms lat = SplitAngle(latitude);
  const EngineTexts& t = Texts;
  // Both forms put longitude before latitude. Format 0 has fixed degree, minute and second signs;
  // any other value takes them from Texts.
  if (format == 0) {
    swprintf(text, static_cast<std::size_t>(length), u"%s:%02d°%02d'%02.2f\"  %s:%02d°%02d'%02.2f\"", t.Longitude,
             lon.degrees, lon.minutes, lon.seconds, t.Latitude, lat.degrees, lat.minutes, lat.seconds);
  } else {
    swprintf(text, static_cast<std::size_t>(length), u"%s:%02d%s%02d%s%02.2f%s %s:%02d%s%02d%s%02.2f%s", t.Longitude,
             lon.degrees, t.Degrees, lon.minutes, t.Minutes, lon.seconds, t.Seconds, t.Latitude, lat.degrees,
             t.Degrees, lat.minutes, t.Minutes, lat.seconds, t.Seconds);
  }
  return 0;
}

// Sends the table lines of the hit objects to the sink layer by layer, then the position of the
// rectangle's centre. The text buffer is scratch space for the lookups and ends up holding the
// position. The sink may be null.
int MapEngine::ObjectInfoText(LineSink* sink, WCHAR* text, int length, double zoom, double x1, double y1, double x2,
                              double y2) {
  IdList ids;
  if (ids.Allocate(512, 4096) != 0) return -1;
  PickQuery query{};
  double cx = 0.0;
  double cy = 0.0;
  BuildPickQuery(x1, y1, x2, y2, InverseScale(), &query, &cx, &cy);

  ResString noData;
  noData.Load(txt::kNoData);
  for (int index = 0; index < Layers.Count(); ++index) {
    const LayerRecord* record = Layers.At(index);
    LayerData* data = LayerDataList.At(index);
    if (record == nullptr || data == nullptr || (record->Flags & 1) == 0) continue;
    // The lower bound is included and the upper one is not: with OnLevels[3] 100 and OffLevels[3]
    // 500, zoom 100 passes and zoom 500 does not.
    if (!(zoom < record->OffLevels[3]) || !(zoom >= record->OnLevels[3])) continue;
    ids.Empty();
    ObjectIterator walk(&VisitedSet, &Config.Grid);
    if (walk.Begin(data, query.points.x1, query.points.y1, query.points.x2, query.points.y2) == 0) {
      ObjectId id = 0;
      IntRect box{};
      while (const BYTE* object = walk.NextInWindow(&id, &box)) {
        if (MapObjectHitTest(object, data->Avail(object), &query, &PickPoints) != 0) ids.Append(id);
      }
    }
    bool described = false;
    for (const ObjectId id : ids) {
      if (text != nullptr && length > 0) text[0] = 0;
      if (Database.FindAll(sink, id, text, length, -1, 1) >= 1) described = true;
    }
    // One line per layer, and only if objects were hit but none of them had a row; a single
    // described object suppresses it.
    if (ids.Count() > 0 && !described && sink != nullptr) {
      WCHAR line[EngineTexts::kLongSize];
      line[0] = 0;
      AppendWide(line, EngineTexts::kLongSize, record->Name);
      AppendWide(line, EngineTexts::kLongSize, noData.GetText());
      sink->AddLine(line);
    }
  }
  if (FormatPosition(text, length, cx, cy, 0) == 0 && sink != nullptr && text != nullptr && length > 0) {
    sink->AddLine(text);
  }
  return 0;
}

// Unlike OwnName, this fails when the object has no record, but manages without a layer: the text
// is then the object's label alone.
int MapEngine::ObjectNameById(ObjectId id, WCHAR* text, int length) {
  if (text == nullptr || length < 1) return 0;
  text[0] = 0;
  if (Database.GetText(id, text, length, -1, 1) > 0) return 1;
  std::size_t avail = 0;
  const BYTE* record = GetObjectData(id, &avail);
  if (record == nullptr) {
    text[0] = 0;
    return 0;
  }
  text[0] = 0;
  if (const LayerRecord* layer = GetObjectLayer(id)) {
    AppendWide(text, length, layer->Name);
    AppendWide(text, length, u": ");
  }
  AppendLabel(text, length, record, avail);
  return 1;
}

int MapEngine::CollectObjectsInRect(ObjectId* ids, int capacity, double x1, double y1, double x2, double y2,
                                    std::int32_t layer) {
  if (Layers.Count() != LayerDataList.Count() || ids == nullptr || capacity < 1) return 0;
  PickQuery query{};
  const double inv = InverseScale();
  BuildPickQuery(x1, y1, x2, y2, inv, &query, nullptr, nullptr);
  // BuildPickQuery took the corners by value and ordered its own copies, so they are ordered again
  // for the plain rectangle.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Clamped as the pick rectangles are: a far-off value must not overflow.
  const IntRect plain{ClampToMapUnit(x1 * inv), ClampToMapUnit(y1 * inv), ClampToMapUnit(x2 * inv),
                      ClampToMapUnit(y2 * inv)};
  int count = 0;
  for (int index = 0; index < Layers.Count(); ++index) {
    const LayerRecord* record = Layers.At(index);
    LayerData* data = LayerDataList.At(index);
    if (record == nullptr || data == nullptr || (layer != 0 && record->Id != layer)) continue;
    ObjectIterator walk(&VisitedSet, &Config.Grid);
    if (walk.Begin(data, query.points.x1, query.points.y1, query.points.x2, query.points.y2) != 0) continue;
    ObjectId id = 0;
    IntRect box{};
    while (const BYTE* object = walk.NextInWindow(&id, &box)) {
      const std::size_t avail = data->Avail(object);
      // An object is kept if either test accepts it: the pick rectangles, or the plain rectangle
      // without widening. The walk window covers both, being five times the plain size around the
      // same centre.
      if (MapObjectHitTest(object, avail, &query, &PickPoints) == 0 &&
          MapObjectInRect(object, avail, plain.x1, plain.y1, plain.x2, plain.y2, &PickPoints) == 0) {
        continue;
      }
      // Tested before the write, so at most capacity ids are stored. A result equal to capacity
      // can mean that more objects matched.
      if (count >= capacity) return count;
      ids[count++] = id;
    }
  }
  return count;
}

int MapEngine::CountMissingObjects(AttrDatabase* database) {
  if (database == nullptr) return 0;
  int missing = 0;
  for (int t = 0; t < database->GetTableCount(); ++t) {
    TableRecords* table = database->GetTableRecords(t);
    if (table == nullptr) continue;
    std::int32_t cursor = 0;
    // Records reach here whole, their fixed part holding the key.
    while (const BYTE* record = table->NextRecord(&cursor)) {
      // The first four bytes of a record are the object id, and GetObjectRect with null outputs
      // serves as a test that the object exists. Records are counted, not distinct ids: two rows
      // for the same missing object add 2.
      if (GetObjectRect(le::U32(record), nullptr, nullptr, nullptr, nullptr) != 0) ++missing;
    }
  }
  return missing;
}
