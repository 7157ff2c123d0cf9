// The GPS receiver as the map engine, the loader and the drawing pass reach
// it: an interface whose defaults behave as a receiver with no source and no
// fix.
#pragma once

#include <cstdint>

#include "render/screen_transform.h"

class CDC;
class MapEngine;
class MapHost;

#pragma pack(push, 1)
// One position, copied byte by byte.
struct GpsFix {
  double x;        // projected metres
  double y;
  double z;        // height, metres
  double heading;  // radians counter-clockwise from east, 0..2 pi
  double speed;    // km/h
  std::int32_t time;  // seconds since midnight; -1: no fix
  std::int32_t spare;

  // All fields 0, time -1.
  void Reset() {
    x = y = z = heading = speed = 0.0;
    time = -1;
    spare = 0;
  }
};
#pragma pack(pop)
static_assert(sizeof(GpsFix) == 48, "GpsFix is five doubles and two int32");

class GpsReceiver {
 public:
  virtual ~GpsReceiver() = default;

  // 1 when the receiver has an open GPS source.
  virtual int IsActive() { return 0; }
  // Copies the current fix into the last-drawn fix.
  virtual void KeepLastDrawn() {}
  // Reads the receiver's settings keys; non-zero on a failure.
  virtual int LoadSettings(MapEngine* /*engine*/) { return 0; }
  // Reads and parses the input, reporting through the host; 1 at the end of
  // a replayed log, else 0.
  virtual int Poll(MapHost* /*host*/) { return 0; }
  // Draws the position mark at the current fix; 0.
  virtual int DrawMark(CDC* /*dc*/, ScreenTransform /*transform*/) { return 0; }
  // The map follows the GPS position.
  virtual int GetFollow() { return 1; }
  virtual void SetFollow(int /*on*/) {}
  // The map is drawn heading-up.
  virtual int GetHeadingUp() { return 0; }
  virtual void SetHeadingUp(int /*on*/) {}
  // 1 when the current fix has a time of day.
  virtual int HasFix() { return 0; }
  // The current fix, or none.
  virtual const GpsFix* GetFix() { return nullptr; }
  // The route start (finish) follows the GPS position.
  virtual int GetFlagStartGPS() { return 0; }
  virtual int GetFlagFinishGPS() { return 0; }
  // The route start (finish) follows the GPS fix while the flag is on.
  virtual void SetFlagStartGPS(int /*on*/) {}
  virtual void SetFlagFinishGPS(int /*on*/) {}

  int IsFollowing() { return GetFollow(); }
  int IsHeadingUp() { return GetHeadingUp(); }
};
