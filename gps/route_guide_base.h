// Route guidance as the map engine and the drawing pass reach it: the state
// handed to the renderer, the interface of the guide (defaults behave as a
// guide that shows nothing) and its factory.
#pragma once

#include <cstdint>
#include <memory>

class CDC;
class MapEngine;
class MapHost;
class MapRendererBase;
class ScreenPanelBase;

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

class RouteGuideBase {
 public:
  virtual ~RouteGuideBase() = default;
  virtual void Release() {}
  // The full-window guidance flag.
  virtual int GetFullWindow() { return 0; }
  virtual void SetFullWindow(int /*on*/) {}
  // Its on-screen panel, or none.
  virtual ScreenPanelBase* GetPanel() { return nullptr; }
  // 1 loads, 0 saves the guide's parameters.
  virtual void LoadSaveParams(int /*load*/) {}
  virtual void OnGpsUpdate(MapHost* /*host*/) {}
  // 1 while the guide wants the route planned again from the GPS position.
  virtual int GetReplanSwitch() { return 0; }
  // Draws the full-window guidance screen into the rectangle; -1 without a
  // renderer, else 0.
  virtual int DrawState(CDC* /*dc*/, MapRendererBase* renderer, int /*left*/, int /*top*/, int /*right*/,
                        int /*bottom*/) {
    return renderer == nullptr ? -1 : 0;
  }
};

// The engine makes its guidance through the routeGuide slot of its factory
// table (mapdata/engine_factories.h).
