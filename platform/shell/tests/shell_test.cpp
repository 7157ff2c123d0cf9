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
#include "platform/gdi/gdi_surface.h"
#include "platform/os/module.h"
#include "platform/os/path.h"
#include "platform/shell/shell.h"
#include "platform/text/utf.h"
#include "platform/wm/wm_platform.h"

namespace {

// Gives each test a fresh temporary folder as the program's folder, through FWR_HOME, and clears
// the shell's state before and after it. Folders, shortcuts and started programs of one test
// therefore do not show up in the next.
class ShellTest : public ::testing::Test {
 protected:
  // FWR_HOME is set before ResetProgramPath, so a path worked out after the reset comes from the
  // new folder and not from the one used before.
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X characters, so the template has to be a
    // writable array and not a pointer to a literal.
    char tmpl[] = "/tmp/fwr-shell-XXXXXX";
    home_ = ::mkdtemp(tmpl);
    ::setenv("FWR_HOME", home_.c_str(), 1);
    ResetProgramPath();
    shell::ResetShellState();
  }
  // Undoes SetUp: the folder goes with all that the test put in it, and the program path is reset
  // only after FWR_HOME is gone.
  void TearDown() override {
    shell::ResetShellState();
    std::string cmd = "rm -rf '" + home_ + "'";
    (void)std::system(cmd.c_str());
    ::unsetenv("FWR_HOME");
    ResetProgramPath();
  }
  // A missing path and a plain file both give false, so a true result shows that the folder was
  // really made.
  static bool IsDir(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  // A file that does not exist reads as an empty string; the help viewer test relies on this while
  // it waits for the viewer's output.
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
  // 0x2A is 0x02 + 0x08 + 0x20, the three hide flags together, which is why all three members of
  // the state are then true.
  EXPECT_TRUE(SHFullScreen(frame, 0x2A));
  EXPECT_FALSE(IsWindowVisible(bar));
  shell::FullScreenState s = shell::GetFullScreenState(frame);
  EXPECT_TRUE(s.taskBarHidden && s.sipButtonHidden && s.startIconHidden);
  EXPECT_NE(driver.Pixel(1, 1), GetSysColor(COLOR_ACTIVECAPTION));
  // Only the taskbar flag is passed here. The input-panel button must stay hidden, as a part that
  // the call does not name keeps its state.
  EXPECT_TRUE(SHFullScreen(frame, SHFS_SHOWTASKBAR));
  EXPECT_TRUE(IsWindowVisible(bar));
  s = shell::GetFullScreenState(frame);
  EXPECT_FALSE(s.taskBarHidden);
  EXPECT_TRUE(s.sipButtonHidden);
  // 0x15 is 0x01 + 0x04 + 0x10, the three show flags.
  EXPECT_TRUE(SHFullScreen(frame, 0x15));
  EXPECT_FALSE(shell::GetFullScreenState(frame).startIconHidden);
  // Showing the taskbar does not take the activation from the program.
  EXPECT_EQ(GetActiveWindow(), frame);
  // The value is no window's handle, so the call has to refuse it and not record a state for it.
  EXPECT_FALSE(SHFullScreen(reinterpret_cast<HWND>(0x7770), 0x2A));
}

// A frame that fills the work area with one colour and notes the input
// panel's setting changes with what SHSipInfo says while it handles them.
struct SipFrame {
  // A window procedure has no object to keep its notes in, so the list is a function static. It
  // outlives a single test, and Make empties it.
  static std::vector<bool>& Changes() {
    static std::vector<bool> seen;  // the panel's state at each change
    return seen;
  }
  // Asks the shell anew each time. Called from within the message, it shows whether the panel's
  // state was already updated when the windows were told. A failed query counts as off.
  static bool PanelOn() {
    SIPINFO info{};
    info.cbSize = sizeof info;
    return SHSipInfo(SPI_GETSIPINFO, 0, &info, 0) && (info.fdwFlags & SIPF_ON) != 0;
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The message is only noted; it still goes on to DefWindowProcW below.
    if (msg == WM_SETTINGCHANGE && wParam == SPI_SETSIPINFO) Changes().push_back(PanelOn());
    if (msg == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      HBRUSH fill = CreateSolidBrush(kColour);
      FillRect(dc, &r, fill);
      DeleteObject(fill);
      EndPaint(hwnd, &ps);
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  // Makes a frame from y = 26 down to 26 + 294 = 320, the bottom of the screen. The noted changes
  // are cleared before the window exists, so a test counts only its own.
  static HWND Make() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = u"SipFrame";
    RegisterClassW(&wc);
    Changes().clear();
    return CreateWindowExW(0, u"SipFrame", u"Fellwayrover", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr,
                           nullptr, nullptr);
  }
  static constexpr COLORREF kColour = RGB(0, 128, 0);
};

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so do not compile in a
// function that returns one. After a failure the zeroed record is returned.
SIPINFO SipInfo() {
  SIPINFO info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
  return info;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(ShellTest, TheInputPanelComesUpAsAStripAboveTheCommandBarAndTellsTheWindows) {
  display::HeadlessDriver driver;
  HWND frame = SipFrame::Make();
  driver.PumpUntilIdle();
  const RECT work{0, 26, 240, 320};
  // The strip is 80 high and ends 26 above the bottom edge: on a screen of 320 it runs from y =
  // 214 to 294, the bottom being exclusive.
  const RECT strip{0, 320 - 26 - 80, 240, 320 - 26};
  SIPINFO info = SipInfo();
  EXPECT_EQ(info.fdwFlags & SIPF_ON, 0u);
  EXPECT_TRUE(SameRect(info.rcVisibleDesktop, work));
  EXPECT_TRUE(SameRect(info.rcSipRect, strip));
  EXPECT_EQ(driver.Pixel(120, strip.top + 2), SipFrame::kColour);

  EXPECT_TRUE(SHSipPreference(frame, SIP_UP));
  EXPECT_EQ(shell::GetSipPreference(), SIP_UP);
  // The frame was told once, with the panel already up.
  EXPECT_EQ(SipFrame::Changes(), std::vector<bool>{true});
  info = SipInfo();
  EXPECT_EQ(info.fdwFlags & (SIPF_ON | SIPF_DOCKED), SIPF_ON | SIPF_DOCKED);
  // While the panel is up, the visible desktop ends where the strip begins, at y = 214 instead of
  // 320.
  EXPECT_TRUE(SameRect(info.rcVisibleDesktop, (RECT{0, 26, 240, strip.top})));
  EXPECT_TRUE(SameRect(info.rcSipRect, strip));
  EXPECT_EQ(info.dwImDataSize, 0u);
  // A grey strip with a border, over the frame; the frame shows around it.
  EXPECT_EQ(driver.Pixel(120, strip.top), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(driver.Pixel(120, strip.bottom - 1), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(driver.Pixel(120, strip.top + 2), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(driver.Pixel(120, strip.top - 1), SipFrame::kColour);
  EXPECT_EQ(driver.Pixel(120, strip.bottom), SipFrame::kColour);
  const gdi::Surface& screen = driver.Screen();
  const COLORREF white = GetSysColor(COLOR_WINDOW);
  // A COLORREF keeps red in its lowest byte, while the surface's pixels are compared here as
  // 0xRRGGBB, so the channels are put together again in that order.
  const std::uint32_t face = (GetRValue(white) << 16) | (GetGValue(white) << 8) | GetBValue(white);
  int keyRows = 0;
  bool inRow = false;
  // Counts the rows of keys by scanning the strip downwards. A scan line belongs to a row when at
  // least one of its pixels has the window colour.
  for (int y = strip.top; y < strip.bottom; ++y) {
    bool keys = false;
    for (int x = 0; x < 240 && !keys; ++x) keys = (screen.pixels[y * screen.stride + x] & 0xFFFFFF) == face;
    // Adds one only where a row begins, that is, where the line above had no key pixel. Lines of
    // no, yes, yes, no, yes count as two rows.
    keyRows += keys && !inRow;
    inRow = keys;
  }
  EXPECT_EQ(keyRows, 4);
  // The panel takes neither the activation nor the focus.
  EXPECT_EQ(GetActiveWindow(), frame);

  // Asking again changes nothing and tells nobody.
  EXPECT_TRUE(SHSipPreference(frame, SIP_UP));
  EXPECT_TRUE(SHSipPreference(frame, SIP_UNCHANGED));
  EXPECT_TRUE(SHSipPreference(frame, SIP_INPUTDIALOG));
  EXPECT_EQ(SipFrame::Changes().size(), 1u);

  EXPECT_TRUE(SHSipPreference(frame, SIP_FORCEDOWN));
  EXPECT_EQ(SipFrame::Changes(), (std::vector<bool>{true, false}));
  info = SipInfo();
  EXPECT_EQ(info.fdwFlags & SIPF_ON, 0u);
  EXPECT_TRUE(SameRect(info.rcVisibleDesktop, work));
  EXPECT_EQ(driver.Pixel(120, strip.top + 2), SipFrame::kColour);

  // SIP_DOWN lowers it too; SPI_SETSIPINFO raises and lowers it by its flag.
  SHSipPreference(frame, SIP_UP);
  EXPECT_TRUE(SHSipPreference(frame, SIP_DOWN));
  // Raising and lowering the panel once more adds one true and one false to the two changes noted
  // so far.
  EXPECT_EQ(SipFrame::Changes(), (std::vector<bool>{true, false, true, false}));
  info = SipInfo();
  info.fdwFlags = SIPF_ON;
  EXPECT_TRUE(SHSipInfo(SPI_SETSIPINFO, 0, &info, 0));
  EXPECT_NE(SipInfo().fdwFlags & SIPF_ON, 0u);
  info.fdwFlags = SIPF_OFF;
  EXPECT_TRUE(SHSipInfo(SPI_SETSIPINFO, 0, &info, 0));
  EXPECT_EQ(SipInfo().fdwFlags & SIPF_ON, 0u);
  // The two SPI_SETSIPINFO calls bring the four changes to six, so they notify the windows just as
  // SHSipPreference does.
  EXPECT_EQ(SipFrame::Changes().size(), 6u);
}

TEST_F(ShellTest, TheInputPanelFollowsTheScreenAndEndsHiddenWithTheWindows) {
  display::HeadlessDriver driver;
  HWND frame = SipFrame::Make();
  SHSipPreference(frame, SIP_UP);
  wm::SetScreenSize(320, 240);
  SIPINFO info = SipInfo();
  // With the screen turned to 320 by 240, the strip moves to y = 134 up to 214 and becomes 320
  // wide.
  EXPECT_TRUE(SameRect(info.rcSipRect, (RECT{0, 240 - 26 - 80, 320, 240 - 26})));
  // x = 300 lies outside the old width of 240, so a border there shows that the panel was drawn
  // again at the new width.
  EXPECT_EQ(driver.Pixel(300, 240 - 26 - 80), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(driver.Pixel(120, 240 - 26 - 80 - 1), SipFrame::kColour);
  // The size is set through a free function and not on this test's driver, so it is put back
  // before the windows end.
  wm::SetScreenSize(240, 320);
  wm::Shutdown();
  EXPECT_EQ(SipInfo().fdwFlags & SIPF_ON, 0u);
}

TEST_F(ShellTest, TheInputPanelInfoChecksItsRecord) {
  SIPINFO info{};
  // 48 is 4 + 4 for the size and flags, 16 + 16 for the rectangles, 4 for the data size and 4 for
  // a 32-bit pointer.
  info.cbSize = 48;  // the handheld's size of the record: the pointer stays as it was
  // The record's own address serves as a marker: were the pointer written in spite of the short
  // size, the comparison below would fail.
  info.pvImData = &info;
  ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
  EXPECT_EQ(info.fdwFlags & SIPF_ON, 0u);
  EXPECT_EQ(info.rcVisibleDesktop.top, GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(info.pvImData, &info);
  // Four bytes cover no more than cbSize itself, so neither reading nor setting may go on to the
  // flags or rectangles.
  info.cbSize = 4;
  EXPECT_FALSE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
  EXPECT_FALSE(SHSipInfo(SPI_SETSIPINFO, 0, &info, 0));
  EXPECT_FALSE(SHSipInfo(SPI_GETSIPINFO, 0, nullptr, 0));
  // The full size is restored so that the unsupported action is the one reason left for the call
  // to fail.
  info.cbSize = sizeof info;
  EXPECT_FALSE(SHSipInfo(SPI_GETWORKAREA, 0, &info, 0));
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
    // Without the create flag the path is still given, even when the folder is not there yet. The
    // last case differs: "Start Menu" was already made as the parent of "Programs".
    EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, c.csidl, FALSE));
    EXPECT_EQ(std::u16string(path), SystemPathFromNative(native));
    EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, c.csidl, TRUE));
    EXPECT_TRUE(IsDir(native)) << c.rel;
    EXPECT_NE(path[std::char_traits<char16_t>::length(path) - 1], u'\\');
  }
  WCHAR path[MAX_PATH];
  // 0x24 is none of the three folders handled. Besides FALSE, the caller gets an empty path and
  // not the one left from earlier.
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, 0x24, TRUE));
  EXPECT_EQ(path[0], 0);
  // A file in the way of the folder is a failure, not a crash.
  std::ofstream(home_ + "/Blocked") << "x";
  ::setenv("FWR_HOME", (home_ + "/Blocked").c_str(), 1);
  // The changed FWR_HOME takes effect through this reset. home_ still names the real folder, so
  // TearDown removes the blocking file too.
  ResetProgramPath();
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, TRUE));
}

