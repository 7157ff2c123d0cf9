// Shared state of the window manager's files. Everything here is used on the
// window thread only, except the queue (guarded by its own lock).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

namespace wm::detail {

struct WindowClass {
  std::u16string name;
  ATOM atom = 0;
  WNDCLASSW wc{};
  bool system = false;  // the window layer's own classes (not published)
  int windows = 0;      // live windows of the class
};

struct Window {
  HWND handle = nullptr;
  WindowClass* cls = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // children only
  HWND owner = nullptr;   // top-level windows only
  std::vector<HWND> children;  // z-order, top first
  int id = 0;
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::vector<std::uint8_t> extra;
  std::u16string text;
  RECT rect{0, 0, 0, 0};  // children: parent client coordinates; others: screen
  bool minimized = false;
  bool destroying = false;
  // Update area: a bounding rectangle in client coordinates.
  bool hasUpdate = false;
  RECT update{0, 0, 0, 0};
  bool erase = false;
  bool ncDirty = true;
  bool painting = false;  // inside BeginPaint .. EndPaint
  int paintSerial = 0;    // BeginPaint calls, to see whether a WM_PAINT was handled
  SIZE lastClientSize{-1, -1};
  HFONT font = nullptr;
  std::map<std::u16string, HANDLE> props;
  HWND lastFocus = nullptr;  // top-level: the child focused when it lost activation
  // Top-level: the window's own pixels.
  HBITMAP surfaceBitmap = nullptr;
  gdi::Surface surface{nullptr, 0, 0, 0};
  // A window of another process (FindWindowW): only these fields count.
  bool remote = false;
  int remotePid = 0;
  std::uint64_t remoteHandle = 0;
  std::u16string remoteClass;
  std::string publishedPath;
};

struct QueuedMessage {
  MSG msg{};
  enum class Kind { Post, Raise, Quit } kind = Kind::Post;
};

struct SentMessage {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  std::promise<LRESULT> result;
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  DWORD due = 0;
  TIMERPROC proc = nullptr;
};

struct MenuItem {
  UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
  UINT id = 0;
  HMENU sub = nullptr;
  std::u16string text;
};

struct Menu {
  HMENU handle = nullptr;
  bool popup = false;
  std::vector<MenuItem> items;
};

// Requests of the next window DC made for a window (BeginPaint, non-client).
struct DcRequest {
  HWND hwnd = nullptr;
  bool whole = false;    // window coordinates instead of client ones
  bool hasClip = false;  // clip (client or window coordinates) to intersect
  RECT clip{0, 0, 0, 0};
};

// A key whose press a hot key took, and what its release gives.
struct TakenKey {
  bool taken = false;
  bool releaseAsKeyUp = false;  // the key's WM_KEYUP (a hot key without MOD_KEYUP)
  HWND window = nullptr;        // the hot key's window
};

struct State {
  // Windows: slot index + 1 and a generation make the handle.
  std::vector<std::unique_ptr<Window>> slots;
  std::vector<std::uint32_t> generations;
  std::vector<std::uint32_t> freeSlots;
  std::vector<std::unique_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;
  std::vector<HWND> topLevels;  // z-order, top first
  std::thread::id windowThread{};
  bool windowThreadSet = false;

  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND mainWindow = nullptr;
  HWND taskBar = nullptr;
  std::vector<HWND> activationHistory;  // most recent last

  // Pointer and keys.
  bool leftDown = false;
  bool rightDown = false;
  HWND lastClickWindow = nullptr;
  DWORD lastClickTime = 0;
  POINT lastClickPoint{0, 0};
  bool lastWasDoubleClick = false;
  POINT pointerPos{0, 0};
  std::uint8_t keyDown[256] = {};
  TakenKey keyTakenByHotKey[256] = {};

  // Queue (guarded).
  std::mutex queueLock;
  std::condition_variable queueSignal;
  std::deque<QueuedMessage> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  bool quitPosted = false;
  int quitCode = 0;
  DWORD messageTime = 0;

