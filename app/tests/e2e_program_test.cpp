// The whole program on a fixture map set: started headless in this process
// with the real application object (driven with commands, stylus taps and
// the virtual clock), started as its own process with an event script, and
// started on an X server through the SDL display when xvfb-run is there and
// ended there with SIGTERM.
// Each run closes the program and checks what it stored and what it showed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/main_frame.h"
#include "app/quor_app.h"
#include "app/tests/view_test_fixture.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/os/handles.h"
#include "platform/os/mutex.h"
#include "platform/wm/ctl_toolbar.h"
#include "platform/wm/wm_platform.h"
#include "res/command_ids.h"
#include "ui/dialogs/interface_dialog.h"

using namespace viewtest;

namespace {

constexpr COLORREF kStreetGrey = RGB(128, 128, 128);  // the fixture's street outline

// What a picture of the device screen shows inside a rectangle.
struct PictureCount {
  int pixels = 0;
  int white = 0;
  int streets = 0;
  std::set<COLORREF> colours;
};

PictureCount CountPicture(const gdi::Image& image, const RECT& area) {
  PictureCount out;
  for (int y = std::max(0L, static_cast<long>(area.top)); y < std::min<long>(image.height, area.bottom); ++y) {
    for (int x = std::max(0L, static_cast<long>(area.left)); x < std::min<long>(image.width, area.right); ++x) {
      const std::uint32_t p = image.argb[static_cast<std::size_t>(y) * image.width + x];
      const COLORREF c = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
      ++out.pixels;
      if (c == RGB(255, 255, 255)) ++out.white;
      if (c == kStreetGrey) ++out.streets;
      out.colours.insert(c);
    }
  }
  return out;
}

bool ReadPng(const std::string& path, gdi::Image* image) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return !bytes.empty() && gdi::DecodeImage(bytes.data(), bytes.size(), image);
}

// The program next to the tests (both are built into the app folder).
std::string ProgramBinary() {
  const std::string here = std::filesystem::current_path().string() + "/fellwayrover";
  return std::filesystem::exists(here) ? here : std::string();
}

// "KestPath" of the program's global settings names the town.
void NameTheTown(ProgramFolder& folder, const std::u16string& config) {
  folder.WriteText("setglb.txt", "KestPath = " + Utf16ToUtf8(config) + "\r\n");
}

double Stored(const ProgramFolder& folder, const char* key) {
  const std::string value = SettingValue(folder.ReadText("town/set.txt"), key);
  EXPECT_FALSE(value.empty()) << key;
  return std::atof(value.c_str());
}

// ---------------------------------------------------------------------------
// In this process

class E2eInProcess : public ::testing::Test {
 protected:
  E2eInProcess() : driver(240, 320, 96) {}

  // The screen point of the middle of a rectangle of a window given in its
  // own window coordinates.
  static POINT WindowPoint(HWND hwnd, int x, int y) {
    RECT w{};
    ::GetWindowRect(hwnd, &w);
    return POINT{w.left + x, w.top + y};
  }

  // A tap of the stylus: down, then up once the press was taken.
  void Stylus(POINT p) {
    driver.Press(p.x, p.y);
    driver.Release(p.x, p.y);
  }

  // Starts the program in this process on the test town; its view, or null
  // with the failure noted.
  CQuorView* StartOnTheTown(CQuorApp& app) {
    NameTheTown(folder, folder.WriteTown());
    EXPECT_TRUE(app.InitApplication());
    EXPECT_TRUE(app.InitInstance());
    driver.PumpUntilIdle();
    CMainFrame* frame = GetMainFrame();
    EXPECT_NE(frame, nullptr);
    return frame != nullptr ? dynamic_cast<CQuorView*>(frame->GetActiveView()) : nullptr;
  }

  display::HeadlessDriver driver;
  ProgramFolder folder;
};

