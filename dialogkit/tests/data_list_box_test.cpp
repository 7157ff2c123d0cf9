// The item-data array's growth rules and the list box that keeps one beside
// its lines: insertion and deletion limits, the sort style, and moving lines
// with their values and the selection.
#include "dialogkit/data_list_box.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "dialogkit/item_data_array.h"
#include "dialogkit/tests/dialogkit_test_util.h"
#include "platform/wm/ctl_listbox.h"

using namespace dktest;

namespace {

// ---------------------------------------------------------------------------
// ItemDataArray

std::vector<ItemDataArray::Value> Values(const ItemDataArray& a) {
  // Reads through Get up to the count, so spare capacity never shows in a comparison.
  std::vector<ItemDataArray::Value> v;
  for (int i = 0; i < a.GetCount(); ++i) v.push_back(a.Get(i));
  return v;
}

TEST(ItemDataArray, GrowsByItsStepAndKeepsOrder) {
  ItemDataArray a;
  EXPECT_EQ(a.GetStep(), 5);
  EXPECT_EQ(a.GetCapacity(), 0);
  // The first append grows the empty array from 0 to 5, and the other four fill that room exactly,
  // so the next insertion has to grow it.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(a.Append(static_cast<ItemDataArray::Value>(i + 1)), 0);
  EXPECT_EQ(a.GetCapacity(), 5);
  // Full: an insertion inside grows by the step and moves the later values up.
  EXPECT_EQ(a.InsertAt(1, 9), 0);
  EXPECT_EQ(a.GetCapacity(), 10);
  EXPECT_EQ(Values(a), (std::vector<ItemDataArray::Value>{1, 9, 2, 3, 4, 5}));
  // At the count it appends; past it, or below 0, nothing.
  EXPECT_EQ(a.InsertAt(6, 7), 0);
  EXPECT_EQ(a.InsertAt(8, 8), -1);
  EXPECT_EQ(a.InsertAt(-1, 8), -1);
  EXPECT_EQ(Values(a), (std::vector<ItemDataArray::Value>{1, 9, 2, 3, 4, 5, 7}));
  EXPECT_EQ(a.RemoveAt(0), 0);
  // Six values are left after the removal, so 6 is the first index out of range. RemoveAt reports
  // that with 1, where InsertAt and Set return -1.
  EXPECT_EQ(a.RemoveAt(6), 1);
  EXPECT_EQ(a.RemoveAt(-1), 1);
  EXPECT_EQ(Values(a), (std::vector<ItemDataArray::Value>{9, 2, 3, 4, 5, 7}));
  // Out of range reads as 0, the same as a stored 0, so a caller has to check the index against
  // the count to tell them apart.
  EXPECT_EQ(a.Get(6), 0u);
  EXPECT_EQ(a.Get(-1), 0u);
  EXPECT_EQ(a.Set(6, 1), -1);
  EXPECT_EQ(a.Set(5, 1), 0);
  EXPECT_EQ(a.Get(5), 1u);
  a.Free();
  EXPECT_EQ(a.GetCount(), 0);
  EXPECT_EQ(a.GetCapacity(), 0);
  EXPECT_EQ(a.GetStep(), 5);
}

TEST(ItemDataArray, ReserveMakesEmptyRoomAndAStepOfFifty) {
  ItemDataArray a;
  a.Append(4);
  // Reserve makes room for exactly the number asked for and sets the step to 50 instead of adding
  // a step to the old capacity.
  ASSERT_EQ(a.Reserve(3), 0);
  EXPECT_EQ(a.GetCount(), 0) << "the values before are gone";
  EXPECT_EQ(a.GetCapacity(), 3);
  EXPECT_EQ(a.GetStep(), 50);
  // Three appends fill the reserved room; the fourth grows it by the new step, 3 + 50 = 53.
  for (int i = 0; i < 4; ++i) a.Append(static_cast<ItemDataArray::Value>(i));
  EXPECT_EQ(a.GetCapacity(), 53);
  // The refused call has dropped the four values as well: the count is 0 after it.
  EXPECT_EQ(a.Reserve(-1), -1);
  EXPECT_EQ(a.GetCount(), 0);
}

TEST(ItemDataArray, WithoutRoomToGrowNothingChanges) {
  struct Case {
    const char* name;
    int step;
  } cases[] = {{"step 0", 0}, {"negative step", -3}, {"step past the count's range", INT_MAX}};
  for (const Case& c : cases) {
    ItemDataArray a;
    // Five values fill the first step's room, so each call below needs to grow and fails on the
    // step under test.
    for (int i = 0; i < 5; ++i) a.Append(static_cast<ItemDataArray::Value>(i));
    a.SetStep(c.step);
    // Failure to grow is 1, distinct from the -1 of a bad index. A step of INT_MAX on top of a
    // capacity of 5 would not fit an int.
    EXPECT_EQ(a.Grow(), 1) << c.name;
    EXPECT_EQ(a.Append(9), 1) << c.name;
    EXPECT_EQ(a.InsertAt(2, 9), 1) << c.name;
    EXPECT_EQ(Values(a), (std::vector<ItemDataArray::Value>{0, 1, 2, 3, 4})) << c.name;
    EXPECT_EQ(a.GetCapacity(), 5) << c.name;
  }
}

// ---------------------------------------------------------------------------
// DataListBox

constexpr int kList = 1026;
constexpr int kTemplate = 9101;

// The template asks for LBS_SORT on purpose, so the tests can see that binding the list removes
// it.
const DialogItemTemplate kItems[] = {
    {kList, "LISTBOX", "", WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT, 0, 4, 4, 200, 150},
    {IDOK, "BUTTON", "OK", WS_VISIBLE | BS_DEFPUSHBUTTON, 0, 120, 190, 50, 22},
};
const DialogTemplate kDialog = {"Слои", WS_POPUP | WS_CAPTION, 0, 0, 0, 234, 220, nullptr, 0,
                                kItems, std::size(kItems)};
const ResourceItem kResources[] = {DialogItem(kTemplate, kDialog)};

class ListDialog : public CDialog {
 public:
  ListDialog() : CDialog(kTemplate) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    list.SubclassDlgItem(kList, this);
    return TRUE;
  }
  DataListBox list;
};

