// The headless display: the driver's events, the virtual clock, modal
// answers, the log, screenshots, scripted runs through the message loop,
// opening from the environment and screen changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/display/display.h"
#include "platform/display/driver.h"
#include "platform/display/log.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/os/clock.h"
#include "platform/wm/ctl_scrollbar.h"
#include "platform/wm/input_panel.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

namespace {

// Exercises the window system through a driver that needs no desktop. The fixture registers a
// window class whose procedure appends the messages it gets to one shared list, and the tests send
// input and then check that list together with the driver's log, the screen's pixels and the
// virtual clock. Input goes in either through direct driver calls or as script events queued on
// the backend, which a GetMessageW loop works through until the end of input closes the window.
// The list is global, so it is cleared before each fixture test, and often again once the windows
// exist, to keep creation messages out of the counts. The tests at the end use no fixture and set
// the display up from environment variables.
struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Seen> g_seen;
// While this is null, WM_PAINT goes on to DefWindowProcW. SetUp makes it green, the colour that
// the pixel checks look for where a test window shows.
HBRUSH g_fill = nullptr;
// Tests that run their own GetMessageW loop set this, since only WM_QUIT ends such a loop. It is
// off elsewhere, so that destroying a window leaves no quit message behind.
bool g_quitOnDestroy = false;

LRESULT CALLBACK TestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The message is noted before it is handled, so messages sent during the handling come after it
  // in the list.
  g_seen.push_back(Seen{hwnd, msg, wParam, lParam});
  if (msg == WM_PAINT && g_fill != nullptr) {
    PAINTSTRUCT ps;
    // BeginPaint also marks the window as painted; without it the system would go on asking for
    // WM_PAINT and the queue would never fall idle.
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, g_fill);
    EndPaint(hwnd, &ps);
    return 0;
  }
  if (msg == WM_DESTROY && g_quitOnDestroy) PostQuitMessage(0);
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Gives copies in the order of arrival, so a result stays valid when g_seen is cleared or grows.
std::vector<Seen> Of(UINT msg) {
  std::vector<Seen> out;
  for (const Seen& s : g_seen) {
    if (s.msg == msg) out.push_back(s);
  }
  return out;
}

std::string TempDir() {
  // mkdtemp writes the chosen name over the X's, so the template has to be a writable array and
  // not a pointer to a literal.
  char tmpl[] = "/tmp/fwr-display-XXXXXX";
  char* d = ::mkdtemp(tmpl);
  return d != nullptr ? d : "/tmp";
}

class HeadlessTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture, and with it a new driver, before each SetUp. The globals are
  // not part of the fixture and must be reset here.
  void SetUp() override {
    g_seen.clear();
    g_quitOnDestroy = false;
    g_fill = CreateSolidBrush(RGB(0, 128, 0));
    WNDCLASSW wc{};
    wc.lpfnWndProc = TestProc;
    wc.lpszClassName = u"HeadlessTestWindow";
    RegisterClassW(&wc);
  }
  void TearDown() override { DeleteObject(g_fill); }
  // Fills the work area exactly. On the 240x320 screen that is 0,26 to 240,320, so a point's y in
  // the window is its screen y less 26.
  HWND Frame() {
    RECT wa;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    return CreateWindowExW(0, u"HeadlessTestWindow", u"Fellwayrover", WS_POPUP | WS_VISIBLE, wa.left, wa.top,
                           wa.right - wa.left, wa.bottom - wa.top, nullptr, nullptr, nullptr, nullptr);
  }
  display::HeadlessDriver driver;
};

