/*
 * Turns one GPS fix on a computed route into the figures the turn indicator shows, the prompts to
 * play and a verdict for the caller. FollowRoute matches the fix to a segment, returns early while
 * it is off the route, and otherwise measures the lengths and looks for the next junction.
 * GuideFlags carries counts and flags from one update to the next, so the caller must pass the
 * same object each time.
 */
#include "gps/route_follow.h"

#include <cmath>

#include "core/settings.h"
#include "gps/voice_prompts.h"

namespace {

struct ParamKey {
  const char* key;
  std::int32_t GuideParams::*field;
  double defaultMetres;
  bool distance;  // converted by the unit factor
  // INT32_MIN leaves a value without a lower bound.
  std::int32_t minimum;
};
constexpr ParamKey kParamKeys[] = {
    {"DeltaRoute", &GuideParams::DeltaRoute, 50, true, 2},
    {"DeltaFinish", &GuideParams::DeltaFinish, 50, true, 1},
    {"DeltaCalc", &GuideParams::DeltaCalc, 100, true, 3},
    {"Alpha", &GuideParams::Alpha, 15, false, INT32_MIN},
    {"CounterFilter", &GuideParams::CounterFilter, 5, false, INT32_MIN},
};

}  // namespace

int LoadSaveGuideParams(SettingsPair* settings, double factor, int load, GuideParams* params) {
  if (settings == nullptr || params == nullptr) return -1;
  const double f = factor > 0.0 ? factor : 1.0;
  for (const ParamKey& k : kParamKeys) {
    if (load) {
      const double v = GetSettingDouble(settings, k.key, k.defaultMetres, kSettingsByKey);
      // The cast truncates before the minimum applies: at 40 metres per unit, 50 m gives 1.25, cut
      // to 1 and raised to 2 for DeltaRoute.
      std::int32_t kept = static_cast<std::int32_t>(k.distance ? v / f : v);
      if (kept < k.minimum) kept = k.minimum;
      params->*k.field = kept;
    } else {
      const double v = params->*k.field;
      SetSettingDouble(settings, k.key, k.distance ? v * f : v, kSettingsByKey);
    }
  }
  return 0;
}

void ClearMeasures(GuideState* state, GuideFlags* flags) {
  state->RouteLength = 0;
  state->Covered = 0;
  state->ToManoeuvre = 0;
  state->TurnAngle = 0;
  state->TurnClass = 0;
  // OffCount, Arrived and SpeedWarned stay as they are, because they span several updates.
  flags->OffRoute = 0;
}

std::int32_t StateOfFlags(const GuideFlags& flags) {
  // Being off the route outranks an earlier arrival.
  if (flags.OffRoute) return 1;
  return flags.Arrived ? 2 : 0;
}

// With a limit of 60, a speed of 61 returns true, 65 after it returns false, and 60 arms the
// warning again.
bool SpeedWarningDue(double speed, int limit, std::int32_t* warned) {
  if (limit <= 0) return false;
  if (speed > limit) {
    if (*warned) return false;
    *warned = 1;
    return true;
  }
  *warned = 0;
  return false;
}

FollowResult FollowRoute(const RouteShape& route, IntPoint p, int heading, double factor, const GuideParams& params,
                         int voiceOn, int replanOn, PromptList* prompts, GuideState* state, GuideFlags* flags) {
  const int n = route.count;
  SegmentMatch match;
  FindNearestSegment(route.points, n, p, heading, &match);
  if (match.segment < 0 || match.distance > params.DeltaRoute) {
    // With CounterFilter 5, the first five updates in a row off the route only count; the sixth
    // sets OffRoute and may ask for a new plan. A single update back on the route restarts the
    // count.
    ++flags->OffCount;
    if (flags->OffCount <= params.CounterFilter) return FollowResult::kOffRoute;
    flags->OffRoute = 1;
    if (replanOn && (match.segment < 0 || match.distance > params.DeltaCalc)) return FollowResult::kReplan;
    return FollowResult::kOffRoute;
  }

  const int s = match.segment;
  const IntPoint finish = route.points[n - 1];
  flags->OffCount = 0;
  state->RouteLength = RoundHalfUp(PolylineLength(0, route.points, n) * factor);
  state->PreviousCovered = state->Covered;
  state->Covered = RoundHalfUp((PolylineLength(0, route.points, s + 1) + match.toFoot) * factor);
  // From the foot along the route to point last.
  auto along = [&](int last) {
    // PolylineLength takes an end index plus one, hence last + 1. When last is s + 1 it yields 0
    // and only fromFoot remains.
    return RoundHalfUp((PolylineLength(s + 1, route.points, last + 1) + match.fromFoot) * factor);
  };

  // A junction where the route turns comes first; only when no prompt
  // applies there is any junction tried.
  for (int pass = 0; pass < 2; ++pass) {
    std::int32_t angle = 0;
    const int m = FindNextManeuver(s, route, pass == 0 ? 18 : -1, &angle);
    if (m < 0 && pass == 0) continue;
    bool arrival = false;
    if (m >= 0) {
      state->ToManoeuvre = along(m);
      state->TurnAngle = angle;
    } else {
      state->ToManoeuvre = along(n - 1);
      state->TurnAngle = 0;
      const double dx = static_cast<double>(p.x) - finish.x;
      const double dy = static_cast<double>(p.y) - finish.y;
      // Reached only when no junction is left before the last point. The distance is straight-line
      // in world units, and Arrived keeps the prompt from repeating.
      if (RoundHalfUp(std::sqrt(dx * dx + dy * dy)) < params.DeltaFinish && !flags->Arrived) {
        flags->Arrived = 1;
        arrival = true;
      }
    }
    if (voiceOn && prompts != nullptr) {
      if (m < 0) {
        if (arrival) prompts->Play(0);
      } else if (prompts->Announce(state->ToManoeuvre, state->TurnAngle, m) == 0) {
        break;
      }
    }
  }

  // The indicator shows the next junction where the route turns.
  if (!flags->Arrived) {
    std::int32_t angle = 0;
    // The second pass may have stored a junction passed straight on, so the turning one is put
    // back; without one, the second pass's values stay.
    const int m = FindNextManeuver(s, route, 18, &angle);
    if (m >= 0) {
      state->ToManoeuvre = along(m);
      state->TurnAngle = angle;
    }
  }
  return FollowResult::kOnRoute;
}
