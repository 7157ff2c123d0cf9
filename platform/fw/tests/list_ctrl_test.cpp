// CListCtrl and CImageList in a dialog made from a template, as the button
// dialogs use them: an image list of icons at the screen's scale as the list's
// small images, a column, items carrying their records, sorting by a callback,
// the pen's notifications reaching the dialog; and the image list object's
// ownership.
#include "platform/fw/list_ctrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fw/data_exchange.h"
#include "platform/fw/dialog.h"
#include "platform/fw/image_list.h"
#include "platform/fw/tests/fw_test_util.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/tests/gdi_test_util.h"

using namespace fwtest;

namespace {

constexpr int kList = 1216;
constexpr int kShow = 1239;

// The order here is also the tab order. LVS_SINGLESEL makes a tap on one row take the selection
// from another, and LVS_SHAREIMAGELISTS is left out, so the control destroys the image lists it
// holds when its window goes; the tests on ownership at the end rest on that.
const DialogItemTemplate kButtonsItems[] = {
    {kList, "SysListView32", "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
     0, 4, 4, 200, 150},
    {kShow, "BUTTON", "Отображать", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 160, 100, 20},
    {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 120, 190, 50, 22},
    {IDCANCEL, "BUTTON", "Отмена", WS_VISIBLE | WS_TABSTOP, 0, 176, 190, 50, 22},
};
const DialogTemplate kButtons = {"Программные кнопки", WS_POPUP | WS_CAPTION,   0, 0, 0, 234, 220, nullptr, 0,
                                 kButtonsItems,        std::size(kButtonsItems)};

// A square icon of one colour.
HICON SolidIcon(int size, std::uint32_t argb) {
  gdi::Image img;
  img.width = img.height = size;
  img.argb.assign(static_cast<std::size_t>(size) * size, argb);
  // With alpha in use the top byte of the colour counts: 0xFFFF0000 is opaque red. The caller owns
  // the icon and must call DestroyIcon.
  img.hasAlpha = true;
  return gdi::CreateIconFromImage(img);
}

// The record behind one row. The row's lParam points at it, so its address must stay the same
// while the list has items.
struct Button {
  const char16_t* name;
  bool hasIcon;
  int picture = -1;  // index in the dialog's image list
};

// The soft-button dialog's way with its list.
class ButtonsDialog : public CDialog {
 public:
  ButtonsDialog() : CDialog(385) {}
  // To be filled before the dialog is created. Adding or removing records later could move them
  // and leave the rows' lParam pointers dangling.
  std::vector<Button> buttons;
  HICON icon = nullptr;
  CListCtrl list;
  CImageList images;
  std::vector<std::string> notes;
  // The scale of the pictures, to be set before creation and to match the screen: 100 gives
  // 16-pixel icons, 200 gives 32.
  int percent = 100;

  // The base class goes first because its data exchange attaches `list` to the control through
  // DoDataExchange; the calls below need that window. Pictures come next, then rows, then the
  // sort, and the selection last.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Multiplying before dividing keeps the integer result exact: 16 * 200 / 100 = 32.
    const int side = 16 * percent / 100;
    images.Create(side, side, ILC_COLOR | ILC_MASK, static_cast<int>(buttons.size()), 1);
    // Add returns the index of the new picture, kept in the record for InsertItem below. Records
    // with icon yes, no, yes, yes get 0, -1, 1, 2.
    for (Button& b : buttons) b.picture = b.hasIcon ? images.Add(icon) : -1;
    list.SetImageList(&images, LVSIL_SMALL);
    list.DeleteAllItems();
    RECT rc{};
    list.GetClientRect(&rc);
    // A client rectangle starts at 0, so rc.right is its width. At 250 percent the column is wider
    // than the view and forces a horizontal scroll bar.
    list.InsertColumn(0, u"Кнопка", LVCFMT_LEFT, rc.right * 250 / 100);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, static_cast<int>(i), buttons[i].name, 0, 0,
                      buttons[i].picture, reinterpret_cast<LPARAM>(&buttons[i]));
    }
    // The callback is handed the rows' lParam values, not their indexes, so it can compare records
    // without asking the list. From here on a row's index no longer matches its place in
    // `buttons`.
    list.SortItems(&ButtonsDialog::ByName, 0);
    // Done after the sort so that row 0 is the first name in order. The third argument is the new
    // state and the fourth the mask of bits it may change; LVIS_FOCUSED is 1 and LVIS_SELECTED is
    // 2, so the row's state becomes 3.
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
  }
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kList, list); }

  // Compares UTF-16 code units, which puts these capital Cyrillic initials in alphabetical order.
  // Equal names must give 0, or the comparison would contradict itself when its arguments are
  // swapped.
  static int ByName(LPARAM a, LPARAM b, LPARAM) {
    const std::u16string na = reinterpret_cast<const Button*>(a)->name, nb = reinterpret_cast<const Button*>(b)->name;
    return na < nb ? -1 : na > nb ? 1 : 0;
  }

 protected:
  // Writes the list's notifications down as text and then passes the message on regardless, so the
  // base class handles it as usual.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      // NMHDR is the first member of the larger notification structures, so the id and code can be
      // read through it before choosing which structure lParam really points at.
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr->idFrom == kList && (hdr->code == NM_CLICK || hdr->code == NM_DBLCLK)) {
        const auto* act = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        notes.push_back(std::string(hdr->code == NM_CLICK ? "click " : "dblclk ") + std::to_string(act->iItem));
      } else if (hdr->idFrom == kList && hdr->code == LVN_ITEMCHANGED) {
        // Old and new states are logged as bit sums: "changed 0 3->1" means row 0 lost the
        // selection (2) and kept the focus (1).
        const auto* lv = reinterpret_cast<const NMLISTVIEW*>(lParam);
        notes.push_back("changed " + std::to_string(lv->iItem) + " " + std::to_string(lv->uOldState) + "->" +
                        std::to_string(lv->uNewState));
      }
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