TEST_F(HeadlessTest, TheScreenHasATaskBarAboveTheWorkAreaAndTapsReachTheWindowBelow) {
  HWND bar = FindWindowW(u"HHTaskBar", u"");
  ASSERT_NE(bar, nullptr);
  RECT r;
  GetWindowRect(bar, &r);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 240);
  EXPECT_EQ(r.bottom, 26);
  RECT wa;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
  EXPECT_EQ(wa.top, 26);
  EXPECT_EQ(wa.bottom, 320);
  HWND frame = Frame();
  driver.PumpUntilIdle();
  g_seen.clear();
  // Screen y 126 less the 26 of the taskbar gives the client y of 100 checked below.
  driver.Tap(100, 126);
  auto downs = Of(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].hwnd, frame);
  EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 100);
  EXPECT_EQ(Of(WM_LBUTTONUP).size(), 1u);
  // A tap on the taskbar does not reach the program.
  g_seen.clear();
  driver.Tap(100, 10);
  EXPECT_TRUE(Of(WM_LBUTTONDOWN).empty());
  EXPECT_EQ(driver.Pixel(100, 200), RGB(0, 128, 0));
  EXPECT_EQ(driver.Pixel(1, 1), GetSysColor(COLOR_ACTIVECAPTION));
}

// Both timers run on one clock: over 5000 ms the 1100 ms timer fires at 1100, 2200, 3300 and 4400,
// and the 500 ms timer ten times, the last exactly at 5000.
TEST_F(HeadlessTest, AdvanceTimeFiresTimersOnTheVirtualClock) {
  // Static because a timer callback is a plain function pointer, so the lambda can capture
  // nothing. It is cleared by hand since it would keep its values if the test ran again in the
  // same process.
  static std::vector<DWORD> ticks;
  ticks.clear();
  DWORD start = driver.Now();
  EXPECT_EQ(GetTickCount(), start);
  SetTimer(nullptr, 0, 1100, [](HWND, UINT, UINT_PTR, DWORD tick) { ticks.push_back(tick); });
  HWND frame = Frame();
  SetTimer(frame, 2, 500, nullptr);
  driver.AdvanceTime(5000);
  ASSERT_EQ(ticks.size(), 4u);
  // The exact ticks show that the clock stops at each due time on the way instead of jumping
  // straight to the end.
  for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], start + 1100 * (i + 1));
  // Only the frame's timer counts here: the other one has a callback and no window, so it never
  // reaches TestProc.
  EXPECT_EQ(Of(WM_TIMER).size(), 10u);
  EXPECT_EQ(driver.Now(), start + 5000);
}

TEST_F(HeadlessTest, SleepAdvancesTheClockOnlyOnTheWindowThread) {
  DWORD start = driver.Now();
  Sleep(500);
  EXPECT_EQ(GetTickCount(), start + 500);
  std::thread other([] { Sleep(5); });
  // The join makes sure that the other thread's Sleep is over before the clock is read again.
  other.join();
  EXPECT_EQ(GetTickCount(), start + 500);
}

// The one queued answer goes to the first box. The later boxes find the queue empty and get their
// default button, IDOK for MB_OK and IDYES for MB_YESNO.
TEST_F(HeadlessTest, MessageBoxesAreRecordedLoggedAndAnsweredFromTheQueue) {
  driver.QueueMessageBoxAnswer(IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, u"Невозможно проложить маршрут", u"Ошибка", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, u"Готово", u"Ошибка", MB_OK | MB_ICONINFORMATION | MB_TOPMOST), IDOK);
  EXPECT_EQ(MessageBoxW(nullptr, u"?", u"", MB_YESNO), IDYES);  // the default button
  ASSERT_EQ(driver.MessageBoxes().size(), 3u);
  EXPECT_EQ(driver.MessageBoxes()[1].text, u"Готово");
  EXPECT_EQ(driver.MessageBoxes()[1].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION | MB_TOPMOST));
  auto log = driver.Log();
  bool found = false;
  // The logged type is MB_ICONINFORMATION (0x40) with MB_TOPMOST (0x40000), MB_OK adding nothing,
  // and the 1 after the arrow is IDOK.
  for (const auto& line : log) found = found || line == "message box \"Ошибка\": \"Готово\" 0x40040 -> 1";
  EXPECT_TRUE(found);
}

