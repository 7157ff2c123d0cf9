// A fixture of the engine tests: the sample town written into a temporary
// map folder (the loader writes into it), a program folder beside it, the
// message boxes recorded and an engine built from the recording fakes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "mapdata/map_engine.h"
#include "platform/text/wstr.h"
#include "testkit/engine_fakes.h"
#include "testkit/map_fixture.h"
#include "tools/mapset/mapset_writer.h"

namespace engine_fixture {

class EngineTest : public testing::Test {
 public:
  void SetUp() override {
    engine_fakes::ResetFakes();
    SetLangSet(1);
    std::filesystem::create_directories(temp_.Native("prog"));
    desc_ = mapset::SampleTown();
    factories_ = engine_fakes::FakeFactories();
  }

  // Writes the description into the map folder.
  void WriteTown() { ASSERT_EQ(mapset::WriteMapSet(desc_, MapFolder().c_str()), 0); }

  std::u16string MapFolder() const { return temp_.Path("town") + u"\\"; }
  std::u16string ConfigPath() const { return temp_.Path("town/config.cdf"); }
  std::u16string ProgramPath() const { return temp_.Path("prog/fwr.exe"); }
  std::string Town(const std::string& name = "") const { return temp_.Native(name.empty() ? "town" : "town/" + name); }
  std::string Prog(const std::string& name) const { return temp_.Native("prog/" + name); }

  std::unique_ptr<MapEngine> NewEngine() { return std::make_unique<MapEngine>(factories_); }

  // Writes the town, opens it in a new engine; the engine (the load's result
  // in *result).
  std::unique_ptr<MapEngine> Open(int* result = nullptr) {
    if (!std::filesystem::exists(Town("config.cdf"))) WriteTown();
    auto engine = NewEngine();
    const int r = engine->LoadConfiguration(ConfigPath().c_str(), ProgramPath().c_str());
    if (result != nullptr) *result = r;
    return engine;
  }

  std::vector<std::string>& Messages() { return map_fixture::MessageRecorder::Texts(); }

  map_fixture::TempFolder temp_;
  map_fixture::MessageRecorder messages_;
  mapset::MapSetDesc desc_;
  EngineFactories factories_;
};

}  // namespace engine_fixture
