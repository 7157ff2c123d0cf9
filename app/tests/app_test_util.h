// Helpers of the application shell's tests: a headless device with its own
// program folder and storage, map sets written by the map-set tool, answers
// for modal dialogs, and a small map view that records what the frame and
// the document ask of it.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/main_frame.h"
#include "app/quor_app.h"
#include "app/quor_doc.h"
#include "app/taskbar.h"
#include "core/codepage.h"
#include "mapdata/map_engine.h"
#include "mapdata/viewport.h"
#include "platform/display/driver.h"
#include "platform/fw/dialog.h"
#include "platform/fw/doc_template.h"
#include "platform/fw/view.h"
#include "platform/os/module.h"
#include "platform/os/path.h"
#include "platform/text/resources.h"
#include "platform/text/utf.h"
#include "render/screen_transform.h"
#include "res/app_resources.h"
#include "tools/mapset/mapset_writer.h"

namespace apptest {

inline std::u16string Sys(const std::string& native) { return SystemPathFromNative(native); }

// A folder of its own, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/fwr_app_XXXXXX";
    path = ::mkdtemp(pattern) != nullptr ? pattern : "";
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string path;
};

inline void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A small valid map set (the sample town) titled title in folder.
inline void WriteMapSet(const std::string& folder, const char16_t* title) {
  mapset::MapSetDesc town = mapset::SampleTown();
  std::memset(town.config.Title, 0, sizeof town.config.Title);
  const std::u16string t(title);
  FromWide(t.c_str(), static_cast<int>(t.size()), town.config.Title, sizeof town.config.Title);
  std::filesystem::create_directories(folder);
  ASSERT_EQ(mapset::WriteMapSet(town, (Sys(folder) + u"\\").c_str()), 0) << folder;
}

// A "config.cdf" cut short: it does not load.
inline void WriteTruncatedConfig(const std::string& folder) {
  WriteMapSet(folder, u"Обрезанная");
  const std::string path = folder + "/config.cdf";
  std::string bytes = ReadText(path);
  WriteText(path, bytes.substr(0, 60));
}

// Answers for modal dialogs by template id; without an answer a dialog is
// cancelled.
struct DialogAnswers {
  std::function<int(CDialog*, UINT)> answer;
  std::vector<UINT> seen;
};
inline DialogAnswers& Answers() {
  static DialogAnswers answers;
  return answers;
}
inline int AnswerDialog(CDialog* dialog, UINT id) {
  Answers().seen.push_back(id);
  if (Answers().answer) return Answers().answer(dialog, id);
  return IDCANCEL;
}

// What the test view was asked.
struct ViewLog {
  std::vector<int> loadSettings;           // flags of LoadSettings
  std::vector<MapEngine*> engineAtStore;   // the engine open at each store (flag 0)
  int redrawNow = 0;
  int updates = 0;
  int registerHotKeys = 0;
  int unregisterHotKeys = 0;
  int showHelp = 0;
  int fullScreenSip = 0;
  int fullScreenState = 0;  // what IsFullScreen answers
  std::vector<int> setFullScreen;
  std::vector<std::u16string> panelTexts;
};
inline ViewLog& Log() {
  static ViewLog log;
  return log;
}

// A map view reduced to what the frame and the document use: it attaches
// to the document's engine on each update and records the host calls.
class TestMapView : public CView, public MapViewport {
 public:
  void OnDraw(CDC* dc) override {
    RECT rc{};
    GetClientRect(&rc);
    dc->FillSolidRect(&rc, RGB(255, 255, 255));
  }
  void OnInitialUpdate() override {
    CView::OnInitialUpdate();
    if (CMainFrame* frame = GetMainFrame()) frame->SetViewHost(this);
  }
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override {
    ++Log().updates;
    if (auto* doc = dynamic_cast<CQuorDoc*>(GetDocument())) MapViewport::Attach(&doc->Holder, nullptr);
    CView::OnUpdate(sender, hint, hintObject);
  }
  void LoadSettings(int flag) override {
    Log().loadSettings.push_back(flag);
    if (flag == 0) Log().engineAtStore.push_back(GetEngine());
  }
  void RedrawNow() override { ++Log().redrawNow; }
  void RegisterHotKeys() override { ++Log().registerHotKeys; }
  void UnregisterHotKeys() override { ++Log().unregisterHotKeys; }
  void ShowHelp() override { ++Log().showHelp; }
  int SetFullScreenSip() override {
    ++Log().fullScreenSip;
    return 0;
  }
  int IsFullScreen() override { return Log().fullScreenState; }
  int SetFullScreen(int on) override {
    Log().setFullScreen.push_back(on);
    return 0;
  }
  void SetPanelText(const WCHAR* text) override { Log().panelTexts.push_back(text != nullptr ? text : u"(null)"); }

