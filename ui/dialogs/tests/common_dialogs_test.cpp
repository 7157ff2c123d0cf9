// The colour, font and one-line input dialogs, reached as every dialog
// reaches them (ChooseColour, ChooseFont, RunInputDialog) and driven
// through their controls while the modal hook holds them open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/service_slot.h"
#include "dialogkit/common_dialogs.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_trackbar.h"
#include "platform/wm/winuser.h"
#include "res/strings_ui.h"
#include "testkit/dialog_fixture.h"
#include "testkit/modal_answer.h"
#include "ui/dialogs/colour_dialog.h"
#include "ui/dialogs/common_dialog_set.h"
#include "ui/dialogs/font_dialog.h"
#include "ui/dialogs/input_dialog.h"

using testkit::ModalAnswer;

namespace {

// Red sits in the lowest byte: Rgb(255, 102, 0) is 0x0066FF. Each part must be 0 to 255, since
// nothing is masked and a larger one would spill into its neighbour.
constexpr COLORREF Rgb(int r, int g, int b) {
  return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 | static_cast<COLORREF>(b) << 16;
}

// Texts longer than 255 characters come back cut to the buffer.
std::u16string TextOf(CWnd& w) {
  WCHAR text[256] = {};
  w.GetWindowText(text, 256);
  return text;
}

class CommonDialogsTest : public testkit::DialogTest {
 protected:
  // Puts the real dialogs into the service slot for the length of a test. The Choose functions and
  // RunInputDialog find them there, and report a cancel when the slot is empty.
  ScopedService<CommonDialogs> installed_{InterfaceCommonDialogs()};
};

// Takes three snapshots in one run of the dialog: on opening, after typing and after a slider key.
// Each has to show the same colour in the edits, the sliders and the swatch.
TEST_F(CommonDialogsTest, ColourEditsSlidersAndSwatchAgree) {
  COLORREF colour = Rgb(153, 102, 51);
  struct Shown {
    std::u16string edits[3];
    int sliders[3];
    COLORREF swatch;
  } opened{}, afterTyping{}, afterSlider{};
  auto look = [](DlgColour* d) {
    Shown s{};
    for (int i = 0; i < 3; ++i) {
      s.edits[i] = TextOf(d->Edits[i]);
      s.sliders[i] = d->Sliders[i].GetPos();
    }
    s.swatch = d->Current.GetColour();
    return s;
  };
  ModalAnswer answer([&](CDialog* dialog, UINT id) {
    EXPECT_EQ(id, DlgColour::kTemplateId);
    auto* d = static_cast<DlgColour*>(dialog);
    opened = look(d);
    // A number past the byte's range is cut to it everywhere, so the next
    // slider move keeps it.
    d->Edits[0].SetWindowText(u"300");
    // Below the range the value goes to 0, as 300 goes to 255 at the other end.
    d->Edits[2].SetWindowText(u"-7");
    afterTyping = look(d);
    // One key press moves the green slider a single step, 102 to 103, and must leave the typed red
    // and blue alone.
    d->Sliders[1].SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    afterSlider = look(d);
    return IDOK;
  });
  // 0 stands for OK and -1 for cancel. The checks below mean nothing unless the dialog ran, so a
  // failure here ends the test.
  ASSERT_EQ(ChooseColour(&colour, nullptr), 0);

  EXPECT_EQ(opened.edits[0], u"153");
  EXPECT_EQ(opened.edits[1], u"102");
  EXPECT_EQ(opened.edits[2], u"51");
  EXPECT_EQ(opened.sliders[0], 153);
  EXPECT_EQ(opened.sliders[1], 102);
  EXPECT_EQ(opened.sliders[2], 51);
  EXPECT_EQ(opened.swatch, Rgb(153, 102, 51));

  EXPECT_EQ(afterTyping.edits[0], u"255");
  EXPECT_EQ(afterTyping.sliders[0], 255);
  EXPECT_EQ(afterTyping.edits[2], u"0");
  EXPECT_EQ(afterTyping.sliders[2], 0);
  EXPECT_EQ(afterTyping.swatch, Rgb(255, 102, 0));

  EXPECT_EQ(afterSlider.sliders[1], 103);
  EXPECT_EQ(afterSlider.edits[1], u"103");
  EXPECT_EQ(afterSlider.swatch, Rgb(255, 103, 0));
  EXPECT_EQ(colour, Rgb(255, 103, 0));
}

TEST_F(CommonDialogsTest, ColourPresetsAndTheirSwatches) {
  COLORREF colour = Rgb(1, 2, 3);
  COLORREF swatches[DlgColour::kPresetCount] = {};
  ModalAnswer answer([&](CDialog* dialog, UINT) {
    auto* d = static_cast<DlgColour*>(dialog);
    for (int i = 0; i < DlgColour::kPresetCount; ++i) swatches[i] = d->Presets[i].GetColour();
    // A preset button sets the edits and sliders at once; here it gives pure red, which OK then
    // hands back.
    d->PressButton(1018);
    EXPECT_EQ(TextOf(d->Edits[0]), u"255");
    EXPECT_EQ(d->Sliders[1].GetPos(), 0);
    return IDOK;
  });
  ASSERT_EQ(ChooseColour(&colour, nullptr), 0);
  EXPECT_EQ(colour, Rgb(255, 0, 0));
  EXPECT_EQ(swatches[0], Rgb(255, 255, 255));
  EXPECT_EQ(swatches[9], Rgb(196, 0, 0));
  EXPECT_EQ(swatches[15], Rgb(0, 0, 0));
}

// Separates three kinds of fields: those changed in the dialog, those shown but left alone, and
// those the dialog has no control for, such as the escapement and quality, which must pass
// through.
TEST_F(CommonDialogsTest, FontShowsAndWritesItsFields) {
  LOGFONTW font{};
  // Heights are tenths of a point: 95 is shown as 9, the half point dropped, and choosing 12
  // writes 120.
  font.lfHeight = 95;
  // The bold box knows two weights only, so 600 opens unchecked and is written back as 400.
  font.lfWeight = 600;
  font.lfCharSet = 0;
  font.lfEscapement = 900;
  font.lfQuality = 3;
  // Eleven letters and the terminating zero.
  std::copy_n(u"DejaVu Sans", 12, font.lfFaceName);
  std::u16string face, size, charset;
  int bold = -1;
  ModalAnswer answer([&](CDialog* dialog, UINT id) {
    EXPECT_EQ(id, DlgFont::kTemplateId);
    auto* d = static_cast<DlgFont*>(dialog);
    // Read before any control is changed, so these are the opening values.
    face = TextOf(d->Faces);
    size = TextOf(d->Sizes);
    charset = TextOf(d->Charsets);
    bold = d->Bold.GetCheck();
    EXPECT_EQ(d->Sizes.GetCount(), 12);
    EXPECT_EQ(d->Charsets.GetCount(), kCharsetCount);
    d->Sizes.SetCurSel(d->Sizes.FindStringExact(-1, u"12"));
    d->Italic.SetCheck(BST_CHECKED);
    return IDOK;
  });
  ASSERT_EQ(ChooseFont(&font, nullptr), 0);
  EXPECT_EQ(face, u"DejaVu Sans");
  EXPECT_EQ(size, u"9");
  EXPECT_EQ(bold, BST_UNCHECKED);
  EXPECT_EQ(charset, std::u16string(u"Системный"));
  EXPECT_EQ(font.lfHeight, 120);
  EXPECT_EQ(font.lfWeight, 400);
  EXPECT_EQ(font.lfItalic, 1);
  EXPECT_EQ(font.lfUnderline, 0);
  EXPECT_EQ(font.lfCharSet, 0) << "a shown set that was not chosen keeps the value";
  EXPECT_EQ(font.lfEscapement, 900);
  EXPECT_EQ(font.lfQuality, 3);
}

// A typed size is multiplied by ten after it is cut to its range: 14 gives 140, a number too large
// stops at kMaxFontPoints, and -3 becomes 0. An empty size keeps the old height of 77.
TEST_F(CommonDialogsTest, FontReadStepCutsWhatIsTyped) {
  struct Case {
    const char16_t* size;
    LONG height;
  } cases[] = {{u"14", 140}, {u"99999999999", kMaxFontPoints * 10}, {u"-3", 0}, {u"", 77}};
  for (const Case& c : cases) {
    LOGFONTW font{};
    font.lfHeight = 77;
    font.lfCharSet = 204;
    ModalAnswer answer([&](CDialog* dialog, UINT) {
      auto* d = static_cast<DlgFont*>(dialog);
      d->Sizes.SetWindowText(c.size);
      d->Faces.SetWindowText(u"A face name far longer than thirty-one characters");
      d->Bold.SetCheck(BST_CHECKED);
      d->Charsets.SetCurSel(4);
      return IDOK;
    });
    ASSERT_EQ(ChooseFont(&font, nullptr), 0);
    EXPECT_EQ(font.lfHeight, c.height) << std::string(c.size, c.size + wcslen(c.size));
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfCharSet, 161);
    // lfFaceName has room for 32 characters, one of them the terminator.
    EXPECT_EQ(wcslen(font.lfFaceName), 31u);
  }
  EXPECT_EQ(&CharsetEntry(204), &kCharsets[5]);
  // A value that is not in the table falls back to its first entry.
  EXPECT_EQ(&CharsetEntry(7), &kCharsets[0]);
}

