#include "platform/display/sdl_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/text/utf.h"
#include "platform/wm/cursor.h"
#include "platform/wm/winuser.h"

namespace display {

namespace {

// The end signals (SIGTERM, SIGINT). The handler only writes a byte into a
// pipe; a watcher thread turns the byte into an SDL event of the given type,
// which wakes the wait of the window thread.
class EndSignals {
 public:
  // Catches the end signals; one that the starter set to be ignored stays
  // ignored. False when there is no pipe or thread.
  bool Start(Uint32 eventType) {
    eventType_ = eventType;
    if (::pipe2(pipe_, O_CLOEXEC) != 0) {
      pipe_[0] = pipe_[1] = -1;
      return false;
    }
    // The handler must never block, even on a full pipe.
    ::fcntl(pipe_[1], F_SETFL, ::fcntl(pipe_[1], F_GETFL) | O_NONBLOCK);
    try {
      watcher_ = std::thread([this] { Watch(); });
    } catch (...) {
      Close();
      return false;
    }
    writeEnd_ = pipe_[1];
    for (std::size_t i = 0; i < kCount; ++i) {
      struct sigaction now {};
      if (::sigaction(kSignals[i], nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = &EndSignals::Note;
      sigemptyset(&action.sa_mask);
      action.sa_flags = SA_RESTART;
      caught_[i] = ::sigaction(kSignals[i], &action, &previous_[i]) == 0;
    }
    return true;
  }

  // Puts back the dispositions, then ends the watcher.
  void Stop() {
    for (std::size_t i = 0; i < kCount; ++i) {
      if (caught_[i]) ::sigaction(kSignals[i], &previous_[i], nullptr);
      caught_[i] = false;
    }
    writeEnd_ = -1;
    if (pipe_[1] >= 0) ::close(pipe_[1]);  // the watcher reads the end
    pipe_[1] = -1;
    if (watcher_.joinable()) watcher_.join();
    Close();
  }

 private:
  static constexpr int kSignals[] = {SIGTERM, SIGINT};
  static constexpr std::size_t kCount = sizeof kSignals / sizeof kSignals[0];

  static void Note(int) {
    const int saved = errno;
    const int fd = writeEnd_;
    if (fd >= 0) {
      const char byte = 1;
      [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = saved;
  }

  void Watch() {
    for (;;) {
      char byte = 0;
      const ssize_t n = ::read(pipe_[0], &byte, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      SDL_Event e{};
      e.type = eventType_;
      SDL_PushEvent(&e);
    }
  }

  void Close() {
    for (int& fd : pipe_) {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
  }

  static inline volatile std::sig_atomic_t writeEnd_ = -1;
  Uint32 eventType_ = 0;
  int pipe_[2] = {-1, -1};
  std::thread watcher_;
  bool caught_[kCount] = {};
  struct sigaction previous_[kCount] = {};
};

class SdlBackend : public wm::DisplayBackend {
 public:
  ~SdlBackend() override {
    signals_.Stop();
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (arrow_ != nullptr) SDL_FreeCursor(arrow_);
    if (wait_ != nullptr) SDL_FreeCursor(wait_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  bool Open(std::string* error) {
    // The end signals are ours to handle (SDL's own handler only notes them
    // for the next time events are pumped, which a long wait never reaches).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      *error = SDL_GetError();
      return false;
    }
    initialised_ = true;
    wakeEvent_ = SDL_RegisterEvents(2);
    if (wakeEvent_ != static_cast<Uint32>(-1)) endEvent_ = wakeEvent_ + 1;
    width_ = std::max(1, GetSystemMetrics(SM_CXSCREEN));
    height_ = std::max(1, GetSystemMetrics(SM_CYSCREEN));
    scale_ = ChooseScale();
    window_ = SDL_CreateWindow("Fellwayrover", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_ * scale_,
                               height_ * scale_, SDL_WINDOW_SHOWN);
    if (window_ == nullptr) {
      *error = SDL_GetError();
      return false;
    }
    // The screen is small: SDL's own software renderer scales it well enough
    // and needs no graphics driver.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
      *error = SDL_GetError();
      return false;
    }
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (texture_ == nullptr) {
      *error = SDL_GetError();
      return false;
    }
    arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    wait_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    SDL_StartTextInput();
    if (endEvent_ != 0) signals_.Start(endEvent_);
    return true;
  }

  void Wait(int timeoutMs) override {
    SDL_Event e;
    if (closeAfterMenu_ && CloseMainWindow()) return;
    // While closing there is no waiting: the program is closed round by
    // round for as long as it is still there. A close held back for a menu
    // looks again soon.
    if (!ending_) {
      if (closeAfterMenu_ && (timeoutMs < 0 || timeoutMs > kMenuLookMs)) timeoutMs = kMenuLookMs;
      const int got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
      if (!got) return;
      Handle(e);
    }
    while (SDL_PollEvent(&e)) Handle(e);
    if (ending_) CloseRound();
  }

  void Wake() override {
    SDL_Event e{};
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
  }

  void Present(const gdi::Surface& screen) override {
    if (screen.pixels == nullptr) return;
    if (screen.width != width_ || screen.height != height_) Resize(screen.width, screen.height);
    SDL_UpdateTexture(texture_, nullptr, screen.pixels, screen.stride * 4);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    SDL_Cursor* c = GetCursorShape(GetCursor()) == 32514 ? wait_ : arrow_;
    if (c != nullptr && SDL_GetCursor() != c) SDL_SetCursor(c);
  }

  void TitleChanged(HWND hwnd, const std::u16string& title) override {
    if (hwnd == wm::GetMainWindow() || wm::GetMainWindow() == nullptr) {
      SDL_SetWindowTitle(window_, Utf16ToUtf8(title).c_str());
    }
  }

  void Raised(HWND hwnd) override {
    (void)hwnd;
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
  }

  int scale() const { return scale_; }
  unsigned windowId() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }

 private:
  int ChooseScale() {
    const char* env = std::getenv("FWR_SCALE");
    if (env != nullptr) {
      int s = std::atoi(env);
      if (s >= 1 && s <= 8) return s;
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return 1;
    int s = std::min(bounds.w / width_, (bounds.h - 40) / height_);
    return std::max(1, std::min(s, 3));
  }

  void Resize(int w, int h) {
    width_ = w;
    height_ = h;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    SDL_SetWindowSize(window_, width_ * scale_, height_ * scale_);
  }

  // One round of closing after an end signal, each time the queue falls
  // idle: WM_CLOSE to the active window (a message box or dialog first),
  // else to the main window; a program still there after many rounds is
  // told to quit.
  void CloseRound() {
    // A menu on the screen is put away first, as a user would: closing the
    // window under it would end the window while the menu's owner still
    // works in its loop.
    if (EndMenu()) return;
    HWND target = GetActiveWindow();
    if (target == nullptr) target = wm::GetMainWindow();
    if (target == nullptr || ++endRounds_ > kEndRounds) {
      PostQuitMessage(0);
      return;
    }
    PostMessageW(target, WM_CLOSE, 0, 0);
  }

  // Closing the desktop window closes the main window, once no menu is
  // tracking (the menu is told to end first). False while the menu is
  // still there.
  bool CloseMainWindow() {
    if (EndMenu()) return false;
    closeAfterMenu_ = false;
    HWND main = wm::GetMainWindow();
    if (main != nullptr) {
      PostMessageW(main, WM_CLOSE, 0, 0);
    } else {
      PostQuitMessage(0);
    }
    return true;
  }

  void Handle(const SDL_Event& e) {
    if (e.type == endEvent_ && endEvent_ != 0) {
      ending_ = true;
      return;
    }
    switch (e.type) {
      case SDL_QUIT:
        closeAfterMenu_ = true;
        CloseMainWindow();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        UINT msg = 0;
        if (e.button.button == SDL_BUTTON_LEFT) msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        if (e.button.button == SDL_BUTTON_RIGHT) msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        // The renderer's logical size has already turned window pixels into
        // device pixels.
        if (msg != 0) wm::InjectPointer(msg, e.button.x, e.button.y);
        break;
      }
      case SDL_MOUSEMOTION:
        // The stylus only moves while it touches the screen.
        if (e.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK))
          wm::InjectPointer(WM_MOUSEMOVE, e.motion.x, e.motion.y);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Ctrl+R turns the device; the R of it reaches no window.
        if (IsTurnKey(e.key.keysym.sym, e.key.keysym.mod) || (e.type == SDL_KEYUP && turning_)) {
          if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
            turning_ = true;
            wm::TurnScreen();
          } else if (e.type == SDL_KEYUP && e.key.keysym.sym == SDLK_r) {
            turning_ = false;
          }
          if (e.key.keysym.sym == SDLK_r) break;
        }
        UINT vk = VirtualKeyFromSdl(e.key.keysym.sym);
        if (vk != 0) wm::InjectKey(vk, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_TEXTINPUT: {
        std::u16string text = Utf8ToUtf16(e.text.text);
        for (char16_t ch : text) wm::InjectChar(ch);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) Present(wm::ComposeScreen());
        break;
      default:
        break;
    }
  }

  static constexpr int kEndRounds = 16;

  EndSignals signals_;
  bool turning_ = false;  // the turn key's R is down
  static constexpr int kMenuLookMs = 20;
  bool closeAfterMenu_ = false;
  bool ending_ = false;
  int endRounds_ = 0;
  bool initialised_ = false;
  Uint32 wakeEvent_ = 0;
  Uint32 endEvent_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* wait_ = nullptr;
  int width_ = 0, height_ = 0, scale_ = 1;
};

}  // namespace

bool IsTurnKey(int sdlKeycode, unsigned modifiers) { return sdlKeycode == SDLK_r && (modifiers & KMOD_CTRL) != 0; }

unsigned VirtualKeyFromSdl(int key) {
  switch (key) {
    case SDLK_F1:
      return VK_APP1;
    case SDLK_F2:
      return VK_APP2;
    case SDLK_F3:
      return VK_APP3;
    case SDLK_F4:
      return VK_APP4;
    // The further application keys: F5 to F12 give 0xC5 to 0xCC.
    case SDLK_F5:
    case SDLK_F6:
    case SDLK_F7:
    case SDLK_F8:
    case SDLK_F9:
    case SDLK_F10:
    case SDLK_F11:
    case SDLK_F12:
      return 0xC5 + static_cast<unsigned>(key - SDLK_F5);
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_END:
      return VK_END;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return VK_MENU;
    default:
      break;
  }
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<unsigned>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<unsigned>('0' + (key - SDLK_0));
  return 0;
}

std::unique_ptr<wm::DisplayBackend> CreateSdlBackend(std::string* error) {
  auto b = std::make_unique<SdlBackend>();
  std::string why;
  if (!b->Open(&why)) {
    if (error != nullptr) *error = why;
    return nullptr;
  }
  return b;
}

int SdlScale(const wm::DisplayBackend* backend) {
  const SdlBackend* b = dynamic_cast<const SdlBackend*>(backend);
  return b != nullptr ? b->scale() : 0;
}

unsigned SdlWindowId(const wm::DisplayBackend* backend) {
  const SdlBackend* b = dynamic_cast<const SdlBackend*>(backend);
  return b != nullptr ? b->windowId() : 0;
}

}  // namespace display
