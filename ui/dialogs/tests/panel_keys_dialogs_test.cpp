// The panels' settings dialog over its six templates (what each shows, what
// OK writes into the live panel, the numbers clamped, the colours, the
// bookmark pointer's target, the turn panel's small size) and the
// hardware-key dialog (the pictures, the rows, binding a key, the switch).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/resstring.h"
#include "platform/gdi/imagelist.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_combobox.h"
#include "platform/wm/ctl_listview.h"
#include "render/screen_transform.h"
#include "res/image_ids.h"
#include "res/strings_ui.h"
#include "search/bookmark_store_base.h"
#include "ui/actions.h"
#include "ui/dialogs/chooser_calls.h"
#include "ui/dialogs/hard_keys_dialog.h"
#include "ui/dialogs/panel_setup_dialog.h"
#include "ui/dialogs/tests/layer_dialog_fixture.h"
#include "ui/panels.h"

namespace {

using layer_fixture::Answers;

void Type(CDialog* d, int id, const char* text) { d->GetDlgItem(id)->SetWindowText(Utf8ToUtf16(text).c_str()); }
std::string Text(CDialog* d, int id) {
  WCHAR text[256] = {};
  d->GetDlgItem(id)->GetWindowText(text, 256);
  return Utf16ToUtf8(text);
}
// BM_SETCHECK changes the mark without a BN_CLICKED, so no click handler runs; the dialog sees the
// new state only when it reads the box.
void Check(CDialog* d, int id, bool on) { d->GetDlgItem(id)->SendMessage(BM_SETCHECK, on ? BST_CHECKED : 0, 0); }
bool Checked(CDialog* d, int id) { return d->GetDlgItem(id)->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED; }
// A control missing from the template counts as hidden, so templates that leave a field out and
// those that hide it are tested alike.
bool Visible(CDialog* d, int id) {
  CWnd* item = d->GetDlgItem(id);
  return item != nullptr && item->IsWindowVisible();
}

// The colour chooser answers with this colour (none: Cancel).
COLORREF& PickedColour() {
  static COLORREF colour = CLR_INVALID;
  return colour;
}
// Returns 0 for a chosen colour and -1 for Cancel, in which case the caller's colour is left as it
// was.
int PickColour(COLORREF* colour, CWnd*) {
  if (PickedColour() == CLR_INVALID) return -1;
  *colour = PickedColour();
  return 0;
}

// The bookmark list answers with this record, or without a choice.
class BookmarkHost : public layer_fixture::Host {
 public:
  int ShowBookmarks(PointRecord* record, int show, int /*index*/, CWnd* /*parent*/) override {
    ++calls;
    // Kept for the test: 0 tells that the dialog asked for a choice and not for a bookmark to be
    // shown on the map. The initial -1 means no call was made.
    shows = show;
    if (!chosen) return -1;
    *record = bookmark;
    return 0;
  }
  bool chosen = false;
  PointRecord bookmark{};
  int calls = 0;
  int shows = -1;
};

using engine_fakes::TurnPanel;

// The constructor installs the fake chooser and the destructor puts the former one back.
// PickedColour() is reset too, because it is a static and would otherwise carry a colour into the
// next test.
class PanelSetup : public layer_fixture::LayerDialogTest {
 protected:
  PanelSetup() { previousChooser_ = SetColourChooser(&PickColour); }
  ~PanelSetup() override {
    SetColourChooser(previousChooser_);
    PickedColour() = CLR_INVALID;
  }

  // Runs the dialog of the panel's type with the answer; the result.
  // The working target stays in target.
  INT_PTR Run(ScreenPanelBase* panel, std::function<int(DlgPanelSetup*)> answer) {
    // The template follows from the panel's type, and the answer is registered under that same id,
    // so the cast to DlgPanelSetup holds.
    const UINT id = DlgPanelSetup::TemplateOf(panel->Type);
    Answers()[id] = [answer](CDialog* d) { return answer(static_cast<DlgPanelSetup*>(d)); };
    DlgPanelSetup dialog(id, panel);
    dialog.Host = &bookmarks;
    // Only some types have a target; the others return null and the dialog keeps its default.
    // Inside this statement the local pointer hides the fixture's member of the same name.
    if (PanelTarget* target = panel->GetTarget()) dialog.Target = *target;
    const INT_PTR result = dialog.DoModal();
    // Copied out after Cancel as well as OK. The panel's own target is not written here, so tests
    // can compare the two.
    target = dialog.Target;
    return result;
  }