TEST_F(CommonDialogsTest, FontSampleIsDrawnInTheSamplePlace) {
  LOGFONTW font{};
  font.lfHeight = 200;
  // A start value that is not white, so the check fails if the lambda never ran.
  COLORREF corner = 1;
  int dark = 0;
  ModalAnswer answer([&](CDialog* dialog, UINT) {
    // The dialog has to be shown and its paint messages handled before the pixels are read.
    dialog->ShowWindow(SW_SHOW);
    dialog->UpdateWindow();
    Pump();
    CWnd* place = dialog->GetDlgItem(DlgFont::kSample);
    RECT r{};
    place->GetWindowRect(&r);
    // GetWindowRect gives screen coordinates, while ClientPixel is asked in the dialog's own.
    dialog->ScreenToClient(&r);
    corner = ClientPixel(dialog, r.right - 2, r.bottom - 2);
    // Counts pure black pixels in the 80 by 20 area at the top left, where the text starts; the
    // corner above is read far from it, for the background.
    for (int y = r.top; y < r.top + 20; ++y) {
      for (int x = r.left; x < r.left + 80; ++x) dark += ClientPixel(dialog, x, y) == 0 ? 1 : 0;
    }
    return IDCANCEL;
  });
  EXPECT_EQ(ChooseFont(&font, nullptr), -1);
  EXPECT_EQ(corner, Rgb(255, 255, 255));
  EXPECT_GT(dark, 10) << "the sample text";
}

