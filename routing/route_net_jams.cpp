// The route net's traffic jams: the receiver's levels onto the edges, when
// that is due, and the jam keys of the settings.
#include "core/settings.h"
#include "mapdata/map_engine.h"
#include "routing/route_net.h"
#include "routing/traffic_jams.h"
#include "routing/traffic_receiver_base.h"

namespace {

// Hands the net's edge attributes, its jam settings and the engine's traffic receiver to the jam
// functions, and moves the settings between the net and its stored keys. Applying and refreshing
// both start from a copy of the jam fields, and only a refresh brings a value back into the net.
// Without an engine the receiver handed on is null.
UpiReceiverBase* ReceiverOf(MapEngine* engine) { return engine != nullptr ? engine->TrafficReceiver.get() : nullptr; }

}  // namespace

JamSettings RouteNet::JamFields() const {
  JamSettings s;
  s.lastJamTime = LastJamTime;
  s.jamKind = JamKind;
  s.useJams = UseJams;
  s.jamLimit = JamLimit;
  return s;
}

int RouteNet::ApplyJams() {
  // The count drops to 0 with the array, so a null pointer is not paired with a positive edge
  // count.
  const int count = attrs_ != nullptr ? graph_.edgeCount : 0;
  return ApplyJamLevels(attrs_, count, ReceiverOf(Engine), JamFields(), JamClockNow());
}

int RouteNet::RefreshJams() {
  JamSettings s = JamFields();
  const int count = attrs_ != nullptr ? graph_.edgeCount : 0;
  const int result = RefreshJamLevels(attrs_, count, ReceiverOf(Engine), &s, JamClockNow());
  // The call works on the local copy; without this line the next refresh would start from the old
  // time.
  LastJamTime = s.lastJamTime;
  return result;
}

// Nonzero load reads the keys into the net, 0 writes them out; a null argument gives -1 with
// nothing touched.
int LoadSaveJamKeys(RouteNetBase* net, SettingsPair* pair, int load) {
  if (net == nullptr || pair == nullptr) return -1;
  RouteNetStyle* style = net->GetNetStyle();
  if (load != 0) {
    // The fallback 3 differs from the field's initial 1.
    net->SetJamKind(GetSettingInt(pair, "Graf_RPShow", 3, 1, kSettingsByKey));
    net->SetUseJams(GetSettingInt(pair, "Graf_RPUse", 1, 1, kSettingsByKey));
    if (style != nullptr) {
      style->TrafficWidth = GetSettingInt(pair, "Graf_RPWidth", 3, 1, kSettingsByKey);
      // Without the keys the colours are blue and red; the style's own
      // defaults are red and dark red.
      ReadColourKey(pair, "Graf_RPC", &style->TrafficColour1, 0xC80000, kSettingsByKey);
      ReadColourKey(pair, "Graf_RPC3", &style->TrafficColour2, 0x0000FF, kSettingsByKey);
    }
    // The fallback is the limit already held, 10800 seconds on a fresh net.
    net->SetJamLimit(GetSettingInt(pair, "Graf_RPortTime", net->GetJamLimit(), 1, kSettingsByKey));
    return 0;
  }
  SetSettingInt(pair, "Graf_RPShow", net->GetJamKind(), kSettingsByKey);
  SetSettingInt(pair, "Graf_RPUse", net->GetUseJams(), kSettingsByKey);
  if (style != nullptr) {
    SetSettingInt(pair, "Graf_RPWidth", style->TrafficWidth, kSettingsByKey);
    WriteColourKey(pair, "Graf_RPC", style->TrafficColour1, kSettingsByKey);
    WriteColourKey(pair, "Graf_RPC3", style->TrafficColour2, kSettingsByKey);
  }
  SetSettingInt(pair, "Graf_RPortTime", net->GetJamLimit(), kSettingsByKey);
  return 0;
}