  BookmarkHost bookmarks;
  PanelTarget target;

 private:
  ColourChooser previousChooser_ = nullptr;
};

// A panel of the type with values unlike the defaults.
std::unique_ptr<ScreenPanelBase> Panel(int type) {
  std::unique_ptr<ScreenPanelBase> panel = MakeScreenPanel(type);
  panel->Alpha = 120;
  panel->DX = 70;
  panel->DY = 40;
  panel->Show = 1;
  panel->Move = 0;
  panel->Bound = 0;
  panel->Cross = 1;
  panel->Color1 = 0x112233;
  panel->Color2 = 0x445566;
  return panel;
}

TEST_F(PanelSetup, EachTypeHasItsTemplateCaptionAndHiddenControls) {
  // The four flags say which groups of controls are visible. Captions are compared exactly, so the
  // space at the end of the zoom slider's is part of the test.
  struct Case {
    int type;
    UINT id;
    const char* caption;
    bool alpha, size, cross, target;
  } cases[] = {
      {kPanelGuide, 344, "Поворот", true, true, true, false},
      {kPanelGpsGauge, 376, "Шкала GPS", true, true, false, false},
      {kPanelZoomSlider, 373, "Линейка масштаба ", true, true, false, false},
      {kPanelScaleBar, 374, "Текущий масштаб", true, false, false, false},
      {kPanelTextLine, 375, "Справка", false, true, false, false},
      {kPanelArrow, 437, "Указатель на закладку", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(DlgPanelSetup::TemplateOf(c.type), c.id);
    TurnPanel turn;
    // The guide type uses the TurnPanel fake on the stack; the other types come from the factory.
    // panel points to whichever applies, and both outlive the dialog.
    std::unique_ptr<ScreenPanelBase> made = c.type == kPanelGuide ? nullptr : Panel(c.type);
    ScreenPanelBase* panel = made != nullptr ? made.get() : &turn;
    std::vector<bool> seen;
    std::string caption;
    Run(panel, [&](DlgPanelSetup* d) {
      WCHAR text[64] = {};
      d->GetWindowText(text, 64);
      caption = Utf16ToUtf8(text);
      // This order must match the expected vector below: two opacity controls, three for the size,
      // the cross, two for the target, then Show and the second colour, which are visible for all
      // six types.
      for (int id : {DlgPanelSetup::kAlpha, DlgPanelSetup::kAlphaSpin, DlgPanelSetup::kWidth, DlgPanelSetup::kHeight,
                     DlgPanelSetup::kHeightSpin, DlgPanelSetup::kCross, DlgPanelSetup::kTargetName,
                     DlgPanelSetup::kBookmark, DlgPanelSetup::kShow, DlgPanelSetup::kColour2}) {
        seen.push_back(Visible(d, id));
      }
      return IDCANCEL;
    });
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(seen, (std::vector<bool>{c.alpha, c.alpha, c.size, c.size, c.size, c.cross, c.target, c.target, true,
                                       true}));
  }
  // 0 means that no template belongs to the type.
  EXPECT_EQ(DlgPanelSetup::TemplateOf(kPanelButton), 0u) << "buttons have a dialog of their own";
}

// Every new value differs from the one the panel opened with, so a field OK fails to write, or one
// Cancel does write, is seen at once.
TEST_F(PanelSetup, OpensOnThePanelAndOkWritesItBackCancelLeavesIt) {
  for (int reply : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(reply == IDOK ? "OK" : "Cancel");
    std::unique_ptr<ScreenPanelBase> panel = Panel(kPanelZoomSlider);
    std::vector<std::string> shown;
    Run(panel.get(), [&](DlgPanelSetup* d) {
      shown = {Text(d, DlgPanelSetup::kAlpha), Text(d, DlgPanelSetup::kWidth), Text(d, DlgPanelSetup::kHeight)};
      // Read in the order Show, Move, Bound, Cross; the panel's 1, 0, 0, 1 gives "on", "off",
      // "off", "on".
      for (int id : {DlgPanelSetup::kShow, DlgPanelSetup::kMove, DlgPanelSetup::kBound, DlgPanelSetup::kCross}) {
        shown.push_back(Checked(d, id) ? "on" : "off");
      }
      Type(d, DlgPanelSetup::kAlpha, "90");
      Type(d, DlgPanelSetup::kWidth, "5000");  // the up-down stops at 1000; typed, it is kept
      Type(d, DlgPanelSetup::kHeight, "33");
      Check(d, DlgPanelSetup::kShow, false);
      Check(d, DlgPanelSetup::kMove, true);
      Check(d, DlgPanelSetup::kBound, true);
      // This type hides the cross box, yet OK still reads it: Cross goes from 1 to 0. Hiding a box
      // alone doesn't protect the panel's value; what protects it is that the box is loaded from
      // the panel.
      Check(d, DlgPanelSetup::kCross, false);
      return reply;
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"120", "70", "40", "on", "off", "off", "on"}));
    const bool ok = reply == IDOK;
    EXPECT_EQ(panel->Alpha, ok ? 90 : 120);
    EXPECT_EQ(panel->DX, ok ? 5000 : 70);
    EXPECT_EQ(panel->DY, ok ? 33 : 40);
    EXPECT_EQ(panel->Show, ok ? 0 : 1);
    EXPECT_EQ(panel->Move, ok ? 1 : 0);
    EXPECT_EQ(panel->Bound, ok ? 1 : 0);
    EXPECT_EQ(panel->Cross, ok ? 0 : 1);
    // No colour button was pressed, so the colour must come through OK unchanged.
    EXPECT_EQ(panel->Color1, 0x112233u);
  }
}

// Opacity is held to 0..255: "-5" gives 0 and "300" gives 255. A size has a lower bound of 15, so
// "14", "0" and "-40" all give 15, while larger numbers pass. Text is read up to the first
// character that is no digit, so "77x" gives 77; "abc" and an empty field count as 0, which a size
// then raises to 15.
TEST_F(PanelSetup, TypedNumbersBelowTheirRangeAreRaisedAndTheOpacityStaysAByte) {
  struct Case {
    const char* alpha;
    const char* size;
    std::int32_t wantAlpha, wantSize;
  } cases[] = {
      {"0", "15", 0, 15},      {"255", "1000", 255, 1000}, {"-5", "14", 0, 15},  {"300", "0", 255, 15},
      {"abc", "-40", 0, 15},   {"", "", 0, 15},            {"77x", "250", 77, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.alpha) + " / " + c.size);
    // The arrow shows both the opacity and the size fields, so one panel serves every case.
    std::unique_ptr<ScreenPanelBase> panel = Panel(kPanelArrow);
    Run(panel.get(), [&](DlgPanelSetup* d) {
      Type(d, DlgPanelSetup::kAlpha, c.alpha);
      Type(d, DlgPanelSetup::kWidth, c.size);
      Type(d, DlgPanelSetup::kHeight, c.size);
      return IDOK;
    });
    EXPECT_EQ(panel->Alpha, c.wantAlpha);
    EXPECT_EQ(panel->DX, c.wantSize);
    EXPECT_EQ(panel->DY, c.wantSize);
  }
}

