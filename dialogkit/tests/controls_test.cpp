// The thin control classes in a dialog made from a template: the colour
// swatch on the screen, the file-name combo box keeping its double taps from
// the dialog, and the check list's pictures, taps and exchanges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogkit/check_list_ctrl.h"
#include "dialogkit/colour_button.h"
#include "dialogkit/file_name_combo.h"
#include "dialogkit/record_list_ctrl.h"
#include "dialogkit/tests/dialogkit_test_util.h"
#include "platform/fw/combo_box.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_combobox.h"
#include "platform/wm/ctl_listview.h"

using namespace dktest;

namespace {

constexpr int kTemplate = 9102;
constexpr int kSwatch = 1016;
constexpr int kFileName = 1040;
constexpr int kPlainCombo = 1041;
constexpr int kChecks = 1050;

// Both combo boxes are CBS_SIMPLE, whose list is permanently on show, so a test can tap a line
// without opening the list first. The swatch is owner-drawn here because binding to an existing
// control does not go through the class's own Create.
const DialogItemTemplate kItems[] = {
    {kSwatch, "BUTTON", "", WS_VISIBLE | BS_OWNERDRAW, 0, 10, 10, 40, 20},
    {kFileName, "COMBOBOX", "", WS_VISIBLE | CBS_SIMPLE, 0, 10, 40, 100, 100},
    {kPlainCombo, "COMBOBOX", "", WS_VISIBLE | CBS_SIMPLE, 0, 120, 40, 100, 100},
    {kChecks, "SysListView32", "", WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL, 0, 10, 150, 210, 90},
    {IDOK, "BUTTON", "OK", WS_VISIBLE | BS_DEFPUSHBUTTON, 0, 170, 250, 50, 22},
};
const DialogTemplate kDialog = {"Элементы", WS_POPUP | WS_CAPTION, 0, 0, 0, 234, 280, nullptr, 0,
                                kItems,     std::size(kItems)};
const ResourceItem kResources[] = {DialogItem(kTemplate, kDialog)};

class ControlsDialog : public CDialog {
 public:
  ControlsDialog() : CDialog(kTemplate) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The framework's opening comes first; after it the members are bound to the controls the
    // template made, and the tests work through those members.
    swatch.SubclassDlgItem(kSwatch, this);
    fileName.SubclassDlgItem(kFileName, this);
    plain.SubclassDlgItem(kPlainCombo, this);
    checks.SubclassDlgItem(kChecks, this);
    // The cast gives both entries of the braced list one type; with two different pointer types
    // the loop would not compile.
    for (CComboBox* c : {static_cast<CComboBox*>(&fileName), &plain}) {
      for (const char16_t* t : {u"\\Карты\\город.cdf", u"\\Карты\\область.cdf", u"\\Карты\\страна.cdf"}) {
        c->AddString(t);
      }
    }
    return TRUE;
  }
  // The handlers only leave a note, so the order and the absence of notes show which notifications
  // reached the dialog.
  void OnFileNameDouble() { notes.push_back("file name double"); }
  void OnFileNameChange() { notes.push_back("file name change"); }
  void OnPlainDouble() { notes.push_back("plain double"); }
  // There is no entry for the plain box's CBN_SELCHANGE, so its selection change leaves no note.
  // Chaining to the base's table keeps the commands CDialog handles itself.
  const CommandTable* GetCommandTable() const override {
    static const CommandEntry entries[] = {
        ControlNotify<ControlsDialog>(kFileName, CBN_DBLCLK, &ControlsDialog::OnFileNameDouble),
        ControlNotify<ControlsDialog>(kFileName, CBN_SELCHANGE, &ControlsDialog::OnFileNameChange),
        ControlNotify<ControlsDialog>(kPlainCombo, CBN_DBLCLK, &ControlsDialog::OnPlainDouble),
    };
    static const CommandTable table{entries, std::size(entries), CDialog::GetCommandTable()};
    return &table;
  }

  ColourButton swatch;
  FileNameCombo fileName;
  CComboBox plain;
  CheckListCtrl checks;
  std::vector<std::string> notes;
};

class ControlsTest : public DialogKitTest {
 protected:
  void SetUp() override {
    RegisterResources(kResources, std::size(kResources));
    // The dialog is created modeless, so the test body runs while its window is open and can drive
    // it with taps.
    ASSERT_TRUE(dialog.Create(kTemplate));
    dialog.ShowWindow(SW_SHOW);
    Pump();
  }
  void TearDown() override { dialog.DestroyWindow(); }

  ControlsDialog dialog;
};

