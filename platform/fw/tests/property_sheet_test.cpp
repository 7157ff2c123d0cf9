// Property sheets: pages made when first shown, switched by the tabs at the
// sheet's bottom, left only when their values hold, and OK and Cancel going
// through every page that was made.
#include "platform/fw/property_sheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/fw/data_exchange.h"
#include "platform/fw/tests/fw_test_util.h"
#include "platform/text/utf.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_edit.h"

using namespace fwtest;

namespace {

constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kCheckStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;

// Each page has one number field and one check box. The title of a page's template becomes the
// label of its tab.
const DialogItemTemplate kColourItems[] = {
    {1019, "EDIT", "", kEdit, 0, 70, 10, 40, 20},
    {1021, "BUTTON", "Прозрч.", kCheckStyle, 0, 4, 40, 100, 20},
};
const DialogTemplate kColour = {"Цвет и надпись", WS_POPUP | WS_CAPTION,  0, 0, 0, 220, 180, nullptr, 0,
                                kColourItems,     std::size(kColourItems)};
const DialogItemTemplate kMainItems[] = {
    {1026, "EDIT", "", kEdit, 0, 10, 10, 60, 20},
    {1027, "BUTTON", "Отбраж.", kCheckStyle, 0, 10, 40, 100, 20},
};
const DialogTemplate kMain = {"Основные", WS_POPUP | WS_CAPTION, 0, 0, 0, 200, 150, nullptr, 0,
                              kMainItems, std::size(kMainItems)};

// A page with an integer and a check box that logs what the sheet does
// with it.
class Page : public CPropertyPage {
 public:
  // The page's template id, then the ids of its edit field and check box; the two pages differ in
  // nothing else.
  Page(UINT id, int edit, int check) : CPropertyPage(id), edit_(edit), check_(check) {}
  int number = 0;
  int flag = 0;
  bool refuseApply = false;

  BOOL OnInitDialog() override {
    Log("init");
    return CPropertyPage::OnInitDialog();
  }
  // Runs both ways: it fills the controls from the members when the page is made and reads them
  // back when the page is left. Reading "abc" fails at the first call, 300 at the range check. The
  // check has to follow its field's exchange directly, since a failure puts the focus on the field
  // exchanged last.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, edit_, number);
    DDV_MinMaxInt(dx, number, 0, 257);
    DDX_Check(dx, check_, flag);
  }
  BOOL OnSetActive() override {
    Log("set active");
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    // The base class reads and checks the values, so it runs before the log line, which depends on
    // its answer. A message box raised by the check is therefore logged ahead of "kill active
    // refused".
    const BOOL ok = CPropertyPage::OnKillActive();
    Log(ok ? "kill active" : "kill active refused");
    return ok;
  }
  BOOL OnApply() override {
    Log("apply");
    // When refusing, the base class is not called at all, so the refusal is independent of the
    // values.
    return refuseApply ? FALSE : CPropertyPage::OnApply();
  }
  void OnOK() override { Log("ok"); }
  void OnCancel() override { Log("cancel"); }

 private:
  void Log(const char* what) { Note(std::to_string(GetTemplateId()) + " " + what); }
  int edit_;
  int check_;
};

// Takes the place of the message box: it logs the text and answers OK at once, so a failed check
// does not leave the test waiting for a user.
int RecordBox(HWND, LPCWSTR text, LPCWSTR, UINT) {
  Note("box " + Utf16ToUtf8(text));
  return IDOK;
}

// What the modal hook does while the sheet runs; its answer is the button
// to press.
std::function<int()> g_run;

// Runs the sheet's DoModal without a user. The modal hook calls g_run while the sheet is open, the
// test acts on the sheet inside it, and the button it returns ends the run. Messages and page
// events go to one log, so their order can be compared.
class PropertySheetTest : public FwTest {
 protected:
  void SetUp() override {
    RegisterResources(kResources, std::size(kResources));
    previousBox_ = SetMessageBoxHook(RecordBox);
    // The hook's lambda captures nothing, so the test's own steps reach it through the global
    // g_run. With none set, the sheet is cancelled.
    SetModalDialogHook([](CDialog*, UINT) { return g_run ? g_run() : static_cast<int>(IDCANCEL); });
    // The order of adding gives the indexes: `colour` is page 0 and `main` page 1.
    sheet.AddPage(&colour);
    sheet.AddPage(&main);
  }
  void TearDown() override {
    SetModalDialogHook(nullptr);
    SetMessageBoxHook(previousBox_);
    // The stored function captures the fixture, which is about to be destroyed, so it must not
    // outlive the test.
    g_run = nullptr;
  }