TEST_F(HeadlessTest, PopupMenusAreRecordedAfterTheOwnerUpdatedThem) {
  HWND frame = Frame();
  driver.PumpUntilIdle();
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 32814, u"Добавить закладку");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | MF_CHECKED, 32773, u"Центровка карты");
  driver.QueuePopupAnswer(32773);
  g_seen.clear();
  EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, 40, 50, 0, frame, nullptr));
  // Without TPM_RETURNCMD the choice comes to the owner as WM_COMMAND and not as the return value,
  // so the queue is run before the commands are counted.
  driver.PumpUntilIdle();
  auto commands = Of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LOWORD(commands[0].wParam), 32773);
  // The first popup used up the queued answer, so this one returns 0. It is still recorded, which
  // makes two popups below.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 40, 50, 0, frame, nullptr), 0);  // no answer: cancelled
  ASSERT_EQ(driver.Popups().size(), 2u);
  const auto& p = driver.Popups()[0];
  EXPECT_EQ(p.x, 40);
  // The separator counts as an item, so the checked entry is at index 2.
  ASSERT_EQ(p.items.size(), 3u);
  EXPECT_TRUE(p.items[1].separator);
  EXPECT_TRUE(p.items[2].checked);
  DestroyMenu(menu);
}

// "popup ID" answers the next popup; "popup show" puts it on the screen,
// where the script's events that follow work it.
TEST_F(HeadlessTest, AScriptAnswersAPopupOrShowsItForTheEventsThatFollow) {
  HWND frame = Frame();
  driver.PumpUntilIdle();
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 32814, u"Добавить закладку");
  AppendMenuW(menu, MF_STRING, 32773, u"Центровка карты");
  ASSERT_TRUE(driver.RunScript("popup 32773\n"));
  // The script line only stores the answer; it is used here, when the popup opens, and
  // TPM_RETURNCMD hands it back directly.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 40, 50, 0, frame, nullptr), 32773);

  ASSERT_TRUE(driver.RunScript("popup show\n"));
  std::vector<display::Event> events;
  ASSERT_TRUE(display::ParseScript("key DOWN\nkey DOWN\nkey ENTER\n", &events, nullptr));
  // The keys are queued and not run at once, because the menu is not up yet. The loop inside
  // TrackPopupMenu takes them: the first DOWN selects the first item, the second DOWN the item
  // 32773, and ENTER chooses it.
  driver.Backend().Enqueue(events);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 40, 50, 0, frame, nullptr), 32773);
  auto log = driver.Log();
  const std::string shown = "popup menu at 40,50: Добавить закладку | Центровка карты shown";
  EXPECT_NE(std::find(log.begin(), log.end(), shown), log.end());
  // "popup show" holds for one popup only. This one is not shown and has no answer queued, so it
  // returns 0 instead of waiting for input.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 40, 50, 0, frame, nullptr), 0) << "the next one is answered again";
  DestroyMenu(menu);
}

TEST_F(HeadlessTest, ScreenshotsHoldTheComposedScreenAndTitlesAreLogged) {
  HWND frame = Frame();
  SetWindowTextW(frame, u"Fellwayrover - Тест 1");
  std::string dir = TempDir();
  std::string path = dir + "/shot.png";
  ASSERT_EQ(driver.Shot(path), 0);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string data = bytes.str();
  gdi::Image image;
  ASSERT_TRUE(gdi::DecodeImage(data.data(), data.size(), &image));
  EXPECT_EQ(image.width, 240);
  EXPECT_EQ(image.height, 320);
  // Rows follow each other without padding, so x 100, y 200 is at 200 * 240 + 100 = 48100. The
  // mask drops the alpha byte, and 0x008000 is the green of 128 that g_fill paints.
  EXPECT_EQ(image.argb[200 * 240 + 100] & 0xFFFFFF, 0x008000u);
  auto log = driver.Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "title Fellwayrover - Тест 1"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "shot " + path), log.end());
  // A folder that does not exist makes the shot fail with -1; the path's missing folders are not
  // created.
  EXPECT_EQ(driver.Shot(dir + "/missing/folder/x.png"), -1);
  ::unlink(path.c_str());
  ::rmdir(dir.c_str());
}