TEST_F(ControlsTest, SwatchShowsItsColourInsideALightAndDarkFrame) {
  ColourButton& b = dialog.swatch;
  EXPECT_EQ(b.GetColour(), 0u);
  // A COLORREF holds red in its low byte, so 0x0000FF is RGB(255, 0, 0), the red expected below.
  // The second argument 1 asks for a repaint.
  EXPECT_EQ(b.SetColour(0x0000FF, 1), 0);
  Pump();
  RECT rc{};
  b.GetClientRect(&rc);
  // The client rectangle's right and bottom lie one past the last pixel, hence the - 1 for the far
  // edges.
  const int r = rc.right - 1, bottom = rc.bottom - 1, mx = rc.right / 2, my = rc.bottom / 2;
  const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0), red = RGB(255, 0, 0);
  // The two corners where light and dark edges meet, top right and bottom left, belong to the dark
  // ones. The frame is one pixel wide, so (1, 1) and (r - 1, bottom - 1) already show the colour.
  struct Probe {
    const char* where;
    int x, y;
    COLORREF colour;
  } probes[] = {
      {"top left corner", 0, 0, white},
      {"top edge", mx, 0, white},
      {"left edge", 0, my, white},
      {"top right corner", r, 0, black},
      {"right edge", r, my, black},
      {"bottom edge", mx, bottom, black},
      {"bottom left corner", 0, bottom, black},
      {"inside, top left", 1, 1, red},
      {"middle", mx, my, red},
      {"inside, bottom right", r - 1, bottom - 1, red},
  };
  for (const Probe& p : probes) EXPECT_EQ(ClientPixel(&b, p.x, p.y), p.colour) << p.where;

  // Without redraw the swatch shows the old colour until it is painted again.
  b.SetColour(RGB(0, 255, 0), 0);
  // A pending repaint would be carried out here; the pixel staying red shows that SetColour with 0
  // requested none.
  Pump();
  EXPECT_EQ(ClientPixel(&b, mx, my), red);
  b.Invalidate();
  Pump();
  EXPECT_EQ(ClientPixel(&b, mx, my), RGB(0, 255, 0));
}

