// The SDL display on a real X server (run under Xvfb by CTest when xvfb-run
// is there): the window shows the device screen scaled, the mouse is the
// stylus, F1 is the first application button, closing the window closes the
// program's main window, and the end signals close the program.
#include <SDL.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/sdl_backend.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

namespace {

std::vector<MSG> g_got;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_HOTKEY || msg == WM_KEYDOWN || msg == WM_KEYUP ||
      msg == WM_CLOSE || msg == WM_CHAR || msg == WM_SETTINGCHANGE) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    g_got.push_back(m);
    if (msg == WM_CLOSE) return 0;
  }
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, red);
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Lets the backend take what SDL has queued and the window layer dispatch it.
void Spin() {
  for (int i = 0; i < 5; ++i) {
    wm::PumpUntilIdle();
    wm::GetDisplayBackend()->Wait(10);
  }
  wm::PumpUntilIdle();
}

std::vector<MSG> Of(UINT msg) {
  std::vector<MSG> out;
  for (const MSG& m : g_got) {
    if (m.message == msg) out.push_back(m);
  }
  return out;
}

TEST(SdlBackend, KeysOfTheDesktopStandForTheDevicesButtons) {
  struct Case {
    int sdl;
    unsigned vk;
  };
  const Case cases[] = {{SDLK_F1, VK_APP1}, {SDLK_F4, VK_APP4}, {SDLK_F5, 0xC5},     {SDLK_F12, 0xCC},
                        {SDLK_F13, 0},      {SDLK_LEFT, VK_LEFT},
                        {SDLK_DOWN, VK_DOWN}, {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN},
                        {SDLK_a, 'A'},      {SDLK_9, '9'},      {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_CAPSLOCK, 0}};
  for (const Case& c : cases) EXPECT_EQ(display::VirtualKeyFromSdl(c.sdl), c.vk) << c.sdl;
  // Ctrl+R turns the device; R alone, and Ctrl with another key, do not.
  EXPECT_TRUE(display::IsTurnKey(SDLK_r, KMOD_LCTRL));
  EXPECT_TRUE(display::IsTurnKey(SDLK_r, KMOD_RCTRL | KMOD_SHIFT));
  EXPECT_FALSE(display::IsTurnKey(SDLK_r, KMOD_NONE));
  EXPECT_FALSE(display::IsTurnKey(SDLK_t, KMOD_LCTRL));
}

// Tests on a real X display: skipped without one, failed when the run
// under xvfb-run finds none.
class SdlBackendWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* x = std::getenv("DISPLAY");
    if (x == nullptr || x[0] == 0) {
      if (std::getenv("FWR_EXPECT_DISPLAY") != nullptr) FAIL() << "no display under xvfb-run";
      GTEST_SKIP() << "no X display";
    }
  }
};

