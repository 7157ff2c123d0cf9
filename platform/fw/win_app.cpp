/*
 * Runs a program around one application object: start-up, the message loop, idle work, the stored
 * profile, document templates and the command line. AfxWinMain takes the object that the
 * constructor left in g_app, gives it the arguments, initialises it and enters Run, which pumps
 * messages until WM_QUIT and leaves through ExitInstance. The recent-file list is read from the
 * profile, changed in memory and written back by ExitInstance, so SetRegistryKey has to come
 * before the list is loaded.
 */
#include "platform/fw/win_app.h"

#include <unistd.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "platform/fw/afx_ids.h"
#include "platform/fw/doc_template.h"
#include "platform/fw/frame_wnd.h"
#include "platform/fw/menu.h"
#include "platform/fw/wnd.h"
#include "platform/gdi/afxgdi.h"
#include "platform/os/path.h"
#include "platform/os/registry.h"
#include "platform/text/utf.h"
#include "platform/text/wformat.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/wm_platform.h"

namespace {

// The CWinApp constructed last; null until one exists, in which case AfxWinMain answers -1.
CWinApp* g_app = nullptr;

constexpr const char16_t* kRecentSection = u"Recent File List";

}  // namespace

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app != nullptr ? g_app->m_pMainWnd : nullptr; }

int AfxMessageBox(LPCWSTR text, UINT type) {
  if ((type & MB_ICONMASK) == 0 && ((type & MB_TYPEMASK) == MB_OK || (type & MB_TYPEMASK) == MB_OKCANCEL)) {
    type |= MB_ICONEXCLAMATION;
  }
  HWND owner = GetActiveWindow();
  CWnd* main = AfxGetMainWnd();
  if (owner == nullptr && main != nullptr) owner = main->m_hWnd;
  LPCWSTR caption = g_app != nullptr ? static_cast<LPCWSTR>(g_app->m_pszAppName) : u"";
  return MessageBoxW(owner, text, caption, type);
}

void CCommandLineInfo::ParseParam(LPCWSTR param, BOOL flag, BOOL last) {
  (void)last;
  if (param == nullptr) return;
  if (flag) {
    // The flag arrives without its leading dash. Flags other than this one are dropped silently; a
    // derived class adds its own by overriding ParseParam.
    if (CString(param).CompareNoCase(u"nologo") == 0) m_bShowSplash = FALSE;
    return;
  }
  if (m_strFileName.IsEmpty()) {
    m_strFileName = param;
    m_nShellCommand = FileOpen;
  }
}

CWinApp::CWinApp(LPCWSTR appName) : m_pszAppName(appName), m_pszProfileName(appName) { g_app = this; }

CWinApp::~CWinApp() {
  // A newer object may have taken the place, and it has to stay registered.
  if (g_app == this) g_app = nullptr;
}

// ---------------------------------------------------------------------------
// The loop

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  HWND main = m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr;
  // Goes from the message's window outwards, so a child sees a key before its frame does.
  if (CWnd::WalkPreTranslateTree(main, msg)) return TRUE;
  // A message of another top-level window (a modeless dialog): the main
  // window's accelerators still apply.
  if (main != nullptr && msg != nullptr && msg->hwnd != nullptr) {
    HWND top = msg->hwnd;
    while ((GetWindowLongW(top, GWL_STYLE) & WS_CHILD) != 0 && GetParent(top) != nullptr) top = GetParent(top);
    if (top != main) {
      // The walk stopped at the other window's top level, so the main window has not been asked
      // yet. When top is main it has been, and asking twice is avoided.
      if (CWnd* w = CWnd::FromHandlePermanent(main)) return w->PreTranslateMessage(msg);
    }
  }
  return FALSE;
}