// The loop below ends by itself: after the last event the frame is closed, DefWindowProcW destroys
// it, and WM_DESTROY posts the quit message that makes GetMessageW return 0.
TEST_F(HeadlessTest, AScriptRunsThroughTheMessageLoopAndTheEndOfInputClosesTheProgram) {
  g_quitOnDestroy = true;
  HWND frame = Frame();
  static int ticks = 0;
  ticks = 0;
  SetTimer(nullptr, 0, 1100, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
  std::vector<display::Event> events;
  std::string error;
  ASSERT_TRUE(display::ParseScript("tap 50 100\ncommand 32856\nwait 3000\nkey ENTER\n", &events, &error));
  driver.Backend().Enqueue(events);
  DWORD start = driver.Now();
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0)) {
    // Turns the key press of ENTER into the one WM_CHAR counted below.
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_EQ(Of(WM_LBUTTONDOWN).size(), 1u);
  auto commands = Of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LOWORD(commands[0].wParam), 32856);
  EXPECT_EQ(Of(WM_KEYDOWN).size(), 1u);
  EXPECT_EQ(Of(WM_CHAR).size(), 1u);
  // The wait of 3000 covers the ticks at 1100 and 2200; the next would be due at 3300.
  EXPECT_EQ(ticks, 2);
  // The tap, the command and the key take no virtual time, so the clock moves by the wait alone.
  EXPECT_EQ(driver.Now(), start + 3000);
  auto log = driver.Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "end of input: close \"Fellwayrover\""), log.end());
}

// A script that ends while a menu is on the screen puts the menu away before
// it closes the window: the menu's owner, still in its loop, finds its
// window there when the menu returns.
TEST_F(HeadlessTest, TheEndOfInputPutsAShownMenuAwayBeforeClosingTheWindow) {
  // Static so that the window procedure, a lambda without captures, can set them.
  static bool aliveAfterMenu = false;
  static bool menuReturned = false;
  aliveAfterMenu = menuReturned = false;
  WNDCLASSW wc{};
  wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg == WM_COMMAND && LOWORD(wParam) == 1) {
      HMENU menu = CreatePopupMenu();
      AppendMenuW(menu, MF_STRING, 2, u"Вид...");
      // This call stays in the menu's own loop, inside the outer loop's DispatchMessageW, while
      // the script runs out. It returns once the end of input has put the menu away.
      TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, hwnd, nullptr);
      DestroyMenu(menu);
      menuReturned = true;
      // Read before the handler returns, since afterwards the outer loop goes on to close the
      // window.
      aliveAfterMenu = IsWindow(hwnd) != FALSE;
      return 0;
    }
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  };
  wc.lpszClassName = u"HeadlessMenuOwner";
  RegisterClassW(&wc);
  HWND frame = CreateWindowExW(0, u"HeadlessMenuOwner", u"Fellwayrover", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  std::vector<display::Event> events;
  std::string error;
  // "popup show" has to come before the command, because the menu opens while the command is being
  // handled.
  ASSERT_TRUE(display::ParseScript("popup show\ncommand 1\n", &events, &error));
  driver.Backend().Enqueue(events);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  EXPECT_TRUE(menuReturned);
  EXPECT_TRUE(aliveAfterMenu) << "the window outlived its menu";
  EXPECT_FALSE(IsWindow(frame));
  auto log = driver.Log();
  const auto menuClosed = std::find(log.begin(), log.end(), "end of input: close the menu");
  const auto windowClosed = std::find(log.begin(), log.end(), "end of input: close \"Fellwayrover\"");
  // Both lines must be present before their places are compared; a missing one would give end(),
  // which is no position in the log.
  ASSERT_NE(menuClosed, log.end());
  ASSERT_NE(windowClosed, log.end());
  EXPECT_LT(menuClosed - log.begin(), windowClosed - log.begin());
}