class DataListBoxTest : public DialogKitTest {
 protected:
  void SetUp() override {
    RegisterResources(kResources, std::size(kResources));
    ASSERT_TRUE(dialog.Create(kTemplate));
    ASSERT_NE(dialog.list.m_hWnd, nullptr);
  }
  void TearDown() override { dialog.DestroyWindow(); }

  // Lines "a", "b", ... with values 10, 11, ...
  void Fill(int n) {
    // Starts from an empty list and array, so the order and selection left by an earlier case do
    // not carry over.
    dialog.list.ResetContent();
    for (int i = 0; i < n; ++i) {
      const std::u16string text(1, static_cast<char16_t>(u'a' + i));
      ASSERT_EQ(dialog.list.InsertString(i, text.c_str(), static_cast<DataListBox::Value>(10 + i)), i);
    }
  }
  // The lines as "text=value" in order.
  std::string Lines() {
    std::string out;
    DataListBox& l = dialog.list;
    // Text comes from the list and the value from the array beside it, so a shift of one against
    // the other shows in the string. Only the first character is taken, and it has to be ASCII.
    for (int i = 0; i < l.GetCount(); ++i) {
      CString text;
      l.GetText(i, text);
      if (!out.empty()) out += " ";
      out += std::string(1, static_cast<char>(text.str()[0])) + "=" + std::to_string(l.GetItemData(i));
    }
    return out;
  }

  ListDialog dialog;
};

TEST_F(DataListBoxTest, MovesLinesWithTheirValuesAndTheSelection) {
  // A selection of -1 means none. The line selected at the target's place is not followed: moving
  // c from 2 to 0 with a selected gives selection 2, which is b, while a is at 1. Any other line
  // keeps its selection: with b selected, the same move also gives 2, now b's place.
  struct Case {
    const char* name;
    int lines, selection, from, to;
    int result;
    const char* order;
    int selectionAfter;
  } cases[] = {
      {"selection on from follows the line", 5, 2, 2, 0, 0, "c=12 a=10 b=11 d=13 e=14", 0},
      {"selection on to goes to from", 5, 0, 2, 0, 0, "c=12 a=10 b=11 d=13 e=14", 2},
      {"a far target is the end", 3, -1, 1, 10, 0, "a=10 c=12 b=11", -1},
      {"a target below 0 is the top", 3, 1, 1, -5, 0, "b=11 a=10 c=12", 0},
      {"downwards, selection on to", 5, 3, 1, 3, 0, "a=10 c=12 d=13 b=11 e=14", 1},
      {"another selection stays with its line", 5, 1, 2, 0, 0, "c=12 a=10 b=11 d=13 e=14", 2},
      {"onto itself", 3, 1, 1, 1, 0, "a=10 b=11 c=12", 1},
      {"from below the list", 3, 0, -1, 0, -1, "a=10 b=11 c=12", 0},
      {"from past the list", 3, 0, 3, 0, -1, "a=10 b=11 c=12", 0},
  };
  for (const Case& c : cases) {
    Fill(c.lines);
    dialog.list.SetCurSel(c.selection);
    // Targets outside the list are brought to its ends, 10 to index 2 of three lines and -5 to 0,
    // but a bad source is refused with -1 and leaves everything alone.
    EXPECT_EQ(dialog.list.Move(c.from, c.to), c.result) << c.name;
    EXPECT_EQ(Lines(), c.order) << c.name;
    EXPECT_EQ(dialog.list.GetCurSel(), c.selectionAfter) << c.name;
    EXPECT_EQ(dialog.list.Data().GetCount(), c.lines) << c.name;
  }
}

