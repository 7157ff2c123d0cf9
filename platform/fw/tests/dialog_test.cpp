// Dialogs from templates: what the template makes, modal runs answered by
// the hook or by keys in the dialog's own loop (timers firing meanwhile),
// data exchange, colours, notifications, and modeless dialogs.
#include "platform/fw/dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fw/controls.h"
#include "platform/fw/data_exchange.h"
#include "platform/fw/tests/fw_test_util.h"
#include "platform/wm/ctl_common.h"

using namespace fwtest;

namespace {

// Builds dialogs from templates held in memory and registered under numeric ids. Modal runs are
// ended in two ways: by a hook that returns the button to press, or by a timer that injects a key
// while the dialog's own loop is running. The chooser subclass notes its handlers in a shared
// event list, so their order can be compared. Other tests create dialogs without a modal run and
// look at scaling, control binding, notifications, painting and lifetime. Owner windows are
// attached to a wrapper only for the call that needs them.
const DialogItemTemplate kChooserItems[] = {
    {1169, "LISTBOX", "", WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 0, 4, 4, 223, 80},
    {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 40, 90, 60, 24},
    {IDCANCEL, "BUTTON", "Отмена", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 130, 90, 60, 24},
    {1150, "STATIC", "Версия v 1.0", WS_VISIBLE | SS_LEFT, 0, 4, 118, 100, 16},
};
const DialogTemplate kChooser = {"Открыть карту", WS_POPUP | WS_CAPTION,   0, 0, 20, 231, 140, nullptr, 0,
                                 kChooserItems,   std::size(kChooserItems)};

const DialogItemTemplate kHintItems[] = {{1126, "STATIC", "", WS_VISIBLE | SS_LEFTNOWORDWRAP, 0, 0, 0, 216, 18}};
// Carries WS_VISIBLE, so Create alone shows it, and names its own font, where the chooser leaves
// the font null and gets the interface font.
const DialogTemplate kHint = {
    "", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 10, 10, 216, 18, "MS Sans Serif", 8, kHintItems, std::size(kHintItems)};

const DialogItemTemplate kSwatchItems[] = {{1300, "BUTTON", "", WS_VISIBLE | BS_OWNERDRAW, 0, 10, 10, 40, 20}};
const DialogTemplate kSwatch = {"", WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 50, nullptr, 0, kSwatchItems, 1};

// One control of an unknown class is enough to make the whole dialog fail.
const DialogItemTemplate kBrokenItems[] = {{5, "NoSuchClass", "", WS_VISIBLE, 0, 0, 0, 10, 10}};
const DialogTemplate kBroken = {"", WS_POPUP, 0, 0, 0, 50, 50, nullptr, 0, kBrokenItems, 1};

// The chooser as the program has it: entries filled at the start, the
// selection taken at OK.
class Chooser : public CDialog {
 public:
  explicit Chooser(CWnd* parent = nullptr) : CDialog(184, parent) {}
  std::vector<std::u16string> entries;
  int preselect = -1;
  // Three states: -2 while OnOK has not run, -1 for OK without a selection, otherwise the index
  // into entries.
  int chosen = -2;
  bool failExchange = false;
  int doubleTaps = 0;
  CListBox list;

  BOOL OnInitDialog() override {
    // The base call comes first because it runs the exchange that binds the list; before that the
    // list object has no window to add strings to.
    CDialog::OnInitDialog();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const int at = list.AddString(entries[i].c_str());
      // Each row carries the index of its entry, so OnOK finds the entry from the item data and
      // does not rely on the row's position.
      list.SetItemData(at, static_cast<LPARAM>(i));
    }
    list.SetCurSel(preselect);
    list.SetHorizontalExtent(2048);
    Note("init");
    return TRUE;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, 1169, list);
    // Fails only in the reading direction, so the dialog still opens and the refusal comes at OK.
    if (failExchange && dx->m_bSaveAndValidate) dx->Fail();
  }
  void OnOK() override {
    // The choice is read before the base call, which may end the dialog, and so it is recorded
    // even when the exchange then refuses.
    const int sel = list.GetCurSel();
    chosen = sel >= 0 ? static_cast<int>(list.GetItemData(sel)) : -1;
    Note("ok");
    CDialog::OnOK();
  }
  void OnCancel() override {
    Note("cancel");
    CDialog::OnCancel();
  }
  void OnListDoubleTap() { ++doubleTaps; }
  const CommandTable* GetCommandTable() const override {
    static const CommandEntry entries[] = {ControlNotify<Chooser>(1169, LBN_DBLCLK, &Chooser::OnListDoubleTap)};
    // Chains to the base class's table, so commands without an entry here are still handled there.
    // Both objects are static because the returned pointer is used after the call.
    static const CommandTable table{entries, std::size(entries), CDialog::GetCommandTable()};
    return &table;
  }
};

