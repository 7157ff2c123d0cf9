// Helpers of the map view's tests: the headless display, a temporary
// program folder with the sample town in it, and a small application whose
// document opens the town (or nothing) and whose frame holds the real map
// view. A recording view subclass keeps what the view showed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/main_frame.h"
#include "app/quor_app.h"
#include "app/quor_doc.h"
#include "app/view/quor_view.h"
#include "app/view/view_tick.h"
#include "core/service_slot.h"
#include "gps/gps_receiver_base.h"
#include "gps/route_guide_base.h"
#include "mapdata/engine_factories.h"
#include "mapdata/engine_holder.h"
#include "mapdata/map_engine.h"
#include "platform/display/driver.h"
#include "platform/fw/cmd_target.h"
#include "platform/fw/doc_template.h"
#include "platform/fw/frame_wnd.h"
#include "platform/fw/win_app.h"
#include "platform/os/module.h"
#include "platform/os/path.h"
#include "platform/os/registry.h"
#include "platform/text/utf.h"
#include "platform/wm/wm_platform.h"
#include "res/app_resources.h"
#include "tools/mapset/mapset_writer.h"

namespace viewtest {

// A toolbar button's update: the handler also sends the states to the bar.
class ToolbarUI : public CCmdUI {
 public:
  Source GetSource() const override { return Source::Toolbar; }
};

// What the next document opens: a configuration path, or nothing.
inline std::u16string& MapToOpen() {
  static std::u16string path;
  return path;
}

class TestDoc : public CQuorDoc {
 public:
  BOOL OnNewDocument() override {
    if (!CDocument::OnNewDocument()) return FALSE;
    if (!MapToOpen().empty()) {
      WCHAR program[260] = {};
      GetModuleFileNameW(nullptr, program, 260);
      Holder.Open(MapToOpen().c_str(), program);
    }
    return TRUE;
  }
};

// A frame without bars: the view fills it.
class PlainFrame : public CFrameWnd {};

// The real view, keeping the texts it showed.
class RecordingView : public CQuorView {
 public:
  struct Text {
    std::string text;
    int step;
    DWORD interval;
  };
  void ShowStatusText(const WCHAR* text, int step, DWORD interval) override {
    statuses.push_back({text != nullptr ? Utf16ToUtf8(text) : std::string("(none)"), step, interval});
    CQuorView::ShowStatusText(text, step, interval);
  }
  void ShowHint(const WCHAR* text, int x, int y) override {
    hints.push_back(text != nullptr ? Utf16ToUtf8(text) : std::string("(none)"));
    hintPoints.push_back(POINT{x, y});
    CQuorView::ShowHint(text, x, y);
  }
  int SetFullScreenSip() override {
    ++sipCalls;
    return CQuorView::SetFullScreenSip();
  }
  void Invalidate() override {
    ++invalidates;
    CQuorView::Invalidate();
  }
  void RedrawNow() override {
    ++redraws;
    CQuorView::RedrawNow();
  }
  std::vector<Text> statuses;
  std::vector<std::string> hints;
  std::vector<POINT> hintPoints;
  int sipCalls = 0;
  int invalidates = 0;
  int redraws = 0;
};

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp(u"trov") {}
};

// A receiver that the tests steer: the engine makes it through the factory
// table.
struct GpsScript {
  int active = 0;
  int pollResult = 0;
  int polls = 0;
  int hasFix = 0;
  GpsFix fix{};
  int flagStart = 0;
  int flagFinish = 0;
};
inline GpsScript& Gps() {
  static GpsScript script;
  return script;
}

