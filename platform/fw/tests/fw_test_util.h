// Helpers of the class-library tests: a headless display (the window
// layer's fake), resources, and a small application whose document, frame
// and view log what the library does with them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fw/afx_ids.h"
#include "platform/fw/control_bars.h"
#include "platform/fw/doc_template.h"
#include "platform/fw/document.h"
#include "platform/fw/frame_wnd.h"
#include "platform/fw/paint_dc.h"
#include "platform/fw/templates.h"
#include "platform/fw/view.h"
#include "platform/fw/win_app.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/os/module.h"
#include "platform/text/resources.h"
#include "platform/wm/tests/wm_test_util.h"

namespace fwtest {

// A static local of an inline function is one object for all source files that include this
// header, so the classes below and the tests share one log. It keeps its entries until cleared,
// which FwTest does for each test.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}
inline void Note(const std::string& e) { Events().push_back(e); }
// Looks for the exact text anywhere in the log; to check order or count, compare Events() itself.
inline bool Saw(const std::string& e) {
  for (const std::string& s : Events()) {
    if (s == e) return true;
  }
  return false;
}

// Commands of the test classes: each level handles its own, and all handle
// kShared (the view must win).
constexpr UINT kShared = 500;
constexpr UINT kViewOnly = 501;
constexpr UINT kDisabled = 502;  // update handler disables it
constexpr UINT kChecked = 503;   // update handler checks it
constexpr UINT kFrameOnly = 504;
constexpr UINT kAppOnly = 505;
constexpr UINT kDocOnly = 506;
// No command table here lists this id, so an update finds no handler and automatic enabling grays
// it.
constexpr UINT kNoHandler = 507;
constexpr UINT kRangeFirst = 510;
constexpr UINT kRangeLast = 514;

// These are read while the document and frame are being made, so a test has to change them before
// that; FwTest puts the defaults back for each test.
struct Settings {
  BOOL newResult = TRUE;  // what OnNewDocument answers
  bool bars = false;      // the frame makes a status bar and a command bar
  int createResult = 0;   // what the frame's OnCreate answers after the base
};
inline Settings& Set() {
  static Settings s;
  return s;
}

class TestDoc : public CDocument {
 public:
  TestDoc() { Note("doc ctor"); }
  ~TestDoc() override { Note("doc dtor"); }
  BOOL OnNewDocument() override {
    Note(std::string("doc new, main window ") + (AfxGetMainWnd() != nullptr ? "set" : "none"));
    // The base's refusal wins; newResult only decides what is answered once the base has
    // succeeded.
    if (!CDocument::OnNewDocument()) return FALSE;
    return Set().newResult;
  }
  void OnCloseDocument() override {
    Note("doc close");
    CDocument::OnCloseDocument();
  }
  void OnShared() { Note("doc shared"); }
  void OnDocOnly() { Note("doc only"); }
  const CommandTable* GetCommandTable() const override {
    static const CommandEntry entries[] = {
        Command<TestDoc>(kShared, &TestDoc::OnShared),
        Command<TestDoc>(kDocOnly, &TestDoc::OnDocOnly),
    };
    // The third member leads on to the base class's table, so library commands still work. Table
    // and entries are static because callers keep only a pointer; the other test classes follow
    // the same pattern.
    static const CommandTable table{entries, std::size(entries), CDocument::GetCommandTable()};
    return &table;
  }
};

class TestView : public CView {
 public:
  TestView() = default;
  ~TestView() override { Note("view dtor"); }
  void OnDraw(CDC* dc) override {
    // AsPaintDC gives null when the view is drawn through some other dc, and only a paint dc has
    // an update rectangle to log. An area of 10,20 to 30,40 is noted as "view draw 10,20,30,40".
    CPaintDC* paint = AsPaintDC(dc);
    if (paint != nullptr) {
      const RECT& r = paint->m_ps.rcPaint;
      lastPaint = r;
      Note("view draw " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom));
    } else {
      Note("view draw, no paint dc");
    }
    RECT rc{};
    GetClientRect(&rc);
    dc->FillSolidRect(&rc, RGB(0, 128, 0));
  }
  void OnInitialUpdate() override {
    Note("view initial update");
    CView::OnInitialUpdate();
  }
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override {
    Note("view update " + std::to_string(hint));
    CView::OnUpdate(sender, hint, hintObject);
  }
  void OnShared() { Note("view shared"); }
  void OnViewOnly() { Note("view only"); }
  // The update handler disables this command, so the note turning up in the log means that it ran
  // in spite of that.
  void OnDisabled() { Note("view disabled ran"); }
  void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
  void OnChecked() { Note("view checked"); }
  void OnUpdateChecked(CCmdUI* ui) {
    sources.push_back(ui->GetSource());
    // sources grows with each update but others only for toolbar ones, so the two can't be matched
    // by index; tests look at the last element of each.
    if (ui->IsToolbar()) others.push_back(ui->m_pOther);
    ui->SetCheck(1);
  }
  void OnRange(UINT id) { Note("view range " + std::to_string(id)); }
  // Even ids are enabled: 510, 512 and 514 are, 511 and 513 are not.
  void OnUpdateRange(CCmdUI* ui) { ui->Enable(ui->m_nID % 2 == 0); }
  const CommandTable* GetCommandTable() const override {
    static const CommandEntry entries[] = {
        Command<TestView>(kShared, &TestView::OnShared),
        Command<TestView>(kViewOnly, &TestView::OnViewOnly),
        Command<TestView>(kDisabled, &TestView::OnDisabled, &TestView::OnUpdateDisabled),
        Command<TestView>(kChecked, &TestView::OnChecked, &TestView::OnUpdateChecked),
        CommandRange<TestView>(kRangeFirst, kRangeLast, &TestView::OnRange, &TestView::OnUpdateRange),
    };
    static const CommandTable table{entries, std::size(entries), CView::GetCommandTable()};
    return &table;
  }

