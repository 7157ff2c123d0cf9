// Where the demo town lies on the globe and a drive across it: the
// projection keys of its "set.txt" and the NMEA log "playgps.log" of a car
// driving the town's route over the old bridge.
#pragma once

#include <string>
#include <vector>

#include "core/geometry.h"
#include "mapdata/projection_params.h"

namespace mapset {

// The town's centre (3200, 2900) lies at 56.0 N, 38.0 E in Gauss-Krüger zone
// 7; the offsets put that point at the centre, so that the forward and the
// inverse projection agree there.
ProjectionParams DemoProjection();

// The "set.txt" lines of the projection's keys ("key = value", CR LF).
std::string DemoSettingsText(const ProjectionParams& projection);

// The corners of the drive, in driving order (world metres on the streets):
// along the town's current route with one detour, then along the route
// planned again from the detour to the route's finish.
std::vector<IntPoint> DemoDriveCorners();

// One fix a second from 10:00:00: GGA, RMC (speed and course) and a GSV
// list of eight satellites, the positions from the town's projection.
std::string DemoDriveLog(const ProjectionParams& projection);

// The same for a drive along any corners (world metres, in driving order),
// braking for each corner: a drive along a route for the guidance tests.
std::string DriveLog(const ProjectionParams& projection, const std::vector<IntPoint>& corners);

}  // namespace mapset
