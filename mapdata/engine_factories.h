// The table of factories through which the map engine makes the objects of
// the subsystems above it: the renderers, the map buffer and the label
// cache of the drawing, the road graph and routes, the bookmarks, the GPS
// receiver and route guidance, the traffic receiver, the on-screen panels,
// the panel list, the command buttons, the keyboard state and the hardware
// keys. The program's table is a service slot (core/service_slot.h) that the
// application fills at start-up; an engine copies it when it is made, and
// tests hand engines tables of fakes. A slot left empty, or a factory that
// gives none, means the object cannot be made: the engine then works
// without it.
#pragma once

#include <memory>

#include "core/service_slot.h"
#include "gps/gps_receiver_base.h"
#include "gps/route_guide_base.h"
#include "platform/text/wintypes.h"
#include "render/map_buffer_base.h"
#include "render/map_renderer_base.h"
#include "routing/my_routes_base.h"
#include "routing/route_net_base.h"
#include "routing/traffic_receiver_base.h"
#include "search/bookmark_store_base.h"
#include "ui/button_panel_base.h"
#include "ui/hard_keys_base.h"
#include "ui/keyboard_state_base.h"
#include "ui/panel_list_base.h"
#include "ui/screen_panel_base.h"

class LabelCache;
class MapEngine;
struct SettingsPair;

// The label cache is freed by the code that made it.
struct LabelCacheDeleter {
  void (*destroy)(LabelCache* cache) = nullptr;
  void operator()(LabelCache* cache) const {
    if (destroy != nullptr) destroy(cache);
  }
};
using LabelCachePtr = std::unique_ptr<LabelCache, LabelCacheDeleter>;

struct EngineFactories {
  // A renderer, not yet initialised.
  std::unique_ptr<MapRendererBase> (*renderer)() = nullptr;
  // A map buffer, not yet created.
  std::unique_ptr<MapBufferBase> (*mapBuffer)() = nullptr;
  // A label cache initialised with room for that many layer groups and
  // entries.
  LabelCachePtr (*labelCache)(int groups, int entries) = nullptr;

  // Members made with the engine.
  std::unique_ptr<RouteNetBase> (*routeNet)(MapEngine* engine) = nullptr;
  std::unique_ptr<BookmarkStoreBase> (*bookmarks)(MapEngine* engine) = nullptr;
  std::unique_ptr<MyRoutesStoreBase> (*myRoutes)(MapEngine* engine) = nullptr;
  std::unique_ptr<GpsReceiverBase> (*gpsReceiver)(MapEngine* engine) = nullptr;
  std::unique_ptr<HardKeyTableBase> (*hardKeys)(MapEngine* engine) = nullptr;
  // A panel of the type (kPanelGpsGauge, kPanelArrow, kPanelTextLine,
  // kPanelScaleBar or kPanelZoomSlider) owned by the engine.
  std::unique_ptr<ScreenPanelBase> (*panel)(MapEngine* engine, int type) = nullptr;
  // The list of every on-screen panel, the command buttons and the keyboard
  // state the map set's settings keep.
  std::unique_ptr<PanelListBase> (*panelList)(MapEngine* engine) = nullptr;
  std::unique_ptr<ButtonPanelArrayBase> (*buttons)(MapEngine* engine) = nullptr;
  std::unique_ptr<KeyboardStateBase> (*keyboard)(MapEngine* engine) = nullptr;

  // Objects made by the loader.
  // The route guidance with its voice prompts loaded from the engine's
  // folders.
  std::unique_ptr<RouteGuideBase> (*routeGuide)(MapEngine* engine) = nullptr;
  // The traffic receiver, initialised from the settings.
  std::unique_ptr<UpiReceiverBase> (*trafficReceiver)(const WCHAR* dataFolder, SettingsPair* settings) = nullptr;
  // Converts an exchange road graph into a device one with coordinates times
  // factor; 0 on success.
  int (*importGraph)(const WCHAR* exchangePath, const WCHAR* devicePath, double factor) = nullptr;
};

