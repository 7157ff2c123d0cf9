/*
 * Carries out shell calls (full screen flags, input panel, special folders, shortcuts, starting
 * programs) on a POSIX system. What must be remembered sits in one ShellState behind a lock, which
 * is not held while windows, the panel or the log hook are called. Paths change between system and
 * native form at the edges, through NativePath and SystemPathFromNative. CreateProcessW builds an
 * argument list, then either hands it to the log hook or spawns it, and records it both ways. The
 * functions in namespace shell read, set or reset the shared state.
 */
#include "platform/shell/shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/os/error.h"
#include "platform/os/module.h"
#include "platform/os/path.h"
#include "platform/text/utf.h"
#include "platform/text/wstr.h"
#include "platform/wm/input_panel.h"

extern char** environ;

namespace {

struct ShellState {
  std::mutex lock;
  std::map<HWND, shell::FullScreenState> fullScreen;
  SIPSTATE sip = SIP_UNCHANGED;
  std::vector<shell::StartedProcess> started;
  std::string opener = "xdg-open";
  shell::StartLogHook startLog = nullptr;
};

// Made on first use and never deleted, so code that still runs during program exit can use it.
ShellState& S() {
  static ShellState* s = new ShellState;
  return *s;
}

// Makes each missing folder along the path, from the top down. For "/a/b" the prefixes are ""
// (skipped), "/a" and "/a/b"; then pos is 5, past the size of 4, and the loop ends.
bool MakeFolders(const std::string& path) {
  std::string partial;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    partial = path.substr(0, next);
    if (!partial.empty()) {
      struct stat st;
      if (::stat(partial.c_str(), &st) != 0) {
        // EEXIST is no failure: another thread or process may have made the folder since the stat.
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
      } else if (!S_ISDIR(st.st_mode)) {
        return false;
      }
    }
    pos = next + 1;
  }
  return true;
}

std::u16string FileName(const std::u16string& path) {
  std::size_t cut = path.find_last_of(u"\\/");
  return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

std::u16string Trim(std::u16string s) {
  while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.erase(s.begin());
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.pop_back();
  // One pair of quotes goes, after the outer blanks; blanks inside the quotes stay. The size check
  // keeps a lone quote from counting as both ends.
  if (s.size() >= 2 && s.front() == u'"' && s.back() == u'"') s = s.substr(1, s.size() - 2);
  return s;
}

}  // namespace

BOOL SHFullScreen(HWND hwnd, DWORD state) {
  if (!IsWindow(hwnd)) return FALSE;
  HWND h = reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(hwnd) & ~static_cast<std::uintptr_t>(1));
  shell::FullScreenState fs;
  {
    std::lock_guard<std::mutex> guard(S().lock);
    // A window seen for the first time starts from the default state. Parts not named in this call
    // keep their earlier value, and when hide and show are both given, show wins because it is
    // tested last.
    fs = S().fullScreen[h];
    if (state & SHFS_HIDETASKBAR) fs.taskBarHidden = true;
    if (state & SHFS_SHOWTASKBAR) fs.taskBarHidden = false;
    if (state & SHFS_HIDESIPBUTTON) fs.sipButtonHidden = true;
    if (state & SHFS_SHOWSIPBUTTON) fs.sipButtonHidden = false;
    if (state & SHFS_HIDESTARTICON) fs.startIconHidden = true;
    if (state & SHFS_SHOWSTARTICON) fs.startIconHidden = false;
    S().fullScreen[h] = fs;
  }
  // Done after the lock is released: ShowWindow may run window code that calls back into the
  // shell, and the mutex is not recursive.
  if (state & (SHFS_HIDETASKBAR | SHFS_SHOWTASKBAR)) {
    HWND bar = FindWindowW(u"HHTaskBar", nullptr);
    if (bar != nullptr) ShowWindow(bar, fs.taskBarHidden ? SW_HIDE : SW_SHOWNA);
  }
  return TRUE;
}

BOOL SHInitExtraControls() { return TRUE; }