// The hook's answer and what it does first.
int g_answer = -1;
// Row the hook selects before it answers; -1 leaves the selection as the dialog made it.
int g_selectFirst = -1;
std::vector<UINT> g_asked;

// Called once the dialog is initialised, so the list is already filled and a selection can be
// made. The returned id is then pressed as a button, which runs OnOK or OnCancel as a tap would.
int Answer(CDialog* dialog, UINT id) {
  g_asked.push_back(id);
  if (g_selectFirst >= 0)
    ::SendDlgItemMessageW(dialog->m_hWnd, 1169, LB_SETCURSEL, static_cast<WPARAM>(g_selectFirst), 0);
  return g_answer;
}

class DialogTest : public FwTest {
 protected:
  void SetUp() override {
    g_answer = -1;
    g_selectFirst = -1;
    g_asked.clear();
    RegisterResources(kTemplates, std::size(kTemplates));
    owner = rec.Top(0, 26, 240, 268, WS_POPUP | WS_VISIBLE, nullptr, u"frame");
    Pump();
  }
  // The hook is global and would otherwise answer the modal runs of later tests.
  void TearDown() override { SetModalDialogHook(nullptr); }

  const ResourceItem kTemplates[4] = {{ResKind::Dialog, 184, &kChooser, sizeof kChooser},
                                      {ResKind::Dialog, 147, &kHint, sizeof kHint},
                                      {ResKind::Dialog, 200, &kSwatch, sizeof kSwatch},
                                      {ResKind::Dialog, 999, &kBroken, sizeof kBroken}};
  wmtest::Recorder rec;
  HWND owner = nullptr;
};

TEST_F(DialogTest, TemplateMakesTheWindowAndControlsScaledToTheScreen) {
  struct Case {
    int dpi;
    int scale;  // percent
  } cases[] = {{96, 100}, {192, 200}};
  for (const Case& c : cases) {
    gdi::ScreenMetrics m = gdi::GetScreenMetrics();
    m.dpiX = m.dpiY = c.dpi;
    gdi::SetScreenMetrics(m);
    CWnd parent;
    parent.Attach(owner);
    CDialog dialog(184, &parent);
    ASSERT_TRUE(dialog.Create(184, &parent));
    // The wrapper only borrows the window; detaching keeps the owner alive when the wrapper is
    // destroyed.
    parent.Detach();
    RECT client{};
    dialog.GetClientRect(&client);
    // At 192 dpi the scale is 200 percent, so the template's 231 by 140 becomes a client area of
    // 462 by 280.
    EXPECT_EQ(client.right, 231 * c.scale / 100) << c.dpi;
    EXPECT_EQ(client.bottom, 140 * c.scale / 100) << c.dpi;
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, CString(u"Открыть карту"));
    for (const DialogItemTemplate& item : kChooserItems) {
      CWnd* control = dialog.GetDlgItem(item.id);
      ASSERT_NE(control, nullptr) << item.id;
      RECT r{};
      control->GetWindowRect(&r);
      // GetWindowRect gives screen coordinates, while the template places its controls relative to
      // the client area.
      dialog.ScreenToClient(&r);
      EXPECT_EQ(r.left, item.x * c.scale / 100) << item.id;
      EXPECT_EQ(r.top, item.y * c.scale / 100) << item.id;
      EXPECT_EQ(r.right - r.left, item.cx * c.scale / 100) << item.id;
      EXPECT_NE(control->GetStyle() & WS_CHILD, 0u);
      EXPECT_EQ(control->SendMessage(WM_GETFONT), reinterpret_cast<LRESULT>(ctl::InterfaceFont())) << item.id;
    }
    // Placed from the owner's top-left.
    RECT wr{};
    dialog.GetWindowRect(&wr);
    // Only the template's offset is scaled, not the owner's position: 26 + 20 = 46 at 96 dpi and
    // 26 + 40 = 66 at 192.
    EXPECT_EQ(wr.top, 26 + 20 * c.scale / 100);
    dialog.DestroyWindow();
  }
}

