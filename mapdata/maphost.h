// The interface through which the engine, the navigation services, the
// on-screen panels and the dialogs call back into the map view. Every body
// here is a harmless default; the viewport and the view override them.
#pragma once

#include "mapdata/object_id.h"
#include "platform/text/wintypes.h"

class MapEngine;
class ButtonPanelBase;
class CWnd;
struct PointRecord;
struct GpsFix;
struct RouteEdge;

class MapHost {
 public:
  virtual ~MapHost() = default;

  // Invalidates the view and repaints it at once.
  virtual void RedrawNow() {}
  // Full-screen and input-panel switching.
  virtual int SetFullScreenSip() { return 0; }
  virtual void ShowHelp() {}
  // Invalidates the whole view; it is repainted later.
  virtual void Invalidate() {}
  virtual void EditSoftButtons(int /*notify*/) {}
  // Zoom at which the whole map fits the view (upper end of the slider).
  virtual double GetFitZoom() { return 64.0; }
  // Lower end of the zoom slider.
  virtual double GetMinZoom() { return 0.5; }
  // Sets the zoom and returns the zoom now in force.
  virtual double SetZoom(double /*zoom*/) { return 1.0; }
  virtual double GetZoom() { return 1.0; }
  virtual int ShowObjectInfo(ObjectId /*id*/) { return -1; }
  // Shows a world rectangle (metres).
  virtual int ZoomToRect(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/) { return -1; }
  // Centres the view on a point (metres).
  virtual int ScrollTo(double /*x*/, double /*y*/) { return -1; }
  // Moves the map to a point record's position.
  virtual int MoveMap(const PointRecord* /*record*/) { return -1; }
  virtual int ShowBookmarks(PointRecord* /*record*/, int /*show*/, int /*index*/, CWnd* /*parent*/) { return -1; }
  virtual int FitRoute() { return -1; }
  // Route status display: 1 after a computation, 0 when the result was cleared.
  virtual void RouteStatus(int /*state*/) {}
  // Runs a button action 0..59; -1 when not handled.
  virtual int RunAction(int /*action*/, ButtonPanelBase* /*panel*/) { return -1; }
  // Enabled and checked state of a state or toggle action.
  virtual int RunStateAction(int /*action*/, int* out1, int* out2) {
    if (out1 != nullptr) *out1 = 0;
    if (out2 != nullptr) *out2 = 0;
    return -1;
  }
  // The object's world rectangle in metres.
  virtual int GetObjectGeometry(ObjectId /*id*/, double* /*x1*/, double* /*y1*/, double* /*x2*/, double* /*y2*/) {
    return -1;
  }
  // The road-graph edge dialog on an edge and its reverse (edited in
  // place); 0 when the user accepts.
  virtual int EditEdge(RouteEdge* /*edge*/, RouteEdge* /*reverse*/) { return -1; }
  virtual MapEngine* GetEngine() { return nullptr; }
  // The world window shown (metres), x1 <= x2, y1 <= y2.
  virtual int GetViewWindow(double* /*x1*/, double* /*y1*/, double* /*x2*/, double* /*y2*/) { return -1; }
  // The automatic zoom step after a new GPS fix.
  virtual int AutoScale(const GpsFix* /*fix*/, const GpsFix* /*lastDrawn*/, int /*follow*/, double /*heading*/,
                        int /*headingUp*/, double /*factor*/) {
    return -1;
  }
  virtual int SetStartByObject(ObjectId /*id*/) { return -1; }
  virtual int SetFinishByObject(ObjectId /*id*/) { return -1; }
  virtual int SetStartAtPoint(const PointRecord* /*record*/) { return -1; }
  virtual int SetFinishAtPoint(const PointRecord* /*record*/) { return -1; }
  virtual int AddBookmarkAt(ObjectId /*id*/, const WCHAR* /*name*/, const PointRecord* /*record*/, int /*show*/) {
    return -1;
  }
  // 1 while the GPS receiver is active and the map is drawn heading-up.
  virtual int IsHeadingUp() { return 0; }
  virtual void Reserved() {}
  // A short text in a hint window near a screen point; none hides it.
  virtual void ShowHint(const WCHAR* /*text*/, int /*x*/, int /*y*/) {}
  virtual void SetPanelText(const WCHAR* /*text*/) {}
  virtual void RegisterHotKeys() {}
  virtual void UnregisterHotKeys() {}
  virtual void ApplyFullScreen() {}
  virtual int IsFullScreen() { return 0; }
  virtual void LayoutButtonPanel() {}
  virtual int SetFullScreen(int /*on*/) { return -1; }
  virtual void PlanRoute() {}
  virtual void ShowPanelPage(int /*type*/, int /*index*/, int /*value*/) {}
  virtual int AddBookmark() { return -1; }

  // The viewport's additions, declared here so that whoever holds the host
  // can reach them: mark an object, clear every mark (both -1 without
  // engine), load (1) or store (0) the view's settings.
  virtual int MarkObject(ObjectId /*id*/) { return -1; }
  virtual int ClearMarks() { return -1; }
  virtual void LoadSettings(int /*flag*/) {}
};
