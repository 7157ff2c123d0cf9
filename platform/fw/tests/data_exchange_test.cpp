// Dialog data exchange: members shown in their controls when the dialog
// opens and read back on OK, numbers in the C locale, and text that is no
// number or a number out of range keeping the dialog open with a message
// and the focus on the field.
#include "platform/fw/data_exchange.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "platform/fw/dialog.h"
#include "platform/fw/tests/fw_test_util.h"
#include "platform/text/utf.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_combobox.h"
#include "platform/wm/ctl_edit.h"

using namespace fwtest;

namespace {

// Exercises the transfer between a dialog's members and its controls in both directions. The test
// dialog lists one exchange call per member; UpdateData(FALSE) runs that list to fill the
// controls, and UpdateData(TRUE) runs it to read them back. The list stops taking effect at the
// first failure, so members further down keep their values. Message boxes go to a hook that
// records them in a shared vector, which the tests clear before each case they count.
enum : int {
  kInt = 1001,
  kUint = 1002,
  kDouble = 1003,
  kString = 1004,
  kBuffer = 1005,
  kLong = 1006,
  kCheck = 1007,
  kRadio = 1010,  // 1010..1012, a group box inside the group
  kAfterGroup = 1014,
  kCombo = 1020,
};

constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kRadioStyle = WS_VISIBLE | BS_AUTORADIOBUTTON;
// The order of the items defines the radio group: it runs from the button with WS_GROUP to the
// next item with WS_GROUP. So 1010, 1011 and 1012 belong together although the group box 1013
// stands between the last two, and 1014 begins the next group.
const DialogItemTemplate kItems[] = {
    {kInt, "EDIT", "", kEdit, 0, 4, 4, 60, 20},
    {kUint, "EDIT", "", kEdit, 0, 70, 4, 80, 20},
    {kDouble, "EDIT", "", kEdit, 0, 4, 28, 100, 20},
    {kString, "EDIT", "", kEdit, 0, 110, 28, 100, 20},
    {kBuffer, "EDIT", "", kEdit, 0, 4, 52, 100, 20},
    {kLong, "EDIT", "", kEdit, 0, 110, 52, 100, 20},
    {kCheck, "BUTTON", "Отбраж.", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 76, 80, 20},
    {kRadio, "BUTTON", "Один", kRadioStyle | WS_GROUP | WS_TABSTOP, 0, 4, 100, 60, 20},
    {1011, "BUTTON", "Два", kRadioStyle, 0, 70, 100, 60, 20},
    {1013, "BUTTON", "Рамка", WS_VISIBLE | BS_GROUPBOX, 0, 0, 96, 230, 50},
    {1012, "BUTTON", "Три", kRadioStyle, 0, 140, 100, 60, 20},
    {kAfterGroup, "BUTTON", "Другая", kRadioStyle | WS_GROUP, 0, 4, 124, 60, 20},
    {kCombo, "COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 4, 150, 120, 80},
    {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 40, 240, 60, 24},
    {IDCANCEL, "BUTTON", "Отмена", WS_VISIBLE | WS_TABSTOP, 0, 130, 240, 60, 24},
};
const DialogTemplate kTemplate = {"Настройка слоя", WS_POPUP | WS_CAPTION, 0, 0, 0, 236, 270, nullptr, 0,
                                  kItems,           std::size(kItems)};
constexpr UINT kTemplateId = 154;

// A dialog with one member of each kind; the thresholds' range is checked
// when asked.
class Exchange : public CDialog {
 public:
  Exchange() : CDialog(kTemplateId) {}
  int number = 0;
  UINT count = 0;
  double factor = 0;
  CString name;
  // Room for seven characters and the terminator.
  WCHAR buffer[8] = {};
  long wide = 0;
  int shown = 0;
  // Zero-based place of the checked button within its group, -1 for none; fill uses -1 in the same
  // way for the combo box.
  int radio = -1;
  int fill = -1;
  bool checkRange = false;

  BOOL OnInitDialog() override {
    // The entries go in before the base call, because that call runs the first exchange and a
    // selection can only be set on an entry that already exists.
    for (const char16_t* text : {u"Отменена", u"Сплошная", u"Вода"}) {
      SendDlgItemMessageW(m_hWnd, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    return CDialog::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kInt, number);
    // The check takes a value but no control id, so it has to follow its own field's transfer
    // directly: a refusal puts the focus on the field exchanged last. The member already holds the
    // refused number by then.
    if (checkRange) DDV_MinMaxInt(dx, number, 0, 257);
    DDX_Text(dx, kUint, count);
    DDX_Text(dx, kDouble, factor);
    DDX_Text(dx, kString, name);
    DDX_Text(dx, kBuffer, buffer, static_cast<int>(std::size(buffer)));
    DDX_Text(dx, kLong, wide);
    DDX_Check(dx, kCheck, shown);
    DDX_Radio(dx, kRadio, radio);
    DDX_CBIndex(dx, kCombo, fill);
  }
};

struct Box {
  std::u16string text;
  std::u16string caption;
  UINT type;
};
std::vector<Box> g_boxes;

// Answers as if the user had pressed OK, so a refusal never blocks the test waiting for input.
int RecordBox(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
  g_boxes.push_back({text, caption, type});
  return IDOK;
}

class DataExchangeTest : public FwTest {
 protected:
  void SetUp() override {
    g_boxes.clear();
    RegisterResources(kResources, std::size(kResources));
    // The hook is global, so the one in place before is kept here and put back in TearDown.
    previousHook_ = SetMessageBoxHook(RecordBox);
  }
  void TearDown() override { SetMessageBoxHook(previousHook_); }

  // The dialog made (its controls filled from the members) and shown.
  void Open() {
    ASSERT_TRUE(dialog.Create(kTemplateId));
    dialog.ShowWindow(SW_SHOW);
    Pump();
  }
  std::u16string Text(int id) const { return ctl::WindowText(::GetDlgItem(dialog.m_hWnd, id)); }
  void Type(int id, const char16_t* text) { ::SetDlgItemTextW(dialog.m_hWnd, id, text); }
  LRESULT Send(int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessageW(dialog.m_hWnd, id, msg, wParam, lParam);
  }
  std::vector<int> RadioChecks() {
    std::vector<int> out;
    // The cast gives the braced list a single element type, without which the loop could not
    // deduce one. The result holds the three buttons of the group, then the one outside it.
    for (int id : {1010, 1011, 1012, static_cast<int>(kAfterGroup)}) out.push_back(static_cast<int>(Send(id, BM_GETCHECK)));
    return out;
  }

  // Members are destroyed in reverse order, so the dialog goes before the application object, and
  // this table outlives both.
  const ResourceItem kResources[1] = {{ResKind::Dialog, kTemplateId, &kTemplate, sizeof kTemplate}};
  TestApp app;
  Exchange dialog;
  MessageBoxHook previousHook_ = nullptr;
};

TEST_F(DataExchangeTest, MembersShowInTheirControlsAndComeBackFromThem) {
  dialog.number = -12;
  // Above the largest int, 2147483647, so a signed conversion would show a negative number.
  dialog.count = 4000000000u;
  dialog.factor = 0.1;
  dialog.name = u"Парк";
  // copy writes no terminator; the text ends because the rest of the buffer was zeroed at its
  // definition.
  std::u16string(u"abc").copy(dialog.buffer, 3);
  dialog.wide = -2147483647L;
  dialog.shown = 1;
  dialog.radio = 2;
  dialog.fill = 1;
  Open();
  EXPECT_EQ(Text(kInt), u"-12");
  EXPECT_EQ(Text(kUint), u"4000000000");
  EXPECT_EQ(Text(kDouble), u"0.1");
  EXPECT_EQ(Text(kString), u"Парк");
  EXPECT_EQ(Text(kBuffer), u"abc");
  // Filling the control also limits typing to what the buffer can take back: 8 units less the
  // terminator.
  EXPECT_EQ(Send(kBuffer, EM_GETLIMITTEXT), 7);
  EXPECT_EQ(Text(kLong), u"-2147483647");
  EXPECT_EQ(Send(kCheck, BM_GETCHECK), BST_CHECKED);
  // The group ends at the next WS_GROUP; the group box inside is passed by.
  EXPECT_EQ(RadioChecks(), (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(Send(kCombo, CB_GETCURSEL), 1);

  // Blanks around a number, a leading plus and an exponent are all accepted; -1.5e3 reads as
  // -1500.
  Type(kInt, u" 257 ");
  Type(kUint, u"+7");
  Type(kDouble, u"-1.5e3");
  Type(kString, u"Река");
  Send(kCheck, BM_SETCHECK, BST_UNCHECKED);
  // BM_SETCHECK changes only the button it is sent to, so 1012 has to be cleared by hand. The
  // checked button 1014 lies outside the group and must not count, which leaves 1011 as index 1.
  Send(1011, BM_SETCHECK, BST_CHECKED);
  Send(1012, BM_SETCHECK, BST_UNCHECKED);
  Send(kAfterGroup, BM_SETCHECK, BST_CHECKED);
  Send(kCombo, CB_SETCURSEL, 2);
  EXPECT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.number, 257);
  EXPECT_EQ(dialog.count, 7u);
  EXPECT_EQ(dialog.factor, -1500.0);
  EXPECT_EQ(dialog.name, CString(u"Река"));
  EXPECT_EQ(dialog.shown, 0);
  EXPECT_EQ(dialog.radio, 1);
  EXPECT_EQ(dialog.fill, 2);
  EXPECT_TRUE(g_boxes.empty());

  // None chosen: -1 both ways.
  Send(1011, BM_SETCHECK, BST_UNCHECKED);
  Send(kCombo, CB_SETCURSEL, static_cast<WPARAM>(-1));
  EXPECT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.radio, -1);
  EXPECT_EQ(dialog.fill, -1);
  dialog.radio = -1;
  // Filling with -1 must clear this check, while 1014, still checked from before, stays as it is.
  Send(1010, BM_SETCHECK, BST_CHECKED);
  EXPECT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(RadioChecks(), (std::vector<int>{0, 0, 0, 1}));
}

TEST_F(DataExchangeTest, ABufferTakesAtMostItsSizeLessOne) {
  Open();
  // Opening the dialog set a limit of 7; lifting it lets the longer text into the control, so that
  // the cut seen below comes from the read. Of the ten characters the first seven are kept.
  Send(kBuffer, EM_LIMITTEXT, 0);
  Type(kBuffer, u"Маршрут 12");
  EXPECT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(std::u16string(dialog.buffer), u"Маршрут");
  // A buffer filled to its end without a terminator shows what fits.
  for (WCHAR& c : dialog.buffer) c = u'x';
  EXPECT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(Text(kBuffer), u"xxxxxxx");
}

TEST_F(DataExchangeTest, NumbersTakeOnlyTheirWholeText) {
  // The limits are tried from both sides: 2147483647 fits an int, 2147483648 does not. An unsigned
  // field refuses a minus sign even before zero. The long field keeps the 32-bit range also where
  // the type itself is wider, and 1e400 is refused because it overflows a double.
  struct Case {
    int id;
    const char16_t* text;
    bool taken;
  } cases[] = {
      {kInt, u"2147483647", true},  {kInt, u"\t-2147483648 ", true}, {kInt, u"2147483648", false},
      {kInt, u"", false},           {kInt, u"   ", false},           {kInt, u"12a", false},
      {kInt, u"0x10", false},       {kInt, u"1.5", false},           {kInt, u"- 1", false},
      {kUint, u"4294967295", true}, {kUint, u"4294967296", false},   {kUint, u"-1", false},
      {kUint, u" -0", false},       {kLong, u"-2147483648", true},   {kLong, u"2147483648", false},
      {kDouble, u"1e300", true},    {kDouble, u" .5 ", true},        {kDouble, u"1e400", false},
      {kDouble, u"nan", false},     {kDouble, u"inf", false},        {kDouble, u"1,5", false},
      {kDouble, u"", false},        {kDouble, u"2.5x", false},
  };
  Open();
  for (const Case& c : cases) {
    g_boxes.clear();
    // Every number field starts from a valid text, so only the field of the case can fail. A bad
    // text left by the previous case would stop the exchange earlier and move the focus elsewhere.
    for (int id : {kInt, kUint, kDouble, kLong}) Type(id, u"1");
    Type(c.id, c.text);
    EXPECT_EQ(dialog.UpdateData(TRUE), c.taken ? TRUE : FALSE) << c.id << " '" << Utf16ToUtf8(c.text) << "'";
    // An assertion that ends the test, since the lines below read the first box.
    ASSERT_EQ(g_boxes.size(), c.taken ? 0u : 1u) << c.id << " '" << Utf16ToUtf8(c.text) << "'";
    if (!c.taken) {
      EXPECT_EQ(g_boxes[0].text, c.id == kDouble ? u"Введите число." : u"Введите целое число.");
      EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog.m_hWnd, c.id)) << c.id;
    }
  }
}

// The C locale's decimal point, whatever the process locale says.
TEST_F(DataExchangeTest, DoublesUseTheDecimalPointUnderACommaLocale) {
  // Copied into a string because later setlocale calls may overwrite the text the returned pointer
  // refers to.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  const char* names[] = {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "de_DE.utf8"};
  const char* set = nullptr;
  for (const char* n : names) {
    if (std::setlocale(LC_NUMERIC, n) != nullptr) {
      set = n;
      break;
    }
  }
  if (set == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
  const std::string point = std::localeconv()->decimal_point;
  dialog.factor = 2.5;
  Open();
  const std::u16string shown = Text(kDouble);
  Type(kDouble, u"3.25");
  const BOOL pointTaken = dialog.UpdateData(TRUE);
  const double read = dialog.factor;
  Type(kDouble, u"3,25");
  const BOOL commaTaken = dialog.UpdateData(TRUE);
  // The locale belongs to the whole process, so it is restored before the results are judged; they
  // were kept in locals for that purpose.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(point, ",") << set;
  EXPECT_EQ(shown, u"2.5");
  EXPECT_TRUE(pointTaken);
  EXPECT_EQ(read, 3.25);
  EXPECT_FALSE(commaTaken);
  // The refused comma text left the member at the value read before.
  EXPECT_EQ(dialog.factor, 3.25);
}

TEST_F(DataExchangeTest, ABadIntegerKeepsTheDialogOpenWithTheFocusOnTheField) {
  dialog.count = 5;
  dialog.name = u"Старое";
  Open();
  Type(kInt, u"12a");
  Type(kUint, u"9");
  Type(kString, u"Новое");
  dialog.PressButton(IDOK);
  EXPECT_FALSE(dialog.IsEnded());
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].text, u"Введите целое число.");
  EXPECT_EQ(g_boxes[0].caption, u"trov");
  EXPECT_EQ(g_boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  HWND field = ::GetDlgItem(dialog.m_hWnd, kInt);
  EXPECT_EQ(::GetFocus(), field);
  // The field's text is selected for typing over.
  DWORD start = 99;
  DWORD end = 99;
  Send(kInt, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // The selection covers all three characters of the refused text, from 0 up to 3.
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u);
  // The exchange stopped there: the members after it are as they were.
  EXPECT_EQ(dialog.number, 0);
  // The control already shows 9, yet the member stays 5, because its transfer comes after the
  // failed one.
  EXPECT_EQ(dialog.count, 5u);
  EXPECT_EQ(dialog.name, CString(u"Старое"));
  // Corrected, OK closes it.
  Type(kInt, u"12");
  dialog.PressButton(IDOK);
  EXPECT_TRUE(dialog.IsEnded());
  EXPECT_EQ(dialog.GetResult(), IDOK);
  EXPECT_EQ(dialog.number, 12);
  EXPECT_EQ(dialog.count, 9u);
  // Still the single box of the first attempt: the corrected run added none.
  EXPECT_EQ(g_boxes.size(), 1u);
}

TEST_F(DataExchangeTest, ANumberOutOfItsRangeIsRefusedWithTheRange) {
  // Switches on the check from 0 to 257. Both ends belong to the range, so 257 is taken and 258 is
  // refused.
  dialog.checkRange = true;
  Open();
  struct Case {
    const char16_t* text;
    bool taken;
  } cases[] = {{u"0", true}, {u"257", true}, {u"258", false}, {u"300", false}, {u"-1", false}};
  for (const Case& c : cases) {
    g_boxes.clear();
    ::SetFocus(::GetDlgItem(dialog.m_hWnd, kString));
    Type(kInt, c.text);
    EXPECT_EQ(dialog.UpdateData(TRUE), c.taken ? TRUE : FALSE) << Utf16ToUtf8(c.text);
    ASSERT_EQ(g_boxes.size(), c.taken ? 0u : 1u) << Utf16ToUtf8(c.text);
    if (!c.taken) {
      EXPECT_EQ(g_boxes[0].text, u"Введите целое число от 0 до 257.");
      EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog.m_hWnd, kInt));
    }
  }
  // Filling the controls checks nothing.
  g_boxes.clear();
  dialog.number = 300;
  EXPECT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(Text(kInt), u"300");
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(DataExchangeTest, AMissingControlFailsWithoutAMessage) {
  CDialog other(kTemplateId);
  ASSERT_TRUE(other.Create(kTemplateId));
  int value = 3;
  // The exchange is driven by hand in the reading direction, because a plain CDialog has no
  // transfers of its own.
  CDataExchange dx(&other, TRUE);
  DDX_Text(&dx, 4242, value);
  EXPECT_TRUE(dx.m_bFailed);
  // Nothing runs after a failure.
  ::SetDlgItemTextW(other.m_hWnd, kInt, u"8");
  // This control exists and holds a valid 8. Only the failure flag set by the call before keeps it
  // from being read, so the value stays 3.
  DDX_Text(&dx, kInt, value);
  EXPECT_EQ(value, 3);
  EXPECT_TRUE(g_boxes.empty());
}

}  // namespace