TEST_F(ControlsTest, SwatchMadeInCodeIsOwnerDrawn) {
  ColourButton made;
  ASSERT_TRUE(made.Create(u"", WS_VISIBLE | BS_PUSHBUTTON, RECT{60, 10, 90, 30}, &dialog, 1017));
  // Create was given BS_PUSHBUTTON, so the owner-draw type must have been put in by the class; the
  // mask leaves only the button type bits to compare.
  EXPECT_EQ(made.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  made.SetColour(RGB(0, 0, 255), 1);
  Pump();
  // The rectangle from (60, 10) to (90, 30) is 30 by 20 pixels, so (15, 10) is its middle, well
  // inside the frame.
  EXPECT_EQ(ClientPixel(&made, 15, 10), RGB(0, 0, 255));
  made.DestroyWindow();
}

TEST_F(ControlsTest, FileNameComboKeepsItsDoubleTapsFromTheDialog) {
  // Both boxes get the same taps, the plain one as the control case: it proves that the taps do
  // make a double tap.
  for (CComboBox* c : {static_cast<CComboBox*>(&dialog.fileName), &dialog.plain}) {
    RECT wr{};
    c->GetWindowRect(&wr);
    const int field = c->GetItemHeight(-1);
    const int h = c->GetItemHeight(0);
    // Past the field and one pixel more, one and a half line heights down is the middle of the
    // second line, the one with index 1.
    const POINT second{wr.left + 30, wr.top + field + 1 + h + h / 2};
    // No time passes between the two taps, so they count as a double tap. The second's pause after
    // them keeps the next box's first tap from joining them.
    driver.Tap(second.x, second.y);
    driver.Tap(second.x, second.y);
    driver.AdvanceTime(1000);
    EXPECT_EQ(c->GetCurSel(), 1);
  }
  // The file-name box's other notifications reach the dialog.
  EXPECT_EQ(dialog.notes, (std::vector<std::string>{"file name change", "plain double"}));
}

// Pixels of exactly black in the state picture's columns of an item's row:
// only the tick of the ticked picture is black there.
int TickPixels(CheckListCtrl& list, display::HeadlessDriver& driver, int item) {
  RECT row{};
  list.GetItemRect(item, &row, LVIR_BOUNDS);
  int n = 0;
  // The picture's columns are found by hit testing along the row's middle, so the count does not
  // depend on the picture's width or position.
  for (int x = row.left; x < row.right; ++x) {
    UINT flags = 0;
    if (list.HitTest(CPoint(x, (row.top + row.bottom) / 2), &flags) != item || flags != LVHT_ONITEMSTATEICON) {
      continue;
    }
    for (int y = row.top; y < row.bottom; ++y) {
      // The list reports client coordinates while the driver reads the screen, so each point is
      // converted before its pixel is read.
      POINT p{x, y};
      list.ClientToScreen(&p);
      n += driver.Pixel(p.x, p.y) == RGB(0, 0, 0) ? 1 : 0;
    }
  }
  return n;
}

TEST_F(ControlsTest, CheckListShowsTogglesAndExchangesChecks) {
  CheckListCtrl& list = dialog.checks;
  ASSERT_TRUE(list.InitCheckImages());
  EXPECT_TRUE(list.InitCheckImages()) << "a second call keeps the pictures";
  ASSERT_NE(list.GetImageList(LVSIL_STATE), nullptr);
  EXPECT_EQ(list.GetImageList(LVSIL_STATE)->GetImageCount(), 2);
  list.InsertColumn(0, u"Слой", LVCFMT_LEFT, 140);
  list.InsertColumn(1, u"Вид", LVCFMT_LEFT, 60);
  const char16_t* names[] = {u"Дороги", u"Реки", u"Дома"};
  const char16_t* kinds[] = {u"линии", u"области", u"точки"};
  for (int i = 0; i < 3; ++i) {
    // The mask names text and data only, so the zeros and the -1 for the image play no part. The
    // data 100, 101 and 102 identify the rows after the exchange.
    list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, names[i], 0, 0, -1, 100 + i);
    list.SetItemText(i, 1, kinds[i]);
    // Only the middle row is ticked, which gives rows 0 and 1 different checks to exchange.
    list.SetCheck(i, i == 1);
  }
  Pump();
  EXPECT_EQ(TickPixels(list, driver, 0), 0);
  EXPECT_GT(TickPixels(list, driver, 1), 0);

  // A tap on the picture toggles it; one on the label does not.
  RECT row{};
  list.GetItemRect(0, &row, LVIR_BOUNDS);
  // Takes the first column that hits the state picture of row 0; -1 stays when there is none and
  // stops the test at the assertion.
  int pictureX = -1;
  for (int x = row.left; x < row.right && pictureX < 0; ++x) {
    UINT flags = 0;
    if (list.HitTest(CPoint(x, (row.top + row.bottom) / 2), &flags) == 0 && flags == LVHT_ONITEMSTATEICON) pictureX = x;
  }
  ASSERT_GE(pictureX, 0);
  const int middle = (row.top + row.bottom) / 2;
  // Three pixels in from the picture's first column keeps the tap off its edge. TapClient pauses
  // afterwards, so the second tap is another single one and toggles back.
  TapClient(&list, pictureX + 3, middle);
  EXPECT_TRUE(list.GetCheck(0));
  EXPECT_GT(TickPixels(list, driver, 0), 0);
  TapClient(&list, pictureX + 3, middle);
  EXPECT_FALSE(list.GetCheck(0));
  RECT label{};
  list.GetItemRect(0, &label, LVIR_LABEL);
  TapClient(&list, label.left + 4, middle);
  EXPECT_FALSE(list.GetCheck(0));
  // The label tap has selected row 0, the state the exchange below starts from.
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);

  // Exchanging carries texts, data and checks; the selection stays put.
  EXPECT_TRUE(list.SwapItems(0, 1));
  EXPECT_EQ(list.GetItemText(0, 0).str(), u"Реки");
  EXPECT_EQ(list.GetItemText(0, 1).str(), u"области");
  EXPECT_EQ(list.GetItemText(1, 0).str(), u"Дороги");
  EXPECT_EQ(list.GetItemText(1, 1).str(), u"линии");
  // Row 0 now holds what row 1 held: data 101 and the tick.
  EXPECT_EQ(list.GetItemData(0), 101u);
  EXPECT_EQ(list.GetItemData(1), 100u);
  EXPECT_TRUE(list.GetCheck(0));
  EXPECT_FALSE(list.GetCheck(1));
  // The selection belongs to the position: row 0 is still selected though its contents came from
  // row 1.
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
  // With three rows the valid indexes are 0 to 2, so 3 and -1 are refused, while exchanging a row
  // with itself counts as success.
  EXPECT_FALSE(list.SwapItems(0, 3));
  EXPECT_FALSE(list.SwapItems(-1, 0));
  EXPECT_TRUE(list.SwapItems(2, 2));
}

TEST_F(ControlsTest, CheckListMadeInCodeHasItsPictures) {
  CheckListCtrl made;
  ASSERT_TRUE(made.Create(WS_VISIBLE | LVS_REPORT, RECT{10, 10, 200, 100}, &dialog, 1051));
  // InitCheckImages is not called here: a list made through Create already has its two state
  // pictures.
  ASSERT_NE(made.GetImageList(LVSIL_STATE), nullptr);
  EXPECT_EQ(made.GetImageList(LVSIL_STATE)->GetImageCount(), 2);
  made.DestroyWindow();
  RecordListCtrl records;
  ASSERT_TRUE(records.Create(WS_VISIBLE | LVS_REPORT, RECT{10, 10, 200, 100}, &dialog, 1052));
  EXPECT_EQ(records.InsertItem(0, u"Запись"), 0);
  records.DestroyWindow();
}

}  // namespace