// A pause runs the timers as a wait does, but in real time: a thread's
// work that the program waits for is done by the end of it.
TEST_F(HeadlessTest, APauseLetsRealTimePass) {
  g_quitOnDestroy = true;
  HWND frame = Frame();
  static int ticks = 0;
  ticks = 0;
  SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
  std::vector<display::Event> events;
  ASSERT_TRUE(display::ParseScript("pause 300\n", &events, nullptr));
  driver.Backend().Enqueue(events);
  const DWORD start = driver.Now();
  const auto began = std::chrono::steady_clock::now();
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  // Only a lower bound, since a busy machine may take longer. The virtual clock below must still
  // move by exactly 300.
  EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(300));
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_EQ(driver.Now(), start + 300);
  // The timer of 100 ms fires at 100, 200 and 300, the end of the pause included.
  EXPECT_EQ(ticks, 3);
}

// The press on a scroll bar's arrow starts its tracking and repeat timer;
// the release must reach the tracking, or the bar keeps scrolling and the
// next tap finds it still busy.
TEST_F(HeadlessTest, EachTapOnAScrollBarArrowStepsOnceAndTheBarStopsWithTheRelease) {
  g_quitOnDestroy = true;
  RECT wa;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
  HWND frame = CreateWindowExW(0, u"HeadlessTestWindow", u"Fellwayrover", WS_POPUP | WS_VISIBLE | WS_VSCROLL, wa.left,
                               wa.top, wa.right - wa.left, wa.bottom - wa.top, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  // Only range and page are set. With nMax above nPage there is something to scroll, so the arrow
  // has an effect.
  si.fMask = SIF_RANGE | SIF_PAGE;
  si.nMax = 100;
  si.nPage = 10;
  SetScrollInfo(frame, SB_VERT, &si, TRUE);
  driver.PumpUntilIdle();
  RECT bar{};
  ASSERT_TRUE(wm::GetNonClientScrollBarRect(frame, SB_VERT, &bar));
  RECT wr{};
  GetWindowRect(frame, &wr);
  // The bar's rectangle is relative to the window, so the window's corner is added to get the
  // screen point that Tap needs.
  const int x = wr.left + (bar.left + bar.right) / 2;
  // The arrow is taken as a square as high as the bar is wide, so its middle is half a width above
  // the lower end: 7 pixels up for a bar 14 wide.
  const int y = wr.top + bar.bottom - (bar.right - bar.left) / 2;  // the down arrow
  // WM_VSCROLL also carries other codes, such as SB_ENDSCROLL, so only the line steps are counted.
  const auto lineDowns = [] {
    int n = 0;
    for (const Seen& s : Of(WM_VSCROLL)) n += LOWORD(s.wParam) == SB_LINEDOWN ? 1 : 0;
    return n;
  };

  g_seen.clear();
  driver.Tap(x, y);
  EXPECT_EQ(lineDowns(), 1);
  driver.Tap(x, y);
  EXPECT_EQ(lineDowns(), 2);
  // Gives a repeat timer that survived the release three seconds of virtual time to show itself as
  // further steps.
  driver.AdvanceTime(3000);
  EXPECT_EQ(lineDowns(), 2) << "no repeat after the release";
  EXPECT_EQ(GetCapture(), nullptr);

  // Taps of a script run through the message loop the same way.
  g_seen.clear();
  const std::string tap = "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
  std::vector<display::Event> events;
  // The closing wait does the work of AdvanceTime above: the bar has time to repeat before the end
  // of input closes the frame.
  ASSERT_TRUE(display::ParseScript(tap + tap + "wait 3000\n", &events, nullptr));
  driver.Backend().Enqueue(events);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_EQ(lineDowns(), 2);
}

TEST_F(HeadlessTest, ScreenChangesReachTheWindowsAndTheTaskBar) {
  HWND frame = Frame();
  driver.PumpUntilIdle();
  g_seen.clear();
  // Sets the size directly, without the script's "rotate". One WM_SETTINGCHANGE must reach the
  // frame, and the taskbar must stretch to the new width.
  wm::SetScreenSize(320, 240);
  auto changes = Of(WM_SETTINGCHANGE);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].hwnd, frame);
  EXPECT_EQ(changes[0].wParam, static_cast<WPARAM>(SETTINGCHANGE_RESET));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
  RECT r;
  GetWindowRect(FindWindowW(u"HHTaskBar", nullptr), &r);
  EXPECT_EQ(r.right, 320);
  const gdi::Surface& s = driver.Screen();
  EXPECT_EQ(s.width, 320);
  EXPECT_EQ(s.height, 240);
  // Other tests count on a screen of 240x320, so the sides are swapped back.
  wm::SetScreenSize(240, 320);
}

