// The demo town: a few dozen streets with houses on both sides, one-way
// lanes, a river with bridges, a park, a lake, a forest, an industrial
// zone, a beach, signs of several kinds, the road graph "cdf.grf" over its
// streets, a current route "marp.pmr" across the river, two saved routes
// ("cdf.pmr"), an own drawn route with a ruler line ("gmar.cdf"), the user's
// object list ("baseobj.txt") and a layer folder the layer list leaves out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/wintypes.h"
#include "tools/mapset/mapset_writer.h"

namespace mapset {

// One street of the demo as the road graph sees it: an axis-parallel
// segment; oneWay is +1 for travel towards the second end only, -1 towards
// the first only, 0 both ways.
struct DemoStreet {
  std::string name;  // UTF-8
  IntPoint a;
  IntPoint b;
  int oneWay = 0;
  bool lane = false;
};

// The streets of the demo, in the order of the street layers' objects.
std::vector<DemoStreet> DemoStreets();

MapSetDesc DemoTown();

// The road graph of the streets: nodes at every crossing and end, one edge
// per direction of travel, lengths in metres, one name per street in the
// order of DemoStreets.
RoadGraphDesc DemoRoadGraph();
// The traffic slot of a piece of a street between two crossings (piece 0
// at its west or south end) in one direction; below 864.
int DemoJamSlot(int street, int piece, bool towardsCentre);
// True when travel from one end of a piece to the other goes towards the
// town's centre.
bool TowardsDemoCentre(IntPoint from, IntPoint to);

// The current route: from the school on the south bank to the crossing of
// Луговая and Липовая on the north bank, both ends set.
RouteDesc DemoRoute();

// The two saved routes of "cdf.pmr": from the station home, and from home
// to work by Заводская улица.
std::vector<RouteDesc> DemoSavedRoutes();

// Writes the demo town with its road graph and current route, its
// projection keys ("set.txt") and the log of a drive through it
// ("playgps.log") into the folder (system path ending with "\"). 0 or -1.
int WriteDemoTown(const WCHAR* folder);

}  // namespace mapset