BOOL CWinApp::PumpMessage() {
  MSG msg{};
  // Zero means WM_QUIT, whose wParam carries the code given to PostQuitMessage.
  if (!GetMessageW(&msg, nullptr, 0, 0)) {
    exitCode_ = static_cast<int>(msg.wParam);
    return FALSE;
  }
  if (!PreTranslateMessage(&msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return TRUE;
}

// True when the queue is empty. PM_NOREMOVE leaves a message that is found for PumpMessage to
// take.
bool CWinApp::PeekForIdle() {
  MSG msg{};
  return PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) == FALSE;
}

int CWinApp::Run() {
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) wm::SetMainWindow(m_pMainWnd->m_hWnd);
  bool idle = true;
  LONG idleCount = 0;
  for (;;) {
    // Idle passes go on until OnIdle answers FALSE or a message arrives. With this class's OnIdle
    // that makes two passes: count 0 answers TRUE, count 1 answers FALSE.
    while (idle && PeekForIdle()) {
      if (!OnIdle(idleCount++)) idle = false;
    }
    do {
      MSG peek{};
      // PumpMessage keeps its MSG to itself, so the kind of the next message is looked up
      // beforehand.
      PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE);
      if (!PumpMessage()) return ExitInstance();
      // Paints do not start new idle work; everything else does.
      if (peek.message != WM_PAINT) {
        idle = true;
        idleCount = 0;
      }
    } while (!PeekForIdle());
  }
}

int CWinApp::PumpPending() {
  int dispatched = 0;
  // Another round is needed only when the idle work queued new messages. The bound ends the loop
  // even if that happens in each round.
  for (int round = 0; round < 1000; ++round) {
    while (!PeekForIdle()) {
      if (!PumpMessage()) {
        // PumpMessage has taken WM_QUIT off the queue; without posting it again an outer Run would
        // not learn that it should end.
        PostQuitMessage(exitCode_);
        return -1;
      }
      ++dispatched;
    }
    LONG count = 0;
    // An override of OnIdle has to answer FALSE at some count, since this loop has no bound of its
    // own.
    while (OnIdle(count++)) {
    }
    if (PeekForIdle()) break;
  }
  return dispatched;
}

BOOL CWinApp::OnIdle(LONG count) {
  if (count <= 0) {
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    if (frame != nullptr && frame->m_hWnd != nullptr && frame->IsWindowVisible()) frame->OnIdleUpdateCmdUI();
    // TRUE asks for the pass with count 1, which frees the wrappers.
    return TRUE;
  }
  if (count == 1) {
    // Pointers to temporary wrappers from FromHandle die here, so they must not be kept from one
    // message to the next.
    CWnd::DeleteTempMap();
    CMenu::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
  }
  return FALSE;
}

int CWinApp::ExitInstance() {
  // An override has to call this version, or changes to the recent-file list are lost.
  SaveStdProfileSettings();
  return exitCode_;
}

// ---------------------------------------------------------------------------
// The profile

namespace {

// The profile's key of a section, opened for reading or created.
HKEY SectionKey(const CString& registryKey, const CString& profile, LPCWSTR section, bool create) {
  // Null without a registry key, which makes the profile readers answer their defaults and the
  // writers FALSE. A key that is returned belongs to the caller, who closes it.
  if (registryKey.IsEmpty() || section == nullptr) return nullptr;
  // With registry key "Vendor", profile "Editor" and section "Settings" the path is
  // Software\Vendor\Editor\Settings.
  CString path = CString(u"Software\\") + registryKey + u"\\" + profile + u"\\" + section;
  HKEY key = nullptr;
  // Reading opens with KEY_READ and creates nothing, so asking for a missing section leaves the
  // registry unchanged.
  LONG r = create ? RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                    nullptr, &key, nullptr)
                  : RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
  return r == ERROR_SUCCESS ? key : nullptr;
}

}  // namespace

void CWinApp::SetRegistryKey(LPCWSTR key) {
  m_pszRegistryKey = key;
  // A profile name chosen earlier is kept.
  if (m_pszProfileName.IsEmpty()) m_pszProfileName = m_pszAppName;
}