  RECT lastPaint{};
  std::vector<CCmdUI::Source> sources;
  std::vector<CWnd*> others;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override {
    // The base runs first and its -1 is passed on, which makes the window's creation fail. The
    // note after it records whether the document was already attached at this point.
    if (CView::OnCreate(cs) == -1) return -1;
    Note(std::string("view create, document ") + (GetDocument() != nullptr ? "set" : "none"));
    return 0;
  }
};

class TestFrame : public CFrameWnd {
 public:
  TestFrame() { Note("frame ctor"); }
  ~TestFrame() override { Note("frame dtor"); }
  void OnShared() { Note("frame shared"); }
  void OnFrameOnly() { Note("frame only"); }
  const CommandTable* GetCommandTable() const override {
    static const CommandEntry entries[] = {
        Command<TestFrame>(kShared, &TestFrame::OnShared),
        Command<TestFrame>(kFrameOnly, &TestFrame::OnFrameOnly),
    };
    static const CommandTable table{entries, std::size(entries), CFrameWnd::GetCommandTable()};
    return &table;
  }
  CStatusBar status;
  CCeCommandBar bar;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    // Looks the view up by its pane id after the base call, to log whether that call had already
    // created it.
    Note(std::string("frame create, view ") + (GetDlgItem(AFX_IDW_PANE_FIRST) != nullptr ? "made" : "none"));
    if (Set().bars) {
      if (!bar.CreateEx(this, 0x810, 0x50008014, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR)) return -1;
      // The order sets the button indexes: the menu button comes first at 0, then the four toolbar
      // entries at 1 to 4. Both calls use resource 128 from FrameResources, which has to be
      // registered by then.
      if (!bar.InsertMenuBar(128, 65535) || !bar.LoadToolBar(128)) return -1;
      if (!status.Create(this, 0x50008200, AFX_IDW_STATUS_BAR)) return -1;
      const UINT indicator = ID_SEPARATOR;
      status.SetIndicators(&indicator, 1);
    }
    // Answered last, so that a test asking for -1 makes creation fail with the bars already in
    // place.
    return Set().createResult;
  }
};

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp(u"trov") {}
  void OnShared() { Note("app shared"); }
  void OnAppOnly() { Note("app only"); }
  const CommandTable* GetCommandTable() const override {
    static const CommandEntry entries[] = {
        Command<TestApp>(kShared, &TestApp::OnShared),
        Command<TestApp>(kAppOnly, &TestApp::OnAppOnly),
    };
    static const CommandTable table{entries, std::size(entries), CWinApp::GetCommandTable()};
    return &table;
  }
  // A single-document template of the test classes.
  void AddTestTemplate() {
    // The application takes the template over, so it isn't deleted here. This has to run before
    // ProcessShellCommand, whose file new needs a template to make its objects from.
    AddDocTemplate(
        new CSingleDocTemplate(128, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(TestView)));
  }
};

// A strip of toolbar images: one 16 x 16 cell per colour.
inline std::vector<std::uint8_t> ImageStripPng(int cells) {
  // Three cells make an image of 48 x 16, or 768 pixels.
  std::vector<std::uint32_t> px(static_cast<std::size_t>(cells) * 16 * 16, 0x336699u);
  gdi::Surface s{px.data(), cells * 16, 16, cells * 16};
  std::vector<std::uint8_t> png;
  gdi::EncodePng(s, &png);
  return png;
}

