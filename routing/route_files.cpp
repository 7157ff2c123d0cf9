/*
 * Reads and writes the planned route and the list of saved routes, two binary files that share one
 * layout for a route's name, flags and points. RouteReader checks the magic and tracks the
 * position, so a point count from the file is limited by the bytes that remain before room is
 * reserved. WriteRouteBody writes the shared part for both kinds of file. SaveRouteAs names the
 * current route and appends a copy to the list in memory; writing the list to disk takes a
 * separate Save call.
 */
#include "routing/route_files.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/codepage.h"
#include "core/fileutil.h"
#include "core/stream.h"
#include "platform/text/wstr.h"

namespace {

constexpr char kCurrentMagic[4] = {'c', 'm', '1', '1'};
constexpr char kSavedMagic[4] = {'m', 'r', '1', '1'};
constexpr std::int32_t kPointSize = static_cast<std::int32_t>(sizeof(RoutePoint));

// A file read in whole fields: a short field fails.
class RouteReader {
 public:
  // Opens an existing, non-empty file that starts with the magic.
  bool Open(const WCHAR* path, const char magic[4]) {
    if (path == nullptr || FileExists(path) == 0) return false;
    // Set before the open is tried, so a file that is present but cannot be opened still counts as
    // existing and SavedRoute::Load can protect it.
    existed_ = true;
    if (file_.OpenRead(path) != 0) return false;
    size_ = file_.GetSize();
    char head[4];
    return size_ > 0 && Field(head, 4) && std::memcmp(head, magic, 4) == 0;
  }
  bool Field(void* destination, std::int32_t n) {
    // The position moves only for a complete field. After a failure the destination may hold part
    // of the data, so callers reset or drop what they were filling.
    if (file_.Read(destination, n) != n) return false;
    position_ += n;
    return true;
  }
  // The file was there, whether or not it could be read.
  bool Existed() const { return existed_; }
  // Points the rest of the file can hold.
  std::int32_t PointsLeft() const { return size_ > position_ ? (size_ - position_) / kPointSize : 0; }
  // A route point, its texts terminated.
  bool Point(RoutePoint* p) {
    if (!Field(p, kPointSize)) return false;
    p->name[sizeof p->name - 1] = 0;
    p->text[sizeof p->text - 1] = 0;
    return true;
  }

 private:
  FileHandle file_;
  std::int32_t size_ = 0;
  std::int32_t position_ = 0;
  bool existed_ = false;
};

// The route's head and points after its count.
bool WriteRouteBody(SafeFileWriter* out, const SavedRoute& route) {
  // The points go out as one block, which relies on RoutePoint being packed to 264 bytes and on
  // the array keeping its points side by side.
  const std::int32_t n = route.Count();
  return out->Write(&n, 4) == 4 && out->Write(route.Name, 256) == 256 && out->Write(&route.FirstIsStart, 1) == 1 &&
         out->Write(&route.LastIsFinish, 1) == 1 &&
         (n == 0 || out->Write(route.Data(), kPointSize * n) == kPointSize * n);
}

}  // namespace

// ---- SavedRoute

int SavedRoute::Load(const WCHAR* path) {
  Reserve(16);
  FirstIsStart = 0;
  LastIsFinish = 0;
  Name[0] = 0;
  damaged_[0] = 0;
  RouteReader in;
  if (!in.Open(path, kCurrentMagic)) {
    // A missing file leaves damaged_ empty, so a first save may create it; a file that is there
    // but unusable is remembered.
    if (in.Existed()) lstrcpynW(damaged_, path, 260);
    return -1;
  }
  std::int32_t n = 0;
  // A file that ends after the magic is a valid empty route, the form Save writes for a route
  // without points, hence 0 and no damage mark.
  if (!in.Field(&n, 4) || n < 1) return 0;
  if (!in.Field(Name, 256) || !in.Field(&FirstIsStart, 1) || !in.Field(&LastIsFinish, 1)) {
    Name[0] = 0;
    FirstIsStart = LastIsFinish = 0;
    lstrcpynW(damaged_, path, 260);
    return -1;
  }
  Name[255] = 0;
  // A count of 1000 with 2640 bytes left reserves room for 10 points, not 1000. The loop below
  // still runs to n, so it fails at the eleventh point and the file is treated as damaged.
  if (Reserve(std::min(n, in.PointsLeft())) != 0) return 0;
  for (std::int32_t i = 0; i < n; ++i) {
    RoutePoint p;
    if (!in.Point(&p) || Add(&p) != 0) {
      // A cut route is not kept in part: the points already added are dropped, and the path is
      // remembered for Save.
      Empty();
      lstrcpynW(damaged_, path, 260);
      break;
    }
  }
  return 0;
}

int SavedRoute::Save(const WCHAR* path) {
  // Reports success without touching the file. Once the route has a point again, this test no
  // longer holds and the file is replaced.
  if (Count() == 0 && path != nullptr && damaged_[0] != 0 && CompareNoCaseW(path, damaged_) == 0) return 0;
  damaged_[0] = 0;
  SafeFileWriter out;
  if (out.OpenCreate(path) != 0) return -1;
  bool ok = out.Write(kCurrentMagic, 4) == 4;
  if (ok && Count() > 0) ok = WriteRouteBody(&out, *this);
  if (!ok) {
    out.Discard();
    return -1;
  }
  return out.Close();
}

int SavedRoute::CopyFrom(const SavedRoute* source) {
  Empty();
  if (source == nullptr) return -1;
  if (source == this) return 0;
  CopyText8(Name, source->Name, 256);
  FirstIsStart = source->FirstIsStart;
  LastIsFinish = source->LastIsFinish;
  for (std::int32_t i = 0; i < source->Count(); ++i) {
    if (Add(source->At(i)) != 0) {
      // Points copied so far are dropped, so a caller does not take a partial copy for a whole
      // route.
      Empty();
      return -1;
    }
  }
  return 0;
}

