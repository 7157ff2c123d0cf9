// Doubles shared by the guidance tests: a player that notes what it was
// given, by the name of the mapped file it came from, and a map folder with
// voice prompts and a settings pair.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "gps/route_guide_base.h"
#include "gps/sound_player_base.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/os/mapping.h"
#include "routing/route_net_base.h"
#include "tools/mapset/mapset_writer.h"
#include "tools/mapset/temp_folder.h"

namespace guide_test {

class NotingPlayer : public SoundPlayerBase {
 public:
  int Check() override { return 0; }
  int Play(const void* image, std::int32_t length) override {
    const std::string path = MappedFileAt(image);
    played.push_back(path.substr(path.find_last_of('/') + 1));
    lengths.push_back(length);
    return 1;
  }
  std::vector<std::string> played;
  std::vector<std::int32_t> lengths;
};

// A map folder with the prompts of VoicePromptSet (less those named in
// leaveOut) in "sound", and its settings pair over "set.txt" and
// "setglb.txt" of the folder (neither written yet).
class PromptFolder {
 public:
  explicit PromptFolder(const std::vector<std::string>& leaveOut = {}) {
    mapset::MapSetDesc desc;
    for (const mapset::SoundDesc& s : mapset::VoicePromptSet()) {
      if (std::find(leaveOut.begin(), leaveOut.end(), s.file) == leaveOut.end()) desc.voicePrompts.push_back(s);
    }
    EXPECT_EQ(mapset::WriteVoicePrompts(desc, Folder().c_str()), 0);
    OpenSettings();
  }
  void OpenSettings() {
    OpenSettingsFile(&settings, 0, (Folder() + u"set.txt").c_str());
    OpenSettingsFile(&settings, 1, (Folder() + u"setglb.txt").c_str());
  }
  std::u16string Folder() const { return dir_.Folder(); }
  std::string Native() const { return dir_.Native(); }

  SettingsPair settings;

 private:
  mapset::TempFolder dir_{"fwr-guide-"};
};

// A road graph that plans what the test tells it to.
class GuideNet : public RouteNetBase {
 public:
  struct Insert {
    std::int32_t x, y;
    std::string name;
  };
  int GetLoadStatus() override { return 0; }
  int GetRouteState() override { return ResultCount >= 1 ? 2 : (startX_ != 0 && FinishX != 0 ? 1 : 0); }
  int GetRouteNodeCount() override { return GetRouteState() == 2 ? ResultCount : 0; }
  const IntPoint* GetRoutePoints() override { return GetRouteNodeCount() >= 1 ? points_.data() : nullptr; }
  // A new computation forgets the old result, and the guide its prompts.
  int CalcRoute(SavedRouteBase* /*route*/) override {
    ++calcs;
    SetRoute({}, {});
    if (Engine != nullptr && Engine->Guide != nullptr) Engine->Guide->ResetPrompts();
    if (planned.empty()) return -1;
    std::vector<IntPoint> route = planned;
    std::vector<int> edges = plannedEdges;
    if (fromStart) {
      route.insert(route.begin(), IntPoint{startX_, startY_});
      edges.insert(edges.begin(), 2);
    }
    SetRoute(route, edges);
    return 0;
  }
  int Recalc() override { return CalcRoute(nullptr); }
  int IsStartFinishSame() override { return StartNode == FinishNode ? 1 : 0; }
  int InsertStartPoint(std::int32_t x, std::int32_t y, const char* name, const char* /*text*/) override {
    inserts.push_back(Insert{x, y, name != nullptr ? name : ""});
    startX_ = x;
    startY_ = y;
    StartNode = x != 0 || y != 0 ? snappedStart : -1;
    return 0;
  }
  std::int32_t GetStartX() override { return startX_; }
  std::int32_t GetStartY() override { return startY_; }
  std::int32_t GetFinishX() override { return FinishX; }
  std::int32_t GetFinishY() override { return FinishY; }

  void SetRoute(const std::vector<IntPoint>& points, const std::vector<int>& edges) {
    points_ = points;
    entries_.clear();
    for (int e : edges) entries_.push_back(RouteNodeEntry{0, 0, static_cast<std::int16_t>(e), 0});
    ResultEntries = entries_.empty() ? nullptr : entries_.data();
    ResultCount = static_cast<std::int32_t>(points_.size());
  }

  std::int32_t FinishX = 0, FinishY = 0;
  std::int32_t snappedStart = 7;  // the node the start snaps to
  std::vector<IntPoint> planned;  // what CalcRoute finds (none: no route)
  std::vector<int> plannedEdges;
  bool fromStart = false;  // the planned route begins at the start put in
  std::vector<Insert> inserts;
  int calcs = 0;

 private:
  std::int32_t startX_ = 0, startY_ = 0;
  std::vector<IntPoint> points_;
  std::vector<RouteNodeEntry> entries_;
};

class CountingHost : public MapHost {
 public:
  void RedrawNow() override { ++redraws; }
  int redraws = 0;
};

// The sound files the headless log names, in order.
inline std::vector<std::string> SoundsOf(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& line : log) {
    if (line.rfind("sound ", 0) == 0) out.push_back(line.substr(6, line.find(' ', 6) - 6));
  }
  return out;
}

}  // namespace guide_test
