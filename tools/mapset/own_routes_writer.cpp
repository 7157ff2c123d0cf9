// The user's own routes ("gmar.cdf") and the object list ("baseobj.txt") of a
// map set, written through the system's own store and line file.
#include <cstring>
#include <new>
#include <string>

#include "core/codepage.h"
#include "core/linefile.h"
#include "platform/text/utf.h"
#include "routing/my_routes.h"
#include "tools/mapset/mapset_writer.h"

namespace mapset {

namespace {

bool AddPoints(const std::vector<BookmarkDesc>& points, RouteGroup* group) {
  for (const BookmarkDesc& point : points) {
    const PointRecord record = BookmarkRecord(point);
    if (group->Points.Append(&record) != 0) return false;
  }
  return true;
}

// 8-bit text of the language set from UTF-8, cut to the field.
void Field(const std::string& utf8, char* out, int size) {
  const std::u16string wide = Utf8ToUtf16(utf8);
  std::memset(out, 0, static_cast<std::size_t>(size));
  FromWide(wide.c_str(), static_cast<int>(wide.size()), out, size);
  out[size - 1] = 0;
}

}  // namespace

int WriteOwnRoutes(const MapSetDesc& desc, const WCHAR* folder) {
  if (!desc.writeOwnRoutes) return 0;
  MyRoutesStore store;
  for (const OwnRouteDesc& route : desc.ownRoutes) {
    auto* group = new (std::nothrow) RouteGroup;
    if (group == nullptr) return -1;
    if (store.Groups.Add(group) != 0) {
      delete group;
      return -1;
    }
    Field(route.name, group->Name, static_cast<int>(sizeof group->Name));
    group->Shown = route.shown ? 1 : 0;
    if (!AddPoints(route.points, group)) return -1;
  }
  store.Current = desc.currentOwnRoute;
  store.Style = desc.ownRouteStyle;
  // The store keeps the ruler only while the measure mode is on.
  store.RulerMode = desc.ruler.empty() ? 0 : 1;
  if (!AddPoints(desc.ruler, &store.Ruler)) return -1;
  return store.Save((std::u16string(folder) + u"gmar.cdf").c_str());
}

int WriteBaseObjects(const MapSetDesc& desc, const WCHAR* folder) {
  if (desc.baseObjects.empty()) return 0;
  LineFile lines;
  // A missing file leaves the list empty with the path kept for the save.
  lines.Load((std::u16string(folder) + u"baseobj.txt").c_str());
  while (lines.Count() > 0) lines.RemoveLine(lines.At(lines.Count() - 1));
  Field(desc.baseObjectsHeader, lines.Header(), kLineFileLineSize);
  for (const std::string& text : desc.baseObjects) {
    char* line = lines.NewLine();
    if (line == nullptr) return -1;
    Field(text, line, kLineFileLineSize);
  }
  return lines.Save();
}

}  // namespace mapset