TEST_F(ShellTest, ShortcutsNameTheirTargetAndReplaceAnOldFile) {
  WCHAR programs[MAX_PATH];
  ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, programs, CSIDL_PROGRAMS, TRUE));
  std::u16string lnk = std::u16string(programs) + u"\\Fellwayrover.lnk";
  std::string native = NativePath(lnk.c_str());
  // The old text is longer than the new line, so a write that did not truncate the file would
  // leave a tail, which the exact comparison below would catch. The temporary stream closes at the
  // end of the statement.
  std::ofstream(native) << "old contents that are longer than the new ones";
  ASSERT_TRUE(SHCreateShortcut(lnk.c_str(), u"\\Program Files\\fellwayrover"));
  EXPECT_EQ(Read(native), "target=\\Program Files\\fellwayrover\n");
  EXPECT_EQ(ReadShortcutTarget(lnk.c_str()), u"\\Program Files\\fellwayrover");
  std::u16string plain = std::u16string(programs) + u"\\.lnk";
  std::ofstream(NativePath(plain.c_str())) << "not a shortcut";
  EXPECT_EQ(ReadShortcutTarget(plain.c_str()), u"");
  // The folder in the path is missing, and the call must fail rather than make it.
  EXPECT_FALSE(SHCreateShortcut((std::u16string(programs) + u"\\no such folder\\x.lnk").c_str(), u"\\x"));
  EXPECT_FALSE(SHCreateShortcut(nullptr, u"\\x"));
}

