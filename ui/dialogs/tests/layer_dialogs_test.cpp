// The layer list, the layer add and the layer delete dialogs on the sample
// town: the order moved and saved, folders offered, connected, deleted
// after asking, and layers disconnected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "mapdata/dialog_factories.h"
#include "mapdata/engine_holder.h"
#include "res/strings_ui.h"
#include "ui/dialogs/layer_add_dialog.h"
#include "ui/dialogs/layer_list_dialog.h"
#include "ui/dialogs/tests/layer_dialog_fixture.h"
#include "ui/layer_setup_dialog_base.h"

namespace {

using layer_fixture::Answers;
using layer_fixture::Boxes;
namespace fs = std::filesystem;

// The sample town's layers in display order. Several tests build their expected lists from it or
// pick a layer by its index, such as 2 for "Река", so the order matters as much as the names.
const std::vector<std::string> kTownLayers = {"Улицы", "Дома", "Река", "Парк", "Знаки", "Мосты"};

// ---------------------------------------------------------------------------
// The layer list

class LayerList : public layer_fixture::LayerDialogTest {
 protected:
  void SetUp() override { WriteAndOpen(); }
  // Runs the list on the engine with the answer; the result.
  INT_PTR Run(std::function<int(DlgLayerList*)> answer) {
    Answers()[DlgLayerList::kTemplateId] = [answer](CDialog* d) { return answer(static_cast<DlgLayerList*>(d)); };
    // The engine moves into the holder for the run and comes back when the holder is destroyed.
    // The fixture's own pointer is empty until then, so an answer must not call LayerNames. The
    // holder is declared before the dialog so that it outlives it.
    layer_fixture::LendingHolder holder(&engine);
    DlgLayerList dialog(&holder);
    return dialog.DoModal();
  }
};

TEST_F(LayerList, MovesLinesAndAppliesTheOrderOnlyOnOk) {
  struct Case {
    const char* name;
    std::vector<int> presses;  // buttons, in order, from the first line selected
    int select;                // the line selected before the presses
    int answer;
    std::vector<std::string> shown;
    std::vector<std::string> engine;  // the order after the run
  } cases[] = {
      {"first up stays", {DlgLayerList::kUp}, 0, IDOK, kTownLayers, kTownLayers},
      {"last down stays", {DlgLayerList::kDown}, 5, IDOK, kTownLayers, kTownLayers},
      {"down twice, OK",
       {DlgLayerList::kDown, DlgLayerList::kDown},
       0,
       IDOK,
       {"Дома", "Река", "Улицы", "Парк", "Знаки", "Мосты"},
       {"Дома", "Река", "Улицы", "Парк", "Знаки", "Мосты"}},
      {"up, Cancel", {DlgLayerList::kUp}, 3, IDCANCEL, {"Улицы", "Дома", "Парк", "Река", "Знаки", "Мосты"}, kTownLayers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The OK cases save a new order, so each case writes the town again and starts from the
    // original files.
    Write();
    Open();
    std::vector<std::string> shown;
    const INT_PTR result = Run([&](DlgLayerList* d) {
      EXPECT_EQ(Lines(d->List), kTownLayers);
      EXPECT_EQ(d->List.GetCurSel(), 0);
      d->List.SetCurSel(c.select);
      for (int id : c.presses) Press(d, id);
      // Taken before OK, so it shows the order in the list alone. In the Cancel case this differs
      // from the order the engine keeps.
      shown = Lines(d->List);
      for (int i = 0; i < d->List.GetCount(); ++i) {
        CString text;
        d->List.GetText(i, text);
        EXPECT_EQ(Utf16ToUtf8(text.GetString()), Utf16ToUtf8(d->RecordAt(i)->Name)) << "each line keeps its record";
      }
      if (c.answer == IDOK) Press(d, IDOK);
      return IDCANCEL;  // after an OK that ended the run, ignored
    });
    EXPECT_EQ(result, c.answer);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(LayerNames(), c.engine);
    // What OK saved is what the next opening reads.
    Open();
    EXPECT_EQ(LayerNames(), c.answer == IDOK ? c.engine : kTownLayers);
  }
}

TEST_F(LayerList, OkWithoutAMoveStillSavesTheLayerFiles) {
  const fs::path list = TownNative("layers.cdf");
  // The file is dated an hour back, so that a save gives a clearly later time even where file
  // times are coarse.
  fs::last_write_time(list, fs::last_write_time(list) - std::chrono::hours(1));
  // Read back rather than calculated, because the file system may round the time it stores.
  const auto before = fs::last_write_time(list);
  EXPECT_EQ(Run([](DlgLayerList* d) {
              Press(d, IDOK);
              return IDCANCEL;
            }),
            IDOK);
  EXPECT_GT(fs::last_write_time(list), before);
}

TEST_F(LayerList, WithoutAMapSetTheListIsEmptyAndOkOnlyCloses) {
  engine.reset();
  // A holder that was never given an engine, which is what the dialog sees when no map set is
  // open.
  EngineHolder holder;
  DlgLayerList dialog(&holder);
  // The dash is replaced when the answer runs, so an empty list at the end means the dialog showed
  // no lines and not that it never ran.
  std::vector<std::string> lines = {"-"};
  Answers()[DlgLayerList::kTemplateId] = [&](CDialog* d) {
    auto* list = static_cast<DlgLayerList*>(d);
    lines = Lines(list->List);
    // With no record to edit, the button must do nothing, and the OK that follows must still end
    // the dialog.
    Press(d, DlgLayerList::kProperties);
    Press(d, IDOK);
    return IDCANCEL;
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(lines.empty());
}

// The style dialog as the factory makes it: it records the record it was
// given and, on OK, renames it.
struct StyleDialog : DlgLayerSetupBase {
  StyleDialog(LayerRecord* r, int a) : record(r), answer(a) {}
  int DoModal() override {
    Given() = Utf16ToUtf8(record->Name);
    // Only answer 1 touches the record, as the OK of a style dialog would; with answer 2 the
    // colour must stay as it was.
    if (answer == 1) record->FillColour = 0x123456;
    return answer;
  }
  // Static because the dialog is made through the factory and the test never holds the object
  // itself. Answer below is static for the same reason and has to be set before the button is
  // pressed.
  static std::string& Given() {
    static std::string name;
    return name;
  }
  static int& Answer() {
    static int answer = 2;
    return answer;
  }
  LayerRecord* record;
  int answer;
};
std::unique_ptr<DlgLayerSetupBase> MakeStyleDialog(MapEngine*, LayerRecord* record, CWnd*) {
  return std::make_unique<StyleDialog>(record, StyleDialog::Answer());
}

TEST_F(LayerList, PropertiesEditTheSelectedLayersStyle) {
  // A copy of the registered factories with one entry replaced, so the others keep working. It
  // hides the fixture's member of the same name and must outlive the scoped service that points to
  // it.
  DialogFactories factories = GetService<DialogFactories>();
  factories.layerSetup = &MakeStyleDialog;
  ScopedService<DialogFactories> scoped(&factories);
  // The refused edit comes first, while the layer still has its original colour; both passes share
  // one engine.
  for (int answer : {2, 1}) {
    SCOPED_TRACE(answer);
    StyleDialog::Answer() = answer;
    StyleDialog::Given().clear();
    const COLORREF before = engine->GetLayer(2)->FillColour;
    Run([](DlgLayerList* d) {
      d->List.SetCurSel(2);
      Press(d, DlgLayerList::kProperties);
      // The list itself ends with Cancel, so the new colour in the engine comes from the style
      // dialog's result alone and does not wait for the list's OK.
      return IDCANCEL;
    });
    EXPECT_EQ(StyleDialog::Given(), "Река");
    EXPECT_EQ(engine->GetLayer(2)->FillColour, answer == 1 ? 0x123456u : before);
  }
}

// ---------------------------------------------------------------------------
// Adding and deleting layers

class LayerFolders : public layer_fixture::LayerDialogTest {
 protected:
  // The town with three more folders that "layers.cdf" does not list: a
  // complete one, one made for another map bank, and one without
  // "mdom.cdf".
  void SetUp() override {
    std::filesystem::create_directories(temp.Native("prog"));
    // A copy, so desc keeps its six layers for the second Write, which takes the three new ones
    // out of the list again but leaves their folders.
    mapset::MapSetDesc more = desc;
    mapset::LayerDesc lakes = mapset::MakeLayer(20, u"Озера", u"lakes");
    lakes.objects = {mapset::MakeObject(kObjPoint, {{1000, 1000}}, "Озеро")};
    mapset::LayerDesc other = mapset::MakeLayer(21, u"Чужой", u"other");
    other.keepMapBank = true;
    // Makes this folder fail for its bank alone, as its files are otherwise complete.
    other.record.MapBank.BankCode = 99;
    mapset::LayerDesc part = mapset::MakeLayer(22, u"Неполный", u"part");
    more.layers.push_back(lakes);
    more.layers.push_back(other);
    more.layers.push_back(part);
    ASSERT_EQ(mapset::WriteMapSet(more, Town().c_str()), 0);
    fs::remove(TownNative("part/mdom.cdf"));
    Write();  // "layers.cdf" back to the town's six layers
    Open();
  }

  // Opens the add dialog just to read its list and closes it with Cancel. It replaces the
  // registered answer of that dialog, so a test that needs its own answer must run first.
  std::vector<std::string> Offered() {
    std::vector<std::string> lines = {"-"};
    Answers()[DlgLayerAdd::kTemplateId] = [&](CDialog* d) {
      lines = Lines(static_cast<DlgLayerAdd*>(d)->List);
      return IDCANCEL;
    };
    DlgLayerAdd dialog(&host);
    dialog.DoModal();
    return lines;
  }
};

TEST_F(LayerFolders, OffersOnlyCompleteUnconnectedFoldersOfThisMapBank) {
  // Of the nine folders, six are already connected, one has another bank code and one lacks a
  // file, which leaves "Озера".
  EXPECT_EQ(Offered(), std::vector<std::string>{"Озера"});
}

TEST_F(LayerFolders, AddConnectsTheChosenFolderAndEndsWithOk) {
  DlgLayerAdd dialog(&host);
  bool deleteEnabled = false;
  Answers()[DlgLayerAdd::kTemplateId] = [&](CDialog* d) {
    deleteEnabled = Enabled(d, DlgLayerAdd::kDeleteFiles);
    Press(d, IDOK);
    // The pressed OK has already ended the run, so the result is IDOK and this value is not used.
    return IDCANCEL;
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(deleteEnabled);
  std::vector<std::string> names = kTownLayers;
  // A newly connected layer goes to the end of the display order.
  names.push_back("Озера");
  EXPECT_EQ(LayerNames(), names);
  EXPECT_TRUE(Offered().empty()) << "a connected folder is not offered again";
}

TEST_F(LayerFolders, AFailedConnectionIsReportedAndTheDialogStaysOpen) {
  DlgLayerAdd dialog(&host);
  std::vector<std::string> after;
  Answers()[DlgLayerAdd::kTemplateId] = [&](CDialog* d) {
    // The folder breaks after it was listed.
    fs::remove(TownNative("lakes/mvect.cdf"));
    Press(d, IDOK);
    after = Lines(static_cast<DlgLayerAdd*>(d)->List);
    return IDCANCEL;
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "the failed OK did not end the dialog";
  // The folder stays in the list after the failure, and the single message box is the report.
  EXPECT_EQ(after, std::vector<std::string>{"Озера"});
  EXPECT_EQ(Boxes::Texts().size(), 1u);
  EXPECT_EQ(LayerNames(), kTownLayers);
}

TEST_F(LayerFolders, DeleteCompletelyAsksFirstAndKeepsAFolderWithOtherFiles) {
  // A file that does not belong to the layer. Deleting must leave it alone, and the folder has to
  // stay because of it.
  std::ofstream(TownNative("lakes/notes.txt")) << "kept";
  // The No pass must come first: it leaves the files in place, and the Yes pass then needs them to
  // delete.
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "yes" : "no");
    Boxes::YesNo() = answer;
    Boxes::Texts().clear();
    DlgLayerAdd dialog(&host);
    std::vector<std::string> after;
    bool deleteEnabled = true;
    Answers()[DlgLayerAdd::kTemplateId] = [&](CDialog* d) {
      Press(d, DlgLayerAdd::kDeleteFiles);
      after = Lines(static_cast<DlgLayerAdd*>(d)->List);
      deleteEnabled = Enabled(d, DlgLayerAdd::kDeleteFiles);
      return IDCANCEL;
    };
    dialog.DoModal();
    ASSERT_EQ(Boxes::Texts().size(), 1u) << "the question only";
    for (const char* file : {"lakes/mvect.cdf", "lakes/mlay.cdf", "lakes/mdom.cdf"}) {
      // After No all three files must still exist, and after Yes none of them.
      EXPECT_EQ(fs::exists(TownNative(file)), answer == IDNO) << file;
    }
    // "Озера" was the only folder offered, so deleting it empties the list, and the delete button
    // must go disabled with it.
    EXPECT_EQ(after.empty(), answer == IDYES);
    EXPECT_EQ(deleteEnabled, answer == IDNO);
  }
  EXPECT_TRUE(fs::exists(TownNative("lakes/notes.txt")));
}

TEST_F(LayerFolders, DeleteCompletelyRemovesAnEmptiedFolder) {
  Boxes::YesNo() = IDYES;
  DlgLayerAdd dialog(&host);
  Answers()[DlgLayerAdd::kTemplateId] = [&](CDialog* d) {
    Press(d, DlgLayerAdd::kDeleteFiles);
    return IDCANCEL;
  };
  dialog.DoModal();
  // No other file is in the folder this time, so the folder itself must go too.
  EXPECT_FALSE(fs::exists(TownNative("lakes")));
}

TEST_F(LayerFolders, WithNothingToOfferDeleteIsDisabledAndAddConnectsNothing) {
  // The two folders left unlisted do not qualify, so the list has nothing to offer.
  fs::remove_all(TownNative("lakes"));
  DlgLayerAdd dialog(&host);
  bool deleteEnabled = true;
  Answers()[DlgLayerAdd::kTemplateId] = [&](CDialog* d) {
    deleteEnabled = Enabled(d, DlgLayerAdd::kDeleteFiles);
    Press(d, IDOK);
    return IDCANCEL;
  };
  // OK without a line to connect must leave the dialog open, so the result is the Cancel that the
  // answer returns.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_FALSE(deleteEnabled);
  EXPECT_EQ(LayerNames(), kTownLayers);
}

TEST_F(LayerFolders, DeleteDisconnectsOnlyAndTheAddDialogOffersTheLayerAgain) {
  DlgLayerDelete dialog(&host);
  std::vector<std::string> shown, after;
  Answers()[DlgLayerDelete::kTemplateId] = [&](CDialog* d) {
    auto* del = static_cast<DlgLayerDelete*>(d);
    shown = Lines(del->List);
    EXPECT_EQ(del->List.GetCurSel(), 0);
    // Index 2 is "Река", a line in the middle, so the check below also shows that its neighbours
    // keep their order.
    del->List.SetCurSel(2);
    Press(d, IDOK);
    after = Lines(del->List);
    return IDCANCEL;
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(shown, kTownLayers);
  EXPECT_EQ(after, (std::vector<std::string>{"Улицы", "Дома", "Парк", "Знаки", "Мосты"}));
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"Улицы", "Дома", "Парк", "Знаки", "Мосты"}));
  // Disconnecting takes the layer out of the engine but leaves its files on disk. The folder is
  // still complete, which is why the add dialog offers it again below.
  EXPECT_TRUE(fs::exists(TownNative("river/mvect.cdf")));
  EXPECT_EQ(Offered(), (std::vector<std::string>{"Озера", "Река"}));
}

TEST_F(LayerFolders, CancelChangesNothing) {
  for (UINT id : {DlgLayerAdd::kTemplateId, DlgLayerDelete::kTemplateId}) {
    Answers()[id] = [](CDialog*) { return IDCANCEL; };
  }
  DlgLayerAdd add(&host);
  EXPECT_EQ(add.DoModal(), IDCANCEL);
  DlgLayerDelete remove(&host);
  EXPECT_EQ(remove.DoModal(), IDCANCEL);
  EXPECT_EQ(LayerNames(), kTownLayers);
  // Neither dialog may ask or report anything when it is cancelled.
  EXPECT_TRUE(Boxes::Texts().empty());
}

}  // namespace
