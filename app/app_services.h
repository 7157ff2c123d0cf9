// The one place that fills the program's service slots (core/service_slot.h):
// every factory table, answering object and provider through which the lower
// folders call up.
//
//   EngineFactories        the engine's members: the drawing's renderers,
//                          map buffer and label cache, the panel list,
//                          buttons and keyboard state, the GPS receiver,
//                          and the route guide with its voice prompts
//   DialogFactories        the dialogs the map data opens (none built yet)
//   ShellServices          the application's start-up flags and the main
//                          frame's fonts
//   DrawServices           the drawing pass for the engine's viewport
//   MapStatusSink          the drawing's status texts on the frame's status
//                          line
//   ActionIconSource       the action icons of the buttons
//   GpsTickAccessProvider  the tick's operations on the engine's receiver
//   ScreenDCSource         left empty: the screen's own device context
//
// The window DCs of the platform's windows are a hook of the platform's
// own (gdi::SetWindowTargetProvider), set by its window manager.
#pragma once

// Fills every slot; the application calls it before anything else runs,
// tests of the application call it to run with the program's services.
void InstallAppServices();