TEST_F(ShellTest, TheHelpViewerGetsTheDocumentAsOneArgumentWithoutAShell) {
  // A stand-in viewer writes the arguments it was given, one a line.
  std::string viewer = home_ + "/viewer.sh";
  std::string out = home_ + "/args.txt";
  // "$@" in quotes keeps each argument whole, so an argument split at its spaces would show as
  // extra lines. The stream is closed by the end of the statement, as a file still open for
  // writing cannot be executed.
  std::ofstream(viewer) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << out << "'\n";
  ::chmod(viewer.c_str(), 0755);
  shell::SetDocumentOpener(viewer);
  // The name holds a space, a semicolon and a second command. If a shell read it, touch would make
  // the file "pwned".
  std::u16string doc = u"kestrom.htm; touch " + Utf8ToUtf16(home_) + u"/pwned";
  // The command line parameter is a pointer to writable characters, so the text is copied into a
  // vector and terminated by hand.
  std::vector<WCHAR> cmd(doc.begin(), doc.end());
  cmd.push_back(0);
  PROCESS_INFORMATION pi;
  ASSERT_TRUE(CreateProcessW(u"PegHelp.exe", cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
  EXPECT_NE(pi.dwProcessId, 0u);
  auto start = std::chrono::steady_clock::now();
  // The viewer runs as a separate process, so its output is polled every 5 ms, for at most 10
  // seconds.
  while (Read(out).empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The whole text arrives as one line, with the program's folder put before it because it was not
  // a full path.
  EXPECT_EQ(Read(out), home_ + "/kestrom.htm; touch " + home_ + "/pwned\n");
  struct stat st;
  EXPECT_NE(::stat((home_ + "/pwned").c_str(), &st), 0);
  auto started = shell::GetStartedProcesses();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].argv.size(), 2u);
  EXPECT_EQ(started[0].argv[0], viewer);
  // A document given with its full system path stays where it is.
  WCHAR abs[] = u"\\tmp\\help.htm";
  // The viewer is recognised here with a folder before its name and in lower case.
  ASSERT_TRUE(CreateProcessW(u"\\Windows\\peghelp.exe", abs, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                             nullptr));
  EXPECT_EQ(shell::GetStartedProcesses().back().argv[1], "/tmp/help.htm");
}

TEST_F(ShellTest, ProgramsThatCannotStartFail) {
  WCHAR none[] = u"";
  // The viewer with an empty document name has nothing to open, which counts as a failure.
  EXPECT_FALSE(CreateProcessW(u"PegHelp.exe", none, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(CreateProcessW(u"\\no\\such\\program", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                              nullptr));
  EXPECT_FALSE(CreateProcessW(nullptr, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
  // The document name is usable this time, so the failure can come only from the opener that does
  // not exist.
  shell::SetDocumentOpener("/no/such/viewer");
  WCHAR doc[] = u"kestrom.htm";
  EXPECT_FALSE(CreateProcessW(u"PegHelp.exe", doc, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
