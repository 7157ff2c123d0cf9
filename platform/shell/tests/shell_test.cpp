// The shell: full screen and the taskbar, the input panel, special folders
// under the program's folder, shortcuts and starting the help viewer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/display/driver.h"
#include "platform/os/module.h"
#include "platform/os/path.h"
#include "platform/shell/shell.h"
#include "platform/text/utf.h"

namespace {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/fwr-shell-XXXXXX";
    home_ = ::mkdtemp(tmpl);
    ::setenv("FWR_HOME", home_.c_str(), 1);
    ResetProgramPath();
    shell::ResetShellState();
  }
  void TearDown() override {
    shell::ResetShellState();
    std::string cmd = "rm -rf '" + home_ + "'";
    (void)std::system(cmd.c_str());
    ::unsetenv("FWR_HOME");
    ResetProgramPath();
  }
  static bool IsDir(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  static std::string Read(const std::string& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string home_;
};

TEST_F(ShellTest, FullScreenHidesAndShowsTheTaskBarAndKeepsTheStatePerWindow) {
  display::HeadlessDriver driver;
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"ShellFrame";
  RegisterClassW(&wc);
  HWND frame = CreateWindowExW(0, u"ShellFrame", u"Fellwayrover", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                               nullptr, nullptr, nullptr);
  HWND bar = FindWindowW(u"HHTaskBar", u"");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(SHFullScreen(frame, 0x2A));
  EXPECT_FALSE(IsWindowVisible(bar));
  shell::FullScreenState s = shell::GetFullScreenState(frame);
  EXPECT_TRUE(s.taskBarHidden && s.sipButtonHidden && s.startIconHidden);
  EXPECT_NE(driver.Pixel(1, 1), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_TRUE(SHFullScreen(frame, SHFS_SHOWTASKBAR));
  EXPECT_TRUE(IsWindowVisible(bar));
  s = shell::GetFullScreenState(frame);
  EXPECT_FALSE(s.taskBarHidden);
  EXPECT_TRUE(s.sipButtonHidden);
  EXPECT_TRUE(SHFullScreen(frame, 0x15));
  EXPECT_FALSE(shell::GetFullScreenState(frame).startIconHidden);
  // Showing the taskbar does not take the activation from the program.
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_FALSE(SHFullScreen(reinterpret_cast<HWND>(0x7770), 0x2A));
}

TEST_F(ShellTest, TheInputPanelIsNeverShown) {
  SIPINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
  EXPECT_EQ(info.fdwFlags & SIPF_ON, 0u);
  EXPECT_EQ(info.rcVisibleDesktop.top, GetSystemMetrics(SM_CYMENU));
  info.cbSize = 4;
  EXPECT_FALSE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
  EXPECT_FALSE(SHSipInfo(SPI_GETSIPINFO, 0, nullptr, 0));
  EXPECT_TRUE(SHSipPreference(nullptr, SIP_FORCEDOWN));
  EXPECT_EQ(shell::GetSipPreference(), SIP_FORCEDOWN);
}

TEST_F(ShellTest, SpecialFoldersLieInTheProgramsFolderAndAreMadeOnRequest) {
  struct Case {
    int csidl;
    const char* rel;
  };
  const Case cases[] = {
      {CSIDL_PERSONAL, "My Documents"}, {CSIDL_PROGRAMS, "Start Menu/Programs"}, {CSIDL_STARTMENU, "Start Menu"}};
  for (const Case& c : cases) {
    WCHAR path[MAX_PATH];
    std::string native = home_ + "/" + c.rel;
    EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, c.csidl, FALSE));
    EXPECT_EQ(std::u16string(path), SystemPathFromNative(native));
    EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, c.csidl, TRUE));
    EXPECT_TRUE(IsDir(native)) << c.rel;
    EXPECT_NE(path[std::char_traits<char16_t>::length(path) - 1], u'\\');
  }
  WCHAR path[MAX_PATH];
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, 0x24, TRUE));
  EXPECT_EQ(path[0], 0);
  // A file in the way of the folder is a failure, not a crash.
  std::ofstream(home_ + "/Blocked") << "x";
  ::setenv("FWR_HOME", (home_ + "/Blocked").c_str(), 1);
  ResetProgramPath();
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, TRUE));
}

TEST_F(ShellTest, ShortcutsNameTheirTargetAndReplaceAnOldFile) {
  WCHAR programs[MAX_PATH];
  ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, programs, CSIDL_PROGRAMS, TRUE));
  std::u16string lnk = std::u16string(programs) + u"\\Fellwayrover.lnk";
  std::string native = NativePath(lnk.c_str());
  std::ofstream(native) << "old contents that are longer than the new ones";
  ASSERT_TRUE(SHCreateShortcut(lnk.c_str(), u"\\Program Files\\fellwayrover"));
  EXPECT_EQ(Read(native), "target=\\Program Files\\fellwayrover\n");
  EXPECT_EQ(ReadShortcutTarget(lnk.c_str()), u"\\Program Files\\fellwayrover");
  std::u16string plain = std::u16string(programs) + u"\\.lnk";
  std::ofstream(NativePath(plain.c_str())) << "not a shortcut";
  EXPECT_EQ(ReadShortcutTarget(plain.c_str()), u"");
  EXPECT_FALSE(SHCreateShortcut((std::u16string(programs) + u"\\no such folder\\x.lnk").c_str(), u"\\x"));
  EXPECT_FALSE(SHCreateShortcut(nullptr, u"\\x"));
}

TEST_F(ShellTest, TheHelpViewerGetsTheDocumentAsOneArgumentWithoutAShell) {
  // A stand-in viewer writes the arguments it was given, one a line.
  std::string viewer = home_ + "/viewer.sh";
  std::string out = home_ + "/args.txt";
  std::ofstream(viewer) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << out << "'\n";
  ::chmod(viewer.c_str(), 0755);
  shell::SetDocumentOpener(viewer);
  std::u16string doc = u"kestrom.htm; touch " + Utf8ToUtf16(home_) + u"/pwned";
  std::vector<WCHAR> cmd(doc.begin(), doc.end());
  cmd.push_back(0);
  PROCESS_INFORMATION pi;
  ASSERT_TRUE(CreateProcessW(u"PegHelp.exe", cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
  EXPECT_NE(pi.dwProcessId, 0u);
  auto start = std::chrono::steady_clock::now();
  while (Read(out).empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(Read(out), home_ + "/kestrom.htm; touch " + home_ + "/pwned\n");
  struct stat st;
  EXPECT_NE(::stat((home_ + "/pwned").c_str(), &st), 0);
  auto started = shell::GetStartedProcesses();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].argv.size(), 2u);
  EXPECT_EQ(started[0].argv[0], viewer);
  // A document given with its full system path stays where it is.
  WCHAR abs[] = u"\\tmp\\help.htm";
  ASSERT_TRUE(CreateProcessW(u"\\Windows\\peghelp.exe", abs, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                             nullptr));
  EXPECT_EQ(shell::GetStartedProcesses().back().argv[1], "/tmp/help.htm");
}

TEST_F(ShellTest, ProgramsThatCannotStartFail) {
  WCHAR none[] = u"";
  EXPECT_FALSE(CreateProcessW(u"PegHelp.exe", none, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(CreateProcessW(u"\\no\\such\\program", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                              nullptr));
  EXPECT_FALSE(CreateProcessW(nullptr, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
  shell::SetDocumentOpener("/no/such/viewer");
  WCHAR doc[] = u"kestrom.htm";
  EXPECT_FALSE(CreateProcessW(u"PegHelp.exe", doc, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