// The result is unsigned: a stored or default -1 comes back as 0xFFFFFFFF and has to be cast to
// int.
UINT CWinApp::GetProfileInt(LPCWSTR section, LPCWSTR entry, int defaultValue) {
  HKEY key = SectionKey(m_pszRegistryKey, m_pszProfileName, section, false);
  if (key == nullptr) return static_cast<UINT>(defaultValue);
  DWORD value = 0;
  DWORD type = 0;
  DWORD size = sizeof value;
  const LONG r = RegQueryValueExW(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  // A value stored as text, or with another size, counts as missing.
  if (r != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return static_cast<UINT>(defaultValue);
  return value;
}

BOOL CWinApp::WriteProfileInt(LPCWSTR section, LPCWSTR entry, int value) {
  HKEY key = SectionKey(m_pszRegistryKey, m_pszProfileName, section, true);
  if (key == nullptr) return FALSE;
  const DWORD v = static_cast<DWORD>(value);
  const LONG r = RegSetValueExW(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue) {
  HKEY key = SectionKey(m_pszRegistryKey, m_pszProfileName, section, false);
  if (key == nullptr) return CString(defaultValue);
  DWORD type = 0;
  DWORD size = 0;
  CString result(defaultValue);
  // The first call asks only for the type and the size, so that the buffer can be made to fit.
  if (RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
    // The size is in bytes and includes a stored terminator: "abc" from WriteProfileString takes 8
    // bytes, so chars is 4.
    const int chars = static_cast<int>(size / sizeof(WCHAR));
    CString text;
    LPWSTR buf = text.GetBufferSetLength(chars);
    if (RegQueryValueExW(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) == ERROR_SUCCESS) {
      // Cuts the length at the first null character, from 4 back to 3 in that example.
      text.ReleaseBuffer(-1);
      result = text;
    }
  }
  RegCloseKey(key);
  return result;
}

BOOL CWinApp::WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value) {
  HKEY key = SectionKey(m_pszRegistryKey, m_pszProfileName, section, true);
  if (key == nullptr) return FALSE;
  LONG r = ERROR_SUCCESS;
  if (value == nullptr) {
    r = RegDeleteValueW(key, entry);
    // Deleting an entry that does not exist has already reached its goal.
    if (r == ERROR_FILE_NOT_FOUND) r = ERROR_SUCCESS;
  } else {
    const CString text(value);
    r = RegSetValueExW(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                       static_cast<DWORD>((text.GetLength() + 1) * sizeof(WCHAR)));
  }
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT maxFiles) {
  maxRecent_ = maxFiles;
  recent_.clear();
  for (UINT i = 1; i <= maxFiles; ++i) {
    CString entry;
    entry.Format(u"File%u", i);
    const CString path = GetProfileString(kRecentSection, entry, u"");
    // Gaps close up: with File1 and File3 stored but no File2, two entries load, and the next save
    // writes them as File1 and File2.
    if (!path.IsEmpty()) recent_.push_back(path);
  }
  recentLoaded_ = true;
}

void CWinApp::SaveStdProfileSettings() {
  if (!recentLoaded_ || m_pszRegistryKey.IsEmpty()) return;
  for (UINT i = 1; i <= maxRecent_; ++i) {
    CString entry;
    entry.Format(u"File%u", i);
    // Slots past the end of the list get null, which deletes their entries. With two files and
    // four slots, File3 and File4 go.
    WriteProfileString(kRecentSection, entry, i <= recent_.size() ? recent_[i - 1].GetString() : nullptr);
  }
}

void CWinApp::AddToRecentFileList(LPCWSTR path) {
  if (maxRecent_ == 0 || path == nullptr || path[0] == 0) return;
  for (auto it = recent_.begin(); it != recent_.end(); ++it) {
    // A path already listed, whatever its letter case, moves to the front in its new spelling
    // instead of appearing twice.
    if (it->CompareNoCase(path) == 0) {
      recent_.erase(it);
      break;
    }
  }
  recent_.insert(recent_.begin(), CString(path));
  // The entry at the back, the one used longest ago, drops out when the list exceeds its limit.
  if (recent_.size() > maxRecent_) recent_.resize(maxRecent_);
}

// ---------------------------------------------------------------------------
// Templates and documents

void CWinApp::AddDocTemplate(CDocTemplate* tmpl) {
  if (tmpl != nullptr) templates_.emplace_back(tmpl);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
  // A position is the template's index plus one, stored as a pointer, so that null can mean the
  // end.
  return templates_.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
  const std::size_t i = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(pos));
  if (i == 0 || i > templates_.size()) {
    pos = nullptr;
    return nullptr;
  }
  // With two templates the positions run 1, 2, null. A position out of range, null included, ends
  // the walk above.
  pos = i < templates_.size() ? reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(i + 1)) : nullptr;
  return templates_[i - 1].get();
}

