/*
 * Plugs GpsReceiver into the engine's factory table and gives the view tick an accessor bound to
 * the receiver of whichever engine it asks about.
 */
#include "gps/gps_factories.h"

#include <memory>

#include "gps/gps_receiver.h"
#include "gps/gps_tick_access.h"
#include "mapdata/engine_factories.h"
#include "mapdata/map_engine.h"

namespace {

std::unique_ptr<GpsReceiverBase> MakeGpsReceiver(MapEngine* /*engine*/) { return std::make_unique<GpsReceiver>(); }

// One object answers for the receiver of the engine asked about.
GpsTickAccess* TickAccessFor(MapEngine* engine) {
  // Shared by all callers: a later call that finds a receiver rebinds it, so use the result before
  // asking about another engine.
  static ReceiverTickAccess access;
  GpsReceiverBase* receiver = engine != nullptr ? engine->Gps.get() : nullptr;
  if (receiver == nullptr) return nullptr;
  access.Bind(receiver);
  return &access;
}

}  // namespace

void InstallGpsFactories(EngineFactories* factories) {
  if (factories == nullptr) return;
  factories->gpsReceiver = &MakeGpsReceiver;
}

GpsTickAccessProvider* GpsTickProvider() {
  static GpsTickAccessProvider provider{&TickAccessFor};
  return &provider;
}