TEST_F(DialogTest, TemplateFontIsMadeAtTheScreensResolution) {
  CDialog hint;
  ASSERT_TRUE(hint.Create(147));
  EXPECT_TRUE(hint.IsWindowVisible());
  HFONT f = reinterpret_cast<HFONT>(hint.GetDlgItem(1126)->SendMessage(WM_GETFONT));
  ASSERT_NE(f, nullptr);
  EXPECT_NE(f, ctl::InterfaceFont());
  LOGFONTW lf{};
  GetObjectW(f, sizeof lf, &lf);
  // 8 * 96 / 72 is 10.67, rounded to 11; the minus sign asks for that character height without the
  // internal leading.
  EXPECT_EQ(lf.lfHeight, -11);  // 8 points at 96 dpi
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"MS Sans Serif");
}

TEST_F(DialogTest, HookAnswersPressTheButtonSoTheDialogsOwnHandlersRun) {
  SetModalDialogHook(Answer);
  // The first case moves to row 1 through the hook, the second relies on the preselected row 1.
  // The third selects row 0 and then cancels, so chosen keeps its -2 because OnOK never runs.
  struct Case {
    int answer;
    int select;
    INT_PTR result;
    int chosen;
    const char* event;
  } cases[] = {
      {IDOK, 1, IDOK, 1, "ok"},
      {IDOK, -1, IDOK, 1, "ok"},  // the preselection stays
      {IDCANCEL, 0, IDCANCEL, -2, "cancel"},
  };
  for (const Case& c : cases) {
    Events().clear();
    g_answer = c.answer;
    g_selectFirst = c.select;
    Chooser dialog;
    dialog.entries = {u"Тест 1-'\\a\\config.cdf'", u"Тест 2-'\\b\\config.cdf'"};
    dialog.preselect = 1;
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.chosen, c.chosen);
    EXPECT_EQ(Events(), (std::vector<std::string>{"init", c.event}));
    // When DoModal returns the window is gone, and the bound list has let go of its handle as
    // well.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.list.m_hWnd, nullptr);
  }
  EXPECT_EQ(g_asked, (std::vector<UINT>{184, 184, 184}));
}

TEST_F(DialogTest, OkWithNoSelectionGivesMinusOne) {
  SetModalDialogHook(Answer);
  g_answer = IDOK;
  Chooser dialog;
  dialog.entries = {u"a", u"b"};
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.chosen, -1);
}

TEST_F(DialogTest, DialogThatRefusesTheAnswerIsCancelled) {
  SetModalDialogHook(Answer);
  g_answer = IDOK;
  Chooser dialog;
  dialog.failExchange = true;
  // The failed exchange keeps OK from ending the dialog. With the hook answering there is no user
  // to try again, so the run ends as a cancel instead of waiting forever.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, OwnLoopEndsOnTheKeysAndKeepsTimersFiring) {
  // Static so that the lambda below needs no capture; only then does it convert to a plain
  // callback pointer.
  static int ticks = 0;
  ticks = 0;
  // A thread timer that presses a key once it has fired three times.
  static UINT escapeAfter = VK_ESCAPE;
  auto tick = [](HWND, UINT, UINT_PTR, DWORD) {
    if (++ticks == 3) {
      wm::InjectKey(escapeAfter, true);
      wm::InjectKey(escapeAfter, false);
    }
  };
  struct Case {
    UINT key;
    INT_PTR result;
  } cases[] = {{VK_ESCAPE, IDCANCEL}, {VK_RETURN, IDOK}};
  for (const Case& c : cases) {
    ticks = 0;
    escapeAfter = c.key;
    // A timer without a window is delivered through the thread's message loop. Here that is the
    // dialog's own loop, so three ticks show that it dispatches more than dialog messages.
    const UINT_PTR id = SetTimer(nullptr, 0, 1100, tick);
    ASSERT_NE(id, 0u);
    CWnd parent;
    parent.Attach(owner);
    Chooser dialog(&parent);
    dialog.entries = {u"a"};
    const INT_PTR r = dialog.DoModal();
    parent.Detach();
    KillTimer(nullptr, id);
    EXPECT_EQ(r, c.result) << c.key;
    EXPECT_EQ(ticks, 3) << c.key;
    EXPECT_EQ(display.stalls, 0);
  }
}

