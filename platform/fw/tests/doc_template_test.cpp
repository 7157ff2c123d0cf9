// The single-document template: the order in which it makes the document,
// frame and view, what a failed new document leaves, a second FileNew,
// closing, and painting through the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fw/tests/fw_test_util.h"

using namespace fwtest;

namespace {

// Plays the start, reuse and end of a program with one document template, using test classes for
// the document, frame and view that note what happens to them. The tests pass a command line to
// ProcessShellCommand or send commands and messages to the main window, then compare the noted
// events and the objects left over. Set() changes the results those classes give, so that a chosen
// step fails. The template is registered in the fixture's constructor, and the accessors look the
// objects up anew at each call, giving null once they are gone.
class DocTemplateTest : public FwTest {
 protected:
  DocTemplateTest() { app.AddTestTemplate(); }

  CDocument* Doc() {
    POSITION pos = app.GetFirstDocTemplatePosition();
    CDocTemplate* t = app.GetNextDocTemplate(pos);
    if (t == nullptr) return nullptr;
    POSITION d = t->GetFirstDocPosition();
    return d != nullptr ? t->GetNextDoc(d) : nullptr;
  }
  TestFrame* Frame() { return dynamic_cast<TestFrame*>(app.m_pMainWnd); }
  TestView* View() { return Frame() != nullptr ? dynamic_cast<TestView*>(Frame()->GetActiveView()) : nullptr; }

  TestApp app;
};

TEST_F(DocTemplateTest, FileNewMakesDocumentFrameAndViewInOrder) {
  CCommandLineInfo info;
  app.ParseCommandLine(info);
  ASSERT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew);
  ASSERT_TRUE(app.ProcessShellCommand(info));
  // The order carries the guarantees: the view knows its document while it is being created, the
  // main window is set before the document is asked to start anew, and the view's initial update
  // comes last, when the document has its content.
  const std::vector<std::string> expected = {
      "doc ctor",
      "frame ctor",
      "view create, document set",
      "frame create, view made",
      "doc new, main window set",
      "view initial update",
      "view update 0",
  };
  EXPECT_EQ(Events(), expected);
  ASSERT_NE(Frame(), nullptr);
  EXPECT_TRUE(Frame()->IsWindowVisible());
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->GetDocument(), Doc());
  EXPECT_EQ(View()->GetParentFrame(), Frame());
  EXPECT_EQ(Frame()->GetActiveDocument(), Doc());
  // The title of resource 128 is the frame's; the window text is the
  // program's to set.
  EXPECT_EQ(Frame()->GetTitle(), CString(u"Fellwayrover"));
  // The view fills the frame and has the focus.
  RECT fc{};
  RECT vc{};
  Frame()->GetClientRect(&fc);
  View()->GetWindowRect(&vc);
  EXPECT_EQ(vc.right - vc.left, fc.right);
  EXPECT_EQ(CWnd::GetFocus(), View());
}

TEST_F(DocTemplateTest, FailedNewDocumentLeavesNoFrameNoDocumentAndEndsTheProgram) {
  // The document refuses only after the frame and view exist, so all three have to be taken down
  // again, and the loss of the main window posts the quit.
  Set().newResult = FALSE;
  CCommandLineInfo info;
  EXPECT_FALSE(app.ProcessShellCommand(info));
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(Doc(), nullptr);
  EXPECT_TRUE(Saw("frame dtor"));
  EXPECT_TRUE(Saw("view dtor"));
  EXPECT_TRUE(Saw("doc dtor"));
  EXPECT_TRUE(wm::QuitPosted());
}

TEST_F(DocTemplateTest, FrameThatFailsItsCreationTakesTheDocumentWithIt) {
  // Fails one step earlier, in the frame's creation, so the document is never asked to start anew.
  Set().createResult = -1;
  CCommandLineInfo info;
  EXPECT_FALSE(app.ProcessShellCommand(info));
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(Doc(), nullptr);
  EXPECT_TRUE(Saw("doc dtor"));
  EXPECT_FALSE(Saw("doc new, main window set"));
  EXPECT_TRUE(Saw("frame dtor"));
}

TEST_F(DocTemplateTest, SecondFileNewRunsTheSameDocumentAgain) {
  CCommandLineInfo info;
  ASSERT_TRUE(app.ProcessShellCommand(info));
  CDocument* first = Doc();
  CWnd* frame = app.m_pMainWnd;
  Events().clear();
  // Sent as the menu would send it. No constructor events follow: the document, frame and view are
  // kept and only their content is renewed.
  frame->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
  EXPECT_EQ(Doc(), first);
  EXPECT_EQ(app.m_pMainWnd, frame);
  const std::vector<std::string> expected = {"doc new, main window set", "view initial update", "view update 0"};
  EXPECT_EQ(Events(), expected);
}