// Prepares the template, the icon and the records but opens nothing: each test calls Open itself,
// so it can change the screen or the scale first.
class ListCtrlTest : public FwTest {
 protected:
  void SetUp() override {
    RegisterResources(kTemplates, std::size(kTemplates));
    icon = SolidIcon(16, 0xFFFF0000u);
    dialog.icon = icon;
    dialog.buttons = {{u"Меню", true}, {u"Вызов", false}, {u"Карта", true}, {u"Адрес", true}};
  }
  // The window goes before the icon. The screen metrics are global and one test doubles them, so
  // they are put back to 96 dpi and 240 x 320 for whichever test runs next.
  void TearDown() override {
    dialog.DestroyWindow();
    DestroyIcon(icon);
    gdi::ScreenMetrics m = gdi::GetScreenMetrics();
    m.dpiX = m.dpiY = 96;
    m.width = 240;
    m.height = 320;
    gdi::SetScreenMetrics(m);
  }
  void Open() {
    // A failed ASSERT leaves just this helper, not the test that called it; the test would go on
    // with no window.
    ASSERT_TRUE(dialog.Create(385));
    dialog.ShowWindow(SW_SHOW);
    Pump();
  }
  // A tap at the middle of an item's label; the clock moves on unless the
  // next tap is to be a double tap.
  void TapItem(int i, bool doubleFollows = false) {
    RECT r{};
    ASSERT_TRUE(dialog.list.GetItemRect(i, &r, LVIR_LABEL));
    // The label belongs to a column two and a half times the view's width, so its horizontal
    // middle would lie beyond the visible part. The tap lands 4 pixels from the left edge instead,
    // at half the row's height.
    POINT p{r.left + 4, (r.top + r.bottom) / 2};
    dialog.list.ClientToScreen(&p);
    wm::InjectPointer(WM_LBUTTONDOWN, p.x, p.y);
    wm::InjectPointer(WM_LBUTTONUP, p.x, p.y);
    Pump();
    // The clock is moved after the tap, so the argument decides how the next one is taken: 50
    // later it still pairs with this tap, 1000 later it stands alone.
    display.now += doubleFollows ? 50 : 1000;
  }

  // A screen point on the dialog's surface (which holds its frame too).
  POINT OnSurface(POINT screen) const {
    // The window rectangle is in screen coordinates and includes the frame, as the surface does,
    // so subtracting its corner is enough. With the window at (10, 20), screen point (15, 50)
    // becomes (5, 30).
    RECT w{};
    dialog.GetWindowRect(&w);
    return POINT{screen.x - w.left, screen.y - w.top};
  }

  const ResourceItem kTemplates[1] = {{ResKind::Dialog, 385, &kButtons, sizeof kButtons}};
  HICON icon = nullptr;
  ButtonsDialog dialog;
};

