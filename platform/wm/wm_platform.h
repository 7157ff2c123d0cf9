// The window manager's side towards the display and the tests: the display
// backend it waits on and shows the screen through, input injection, the
// composed device screen, hooks of the controls and of the modal loops, and
// read-only views of its state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/wm/winuser.h"

namespace wm {

// ---------------------------------------------------------------------------
// Display backend

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  // Called on the window thread when the queue has nothing to do: waits up to
  // timeoutMs (-1: no limit) for input, handing it to the Inject* calls, or
  // until Wake. May return early.
  virtual void Wait(int timeoutMs) = 0;
  // Makes a Wait in progress return (any thread).
  virtual void Wake() = 0;
  // The device screen changed; the surface stays valid until the next call.
  virtual void Present(const gdi::Surface& screen) = 0;
  // A top-level window's title changed.
  virtual void TitleChanged(HWND hwnd, const std::u16string& title) {
    (void)hwnd;
    (void)title;
  }
  // A window was brought to the foreground (also by another process).
  virtual void Raised(HWND hwnd) { (void)hwnd; }
  // At this process's request another process (pid) raised its window with
  // that title.
  virtual void OtherProcessRaised(int pid, const std::u16string& title) {
    (void)pid;
    (void)title;
  }
};

// Installs the backend (null: none; the queue then waits on its own).
// Returns the previous one. The backend must outlive its installation.
DisplayBackend* SetDisplayBackend(DisplayBackend* backend);
DisplayBackend* GetDisplayBackend();

// ---------------------------------------------------------------------------
// Input, in device screen coordinates. Pointer messages go to the capture
// window, else to the window under the point (a press activates its
// top-level window and may give WM_LBUTTONDBLCLK for classes with
// CS_DBLCLKS); presses over a non-client area give WM_NCLBUTTONDOWN.
// Keys go to a matching hot key, else to the focus window (or the active
// window) as WM_KEYDOWN / WM_KEYUP with the usual lParam flags. A hot key
// takes the press (WM_HOTKEY to its window); the release of its key is
// WM_HOTKEY again for MOD_KEYUP, else the key's WM_KEYUP, to the hot key's
// window while the focus is in that window's top-level window and to the
// focus window otherwise.

void InjectPointer(UINT message, int x, int y);  // WM_LBUTTONDOWN, WM_MOUSEMOVE, ...
void InjectKey(UINT vk, bool down);
void InjectChar(WCHAR ch);

// ---------------------------------------------------------------------------
// The device screen

// Composes the visible top-level windows onto the device screen (bottom to
// top) and returns it. Valid until the screen size changes.
const gdi::Surface& ComposeScreen();
// Changes the screen size: the screen metrics and work area follow, the
// taskbar is resized and every top-level window gets WM_SETTINGCHANGE with
// SETTINGCHANGE_RESET.
void SetScreenSize(int width, int height);
// Turns the device: the screen's sides swap, the taskbar is laid across the
// new top, and the visible top-level windows that filled the screen, or the
// work area from its top down to a distance above its bottom, are moved to
// fill the new screen or work area alike (each gets WM_SIZE); then every
// top-level window gets WM_SETTINGCHANGE with SETTINGCHANGE_RESET.
void TurnScreen();
// Creates the stand-in taskbar window ("HHTaskBar") at the top of the screen
// when there is none; it shows the title of the foreground window.
HWND CreateTaskBar();
// Registers a class of the window layer itself (the controls): its windows
// are never published to other processes and it outlives Shutdown. A class
// already registered under the name is kept; returns its atom, 0 on failure.
ATOM RegisterSystemClass(const WNDCLASSW* wc);
// The main window that commands go to: the one set, else the topmost visible
// unowned top-level window of the program.
void SetMainWindow(HWND hwnd);
HWND GetMainWindow();

// ---------------------------------------------------------------------------
// Message loop helpers

