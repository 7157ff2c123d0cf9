// The route guide: after every GPS poll it measures the fix against the
// computed route, plays the voice prompts before manoeuvres, on arrival and
// above the speed level, counts the updates off the route and then plans the
// route again from the GPS position; it owns the turn panel and draws it and
// the full-window guidance screen through the renderer.
//
// RouteGuide is defined over these files of gps/:
//   route_guide.cpp    the guide, its panel and its factory
//   route_follow.cpp   one update on a route, the speed warning, parameters
//   route_match.cpp    the segment match, the next manoeuvre, lengths
//   voice_prompts.cpp  the prompts it plays
#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry.h"
#include "gps/route_follow.h"
#include "gps/route_guide_base.h"
#include "gps/sound_player_base.h"
#include "gps/voice_prompts.h"
#include "ui/screen_panel_base.h"

class GpsReceiverBase;
class RouteGuide;
class RouteNetBase;

// The turn indicator: a panel of kPanelGuide drawn by its guide, large (the
// manoeuvre picture with its distance) or small (the compact box).
class GuidePanel : public ScreenPanelBase {
 public:
  explicit GuidePanel(RouteGuide* host);

  // The owner's DrawPanel.
  int Draw(CDC* dc, MapRendererBase* renderer, int a, int b, int c, int d, double zoom,
           const RotatedTransform* transform) override;
  // Itself, so that its sizes are kept with the panel's settings.
  ScreenPanelBase* GetGuideBox() override { return this; }
  // The compact box's size, which its settings dialog edits.
  int GetSmallSize(std::int32_t* dx, std::int32_t* dy) override {
    if (dx != nullptr) *dx = SmallDX;
    if (dy != nullptr) *dy = SmallDY;
    return 0;
  }
  int SetSmallSize(std::int32_t dx, std::int32_t dy) override {
    SmallDX = dx;
    SmallDY = dy;
    return 0;
  }

  RouteGuide* Host;
  std::int32_t SizeMode = 1;  // 1 large ("ModeView")
  std::int32_t SmallDX = 80;  // "DXb", "DYb"
  std::int32_t SmallDY = 80;
  std::int32_t LargeDX = 80;
  std::int32_t LargeDY = 100;
};

class RouteGuide : public RouteGuideBase {
 public:
  // Takes the engine's route net (only with its graph loaded), receiver and
  // settings, then loads the parameters.
  explicit RouteGuide(MapEngine* engine);
  ~RouteGuide() override;
  RouteGuide(const RouteGuide&) = delete;
  RouteGuide& operator=(const RouteGuide&) = delete;

  // Deletes the player and empties the prompts.
  void Release() override;
  int GetFullWindow() override { return fullWindow_; }
  void SetFullWindow(int on) override { fullWindow_ = on; }
  int IsPanelShown() override { return panel_.Show; }
  void ShowPanel(int show) override { panel_.Show = show; }
  ScreenPanelBase* GetPanel() override { return &panel_; }
  GuideState* GetState() override { return &state_; }
  int LoadSaveParams(int load) override;
  int GetVoiceSwitch() override { return voiceOn_; }
  void SetVoiceSwitch(int on) override { voiceOn_ = on; }
  int GetReplanSwitch() override { return replanOn_; }
  void SetReplanSwitch(int on) override { replanOn_ = on; }
  int ResetPrompts() override;
  int OnGpsUpdate(MapHost* host) override;
  int DrawState(CDC* dc, MapRendererBase* renderer, int left, int top, int right, int bottom) override;
  // The large indicator in size mode 1, else the small one, in the panel's
  // rectangle after it took that size; 0.
  int DrawPanel(CDC* dc, MapRendererBase* renderer, int a, int b, int c, int d, double zoom,
                const RotatedTransform* transform) override;
  // A new player, then the prompts of the first of the engine's folders
  // whose list loads; message 41215 when none does. -1 without a player or
  // settings, else 0.
  int LoadSounds() override;
  PromptList* GetPromptList() override { return &prompts_; }
  GuideParams* GetParams() override { return &params_; }

  const GuideFlags& Flags() const { return flags_; }
  GuidePanel& Panel() { return panel_; }

 private:
  // Metres per world unit; 1.0 when the map's factor is not above 0.
  double Factor() const;
  // Puts the route's start at the fix and plans; a failed plan takes the
  // start away again. The host redraws.
  void StartFromGps(MapHost* host, IntPoint p);

  MapEngine* engine_;
  RouteNetBase* net_;
  GpsReceiverBase* receiver_;
  std::unique_ptr<SoundPlayerBase> player_;
  GuideState state_;
  GuideParams params_;
  PromptList prompts_;
  std::int32_t fullWindow_ = 0;
  GuidePanel panel_;
  std::int32_t voiceOn_ = 0;
  std::int32_t replanOn_ = 0;
  GuideFlags flags_;
};

// The engine's guide with its prompts loaded; none without an engine or
// when the prompts cannot be had.
std::unique_ptr<RouteGuideBase> CreateRouteGuide(MapEngine* engine);