BOOL SHSipPreference(HWND hwnd, SIPSTATE state) {
  (void)hwnd;
  {
    std::lock_guard<std::mutex> guard(S().lock);
    S().sip = state;
  }
  // Not under the lock: the windows told of the change may ask again.
  if (state == SIP_UP) wm::ShowInputPanel(true);
  if (state == SIP_DOWN || state == SIP_FORCEDOWN) wm::ShowInputPanel(false);
  return TRUE;
}

BOOL SHSipInfo(UINT action, UINT uiParam, void* pvParam, UINT winIni) {
  (void)uiParam;
  (void)winIni;
  if ((action != SPI_GETSIPINFO && action != SPI_SETSIPINFO) || pvParam == nullptr) return FALSE;
  SIPINFO* info = static_cast<SIPINFO*>(pvParam);
  // A caller may pass a shorter SIPINFO that ends before dwImDataSize; the last two fields are
  // written only where cbSize covers them.
  constexpr DWORD kNeeded = offsetof(SIPINFO, dwImDataSize);
  if (info->cbSize < kNeeded) return FALSE;
  if (action == SPI_SETSIPINFO) {
    wm::ShowInputPanel((info->fdwFlags & SIPF_ON) != 0);
    return TRUE;
  }
  bool shown = wm::IsInputPanelShown();
  RECT panel = wm::GetInputPanelRect();
  RECT visible{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &visible, 0);
  // The panel cuts the work area from below. With top 26, bottom 320 and a panel top of 240, the
  // bottom becomes 240; a panel top of 10 gives 26, an empty area and not an inverted one.
  if (shown) visible.bottom = std::max(visible.top, std::min(visible.bottom, panel.top));
  info->fdwFlags = SIPF_DOCKED | (shown ? SIPF_ON : SIPF_OFF);
  info->rcVisibleDesktop = visible;
  info->rcSipRect = panel;
  if (info->cbSize >= offsetof(SIPINFO, dwImDataSize) + sizeof(DWORD)) info->dwImDataSize = 0;
  if (info->cbSize >= sizeof(SIPINFO)) info->pvImData = nullptr;
  return TRUE;
}

