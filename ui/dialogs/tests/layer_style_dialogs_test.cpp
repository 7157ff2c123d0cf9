// The layer style dialogs: what a record opens with, what OK writes back,
// the values refused, the sign rule, the colour choice and the preview;
// the highlighted objects' style saved with the display settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mapdata/dialog_factories.h"
#include "mapdata/layer_list.h"
#include "platform/fw/edit_ctrl.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_combobox.h"
#include "render/map_renderer_base.h"
#include "render/point_signs.h"
#include "res/strings_ui.h"
#include "ui/dialogs/chooser_calls.h"
#include "ui/dialogs/layer_setup_dialog.h"
#include "ui/dialogs/tests/layer_dialog_fixture.h"

namespace {

using layer_fixture::Answers;
using layer_fixture::Boxes;

// The id must exist in the dialog's template, because the control is used without a check.
void Type(CDialog* d, int id, const char* text) { d->GetDlgItem(id)->SetWindowText(Utf8ToUtf16(text).c_str()); }
// SetCurSel moves the selection without notifying the parent, so CBN_SELCHANGE is sent by hand.
// Without it the dialog's own handler would not run, and neither the dependent controls nor the
// preview would follow the new choice.
void Choose(CDialog* d, CComboBox& combo, int index) {
  combo.SetCurSel(index);
  d->SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.m_hWnd));
}
// Looks a sign up by the kind stored as item data, so the tests don't depend on the order of the
// list. A kind that is not offered gives -1, which SetCurSel takes as "no selection".
int SignLine(DlgLayerSetup* d, int kind) {
  for (int i = 0; i < d->Sign.GetCount(); ++i) {
    if (static_cast<int>(d->Sign.GetItemData(i)) == kind) return i;
  }
  return -1;
}

// A record with a fill, an outline, levels and flag bits to keep.
LayerRecord Record() {
  LayerRecord r;
  r.FillStyle = -4;
  r.PenStyle = 1;
  r.PenWidth = 3;
  // Bit 0 is the one behind the Shown box; 0x06 stands for the bits the dialog has to carry
  // through untouched.
  r.Flags = 0x06 | 1;
  r.Transparent = 0;
  r.SignCode = 1;
  // The nonzero levels all differ, so a value read from or written to the wrong slot shows up in
  // the comparison. Slot 2 stays 0 because the dialog has no row for it.
  const std::int16_t on[4] = {1, 2, 0, 3}, off[4] = {11, 12, 0, 13};
  for (int i = 0; i < 4; ++i) {
    r.OnLevels[i] = on[i];
    r.OffLevels[i] = off[i];
  }
  return r;
}

class LayerSetup : public layer_fixture::LayerDialogTest {
 protected:
  // Runs the dialog on record with the answer; the result.
  INT_PTR Run(LayerRecord* record, std::function<int(DlgLayerSetup*)> answer, MapEngine* owner = nullptr) {
    // The fixture finds the answer by template id, which is why the cast to DlgLayerSetup holds.
    // What the answer returns becomes the result of DoModal.
    Answers()[DlgLayerSetup::kTemplateId] = [answer](CDialog* d) { return answer(static_cast<DlgLayerSetup*>(d)); };
    DlgLayerSetup dialog(owner, record);
    return dialog.DoModal();
  }
  static std::string Text(CDialog* d, int id) {
    // Text longer than 63 characters is cut, which is ample for the numbers read here.
    WCHAR text[64] = {};
    d->GetDlgItem(id)->GetWindowText(text, 64);
    return Utf16ToUtf8(text);
  }
};

