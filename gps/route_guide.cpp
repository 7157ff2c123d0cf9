/*
 * Connects the map engine's route net and GPS receiver to the route measuring, the voice prompts
 * and the turn panel. The factory constructs the guide and then loads its sounds; after that,
 * OnGpsUpdate converts each fix to world units, lets FollowRoute fill the shared state and flags,
 * and plans again when told to. The draw methods run separately and show whatever the last update
 * left in that state.
 */
#include "gps/route_guide.h"

#include <new>

#include "core/messages.h"
#include "core/resstring.h"
#include "gps/gps_receiver_base.h"
#include "gps/sound_player.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "render/map_renderer_base.h"
#include "res/strings_app.h"
#include "res/strings_gps.h"
#include "routing/route_net_base.h"

namespace {

constexpr double kDegrees = 57.29577951308232;
constexpr int kSpeedPrompt = 2;

}  // namespace

GuidePanel::GuidePanel(RouteGuide* host) : Host(host) {
  Type = kPanelGuide;
  X1 = 3;
  Y1 = 2;
  // Starting size only: DrawPanel overwrites DX and DY from the size mode at each draw.
  DX = 80;
  DY = 100;
  Alpha = 200;
  Bound = 1;
  Cross = 0;
  Color1 = 0x0000FF;
  Color2 = 0x4040FF;
  Show = 1;
}

int GuidePanel::Draw(CDC* dc, MapRendererBase* renderer, int a, int b, int c, int d, double zoom,
                     const RotatedTransform* transform) {
  return Host != nullptr ? Host->DrawPanel(dc, renderer, a, b, c, d, zoom, transform) : -1;
}

RouteGuide::RouteGuide(MapEngine* engine)
    : engine_(engine), net_(nullptr), receiver_(nullptr), state_{}, panel_(this) {
  if (engine_ != nullptr) {
    // The net and the receiver stay owned by the engine, so they must outlive the guide. A net
    // whose graph is not loaded is left out, and OnGpsUpdate then returns -1.
    if (engine_->Routes != nullptr && engine_->Routes->GetLoadStatus() == 0) net_ = engine_->Routes.get();
    receiver_ = engine_->Gps.get();
  }
  // Distances are converted with the scale factor of this moment; after a change of factor they
  // fit again only once reloaded.
  LoadSaveParams(1);
}

RouteGuide::~RouteGuide() { Release(); }

void RouteGuide::Release() {
  // The prompts go first: they hold the player.
  prompts_.Clear();
  player_.reset();
}

double RouteGuide::Factor() const {
  const double f = engine_ != nullptr ? static_cast<double>(engine_->Config.ScaleFactor) : 1.0;
  // OnGpsUpdate divides by this value, so it must never be zero.
  return f > 0.0 ? f : 1.0;
}

int RouteGuide::LoadSaveParams(int load) {
  if (engine_ == nullptr) return -1;
  return LoadSaveGuideParams(engine_->GetSettings(), Factor(), load, &params_);
}

int RouteGuide::LoadSounds() {
  Release();
  player_ = CreateSoundPlayer();
  if (player_ == nullptr || engine_ == nullptr) return -1;
  SettingsPair* settings = engine_->GetSettings();
  bool loaded = false;
  // Folder order sets the precedence, since the search stops at the first list that loads. If none
  // does, the user gets a message but the result is still 0, so the factory keeps the guide.
  for (int i = 0; i < engine_->Folders.Count && !loaded; ++i) {
    loaded = prompts_.Load(engine_->Folders.Entries[i], player_.get(), settings) == 0;
  }
  if (!loaded) ShowError(txt::kCannotOpenSounds);
  return 0;
}

int RouteGuide::ResetPrompts() {
  prompts_.ForgetLast();
  // While Arrived is set, FollowRoute neither plays the arrival prompt nor looks up the next turn
  // for the indicator.
  flags_.Arrived = 0;
  return 0;
}

// Needs net_ to be set, which OnGpsUpdate checks before calling.
void RouteGuide::StartFromGps(MapHost* host, IntPoint p) {
  ResString label;
  label.Load(txt::kStartAtGps);
  net_->InsertStartPoint(p.x, p.y, label.GetAnsi(), nullptr);
  // The net snapped both ends to its nodes; one node is no route.
  if (net_->IsStartFinishSame() == 0) {
    net_->Recalc();
    if (net_->GetRouteState() == 2) {
      // The new route gets the full CounterFilter of updates before it can count as left.
      flags_.OffCount = 0;
    } else {
      // A zero start is what OnGpsUpdate reads as no start, so a later update can try again.
      net_->InsertStartPoint(0, 0, nullptr, nullptr);
    }
  }
  if (host != nullptr) host->RedrawNow();
}