BOOL SHGetSpecialFolderPath(HWND owner, LPWSTR path, int csidl, BOOL create) {
  (void)owner;
  if (path == nullptr) return FALSE;
  // Each failure after this point leaves the caller an empty string.
  path[0] = 0;
  std::string base = ProgramFolderNative();
  if (base.empty()) return FALSE;
  std::string folder;
  switch (csidl) {
    case CSIDL_PERSONAL:
      folder = base + "My Documents";
      break;
    case CSIDL_PROGRAMS:
      folder = base + "Start Menu/Programs";
      break;
    case CSIDL_STARTMENU:
      folder = base + "Start Menu";
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  if (create && !MakeFolders(folder)) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  std::u16string sys = SystemPathFromNative(folder);
  // A length of MAX_PATH is already too long, as the terminating zero needs a place too.
  if (sys.size() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
  }
  std::memcpy(path, sys.c_str(), (sys.size() + 1) * sizeof(WCHAR));
  return TRUE;
}

BOOL SHCreateShortcut(LPCWSTR shortcut, LPCWSTR target) {
  if (shortcut == nullptr || target == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string native = NativePath(shortcut);
  if (native.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  std::string body = "target=" + Utf16ToUtf8(target) + "\n";
  ::unlink(native.c_str());
  // The old file is unlinked first and O_EXCL demands a new one, so a link at this path is
  // replaced and not written through.
  int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  bool ok = ::write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size());
  ::close(fd);
  if (!ok) {
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
  }
  return TRUE;
}

std::u16string ReadShortcutTarget(LPCWSTR shortcut) {
  if (shortcut == nullptr) return std::u16string();
  std::string native = NativePath(shortcut);
  int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::u16string();
  char buf[4096];
  ssize_t n = ::read(fd, buf, sizeof buf);
  ::close(fd);
  if (n <= 0) return std::u16string();
  std::string text(buf, static_cast<std::size_t>(n));
  if (text.rfind("target=", 0) != 0) return std::u16string();
  std::size_t end = text.find('\n');
  // The prefix is 7 long: in "target=abc\n" the newline is at 10, so 3 characters are taken.
  // Without a newline the rest of the text is the target.
  return Utf8ToUtf16(text.substr(7, end == std::string::npos ? std::string::npos : end - 7));
}

BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, void* processAttributes, void* threadAttributes,
                    BOOL inheritHandles, DWORD flags, void* environment, LPCWSTR currentDirectory,
                    STARTUPINFOW* startup, PROCESS_INFORMATION* info) {
  (void)processAttributes;
  (void)threadAttributes;
  (void)inheritHandles;
  (void)flags;
  (void)environment;
  (void)currentDirectory;
  (void)startup;
  if (info != nullptr) std::memset(info, 0, sizeof *info);
  if (application == nullptr || application[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string app = application;
  std::u16string args = commandLine != nullptr ? Trim(commandLine) : std::u16string();
  std::vector<std::string> argv;
  // Matched by file name alone, in any folder and any letter case. The program itself is not run;
  // its document goes to the opener instead.
  if (_wcsicmp(FileName(app).c_str(), u"PegHelp.exe") == 0) {
    if (args.empty()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    std::u16string doc = args;
    if (doc[0] != u'\\' && doc[0] != u'/') doc = SystemPathFromNative(ProgramFolderNative()) + doc;
    std::string native = NativePath(doc.c_str());
    std::lock_guard<std::mutex> guard(S().lock);
    argv = {S().opener, native};
  } else {
    std::string native = NativePath(app.c_str());
    if (native.empty()) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    argv = {native};
    if (!args.empty()) argv.push_back(Utf16ToUtf8(args));
  }
  shell::StartLogHook logHook = nullptr;
  {
    std::lock_guard<std::mutex> guard(S().lock);
    logHook = S().startLog;
    if (logHook != nullptr) S().started.push_back(shell::StartedProcess{argv, 0});
  }
  // Called without the lock, so a hook may use the shell functions that take it. With a hook set,
  // nothing is spawned and the record keeps process id 0.
  if (logHook != nullptr) {
    std::string line = "start";
    for (const std::string& a : argv) line += " " + a;
    logHook(line);
    return TRUE;
  }
  std::vector<char*> raw;
  // These pointers lead into argv's own strings, so argv must not change until the spawn has
  // returned.
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, raw[0], nullptr, nullptr, raw.data(), environ);
  {
    std::lock_guard<std::mutex> guard(S().lock);
    S().started.push_back(shell::StartedProcess{argv, rc == 0 ? static_cast<int>(pid) : 0});
  }
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (rc != 0) {
    SetLastError(ErrorFromErrno(rc));
    return FALSE;
  }
  // Collects the child's exit status so that it does not stay a zombie; the wait is repeated when
  // a signal interrupts it.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  if (info != nullptr) {
    info->dwProcessId = static_cast<DWORD>(pid);
  }
  return TRUE;
}

namespace shell {

FullScreenState GetFullScreenState(HWND hwnd) {
  std::lock_guard<std::mutex> guard(S().lock);
  auto it = S().fullScreen.find(hwnd);
  return it == S().fullScreen.end() ? FullScreenState{} : it->second;
}

SIPSTATE GetSipPreference() {
  std::lock_guard<std::mutex> guard(S().lock);
  return S().sip;
}

std::vector<StartedProcess> GetStartedProcesses() {
  std::lock_guard<std::mutex> guard(S().lock);
  return S().started;
}

// Gives back the hook it replaces, so a caller can restore it later; null turns real starts on
// again.
StartLogHook SetStartLogHook(StartLogHook hook) {
  std::lock_guard<std::mutex> guard(S().lock);
  StartLogHook previous = S().startLog;
  S().startLog = hook;
  return previous;
}

void SetDocumentOpener(const std::string& program) {
  std::lock_guard<std::mutex> guard(S().lock);
  S().opener = program.empty() ? std::string("xdg-open") : program;
}

// The start log hook is not part of the reset and stays as last set.
void ResetShellState() {
  std::lock_guard<std::mutex> guard(S().lock);
  S().fullScreen.clear();
  S().sip = SIP_UNCHANGED;
  S().started.clear();
  S().opener = "xdg-open";
}

}  // namespace shell