TEST_F(ListCtrlTest, TemplateListIsFilledSortedAndShowsItsPictures) {
  Open();
  CListCtrl& list = dialog.list;
  ASSERT_EQ(list.GetItemCount(), 4);
  const std::vector<std::u16string> order = {u"Адрес", u"Вызов", u"Карта", u"Меню"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list.GetItemText(i, 0).str(), order[static_cast<std::size_t>(i)]);
    // The sort must move each row's lParam along with its text; comparing the record's name with
    // the row's place shows that it did.
    const auto* b = reinterpret_cast<const Button*>(list.GetItemData(i));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::u16string(b->name), order[static_cast<std::size_t>(i)]) << "the data went with its item";
  }
  // Starting from -1 searches from the first row, so row 0 itself can be found.
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED), 0);
  EXPECT_EQ(dialog.images.GetImageCount(), 3);
  EXPECT_EQ(list.GetImageList(LVSIL_SMALL), &dialog.images);
  RECT rc{};
  list.GetClientRect(&rc);
  EXPECT_GE(list.GetColumnWidth(0), rc.right * 2);
  EXPECT_NE(list.GetStyle() & WS_HSCROLL, 0u) << "a column two and a half times as wide scrolls sideways";

  // "Адрес" has a picture: red in its image place, blended with the highlight
  // while the list has the focus; "Вызов" has none.
  struct Case {
    int item;
    bool focus;
    std::uint32_t pixel;
  } cases[] = {{0, false, 0xFF0000u}, {0, true, 0x800040u}, {1, true, 0xFFFFFFu}};
  // The order of the cases matters: the focus, once given, is not taken away, so the case without
  // it has to come first. 0x800040 is an even mix of red 0xFF0000 with a highlight of 0x000080:
  // half of 0xFF rounds up to 0x80, and half of 0x80 is 0x40.
  for (const Case& c : cases) {
    if (c.focus) list.SetFocus();
    // Painting is put off until asked for; without this the surface could still hold the pixels of
    // the previous state.
    list.UpdateWindow();
    gdi::Surface s{};
    ASSERT_TRUE(wm::GetWindowSurface(dialog.m_hWnd, &s));
    RECT icon{};
    ASSERT_TRUE(list.GetItemRect(c.item, &icon, LVIR_ICON));
    EXPECT_EQ(icon.right - icon.left, 16);
    // The middle of a 16-pixel picture. Item rectangles are in the list's client coordinates, so
    // the point goes to the screen first and then to the dialog's surface.
    POINT p{icon.left + 8, (icon.top + icon.bottom) / 2};
    list.ClientToScreen(&p);
    p = OnSurface(p);
    EXPECT_EQ(wmtest::PixelAt(s, p.x, p.y), c.pixel) << c.item << " " << c.focus;
  }
}

TEST_F(ListCtrlTest, PicturesAreMadeAtTheScreensScale) {
  gdi::ScreenMetrics m = gdi::GetScreenMetrics();
  // 192 dpi is twice 96, matched by percent = 200. Both must be set before Open, since
  // OnInitDialog makes the pictures once, at the size it finds then.
  m.dpiX = m.dpiY = 192;
  m.width = 480;
  m.height = 640;
  gdi::SetScreenMetrics(m);
  dialog.percent = 200;
  Open();
  int cx = 0, cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(dialog.images, &cx, &cy));
  EXPECT_EQ(cx, 32);
  RECT icon{}, row{};
  // Row 2 after the sort has a picture and is not selected, so its red is read without any
  // highlight mixed in.
  ASSERT_TRUE(dialog.list.GetItemRect(2, &icon, LVIR_ICON));
  ASSERT_TRUE(dialog.list.GetItemRect(2, &row, LVIR_BOUNDS));
  EXPECT_EQ(icon.right - icon.left, 32);
  EXPECT_GE(row.bottom - row.top, 32) << "rows are as tall as the pictures";
  dialog.list.UpdateWindow();
  gdi::Surface s{};
  ASSERT_TRUE(wm::GetWindowSurface(dialog.m_hWnd, &s));
  // The 16-pixel icon fills the whole 32-pixel picture ("Карта" is not selected).
  const int middle = (icon.top + icon.bottom) / 2;
  // Opposite ends of the picture, which spans 16 pixels to each side of the middle. The right edge
  // is exclusive, hence right - 1. A 16-pixel icon drawn unscaled could not reach both points.
  for (POINT corner : {POINT{icon.left, middle - 15}, POINT{icon.right - 1, middle + 15}}) {
    dialog.list.ClientToScreen(&corner);
    corner = OnSurface(corner);
    EXPECT_EQ(wmtest::PixelAt(s, corner.x, corner.y), 0xFF0000u);
  }
}