  std::vector<Timer> timers;
  UINT_PTR nextThreadTimerId = 0x7F00;

  std::vector<HotKeyInfo> hotKeys;

  std::vector<std::unique_ptr<Menu>> menuSlots;
  std::vector<std::uint32_t> menuGenerations;
  std::vector<std::uint32_t> menuFree;
  bool menuTracking = false;
  bool menuEndRequested = false;

  DcRequest dcRequest;
  DisplayBackend* backend = nullptr;
  const NonClientScrollBars* ncScroll = nullptr;
  PopupMenuHook popupHook = nullptr;
  IdleHandler idleHandler = nullptr;

  // The composed device screen.
  HBITMAP screenBitmap = nullptr;
  gdi::Surface screen{nullptr, 0, 0, 0};
  bool providerInstalled = false;

  RECT workArea{0, 0, 0, 0};
  bool workAreaSet = false;
};

State& St();

// Handles.
Window* Get(HWND hwnd);           // live local window, or null
Window* GetAny(HWND hwnd);        // also remote proxies
HWND StripForm(HWND hwnd);        // drops the platform's low-bit flag
bool OnWindowThread();
void NoteWindowThread();

// Geometry (window thread).
struct Insets {
  int left, top, right, bottom;
};
Insets NonClientInsets(const Window* w);
RECT ClientRectIn(const Window* w);  // the client area in window coordinates
POINT ClientOriginOnScreen(const Window* w);
POINT WindowOriginOnScreen(const Window* w);
HWND TopLevelOf(HWND hwnd);
bool IsDescendant(HWND ancestor, HWND hwnd);  // hwnd is ancestor or inside it
bool ReallyVisible(const Window* w);
RECT Intersect(const RECT& a, const RECT& b);
RECT Union(const RECT& a, const RECT& b);
bool Empty(const RECT& r);

// Surfaces and painting.
void EnsureProvider();
void ResizeSurface(Window* w);
void FreeSurface(Window* w);
void InvalidateChildrenIn(Window* w, const RECT& clientRect);
void InvalidateParentArea(Window* w);  // the area a child covers in its parent
HWND FindWindowToPaint(HWND filter);
void PaintNonClient(HWND hwnd);
void RepaintTaskBar();
void NotifyTitle(HWND hwnd);

// Activation and focus.
void ActivateWindow(HWND hwnd, int how);
void ActivateNextAfter(HWND leaving);
void ForgetInputState(HWND hwnd);
// The window whose enabled state rules the pointer input of a top-level
// window: a window that never takes the activation (a command bar, a hint)
// is a part of the window that owns it and takes no input while a modal
// dialog disables that one; any other window rules itself.
HWND InputOwnerOf(HWND top);

// Timers, hot keys, menus.
bool TakeDueTimer(HWND filter, MSG* out, bool remove);
void RemoveWindowTimers(HWND hwnd);
bool TimerAlive(HWND hwnd, UINT_PTR id);
void RemoveWindowHotKeys(HWND hwnd);
void DestroyAllMenus();
void DestroyAllTimersAndHotKeys();

// Messages.
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void Post(const MSG& msg);
void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void Wake();
void PostRaise(std::uint64_t handleValue);
void ClearQueue();

// Windows published to other processes.
void Publish(Window* w);
void Unpublish(Window* w);
void RepublishTitle(Window* w);
HWND FindRemoteWindow(const std::u16string* className, const std::u16string* title);
bool RaiseRemote(Window* proxy);
bool RemoteAlive(Window* proxy);
void StopPublishing();

// Windows and classes.
ATOM RegisterSystemClass(const WNDCLASSW* wc);
HWND NewRemoteProxy(int pid, std::uint64_t handle, const std::u16string& cls);
HWND DeepestChildAt(HWND hwnd, POINT clientPoint);
HWND TopLevelAt(POINT screenPoint);

// Helpers.
std::u16string ToU16(LPCWSTR text);
int ScaleToDpi(int pixels96);
void FreeWindowSlot(HWND hwnd);

}  // namespace wm::detail