// The script's "rotate" turns the device: the windows that filled the work
// area or the screen take the new one (WM_SIZE), then every window hears of
// the change; a window of its own size stays; turning back gives the old
// places exactly.
TEST_F(HeadlessTest, RotateTurnsTheScreenAndTheWindowsThatFillIt) {
  HWND frame = Frame();
  HWND whole = CreateWindowExW(0, u"HeadlessTestWindow", u"whole", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                               nullptr, nullptr, nullptr);
  HWND small = CreateWindowExW(0, u"HeadlessTestWindow", u"small", WS_POPUP | WS_VISIBLE, 10, 40, 100, 60, nullptr,
                               nullptr, nullptr, nullptr);
  // A frame that leaves a strip of 26 pixels at the bottom for its bar.
  HWND barred = CreateWindowExW(0, u"HeadlessTestWindow", u"barred", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268,
                                nullptr, nullptr, nullptr, nullptr);
  driver.PumpUntilIdle();
  auto rectOf = [](HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
  };
  // Kept for the second turn, which must bring back these exact places.
  const RECT before[] = {rectOf(frame), rectOf(whole), rectOf(small), rectOf(barred)};
  g_seen.clear();
  std::string error;
  ASSERT_TRUE(driver.RunScript("rotate\n", &error)) << error;
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 240);
  struct Case {
    HWND hwnd;
    RECT want;
  };
  // The barred frame keeps its gap, not its height: its lower edge was at 26 + 268 = 294, 26 above
  // the screen's 320, and is now at 240 - 26 = 214. The small window keeps its 100x60 in place.
  const Case cases[] = {
      {frame, RECT{0, 26, 320, 240}},
      {whole, RECT{0, 0, 320, 240}},
      {small, RECT{10, 40, 110, 100}},
      {barred, RECT{0, 26, 320, 214}},
  };
  for (const Case& c : cases) {
    const RECT r = rectOf(c.hwnd);
    EXPECT_EQ(r.left, c.want.left);
    EXPECT_EQ(r.top, c.want.top);
    EXPECT_EQ(r.right, c.want.right);
    EXPECT_EQ(r.bottom, c.want.bottom);
  }
  // The frame was sized before it heard of the change.
  int sized = -1, changed = -1;
  // Finds the frame's first WM_SIZE and first WM_SETTINGCHANGE. Their indexes give the order of
  // arrival, and -1 means that none came.
  for (int i = 0; i < static_cast<int>(g_seen.size()); ++i) {
    if (g_seen[i].hwnd != frame) continue;
    if (g_seen[i].msg == WM_SIZE && sized < 0) sized = i;
    if (g_seen[i].msg == WM_SETTINGCHANGE && changed < 0) changed = i;
  }
  ASSERT_GE(sized, 0);
  ASSERT_GE(changed, 0);
  EXPECT_LT(sized, changed);
  EXPECT_EQ(g_seen[changed].wParam, static_cast<WPARAM>(SETTINGCHANGE_RESET));
  // The low word of WM_SIZE's lParam is the new client width.
  EXPECT_EQ(LOWORD(g_seen[sized].lParam), 320);
  for (const Seen& seen : g_seen) EXPECT_FALSE(seen.hwnd == small && seen.msg == WM_SIZE);
  const auto log = driver.Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "rotate 320x240"), log.end());
  EXPECT_EQ(driver.Screen().width, 320);

  ASSERT_TRUE(driver.RunScript("rotate\n", &error)) << error;
  const HWND all[] = {frame, whole, small, barred};
  for (int i = 0; i < 4; ++i) {
    const RECT r = rectOf(all[i]);
    EXPECT_EQ(r.left, before[i].left);
    EXPECT_EQ(r.top, before[i].top);
    EXPECT_EQ(r.right, before[i].right);
    EXPECT_EQ(r.bottom, before[i].bottom);
  }
}