TEST_F(ListCtrlTest, TapsReachTheDialogWithTheirRows) {
  Open();
  // Drops what was noted while the dialog filled its list and set the first selection.
  dialog.notes.clear();
  TapItem(2, true);
  TapItem(2);
  // The second tap adds no "changed" line because row 2 already has state 3, and it is reported as
  // a double click in place of a second click.
  const std::vector<std::string> expect = {
      "changed 0 3->1",  // "Адрес" gives up the selection,
      "changed 0 1->0",  // then the focus,
      "changed 2 0->3",  // and "Карта" takes both
      "click 2",         // on the pen's rise
      "dblclk 2",        // the second tap
  };
  EXPECT_EQ(dialog.notes, expect);
  EXPECT_EQ(dialog.list.GetNextItem(-1, LVNI_FOCUSED), 2);
  EXPECT_EQ(dialog.list.GetSelectedCount(), 1u);
}

TEST_F(ListCtrlTest, ChecksTextsAndHitTests) {
  Open();
  CListCtrl& list = dialog.list;
  // The call returns the previous extended style, which is 0 on a new list.
  EXPECT_EQ(list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT), 0u);
  EXPECT_EQ(list.GetExtendedStyle(), LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  EXPECT_FALSE(list.GetCheck(1));
  ASSERT_TRUE(list.SetCheck(1));
  EXPECT_TRUE(list.GetCheck(1));
  ASSERT_TRUE(list.SetCheck(1, FALSE));
  EXPECT_FALSE(list.GetCheck(1));

  // Texts longer than the first buffer come back whole.
  const std::u16string longText(700, u'ж');
  ASSERT_TRUE(list.SetItemText(3, 0, longText.c_str()));
  EXPECT_EQ(list.GetItemText(3, 0).str(), longText);
  // A row that does not exist gives an empty text, not a failure.
  EXPECT_EQ(list.GetItemText(9, 0).GetLength(), 0);
  WCHAR small[4];
  // The buffer's size counts the terminator, so 4 units hold 3 letters of the five-letter name,
  // and the return value is the number copied.
  EXPECT_EQ(list.GetItemText(0, 0, small, 4), 3);

  RECT label{};
  ASSERT_TRUE(list.GetItemRect(1, &label, LVIR_LABEL));
  UINT flags = 0;
  EXPECT_EQ(list.HitTest(CPoint(label.left + 3, label.top + 2), &flags), 1);
  EXPECT_EQ(flags, LVHT_ONITEMLABEL);
  // 200 pixels up is above the control, which is 150 tall, whichever row the label belongs to.
  EXPECT_EQ(list.HitTest(CPoint(label.left + 3, label.top - 200), &flags), -1);

  ASSERT_TRUE(list.DeleteItem(0));
  EXPECT_EQ(list.GetItemCount(), 3);
  ASSERT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(list.GetItemCount(), 0);
}

TEST(ImageListObject, OwnsItsListAndHandsOutTemporariesForOthers) {
  HICON red = SolidIcon(8, 0xFFFF0000u);
  {
    CImageList owned;
    ASSERT_TRUE(owned.Create(8, 8, ILC_MASK, 1, 1));
    // A second Create is refused while the object holds a list; replacing the handle would leak
    // the first one.
    EXPECT_FALSE(owned.Create(8, 8, ILC_MASK, 1, 1)) << "one list per object";
    EXPECT_EQ(owned.Add(red), 0);
    EXPECT_EQ(owned.GetImageCount(), 1);
    // The lookup by handle must give the owning object itself, not a temporary.
    EXPECT_EQ(CImageList::FromHandle(owned), &owned);

    // A list nobody owns gets a temporary object that leaves it alone.
    HIMAGELIST foreign = ImageList_Create(4, 4, ILC_MASK, 1, 1);
    CImageList* temp = CImageList::FromHandle(foreign);
    ASSERT_NE(temp, nullptr);
    // Until the temporary map is cleared, the same handle gives the same object.
    EXPECT_EQ(CImageList::FromHandle(foreign), temp);
    EXPECT_FALSE(temp->DeleteImageList());
    // Clearing the map ends the life of `temp`, so the pointer must not be used after this. The
    // foreign list survives and is still there for ImageList_Destroy to free.
    CImageList::DeleteTempMap();
    EXPECT_TRUE(ImageList_Destroy(foreign));
    EXPECT_EQ(CImageList::FromHandle(foreign), nullptr);

    // Detach hands the list over; the object then owns nothing.
    HIMAGELIST h = owned.Detach();
    EXPECT_EQ(owned.m_hImageList, nullptr);
    CImageList other;
    // From here `other` owns the list and destroys it at the end of the block, while `owned` has
    // nothing left to free.
    ASSERT_TRUE(other.Attach(h));
    EXPECT_EQ(other.GetImageCount(), 1);
    gdi::test::Canvas canvas(8, 8);
    CDC* dc = CDC::FromHandle(canvas.dc());
    ASSERT_TRUE(other.Draw(dc, 0, POINT{0, 0}, ILD_TRANSPARENT));
    EXPECT_EQ(canvas.At(4, 4), RGB(255, 0, 0));
    // The temporary CDC refers to the canvas's device context, so it is dropped before the canvas
    // goes out of scope.
    CDC::DeleteTempMap();
  }
  DestroyIcon(red);
}