class FakeGps : public GpsReceiverBase {
 public:
  int IsActive() override { return Gps().active; }
  int Poll(MapHost* /*host*/) override {
    ++Gps().polls;
    return Gps().pollResult;
  }
  int GetFollow() override { return follow; }
  void SetFollow(int on) override { follow = on; }
  int GetHeadingUp() override { return headingUp; }
  void SetHeadingUp(int on) override { headingUp = on; }
  int HasFix() override { return Gps().hasFix; }
  const GpsFix* GetFix() override { return Gps().hasFix != 0 ? &Gps().fix : nullptr; }
  int GetFlagStartGPS() override { return Gps().flagStart; }
  int GetFlagFinishGPS() override { return Gps().flagFinish; }
  void SetFlagStartGPS(int on) override { Gps().flagStart = on; }
  void SetFlagFinishGPS(int on) override { Gps().flagFinish = on; }
  int follow = 0;
  int headingUp = 0;
};
inline std::unique_ptr<GpsReceiverBase> MakeFakeGps(MapEngine* /*engine*/) { return std::make_unique<FakeGps>(); }

// A guide that only keeps its guidance-screen switch.
class ScreenGuide : public RouteGuideBase {
 public:
  int GetFullWindow() override { return full; }
  void SetFullWindow(int on) override { full = on; }
  int full = 0;
};
inline std::unique_ptr<RouteGuideBase> MakeScreenGuide(MapEngine* /*engine*/) {
  return std::make_unique<ScreenGuide>();
}

// The temporary program folder ("FWR_HOME") with the sample town in
// "town".
class ProgramFolder {
 public:
  ProgramFolder() {
    char pattern[] = "/tmp/fwr_view_XXXXXX";
    const char* made = ::mkdtemp(pattern);
    native_ = made != nullptr ? made : "";
    ::setenv("FWR_HOME", native_.c_str(), 1);
    // The GPS receiver's port is a device that is not there, whatever the
    // machine has as its first serial port.
    ::setenv("FWR_COM1", (native_ + "/no-gps-port").c_str(), 1);
    ResetProgramPath();
  }
  ~ProgramFolder() {
    ::unsetenv("FWR_HOME");
    ::unsetenv("FWR_COM1");
    ResetProgramPath();
    std::error_code ec;
    if (!native_.empty()) std::filesystem::remove_all(native_, ec);
  }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  std::string Native(const std::string& name = "") const { return name.empty() ? native_ : native_ + "/" + name; }
  std::u16string Path(const std::string& name) const { return SystemPathFromNative(Native(name)); }

  // The sample town, 4000 m square, at 1:5000 (about 1.3 m a pixel at zoom
  // 1).
  static mapset::MapSetDesc Town() {
    mapset::MapSetDesc desc = mapset::SampleTown();
    desc.config.ScaleNumber = 5000;
    desc.config.SizeX = 4;  // 4000 m square
    desc.config.SizeY = 4;
    desc.config.SizeUnit = 1000;
    desc.layers[1].record.OffLevels[3] = 4;  // houses: the level objects are shown at
    return desc;
  }
  // Writes the town; its configuration path.
  std::u16string WriteTown(const mapset::MapSetDesc& desc = Town()) {
    std::filesystem::create_directories(Native("town"));
    const std::u16string folder = Path("town") + u"\\";
    EXPECT_EQ(mapset::WriteMapSet(desc, folder.c_str()), 0);
    return folder + u"config.cdf";
  }