// A button registered as a hot key gives its window WM_HOTKEY on the press
// and the key's WM_KEYUP on the release; other keys go to the focus.
TEST_F(HeadlessTest, AHotKeyButtonGivesItsWindowTheHotKeyThenTheKeyRelease) {
  HWND frame = Frame();
  HWND view = CreateWindowExW(0, u"HeadlessTestWindow", u"view", WS_CHILD | WS_VISIBLE, 0, 0, 240, 200, frame,
                              nullptr, nullptr, nullptr);
  ASSERT_TRUE(RegisterHotKey(view, 2, MOD_WIN, VK_APP2));
  // The focus is on the frame, so a key that reaches the view can only have come by way of the hot
  // key.
  SetFocus(frame);
  driver.PumpUntilIdle();
  // Keeps the three kinds of message in one list, so that the order of press and release can be
  // checked as well.
  auto keys = [] {
    std::vector<Seen> out;
    for (const Seen& s : g_seen) {
      if (s.msg == WM_HOTKEY || s.msg == WM_KEYDOWN || s.msg == WM_KEYUP) out.push_back(s);
    }
    return out;
  };
  g_seen.clear();
  ASSERT_TRUE(driver.RunScript("key APP2\n"));
  auto seen = keys();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].hwnd, view);
  EXPECT_EQ(seen[0].msg, static_cast<UINT>(WM_HOTKEY));
  // For WM_HOTKEY wParam is the id given to RegisterHotKey, here 2, and not the key.
  EXPECT_EQ(seen[0].wParam, 2u);
  EXPECT_EQ(seen[1].hwnd, view);
  EXPECT_EQ(seen[1].msg, static_cast<UINT>(WM_KEYUP));
  EXPECT_EQ(seen[1].wParam, static_cast<WPARAM>(VK_APP2));
  g_seen.clear();
  // APP3 is not registered, so press and release both go to the window with the focus.
  driver.Key(VK_APP3);
  seen = keys();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].hwnd, frame);
  EXPECT_EQ(seen[0].msg, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(seen[1].hwnd, frame);
  EXPECT_EQ(seen[1].msg, static_cast<UINT>(WM_KEYUP));
  EXPECT_EQ(seen[1].wParam, static_cast<WPARAM>(VK_APP3));
}

// A script raises and lowers the input panel as the shell would, so a run can
// show how a window takes it.
TEST_F(HeadlessTest, AScriptShowsAndHidesTheInputPanel) {
  HWND frame = Frame();
  driver.PumpUntilIdle();
  g_seen.clear();
  ASSERT_TRUE(driver.RunScript("sip up\n"));
  EXPECT_TRUE(wm::IsInputPanelShown());
  // Taken while the panel is up, and used again after it is down to see that the frame's green is
  // back at the same spot.
  RECT strip = wm::GetInputPanelRect();
  EXPECT_EQ(driver.Pixel(120, strip.top + 2), GetSysColor(COLOR_BTNFACE));
  // The panel is already up, so this second "sip up" is logged but sends no message. That gives
  // two changes below, one up and one down, against three log lines.
  ASSERT_TRUE(driver.RunScript("sip up\nsip down\n"));
  EXPECT_FALSE(wm::IsInputPanelShown());
  EXPECT_EQ(driver.Pixel(120, strip.top + 2), RGB(0, 128, 0));
  auto changes = Of(WM_SETTINGCHANGE);
  ASSERT_EQ(changes.size(), 2u);
  for (const Seen& c : changes) {
    EXPECT_EQ(c.hwnd, frame);
    EXPECT_EQ(c.wParam, static_cast<WPARAM>(SPI_SETSIPINFO));
  }
  auto log = driver.Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "sip up"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "sip down"), 1);
}

