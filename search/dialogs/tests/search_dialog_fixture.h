// The fixture of the search dialogs' tests: the headless device with the
// program's resources, a small town opened in an engine of fakes, a map
// host that records what the dialogs ask of the view, the message boxes
// recorded, and modal runs answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/display/driver.h"
#include "platform/fw/controls.h"
#include "platform/fw/dialog.h"
#include "platform/shell/shell.h"
#include "platform/text/utf.h"
#include "platform/wm/input_panel.h"
#include "res/app_resources.h"
#include "testkit/dialog_fixture.h"
#include "testkit/engine_fakes.h"
#include "testkit/map_fixture.h"
#include "tools/mapset/mapset_writer.h"

namespace search_fixture {

inline std::string Hex(ObjectId id) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", id);
  return text;
}

inline std::string Name(const PointRecord* record) {
  if (record == nullptr) return "-";
  WCHAR wide[64] = {};
  ToWide(record->name, static_cast<int>(strnlen(record->name, sizeof record->name)), wide, 64);
  return Utf16ToUtf8(wide);
}

// What the dialogs ask of the view, one line a call.
class RecordingHost : public MapHost {
 public:
  MapEngine* GetEngine() override { return engine; }
  int ShowObjectInfo(ObjectId id) override { return Note("show " + Hex(id)); }
  int MoveMap(const PointRecord* record) override { return Note("move " + Name(record)); }
  int SetStartByObject(ObjectId id) override { return Note("start " + Hex(id)); }
  int SetFinishByObject(ObjectId id) override { return Note("finish " + Hex(id)); }
  int SetStartAtPoint(const PointRecord* record) override { return Note("start at " + Name(record)); }
  int SetFinishAtPoint(const PointRecord* record) override { return Note("finish at " + Name(record)); }
  int AddBookmarkAt(ObjectId id, const WCHAR* name, const PointRecord* record, int show) override {
    return Note("bookmark " + Hex(id) + " " + (name != nullptr ? Utf16ToUtf8(name) : "-") + " " + Name(record) + " " +
                std::to_string(show));
  }

  MapEngine* engine = nullptr;
  std::vector<std::string> calls;

 private:
  int Note(const std::string& call) {
    calls.push_back(call);
    return 0;
  }
};

inline PointRecord Bookmark(const char* utf8, std::int32_t x, std::int32_t y) {
  PointRecord p;
  PointRecord::Init(&p);
  p.x = x;
  p.y = y;
  p.sign = 1;
  const std::u16string wide = Utf8ToUtf16(utf8);
  FromWide(wide.c_str(), static_cast<int>(wide.size()), p.name, sizeof p.name);
  return p;
}

// Answers modal runs: a function of the test per template.
inline std::function<int(CDialog*)>& Answer(UINT templateId) {
  static std::function<int(CDialog*)> answers[4];
  return answers[templateId == 148 ? 0 : templateId == 181 ? 1 : templateId == 150 ? 2 : 3];
}
inline int AnswerHook(CDialog* dialog, UINT templateId) {
  auto& answer = Answer(templateId);
  return answer ? answer(dialog) : IDCANCEL;
}

class SearchDialogTest : public ::testing::Test {
 protected:
  SearchDialogTest() {
    RegisterAppResources();
    shell::ResetShellState();
    engine_fakes::ResetFakes();
    SetLangSet(1);
    previousHook_ = SetModalDialogHook(&AnswerHook);
    std::filesystem::create_directories(temp.Native("prog"));
    desc = mapset::SampleTown();
  }
  ~SearchDialogTest() override {
    SetModalDialogHook(previousHook_);
    for (UINT id : {148u, 181u, 150u, 0u}) Answer(id) = nullptr;
    host.engine = nullptr;
    engine.reset();
    wm::ShowInputPanel(false);
    shell::ResetShellState();
  }

  // Writes the town (unless it is there) and opens it; the engine's
  // settings keep the dialogs' keys in the town's "set.txt".
  void OpenTown(bool write = true) {
    if (write) {
      ASSERT_EQ(mapset::WriteMapSet(desc, (temp.Path("town") + u"\\").c_str()), 0);
    }
    factories = engine_fakes::FakeFactories();
    engine = std::make_unique<MapEngine>(factories);
    ASSERT_EQ(engine->LoadConfiguration(temp.Path("town/config.cdf").c_str(), temp.Path("prog/fwr.exe").c_str()), 0);
    host.engine = engine.get();
    // What the opening said is not the dialogs' business.
    Messages().clear();
  }
  AttrDatabase* Database() { return &engine->Database; }

  // The lines of a list box.
  static std::vector<std::string> Lines(const CListBox& list) { return testkit::ListLines(list); }
  // Chooses the line of a list as a tap would, notifying the dialog; false
  // when the list has no such line.
  static bool Choose(CDialog* dialog, CListBox& list, const char* utf8, WORD code = LBN_SELCHANGE) {
    const int line = list.FindStringExact(-1, Utf8ToUtf16(utf8).c_str());
    if (line < 0) return false;
    list.SetCurSel(line);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(list.GetDlgCtrlID()), code),
                        reinterpret_cast<LPARAM>(list.m_hWnd));
    return true;
  }
  std::vector<std::string>& Messages() { return map_fixture::MessageRecorder::Texts(); }

  display::HeadlessDriver driver;
  map_fixture::TempFolder temp;
  map_fixture::MessageRecorder messages;
  mapset::MapSetDesc desc;
  EngineFactories factories;
  std::unique_ptr<MapEngine> engine;
  RecordingHost host;

 private:
  ModalDialogHook previousHook_;
};

}  // namespace search_fixture
