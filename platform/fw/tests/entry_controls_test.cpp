// The edit, combo box, up-down and track bar wrappers: made by a dialog
// template by class name, bound with DDX_Control and worked by pen and keys,
// their notifications reaching the dialog; and the wrappers' own
// arguments (ranges, buffers, scrolling) on controls they create.
#include <gtest/gtest.h>

#include <string>

#include "platform/fw/data_exchange.h"
#include "platform/fw/combo_box.h"
#include "platform/fw/dialog.h"
#include "platform/fw/edit_ctrl.h"
#include "platform/fw/slider_ctrl.h"
#include "platform/fw/spin_button_ctrl.h"
#include "platform/fw/tests/fw_test_util.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_common.h"

using namespace fwtest;

namespace {

// These ids link the template items, the DDX_Control calls and the command table, so a control
// added to the dialog has to use the same id in each.
constexpr int kSlider = 1010;
constexpr int kValue = 1013;
constexpr int kSets = 1034;
constexpr int kWidth = 1288;
constexpr int kSpin = 1289;

// The order counts: UDS_AUTOBUDDY makes the control just before the up-down its buddy, so kSpin
// has to stay right after kWidth. UDS_ALIGNRIGHT then sets the 12 wide arrows inside the edit's
// right edge and takes that width from the edit. ES_NUMBER on kValue is what drops a typed letter.
const DialogItemTemplate kItems[] = {
    {kSlider, "msctls_trackbar32", "", WS_VISIBLE | WS_TABSTOP | TBS_AUTOTICKS, 0, 4, 4, 170, 28},
    {kValue, "EDIT", "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, 0, 180, 8, 40, 20},
    {kSets, "COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 4, 40, 120, 100},
    {kWidth, "EDIT", "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 4, 80, 60, 20},
    {kSpin, "msctls_updown32", "",
     WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0, 0, 12,
     20},
    {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 150, 110, 60, 24},
};
const DialogTemplate kTemplate = {"Настройка", WS_POPUP | WS_CAPTION, 0, 0, 0, 231, 150, nullptr, 0, kItems,
                                  std::size(kItems)};

// Widening char by char is enough here, since std::to_string of an int gives only ASCII digits and
// perhaps a minus sign.
std::u16string Number(int v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// A settings dialog in the way the system's are written: the controls bound
// in DoDataExchange and filled in OnInitDialog; the slider and its edit keep
// each other up to date; the combo box's choice is taken as it changes.
class Settings : public CDialog {
 public:
  // 143 has to match the id under which the fixture registers kTemplate.
  Settings() : CDialog(143) {}
  CSliderCtrl slider;
  CEdit value;
  CComboBox sets;
  CEdit width;
  CSpinButtonCtrl spin;
  // Counts OnHScroll calls, which tells a move by the pen from one made by SetPos: the typing test
  // expects it to stay 0.
  int scrolls = 0;
  // The item data of the chosen entry, not its index: picking the third one stores 204.
  DWORD_PTR chosen = 0;
  int selChanges = 0;

  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, kSlider, slider);
    DDX_Control(dx, kValue, value);
    DDX_Control(dx, kSets, sets);
    DDX_Control(dx, kWidth, width);
    DDX_Control(dx, kSpin, spin);
  }
  BOOL OnInitDialog() override {
    // The base call comes first because it binds the wrappers through DoDataExchange; the calls
    // below need their windows.
    CDialog::OnInitDialog();
    slider.SetRange(0, 255);
    slider.SetLineSize(1);
    slider.SetPageSize(5);
    slider.SetPos(153);
    value.SetWindowText(Number(153).c_str());
    const char16_t* names[] = {u"Системный", u"Арабский", u"Киррилица"};
    const DWORD_PTR values[] = {1, 178, 204};
    // The data is attached at the index AddString returns, so each value stays with its name even
    // if the list were sorted.
    for (int i = 0; i < 3; ++i) sets.SetItemData(sets.AddString(names[i]), values[i]);
    sets.SetCurSel(0);
    // The template's auto-buddy style has already paired these two, so this is a repeat on
    // purpose; the first test measures that the edit isn't narrowed twice. The range is set before
    // the position, so that 1 is judged against 1 to 255, and UDS_SETBUDDYINT then writes "1" into
    // the edit.
    spin.SetBuddy(&width);
    spin.SetRange32(1, 255);
    spin.SetPos32(1);
    return TRUE;
  }
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override {
    (void)code;
    (void)pos;
    (void)bar;
    ++scrolls;
    // The position is asked of the slider and not taken from pos, which a track bar fills in only
    // for the thumb codes; at the end of a drag it carries no position.
    value.SetWindowText(Number(slider.GetPos()).c_str());
  }
  void OnValueChanged() {
    CString text;
    value.GetWindowText(text);
    // The slider does the limiting: "300" sets it to 255 while the edit keeps its text, and empty
    // text counts as 0. SetPos doesn't come back through OnHScroll, so the edit isn't rewritten
    // while the user types.
    slider.SetPos(_wtoi(text.GetString()));
  }
  void OnSetChanged() {
    ++selChanges;
    chosen = sets.GetItemData(sets.GetCurSel());
  }
  const CommandTable* GetCommandTable() const override {
    static const CommandEntry entries[] = {
        ControlNotify<Settings>(kValue, EN_CHANGE, &Settings::OnValueChanged),
        ControlNotify<Settings>(kSets, CBN_SELCHANGE, &Settings::OnSetChanged),
    };
    // Both arrays are static because the dialog hands out a pointer to them. The last member links
    // to the base class's table, where commands not listed here are looked up.
    static const CommandTable table{entries, std::size(entries), CDialog::GetCommandTable()};
    return &table;
  }
};

class EntryControlsTest : public FwTest {
 protected:
  void SetUp() override {
    // Create finds the template by its id, so the resources have to be registered before it.
    RegisterResources(kResources, std::size(kResources));
    ASSERT_TRUE(dialog.Create(143));
    dialog.ShowWindow(SW_SHOW);
    Pump();
  }
  // Down and up are pumped separately, so the control has dealt with the press before the release
  // comes. The clock then moves on by 1000, which keeps a second tap on the same spot, as in the
  // spin test, from counting as a double click.
  void Tap(POINT screen) {
    wm::InjectPointer(WM_LBUTTONDOWN, screen.x, screen.y);
    Pump();
    wm::InjectPointer(WM_LBUTTONUP, screen.x, screen.y);
    Pump();
    display.now += 1000;
  }
  static std::u16string Text(const CWnd& w) { return ctl::WindowText(w.m_hWnd); }

  const ResourceItem kResources[1] = {{ResKind::Dialog, 143, &kTemplate, sizeof kTemplate}};
  // Settings is the dialog class above, which hides fwtest::Settings of the test helpers. Declared
  // after kResources, the dialog is destroyed first, while its template entry still exists.
  Settings dialog;
};

TEST_F(EntryControlsTest, TemplateMakesEachControlByItsClassName) {
  struct Case {
    int id;
    const char16_t* cls;
    HWND bound;
  } cases[] = {{kSlider, u"msctls_trackbar32", dialog.slider.m_hWnd},
               {kValue, u"EDIT", dialog.value.m_hWnd},
               {kSets, u"COMBOBOX", dialog.sets.m_hWnd},
               {kSpin, u"msctls_updown32", dialog.spin.m_hWnd}};
  for (const Case& c : cases) {
    HWND h = ::GetDlgItem(dialog.m_hWnd, c.id);
    ASSERT_NE(h, nullptr) << c.id;
    EXPECT_EQ(h, c.bound) << c.id;
    WCHAR name[32] = {};
    GetClassNameW(h, name, 32);
    EXPECT_EQ(std::u16string(name), c.cls) << c.id;
  }
  EXPECT_EQ(dialog.slider.GetPos(), 153);
  EXPECT_EQ(Text(dialog.width), u"1");
  EXPECT_EQ(Text(dialog.sets), u"Системный");
  // Bound again to the buddy it already has, the up-down leaves it as the
  // template placed it: narrowed once.
  RECT r{};
  dialog.width.GetWindowRect(&r);
  EXPECT_EQ(r.right - r.left, 60 - 12);
  EXPECT_EQ(dialog.spin.GetBuddy()->m_hWnd, dialog.width.m_hWnd);
}

TEST_F(EntryControlsTest, DraggedSliderShowsItsValueInTheEdit) {
  RECT thumb{};
  dialog.slider.GetThumbRect(&thumb);
  // The thumb's rectangle is in client coordinates, while the pointer is injected in screen ones,
  // hence the conversion below.
  POINT p{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  dialog.slider.ClientToScreen(&p);
  // Each handled before the next comes, as the pen's moves come.
  for (UINT msg : {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}) {
    // 300 to the right lies beyond the end of the 170 wide slider, so the drag stops at the
    // range's upper end, 255, whatever the exact scale.
    wm::InjectPointer(msg, msg == WM_LBUTTONDOWN ? p.x : p.x + 300, p.y);
    Pump();
  }
  EXPECT_EQ(dialog.slider.GetPos(), 255);
  EXPECT_EQ(Text(dialog.value), u"255");
  EXPECT_EQ(dialog.scrolls, 3);  // track, position, end
}

TEST_F(EntryControlsTest, TypedValueMovesTheSliderWithinItsRange) {
  dialog.value.SetFocus();
  dialog.value.SetSel(0, -1);
  // With all the text selected, the first digit replaces "153". The x is refused, and the slider
  // follows each accepted digit: 3, then 30, then 300 held at 255.
  for (char16_t ch : std::u16string(u"3x00")) wm::InjectChar(ch);
  Pump();
  EXPECT_EQ(Text(dialog.value), u"300");
  EXPECT_EQ(dialog.slider.GetPos(), 255);
  EXPECT_EQ(dialog.scrolls, 0);
}

TEST_F(EntryControlsTest, ChoiceInTheDroppedListReachesTheDialog) {
  RECT field{};
  dialog.sets.GetWindowRect(&field);
  Tap(POINT{field.left + 10, (field.top + field.bottom) / 2});
  ASSERT_TRUE(dialog.sets.GetDroppedState());
  RECT drop{};
  dialog.sets.GetDroppedControlRect(&drop);
  const int h = dialog.sets.GetItemHeight(0);
  // Aims at the middle of the third row: 1 for the list's border, two whole rows, then half a row.
  // With rows 16 high that is 1 + 32 + 8 = 41 below the top.
  Tap(POINT{drop.left + 10, drop.top + 1 + 2 * h + h / 2});
  EXPECT_FALSE(dialog.sets.GetDroppedState());
  EXPECT_EQ(dialog.selChanges, 1);
  EXPECT_EQ(dialog.chosen, 204u);
  CString text;
  dialog.sets.GetLBText(dialog.sets.GetCurSel(), text);
  EXPECT_EQ(std::u16string(text.GetString()), u"Киррилица");
  // -1 starts the search before the first item. The match ignores case, so the lower-case word
  // finds item 1.
  EXPECT_EQ(dialog.sets.FindStringExact(-1, u"арабский"), 1);
}

TEST_F(EntryControlsTest, SpinArrowsAndKeysStepTheBuddy) {
  RECT r{};
  dialog.spin.GetWindowRect(&r);
  // 3 below the top edge is in the upper arrow, which counts up: two taps take 1 to 3.
  Tap(POINT{(r.left + r.right) / 2, r.top + 3});
  Tap(POINT{(r.left + r.right) / 2, r.top + 3});
  EXPECT_EQ(Text(dialog.width), u"3");
  EXPECT_EQ(dialog.spin.GetPos32(), 3);
  dialog.width.SetFocus();
  // The key goes to the edit, which has the focus; UDS_ARROWKEYS lets the up-down take it from
  // there and step 3 back to 2.
  wm::InjectKey(VK_DOWN, true);
  wm::InjectKey(VK_DOWN, false);
  Pump();
  EXPECT_EQ(Text(dialog.width), u"2");
  int lower = 0;
  int upper = 0;
  dialog.spin.GetRange32(lower, upper);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 255);
}

class WrapperTest : public FwTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RegisterControlClasses());
    parent.Attach(rec.Top(0, 26, 240, 268));
    Pump();
  }
  // The window was made by the recorder, so the wrapper lets go of it before its own destructor
  // runs.
  void TearDown() override { parent.Detach(); }
  wmtest::Recorder rec;
  CWnd parent;
};