  std::string ReadText(const std::string& name) const {
    std::ifstream in(Native(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void WriteText(const std::string& name, const std::string& text) const {
    std::ofstream out(Native(name), std::ios::binary | std::ios::trunc);
    out << text;
  }

 private:
  std::string native_;
};

// The value of key in a settings file's text, or "" when it is missing.
inline std::string SettingValue(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string head = key + " = ";
    if (line.compare(0, head.size(), head) == 0) return line.substr(head.size());
  }
  return "";
}

// The application (App) with a document, a frame of class Frame and the
// real view (recording), on a headless 240 x 320 screen.
template <class Frame, class App = TestApp>
class ViewTestBase : public ::testing::Test {
 protected:
  ViewTestBase() : driver(240, 320, 96) {
    RegisterAppResources();
    InstallAppServices();
    savedFactories = GetService<EngineFactories>();
    Gps() = GpsScript{};
  }
  ~ViewTestBase() override {
    GetService<EngineFactories>() = savedFactories;
    InstallService<GpsTickAccessProvider>(nullptr);
    MapToOpen().clear();
  }

  // Starts the document, frame and view with the town (or without a map).
  void Start(bool withMap = true) {
    MapToOpen() = withMap ? folder.WriteTown() : std::u16string();
    app.AddDocTemplate(
        new CSingleDocTemplate(128, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(Frame), RUNTIME_CLASS(RecordingView)));
    CCommandLineInfo info;
    ASSERT_TRUE(app.ProcessShellCommand(info));
    Found();
  }
  // After Close: the same map set in a new document, frame and view.
  void Reopen() {
    MSG quit{};
    ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);  // left by the closed frame
    app.OnFileNew();
    Found();
  }
  void Found() {
    frame = dynamic_cast<Frame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    view = dynamic_cast<RecordingView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    driver.PumpUntilIdle();
  }
  // Lines the virtual clock up with the view's next tick (the first comes
  // 1100 ms after the view was made).
  void AlignToTick() {
    DWORD next = 0;
    for (const wm::TimerInfo& t : wm::GetTimers()) {
      if (t.hwnd == nullptr && t.elapseMs == CQuorView::kTickMs) next = t.due;
    }
    ASSERT_NE(next, 0u);
    if (next > driver.Now()) driver.AdvanceTime(next - driver.Now());
  }
  // Advances the clock by n ticks.
  void Ticks(int n) { driver.AdvanceTime(CQuorView::kTickMs * static_cast<DWORD>(n)); }
  // Closes the document as the frame's close does.
  void Close() {
    if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->SendMessage(WM_CLOSE);
    driver.PumpUntilIdle();
    frame = nullptr;
    view = nullptr;
    doc = nullptr;
  }
  MapEngine* Engine() const { return doc != nullptr ? doc->GetEngine() : nullptr; }

  // Client pixel of the view, read from the composed screen.
  COLORREF ViewPixel(int x, int y) {
    POINT p{x, y};
    view->ClientToScreen(&p);
    return driver.Pixel(p.x, p.y);
  }
  // The view's client pixels, from one composition of the screen.
  std::vector<COLORREF> ViewPixels() {
    RECT rc{};
    view->GetClientRect(&rc);
    POINT origin{0, 0};
    view->ClientToScreen(&origin);
    const gdi::Surface& s = driver.Screen();
    std::vector<COLORREF> out;
    for (int y = 0; y < rc.bottom; ++y) {
      for (int x = 0; x < rc.right; ++x) {
        const int sx = origin.x + x, sy = origin.y + y;
        if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) {
          out.push_back(CLR_INVALID);
          continue;
        }
        const std::uint32_t p = s.pixels[static_cast<std::ptrdiff_t>(sy) * s.stride + sx];
        out.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
      }
    }
    return out;
  }

  display::HeadlessDriver driver;
  ProgramFolder folder;
  EngineFactories savedFactories;
  App app;
  Frame* frame = nullptr;
  RecordingView* view = nullptr;
  CQuorDoc* doc = nullptr;
};

// Names for the application keys 0xC1 up to 0xC0 + count in the shell's
// records ("APP1", ...).
inline void NameApplicationKeys(int count) {
  for (int i = 1; i <= count; ++i) {
    const std::u16string path = u"\\SOFTWARE\\Microsoft\\Shell\\Keys\\40C" + std::u16string(1, u'0' + i);
    const std::u16string name = u"APP" + std::u16string(1, u'0' + i);
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(k, u"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                   static_cast<DWORD>((name.size() + 1) * 2));
    RegCloseKey(k);
  }
}

}  // namespace viewtest