TEST_F(E2eInProcess, OpensTheTownPaintsZoomsScrollsAndStoresTheView) {
  {
    CQuorApp app;
    auto* view = StartOnTheTown(app);
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = GetMainFrame();
    EXPECT_EQ(wm::GetWindowTitle(frame->GetSafeHwnd()), u"Fellwayrover - Заречный");
    ASSERT_NE(view->GetEngine(), nullptr);
    EXPECT_EQ(frame->GetViewHost(), static_cast<MapHost*>(view));
    EXPECT_EQ(view->DrawState, 2);
    EXPECT_EQ(view->PaintState, 2);

    // Zoom in by the command, as the menu sends it.
    const double z0 = view->Zoom;
    driver.Command(kCmdZoomIn);
    EXPECT_DOUBLE_EQ(view->Zoom, z0 * 0.5);

    // Zoom out with the stylus on its toolbar button.
    CCeCommandBar& bar = frame->GetCommandBar();
    const int index = static_cast<int>(bar.SendMessage(TB_COMMANDTOINDEX, kCmdZoomOut, 0));
    ASSERT_GE(index, 0) << "zoom out sits on the toolbar";
    RECT button{};
    bar.SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
    POINT tap{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    bar.ClientToScreen(&tap);
    Stylus(tap);
    EXPECT_DOUBLE_EQ(view->Zoom, z0);

    // The toolbar's idle update disables zoom out at the fit zoom.
    view->SetZoom(view->GetFitZoom());
    app.PumpPending();
    EXPECT_EQ(bar.SendMessage(TB_ISBUTTONENABLED, kCmdZoomOut, 0), 0);
    EXPECT_NE(bar.SendMessage(TB_ISBUTTONENABLED, kCmdZoomIn, 0), 0);
    view->SetZoom(1.0);
    view->ScrollTo(2000, 2000);

    // Scroll one line down with the stylus on the vertical bar's arrow.
    ASSERT_EQ(view->BarsShown, 1);
    RECT vbar{};
    ASSERT_TRUE(wm::GetNonClientScrollBarRect(view->GetSafeHwnd(), SB_VERT, &vbar));
    const int width = vbar.right - vbar.left;
    const double y0 = view->Y;
    tap = WindowPoint(view->GetSafeHwnd(), (vbar.left + vbar.right) / 2, vbar.bottom - width / 2);
    Stylus(tap);
    EXPECT_NEAR(view->Y, y0 - view->VLine, 1e-6) << "one line towards the map's bottom";
    // And a page to the right on the horizontal bar, right of its thumb.
    RECT hbar{};
    ASSERT_TRUE(wm::GetNonClientScrollBarRect(view->GetSafeHwnd(), SB_HORZ, &hbar));
    const double x0 = view->X;
    tap = WindowPoint(view->GetSafeHwnd(), hbar.right - (hbar.bottom - hbar.top) * 3 / 2, (hbar.top + hbar.bottom) / 2);
    Stylus(tap);
    EXPECT_NEAR(view->X, x0 + view->PageW * 0.85, 1e-6);

    // The tick runs on the clock without a receiver.
    driver.AdvanceTime(5 * CQuorView::kTickMs);
    EXPECT_NE(view->StatusBuffer, nullptr);

    // The screen shows the map inside the view: streets, houses, the park.
    view->SetZoom(1.0);
    view->ScrollTo(1100, 1100);
    const std::string shot = folder.Native("screen.png");
    ASSERT_EQ(driver.Shot(shot), 0);
    gdi::Image image;
    ASSERT_TRUE(ReadPng(shot, &image));
    EXPECT_EQ(image.width, 240);
    EXPECT_EQ(image.height, 320);
    RECT area{};
    view->GetClientRect(&area);
    view->ClientToScreen(&area);
    const PictureCount count = CountPicture(image, area);
    EXPECT_GT(count.streets, 50) << "the streets are drawn";
    EXPECT_LT(count.white, count.pixels * 97 / 100);
    EXPECT_GT(count.colours.size(), 4u);

    const double zoom = view->Zoom, x = view->X, y = view->Y;
    // The user closes the program.
    frame->PostMessage(WM_CLOSE);
    driver.PumpUntilIdle();
    EXPECT_EQ(GetMainFrame(), nullptr);
    EXPECT_TRUE(wm::QuitPosted());
    app.ExitInstance();

    EXPECT_NEAR(Stored(folder, "MapScale"), zoom, 1e-6);
    EXPECT_NEAR(Stored(folder, "MapX"), x, 1e-5);
    EXPECT_NEAR(Stored(folder, "MapY"), y, 1e-5);
    EXPECT_TRUE(std::filesystem::exists(folder.Native("town/_td.dat"))) << "the display cache";
  }
}

// While a modal dialog disables the frame, the command bar below it takes no
// tap: its menu and its buttons would run the frame's commands behind the
// dialog (the menu's "Вид..." a second interface view dialog).
struct TapsInsideADialog {
  static TapsInsideADialog* current;
  display::HeadlessDriver* driver = nullptr;
  std::vector<POINT> taps;
  std::vector<UINT> seen;

  static int Answer(CDialog* /*dialog*/, UINT id) {
    TapsInsideADialog* t = current;
    t->seen.push_back(id);
    if (t->seen.size() == 1) {
      for (const POINT& p : t->taps) {
        t->driver->Press(p.x, p.y);
        t->driver->Release(p.x, p.y);
      }
    }
    return IDCANCEL;
  }
};
TapsInsideADialog* TapsInsideADialog::current = nullptr;

TEST_F(E2eInProcess, TheCommandBarTakesNoTapWhileADialogIsOpen) {
  CQuorApp app;
  auto* view = StartOnTheTown(app);
  ASSERT_NE(view, nullptr);
  CMainFrame* frame = GetMainFrame();
  CCeCommandBar& bar = frame->GetCommandBar();
  const int index = static_cast<int>(bar.SendMessage(TB_COMMANDTOINDEX, kCmdZoomIn, 0));
  ASSERT_GE(index, 0) << "zoom in sits on the toolbar";
  RECT button{};
  bar.SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
  POINT zoomIn{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  bar.ClientToScreen(&zoomIn);
  RECT barRect{};
  bar.GetWindowRect(&barRect);
  const POINT menu{barRect.left + 8, (barRect.top + barRect.bottom) / 2};

  // Outside a dialog both work.
  const double zoom = view->Zoom;
  Stylus(zoomIn);
  EXPECT_DOUBLE_EQ(view->Zoom, zoom * 0.5);
  Stylus(menu);
  EXPECT_EQ(driver.Popups().size(), 1u) << "the menu bar's tap opens the main menu";

  TapsInsideADialog taps;
  taps.driver = &driver;
  taps.taps = {zoomIn, menu};
  TapsInsideADialog::current = &taps;
  const ModalDialogHook old = SetModalDialogHook(&TapsInsideADialog::Answer);
  driver.Command(cmd::kViewDialog);
  SetModalDialogHook(old);
  TapsInsideADialog::current = nullptr;
  EXPECT_EQ(taps.seen, std::vector<UINT>{DlgInterface::kTemplateId});
  EXPECT_DOUBLE_EQ(view->Zoom, zoom * 0.5) << "no zoom behind the dialog";
  EXPECT_EQ(driver.Popups().size(), 1u) << "no menu behind the dialog";
  EXPECT_TRUE(frame->IsWindowEnabled());

  frame->PostMessage(WM_CLOSE);
  driver.PumpUntilIdle();
  app.ExitInstance();
}

// ---------------------------------------------------------------------------
// As its own process

// Runs the program with the environment; its exit status (-1 when it could
// not run or was killed).
int RunProgram(const std::vector<std::string>& env, const std::vector<std::string>& args, int timeoutSeconds,
               pid_t* child = nullptr, rlim_t fileSizeLimit = RLIM_INFINITY) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (fileSizeLimit != RLIM_INFINITY) {
      struct rlimit limit {};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = fileSizeLimit;
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (child != nullptr) *child = pid;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(E2eProcess, AScriptedHeadlessRunShowsTheMapAndStoresTheZoom) {
  const std::string program = ProgramBinary();
  if (program.empty()) GTEST_SKIP() << "the program is not built next to the tests";
  ProgramFolder folder;
  const std::u16string config = folder.WriteTown();
  NameTheTown(folder, config);
  // Start on the park.
  folder.WriteText("town/set.txt", "MapX = 950.000000\r\nMapY = 1270.000000\r\n");
  const std::string shotA = folder.Native("a.png");
  const std::string shotB = folder.Native("b.png");
  folder.WriteText("script.txt", "wait 2000\nshot " + shotA +
                                     "\ncommand 32771\nwait 1200\ncommand 32771\nwait 1200\ncommand 32772\n"
                                     "wait 1200\nshot " + shotB + "\n");
  const std::vector<std::string> env = {
      "FWR_DISPLAY=headless", "FWR_HOME=" + folder.Native(), "FWR_STORAGE=" + folder.Native(),
      "FWR_SCRIPT=" + folder.Native("script.txt"), "FWR_LOG=" + folder.Native("log.txt"),
      "FWR_RUNTIME_DIR=" + folder.Native(), "FWR_SCREEN=240x320"};
  ASSERT_EQ(RunProgram(env, {program}, 120), 0) << folder.ReadText("log.txt");

  const std::string log = folder.ReadText("log.txt");
  EXPECT_NE(log.find("Fellwayrover - Заречный"), std::string::npos) << log;
  for (const std::string& shot : {shotA, shotB}) {
    gdi::Image image;
    ASSERT_TRUE(ReadPng(shot, &image)) << shot;
    // The map area: below the title strip, above the status and command
    // bars.
    const PictureCount count = CountPicture(image, RECT{0, 40, 220, 250});
    EXPECT_GT(count.streets, 20) << shot;
    EXPECT_LT(count.white, count.pixels * 97 / 100) << shot;
    EXPECT_GT(count.colours.size(), 4u) << shot;
  }
  // From the first start's zoom 1.0: out twice, in once.
  EXPECT_NEAR(Stored(folder, "MapScale"), 2.0, 1e-6);
  EXPECT_EQ(SettingValue(folder.ReadText("setglb.txt"), "CQuorView_Mode"), "7");
}

// Under a file-size limit smaller than the display cache the cache cannot be
// written; the program still ends normally and stores the view's settings.
TEST(E2eProcess, AFileSizeLimitCostsOnlyTheDisplayCache) {
  const std::string program = ProgramBinary();
  if (program.empty()) GTEST_SKIP() << "the program is not built next to the tests";
  ProgramFolder folder;
  const std::u16string config = folder.WriteTown();
  NameTheTown(folder, config);
  folder.WriteText("script.txt", "wait 2000\ncommand 32772\nwait 1200\n");
  const std::vector<std::string> env = {
      "FWR_DISPLAY=headless", "FWR_HOME=" + folder.Native(), "FWR_STORAGE=" + folder.Native(),
      "FWR_SCRIPT=" + folder.Native("script.txt"), "FWR_RUNTIME_DIR=" + folder.Native(), "FWR_SCREEN=240x320"};
  ASSERT_EQ(RunProgram(env, {program}, 120, nullptr, 64 * 1024), 0);
  EXPECT_NEAR(Stored(folder, "MapScale"), 0.5, 1e-6);
  EXPECT_FALSE(SettingValue(folder.ReadText("setglb.txt"), "CQuorView_Mode").empty());
  EXPECT_FALSE(std::filesystem::exists(folder.Native("town/_td.dat")));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("town/_td.dat_")));
}

// A second start finds the first copy (here this test process, holding the
// program's mutex and publishing its main window), brings it to the front
// and ends, saying so on stderr and in the display log.
TEST(E2eProcess, ASecondStartSaysThatTheFirstWasRaised) {
  const std::string program = ProgramBinary();
  if (program.empty()) GTEST_SKIP() << "the program is not built next to the tests";
  ProgramFolder folder;
  ::setenv("FWR_RUNTIME_DIR", folder.Native().c_str(), 1);
  display::HeadlessDriver driver(240, 320, 96);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, kInstanceName);
  ASSERT_NE(mutex, nullptr);
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = kFrameClassName;
  ASSERT_NE(RegisterClassW(&wc), 0);
  HWND first = CreateWindowExW(0, kFrameClassName, u"Fellwayrover", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  const std::string log = folder.Native("log.txt");
  const std::string err = folder.Native("stderr.txt");
  const std::vector<std::string> env = {"FWR_DISPLAY=headless", "FWR_HOME=" + folder.Native(),
                                        "FWR_STORAGE=" + folder.Native(), "FWR_RUNTIME_DIR=" + folder.Native(),
                                        "FWR_LOG=" + log, "FWR_SCREEN=240x320"};
  ASSERT_EQ(RunProgram(env, {"/bin/sh", "-c", "exec \"" + program + "\" 2>\"" + err + "\""}, 60), 0);
  const std::string said = folder.ReadText("stderr.txt");
  EXPECT_NE(said.find("another copy runs (process " + std::to_string(::getpid()) + ")"), std::string::npos) << said;
  const std::string logged = folder.ReadText("log.txt");
  EXPECT_NE(logged.find("raise other process " + std::to_string(::getpid()) + " \"Fellwayrover\""), std::string::npos)
      << logged;
  DestroyWindow(first);
  CloseHandle(mutex);
  ::unsetenv("FWR_RUNTIME_DIR");
}

// Started with neither a desktop nor FWR_DISPLAY the program says why it
// cannot run and ends with a failure status.
TEST(E2eProcess, WithoutADisplayTheProgramSaysWhyAndFails) {
  const std::string program = ProgramBinary();
  if (program.empty()) GTEST_SKIP() << "the program is not built next to the tests";
  ProgramFolder folder;
  const std::string err = folder.Native("stderr.txt");
  const int status = RunProgram({"FWR_HOME=" + folder.Native(), "FWR_RUNTIME_DIR=" + folder.Native()},
                                {"/bin/sh", "-c",
                                 "unset DISPLAY WAYLAND_DISPLAY FWR_DISPLAY; exec \"" + program + "\" 2>\"" + err + "\""},
                                60);
  EXPECT_NE(status, 0);
  EXPECT_EQ(folder.ReadText("stderr.txt"),
            "fellwayrover: no display: set FWR_DISPLAY=headless, or start it on a desktop\n");
}

TEST(E2eProcess, TheSdlDisplayRunsTheProgramOnAnXServer) {
  const std::string program = ProgramBinary();
  if (program.empty()) GTEST_SKIP() << "the program is not built next to the tests";
  const char* xvfb = "/usr/bin/xvfb-run";
  if (!std::filesystem::exists(xvfb)) GTEST_SKIP() << "xvfb-run is not installed";
  if (!std::filesystem::exists("/usr/bin/xwininfo")) GTEST_SKIP() << "xwininfo is not installed";
  ProgramFolder folder;
  const std::u16string config = folder.WriteTown();
  NameTheTown(folder, config);
  // The program runs until its window shows on the X server and a little
  // longer; then the server's windows are listed and the program is ended
  // with SIGTERM: it closes its open messages and its window as a user
  // would, and stores its settings on the way out.
  const std::string windows = folder.Native("windows.txt");
  const std::string inner =
      "\"" + program + "\" 2>\"" + folder.Native("stderr.txt") + "\" & pid=$!; "
      "for i in $(seq 1 300); do xwininfo -root -tree 2>/dev/null | grep -q '\"Fellwayrover' && break; sleep 0.1; "
      "done; sleep 2; kill -0 $pid || exit 3; "
      "xwininfo -root -tree > \"" + windows + "\" 2>&1; kill -TERM $pid; "
      "for i in $(seq 1 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done; "
      "if kill -0 $pid 2>/dev/null; then kill -9 $pid; wait $pid; exit 4; fi; "
      "wait $pid";
  const std::vector<std::string> env = {"FWR_DISPLAY=sdl", "FWR_HOME=" + folder.Native(),
                                        "FWR_STORAGE=" + folder.Native(), "FWR_RUNTIME_DIR=" + folder.Native(),
                                        "FWR_SCREEN=240x320", "FWR_SCALE=1", "ASAN_OPTIONS=detect_leaks=0"};
  // Server numbers from 150: the display tests' server starts at 99, and two
  // servers starting at once could take the same number.
  const int status =
      RunProgram(env, {xvfb, "-a", "-n", "150", "-s", "-screen 0 800x600x24", "/bin/sh", "-c", inner}, 120);
  ASSERT_EQ(status, 0) << "3: the program ended by itself; 4: it did not end on the signal; "
                       << folder.ReadText("stderr.txt");
  EXPECT_EQ(folder.ReadText("stderr.txt"), "");
  const std::string list = folder.ReadText("windows.txt");
  EXPECT_NE(list.find("\"Fellwayrover"), std::string::npos) << list;
  EXPECT_NE(list.find("240x320"), std::string::npos) << "the device screen at its size\n" << list;
  // What the close stored.
  const std::string view = folder.ReadText("town/set.txt");
  for (const char* key : {"MapScale", "MapX", "MapY"}) EXPECT_FALSE(SettingValue(view, key).empty()) << key;
  EXPECT_FALSE(SettingValue(folder.ReadText("setglb.txt"), "CQuorView_Mode").empty());
  EXPECT_TRUE(std::filesystem::exists(folder.Native("town/_td.dat"))) << "the display cache";
}

}  // namespace
