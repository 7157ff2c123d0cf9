// The application object: the message loop and its idle work, the entry
// that runs InitInstance, Run and ExitInstance, the profile and its
// recent-file list, and the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fw/tests/fw_test_util.h"
#include "platform/os/registry.h"

using namespace fwtest;

namespace {

// An application that logs its start and end and counts idle calls, so a test can tell whether the
// message loop ran.
class LoopApp : public TestApp {
 public:
  BOOL initResult = TRUE;
  int idleCalls = 0;
  BOOL InitInstance() override {
    Note("init");
    // The template has to be there before the shell command is processed, as that command uses it
    // to open the document and its window.
    AddTestTemplate();
    CCommandLineInfo info;
    ParseCommandLine(info);
    if (!ProcessShellCommand(info)) return FALSE;
    // Returned after the shell command, so a test that asks for failure fails with the main window
    // already made.
    return initResult;
  }
  int ExitInstance() override {
    Note("exit");
    return CWinApp::ExitInstance();
  }
  BOOL OnIdle(LONG count) override {
    ++idleCalls;
    return CWinApp::OnIdle(count);
  }
};

class WinAppTest : public FwTest {};

TEST_F(WinAppTest, EntryRunsTheLoopUntilTheMainWindowCloses) {
  // AfxWinMain is not given the application; it finds this object through the framework, so one
  // must exist before the call.
  LoopApp app;
  // Once running, close the frame as the user would.
  display.actions.push_back([&app] { app.m_pMainWnd->PostMessage(WM_CLOSE); });
  char name[] = "fellwayrover";
  char* argv[] = {name};
  const int code = AfxWinMain(1, argv);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Events().front(), "init");
  EXPECT_EQ(Events().back(), "exit");
  EXPECT_TRUE(Saw("doc close"));
  EXPECT_GT(app.idleCalls, 0);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(WinAppTest, FailedStartEndsWithoutTheLoopButStillExits) {
  LoopApp app;
  app.initResult = FALSE;
  char name[] = "fellwayrover";
  char* argv[] = {name};
  AfxWinMain(1, argv);
  EXPECT_EQ(Events().back(), "exit");
  // Idle work is done by the message loop, so a count of zero shows that it was never entered.
  EXPECT_EQ(app.idleCalls, 0);
  // The main window made before the failure is gone.
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_TRUE(Saw("frame dtor"));
}

TEST_F(WinAppTest, QuitCodeIsTheExitCode) {
  LoopApp app;
  app.AddTestTemplate();
  display.actions.push_back([] { PostQuitMessage(42); });
  // Run returns the code given to PostQuitMessage and calls ExitInstance itself, which is why
  // "exit" is logged without AfxWinMain.
  EXPECT_EQ(app.Run(), 42);
  EXPECT_EQ(Events().back(), "exit");
}

TEST_F(WinAppTest, ProfileValuesGoToTheRegistryUnderTheKeyAndName) {
  TestApp app;
  // Without a registry key nothing is kept.
  EXPECT_FALSE(app.WriteProfileInt(u"Settings", u"Zoom", 5));
  EXPECT_EQ(app.GetProfileInt(u"Settings", u"Zoom", 3), 3u);
  app.SetRegistryKey(u"Kestrom Application");
  EXPECT_TRUE(app.WriteProfileInt(u"Settings", u"Zoom", 5));
  EXPECT_TRUE(app.WriteProfileString(u"Settings", u"Name", u"Тест"));
  EXPECT_EQ(app.GetProfileInt(u"Settings", u"Zoom", 3), 5u);
  EXPECT_EQ(app.GetProfileString(u"Settings", u"Name"), CString(u"Тест"));
  EXPECT_EQ(app.GetProfileString(u"Settings", u"Other", u"-"), CString(u"-"));
  // A string is not an int.
  EXPECT_EQ(app.GetProfileInt(u"Settings", u"Name", 9), 9u);
  HKEY key = nullptr;
  // The path is built as Software, the registry key, the application's name and the section.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Kestrom Application\\trov\\Settings", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
  // Writing a null string removes the value, so the next read gives its default.
  EXPECT_TRUE(app.WriteProfileString(u"Settings", u"Name", nullptr));
  EXPECT_EQ(app.GetProfileString(u"Settings", u"Name", u"gone"), CString(u"gone"));
}

TEST_F(WinAppTest, RecentFilesKeepTheNewestFirstWithoutRepeats) {
  {
    TestApp app;
    app.SetRegistryKey(u"Kestrom Application");
    app.LoadStdProfileSettings(4);
    EXPECT_TRUE(app.GetRecentFiles().empty());
    // The list holds 4. The third path equals the first but for its case, so it replaces it at the
    // front: A, b. Then c, d and e go before them, giving e, d, c, A, and b drops off the end.
    for (const char16_t* p : {u"\\a\\config.cdf", u"\\b\\config.cdf", u"\\A\\CONFIG.CDF", u"\\c\\config.cdf",
                              u"\\d\\config.cdf", u"\\e\\config.cdf"}) {
      app.AddToRecentFileList(p);
    }
    const std::vector<CString> want = {u"\\e\\config.cdf", u"\\d\\config.cdf", u"\\c\\config.cdf", u"\\A\\CONFIG.CDF"};
    EXPECT_EQ(app.GetRecentFiles(), want);
    // Leaving the application writes the list to the profile, which the second object reads below.
    app.ExitInstance();
  }
  // The next start reads them back.
  TestApp again;
  again.SetRegistryKey(u"Kestrom Application");
  // A smaller limit keeps the newest two of the four stored entries.
  again.LoadStdProfileSettings(2);
  const std::vector<CString> back = {u"\\e\\config.cdf", u"\\d\\config.cdf"};
  EXPECT_EQ(again.GetRecentFiles(), back);
}

TEST_F(WinAppTest, CommandLineFlagsAreNotFiles) {
  TestApp app;
  // The first argument is the program, the second a flag that turns off the splash screen. The
  // first plain word is taken as the file, and "second" does not replace it.
  std::string a0 = "fellwayrover", a1 = "-nologo", a2 = "maps/config.cdf", a3 = "second";
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data()};
  app.SetCommandLine(4, argv);
  CCommandLineInfo info;
  app.ParseCommandLine(info);
  EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
  EXPECT_FALSE(info.m_bShowSplash);
  // A relative path is taken from the working folder.
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  std::string expect = std::string(cwd) + "/maps/config.cdf";
  // The framework keeps paths with backslashes, so the expected text is converted to match.
  for (char& c : expect) c = c == '/' ? '\\' : c;
  EXPECT_EQ(info.m_strFileName.ToUtf8(), expect);
}

TEST_F(WinAppTest, PumpPendingRunsTheIdleUpdateAndReportsAQuit) {
  TestApp app;
  EXPECT_EQ(app.PumpPending(), 0);
  // A message posted to no window still counts as work for the pump, so the result changes from 0
  // to 1.
  PostMessageW(nullptr, WM_NULL, 0, 0);
  EXPECT_EQ(app.PumpPending(), 1);
  PostQuitMessage(3);
  EXPECT_EQ(app.PumpPending(), -1);
  int code = 0;
  // The pump reports the quit with -1 but does not use it up: it can still be seen afterwards,
  // with its code 3, by an outer loop.
  EXPECT_TRUE(wm::QuitPosted(&code));
  EXPECT_EQ(code, 3);
}

}  // namespace