TEST_F(WrapperTest, EditWrappersPassTheirArgumentsOn) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 70, 32), &parent, 5));
  const std::u16string lots(60, u'w');
  edit.SetWindowText(lots.c_str());
  // SetSel scrolls the caret into view unless told not to.
  edit.SetSel(60, 60, TRUE);
  // For a single-line edit this is the index of the first visible character, so it shows sideways
  // scrolling: 0 until the caret at 60 is brought into view.
  EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
  edit.SetSel(60, 60);
  EXPECT_GT(edit.GetFirstVisibleLine(), 0);
  // The one-argument form takes both ends packed, start in the low word and end in the high word.
  edit.SetSel(MAKELONG(2, 5));
  int start = 0;
  int end = 0;
  edit.GetSel(start, end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 5);
  edit.ReplaceSel(u"[]", TRUE);
  EXPECT_TRUE(edit.CanUndo());
  EXPECT_TRUE(edit.GetModify());
  edit.LimitText(10);
  EXPECT_EQ(edit.GetLimitText(), 10u);
  // GetLine with a size terminates when there is room, and only then.
  WCHAR buf[8];
  // The text is 60 - 3 + 2 = 59 characters by now, and the limit of 10 set above doesn't cut it.
  // Eight fill the buffer, leaving no room for a terminator, so buf can't be read as a string
  // until the next call.
  EXPECT_EQ(edit.GetLine(0, buf, 8), 8);
  edit.SetWindowText(u"abc");
  EXPECT_EQ(edit.GetLine(0, buf, 8), 3);
  EXPECT_EQ(std::u16string(buf), u"abc");
  edit.SetPasswordChar(u'#');
  EXPECT_EQ(edit.GetPasswordChar(), u'#');
  EXPECT_TRUE(edit.SetReadOnly());
  EXPECT_NE(edit.GetStyle() & ES_READONLY, 0u);
  EXPECT_EQ(edit.GetLineCount(), 1);
  EXPECT_EQ(edit.LineLength(), 3);
  const CPoint at = edit.PosFromChar(1);
  // CharFromPos packs the character index in the low word and the line in the high word, so only
  // the low word is compared.
  EXPECT_EQ(LOWORD(static_cast<DWORD>(edit.CharFromPos(at))), 1);
}