  void TapTab(int index) {
    RECT r{};
    ASSERT_TRUE(sheet.GetTabControl()->GetItemRect(index, &r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    sheet.GetTabControl()->ClientToScreen(&p);
    wm::InjectPointer(WM_LBUTTONDOWN, p.x, p.y);
    wm::InjectPointer(WM_LBUTTONUP, p.x, p.y);
    Pump();
  }
  static void Type(CWnd& page, int id, const char16_t* text) { ::SetDlgItemTextW(page.m_hWnd, id, text); }
  // A page has no window until it is first shown, so the handle is tested before asking whether it
  // is visible.
  static bool Shown(const CWnd& page) { return page.m_hWnd != nullptr && ::IsWindowVisible(page.m_hWnd); }

  const ResourceItem kResources[2] = {{ResKind::Dialog, 142, &kColour, sizeof kColour},
                                      {ResKind::Dialog, 145, &kMain, sizeof kMain}};
  Page colour{142, 1019, 1021};
  Page main{145, 1026, 1027};
  // Declared after the pages it points to, so it is destroyed before them.
  CPropertySheet sheet{u"Слой"};
  MessageBoxHook previousBox_ = nullptr;
};

TEST_F(PropertySheetTest, SecondPageIsMadeWhenFirstShownAndOkCollectsBoth) {
  colour.number = 3;
  main.number = 10;
  main.flag = 1;
  g_run = [this] {
    // One tab per page, at the bottom, below the pages.
    CTabCtrl* tab = sheet.GetTabControl();
    EXPECT_EQ(tab->GetItemCount(), 2);
    TCITEMW item{};
    WCHAR text[32] = {};
    // The caller supplies the buffer for the text; the mask says which member is wanted and
    // cchTextMax limits how much is written.
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 32;
    tab->GetItem(1, &item);
    EXPECT_EQ(std::u16string(text), u"Основные");
    EXPECT_NE(tab->GetStyle() & TCS_BOTTOM, 0u);
    EXPECT_TRUE(Shown(colour));
    // The second page has no window yet; the tap further down creates it.
    EXPECT_EQ(main.m_hWnd, nullptr);
    EXPECT_EQ(sheet.GetActivePage(), &colour);
    EXPECT_EQ(ctl::WindowText(::GetDlgItem(colour.m_hWnd, 1019)), u"3");
    // The focus starts on the page's first field.
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(colour.m_hWnd, 1019));
    RECT page{};
    RECT tabItem{};
    colour.GetWindowRect(&page);
    tab->GetItemRect(0, &tabItem);
    tab->ClientToScreen(&tabItem);
    EXPECT_GE(tabItem.top, page.bottom);

    // Changed in the control alone; the member `number` follows when the tap on the other tab
    // makes the sheet leave this page.
    Type(colour, 1019, u"7");
    TapTab(1);
    EXPECT_EQ(sheet.GetActivePage(), &main);
    EXPECT_EQ(tab->GetCurSel(), 1);
    EXPECT_TRUE(Shown(main));
    EXPECT_FALSE(Shown(colour));
    EXPECT_EQ(ctl::WindowText(::GetDlgItem(main.m_hWnd, 1026)), u"10");
    // The page lies in the tab control's display area.
    RECT area{};
    tab->GetClientRect(&area);
    // With FALSE the rectangle of the whole control is reduced to the area left for a page,
    // without the row of tabs.
    tab->AdjustRect(FALSE, &area);
    tab->ClientToScreen(&area);
    main.GetWindowRect(&page);
    EXPECT_EQ(page.left, area.left);
    EXPECT_EQ(page.top, area.top);
    // 257 is the upper limit itself and must be accepted.
    Type(main, 1026, u"257");
    ::SendDlgItemMessageW(main.m_hWnd, 1027, BM_SETCHECK, BST_UNCHECKED, 0);
    return static_cast<int>(IDOK);
  };
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(colour.number, 7);
  EXPECT_EQ(main.number, 257);
  EXPECT_EQ(main.flag, 0);
  // The first page is left before the second is made. On OK only the active page is checked again,
  // as the other was checked when it was left; then each page in turn gets its apply followed by
  // its ok.
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"142 init", "142 set active", "142 kill active", "145 init", "145 set active",
                                      "145 kill active", "142 apply", "142 ok", "145 apply", "145 ok"}));
  // The windows are gone, but the page objects keep the values collected from them.
  EXPECT_EQ(sheet.m_hWnd, nullptr);
  EXPECT_EQ(colour.m_hWnd, nullptr);
  EXPECT_EQ(main.m_hWnd, nullptr);
}