TEST_F(LayerSetup, OpensWithTheRecordAndOkWritesItBack) {
  LayerRecord record = Record();
  std::vector<std::string> levels;
  // -9 is no list line and also differs from the -1 of an empty selection, so an answer that never
  // ran can't pass for a real reading.
  int fill = -9, outline = -9, sign = -9;
  bool shown = false;
  const INT_PTR result = Run(&record, [&](DlgLayerSetup* d) {
    // Collected row by row, the on level before the off level; the expected vector below relies on
    // this order.
    for (const auto& row : DlgLayerSetup::kLevelEdits) {
      for (int id : row) levels.push_back(Text(d, id));
    }
    fill = d->Fill.GetCurSel();
    outline = d->Outline.GetCurSel();
    sign = static_cast<int>(d->Sign.GetItemData(d->Sign.GetCurSel()));
    shown = IsDlgButtonChecked(d->m_hWnd, DlgLayerSetup::kShown) == BST_CHECKED;
    EXPECT_EQ(Text(d, DlgLayerSetup::kWidth), "3");
    EXPECT_EQ(d->Fill.GetCount(), 6);
    EXPECT_EQ(d->Sign.GetCount(), GetSignKindCount());
    // New values.
    Type(d, DlgLayerSetup::kLevelEdits[1][1], "257");
    // 255 is the largest width accepted; 256 is among the refused values further down.
    Type(d, DlgLayerSetup::kWidth, "255");
    // Set without a change notification: OK has to read the lists' current lines itself and not
    // depend on an earlier handler.
    d->Fill.SetCurSel(0);
    d->Outline.SetCurSel(0);
    CheckDlgButton(d->m_hWnd, DlgLayerSetup::kShown, BST_UNCHECKED);
    CheckDlgButton(d->m_hWnd, DlgLayerSetup::kTransparent, BST_CHECKED);
    d->Sign.SetCurSel(SignLine(d, 2));
    return IDOK;
  });
  EXPECT_EQ(result, IDOK);
  // Rows label, layer, sign: levels 0, 3, 1.
  EXPECT_EQ(levels, (std::vector<std::string>{"1", "11", "3", "13", "2", "12"}));
  EXPECT_EQ(fill, 3) << "Деревья";
  EXPECT_EQ(outline, 1);
  EXPECT_EQ(sign, 1);
  EXPECT_TRUE(shown);
  EXPECT_EQ(record.OffLevels[3], 257);
  EXPECT_EQ(record.OnLevels[0], 1);
  EXPECT_EQ(record.PenWidth, 255);
  EXPECT_EQ(record.FillStyle, -2);
  EXPECT_EQ(record.PenStyle, 0);
  // The record started with 0x07; clearing the Shown box takes away 1 and leaves 0x06.
  EXPECT_EQ(record.Flags, 0x06) << "only bit 0 cleared";
  EXPECT_EQ(record.Transparent, 1);
  EXPECT_EQ(record.SignCode, 2);
}