TEST_F(SdlBackendWindow, AWindowShowsTheScreenAndTakesMouseAndKeys) {
  ::setenv("FWR_DISPLAY", "sdl", 1);
  ::setenv("FWR_SCALE", "2", 1);
  ASSERT_EQ(display::Open(), 0);
  ASSERT_EQ(display::Current(), display::Kind::Sdl);
  wm::DisplayBackend* backend = wm::GetDisplayBackend();
  ASSERT_EQ(display::SdlScale(backend), 2);
  SDL_Window* window = SDL_GetWindowFromID(display::SdlWindowId(backend));
  ASSERT_NE(window, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, GetSystemMetrics(SM_CXSCREEN) * 2);
  EXPECT_EQ(h, GetSystemMetrics(SM_CYSCREEN) * 2);

  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = u"SdlTestFrame";
  RegisterClassW(&wc);
  HWND frame = CreateWindowExW(0, u"SdlTestFrame", u"Fellwayrover", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  RegisterHotKey(frame, 1, MOD_WIN, VK_APP1);
  g_got.clear();
  Spin();
  backend->Present(wm::ComposeScreen());

  // The window shows the device screen: red below the taskbar.
  SDL_Renderer* renderer = SDL_GetRenderer(window);
  ASSERT_NE(renderer, nullptr);
  Uint32 pixel = 0;
  SDL_Rect one{100 * 2, 200 * 2, 1, 1};
  ASSERT_EQ(SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB888, &pixel, 4), 0);
  EXPECT_EQ(pixel & 0xFFFFFF, 0xFF0000u);

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 60;
  e.button.y = 100;
  e.button.windowID = SDL_GetWindowID(window);
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.x = 60;  // pushing scaled the event in place
  e.button.y = 100;
  SDL_PushEvent(&e);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_F1;
  SDL_PushEvent(&k);
  k.type = SDL_KEYUP;
  SDL_PushEvent(&k);
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_UP;
  SDL_PushEvent(&k);
  Spin();
  auto downs = Of(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 30);
  EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 50 - 26);
  EXPECT_EQ(Of(WM_LBUTTONUP).size(), 1u);
  auto hot = Of(WM_HOTKEY);
  ASSERT_EQ(hot.size(), 1u);
  EXPECT_EQ(hot[0].wParam, 1u);
  auto keys = Of(WM_KEYDOWN);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>(VK_UP));

  // Ctrl+R turns the device: the screen, the window and the frame that
  // filled the work area take the other shape; the R reaches no window.
  g_got.clear();
  SDL_Event turn{};
  turn.type = SDL_KEYDOWN;
  turn.key.keysym.sym = SDLK_r;
  turn.key.keysym.mod = KMOD_LCTRL;
  SDL_PushEvent(&turn);
  turn.type = SDL_KEYUP;
  SDL_PushEvent(&turn);
  Spin();
  backend->Present(wm::ComposeScreen());
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 240);
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 320 * 2);
  EXPECT_EQ(h, 240 * 2);
  RECT placed{};
  GetWindowRect(frame, &placed);
  EXPECT_EQ(placed.right, 320);
  EXPECT_EQ(placed.bottom, 240 - 26) << "the strip below the frame stays";
  EXPECT_TRUE(Of(WM_KEYDOWN).empty());
  EXPECT_TRUE(Of(WM_KEYUP).empty());
  EXPECT_EQ(Of(WM_SETTINGCHANGE).size(), 1u);
  turn.type = SDL_KEYDOWN;
  SDL_PushEvent(&turn);
  Spin();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);

  // Closing the desktop window closes the main window.
  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  Spin();
  EXPECT_EQ(Of(WM_CLOSE).size(), 1u);

  // A post from another thread wakes the wait.
  std::thread poster([frame] { PostMessageW(frame, WM_CHAR, 'x', 0); });
  poster.join();
  for (int i = 0; i < 50 && Of(WM_CHAR).empty(); ++i) {
    backend->Wait(100);
    wm::PumpUntilIdle();
  }
  EXPECT_EQ(Of(WM_CHAR).size(), 1u);

  wm::Shutdown();
  display::Close();
  SDL_Quit();  // lets SDL close its message bus connection too
  ::unsetenv("FWR_DISPLAY");
  ::unsetenv("FWR_SCALE");
}