TEST_F(PropertySheetTest, PageWhoseValuesFailKeepsTheSheetOnIt) {
  g_run = [this] {
    // Not a number, so the exchange fails, the tap is refused, and the second page is not even
    // made.
    Type(colour, 1019, u"abc");
    TapTab(1);
    EXPECT_EQ(sheet.GetActivePage(), &colour);
    EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), 0);
    EXPECT_EQ(main.m_hWnd, nullptr);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(colour.m_hWnd, 1019));
    // Nor may the program switch, nor OK close.
    EXPECT_FALSE(sheet.SetActivePage(1));
    Type(colour, 1019, u"300");
    // 300 is a number but lies outside 0 to 257, so OK is stopped by the range check, with a
    // different message.
    sheet.PressButton(IDOK);
    EXPECT_FALSE(sheet.IsEnded());
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(colour.m_hWnd, 1019));
    // Corrected, the other page opens.
    Type(colour, 1019, u"12");
    TapTab(1);
    EXPECT_EQ(sheet.GetActivePage(), &main);
    return static_cast<int>(IDOK);
  };
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(colour.number, 12);
  // Three attempts to leave give three boxes, each followed by its refusal: the tap and
  // SetActivePage with "abc", then OK with 300. The fourth attempt, with 12, goes through.
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "142 init", "142 set active", "box Введите целое число.", "142 kill active refused",
                          "box Введите целое число.", "142 kill active refused", "box Введите целое число от 0 до 257.",
                          "142 kill active refused", "142 kill active", "145 init", "145 set active", "145 kill active",
                          "142 apply", "142 ok", "145 apply", "145 ok"}));
}

TEST_F(PropertySheetTest, AFailingApplyShowsItsPageAndKeepsTheSheetOpen) {
  colour.refuseApply = true;
  g_run = [this] {
    // Makes the second page active, so that the refusal comes from a page that is not on show.
    TapTab(1);
    sheet.PressButton(IDOK);
    EXPECT_FALSE(sheet.IsEnded());
    EXPECT_EQ(sheet.GetActivePage(), &colour);
    EXPECT_TRUE(Shown(colour));
    EXPECT_FALSE(Shown(main));
    // Lifts the refusal, or the OK returned next would be stopped as well.
    colour.refuseApply = false;
    return static_cast<int>(IDOK);
  };
  EXPECT_EQ(sheet.DoModal(), IDOK);
}

TEST_F(PropertySheetTest, CancelGoesToThePagesThatWereMadeAndCollectsNothing) {
  colour.number = 3;
  g_run = [this] {
    Type(colour, 1019, u"99");
    return static_cast<int>(IDCANCEL);
  };
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(colour.number, 3);
  // The log has no "kill active" or "apply", so the typed 99 is never read. Page 145 gets no
  // cancel because it was never made.
  EXPECT_EQ(Events(), (std::vector<std::string>{"142 init", "142 set active", "142 cancel"}));
}

