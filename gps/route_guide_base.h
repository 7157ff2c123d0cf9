// Route guidance as the map engine, the drawing pass and the view reach it:
// the state handed to the renderer, the interface of the guide (defaults
// behave as a guide that shows nothing and never speaks) and its factory.
#pragma once

#include <cstdint>
#include <memory>

class CDC;
class MapEngine;
class MapHost;
class MapRendererBase;
class PromptList;
class ScreenPanelBase;
struct GuideParams;
struct RotatedTransform;

// What the turn indicator shows; seven int32.
struct GuideState {
  std::int32_t RouteLength;       // metres
  std::int32_t Covered;           // metres
  std::int32_t PreviousCovered;   // metres, not drawn
  std::int32_t ToManoeuvre;       // metres to the next manoeuvre
  std::int32_t TurnAngle;         // degrees
  std::int32_t TurnClass;         // -1 none, 0 slight left, 1 left, 2 sharp left, 3 slight right, 4 right, 5 sharp right
  std::int32_t State;             // 1 off the route, 2 end of the route, else guiding
};
static_assert(sizeof(GuideState) == 28, "GuideState is seven int32");

// The guide's parameters, distances in world units; 20 bytes, copied whole
// into the guidance settings and back.
struct GuideParams {
  std::int32_t DeltaFinish = 70;   // the finish is reached within it
  std::int32_t DeltaRoute = 70;    // the fix is on the route within it
  std::int32_t DeltaCalc = 140;    // planned again only beyond it
  std::int32_t Alpha = 15;         // kept with the settings, acted on nowhere
  std::int32_t CounterFilter = 5;  // updates off the route before it counts
};
static_assert(sizeof(GuideParams) == 20, "GuideParams is five int32");

class RouteGuideBase {
 public:
  virtual ~RouteGuideBase() = default;
  virtual void Release() {}
  // The full-window guidance flag.
  virtual int GetFullWindow() { return 0; }
  virtual void SetFullWindow(int /*on*/) {}
  // The turn panel's Show.
  virtual int IsPanelShown() { return 0; }
  virtual void ShowPanel(int /*show*/) {}
  // Its on-screen panel, or none.
  virtual ScreenPanelBase* GetPanel() { return nullptr; }
  // What the indicator shows, or none.
  virtual GuideState* GetState() { return nullptr; }
  // 1 loads, 0 saves the guide's parameters; 0, or -1 without settings.
  virtual int LoadSaveParams(int /*load*/) { return -1; }
  // Voice prompts on ("FlagSpeekESC").
  virtual int GetVoiceSwitch() { return 0; }
  virtual void SetVoiceSwitch(int /*on*/) {}
  // Re-planning from the GPS position on ("FlagContrESC"): 1 while the guide
  // wants the route planned again from the GPS position.
  virtual int GetReplanSwitch() { return 0; }
  virtual void SetReplanSwitch(int /*on*/) {}
  // The parameters, or none.
  virtual GuideParams* GetParams() { return nullptr; }
  // Forgets the prompts played along the route and the arrival (the route
  // was cleared or computed again); 0.
  virtual int ResetPrompts() { return 0; }
  // The work of one GPS update; 0 when it measured the route or planned it
  // again, else -1.
  virtual int OnGpsUpdate(MapHost* /*host*/) { return -1; }
  // Draws the full-window guidance screen into the rectangle; -1 without a
  // renderer, else 0.
  virtual int DrawState(CDC* /*dc*/, MapRendererBase* renderer, int /*left*/, int /*top*/, int /*right*/,
                        int /*bottom*/) {
    return renderer == nullptr ? -1 : 0;
  }
  // Draws the turn panel with the panel-drawing arguments; -1 without a
  // renderer.
  virtual int DrawPanel(CDC* /*dc*/, MapRendererBase* renderer, int /*a*/, int /*b*/, int /*c*/, int /*d*/,
                        double /*zoom*/, const RotatedTransform* /*transform*/) {
    return renderer == nullptr ? -1 : 0;
  }
  // Builds the voice prompts; 0, or -1 without a player or settings.
  virtual int LoadSounds() { return -1; }
  virtual PromptList* GetPromptList() { return nullptr; }
};

// The engine makes its guidance through the routeGuide slot of its factory
// table (mapdata/engine_factories.h).