// Closing the desktop window while a menu tracks ends the menu first: the
// main window is told to close only once the menu's owner is out of its
// loop, so it never works on a window closed under it.
TEST_F(SdlBackendWindow, ClosingTheWindowDuringAMenuEndsTheMenuFirst) {
  ::setenv("FWR_DISPLAY", "sdl", 1);
  ASSERT_EQ(display::Open(), 0);
  static std::vector<std::string> order;
  order.clear();
  WNDCLASSW wc{};
  wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg == WM_APP) {
      HMENU menu = CreatePopupMenu();
      AppendMenuW(menu, MF_STRING, 100, u"Item");
      order.push_back("menu");
      TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, hwnd, nullptr);
      order.push_back(IsWindow(hwnd) ? "menu ended" : "menu ended without its window");
      DestroyMenu(menu);
      return 0;
    }
    if (msg == WM_CLOSE) {
      order.push_back("close");
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  };
  wc.lpszClassName = u"SdlMenuFrame";
  RegisterClassW(&wc);
  HWND frame = CreateWindowExW(0, u"SdlMenuFrame", u"Fellwayrover", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  Spin();

  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  PostMessageW(frame, WM_APP, 0, 0);
  Spin();
  const std::vector<std::string> expected = {"menu", "menu ended", "close"};
  EXPECT_EQ(order, expected);

  wm::Shutdown();
  display::Close();
  SDL_Quit();
  ::unsetenv("FWR_DISPLAY");
}

// SIGTERM and SIGINT close the program: WM_CLOSE to the active window (an
// open dialog first), then to the main window, round after round while the
// program is still there, and at last WM_QUIT. A signal the starter ignores
// stays ignored; closing the display puts the dispositions back.
TEST_F(SdlBackendWindow, AnEndSignalClosesTheProgramWindowByWindow) {
  const auto handlerOf = [](int sig) {
    struct sigaction now {};
    ::sigaction(sig, nullptr, &now);
    return now.sa_handler;
  };
  struct sigaction savedTerm {}, savedInt {};
  ::sigaction(SIGTERM, nullptr, &savedTerm);
  ::sigaction(SIGINT, nullptr, &savedInt);
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_IGN);

  ::setenv("FWR_DISPLAY", "sdl", 1);
  ASSERT_EQ(display::Open(), 0);
  EXPECT_NE(handlerOf(SIGTERM), SIG_DFL);
  EXPECT_EQ(handlerOf(SIGINT), SIG_IGN);
  wm::DisplayBackend* backend = wm::GetDisplayBackend();
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;  // keeps its window open
  wc.lpszClassName = u"SdlTestFrame";
  RegisterClassW(&wc);
  WNDCLASSW dc{};
  dc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg == WM_CLOSE) {
      MSG m{};
      m.hwnd = hwnd;
      m.message = msg;
      g_got.push_back(m);
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);  // closes
  };
  dc.lpszClassName = u"SdlTestDialog";
  RegisterClassW(&dc);
  HWND frame = CreateWindowExW(0, u"SdlTestFrame", u"Fellwayrover", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  HWND dialog = CreateWindowExW(0, u"SdlTestDialog", u"dialog", WS_POPUP | WS_VISIBLE, 20, 60, 200, 150, frame,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(GetActiveWindow(), dialog);
  Spin();
  g_got.clear();
  EXPECT_FALSE(wm::QuitPosted());

  std::thread([] { ::kill(::getpid(), SIGTERM); }).join();
  for (int i = 0; i < 20 && !wm::QuitPosted(); ++i) {
    backend->Wait(1000);
    wm::PumpUntilIdle();
  }
  EXPECT_TRUE(wm::QuitPosted());
  const auto closes = Of(WM_CLOSE);
  ASSERT_GE(closes.size(), 2u);
  EXPECT_EQ(closes[0].hwnd, dialog);
  EXPECT_FALSE(IsWindow(dialog));
  for (std::size_t i = 1; i < closes.size(); ++i) EXPECT_EQ(closes[i].hwnd, frame) << i;
  EXPECT_LE(closes.size(), 20u) << "a window that stays open ends the rounds";

  MSG quit{};
  PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  wm::Shutdown();
  display::Close();
  EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL);
  EXPECT_EQ(handlerOf(SIGINT), SIG_IGN);
  SDL_Quit();
  ::unsetenv("FWR_DISPLAY");
  ::sigaction(SIGTERM, &savedTerm, nullptr);
  ::sigaction(SIGINT, &savedInt, nullptr);
}

}  // namespace