TEST_F(DataListBoxTest, MovesTheSelectionByADelta) {
  Fill(4);
  // Fill has just emptied and refilled the list, so nothing is selected yet.
  EXPECT_EQ(dialog.list.MoveSelection(1), -1) << "no selection";
  dialog.list.SetCurSel(1);
  EXPECT_EQ(dialog.list.MoveSelection(1), 0);
  EXPECT_EQ(Lines(), "a=10 c=12 b=11 d=13");
  EXPECT_EQ(dialog.list.GetCurSel(), 2);
  EXPECT_EQ(dialog.list.MoveSelection(-1), 0);
  EXPECT_EQ(Lines(), "a=10 b=11 c=12 d=13");
  EXPECT_EQ(dialog.list.GetCurSel(), 1);
  // The selection is 1, and 1 + INT_MAX does not fit an int; the line still has to land at the
  // end, index 3.
  EXPECT_EQ(dialog.list.MoveSelection(INT_MAX), 0);
  EXPECT_EQ(Lines(), "a=10 c=12 d=13 b=11");
  EXPECT_EQ(dialog.list.GetCurSel(), 3);
  EXPECT_EQ(dialog.list.MoveSelection(INT_MIN), 0);
  EXPECT_EQ(Lines(), "b=11 a=10 c=12 d=13");
  EXPECT_EQ(dialog.list.GetCurSel(), 0);
}

TEST_F(DataListBoxTest, InsertionAndDeletionKeepListAndArrayTogether) {
  DataListBox& l = dialog.list;
  EXPECT_EQ(l.GetStyle() & LBS_SORT, 0u) << "a bound list loses its sort style";
  // No sorting: "b" before "a" stays so.
  EXPECT_EQ(l.InsertString(-1, u"b", 1), 0);
  EXPECT_EQ(l.InsertString(-1, u"a", 2), 1);
  EXPECT_EQ(l.InsertString(0, u"c", 3), 0);
  EXPECT_EQ(Lines(), "c=3 b=1 a=2");
  // The array has to stay at three values when the list refuses the line, or the values after it
  // would no longer match their lines.
  EXPECT_EQ(l.InsertString(5, u"x", 4), -1) << "the list refuses a place past its end";
  EXPECT_EQ(l.Data().GetCount(), 3);
  // The two indexes just outside the valid range 0 to 2.
  for (int bad : {-1, 3}) {
    EXPECT_EQ(l.DeleteString(bad), -1) << bad;
    EXPECT_EQ(l.SetItemData(bad, 7), -1) << bad;
    EXPECT_EQ(l.GetItemData(bad), 0u) << bad;
  }
  EXPECT_EQ(l.DeleteString(1), 0);
  EXPECT_EQ(Lines(), "c=3 a=2");
  EXPECT_EQ(l.SetItemData(1, 8), 0);
  EXPECT_EQ(Lines(), "c=3 a=8");
  // A line put in past the array (through the plain list box) cannot be
  // deleted: the array has no value for it.
  static_cast<CListBox&>(l).InsertString(-1, u"z");
  // The list has three lines but the array two values, so index 2 exists only in the list. The
  // refusal leaves the line there.
  EXPECT_EQ(l.DeleteString(2), -1);
  EXPECT_EQ(l.GetCount(), 3);
  // Emptying clears both sides, even when their counts had come apart.
  l.ResetContent();
  EXPECT_EQ(l.GetCount(), 0);
  EXPECT_EQ(l.Data().GetCount(), 0);
}

TEST_F(DataListBoxTest, MadeWithoutTheSortStyle) {
  DataListBox made;
  ASSERT_TRUE(made.Create(WS_VISIBLE | WS_BORDER | LBS_SORT | LBS_NOTIFY, RECT{4, 4, 100, 80}, &dialog, 1027));
  // Create drops only the sort style from those passed in; the notification style survives.
  EXPECT_EQ(made.GetStyle() & LBS_SORT, 0u);
  EXPECT_NE(made.GetStyle() & LBS_NOTIFY, 0u);
  made.DestroyWindow();
}

}  // namespace