// Confirms without typing. A field the template lacks must not be read as empty, or the opacity
// would drop to 0 and the size to 15.
TEST_F(PanelSetup, HiddenFieldsKeepThePanelsValues) {
  std::unique_ptr<ScreenPanelBase> text = Panel(kPanelTextLine);
  Run(text.get(), [&](DlgPanelSetup*) { return IDOK; });
  EXPECT_EQ(text->Alpha, 120) << "the text line has no opacity field";
  std::unique_ptr<ScreenPanelBase> scale = Panel(kPanelScaleBar);
  Run(scale.get(), [&](DlgPanelSetup*) { return IDOK; });
  EXPECT_EQ(scale->DX, 70) << "the scale bar's size is its drawing's";
  EXPECT_EQ(scale->DY, 40);
  EXPECT_EQ(scale->Cross, 1);
}

// The pick is held in the dialog until OK, unlike the layer setup dialog, which stores a colour as
// soon as the chooser returns. After Cancel the panel still has 0x445566, though the swatch
// already showed the new colour.
TEST_F(PanelSetup, AChosenColourShowsOnItsSwatchAndOkStoresOnlyIt) {
  for (int reply : {IDCANCEL, IDOK}) {
    std::unique_ptr<ScreenPanelBase> panel = Panel(kPanelGpsGauge);
    COLORREF swatches[2] = {};
    Run(panel.get(), [&](DlgPanelSetup* d) {
      PickedColour() = 0x00A0B0;
      // The second button goes first, so a mixed-up swatch index would put the new colour on the
      // first swatch.
      d->PressButton(DlgPanelSetup::kColour2);
      PickedColour() = CLR_INVALID;  // the first colour's dialog cancelled
      d->PressButton(DlgPanelSetup::kColour1);
      swatches[0] = d->Swatches[0].GetColour();
      swatches[1] = d->Swatches[1].GetColour();
      return reply;
    });
    EXPECT_EQ(swatches[0], 0x112233u);
    EXPECT_EQ(swatches[1], 0x00A0B0u);
    EXPECT_EQ(panel->Color1, 0x112233u);
    EXPECT_EQ(panel->Color2, reply == IDOK ? 0x00A0B0u : 0x445566u);
  }
}