TEST_F(PropertySheetTest, StartsOnTheChosenPageAndRunsAgain) {
  // Before the run, this chooses the page to start on. There are two pages, so index 2 is out of
  // range and leaves the choice alone.
  EXPECT_TRUE(sheet.SetActivePage(&main));
  EXPECT_FALSE(sheet.SetActivePage(2));
  EXPECT_EQ(sheet.GetActivePage(), &main);
  g_run = [this] {
    EXPECT_EQ(colour.m_hWnd, nullptr);
    EXPECT_TRUE(Shown(main));
    EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), 1);
    // The program switches as a tap would.
    EXPECT_TRUE(sheet.SetActivePage(0));
    EXPECT_TRUE(Shown(colour));
    EXPECT_FALSE(Shown(main));
    EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), 0);
    return static_cast<int>(IDOK);
  };
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // A second run makes its pages again.
  Events().clear();
  g_run = [] { return static_cast<int>(IDCANCEL); };
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  // The first run ended on page 0, yet the second starts on 145 again: the page chosen before
  // running is kept, and switching during a run does not replace it.
  EXPECT_EQ(Events(), (std::vector<std::string>{"145 init", "145 set active", "145 cancel"}));
}

TEST_F(PropertySheetTest, EnterInAPageFieldPressesTheSheetsOkAndEscapeCancels) {
  struct Case {
    UINT key;
    INT_PTR result;
    // Enter collects the typed 42. Escape collects nothing, so the number stays at the 0 set at
    // the top of the loop.
    int number;
  } cases[] = {{VK_RETURN, IDOK, 42}, {VK_ESCAPE, IDCANCEL, 0}};
  for (const Case& c : cases) {
    colour.number = 0;
    // Static so that the captureless lambda below can read it; it is set anew for each case.
    static UINT key = 0;
    key = c.key;
    // Typed into the page's field, then the key, in the sheet's own loop.
    display.actions.push_back([this] { Type(colour, 1019, u"42"); });
    display.actions.push_back([] {
      wm::InjectKey(key, true);
      wm::InjectKey(key, false);
    });
    // An answer of -1 presses no button and leaves the sheet to run its own message loop, where
    // the queued actions are carried out.
    g_run = [] { return -1; };
    EXPECT_EQ(sheet.DoModal(), c.result) << c.key;
    EXPECT_EQ(colour.number, c.number) << c.key;
    EXPECT_EQ(display.stalls, 0);
  }
}

TEST_F(PropertySheetTest, TabOrderRunsThroughTheShownPageAndTheSheetsControls) {
  g_run = [this] {
    // Going to the second page and back makes it exist while hidden, so the test also shows that
    // its fields are skipped.
    TapTab(1);
    TapTab(0);
    HWND tab = sheet.GetTabControl()->m_hWnd;
    const std::vector<HWND> expected = {::GetDlgItem(colour.m_hWnd, 1021), ::GetDlgItem(sheet.m_hWnd, IDOK),
                                        ::GetDlgItem(sheet.m_hWnd, IDCANCEL), tab, ::GetDlgItem(colour.m_hWnd, 1019)};
    ::SetFocus(::GetDlgItem(colour.m_hWnd, 1019));
    std::vector<HWND> order;
    // Starting from the edit field, five steps pass the check box, OK, Cancel and the tabs and
    // come back to the field. One step back from there must then land on the tabs.
    for (std::size_t i = 0; i < expected.size(); ++i) {
      sheet.NextDlgCtrl();
      order.push_back(::GetFocus());
    }
    EXPECT_EQ(order, expected);
    sheet.PrevDlgCtrl();
    EXPECT_EQ(::GetFocus(), tab);
    return static_cast<int>(IDCANCEL);
  };
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(PropertySheetTest, SheetWithoutItsPagesTemplatesIsNotMade) {
  CPropertySheet empty(u"Пусто");
  EXPECT_EQ(empty.DoModal(), -1);
  // No template is registered under 4711. Although this page is second and would not be shown at
  // first, the sheet refuses to open, and the good first page is left without a window too.
  Page lost(4711, 1, 2);
  CPropertySheet broken(u"Слой");
  broken.AddPage(&colour);
  broken.AddPage(&lost);
  EXPECT_EQ(broken.DoModal(), -1);
  EXPECT_EQ(broken.m_hWnd, nullptr);
  EXPECT_EQ(colour.m_hWnd, nullptr);
}

}  // namespace
