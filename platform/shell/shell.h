// The handheld's shell: full screen, the input panel, special folders,
// shortcuts and starting other programs (the help viewer).
#pragma once

#include <string>
#include <vector>

#include "platform/text/wintypes.h"
#include "platform/wm/winuser.h"

// ---------------------------------------------------------------------------
// Full screen

#define SHFS_SHOWTASKBAR 0x0001u
#define SHFS_HIDETASKBAR 0x0002u
#define SHFS_SHOWSIPBUTTON 0x0004u
#define SHFS_HIDESIPBUTTON 0x0008u
#define SHFS_SHOWSTARTICON 0x0010u
#define SHFS_HIDESTARTICON 0x0020u

// Shows or hides the taskbar ("HHTaskBar"), the input-panel button and the
// start icon for the window; the state is kept per window. FALSE for a
// window that does not exist.
BOOL SHFullScreen(HWND hwnd, DWORD state);

// The shell's initialisation of its extra controls (there are none here).
BOOL SHInitExtraControls();

// ---------------------------------------------------------------------------
// The input panel: the window layer's stand-in (platform/wm/input_panel.h),
// a strip docked at the bottom of the screen. Showing or hiding it sends
// WM_SETTINGCHANGE with SPI_SETSIPINFO to the top-level windows.

// SIP_UP shows the panel; SIP_DOWN and SIP_FORCEDOWN hide it (at once: there
// is no other input method to hand it to); SIP_UNCHANGED and SIP_INPUTDIALOG
// leave it. The preference is recorded.
enum SIPSTATE { SIP_UNCHANGED = 0, SIP_UP, SIP_DOWN, SIP_FORCEDOWN, SIP_INPUTDIALOG };
BOOL SHSipPreference(HWND hwnd, SIPSTATE state);

#define SPI_GETSIPINFO 225
// SPI_SETSIPINFO (224) is in platform/wm/winuser.h.
#define SIPF_OFF 0x00000000u
#define SIPF_ON 0x00000001u
#define SIPF_DOCKED 0x00000002u
#define SIPF_LOCKED 0x00000004u
struct SIPINFO {
  DWORD cbSize;
  DWORD fdwFlags;
  RECT rcVisibleDesktop;
  RECT rcSipRect;
  DWORD dwImDataSize;
  void* pvImData;
};
// The handheld's record is 48 bytes (a 32-bit pointer at the end): a cbSize
// of 48 is accepted too, and the pointer is then left alone.
// SPI_GETSIPINFO fills the record (cbSize must cover at least the two
// rectangles): SIPF_DOCKED, with SIPF_ON while the panel is shown; the
// panel's rectangle; the visible desktop, which is the work area above the
// panel while it is shown and the whole work area otherwise; no input
// method data. SPI_SETSIPINFO shows the panel when the record's flags hold
// SIPF_ON and hides it otherwise. FALSE for other actions or a short record.
BOOL SHSipInfo(UINT action, UINT uiParam, void* pvParam, UINT winIni);

// ---------------------------------------------------------------------------
// Special folders, in the system's path form. My Documents is the folder
// "My Documents" in the program's folder (FWR_HOME); the start menu's
// programs folder is "Start Menu\Programs" there.

#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_STARTMENU 0x000B
// The folder (without a trailing "\") into path (MAX_PATH characters);
// create makes it when missing. FALSE for other folders or a failure.
BOOL SHGetSpecialFolderPath(HWND owner, LPWSTR path, int csidl, BOOL create);
#define SHGetSpecialFolderPathW SHGetSpecialFolderPath

// Writes a shortcut file naming the target: one UTF-8 line "target=" and
// the target's path. An existing file is replaced. FALSE on failure.
BOOL SHCreateShortcut(LPCWSTR shortcut, LPCWSTR target);
#define SHCreateShortcutW SHCreateShortcut
// The target a shortcut file names; empty when it is not a shortcut.
std::u16string ReadShortcutTarget(LPCWSTR shortcut);

// ---------------------------------------------------------------------------
// Processes

struct STARTUPINFOW;
struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};

// Starts a program without a shell: the application (system path) with the
// command line as its one argument. The help viewer "PegHelp.exe" is the
// desktop's viewer: "xdg-open" with the document, a system path or a name
// in the program's folder. Handles in info are not given (null); the child
// is reaped when it ends. FALSE with the reason in GetLastError when it
// cannot be started.
BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, void* processAttributes, void* threadAttributes,
                    BOOL inheritHandles, DWORD flags, void* environment, LPCWSTR currentDirectory,
                    STARTUPINFOW* startup, PROCESS_INFORMATION* info);
#define CreateProcess CreateProcessW

namespace shell {

// What the shell was asked (tests and the headless log).
struct FullScreenState {
  bool taskBarHidden = false;
  bool sipButtonHidden = false;
  bool startIconHidden = false;
};
FullScreenState GetFullScreenState(HWND hwnd);
SIPSTATE GetSipPreference();
struct StartedProcess {
  std::vector<std::string> argv;  // what was run
  int pid;                        // 0 when it could not be started
};
std::vector<StartedProcess> GetStartedProcesses();
// Where programs go instead of being started (the headless display logs
// them): the hook gets "start" and the argument list, one line; CreateProcess
// then succeeds without a process. None: programs are started. Returns the
// hook before.
using StartLogHook = void (*)(const std::string& line);
StartLogHook SetStartLogHook(StartLogHook hook);
// The program used for documents ("xdg-open"; tests put another).
void SetDocumentOpener(const std::string& program);
void ResetShellState();

}  // namespace shell