// Dispatches everything that is ready (sent and posted messages, paints, due
// timers) without waiting, then runs the idle handler; returns false when
// WM_QUIT was taken (it is put back for the loop that runs).
bool PumpUntilIdle();
// True when nothing is queued, nothing waits to be painted and no timer is due.
bool IsIdle();
// Milliseconds until the next timer is due at GetTickCount (0 when one is
// due), -1 without timers.
int MillisecondsToNextTimer();
// The program's idle work (the class library's idle handler, which updates
// the toolbar's command states): PumpUntilIdle calls it with 0, 1, 2, ...
// once the queue is empty, while it answers true and nothing new arrived.
using IdleHandler = bool (*)(long count);
IdleHandler SetIdleHandler(IdleHandler handler);
// Whether WM_QUIT was posted and not yet taken, and its exit code.
bool QuitPosted(int* exitCode = nullptr);

// ---------------------------------------------------------------------------
// Hooks

// The non-client scroll bars of windows with WS_HSCROLL / WS_VSCROLL: drawn
// and operated by the scroll bar code. bar is SB_HORZ or SB_VERT; rectangles
// and points are in window coordinates (the window's top-left is 0, 0).
struct NonClientScrollBars {
  void (*paint)(HWND hwnd, HDC windowDc, int bar, const RECT& barRect);
  // WM_NCLBUTTONDOWN over a bar (the handler may capture and run its own loop).
  void (*press)(HWND hwnd, int bar, const RECT& barRect, POINT point);
  // The window is being destroyed.
  void (*destroyed)(HWND hwnd);
};
void SetNonClientScrollBars(const NonClientScrollBars* handler);
// The rectangle of a window's bar in window coordinates; false without one.
bool GetNonClientScrollBarRect(HWND hwnd, int bar, RECT* rect);
// Repaints the window's non-client area (bars and border) at once.
void RedrawNonClient(HWND hwnd);

// Popup menus: when set, TrackPopupMenu shows nothing and asks the hook for
// the chosen id (0: cancelled), after WM_INITMENUPOPUP went to the owner.
using PopupMenuHook = UINT (*)(HMENU menu, UINT flags, int x, int y, HWND owner);
PopupMenuHook SetPopupMenuHook(PopupMenuHook hook);
// Shows the popup on the screen and tracks it with its own loop, whatever
// hook is set (for a hook that wants the menu seen); the chosen id, or 0.
UINT TrackPopupOnScreen(HMENU menu, UINT flags, int x, int y, HWND owner);

// The window layer's own modal message box (drawn on the screen, with its
// own loop). InstallMessageBox makes it the one MessageBoxW shows unless a
// hook is already set.
int ShowModalMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
void InstallMessageBox();
// The button rectangles of a shown message box (client coordinates, in
// button order); none for other windows.
std::vector<RECT> GetMessageBoxButtons(HWND box);

// ---------------------------------------------------------------------------
// State views (tests, the headless log)

struct HotKeyInfo {
  HWND hwnd;
  int id;
  UINT modifiers;
  UINT vk;
};
std::vector<HotKeyInfo> GetHotKeys();

struct TimerInfo {
  HWND hwnd;  // null for thread timers
  UINT_PTR id;
  UINT elapseMs;
  DWORD due;  // GetTickCount value of the next firing
  TIMERPROC proc;
};
std::vector<TimerInfo> GetTimers();

struct MenuItemInfo {
  UINT id;         // -1 (as UINT) for a submenu
  std::u16string text;
  bool separator;
  bool grayed;
  bool checked;
  HMENU submenu;
};
std::vector<MenuItemInfo> DescribeMenu(HMENU menu);

// Top-level windows from the top of the z-order down.
std::vector<HWND> GetTopLevelWindows();
std::u16string GetWindowTitle(HWND hwnd);
std::u16string GetClassName(HWND hwnd);
// The pixels of a top-level window (its own surface); false for others.
bool GetWindowSurface(HWND hwnd, gdi::Surface* surface);

// The version GetVersionExW reports (tests; the environment gives the
// default).
void SetOsVersion(DWORD major, DWORD minor, DWORD build);
// How often SystemIdleTimerReset was called.
int GetIdleTimerResetCount();
// The height of the taskbar and of the command bar strip at the screen's
// resolution.
int TaskBarHeight();

// Destroys every window, timer, hot key, menu and class of the program and
// empties the queue (tests; also used at exit).
void Shutdown();

// ---------------------------------------------------------------------------
// Windows published to other processes

// The folder of the published window records and raise sockets: the
// runtime folder of platform/os (RuntimeFolderNative), shared with the named
// mutexes.
std::string RuntimeFolder();

}  // namespace wm