TEST_F(DocTemplateTest, ClosingTheFrameClosesTheDocumentAndEndsTheProgram) {
  CCommandLineInfo info;
  ASSERT_TRUE(app.ProcessShellCommand(info));
  Events().clear();
  app.m_pMainWnd->PostMessage(WM_CLOSE);
  Pump();
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(Doc(), nullptr);
  ASSERT_FALSE(Events().empty());
  // The document is closed while its frame and view still exist, and it is destroyed last, after
  // the windows that refer to it.
  EXPECT_EQ(Events().front(), "doc close");
  EXPECT_TRUE(Saw("view dtor"));
  EXPECT_TRUE(Saw("frame dtor"));
  EXPECT_EQ(Events().back(), "doc dtor");
  // Starts at -1 so that the 0 checked below must have been written by the call.
  int code = -1;
  EXPECT_TRUE(wm::QuitPosted(&code));
  EXPECT_EQ(code, 0);
}

TEST_F(DocTemplateTest, ExitCommandClosesTheMainWindow) {
  CCommandLineInfo info;
  ASSERT_TRUE(app.ProcessShellCommand(info));
  app.m_pMainWnd->SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
  EXPECT_NE(app.m_pMainWnd, nullptr);  // posted, not yet handled
  Pump();
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_TRUE(Saw("doc close"));
}

TEST_F(DocTemplateTest, UpdateAllViewsPassesTheHintToAllButTheSender) {
  CCommandLineInfo info;
  ASSERT_TRUE(app.ProcessShellCommand(info));
  Events().clear();
  Doc()->UpdateAllViews(nullptr, 7);
  // The sender is the only view, so the hint 8 reaches nobody and only 7 is noted.
  Doc()->UpdateAllViews(View(), 8);
  EXPECT_EQ(Events(), std::vector<std::string>{"view update 7"});
}

TEST_F(DocTemplateTest, ViewDrawsWithThePaintDcOfWhatWasInvalidated) {
  CCommandLineInfo info;
  ASSERT_TRUE(app.ProcessShellCommand(info));
  // Handles the paint still pending from the start; otherwise the area drawn below would be larger
  // than the part invalidated.
  Pump();
  Events().clear();
  RECT part{10, 20, 50, 60};
  View()->InvalidateRect(&part, FALSE);
  View()->UpdateWindow();
  EXPECT_EQ(Events(), std::vector<std::string>{"view draw 10,20,50,60"});
  // What it drew stays on the frame's surface.
  gdi::Surface s{};
  ASSERT_TRUE(wm::GetWindowSurface(Frame()->m_hWnd, &s));
  RECT vr{};
  View()->GetWindowRect(&vr);
  RECT fr{};
  Frame()->GetWindowRect(&fr);
  // The point 30,40 is the middle of the invalidated part, moved by the view's offset within the
  // frame's window.
  EXPECT_EQ(wmtest::PixelAt(s, vr.left - fr.left + 30, vr.top - fr.top + 40), 0x008000u);
}

TEST_F(DocTemplateTest, CommandLineFileOpensThroughTheDocument) {
  // A file argument is taken as a host path and opened in the system's form.
  const std::string path = home_ + "/config.cdf";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("x", f);
  std::fclose(f);
  // The argument array needs writable characters, so the texts live in named strings that last
  // through the call.
  std::string arg0 = "fellwayrover";
  std::string arg1 = path;
  char* argv[] = {arg0.data(), arg1.data()};
  app.SetCommandLine(2, argv);
  CCommandLineInfo info;
  app.ParseCommandLine(info);
  ASSERT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
  std::string expect = path;
  // The expected name is the host path with each slash turned into a backslash.
  for (char& c : expect) c = c == '/' ? '\\' : c;
  EXPECT_EQ(info.m_strFileName.ToUtf8(), expect);
  EXPECT_TRUE(app.ProcessShellCommand(info));
  ASSERT_NE(Doc(), nullptr);
  EXPECT_EQ(Doc()->GetPathName(), info.m_strFileName);
  EXPECT_EQ(Doc()->GetTitle(), CString(u"config.cdf"));
  // Opening a file takes the place of starting a new document; the two never both run.
  EXPECT_FALSE(Saw("doc new, main window set"));
  ::unlink(path.c_str());
}

TEST_F(DocTemplateTest, FileThatCannotBeOpenedFailsTheStart) {
  CCommandLineInfo info;
  info.m_nShellCommand = CCommandLineInfo::FileOpen;
  info.m_strFileName = u"\\nowhere\\config.cdf";
  // Ends as a refused new document does: no main window is left and the document is destroyed.
  EXPECT_FALSE(app.ProcessShellCommand(info));
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(Doc(), nullptr);
  EXPECT_TRUE(Saw("doc dtor"));
}

}  // namespace