// Both steps use the same panel. The dialog works on its own copy of the target, so the second run
// opens on "Old" again even after an OK.
TEST_F(PanelSetup, TheBookmarkButtonTakesAChosenBookmarkAsTheTarget) {
  std::unique_ptr<ScreenPanelBase> panel = Panel(kPanelArrow);
  // Points into the panel, so the last checks can tell whether the dialog changed the panel's own
  // target.
  PanelTarget* live = panel->GetTarget();
  live->x = 10;
  live->y = 20;
  std::strcpy(live->name, "Old");
  // Init comes before the assignments, which would otherwise be lost to it.
  PointRecord::Init(&bookmarks.bookmark);
  bookmarks.bookmark.x = 1500;
  bookmarks.bookmark.y = 2500;
  bookmarks.bookmark.sign = 2;
  bookmarks.bookmark.role = 0;
  // Four bytes are copied: three letters and the closing zero. The dialog has to convert the name
  // from the 8-bit set to Unicode before showing it.
  std::memcpy(bookmarks.bookmark.name, "\xC4\xEE\xEC", 4);  // "Дом" in the 8-bit set
  struct Step {
    bool chosen;
    std::string nameShown;
    std::int32_t x;
  } steps[] = {{false, "Old", 10}, {true, "Дом", 1500}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.chosen ? "chosen" : "left without a choice");
    bookmarks.chosen = s.chosen;
    std::string before, after;
    Run(panel.get(), [&](DlgPanelSetup* d) {
      before = Text(d, DlgPanelSetup::kTargetName);
      d->PressButton(DlgPanelSetup::kBookmark);
      after = Text(d, DlgPanelSetup::kTargetName);
      return IDOK;
    });
    EXPECT_EQ(before, "Old");
    EXPECT_EQ(after, s.nameShown);
    EXPECT_EQ(target.x, s.x) << "the working target";
    EXPECT_EQ(bookmarks.shows, 0) << "chosen, not shown on the map";
  }
  // target still holds the result of the last step, the one with a chosen bookmark.
  EXPECT_EQ(target.y, 2500);
  EXPECT_EQ(target.sign, 2);
  EXPECT_EQ(target.role, 0) << "the record's role";
  EXPECT_EQ(live->x, 10) << "the opener copies the target into the panel";
  // One call for each press, including the one that ended without a choice.
  EXPECT_EQ(bookmarks.calls, 2);
}