void SavedRoute::SetName(const WCHAR* wide) {
  if (wide == nullptr) {
    Name[0] = 0;
    return;
  }
  FromWide(wide, static_cast<int>(wcslen(wide)), Name, 256);
}

void SavedRoute::SetName8(const char* name) { CopyText8(Name, name != nullptr ? name : "", 256); }

RoutePoint* SavedRoute::StartPoint() {
  // A single point with both flags set is left to the finish: a new start is inserted before it,
  // and FinishPoint then returns the old point at index 1.
  if (FirstIsStart != 0 && Count() > 0 && (LastIsFinish == 0 || Count() > 1)) return At(0);
  if (InsertAt(0, nullptr) != 0) return nullptr;
  FirstIsStart = 1;
  return At(0);
}

RoutePoint* SavedRoute::FinishPoint() {
  if (LastIsFinish != 0 && Count() > 0 && (FirstIsStart == 0 || Count() > 1)) return At(Count() - 1);
  // The flag follows only after the point was added, so a failed Add leaves the route's flags as
  // they were.
  if (Add(nullptr) != 0) return nullptr;
  LastIsFinish = 1;
  return At(Count() - 1);
}

// ---- SavedRouteList

SavedRouteList::SavedRouteList() {
  // path_ has no initialiser of its own, and Save tests its first character to learn whether a
  // path was kept.
  path_[0] = 0;
  // The list owns its routes from the start, also before a file was read.
  routes_.Allocate(0, 128, 1);
}

int SavedRouteList::Load(const WCHAR* path) {
  path_[0] = 0;
  // Kept even when the load fails below, so that Save can create a file that was missing.
  if (path != nullptr) lstrcpynW(path_, path, 260);
  if (routes_.Allocate(64, 128, 1) != 0) return -1;
  RouteReader in;
  if (!in.Open(path, kSavedMagic)) return -1;
  for (;;) {
    std::int32_t n = 0;
    // Both the closing -1 and a file that stops at a route boundary end the list normally.
    if (!in.Field(&n, 4) || n < 1) break;
    // The route is in the list before its body is read, so each failure below has to remove the
    // last entry again.
    SavedRoute* route = AddNew(std::min(n, in.PointsLeft()));
    if (route == nullptr) break;
    if (!in.Field(route->Name, 256) || !in.Field(&route->FirstIsStart, 1) || !in.Field(&route->LastIsFinish, 1)) {
      routes_.RemoveAt(routes_.Count() - 1);
      return -1;
    }
    route->Name[255] = 0;
    bool whole = true;
    for (std::int32_t i = 0; i < n && whole; ++i) {
      RoutePoint p;
      whole = in.Point(&p) && route->Add(&p) == 0;
    }
    if (!whole) {
      routes_.RemoveAt(routes_.Count() - 1);
      break;
    }
  }
  return 0;
}

int SavedRouteList::Save() {
  SafeFileWriter out;
  if (path_[0] == 0 || out.OpenCreate(path_) != 0) return -1;
  bool ok = out.Write(kSavedMagic, 4) == 4;
  for (int i = 0; ok && i < routes_.Count(); ++i) {
    const SavedRoute* route = routes_.At(i);
    // Routes without points are left out because Load takes a count of 0 as the end of the list
    // and would lose the routes behind it.
    if (route != nullptr && route->Count() > 0) ok = WriteRouteBody(&out, *route);
  }
  const std::int32_t end = -1;
  if (ok) ok = out.Write(&end, 4) == 4;
  if (!ok) {
    out.Discard();
    return -1;
  }
  return out.Close();
}

int SavedRouteList::FindByName(const char* name) const {
  for (int i = 0; i < routes_.Count(); ++i) {
    // EqualNoCase8 gives 0 for equal texts, as a compare function does.
    if (EqualNoCase8(routes_.At(i)->Name, name) == 0) return i;
  }
  return -1;
}

namespace {

int KeepCopy(SavedRoute* current, SavedRouteList* list) {
  // A route with fewer than two points is not kept, and this is no error. Names are not compared
  // with the list: a second route of the same name is appended, and FindByName goes on returning
  // the earlier one.
  if (list == nullptr || current->Count() < 2) return 0;
  SavedRoute* copy = list->AddNew(current->Count());
  if (copy == nullptr) return -1;
  if (copy->CopyFrom(current) != 0) {
    // The list already holds the copy, so it is taken out there instead of being deleted here.
    list->Routes().Remove(copy);
    return -1;
  }
  return 0;
}

}  // namespace

int SaveRouteAs(SavedRoute* current, SavedRouteList* list, const char* name) {
  if (current == nullptr) return -1;
  // The current route takes the new name even when KeepCopy then adds nothing.
  current->SetName8(name);
  return KeepCopy(current, list);
}

int SaveRouteAs(SavedRoute* current, SavedRouteList* list, const WCHAR* name) {
  if (current == nullptr) return -1;
  current->SetName(name);
  return KeepCopy(current, list);
}

SavedRoute* SavedRouteList::AddNew(std::int32_t n) {
  auto* route = new (std::nothrow) SavedRoute;
  if (route == nullptr) return nullptr;
  // The route passes to the list only when Add succeeds; before that a failure has to delete it
  // here.
  if (route->Reserve(n) != 0 || routes_.Add(route) != 0) {
    delete route;
    return nullptr;
  }
  return route;
}