TEST_F(LayerSetup, StoredCodesTheListsDoNotChangeAreKept) {
  struct Case {
    const char* name;
    std::int16_t fill, pen;
    int fillShown, penShown;
  } cases[] = {
      {"no outline", -1, 5, 1, 2},
      {"unknown fill", -9, 0, -1, 0},
      {"sand, dashed", -6, 1, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh record for each case, so one case's write can't hide another's.
    LayerRecord record = Record();
    record.FillStyle = c.fill;
    record.PenStyle = c.pen;
    int fill = -9, pen = -9;
    Run(&record, [&](DlgLayerSetup* d) {
      fill = d->Fill.GetCurSel();
      pen = d->Outline.GetCurSel();
      return IDOK;
    });
    EXPECT_EQ(fill, c.fillShown);
    EXPECT_EQ(pen, c.penShown);
    EXPECT_EQ(record.FillStyle, c.fill);
    EXPECT_EQ(record.PenStyle, c.pen);
  }
}

// Each case breaks one field only. Widths 0 and 256 lie just outside the accepted range, 300 is
// too high for a level though 257 passes, -1 is below it, and "abc" is no number at all.
TEST_F(LayerSetup, ValuesOutOfRangeAreRefusedAndTheDialogStaysOpen) {
  struct Case {
    int id;
    const char* text;
  } cases[] = {
      {DlgLayerSetup::kLevelEdits[0][0], "300"},
      {DlgLayerSetup::kLevelEdits[2][1], "-1"},
      {DlgLayerSetup::kWidth, "0"},
      {DlgLayerSetup::kWidth, "256"},
      {DlgLayerSetup::kLevelEdits[1][0], "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Emptied for each case, since the check below expects exactly one message box from this case
    // alone.
    Boxes::Texts().clear();
    LayerRecord record = Record();
    bool open = false;
    const INT_PTR result = Run(&record, [&](DlgLayerSetup* d) {
      Type(d, c.id, c.text);
      // A valid change beside the bad one. If OK wrote fields before checking them all, FillStyle
      // would turn from -4 into -2.
      d->Fill.SetCurSel(0);
      // OK is pressed inside the answer, while the dialog is still running. The IDCANCEL returned
      // afterwards ends it, so a result of IDCANCEL also shows that the press did not close it.
      d->PressButton(IDOK);
      open = ::IsWindow(d->m_hWnd) && ::IsWindowVisible(d->m_hWnd);
      return IDCANCEL;
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(open);
    EXPECT_EQ(Boxes::Texts().size(), 1u);
    EXPECT_EQ(record.FillStyle, -4) << "nothing written";
  }
}

TEST_F(LayerSetup, ABitmapSignHidesTheColoursAndDisablesTheStyle) {
  // A chooser has to be installed although it is never meant to pick anything: with none, the
  // colour buttons are disabled for every sign, and the plain state below could not show them
  // enabled.
  ColourChooser previous = SetColourChooser([](COLORREF*, CWnd*) { return -1; });
  LayerRecord record = Record();
  // 1024 is a code the dialog treats as a bitmap sign, unlike kind 0, chosen later in the same
  // run.
  record.SignCode = 1024;
  struct State {
    bool fillColourShown, outlineColourShown, fillEnabled, outlineEnabled, widthEnabled, colourEnabled;
  };
  auto state = [](DlgLayerSetup* d) {
    auto visible = [d](int id) { return ::IsWindowVisible(d->GetDlgItem(id)->m_hWnd) != FALSE; };
    auto enabled = [d](int id) { return d->GetDlgItem(id)->IsWindowEnabled() != FALSE; };
    return State{visible(DlgLayerSetup::kFillColour), visible(DlgLayerSetup::kOutlineColour),
                 enabled(DlgLayerSetup::kFill),       enabled(DlgLayerSetup::kOutline),
                 enabled(DlgLayerSetup::kWidth),      enabled(DlgLayerSetup::kFillColour)};
  };
  State bitmap{}, plain{};
  Run(&record, [&](DlgLayerSetup* d) {
    bitmap = state(d);
    // Goes through the notification, because the dialog shows and enables the controls again in
    // response to it.
    Choose(d, d->Sign, SignLine(d, 0));
    plain = state(d);
    return IDOK;
  });
  // Put back before the checks; the chooser is global and would otherwise reach the tests that
  // follow.
  SetColourChooser(previous);
  EXPECT_FALSE(bitmap.fillColourShown);
  EXPECT_FALSE(bitmap.outlineColourShown);
  EXPECT_FALSE(bitmap.fillEnabled || bitmap.outlineEnabled || bitmap.widthEnabled || bitmap.colourEnabled);
  EXPECT_TRUE(plain.fillColourShown && plain.outlineColourShown);
  EXPECT_TRUE(plain.fillEnabled && plain.outlineEnabled && plain.widthEnabled && plain.colourEnabled);
  EXPECT_EQ(record.SignCode, 0);
}

// The colour dialog as the test answers it.
struct ColourAnswer {
  static int& Result() {
    static int result = 0;
    return result;
  }
  static int Choose(COLORREF* colour, CWnd*) {
    if (Result() == 0) *colour = 0x00ABCDEF;
    return Result();
  }
};

// The record receives the colour as soon as the chooser says OK. The dialog itself is cancelled in
// both rounds, yet OutlineColour becomes 0x00ABCDEF in the first and stays 2 in the second.
TEST_F(LayerSetup, ColourButtonsChangeOnlyTheirFieldAfterTheChoosersOk) {
  ColourChooser previous = SetColourChooser(&ColourAnswer::Choose);
  for (int result : {0, -1}) {
    SCOPED_TRACE(result);
    ColourAnswer::Result() = result;
    LayerRecord record = Record();
    // Three different colours, so a button wired to a neighbour's field would be noticed.
    record.FillColour = 1;
    record.OutlineColour = 2;
    record.LabelColour = 3;
    COLORREF shown = 0;
    Run(&record, [&](DlgLayerSetup* d) {
      d->PressButton(DlgLayerSetup::kOutlineColour);
      shown = d->OutlineColour.GetColour();
      return IDCANCEL;
    });
    EXPECT_EQ(shown, result == 0 ? 0x00ABCDEFu : 2u);
    EXPECT_EQ(record.OutlineColour, result == 0 ? 0x00ABCDEFu : 2u);
    EXPECT_EQ(record.FillColour, 1u);
    EXPECT_EQ(record.LabelColour, 3u);
  }
  // With a null chooser the dialog must disable the colour button when it opens. The font button
  // depends on its own chooser and is compared with HasFontChooser() instead of a fixed value.
  SetColourChooser(nullptr);
  LayerRecord record = Record();
  bool enabled = true, fontEnabled = true;
  Run(&record, [&](DlgLayerSetup* d) {
    enabled = Enabled(d, DlgLayerSetup::kLabelColour);
    fontEnabled = Enabled(d, DlgLayerSetup::kFont);
    return IDCANCEL;
  });
  SetColourChooser(previous);
  EXPECT_FALSE(enabled) << "no chooser, no choice";
  EXPECT_EQ(fontEnabled, HasFontChooser());
}

// Records the style selections and the signs of the preview.
class PreviewRenderer : public MapRendererBase {
 public:
  int SelectLayerStyle(CDC*, const LayerRecord* style) override {
    calls.push_back(style != nullptr ? "select " + std::to_string(style->FillStyle) : "deselect");
    return 0;
  }
  int DrawSign(CDC*, int code, int, int, int, int, COLORREF) override {
    calls.push_back("sign " + std::to_string(code));
    return 0;
  }
  std::vector<std::string> calls;
};

TEST_F(LayerSetup, ThePreviewDrawsTheChosenSignInTheChosenStyle) {
  WriteAndOpen();
  auto renderer = std::make_unique<PreviewRenderer>();
  // Ownership moves to the engine on the next line; this raw pointer is good only while the engine
  // keeps that renderer.
  PreviewRenderer* recorder = renderer.get();
  engine->Renderer = std::move(renderer);
  LayerRecord record = Record();
  Run(
      &record,
      [&](DlgLayerSetup* d) {
        Choose(d, d->Fill, 2);  // water, -3
        Choose(d, d->Sign, SignLine(d, 2));
        // Drops what was drawn on opening and after the first choice, leaving just the paint that
        // follows.
        recorder->calls.clear();
        // UpdateWindow paints at once, but only if part of the window is invalid. The expected
        // calls therefore also prove that the two choices invalidated the preview.
        d->GetDlgItem(DlgLayerSetup::kPreview)->UpdateWindow();
        return IDCANCEL;
      },
      engine.get());
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"select -3", "sign 2", "deselect"}));
}

TEST_F(LayerSetup, TheFactoryRunsItForEditLayerStyle) {
  LayerRecord record = Record();
  // A changed copy of the current factories, with only the layer setup entry replaced. It is
  // declared before the scoped service that points to it, so it outlives that service.
  DialogFactories factories = GetService<DialogFactories>();
  factories.layerSetup = &MakeLayerSetupDialog;
  ScopedService<DialogFactories> scoped(&factories);
  // Cancel comes first because both rounds share one record: the width must still be 3 after it,
  // and becomes 9 only with OK.
  for (int answer : {IDCANCEL, IDOK}) {
    Answers()[DlgLayerSetup::kTemplateId] = [](CDialog* d) {
      Type(d, DlgLayerSetup::kWidth, "9");
      return IDCANCEL;
    };
    if (answer == IDOK) {
      Answers()[DlgLayerSetup::kTemplateId] = [](CDialog* d) {
        Type(d, DlgLayerSetup::kWidth, "9");
        return IDOK;
      };
    }
    // The return value is 0 for OK and Cancel alike, so only the record tells the two apart.
    EXPECT_EQ(EditLayerStyle(nullptr, &record, nullptr), 0);
    EXPECT_EQ(record.PenWidth, answer == IDOK ? 9 : 3);
  }
}

// ---------------------------------------------------------------------------
// The highlighted objects

class LayerObjects : public layer_fixture::LayerDialogTest {
 protected:
  void SetUp() override { WriteAndOpen(); }
};

TEST_F(LayerObjects, OkSavesTheStyleAndCancelLeavesIt) {
  // Cancel runs first, so the OK round still opens on the original fill, outline and width.
  for (int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    int fill = -9, pen = -9;
    std::string width;
    {
      // The inner block ends the dialog and the holder before the test turns to engine again.
      layer_fixture::LendingHolder holder(&engine);
      DlgLayerObjects dialog(&holder);
      Answers()[DlgLayerObjects::kTemplateId] = [&](CDialog* d) {
        auto* o = static_cast<DlgLayerObjects*>(d);
        fill = o->Fill.GetCurSel();
        pen = o->Outline.GetCurSel();
        WCHAR text[16] = {};
        d->GetDlgItem(DlgLayerObjects::kWidth)->GetWindowText(text, 16);
        width = Utf16ToUtf8(text);
        Type(d, DlgLayerObjects::kWidth, "7");
        o->Fill.SetCurSel(5);
        o->Outline.SetCurSel(2);
        return answer;
      };
      EXPECT_EQ(dialog.DoModal(), answer);
    }
    // The town's highlight style: fill code 0 (none of the list's, so no
    // line), solid outline 2 wide.
    EXPECT_EQ(fill, -1);
    EXPECT_EQ(pen, 0);
    EXPECT_EQ(width, "2");
    Open();  // what the file holds
    const LayerRecord* style = engine->GetStyleRecord0();
    EXPECT_EQ(style->PenWidth, answer == IDOK ? 7 : 2);
    EXPECT_EQ(style->FillStyle, answer == IDOK ? -6 : 0);
    EXPECT_EQ(style->PenStyle, answer == IDOK ? 5 : 0);
    if (answer == IDOK) {
      // Back for the next case.
      Write();
      Open();
    }
  }
}

// OK is pressed from inside the answer and must raise one box and keep the dialog open; the
// returned IDCANCEL then closes it. The style is read through the holder, which still has the
// engine at that point.
TEST_F(LayerObjects, AWidthOutOfRangeIsRefused) {
  layer_fixture::LendingHolder holder(&engine);
  DlgLayerObjects dialog(&holder);
  Answers()[DlgLayerObjects::kTemplateId] = [&](CDialog* d) {
    Type(d, DlgLayerObjects::kWidth, "300");
    d->PressButton(IDOK);
    return IDCANCEL;
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(Boxes::Texts().size(), 1u);
  EXPECT_EQ(holder.GetEngine()->GetStyleRecord0()->PenWidth, 2);
}

}  // namespace