// The menu, accelerators and toolbar of resource 128.
struct FrameResources {
  FrameResources() {
    // Three cells for four toolbar entries, as the separator takes no image. The vector is filled
    // before its data pointer goes into items and mustn't be resized afterwards.
    png = ImageStripPng(3);
    items[0] = {ResKind::Menu, 128, &menu, sizeof menu};
    items[1] = {ResKind::Accel, 128, &accel, sizeof accel};
    items[2] = {ResKind::Bitmap, 128, png.data(), png.size()};
    // The size leaves out the terminating zero.
    items[3] = {ResKind::String, 128, kTitle, sizeof kTitle - 1};
    RegisterResources(items, 4);
    RegisterToolbarTemplates(toolbars, 1);
  }
  // The registrations point into this object's own members, so they are withdrawn before those go.
  // For the same reason a copy of the object would still refer to the original's arrays.
  ~FrameResources() {
    ClearResources();
    ClearToolbarTemplates();
  }
  static constexpr char kTitle[] = "Fellwayrover\n\nКарта";
  // The tree is written flat: the children of an MF_POPUP entry follow it directly, and MF_END
  // marks the last one of a level. The first popup therefore has five items, and the second, which
  // ends the bar itself, has one, id 511, which its update handler disables.
  MENUTEMPLATEITEM menuItems[8] = {
      {MF_POPUP, 0, "Меню"},
      {MF_STRING, kShared, "Общая"},
      {MF_STRING, kNoHandler, "Без обработчика"},
      {MF_STRING, kDisabled, "Выключенная"},
      {MF_STRING, kChecked, "С отметкой"},
      {MF_STRING | MF_END, 0xF100, "Системная"},
      {MF_POPUP | MF_END, 0, "Масштаб"},
      {MF_STRING | MF_END, kRangeFirst + 1, "0.1"},
  };
  MENUTEMPLATE menu{menuItems, 8};
  // Modifiers have to match exactly: N works only with Control held, and F6 only with no modifier.
  ACCEL accelEntries[3] = {
      {FVIRTKEY | FCONTROL, 'N', kShared}, {FVIRTKEY, VK_F5, kDisabled}, {FVIRTKEY, VK_F6, kFrameOnly}};
  AcceleratorTable accel{accelEntries, 3};
  // The order is that of the buttons on the bar, where the menu button shifts each index up by
  // one.
  UINT toolbarCommands[4] = {kChecked, ID_SEPARATOR, kNoHandler, kViewOnly};
  ToolbarTemplate toolbar{128, 16, 16, toolbarCommands, 4};
  ToolbarResource toolbars[1] = {{128, &toolbar}};
  std::vector<std::uint8_t> png;
  ResourceItem items[4];
};

// The fake display, the resources and a fresh event log; FWR_HOME points to
// a folder of its own for the registry.
class FwTest : public ::testing::Test {
 protected:
  // Runs before the members of a derived fixture are made, so what a TestApp logs in its
  // constructor isn't wiped. The process id in the folder's name keeps test programs running side
  // by side apart.
  FwTest() {
    Events().clear();
    Set() = Settings{};
    home_ = "/tmp/fwr-fwtest-" + std::to_string(::getpid());
    ::mkdir(home_.c_str(), 0700);
    ::setenv("FWR_HOME", home_.c_str(), 1);
    // Called after each change of FWR_HOME, here and in the destructor; keep that order.
    ResetProgramPath();
  }
  // rmdir removes only an empty folder, so the registry files go first. Their results are ignored,
  // since a test may not have written any.
  ~FwTest() override {
    ::unlink((home_ + "/registry.txt").c_str());
    ::unlink((home_ + "/registry.txt_").c_str());
    ::rmdir(home_.c_str());
    ::unsetenv("FWR_HOME");
    ResetProgramPath();
  }
  static void Pump() { wmtest::FakeDisplay::Pump(); }

  // Members are destroyed in reverse order: the resources are withdrawn while the display still
  // exists, so keep it declared first.
  wmtest::FakeDisplay display;
  FrameResources resources;
  std::string home_;
};

// A fixture whose application has made its document, frame and view (a file
// new with the test template) before each test, the event log then cleared.
class StartedAppTest : public FwTest {
 protected:
  void SetUp() override {
    app.AddTestTemplate();
    CCommandLineInfo info;
    // A default CCommandLineInfo asks for file new, which makes the document, frame and view. A
    // failed ASSERT leaves only this function, so a derived SetUp has to check HasFatalFailure
    // before it uses frame or view.
    ASSERT_TRUE(app.ProcessShellCommand(info));
    frame = dynamic_cast<TestFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    view = dynamic_cast<TestView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    Events().clear();
  }

  TestApp app;
  // Both pointers are borrowed from the application and its frame and aren't deleted here; they
  // are of no use once the frame's window is closed.
  TestFrame* frame = nullptr;
  TestView* view = nullptr;
};

}  // namespace fwtest
