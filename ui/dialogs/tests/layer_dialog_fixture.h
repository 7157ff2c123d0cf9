// The fixture of the layer, object information and language dialogs'
// tests: the headless device with the program's resources, the sample town
// opened in an engine of fakes, a host that gives the engine, modal runs
// answered by the test per template, and message boxes recorded and
// answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/modal_guard.h"
#include "mapdata/engine_holder.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/display/driver.h"
#include "platform/fw/controls.h"
#include "platform/fw/dialog.h"
#include "platform/os/message_box.h"
#include "platform/shell/shell.h"
#include "platform/text/utf.h"
#include "platform/wm/input_panel.h"
#include "res/app_resources.h"
#include "testkit/dialog_fixture.h"
#include "testkit/engine_fakes.h"
#include "testkit/map_fixture.h"
#include "tools/mapset/desc_parts.h"
#include "tools/mapset/mapset_writer.h"

namespace layer_fixture {

class Host : public MapHost {
 public:
  MapEngine* GetEngine() override { return engine; }
  MapEngine* engine = nullptr;
};

// A holder that lends the fixture's engine for its life.
class LendingHolder : public EngineHolder {
 public:
  explicit LendingHolder(std::unique_ptr<MapEngine>* engine) : engine_(engine) { Engine = std::move(*engine); }
  ~LendingHolder() override { *engine_ = std::move(Engine); }

 private:
  std::unique_ptr<MapEngine>* engine_;
};

// Modal runs answered by a function of the test per template; without one,
// Cancel.
inline std::map<UINT, std::function<int(CDialog*)>>& Answers() {
  static std::map<UINT, std::function<int(CDialog*)>> answers;
  return answers;
}
inline int AnswerHook(CDialog* dialog, UINT templateId) {
  auto it = Answers().find(templateId);
  return it != Answers().end() && it->second ? it->second(dialog) : IDCANCEL;
}

// Message boxes: the text recorded, Yes/No boxes answered with YesNo().
struct Boxes {
  static std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
  }
  static int& YesNo() {
    static int answer = IDNO;
    return answer;
  }
  static int Hook(HWND, LPCWSTR text, LPCWSTR, UINT type) {
    Texts().push_back(Utf16ToUtf8(text));
    return (type & 0xF) == MB_YESNO ? YesNo() : IDOK;
  }
};

class LayerDialogTest : public ::testing::Test {
 protected:
  LayerDialogTest() {
    RegisterAppResources();
    shell::ResetShellState();
    engine_fakes::ResetFakes();
    SetLangSet(1);
    previousHook_ = SetModalDialogHook(&AnswerHook);
    previousBox_ = SetMessageBoxHook(&Boxes::Hook);
    Boxes::Texts().clear();
    Boxes::YesNo() = IDNO;
    desc = mapset::SampleTown();
  }
  ~LayerDialogTest() override {
    SetModalDialogHook(previousHook_);
    SetMessageBoxHook(previousBox_);
    Answers().clear();
    host.engine = nullptr;
    engine.reset();
    SetLangSet(1);
    wm::ShowInputPanel(false);
    shell::ResetShellState();
    EXPECT_EQ(ModalGuard::Count(), 0);
  }

  std::u16string Town() const { return temp.Path("town") + u"\\"; }
  std::string TownNative(const std::string& name) const { return temp.Native("town/" + name); }

  void Write() { ASSERT_EQ(mapset::WriteMapSet(desc, Town().c_str()), 0); }
  // Opens the town as written.
  void Open() {
    engine.reset();
    factories = engine_fakes::FakeFactories();
    engine = std::make_unique<MapEngine>(factories);
    ASSERT_EQ(engine->LoadConfiguration(temp.Path("town/config.cdf").c_str(), temp.Path("prog/fwr.exe").c_str()), 0);
    host.engine = engine.get();
    Boxes::Texts().clear();
  }
  void WriteAndOpen() {
    std::filesystem::create_directories(temp.Native("prog"));
    Write();
    Open();
  }

  // The names of the engine's layers in display order.
  std::vector<std::string> LayerNames() {
    std::vector<std::string> names;
    for (int i = 0; i < engine->GetLayerCount(); ++i) names.push_back(Utf16ToUtf8(engine->GetLayer(i)->Name));
    return names;
  }
  static std::vector<std::string> Lines(const CListBox& list) { return testkit::ListLines(list); }
  // A button pressed as a tap would press it.
  static void Press(CDialog* dialog, int id) { dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  static bool Enabled(CDialog* dialog, int id) {
    CWnd* item = dialog->GetDlgItem(id);
    return item != nullptr && item->IsWindowEnabled();
  }

  display::HeadlessDriver driver;
  map_fixture::TempFolder temp;
  mapset::MapSetDesc desc;
  EngineFactories factories;
  std::unique_ptr<MapEngine> engine;
  Host host;

 private:
  ModalDialogHook previousHook_ = nullptr;
  MessageBoxHook previousBox_ = nullptr;
};

}  // namespace layer_fixture