  // Zoom in is the first item of a drop-down; here it is never possible.
  void OnZoomIn() {}
  void OnUpdateZoomIn(CCmdUI* ui) { ui->Enable(FALSE); }
  const CommandTable* GetCommandTable() const override {
    static const CommandEntry entries[] = {
        Command<TestMapView>(32772, &TestMapView::OnZoomIn, &TestMapView::OnUpdateZoomIn),
    };
    static const CommandTable table{entries, std::size(entries), CView::GetCommandTable()};
    return &table;
  }
};

// The headless device, a program folder (FWR_HOME) and a storage root
// (FWR_STORAGE) of their own, the program's resources and factories, and
// the dialog answers.
class AppTest : public ::testing::Test {
 protected:
  explicit AppTest(int width = 240, int height = 320, int dpi = 96) : driver(width, height, dpi) {
    home = tmp.path + "/home";
    storage = tmp.path + "/storage";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(storage);
    ::setenv("FWR_HOME", home.c_str(), 1);
    ::setenv("FWR_STORAGE", storage.c_str(), 1);
    // The GPS receiver's port is a device that is not there, whatever the
    // machine has as its first serial port.
    ::setenv("FWR_COM1", (tmp.path + "/no-gps-port").c_str(), 1);
    ResetProgramPath();
    Log() = ViewLog{};
    Answers() = DialogAnswers{};
    previousHook_ = SetModalDialogHook(&AnswerDialog);
    RegisterAppResources();
    InstallAppServices();
    ForgetTaskBar();
    // The screen scale the pictures and panels take is read once.
    SetScreenCaps(dpi, dpi);
  }
  ~AppTest() override {
    SetModalDialogHook(previousHook_);
    Answers() = DialogAnswers{};
    ReleaseSingleInstance();
    SetScreenCaps(0, 0);
    ::unsetenv("FWR_HOME");
    ::unsetenv("FWR_STORAGE");
    ::unsetenv("FWR_COM1");
    ResetProgramPath();
  }

  // "KestPath" of "setglb.txt" beside the program.
  void SetKestPath(const std::string& configNative) {
    WriteText(home + "/setglb.txt", "KestPath = " + Utf16ToUtf8(Sys(configNative)) + "\r\n");
  }
  std::string Setting(const std::string& file, const std::string& key) {
    const std::string text = ReadText(file);
    const std::size_t at = text.find(key + " = ");
    if (at == std::string::npos) return "";
    const std::size_t end = text.find_first_of("\r\n", at);
    return text.substr(at + key.size() + 3, end - at - key.size() - 3);
  }

  TempFolder tmp;
  display::HeadlessDriver driver;
  std::string home;
  std::string storage;

 private:
  ModalDialogHook previousHook_ = nullptr;
};

// The application object with a document template of the program's document
// and frame and the test view; Start runs the shell command (FileNew).
class ShellTest : public AppTest {
 protected:
  explicit ShellTest(int width = 240, int height = 320, int dpi = 96) : AppTest(width, height, dpi) {
    app.InitApplication();
  }
  ~ShellTest() override {
    app.CloseAllDocuments(FALSE);
    driver.PumpUntilIdle();
  }
  BOOL Start() {
    if (app.GetFirstDocTemplatePosition() == nullptr) {
      app.AddDocTemplate(
          new CSingleDocTemplate(128, RUNTIME_CLASS(CQuorDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(TestMapView)));
    }
    frame = nullptr;
    doc = nullptr;
    view = nullptr;
    CCommandLineInfo info;
    const BOOL ok = app.ProcessShellCommand(info);
    if (ok) {
      frame = GetMainFrame();
      POSITION pos = app.GetFirstDocTemplatePosition();
      CDocTemplate* tmpl = app.GetNextDocTemplate(pos);
      POSITION docPos = tmpl->GetFirstDocPosition();
      doc = dynamic_cast<CQuorDoc*>(tmpl->GetNextDoc(docPos));
      view = frame != nullptr ? dynamic_cast<TestMapView*>(frame->GetActiveView()) : nullptr;
    }
    driver.PumpUntilIdle();
    return ok;
  }
  std::u16string Title() { return wm::GetWindowTitle(frame->m_hWnd); }
  // Starts on a sample map set in the storage.
  void StartOnMap(const char16_t* title = u"Тест 1") {
    WriteMapSet(storage + "/m", title);
    SetKestPath(storage + "/m/config.cdf");
    ASSERT_TRUE(Start());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(view, nullptr);
  }

  CQuorApp app;
  CMainFrame* frame = nullptr;
  CQuorDoc* doc = nullptr;
  TestMapView* view = nullptr;
};

}  // namespace apptest