TEST_F(ListCtrlTest, StateImagesFromBitmapResourcesShowChecks) {
  // Bitmap 132 holds the clear and the checked picture, 4 x 4, white and
  // black, keyed by magenta at the corners.
  std::vector<std::uint32_t> px(8 * 4, 0xFFFFFFu);
  // Pixels are stored row by row, 8 to a row, so x from 4 to 7 is the right-hand picture. It turns
  // black and the left one stays white.
  for (int y = 0; y < 4; ++y) {
    for (int x = 4; x < 8; ++x) px[static_cast<std::size_t>(y) * 8 + x] = 0;
  }
  // Indexes 0 and 4 are the top left pixels of the two pictures.
  for (int corner : {0, 4}) px[static_cast<std::size_t>(corner)] = 0xFF00FFu;
  gdi::Surface strip{px.data(), 8, 4, 8};
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(gdi::EncodePng(strip, &png));
  const ResourceItem bitmap[] = {{ResKind::Bitmap, 132, png.data(), png.size()}};
  RegisterResources(bitmap, 1);
  CImageList states;
  // The strip is cut into pictures 4 wide, so 8 pixels give 2; pixels of the given colour become
  // transparent.
  ASSERT_TRUE(states.Create(132, 4, 1, RGB(255, 0, 255)));
  EXPECT_EQ(states.GetImageCount(), 2);
  Open();
  CListCtrl& list = dialog.list;
  list.SetImageList(&states, LVSIL_STATE);
  // State pictures are counted from 1, as 0 means none: index 1 is 0x1000, the clear one, and 2 is
  // 0x2000, the checked one. The mask limits the change to those bits, so selection and focus
  // stay.
  for (int i = 0; i < 4; ++i) list.SetItemState(i, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK);
  list.SetItemState(2, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
  list.UpdateWindow();
  gdi::Surface s{};
  ASSERT_TRUE(wm::GetWindowSurface(dialog.m_hWnd, &s));
  for (int i : {1, 2}) {
    RECT icon{};
    ASSERT_TRUE(list.GetItemRect(i, &icon, LVIR_ICON));
    // The state picture ends where the image begins.
    POINT p{icon.left - 2, (icon.top + icon.bottom) / 2};
    list.ClientToScreen(&p);
    p = OnSurface(p);
    // The state picture is 4 wide and ends at icon.left, so icon.left - 2 falls in its third
    // column, clear of the transparent corner. Row 2 shows black, row 1 white.
    EXPECT_EQ(wmtest::PixelAt(s, p.x, p.y), i == 2 ? 0u : 0xFFFFFFu) << i;
    LVHITTESTINFO hit{};
    // HitTest wants client coordinates, and p has already been turned into a surface point, so the
    // point is built afresh.
    hit.pt = POINT{icon.left - 2, (icon.top + icon.bottom) / 2};
    EXPECT_EQ(list.HitTest(&hit), i);
    EXPECT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
  }
  // The control holds the list now; it goes with the window, not twice.
  dialog.DestroyWindow();
  EXPECT_FALSE(states.DeleteImageList());
}

TEST_F(ListCtrlTest, ListDestroyedByItsControlLeavesItsObjectHarmless) {
  Open();
  // The handle is copied out first, because the object is about to lose it.
  HIMAGELIST h = dialog.images;
  dialog.list.DestroyWindow();  // not shared: the control destroys the list
  EXPECT_EQ(ImageList_GetImageCount(h), 0);
  // Deleting reports failure, as the list is already gone, but still clears the handle, so the
  // object's destructor has nothing left to destroy.
  EXPECT_FALSE(dialog.images.DeleteImageList());
  EXPECT_EQ(dialog.images.m_hImageList, nullptr);
}

}  // namespace