int RouteGuide::OnGpsUpdate(MapHost* host) {
  ClearMeasures(&state_, &flags_);
  int result = -1;
  const GpsFix* fix = receiver_ != nullptr ? receiver_->GetFix() : nullptr;
  if (engine_ != nullptr && net_ != nullptr && receiver_ != nullptr && receiver_->IsActive() != 0 &&
      receiver_->HasFix() != 0 && fix != nullptr) {
    const double inverse = 1.0 / Factor();
    // At 2 metres per unit, 1001 m becomes 500.
    const IntPoint p{trunc32(fix->x * inverse), trunc32(fix->y * inverse)};

    // This comes before the route checks, so the warning also works without a route. With voice
    // off the warned flag is not touched.
    if (voiceOn_ && SpeedWarningDue(fix->speed, prompts_.GetSpeedLimit(), &flags_.SpeedWarned)) {
      prompts_.Play(kSpeedPrompt);
    }

    const int n = net_->GetRouteNodeCount();
    if (n < 1) {
      // No route yet: with a finish and no start, start at the fix.
      if ((receiver_->GetFlagStartGPS() != 0 || replanOn_ != 0) && net_->GetFinishX() != 0 &&
          net_->GetFinishY() != 0 && (net_->GetStartX() == 0 || net_->GetStartY() == 0)) {
        StartFromGps(host, p);
        result = 0;
      }
    } else if (n >= 2 && net_->GetRoutePoints() != nullptr && net_->ResultEntries != nullptr) {
      // The shape points into the net's own arrays, so it must not be read after StartFromGps has
      // planned again.
      const RouteShape route{net_->GetRoutePoints(), net_->ResultEntries, n};
      // Radians to the whole degrees the segment match expects: 1.5708 becomes 90.
      const int heading = trunc32(fix->heading * kDegrees);
      switch (FollowRoute(route, p, heading, Factor(), params_, voiceOn_, replanOn_, &prompts_, &state_, &flags_)) {
        case FollowResult::kOnRoute:
          result = 0;
          break;
        case FollowResult::kReplan:
          StartFromGps(host, p);
          result = 0;
          break;
        case FollowResult::kOffRoute:
          break;
      }
    }
  }
  // Set on every path, even without a fix; an arrival then still shows as 2.
  state_.State = StateOfFlags(flags_);
  return result;
}

int RouteGuide::DrawState(CDC* dc, MapRendererBase* renderer, int left, int top, int right, int bottom) {
  if (renderer == nullptr) return -1;
  renderer->DrawGuidanceScreen(dc, &state_, left, top, right, bottom);
  return 0;
}

int RouteGuide::DrawPanel(CDC* dc, MapRendererBase* renderer, int /*a*/, int /*b*/, int /*c*/, int /*d*/,
                          double /*zoom*/, const RotatedTransform* /*transform*/) {
  if (renderer == nullptr) return -1;
  // OnGpsUpdate resets the class to 0, so it is derived from the angle before a box is drawn.
  state_.TurnClass = PromptList::GetTurnClass(state_.TurnAngle);
  GuidePanel& p = panel_;
  p.DX = p.SizeMode == 1 ? p.LargeDX : p.SmallDX;
  p.DY = p.SizeMode == 1 ? p.LargeDY : p.SmallDY;
  // In large mode with the starting values, 3 + 80 gives 83 and 2 + 100 gives 102.
  const int right = trunc32(static_cast<double>(p.X1) + p.DX);
  const int bottom = trunc32(static_cast<double>(p.Y1) + p.DY);
  if (p.SizeMode == 1) {
    renderer->DrawManoeuvreBox(dc, &state_, p.X1, p.Y1, right, bottom);
  } else {
    renderer->DrawGuidanceBox(dc, &state_, p.X1, p.Y1, right, bottom, static_cast<COLORREF>(p.Alpha), p.Color1,
                              p.Color2, p.Bound, p.Cross);
  }
  return 0;
}

std::unique_ptr<RouteGuideBase> CreateRouteGuide(MapEngine* engine) {
  if (engine == nullptr) return nullptr;
  std::unique_ptr<RouteGuide> guide(new (std::nothrow) RouteGuide(engine));
  if (guide == nullptr) return nullptr;
  // The engine is not null here, so this fails only when no player could be created.
  if (guide->LoadSounds() != 0) {
    guide->Release();
    return nullptr;
  }
  return guide;
}
