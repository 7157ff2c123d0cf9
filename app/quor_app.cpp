/*
 * Brings the program up as a single instance and takes it down again. InitApplication registers
 * resources and services before anything uses them; InitInstance then shows the splash around
 * StartUp, which looks for a running instance, reads the device flags and opens the document,
 * frame and view through the template. The instance mutex and the application pointer are kept at
 * file level, so free functions can reach them.
 */
#include "app/quor_app.h"

#include <iterator>

#include "app/about_dialog.h"
#include "app/app_services.h"
#include "app/main_frame.h"
#include "app/quor_doc.h"
#include "app/startup_windows.h"
#include "app/taskbar.h"
#include "app/view/quor_view.h"
#include "platform/fw/doc_template.h"
#include "platform/os/clock.h"
#include "platform/os/error.h"
#include "platform/os/handles.h"
#include "platform/os/mutex.h"
#include "platform/shell/shell.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/winuser.h"
#include "res/app_resources.h"

namespace {

CQuorApp* g_quorApp = nullptr;
// The first instance's mutex, held for the life of the process.
HANDLE g_instanceMutex = nullptr;

constexpr int kInstanceAttempts = 5;
constexpr DWORD kInstanceWaitMs = 500;

}  // namespace

// Returns 0 both for the first instance and when another one was found, and only found tells them
// apart. The failure code means that no mutex could be made, or that five rounds met an existing
// mutex but no window.
std::int32_t SingleInstance(const WCHAR* name, const WCHAR* windowName, int* found) {
  if (found != nullptr) *found = 0;
  for (int tries = kInstanceAttempts; tries > 0; --tries) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    if (mutex == nullptr) return kSingleInstanceFailed;
    // The error code must be read straight after CreateMutexW, since another call could overwrite
    // it.
    if (GetLastError() != static_cast<DWORD>(ERROR_ALREADY_EXISTS)) {
      if (g_instanceMutex != nullptr) CloseHandle(g_instanceMutex);
      g_instanceMutex = mutex;
      return 0;
    }
    // Closed before the wait, so that the mutex of an instance that is just ending can vanish and
    // a later round can own it.
    CloseHandle(mutex);
    HWND other = FindWindowW(name, windowName);
    if (other == nullptr) {
      // The other instance may still be creating its window. Five rounds of 500 ms wait about 2.5
      // seconds in all.
      Sleep(kInstanceWaitMs);
      other = FindWindowW(name, windowName);
    }
    if (other != nullptr) {
      // Setting the low bit is the Windows CE convention for bringing the window's owned windows
      // forward too.
      SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(other) | 1u));
      if (found != nullptr) *found = 1;
      return 0;
    }
  }
  return kSingleInstanceFailed;
}

void ReleaseSingleInstance() {
  if (g_instanceMutex != nullptr) CloseHandle(g_instanceMutex);
  g_instanceMutex = nullptr;
}

CQuorApp* GetQuorApp() { return g_quorApp; }

CQuorApp::CQuorApp() : CWinApp(u"trov") { g_quorApp = this; }

CQuorApp::~CQuorApp() {
  HideSplash();
  if (g_quorApp == this) g_quorApp = nullptr;
}

BOOL CQuorApp::InitApplication() {
  RegisterAppResources();
  InstallAppServices();
  return CWinApp::InitApplication();
}

BOOL CQuorApp::InitInstance() {
  ShowSplash(nullptr);
  // The result is kept, so that the splash goes away whether or not the start succeeded.
  const BOOL result = StartUp();
  HideSplash();
  return result;
}

BOOL CQuorApp::StartUp() {
  int found = 0;
  if (SingleInstance(kInstanceName, nullptr, &found) != 0 || found != 0) return FALSE;

  SetRegistryKey(u"Kestrom Application");
  // The recent file list is read from the key set just before, so the order matters.
  LoadStdProfileSettings(4);

  ReadDeviceFlags();

  INITCOMMONCONTROLSEX controls{8, 0x53F};
  InitCommonControlsEx(&controls);
  SHInitExtraControls();

  auto* tmpl =
      new CSingleDocTemplate(128, RUNTIME_CLASS(CQuorDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CQuorView));
  // ProcessShellCommand needs the template to be there already.
  AddDocTemplate(tmpl);

  CCommandLineInfo info;
  ParseCommandLine(info);
  if (!ProcessShellCommand(info)) return FALSE;
  if (m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr) return FALSE;

  m_pMainWnd->UpdateWindow();
  m_pMainWnd->ShowWindow(SW_SHOW);
  return TRUE;
}

void CQuorApp::ReadDeviceFlags() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  // Without a version both flags keep their defaults.
  if (!GetVersionExW(&version)) return;
  // On Windows CE a width of 240 or 400 counts as small, 480 does not.
  if (version.dwPlatformId == VER_PLATFORM_WIN32_CE && GetSystemMetrics(SM_CXSCREEN) <= 400) smallScreen_ = 1;
  osMajor_ = static_cast<int>(version.dwMajorVersion);
}

int CQuorApp::ExitInstance() {
  HideSplash();
  ShowTaskBar(1);
  return CWinApp::ExitInstance();
}

BOOL CQuorApp::OnIdle(LONG count) { return CWinApp::OnIdle(count); }

void CQuorApp::ShowSplash(CWnd* parent) {
  // A second call only activates the splash that is already there.
  if (splash_ != nullptr) {
    if (splash_->m_hWnd != nullptr) splash_->SetActiveWindow();
    return;
  }
  splash_ = new SplashPicture;
  if (!splash_->CreateSplash(parent)) return;
  splash_->ShowWindow(SW_SHOW);
  splash_->SetActiveWindow();
  splash_->InvalidateRect(nullptr, TRUE);
  // Painted at once, because StartUp runs before the message loop.
  splash_->UpdateWindow();
  Sleep(50);
}

// InitInstance, ExitInstance and the destructor all call this; the cleared pointer makes repeated
// calls harmless.
void CQuorApp::HideSplash() {
  if (splash_ == nullptr) return;
  if (splash_->m_hWnd != nullptr) splash_->DestroyWindow();
  delete splash_;
  splash_ = nullptr;
}

void CQuorApp::OnAppAbout() {
  DlgAbout about(nullptr);
  about.DoModal();
}

void CQuorApp::OnUpdateAppAbout(CCmdUI* /*ui*/) {}

const CommandTable* CQuorApp::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<CQuorApp>(ID_APP_ABOUT, &CQuorApp::OnAppAbout, &CQuorApp::OnUpdateAppAbout),
  };
  static const CommandTable table{entries, std::size(entries), CWinApp::GetCommandTable()};
  return &table;
}