TEST(HeadlessEnvironment, OpenReadsTheScriptAndWritesTheLog) {
  std::string dir = TempDir();
  std::string script = dir + "/run.txt";
  std::string log = dir + "/log.txt";
  // The temporary stream closes at the end of the statement, so the script is fully written before
  // Open reads it.
  std::ofstream(script) << "wait 10\n";
  ::setenv("FWR_DISPLAY", "headless", 1);
  ::setenv("FWR_SCRIPT", script.c_str(), 1);
  ::setenv("FWR_LOG", log.c_str(), 1);
  ASSERT_EQ(display::Open(), 0);
  EXPECT_EQ(display::Current(), display::Kind::Headless);
  EXPECT_NE(FindWindowW(u"HHTaskBar", nullptr), nullptr);
  DWORD start = GetTickCount();
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);  // the script, then the end of input
  // Only the script's "wait 10" moves the clock. With no program window to close, the end of input
  // then quits the loop.
  EXPECT_EQ(GetTickCount(), start + 10);
  MessageBoxW(nullptr, u"Готово", u"", MB_OK);
  wm::Shutdown();
  display::Close();
  // The log is read after Close, so it holds what the whole run wrote, the message box after the
  // loop included.
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("end of input: quit"), std::string::npos);
  EXPECT_NE(text.str().find("message box \"\": \"Готово\""), std::string::npos);

  // One unknown command is enough to make Open fail, even after a valid line, and no display is
  // left current.
  std::ofstream(script) << "tap 1 2\nfly away\n";
  EXPECT_EQ(display::Open(), -1);
  EXPECT_EQ(display::Current(), display::Kind::None);
  ::setenv("FWR_SCRIPT", (dir + "/none.txt").c_str(), 1);
  // A script that is named but cannot be found is also an error, not an empty run.
  EXPECT_EQ(display::Open(), -1);
  ::unsetenv("FWR_SCRIPT");
  ::unsetenv("FWR_LOG");
  ::unsetenv("FWR_DISPLAY");
  ::unlink(script.c_str());
  ::unlink(log.c_str());
  ::rmdir(dir.c_str());
}

TEST(HeadlessEnvironment, TheDisplayKindFollowsTheEnvironment) {
  struct Case {
    const char* display;
    const char* x;
    const char* wayland;
    display::Kind kind;
  };
  // FWR_DISPLAY decides when it is set: "headless" wins over a present DISPLAY, "sdl" needs
  // neither desktop variable, and an unknown name gives None. Without it, either DISPLAY or
  // WAYLAND_DISPLAY leads to Sdl.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, display::Kind::None},     {nullptr, ":0", nullptr, display::Kind::Sdl},
      {nullptr, nullptr, "wayland-0", display::Kind::Sdl},  {"headless", ":0", nullptr, display::Kind::Headless},
      {"sdl", nullptr, nullptr, display::Kind::Sdl},        {"vnc", nullptr, nullptr, display::Kind::None},
  };
  const char* savedX = std::getenv("DISPLAY");
  // Copied because the pointer from getenv may no longer be valid once setenv or unsetenv has
  // changed the variable.
  std::string keepX = savedX != nullptr ? savedX : "";
  const char* savedW = std::getenv("WAYLAND_DISPLAY");
  std::string keepW = savedW != nullptr ? savedW : "";
  for (const Case& c : cases) {
    // Null removes the variable, so nothing is left over from the case before.
    auto set = [](const char* name, const char* v) {
      if (v != nullptr) {
        ::setenv(name, v, 1);
      } else {
        ::unsetenv(name);
      }
    };
    set("FWR_DISPLAY", c.display);
    set("DISPLAY", c.x);
    set("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(display::RequestedKind(), c.kind);
  }
  ::unsetenv("FWR_DISPLAY");
  // The old pointer is only tested for null here, and the text comes from the copy. A variable
  // that was not set before is removed again, not left empty.
  if (savedX != nullptr) {
    ::setenv("DISPLAY", keepX.c_str(), 1);
  } else {
    ::unsetenv("DISPLAY");
  }
  if (savedW != nullptr) {
    ::setenv("WAYLAND_DISPLAY", keepW.c_str(), 1);
  } else {
    ::unsetenv("WAYLAND_DISPLAY");
  }
}

}  // namespace
