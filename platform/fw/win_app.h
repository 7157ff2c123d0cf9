// The application object: one global CWinApp subclass, made at static
// initialisation. AfxWinMain runs it: InitInstance, then (when that
// succeeds) the message loop Run, then ExitInstance.
#pragma once

#include <memory>
#include <vector>

#include "platform/fw/cmd_target.h"
#include "platform/fw/cstring.h"
#include "platform/text/wintypes.h"
#include "platform/wm/winuser.h"

class CDocTemplate;
class CDocument;
class CWnd;
class CWinApp;

using POSITION = struct POSITION__*;

// What the command line asks for.
class CCommandLineInfo {
 public:
  enum { FileNew, FileOpen, FileNothing = -1 } m_nShellCommand = FileNew;
  CString m_strFileName;  // FileOpen: the file, in the system's path form
  BOOL m_bShowSplash = TRUE;
  // One argument (the library calls it for each); a flag starts with "-"
  // or "/"; the first other argument is the file to open.
  virtual void ParseParam(LPCWSTR param, BOOL flag, BOOL last);
  virtual ~CCommandLineInfo() = default;
};

class CWinApp : public CCmdTarget {
 public:
  // The one application object; its name names the profile.
  explicit CWinApp(LPCWSTR appName = nullptr);
  ~CWinApp() override;

  HINSTANCE m_hInstance = nullptr;
  CWnd* m_pMainWnd = nullptr;
  CString m_pszAppName;
  CString m_pszRegistryKey;  // empty: no profile
  CString m_pszProfileName;

  virtual BOOL InitApplication() { return TRUE; }
  virtual BOOL InitInstance() { return TRUE; }
  // Saves the profile settings; answers the exit code.
  virtual int ExitInstance();
  // The message loop: idle processing while nothing is queued, then one
  // message (accelerators and dialog keys first), until WM_QUIT; answers
  // ExitInstance's result.
  virtual int Run();
  // Idle work: count 0 updates the main frame's bars, 1 frees the
  // temporary wrappers. TRUE while more idle work is wanted.
  virtual BOOL OnIdle(LONG count);
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Takes and dispatches one message; FALSE on WM_QUIT.
  BOOL PumpMessage();
  // Dispatches what is queued, then runs the idle work to its end
  // (headless runs and tests); answers the messages dispatched, -1 when
  // WM_QUIT was taken (it is posted again).
  int PumpPending();

  // The profile: HKEY_CURRENT_USER\Software\<registry key>\<profile name>.
  void SetRegistryKey(LPCWSTR key);
  // Loads the recent-file list of at most maxFiles entries.
  void LoadStdProfileSettings(UINT maxFiles = 4);
  void SaveStdProfileSettings();
  UINT GetProfileInt(LPCWSTR section, LPCWSTR entry, int defaultValue);
  BOOL WriteProfileInt(LPCWSTR section, LPCWSTR entry, int value);
  CString GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue = nullptr);
  BOOL WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value);
  virtual void AddToRecentFileList(LPCWSTR path);
  const std::vector<CString>& GetRecentFiles() const { return recent_; }

  // Document templates; the application deletes them.
  void AddDocTemplate(CDocTemplate* tmpl);
  POSITION GetFirstDocTemplatePosition() const;
  CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
  virtual CDocument* OpenDocumentFile(LPCWSTR path);
  void CloseAllDocuments(BOOL endSession);

  // The arguments AfxWinMain got.
  void SetCommandLine(int argc, char** argv);
  void ParseCommandLine(CCommandLineInfo& info);
  // FileNew or FileOpen; FALSE when it failed or left no main window.
  BOOL ProcessShellCommand(CCommandLineInfo& info);

  // Commands the library carries out: ID_FILE_NEW (a new document from the
  // first template) and ID_APP_EXIT (WM_CLOSE to the main window).
  void OnFileNew();
  void OnAppExit();
  const CommandTable* GetCommandTable() const override;

 protected:
  bool PeekForIdle();
  int exitCode_ = 0;

 private:
  std::vector<std::unique_ptr<CDocTemplate>> templates_;
  std::vector<CString> recent_;
  UINT maxRecent_ = 0;
  bool recentLoaded_ = false;
  std::vector<std::u16string> args_;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// A message box of the program: the application's name as its caption, the
// active window (else the main window) as its owner; an OK or OK-Cancel box
// without an icon gets the exclamation mark. Answers the button pressed.
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK);
// The program's entry: argv as the system gives it (UTF-8). Answers the
// exit code.
int AfxWinMain(int argc, char** argv);