TEST_F(DialogTest, OwnerIsDisabledWhileModalAndTheFocusComesBack) {
  HWND view = rec.Child(owner, 59648, 0, 0, 240, 200);
  // Gives the run a focus to return to, in a child of the owner and not in the owner itself.
  SetFocus(view);
  CWnd parent;
  parent.Attach(owner);
  static HWND s_owner = nullptr;
  static BOOL s_enabledDuring = TRUE;
  s_owner = owner;
  SetModalDialogHook([](CDialog*, UINT) {
    // Sampled inside the hook, because the owner is enabled again by the time DoModal returns.
    s_enabledDuring = IsWindowEnabled(s_owner);
    return static_cast<int>(IDCANCEL);
  });
  CDialog dialog(184, &parent);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  parent.Detach();
  EXPECT_FALSE(s_enabledDuring);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetFocus(), view);
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogTest, MissingOrBrokenTemplatesAreRefused) {
  CDialog none(4711);
  // -1 is neither IDOK nor IDCANCEL, so a caller can tell a dialog that never ran from one that
  // was cancelled.
  EXPECT_EQ(none.DoModal(), -1);
  EXPECT_FALSE(none.Create(4711));
  CDialog broken;
  EXPECT_FALSE(broken.Create(999));
  EXPECT_EQ(broken.m_hWnd, nullptr);
}

TEST_F(DialogTest, DataExchangeBindsControlsAndFailsOnMissingOnes) {
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(184));
  CListBox list;
  CDataExchange dx(&dialog, FALSE);
  DDX_Control(&dx, 1169, list);
  EXPECT_FALSE(dx.m_bFailed);
  ASSERT_EQ(list.m_hWnd, dialog.GetDlgItem(1169)->m_hWnd);
  EXPECT_EQ(list.AddString(u"x"), 0);
  EXPECT_EQ(list.GetCount(), 1);
  CStatic missing;
  DDX_Control(&dx, 4242, missing);
  EXPECT_TRUE(dx.m_bFailed);
  EXPECT_EQ(missing.m_hWnd, nullptr);
  // The bound control goes back to its own procedure with its object.
  HWND h = list.m_hWnd;
  // Unbinding gives up the object, not the window: the list keeps its one row and answers through
  // its own procedure.
  list.UnsubclassWindow();
  EXPECT_EQ(SendMessageW(h, LB_GETCOUNT, 0, 0), 1);
}

TEST_F(DialogTest, ControlNotificationsReachTheDialogsTable) {
  Chooser dialog;
  dialog.entries = {u"a", u"b"};
  ASSERT_TRUE(dialog.Create(184));
  dialog.ShowWindow(SW_SHOW);
  Pump();
  RECT r{};
  dialog.list.GetItemRect(0, &r);
  // The middle of the first row in the list's client coordinates, turned into screen coordinates,
  // which the injected pointer takes.
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  dialog.list.ClientToScreen(&p);
  // Two taps on the same point make one double tap, so the handler counts 1 and not 2.
  for (int i = 0; i < 2; ++i) {
    wm::InjectPointer(WM_LBUTTONDOWN, p.x, p.y);
    wm::InjectPointer(WM_LBUTTONUP, p.x, p.y);
    Pump();
  }
  EXPECT_EQ(dialog.doubleTaps, 1);
}