// For this panel the width and height fields stand for smallDX and smallDY. Opening the dialog
// already puts the small size into DX, and OK updates both: width 90 goes to smallDX and DX, while
// height 10 is raised to the minimum of 15.
TEST_F(PanelSetup, TheTurnPanelsDialogEditsItsSmallSize) {
  TurnPanel turn;
  std::vector<std::string> shown;
  Run(&turn, [&](DlgPanelSetup* d) {
    shown = {Text(d, DlgPanelSetup::kWidth), Text(d, DlgPanelSetup::kHeight)};
    return IDCANCEL;
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"60", "50"}));
  EXPECT_EQ(turn.smallDX, 60);
  EXPECT_EQ(turn.DX, 60) << "Cancel leaves the small size set; the next drawing sets the mode's";
  Run(&turn, [&](DlgPanelSetup* d) {
    Type(d, DlgPanelSetup::kWidth, "90");
    Type(d, DlgPanelSetup::kHeight, "10");
    return IDOK;
  });
  EXPECT_EQ(turn.smallDX, 90);
  EXPECT_EQ(turn.smallDY, 15);
  EXPECT_EQ(turn.DX, 90);
}

// ---------------------------------------------------------------------------
// Hardware keys

HardKeyRecord Key(int key, const char16_t* name, int action, const char16_t* iconFile = u"") {
  HardKeyRecord r;
  r.Key = key;
  std::u16string n(name);
  std::copy(n.begin(), n.end(), r.Name);
  r.Action = action;
  std::u16string f(iconFile);
  std::copy(f.begin(), f.end(), r.IconFile);
  r.IconIndex = f.empty() ? -1 : 3;
  return r;
}

