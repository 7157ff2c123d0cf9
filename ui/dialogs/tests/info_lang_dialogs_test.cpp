// The object information and the language set and fonts dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frame_fonts.h"
#include "core/resstring.h"
#include "res/strings_ui.h"
#include "ui/dialogs/chooser_calls.h"
#include "ui/dialogs/lang_fonts_dialog.h"
#include "ui/dialogs/object_info_dialog.h"
#include "ui/dialogs/tests/layer_dialog_fixture.h"

namespace {

using layer_fixture::Answers;

// ---------------------------------------------------------------------------
// Object information

struct Collector : LineSink {
  // Converts and keeps each line as it arrives, so the record does not depend on the caller's text
  // staying unchanged.
  void AddLine(const WCHAR* text) override { lines.push_back(Utf16ToUtf8(text)); }
  std::vector<std::string> lines;
};

class ObjectInfo : public layer_fixture::LayerDialogTest {
 protected:
  // Each test needs the map open first, since the dialog asks the engine for its lines.
  void SetUp() override { WriteAndOpen(); }
  std::vector<std::string> Shown(AttrDatabase* database, double x1, double y1, double x2, double y2) {
    // The dash is a marker: an empty result then proves that the dialog ran and its list was
    // empty, not that the answer was never called.
    std::vector<std::string> lines = {"-"};
    // The lambda refers to the local lines and the result is copied out on return, so this answer
    // serves only the DoModal below; the next call replaces it.
    Answers()[DlgObjectInfo::kTemplateId] = [&](CDialog* d) {
      lines = Lines(static_cast<DlgObjectInfo*>(d)->List);
      return IDOK;
    };
    DlgObjectInfo dialog(database, &host, 1.0, x1, y1, x2, y2);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    return lines;
  }
};

// The expected lines come from the engine itself, called with the same rectangle and scale. What
// is tested is that the dialog passes its arguments on and shows each line in order, not the
// wording.
TEST_F(ObjectInfo, ShowsTheEnginesLinesForTheRectangle) {
  const double u = engine->Config.ScaleFactor;
  struct Case {
    const char* name;
    double x, y;  // world units
  } cases[] = {
      {"the school sign", 2750, 1250},
      {"empty map", 100, 3900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A square of four world units around the point, in the engine's scaled units: for the sign x
    // runs from 2748 * u to 2752 * u.
    const double x1 = (c.x - 2) * u, y1 = (c.y - 2) * u, x2 = (c.x + 2) * u, y2 = (c.y + 2) * u;
    Collector expected;
    WCHAR text[256] = {};
    // The length of 255 leaves the last place of the buffer for the terminator.
    engine->ObjectInfoText(&expected, text, 255, 1.0, x1, y1, x2, y2);
    ASSERT_FALSE(expected.lines.empty()) << "at least the position";
    EXPECT_EQ(Shown(&engine->Database, x1, y1, x2, y2), expected.lines);
  }
}

TEST_F(ObjectInfo, WithoutDatabaseOrEngineTheListStaysEmpty) {
  EXPECT_TRUE(Shown(nullptr, 0, 0, 10, 10).empty());
  // Only the host's pointer is cleared. The fixture's own engine still supplies a valid database,
  // so this covers the second condition alone.
  host.engine = nullptr;
  EXPECT_TRUE(Shown(&engine->Database, 0, 0, 10, 10).empty());
}

// ---------------------------------------------------------------------------
// Language set and fonts

TEST(LangSetNames, NamesOfSetsAndElements) {
  // One number is tried on both functions, though their ranges differ: sets are named for 1 to 3,
  // elements for 0 to 2. Outside its range a set gives an empty name, an element a single space.
  struct Case {
    int n;
    const WCHAR* set;
    const WCHAR* element;
  } cases[] = {
      {0, u"", txt::kUiElementDialog.fallback},
      {1, txt::kLangSetRussian.fallback, txt::kUiElementHelp.fallback},
      {2, txt::kLangSetHebrew.fallback, txt::kUiElementMainWindow.fallback},
      {3, txt::kLangSetBaltic.fallback, u" "},
      {4, u"", u" "},
      {-1, u"", u" "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    ResString set, element;
    GetLangSetName(c.n, &set);
    GetUiElementName(&element, c.n);
    // Wrapped in strings so that the characters are compared, not the pointers.
    EXPECT_EQ(std::u16string(set.GetText()), std::u16string(c.set));
    EXPECT_EQ(std::u16string(element.GetText()), std::u16string(c.element));
  }
  EXPECT_EQ(ReturnMinusOne(0), -1);
  EXPECT_EQ(ReturnMinusOne(3), -1);
}

// The font dialog as a test answers it: records the description it was
// given and makes it bold on OK.
struct FontAnswer {
  // The chooser is a plain function without an object, so its answer and its record live in
  // function statics that the tests reach by reference.
  static int& Result() {
    static int result = 0;
    return result;
  }
  static int Choose(LOGFONTW* font, CWnd*) {
    // The height is noted on a cancel as well; only a result of 0 changes the font.
    Given() = font->lfHeight;
    if (Result() == 0) font->lfWeight = 700;
    return Result();
  }
  static LONG& Given() {
    static LONG given = 0;
    return given;
  }
};

class LangFonts : public layer_fixture::LayerDialogTest {
 protected:
  // The test chooser is in place before each test's body, and the previous one returns with the
  // destructor.
  LangFonts() { previous_ = SetFontChooser(&FontAnswer::Choose); }
  ~LangFonts() override { SetFontChooser(previous_); }

  // fonts may be null, which the test of the disabled button uses.
  INT_PTR Run(FrameFonts* fonts, std::function<int(DlgLangFonts*)> answer) {
    Answers()[DlgLangFonts::kTemplateId] = [answer](CDialog* d) { return answer(static_cast<DlgLangFonts*>(d)); };
    DlgLangFonts dialog;
    dialog.Fonts = fonts;
    return dialog.DoModal();
  }
  static std::vector<std::string> Items(const CComboBox& combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString text;
      combo.GetLBText(i, text);
      items.push_back(Utf16ToUtf8(text.GetString()));
    }
    return items;
  }

  FrameFonts fonts;

 private:
  FontChooser previous_ = nullptr;
};

TEST_F(LangFonts, OpensOnTheCurrentSetWithTheDialogAndHelpElements) {
  SetLangSet(3);
  std::vector<std::string> sets, elements;
  int selectedSet = -1, selectedElement = -1;
  Run(&fonts, [&](DlgLangFonts* d) {
    sets = Items(d->LangSets);
    elements = Items(d->Elements);
    selectedSet = static_cast<int>(d->LangSets.GetItemData(d->LangSets.GetCurSel()));
    selectedElement = d->Elements.GetCurSel();
    return IDCANCEL;
  });
  EXPECT_EQ(sets.size(), 3u);
  EXPECT_EQ(selectedSet, 3);
  EXPECT_EQ(elements, (std::vector<std::string>{Utf16ToUtf8(txt::kUiElementDialog.fallback),
                                                Utf16ToUtf8(txt::kUiElementHelp.fallback)}));
  EXPECT_EQ(selectedElement, 0);
}

TEST_F(LangFonts, CloseTakesTheChosenSetAndCancelKeepsIt) {
  struct Case {
    const char* name;
    int choose;  // line of the set list, -1 none
    int answer;
    int set;  // the language set after the run
  } cases[] = {
      {"Hebrew, close", 1, IDOK, 2},
      {"unchanged, close", -2, IDOK, 1},
      {"nothing selected, close", -1, IDOK, 1},
      {"Baltic, cancel", 2, IDCANCEL, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The Hebrew case changes the global set, so each case begins again from 1.
    SetLangSet(1);
    EXPECT_EQ(Run(&fonts,
                  [&](DlgLangFonts* d) {
                    if (c.choose != -2) d->LangSets.SetCurSel(c.choose);
                    return c.answer;
                  }),
              c.answer);
    EXPECT_EQ(GetLangSet(), c.set);
  }
}

TEST_F(LangFonts, FontRunsTheChooserOnTheSelectedElementsDescription) {
  // Each description gets its own height, so the one the chooser receives tells which element was
  // passed: 81 is element 1.
  for (int i = 0; i < FrameFonts::kCount; ++i) fonts.specs[i].lfHeight = 80 + i;
  for (int result : {0, -1}) {
    SCOPED_TRACE(result);
    FontAnswer::Result() = result;
    // The round with OK leaves 700 here, which would hide a wrong write in the cancelled round.
    fonts.specs[1].lfWeight = 400;
    bool enabled = false;
    Run(&fonts, [&](DlgLangFonts* d) {
      enabled = Enabled(d, DlgLangFonts::kFont);
      d->Elements.SetCurSel(1);
      Press(d, DlgLangFonts::kFont);
      return IDCANCEL;
    });
    EXPECT_TRUE(enabled);
    EXPECT_EQ(FontAnswer::Given(), 81);
    EXPECT_EQ(fonts.specs[1].lfWeight, result == 0 ? 700 : 400);
    // The element that was not selected keeps its weight in both rounds.
    EXPECT_EQ(fonts.specs[0].lfWeight, 0);
  }
}

TEST_F(LangFonts, WithoutFontsOrChooserTheFontButtonIsDisabled) {
  struct Case {
    const char* name;
    bool fonts;
    bool chooser;
  } cases[] = {{"no fonts", false, true}, {"no chooser", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the fixture's chooser for this case only; it is put back as soon as the dialog has
    // closed.
    FontChooser previous = SetFontChooser(c.chooser ? &FontAnswer::Choose : nullptr);
    // Starts as true, so the check below cannot pass without the lambda having run.
    bool enabled = true;
    int elements = -1;
    Run(c.fonts ? &fonts : nullptr, [&](DlgLangFonts* d) {
      enabled = Enabled(d, DlgLangFonts::kFont);
      elements = d->Elements.GetCount();
      return IDCANCEL;
    });
    SetFontChooser(previous);
    EXPECT_FALSE(enabled);
    // Without fonts there are no elements to list; without a chooser both are still listed and
    // only the button is off.
    EXPECT_EQ(elements, c.fonts ? 2 : 0);
  }
}

}  // namespace
