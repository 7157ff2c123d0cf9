// The routes the user plans and keeps: a named route of points with its two
// flags, read from and written to "marp.pmr" (the current route), and the
// list of saved routes in "cdf.pmr".
//
// "marp.pmr": "cm11", i32 n, char[256] name, u8 first flag, u8 second flag,
// n × RoutePoint; a route without points is the magic alone.
// "cdf.pmr": "mr11", then per route with points i32 n, name, the flags and
// its points, then the i32 -1.
#pragma once

#include <cstdint>

#include "core/arrays.h"
#include "platform/text/wintypes.h"
#include "routing/route_files_base.h"
#include "routing/route_points.h"

class SavedRoute : public SavedRouteBase, public RoutePointArray {
 public:
  SavedRoute() = default;
  ~SavedRoute() override = default;

  // Reads "marp.pmr" (old points dropped, room for 16). -1 when the file is
  // missing, empty or not of this kind, or cut inside the name or flags (the
  // route then empty); 0 otherwise, with an empty route when it is cut
  // inside the points. A count never reserves more than the file can hold.
  int Load(const WCHAR* path) override;
  // Through the safe writer: a failed save leaves the old file. 0 or -1.
  // A file this route was read from that could not be read whole is left
  // as it is while the route has no points (0), so that closing a map set
  // never replaces a damaged route file with an empty one.
  int Save(const WCHAR* path) override;
  std::int32_t GetPointCount() override { return Count(); }
  int IsFirstStart() override { return FirstIsStart; }
  int IsLastFinish() override { return LastIsFinish; }

  // This route becomes a copy of the source's name, flags and points; -1
  // with the route empty for no source or when memory runs out.
  int CopyFrom(const SavedRoute* source);
  // The name from wide text, at most 255 bytes.
  void SetName(const WCHAR* wide);
  void SetName8(const char* name);
  // The point that holds the start (the finish), made when missing: the
  // first (last) point when its flag is set and it is not the only point of
  // the other end; otherwise a new empty point at the front (end), with the
  // flag set. None when memory runs out.
  RoutePoint* StartPoint();
  RoutePoint* FinishPoint();

  std::uint8_t FirstIsStart = 0;
  std::uint8_t LastIsFinish = 0;
  char Name[256] = {};

 private:
  // The path of a file read in part, empty otherwise.
  WCHAR damaged_[260] = {};
};

class SavedRouteList : public SavedRouteListBase {
 public:
  SavedRouteList();
  ~SavedRouteList() override = default;

  // Reads "cdf.pmr" and keeps the path. Every complete route before a cut
  // is kept; a route cut inside its points is dropped; cut inside its name
  // or flags it is dropped and -1 returned. -1 also when the file is
  // missing, empty or not of this kind.
  int Load(const WCHAR* path) override;
  // Writes the routes with points to the kept path; 0 or -1.
  int Save();

  // The first route whose name equals the 8-bit name ignoring case, or -1.
  int FindByName(const char* name) const;
  // A new route with room for n points, appended; none when memory runs
  // out.
  SavedRoute* AddNew(std::int32_t n);

  PtrArray<SavedRoute>& Routes() { return routes_; }
  const WCHAR* Path() const { return path_; }

 private:
  PtrArray<SavedRoute> routes_;
  WCHAR path_[260];
};
