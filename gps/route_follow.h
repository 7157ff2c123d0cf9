// One GPS update of route guidance on a computed route: the fix measured
// against the route, the next manoeuvre, the prompts due, the arrival, the
// count of updates off the route and the decision to plan again; the speed
// warning; the guide's parameters in the settings. The guide (RouteGuide)
// gathers the route and the fix and carries out the re-plan.
#pragma once

#include <cstdint>

#include "gps/route_guide_base.h"
#include "gps/route_match.h"

class PromptList;
struct SettingsPair;

// What the guide keeps beyond what the turn indicator shows.
struct GuideFlags {
  std::int32_t OffRoute = 0;  // cleared at every update
  std::int32_t OffCount = 0;
  std::int32_t Arrived = 0;
  std::int32_t Kept[5] = {0, 0, 0, 0, 0};
  std::int32_t SpeedWarned = 0;
};

// Reads (load 1) or writes (0) "DeltaRoute", "DeltaFinish", "DeltaCalc",
// "Alpha" and "CounterFilter": metres in the settings, the distances world
// units here (factor: metres per world unit, 1.0 when not above 0), at
// least 2, 1 and 3 after loading. 0, or -1 without settings.
int LoadSaveGuideParams(SettingsPair* settings, double factor, int load, GuideParams* params);

// Clears what every update measures afresh.
void ClearMeasures(GuideState* state, GuideFlags* flags);
// The indicator's State from the flags: 1 off the route, 2 arrived, else 0.
std::int32_t StateOfFlags(const GuideFlags& flags);

// True when the speed (km/h) is above the limit (whole km/h, none when not
// above 0) and was not yet warned of; the warning is kept until the speed
// is at the limit or below it again.
bool SpeedWarningDue(double speed, int limit, std::int32_t* warned);

enum class FollowResult {
  kOnRoute,   // measured
  kOffRoute,  // counted off the route
  kReplan,    // off the route long and far enough: plan again from the fix
};

// Follows the fix p (world units) heading heading (whole degrees) along a
// route of at least two points; factor turns world units into metres. With
// voice on, the prompts due are played (prompts may be none).
FollowResult FollowRoute(const RouteShape& route, IntPoint p, int heading, double factor, const GuideParams& params,
                         int voiceOn, int replanOn, PromptList* prompts, GuideState* state, GuideFlags* flags);