// 0 stands for "no picture". Cursor keys and Enter have theirs without an icon file, while the
// application keys need one: 0xC1 gives 353 and 0xC4 gives 356 with a file, but 0xC1 without one
// gives 0. 0xC0 and 0xC5 test the keys just outside that range, and 0x41 an ordinary letter.
TEST(HardKeyPictures, CursorKeysEnterAndTheFirstFourApplicationKeysWithAnIconFile) {
  struct Case {
    int key;
    bool iconFile;
    int picture;
  } cases[] = {
      {VK_LEFT, false, 347}, {VK_UP, false, 348},  {VK_RIGHT, false, 349}, {VK_DOWN, false, 350},
      {VK_RETURN, false, 351}, {0xC1, true, 353},  {0xC4, true, 356},      {0xC1, false, 0},
      {0xC0, true, 0},       {0xC5, true, 0},      {0x41, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(HardKeyPicture(Key(c.key, u"k", 0, c.iconFile ? u"\\Windows\\keys.dll" : u"")), c.picture);
  }
}

class HardKeysDialog : public layer_fixture::LayerDialogTest {
 protected:
  // Three of the keys have a picture and 0xC5 has none, so the image list and the rows run out of
  // step. The order of the table is the order of the rows, and the tests refer to both by index.
  HardKeysDialog() {
    const HardKeyRecord keys[] = {
        Key(0xC1, u"Кнопка 1", 1, u"\\icons.dll"),
        Key(0xC5, u"Кнопка 5", 0),
        Key(VK_LEFT, txt::kKeyLeft.fallback, 5),
        Key(VK_RETURN, txt::kKeyEnter.fallback, 0),
    };
    for (const HardKeyRecord& k : keys) table.Add(&k);
    table.Enabled = 1;
  }
  // Runs the dialog on a copy of the table; the result.
  INT_PTR Run(std::function<int(DlgHardKeys*)> answer) {
    Answers()[DlgHardKeys::kTemplateId] = [answer](CDialog* d) { return answer(static_cast<DlgHardKeys*>(d)); };
    DlgHardKeys dialog;
    // The dialog edits its own copy; the table changes only when the result is OK, as it would
    // with a real caller.
    dialog.Keys.Assign(&table);
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK) table.Assign(&dialog.Keys);
    return result;
  }
  static std::string Cell(DlgHardKeys* d, int row, int column) {
    WCHAR text[128] = {};
    d->List.GetItemText(row, column, text, 128);
    return Utf16ToUtf8(text);
  }
  // Expected names come from the same lookup the dialog's texts are compared with, so the tests
  // don't spell out the wording of any action.
  static std::string ActionName(int code) {
    ResString name;
    return Utf16ToUtf8(GetActionName(name, code));
  }
  // Taps the list's row as the stylus would.
  void TapRow(DlgHardKeys* d, int row) {
    RECT r{};
    ASSERT_TRUE(d->List.GetItemRect(row, &r, LVIR_BOUNDS));
    POINT p{r.left + 20, (r.top + r.bottom) / 2};
    d->List.ClientToScreen(&p);
    driver.Tap(p.x, p.y);
  }
  // Finds the action by its item data, since its line in the list is not its code. The
  // notification is sent by hand because SetCurSel gives none, and binding happens in its handler.
  // An action that is not offered is reported as a failure, but the test goes on.
  static void Choose(DlgHardKeys* d, int code) {
    for (int i = 0; i < d->Actions.GetCount(); ++i) {
      if (static_cast<int>(d->Actions.GetItemData(i)) != code) continue;
      d->Actions.SetCurSel(i);
      d->SendMessage(WM_COMMAND, MAKEWPARAM(DlgHardKeys::kActions, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(d->Actions.m_hWnd));
      return;
    }
    ADD_FAILURE() << "action " << code << " not offered";
  }

  HardKeyTable table;
};

TEST_F(HardKeysDialog, OpensWithARowPerKeyItsPictureAndTheFirstKeysAction) {
  struct Row {
    std::string key, action;
    int image;
  };
  std::vector<Row> rows;
  // -2 keeps "never read" apart from the -1 that GetNextItem returns when no row has the focus.
  int images = 0, side = 0, focused = -2, offered = 0, selected = -1;
  bool use = false, bindable = true;
  std::vector<std::string> headings;
  Run([&](DlgHardKeys* d) {
    for (int i = 0; i < d->List.GetItemCount(); ++i) {
      LVITEMW item{};
      // Only the image index is asked for; the texts are read by Cell.
      item.mask = LVIF_IMAGE;
      item.iItem = i;
      d->List.GetItem(&item);
      rows.push_back({Cell(d, i, 0), Cell(d, i, 1), item.iImage});
    }
    for (int c = 0; c < 2; ++c) {
      WCHAR text[32] = {};
      LVCOLUMNW col{};
      col.mask = LVCF_TEXT;
      col.pszText = text;
      col.cchTextMax = 32;
      d->List.GetColumn(c, &col);
      headings.push_back(Utf16ToUtf8(text));
    }
    images = ImageList_GetImageCount(d->Images.GetSafeHandle());
    int cy = 0;
    ImageList_GetIconSize(d->Images.GetSafeHandle(), &side, &cy);
    focused = d->List.GetNextItem(-1, LVNI_FOCUSED);
    offered = d->Actions.GetCount();
    selected = static_cast<int>(d->Actions.GetItemData(d->Actions.GetCurSel()));
    // Stays true only if every offered action is bindable. An empty list would pass as well, which
    // the check on the count rules out.
    for (int i = 0; i < offered; ++i) bindable = bindable && IsBindableAction(static_cast<int>(d->Actions.GetItemData(i)));
    use = Checked(d, DlgHardKeys::kUseKeys);
    return IDCANCEL;
  });
  // An ASSERT, because the lines below index the rows directly.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].key, "Кнопка 1");
  EXPECT_EQ(rows[0].action, ActionName(1));
  // Image 0 is the shared blank, and each pictured key adds the next one: 0xC1 gets 1, the left
  // key 2 and Enter 3. 0xC5 adds nothing and points to 0, so an image index is not the row number.
  EXPECT_EQ(rows[0].image, 1) << "the application key's built-in picture";
  EXPECT_EQ(rows[1].image, 0) << "a key without picture: image 0";
  EXPECT_EQ(rows[1].action, ActionName(0));
  EXPECT_EQ(rows[2].image, 2);
  EXPECT_EQ(rows[3].key, Utf16ToUtf8(txt::kKeyEnter.fallback));
  EXPECT_EQ(rows[3].image, 3);
  EXPECT_EQ(images, 4) << "icon 352 and three pictures";
  EXPECT_EQ(side, 16);
  EXPECT_EQ(headings, (std::vector<std::string>{Utf16ToUtf8(txt::kColumnKey.fallback),
                                                Utf16ToUtf8(txt::kColumnAction.fallback)}));
  EXPECT_EQ(focused, 0);
  EXPECT_EQ(offered, 57) << "every action but 7, 32 and 37";
  EXPECT_TRUE(bindable);
  // Row 0 has the focus, so the list opens on the action of the first key, which is 1.
  EXPECT_EQ(selected, 1);
  EXPECT_TRUE(use);
}

TEST_F(HardKeysDialog, ATappedRowsKeyIsBoundToTheChosenActionAndOkKeepsIt) {
  // Cancel goes first because the table lives through both rounds: the second must still find
  // action 5 on the left key.
  for (int reply : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(reply == IDOK ? "OK" : "Cancel");
    std::string shown;
    int offeredFor = -1;
    Run([&](DlgHardKeys* d) {
      TapRow(d, 2);
      offeredFor = static_cast<int>(d->Actions.GetItemData(d->Actions.GetCurSel()));
      Choose(d, 45);
      // Read before the dialog closes: the row must show the new action at once, whether or not it
      // is kept later.
      shown = Cell(d, 2, 1);
      Check(d, DlgHardKeys::kUseKeys, false);
      return reply;
    });
    EXPECT_EQ(offeredFor, 5) << "the tapped key's action selected";
    EXPECT_EQ(shown, ActionName(45));
    EXPECT_EQ(table.At(2)->Action, reply == IDOK ? 45 : 5);
    EXPECT_EQ(table.Enabled, reply == IDOK ? 0 : 1);
    EXPECT_EQ(table.At(0)->Action, 1) << "the other keys keep theirs";
  }
}

TEST_F(HardKeysDialog, AChoiceWithoutAFocusedRowChangesNothing) {
  Run([&](DlgHardKeys* d) {
    // State 0 under this mask clears both the focus and the selection of row 0, leaving no row to
    // bind to.
    d->List.SetItemState(0, 0, LVIS_FOCUSED | LVIS_SELECTED);
    Choose(d, 45);
    // OK, so that a wrong binding would be copied back and reach the table checked below.
    return IDOK;
  });
  for (int i = 0; i < table.Count(); ++i) EXPECT_NE(table.At(i)->Action, 45) << i;
}

TEST_F(HardKeysDialog, OnADoubleSizeScreenThePicturesAreStretched) {
  // Set before the dialog opens, because the image list is built for the screen at that time; here
  // the icon side becomes 32 instead of 16.
  SetScreenCaps(192, 192);
  int side = 0, cy = 0;
  COLORREF corner = 0, middle = 0;
  Run([&](DlgHardKeys* d) {
    ImageList_GetIconSize(d->Images.GetSafeHandle(), &side, &cy);
    // Picture 2 (the left key) drawn: its arrow reaches the middle rows.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 32, 32);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // A white ground: pixels the picture leaves transparent stay white, and the checks rely on
    // that.
    PatBlt(dc, 0, 0, 32, 32, WHITENESS);
    ImageList_Draw(d->Images.GetSafeHandle(), 2, dc, 0, 0, ILD_NORMAL);
    corner = GetPixel(dc, 0, 0);
    middle = GetPixel(dc, 10, 14);
    // The old bitmap is selected back first, since GDI does not delete one that is still selected
    // into a device context.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return IDCANCEL;
  });
  // Reset before the checks, so the other tests don't inherit the enlarged screen.
  SetScreenCaps(0, 0);
  EXPECT_EQ(side, 32);
  EXPECT_EQ(cy, 32);
  EXPECT_EQ(corner, RGB(255, 255, 255)) << "transparent corner";
  EXPECT_NE(middle, RGB(255, 255, 255)) << "the arrow fills the stretched picture";
}

}  // namespace