TEST_F(WrapperTest, RangeWrappersKeepTheirOrder) {
  CSpinButtonCtrl spin;
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 22, 32), &parent, 6));
  spin.SetRange(5, 300);
  int lower = 0;
  int upper = 0;
  spin.GetRange(lower, upper);
  EXPECT_EQ(lower, 5);
  EXPECT_EQ(upper, 300);
  // The packed form has the upper end in the low word and the lower end in the high word, the
  // reverse of the arguments of SetRange.
  EXPECT_EQ(spin.GetRange(), static_cast<DWORD>(MAKELONG(300, 5)));
  // SetPos answers with the position before the call, 5, while the new one is held to 300. SetBase
  // and SetBuddy below likewise return the earlier value.
  EXPECT_EQ(spin.SetPos(400), 5);
  // The high word of the result is an error flag, so it's left out of the comparison.
  EXPECT_EQ(LOWORD(static_cast<DWORD>(spin.GetPos())), 300);
  EXPECT_EQ(spin.SetBase(16), 10);
  EXPECT_EQ(spin.GetBase(), 16u);
  EXPECT_EQ(spin.SetBuddy(&parent), nullptr);

  CSliderCtrl slider;
  ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, CRect(10, 40, 210, 70), &parent, 7));
  slider.SetRange(-50, 1000, TRUE);
  int lo = 0;
  int hi = 0;
  slider.GetRange(lo, hi);
  EXPECT_EQ(lo, -50);
  EXPECT_EQ(hi, 1000);
  slider.SetPos(2000);
  EXPECT_EQ(slider.GetPos(), 1000);
  slider.SetTicFreq(105);
  // The range spans 1050, which is ten steps of 105; counting both ends gives 11 ticks.
  EXPECT_EQ(slider.GetNumTics(), 11u);
  EXPECT_EQ(slider.SetPageSize(50), 20);
  EXPECT_EQ(slider.GetPageSize(), 50);

  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 80, 150, 180), &parent, 8));
  combo.AddString(u"x");
  // Index -1 means the selection field, not a list item. The closed window's height follows it, so
  // it is 30 although the control was created 100 high, a size that includes the drop-down.
  EXPECT_EQ(combo.SetItemHeight(-1, 30), CB_OKAY);
  EXPECT_EQ(combo.GetItemHeight(-1), 30);
  RECT wr{};
  combo.GetWindowRect(&wr);
  EXPECT_EQ(wr.bottom - wr.top, 30);
  combo.ShowDropDown();
  EXPECT_TRUE(combo.GetDroppedState());
  combo.ShowDropDown(FALSE);
  // The limit holds for typing only: all six characters set next stay, as the "adef" left after
  // cutting characters 1 and 2 shows.
  EXPECT_TRUE(combo.LimitText(4));
  combo.SetWindowText(u"abcdef");
  EXPECT_TRUE(combo.SetEditSel(1, 3));
  EXPECT_EQ(combo.GetEditSel(), static_cast<DWORD>(MAKELONG(1, 3)));
  combo.Cut();
  EXPECT_EQ(ctl::WindowText(combo.m_hWnd), u"adef");
}

}  // namespace