CDocument* CWinApp::OpenDocumentFile(LPCWSTR path) {
  if (templates_.empty()) return nullptr;
  // Only the first template is asked; the path does not choose among the templates.
  return templates_.front()->OpenDocumentFile(path);
}

void CWinApp::CloseAllDocuments(BOOL endSession) {
  for (auto& t : templates_) t->CloseAllDocuments(endSession);
}

void CWinApp::OnFileNew() {
  if (!templates_.empty()) templates_.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnAppExit() {
  // Posted rather than sent, so the command's handler finishes before the window starts to close.
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) m_pMainWnd->PostMessage(WM_CLOSE);
}

const CommandTable* CWinApp::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<CWinApp>(ID_FILE_NEW, &CWinApp::OnFileNew),
      Command<CWinApp>(ID_APP_EXIT, &CWinApp::OnAppExit),
  };
  static const CommandTable table{entries, std::size(entries), nullptr};
  return &table;
}

// ---------------------------------------------------------------------------
// The command line

void CWinApp::SetCommandLine(int argc, char** argv) {
  args_.clear();
  // Starts at 1 because argv[0] is the program's own name.
  for (int i = 1; i < argc && argv != nullptr; ++i) {
    if (argv[i] != nullptr) args_.push_back(Utf8ToUtf16(std::string_view(argv[i])));
  }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  for (std::size_t i = 0; i < args_.size(); ++i) {
    const std::u16string& a = args_[i];
    const BOOL last = i + 1 == args_.size();
    // A lone "-" counts as a file name. An argument that starts with "/" does too, since host
    // paths start that way.
    if (a.size() > 1 && a[0] == u'-') {
      info.ParseParam(a.c_str() + 1, TRUE, last);
      continue;
    }
    // A host path: made absolute, in the system's form.
    std::string native = Utf16ToUtf8(std::u16string_view(a));
    if (!native.empty() && native[0] != '/') {
      char cwd[4096];
      // Started in /work, "notes.txt" becomes "/work/notes.txt". If getcwd fails, the path stays
      // relative.
      if (::getcwd(cwd, sizeof cwd) != nullptr) native = std::string(cwd) + "/" + native;
    }
    const std::u16string system = SystemPathFromNative(native);
    info.ParseParam(system.c_str(), FALSE, last);
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      // The command route goes first, so that a derived class's handler for ID_FILE_NEW can take
      // over; the direct call is the fallback.
      if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
      // OnFileNew returns nothing, so success is judged by whether a main window exists now.
      return m_pMainWnd != nullptr ? TRUE : FALSE;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(info.m_strFileName) != nullptr ? TRUE : FALSE;
    default:
      return TRUE;
  }
}

int AfxWinMain(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return -1;
  app->m_hInstance = AfxGetInstanceHandle();
  app->SetCommandLine(argc, argv);
  RegisterControlClasses();
  if (!app->InitApplication() || !app->InitInstance()) {
    // The loop that would normally see this window close does not run, so it is destroyed here,
    // before ExitInstance.
    if (app->m_pMainWnd != nullptr && app->m_pMainWnd->m_hWnd != nullptr) app->m_pMainWnd->DestroyWindow();
    return app->ExitInstance();
  }
  return app->Run();
}