// A size of 8 leaves seven characters and the terminator, so the long name is cut to "a much "
// with its trailing space.
TEST_F(CommonDialogsTest, InputKeepsTheBufferWithinItsSize) {
  WCHAR text[8] = u"abc";
  std::u16string caption, prompt, shown;
  ModalAnswer answer([&](CDialog* dialog, UINT id) {
    EXPECT_EQ(id, DlgInput::kTemplateId);
    auto* d = static_cast<DlgInput*>(dialog);
    caption = TextOf(*d);
    prompt = TextOf(*d->GetDlgItem(DlgInput::kPrompt));
    shown = TextOf(d->Edit);
    d->Edit.SetWindowText(u"a much longer name");
    return IDOK;
  });
  ASSERT_TRUE(RunInputDialog(u"Имя", u"Введите имя", text, 8));
  EXPECT_EQ(caption, std::u16string(u"Имя"));
  EXPECT_EQ(prompt, std::u16string(u"Введите имя"));
  EXPECT_EQ(shown, u"abc");
  EXPECT_EQ(std::u16string(text), u"a much ");
}

TEST_F(CommonDialogsTest, CancelAndMissingDialogsChangeNothing) {
  // One answer serves all three dialogs and tells them apart by template id. Each gets a change in
  // its controls before the cancel, so a value written too early would show.
  ModalAnswer answer([&](CDialog* dialog, UINT id) {
    if (id == DlgColour::kTemplateId) static_cast<DlgColour*>(dialog)->PressButton(1032);
    if (id == DlgFont::kTemplateId) static_cast<DlgFont*>(dialog)->Bold.SetCheck(BST_CHECKED);
    if (id == DlgInput::kTemplateId) static_cast<DlgInput*>(dialog)->Edit.SetWindowText(u"other");
    return IDCANCEL;
  });
  COLORREF colour = Rgb(9, 8, 7);
  LOGFONTW font{};
  font.lfHeight = 100;
  font.lfWeight = 400;
  WCHAR text[16] = u"keep";
  EXPECT_EQ(ChooseColour(&colour, nullptr), -1);
  EXPECT_EQ(ChooseFont(&font, nullptr), -1);
  EXPECT_FALSE(RunInputDialog(u"", u"", text, 16));
  EXPECT_EQ(colour, Rgb(9, 8, 7));
  EXPECT_EQ(font.lfWeight, 400);
  EXPECT_EQ(std::u16string(text), u"keep");

  // Without the dialogs installed, or without a value to edit.
  ScopedService<CommonDialogs> none(nullptr);
  // An empty slot looks like a cancel to the caller: -1 or false, and the value untouched.
  EXPECT_EQ(ChooseColour(&colour, nullptr), -1);
  EXPECT_EQ(ChooseFont(&font, nullptr), -1);
  EXPECT_FALSE(RunInputDialog(u"", u"", text, 16));
  EXPECT_EQ(colour, Rgb(9, 8, 7));
}

}  // namespace