// An owner-drawn button that draws itself, as a colour swatch does.
class Swatch : public CButton {
 public:
  // The button's parent receives the draw request and passes it on to the object bound to the
  // control, so nothing is drawn here until DDX_Control has run.
  void DrawItem(DRAWITEMSTRUCT* dis) override {
    ++draws;
    // Copied whole, because the structure belongs to the sender and is not valid after the call.
    last = *dis;
    CDC* dc = CDC::FromHandle(dis->hDC);
    dc->FillSolidRect(&dis->rcItem, RGB(255, 0, 0));
  }
  int draws = 0;
  DRAWITEMSTRUCT last{};
};

TEST_F(DialogTest, OwnerDrawnControlsDrawThemselvesOnceBound) {
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(200));
  Swatch swatch;
  CDataExchange dx(&dialog, FALSE);
  DDX_Control(&dx, 1300, swatch);
  swatch.Invalidate();
  swatch.UpdateWindow();
  ASSERT_GE(swatch.draws, 1);
  EXPECT_EQ(swatch.last.CtlID, 1300u);
  EXPECT_EQ(swatch.last.rcItem.right, 40);
  gdi::Surface s{};
  ASSERT_TRUE(wm::GetWindowSurface(dialog.m_hWnd, &s));
  RECT r{};
  swatch.GetWindowRect(&r);
  RECT wr{};
  dialog.GetWindowRect(&wr);
  // The surface covers the whole window, so the button's place is taken relative to the window's
  // corner; 20,10 is the middle of the 40 by 20 button.
  EXPECT_EQ(wmtest::PixelAt(s, r.left - wr.left + 20, r.top - wr.top + 10), 0xFF0000u);
}

class Colored : public CDialog {
 public:
  Colored() { brush.CreateSolidBrush(RGB(0xBD, 0xBE, 0xD6)); }
  // A member, since the handle returned by OnCtlColor is used after that call and must live as
  // long as the dialog paints.
  CBrush brush;

 protected:
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) override {
    if (kind == CTLCOLOR_STATIC || kind == CTLCOLOR_DLG) {
      // Without this the text would be drawn on boxes of the DC's background colour over the
      // brush.
      dc->SetBkMode(TRANSPARENT);
      return brush;
    }
    return CDialog::OnCtlColor(dc, wnd, kind);
  }
};

TEST_F(DialogTest, ColoursOfTheDialogAndItsStaticsComeFromOnCtlColor) {
  Colored dialog;
  ASSERT_TRUE(dialog.Create(184));
  dialog.ShowWindow(SW_SHOW);
  dialog.UpdateWindow();
  Pump();
  gdi::Surface s{};
  ASSERT_TRUE(wm::GetWindowSurface(dialog.m_hWnd, &s));
  RECT wr{};
  RECT cr{};
  dialog.GetWindowRect(&wr);
  dialog.GetClientRect(&cr);
  POINT origin{0, 0};
  dialog.ClientToScreen(&origin);
  // Offset of the client area within the window, whose surface also includes the caption and
  // border.
  const int ox = origin.x - wr.left;
  const int oy = origin.y - wr.top;
  // Beside the controls, and inside the static right of its text.
  EXPECT_EQ(wmtest::PixelAt(s, ox + 220, oy + 130), 0xBDBED6u);
  // The static spans x 4 to 104 and y 118 to 134, so this point lies inside it near its right
  // edge.
  EXPECT_EQ(wmtest::PixelAt(s, ox + 100, oy + 130), 0xBDBED6u);
}

TEST_F(DialogTest, ModelessDialogHidesOnEndAndGoesWithItsObject) {
  HWND h = nullptr;
  {
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(147));
    h = dialog.m_hWnd;
    EXPECT_TRUE(IsWindowVisible(h));
    // Outside a modal run, ending only records the result and hides the window. The handle stays
    // valid until the object leaves its scope.
    dialog.PressButton(IDCANCEL);
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.GetResult(), IDCANCEL);
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_TRUE(IsWindow(h));
  }
  EXPECT_FALSE(IsWindow(h));
}

}  // namespace
